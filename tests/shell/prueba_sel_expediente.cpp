// The dossier chooser driven through the accessibility tree: the dossiers grouped by year and
// entity, a refused acceptance without a dossier, opening a dossier editable or, when another
// machine holds it, read-only.
#include "Accesibilidad.h"
#include "ShellPrueba.h"

#include "controls/ctlSelExp.h"
#include "data/ErroresBD.h"
#include "shell/frmSelExp.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QTreeView>

using namespace PruebasShell;

namespace {

const QString NIF = QStringLiteral("G12345678");
const QString EXP_2025 = QStringLiteral("101G1234567820250301");
const QString EXP_2026 = QStringLiteral("101G1234567820260217");

class SelExpediente : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        AbreConexion();
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Asociación Vecinal')"), {NIF});
        for (const QString& c : {EXP_2025, EXP_2026})
            Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) VALUES (?, ?, '101', ?, 1)"),
                    {c, NIF, c.right(8)});
        Principal();
    }

    frmSelExp* Dialogo() { return qobject_cast<frmSelExp*>(IU::VentanaPorNombre(QStringLiteral("frmSelExp"))); }

    // Selects the dossier node whose text is sTexto, as a click does.
    bool EligeNodo(frmSelExp* d, const QString& sTexto)
    {
        QAccessibleInterface* arbol = Accesibilidad::Busca(d, QAccessible::Tree, QStringLiteral("Expedientes"));
        if (!arbol)
            return false;
        auto* t = qobject_cast<QTreeView*>(arbol->object());
        if (!t)
            return false;
        const QModelIndexList l = t->model()->match(t->model()->index(0, 0), Qt::DisplayRole, sTexto, -1,
                                                    Qt::MatchExactly | Qt::MatchRecursive);
        if (l.size() != 1)
            return false;
        t->setCurrentIndex(l[0]);
        return true;
    }

    bool Acepta(frmSelExp* d)
    {
        return Accesibilidad::Pulsa(Accesibilidad::Busca(d, QAccessible::Button, QStringLiteral("Aceptar")));
    }

    // Opens the dossier of the node sTexto through the dialog, as a user does.
    void AbreDesdeDialogo(const QString& sTexto)
    {
        Menu("mnuSelExp")->trigger();
        frmSelExp* d = Dialogo();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(EligeNodo(d, sTexto));
        ASSERT_TRUE(Acepta(d));
        Procesa();
    }

    QStringList Bloqueos()
    {
        QStringList l;
        for (const Variante& v : AccesoBD::ListaSQL(QStringLiteral("SELECT CODEXP & '/' & NOMMAQUINA FROM BLOQUEOS ORDER BY 1")))
            l << v.aTexto();
        return l;
    }
};

const QString IRPF_2026 = QStringLiteral("Programas de interés general con cargo al IRPF (BOE 17/02/2026)");

} // namespace

TEST_F(SelExpediente, ElArbolAgrupaYSinExpedienteElegidoNoSeAcepta)
{
    Menu("mnuSelExp")->trigger();
    frmSelExp* d = Dialogo();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    // A window of its own that blocks the rest of the application while it is open.
    EXPECT_TRUE(d->isWindow());
    EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Seleccionar expediente"));

    QStringList nodos;
    auto* expedientes = d->findChild<ctlSelExp*>(QStringLiteral("expTodos"));
    ASSERT_NE(expedientes, nullptr);
    Accesibilidad::Nombres(QAccessible::queryAccessibleInterface(expedientes->Arbol()), QAccessible::TreeItem, nodos);
    EXPECT_EQ(nodos, (QStringList{QStringLiteral("Expedientes"), QStringLiteral("Año 2025"), QStringLiteral("Asociación Vecinal"),
                                  QStringLiteral("Programas de interés general con cargo al IRPF (BOE 01/03/2025)"),
                                  QStringLiteral("Año 2026"), QStringLiteral("Asociación Vecinal"), IRPF_2026}));

    ASSERT_TRUE(EligeNodo(d, QStringLiteral("Año 2026")));
    ASSERT_TRUE(Acepta(d));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Debe seleccionar un expediente")});
    EXPECT_EQ(guion->mostrados[0].botones, int(Mensajes::Exclamation));
    EXPECT_EQ(Dialogo(), d);
    EXPECT_EQ(DatSolic().EstApp(), EST_INI);
    EXPECT_TRUE(Bloqueos().isEmpty());

    ASSERT_TRUE(Accesibilidad::Pulsa(Accesibilidad::Busca(d, QAccessible::Button, QStringLiteral("Cancelar"))));
    Procesa();
    EXPECT_EQ(Dialogo(), nullptr);
}

TEST_F(SelExpediente, AceptarAbreElExpedienteYLoBloquea)
{
    ASSERT_NO_FATAL_FAILURE(AbreDesdeDialogo(IRPF_2026));
    EXPECT_EQ(Dialogo(), nullptr);
    clsDatSolic& oDat = DatSolic();
    EXPECT_EQ(oDat.CodExp(), EXP_2026);
    EXPECT_EQ(oDat.NIFEnt(), NIF);
    EXPECT_EQ(oDat.EstApp(), EST_EXP);
    EXPECT_EQ(oDat.TipOper(), OPER_MODIF);
    EXPECT_EQ(oDat.ModoEdicion(), MODO_EDITABLE);
    EXPECT_EQ(Bloqueos(), QStringList{EXP_2026 + QStringLiteral("/PC1")});
    EXPECT_TRUE(Menu("mnuGuardar")->isEnabled());
    EXPECT_TRUE(Menu("mnuEliminar")->isEnabled());
    EXPECT_EQ(Menu("mnuEliminar")->text(), QStringLiteral("Eliminar el expediente"));
    EXPECT_TRUE(guion->textos().isEmpty());
}

TEST_F(SelExpediente, OtroEquipoLoTieneAbiertoYSeAbreDeSoloLectura)
{
    // PC2, another machine on this database file, has the 2026 dossier open.
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES (?, '', '', 'PC2')"), {EXP_2026});
    // This machine had the 2025 dossier open.
    ASSERT_TRUE(DatSolic().EditExp(EXP_2025, OPER_MODIF));

    ASSERT_NO_FATAL_FAILURE(AbreDesdeDialogo(IRPF_2026));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Este expediente está bloqueado por el equipo PC2.\r\n"
                                                          "Puede acceder a sus datos pero no podrá modificarlos.")});
    EXPECT_EQ(DatSolic().ModoEdicion(), MODO_SOLO_LECTURA);
    EXPECT_FALSE(Menu("mnuGuardar")->isEnabled());
    EXPECT_FALSE(Menu("mnuEliminar")->isEnabled());
    EXPECT_EQ(Menu("mnuEliminar")->text(), QStringLiteral("Eliminar"));
    // The 2025 dossier is not kept locked by this machine.
    EXPECT_EQ(Bloqueos(), QStringList{EXP_2026 + QStringLiteral("/PC2")});
}

// A database file that cannot be written while a dossier opens: its lock cannot be written, and
// the user reads that once, from the code that writes it; the dossier and its windows open, and
// nothing is left behind.
TEST_F(SelExpediente, FicheroDeSoloLecturaAlAbrirSeDiceUnaVezYSeAbre)
{
    sqlite3* h = gConexion->ConexDB()->Handle();
    ASSERT_EQ(sqlite3_exec(h, "PRAGMA query_only = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_NO_FATAL_FAILURE(AbreDesdeDialogo(IRPF_2026));
    ASSERT_EQ(sqlite3_exec(h, "PRAGMA query_only = 0", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(guion->textos(), QStringList{ErroresBD::Mensaje(ErroresBD::Condicion::SoloLectura)});
    EXPECT_EQ(Dialogo(), nullptr);
    EXPECT_EQ(DatSolic().CodExp(), EXP_2026);
    EXPECT_EQ(DatSolic().EstApp(), EST_EXP);
    EXPECT_NE(IU::VentanaPorNombre(QStringLiteral("frmAnx1")), nullptr);
    EXPECT_TRUE(Bloqueos().isEmpty());
}
