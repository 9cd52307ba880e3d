// The budget table: its layout by type and kind of call, its totals, the all-years summary of a
// window, and its rows loaded and stored year by year through the form engine.
#include "MotorPrueba.h"

#include "controls/Campos.h"
#include "controls/ctlPresup.h"
#include "controls/ctlTextBoxBloq.h"
#include "controls/ctlTextBoxNum.h"

#include <QLabel>
#include <QLineEdit>
#include <QSet>

using namespace PruebasCED;

namespace {

// Each year's table runs the same select and differs only in its $ANIOEJEC.
const QString SEL_PROGR =
    QStringLiteral("SELECT * FROM PRESUP WHERE CODEXP=$CODEXP AND CODPROGR=$CODPROGR AND ANIOEJEC=$ANIOEJEC");
const QString SEL_PROY = QStringLiteral(
    "SELECT * FROM PRESUPPROY WHERE CODEXP=$CODEXP AND CODPROGR=$CODPROGR AND CODPROY=$CODPROY AND ANIOEJEC=$ANIOEJEC");

// Joins n copies of s with ", "; for example pares(3, "$C") gives "$C, $C, $C".
QString pares(int n, const QString& s)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << s;
    return l.join(QStringLiteral(", "));
}

// Twenty-one column slots and twenty-one value slots after the key columns, matching the 21 fields
// each table has, as counted at the end of the file.
const QString INS_PROGR = QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, ") + pares(21, QStringLiteral("$C"))
                          + QStringLiteral(") VALUES ($CODEXP, $CODPROGR, $ANIOEJEC, ") + pares(21, QStringLiteral("$V"))
                          + QStringLiteral(")");
const QString INS_PROY = QStringLiteral("INSERT INTO PRESUPPROY (CODEXP, CODPROGR, CODPROY, ANIOEJEC, ")
                         + pares(21, QStringLiteral("$C")) + QStringLiteral(") VALUES ($CODEXP, $CODPROGR, $CODPROY, $ANIOEJEC, ")
                         + pares(21, QStringLiteral("$V")) + QStringLiteral(")");

// Types a value into a numeric field found by name. The ASSERT only leaves this helper, so the
// test goes on after a missing field.
void teclea(ctlPresup& p, const QString& campo, double v)
{
    auto* n = qobject_cast<ctlTextBoxNum*>(p.Controls(campo));
    ASSERT_NE(n, nullptr) << qPrintable(campo);
    n->setText(v);
}

class Presup : public MotorCED {
protected:
    void SetUp() override
    {
        MotorCED::SetUp();
        // The form names must match the names of the windows built below for the select codes to
        // be found; the delete clears every year of the programme.
        Catalogo({{QStringLiteral("frmAnx36"), QStringLiteral("S-A36-PRESUP"), SEL_PROGR, {}},
                  {QStringLiteral("frmAnx46"), QStringLiteral("S-A46-PRESUPPROY"), SEL_PROY, {}},
                  {QStringLiteral("InsProgr"), QStringLiteral("I-PRESUP"), INS_PROGR, {}},
                  {QStringLiteral("InsProy"), QStringLiteral("I-A4-PRESUPPROY"), INS_PROY, {}},
                  {QStringLiteral("DelProgr"), QStringLiteral("D-PRESUP"),
                   QStringLiteral("DELETE FROM PRESUP WHERE CODEXP=$CODEXP AND CODPROGR=$CODPROGR"), {}}});
        dat().CodExp(EXP);
        dat().CodProgr(QStringLiteral("001"));
    }

    // A budget window with one table per year; iAnioResumen adds the summary first.
    QWidget* VentanaPresup(const QString& nombre, int tipo, const QList<int>& anios, bool resumen = false)
    {
        // With a summary, year -1 is put in front, so the summary is created first and locked.
        // Tables are named preProgr_0, preProgr_1 and so on in creation order, the order in which
        // the tests index them.
        QWidget* v = Ventana(nombre);
        const bool progr = tipo == ctlPresup::TIPO_PROGR;
        QList<int> todos = anios;
        if (resumen)
            todos.prepend(-1);
        int i = 0;
        for (int anio : todos) {
            auto* p = new ctlPresup(v);
            p->setObjectName(QStringLiteral("%1_%2").arg(progr ? "preProgr" : "preProy").arg(i++));
            p->setTipo(tipo);
            p->setCodSQLSel(progr ? QStringLiteral("S-A36-PRESUP") : QStringLiteral("S-A46-PRESUPPROY"));
            p->setCodSQLIns(progr ? QStringLiteral("I-PRESUP") : QStringLiteral("I-A4-PRESUPPROY"));
            p->setAnioEjec(anio);
            if (anio == -1)
                p->setLocked(true);
        }
        return v;
    }
    // First value of a query as a double.
    static double Num(const QString& sql) { return AccesoBD::ValorSQL(sql).aDoble(); }
    static QList<ctlPresup*> Tablas(QWidget* v) { return v->findChildren<ctlPresup*>(); }
};

} // namespace

TEST_F(Presup, LaTerceraSeccionSoloEnElPresupuestoDeProgramaDeConvocatoriaNormal)
{
    // Each case gives the table type, whether the ES_CONV_ESP marker file exists, whether the
    // third section shows, and the expected height in design units divided by 15.
    struct Caso {
        int tipo;
        bool especial;
        bool tercera;
        int alto;
    } casos[] = {
        {ctlPresup::TIPO_PROGR, false, true, 5835 / 15},
        {ctlPresup::TIPO_PROY, false, false, 4395 / 15},
        {ctlPresup::TIPO_PROGR, true, false, 4395 / 15},
    };
    for (const Caso& c : casos) {
        // The marker is written only for the special case and removed at the end of each pass, so
        // it does not leak into the next case.
        QFile marca(carpeta.Dir() + QStringLiteral("/ES_CONV_ESP"));
        if (c.especial) {
            ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
            marca.close();
        }
        ctlPresup p;
        p.setTipo(c.tipo);
        EXPECT_EQ(p.TerceraSeccionVisible(), c.tercera) << c.tipo << c.especial;
        EXPECT_EQ(p.height(), c.alto);
        // The designed width, widened as far as the captions need in the font they are shown with.
        EXPECT_GE(p.width(), 8670 / 15);
        // The text of every visible label must fit inside its width in the label's own font.
        for (QLabel* l : p.findChildren<QLabel*>())
            if (!l->isHidden())
                EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width()) << qPrintable(l->text());
        // These three controls belong to the third section and show exactly when it does, while
        // tbbTotCorrInvKOVA shows in every case.
        for (const char* n : {"tbnIRPFKova", "tbbTotAdmon", "tbbTotCostTot"})
            EXPECT_EQ(!p.Controls(QString::fromLatin1(n))->isHidden(), c.tercera) << n;
        EXPECT_FALSE(p.Controls(QStringLiteral("tbbTotCorrInvKOVA"))->isHidden());
        QFile::remove(marca.fileName());
    }
}

TEST_F(Presup, LosTotalesSumanFilasColumnasYSecciones)
{
    ctlPresup p;
    teclea(p, QStringLiteral("tbnPerlKova"), 1000);
    teclea(p, QStringLiteral("tbnMantOtras"), 200.5);
    teclea(p, QStringLiteral("tbnDietProp"), 30);
    teclea(p, QStringLiteral("tbnEquipKOVA"), 400);
    teclea(p, QStringLiteral("tbnObrasProp"), 5);
    teclea(p, QStringLiteral("tbnIRPFKova"), 90);
    teclea(p, QStringLiteral("tbnIRPFOtras"), 1);
    // Recalculates the totals of this table only.
    p.ActCamposCalcCtl();
    const struct {
        const char* nombre;
        double valor;
    } esperados[] = {
        {"TotCostePerl", 1000},     {"TotCorrKOVA", 1000},   {"TotCorrOtras", 200.5}, {"TotCorrProp", 30},
        {"TotCorrCoste", 1230.5},   {"TotInvKOVA", 400},     {"TotTotalesInv", 405},  {"TotCorrInvKOVA", 1400},
        {"TotTotalesCorrInv", 1635.5}, {"TotGastIRPFKOVA", 90}, {"TotAdmon", 91},       {"TotKOVA", 1490},
        {"TotOtras", 201.5},        {"TotProp", 35},         {"TotCostTot", 1726.5},
    };
    // For instance TotCorrCoste = 1000+200.5+30 = 1230.5, TotTotalesCorrInv = 1230.5+405 = 1635.5,
    // TotAdmon = 90+1 = 91, and TotCostTot = 1635.5+91 = 1726.5.
    for (const auto& e : esperados)
        EXPECT_DOUBLE_EQ(p.Valor(QString::fromLatin1(e.nombre)), e.valor) << e.nombre;
    // Shown in the regional format with two decimals.
    EXPECT_EQ(qobject_cast<ctlTextBoxBloq*>(p.Controls(QStringLiteral("tbbTotCostTot")))->Text().toString(),
              QStringLiteral("1.726,50"));
}

TEST_F(Presup, ElResumenSumaLosAniosSinAcumularseASiMismo)
{
    QWidget* v = VentanaPresup(QStringLiteral("frmAnx36"), ctlPresup::TIPO_PROGR, {2013, 2014, 2015}, true);
    // t[0] is the summary and t[1] to t[3] are the years 2013 to 2015.
    const QList<ctlPresup*> t = Tablas(v);
    ASSERT_EQ(t.size(), 4);
    teclea(*t[2], QStringLiteral("tbnPerlKova"), 100);
    teclea(*t[3], QStringLiteral("tbnPerlKova"), 50);
    teclea(*t[1], QStringLiteral("tbnIRPFProp"), 7);
    // Recalculated twice, as every keystroke does: the summary starts from zero each time.
    Campos::ActCamposCalc(v);
    Campos::ActCamposCalc(v);
    // The summary's PerlKova is 100+50 = 150 and its TotCostTot is 150+7 = 157. Had it added
    // itself, the second pass would give 300. The year 2014 keeps its own total of 100.
    EXPECT_DOUBLE_EQ(t[0]->Valor(QStringLiteral("PerlKova")), 150);
    EXPECT_DOUBLE_EQ(t[0]->Valor(QStringLiteral("TotKOVA")), 150);
    EXPECT_DOUBLE_EQ(t[0]->Valor(QStringLiteral("TotCostTot")), 157);
    EXPECT_DOUBLE_EQ(t[2]->Valor(QStringLiteral("TotKOVA")), 100);
}

TEST_F(Presup, CadaAnioCargaSuFilaConLaMismaSentenciaYLosQueFaltanSonCeros)
{
    // PROFALKOVA is the column behind the EquipKOVA field, so the 2013 TotKOVA comes to 10+3+1 =
    // 14.
    Ejecuta(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, PERLKOVA, PROFALKOVA, IRPFKOVA) VALUES (?, '001', '2013', 10, 3, 1)"),
            {EXP});
    Ejecuta(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, PERLKOVA, MANTPROP) VALUES (?, '001', '2014', 20, 4.25)"),
            {EXP});
    QWidget* v = VentanaPresup(QStringLiteral("frmAnx36"), ctlPresup::TIPO_PROGR, {2013, 2014, 2015}, true);
    // BD2Frm loads every table of the window. 2015 has no row and shows "0,00", and the summary's
    // PerlKova adds 10 and 20 to make 30.
    CED::BD2Frm(v);
    const QList<ctlPresup*> t = Tablas(v);
    EXPECT_DOUBLE_EQ(t[1]->Valor(QStringLiteral("PerlKova")), 10);
    EXPECT_DOUBLE_EQ(t[1]->Valor(QStringLiteral("EquipKOVA")), 3);
    EXPECT_DOUBLE_EQ(t[1]->Valor(QStringLiteral("TotKOVA")), 14);
    EXPECT_DOUBLE_EQ(t[2]->Valor(QStringLiteral("PerlKova")), 20);
    EXPECT_DOUBLE_EQ(t[2]->Valor(QStringLiteral("MantProp")), 4.25);
    EXPECT_EQ(qobject_cast<ctlTextBoxNum*>(t[3]->Controls(QStringLiteral("tbnPerlKova")))->Text().toString(),
              QStringLiteral("0,00"));
    EXPECT_DOUBLE_EQ(t[0]->Valor(QStringLiteral("PerlKova")), 30);
    // Loading leaves nothing marked as changed; typing into a field marks its table.
    EXPECT_FALSE(dat().HayControlCambiado());
    teclea(*t[3], QStringLiteral("tbnDietKOVA"), 1);
    EXPECT_TRUE(t[3]->Cambiado());
}

TEST_F(Presup, ElProgramaGuardaUnaFilaPorAnioConSusColumnasYElResumenNinguna)
{
    // Programme state; InsProgr stores only the programme window.
    dat().EstApp(EST_PROGR);
    QWidget* v = VentanaPresup(QStringLiteral("frmAnx36"), ctlPresup::TIPO_PROGR, {2013, 2014}, true);
    // A project's budget window left open does not store into the programme's save.
    QWidget* vProy = VentanaPresup(QStringLiteral("frmAnx46"), ctlPresup::TIPO_PROY, {2013});
    const QList<ctlPresup*> t = Tablas(v);
    teclea(*t[1], QStringLiteral("tbnPerlKova"), 1234.5);
    teclea(*t[1], QStringLiteral("tbnEquipProp"), -2);
    teclea(*t[2], QStringLiteral("tbnIRPFOtras"), 9);
    teclea(*Tablas(vProy)[0], QStringLiteral("tbnPerlKova"), 77);
    // The programme's rows are deleted first, then each year table inserts one row while the
    // summary inserts none: two rows in all. The -2 typed into EquipProp lands in PROFALPROP as it
    // is, and an untyped field is stored as 0.
    ASSERT_EQ(CED::DelBD(QStringLiteral("DelProgr")), 0);
    ASSERT_EQ(CED::InsBD(QStringLiteral("InsProgr")), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PRESUP")), QStringLiteral("2"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PRESUPPROY")), QStringLiteral("0"));
    EXPECT_EQ(Num(QStringLiteral("SELECT PERLKOVA FROM PRESUP WHERE ANIOEJEC='2013'")), 1234.5);
    EXPECT_EQ(Num(QStringLiteral("SELECT PROFALPROP FROM PRESUP WHERE ANIOEJEC='2013'")), -2);
    EXPECT_EQ(Num(QStringLiteral("SELECT IRPFOTRAS FROM PRESUP WHERE ANIOEJEC='2014'")), 9);
    EXPECT_EQ(Num(QStringLiteral("SELECT COUNT(*) FROM PRESUP WHERE IRPFOTRAS=0 AND ANIOEJEC='2013'")), 1);
    EXPECT_EQ(Num(QStringLiteral("SELECT COUNT(*) FROM PRESUP WHERE CODPROGR='001' AND CODEXP='") + EXP + QStringLiteral("'")), 2);
}

TEST_F(Presup, ElProyectoUsaSusColumnasYNuncaLasDelIRPF)
{
    // Project state, for project 002.
    dat().EstApp(EST_PROY);
    dat().CodProy(QStringLiteral("002"));
    Ejecuta(QStringLiteral("INSERT INTO PRESUPPROY (CODEXP, CODPROGR, CODPROY, ANIOEJEC, EQUIPOTRASSUBV, PERLPROPIA) VALUES (?, '001', '002', '2013', 8, 6)"),
            {EXP});
    QWidget* v = VentanaPresup(QStringLiteral("frmAnx46"), ctlPresup::TIPO_PROY, {2013});
    // EQUIPOTRASSUBV and PERLPROPIA load into EquipOtras and PerlProp.
    CED::BD2Frm(v);
    ctlPresup* p = Tablas(v)[0];
    EXPECT_DOUBLE_EQ(p->Valor(QStringLiteral("EquipOtras")), 8);
    EXPECT_DOUBLE_EQ(p->Valor(QStringLiteral("PerlProp")), 6);
    teclea(*p, QStringLiteral("tbnObrasKova"), 11);
    teclea(*p, QStringLiteral("tbnIRPFKova"), 99);   // hidden and unbound in a project
    Ejecuta(QStringLiteral("DELETE FROM PRESUPPROY"));
    // The insert must run with no report even though an IRPF field was typed; the row is then
    // found by its project columns.
    const QStringList informe = Informe([] { ASSERT_EQ(CED::InsBD(QStringLiteral("InsProy")), 0); });
    ASSERT_TRUE(informe.isEmpty()) << qPrintable(informe.join(u'\n'));
    EXPECT_EQ(Num(QStringLiteral("SELECT COUNT(*) FROM PRESUPPROY WHERE OBRASKOVA=11 AND EQUIPOTRASSUBV=8 AND PERLPROPIA=6 "
                                 "AND CODPROY='002' AND ANIOEJEC='2013'")),
              1);
}

TEST_F(Presup, BloqueosNumeracionYNombresAccesibles)
{
    QWidget* v = VentanaPresup(QStringLiteral("frmAnx36"), ctlPresup::TIPO_PROGR, {2013, 2014}, true);
    const QList<ctlPresup*> t = Tablas(v);
    ctlPresup& p = *t[1];
    // BloqueaIRPF locks only the fields named tbnIRPF*, whereas setLocked locks every field.
    p.BloqueaIRPF();
    for (ctlTextBoxNum* n : p.Campos())
        EXPECT_EQ(n->Locked(), n->objectName().startsWith(QLatin1String("tbnIRPF"))) << qPrintable(n->objectName());
    p.DesbloqueaIRPF();
    p.setLocked(true);
    for (ctlTextBoxNum* n : p.Campos())
        EXPECT_TRUE(n->Locked());

    // The number given prefixes each section caption, and calling it again replaces the earlier
    // prefix.
    p.CambiarNumerosLabels(QStringLiteral("6"));
    EXPECT_EQ(p.CaptionSeccion(1), QStringLiteral("6.1 GASTOS CORRIENTES"));
    EXPECT_EQ(p.CaptionSeccion(3), QStringLiteral("6.3 GASTOS DE GESTION Y ADMINISTRACION"));
    p.CambiarNumerosLabels(QStringLiteral("5"));
    EXPECT_EQ(p.CaptionSeccion(2), QStringLiteral("5.2 GASTOS DE INVERSION"));

    // Every field of every table of the window has its own name.
    QSet<QString> nombres;
    int campos = 0;
    for (ctlPresup* x : t)
        for (ctlTextBoxNum* n : x->Campos()) {
            ++campos;
            EXPECT_FALSE(n->accessibleName().isEmpty());
            nombres.insert(n->accessibleName());
        }
    // Three tables (the summary and two years) of 21 fields each; the accessible names include the
    // year, which keeps all 63 of them distinct.
    EXPECT_EQ(campos, 3 * 21);
    EXPECT_EQ(nombres.size(), campos);
    EXPECT_TRUE(nombres.contains(QStringLiteral("Personal: Cuantía solicitada (Año 2014)")));
}
