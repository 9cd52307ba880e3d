// Annex I of a dossier with 30 programmes: generated from its open window into the document
// file and laid out on A4 pages with room for the printed header and footer, against Qt
// laying out the same HTML, already in a string, on pages of the same size.
#include "Razones.h"

#include "context/clsDatSolic.h"
#include "data/AccesoBD.h"
#include "data/clsConexion.h"
#include "data/esquema/CarpetaPrograma.h"
#include "documents/ImpresionListado.h"
#include "documents/Listados.h"
#include "documents/clsListExt.h"
#include "shell/General.h"
#include "shell/IU.h"

#include <QApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

const QString NIF = QStringLiteral("G12345678");
const QString EXP = QStringLiteral("101G1234567820260217");
constexpr int NumProgr = 30;

void Ejecuta(const QString& sql, const ListaVariantes& p = {})
{
    if (AccesoBD::EjecutaSQL(sql, p) != 0)
        qFatal("%s", qPrintable(sql));
}

// The program folder with the dossier, the context on it and its Annex I window loaded.
struct Entorno {
    Pruebas::CarpetaPrograma carpeta;
    QString html;   // the annex's HTML as generated
    QSizeF papel;   // A4 in the document's units
    ImpresionListado::ConfigPagina cfg;

    Entorno()
    {
        if (!carpeta.Valida())
            qFatal("%s", qPrintable(carpeta.Error()));
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
        IU::InstalaGanchosContexto();
        General::RegistraVentanas();
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM, SIGLAS, NOMREPRES, DNIREPRES, CARGOREPRES, TEL, FAX) VALUES "
                               "(?, 'Asociación de Ayuda a Domicilio', 'AAD', 'Ana Pérez', '12345678Z', 'Presidenta', '912345678', "
                               "'917654321')"),
                {NIF});
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, CENTDIRECTCONV, NUMANIOSEJEC) "
                               "VALUES (?, ?, '101', '20260217', 'Convocatoria del IRPF 2026', 'Dirección General', 1)"),
                {EXP, NIF});
        for (int i = 1; i <= NumProgr; ++i)
            Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA, PRESTOT) VALUES (?, ?, ?, 0, ?)"),
                    {EXP, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
                     QStringLiteral("Programa de atención a personas mayores número %1").arg(i), double(1000 * i)});
        clsDatSolic& oDat = DatSolic();
        oDat.NIFEnt(NIF);
        if (!oDat.EditExp(EXP, OPER_MODIF))
            qFatal("no se abre el expediente");
        oDat.NomFirma(QStringLiteral("Ana Pérez"));
        oDat.LocFirma(QStringLiteral("Alcalá de Henares"));
        oDat.FecFirma(QStringLiteral("05/03/2026"));
        if (!IU::CargaVentana(QStringLiteral("frmAnx1")))
            qFatal("sin frmAnx1");
        if (!Listados::GenAnexoI(clsListExt::POS_SOLO, true))
            qFatal("sin anexo");
        html = ImpresionListado::LeeHTML(clsListExt::RutaComun());
        const double dpi = ImpresionListado::DpiOrigen();
        papel = QSizeF(210 / 25.4 * dpi, 297 / 25.4 * dpi);
        cfg.margenSup = cfg.margenInf = 0.8;
    }
    ~Entorno()
    {
        IU::CierraVentanas();
        if (gConexion)
            gConexion->Cerrar();
        gConexion.reset();
        clsListExt::LiberaComun();
    }
};

Entorno*& entorno()
{
    static Entorno* e = nullptr;
    return e;
}

// Ours: the generator reads the window, writes the file; the file is read and laid out.
void BM_AnexoI(benchmark::State& st)
{
    Entorno& e = *entorno();
    const QString fichero = clsListExt::RutaComun();
    int paginas = 0;
    for (auto _ : st) {
        Listados::GenAnexoI(clsListExt::POS_SOLO, true);
        QTextDocument doc;
        paginas = ImpresionListado::ComponePaginas(doc, ImpresionListado::LeeHTML(fichero), fichero, e.papel, e.cfg);
        benchmark::DoNotOptimize(paginas);
    }
    st.counters["paginas"] = paginas;
}

// Baseline: the same HTML from a string, laid out by Qt on pages of the same body size.
void BM_AnexoIQt(benchmark::State& st)
{
    Entorno& e = *entorno();
    const QSizeF cuerpo = [&] {
        QTextDocument d;
        ImpresionListado::ComponePaginas(d, QString(), QString(), e.papel, e.cfg);
        return d.pageSize();
    }();
    int paginas = 0;
    for (auto _ : st) {
        QTextDocument doc;
        doc.setHtml(e.html);
        doc.setPageSize(cuerpo);
        paginas = doc.pageCount();
        benchmark::DoNotOptimize(paginas);
    }
    st.counters["paginas"] = paginas;
}

RAZON(BM_AnexoI, BM_AnexoIQt);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QUELMIRA_ITERACIONES=n runs each side exactly n iterations (for counting instructions
    // under callgrind with --toggle-collect on the two functions).
    const int n = qEnvironmentVariableIntValue("QUELMIRA_ITERACIONES");
    for (auto* b : {benchmark::RegisterBenchmark("BM_AnexoI", BM_AnexoI), benchmark::RegisterBenchmark("BM_AnexoIQt", BM_AnexoIQt)}) {
        b->Unit(benchmark::kMillisecond);
        if (n > 0)
            b->Iterations(n);
    }
    benchmark::Initialize(&argc, argv);
    entorno() = new Entorno;
    Razones::Ejecuta();
    benchmark::Shutdown();
    delete entorno();
    return 0;
}
