// The submission file of one dossier with 50 programmes and 1,000 projects (rows in most of
// the file's tables; QUELMIRA_BENCH_ESCALA multiplies both, up to 999 programmes):
// Herram::GenFicMinisterio against the same work done by hand on the connection's raw SQLCipher
// handle. The baseline runs the statements the layer runs, in its order, translated as the layer
// translates them and prepared once, as the layer keeps its own: the two checks of the
// programmes, the dossier's counter for the check code, and each table of the file with its
// filters; and writes the rows with a plain stdio loop, byte for byte the writer's file. Both
// are checked: the statements by SQLite's trace before the runs, the bytes after them. The ratio
// is what the data layer and the writer add to that work.
#include "ComunBench.h"
#include "FicheroXMLBench.h"
#include "Razones.h"

#include "data/AccesoBD.h"
#include "data/clsConexion.h"
#include "data/esquema/CarpetaPrograma.h"
#include "interchange/CRC.h"
#include "interchange/HerramIU.h"
#include "interchange/clsCodComprobSolic.h"
#include "interchange/XML.h"
#include "util/Mensajes.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString EXP = QStringLiteral("101G1234567820260217");
const QString NIF = QStringLiteral("G12345678");
const int NumProgr = std::min(999, ComunBench::Escalado(50));
const int ProyPorProgr = std::clamp(ComunBench::Escalado(1000) / NumProgr, 1, 999);
// 10 files per side at 1×, fewer at larger sizes.
const int Iteraciones = std::max(2, int(10 / ComunBench::Escala()));

void Exec(sqlite3* h, const QString& sql)
{
    const QByteArray s = sql.toUtf8();
    if (sqlite3_exec(h, s.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("%s: %s", s.constData(), sqlite3_errmsg(h));
}

void Llena(sqlite3* h)
{
    Exec(h, QStringLiteral("BEGIN"));
    Exec(h, QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES ('%1', 'Asociación de prueba')").arg(NIF));
    Exec(h, QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) VALUES ('%1', '%2', '101', "
                           "'20260217', 1)")
                .arg(EXP, NIF));
    for (int j = 0; j < 10; ++j)
        Exec(h, QStringLiteral("INSERT INTO JUNTA (NIFENT, CARGO, NOM) VALUES ('%1', 'Vocal', 'Persona %2')").arg(NIF).arg(j));
    for (int p = 1; p <= NumProgr; ++p) {
        const QString base = QStringLiteral("'%1', '%2'").arg(EXP).arg(p, 3, 10, QLatin1Char('0'));
        Exec(h, QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODCOLECT, CODTIPPROGR, CODESTPA, DESCPROGR) "
                               "VALUES (%1, 'Programa de atención & apoyo', '01', '01', 0, 'Descripción larga del programa')")
                    .arg(base));
        for (int a = 1; a <= 3; ++a) {
            Exec(h, QStringLiteral("INSERT INTO ACTIVPROGR (CODEXP, CODPROGR, NOMACTIV, CODACTIV) VALUES (%1, 'Actividad', '000%2')")
                        .arg(base)
                        .arg(a));
            Exec(h, QStringLiteral("INSERT INTO ACTIVPROGR_PA (CODEXP, CODPROGR, CODACTIV, ANIOEJEC, NUMBENEF) "
                                   "VALUES (%1, '000%2', '2026', 10)")
                        .arg(base)
                        .arg(a));
            Exec(h, QStringLiteral("INSERT INTO DISTRIB (CODEXP, CODPROGR, CODCCAA, CODPROV, CODLOC, NIFENT, DESCENT, BENEF, "
                                   "CODDISTRIB) VALUES (%1, '01', '04', '001', '%2', 'Sede', 10, '000%3')")
                        .arg(base, NIF)
                        .arg(a));
            Exec(h, QStringLiteral("INSERT INTO DISTRIB_PA (CODEXP, CODPROGR, CODCA, CODPROV, CODLOC, NIFENT, ANIOEJEC, IMPTSOLIC, "
                                   "CODDISTRIB) VALUES (%1, '01', '04', '001', '%2', '2026', 1000.5, '000%3')")
                        .arg(base, NIF)
                        .arg(a));
        }
        Exec(h, QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, PERLKOVA, MANTKOVA) VALUES (%1, '2026', 4000, 5000)")
                    .arg(base));
        Exec(h, QStringLiteral("INSERT INTO BENEFPROGR_PA (CODEXP, CODPROGR, ANIOEJEC, NUMBENEF) VALUES (%1, '2026', 30)").arg(base));
        for (int q = 1; q <= ProyPorProgr; ++q) {
            const QString bq = base + QStringLiteral(", '%1'").arg(q, 3, 10, QLatin1Char('0'));
            Exec(h, QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY, DESCPROY) VALUES (%1, 'Proyecto', "
                                   "'Descripción del proyecto')")
                        .arg(bq));
            Exec(h, QStringLiteral("INSERT INTO PRESUPPROY (CODEXP, CODPROGR, CODPROY, ANIOEJEC, PERLKOVA, MANTKOVA) "
                                   "VALUES (%1, '2026', 200, 250)")
                        .arg(bq));
            Exec(h, QStringLiteral("INSERT INTO ACTIVPROY (CODEXP, CODPROGR, CODPROY, NOMACTIV, CODACTIV) VALUES (%1, 'Charla', '0001')")
                        .arg(bq));
            Exec(h, QStringLiteral("INSERT INTO ACTIVPROY_PA (CODEXP, CODPROGR, CODPROY, CODACTIV, ANIOEJEC, NUMBENEF) "
                                   "VALUES (%1, '0001', '2026', 3)")
                        .arg(bq));
            Exec(h, QStringLiteral("INSERT INTO BENEFPROY_PA (CODEXP, CODPROGR, CODPROY, ANIOEJEC, NUMBENEF) VALUES (%1, '2026', 3)")
                        .arg(bq));
            Exec(h, QStringLiteral("INSERT INTO LOCALIZ (CODEXP, CODPROGR, CODPROY, CODCCAA, CODPROV, CODLOC, NUMBENEF) "
                                   "VALUES (%1, '01', '04', '001', 3)")
                        .arg(bq));
        }
    }
    Exec(h, QStringLiteral("COMMIT"));
}

struct Entorno {
    Pruebas::CarpetaPrograma carpeta;
    Mensajes::GuionPrueba silencio;   // the outcome message is recorded, not shown
    Entorno()
    {
        if (!carpeta.Valida())
            qFatal("%s", qPrintable(carpeta.Error()));
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
        Llena(gConexion->ConexDB()->Handle());
    }
    QString Salida() const { return QDir(carpeta.Dir()).filePath(QStringLiteral("salida.xml")); }
};

Entorno& entorno()
{
    static Entorno e;
    return e;
}

// The statements of the baseline, translated and prepared once.
struct Crudo {
    struct Sentencia {
        ComunBench::Traduccion t;
        std::unique_ptr<ComunBench::Preparada> p;
        std::string tabla;   // in capitals, as the file names it
    };
    sqlite3* h;
    Sentencia colect, tipProgr, contador;
    std::vector<Sentencia> tablas;
    std::string version = XML::VersionAplicacion().toStdString();

    explicit Crudo(sqlite3* handle) : h(handle)
    {
        auto prepara = [this](const QString& sql, const QList<Variante>& valores = {}) {
            Sentencia s;
            s.t = ComunBench::Traducida(sql, valores, ComunBench::ValorDeLaCapa);
            s.p = std::make_unique<ComunBench::Preparada>(h, s.t);
            s.tabla = AccesoBD::TablaDeSQL(sql).toUpper().toStdString();
            return s;
        };
        // The texts of ConsultasNivel::ColectOK / TipProgrOK and clsCodComprobSolic::ValorDe.
        const QString vacios = QStringLiteral("SELECT COUNT(*) FROM progr WHERE codexp=? AND (TRIM(%1)='' OR %1 IS NULL)");
        colect = prepara(vacios.arg(QStringLiteral("codcolect")), {EXP});
        tipProgr = prepara(vacios.arg(QStringLiteral("codtipprogr")), {EXP});
        // The layer reads the counter with a recordset of its single table, which has the rowid
        // after its own columns (Motor's CreaRecordset): the same statement here.
        contador.t = ComunBench::Traducida(QStringLiteral("SELECT valor FROM config WHERE clave=?"),
                                           {clsCodComprobSolic::ClaveContador(EXP)}, ComunBench::ValorDeLaCapa);
        const qsizetype desde = contador.t.sql.indexOf(" FROM ");
        contador.t.sql = contador.t.sql.left(desde + 1) + ", _rowid_ " + contador.t.sql.mid(desde + 1);
        contador.p = std::make_unique<ComunBench::Preparada>(h, contador.t);
        for (const QString& s : Herram::SentenciasMinisterio(NIF, EXP))
            tablas.push_back(prepara(s));
    }
};

// Made by the baseline's first run; finalised before the connection closes.
std::unique_ptr<Crudo>& crudo()
{
    static std::unique_ptr<Crudo> c;
    return c;
}

// True when the count of the statement is 0 (no programme with the column empty).
bool SinVacios(Crudo::Sentencia& s)
{
    sqlite3_stmt* st = s.p->get();
    ComunBench::Enlaza(st, s.t.valores);
    const bool ok = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int64(st, 0) == 0;
    sqlite3_reset(st);
    return ok;
}

// One file of each side, in functions of their own for callgrind's --toggle-collect.
[[gnu::noipa]] bool GeneraMinisterio(Entorno& e)
{
    e.silencio->mostrados.clear();
    return Herram::GenFicMinisterio(NIF, EXP, e.Salida());
}
[[gnu::noipa]] bool GeneraCrudo(Crudo& c, const QByteArray& salida)
{
    if (!SinVacios(c.colect) || !SinVacios(c.tipProgr))
        return false;
    // The check code: the CRC-32 of the dossier's code followed by its counter (Null or no row:
    // nothing), both in ASCII.
    std::string codigo = EXP.toStdString();
    sqlite3_stmt* st = c.contador.p->get();
    ComunBench::Enlaza(st, c.contador.t.valores);
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
        codigo.append(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), size_t(sqlite3_column_bytes(st, 0)));
    sqlite3_reset(st);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", unsigned(CRC::CRC32(QByteArray::fromStdString(codigo))));

    FicheroXMLBench::Fichero f(salida.constData(), c.version, hex, "ES2KOVA");
    if (!f.Abierto())
        return false;
    for (Crudo::Sentencia& s : c.tablas) {
        sqlite3_stmt* t = s.p->get();
        ComunBench::Enlaza(t, s.t.valores);
        f.Tabla(s.tabla, t);
        sqlite3_reset(t);
    }
    return f.Cierra();
}

void BM_GenFicMinisterio(benchmark::State& st)
{
    Entorno& e = entorno();
    for (auto _ : st)
        if (!GeneraMinisterio(e))
            st.SkipWithError("no se generó el fichero");
}
BENCHMARK(BM_GenFicMinisterio)->Unit(benchmark::kMillisecond)->Iterations(ComunBench::Iteraciones(Iteraciones));

// Baseline: the same statements and the same bytes, by hand on the raw handle.
void BM_GenFicMinisterioCrudo(benchmark::State& st)
{
    Entorno& e = entorno();
    sqlite3* h = gConexion->ConexDB()->Handle();
    if (!crudo())
        crudo() = std::make_unique<Crudo>(h);
    Crudo& c = *crudo();
    const QString fichero = QDir(e.carpeta.Dir()).filePath(QStringLiteral("crudo.xml"));
    const QByteArray salida = QFile::encodeName(fichero);
    // Once, before the first runs: the layer's caches filled, as in its runs, then both sides
    // traced.
    static const bool trazado = [&] {
        GeneraMinisterio(e);
        ComunBench::MismasSentencias(h, "fichero del Ministerio", [&] { GeneraMinisterio(e); }, [&] { GeneraCrudo(c, salida); });
        return true;
    }();
    (void)trazado;
    for (auto _ : st)
        if (!GeneraCrudo(c, salida))
            st.SkipWithError("no se generó el fichero");
    // Only a fair pair when both sides wrote the same file.
    if (!GeneraMinisterio(e)) {
        st.SkipWithError("no se generó el fichero de la capa");
        return;
    }
    QFile a(e.Salida()), b(fichero);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
        st.SkipWithError("el bucle no escribe los mismos bytes que GenFicMinisterio");
}
BENCHMARK(BM_GenFicMinisterioCrudo)->Unit(benchmark::kMillisecond)->Iterations(ComunBench::Iteraciones(Iteraciones));

} // namespace

RAZON(BM_GenFicMinisterio, BM_GenFicMinisterioCrudo);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The dossier is made before any measurement, so that neither benchmark counts it.
    entorno();
    Razones::Ejecuta();
    benchmark::Shutdown();
    crudo().reset();
    gConexion.reset();
    return 0;
}
