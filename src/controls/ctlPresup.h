#pragma once
// Budget table of a programme (Annex III) or a project (Annex IV): the expense concepts by
// source of funding, 21 numeric fields and the read-only totals that sum them, for one
// execution year. A budget window holds one per year, and for a multi-year programme a
// locked all-years summary (AnioEjec -1) that accumulates the others.
//
// Each numeric field's CampoBD names two columns, "programme,project" ("-": the project table
// has none). The form engine hands BD2Ctl the cursor of CodSQLSel with "$ANIOEJEC" still in its
// text; the table puts its own year there, loads, and restores the text for the next year.
// Ctl2BD fills the catalogue INSERT of CodSQLIns, one "$C"/"$V" pair per bound field in the
// table's field order, values bound as parameters.
//
//   | Tipo | third section (IRPF, management total, grand total) |
//   | 0    | shown unless the call is special                     |
//   | 1    | hidden; the IRPF fields are never bound              |

#include "binding/ControlDatos.h"
#include "controls/Traducible.h"

#include <QList>
#include <QString>
#include <QWidget>

class ctlTextBoxNum;
class ctlTextBoxBloq;
class QLabel;

class ctlPresup : public QWidget, public PresupuestoDatos, public Traducible {
    Q_OBJECT
    Q_PROPERTY(qint32 Tipo READ Tipo WRITE setTipo)
    Q_PROPERTY(QString CodSQLSel READ CodSQLSel WRITE setCodSQLSel)
    Q_PROPERTY(QString CodSQLIns READ CodSQLIns WRITE setCodSQLIns)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(int AnioEjec READ AnioEjec WRITE setAnioEjec STORED false DESIGNABLE false)

public:
    static constexpr int TIPO_PROGR = 0;
    static constexpr int TIPO_PROY = 1;

    explicit ctlPresup(QWidget* parent = nullptr);

    qint32 Tipo() const { return tipo_; }
    // Shows the third section exactly for a programme budget of a normal call, and sets the
    // control's height (5835 twips with it, 4395 without).
    void setTipo(qint32 eNuevoTipo);
    QString CodSQLSel() const override { return codSQLSel_; }
    void setCodSQLSel(const QString& s) { codSQLSel_ = s; }
    QString CodSQLIns() const override { return codSQLIns_; }
    void setCodSQLIns(const QString& s) { codSQLIns_ = s; }
    bool Locked() const override { return locked_; }
    // Locks or unlocks every numeric field inside.
    void setLocked(bool b) override;
    int AnioEjec() const override { return anioEjec_; }
    // Also names the inner fields for screen readers with their year ("Resumen" for -1), so
    // that several budgets of one window keep unique names.
    void setAnioEjec(int iNuevoAnioEjec);

    // --- ControlDatos -----------------------------------------------------------------------
    ClaseControlDatos Clase() const override { return ClaseControlDatos::Presupuesto; }
    void BD2Ctl(clsCursor* curCtl) override;
    int Ctl2BD() override;
    bool DatOK() override;
    bool Cambiado() const override;
    void ActContOrig() override;
    QString NomCualif() const override;
    void ActCamposCalcCtl() override;

    // Adds every numeric field of preAnual to the same field of this table.
    void Acumula(const ctlPresup& preAnual);
    // Sets every numeric field to 0.
    void Vacia();
    void BloqueaIRPF();
    void DesbloqueaIRPF();
    // Prefixes the three section headings with sNumero (".1 GASTOS CORRIENTES" becomes
    // sNumero + ".1 GASTOS CORRIENTES"); a later call replaces the prefix.
    void CambiarNumerosLabels(const QString& sNumero);
    void Traduce() override;

    // An inner field or total by its name ("tbnPerlKova", "tbbTotKOVA"), or nullptr.
    QWidget* Controls(const QString& sNomCtl) const;
    // The value of an inner field or total by its name without prefix ("PerlKova", "TotKOVA").
    double Valor(const QString& sNombre) const;
    double TotKOVA() const { return Valor(QStringLiteral("TotKOVA")); }
    double TotGastIRPFKOVA() const { return Valor(QStringLiteral("TotGastIRPFKOVA")); }
    // The numeric fields in the table's order.
    const QList<ctlTextBoxNum*>& Campos() const { return numericos_; }
    // Whether the third section is shown.
    bool TerceraSeccionVisible() const { return terceraVisible_; }
    // The caption of a section heading (1..3) as shown.
    QString CaptionSeccion(int i) const;

protected:
    void changeEvent(QEvent* ev) override;

private:
    void aplicaTipo();
    // Places every caption, field and total (see the .cpp) and sets the control's size.
    void aplicaGeometria();
    void nombraCampos();

    struct Etiqueta {
        QLabel* label;
        QString base;       // normal-call text
        bool esSeccion;
    };
    QList<ctlTextBoxNum*> numericos_;
    QList<ctlTextBoxBloq*> totales_;
    QList<Etiqueta> etiquetas_;
    QList<QWidget*> tercera_;     // widgets of the third section
    QList<ctlTextBoxNum*> irpf_;
    QString numero_;
    qint32 tipo_ = TIPO_PROGR;
    QString codSQLSel_, codSQLIns_;
    bool locked_ = false;
    int anioEjec_ = 0;
    bool terceraVisible_ = true;
};
