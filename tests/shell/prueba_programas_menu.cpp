// "Nuevo programa" and "Nuevo proyecto" from the main window's menus: refused under an element
// never saved, and otherwise the new element's state and menus.
#include "ShellPrueba.h"

using namespace PruebasShell;

namespace {

const QString NIF = QStringLiteral("G12345678");
const QString EXP = QStringLiteral("101G1234567820250301");

class MenuProgramas : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        AbreConexion();
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Entidad')"), {NIF});
        Principal();
    }
    void GuardaExp()
    {
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) "
                               "VALUES (?, ?, '101', '20250301', 2)"),
                {EXP, NIF});
    }
};

} // namespace

TEST_F(MenuProgramas, NuevoProgramaEnUnExpedienteNuncaGuardadoSeRehusa)
{
    clsDatSolic& d = DatSolic();
    d.NIFEnt(NIF);
    d.EditExp(EXP, OPER_ALTA);
    guion->mostrados.clear();
    // "¿Desea guardar los cambios?": No.
    guion->respuestas = {Mensajes::No};
    Menu("mnuNuevoProgr")->trigger();
    ASSERT_EQ(guion->mostrados.size(), 2);
    EXPECT_EQ(guion->mostrados[0].texto, QStringLiteral("¿Desea guardar los cambios?"));
    EXPECT_EQ(guion->mostrados[1].texto,
              QStringLiteral("No se puede dar de alta un programa si no se ha guardado antes su expediente"));
    EXPECT_EQ(guion->mostrados[1].botones, Mensajes::Information);
    EXPECT_EQ(d.EstApp(), EST_EXP);
}

TEST_F(MenuProgramas, NuevoProgramaYNuevoProyectoDesdeElMenu)
{
    GuardaExp();
    clsDatSolic& d = DatSolic();
    d.NIFEnt(NIF);
    ASSERT_TRUE(d.EditExp(EXP, OPER_MODIF));
    guion->mostrados.clear();
    // No change to save; the multi-year question: Yes.
    guion->respuestas = {Mensajes::Yes};
    Menu("mnuNuevoProgr")->trigger();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("¿El programa va a ser plurianual?")});
    EXPECT_EQ(d.EstApp(), EST_PROGR);
    EXPECT_EQ(d.TipOper(), OPER_ALTA);
    EXPECT_EQ(d.CodProgr(), QStringLiteral("001"));
    EXPECT_EQ(d.EstPA(), 1);
    EXPECT_TRUE(Menu("mnuAnx3")->isEnabled());
    EXPECT_TRUE(Menu("mnuGuardar")->isEnabled());

    // The new programme was never saved: no project under it. A new record counts as changed:
    // "¿Desea guardar los cambios?" No.
    guion->mostrados.clear();
    guion->respuestas = {Mensajes::No};
    Menu("mnuNuevoProy")->trigger();
    ASSERT_EQ(guion->mostrados.size(), 2);
    EXPECT_EQ(guion->mostrados[1].texto,
              QStringLiteral("No se puede dar de alta un proyecto si no se ha guardado antes su programa"));
    EXPECT_EQ(d.EstApp(), EST_PROGR);

    // Saved (here by hand, as the windows of the level are other windows), it takes projects.
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA) VALUES (?, '001', 'P', 1)"), {EXP});
    guion->mostrados.clear();
    guion->respuestas = {Mensajes::No};
    Menu("mnuNuevoProy")->trigger();
    EXPECT_EQ(d.EstApp(), EST_PROY);
    EXPECT_EQ(d.TipOper(), OPER_ALTA);
    EXPECT_EQ(d.CodProy(), QStringLiteral("001"));
    EXPECT_TRUE(Menu("mnuAnx4")->isEnabled());
}
