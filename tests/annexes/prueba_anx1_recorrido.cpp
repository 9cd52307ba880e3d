// A new user's whole road through the accessibility tree: the entity typed and saved, its
// dossier created (its code the call code, the tax identifier and the call's BOE date) and
// saved from Annex I, the program started again, the dossier reopened from the dossier tree,
// and then deleted with its programmes and projects.
#include "comun/Selectores.h"
#include "shell/Accesibilidad.h"
#include "shell/ShellPrueba.h"

#include "annexes/frmAnx1.h"
#include "binding/ControlDatos.h"
#include "controls/ctlCodDesc.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxFec.h"
#include "controls/ctlGrd.h"
#include "shell/frmSelEnt.h"
#include "shell/frmSelExp.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>
#include <QtTest/QTest>

using namespace PruebasShell;

namespace {

// The test types this identifier into the entity's field, then expects it in the entity chooser's
// grid, in Annex I's "NIF:" field and inside COD_EXP.
const QString NIF = QStringLiteral("G-12345678");
// Worked from the parts the opening names: "101" + "G-12345678" + "20260217". Its last eight
// digits are the "17/02/2026" that the test expects in "Fecha B.O.E." and in the dossier tree's
// node.
const QString COD_EXP = QStringLiteral("101G-1234567820260217");

// The data control of a window with that accessible name (nullptr when none).
QWidget* PorNombre(QWidget* ventana, const QString& nombre)
{
    // The search runs depth-first in pre-order, so an outer field wins over an inner box that
    // shares its name. std::function lets the lambda call itself. Only ControlDatos widgets match,
    // so a label carrying the same text is passed over.
    std::function<QWidget*(QAccessibleInterface*)> busca = [&](QAccessibleInterface* a) -> QWidget* {
        if (!a)
            return nullptr;
        auto* w = qobject_cast<QWidget*>(a->object());
        if (w && dynamic_cast<ControlDatos*>(w) && a->text(QAccessible::Name) == nombre)
            return w;
        for (int i = 0; i < a->childCount(); ++i)
            if (QWidget* r = busca(a->child(i)))
                return r;
        return nullptr;
    };
    // A window with no accessible interface reaches the null check above and yields nullptr.
    return busca(QAccessible::queryAccessibleInterface(ventana));
}

class Recorrido : public Shell {
protected:
    // Step 3 repeats this same sequence to stand for a new start of the program; making the main
    // window active lets menu actions and the active-window checks work from it.
    void SetUp() override
    {
        Shell::SetUp();
        AbreConexion();
        Principal();
        QApplication::setActiveWindow(principal);
    }

    // Returns nullptr when no window of that name is open; the test relies on that to prove
    // windows closed.
    QWidget* Ventana(const char* nombre) { return IU::VentanaPorNombre(QString::fromLatin1(nombre)); }

    // Types into the field named so, one key at a time.
    void Teclea(QWidget* ventana, const QString& campo, const QString& texto)
    {
        auto* c = qobject_cast<ctlTextBoxAlfaNum*>(PorNombre(ventana, campo));
        // ASSERT_NE leaves only this helper on failure, so the test goes on and fails later on the
        // missing value.
        ASSERT_NE(c, nullptr) << qPrintable(campo);
        c->setFocus();
        for (const QChar ch : texto) {
            // Qt's letter key codes equal the uppercase ASCII code, so 'a' is sent as Qt::Key_A. A
            // character such as 'ó' goes as Key_unknown, with its text still carried, so accented
            // names are typed too.
            QKeyEvent pulsa(QEvent::KeyPress, ch.unicode() < 128 ? int(ch.toUpper().unicode()) : int(Qt::Key_unknown),
                            Qt::NoModifier, QString(ch));
            // The keys go to the inner edit box, not to the field that wraps it.
            QApplication::sendEvent(c->Caja(), &pulsa);
            QKeyEvent suelta(QEvent::KeyRelease, pulsa.key(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(c->Caja(), &suelta);
        }
    }
    void Codigo(QWidget* ventana, const QString& campo, const QString& cod)
    {
        auto* c = qobject_cast<ctlCodDesc*>(PorNombre(ventana, campo));
        ASSERT_NE(c, nullptr) << qPrintable(campo);
        c->setFocus();
        // The codes typed here ("01", "28", "079") are plain ASCII, so QTest::keyClicks is enough.
        QTest::keyClicks(CodDe(c), cod);
    }
    QString Texto(QWidget* ventana, const QString& campo)
    {
        auto* c = dynamic_cast<CampoDatos*>(PorNombre(ventana, campo));
        // On a missing field this returns a marker naming it rather than an empty string, so a
        // failed EXPECT_EQ says which name was not found.
        return c ? c->Texto() : QStringLiteral("<no field named %1>").arg(campo);
    }
    int Filas(const char* tabla)
    {
        // The table name is joined into the SQL, while the dossier code is bound as a parameter.
        return AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla) + QStringLiteral(" WHERE CODEXP=?"),
                                  {COD_EXP})
            .aLargo();
    }
};

} // namespace

TEST_F(Recorrido, EntidadExpedienteGuardadoReabiertoYEliminado)
{
    // 1. The entity.
    Menu("mnuNuevaEnt")->trigger();
    QWidget* ent = Ventana("frmDatEnt");
    ASSERT_NE(ent, nullptr);
    Codigo(ent, QStringLiteral("Tipo de entidad:"), QStringLiteral("01"));
    Teclea(ent, QStringLiteral("NIF"), NIF);
    Teclea(ent, QStringLiteral("Nombre: (Datos de la entidad)"), QStringLiteral("Asociación de Vecinos"));
    Teclea(ent, QStringLiteral("Domicilio:"), QStringLiteral("Plaza Mayor, 1"));
    Codigo(ent, QStringLiteral("Provincia:"), QStringLiteral("28"));
    Codigo(ent, QStringLiteral("Localidad:"), QStringLiteral("079"));
    Teclea(ent, QStringLiteral("Teléfono:"), QStringLiteral("915550000"));
    Codigo(ent, QStringLiteral("Ámbito:"), QStringLiteral("01"));
    Teclea(ent, QStringLiteral("C.P.:"), QStringLiteral("28001"));
    Teclea(ent, QStringLiteral("D.N.I.:"), QStringLiteral("12345678Z"));
    Teclea(ent, QStringLiteral("Nombre: (Datos del representante)"), QStringLiteral("Ana Pérez"));
    Teclea(ent, QStringLiteral("Cargo:"), QStringLiteral("Presidenta"));
    Teclea(ent, QStringLiteral("Fines de la entidad"), QStringLiteral("Ayuda mutua"));
    auto* fec = qobject_cast<ctlTextBoxFec*>(PorNombre(ent, QStringLiteral("Fecha de Constitución:")));
    ASSERT_NE(fec, nullptr);
    fec->setText(QStringLiteral("15/06/1999"));
    Codigo(ent, QStringLiteral("Ámbito territorial según sus estatutos:"), QStringLiteral("01"));
    // Clearing the shown messages first means the check below sees only what this save showed; the
    // same is done before each later action.
    guion->mostrados.clear();
    Menu("mnuGuardar")->trigger();
    // This is an ASSERT, because without a saved entity the chooser in step 2 would list nothing.
    ASSERT_EQ(guion->textos(), QStringList{QStringLiteral("Se han guardado los datos de la entidad")});

    // 2. Its dossier: "Nuevo expediente", then the entity accepted in the entity chooser.
    Menu("mnuNuevoExp")->trigger();
    // "Nuevo expediente" already puts the state into a new dossier before any entity is chosen.
    EXPECT_EQ(DatSolic().EstApp(), EST_EXP);
    EXPECT_EQ(DatSolic().TipOper(), OPER_ALTA);
    auto* selEnt = qobject_cast<frmSelEnt*>(Ventana("frmSelEnt"));
    ASSERT_NE(selEnt, nullptr);
    QStringList celdas;
    Accesibilidad::Nombres(Accesibilidad::Busca(selEnt, QAccessible::Table, QStringLiteral("Entidades")), QAccessible::Cell, celdas);
    // Exactly one row of cells: the entity saved in step 1 is the only one listed.
    EXPECT_EQ(celdas, (QStringList{NIF, QStringLiteral("Asociación de Vecinos")}));
    // Selects row 1, the single entity listed.
    selEnt->Lista()->setFilSel(1);
    guion->mostrados.clear();
    ASSERT_TRUE(Accesibilidad::Pulsa(Accesibilidad::Busca(selEnt, QAccessible::Button, QStringLiteral("Aceptar"))));
    Procesa();
    EXPECT_EQ(Ventana("frmSelEnt"), nullptr);
    EXPECT_TRUE(guion->textos().isEmpty());
    QWidget* anx1 = Ventana("frmAnx1");
    ASSERT_NE(anx1, nullptr);
    EXPECT_EQ(IU::VentanaActiva(), anx1);
    EXPECT_EQ(Texto(anx1, QStringLiteral("Cod. EXP.:")), COD_EXP);
    EXPECT_EQ(Texto(anx1, QStringLiteral("NIF:")), NIF);
    EXPECT_EQ(Texto(anx1, QStringLiteral("Nombre o razón social:")), QStringLiteral("Asociación de Vecinos"));
    // The locality shows as a name, not as the codes 28 and 079 typed in step 1.
    EXPECT_EQ(Texto(anx1, QStringLiteral("Localidad")), QStringLiteral("Madrid"));
    EXPECT_EQ(Filas("EXP"), 0);
    Menu("mnuGuardar")->trigger();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se han guardado los datos del expediente")});
    EXPECT_EQ(Filas("EXP"), 1);
    // These fields are filled in when the dossier is created; the same map is compared after the
    // restart, at step 4.
    const QMap<QString, QString> antes = {
        {"Fecha B.O.E.", Texto(anx1, QStringLiteral("Fecha B.O.E."))},
        {"Denominación:", Texto(anx1, QStringLiteral("Denominación:"))},
        {"Centro Directivo:", Texto(anx1, QStringLiteral("Centro Directivo:"))},
        {"Nombre:", Texto(anx1, QStringLiteral("Nombre:"))},
    };
    EXPECT_EQ(antes.value("Fecha B.O.E."), QStringLiteral("17/02/2026"));
    // "Nombre:" here is the representative typed in step 1.
    EXPECT_EQ(antes.value("Nombre:"), QStringLiteral("Ana Pérez"));

    // 3. The program ends and starts again.
    delete principal;
    Procesa();
    clsDatSolic::Reinicia();
    IU::InstalaGanchosContexto();
    AbreConexion();
    Principal();
    QApplication::setActiveWindow(principal);
    // No lock row is left once the program has ended.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM BLOQUEOS")).aLargo(), 0);

    // 4. The dossier reopened from the dossier tree.
    Menu("mnuSelExp")->trigger();
    auto* d = qobject_cast<frmSelExp*>(Ventana("frmSelExp"));
    ASSERT_NE(d, nullptr);
    QAccessibleInterface* arbol = Accesibilidad::Busca(d, QAccessible::Tree, QStringLiteral("Expedientes"));
    ASSERT_NE(arbol, nullptr);
    QStringList nodos;
    Accesibilidad::Nombres(arbol, QAccessible::TreeItem, nodos);
    const QString nodoExp = QStringLiteral("Programas de interés general con cargo al IRPF (BOE 17/02/2026)");
    // The tree nests the dossier under the year and the entity; its label carries the call's title
    // and BOE date.
    EXPECT_EQ(nodos, (QStringList{QStringLiteral("Expedientes"), QStringLiteral("Año 2026"), QStringLiteral("Asociación de Vecinos"),
                                  nodoExp}));
    auto* t = qobject_cast<QTreeView*>(arbol->object());
    ASSERT_NE(t, nullptr);
    // With MatchRecursive and -1 as the hit count, every node at any depth is searched; exactly
    // one hit is required before it is made current.
    const QModelIndexList l = t->model()->match(t->model()->index(0, 0), Qt::DisplayRole, nodoExp, -1,
                                                Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(l.size(), 1);
    t->setCurrentIndex(l[0]);
    ASSERT_TRUE(Accesibilidad::Pulsa(Accesibilidad::Busca(d, QAccessible::Button, QStringLiteral("Aceptar"))));
    Procesa();
    anx1 = Ventana("frmAnx1");
    ASSERT_NE(anx1, nullptr);
    EXPECT_EQ(DatSolic().CodExp(), COD_EXP);
    // Reopening an existing dossier sets modification, not creation.
    EXPECT_EQ(DatSolic().TipOper(), OPER_MODIF);
    EXPECT_EQ(Texto(anx1, QStringLiteral("Cod. EXP.:")), COD_EXP);
    for (auto it = antes.begin(); it != antes.end(); ++it)
        EXPECT_EQ(Texto(anx1, it.key()), it.value()) << qPrintable(it.key());
    // The query joins code and machine name with '/', so one comparison checks that this machine
    // now holds the dossier's lock.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT CODEXP & '/' & NOMMAQUINA FROM BLOQUEOS")).aTexto(),
              COD_EXP + QStringLiteral("/PC1"));
    EXPECT_EQ(Menu("mnuEliminar")->text(), QStringLiteral("Eliminar el expediente"));

    // 5. Deleted, with the programmes and projects it has by now.
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR) VALUES (?, '001', 'Programa')"), {COD_EXP});
    Ejecuta(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, PERLKOVA) VALUES (?, '001', '2026', 10)"), {COD_EXP});
    Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY) VALUES (?, '001', '001', 'Proyecto')"), {COD_EXP});
    guion->mostrados.clear();
    // Answers Yes to the confirmation the delete asks for.
    guion->respuestas = {Mensajes::Yes};
    Menu("mnuEliminar")->trigger();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("¿Desea eliminar los datos?")});
    // Each table is checked by the dossier code, so a row left in any of them fails with its name.
    for (const char* tabla : {"EXP", "PROGR", "PRESUP", "PROY"})
        EXPECT_EQ(Filas(tabla), 0) << tabla;
    EXPECT_EQ(DatSolic().EstApp(), EST_INI);
    EXPECT_EQ(Ventana("frmAnx1"), nullptr);
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM BLOQUEOS")).aLargo(), 0);
    // The entity stays.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ENT WHERE NIF=?"), {NIF}).aLargo(), 1);
}
