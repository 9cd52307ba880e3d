// The dossier tree, the element tree and the header controls, on a real database.
#include "comun/Hijos.h"
#include "context/clsDatSolic.h"
#include "controls/ctlCabEnt.h"
#include "controls/ctlCabNombre.h"
#include "controls/ctlElemsExp.h"
#include "controls/ctlSelExp.h"
#include "data/AccesoBD.h"
#include "data/clsConexion.h"
#include "data/esquema/CarpetaPrograma.h"
#include "util/Errores.h"
#include "util/Mensajes.h"

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QAbstractItemModelTester>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Runs one statement with its parameters and requires AccesoBD::EjecutaSQL to return 0, printing
// the SQL when it does not; a failed ASSERT here leaves only this helper, so the calling test goes
// on.
void Ejecuta(const QString& sql, const ListaVariantes& p = {})
{
    ASSERT_EQ(AccesoBD::EjecutaSQL(sql, p), 0) << qPrintable(sql);
}

void Entidad(const QString& nif, const QString& nom)
{
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, ?)"), {nif, nom});
}

// The dossier code is conv + nif + fec, e.g. "101" + "G11111111" + "20250301" gives
// "101G1111111120250301", the code later tests select by and the tail of the dossier node's key;
// NUMANIOSEJEC is always 1.
void Expediente(const QString& conv, const QString& nif, const QString& fec)
{
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) VALUES (?, ?, ?, ?, 1)"),
            {conv + nif + fec, nif, conv, fec});
}

// Fixture for the control tests: each test gets a valid program folder, a shared-mode global
// connection and a freshly reset clsDatSolic context, and any message shown lands in the scripted
// presenter guion instead of a dialog.
class Controles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test touches a folder
        // that failed validation.
        ASSERT_TRUE(carpeta.Valida()) << qPrintable(carpeta.Error());
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
        ASSERT_TRUE(gConexion->Abierta());
        // Reset before the body so no selection, level or changed-control flag carries over from
        // an earlier test.
        clsDatSolic::Reinicia();
    }
    void TearDown() override
    {
        // The context is reset while the connection is still open; the connection is then closed
        // and released so the next SetUp builds a new one.
        clsDatSolic::Reinicia();
        gConexion->Cerrar();
        gConexion.reset();
    }

    // Every node of the model under padre, in tree order.
    static QModelIndexList Nodos(const QAbstractItemModel* m, const QModelIndex& padre = {})
    {
        // Depth-first, parent before its children, column 0 only: a root with a year holding one
        // entity gives [root, year, entity].
        QModelIndexList l;
        for (int i = 0; i < m->rowCount(padre); ++i) {
            const QModelIndex ix = m->index(i, 0, padre);
            l << ix << Nodos(m, ix);
        }
        return l;
    }

    // Text of every node, indented by level, in tree order.
    static QStringList Arbol(const QTreeView* t)
    {
        QStringList l;
        for (const QModelIndex& ix : Nodos(t->model())) {
            // Depth is the number of valid parents: the root node has none, so "Expedientes" is
            // unindented, a year gets 2 spaces, an entity 4 and a dossier 6.
            int nivel = 0;
            for (QModelIndex p = ix.parent(); p.isValid(); p = p.parent())
                ++nivel;
            l << QString(nivel * 2, QLatin1Char(' ')) + ix.data().toString();
        }
        return l;
    }

    Pruebas::CarpetaPrograma carpeta;
    Mensajes::GuionPrueba guion;
};

// --- Dossier tree -------------------------------------------------------------------------------

TEST_F(Controles, ArbolAgrupaPorAnioYEntidadYDistingueFechasDeBOEDelMismoAnio)
{
    // Entities are inserted Zeta first, yet the expected tree lists Alfa first within 2025: entity
    // nodes are ordered by name, not by insertion.
    Entidad(QStringLiteral("G11111111"), QStringLiteral("Zeta Asociación"));
    Entidad(QStringLiteral("G22222222"), QStringLiteral("Alfa Fundación"));
    // Two dossiers of one entity and call in one year, BOE dates apart: two nodes.
    Expediente(QStringLiteral("101"), QStringLiteral("G11111111"), QStringLiteral("20250301"));
    Expediente(QStringLiteral("101"), QStringLiteral("G11111111"), QStringLiteral("20251115"));
    Expediente(QStringLiteral("241"), QStringLiteral("G22222222"), QStringLiteral("20250415"));
    Expediente(QStringLiteral("101"), QStringLiteral("G22222222"), QStringLiteral("20260217"));

    ctlSelExp arbol;
    // A full load returns 0 and shows no message.
    ASSERT_EQ(arbol.Cargar(ctlSelExp::PERIODO_TODOS), 0);
    EXPECT_TRUE(guion->textos().isEmpty()) << qPrintable(guion->textos().join(u'|'));
    const QString irpf = QStringLiteral("Programas de interés general con cargo al IRPF");
    EXPECT_EQ(Arbol(arbol.Arbol()),
              (QStringList{QStringLiteral("Expedientes"),
                           QStringLiteral("  Año 2025"),
                           QStringLiteral("    Alfa Fundación"),
                           QStringLiteral("      Actuaciones de atención a emergencias sociales (BOE 15/04/2025)"),
                           QStringLiteral("    Zeta Asociación"),
                           QStringLiteral("      ") + irpf + QStringLiteral(" (BOE 01/03/2025)"),
                           QStringLiteral("      ") + irpf + QStringLiteral(" (BOE 15/11/2025)"),
                           QStringLiteral("  Año 2026"),
                           QStringLiteral("    Alfa Fundación"),
                           QStringLiteral("      ") + irpf + QStringLiteral(" (BOE 17/02/2026)")}));
    // Keys: root, year, year + NIF, year + NIF + dossier code.
    ASSERT_TRUE(arbol.Nodo(QStringLiteral("RAIZ")).isValid());
    // Keys concatenate without separators: "K" + "2025" for the year, + "G11111111" for the
    // entity, + the dossier code for the dossier.
    EXPECT_EQ(arbol.Nodo(QStringLiteral("K2025")).data().toString(), QStringLiteral("Año 2025"));
    EXPECT_EQ(arbol.Nodo(QStringLiteral("K2025G11111111")).data().toString(), QStringLiteral("Zeta Asociación"));
    EXPECT_EQ(arbol.Nodo(QStringLiteral("K2025G11111111101G1111111120251115")).data().toString(),
              irpf + QStringLiteral(" (BOE 15/11/2025)"));
    // After a load every node that has children is expanded.
    for (const QModelIndex& ix : Nodos(arbol.Arbol()->model()))
        EXPECT_TRUE(!ix.model()->hasChildren(ix) || arbol.Arbol()->isExpanded(ix)) << qPrintable(ix.data().toString());

    // The root is selected: no dossier.
    EXPECT_FALSE(arbol.EstaSelExp());
    // With the root current, the dossier getters return empty strings.
    EXPECT_EQ(arbol.CodExp(), QString());
    EXPECT_EQ(arbol.CodConv(), QString());

    // Selecting by dossier code makes its node current; the getters then return its parts, e.g.
    // date "20251115" and year "2025".
    ASSERT_TRUE(arbol.SeleccionaExp(QStringLiteral("101G1111111120251115")));
    EXPECT_TRUE(arbol.EstaSelExp());
    EXPECT_EQ(arbol.CodConv(), QStringLiteral("101"));
    EXPECT_EQ(arbol.NIF(), QStringLiteral("G11111111"));
    EXPECT_EQ(arbol.FecBOEConv(), QStringLiteral("20251115"));
    EXPECT_EQ(arbol.AnioExpSel(), QStringLiteral("2025"));
    EXPECT_EQ(arbol.CodExp(), QStringLiteral("101G1111111120251115"));

    // An entity node is not a dossier.
    arbol.Arbol()->setCurrentIndex(arbol.Nodo(QStringLiteral("K2025G11111111")));
    // The NIF comes only from a dossier node: with an entity node current it is empty.
    EXPECT_FALSE(arbol.EstaSelExp());
    EXPECT_EQ(arbol.NIF(), QString());
}

TEST_F(Controles, ArbolOmiteEntidadesSinNIFYFiltraPorElAnioEnCurso)
{
    // Tied to the clock so the current-year filter always has something to match.
    const QString anio = QString::number(QDate::currentDate().year());
    // An entity whose NIF is a single space; its dossier falls in the current year.
    Entidad(QStringLiteral(" "), QStringLiteral("Sin identificador"));
    Expediente(QStringLiteral("101"), QStringLiteral(" "), anio + QStringLiteral("0101"));
    Entidad(QStringLiteral("G33333333"), QStringLiteral("Con identificador"));
    Expediente(QStringLiteral("101"), QStringLiteral("G33333333"), QStringLiteral("20200101"));

    ctlSelExp arbol;
    // Only the blank-NIF entity has a dossier this year, and it is never listed.
    EXPECT_EQ(arbol.Cargar(ctlSelExp::PERIODO_ANIO_ACTUAL), 1);
    EXPECT_TRUE(arbol.Vacio());

    ASSERT_EQ(arbol.Cargar(ctlSelExp::PERIODO_TODOS), 0);
    EXPECT_FALSE(arbol.Vacio());
    // Four lines: root, the 2020 year, its entity and its dossier; the blank-NIF entity adds no
    // year node.
    EXPECT_EQ(Arbol(arbol.Arbol()).size(), 4);
    EXPECT_FALSE(arbol.Nodo(QStringLiteral("K") + anio).isValid());

    // Once a listable dossier exists this year, the current-year load returns 0 and drops the 2020
    // branch.
    Expediente(QStringLiteral("101"), QStringLiteral("G33333333"), anio + QStringLiteral("0505"));
    ASSERT_EQ(arbol.Cargar(ctlSelExp::PERIODO_ANIO_ACTUAL), 0);
    EXPECT_FALSE(arbol.Nodo(QStringLiteral("K2020")).isValid());
    EXPECT_TRUE(arbol.Nodo(QStringLiteral("K") + anio + QStringLiteral("G33333333")).isValid());
}

// The tree as a user drives it: a click selects a node, the arrow keys move and fold, a double
// click on a node is passed on.
TEST_F(Controles, ArbolSeEligeConElRatonYElTeclado)
{
    Entidad(QStringLiteral("G11111111"), QStringLiteral("Entidad"));
    Expediente(QStringLiteral("101"), QStringLiteral("G11111111"), QStringLiteral("20260217"));
    Expediente(QStringLiteral("241"), QStringLiteral("G11111111"), QStringLiteral("20260415"));
    ctlSelExp arbol;
    // Shown and exposed so visualRect gives real geometry and mouse events reach the viewport.
    arbol.resize(400, 300);
    arbol.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&arbol));
    ASSERT_EQ(arbol.Cargar(ctlSelExp::PERIODO_TODOS), 0);
    QTreeView* v = arbol.Arbol();
    int dobles = 0;
    // Counts DblClick signals, to check that single clicks and keys never send one.
    QObject::connect(&arbol, &ctlSelExp::DblClick, [&dobles] { ++dobles; });

    const QModelIndex exp = arbol.Nodo(QStringLiteral("K2026G11111111101G1111111120260217"));
    ASSERT_TRUE(exp.isValid());
    // A click at the centre of the node's rectangle makes it the only selected index.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(exp).center());
    EXPECT_EQ(arbol.CodExp(), QStringLiteral("101G1111111120260217"));
    EXPECT_EQ(v->selectionModel()->selectedIndexes(), QModelIndexList{exp});

    v->setFocus();
    // Down moves to the next sibling dossier, the 241 one.
    QTest::keyClick(v, Qt::Key_Down);
    EXPECT_EQ(arbol.CodExp(), QStringLiteral("241G1111111120260415"));
    QTest::keyClick(v, Qt::Key_Up);
    // Two steps up: back to the 101 dossier, then to the entity node, which is not a dossier.
    QTest::keyClick(v, Qt::Key_Up);
    EXPECT_FALSE(arbol.EstaSelExp());
    EXPECT_EQ(v->currentIndex(), arbol.Nodo(QStringLiteral("K2026G11111111")));
    // Left folds the entity, so the dossier below it has no visible rectangle.
    QTest::keyClick(v, Qt::Key_Left);
    EXPECT_FALSE(v->isExpanded(v->currentIndex()));
    EXPECT_FALSE(v->visualRect(exp).isValid());
    // Right unfolds it again, which the double click below needs to find the dossier on screen.
    QTest::keyClick(v, Qt::Key_Right);
    EXPECT_TRUE(v->isExpanded(v->currentIndex()));

    EXPECT_EQ(dobles, 0);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(exp).center());
    EXPECT_EQ(dobles, 1);
}

// The model keeps the rules of an item model (parents of children, row counts, indexes) over a
// tree of several years, entities and dossiers, through a reload.
TEST_F(Controles, ArbolEsUnModeloCoherente)
{
    for (const char* nif : {"G11111111", "G22222222", "G33333333"})
        Entidad(QString::fromLatin1(nif), QStringLiteral("Entidad ") + QString::fromLatin1(nif).right(1));
    for (const char* nif : {"G11111111", "G22222222", "G33333333"})
        for (const char* fec : {"20240301", "20250301", "20251115"})
            Expediente(QStringLiteral("101"), QString::fromLatin1(nif), QString::fromLatin1(fec));
    ctlSelExp arbol;
    // In Warning mode the tester reports broken model rules as warnings instead of aborting, so
    // they are collected below.
    QAbstractItemModelTester comprobador(arbol.Arbol()->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    QStringList avisos;
    // A static pointer because only a captureless lambda converts to a QtMessageHandler; the
    // lambda cannot capture avisos.
    static QStringList* destino = nullptr;
    destino = &avisos;
    const QtMessageHandler anterior = qInstallMessageHandler([](QtMsgType t, const QMessageLogContext&, const QString& m) {
        // Debug and info output is ignored; warnings and worse are kept.
        if (t != QtDebugMsg && t != QtInfoMsg)
            *destino << m;
    });
    ASSERT_EQ(arbol.Cargar(ctlSelExp::PERIODO_TODOS), 0);
    const QModelIndexList nodos = Nodos(arbol.Arbol()->model());
    // Removing every 2024 dossier makes the reload drop the whole 2024 year branch.
    Ejecuta(QStringLiteral("DELETE FROM EXP WHERE FECBOECONV='20240301'"));
    ASSERT_EQ(arbol.Cargar(ctlSelExp::PERIODO_TODOS), 0);
    // The previous handler is restored before any expectation, so later output is not collected.
    qInstallMessageHandler(anterior);
    EXPECT_TRUE(avisos.isEmpty()) << qPrintable(avisos.join(u'\n'));
    // Root, 2 years, 3 + 3 entities, 3 + 6 dossiers before the reload; one year less after it.
    EXPECT_EQ(nodos.size(), 1 + 2 + 6 + 9);
    EXPECT_EQ(Nodos(arbol.Arbol()->model()).size(), 1 + 1 + 3 + 6);
    for (const QModelIndex& ix : Nodos(arbol.Arbol()->model())) {
        // Every node must be reachable again by row and parent, and hasChildren must agree with
        // rowCount.
        EXPECT_EQ(arbol.Arbol()->model()->index(ix.row(), 0, ix.parent()), ix);
        EXPECT_EQ(arbol.Arbol()->model()->hasChildren(ix), arbol.Arbol()->model()->rowCount(ix) > 0);
    }
}

// One NIF under two names in one year gives one key twice: the load ends with the warning and
// the tree keeps no node. The names either follow each other (one entity node, every dossier
// under both names) or part the NIF's rows (the entity node twice).
TEST_F(Controles, ArbolTerminaConUnNIFBajoDosNombres)
{
    // One case per ordering of the names of G22222222 against the single name Beta of G11111111.
    struct Caso {
        const char* nombre;
        QStringList nombres;    // of G22222222; G11111111 is "Beta"
    };
    // Sorted by name, "Gamma, Delta" stay together after Beta, while "Alfa, Gamma" fall on both
    // sides of Beta.
    for (const Caso& caso : {Caso{"seguidos", {QStringLiteral("Gamma"), QStringLiteral("Delta")}},
                             Caso{"separados", {QStringLiteral("Alfa"), QStringLiteral("Gamma")}}}) {
        SCOPED_TRACE(caso.nombre);
        // Each case starts from empty ENT and EXP so the cases do not add up.
        Ejecuta(QStringLiteral("DELETE FROM ENT"));
        Ejecuta(QStringLiteral("DELETE FROM EXP"));
        Entidad(QStringLiteral("G11111111"), QStringLiteral("Beta"));
        for (const QString& nom : caso.nombres)
            Entidad(QStringLiteral("G22222222"), nom);
        Expediente(QStringLiteral("101"), QStringLiteral("G11111111"), QStringLiteral("20250301"));
        Expediente(QStringLiteral("101"), QStringLiteral("G22222222"), QStringLiteral("20250301"));
        // Messages counted before the load so only those it adds are compared.
        const qsizetype avisos = guion->textos().size();
        ctlSelExp arbol;
        // The load ends by throwing Errores::FinProceso after showing its E-1 message, and leaves
        // no node at all.
        EXPECT_THROW(arbol.Cargar(ctlSelExp::PERIODO_TODOS), Errores::FinProceso);
        EXPECT_EQ(guion->textos().mid(avisos), QStringList{QStringLiteral("No se pudo cargar la lista de expedientes (E-1)")});
        EXPECT_TRUE(arbol.Vacio());
        EXPECT_FALSE(arbol.Nodo(QStringLiteral("K2025G11111111")).isValid());
    }
}

// A second load replaces every node; the lookups by key and by dossier code follow it, and
// every node answers its key, image and (dossiers only) tag through the item roles.
TEST_F(Controles, ArbolRecargadoSustituyeLosNodosYSusClaves)
{
    Entidad(QStringLiteral("G11111111"), QStringLiteral("Alfa"));
    Expediente(QStringLiteral("101"), QStringLiteral("G11111111"), QStringLiteral("20250301"));
    ctlSelExp arbol;
    ASSERT_EQ(arbol.Cargar(ctlSelExp::PERIODO_TODOS), 0);
    ASSERT_TRUE(arbol.SeleccionaExp(QStringLiteral("101G1111111120250301")));

    // The old dossier is gone and a new one, in another year and call, takes its place.
    Ejecuta(QStringLiteral("DELETE FROM EXP"));
    Expediente(QStringLiteral("241"), QStringLiteral("G11111111"), QStringLiteral("20260415"));
    ASSERT_EQ(arbol.Cargar(ctlSelExp::PERIODO_TODOS), 0);
    EXPECT_FALSE(arbol.Nodo(QStringLiteral("K2025")).isValid());
    // The old code no longer selects anything, and the failed attempt leaves no dossier selected.
    EXPECT_FALSE(arbol.SeleccionaExp(QStringLiteral("101G1111111120250301")));
    EXPECT_FALSE(arbol.EstaSelExp());
    ASSERT_TRUE(arbol.SeleccionaExp(QStringLiteral("241G1111111120260415")));
    EXPECT_EQ(arbol.Arbol()->currentIndex(), arbol.Nodo(QStringLiteral("K2026G11111111241G1111111120260415")));
    EXPECT_EQ(arbol.CodExp(), QStringLiteral("241G1111111120260415"));

    int nodos = 0;
    for (const QModelIndex& ix : Nodos(arbol.Arbol()->model())) {
        ++nodos;
        // Each node's ROL_CLAVE key leads back to that same node through Nodo.
        const QString clave = ix.data(ctlSelExp::ROL_CLAVE).toString();
        EXPECT_EQ(arbol.Nodo(clave), ix) << qPrintable(clave);
        EXPECT_FALSE(ix.data(Qt::DecorationRole).value<QIcon>().isNull()) << qPrintable(clave);
        // Only leaves, here the dossier, carry a ROL_TAG value.
        EXPECT_EQ(ix.data(ctlSelExp::ROL_TAG).isValid(), !ix.model()->hasChildren(ix)) << qPrintable(clave);
    }
    // Root, 2026, the entity and the dossier.
    EXPECT_EQ(nodos, 4);
}

// --- Element tree -------------------------------------------------------------------------------

TEST_F(Controles, ElementosPropaganLasMarcasYDevuelvenLoMarcado)
{
    // Programmes 001 and 002, with projects 001 and 002 under programme 001 only; no EXP row is
    // needed for the load.
    const QString exp = QStringLiteral("101G1111111120260217");
    for (const char* p : {"001", "002"})
        Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR) VALUES (?, ?, ?)"),
                {exp, QString::fromLatin1(p), QStringLiteral("Programa ") + QString::fromLatin1(p)});
    for (const char* y : {"001", "002"})
        Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY) VALUES (?, '001', ?, 'P')"),
                {exp, QString::fromLatin1(y)});

    ctlElemsExp el;
    el.Cargar(QStringLiteral("G11111111"), QStringLiteral("101"), QStringLiteral("17/02/2026"));
    EXPECT_EQ(Hijo<QTreeWidget>(el, QStringLiteral("tvwElems"))->topLevelItem(0)->text(0),
              QStringLiteral("Expediente: Programas de interés general con cargo al IRPF (BOE 17/02/2026)"));
    // A project's key is "K" + programme code + project code, a programme's "K" + its code.
    ASSERT_NE(el.Nodo(QStringLiteral("K001002")), nullptr);
    EXPECT_EQ(el.Nodo(QStringLiteral("K002"))->text(0), QStringLiteral("Programa 002: Programa 002"));

    el.Nodo(QStringLiteral("ROOT"))->setCheckState(0, Qt::Checked);
    // Ticking ROOT ticks the whole tree; all five nodes come back as ticked.
    EXPECT_EQ(el.ElemsSel().size(), 5);
    // Unticking one project unticks its programme and the root above it, but not its sibling
    // project.
    el.Nodo(QStringLiteral("K001001"))->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(el.Nodo(QStringLiteral("ROOT"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(el.Nodo(QStringLiteral("K001"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(el.Nodo(QStringLiteral("K001002"))->checkState(0), Qt::Checked);

    QStringList sel;
    for (const clsElemExp& e : el.ElemsSel())
        sel << QString::number(e.TipoElem) + QLatin1Char(':') + e.CodProgr + QLatin1Char(':') + e.CodProy;
    // Only the nodes still ticked are returned, as type:programme:project: project 002 of 001 with
    // type 2, and programme 002 with type 1 and an empty project code.
    EXPECT_EQ(sel, (QStringList{QStringLiteral("2:001:002"), QStringLiteral("1:002:")}));

    // Ticking a programme ticks its projects and nothing above it.
    el.Nodo(QStringLiteral("K001"))->setCheckState(0, Qt::Checked);
    EXPECT_EQ(el.Nodo(QStringLiteral("K001001"))->checkState(0), Qt::Checked);
    EXPECT_EQ(el.Nodo(QStringLiteral("ROOT"))->checkState(0), Qt::Unchecked);
}

// --- Headers --------------------------------------------------------------------------------------

TEST_F(Controles, CabeceraDeEntidadMuestraLaEntidadDelContexto)
{
    Entidad(QStringLiteral("G11111111"), QStringLiteral("Entidad de prueba"));
    // The header takes the NIF from the context and its name from ENT.
    DatSolic().NIFEnt(QStringLiteral("G11111111"));
    ctlCabEnt cab;
    EXPECT_EQ(cab.Nom(), QStringLiteral("Entidad de prueba"));
    EXPECT_EQ(cab.NIF(), QStringLiteral("G11111111"));
    EXPECT_EQ(cab.findChild<QGroupBox*>()->title(), QStringLiteral("1. Entidad solicitante"));
    // An accessible name is the field's caption followed by its header's title in parentheses.
    EXPECT_EQ(cab.findChild<QLineEdit*>(QStringLiteral("tbbEnt"))->accessibleName(), QStringLiteral("Nombre: (1. Entidad solicitante)"));
    EXPECT_TRUE(cab.findChild<QLineEdit*>(QStringLiteral("tbbNIF"))->isReadOnly());
}

TEST_F(Controles, CabeceraDePrograma)
{
    const QString exp = QStringLiteral("101G1111111120260217");
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR) VALUES (?, '003', 'Apoyo escolar')"), {exp});
    clsDatSolic& d = DatSolic();
    d.CodExp(exp);
    d.CodProgr(QStringLiteral("003"));
    // EstPA 1 shows the multi-year box checked, and the header never lets it be changed.
    d.EstPA(1);
    d.EstApp(EST_PROGR);

    ctlCabProgr cab;
    cab.show();
    EXPECT_EQ(cab.Num(), QStringLiteral("003"));
    EXPECT_EQ(cab.Nom(), QStringLiteral("Apoyo escolar"));
    EXPECT_TRUE(Hijo<QCheckBox>(cab, QStringLiteral("chkPlurianual"))->isChecked());
    EXPECT_FALSE(Hijo<QCheckBox>(cab, QStringLiteral("chkPlurianual"))->isEnabled());
    EXPECT_EQ(cab.Clase(), ClaseControlDatos::Cabecera);
    EXPECT_FALSE(cab.Cambiado());
    EXPECT_FALSE(Hijo<QLineEdit>(cab, QStringLiteral("tbaNom"))->isReadOnly());

    // Typing goes to the context at once; the change is tracked until taken as reference.
    Hijo<QLineEdit>(cab, QStringLiteral("tbaNom"))->setText(QStringLiteral("Refuerzo escolar"));
    EXPECT_EQ(d.NomProgr(), QStringLiteral("Refuerzo escolar"));
    EXPECT_TRUE(cab.Cambiado());
    EXPECT_TRUE(clsDatSolic::HayControlCambiado());
    // ActContOrig takes the current text as the reference, so the header counts as unchanged
    // again.
    cab.ActContOrig();
    EXPECT_FALSE(cab.Cambiado());

    // A blank name is invalid, with the header's message.
    Hijo<QLineEdit>(cab, QStringLiteral("tbaNom"))->setText(QStringLiteral("   "));
    // A name of spaces only counts as blank.
    EXPECT_FALSE(cab.DatOK());
    EXPECT_EQ(cab.MsjErr(), QStringLiteral("El nombre del programa es obligatorio"));

    // Locking makes the name read-only even at the programme level.
    cab.setLocked(true);
    EXPECT_TRUE(Hijo<QLineEdit>(cab, QStringLiteral("tbaNom"))->isReadOnly());
}

TEST_F(Controles, CabeceraDeProgramaEnUnProyectoNoSeEdita)
{
    clsDatSolic& d = DatSolic();
    // At project level only the project header's name is editable; the programme's is read-only.
    d.EstApp(EST_PROY);
    ctlCabProgr progr;
    ctlCabProy proy;
    progr.show();
    proy.show();
    EXPECT_TRUE(Hijo<QLineEdit>(progr, QStringLiteral("tbaNom"))->isReadOnly());
    EXPECT_FALSE(Hijo<QLineEdit>(proy, QStringLiteral("tbaNom"))->isReadOnly());
    Hijo<QLineEdit>(proy, QStringLiteral("tbaNom"))->setText(QStringLiteral("Taller"));
    EXPECT_EQ(d.NomProy(), QStringLiteral("Taller"));
    EXPECT_TRUE(proy.DatOK());
    EXPECT_EQ(Hijo<QGroupBox>(proy, QStringLiteral("fraNom"))->title(), QStringLiteral("4. Denominación del proyecto"));
    // Each field's caption and its header's are its accessible name.
    EXPECT_EQ(Hijo<QLineEdit>(proy, QStringLiteral("tbbNum"))->accessibleName(), QStringLiteral("Núm.: (4. Denominación del proyecto)"));
    EXPECT_EQ(Hijo<QLineEdit>(proy, QStringLiteral("tbaNom"))->accessibleName(), QStringLiteral("Nombre: (4. Denominación del proyecto)"));
}

TEST_F(Controles, CabecerasDeUnaVentanaSeNumeranYNombranSinRepetirse)
{
    // The headers of a programme window, and of a project window, where section 2 is the
    // executing entity and the programme comes third.
    struct Caso {
        bool conProyecto;
        QStringList titulos;
        QStringList nombres;
    };
    // The section numbers depend on whether a project header is present: the programme is 2 alone,
    // 3 with a project, which then is 4.
    const QList<Caso> casos = {
        {false,
         {"2. Denominación del programa"},
         {"Nombre: (1. Entidad solicitante)", "NIF: (1. Entidad solicitante)", "Núm.: (2. Denominación del programa)",
          "Nombre: (2. Denominación del programa)"}},
        {true,
         {"3. Programa en el que se integra el proyecto", "4. Denominación del proyecto"},
         {"Nombre: (1. Entidad solicitante)", "NIF: (1. Entidad solicitante)",
          "Núm.: (3. Programa en el que se integra el proyecto)", "Nombre: (3. Programa en el que se integra el proyecto)",
          "Núm.: (4. Denominación del proyecto)", "Nombre: (4. Denominación del proyecto)"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conProyecto);
        QWidget ventana;
        // The headers are children of the window and are destroyed with it at the end of each
        // case.
        auto* l = new QVBoxLayout(&ventana);
        l->addWidget(new ctlCabEnt(&ventana));
        auto* progr = new ctlCabProgr(&ventana);
        l->addWidget(progr);
        ctlCabProy* proy = c.conProyecto ? new ctlCabProy(&ventana) : nullptr;
        if (proy)
            l->addWidget(proy);
        // Titles and names are read only once the window is shown.
        ventana.show();
        QStringList titulos = {Hijo<QGroupBox>(progr, QStringLiteral("fraNom"))->title()};
        if (proy)
            titulos << Hijo<QGroupBox>(proy, QStringLiteral("fraNom"))->title();
        EXPECT_EQ(titulos, c.titulos);
        QStringList nombres;
        // findChildren lists the fields in creation order: entity, programme, then project.
        for (QLineEdit* e : ventana.findChildren<QLineEdit*>())
            nombres << e->accessibleName();
        EXPECT_EQ(nombres, c.nombres);
        // The programme header's own accessible name is its group title.
        EXPECT_EQ(progr->accessibleName(), c.titulos.first());
    }
}

} // namespace
