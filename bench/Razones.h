#pragma once
// The ratio of each benchmark to its baseline, printed after the runs. A program declares its
// pairs with RAZON(work, baseline) and runs through Razones::Ejecuta(); the usual report is
// written as Google Benchmark writes it (console, JSON…), and the ratios follow on the error
// stream, each the ratio of the medians of the per-iteration real times. Run with
// --benchmark_repetitions=N --benchmark_enable_random_interleaving=true for pairs measured
// side by side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Razones {

struct Pareja {
    std::string obra;
    std::string base;
};

inline std::vector<Pareja>& Parejas()
{
    static std::vector<Pareja> p;
    return p;
}

struct Registro {
    Registro(const char* obra, const char* base) { Parejas().push_back({obra, base}); }
};

// Passes everything to the display reporter chosen by the flags and keeps the real time per
// iteration of every run, by benchmark function.
class Informe : public benchmark::BenchmarkReporter {
public:
    explicit Informe(benchmark::BenchmarkReporter* pantalla) : pantalla_(pantalla) {}

    bool ReportContext(const Context& contexto) override { return pantalla_->ReportContext(contexto); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred || r.iterations <= 0)
                continue;
            const double t = r.real_accumulated_time / double(r.iterations);
            if (r.run_type == Run::RT_Iteration)
                tiempos_[r.run_name.function_name].push_back(t);
            else if (r.aggregate_name == "median")   // the runs themselves are not reported
                medianas_[r.run_name.function_name] = t;
        }
        pantalla_->ReportRuns(runs);
    }
    void Finalize() override { pantalla_->Finalize(); }

    // The declared pairs whose two sides ran.
    void EscribeRazones() const
    {
        for (const Pareja& p : Parejas()) {
            const double obra = Tiempo(p.obra);
            const double base = Tiempo(p.base);
            if (obra > 0 && base > 0)
                std::fprintf(stderr, "ratio %s / %s = %.3f (medians of the runs)\n", p.obra.c_str(), p.base.c_str(), obra / base);
        }
    }

private:
    // The median real time per iteration of the benchmark; 0 when it did not run.
    double Tiempo(const std::string& nombre) const
    {
        const auto it = tiempos_.find(nombre);
        if (it != tiempos_.end())
            return Mediana(it->second);
        const auto m = medianas_.find(nombre);
        return m != medianas_.end() ? m->second : 0;
    }
    static double Mediana(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    benchmark::BenchmarkReporter* pantalla_;
    std::map<std::string, std::vector<double>> tiempos_;
    std::map<std::string, double> medianas_;
};

// Runs the benchmarks the flags select and prints the ratios of the declared pairs.
inline void Ejecuta()
{
    Informe informe(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&informe);
    informe.EscribeRazones();
}

} // namespace Razones

#define RAZON_CONCAT2(a, b) a##b
#define RAZON_CONCAT(a, b) RAZON_CONCAT2(a, b)
// Declares that work is measured against baseline (both benchmark function names).
#define RAZON(obra, base) static const Razones::Registro RAZON_CONCAT(razon_, __LINE__)(#obra, #base)
