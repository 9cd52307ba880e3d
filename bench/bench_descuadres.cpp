// The cross-checks of one dossier with 50 multi-year programmes (three years) and 1,000
// projects, against a baseline that runs the same statements through raw prepared SQLCipher
// statements on the same file and adds up the same columns (no sentences are written there).
#include "ComunBench.h"

#include "checks/Descuadres.h"
#include "data/AccesoBD.h"
#include "data/clsConexion.h"
#include "data/esquema/CarpetaPrograma.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

const char* const EXP = "101G1234567820250301";
// 50 programmes (1,000 projects), times QUELMIRA_BENCH_ESCALA. A programme's code has three
// characters: past 999 programmes the projects grow instead (at 100×, 999 of 100 projects).
const int NumProgr = std::min(999, ComunBench::Escalado(50));
const int ProyPorProgr = std::clamp(ComunBench::Escalado(1000) / NumProgr, 1, 999);
constexpr int NumAnios = 3;

void Exec(sqlite3* h, const char* sql)
{
    if (sqlite3_exec(h, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(h));
}

// Runs one statement with values given as text (%-free) through a fresh prepared statement.
void Inserta(sqlite3* h, const QString& sql)
{
    const QByteArray s = sql.toUtf8();
    Exec(h, s.constData());
}

// A dossier whose sections mostly agree: every tenth project has a personnel mismatch in its
// last year, every fifth programme asks the places for one euro more in its second year.
void Llena(sqlite3* h)
{
    Exec(h, "BEGIN");
    Inserta(h, QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) VALUES ('%1', "
                              "'G12345678', '101', '20250301', %2)")
                   .arg(QLatin1String(EXP))
                   .arg(NumAnios));
    for (int p = 1; p <= NumProgr; ++p) {
        const QString cp = QStringLiteral("%1").arg(p, 3, 10, QLatin1Char('0'));
        const QString base = QStringLiteral("'%1', '%2'").arg(QLatin1String(EXP), cp);
        Inserta(h, QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA) VALUES (%1, 'P', 1)").arg(base));
        for (int l = 1; l <= 2; ++l)
            Inserta(h, QStringLiteral("INSERT INTO DISTRIB (CODEXP, CODPROGR, CODCCAA, CODPROV, CODLOC, NIFENT, BENEF, "
                                      "CODDISTRIB) VALUES (%1, '01', '04', '00%2', 'G1', 30, '000%2')")
                           .arg(base)
                           .arg(l));
        for (int a = 0; a < NumAnios; ++a) {
            const QString anio = QString::number(2025 + a);
            Inserta(h, QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, PERLKOVA, PERLOTRAS, PERLPROP, "
                                      "MANTKOVA, DIETKOVA, INMKOVA, OBRASKOVA, PROFALKOVA, IRPFKOVA) VALUES (%1, '%2', "
                                      "4000, 0, 0, 5000, 200, 300, 0, 500, 100)")
                           .arg(base, anio));
            for (int l = 1; l <= 2; ++l)
                Inserta(h, QStringLiteral("INSERT INTO DISTRIB_PA (CODEXP, CODPROGR, CODCA, CODPROV, CODLOC, NIFENT, "
                                          "ANIOEJEC, IMPTSOLIC, CODDISTRIB) VALUES (%1, '01', '04', '00%2', 'G1', '%3', "
                                          "%4, '000%2')")
                               .arg(base)
                               .arg(l)
                               .arg(anio)
                               .arg(l == 1 && a == 1 && p % 5 == 0 ? 5001 : 5000));
            Inserta(h, QStringLiteral("INSERT INTO BENEFPROGR_PA (CODEXP, CODPROGR, ANIOEJEC, NUMBENEF) VALUES (%1, '%2', 20)")
                           .arg(base, anio));
            for (int s = 1; s <= 2; ++s)
                Inserta(h, QStringLiteral("INSERT INTO PROFALPROGR_PA (CODEXP, CODPROGR, CODPROFAL, ANIOEJEC, RETRIB, SS) "
                                          "VALUES (%1, '000%2', '%3', 1500, 500)")
                               .arg(base)
                               .arg(s)
                               .arg(anio));
        }
        for (int q = 1; q <= ProyPorProgr; ++q) {
            const int nq = (p - 1) * ProyPorProgr + q;
            const QString cq = QStringLiteral("%1").arg(q, 3, 10, QLatin1Char('0'));
            Inserta(h, QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY) VALUES (%1, '%2', 'Q')")
                           .arg(base, cq));
            for (int a = 0; a < NumAnios; ++a) {
                const QString anio = QString::number(2025 + a);
                Inserta(h, QStringLiteral("INSERT INTO PRESUPPROY (CODEXP, CODPROGR, CODPROY, ANIOEJEC, PERLKOVA, "
                                          "PERLOTRASSUBV, PERLPROPIA) VALUES (%1, '%2', '%3', 200, 0, 0)")
                               .arg(base, cq, anio));
                for (int s = 1; s <= 2; ++s)
                    Inserta(h, QStringLiteral("INSERT INTO PROFALPROY_PA (CODEXP, CODPROGR, CODPROY, CODPROFAL, ANIOEJEC, "
                                              "RETRIB, SS) VALUES (%1, '%2', '000%3', '%4', %5, 0)")
                                   .arg(base, cq)
                                   .arg(s)
                                   .arg(anio)
                                   .arg(s == 1 && a == NumAnios - 1 && nq % 10 == 0 ? 101 : 100));
            }
        }
    }
    Exec(h, "COMMIT");
}

struct Entorno {
    Pruebas::CarpetaPrograma carpeta;
    Entorno()
    {
        if (!carpeta.Valida())
            qFatal("%s", qPrintable(carpeta.Error()));
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
        Llena(Handle());
    }
    sqlite3* Handle() { return gConexion->ConexDB()->Handle(); }
};

Entorno& entorno()
{
    static Entorno e;
    return e;
}

// The statements of the checks, as the engine hands them to SQLite, each run once per check
// with the dossier code bound; every numeric column read and added up.
const char* const CONSULTAS[] = {
    "SELECT codprogr, codestpa FROM progr WHERE codexp=? ORDER BY codprogr",
    "SELECT fecboeconv, numaniosejec FROM exp WHERE codexp=?",
    "SELECT codprogr, SUM(benef) FROM distrib WHERE codexp=? GROUP BY codprogr",
    "SELECT codprogr, SUM(numbenef) FROM benefprogr_pa WHERE codexp=? GROUP BY codprogr",
    "SELECT codprogr, anioejec, SUM(imptsolic) FROM distrib_pa WHERE codexp=? GROUP BY codprogr, anioejec",
    "SELECT codprogr, anioejec, SUM(retrib + ss) FROM profalprogr_pa WHERE codexp=? GROUP BY codprogr, anioejec",
    "SELECT codprogr, anioejec, dietkova, perlkova + mantkova + dietkova + inmkova + obraskova + profalkova + irpfkova, "
    "perlkova + mantkova + dietkova + inmkova + obraskova + profalkova, perlkova + perlotras + perlprop FROM presup "
    "WHERE codexp=?",
    "SELECT codprogr, codproy FROM proy WHERE codexp=? ORDER BY codprogr, codproy",
    "SELECT codprogr, codproy, anioejec, perlkova + perlotrassubv + perlpropia FROM presupproy WHERE codexp=?",
    "SELECT codprogr, codproy, anioejec, SUM(retrib + ss) FROM profalproy_pa WHERE codexp=? GROUP BY codprogr, codproy, "
    "anioejec",
};

// One check of each side, in functions of their own so that callgrind can count them alone.
[[gnu::noinline]] bool Comprueba() { return Descuadres::HayDescuadres(QString::fromLatin1(EXP), true); }

[[gnu::noinline]] double ConsultasCrudas(sqlite3* h, const QList<ComunBench::Traduccion>& sentencias)
{
    double suma = 0;
    for (const ComunBench::Traduccion& t : sentencias) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, t.sql.constData(), int(t.sql.size()), &s, nullptr) != SQLITE_OK)
            qFatal("%s", sqlite3_errmsg(h));
        ComunBench::Enlaza(s, t.valores);
        while (sqlite3_step(s) == SQLITE_ROW) {
            const int n = sqlite3_column_count(s);
            for (int i = 0; i < n; ++i) {
                if (sqlite3_column_type(s, i) == SQLITE_TEXT)
                    suma += sqlite3_column_bytes(s, i);
                else
                    suma += sqlite3_column_double(s, i);
            }
        }
        sqlite3_finalize(s);
    }
    return suma;
}

} // namespace

static void BM_Descuadres(benchmark::State& st)
{
    entorno();
    bool hay = false;
    for (auto _ : st) {
        hay = Comprueba();
        benchmark::DoNotOptimize(hay);
    }
    if (!hay)
        st.SkipWithError("no se encontraron los descuadres sembrados");
    st.counters["frases"] = Descuadres::TxtDescuadres().count(QStringLiteral("\r\n\r\n"));
}
BENCHMARK(BM_Descuadres)->Unit(benchmark::kMillisecond);

// Raw: each statement as the data layer translates it (the same text collation, the same
// plan), prepared, bound, stepped to the end with its columns read, finalised.
static void BM_DescuadresConsultasCrudas(benchmark::State& st)
{
    sqlite3* h = entorno().Handle();
    QList<ComunBench::Traduccion> sentencias;
    for (const char* sql : CONSULTAS)
        sentencias << ComunBench::Traducida(QString::fromLatin1(sql), {Variante(QString::fromLatin1(EXP))});
    for (auto _ : st)
        benchmark::DoNotOptimize(ConsultasCrudas(h, sentencias));
}
BENCHMARK(BM_DescuadresConsultasCrudas)->Unit(benchmark::kMillisecond);

RAZON(BM_Descuadres, BM_DescuadresConsultasCrudas);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Razones::Ejecuta();
    benchmark::Shutdown();
    gConexion.reset();
    return 0;
}
