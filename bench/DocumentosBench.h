#pragma once
// What the document benches share: a program folder with the application's connection open,
// the context's hooks and the windows registered; the baseline that lays out an annex's HTML,
// already in a string, with Qt on pages of the body size the document window uses; and the
// program's main, which runs the pair (QUELMIRA_ITERACIONES=n fixes each side at n iterations,
// for counting instructions under callgrind).
#include "ComunBench.h"
#include "Razones.h"

#include "data/AccesoBD.h"
#include "data/clsConexion.h"
#include "data/esquema/CarpetaPrograma.h"
#include "documents/ImpresionListado.h"
#include "documents/clsListExt.h"
#include "shell/General.h"
#include "shell/IU.h"

#include <QApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <utility>

namespace DocumentosBench {

inline void Ejecuta(const QString& sql, const ListaVariantes& p = {})
{
    if (AccesoBD::EjecutaSQL(sql, p) != 0)
        qFatal("%s", qPrintable(sql));
}

struct Base {
    Pruebas::CarpetaPrograma carpeta;
    QString html;   // the HTML as generated
    QSizeF papel;   // A4 in the document's units
    ImpresionListado::ConfigPagina cfg;

    Base()
    {
        if (!carpeta.Valida())
            qFatal("%s", qPrintable(carpeta.Error()));
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
        IU::InstalaGanchosContexto();
        General::RegistraVentanas();
        const double dpi = ImpresionListado::DpiOrigen();
        papel = QSizeF(210 / 25.4 * dpi, 297 / 25.4 * dpi);
    }
    ~Base()
    {
        IU::CierraVentanas();
        if (gConexion)
            gConexion->Cerrar();
        gConexion.reset();
        clsListExt::LiberaComun();
    }
};

// One layout of the baseline: the HTML laid out by Qt alone on pages of the body size (a
// function of its own, for callgrind's --toggle-collect).
[[gnu::noipa]] inline int DisponeQt(const QString& html, const QSizeF& cuerpo)
{
    QTextDocument doc;
    doc.setHtml(html);
    doc.setPageSize(cuerpo);
    return doc.pageCount();
}

// Baseline: the same HTML from a string, laid out by Qt on pages of the same body size.
inline void DisposicionQt(benchmark::State& st, const Base& e)
{
    const QSizeF cuerpo = [&] {
        QTextDocument d;
        ImpresionListado::ComponePaginas(d, QString(), QString(), e.papel, e.cfg);
        return d.pageSize();
    }();
    int paginas = 0;
    for (auto _ : st) {
        paginas = DisponeQt(e.html, cuerpo);
        benchmark::DoNotOptimize(paginas);
    }
    st.counters["paginas"] = paginas;
}

// Registers the benchmarks (name, function) in that order, builds the environment E once and
// runs.
template <class E>
int Main(int argc, char** argv, E*& entorno, std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>> marcas)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = qEnvironmentVariableIntValue("QUELMIRA_ITERACIONES");
    for (const auto& [nombre, f] : marcas) {
        auto* b = benchmark::RegisterBenchmark(nombre, f);
        b->Unit(benchmark::kMillisecond);
        if (n > 0)
            b->Iterations(n);
    }
    benchmark::Initialize(&argc, argv);
    entorno = new E;
    Razones::Ejecuta();
    benchmark::Shutdown();
    delete entorno;
    entorno = nullptr;
    return 0;
}

// Registers the pair (ours, then the baseline), builds the environment E once and runs.
template <class E>
int Main(int argc, char** argv, E*& entorno, const char* nombre, void (*obra)(benchmark::State&), const char* nombreBase,
         void (*base)(benchmark::State&))
{
    return Main(argc, argv, entorno, {{nombre, obra}, {nombreBase, base}});
}

} // namespace DocumentosBench
