// Mass printing of a whole dossier of 10 programmes and 30 projects (times QUELMIRA_BENCH_ESCALA,
// at most 999 programmes) to one PDF. Two pairs:
//   - BM_Masiva against BM_MasivaCrudo, the whole job. Ours: Listados::GenListadoMasivo (the
//     mismatch check, then per element its windows loaded read-only through the shell's hook and
//     its annexes generated from them through clsListExt into the one document file: Annexes I
//     and II for the dossier, III per programme, IV per project), then that file written as the
//     PDF by ImpresionListado::GuardaPDF. The baseline: the same mismatch check and notices, per
//     element the same windows loaded through the same hooks with the same context set and the
//     same deferred deletes, then each annex written by plain code from those widgets into one
//     byte buffer (AnexoICrudo.h, AnexosCrudos.h, with the plain writer HTMLCrudo.h): the controls'
//     texts read straight from the widgets, the fixed texts worked out once beforehand in the
//     call's vocabulary, the managing unit and the call's year read with the layer's statements
//     prepared once, the same page header anchors and document positions; the buffer written once
//     to the same file with a plain QFile, then that file painted into the PDF as BM_MasivaQt
//     does. Before the runs the program stops unless both sides run the same statements (each as
//     many times), write the same bytes and make PDFs of the same pages.
//   - BM_MasivaPDF against BM_MasivaQt, the PDF alone: the same generated file written as the PDF
//     by GuardaPDF, and by Qt alone (reading the file, laying it out on pages of the same body size
//     and painting it, with the same header and footer texts on each page, into a PDF written by a
//     QPdfWriter with the same settings: A4, no margins, 600 dpi, title, creator, through a
//     QSaveFile). The header and footer texts are worked out once beforehand (the same ones
//     GuardaPDF paints): the baseline only paints them.
// The counters say where the CPU time goes on both sides of the whole job: ms_cargar (the windows'
// loading, with the deletion of the element before's; the same work on both sides), ms_generar
// (the rest of the generation: the check, the annexes, the file) and ms_pdf.
#include "AnexoICrudo.h"
#include "AnexosCrudos.h"
#include "DocumentosBench.h"
#include "HTMLCrudo.h"

#include "checks/Descuadres.h"
#include "context/Consolidacion.h"
#include "context/clsDatSolic.h"
#include "controls/ctlElemsExp.h"
#include "documents/Listados.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <QTreeWidgetItem>

#include <ctime>

namespace {

const QString NIF = QStringLiteral("G12345678");
const QString EXP = QStringLiteral("101G1234567820260217");
const int NumProgr = std::min(999, ComunBench::Escalado(10));
constexpr int ProyPorProgr = 3;

using DocumentosBench::Ejecuta;

// The CPU milliseconds of this thread so far (on a shared machine the clock on the wall mostly
// measures the other processes).
double MsCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The CPU milliseconds spent loading windows, on either side: the read-only loading of a level with
// the deletion of the windows it closed, and every window asked for by name (loaded then when the
// level did not load it).
double& msCarga()
{
    static double ms = 0;
    return ms;
}

// Both sides load through the shell's hooks: they are timed, and the windows the level's loading
// closed are deleted inside the timing (the mass printing deletes them right after the hook).
void CronometraCarga()
{
    Listados::Ganchos& g = Listados::ganchos();
    g.cargaNivelSoloLectura = [nivel = g.cargaNivelSoloLectura](int iNivel, const QString& sTexto, qint16 iProgreso) {
        const double t = MsCpu();
        nivel(iNivel, sTexto, iProgreso);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        msCarga() += MsCpu() - t;
    };
    g.cargaVentana = [ventana = g.cargaVentana](const QString& sNombre) {
        const double t = MsCpu();
        QWidget* w = ventana(sNombre);
        msCarga() += MsCpu() - t;
        return w;
    };
}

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
        CronometraCarga();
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

// --- The raw side of the whole job -------------------------------------------------------------

// What the raw side works out once, before the runs: the fixed texts in the call's vocabulary, the
// statements it reads the managing unit and the call's years with, and the page headers' parts.
struct Crudo {
    AnexosCrudos::Fijos fijos{gConexion->ConexDB()->Handle()};
    std::unique_ptr<AnexoICrudo::Fijos> fijosI;   // made once Annex I's window is loaded
    QString exp[2];   // "&bExp. ___/yy", final and draft
    QString progr;    // "&bProgr. - "
    qsizetype bytes = 0;   // the size of the last buffer, reserved for the next

    Crudo()
    {
        const QString& cod = DatSolic().CodExp();
        const QString yy = cod.size() >= 6 ? cod.mid(cod.size() - 6, 2) : QString();
        exp[0] = QStringLiteral("&bExp. _______________/") + yy;
        exp[1] = exp[0] + Listados::Lectura::tx(" (Borrador)");
        progr = Listados::Lectura::tx("&bProgr. - ");
    }
};

// The context's programme (and project) for one element, put back on leaving: as the mass
// printing sets it before loading the element's windows.
class EnContexto {
public:
    explicit EnContexto(const clsElemExp& e) : estPA_(DatSolic().EstPA())
    {
        clsDatSolic& oDat = DatSolic();
        oDat.CodProgr(e.CodProgr);
        if (e.TipoElem == clsElemExp::ELEM_PROY)
            oDat.CodProy(e.CodProy);
        oDat.EstPA(Consolidacion::EstPAProgr(oDat.CodExp(), e.CodProgr));
    }
    ~EnContexto()
    {
        clsDatSolic& oDat = DatSolic();
        oDat.CodProy(QString());
        oDat.CodProgr(QString());
        oDat.EstPA(estPA_);
    }
    EnContexto(const EnContexto&) = delete;
    EnContexto& operator=(const EnContexto&) = delete;

private:
    int estPA_;
};

// Every chosen element's annexes, from its windows loaded read-only, into one buffer.
QByteArray GeneraCrudo(const QList<clsElemExp>& elems, Crudo& c)
{
    clsDatSolic& oDat = DatSolic();
    Listados::Ganchos& g = Listados::ganchos();
    // The same check and notices as the mass printing.
    bool definitivo = true;
    if (Descuadres::HayDescuadres(oDat.CodExp(), true)) {
        Descuadres::MostrarDescuadres(
            QStringLiteral("Se va a generar el listado masivo en modo borrador porque existen los siguientes descuadres:"));
        definitivo = false;
    }
    g.muestraAviso(QStringLiteral("Generando listado masivo..."), -1);
    const QString& exp = c.exp[definitivo ? 0 : 1];

    int nDocs = 0;
    for (const clsElemExp& e : elems)
        nDocs += e.TipoElem == clsElemExp::ELEM_EXP ? 2 : 1;
    QByteArray b;
    b.reserve(c.bytes);
    int d = 0;
    // The position of the next document in the file.
    auto posicion = [&] {
        const int i = d++;
        return nDocs == 1 ? HTMLCrudo::POS_SOLO : i == 0 ? HTMLCrudo::POS_PRIMERO : i == nDocs - 1 ? HTMLCrudo::POS_ULTIMO
                                                                                                    : HTMLCrudo::POS_INTERMEDIO;
    };
    // One document of Annexes II to IV: the file's head before the first, the header block with
    // the page header's anchor, the annex (a page break after it unless it is the last) and the
    // tail after the last.
    auto documento = [&](const QString& cabPag, const QString& opcIni, auto&& anexo) {
        const int pos = posicion();
        if (HTMLCrudo::ConCabeza(pos))
            HTMLCrudo::Cabeza(b);
        const QStringView codConv = QStringView(oDat.CodExp()).left(3);
        HTMLCrudo::Bloque(b, c.fijosI->rutaLogo, HTMLCrudo::Ministerio(codConv), c.fijosI->Unidad(codConv), opcIni, cabPag);
        anexo(b, c.fijos, definitivo, pos == HTMLCrudo::POS_PRIMERO || pos == HTMLCrudo::POS_INTERMEDIO);
        if (HTMLCrudo::ConCola(pos))
            HTMLCrudo::Cola(b);
    };
    const int n = int(elems.size());
    for (int k = 1; k <= n; ++k) {
        const clsElemExp& e = elems.at(k - 1);
        const auto progreso = qint16(qRound(k * 100.0 / n));
        switch (e.TipoElem) {
        case clsElemExp::ELEM_EXP: {
            g.cargaNivelSoloLectura(0, QStringLiteral("Generando anexo I..."), progreso);
            const QString cab = exp + QStringLiteral("&b");
            AnexoICrudo::Escribe(b, *c.fijosI, AnexosCrudos::Ventana("frmAnx1"), posicion(), definitivo, cab);
            g.muestraAviso(QStringLiteral("Generando anexo II..."), progreso);
            documento(cab, QString(), AnexosCrudos::AnexoII);
            break;
        }
        case clsElemExp::ELEM_PROGR: {
            EnContexto enContexto(e);
            g.cargaNivelSoloLectura(1, QStringLiteral("Generando anexo III del programa ") + oDat.NomProgr() + QStringLiteral("..."),
                                    progreso);
            documento(exp + c.progr + oDat.CodProgr(), QString(), AnexosCrudos::AnexoIII);
            break;
        }
        case clsElemExp::ELEM_PROY: {
            EnContexto enContexto(e);
            g.cargaNivelSoloLectura(2, QStringLiteral("Generando anexo IV del proyecto ") + oDat.NomProy() + QStringLiteral("..."),
                                    progreso);
            documento(exp + c.progr + oDat.CodProgr() + QStringLiteral(" Proy. - ") + oDat.CodProy(),
                      QStringLiteral("Programa ") + oDat.CodProgr(), AnexosCrudos::AnexoIV);
            break;
        }
        default: posicion(); break;
        }
    }
    g.ocultaAviso();
    c.bytes = b.size();
    return b;
}

// The buffer written once to the file.
bool EscribeCrudo(const QString& fichero, const QByteArray& b)
{
    QFile f(fichero);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok = f.write(b) == b.size();
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}

// The CPU milliseconds of each part of the whole job, added up over the runs.
struct Partes {
    double cargar = 0, generar = 0, pdf = 0;

    void Cuenta(benchmark::State& st) const
    {
        st.counters["ms_cargar"] = benchmark::Counter(cargar, benchmark::Counter::kAvgIterations);
        st.counters["ms_generar"] = benchmark::Counter(generar, benchmark::Counter::kAvgIterations);
        st.counters["ms_pdf"] = benchmark::Counter(pdf, benchmark::Counter::kAvgIterations);
    }
};

// One run of ours: every element's windows loaded read-only and its annex generated into the
// file, then the file written as the PDF.
[[gnu::noipa]] int Masiva(const Entorno& e, Partes& p)
{
    double t = MsCpu();
    const double carga = msCarga();
    Listados::GenListadoMasivo(e.elems);
    const double cargar = msCarga() - carga;
    p.cargar += cargar;
    p.generar += MsCpu() - t - cargar;
    t = MsCpu();
    const int paginas = ImpresionListado::GuardaPDF(clsListExt::RutaComun(), e.pdf);
    p.pdf += MsCpu() - t;
    return paginas;
}

// One run of the raw side: the same windows loaded, the annexes written by plain code into one
// buffer, the buffer written once to the same file, and the file painted into the PDF as the
// baseline of the PDF alone does.
[[gnu::noipa]] int MasivaCruda(const Entorno& e, Crudo& c, const Paginas& pp, const QString& sPdf, Partes& p)
{
    double t = MsCpu();
    const double carga = msCarga();
    const QString fichero = clsListExt::RutaComun();
    if (!EscribeCrudo(fichero, GeneraCrudo(e.elems, c)))
        return 0;
    const double cargar = msCarga() - carga;
    p.cargar += cargar;
    p.generar += MsCpu() - t - cargar;
    t = MsCpu();
    const int paginas = PdfQt(fichero, sPdf, pp);
    p.pdf += MsCpu() - t;
    return paginas;
}

// One PDF of ours from the generated file.
[[gnu::noipa]] int MasivaPDF(const Entorno& e) { return ImpresionListado::GuardaPDF(clsListExt::RutaComun(), e.pdf); }

// The header and footer texts of the generated file's pages, worked out once.
const Paginas& paginasFichero()
{
    static const Paginas pp(clsListExt::RutaComun());
    return pp;
}

// The environment with the raw side's texts worked out, checked before the runs: the raw bytes
// must be ours byte for byte, and both PDFs must have the same pages.
struct Preparado : Entorno {
    Crudo crudo;

    Preparado()
    {
        const QString fichero = clsListExt::RutaComun();
        sqlite3* h = gConexion->ConexDB()->Handle();
        // Annex I's constants read its window's grid titles.
        QWidget* anexoI = IU::CargaVentana(QStringLiteral("frmAnx1"));
        if (!anexoI)
            qFatal("sin frmAnx1");
        crudo.fijosI = std::make_unique<AnexoICrudo::Fijos>(anexoI, h);
        // A first raw run works out the grids' titles. Then both sides must run the same
        // statements, each as many times (ours reads a document's managing unit when it writes
        // the document, after reading its body, the raw side before), and write the same bytes.
        GeneraCrudo(elems, crudo);
        QByteArray bruto;
        auto ordenadas = [h](const std::function<void()>& f) {
            QList<QByteArray> l = ComunBench::Sentencias(h, f);
            l.removeIf([](const QByteArray& s) { return s.startsWith("PRAGMA "); });
            std::sort(l.begin(), l.end());
            return l;
        };
        const QList<QByteArray> nuestras = ordenadas([&] { Listados::GenListadoMasivo(elems); });
        const QList<QByteArray> crudas = ordenadas([&] { bruto = GeneraCrudo(elems, crudo); });
        if (nuestras != crudas || nuestras.isEmpty()) {
            qsizetype i = 0;
            while (i < nuestras.size() && i < crudas.size() && nuestras.at(i) == crudas.at(i))
                ++i;
            qFatal("los dos lados no ejecutan las mismas sentencias (%lld nuestras, %lld crudas); la primera distinta:\n  nuestra: %s\n  "
                   "cruda:   %s",
                   static_cast<long long>(nuestras.size()), static_cast<long long>(crudas.size()), nuestras.value(i).constData(),
                   crudas.value(i).constData());
        }
        const QByteArray nuestro = [&] {
            QFile f(fichero);
            if (!f.open(QIODevice::ReadOnly))
                qFatal("no se lee %s", qPrintable(fichero));
            return f.readAll();
        }();
        if (bruto != nuestro) {
            qsizetype i = 0;
            while (i < bruto.size() && i < nuestro.size() && bruto.at(i) == nuestro.at(i))
                ++i;
            const qsizetype desde = std::max<qsizetype>(0, i - 160);
            qFatal("el HTML crudo difiere del nuestro en el byte %lld (%lld bytes nuestros, %lld crudos)\n--- nuestro:\n%s\n--- "
                   "crudo:\n%s",
                   static_cast<long long>(i), static_cast<long long>(nuestro.size()), static_cast<long long>(bruto.size()),
                   nuestro.mid(desde, 320).constData(), bruto.mid(desde, 320).constData());
        }
        const int pagsNuestras = ImpresionListado::GuardaPDF(fichero, pdf);
        if (!EscribeCrudo(fichero, bruto))
            qFatal("no se escribe %s", qPrintable(fichero));
        const int pagsCrudas = PdfQt(fichero, carpeta.Dir() + QStringLiteral("/crudo.pdf"), paginasFichero());
        if (pagsNuestras == 0 || pagsNuestras != pagsCrudas)
            qFatal("páginas: %d nuestras, %d crudas", pagsNuestras, pagsCrudas);
    }
};

Preparado*& entorno()
{
    static Preparado* e = nullptr;
    return e;
}

void BM_Masiva(benchmark::State& st)
{
    Entorno& e = *entorno();
    int paginas = 0;
    Partes p;
    for (auto _ : st) {
        paginas = Masiva(e, p);
        benchmark::DoNotOptimize(paginas);
    }
    if (paginas == 0)
        st.SkipWithError("no se ha escrito el PDF");
    st.counters["paginas"] = paginas;
    p.Cuenta(st);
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

// Baseline of the whole job: the same windows loaded, the annexes written by plain code, the PDF
// painted by Qt alone.
void BM_MasivaCrudo(benchmark::State& st)
{
    Preparado& e = *entorno();
    Crudo& c = e.crudo;
    const Paginas& pp = paginasFichero();
    const QString sPdf = e.carpeta.Dir() + QStringLiteral("/crudo.pdf");
    int paginas = 0;
    Partes p;
    for (auto _ : st) {
        paginas = MasivaCruda(e, c, pp, sPdf, p);
        benchmark::DoNotOptimize(paginas);
    }
    if (paginas == 0 || paginas != pp.cabeceras.size())
        st.SkipWithError("no se ha escrito el PDF entero");
    st.counters["paginas"] = paginas;
    st.counters["bytes_pdf"] = double(QFileInfo(sPdf).size());
    p.Cuenta(st);
}

// Baseline of the PDF alone: the same HTML file written as a PDF by Qt alone.
void BM_MasivaQt(benchmark::State& st)
{
    Entorno& e = *entorno();
    const Paginas& pp = paginasFichero();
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

RAZON(BM_Masiva, BM_MasivaCrudo);
RAZON(BM_MasivaPDF, BM_MasivaQt);

} // namespace

// QUELMIRA_ITERACIONES=n fixes every side at n iterations.
int main(int argc, char** argv)
{
    return DocumentosBench::Main(argc, argv, entorno(),
                                 {{"BM_Masiva", BM_Masiva},
                                  {"BM_MasivaCrudo", BM_MasivaCrudo},
                                  {"BM_MasivaPDF", BM_MasivaPDF},
                                  {"BM_MasivaQt", BM_MasivaQt}});
}
