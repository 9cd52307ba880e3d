#pragma once
// Fixture of the shell tests: a fresh program folder (database, settings file, catalogue,
// doc/ and ico/), scripted message boxes, this machine named PC1, the regional separators of
// a Spanish machine, the context back to its state at creation with the shell's hooks, and
// helpers to open the connection and make the main window.

#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "data/AccesoBD.h"
#include "data/Registry.h"
#include "data/clsConexion.h"
#include "data/esquema/CarpetaPrograma.h"
#include "shell/General.h"
#include "shell/IU.h"
#include "shell/frmMain.h"
#include "util/Errores.h"
#include "util/Mensajes.h"
#include "util/Rutas.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace PruebasShell {

inline const QString CLAVE_INTERNACIONAL = QStringLiteral(".DEFAULT\\Control Panel\\International");

inline void FijaRegional(const QString& sDecimal, const QString& sMiles)
{
    Registry::EscribeValorReg(Registry::HKEY_USERS, CLAVE_INTERNACIONAL, QStringLiteral("sDecimal"), sDecimal, Registry::REG_SZ);
    Registry::EscribeValorReg(Registry::HKEY_USERS, CLAVE_INTERNACIONAL, QStringLiteral("sThousand"), sMiles, Registry::REG_SZ);
}

inline void FijaNombreEquipo(const QString& s)
{
    Registry::EscribeValorReg(Registry::HKEY_LOCAL_MACHINE,
                              QStringLiteral("System\\CurrentControlSet\\Control\\ComputerName\\ComputerName"),
                              QStringLiteral("ComputerName"), s, Registry::REG_SZ);
}

inline void Ejecuta(const QString& sql, const ListaVariantes& p = {})
{
    ASSERT_EQ(AccesoBD::EjecutaSQL(sql, p), 0) << qPrintable(sql);
}

inline void CopiaCarpeta(const QString& origen, const QString& destino)
{
    QDir().mkpath(destino);
    for (const QString& f : QDir(origen).entryList(QDir::Files))
        QFile::copy(QDir(origen).filePath(f), QDir(destino).filePath(f));
}

// Lets deleteLater and the other posted events run.
inline void Procesa()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class Shell : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.Valida()) << qPrintable(carpeta.Error());
        CopiaCarpeta(QStringLiteral(QUELMIRA_SOURCE_DIR "/resources/doc"), carpeta.Dir() + QStringLiteral("/doc"));
        CopiaCarpeta(QStringLiteral(QUELMIRA_SOURCE_DIR "/resources/ico"), carpeta.Dir() + QStringLiteral("/ico"));
        FijaRegional(QStringLiteral(","), QStringLiteral("."));
        FijaNombreEquipo(QStringLiteral("PC1"));
        clsDatSolic::Reinicia();
        AmbConv::DescartaCambiosMenu();
        IU::InstalaGanchosContexto();
        General::RegistraVentanas();
    }

    void TearDown() override
    {
        // What was shown tells why a test failed (a fatal report shows its lines).
        if (HasFailure())
            for (const QString& t : guion->textos())
                ADD_FAILURE() << "mostrado: " << qPrintable(QString(t).replace(QStringLiteral("\r\n"), QStringLiteral(" | ")));
        delete principal;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("frmPresent") || w->objectName() == QLatin1String("frmMain"))
                delete w;
        }
        Procesa();
        clsDatSolic::Reinicia();
        AmbConv::DescartaCambiosMenu();
        General::Operaciones() = General::OperacionesMenu();
        Errores::ganchos().finAplicacion = nullptr;
        if (gConexion && gConexion->Abierta())
            gConexion->Cerrar();
        gConexion.reset();
    }

    void AbreConexion()
    {
        if (gConexion && gConexion->Abierta())
            gConexion->Cerrar();
        gConexion.reset();
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
        ASSERT_TRUE(gConexion->Abierta());
    }

    // The main window, made and loaded (the connection must be open).
    frmMain* Principal()
    {
        if (!principal) {
            principal = new frmMain;
            principal->Form_Load();
        }
        return principal;
    }

    QAction* Menu(const char* nombre) { return Principal()->Menu(QString::fromLatin1(nombre)); }

    Pruebas::CarpetaPrograma carpeta;
    Mensajes::GuionPrueba guion;
    QPointer<frmMain> principal;
};

} // namespace PruebasShell
