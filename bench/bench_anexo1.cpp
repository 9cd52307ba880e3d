// Annex I of a dossier with 30 programmes (times QUELMIRA_BENCH_ESCALA, at most 999): generated
// from its open window into the document file and laid out on A4 pages with room for the
// printed header and footer, against Qt laying out the same HTML, already in a string, on pages
// of the same size. The baseline is the layout alone: the ratio is what generating the annex
// from its window and reading its file add to laying it out.
#include "DocumentosBench.h"

#include "context/clsDatSolic.h"
#include "documents/Listados.h"

namespace {

const QString NIF = QStringLiteral("G12345678");
const QString EXP = QStringLiteral("101G1234567820260217");
const int NumProgr = std::min(999, ComunBench::Escalado(30));

using DocumentosBench::Ejecuta;

// The program folder with the dossier, the context on it and its Annex I window loaded.
struct Entorno : DocumentosBench::Base {
    Entorno()
    {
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
        cfg.margenSup = cfg.margenInf = 0.8;
    }
};

Entorno*& entorno()
{
    static Entorno* e = nullptr;
    return e;
}

// One run of ours: the generator reads the window, writes the file; the file is read and laid
// out.
[[gnu::noipa]] int AnexoI(const Entorno& e, const QString& fichero)
{
    Listados::GenAnexoI(clsListExt::POS_SOLO, true);
    QTextDocument doc;
    return ImpresionListado::ComponePaginas(doc, ImpresionListado::LeeHTML(fichero), fichero, e.papel, e.cfg);
}

void BM_AnexoI(benchmark::State& st)
{
    Entorno& e = *entorno();
    const QString fichero = clsListExt::RutaComun();
    int paginas = 0;
    for (auto _ : st) {
        paginas = AnexoI(e, fichero);
        benchmark::DoNotOptimize(paginas);
    }
    st.counters["paginas"] = paginas;
}

// Baseline: the same HTML laid out by Qt alone.
void BM_AnexoIQt(benchmark::State& st) { DocumentosBench::DisposicionQt(st, *entorno()); }

RAZON(BM_AnexoI, BM_AnexoIQt);

} // namespace

int main(int argc, char** argv)
{
    return DocumentosBench::Main(argc, argv, entorno(), "BM_AnexoI", BM_AnexoI, "BM_AnexoIQt", BM_AnexoIQt);
}
