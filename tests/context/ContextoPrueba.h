#pragma once
// Fixture of the context tests: a fresh program folder with its database open as the
// application's connection, the context back to its state at creation, and a few rows:
// an entity, a dossier of the normal call 101 from an earlier year, one of the special call
// 241, a programme and a project.

#include "context/clsDatSolic.h"
#include "data/AccesoBD.h"
#include "data/Registry.h"
#include "data/clsConexion.h"
#include "data/esquema/CarpetaPrograma.h"
#include "util/Rutas.h"

#include <gtest/gtest.h>

#include <memory>

namespace PruebasContexto {

inline const QString NIF = QStringLiteral("G12345678");
inline const QString EXP_101 = QStringLiteral("101G1234567820250301");
inline const QString EXP_241 = QStringLiteral("241G1234567820250415");
inline const QString CLAVE_NOMBRE_EQUIPO = QStringLiteral("System\\CurrentControlSet\\Control\\ComputerName\\ComputerName");

// This machine's name for the tests: written over the host name in the registry stand-in.
inline void FijaNombreEquipo(const QString& s)
{
    Registry::EscribeValorReg(Registry::HKEY_LOCAL_MACHINE, CLAVE_NOMBRE_EQUIPO, QStringLiteral("ComputerName"), s,
                              Registry::REG_SZ);
}

inline void Ejecuta(const QString& sql, const ListaVariantes& p = {})
{
    ASSERT_EQ(AccesoBD::EjecutaSQL(sql, p), 0) << qPrintable(sql);
}

class Contexto : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.Valida()) << qPrintable(carpeta.Error());
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
        ASSERT_TRUE(gConexion->Abierta());
        clsDatSolic::Reinicia();
        FijaNombreEquipo(QStringLiteral("PC1"));
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, ?)"), {NIF, QStringLiteral("Entidad de prueba")});
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, CENTDIRECTCONV, NUMANIOSEJEC) "
                               "VALUES (?, ?, '101', '20250301', 'IRPF 2025', 'Centro 2025', 3)"),
                {EXP_101, NIF});
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, CENTDIRECTCONV, NUMANIOSEJEC) "
                               "VALUES (?, ?, '241', '20250415', 'Emergencias 2025', 'Organo 2025', 2)"),
                {EXP_241, NIF});
        Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA) VALUES (?, '001', 'Programa uno', 1)"),
                {EXP_101});
        Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY) VALUES (?, '001', '002', 'Proyecto dos')"),
                {EXP_101});
    }
    void TearDown() override
    {
        clsDatSolic::Reinicia();
        if (gConexion)
            gConexion->Cerrar();
        gConexion.reset();
    }

    clsDatSolic& dat() { return clsDatSolic::Instancia(); }

    Pruebas::CarpetaPrograma carpeta;
};

} // namespace PruebasContexto
