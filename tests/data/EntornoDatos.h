#pragma once
// A temporary program folder for the data-layer tests: a settings file naming a small
// password-protected database made here, and the program folder pointed at it.

#include "data/clsConexion.h"
#include "data/FichIni.h"
#include "data/motor/Motor.h"
#include "util/Errores.h"
#include "util/Rutas.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace PruebasDatos {

// The password of the test databases (a test value, not the program's).
inline QString Clave() { return QStringLiteral("clave-de-prueba"); }

class EntornoDatos {
public:
    // ddl: statements run on the new database (Jet dialect).
    explicit EntornoDatos(const QStringList& ddl = {})
    {
        Rutas::FijaDirPrograma(dir_.path());
        Rutas::FijaNombrePrograma(QStringLiteral("quelmira"));
        rutaBD_ = QDir(dir_.path()).filePath(QStringLiteral("prueba.db"));
        {
            auto db = Motor::BaseDatos::Crear(rutaBD_, Clave());
            for (const QString& s : ddl)
                db->Execute(s);
            db->Close();
        }
        EscribeIni({{"ConexOmision", "Nombre", "ConexQUELMIRA"},
                    {"ConexQUELMIRA", "MDB", rutaBD_},
                    {"ConexQUELMIRA", "Audit", "0"},
                    {"ConexQUELMIRA", "PWD", Clave()}});
    }
    ~EntornoDatos()
    {
        // Nothing of one test may stay registered or open for the next.
        if (gConexion) {
            gConexion->Cerrar();
            gConexion.reset();
        }
        while (Motor::Workspace::Nivel() > 0)
            Motor::Workspace::Rollback();
        Rutas::FijaDirPrograma(QString());
    }

    struct Entrada {
        QString seccion, clave, valor;
    };
    // Writes the settings file from scratch.
    void EscribeIni(const QList<Entrada>& entradas)
    {
        QFile::remove(RutaIni());
        for (const Entrada& e : entradas)
            FichIni::EscribeValor(RutaIni(), e.seccion, e.clave, e.valor);
    }

    QString Dir() const { return dir_.path(); }
    QString RutaBD() const { return rutaBD_; }
    QString RutaIni() const { return Rutas::FicheroIni(); }

    // Opens the application connection shared.
    clsConexion& AbreConexion(int modo = APERT_COMPARTIDA)
    {
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(modo);
        return *gConexion;
    }

private:
    QTemporaryDir dir_;
    QString rutaBD_;
};

// Runs f, which must end in a fatal report, and gives the report's lines.
template <class F>
QStringList LineasInforme(F&& f, QString* mensaje = nullptr)
{
    try {
        f();
    } catch (const Errores::InformeFatal& e) {
        if (mensaje)
            *mensaje = e.mensaje();
        return e.lineas();
    }
    ADD_FAILURE() << "no fatal report";
    return {};
}

} // namespace PruebasDatos
