/*
 * Implements the value escaping, value formatting and lookup helpers of the exchange-file layout
 * on top of DocumentoXML. Lookups walk the TBL children of a DATA root whose NOM matches, then
 * their FIL rows, and compare the text of column elements in code. Any LF in a found text is
 * returned as CR LF. Failures are shown to the user as exclamation messages, except a file that
 * does not parse in LeerNodoXML, which goes to Errores::InformaError. The verification code comes
 * from a callable held in a function-local static, installed by FijaFuenteCodComprob and called by
 * CodComprobActual.
 */
#include "XML.h"

#include "util/Errores.h"
#include "util/Formatos.h"
#include "util/Mensajes.h"

#include <QSet>

namespace XML {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Holds no callable until FijaFuenteCodComprob installs one.
std::function<QString()>& fuenteCodComprob()
{
    static std::function<QString()> f;
    return f;
}

void aviso(const QString& texto)
{
    Mensajes::MsgBox(texto, Mensajes::Exclamation | Mensajes::OKOnly);
}

QString lfACrlf(QString s)
{
    // Turns each LF into CR LF, so "a\nb" becomes "a\r\nb".
    s.replace(QLatin1Char('\n'), kCRLF);
    return s;
}

// The rows (FIL elements) of the tables named sTbl, in document order.
QList<NodoXML> filasDeTabla(const DocumentoXML& doc, const QString& sTbl)
{
    QList<NodoXML> filas;
    const NodoXML raiz = doc.documentElement();
    // Any root element other than DATA yields no rows.
    if (raiz.esNulo() || raiz.nodeName() != QLatin1String("DATA"))
        return filas;
    for (const NodoXML& tbl : raiz.hijosElemento()) {
        // atributo gives an optional, so a TBL without NOM never equals sTbl.
        if (tbl.nodeName() != QLatin1String("TBL") || tbl.atributo(QStringLiteral("NOM")) != sTbl)
            continue;
        for (const NodoXML& fil : tbl.hijosElemento())
            if (fil.nodeName() == QLatin1String("FIL"))
                filas.append(fil);
    }
    return filas;
}

// Whether some column element sCol of the row holds exactly the value (as "COL/text()='v'").
bool filaTieneValor(const NodoXML& fil, const QString& sCol, const QString& sVal)
{
    // Checks every column element of that name, not only the first, in the way an XPath text
    // comparison matches any of them.
    for (const NodoXML& c : fil.hijosElemento())
        if (c.nodeName() == sCol && c.text() == sVal)
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- escaping and values

QString CodifXML(const QString& sTexto)
{
    // One pass with the result of the replacements in their order: "&" first (so the
    // entities written here are not escaped again), then "<", ">", the double quote, and
    // each CR LF pair.
    const QChar* p = sTexto.constData();
    const qsizetype n = sTexto.size();
    qsizetype i = 0;
    // First scans for a character that needs escaping. If none is found, the input is returned
    // unchanged and no new string is built.
    while (i < n) {
        const char16_t c = p[i].unicode();
        if (c == u'&' || c == u'<' || c == u'>' || c == u'"' || (c == u'\r' && i + 1 < n && p[i + 1] == u'\n'))
            break;
        ++i;
    }
    if (i == n)
        return sTexto;
    QString r;
    // Reserves a little extra room, because each escape makes the text longer.
    r.reserve(n + 16);
    r.append(p, i);
    for (; i < n; ++i) {
        const char16_t c = p[i].unicode();
        switch (c) {
        case u'&': r += QLatin1String("&amp;"); break;
        case u'<': r += QLatin1String("&lt;"); break;
        case u'>': r += QLatin1String("&gt;"); break;
        case u'"': r += QLatin1String("&quot;"); break;
        // A CR LF pair becomes one "&#10;" and the LF is skipped, so "a\r\nb" gives "a&#10;b". A
        // lone CR is copied as it is.
        case u'\r':
            if (i + 1 < n && p[i + 1] == u'\n') {
                r += QLatin1String("&#10;");
                ++i;
            } else {
                r += QChar(c);
            }
            break;
        default: r += QChar(c);
        }
    }
    return r;
}

// Reverses the four named entities, "&amp;" first, then turns each LF into CR LF. Numeric
// character references are left as they are.
QString DecodifXML(const QString& sTexto)
{
    QString s = sTexto;
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1Char('\n'), kCRLF);
    return s;
}

QString TextoValorXML(const Variante& v)
{
    // Null is tested before boolean, so a null boolean is written as "Null".
    if (v.esNulo())
        return QStringLiteral("Null");
    if (v.esBooleano())
        return v.aBooleano() ? QStringLiteral("-1") : QStringLiteral("0");
    return v.aTexto();
}

QString VersionAplicacion()
{
    // Built from the three version macros: 2, 0 and 39 give "2.0.39".
    return QStringLiteral("%1.%2.%3").arg(QUELMIRA_VERSION_MAJOR).arg(QUELMIRA_VERSION_MINOR).arg(QUELMIRA_VERSION_PATCH);
}

void FijaFuenteCodComprob(std::function<QString()> fuente)
{
    fuenteCodComprob() = std::move(fuente);
}

QString CodComprobActual()
{
    // Calls the installed source each time. With no source installed, the result is an empty
    // string.
    return fuenteCodComprob() ? fuenteCodComprob()() : QString();
}

QString TxtErrorXML(const ErrorParseoXML& err)
{
    // Seven labelled lines joined by CR LF, one for each field of the parse error.
    return QStringList{
        QStringLiteral("errorCode: ") + QString::number(err.errorCode),
        QStringLiteral("filepos: ") + QString::number(err.filepos),
        QStringLiteral("line: ") + QString::number(err.line),
        QStringLiteral("linepos: ") + QString::number(err.linepos),
        QStringLiteral("reason: ") + err.reason,
        QStringLiteral("srcText: ") + err.srcText,
        QStringLiteral("url: ") + err.url,
    }.join(kCRLF);
}

// ---------------------------------------------------------------- lookups

QString LeerNodoXML(const QString& sFichero, const QString& sNodo, bool* pbError)
{
    DocumentoXML doc;
    if (!doc.load(sFichero))
        Errores::InformaError({QStringLiteral("El fichero ") + sFichero + QStringLiteral(" no es XML o es XML no válido")});
    return LeerNodoXML(doc, sNodo, pbError);
}

QString LeerNodoXML(const DocumentoXML& doc, const QString& sNodo, bool* pbError)
{
    const NodoXML n = doc.selectSingleNode(sNodo);
    if (n.esNulo()) {
        aviso(QStringLiteral("Nodo no encontrado") + sNodo);
        // pbError may be null. Then only the message signals the failure, and the empty result
        // looks the same as a node with empty text.
        if (pbError)
            *pbError = true;
        return QString();
    }
    return n.text();
}

bool AbreFicheroXML(const QString& sFichero, DocumentoXML& doc)
{
    if (doc.load(sFichero))
        return true;
    // A missing file gets its own short message. Any other load failure shows the parse error
    // details.
    if (doc.parseError().errorCode == DocumentoXML::ErrFicheroNoEncontrado) {
        aviso(QStringLiteral("No se encuentra el fichero ") + sFichero);
        return false;
    }
    aviso(QStringLiteral("El fichero ") + sFichero + QStringLiteral(" no es XML o es XML no válido") + kCRLF + kCRLF
          + TxtErrorXML(doc.parseError()));
    return false;
}

QStringList ValoresColXML(const DocumentoXML& doc, const QString& sTbl, const QString& sCol, int iModo)
{
    QStringList valores;
    QSet<QString> vistos;
    for (const NodoXML& fil : filasDeTabla(doc, sTbl)) {
        const NodoXML c = fil.hijo(sCol);
        if (c.esNulo())
            continue;
        const QString v = c.text();
        // Mode 0 drops repeated values, so 01, 02, 01 gives [01, 02]. Any other mode keeps all
        // three.
        if (iModo == 0) {
            if (vistos.contains(v))
                continue;
            vistos.insert(v);
        }
        valores << v;
    }
    return valores;
}

QString BuscarValorXML(const DocumentoXML& doc, const QString& sTbl, const QString& sColClave,
                       const QString& sValClave, const QString& sCol, const Variante& vOmision)
{
    for (const NodoXML& fil : filasDeTabla(doc, sTbl)) {
        if (!filaTieneValor(fil, sColClave, sValClave))
            continue;
        const NodoXML c = fil.hijo(sCol);
        // The first matching row decides the result. If it lacks sCol, the default is returned
        // without looking at later rows.
        if (c.esNulo())
            break;
        const QString t = lfACrlf(c.text());
        // With a text default, the found text is returned unchanged except for line ends.
        if (vOmision.esTexto())
            return t;
        // A number: read in the regional form and written back the same way; a text that is
        // not a number ("Null") gives the default.
        bool ok = false;
        const double d = Variante(t).aDoble(&ok);
        return ok ? Formatos::TextoRegional(d) : vOmision.aTexto();
    }
    // No matching row gives the default as text.
    return vOmision.aTexto();
}

QStringList BuscarValoresXML(const DocumentoXML& doc, const QString& sTbl, const QString& sColClave,
                             const QString& sValClave, const QString& sCol)
{
    QStringList valores;
    for (const NodoXML& fil : filasDeTabla(doc, sTbl)) {
        if (!filaTieneValor(fil, sColClave, sValClave))
            continue;
        const NodoXML c = fil.hijo(sCol);
        // Matching rows that lack the column are skipped, and the search goes on.
        if (!c.esNulo())
            valores << lfACrlf(c.text());
    }
    return valores;
}

} // namespace XML
