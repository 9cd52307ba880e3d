// The entity, programme and project choosers driven as a user or a screen reader does: the
// list read through the accessibility tree, a row accepted by the button or by a double-click,
// cancelled, and what each acceptance opens.
#include "comun/Hijos.h"
#include "Accesibilidad.h"
#include "ShellPrueba.h"

#include "annexes/frmDatEnt.h"
#include "controls/Campos.h"
#include "controls/ctlGrd.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "shell/frmSelEnt.h"

#include <QPushButton>
#include <QtTest/QTest>

using namespace PruebasShell;

namespace {

const QString NIF_A = QStringLiteral("A-01234567-Z");
const QString NIF_B = QStringLiteral("G12345678");
// The installed call of the base data: 101 of 17/02/2026.
const QString EXP_B = QStringLiteral("101G1234567820260217");

class SelListas : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        AbreConexion();
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Asociación Vecinal')"), {NIF_A});
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Fundación O''Brien')"), {NIF_B});
        Ejecuta(QStringLiteral("INSERT INTO JUNTA VALUES (?, 'Presidenta', 'Ana', '20200115', 'Asamblea')"), {NIF_B});
        Ejecuta(QStringLiteral("INSERT INTO JUNTA VALUES (?, 'Tesorero', 'Luis', NULL, 'Asamblea')"), {NIF_B});
        Principal();
    }

    template <class T> T* Dialogo(const char* nombre)
    {
        return qobject_cast<T*>(IU::VentanaPorNombre(QString::fromLatin1(nombre)));
    }
    frmDatEnt* VentanaEnt() { return Dialogo<frmDatEnt>("frmDatEnt"); }

    // The texts of the list's cells as a screen reader reads them, row by row.
    static QStringList Celdas(QWidget* dialogo, const QString& sLista)
    {
        QStringList l;
        Accesibilidad::Nombres(Accesibilidad::Busca(dialogo, QAccessible::Table, sLista), QAccessible::Cell, l);
        return l;
    }
    static bool Pulsa(QWidget* dialogo, const QString& sBoton)
    {
        return Accesibilidad::Pulsa(Accesibilidad::Busca(dialogo, QAccessible::Button, sBoton));
    }
    // A double-click on row iFil of the list.
    static void DobleClic(ctlGrd* g, int iFil)
    {
        const QRect r = g->visualRect(g->model()->index(iFil - 1, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        Procesa();
    }
    static QStringList Bloqueos()
    {
        QStringList l;
        for (const Variante& v : AccesoBD::ListaSQL(QStringLiteral("SELECT CODEXP & '/' & NOMMAQUINA FROM BLOQUEOS ORDER BY 1")))
            l << v.aTexto();
        return l;
    }
    // The entity window shows the entity NIF_B: identifier locked, board loaded.
    void EntidadBAbierta()
    {
        frmDatEnt* v = VentanaEnt();
        ASSERT_NE(v, nullptr);
        clsDatSolic& oDat = DatSolic();
        EXPECT_EQ(oDat.EstApp(), EST_ENT);
        EXPECT_EQ(oDat.TipOper(), OPER_MODIF);
        EXPECT_EQ(oDat.NIFEnt(), NIF_B);
        EXPECT_EQ(Hijo<ctlTextBoxAlfaNum>(v, QStringLiteral("tbaNIF"))->Text().toString(), NIF_B);
        EXPECT_TRUE(Hijo<ctlTextBoxAlfaNum>(v, QStringLiteral("tbaNIF"))->Locked());
        ctlGrd* g = Hijo<ctlGrd>(v, QStringLiteral("grdJunta"));
        ASSERT_EQ(g->NumFilas(), 2);
        EXPECT_EQ(g->TextXY(1, 1), QStringLiteral("Presidenta"));
        EXPECT_EQ(g->TextXY(1, 3), QStringLiteral("15/01/2020"));
        EXPECT_EQ(g->TextXY(2, 2), QStringLiteral("Luis"));
        EXPECT_EQ(Bloqueos(), QStringList{NIF_B + QStringLiteral("/PC1")});
        EXPECT_FALSE(oDat.Cambiado());
    }
};

} // namespace

TEST_F(SelListas, EntidadElegidaConElBoton)
{
    Menu("mnuSelEnt")->trigger();
    auto* d = Dialogo<frmSelEnt>("frmSelEnt");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->isWindow());
    EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Seleccionar entidad"));
    auto* aceptar = d->findChild<QPushButton*>(QStringLiteral("cmdAceptar"));
    ASSERT_NE(aceptar, nullptr);
    EXPECT_TRUE(aceptar->isDefault());
    // A read-only list: no row menu, no row dialog; yet a list to choose from, white, not
    // drawn as the grey of a disabled control.
    EXPECT_FALSE(d->Lista()->MostrarFrmEditFil());
    EXPECT_EQ(d->Lista()->palette().color(QPalette::Base), Campos::ColorBlanco());
    EXPECT_NE(Campos::Color3DLuz(), Campos::ColorBlanco());
    EXPECT_EQ(Celdas(d, QStringLiteral("Entidades")),
              (QStringList{NIF_A, QStringLiteral("Asociación Vecinal"), NIF_B, QStringLiteral("Fundación O'Brien")}));

    d->Lista()->setFilSel(2);
    ASSERT_TRUE(Pulsa(d, QStringLiteral("Aceptar")));
    Procesa();
    EXPECT_EQ(Dialogo<frmSelEnt>("frmSelEnt"), nullptr);
    EntidadBAbierta();
}

TEST_F(SelListas, EntidadElegidaConDobleClic)
{
    Menu("mnuSelEnt")->trigger();
    auto* d = Dialogo<frmSelEnt>("frmSelEnt");
    ASSERT_NE(d, nullptr);
    DobleClic(d->Lista(), 2);
    EXPECT_EQ(Dialogo<frmSelEnt>("frmSelEnt"), nullptr);
    EntidadBAbierta();
}

TEST_F(SelListas, EntidadElegidaConIntroEnLaLista)
{
    Menu("mnuSelEnt")->trigger();
    auto* d = Dialogo<frmSelEnt>("frmSelEnt");
    ASSERT_NE(d, nullptr);
    QApplication::setActiveWindow(d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    // The list has the focus; the arrow key goes to the second entity, Enter accepts it.
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    ASSERT_TRUE(d->Lista()->isAncestorOf(foco) || d->Lista() == foco);
    QTest::keyClick(foco, Qt::Key_Down);
    EXPECT_EQ(d->Lista()->FilSel(), 2);
    QTest::keyClick(foco, Qt::Key_Return);
    Procesa();
    EXPECT_EQ(Dialogo<frmSelEnt>("frmSelEnt"), nullptr);
    EntidadBAbierta();
}

TEST_F(SelListas, EntidadCanceladaVuelveAlInicio)
{
    Menu("mnuSelEnt")->trigger();
    auto* d = Dialogo<frmSelEnt>("frmSelEnt");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(DatSolic().EstApp(), EST_ENT);
    ASSERT_TRUE(Pulsa(d, QStringLiteral("Cancelar")));
    Procesa();
    EXPECT_EQ(Dialogo<frmSelEnt>("frmSelEnt"), nullptr);
    EXPECT_EQ(DatSolic().EstApp(), EST_INI);
    EXPECT_EQ(VentanaEnt(), nullptr);
    EXPECT_TRUE(Bloqueos().isEmpty());
}

TEST_F(SelListas, NuevoExpedienteDeUnaEntidadQueYaLoTiene)
{
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) VALUES (?, ?, '101', '20260217', 1)"),
            {EXP_B, NIF_B});
    Menu("mnuNuevoExp")->trigger();
    auto* d = Dialogo<frmSelEnt>("frmSelEnt");
    ASSERT_NE(d, nullptr);
    // No to opening the existing dossier: the dialog stays, nothing is opened.
    guion->respuestas = {Mensajes::No};
    DobleClic(d->Lista(), 2);
    ASSERT_EQ(guion->textos().size(), 1);
    EXPECT_TRUE(guion->textos()[0].endsWith(QStringLiteral("¿Desea abrirlo para seguir trabajando con él?")));
    EXPECT_EQ(Dialogo<frmSelEnt>("frmSelEnt"), d);
    EXPECT_TRUE(Bloqueos().isEmpty());

    // Yes: the dossier opens.
    guion->respuestas = {Mensajes::Yes};
    d->Lista()->setFilSel(2);
    ASSERT_TRUE(Pulsa(d, QStringLiteral("Aceptar")));
    Procesa();
    EXPECT_EQ(Dialogo<frmSelEnt>("frmSelEnt"), nullptr);
    EXPECT_EQ(DatSolic().EstApp(), EST_EXP);
    EXPECT_EQ(DatSolic().CodExp(), EXP_B);
    EXPECT_EQ(DatSolic().TipOper(), OPER_MODIF);
}

TEST_F(SelListas, NuevoExpedienteCancelado)
{
    Menu("mnuNuevoExp")->trigger();
    auto* d = Dialogo<frmSelEnt>("frmSelEnt");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(DatSolic().EstApp(), EST_EXP);
    QTest::keyClick(d, Qt::Key_Escape);
    Procesa();
    EXPECT_EQ(Dialogo<frmSelEnt>("frmSelEnt"), nullptr);
    EXPECT_EQ(DatSolic().EstApp(), EST_INI);
}
