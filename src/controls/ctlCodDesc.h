#pragma once
// Code-description selector: a small code box followed by a drop-down list of descriptions,
// filled from a two-column SELECT (code, description). Typing a code selects its description;
// picking a description puts its code in the box. Codes are kept with their descriptions by
// list position and compared exactly (the same code may appear under several descriptions,
// such as locality codes of different provinces).
//
// Click is raised whenever the selection is set: by the user's pick, by a typed code that
// selects another entry, by Act (which the form engine calls with a stored code) and by
// Limpiar. Windows load their dependent selectors on it; a Click handler that sets the same
// selector again does not raise Click a second time.

#include "binding/ControlDatos.h"
#include "util/Variante.h"

#include <QList>
#include <QPair>
#include <QWidget>

class QComboBox;
class QLineEdit;
class ModeloCodDesc;

class ctlCodDesc : public QWidget, public CampoDatos {
    Q_OBJECT
    Q_PROPERTY(QString SQL READ SQL WRITE setSQL)
    Q_PROPERTY(bool PrimeraFilaVacia READ PrimeraFilaVacia WRITE setPrimeraFilaVacia)
    Q_PROPERTY(bool AnchoCodFijo READ AnchoCodFijo WRITE setAnchoCodFijo)
    Q_PROPERTY(bool Obligatorio READ Obligatorio WRITE setObligatorio)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(QString CodSQLSel READ CodSQLSel WRITE setCodSQLSel)
    Q_PROPERTY(QString CodSQLIns READ CodSQLIns WRITE setCodSQLIns)
    Q_PROPERTY(QString CampoBD READ CampoBD WRITE setCampoBD)
    Q_PROPERTY(QString MsjErr READ MsjErr WRITE setMsjErr)

public:
    explicit ctlCodDesc(QWidget* parent = nullptr);

    QString SQL() const { return sql_; }
    void setSQL(const QString& s) { sql_ = s; }
    // Positional parameters of SQL (run time); emptied after every load.
    ListaVariantes& Parametros() { return parametros_; }
    bool PrimeraFilaVacia() const { return primeraFilaVacia_; }
    void setPrimeraFilaVacia(bool b) { primeraFilaVacia_ = b; }
    bool AnchoCodFijo() const { return anchoCodFijo_; }
    void setAnchoCodFijo(bool b) { anchoCodFijo_ = b; }
    bool Obligatorio() const { return obligatorio_; }
    void setObligatorio(bool b);
    bool Locked() const override { return locked_; }
    void setLocked(bool b) override;
    QString CodSQLSel() const override { return codSQLSel_; }
    void setCodSQLSel(const QString& s) { codSQLSel_ = s; }
    QString CodSQLIns() const override { return codSQLIns_; }
    void setCodSQLIns(const QString& s) { codSQLIns_ = s; }
    QString CampoBD() const override { return campoBD_; }
    void setCampoBD(const QString& s) { campoBD_ = s; }
    QString MsjErr() const override { return msjErr_; }
    void setMsjErr(const QString& s) { msjErr_ = s; }

    // Loads the list from SQL with Parametros: 0 loaded, 1 not loaded (no statement: the user
    // is told).
    int Cargar();
    // Shows the code sCod and its description (none when blank or not in the list); raises
    // Click.
    void Act(const QString& sCod);
    // The code of the shown description, "" when none is shown.
    QString Cod() const override;
    QString Desc() const;
    // Cod + " - " + Desc.
    QString Text() const;
    // No description shown (the trimmed description is empty).
    bool Vacio() const override;
    // Empties the list.
    void Vaciar();
    // Empties the code box and removes the selection.
    void Limpiar();

    // The (code, description) pairs of the list, in list order.
    const QList<QPair<QString, QString>>& Entradas() const;

    // --- CampoDatos ---------------------------------------------------------------------------
    ClaseControlDatos Clase() const override { return ClaseControlDatos::Selector; }
    TipoCampo TipoDeCampo() const override { return TipoCampo::Selector; }
    QString Texto() const override { return Text(); }
    // Mandatory: a code is shown. Otherwise true.
    bool DatOK() override;
    // With CodSQLSel and a row: Act with the column CampoBD. The current position becomes the
    // reference in every case.
    void BD2Ctl(clsCursor* curDat = nullptr) override;
    bool Cambiado() const override;
    void ActContOrig() override;
    QString NomCualif() const override;

    // Gives the code box and the list the selector's accessible name, with " (código)" and
    // " (descripción)" (done again each time it is shown).
    void NombraCajas();
    QSize sizeHint() const override;

signals:
    void Click();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void alEscribirCod(const QString& t);
    void alElegir(int i);
    void alElegirEntrada(int i);
    // Sets the list position as a pick does; bPrograma: set by the program, not refused by
    // Locked.
    void seleccion(int i, bool bPrograma);
    void ponCod(const QString& s);
    int buscaCod(const QString& sCod) const;
    void renuevaColores();

    QLineEdit* cod_;
    QComboBox* lista_;
    // The list shown, also the store of the (code, description) pairs.
    ModeloCodDesc* modelo_;
    QString sql_;
    ListaVariantes parametros_;
    bool primeraFilaVacia_ = true;
    bool anchoCodFijo_ = true;
    bool obligatorio_ = false;
    bool locked_ = false;
    QString codSQLSel_;
    QString codSQLIns_;
    QString campoBD_;
    QString msjErr_;
    // Most characters the code box lets the user type (0: no limit).
    int maxCod_ = 0;
    QString codAceptado_;
    int indRef_ = -1;
    bool suspendido_ = false;
    bool enClick_ = false;
};
