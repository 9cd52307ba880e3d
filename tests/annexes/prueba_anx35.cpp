// The localisation window of Annex III: places entered through the localisation dialog, stored
// with the programme's delete and insert groups, reloaded, and compared by the cross-checks.
#include "comun/Hijos.h"
#include "shell/ShellPrueba.h"

#include "annexes/frmAnx35.h"
#include "binding/CEDFormularios.h"
#include "checks/Descuadres.h"
#include "checks/frmDatLocalizProgr.h"
#include "context/Consolidacion.h"
#include "data/clsCursor.h"
#include "controls/Campos.h"
#include "controls/ctlCodDesc.h"
#include "controls/ctlGrd.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxBloq.h"
#include "controls/ctlTextBoxNum.h"

#include <QPlainTextEdit>
#include <QtTest/QTest>

using namespace PruebasShell;

namespace {

// Tests drive the Annex III localisation window through its grid's menu. SetUp stores an entity, a
// two-year file and programme 001, then puts the session into editable programme mode. A
// presentation hook makes the row dialog run whatever rellena_ holds when it appears, and Opcion
// sets rellena_ just before firing a menu option, so the dialog is filled and accepted within that
// call. Guarda runs the delete group and then the insert group. Tests then read the distrib
// tables, reopen the window, and ask Descuadres for mismatches against the stored budget.
const QString NIF = QStringLiteral("G12345678");
const QString EXP = QStringLiteral("101G1234567820130301");

// One place as the dialog takes it: community, province and locality codes, NIF, entity name,
// beneficiaries and amount, all as text in the field order Pon uses.
struct Lugar {
    QString ccaa, prov, loc, nif, ent, benef, cuant;
};

class Anx35 : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        AbreConexion();
        Principal();
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Entidad')"), {NIF});
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) "
                               "VALUES (?, ?, '101', '20130301', 2)"),
                {EXP, NIF});
        Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA) VALUES (?, '001', 'Uno', 1)"),
                {EXP});
        // The session is set first for the file and then for programme 001, each time in
        // modification mode, and ends editable, so windows opened afterwards work on this
        // programme.
        clsDatSolic& d = DatSolic();
        d.NIFEnt(NIF);
        d.CodExp(EXP);
        d.EstApp(EST_EXP);
        d.TipOper(OPER_MODIF);
        d.CodConv();
        d.CodProgr(QStringLiteral("001"));
        d.EstApp(EST_PROGR);
        d.TipOper(OPER_MODIF);
        d.EstPA(1);
        d.ModoEdicion(MODO_EDITABLE);
        // The lambda captures this and reads rellena_ only when a dialog appears, so each test can
        // change what the dialog does; the previous hook is kept for TearDown.
        anterior_ = frmDatLocalizProgr::InstalaPresentacion([this](frmDatLocalizProgr& f) { rellena_(f); });
    }
    void TearDown() override
    {
        // The hook is put back before the shell is torn down, so later tests see the previous
        // presentation again.
        frmDatLocalizProgr::InstalaPresentacion(anterior_);
        Shell::TearDown();
    }

    frmAnx35* Abre()
    {
        // Closing every window first makes CargaVentana load a new window from the database; the
        // cast gives null if the loaded window is not a frmAnx35, which callers check.
        IU::CierraVentanas();
        return qobject_cast<frmAnx35*>(IU::CargaVentana(QStringLiteral("frmAnx35")));
    }
    // The grid's menu option with the dialog filled by f and accepted.
    void Opcion(frmAnx35* v, int eOpc, std::function<void(frmDatLocalizProgr&)> f)
    {
        // f is captured by value because rellena_ outlives this call; Aceptar is clicked only
        // after f has typed. If the option opens no dialog, neither runs.
        rellena_ = [f](frmDatLocalizProgr& d) {
            f(d);
            d.cmdAceptar_Click();
        };
        v->grdLocaliz_MenuEmerg(eOpc);
    }
    static void Pon(frmDatLocalizProgr& d, const Lugar& l)
    {
        // Codes go through Act on the code/description controls in the order community, province,
        // locality, before the plain text fields are set.
        d.cddCCAA()->Act(l.ccaa);
        d.cddProv()->Act(l.prov);
        d.cddLoc()->Act(l.loc);
        d.tbaNIF()->setText(l.nif);
        d.tbaEnt()->setText(l.ent);
        d.tbnNumBenef()->setText(l.benef);
        d.tbnCuant()->setText(l.cuant);
    }
    void Guarda()
    {
        try {
            // Both groups must return 0. A fatal report thrown by either becomes a test failure
            // listing its lines, instead of escaping the test.
            ASSERT_EQ(CED::DelBD(QStringLiteral("DelProgr")), 0);
            ASSERT_EQ(CED::InsBD(QStringLiteral("InsProgr")), 0);
        } catch (const Errores::InformeFatal& e) {
            FAIL() << qPrintable(e.lineas().join(u'\n'));
        }
        // A failed assertion above returns from Guarda before this line; on success every
        // control's current content becomes its original content.
        CED::ActContOrigTodos();
    }
    // Rows and columns are 1-based; each row becomes one string of cells joined by '|', so empty
    // cells show as consecutive bars, as in the second-year rows.
    static QStringList Filas(ctlGrd* g)
    {
        QStringList l;
        for (int f = 1; f <= g->NumFilas(); ++f) {
            QStringList c;
            for (int k = 1; k <= g->NumCols(); ++k)
                c << g->TextXY(f, k);
            l << c.join(u'|');
        }
        return l;
    }

    // Run by the installed hook each time the localisation dialog appears.
    std::function<void(frmDatLocalizProgr&)> rellena_;
    frmDatLocalizProgr::Presentacion anterior_;
    // Collects the messages shown during the test, read through mostrados.
    Mensajes::GuionPrueba guion;
};

} // namespace

// Two places, each entered once, give four rows, one per place and year. The amounts are 1000 and
// 1100 for the first place and 300 and 350,5 for the second, so the total is 2.750,50 and the 2014
// sum is 1100 + 350,5 = 1450,5.
TEST_F(Anx35, ProgramaEnDosLugaresConImportesPorAnioSeGuardaYSeRecarga)
{
    frmAnx35* v = Abre();
    ASSERT_NE(v, nullptr);
    ctlGrd* g = Hijo<ctlGrd>(v, QStringLiteral("grdLocaliz"));
    // With no projects, the grid opens the row dialog for editing.
    EXPECT_TRUE(g->MostrarFrmEditFil());
    EXPECT_EQ(g->NumFilas(), 0);

    Opcion(v, ctlGrd::OPC_NUEVO, [](frmDatLocalizProgr& d) {
        Pon(d, {"01", "04", "001", "G-12345678", "Asociación Sur", "10", "1000"});
    });
    Opcion(v, ctlGrd::OPC_NUEVO, [](frmDatLocalizProgr& d) {
        Pon(d, {"13", "28", "002", "G-87654321", "Asociación Centro", "5", "300"});
    });
    // The second year of each place gets its amount by changing its row.
    g->setFilSel(2);
    Opcion(v, ctlGrd::OPC_ABRIR, [](frmDatLocalizProgr& d) { d.tbnCuant()->setText(QStringLiteral("1100")); });
    g->setFilSel(4);
    Opcion(v, ctlGrd::OPC_ABRIR, [](frmDatLocalizProgr& d) { d.tbnCuant()->setText(QStringLiteral("350,5")); });
    // On failure, the first message's text is printed.
    EXPECT_TRUE(guion->mostrados.isEmpty()) << qPrintable(guion->mostrados.value(0).texto);
    EXPECT_TRUE(g->Cambiado());
    // Beneficiaries count once per place: 10 + 5 = 15.
    EXPECT_EQ(Hijo<ctlTextBoxBloq>(v, QStringLiteral("tbbBenef"))->Text().toString(), QStringLiteral("15"));
    EXPECT_EQ(Hijo<ctlTextBoxBloq>(v, QStringLiteral("tbbTotCuant"))->Text().toString(), QStringLiteral("2.750,50"));

    Guarda();
    // The programme's own row is stored by the name window, which this test does not open.
    if (!AccesoBD::HayFilas(QStringLiteral("SELECT * FROM PROGR WHERE CODEXP=?"), {EXP}))
        Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA) VALUES (?, '001', 'Uno', 1)"),
                {EXP});
    // A two-year budget: 1.300 in 2013 agrees with the places, 1.450 in 2014 does not.
    Ejecuta(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, PERLKOVA, MANTKOVA, DIETKOVA, INMKOVA, "
                           "OBRASKOVA, PROFALKOVA, IRPFKOVA, PERLOTRAS, PERLPROP) VALUES (?, '001', '2013', 0, 1300, 0, 0, 0, 0, 0, 0, 0)"),
            {EXP});
    Ejecuta(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, PERLKOVA, MANTKOVA, DIETKOVA, INMKOVA, "
                           "OBRASKOVA, PROFALKOVA, IRPFKOVA, PERLOTRAS, PERLPROP) VALUES (?, '001', '2014', 0, 1450, 0, 0, 0, 0, 0, 0, 0)"),
            {EXP});
    // distrib holds one row per place, two here; distrib_pa holds one row per place and year.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM distrib WHERE codexp=?"), {EXP}).aLargo(), 2);
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT SUM(imptsolic) FROM distrib_pa WHERE codexp=? AND anioejec='2014'"),
                                 {EXP})
                  .aDoble(),
              1450.5);

    // Reopened, each place shows on its first row, each year with its amount.
    frmAnx35* w = Abre();
    ASSERT_NE(w, nullptr);
    // Codes show with their descriptions. Second-year rows leave the place columns empty and carry
    // only the year and the amount.
    EXPECT_EQ(Filas(Hijo<ctlGrd>(w, QStringLiteral("grdLocaliz"))),
              (QStringList{"01 - Andalucía|04 - Almería|001 - Abla|G-12345678|Asociación Sur|10|2013|1.000,00",
                           "||||||2014|1.100,00",
                           "13 - Madrid, Comunidad de|28 - Madrid|002 - Ajalvir|G-87654321|Asociación Centro|5|2013|300,00",
                           "||||||2014|350,50"}));
    EXPECT_EQ(Hijo<ctlTextBoxBloq>(w, QStringLiteral("tbbTotCuant"))->Text().toString(), QStringLiteral("2.750,50"));
    // A window freshly loaded after saving reports no change.
    EXPECT_FALSE(Hijo<ctlGrd>(w, QStringLiteral("grdLocaliz"))->Cambiado());

    // For 2013 the budget of 1300 equals 1000 + 300. For 2014 the budget of 1450 differs from the
    // places' 1.450,50, which the report quotes in its 2014 sentence.
    EXPECT_TRUE(Descuadres::HayDescuadres(EXP, true));
    EXPECT_TRUE(Descuadres::TxtDescuadres().contains(QStringLiteral("(1.450,50)"))) << qPrintable(Descuadres::TxtDescuadres());
    EXPECT_TRUE(Descuadres::TxtDescuadres().endsWith(QStringLiteral("para el año 2014.\r\n\r\n")));
    // With 2014 set to 1450.5, both years agree and no mismatch remains.
    Ejecuta(QStringLiteral("UPDATE PRESUP SET MANTKOVA=1450.5 WHERE CODEXP=? AND ANIOEJEC='2014'"), {EXP});
    EXPECT_FALSE(Descuadres::HayDescuadres(EXP, true)) << qPrintable(Descuadres::TxtDescuadres());
}

// A single place gives two rows. Column 8 of row 2, its 2014 amount, is overwritten with text. Two
// recalculations must show exactly one exclamation message and raise no fatal report.
TEST_F(Anx35, UnImporteQueNoSeLeeComoNumeroSeAvisaYNoCierraElPrograma)
{
    frmAnx35* v = Abre();
    ASSERT_NE(v, nullptr);
    ctlGrd* g = Hijo<ctlGrd>(v, QStringLiteral("grdLocaliz"));
    Opcion(v, ctlGrd::OPC_NUEVO, [](frmDatLocalizProgr& d) {
        Pon(d, {"01", "04", "001", "G-12345678", "Asociación Sur", "10", "1000"});
    });
    // One place, two year rows.
    ASSERT_EQ(g->NumFilas(), 2);
    // A cell of the amount column that no number format reads (as a desktop with other
    // separators could leave it).
    guion->mostrados.clear();
    QStringList fatal;
    try {
        // The three-argument TextXY writes the cell directly, bypassing the row dialog.
        g->TextXY(2, 8, QStringLiteral("doce euros"));
        Campos::ActCamposCalc(v);
        // Recalculated again (every keystroke does): told once only.
        Campos::ActCamposCalc(v);
    } catch (const Errores::InformeFatal& e) {
        fatal = e.lineas();
    }
    EXPECT_TRUE(fatal.isEmpty()) << qPrintable(fatal.join(u'\n'));
    // Exactly one message after both recalculations: the second one shows nothing new.
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados.first().texto,
              QStringLiteral("No puedo sumar la columna 8 del grid frmAnx35.grdLocaliz\r\n"
                             "(probablemente no sean datos numéricos): \"doce euros\"."));
    EXPECT_EQ(guion->mostrados.first().botones, Mensajes::Exclamation);
    // The unreadable cell adds nothing; the window and what was typed stay.
    EXPECT_EQ(Hijo<ctlTextBoxBloq>(v, QStringLiteral("tbbTotCuant"))->Text().toString(), QStringLiteral("1.000,00"));
    // The window is still the one registered under its name, so it was not closed.
    EXPECT_EQ(IU::VentanaPorNombre(QStringLiteral("frmAnx35")), v);
    EXPECT_EQ(g->TextXY(1, 5), QStringLiteral("Asociación Sur"));
}

// A project row stored before the window opens makes the localisation grid read-only: it has no
// row dialog and its menu string reads "000".
TEST_F(Anx35, ConProyectosLaLocalizacionNoSeEdita)
{
    Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY) VALUES (?, '001', '001', 'P')"), {EXP});
    frmAnx35* v = Abre();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(Hijo<ctlGrd>(v, QStringLiteral("grdLocaliz"))->MostrarFrmEditFil());
    EXPECT_EQ(Hijo<ctlGrd>(v, QStringLiteral("grdLocaliz"))->OpcMenu(), QStringLiteral("000"));
    bool abierto = false;
    // This rellena_ only records that a dialog appeared; it accepts nothing.
    rellena_ = [&](frmDatLocalizProgr&) { abierto = true; };
    v->grdLocaliz_MenuEmerg(ctlGrd::OPC_NUEVO);
    // The Nuevo option reaches no dialog while projects exist.
    EXPECT_FALSE(abierto);
}

// Rows rolled up from the projects carry codes "0" + project code; the programme save neither
// deletes nor renumbers them, whether or not the localisation window is open.
TEST_F(Anx35, ConProyectosGuardarElProgramaConservaLaDistribucionDeLosProyectos)
{
    // Two projects, 002 and 005, each with one place; 002 has budget rows for two years and 005
    // for one. ReconstrProgr must return 0 after building the programme's distribution from them.
    const QString proy = QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY, NIFENTEJEC, NOMENTEJEC) "
                                        "VALUES (?, '001', ?, 'P', ?, ?)");
    Ejecuta(proy, {EXP, "002", "A11111111", "Ejecutora A"});
    Ejecuta(proy, {EXP, "005", "B22222222", "Ejecutora B"});
    const QString loc = QStringLiteral("INSERT INTO LOCALIZ (CODEXP, CODPROGR, CODPROY, CODCCAA, CODPROV, CODLOC, NUMBENEF) "
                                       "VALUES (?, '001', ?, ?, ?, ?, ?)");
    Ejecuta(loc, {EXP, "002", "01", "04", "001", 10.0});
    Ejecuta(loc, {EXP, "005", "13", "28", "002", 5.0});
    const QString pp = QStringLiteral("INSERT INTO PRESUPPROY (CODEXP, CODPROGR, CODPROY, ANIOEJEC, PERLKOVA, MANTKOVA) "
                                      "VALUES (?, '001', ?, ?, ?, ?)");
    Ejecuta(pp, {EXP, "002", "2013", 100.0, 20.0});
    Ejecuta(pp, {EXP, "002", "2014", 200.0, 0.0});
    Ejecuta(pp, {EXP, "005", "2013", 50.0, 5.0});
    ASSERT_EQ(Consolidacion::ReconstrProgr(EXP, QStringLiteral("001")), 0);

    // Joins each distrib row with its per-year distrib_pa rows, ordered by code and year, one
    // '|'-joined string per pair; the cursor is closed once read.
    const auto filas = [] {
        QStringList r;
        clsCursor c;
        c.SQL = QStringLiteral("SELECT d.coddistrib, d.codccaa, d.codprov, d.codloc, d.nifent, d.benef, da.anioejec, da.imptsolic "
                               "FROM distrib AS d, distrib_pa AS da WHERE d.codexp=? AND d.codprogr='001' "
                               "AND da.codexp=d.codexp AND da.codprogr=d.codprogr AND da.coddistrib=d.coddistrib "
                               "ORDER BY d.coddistrib, da.anioejec");
        c.Parametros = {EXP};
        c.Abrir();
        while (!c.EOF_()) {
            QStringList f;
            for (int i = 0; i < c.NumColumnas(); ++i)
                f << c.Campo(i).aTexto();
            r << f.join(u'|');
            c.MoverSiguiente();
        }
        c.Cerrar();
        return r;
    };
    const QStringList antes = filas();
    // Three pairs: 0002 for 2013 and 2014, then 0005 for 2013. Each code is "0" + project code, so
    // 002 gives 0002.
    ASSERT_EQ(antes.size(), 3);
    // Only the prefix is checked, which leaves the amount's format out of the comparison.
    ASSERT_TRUE(antes[0].startsWith(QStringLiteral("0002|01|04|001|A11111111|10|2013|"))) << qPrintable(antes.join(u'\n'));
    ASSERT_TRUE(antes[2].startsWith(QStringLiteral("0005|13|28|002|B22222222|5|2013|"))) << qPrintable(antes.join(u'\n'));

    // Saved with the window open: its grid shows the rows but does not store them.
    frmAnx35* v = Abre();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Hijo<ctlGrd>(v, QStringLiteral("grdLocaliz"))->NumFilas(), 3);
    // With projects, the grid shows the rolled-up rows but is not stored on save.
    EXPECT_FALSE(Hijo<ctlGrd>(v, QStringLiteral("grdLocaliz"))->GuardaEnBD());
    Guarda();
    EXPECT_EQ(filas(), antes);

    // Saved with the window closed.
    IU::CierraVentanas();
    Guarda();
    EXPECT_EQ(filas(), antes);

    // Without projects the save stores the grid again, numbered from 0001.
    Ejecuta(QStringLiteral("DELETE FROM PROY WHERE CODEXP=?"), {EXP});
    frmAnx35* w = Abre();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Hijo<ctlGrd>(w, QStringLiteral("grdLocaliz"))->GuardaEnBD());
    Guarda();
    const QStringList despues = filas();
    ASSERT_EQ(despues.size(), 3);
    EXPECT_TRUE(despues[0].startsWith(QStringLiteral("0001|01|04|001|"))) << qPrintable(despues.join(u'\n'));
    EXPECT_TRUE(despues[2].startsWith(QStringLiteral("0002|13|28|002|"))) << qPrintable(despues.join(u'\n'));
}
