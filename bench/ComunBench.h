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
#include <cmath>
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

// The iterations of a benchmark that fixes them: n, or QUELMIRA_ITERACIONES when that is set (a
// few runs counted under callgrind instead of the many timed).
inline int Iteraciones(int n)
{
    const int v = qEnvironmentVariableIntValue("QUELMIRA_ITERACIONES");
    return v > 0 ? v : n;
}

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

// A value as the data layer binds it (Motor): integers, and whole numbers below 10^15, as
// integers (a text column keeps "3", not "3.0"); other numbers as reals.
inline TraductorJet::ValorEnlazado ValorDeLaCapa(const Variante& v)
{
    TraductorJet::ValorEnlazado r;
    switch (v.tipo()) {
    case Variante::Tipo::Booleano:
    case Variante::Tipo::Entero:
    case Variante::Tipo::Largo:
        r.clase = TraductorJet::ValorEnlazado::Entero;
        r.entero = v.aLargo();
        return r;
    case Variante::Tipo::Doble: {
        const double d = v.aDoble();
        if (d == std::trunc(d) && std::fabs(d) < 1e15) {
            r.clase = TraductorJet::ValorEnlazado::Entero;
            r.entero = qint64(d);
            return r;
        }
        break;
    }
    default:
        break;
    }
    return ValorDe(v);
}

// valor: how each value is bound (ValorDe, every number a real, or ValorDeLaCapa, as the layer).
inline Traduccion Traducida(const QString& sqlJet, const QList<Variante>& valores = {},
                            TraductorJet::ValorEnlazado (*valor)(const Variante&) = ValorDe)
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
        params << valor(v);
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

// The texts of the statements f runs on the handle, in the order they run (as SQLite has them:
// for a prepared statement, the text it was prepared from). The steps of triggers are left out.
inline QList<QByteArray> Sentencias(sqlite3* h, const std::function<void()>& f)
{
    QList<QByteArray> r;
    sqlite3_trace_v2(
        h, SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void* p, void* x) -> int {
            const char* t = static_cast<const char*>(x);
            if (t && !(t[0] == '-' && t[1] == '-'))
                static_cast<QList<QByteArray>*>(ctx)->append(QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(p))));
            return 0;
        },
        &r);
    f();
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    return r;
}

// Stops the program unless the two sides of a pair run the same statements, text for text, in
// the same order: the baseline must do the data layer's work and no other. The layer's own
// check of the schema ("PRAGMA schema_version", part of its cost) is not asked of the baseline.
inline void MismasSentencias(sqlite3* h, const char* par, const std::function<void()>& obra, const std::function<void()>& base)
{
    auto sinPragmas = [](QList<QByteArray> l) {
        l.removeIf([](const QByteArray& s) { return s.startsWith("PRAGMA "); });
        return l;
    };
    const QList<QByteArray> a = sinPragmas(Sentencias(h, obra));
    const QList<QByteArray> b = sinPragmas(Sentencias(h, base));
    if (a == b && !a.isEmpty())
        return;
    QByteArray m = QByteArray(par) + ": the sides run different statements\n  ours:\n";
    for (const QByteArray& s : a)
        m += "    " + s + "\n";
    m += "  baseline:\n";
    for (const QByteArray& s : b)
        m += "    " + s + "\n";
    qFatal("%s", m.constData());
}

// A translated statement prepared once and kept, as the data layer keeps its own: bound, run to
// its end and reset at each use; finalised with the object.
class Preparada {
public:
    Preparada(sqlite3* h, const Traduccion& t) : h_(h), valores_(t.valores)
    {
        if (sqlite3_prepare_v2(h, t.sql.constData(), int(t.sql.size()), &st_, nullptr) != SQLITE_OK)
            qFatal("%s: %s", t.sql.constData(), sqlite3_errmsg(h));
    }
    ~Preparada() { sqlite3_finalize(st_); }
    Preparada(const Preparada&) = delete;
    Preparada& operator=(const Preparada&) = delete;

    sqlite3_stmt* get() const { return st_; }
    // Runs it with the values of its translation; the number of rows.
    int Ejecuta() { return Ejecuta(valores_); }
    int Ejecuta(const QList<TraductorJet::ValorEnlazado>& valores)
    {
        Enlaza(st_, valores);
        int filas = 0, rc;
        while ((rc = sqlite3_step(st_)) == SQLITE_ROW)
            ++filas;
        if (rc != SQLITE_DONE)
            qFatal("%s: %s", sqlite3_sql(st_), sqlite3_errmsg(h_));
        sqlite3_reset(st_);
        return filas;
    }

private:
    sqlite3* h_;
    sqlite3_stmt* st_ = nullptr;
    QList<TraductorJet::ValorEnlazado> valores_;
};

// A statement run as the data layer runs its transaction statements (sqlite3_exec); stops the
// program on failure.
inline void Directa(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK)
        qFatal("%s: %s", sql, err ? err : "");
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
