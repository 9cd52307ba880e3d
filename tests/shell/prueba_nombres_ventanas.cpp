// Every window that the menus, the annex items and the level loading open by name resolves in
// the window registry. The names are written here as the design gives them, apart from the
// code's own tables, so that a name misspelt in either place fails.
#include "ShellPrueba.h"

#include "controls/RegistroVentanas.h"

#include <QSet>

using namespace PruebasShell;

namespace {

// Windows the menu commands open (besides the annex items).
const QStringList VENTANAS_ORDENES = {
    "frmSelEnt",      // Seleccionar entidad, Nuevo expediente
    "frmDatEnt",      // Nueva entidad
    "frmSelExp",      // Seleccionar expediente
    "frmSelProgr",    // Seleccionar programa
    "frmSelProy",     // Seleccionar proyecto
    "frmDatFirma",    // Imprimir Anexo I..IV without the signature
    "frmSelElemExp",  // Impresión masiva
    "frmInstConv",    // Instalación convocatoria
    "frmGenFicEnt",   // exchange files for executing entities, both directions
    "frmIntegrProy",  // Integración de proyectos
    "frmGenDiskKOVA", // Generación del expediente para Ministerio
    "frmUbicarBD",    // Ubicar base de datos
    "frmReasignProy", // Reasignar proyecto
    "frmConvCurso",   // Convocatoria en curso
};

// Annex items and the window each shows.
const QList<QPair<QString, QString>> ELEMENTOS_ANEXOS = {
    {"mnuAnx1", "frmAnx1"},     {"mnuAnx22", "frmAnx22"},   {"mnuAnx233", "frmAnx233"}, {"mnuAnx241", "frmAnx24"},
    {"mnuAnx243", "frmAnx243"}, {"mnuPerlVol", "frmAnx244"}, {"mnuAnx25", "frmAnx251"}, {"mnuAnx26", "frmAnx26"},
    {"mnuAnx27", "frmAnx27"},   {"mnuAnx29", "frmAnx29"},   {"mnuAnx32", "frmAnx32"},   {"mnuAnx34", "frmAnx34"},
    {"mnuAnx35", "frmAnx35"},   {"mnuAnx36", "frmAnx36"},   {"mnuAnx371", "frmAnx371"}, {"mnuAnx372", "frmAnx372"},
    {"mnuAnx373", "frmAnx373"}, {"mnuAnx38", "frmAnx38"},   {"mnuAnx44", "frmAnx42"},   {"mnuAnx453", "frmAnx44"},
    {"mnuAnx46", "frmAnx45"},   {"mnuAnx47", "frmAnx46"},   {"mnuAnx481", "frmAnx471"}, {"mnuAnx482", "frmAnx472"},
    {"mnuAnx49", "frmAnx48"},
};

// Windows of each level, in load order, normal call (the special call leaves out frmAnx29
// and frmAnx35).
const QStringList NIVEL_EXP = {"frmAnx22", "frmAnx233", "frmAnx24", "frmAnx243", "frmAnx244",
                               "frmAnx251", "frmAnx26", "frmAnx27", "frmAnx29"};
const QStringList NIVEL_PROGR = {"frmAnx34", "frmAnx35", "frmAnx36", "frmAnx371", "frmAnx372", "frmAnx373", "frmAnx38"};
const QStringList NIVEL_PROY = {"frmAnx42", "frmAnx44", "frmAnx45", "frmAnx46", "frmAnx471", "frmAnx472", "frmAnx48"};
// The first windows the levels show.
const QStringList PRIMERAS = {"frmAnx1", "frmAnx32", "frmAnx42"};

QStringList sin(QStringList l, const QString& quitar)
{
    l.removeAll(quitar);
    return l;
}

} // namespace

TEST_F(Shell, TablasDelCodigoCoincidenConElDisenio)
{
    AbreConexion();
    EXPECT_EQ(Principal()->VentanasAnexos(), ELEMENTOS_ANEXOS);
    // Every menu item the shell's tables name (enabling, hiding, level loading) exists.
    for (const QString& m : IU::MenusNombrados())
        EXPECT_NE(Principal()->Menu(m), nullptr) << qPrintable(m);
    EXPECT_EQ(IU::VentanasNivelExp(false), NIVEL_EXP);
    EXPECT_EQ(IU::VentanasNivelExp(true), sin(NIVEL_EXP, "frmAnx29"));
    EXPECT_EQ(IU::VentanasNivelProgr(false), NIVEL_PROGR);
    EXPECT_EQ(IU::VentanasNivelProgr(true), sin(NIVEL_PROGR, "frmAnx35"));
    EXPECT_EQ(IU::VentanasNivelProy(), NIVEL_PROY);
}

TEST_F(Shell, CadaVentanaNombradaEstaRegistrada)
{
    QSet<QString> nombradas(VENTANAS_ORDENES.begin(), VENTANAS_ORDENES.end());
    for (const auto& par : ELEMENTOS_ANEXOS)
        nombradas << par.second;
    for (const QStringList* l : {&NIVEL_EXP, &NIVEL_PROGR, &NIVEL_PROY, &PRIMERAS})
        nombradas.unite(QSet<QString>(l->begin(), l->end()));

    for (const QString& n : nombradas)
        EXPECT_TRUE(RegistroVentanas::Existe(n)) << qPrintable(n) << " is not registered";
}

TEST_F(Shell, CadaVentanaRegistradaSeCreaConSuNombre)
{
    // A registration whose factory makes nothing, or a window of another name, is caught here.
    for (const QString& n : RegistroVentanas::Nombres()) {
        std::unique_ptr<Ventana> v(RegistroVentanas::Crea(n, nullptr));
        ASSERT_NE(v, nullptr) << qPrintable(n);
        EXPECT_EQ(v->objectName(), n);
    }
}

TEST_F(Shell, NombreDesconocidoNoAbreNada)
{
    AbreConexion();
    Principal();
    EXPECT_EQ(IU::MuestraVentana(QStringLiteral("frmNoExiste")), nullptr);
    EXPECT_EQ(IU::Ventanas().size(), 1);
}
