// Formatting amounts in the Spanish pattern against a plain snprintf of the same values.
#include "util/Formatos.h"

#include <benchmark/benchmark.h>

#include <cstdio>

static void FormatoImporte(benchmark::State& estado)
{
    double v = 0.0;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(Formatos::FormatoImporte(v));
        v += 1234.567;
    }
}
BENCHMARK(FormatoImporte);

static void BaseSnprintf(benchmark::State& estado)
{
    double v = 0.0;
    char buf[64];
    for (auto _ : estado) {
        std::snprintf(buf, sizeof buf, "%.2f", v);
        benchmark::DoNotOptimize(QString::fromLatin1(buf));
        v += 1234.567;
    }
}
BENCHMARK(BaseSnprintf);

BENCHMARK_MAIN();
