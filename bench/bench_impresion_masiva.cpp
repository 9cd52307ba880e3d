// Mass printing of a whole dossier of 10 programmes and 30 projects (times QUELMIRA_BENCH_ESCALA,
// at most 999 programmes) to one PDF. Two pairs, with one baseline: Qt alone reading the same
// HTML file, laying it out on pages of the same body size and painting it, with the same header
// and footer texts on each page, into a PDF written by a QPdfWriter with the same settings
// (A4, no margins, 600 dpi, title, creator) through a QSaveFile:
//   - BM_Masiva: every annex generated from its windows, loaded read-only element by element,
//     into the one document file, then that file written as the PDF; the ratio is what the
//     generation adds to the PDF's floor;
//   - BM_MasivaPDF: the same file written as the PDF (ImpresionListado::GuardaPDF), the same work
//     as the baseline.
// The baseline's header and footer texts are worked out once beforehand (the same ones GuardaPDF
// paints): it only paints them.
#include "DocumentosBench.h"

#include "checks/Descuadres.h"
#include "context/clsDatSolic.h"
#include "controls/ctlElemsExp.h"
#include "documents/Listados.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <QTreeWidgetItem>

namespace {

const QString NIF = QStringLiteral("G12345678");
const QString EXP = QStringLiteral("101G1234567820260217");
const int NumProgr = std::min(999, ComunBench::Escalado(10));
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

// The PDF writer's settings, as GuardaPDF sets them.
void Ajusta(QPdfWriter& pdf, const QString& fichero)
{
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(600);
    pdf.setTitle(QFileInfo(fichero).fileName());
    pdf.setCreator(QStringLiteral("Quelmira"));
}

// What the baseline paints besides the body: the page's parts (in the document's units) and
// the three texts of each page's header and footer.
struct Paginas {
    double escala = 1;
    QSizeF papel;
    QRectF cuerpo, cabecera, pie;
    QFont letra;
    QList<QStringList> cabeceras, pies;

    explicit Paginas(const QString& fichero)
    {
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&b);
        Ajusta(pdf, fichero);
        escala = pdf.logicalDpiY() / ImpresionListado::DpiOrigen();
        papel = QSizeF(pdf.width() / escala, pdf.height() / escala);
        const ImpresionListado::ConfigPagina cfg = ImpresionListado::ConfigActual();
        const QString html = ImpresionListado::LeeHTML(fichero);
        QTextDocument doc;
        const int n = ImpresionListado::ComponePaginas(doc, html, fichero, papel, cfg);
        // The parts from the body the layout left: side margins alike, two lines above and below.
        const QSizeF c = doc.pageSize();
        const double origen = ImpresionListado::DpiOrigen();
        const double izq = (papel.width() - c.width()) / 2, sup = cfg.margenSup * origen, inf = cfg.margenInf * origen;
        const double linea = (papel.height() - sup - inf - c.height()) / 4;
        cuerpo = QRectF(izq, sup + 2 * linea, c.width(), c.height());
        cabecera = QRectF(izq, sup, c.width(), linea);
        pie = QRectF(izq, papel.height() - inf - linea, c.width(), linea);
        letra = QFont(QStringLiteral("Arial"));
        letra.setPixelSize(qRound(origen * 8 / 72));
        const QString titulo = doc.metaInformation(QTextDocument::DocumentTitle);
        const QStringList cab = ImpresionListado::CabecerasPaginas(doc, n, cfg.cabecera);
        for (int i = 0; i < n; ++i) {
            cabeceras << ImpresionListado::PartesLinea(cab.at(i), i + 1, n, titulo, fichero);
            pies << ImpresionListado::PartesLinea(cfg.pie, i + 1, n, titulo, fichero);
        }
    }
};

// The three texts of a header or footer line.
void PintaLinea(QPainter& p, const Paginas& pp, const QStringList& t, const QRectF& r)
{
    p.setFont(pp.letra);
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, t.at(0));
    p.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, t.at(1));
    p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, t.at(2));
}

// One run of the baseline: the file read, laid out by Qt and painted page by page into the PDF.
[[gnu::noipa]] int PdfQt(const QString& fichero, const QString& sPdf, const Paginas& pp)
{
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QString html = QString::fromUtf8(f.readAll());
    QSaveFile destino(sPdf);
    if (!destino.open(QIODevice::WriteOnly))
        return 0;
    int paginas = 0;
    {
        QPdfWriter pdf(&destino);
        Ajusta(pdf, fichero);
        QTextDocument doc;
        doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(fichero).absoluteFilePath()));
        doc.setHtml(html);
        doc.setPageSize(pp.cuerpo.size());
        paginas = doc.pageCount();
        QPainter p(&pdf);
        p.scale(pp.escala, pp.escala);
        const double alto = pp.cuerpo.height();
        for (int i = 0; i < paginas && i < pp.cabeceras.size(); ++i) {
            if (i > 0)
                pdf.newPage();
            PintaLinea(p, pp, pp.cabeceras.at(i), pp.cabecera);
            p.save();
            p.translate(pp.cuerpo.left(), pp.cuerpo.top() - i * alto);
            const QRectF vista(0, i * alto, pp.cuerpo.width(), alto);
            p.setClipRect(vista);
            QAbstractTextDocumentLayout::PaintContext ctx;
            ctx.clip = vista;
            ctx.palette.setColor(QPalette::Text, Qt::black);
            doc.documentLayout()->draw(&p, ctx);
            p.restore();
            PintaLinea(p, pp, pp.pies.at(i), pp.pie);
        }
    }
    return destino.commit() ? paginas : 0;
}

// One run of ours: every element's windows loaded read-only and its annex generated into the
// file, then the file written as the PDF; the milliseconds of each part are added up.
[[gnu::noipa]] int Masiva(const Entorno& e, double& msGen, double& msPdf)
{
    QElapsedTimer t;
    t.start();
    Listados::GenListadoMasivo(e.elems);
    msGen += double(t.nsecsElapsed()) / 1e6;
    t.restart();
    const int paginas = ImpresionListado::GuardaPDF(clsListExt::RutaComun(), e.pdf);
    msPdf += double(t.nsecsElapsed()) / 1e6;
    return paginas;
}

// One PDF of ours from the generated file.
[[gnu::noipa]] int MasivaPDF(const Entorno& e) { return ImpresionListado::GuardaPDF(clsListExt::RutaComun(), e.pdf); }

void BM_Masiva(benchmark::State& st)
{
    Entorno& e = *entorno();
    int paginas = 0;
    double msGen = 0, msPdf = 0;
    for (auto _ : st) {
        paginas = Masiva(e, msGen, msPdf);
        benchmark::DoNotOptimize(paginas);
    }
    if (paginas == 0)
        st.SkipWithError("no se ha escrito el PDF");
    st.counters["paginas"] = paginas;
    // Where the time goes: generating the annexes from their windows, and the PDF.
    st.counters["ms_generar"] = benchmark::Counter(msGen, benchmark::Counter::kAvgIterations);
    st.counters["ms_pdf"] = benchmark::Counter(msPdf, benchmark::Counter::kAvgIterations);
}

void BM_MasivaPDF(benchmark::State& st)
{
    Entorno& e = *entorno();
    int paginas = 0;
    for (auto _ : st) {
        paginas = MasivaPDF(e);
        benchmark::DoNotOptimize(paginas);
    }
    if (paginas == 0)
        st.SkipWithError("no se ha escrito el PDF");
    st.counters["paginas"] = paginas;
    st.counters["bytes_pdf"] = double(QFileInfo(e.pdf).size());
}

// Baseline: the same HTML file written as a PDF by Qt alone.
void BM_MasivaQt(benchmark::State& st)
{
    Entorno& e = *entorno();
    static const Paginas pp(clsListExt::RutaComun());
    const QString sPdf = e.carpeta.Dir() + QStringLiteral("/qt.pdf");
    int paginas = 0;
    for (auto _ : st) {
        paginas = PdfQt(clsListExt::RutaComun(), sPdf, pp);
        benchmark::DoNotOptimize(paginas);
    }
    if (paginas == 0 || paginas != pp.cabeceras.size())
        st.SkipWithError("no se ha escrito el PDF entero");
    st.counters["paginas"] = paginas;
    st.counters["bytes_pdf"] = double(QFileInfo(sPdf).size());
}

RAZON(BM_Masiva, BM_MasivaQt);
RAZON(BM_MasivaPDF, BM_MasivaQt);

} // namespace

// QUELMIRA_ITERACIONES=n fixes every side at n iterations.
int main(int argc, char** argv)
{
    return DocumentosBench::Main(argc, argv, entorno(),
                                 {{"BM_Masiva", BM_Masiva}, {"BM_MasivaPDF", BM_MasivaPDF}, {"BM_MasivaQt", BM_MasivaQt}});
}
