// Mass printing of a whole dossier of 10 programmes and 30 projects to one PDF: every annex
// generated from its windows, loaded read-only element by element, into the one document
// file, laid out on A4 pages and painted with each page's header and footer into a PDF;
// against Qt laying out the same HTML, already in a string, on pages of the same size.
#include "DocumentosBench.h"

#include "checks/Descuadres.h"
#include "context/clsDatSolic.h"
#include "controls/ctlElemsExp.h"
#include "documents/Listados.h"

#include <QElapsedTimer>
#include <QTreeWidgetItem>

namespace {

const QString NIF = QStringLiteral("G12345678");
const QString EXP = QStringLiteral("101G1234567820260217");
constexpr int NumProgr = 10;
constexpr int ProyPorProgr = 3;

using DocumentosBench::Ejecuta;

struct Entorno : DocumentosBench::Base {
    QList<clsElemExp> elems;
    QString pdf;

    Entorno()
    {
        Descuadres::InstalaPresentacion([](frmInfoDescuadres&) {});
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM, SIGLAS, NOMREPRES) VALUES (?, 'Asociación de Ayuda a Domicilio', 'AAD', "
                               "'Ana Pérez')"),
                {NIF});
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, CENTDIRECTCONV, NUMANIOSEJEC) "
                               "VALUES (?, ?, '101', '20260217', 'Convocatoria del IRPF 2026', 'Dirección General', 1)"),
                {EXP, NIF});
        for (int i = 1; i <= NumProgr; ++i) {
            const QString progr = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA, PRESTOT, NECSOC) VALUES (?, ?, ?, 0, ?, ?)"),
                    {EXP, progr, QStringLiteral("Programa de atención a personas mayores número %1").arg(i), double(1000 * i),
                     QStringLiteral("Necesidad social detectada en la comarca. ").repeated(5)});
            for (int j = 1; j <= ProyPorProgr; ++j)
                Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY, NIFENTEJEC, NOMENTEJEC) "
                                       "VALUES (?, ?, ?, ?, 'B12345678', 'Ejecutora')"),
                        {EXP, progr, QStringLiteral("%1").arg(j, 3, 10, QLatin1Char('0')), QStringLiteral("Proyecto %1").arg(j)});
        }
        clsDatSolic& oDat = DatSolic();
        oDat.NIFEnt(NIF);
        if (!oDat.EditExp(EXP, OPER_MODIF))
            qFatal("no se abre el expediente");
        oDat.NomFirma(QStringLiteral("Ana Pérez"));
        oDat.LocFirma(QStringLiteral("Alcalá de Henares"));
        oDat.FecFirma(QStringLiteral("05/03/2026"));
        oDat.PedidaFirma(true);
        oDat.TipoImpreso(4);
        Listados::ConfigPagImpresion();
        ctlElemsExp arbol;
        arbol.Cargar(NIF, oDat.CodConv(), oDat.FecBOEConv());
        arbol.Nodo(QStringLiteral("ROOT"))->setCheckState(0, Qt::Checked);
        elems = arbol.ElemsSel();
        if (elems.size() != 1 + NumProgr + NumProgr * ProyPorProgr)
            qFatal("elementos: %d", int(elems.size()));
        if (!Listados::GenListadoMasivo(elems))
            qFatal("sin listado");
        html = ImpresionListado::LeeHTML(clsListExt::RutaComun());
        pdf = carpeta.Dir() + QStringLiteral("/expediente.pdf");
        cfg = ImpresionListado::ConfigActual();
    }
};

Entorno*& entorno()
{
    static Entorno* e = nullptr;
    return e;
}

// Ours: every element's windows loaded read-only, its annex generated into the file, the file
// laid out and painted into the PDF.
void BM_Masiva(benchmark::State& st)
{
    Entorno& e = *entorno();
    int paginas = 0;
    double msGen = 0, msPdf = 0;
    QElapsedTimer t;
    for (auto _ : st) {
        t.start();
        Listados::GenListadoMasivo(e.elems);
        msGen += t.restart();
        paginas = ImpresionListado::GuardaPDF(clsListExt::RutaComun(), e.pdf);
        msPdf += t.elapsed();
        benchmark::DoNotOptimize(paginas);
    }
    if (paginas == 0)
        st.SkipWithError("no se ha escrito el PDF");
    st.counters["paginas"] = paginas;
    // Where the time goes: generating the annexes from their windows, and the PDF.
    st.counters["ms_generar"] = benchmark::Counter(msGen, benchmark::Counter::kAvgIterations);
    st.counters["ms_pdf"] = benchmark::Counter(msPdf, benchmark::Counter::kAvgIterations);
}

// Baseline: the same HTML laid out by Qt alone.
void BM_MasivaQt(benchmark::State& st) { DocumentosBench::DisposicionQt(st, *entorno()); }

RAZON(BM_Masiva, BM_MasivaQt);

} // namespace

// QUELMIRA_ITERACIONES=n: one side a run under callgrind (--benchmark_filter=^BM_Masiva/ or
// ^BM_MasivaQt/, the names then ending in "/iterations:n"; the function's inclusive cost is the side's).
int main(int argc, char** argv)
{
    return DocumentosBench::Main(argc, argv, entorno(), "BM_Masiva", BM_Masiva, "BM_MasivaQt", BM_MasivaQt);
}
