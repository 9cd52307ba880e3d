/*
 * Collects a document's elements in order and writes them as one HTML file. The Inserta methods
 * append clsElemList entries, titles, paragraphs, cell rows and page breaks, and grids are
 * unrolled into one emphasised title row plus one boxed row per data row. TextoHTML renders the
 * list: the head and style sheet only for a sole or first document, then a header block, the
 * elements, and the closing tags only for a sole or last one. Documents generated one after
 * another with POS_PRIMERO, POS_INTERMEDIO and POS_ULTIMO therefore form a single page, because
 * GenFic truncates the file for the first and appends for the rest. The common file sits in a
 * temporary folder held in a static and freed by LiberaComun or LiberaComunSi.
 */
#include "documents/clsListExt.h"

#include "documents/ImpresionListado.h"
#include "documents/Listados.h"

#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "controls/ctlGrd.h"
#include "util/Errores.h"
#include "util/Formatos.h"
#include "util/Mensajes.h"
#include "util/Rutas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <memory>

namespace {

// Both the line end written into the file and the break that data texts carry, which
// escapaConSaltos turns into markup.
const QString CRLF = QStringLiteral("\r\n");
const QChar NBSP(0x00A0);

// The folder of the run's common file.
std::unique_ptr<QTemporaryDir>& carpetaComun()
{
    // Resetting it destroys the QTemporaryDir, which by default removes the folder together with
    // the common file.
    static std::unique_ptr<QTemporaryDir> d;
    return d;
}

// A data text escaped, with every CR LF turned into sSalto.
QString escapaConSaltos(const QString& sTxt, const QString& sSalto)
{
    // Escaping comes first, so the markup put in place of each CR LF is not itself escaped.
    QString r = clsListExt::Escapa(sTxt);
    r.replace(CRLF, sSalto);
    return r;
}

// One class of the style sheet: its first declaration after the padded name, the others
// indented under it, the last closed by sCierre.
void clase(QString& s, const char* nombre, const QStringList& decls, const QString& sCierre = QStringLiteral(" }"))
{
    // Example for ".norm" with three declarations: "    .norm        { " and the first one, then
    // two lines each starting with 19 spaces (4 + 13 + 2), so they line up under the first. The
    // last is followed by " }".
    for (qsizetype i = 0; i < decls.size(); ++i) {
        if (i == 0)
            s += QStringLiteral("    ") + QString::fromLatin1(nombre).leftJustified(13) + QStringLiteral("{ ");
        else
            s += QString(19, QLatin1Char(' '));
        s += decls.at(i);
        if (i == decls.size() - 1)
            s += sCierre;
        s += CRLF;
    }
}

} // namespace

// A builder made this way writes to the run's common file.
clsListExt::clsListExt() : clsListExt(RutaComun()) {}

clsListExt::clsListExt(const QString& sFichero)
    : titulo_(QStringLiteral("Solicitud de Subvenciones")), rutaLogo_(Rutas::EnPrograma(QStringLiteral("ico/espania.gif"))),
      fichero_(sFichero)
{
}

QString clsListExt::RutaComun()
{
    auto& d = carpetaComun();
    // The folder is made on first use and made again if the current one is invalid; QTemporaryDir
    // replaces "XXXXXX" with a unique suffix.
    if (!d || !d->isValid())
        d = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("quelmira-XXXXXX")));
    // If no folder can be created, a fixed name in the system temp folder is used, and
    // LiberaComunSi then never matches it.
    if (!d->isValid())
        return QDir::temp().filePath(QStringLiteral("tmp_subv.htm"));
    return d->filePath(QStringLiteral("tmp_subv.htm"));
}

void clsListExt::LiberaComun()
{
    carpetaComun().reset();
}

void clsListExt::LiberaComunSi(const QString& sFichero)
{
    const auto& d = carpetaComun();
    // Absolute paths are compared, so a relative or differently written path to the same common
    // file still frees it.
    if (d && d->isValid() && QFileInfo(sFichero).absoluteFilePath() == QFileInfo(d->filePath(QStringLiteral("tmp_subv.htm"))).absoluteFilePath())
        LiberaComun();
}

QString clsListExt::NomMinisterio(const QString& sCodConv)
{
    static const QStringList codigos = {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("241"), QStringLiteral("242"),
                                        QStringLiteral("243"), QStringLiteral("244"), QStringLiteral("811"), QStringLiteral("821"),
                                        QStringLiteral("871"), QStringLiteral("873"), QStringLiteral("902"), QStringLiteral("905")};
    // Any code outside the list, the empty one included, gives the second name.
    if (codigos.contains(sCodConv))
        return QStringLiteral("Ministerio de Trabajo y Asuntos Sociales");
    return QStringLiteral("Ministerio de Sanidad, Servicios Sociales e Igualdad");
}

bool clsListExt::EsNumerico(const QString& sValor)
{
    // A no-break space stands for the "&nbsp;" a generator appends so that a value is not
    // read as a number: it stays a text.
    if (sValor.contains(NBSP))
        return false;
    // LeeNumero alone decides whether the text reads as a number; the value read is discarded.
    double v = 0;
    return Formatos::LeeNumero(sValor, &v);
}

QString clsListExt::Escapa(const QString& sTxt)
{
    // The no-break space is replaced after escaping; otherwise the "&" of "&nbsp;" would be
    // escaped to "&amp;nbsp;".
    QString r = sTxt.toHtmlEscaped();
    r.replace(NBSP, QStringLiteral("&nbsp;"));
    return r;
}

// --- Adding elements ------------------------------------------------------------------------

void clsListExt::inserta(int iTipo, const QStringList& cDatos, const QList<int>& cAnchos)
{
    // Every Inserta method ends here. Titles and paragraphs keep their text as the only item, and
    // page breaks and non-row elements carry no widths.
    clsElemList e;
    e.Tipo(iTipo);
    e.Datos() = cDatos;
    e.Anchos() = cAnchos;
    elementos_.append(e);
}

void clsListExt::InsertaTit1(const QString& sTxt) { inserta(clsElemList::TIT1, {sTxt}); }
void clsListExt::InsertaTit1Centr(const QString& sTxt) { inserta(clsElemList::TIT1_CENTR, {sTxt}); }
void clsListExt::InsertaTit2(const QString& sTxt) { inserta(clsElemList::TIT2, {sTxt}); }
void clsListExt::InsertaTit3(const QString& sTxt) { inserta(clsElemList::TIT3, {sTxt}); }
void clsListExt::InsertaTxt(const QString& sTxt) { inserta(clsElemList::TXT, {sTxt}); }
void clsListExt::InsertaTxtDcha(const QString& sTxt) { inserta(clsElemList::TXT_DCHA, {sTxt}); }
void clsListExt::InsertaTxtTopo(const QString& sTxt) { inserta(clsElemList::TXT_TOPO, {sTxt}); }
void clsListExt::InsertaSaltoPag() { inserta(clsElemList::SALTO_PAG, {}); }

// Each cell is turned into its text, in order, as the rows store them.
static QStringList textos(const ListaCeldas& c)
{
    QStringList l;
    l.reserve(c.size());
    for (const ValorCelda& v : c)
        l.append(v.Texto());
    return l;
}

// No widths are stored: TextoHTML divides the page evenly among the cells.
void clsListExt::InsertaFilNorm(const ListaCeldas& cDatos) { inserta(clsElemList::FIL_NORM, textos(cDatos)); }

void clsListExt::InsertaFilRecuadr(const QList<int>& cAnchos, const ListaCeldas& cDatos)
{
    inserta(clsElemList::FIL_RECUADR, textos(cDatos), cAnchos);
}

void clsListExt::InsertaFilResalt(const QList<int>& cAnchos, const ListaCeldas& cDatos)
{
    inserta(clsElemList::FIL_RESALT, textos(cDatos), cAnchos);
}

void clsListExt::InsertaGrd(const QList<int>& cAnchos, const ctlGrd& grdRec, bool bOmitirCab)
{
    insertaGrd(cAnchos, grdRec, bOmitirCab, false);
}

void clsListExt::InsertaGrdSinCod(const QList<int>& cAnchos, const ctlGrd& grdRec, bool bOmitirCab)
{
    insertaGrd(cAnchos, grdRec, bOmitirCab, true);
}

void clsListExt::insertaGrd(const QList<int>& cAnchos, const ctlGrd& grdRec, bool bOmitirCab, bool bSinCod)
{
    // The title row goes through TxtAmb and uses the same widths as the data rows.
    if (!bOmitirCab) {
        ListaCeldas cab;
        for (const QString& t : grdRec.ListaTitulos())
            cab.append(AmbConv::TxtAmb(t));
        InsertaFilResalt(cAnchos, cab);
    }
    const QStringList formatos = grdRec.ListaFormatos();
    const int nCols = grdRec.NumCols();
    // Rows and columns are counted from 1. Formats are read at c - 1, and value() gives an empty
    // string when there are fewer formats than columns, so no code is stripped there.
    for (int f = 1; f <= grdRec.NumFilas(); ++f) {
        ListaCeldas fila;
        for (int c = 1; c <= nCols; ++c) {
            QString t = grdRec.TextXY(f, c);
            // In a column whose format starts with "C-" (any case), everything up to and including
            // the first " - " is dropped: "12 - Madrid" becomes "Madrid", and a text without the
            // separator stays whole.
            if (bSinCod && formatos.value(c - 1).startsWith(QLatin1String("C-"), Qt::CaseInsensitive)) {
                const qsizetype i = t.indexOf(QLatin1String(" - "));
                if (i >= 0)
                    t = t.mid(i + 3);
            }
            fila.append(t);
        }
        InsertaFilRecuadr(cAnchos, fila);
    }
}

// --- Writing ------------------------------------------------------------------------------------

QString clsListExt::TextoHTML(int ePosAnx) const
{
    QString s;
    // The base type size is written in pixels, while the title classes use fixed points.
    const QString n = QString::number(tamTipoBas_);
    // The head and style sheet open only a sole or first document, so documents appended later
    // share them.
    if (ePosAnx == POS_SOLO || ePosAnx == POS_PRIMERO) {
        s += QStringLiteral("<html>") + CRLF + QStringLiteral("<head>") + CRLF;
        s += QStringLiteral("<!-- \"non sunt multiplicanda entia praeter necessitatem\" -->") + CRLF;
        // The style sheet is written bare, colours without quotes and borders in pixels: a
        // sheet inside an HTML comment, a quoted colour or a border width in em is ignored by
        // the viewer and the printed pages, which then show no titles, boxes or shading.
        s += QStringLiteral("<STYLE TYPE=\"text/css\">") + CRLF;
        const QString tam = QStringLiteral("font-size: ") + n + QStringLiteral("px;");
        const QString arial = QStringLiteral("font-family: Arial;");
        const QString arriba = QStringLiteral("vertical-align: top;");
        auto borde = [](const char* lado) {
            return QStringList{QStringLiteral("border-%1: 1px solid;").arg(QLatin1String(lado)),
                               QStringLiteral("border-%1-color: #e1e1c1;").arg(QLatin1String(lado))};
        };
        clase(s, ".norm", {arriba, arial, tam});
        clase(s, ".tbl-lin", QStringList{arriba, arial, tam} + borde("bottom") + borde("left"));
        clase(s, ".tbl-recuadr", QStringList{arriba, arial, tam} + borde("bottom") + borde("top") + borde("left") + borde("right"),
              QStringLiteral("}"));
        clase(s, ".tbl-resalt",
              {arial, tam, QStringLiteral("font-weight: bold;"), QStringLiteral("background-color: #E1E1C1;"),
               QStringLiteral("border-right: 1px solid;"), QStringLiteral("border-right-color: #ffffff;")});
        clase(s, ".tit1", {arial, QStringLiteral("font-size: 15pt;"), QStringLiteral("font-weight: bold;")});
        clase(s, ".tit2", {arial, QStringLiteral("font-size: 13pt;"), QStringLiteral("font-weight: bold;")});
        clase(s, ".tit3", {arial, QStringLiteral("font-size: 11pt;"), QStringLiteral("font-weight: bold;")});
        s += QStringLiteral("</STYLE>") + CRLF;
        s += QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">") + CRLF;
        s += QStringLiteral("<title>") + Escapa(titulo_) + QStringLiteral("</title>") + CRLF;
        s += QStringLiteral("</head>") + CRLF + QStringLiteral("<body bgcolor=\"#FFFFFF\">") + CRLF;
    }

    // Header block.
    const QString fila = QStringLiteral("    ");
    const QString celda = QStringLiteral("        ");
    clsDatSolic& oDat = DatSolic();
    s += QStringLiteral("<table border=\"0\" width=\"100%\">") + CRLF;
    s += fila + QStringLiteral("<tr>") + CRLF;
    // The logo cell spans the ministry row and the unit row, plus the optional third row when
    // txtOpcIni_ is set.
    s += celda + QStringLiteral("<td rowspan=\"") + (txtOpcIni_.isEmpty() ? QStringLiteral("2") : QStringLiteral("3"))
        + QStringLiteral("\"><img src=\"") + Escapa(rutaLogo_) + QStringLiteral("\"></td>") + CRLF;
    // The ministry name is chosen from the context's convocation code.
    s += celda + QStringLiteral("<td class=\"tit2\" align=\"center\">") + Escapa(NomMinisterio(oDat.CodConv())) + QStringLiteral("</td>")
        + CRLF;
    s += fila + QStringLiteral("</tr>") + CRLF + fila + QStringLiteral("<tr>") + CRLF;
    s += celda + QStringLiteral("<td class=\"tit3\" align=\"center\">") + Escapa(oDat.NomUnidad()) + QStringLiteral("</td>") + CRLF;
    s += fila + QStringLiteral("</tr>") + CRLF;
    if (!txtOpcIni_.isEmpty()) {
        s += fila + QStringLiteral("<tr>") + CRLF;
        s += celda + QStringLiteral("<td class=\"tit3\" align=\"center\">") + Escapa(txtOpcIni_) + QStringLiteral("</td>") + CRLF;
        s += fila + QStringLiteral("</tr>") + CRLF;
    }
    s += QStringLiteral("</table>") + CRLF;
    // Three spacer paragraphs. When a page header is set, the first carries an anchor named
    // ImpresionListado::ANCLA_CABECERA followed by that header.
    for (int i = 0; i < 3; ++i) {
        if (i == 0 && !cabeceraPag_.isEmpty())
            s += QStringLiteral("<p><a name=\"") + Escapa(ImpresionListado::ANCLA_CABECERA + cabeceraPag_) + QStringLiteral("\"></a>&nbsp;</p>")
                + CRLF;
        else
            s += QStringLiteral("<p>&nbsp;</p>") + CRLF;
    }

    // Elements.
    const QString br = QStringLiteral("<br>");
    for (const clsElemList& e : elementos_) {
        // value(0) gives an empty string for elements without data, such as page breaks.
        const QString txt = e.Datos().value(0);
        switch (e.Tipo()) {
        case clsElemList::TIT1:
            s += QStringLiteral("<p class=\"tit1\">") + escapaConSaltos(txt, br) + QStringLiteral("</p>") + CRLF;
            break;
        case clsElemList::TIT1_CENTR:
            s += QStringLiteral("<p align=\"center\" class=\"tit1\">") + escapaConSaltos(txt, br) + QStringLiteral("</p>") + CRLF;
            break;
        case clsElemList::TIT2:
            s += QStringLiteral("<p class=\"tit2\">") + escapaConSaltos(txt, br) + QStringLiteral("</p>") + CRLF;
            break;
        case clsElemList::TIT3:
            s += QStringLiteral("<p class=\"tit3\">") + escapaConSaltos(txt, br) + QStringLiteral("</p>") + CRLF;
            break;
        case clsElemList::TXT:
            // An empty paragraph is written as a non-breaking space so it still takes a line. Line
            // breaks in a justified paragraph start new "norm" paragraphs instead of "<br>".
            if (txt.isEmpty())
                s += QStringLiteral("<p class=\"norm\">&nbsp;</p>") + CRLF;
            else
                s += QStringLiteral("<p class=\"norm\" align=\"justify\">") + escapaConSaltos(txt, QStringLiteral("<p class=\"norm\">"))
                    + QStringLiteral("</p>") + CRLF;
            break;
        case clsElemList::TXT_DCHA:
            if (txt.isEmpty())
                s += QStringLiteral("<p class=\"norm\">&nbsp;</p>") + CRLF;
            else
                s += QStringLiteral("<p class=\"norm\" align=\"right\">") + escapaConSaltos(txt, br) + QStringLiteral("</p>") + CRLF;
            break;
        case clsElemList::TXT_TOPO:
            s += QStringLiteral("<ul><li>") + escapaConSaltos(txt, br) + QStringLiteral("</li></ul>") + CRLF;
            break;
        case clsElemList::FIL_NORM:
        case clsElemList::FIL_RECUADR:
        case clsElemList::FIL_RESALT: {
            const int tipo = e.Tipo();
            const qsizetype nDatos = e.Datos().size();
            // A mismatch is reported with the routine name, and the row is still written.
            if (tipo != clsElemList::FIL_NORM && nDatos != e.Anchos().size())
                Errores::InformaError({tipo == clsElemList::FIL_RECUADR ? QStringLiteral("Rutina: fGenHTML_FilRecuadr")
                                                                        : QStringLiteral("Rutina: fGenHTML_FilResalt"),
                                       QStringLiteral("Error: no coinciden números de datos y anchos")});
            const QString cls = tipo == clsElemList::FIL_NORM      ? QStringLiteral("norm")
                                : tipo == clsElemList::FIL_RECUADR ? QStringLiteral("tbl-recuadr")
                                                                   : QStringLiteral("tbl-resalt");
            s += QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">") + CRLF;
            s += fila + QStringLiteral("<tr>") + CRLF;
            for (qsizetype i = 0; i < nDatos; ++i) {
                const QString& v = e.Datos().at(i);
                // Plain rows split the page with integer division: 3 cells give 33% each. With no
                // cells the loop never runs, so there is no division by zero.
                const QString ancho = tipo == clsElemList::FIL_NORM ? QString::number(100 / nDatos) : QString::number(e.Anchos().at(i));
                const bool vacio = v.trimmed().isEmpty();
                QString alinea;
                // Numbers are right-aligned, except in the first cell of a boxed row, which is set
                // to the left.
                if (!vacio && EsNumerico(v)) {
                    if (tipo == clsElemList::FIL_RECUADR)
                        alinea = i == 0 ? QStringLiteral(" align=\"left\"") : QStringLiteral(" align=\"right\"");
                    else
                        alinea = QStringLiteral(" align=\"right\"");
                }
                // A blank cell is written as "&nbsp;" so it keeps its height and borders; line
                // breaks inside a cell become "<p>".
                s += celda + QStringLiteral("<td class=\"") + cls + QLatin1Char('"') + alinea + QStringLiteral(" width=\"") + ancho
                    + QStringLiteral("%\">") + (vacio ? QStringLiteral("&nbsp;") : escapaConSaltos(v, QStringLiteral("<p>")))
                    + QStringLiteral("</td>") + CRLF;
            }
            s += fila + QStringLiteral("</tr>") + CRLF + QStringLiteral("</table>") + CRLF;
            break;
        }
        case clsElemList::SALTO_PAG:
            // Gives the printed page break that TerminaAnexo inserts between documents.
            s += QStringLiteral("<div style=\"page-break-before:always\"></div>") + CRLF;
            break;
        default:
            // An unknown kind is reported to the user and skipped, and the rest is still written.
            AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("Error en tipo de oElemList")), Mensajes::Exclamation);
            break;
        }
    }

    // Only a sole or last document closes the page, so the documents before it stay inside one
    // body.
    if (ePosAnx == POS_SOLO || ePosAnx == POS_ULTIMO)
        s += QStringLiteral("</body>") + CRLF + QStringLiteral("</html>") + CRLF;
    return s;
}

bool clsListExt::GenFic(int ePosAnx)
{
    const QString texto = TextoHTML(ePosAnx);
    QFile f(fichero_);
    const bool nuevo = ePosAnx == POS_SOLO || ePosAnx == POS_PRIMERO;
    // A new file is truncated and any other position is appended, so GenFic must be called in the
    // positions' order on the same file.
    const QIODevice::OpenMode modo = nuevo ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::WriteOnly | QIODevice::Append;
    const QByteArray bytes = texto.toUtf8();
    bool ok = f.open(modo);
    if (ok) {
        // The permissions are set once the file is open, limiting it to the owner.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Success needs every byte written, a successful flush and no error left after close.
        ok = f.write(bytes) == bytes.size();
        ok = f.flush() && ok;
        f.close();
        ok = ok && f.error() == QFileDevice::NoError;
    }
    if (!ok) {
        // The message names the file and Qt's error text, and the method returns false so the
        // caller does not show or print a partial file.
        AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("No se ha podido escribir el listado en el fichero ") + fichero_
                                           + QStringLiteral(" (") + f.errorString() + QStringLiteral(").")),
                           Mensajes::Exclamation);
        return false;
    }
    return true;
}

void clsListExt::Mostrar() const
{
    Listados::MostrarFichero(fichero_);
}

bool clsListExt::Imprimir() const
{
    QPrinter impresora(QPrinter::HighResolution);
    // True only when at least one page was printed.
    return ImpresionListado::Imprime(fichero_, impresora) > 0;
}
