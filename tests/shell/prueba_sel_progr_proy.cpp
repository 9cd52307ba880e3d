// The programme and project choosers: the dossier's programmes and the programme's projects
// read through the accessibility tree, accepted by a double-click or by the button, and the
// element opened through the context with its name in "Eliminar".
#include "comun/Hijos.h"
#include "Accesibilidad.h"
#include "ShellPrueba.h"

#include "controls/ctlGrd.h"
#include "shell/frmSelProgr.h"
#include "shell/frmSelProy.h"

#include <QPushButton>
#include <QtTest/QTest>

using namespace PruebasShell;

namespace {

// Entity of the test dossier; the same value goes into the ENT row and into the dossier's NIFENT.
const QString NIF = QStringLiteral("G12345678");
// Dossier code used as CODEXP in every PROGR, PROY and BLOQUEOS row of these tests.
const QString EXP = QStringLiteral("101G1234567820260217");

// Every test starts with one dossier already open for modification. It has two programmes, '001'
// Mayores with no projects and '002' Infancia with two projects.
class SelProgrProy : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        AbreConexion();
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Asociación Vecinal')"), {NIF});
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) VALUES (?, ?, '101', '20260217', 1)"),
                {EXP, NIF});
        Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA) VALUES (?, '001', 'Mayores', 0)"), {EXP});
        Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA) VALUES (?, '002', 'Infancia', 0)"), {EXP});
        // Both projects hang from programme '002'. Choosing '002' therefore gives a project
        // chooser with exactly the two rows that ProgramaConDobleClicYProyectoConElBoton expects.
        Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY) VALUES (?, '002', '001', 'Ludoteca')"), {EXP});
        Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY) VALUES (?, '002', '002', 'Campamento')"), {EXP});
        Principal();
        // Opening the dossier here puts the context at EST_EXP before any test runs. The programme
        // chooser is reached from that state, and CancelarNoCambiaNada checks the state is kept.
        ASSERT_TRUE(DatSolic().EditExp(EXP, OPER_MODIF));
        Procesa();
    }

    // qobject_cast yields nullptr both when no window has that name and when it has another type.
    // The tests therefore compare with nullptr to see that a dialog has closed.
    template <class T> T* Dialogo(const char* nombre)
    {
        return qobject_cast<T*>(IU::VentanaPorNombre(QString::fromLatin1(nombre)));
    }
    // With two rows of code and name, the result has four strings in reading order: code 1, name
    // 1, code 2, name 2.
    static QStringList Celdas(QWidget* dialogo, const QString& sLista)
    {
        QStringList l;
        Accesibilidad::Nombres(Accesibilidad::Busca(dialogo, QAccessible::Table, sLista), QAccessible::Cell, l);
        return l;
    }
    static void DobleClic(ctlGrd* g, int iFil)
    {
        // iFil counts from 1, so row 2 is model row 1. The single click selects the row as a
        // user's first press does, and the double-click then accepts it.
        const QRect r = g->visualRect(g->model()->index(iFil - 1, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        Procesa();
    }
};

} // namespace

TEST_F(SelProgrProy, ProgramaConDobleClicYProyectoConElBoton)
{
    Menu("mnuSelProgr")->trigger();
    auto* dp = Dialogo<frmSelProgr>("frmSelProgr");
    ASSERT_NE(dp, nullptr);
    EXPECT_TRUE(dp->isWindow());
    EXPECT_EQ(dp->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dp->windowTitle(), QStringLiteral("Seleccionar programa"));
    EXPECT_EQ(Celdas(dp, QStringLiteral("Programas")),
              (QStringList{QStringLiteral("001"), QStringLiteral("Mayores"), QStringLiteral("002"), QStringLiteral("Infancia")}));
    // Row 2 of the programme list is '002' Infancia.
    DobleClic(Hijo<ctlGrd>(dp, QStringLiteral("grdProgr")), 2);
    EXPECT_EQ(Dialogo<frmSelProgr>("frmSelProgr"), nullptr);
    clsDatSolic& oDat = DatSolic();
    // Accepting a programme moves the context one level down and keeps the modify operation of the
    // dossier.
    EXPECT_EQ(oDat.EstApp(), EST_PROGR);
    EXPECT_EQ(oDat.TipOper(), OPER_MODIF);
    EXPECT_EQ(oDat.CodProgr(), QStringLiteral("002"));
    EXPECT_EQ(oDat.ModoEdicion(), MODO_EDITABLE);
    // The Delete command names the element now open, here the programme.
    EXPECT_EQ(Menu("mnuEliminar")->text(), QStringLiteral("Eliminar el programa"));

    Menu("mnuSelProy")->trigger();
    auto* dy = Dialogo<frmSelProy>("frmSelProy");
    ASSERT_NE(dy, nullptr);
    EXPECT_EQ(dy->windowTitle(), QStringLiteral("Seleccionar proyecto"));
    EXPECT_EQ(Celdas(dy, QStringLiteral("Proyectos")),
              (QStringList{QStringLiteral("001"), QStringLiteral("Ludoteca"), QStringLiteral("002"), QStringLiteral("Campamento")}));
    // Row 2 of the project list is '002' Campamento; this time it is accepted through the Aceptar
    // button found by accessibility.
    dy->Lista()->setFilSel(2);
    ASSERT_TRUE(Accesibilidad::Pulsa(Accesibilidad::Busca(dy, QAccessible::Button, QStringLiteral("Aceptar"))));
    Procesa();
    EXPECT_EQ(Dialogo<frmSelProy>("frmSelProy"), nullptr);
    EXPECT_EQ(oDat.EstApp(), EST_PROY);
    // Choosing a project keeps the programme it belongs to.
    EXPECT_EQ(oDat.CodProgr(), QStringLiteral("002"));
    EXPECT_EQ(oDat.CodProy(), QStringLiteral("002"));
    EXPECT_EQ(Menu("mnuEliminar")->text(), QStringLiteral("Eliminar el proyecto"));
}

TEST_F(SelProgrProy, CancelarNoCambiaNada)
{
    Menu("mnuSelProgr")->trigger();
    auto* dp = Dialogo<frmSelProgr>("frmSelProgr");
    ASSERT_NE(dp, nullptr);
    ASSERT_TRUE(Accesibilidad::Pulsa(Accesibilidad::Busca(dp, QAccessible::Button, QStringLiteral("Cancelar"))));
    Procesa();
    EXPECT_EQ(Dialogo<frmSelProgr>("frmSelProgr"), nullptr);
    // Cancelling leaves the state and dossier that SetUp opened.
    EXPECT_EQ(DatSolic().EstApp(), EST_EXP);
    EXPECT_EQ(DatSolic().CodExp(), EXP);
}

TEST_F(SelProgrProy, OtroEquipoTieneElProgramaYSeAbreDeSoloLectura)
{
    // A lock for programme '001' of this dossier held by machine PC2, so choosing row 1 meets
    // another machine's lock.
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES (?, '001', '', 'PC2')"), {EXP});
    Menu("mnuSelProgr")->trigger();
    auto* dp = Dialogo<frmSelProgr>("frmSelProgr");
    ASSERT_NE(dp, nullptr);
    DobleClic(Hijo<ctlGrd>(dp, QStringLiteral("grdProgr")), 1);
    EXPECT_EQ(Dialogo<frmSelProgr>("frmSelProgr"), nullptr);
    EXPECT_EQ(DatSolic().ModoEdicion(), MODO_SOLO_LECTURA);
    // A read-only element does not get the element's name in the Delete caption.
    EXPECT_EQ(Menu("mnuEliminar")->text(), QStringLiteral("Eliminar"));
    ASSERT_FALSE(guion->textos().isEmpty());
    // Only the last message is checked, so the test still passes if other messages were shown
    // before the lock warning.
    EXPECT_TRUE(guion->textos().last().startsWith(QStringLiteral("Este programa está bloqueado por el equipo PC2.")));
}
