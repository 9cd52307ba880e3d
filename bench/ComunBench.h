#pragma once
// What the benchmarks over the application connection share: a temporary program folder
// whose settings file points the connection at an encrypted database "banco.db", filled by
// the benchmark before the connection opens; and a main that gives them a QCoreApplication.
#include "data/FichIni.h"
#include "data/clsConexion.h"
#include "data/jet/TraductorJet.h"
#include "util/Rutas.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "Razones.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace ComunBench {

// The size factor of a run: the variable QUELMIRA_BENCH_ESCALA (1 when unset or not a positive
// number). Benches multiply their row counts by it: 10 and 100 give the scaling table of the
// README.
inline double Escala()
{
    static const double e = [] {
        bool ok = false;
        const double v = qEnvironmentVariable("QUELMIRA_BENCH_ESCALA").toDouble(&ok);
        return ok && v > 0 ? v : 1.0;
    }();
    return e;
}
// n times the factor, at least 1.
inline int Escalado(int n) { return std::max(1, int(n * Escala() + 0.5)); }

// A statement as the data layer runs it on the open application database: the SQLite text of
// a Jet statement, its values lifted out as the engine lifts them and translated with the same
// schema, and every value to bind in the order of its "?N". Baselines prepare this text
// themselves, so that both sides run the same statement (the same collation, the same plan).
struct Traduccion {
    QByteArray sql;
    QList<TraductorJet::ValorEnlazado> valores;
};

inline TraductorJet::ValorEnlazado ValorDe(const Variante& v)
{
    TraductorJet::ValorEnlazado r;
    if (v.esNulo()) {
        r.clase = TraductorJet::ValorEnlazado::Nulo;
    } else if (v.esNumero()) {
        r.clase = TraductorJet::ValorEnlazado::Real;
        r.real = v.aDoble();
    } else {
        r.clase = TraductorJet::ValorEnlazado::Texto;
        r.texto = v.aTexto();
    }
    return r;
}

inline Traduccion Traducida(const QString& sqlJet, const QList<Variante>& valores = {})
{
    class EsquemaBD : public TraductorJet::Esquema {
    public:
        QStringList Columnas(const QString& tabla) const override
        {
            QStringList r;
            if (gConexion && gConexion->ConexDB() && gConexion->ConexDB()->ExisteTabla(tabla))
                for (const Motor::DefCampo& c : gConexion->ConexDB()->TableDef(tabla).campos)
                    r << c.nombre;
            return r;
        }
        bool ColumnaDeTexto(const QString& tabla, const QString& columna) const override
        {
            if (!gConexion || !gConexion->ConexDB() || !gConexion->ConexDB()->ExisteTabla(tabla))
                return false;
            for (const Motor::DefCampo& c : gConexion->ConexDB()->TableDef(tabla).campos)
                if (c.nombre.compare(columna, Qt::CaseInsensitive) == 0)
                    return c.tipo == Motor::dbText || c.tipo == Motor::dbMemo || c.tipo == Motor::dbChar;
            return false;
        }
    };
    QList<TraductorJet::ValorEnlazado> params;
    for (const Variante& v : valores)
        params << ValorDe(v);
    TraductorJet::Forma forma;
    if (!TraductorJet::Levanta(sqlJet, params, &forma)) {
        forma.texto = sqlJet;
        forma.valores = params;
        forma.tipos.clear();
        for (const auto& p : params)
            forma.tipos += QLatin1Char(p.Tipo());
    }
    EsquemaBD esquema;
    return {TraductorJet::Traduce(forma.texto, esquema, forma.tipos).sql.toUtf8(), forma.valores};
}

// Binds the values of a translation as ?1, ?2… (texts as UTF-8, copied by SQLite).
inline void Enlaza(sqlite3_stmt* st, const QList<TraductorJet::ValorEnlazado>& valores)
{
    for (int i = 0; i < valores.size(); ++i) {
        const TraductorJet::ValorEnlazado& v = valores[i];
        switch (v.clase) {
        case TraductorJet::ValorEnlazado::Texto: {
            const QByteArray t = v.texto.toUtf8();
            sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case TraductorJet::ValorEnlazado::Entero: sqlite3_bind_int64(st, i + 1, v.entero); break;
        case TraductorJet::ValorEnlazado::Real: sqlite3_bind_double(st, i + 1, v.real); break;
        case TraductorJet::ValorEnlazado::Nulo: sqlite3_bind_null(st, i + 1); break;
        }
    }
}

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
