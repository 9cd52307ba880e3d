#pragma once
// What the benchmarks over the application connection share: a temporary program folder
// whose settings file points the connection at an encrypted database "banco.db", filled by
// the benchmark before the connection opens; and a main that gives them a QCoreApplication.
#include "data/FichIni.h"
#include "data/clsConexion.h"
#include "util/Rutas.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "Razones.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace ComunBench {

// Inserts nFilas rows with one prepared statement, in one transaction; enlaza binds the
// values of row i.
inline void InsertaFilas(sqlite3* h, const char* sql, int nFilas, const std::function<void(sqlite3_stmt*, int)>& enlaza)
{
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    for (int i = 0; i < nFilas; ++i) {
        enlaza(st, i);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

// The program folder, set as such, with "banco.db" created under the password and handed to
// llena, then the settings file and gConexion opened shared on it. The connection is closed
// when the object goes.
class EntornoBanco {
public:
    EntornoBanco(const QString& clave, const std::function<void(Motor::BaseDatos&)>& llena)
    {
        Rutas::FijaDirPrograma(dir_.path());
        Rutas::FijaNombrePrograma(QStringLiteral("quelmira"));
        const QString ruta = QDir(dir_.path()).filePath(QStringLiteral("banco.db"));
        {
            auto db = Motor::BaseDatos::Crear(ruta, clave);
            llena(*db);
            db->Close();
        }
        FichIni::EscribeValorIni(QStringLiteral("ConexOmision"), QStringLiteral("Nombre"), QStringLiteral("ConexQUELMIRA"));
        FichIni::EscribeValorIni(QStringLiteral("ConexQUELMIRA"), QStringLiteral("MDB"), ruta);
        FichIni::EscribeValorIni(QStringLiteral("ConexQUELMIRA"), QStringLiteral("Audit"), QStringLiteral("0"));
        FichIni::EscribeValorIni(QStringLiteral("ConexQUELMIRA"), QStringLiteral("PWD"), clave);
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
    }
    ~EntornoBanco()
    {
        gConexion->Cerrar();
        gConexion.reset();
    }
    EntornoBanco(const EntornoBanco&) = delete;
    EntornoBanco& operator=(const EntornoBanco&) = delete;

    QString Dir() const { return dir_.path(); }
    sqlite3* Handle() { return gConexion->ConexDB()->Handle(); }

private:
    QTemporaryDir dir_;
};

// main of a benchmark program that needs a QCoreApplication.
inline int Ejecuta(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Razones::Ejecuta();
    benchmark::Shutdown();
    return 0;
}

} // namespace ComunBench
