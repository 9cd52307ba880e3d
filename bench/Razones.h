#pragma once
// The ratio of each benchmark to its baseline, printed after the runs. A program declares its
// pairs with RAZON(work, baseline) and runs through Razones::Ejecuta(); the usual report is
// written as Google Benchmark writes it (console, JSON…), and the ratios follow on the error
// stream, each the ratio of the medians of the per-iteration CPU times (on a shared machine
// the real time mostly measures the other processes), with the real-time ratio beside it. Run with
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
            const double t = r.cpu_accumulated_time / double(r.iterations);
            const double real = r.real_accumulated_time / double(r.iterations);
            if (r.run_type == Run::RT_Iteration) {
                tiempos_[r.run_name.function_name].push_back(t);
                reales_[r.run_name.function_name].push_back(real);
            } else if (r.aggregate_name == "median") {   // the runs themselves are not reported
                medianas_[r.run_name.function_name] = t;
                medianasReales_[r.run_name.function_name] = real;
            }
        }
        pantalla_->ReportRuns(runs);
    }
    void Finalize() override { pantalla_->Finalize(); }

    // The declared pairs whose two sides ran.
    void EscribeRazones() const
    {
        for (const Pareja& p : Parejas()) {
            const double obra = Tiempo(tiempos_, medianas_, p.obra);
            const double base = Tiempo(tiempos_, medianas_, p.base);
            const double obraReal = Tiempo(reales_, medianasReales_, p.obra);
            const double baseReal = Tiempo(reales_, medianasReales_, p.base);
            if (obra > 0 && base > 0)
                std::fprintf(stderr, "ratio %s / %s = %.3f CPU, %.3f real (medians of the runs)\n", p.obra.c_str(), p.base.c_str(),
                             obra / base, baseReal > 0 ? obraReal / baseReal : 0.0);
        }
    }

private:
    // The median time per iteration of the benchmark; 0 when it did not run.
    static double Tiempo(const std::map<std::string, std::vector<double>>& tiempos, const std::map<std::string, double>& medianas,
                         const std::string& nombre)
    {
        const auto it = tiempos.find(nombre);
        if (it != tiempos.end())
            return Mediana(it->second);
        const auto m = medianas.find(nombre);
        return m != medianas.end() ? m->second : 0;
    }
    static double Mediana(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    benchmark::BenchmarkReporter* pantalla_;
    std::map<std::string, std::vector<double>> tiempos_, reales_;
    std::map<std::string, double> medianas_, medianasReales_;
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
