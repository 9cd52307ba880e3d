// Formatting amounts in the Spanish pattern against the C library doing the same: snprintf with
// the thousands grouping ("%'.2f") under the Spanish numeric locale, which writes the same text
// ("1.234,57"), checked before the run on the values both sides format. Each measure is one
// amount: QUELMIRA_BENCH_ESCALA does not apply.
#include "Razones.h"

#include "util/Formatos.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

// The step between the values formatted: its last two decimals make every value's digits after
// the cents an even number of ten-thousandths, never a tie at the cent, where the formatter
// (half away from zero on the decimal digits) and printf (the binary value) would round apart.
constexpr double Paso = 1234.5672;

// The numeric locale of the baseline, set for its run and put back afterwards.
class LocaleNumerico {
public:
    LocaleNumerico() : anterior_(std::setlocale(LC_NUMERIC, nullptr)) { ok_ = std::setlocale(LC_NUMERIC, "es_ES.UTF-8") != nullptr; }
    ~LocaleNumerico() { std::setlocale(LC_NUMERIC, anterior_.c_str()); }
    bool Ok() const { return ok_; }

private:
    std::string anterior_;
    bool ok_ = false;
};

QString formatea(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%'.2f", v);
    return QString::fromLatin1(buf);
}

// Each side's formatting of one amount, in a function of its own (its cost per call under
// callgrind; the check before the run calls neither).
[[gnu::noipa]] QString ConSnprintf(double v) { return formatea(v); }
[[gnu::noipa]] QString ConFormatos(double v) { return Formatos::FormatoImporte(v); }

} // namespace

static void FormatoImporte(benchmark::State& estado)
{
    double v = 0.0;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(ConFormatos(v));
        v += Paso;
    }
}
BENCHMARK(FormatoImporte);

static void BaseSnprintf(benchmark::State& estado)
{
    const LocaleNumerico es;
    if (!es.Ok()) {
        estado.SkipWithError("el locale es_ES.UTF-8 no está generado");
        return;
    }
    // The same values give the same text on both sides (checked once).
    static const QString distinto = [] {
        double w = 0.0;
        for (int i = 0; i < 100000; ++i, w += Paso)
            if (formatea(w) != Formatos::FormatoImporte(w))
                return formatea(w) + QStringLiteral(" / ") + Formatos::FormatoImporte(w);
        return QString();
    }();
    if (!distinto.isEmpty()) {
        estado.SkipWithError(("textos distintos: " + distinto).toStdString().c_str());
        return;
    }
    double v = 0.0;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(ConSnprintf(v));
        v += Paso;
    }
}
BENCHMARK(BaseSnprintf);

RAZON(FormatoImporte, BaseSnprintf);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Razones::Ejecuta();
    benchmark::Shutdown();
    return 0;
}
