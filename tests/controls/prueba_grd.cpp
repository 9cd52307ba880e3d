// The editable grid on a fresh database: column set-up, loading through its data side, the
// row menu and the keys, the row dialog (fields, refusals, write-back), hierarchical groups,
// check lists and the accessibility tree.
#include "VentanaPrueba.h"

#include "context/clsDatSolic.h"
#include "controls/ctlCodDesc.h"
#include "controls/ctlGrd.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxFec.h"
#include "controls/ctlTextBoxNum.h"
#include "controls/frmEditFilGrd.h"
#include "data/AccesoBD.h"
#include "data/clsConexion.h"
#include "data/esquema/CarpetaPrograma.h"
#include "util/Errores.h"
#include "util/Fechas.h"
#include "util/Formatos.h"
#include "util/Mensajes.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QTimer>
#include <QContextMenuEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace PruebasControles;

namespace {

// A SELECT of literal rows, in order: each row a list of SQL literals, names the columns.
QString Filas(const QStringList& columnas, const QList<QStringList>& filas)
{
    // Builds one SELECT per row and joins them with UNION ALL, so row order is kept and nothing is
    // sorted or deduplicated; for example Filas({"A","B"}, {{"1","2"},{"3","4"}}) gives "SELECT 1
    // AS A, 2 AS B UNION ALL SELECT 3 AS A, 4 AS B". An empty row list gives an empty string. Each
    // row must have no more values than there are column names, since the names are read by
    // position.
    QStringList partes;
    for (const QStringList& f : filas) {
        QStringList c;
        // Values are pasted into the statement as written, so text must already carry its SQL
        // quotes, as in "'Uno'", and NULL stays a bare keyword.
        for (int i = 0; i < f.size(); ++i)
            c << f.at(i) + QStringLiteral(" AS ") + columnas.at(i);
        partes << QStringLiteral("SELECT ") + c.join(QStringLiteral(", "));
    }
    return partes.join(QStringLiteral(" UNION ALL "));
}

// Fixture for the grid tests: it opens the application connection, counts the row dialogs the
// grids present and lets each test script them. It also resets the state that some tests change,
// so those changes do not reach later tests.
class GrdControl : public ::testing::Test {
public:
    void SetUp() override
    {
        // Without a valid program folder nothing can connect, so the test stops here and reports
        // the folder's own error text.
        ASSERT_TRUE(carpeta.Valida()) << qPrintable(carpeta.Error());
        // The shared global connection is opened in shared mode and must be open before any grid
        // runs BD2Ctl or a check list writes.
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
        ASSERT_TRUE(gConexion->Abierta());
        // Replaces the dialog presentation with a hook that counts each dialog and runs the test's
        // scripted action on it. The previous presentation is kept so TearDown can put it back,
        // and no other test is left with this hook.
        anteriorPres = frmEditFilGrd::InstalaPresentacion([this](frmEditFilGrd& d) {
            ++dialogos;
            // With no scripted action the hook only counts, which is enough for tests that check
            // how many dialogs opened.
            if (alPresentar)
                alPresentar(d);
        });
        // The tests of multi-year programmes set EstPA(1); it is set back to 0 here and again in
        // TearDown, so a grid built in a later test does not group its rows by year.
        DatSolic().EstPA(0);
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is removed before the fixture is destroyed.
        frmEditFilGrd::InstalaPresentacion(anteriorPres);
        DatSolic().EstPA(0);
        // The connection is closed and released even after a failed assertion, so the next test
        // can open it again.
        if (gConexion)
            gConexion->Cerrar();
        gConexion.reset();
    }

    // The federations grid: "CIF,T", key 1, column 1 mandatory.
    ctlGrd* federaciones()
    {
        // Key column 1 (NIF) is also the only mandatory one. The dialog tests rely on both: an
        // empty row is refused, and a NIF that differs only in case from "B-07654321" counts as a
        // duplicate.
        auto* g = v.pon<ctlGrd>(QStringLiteral("grdConfedFed"), 160, 500);
        g->setCamposBD(QStringLiteral("NIF,NOM"));
        g->setTitulos(QStringLiteral("NIF,Nombre"));
        g->setAnchos(QStringLiteral("1500,4500"));
        g->setFormatos(QStringLiteral("CIF,T"));
        g->setMaxLengths(QStringLiteral("12,180"));
        g->setColsClave(QStringLiteral("1"));
        g->setColsOblig(QStringLiteral("1"));
        g->setTitFrmEditFil(QStringLiteral("Federaciones"));
        g->setSQL(Filas({QStringLiteral("NIF"), QStringLiteral("NOM")},
                        {{QStringLiteral("'A-01234567-Z'"), QStringLiteral("'Uno'")},
                         {QStringLiteral("'B-07654321'"), QStringLiteral("'Dos'")}}));
        // BD2Ctl loads the two literal rows; the tests expect it to return 0 when the load
        // succeeds.
        EXPECT_EQ(g->BD2Ctl(), 0);
        return g;
    }

    // The board: "T,T,F,T", key "1,3".
    ctlGrd* junta()
    {
        // The key is formed by columns 1 and 3 together (Cargo and the appointment date), so a
        // clash needs both to match. Column 3 is an F column and its "-" max length means no limit
        // is set.
        auto* g = v.pon<ctlGrd>(QStringLiteral("grdJunta"), 160, 500);
        g->setCamposBD(QStringLiteral("CARGO,NOM,FECNOMBRAM,MODOELEC"));
        g->setTitulos(QStringLiteral("Cargo,Nombre,Fecha nombramiento,Modo de elección"));
        g->setAnchos(QStringLiteral("2000,2500,2000,2000"));
        g->setFormatos(QStringLiteral("T,T,F,T"));
        g->setMaxLengths(QStringLiteral("40,40,-,12"));
        g->setColsClave(QStringLiteral("1,3"));
        // Dates are stored as yyyymmdd text; the grid shows '20210301' as 01/03/2021, and that is
        // the form the duplicate-key cases type into the dialog.
        g->setSQL(Filas({QStringLiteral("CARGO"), QStringLiteral("NOM"), QStringLiteral("FECNOMBRAM"), QStringLiteral("MODOELEC")},
                        {{QStringLiteral("'Presidente'"), QStringLiteral("'Ana'"), QStringLiteral("'20200115'"), QStringLiteral("'Asamblea'")},
                         {QStringLiteral("'Tesorero'"), QStringLiteral("'Luis'"), QStringLiteral("'20210301'"), QStringLiteral("'Asamblea'")}}));
        EXPECT_EQ(g->BD2Ctl(), 0);
        return g;
    }

    // The paid staff per year: "T,T,N,D,D,SUM-4+5", one parent column, year in column 2.
    ctlGrd* personal(const QList<QStringList>& filas)
    {
        // The last column sums columns 4 and 5. Each row of 100 and 10 therefore shows 110,00 in
        // the total.
        auto* g = v.pon<ctlGrd>(QStringLiteral("grdProfalProgr"), 200, 560);
        g->setCamposBD(QStringLiteral("CAT,ANIO,NUM,RETRIB,SS,TOT"));
        g->setTitulos(QStringLiteral("Categoría,Año,Número,Retribución,Seguridad social,Total"));
        g->setAnchos(QStringLiteral("2000,800,800,1500,1500,1500"));
        g->setFormatos(QStringLiteral("T,T,N,D,D,SUM-4+5"));
        g->setColsClave(QStringLiteral("1"));
        const QString select = Filas({QStringLiteral("CAT"), QStringLiteral("ANIO"), QStringLiteral("NUM"), QStringLiteral("RETRIB"),
                                      QStringLiteral("SS"), QStringLiteral("TOT")},
                                     filas);
        // A hierarchical grid takes its SELECT from the config XML, not from setSQL. Here one
        // leading column (CAT) belongs to the parent and the rest to the yearly child rows; the
        // "-" insert statements are never run by these tests.
        g->setConfigJerarq(QStringLiteral("<config><numColsTblPadre>1</numColsTblPadre><sql><select>") + select
                           + QStringLiteral("</select><insertPadre>-</insertPadre><insertHija>-</insertHija></sql></config>"));
        EXPECT_EQ(g->BD2Ctl(), 0);
        return g;
    }

    // A multi-year programme whose budget has three years.
    void programaTresAnios()
    {
        // Marks the programme as multi-year; without budget years in PRESUP the grids still show
        // one row per group (see the one-year test).
        DatSolic().EstPA(1);
        // Three budget years, 2026 to 2028, are inserted for the current file and programme; these
        // three years are what the grouping tests expect.
        for (const char* a : {"2026", "2027", "2028"})
            ASSERT_EQ(AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC) VALUES (?,?,?)"),
                                           {Variante(DatSolic().CodExp()), Variante(DatSolic().CodProgr()), Variante(QString::fromLatin1(a))}),
                      0);
    }

    // Program folder the application runs from; SetUp checks that it is valid before connecting.
    Pruebas::CarpetaPrograma carpeta;
    // Window every fixture grid is placed on; its name "frmAnx22" is the prefix that appears in
    // the grid's fatal load report.
    VentanaPrueba v{QStringLiteral("frmAnx22")};
    // Presentation that was installed before SetUp; TearDown puts it back.
    frmEditFilGrd::Presentacion anteriorPres;
    // Number of row dialogs presented since the last reset; tests that expect several dialogs set
    // it back to 0 between cases.
    int dialogos = 0;
    // Per-test script run on each presented dialog, usually filling fields and then calling
    // Aceptar or Cancelar.
    std::function<void(frmEditFilGrd&)> alPresentar;
};

// Collects the displayed text of row f, columns 1 to NumCols; both rows and columns count from 1.
QStringList Fila(const ctlGrd* g, int f)
{
    QStringList r;
    for (int c = 1; c <= g->NumCols(); ++c)
        r << g->TextXY(f, c);
    return r;
}

} // namespace

// --- Configuration and loading ------------------------------------------------------------------

TEST(GrdConfiguracion, ListasSaltanElementosEnBlancoYNoRecortan)
{
    // A grid built directly, without the test window or the database, so only configuration
    // parsing is checked.
    ctlGrd g;
    // The trailing comma adds no third column: empty items are dropped, so "T,D," gives two
    // columns.
    g.setFormatos(QStringLiteral("T,D,"));
    EXPECT_EQ(g.NumCols(), 2);
    // Items that are empty or only spaces are dropped, but kept items are not trimmed: " b " keeps
    // its spaces.
    EXPECT_EQ(ctlGrd::Elementos(QStringLiteral("a, b ,, ,c")), (QStringList{QStringLiteral("a"), QStringLiteral(" b "), QStringLiteral("c")}));
    EXPECT_EQ(ctlGrd::Columnas(QStringLiteral("1,3,")), (QList<int>{1, 3}));
    // The defaults enable all three menu options and the row dialog.
    EXPECT_EQ(g.OpcMenu(), QStringLiteral("111"));
    EXPECT_TRUE(g.MostrarFrmEditFil());
}

TEST(GrdConfiguracion, AjustaAvisaDeAnchosOTitulosQueFaltanOQueNoCoinciden)
{
    // Each case gives the widths and titles and the exact warning that Ajusta must show.
    struct Caso {
        const char* anchos;
        const char* titulos;
        QString aviso;
    };
    const Caso casos[] = {
        {"", "A,B", QStringLiteral("Error en carga de Grid: no se han indicado anchos de columnas")},
        {"100,200", "", QStringLiteral("Error en carga de Grid: no se han indicado títulos de columnas")},
        {"100,200,300", "A,B",
         QStringLiteral("Error en carga de Grid: no coinciden números de elementos de colecciones\r\nAnchos: 3\r\nTítulos: 2")},
    };
    // Each case gets a new grid and a new message script, so exactly one warning is expected per
    // case.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.anchos);
        Mensajes::GuionPrueba guion;
        ctlGrd g;
        g.setAnchos(QString::fromLatin1(c.anchos));
        g.setTitulos(QString::fromUtf8(c.titulos));
        // A failed Ajusta shows one exclamation warning and creates no columns.
        EXPECT_FALSE(g.Ajusta());
        ASSERT_EQ(guion->mostrados.size(), 1);
        EXPECT_EQ(guion->mostrados.first().texto, c.aviso);
        EXPECT_EQ(guion->mostrados.first().botones, Mensajes::Exclamation);
        EXPECT_EQ(g.columnCount(), 0);
    }
}

TEST(GrdConfiguracion, ColumnasConAnchoEnTwipsYAlineacionPorFormato)
{
    ctlGrd g;
    g.setFormatos(QStringLiteral("N,T,N,D,SUM-3+4"));
    g.setTitulos(QStringLiteral("A,B,C,D,E"));
    g.setAnchos(QStringLiteral("1500,3000,1500,1500,1500"));
    ASSERT_TRUE(g.Ajusta());
    ASSERT_EQ(g.columnCount(), 5);
    // Widths are given in twips at 15 per pixel: 1500 becomes 100 pixels and 3000 becomes 200.
    EXPECT_EQ(g.columnWidth(0), 100);
    EXPECT_EQ(g.columnWidth(1), 200);
    EXPECT_EQ(g.horizontalHeaderItem(1)->text(), QStringLiteral("B"));
    // Alignment belongs to the cells, so a row is added before the alignment is checked.
    g.AddFil();
    // The first column is always left-aligned; N, D and SUM after it to the right.
    const bool derecha[] = {false, false, true, true, true};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(bool(g.item(0, c)->textAlignment() & Qt::AlignRight), derecha[c]) << c;
}

TEST_F(GrdControl, CargaFilasConSusFormatosYSumas)
{
    // Literal rows load five columns of each kind. The sum column S is loaded as NULL, yet the
    // expected row shows it computed: 1000 + 234 = 1.234,00, with dot thousands and comma
    // decimals.
    auto* g = v.pon<ctlGrd>(QStringLiteral("grdImportes"), 160, 500);
    g->setCamposBD(QStringLiteral("C,N,D1,D2,S"));
    g->setTitulos(QStringLiteral("Concepto,Número,Uno,Dos,Suma"));
    g->setAnchos(QStringLiteral("2000,1000,1000,1000,1000"));
    g->setFormatos(QStringLiteral("T,N,D,D,SUM-3+4"));
    g->setSQL(Filas({QStringLiteral("C"), QStringLiteral("N"), QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("S")},
                    {{QStringLiteral("'a'"), QStringLiteral("1234"), QStringLiteral("1000"), QStringLiteral("234"), QStringLiteral("NULL")},
                     {QStringLiteral("'b'"), QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("NULL")}}));
    ASSERT_EQ(g->BD2Ctl(), 0);
    // Row b is all NULL except its concept, so DatosCol(1) still lists it and its other cells are
    // empty.
    ASSERT_EQ(g->NumFilas(), 2);
    EXPECT_EQ(Fila(g, 1), (QStringList{"a", "1.234", "1.000,00", "234,00", "1.234,00"}));
    EXPECT_EQ(g->DatosCol(1), (QStringList{"a", "b"}));
    // A fresh load is the original state, so Cambiado is false.
    EXPECT_FALSE(g->Cambiado());
    // The statement used is kept in SQL.
    EXPECT_TRUE(g->SQL().startsWith(QStringLiteral("SELECT")));

    // Sums of integer components show no decimals.
    g->TextXY(2, 3, QStringLiteral("5"));
    g->TextXY(2, 4, QStringLiteral("7"));
    EXPECT_EQ(g->SumaFila(2, QStringLiteral("SUM-3+4")), QStringLiteral("12"));
    // The spy is created after the two TextXY writes above, so it records only the signal from
    // recalculating the sum cell, (row 2, column 5).
    QSignalSpy modif(g, &ctlGrd::PostModifCelda);
    g->RecalculaSumasFila(2);
    EXPECT_EQ(g->TextXY(2, 5), QStringLiteral("12"));
    ASSERT_EQ(modif.size(), 1);
    EXPECT_EQ(modif.first(), (QList<QVariant>{2, 5}));

    // Nothing selected: Text is empty; selected: the row's cell.
    EXPECT_EQ(g->Text(), QString());
    // Rows are numbered from 1; with row 2 selected, Text gives its first column, "b", and
    // FilasSel lists that one value.
    g->setFilSel(2);
    EXPECT_EQ(g->FilSel(), 2);
    EXPECT_EQ(g->Text(), QStringLiteral("b"));
    EXPECT_EQ(g->FilasSel(), QStringList{QStringLiteral("b")});
}

TEST_F(GrdControl, CargaSinCamposAvisaYUnSelectDeOtroAnchoEsFatal)
{
    // The titles, widths and formats are set but CamposBD is not, which is what makes the first
    // BD2Ctl show a notice.
    auto* g = v.pon<ctlGrd>(QStringLiteral("grdX"), 100, 300);
    g->setTitulos(QStringLiteral("A,B"));
    g->setAnchos(QStringLiteral("100,100"));
    g->setFormatos(QStringLiteral("T,T"));
    g->setSQL(QStringLiteral("SELECT 'a' AS A, 'b' AS B"));
    {
        Mensajes::GuionPrueba guion;
        // A missing CamposBD is not an error code: BD2Ctl still returns 0 and shows one notice.
        EXPECT_EQ(g->BD2Ctl(), 0);
        EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("No se han indicado los campos a mostrar en el GRID.")});
    }
    // Three fields against a two-column SELECT is treated as fatal: BD2Ctl throws InformeFatal and
    // returns nothing.
    g->setCamposBD(QStringLiteral("A,B,C"));
    try {
        g->BD2Ctl();
        // Reached only if BD2Ctl returns without throwing.
        FAIL() << "no report";
    } catch (const Errores::InformeFatal& e) {
        EXPECT_EQ(e.lineas().value(0), QStringLiteral("[ctlGrd.BD2Ctl] frmAnx22.grdX"));
        EXPECT_EQ(e.lineas().value(2), QStringLiteral("Nº de columnas del SELECT: 2"));
        EXPECT_EQ(e.lineas().value(3), QStringLiteral("Nº de campos en CamposBD: 3"));
    }
}

TEST_F(GrdControl, AsignacionesProtegidasDeGridsJerarquicosYDeChecks)
{
    // The script collects both refusals in the order they happen.
    Mensajes::GuionPrueba guion;
    ctlGrd plano, jerarq, chk;
    // Even an empty config makes a grid hierarchical (setConfigJerarq) or a check list
    // (setConfigChk), and each kind then refuses one of the plain SQL codes.
    jerarq.setConfigJerarq(QStringLiteral("<config/>"));
    chk.setConfigChk(QStringLiteral("<config/>"));
    jerarq.setCodSQLSel(QStringLiteral("S-X"));
    chk.setCodSQLIns(QStringLiteral("I-X"));
    plano.setCodSQLIns(QStringLiteral("I-X"));
    EXPECT_EQ(jerarq.CodSQLSel(), QString());
    EXPECT_EQ(chk.CodSQLIns(), QString());
    // The plain grid keeps the code, while the other two keep an empty value and each shows its
    // own refusal.
    EXPECT_EQ(plano.CodSQLIns(), QStringLiteral("I-X"));
    EXPECT_EQ(guion->textos(), (QStringList{QStringLiteral("¡No se puede asignar CodSQLSel a un grid jerárquico!"),
                                            QStringLiteral("¡No se puede asignar CodSQLIns a un grid de tipo Check!")}));
}

// --- Row menu, keys and mouse -------------------------------------------------------------------

TEST_F(GrdControl, OpcionesDelMenuSegunOpcMenuFilasYMostrarFrmEditFil)
{
    // The three OpcMenu characters enable Abrir, Nuevo and Eliminar in that order; rows and
    // MostrarFrmEditFil further restrict them.
    struct Caso {
        const char* opc;
        bool mostrar;
        bool conFilas;
        bool abrir, nuevo, eliminar;
    };
    // Abrir and Eliminar also need a row, while Nuevo does not. An empty OpcMenu counts as all
    // disabled. With MostrarFrmEditFil false the whole menu is disabled and so is each item, for
    // example "111" with rows.
    const Caso casos[] = {
        {"111", true, true, true, true, true},   {"111", true, false, false, true, false},
        {"100", true, true, true, false, false}, {"100", true, false, false, false, false},
        {"", true, true, false, false, false},   {"000", true, true, false, false, false},
        {"011", true, false, false, true, false}, {"111", false, true, false, false, false},
        {"111", false, false, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.opc) + (c.mostrar ? " mostrar" : " lista") + (c.conFilas ? " filas" : " vacio"));
        ctlGrd g;
        g.setTitulos(QStringLiteral("A"));
        g.setAnchos(QStringLiteral("100"));
        g.setFormatos(QStringLiteral("T"));
        g.setOpcMenu(QString::fromLatin1(c.opc));
        g.setMostrarFrmEditFil(c.mostrar);
        if (c.conFilas)
            g.AddDat({QStringLiteral("x")});
        // The caller owns the menu CreaMenuFila returns; the unique_ptr deletes it at the end of
        // each case.
        std::unique_ptr<QMenu> m(g.CreaMenuFila());
        const QList<QAction*> a = m->actions();
        // All three actions are always present; only their enabled state varies.
        ASSERT_EQ(a.size(), 3);
        EXPECT_EQ(a.at(0)->text(), QStringLiteral("&Abrir"));
        EXPECT_EQ(a.at(1)->text(), QStringLiteral("&Nuevo"));
        EXPECT_EQ(a.at(2)->text(), QStringLiteral("&Eliminar"));
        EXPECT_EQ(a.at(0)->isEnabled(), c.abrir);
        EXPECT_EQ(a.at(1)->isEnabled(), c.nuevo);
        EXPECT_EQ(a.at(2)->isEnabled(), c.eliminar);
        EXPECT_EQ(m->isEnabled(), c.mostrar);
    }
}

namespace {

// The item of an open menu that the accessibility tree reports focused ("" when none).
QString ItemEnfocado(QMenu* m)
{
    // Walks the menu's direct accessible children and returns the first one reporting focus. It
    // returns "" if the menu has no interface or no item has focus.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(m);
    for (int i = 0; a && i < a->childCount(); ++i)
        if (a->child(i)->state().focused)
            return a->child(i)->text(QAccessible::Name);
    return QString();
}

} // namespace

TEST_F(GrdControl, ElMenuDeFilaSeAbreConElTecladoYSeLeePorAccesibilidad)
{
    // federaciones enables all three options and has two rows, so every item is expected enabled.
    auto* g = federaciones();
    g->setAccessibleName(QStringLiteral("Federaciones"));
    v.muestra();
    QSignalSpy opciones(g, &ctlGrd::MenuEmerg);

    // How the menu is opened from the keyboard, and the keys pressed in it.
    const struct {
        const char* como;
        std::function<void()> abre;
        QList<Qt::Key> teclas;
        int opcion;  // MenuEmerg raised, -1 none
    } casos[] = {
        {"Mayús+F10", [g] { QTest::keyClick(g, Qt::Key_F10, Qt::ShiftModifier); }, {Qt::Key_Down, Qt::Key_Return},
         ctlGrd::OPC_NUEVO},
        {"tecla de menú", [g] { QTest::keyClick(g, Qt::Key_Menu); }, {Qt::Key_Return}, ctlGrd::OPC_ABRIR},
        {"evento de menú contextual del teclado",
         [g] {
             // A keyboard-reason context menu event at the grid's centre; the menu opens just as
             // it does for the two key presses.
             QContextMenuEvent ev(QContextMenuEvent::Keyboard, g->rect().center(), g->mapToGlobal(g->rect().center()));
             QApplication::sendEvent(g, &ev);
         },
         {Qt::Key_Escape}, -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        // Row 2 is selected again in every case, so Abrir stays enabled; the spy and the dialog
        // count are cleared so each case is counted alone.
        g->setFilSel(2);
        opciones.clear();
        dialogos = 0;
        bool abierto = false;
        QString nombre;
        QStringList items;
        QStringList enfocados;
        // The timer runs while the menu is open. It records the menu's accessible name and items,
        // with "+" for enabled and "-" for disabled, presses the case's keys while recording focus
        // after each one, and closes the menu if it is still open.
        QTimer::singleShot(30, [&] {
            auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // If no popup is active when the timer fires, nothing is recorded and the expectations
            // below fail.
            if (!m)
                return;
            abierto = m->isVisible() && m->isEnabled();
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(m);
            if (a && a->role() == QAccessible::PopupMenu) {
                nombre = a->text(QAccessible::Name);
                for (int i = 0; i < a->childCount(); ++i)
                    if (a->child(i)->role() == QAccessible::MenuItem)
                        items << a->child(i)->text(QAccessible::Name) + (a->child(i)->state().disabled ? "-" : "+");
            }
            enfocados << ItemEnfocado(m);
            for (Qt::Key k : c.teclas) {
                QTest::keyClick(m, k);
                if (m->isVisible())
                    enfocados << ItemEnfocado(m);
            }
            if (m->isVisible())
                m->close();
        });
        // The menu is opened after the timer is set; qWait(60) then leaves time for the 30 ms
        // timer to run and the menu to close.
        c.abre();
        QTest::qWait(60);
        EXPECT_TRUE(abierto);
        // The menu's accessible name includes the grid's accessible name in parentheses.
        EXPECT_EQ(nombre, QStringLiteral("Menú de la fila (Federaciones)"));
        EXPECT_EQ(items, (QStringList{"Abrir+", "Nuevo+", "Eliminar+"}));
        // The focus is on a menu item as the menu opens, and follows the arrow key.
        EXPECT_EQ(enfocados.value(0), QStringLiteral("Abrir"));
        // Only the Nuevo case presses Down, so only that case has a second focus entry to check.
        if (c.opcion == ctlGrd::OPC_NUEVO)
            EXPECT_EQ(enfocados.value(1), QStringLiteral("Nuevo"));
        // Escape chooses no option, so no signal is raised and no dialog opens. Abrir and Nuevo
        // each raise MenuEmerg once and present one row dialog.
        if (c.opcion < 0) {
            EXPECT_EQ(opciones.size(), 0);
            EXPECT_EQ(dialogos, 0);
        } else {
            ASSERT_EQ(opciones.size(), 1);
            EXPECT_EQ(opciones.first().first().toInt(), c.opcion);
            EXPECT_EQ(dialogos, 1);
        }
        // After each case no popup may remain open, or the next case would read the wrong menu.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST_F(GrdControl, LaTeclaSuprimirSigueLaOpcionEliminarDelMenu)
{
    auto* g = federaciones();
    v.muestra();
    g->setFilSel(1);
    QSignalSpy elim(g, &ctlGrd::PostElimFila);
    QSignalSpy menu(g, &ctlGrd::MenuEmerg);

    // Only Abrir: Delete deletes nothing and asks nothing.
    g->setOpcMenu(QStringLiteral("100"));
    {
        Mensajes::GuionPrueba guion;
        QTest::keyClick(g, Qt::Key_Delete);
        EXPECT_TRUE(guion->mostrados.isEmpty());
        EXPECT_EQ(g->NumFilas(), 2);
        EXPECT_EQ(elim.size(), 0);
    }
    // With Eliminar: asks; No keeps the row, Yes deletes it.
    g->setOpcMenu(QStringLiteral("111"));
    {
        Mensajes::GuionPrueba guion;
        // The answers are used in order: No for the first Delete, Yes for the second.
        guion->respuestas = {Mensajes::No, Mensajes::Yes};
        QTest::keyClick(g, Qt::Key_Delete);
        EXPECT_EQ(g->NumFilas(), 2);
        // Answering No leaves the grid as loaded, so Cambiado stays false.
        EXPECT_FALSE(g->Cambiado());
        QTest::keyClick(g, Qt::Key_Delete);
        ASSERT_EQ(guion->mostrados.size(), 2);
        EXPECT_EQ(guion->mostrados.at(1).texto, QStringLiteral("¿Desea eliminar esta fila?"));
        EXPECT_EQ(guion->mostrados.at(1).botones, Mensajes::YesNo + Mensajes::Question);
    }
    // Row 1 is gone, so the former row 2 moves up to row 1.
    EXPECT_EQ(g->NumFilas(), 1);
    EXPECT_EQ(g->TextXY(1, 1), QStringLiteral("B-07654321"));
    EXPECT_TRUE(g->Cambiado());
    EXPECT_EQ(elim.size(), 1);
    // Both Delete presses with Eliminar enabled raised MenuEmerg with OPC_ELIMINAR, whatever the
    // answer was.
    EXPECT_EQ(menu.size(), 2);
    EXPECT_EQ(menu.first().first().toInt(), int(ctlGrd::OPC_ELIMINAR));

    // A read-only list: Delete does nothing either.
    g->setMostrarFrmEditFil(false);
    g->setFilSel(1);
    Mensajes::GuionPrueba guion;
    guion->respuestas = {Mensajes::Yes};
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(g->NumFilas(), 1);
}

TEST_F(GrdControl, DobleClicMarcaAvisaYAbreSoloConFrmEditFil)
{
    auto* g = federaciones();
    v.muestra();
    QSignalSpy dbl(g, &ctlGrd::DblClick);
    // Row 2 starts with mark 0; a double-click turns it to 1.
    g->setMarcaFil(2, 0);
    g->setFilSel(2);
    // The model index is 0-based, so index (1, 1) is a cell of grid row 2.
    const QRect r = g->visualRect(g->model()->index(1, 1));
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(dbl.size(), 1);
    EXPECT_EQ(g->MarcaFil(2), 1);
    EXPECT_EQ(g->NumFilSel(), 1);
    EXPECT_EQ(dialogos, 1);

    // Enter acts as a double-click; a row without a mark keeps none.
    g->setMostrarFrmEditFil(false);
    g->setFilSel(1);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(dbl.size(), 2);
    EXPECT_EQ(g->MarcaFil(1), -1);
    EXPECT_EQ(g->MarcaFil(2), 1);
    EXPECT_EQ(dialogos, 1) << "a read-only list opens no dialog";
}

TEST_F(GrdControl, EliminarFilPideConfirmacionSoloConCeroYNadaSinSeleccion)
{
    auto* g = federaciones();
    Mensajes::GuionPrueba guion;
    // With no row selected EliminarFilSel returns false at once and asks nothing, as the single
    // message counted below shows.
    EXPECT_FALSE(g->EliminarFilSel(1));
    g->setFilSel(2);
    guion->respuestas = {Mensajes::No};
    // The argument 0 makes it ask first; the scripted No refuses, and it returns false with both
    // rows kept.
    EXPECT_FALSE(g->EliminarFilSel(0));
    EXPECT_EQ(g->NumFilas(), 2);
    // A non-zero argument deletes row 1 without asking, so the message count stays at the one from
    // the previous call.
    EXPECT_TRUE(g->EliminarFil(1, 1));
    EXPECT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(g->NumFilas(), 1);
    EXPECT_TRUE(g->Cambiado());
    // ActContOrig takes the current rows as the new original, so Cambiado turns false again.
    g->ActContOrig();
    EXPECT_FALSE(g->Cambiado());
}

// --- Row dialog -------------------------------------------------------------------------------

TEST_F(GrdControl, ElDialogoCreaUnCampoPorColumnaConSuEtiquetaYNombre)
{
    auto* g = v.pon<ctlGrd>(QStringLiteral("grdTodos"), 100, 500);
    g->setTitulos(QStringLiteral("Texto,Bloq,NIF,Entero,Importe,Fecha,Colectivo,Suma,Marca"));
    g->setAnchos(QStringLiteral("1,1,1,1,1,1,1,1,1"));
    // One column of each format. The SUM column gets no field in the dialog; X gets a check box;
    // T, TB and CIF all get alphanumeric boxes.
    g->setFormatos(QStringLiteral("T,TB,CIF,N,D,F,C-COLECT,SUM-4+5,X"));
    // "10+2" on the amount column gives a field with two decimals and MaxLength 14; "-" on the
    // integer column leaves a default that the test expects to be 9.
    g->setMaxLengths(QStringLiteral("40,4,-,-,10+2,-,-,-,-"));
    g->setColsOblig(QStringLiteral("1,6"));
    ASSERT_TRUE(g->Ajusta());
    g->AddDat({"uno", "2026", "A-01234567-Z", "1.234", "5.000,50", "01/02/2026", "", "6.234,50", "X"});
    // The dialog is built and filled directly, without going through the presentation hook.
    frmEditFilGrd d(g);
    d.Prepara(g, 1);
    const char* clases[] = {"ctlTextBoxAlfaNum", "ctlTextBoxAlfaNum", "ctlTextBoxAlfaNum", "ctlTextBoxNum", "ctlTextBoxNum",
                            "ctlTextBoxFec", "ctlCodDesc", nullptr, "QCheckBox"};
    const QStringList titulos = g->ListaTitulos();
    // The label of column i, by its designed name.
    auto etiqueta = [&d](int i) { return d.findChild<QLabel*>(QStringLiteral("lblEdit%1").arg(i, 2, 10, QLatin1Char('0'))); };
    for (int i = 1; i <= 9; ++i) {
        SCOPED_TRACE(i);
        QWidget* c = d.Campo(i);
        // A column with no field also has no label.
        if (!clases[i - 1]) {
            EXPECT_EQ(c, nullptr);
            EXPECT_EQ(etiqueta(i), nullptr);
            continue;
        }
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(c->metaObject()->className(), clases[i - 1]);
        EXPECT_EQ(c->objectName(), QStringLiteral("ctlEdit%1").arg(i, 2, 10, QLatin1Char('0')));
        ASSERT_NE(etiqueta(i), nullptr);
        EXPECT_EQ(etiqueta(i)->objectName(), QStringLiteral("lblEdit%1").arg(i, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(etiqueta(i)->text(), titulos.at(i - 1));
        // Each label is the buddy of its field and gives it its accessible name, so the field is
        // read by its column title.
        EXPECT_EQ(etiqueta(i)->buddy(), c);
        EXPECT_EQ(c->accessibleName(), titulos.at(i - 1));
        // Fields sit at one 375-twip step per line, with an offset of 250, converted at 15 twips
        // per pixel. For i = 1 this is (375 + 250) / 15 = 41; for the check box (i = 9) it is 6625
        // / 15 = 441 minus 80 / 15 = 5, giving 436.
        EXPECT_EQ(c->y(), ((2 * i - 1) * 375 + 250) / 15 - (i == 9 ? 80 / 15 : 0));
    }
    auto* t = qobject_cast<ctlTextBoxAlfaNum*>(d.Campo(1));
    EXPECT_EQ(t->Text().toString(), QStringLiteral("uno"));
    EXPECT_EQ(t->MaxLength(), 40);
    // Columns 1 and 6 are in ColsOblig, so the text and date fields are mandatory.
    EXPECT_TRUE(t->Obligatorio());
    EXPECT_TRUE(qobject_cast<ctlTextBoxAlfaNum*>(d.Campo(2))->Locked());
    EXPECT_TRUE(qobject_cast<ctlTextBoxAlfaNum*>(d.Campo(3))->EsCIF());
    auto* n = qobject_cast<ctlTextBoxNum*>(d.Campo(4));
    EXPECT_EQ(n->NumDec(), 0);
    EXPECT_EQ(n->MaxLength(), 9);
    // The cell text "1.234" is read back as the number 1234, and "5.000,50" as 5000.5.
    EXPECT_EQ(n->ValNum(), 1234);
    auto* im = qobject_cast<ctlTextBoxNum*>(d.Campo(5));
    EXPECT_EQ(im->NumDec(), 2);
    EXPECT_EQ(im->MaxLength(), 14);
    EXPECT_DOUBLE_EQ(im->ValNum(), 5000.5);
    auto* fe = qobject_cast<ctlTextBoxFec*>(d.Campo(6));
    EXPECT_EQ(fe->Text().toString(), QStringLiteral("01/02/2026"));
    EXPECT_TRUE(fe->Obligatorio());
    // The empty optional code cell shows no code and ends nothing.
    auto* s = qobject_cast<ctlCodDesc*>(d.Campo(7));
    EXPECT_TRUE(s->Vacio());
    // The call code is bound, not written into the statement; the list holds the call's groups.
    EXPECT_EQ(s->SQL(), QStringLiteral("SELECT CODCOLECT,DESCCOLECT FROM COLECT WHERE codconv=?"));
    // The selector holds one entry more than the COLECT rows of the current call.
    EXPECT_EQ(s->Entradas().size() - 1,
              AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM COLECT WHERE codconv=?"), {Variante(DatSolic().CodConv())}).aLargo());
    // The "X" cell makes the check box start ticked.
    EXPECT_TRUE(qobject_cast<QCheckBox*>(d.Campo(9))->isChecked());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Edición de datos"));
}

TEST_F(GrdControl, NuevaFilaSeEscribeConLosFormatosDeLaTabla)
{
    auto* g = v.pon<ctlGrd>(QStringLiteral("grdImportes"), 100, 500);
    g->setTitulos(QStringLiteral("Concepto,Número,Uno,Dos,Suma,Fecha,Marca"));
    g->setAnchos(QStringLiteral("1,1,1,1,1,1,1"));
    // The grid is configured but never loaded, so it starts empty and the new row becomes row 1.
    g->setFormatos(QStringLiteral("T,N,D,D,SUM-3+4,F,X"));
    ASSERT_TRUE(g->Ajusta());
    QSignalSpy modif(g, &ctlGrd::PostModifCelda);
    alPresentar = [](frmEditFilGrd& d) {
        // A new row is reported as row 0 in the dialog; this grid has no title set, so the dialog
        // shows the text it expects for that case.
        EXPECT_EQ(d.iNumFilSel(), 0);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("¡Este frm no tiene título!"));
        qobject_cast<ctlTextBoxAlfaNum*>(d.Campo(1))->setText(QStringLiteral("luz"));
        qobject_cast<ctlTextBoxNum*>(d.Campo(2))->setText(QStringLiteral("12345"));
        qobject_cast<ctlTextBoxNum*>(d.Campo(3))->setText(QStringLiteral("1000"));
        qobject_cast<ctlTextBoxNum*>(d.Campo(4))->setText(QStringLiteral("234,5"));
        qobject_cast<ctlTextBoxFec*>(d.Campo(6))->setText(QStringLiteral("03/04/2026"));
        qobject_cast<QCheckBox*>(d.Campo(7))->setChecked(true);
        EXPECT_TRUE(d.Aceptar());
    };
    // MenuNuevo presents the dialog through the hook, which fills it and accepts; the row is
    // written when the call returns.
    g->MenuNuevo();
    ASSERT_EQ(g->NumFilas(), 1);
    // The values come back in table format: 12345 as 12.345, and 234,5 as 234,50. The sum is 1000
    // + 234,5 = 1.234,50, and the ticked box gives "X".
    EXPECT_EQ(Fila(g, 1), (QStringList{"luz", "12.345", "1.000,00", "234,50", "1.234,50", "03/04/2026", "X"}));
    EXPECT_TRUE(g->Cambiado());
    // Every cell goes through TextXY, the sum after its components.
    ASSERT_EQ(modif.size(), 7);
    // Seven signals for seven columns; the last is the sum cell (1, 5), written after every other
    // column, the date and mark included.
    EXPECT_EQ(modif.last(), (QList<QVariant>{1, 5}));

    // Cancelling changes nothing.
    g->ActContOrig();
    alPresentar = [](frmEditFilGrd& d) {
        qobject_cast<ctlTextBoxAlfaNum*>(d.Campo(1))->setText(QStringLiteral("otro"));
        // Cancelar discards the typed "otro", so the cell keeps "luz" and the grid is not marked
        // changed.
        d.Cancelar();
    };
    g->setFilSel(1);
    g->MenuAbrir();
    EXPECT_EQ(g->TextXY(1, 1), QStringLiteral("luz"));
    EXPECT_FALSE(g->Cambiado());
}

TEST_F(GrdControl, ElDialogoRechazaFilaVaciaClaveDuplicadaFechaIncompletaYNifNoValido)
{
    // Each case gives the grid to build, the row to edit (0 for a new one), how to fill the
    // dialog, and the single refusal expected.
    struct Caso {
        const char* nombre;
        std::function<ctlGrd*(GrdControl&)> grid;
        int fila;
        std::function<void(frmEditFilGrd&)> rellena;
        QString mensaje;
        int botones;
    };
    // The refusal for an invalid NIF adds this list of valid formats to its text.
    const QString formatos = QStringLiteral("\r\nLos formatos válidos para un NIF son:\r\n\r\n"
                                            "* Letra + guión + 8 dígitos + guión + letra. Ejemplo: A-01234567-Z.\r\n"
                                            "* Letra + guión + 8 dígitos. Ejemplo: A-01234567.\r\n"
                                            "* 8 dígitos + guión + letra. Ejemplo: 01234567-Z.");
    auto texto = [](frmEditFilGrd& d, int i, const char* s) {
        qobject_cast<ctlTextBoxAlfaNum*>(d.Campo(i))->setText(QString::fromUtf8(s));
    };
    // The first-key case types the NIF in lower case and is still refused, so key comparison
    // ignores case. The edit case moves row 1 (Presidente, 15/01/2020) onto row 2's key (Tesorero,
    // 01/03/2021). A date with underscores left is incomplete. "A01234567Z" lacks the hyphens of
    // every valid format.
    const Caso casos[] = {
        {"vacia", &GrdControl::federaciones, 0, [](frmEditFilGrd&) {}, QStringLiteral("Debe introducir algún dato"), Mensajes::Information},
        {"clave de un campo, sin distinguir mayúsculas", &GrdControl::federaciones, 0,
         [&](frmEditFilGrd& d) { texto(d, 1, "b-07654321"); texto(d, 2, "Otra"); },
         QStringLiteral("Ya existe una fila con el mismo valor en el campo NIF"), Mensajes::Exclamation},
        {"clave de dos campos", &GrdControl::junta, 0,
         [&](frmEditFilGrd& d) {
             texto(d, 1, "TESORERO");
             qobject_cast<ctlTextBoxFec*>(d.Campo(3))->setText(QStringLiteral("01/03/2021"));
         },
         QStringLiteral("Ya existe una fila con los mismos valores en los siguientes campos: Cargo, Fecha nombramiento"),
         Mensajes::Exclamation},
        {"editar otra fila hacia una clave existente", &GrdControl::junta, 1,
         [&](frmEditFilGrd& d) {
             texto(d, 1, "Tesorero");
             qobject_cast<ctlTextBoxFec*>(d.Campo(3))->setText(QStringLiteral("01/03/2021"));
         },
         QStringLiteral("Ya existe una fila con los mismos valores en los siguientes campos: Cargo, Fecha nombramiento"),
         Mensajes::Exclamation},
        {"fecha incompleta", &GrdControl::junta, 0,
         [&](frmEditFilGrd& d) {
             texto(d, 1, "Vocal");
             qobject_cast<ctlTextBoxFec*>(d.Campo(3))->setText(QStringLiteral("01/03/____"));
         },
         QStringLiteral("No se puede añadir la fila\r\nporque hay fechas incompletas."), Mensajes::Exclamation},
        {"nif no válido", &GrdControl::federaciones, 0, [&](frmEditFilGrd& d) { texto(d, 1, "A01234567Z"); },
         QStringLiteral("Hay un campo incorrecto") + formatos, Mensajes::Exclamation},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The member function pointer is called on this fixture, so each case builds a fresh grid
        // of its kind.
        ctlGrd* g = c.grid(*this);
        // The row count and row 1 are taken before the dialog, to show a refused Aceptar writes
        // nothing.
        const int filas = g->NumFilas();
        const QStringList antes = Fila(g, 1);
        // The case's grid is deleted when the iteration ends, so the cases do not build up grids
        // on the window.
        std::unique_ptr<ctlGrd> borra(g);
        Mensajes::GuionPrueba guion;
        frmEditFilGrd d(g);
        d.Prepara(g, c.fila);
        c.rellena(d);
        // Each refusal makes Aceptar return false after exactly one message, leaving the rows and
        // Cambiado as they were.
        EXPECT_FALSE(d.Aceptar());
        ASSERT_EQ(guion->mostrados.size(), 1);
        EXPECT_EQ(guion->mostrados.first().texto, c.mensaje);
        EXPECT_EQ(guion->mostrados.first().botones, c.botones);
        EXPECT_EQ(g->NumFilas(), filas);
        EXPECT_EQ(Fila(g, 1), antes);
        EXPECT_FALSE(g->Cambiado());
    }
}

TEST_F(GrdControl, EditarUnaFilaSinCambiosNoChocaConsigo)
{
    auto* g = junta();
    Mensajes::GuionPrueba guion;
    frmEditFilGrd d(g);
    // Row 2 is accepted unchanged: the key check skips the row being edited, so its own key does
    // not count as a duplicate.
    d.Prepara(g, 2);
    EXPECT_TRUE(d.Aceptar());
    EXPECT_TRUE(guion->mostrados.isEmpty());
    EXPECT_EQ(Fila(g, 2), (QStringList{"Tesorero", "Luis", "01/03/2021", "Asamblea"}));
    // Accepting writes the row back even with no change, so Cambiado turns true.
    EXPECT_TRUE(g->Cambiado());
}

TEST_F(GrdControl, ColumnaDeCodigoSeEscribeComoCodigoYDescripcionOVacia)
{
    auto* g = v.pon<ctlGrd>(QStringLiteral("grdAmb"), 100, 500);
    g->setTitulos(QStringLiteral("Nombre,Ámbito"));
    g->setAnchos(QStringLiteral("1,1"));
    g->setFormatos(QStringLiteral("T,C-AMB"));
    ASSERT_TRUE(g->Ajusta());
    QString cod, desc;
    alPresentar = [&](frmEditFilGrd& d) {
        auto* s = qobject_cast<ctlCodDesc*>(d.Campo(2));
        // Entry 0 is not used as a choice; entry 1 is the first real code and description, so at
        // least two entries are needed.
        ASSERT_GT(s->Entradas().size(), 1);
        cod = s->Entradas().at(1).first;
        desc = s->Entradas().at(1).second;
        qobject_cast<ctlTextBoxAlfaNum*>(d.Campo(1))->setText(QStringLiteral("uno"));
        s->Act(cod);
        EXPECT_TRUE(d.Aceptar());
    };
    g->MenuNuevo();
    ASSERT_EQ(g->NumFilas(), 1);
    // The cell holds the code and description joined by " - ".
    EXPECT_EQ(g->TextXY(1, 2), cod + QStringLiteral(" - ") + desc);

    // Reopened, the selector shows the cell's code; cleared, the cell is left empty.
    alPresentar = [&](frmEditFilGrd& d) {
        auto* s = qobject_cast<ctlCodDesc*>(d.Campo(2));
        EXPECT_EQ(s->Cod(), cod);
        s->Act(QString());
        EXPECT_TRUE(d.Aceptar());
    };
    g->setFilSel(1);
    g->MenuAbrir();
    EXPECT_EQ(g->TextXY(1, 2), QString());
}

// --- Hierarchical groups -----------------------------------------------------------------------

TEST_F(GrdControl, JerarquicoAgrupaPorPadreNoPorBloquesFijos)
{
    // Three budget years make groups of up to three rows; the second parent having only two rows
    // shows that a group is not a fixed block of three.
    programaTresAnios();
    // Three parents: the first with its three years, the second with only two, the third
    // with the same texts as the second (another parent: its years start again).
    auto* g = personal({{"'Técnico'", "'2026'", "1", "100", "10", "NULL"},
                        {"'Técnico'", "'2027'", "1", "100", "10", "NULL"},
                        {"'Técnico'", "'2028'", "1", "100", "10", "NULL"},
                        {"'Monitor'", "'2026'", "2", "50", "5", "NULL"},
                        {"'Monitor'", "'2027'", "2", "50", "5", "NULL"},
                        {"'Monitor'", "'2026'", "3", "60", "6", "NULL"},
                        {"'Monitor'", "'2027'", "3", "60", "6", "NULL"},
                        {"'Monitor'", "'2028'", "3", "60", "6", "NULL"}});
    ASSERT_EQ(g->NumFilas(), 8);
    // Each group ends when the parent changes or the year sequence starts again: rows 4 and 5 are
    // 2026 to 2027, and row 6 starts at 2026 again, so rows 6 to 8 form a group though its parent
    // text matches.
    const int primeras[] = {1, 1, 1, 4, 4, 6, 6, 6};
    const int ultimas[] = {3, 3, 3, 5, 5, 8, 8, 8};
    for (int f = 1; f <= 8; ++f) {
        EXPECT_EQ(g->PrimeraFilaGrupo(f), primeras[f - 1]) << f;
        EXPECT_EQ(g->UltimaFilaGrupo(f), ultimas[f - 1]) << f;
        // The parent cell shows only on the group's first row; the dialog reads it from there.
        EXPECT_EQ(g->TextXY(f, 1), g->EsPrimeraFilaGrupo(f) ? (f == 1 ? QStringLiteral("Técnico") : QStringLiteral("Monitor")) : QString());
        EXPECT_EQ(g->TextoEdicion(f, 1), f <= 3 ? QStringLiteral("Técnico") : QStringLiteral("Monitor"));
    }
    // Row 5's total is 50 + 5 = 55,00.
    EXPECT_EQ(g->TextXY(5, 6), QStringLiteral("55,00"));

    // Deleting from the middle of a group removes that parent's rows only.
    Mensajes::GuionPrueba guion;
    // The one confirmation is answered Yes.
    guion->respuestas = {Mensajes::Yes};
    g->setFilSel(5);
    // Deleting from row 5 removes rows 4 and 5 (the two-year Monitor). Row 4 then holds what was
    // row 6, with Número 3, and rows 4 to 6 are its group.
    g->MenuEliminar();
    ASSERT_EQ(g->NumFilas(), 6);
    EXPECT_EQ(g->DatosCol(2), (QStringList{"2026", "2027", "2028", "2026", "2027", "2028"}));
    EXPECT_EQ(g->TextXY(4, 3), QStringLiteral("3"));
    EXPECT_EQ(g->PrimeraFilaGrupo(6), 4);
}

TEST_F(GrdControl, JerarquicoDeUnAnioEsUnaFilaPorGrupoYMuestraLosPadres)
{
    // With EstPA set to 0 by SetUp, every row is its own group, even though both rows share parent
    // and year, and the parent shows on each row.
    auto* g = personal({{"'Técnico'", "'2026'", "1", "100", "10", "NULL"}, {"'Técnico'", "'2026'", "2", "100", "10", "NULL"}});
    EXPECT_TRUE(g->EsPrimeraFilaGrupo(1));
    EXPECT_TRUE(g->EsPrimeraFilaGrupo(2));
    EXPECT_EQ(g->TextXY(2, 1), QStringLiteral("Técnico"));
    // A multi-year programme with one budget year still shows every parent cell.
    DatSolic().EstPA(1);
    // EstPA is 1 but no budget years were added. The two rows still form one group, yet row 2
    // shows its parent text.
    auto* h = personal({{"'A'", "'2026'", "1", "1", "1", "NULL"}, {"'A'", "'2027'", "1", "1", "1", "NULL"}});
    EXPECT_EQ(h->TextXY(2, 1), QStringLiteral("A"));
    EXPECT_EQ(h->PrimeraFilaGrupo(2), 1);
}

TEST_F(GrdControl, JerarquicoEditaElPadreEnLaPrimeraFilaYAniadeLosAniosDeUnPadreNuevo)
{
    programaTresAnios();
    auto* g = personal({{"'Técnico'", "'2026'", "1", "100", "10", "NULL"},
                        {"'Técnico'", "'2027'", "1", "100", "10", "NULL"},
                        {"'Técnico'", "'2028'", "1", "100", "10", "NULL"}});
    // The third year's row: the parent comes from row 1, the year is locked.
    alPresentar = [](frmEditFilGrd& d) {
        auto* cat = qobject_cast<ctlTextBoxAlfaNum*>(d.Campo(1));
        EXPECT_EQ(cat->Text().toString(), QStringLiteral("Técnico"));
        auto* anio = qobject_cast<ctlTextBoxAlfaNum*>(d.Campo(2));
        EXPECT_EQ(anio->Text().toString(), QStringLiteral("2028"));
        EXPECT_TRUE(anio->Locked());
        cat->setText(QStringLiteral("Técnica"));
        qobject_cast<ctlTextBoxNum*>(d.Campo(3))->setText(QStringLiteral("4"));
        EXPECT_TRUE(d.Aceptar());
    };
    g->setFilSel(3);
    g->MenuAbrir();
    EXPECT_EQ(g->TextXY(1, 1), QStringLiteral("Técnica"));
    EXPECT_EQ(g->TextXY(3, 1), QString());
    EXPECT_EQ(g->TextXY(3, 3), QStringLiteral("4"));
    EXPECT_EQ(g->TextXY(1, 3), QStringLiteral("1"));

    // A new parent: its first row gets the call's year and the binding adds the others.
    ASSERT_EQ(AccesoBD::EjecutaSQL(QStringLiteral("UPDATE conv SET numaniosejec=3")), 0);
    const int anio = DatSolic().Anio();
    // The new parent's row starts with the current year, DatSolic().Anio(); accepting adds that
    // year and the next two, as rows 4 to 6.
    alPresentar = [&](frmEditFilGrd& d) {
        EXPECT_EQ(qobject_cast<ctlTextBoxAlfaNum*>(d.Campo(2))->Text().toString(), QString::number(anio));
        qobject_cast<ctlTextBoxAlfaNum*>(d.Campo(1))->setText(QStringLiteral("Monitor"));
        EXPECT_TRUE(d.Aceptar());
    };
    g->MenuNuevo();
    ASSERT_EQ(g->NumFilas(), 6);
    EXPECT_EQ(g->PrimeraFilaGrupo(6), 4);
    EXPECT_EQ(g->UltimaFilaGrupo(4), 6);
    EXPECT_EQ(g->DatosCol(2).mid(3), (QStringList{QString::number(anio), QString::number(anio + 1), QString::number(anio + 2)}));
    EXPECT_EQ(g->TextoEdicion(6, 1), QStringLiteral("Monitor"));

    // A duplicate parent is refused, the parent's own other years do not count.
    Mensajes::GuionPrueba guion;
    // Row 5 is accepted unchanged: the same parent appears on rows 4 and 6, but rows of the same
    // parent do not count as duplicates.
    frmEditFilGrd d(g);
    d.Prepara(g, 5);
    EXPECT_TRUE(d.Aceptar());
    frmEditFilGrd d2(g);
    d2.Prepara(g, 5);
    // "técnica" matches row 1's "Técnica" when case is ignored, so a second dialog on the same row
    // is refused with the Categoría key message.
    qobject_cast<ctlTextBoxAlfaNum*>(d2.Campo(1))->setText(QStringLiteral("técnica"));
    EXPECT_FALSE(d2.Aceptar());
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Ya existe una fila con el mismo valor en el campo Categoría")});
}

TEST_F(GrdControl, QuitarLaPrimeraFilaDeUnGrupoPasaLosDatosDelPadreALaSiguiente)
{
    programaTresAnios();
    auto* g = personal({{"'Técnico'", "'2026'", "1", "100", "10", "NULL"},
                        {"'Técnico'", "'2027'", "2", "100", "10", "NULL"},
                        {"'Técnico'", "'2028'", "3", "100", "10", "NULL"}});
    g->setFilSel(1);
    // The group's first row is removed alone; the parent text moves to the next row, which becomes
    // row 1 and keeps its own Número 2, and the group now covers rows 1 and 2.
    EXPECT_TRUE(g->EliminarFil(1, 1));
    ASSERT_EQ(g->NumFilas(), 2);
    EXPECT_EQ(g->TextXY(1, 1), QStringLiteral("Técnico"));
    EXPECT_EQ(g->TextXY(1, 3), QStringLiteral("2"));
    EXPECT_EQ(g->PrimeraFilaGrupo(2), 1);
}

// --- Check lists --------------------------------------------------------------------------------

TEST_F(GrdControl, ListaDeChecksMarcaLasGuardadasYSabeSiCambio)
{
    auto* g = v.pon<ctlGrd>(QStringLiteral("grdCCAA"), 160, 400);
    g->setCamposBD(QStringLiteral("CODDESCCCAA"));
    g->setTitulos(QStringLiteral("Comunidad"));
    g->setAnchos(QStringLiteral("4000"));
    // The check list shows code and description joined, with the C-CCAA format. The grid has no
    // row dialog, so it is a read-only list apart from its boxes.
    g->setFormatos(QStringLiteral("C-CCAA"));
    g->setMostrarFrmEditFil(false);
    // select1 lists the options. For each option, select2 is checked with $1 as that option's
    // code, and a row found marks the box. insert writes one row per ticked option.
    g->setConfigChk(QStringLiteral(
        "<config><sql>"
        "<select1>SELECT codccaa & ' - ' & descccaa AS coddescccaa FROM ccaa WHERE codccaa IN ('01','02','03') ORDER BY 1</select1>"
        "<select2>SELECT * FROM activccaa WHERE codexp=$CODEXP AND codccaa=$1</select2>"
        "<insert>INSERT INTO activccaa VALUES($CODEXP, $1)</insert>"
        "</sql></config>"));
    // Saving "02" for the current file is what makes row 2 start ticked.
    ASSERT_EQ(AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO activccaa VALUES(?, '02')"), {Variante(DatSolic().CodExp())}), 0);
    ASSERT_EQ(g->BD2Ctl(), 0);
    ASSERT_EQ(g->NumFilas(), 3);
    EXPECT_EQ(g->TextXY(2, 1), QStringLiteral("02 - Aragón"));
    EXPECT_EQ(g->FilasChk(), QList<int>{2});
    // EstadoChk gives one character per row: 1 for ticked and 0 for not.
    EXPECT_EQ(g->EstadoChk(), QStringLiteral("010"));
    EXPECT_FALSE(g->Cambiado());
    // White background although a read-only list.
    EXPECT_EQ(g->palette().color(QPalette::Base), QColor(Qt::white));

    // Locked, as in a read-only window: the boxes keep their state but take no tick from the
    // keyboard; unlocked they do again.
    v.muestra();
    g->setLocked(true);
    EXPECT_TRUE(g->Locked());
    // Model row 0 is grid row 1; Space on it while the grid is locked changes no box.
    g->setCurrentCell(0, 0);
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_EQ(g->FilasChk(), QList<int>{2});
    EXPECT_FALSE(g->Cambiado());
    g->setLocked(false);
    EXPECT_FALSE(g->Locked());
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_EQ(g->FilasChk(), (QList<int>{1, 2}));
    // Row 1 is unticked again so the ticks once more match the loaded state {2}.
    g->setFilaChk(1, false);

    // A box ticked by the user, then unticked.
    g->item(0, 0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(g->Cambiado());
    g->item(0, 0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(g->Cambiado());

    // After ChkTodos and ActContOrig all three ticks are the baseline, so DesChk then counts as a
    // change.
    g->ChkTodos();
    EXPECT_EQ(g->FilasChk(), (QList<int>{1, 2, 3}));
    g->ActContOrig();
    EXPECT_FALSE(g->Cambiado());
    g->DesChk();
    EXPECT_TRUE(g->FilasChk().isEmpty());
    EXPECT_TRUE(g->Cambiado());

    // Stored: one row per ticked option, by its code.
    g->setFilaChk(1, true);
    g->setFilaChk(3, true);
    // The stored "02" row is deleted first, so the table afterwards holds only what Ctl2BD
    // inserts.
    ASSERT_EQ(AccesoBD::EjecutaSQL(QStringLiteral("DELETE FROM activccaa")), 0);
    EXPECT_EQ(g->Ctl2BD(), 0);
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM activccaa WHERE codccaa IN ('01','03')")).aLargo(), 2);
    // Only the two ticked options, 01 and 03, are inserted, with no leftover or extra row.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM activccaa")).aLargo(), 2);
}

// --- Accessibility --------------------------------------------------------------------------------

TEST_F(GrdControl, FilasYCeldasSeLeenPorElArbolDeAccesibilidad)
{
    auto* g = federaciones();
    g->setAccessibleName(QStringLiteral("Federaciones"));
    v.muestra();
    QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(g);
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->role(), QAccessible::Table);
    EXPECT_EQ(ai->text(QAccessible::Name), QStringLiteral("Federaciones"));
    // The table interface counts rows and columns from 0: cellAt(1, 0) is grid row 2, column 1,
    // and column 1 is described by its title "Nombre".
    QAccessibleTableInterface* t = ai->tableInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowCount(), 2);
    EXPECT_EQ(t->columnCount(), 2);
    EXPECT_EQ(t->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("B-07654321"));
    EXPECT_EQ(t->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("Uno"));
    EXPECT_EQ(t->columnDescription(1), QStringLiteral("Nombre"));
}

namespace {
// The names of every interface of a role under raiz, in tree order.
void Nombres(QAccessibleInterface* raiz, QAccessible::Role rol, QStringList& l)
{
    // Walks the tree depth-first, adding the parent's name before its children's; a null child is
    // skipped.
    if (!raiz)
        return;
    if (raiz->role() == rol)
        l << raiz->text(QAccessible::Name);
    for (int i = 0; i < raiz->childCount(); ++i)
        Nombres(raiz->child(i), rol, l);
}
} // namespace

TEST_F(GrdControl, LosCamposDelDialogoSeLeenPorSuTituloEnElArbolDeAccesibilidad)
{
    auto* g = junta();
    frmEditFilGrd d(g);
    // The board's four fields must each be found in the tree under the column's title.
    d.Prepara(g, 1);
    d.show();
    // Events are processed after show so the dialog's accessible tree is complete before it is
    // walked.
    QApplication::processEvents();
    QStringList editables;
    Nombres(QAccessible::queryAccessibleInterface(&d), QAccessible::EditableText, editables);
    for (const QString& t : g->ListaTitulos())
        EXPECT_TRUE(editables.contains(t)) << qPrintable(t) << " / " << qPrintable(editables.join(u'|'));
    QStringList botones;
    Nombres(QAccessible::queryAccessibleInterface(&d), QAccessible::Button, botones);
    EXPECT_TRUE(botones.contains(QStringLiteral("Aceptar")));
    EXPECT_TRUE(botones.contains(QStringLiteral("Cancelar")));
    // The dialog is closed by cancelling, so nothing is written back to the grid.
    d.Cancelar();
}
