// The program's database stays readable by the standard sqlcipher tool: a freshly built one,
// and the same file after a dossier has been saved through the context.
#include "ContextoPrueba.h"

#include "data/esquema/ComprobacionExterna.h"
#include "interchange/clsCodComprobSolic.h"
#include "util/Errores.h"
#include "util/Mensajes.h"

using namespace PruebasContexto;

TEST_F(Contexto, LaHerramientaExternaCompruebaLaBaseConstruidaYTrasGuardar)
{
    if (!Pruebas::HayHerramientaSqlcipher())
        GTEST_SKIP() << "sqlcipher command-line tool not installed";
    const QString clave = Pruebas::CarpetaPrograma::Clave();
    {
        // A database as the build makes it, untouched.
        Pruebas::CarpetaPrograma otra(false);
        ASSERT_TRUE(otra.Valida()) << qPrintable(otra.Error());
        EXPECT_EQ(Pruebas::IntegridadExterna(otra.RutaBD(), clave), QStringLiteral("ok"));
    }

    Mensajes::GuionPrueba guion;
    dat().NIFEnt(NIF);
    ASSERT_TRUE(dat().EditExp(EXP_101, OPER_MODIF));
    try {
        ASSERT_TRUE(dat().GuardaBD());
    } catch (const Errores::InformeFatal& e) {
        FAIL() << qPrintable(e.lineas().join(u'|'));
    }
    // The save went through: the dossier's modification counter moved.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT VALOR FROM CONFIG WHERE CLAVE=?"), {QStringLiteral("NUM_MODIF_") + EXP_101}).aTexto(),
              QStringLiteral("1"));
    dat().Init();
    gConexion->Cerrar();
    EXPECT_EQ(Pruebas::IntegridadExterna(carpeta.RutaBD(), clave), QStringLiteral("ok"));
}
