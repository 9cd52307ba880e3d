/*
 * Lays an HTML file out on the pages of a printer or a PDF writer and draws each page's header and
 * footer around it. ConfigActual reads the page set-up from the settings, and partes turns it and
 * the paper size into the font, the body rectangle and the header and footer bands. ComponePaginas
 * paginates a QTextDocument to the body size, and Pinta paints one body slice per page between the
 * two bands. CabecerasPaginas picks each page's header, and PartesLinea splits a line into its
 * left, centre and right texts. Imprime and GuardaPDF feed Pinta with the file's HTML and the
 * current set-up.
 */
#include "documents/ImpresionListado.h"

#include "documents/Listados.h"

#include "controls/AmbConv.h"
#include "data/Registry.h"
#include "util/Mensajes.h"
#include "util/Rutas.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTime>
#include <QUrl>

namespace ImpresionListado {

namespace {

const double MARGEN_LATERAL = 0.75;

double margen(const Variante& v, double omision)
{
    bool ok = false;
    // Only the trimmed text is parsed, so a number stored as text or as a value reads the same.
    const double d = v.aTexto().trimmed().toDouble(&ok); // the set-up writes "0.800000"
    // Values outside 0 to under 5 inches fall back to the default: "7" or "-1" gives omision,
    // "0.800000" gives 0.8.
    return ok && d >= 0 && d < 5 ? d : omision;
}

QString texto(const Variante& v, const QString& omision) { return v.esTexto() ? v.texto() : omision; }

// Dots per inch of the units QTextDocument lays out in without a device of its own.
double dpiOrigen()
{
    // Without a screen, 96 dots per inch is assumed.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        return s->logicalDotsPerInchY();
    return 96;
}

} // namespace

ConfigPagina ConfigActual()
{
    const quint32 raiz = Registry::HKEY_CURRENT_USER;
    const QString clave = Listados::CLAVE_CONFIG_PAG;
    ConfigPagina c;
    c.cabecera = texto(Registry::LeeValorReg(raiz, clave, QStringLiteral("header")), Listados::CABECERA_ESTANDAR);
    c.pie = texto(Registry::LeeValorReg(raiz, clave, QStringLiteral("footer")), Listados::PIE_ESTANDAR);
    c.margenSup = margen(Registry::LeeValorReg(raiz, clave, QStringLiteral("margin_top")), 0.75);
    c.margenInf = margen(Registry::LeeValorReg(raiz, clave, QStringLiteral("margin_bottom")), 0.75);
    return c;
}

QStringList PartesLinea(const QString& sLinea, int iPag, int iNumPags, const QString& sTitulo, const QString& sURL)
{
    // Text accumulates in the last part, and each "&b" opens a new one.
    QStringList partes{QString()};
    for (qsizetype i = 0; i < sLinea.size(); ++i) {
        const QChar c = sLinea.at(i);
        // A trailing '&' has no code after it and is kept as plain text.
        if (c != QLatin1Char('&') || i + 1 >= sLinea.size()) {
            partes.last() += c;
            continue;
        }
        const QChar k = sLinea.at(++i);
        switch (k.unicode()) {
        case 'b': partes.append(QString()); break;
        case 'p': partes.last() += QString::number(iPag); break;
        case 'P': partes.last() += QString::number(iNumPags); break;
        case 'w': partes.last() += sTitulo; break;
        case 'u': partes.last() += sURL; break;
        case 'd': partes.last() += QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); break;
        case 'D': partes.last() += QLocale(QLocale::Spanish, QLocale::Spain).toString(QDate::currentDate(), QLocale::LongFormat); break;
        case 't':
        case 'T': partes.last() += QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); break;
        case '&': partes.last() += QLatin1Char('&'); break;
        // Unknown codes are kept as typed, so "&x" stays "&x".
        default: partes.last() += c; partes.last() += k; break;
        }
    }
    // One part at the left; two at the left and the right; three at the left, centre, right.
    if (partes.size() == 1)
        return {partes[0], QString(), QString()};
    if (partes.size() == 2)
        return {partes[0], QString(), partes[1]};
    // Extra parts are folded into the third: "a&bb&bc&bd" gives "a", "b", "cd".
    while (partes.size() > 3) {
        partes[2] += partes.last();
        partes.removeLast();
    }
    return partes;
}

namespace {

// The page's parts, in the document's units.
struct Partes {
    // Arial at 8 points, sized in pixels of the source DPI: at 96 dpi, 96*8/72 rounds to 11.
    QFont letra;
    // One text line's height; each band above and below the body is two of these.
    double linea = 0;
    QRectF cuerpo;
    QRectF cabecera;
    QRectF pie;
};

Partes partes(const QSizeF& papel, const ConfigPagina& cfg)
{
    const double origen = DpiOrigen();
    Partes r;
    r.letra = QFont(QStringLiteral("Arial"));
    // Pixel size keeps the font in the document's units, whatever device is painted later.
    r.letra.setPixelSize(qRound(origen * 8 / 72)); // 8 points
    r.linea = QFontMetricsF(r.letra).height();
    const double izq = MARGEN_LATERAL * origen;
    const double sup = cfg.margenSup * origen;
    const double inf = cfg.margenInf * origen;
    const double banda = r.linea * 2;
    // The body starts one band below the top margin and leaves one band above the bottom margin.
    // On an 816-wide paper at 96 dpi the side margins are 72 each, giving a body 672 wide.
    r.cuerpo = QRectF(izq, sup + banda, papel.width() - 2 * izq, papel.height() - sup - inf - 2 * banda);
    r.cabecera = QRectF(izq, sup, r.cuerpo.width(), r.linea);
    // The footer's single line sits just above the bottom margin, inside the lower band.
    r.pie = QRectF(izq, papel.height() - inf - r.linea, r.cuerpo.width(), r.linea);
    return r;
}

} // namespace

double DpiOrigen() { return dpiOrigen(); }

QStringList CabecerasPaginas(const QTextDocument& doc, int iNumPags, const QString& sCabecera)
{
    QStringList r;
    r.reserve(iNumPags);
    for (int i = 0; i < iNumPags; ++i)
        r.append(sCabecera);
    // Header texts are the default until an anchor is found, and stay so if the document has no
    // page height or layout.
    const double alto = doc.pageSize().height();
    QAbstractTextDocumentLayout* lay = doc.documentLayout();
    if (alto <= 0 || !lay)
        return r;
    // The anchors in document order: each one's header holds from its page on.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || !f.charFormat().isAnchor())
                continue;
            for (const QString& n : f.charFormat().anchorNames()) {
                if (!n.startsWith(ANCLA_CABECERA))
                    continue;
                // The page is the block's top divided by the page height. A block at 2500 on
                // 1000-high pages lands on page 2 (the third).
                const int pag = int(lay->blockBoundingRect(b).top() / alto);
                const QString cab = n.mid(ANCLA_CABECERA.size());
                // Later anchors overwrite the pages from theirs on, so each page keeps the last
                // anchor begun on or before it.
                for (int i = qMax(0, pag); i < iNumPags; ++i)
                    r[i] = cab;
            }
        }
    }
    return r;
}

int ComponePaginas(QTextDocument& doc, const QString& sHtml, const QString& sURL, const QSizeF& papel, const ConfigPagina& cfg)
{
    // Text with "://" is taken as a URL; anything else is a local path made absolute, so relative
    // images resolve against the file's folder.
    const QUrl base = sURL.contains(QLatin1String("://")) ? QUrl(sURL) : QUrl::fromLocalFile(QFileInfo(sURL).absoluteFilePath());
    doc.setBaseUrl(base);
    doc.setHtml(sHtml);
    const Partes pp = partes(papel, cfg);
    // Below 50 units either way the body is unusable: 0 pages, and the page size is left unset.
    if (pp.cuerpo.width() < 50 || pp.cuerpo.height() < 50)
        return 0;
    doc.setPageSize(pp.cuerpo.size());
    return doc.pageCount();
}

int Pinta(const QString& sHtml, const QString& sURL, QPagedPaintDevice& disp, const ConfigPagina& cfg)
{
    // Everything is laid out in the document's own units and scaled onto the device.
    const double escala = disp.logicalDpiY() / dpiOrigen();
    const QSizeF papel(disp.width() / escala, disp.height() / escala);
    QTextDocument doc;
    const int paginas = ComponePaginas(doc, sHtml, sURL, papel, cfg);
    if (paginas == 0)
        return 0;
    const QString titulo = doc.metaInformation(QTextDocument::DocumentTitle);
    const Partes pp = partes(papel, cfg);
    const QRectF& cuerpo = pp.cuerpo;

    QPainter p;
    if (!p.begin(&disp))
        return 0;
    // From here all drawing uses document units, like partes and the layout.
    p.scale(escala, escala);
    auto pintaLinea = [&](const QString& sLinea, const QRectF& r, int iPag) {
        const QStringList texto = PartesLinea(sLinea, iPag, paginas, titulo, sURL);
        p.setFont(pp.letra);
        p.setPen(Qt::black);
        // The three texts share one rectangle and differ only in alignment; empty parts draw
        // nothing.
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, texto.at(0));
        p.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, texto.at(1));
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, texto.at(2));
    };
    const QStringList cabeceras = CabecerasPaginas(doc, paginas, cfg.cabecera);
    for (int i = 0; i < paginas; ++i) {
        // A failed new page ends the painter and reports nothing painted.
        if (i > 0 && !disp.newPage()) {
            p.end();
            return 0;
        }
        pintaLinea(cabeceras.at(i), pp.cabecera, i + 1);
        p.save();
        // Shifting up by i body heights brings the document's slice for page i into the body
        // rectangle.
        p.translate(cuerpo.left(), cuerpo.top() - i * cuerpo.height());
        const QRectF vista(0, i * cuerpo.height(), cuerpo.width(), cuerpo.height());
        // The clip is in document coordinates after the translation, so lines of neighbouring
        // pages are cut off at the body's edges.
        p.setClipRect(vista);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = vista;
        // Text is forced to black, whatever the application's palette.
        ctx.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&p, ctx);
        // The restore drops the translation and clip before the footer is drawn in page
        // coordinates.
        p.restore();
        pintaLinea(cfg.pie, pp.pie, i + 1);
    }
    // A painter that fails to finish reports 0 pages even if all were drawn.
    return p.end() ? paginas : 0;
}

QString LeeHTML(const QString& sFichero)
{
    QFile f(sFichero);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // The whole file is read as UTF-8; an unopenable file yields an empty string.
    return QString::fromUtf8(f.readAll());
}

int Imprime(const QString& sFichero, QPrinter& impresora)
{
    // Full-page mode makes the device cover the whole sheet, so only partes' margins apply.
    impresora.setFullPage(true);
    return Pinta(LeeHTML(sFichero), sFichero, impresora, ConfigActual());
}

QString PideFicheroPDF(const QString& sNombreInicial)
{
    Mensajes::PeticionFichero p;
    p.titulo = QStringLiteral("Guardar como PDF");
    p.carpetaInicial = Rutas::DirRaizUsuario();
    p.nombreInicial = sNombreInicial;
    p.filtro = QStringLiteral("Documentos PDF (*.pdf)|*.pdf");
    QString destino = Mensajes::Actual().GuardarFichero(p);
    if (destino.isEmpty())
        return QString();
    // The extension check ignores case, so "Informe.PDF" is kept as is.
    if (!destino.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        destino += QStringLiteral(".pdf");
    // An existing file is replaced only on an explicit Yes; the default button is the second one,
    // No.
    if (QFileInfo::exists(destino)
        && AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("El fichero ") + destino
                                              + QStringLiteral(" ya existe.\r\n\r\n¿Desea reemplazarlo?")),
                              Mensajes::YesNo | Mensajes::Question | Mensajes::DefaultButton2)
               != Mensajes::Yes)
        return QString();
    return destino;
}

int GuardaPDF(const QString& sFichero, const QString& sPDF, QString* sError)
{
    // QSaveFile writes aside and replaces the target only on commit, so a failure leaves any old
    // file intact.
    QSaveFile f(sPDF);
    if (!f.open(QIODevice::WriteOnly)) {
        if (sError)
            *sError = f.errorString();
        return 0;
    }
    int paginas = 0;
    {
        // The writer lives in this block, so it is gone before the file is committed or cancelled.
        QPdfWriter pdf(&f);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // Zero margins with 600 dpi: the whole A4 sheet is the device, and Pinta scales by 600
        // over the source DPI.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(600);
        pdf.setTitle(QFileInfo(sFichero).fileName());
        pdf.setCreator(QStringLiteral("Quelmira"));
        paginas = Pinta(LeeHTML(sFichero), sFichero, pdf, ConfigActual());
    }
    if (paginas == 0) {
        // Nothing was painted, so the partial output is discarded, not committed.
        f.cancelWriting();
        if (sError)
            *sError = QStringLiteral("no se ha podido componer el documento");
        return 0;
    }
    if (!f.commit()) {
        if (sError)
            *sError = f.errorString();
        return 0;
    }
    return paginas;
}

} // namespace ImpresionListado
