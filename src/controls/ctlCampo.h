#pragma once
// What the numeric, text and date fields share: the binding to a database column (CodSQLSel,
// CodSQLIns, CampoBD), the value modes per kind of call (ValCEDConvNorm, ValCEDConvEsp,
// ValCED), the mandatory flag, the lock, the error message and the loading rule of BD2Ctl.
//
// Enabled is the widget's own enabled state (QWidget::setEnabled, which the inner box
// follows); each field repaints its background when it changes.

#include "binding/ControlDatos.h"
#include "util/Variante.h"

#include <QWidget>

class ctlCampo : public QWidget, public CampoDatos {
    Q_OBJECT
    Q_PROPERTY(bool Obligatorio READ Obligatorio WRITE setObligatorio)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(QString MsjErr READ MsjErr WRITE setMsjErr)
    Q_PROPERTY(QString CodSQLSel READ CodSQLSel WRITE setCodSQLSel)
    Q_PROPERTY(QString CodSQLIns READ CodSQLIns WRITE setCodSQLIns)
    Q_PROPERTY(QString CampoBD READ CampoBD WRITE setCampoBD)
    // ModoValCED values: 0 VALCED_BD, 1 VALCED_OMISION, 2 VALCED_NINGUNO.
    Q_PROPERTY(int ValCEDConvNorm READ ValCEDConvNorm WRITE setValCEDConvNorm)
    Q_PROPERTY(int ValCEDConvEsp READ ValCEDConvEsp WRITE setValCEDConvEsp)
    Q_PROPERTY(int ValCED READ ValCED STORED false DESIGNABLE false)

public:
    explicit ctlCampo(QWidget* parent = nullptr);

    ClaseControlDatos Clase() const override { return ClaseControlDatos::Campo; }

    bool Obligatorio() const { return obligatorio_; }
    void setObligatorio(bool b);
    bool Locked() const override { return locked_; }
    void setLocked(bool b) override;
    QString MsjErr() const override { return msjErr_; }
    void setMsjErr(const QString& s) { msjErr_ = s; }

    QString CodSQLSel() const override { return codSQLSel_; }
    void setCodSQLSel(const QString& s) { codSQLSel_ = s; }
    QString CodSQLIns() const override { return codSQLIns_; }
    void setCodSQLIns(const QString& s) { codSQLIns_ = s; }
    QString CampoBD() const override { return campoBD_; }
    void setCampoBD(const QString& s) { campoBD_ = s; }
    int ValCEDConvNorm() const { return valCEDConvNorm_; }
    void setValCEDConvNorm(int i) { valCEDConvNorm_ = i; }
    int ValCEDConvEsp() const { return valCEDConvEsp_; }
    void setValCEDConvEsp(int i) { valCEDConvEsp_ = i; }
    // ValCEDConvEsp in a special call, ValCEDConvNorm otherwise, evaluated at each read.
    int ValCED() const override;

    // Loads the field by the current mode: VALCED_BD from the column CampoBD of the cursor's
    // row (nothing when CodSQLSel is empty; "" when there is no cursor or it is at its end),
    // VALCED_OMISION from ValCEDOmision, any other mode leaves the field. The reference value
    // is then taken from the field.
    void BD2Ctl(clsCursor* vCurDat = nullptr) override;

    QString NomCualif() const override;

    // Gives the inner box the field's accessible name (done again each time the field is shown).
    void NombraCajas();

protected:
    // The value of a row's column (Null as ""), and the value of mode 1.
    virtual void cargaValor(const Variante& v) = 0;
    virtual void cargaOmision() = 0;
    // Each field's colour and lock rules after Obligatorio, Locked or Enabled are set.
    virtual void alFijarObligatorio() {}
    virtual void alFijarLocked() {}
    virtual void alFijarEnabled() {}
    void changeEvent(QEvent* e) override;
    // The inner box takes the field's accessible name.
    void showEvent(QShowEvent* e) override;

    bool obligatorio_ = false;
    bool locked_ = false;
    QString msjErr_;

private:
    QString codSQLSel_;
    QString codSQLIns_;
    QString campoBD_;
    int valCEDConvNorm_ = VALCED_BD;
    int valCEDConvEsp_ = VALCED_BD;
};
