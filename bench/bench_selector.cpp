// Loading a code-description selector with every locality of the delivered lookup table
// (about 8,000 rows: what a list without a province filter holds; QUELMIRA_BENCH_ESCALA
// multiplies them) and with the localities of
// one province (what choosing a province reloads), against a baseline doing the same work by
// hand: the statement as the data layer translates it (same collation, same plan) through a
// raw prepared SQLCipher statement on the same connection, its (code, description) pairs put
// into the same list model shown by a drop-down with no current row, as the selector does.
#include "controls/ModeloCodDesc.h"
#include "controls/ctlCodDesc.h"
#include "data/clsConexion.h"
#include "data/esquema/CarpetaPrograma.h"
#include "ComunBench.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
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
        // QUELMIRA_BENCH_ESCALA=F (whole): the delivered localities F times over, each copy's
        // descriptions marked with its number.
        sqlite3* h = gConexion->ConexDB()->Handle();
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, "SELECT MAX(rowid) FROM LOC", -1, &s, nullptr);
        sqlite3_step(s);
        const QByteArray ultima = QByteArray::number(sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        for (int k = 1; k < int(ComunBench::Escala() + 0.5); ++k) {
            const QByteArray sql = "INSERT INTO LOC (CODPROV, CODLOC, DESCLOC) SELECT CODPROV, CODLOC, DESCLOC || ' " + QByteArray::number(k)
                                   + "' FROM LOC WHERE rowid <= " + ultima;
            sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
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

// One load of each side, in functions of their own so that callgrind can count them alone (one
// instance for each list).
template <bool conProvincia> [[gnu::noipa]] void CargaSelector(ctlCodDesc& c)
{
    if (conProvincia)
        c.Parametros() << Variante(QStringLiteral("28"));
    c.Cargar();
}

// The raw statement is prepared once and kept, as the data layer keeps its own.
template <bool conProvincia> [[gnu::noipa]] void CargaCruda(sqlite3_stmt* s, const ComunBench::Traduccion& t, QComboBox& lista, ModeloCodDesc& modelo)
{
    QList<QPair<QString, QString>> filas;
    ComunBench::Enlaza(s, t.valores);
    while (sqlite3_step(s) == SQLITE_ROW) {
        filas.append({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0)),
                      QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), sqlite3_column_bytes(s, 1))});
    }
    sqlite3_reset(s);
    modelo.Pon(std::move(filas));
    lista.setCurrentIndex(-1);
}

void Selector(benchmark::State& st, const char* sql, bool conProvincia)
{
    entorno();
    ctlCodDesc c;
    c.setPrimeraFilaVacia(false);
    c.setSQL(QString::fromLatin1(sql));
    for (auto _ : st) {
        conProvincia ? CargaSelector<true>(c) : CargaSelector<false>(c);
        benchmark::DoNotOptimize(c.Entradas().size());
    }
    st.counters["filas"] = double(c.Entradas().size());
}

void Crudo(benchmark::State& st, const char* sql, bool conProvincia)
{
    entorno();
    sqlite3* h = gConexion->ConexDB()->Handle();
    QList<Variante> valores;
    if (conProvincia)
        valores << Variante(QStringLiteral("28"));
    const ComunBench::Traduccion t = ComunBench::Traducida(QString::fromLatin1(sql), valores, ComunBench::ValorDeLaCapa);
    QComboBox lista;
    auto* modelo = new ModeloCodDesc(&lista);
    lista.setModel(modelo);
    ComunBench::Preparada p(h, t);
    for (auto _ : st) {
        conProvincia ? CargaCruda<true>(p.get(), t, lista, *modelo) : CargaCruda<false>(p.get(), t, lista, *modelo);
        benchmark::DoNotOptimize(lista.count());
    }
    st.counters["filas"] = double(lista.count());
}

} // namespace

BENCHMARK_CAPTURE(Selector, todas_las_localidades, TODAS, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Crudo, todas_las_localidades, TODAS, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Selector, localidades_de_una_provincia, PROVINCIA, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Crudo, localidades_de_una_provincia, PROVINCIA, true)->Unit(benchmark::kMillisecond);
RAZON(Selector/todas_las_localidades, Crudo/todas_las_localidades);
RAZON(Selector/localidades_de_una_provincia, Crudo/localidades_de_una_provincia);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Razones::Ejecuta();
    benchmark::Shutdown();
    return 0;
}
