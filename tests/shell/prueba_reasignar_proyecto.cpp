// The reassignment dialog opened from the menu: the save question and the saved project
// first, the other programmes listed, the move on acceptance.
#include "comun/Hijos.h"
#include "ShellPrueba.h"

#include "shell/frmReasignProy.h"

#include <QPushButton>
#include <QTableWidget>

using namespace PruebasShell;

namespace {

const QString EXP = QStringLiteral("101G1234567820250301");

class Reasignacion : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        AbreConexion();
        // One dossier with programmes 001 to 003 and a single project 001 under programme 001,
        // whose 2025 budget row carries PERLKOVA 80.
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) "
                               "VALUES (?, 'G12345678', '101', '20250301', 1)"),
                {EXP});
        for (const char* p : {"001", "002", "003"})
            Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA) VALUES (?, ?, ?, 0)"),
                    {EXP, p, QStringLiteral("Programa ") + QLatin1String(p)});
        Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY) VALUES (?, '001', '001', 'Proyecto')"), {EXP});
        Ejecuta(QStringLiteral("INSERT INTO PRESUPPROY (CODEXP, CODPROGR, CODPROY, ANIOEJEC, PERLKOVA) VALUES (?, '001', '001', '2025', 80)"),
                {EXP});
        Principal();
        clsDatSolic& d = DatSolic();
        d.CodExp(EXP);
        d.CodProgr(QStringLiteral("001"));
        d.CodProy(QStringLiteral("001"));
        d.EstApp(EST_PROY);
        d.TipOper(OPER_MODIF);
        // The open project is locked by this session. Only the programme row that
        // RechazadoElDialogoSigueAbierto adds to BLOQUEOS is held by another machine.
        ASSERT_TRUE(d.Bloquear());
    }
    // Returns nullptr both when no window has that name and when the window found is not an
    // frmReasignProy.
    frmReasignProy* Dialogo() { return qobject_cast<frmReasignProy*>(IU::VentanaPorNombre(QStringLiteral("frmReasignProy"))); }
};

} // namespace

TEST_F(Reasignacion, ListaLosDemasProgramasYMueveElProyecto)
{
    Principal()->mnuReasignProy_Click();
    frmReasignProy* dlg = Dialogo();
    ASSERT_NE(dlg, nullptr);
    auto* cmdAceptar = Hijo<QPushButton>(dlg, QStringLiteral("cmdAceptar"));
    QTableWidget* g = Hijo<QTableWidget>(dlg, QStringLiteral("grdProgr"));
    // The current programme 001 is left out, so the grid lists 002 and 003, in that order.
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->item(0, 0)->text() + g->item(0, 1)->text(), QStringLiteral("002Programa 002"));
    EXPECT_EQ(g->item(1, 0)->text() + g->item(1, 1)->text(), QStringLiteral("003Programa 003"));
    EXPECT_FALSE(cmdAceptar->isDefault());

    // Row 1 is programme 003. After the move the project keeps its code 001 and its budget value
    // of 80 appears under 003.
    g->selectRow(1);
    cmdAceptar->click();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se ha reasignado el proyecto al nuevo programa")});
    EXPECT_EQ(DatSolic().CodProgr(), QStringLiteral("003"));
    EXPECT_EQ(DatSolic().CodProy(), QStringLiteral("001"));
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT perlkova FROM presup WHERE codexp=? AND codprogr='003'"), {EXP}).aDoble(), 80.0);
    // The project's windows are loaded again, which closes the dialog.
    Procesa();
    // Only after Procesa runs pending events has the reload closed the dialog.
    EXPECT_EQ(Dialogo(), nullptr);
    EXPECT_EQ(DatSolic().ModoEdicion(), MODO_EDITABLE);
}

TEST_F(Reasignacion, PrimeroLaPreguntaDeGuardarYUnProyectoGuardado)
{
    // Cancel to the save question: nothing opens.
    DatSolic().HayCambiosNoCED(true);
    // With changes pending and Cancel chosen, the only message shown is the save question.
    guion->respuestas = {Mensajes::Cancel};
    Principal()->mnuReasignProy_Click();
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].texto, QStringLiteral("¿Desea guardar los cambios?"));
    EXPECT_EQ(Dialogo(), nullptr);

    // A project never saved cannot move.
    DatSolic().HayCambiosNoCED(false);
    // Project 002 has no PROY row, so it counts as never saved and cannot be reassigned.
    DatSolic().CodProy(QStringLiteral("002"));
    guion->mostrados.clear();
    Principal()->mnuReasignProy_Click();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("No se puede reasignar el proyecto porque todavía no se ha guardado.")});
    EXPECT_EQ(Dialogo(), nullptr);
}

TEST_F(Reasignacion, RechazadoElDialogoSigueAbierto)
{
    Principal()->mnuReasignProy_Click();
    ASSERT_NE(Dialogo(), nullptr);
    // Programme 002 is held on machine PC2, so choosing it is refused with that machine's name.
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES (?, '002', '', 'PC2')"), {EXP});
    Hijo<QTableWidget>(Dialogo(), QStringLiteral("grdProgr"))->selectRow(0);
    Hijo<QPushButton>(Dialogo(), QStringLiteral("cmdAceptar"))->click();
    EXPECT_EQ(guion->textos(),
              QStringList{QStringLiteral("No se puede reasignar el proyecto porque el programa 002 está abierto en el equipo PC2.")});
    // Events are processed so that any deferred close would have happened. The dialog must still
    // be open, and the project must still be under 001.
    Procesa();
    ASSERT_NE(Dialogo(), nullptr);
    EXPECT_EQ(DatSolic().CodProgr(), QStringLiteral("001"));
    // Cancel closes the dialog once the pending events are processed.
    Hijo<QPushButton>(Dialogo(), QStringLiteral("cmdCancelar"))->click();
    Procesa();
    EXPECT_EQ(Dialogo(), nullptr);
}
