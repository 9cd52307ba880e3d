// Loading a code-description selector with every locality of the delivered lookup table
// (about 8,000 rows: what a list without a province filter holds) and with the localities of
// one province (what choosing a province reloads), against a baseline that runs the same
// SELECT through a raw prepared SQLCipher statement on the same connection and keeps the
// same (code, description) pairs.
#include "controls/ctlCodDesc.h"
#include "data/clsConexion.h"
#include "data/esquema/CarpetaPrograma.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QApplication>
#include <QList>
#include <QPair>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const char* const TODAS = "SELECT CODLOC, DESCLOC FROM LOC";
const char* const PROVINCIA = "SELECT CODLOC, DESCLOC FROM LOC WHERE CODPROV=? ORDER BY DESCLOC";

struct Entorno {
    Entorno()
    {
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
    }
    ~Entorno()
    {
        gConexion->Cerrar();
        gConexion.reset();
    }
    Pruebas::CarpetaPrograma carpeta;
};

Entorno& entorno()
{
    static Entorno e;
    return e;
}

void Selector(benchmark::State& st, const char* sql, bool conProvincia)
{
    entorno();
    ctlCodDesc c;
    c.setPrimeraFilaVacia(false);
    c.setSQL(QString::fromLatin1(sql));
    for (auto _ : st) {
        if (conProvincia)
            c.Parametros() << Variante(QStringLiteral("28"));
        c.Cargar();
        benchmark::DoNotOptimize(c.Entradas().size());
    }
    st.counters["filas"] = double(c.Entradas().size());
}

void Crudo(benchmark::State& st, const char* sql, bool conProvincia)
{
    entorno();
    sqlite3* h = gConexion->ConexDB()->Handle();
    qsizetype n = 0;
    for (auto _ : st) {
        QList<QPair<QString, QString>> filas;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &s, nullptr);
        if (conProvincia)
            sqlite3_bind_text(s, 1, "28", -1, SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW) {
            filas.append({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))),
                          QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)))});
        }
        sqlite3_finalize(s);
        n = filas.size();
        benchmark::DoNotOptimize(n);
    }
    st.counters["filas"] = double(n);
}

} // namespace

BENCHMARK_CAPTURE(Selector, todas_las_localidades, TODAS, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Crudo, todas_las_localidades, TODAS, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Selector, localidades_de_una_provincia, PROVINCIA, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Crudo, localidades_de_una_provincia, PROVINCIA, true)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
