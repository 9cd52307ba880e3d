#pragma once
// A printed document's HTML written by hand: each call appends its UTF-8 bytes to a QByteArray,
// with no list of elements, no list of cells per row and no terminology look-up. The bytes are
// those of the application's document builder (clsListExt::TextoHTML): the same head and style
// sheet, header block, elements and tail, CR LF line ends. Baselines write their documents with
// it.
//
//   QByteArray b;
//   HTMLCrudo::Cabeza(b);                                   // POS_SOLO / POS_PRIMERO only
//   HTMLCrudo::Bloque(b, rutaLogo, HTMLCrudo::Ministerio(codConv), unidad);
//   HTMLCrudo::Parrafo(b, HTMLCrudo::TIT1_CENTR, titulo);
//   HTMLCrudo::Fila(b, HTMLCrudo::FIL_RESALT, {50, 50}, {u"Nombre o razón social", u"NIF"});
//   HTMLCrudo::Fila(b, HTMLCrudo::FIL_RECUADR, {50, 50}, {nombre, nif});
//   HTMLCrudo::Salto(b);                                    // another document follows
//   HTMLCrudo::Cola(b);                                     // POS_SOLO / POS_ULTIMO only
//
// Every text given is a data text: written escaped ("<", ">", "&", '"' as entities, a no-break
// space as "&nbsp;"); in an element each CR LF becomes the element's break. A row whose cells
// come one by one (a grid) is written with AbreFila, Celda for each cell and CierraFila.
#include "documents/clsElemList.h"
#include "documents/clsListExt.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <charconv>
#include <initializer_list>

namespace HTMLCrudo {

// Where the document stands in its file: the head goes before the first, the tail after the
// last. The builder's own numbers.
inline constexpr int POS_SOLO = clsListExt::POS_SOLO;
inline constexpr int POS_PRIMERO = clsListExt::POS_PRIMERO;
inline constexpr int POS_INTERMEDIO = clsListExt::POS_INTERMEDIO;
inline constexpr int POS_ULTIMO = clsListExt::POS_ULTIMO;
inline bool ConCabeza(int pos) { return pos == POS_SOLO || pos == POS_PRIMERO; }
inline bool ConCola(int pos) { return pos == POS_SOLO || pos == POS_ULTIMO; }

// Element kinds: paragraphs for Parrafo, rows for Fila and Celda. The builder's own numbers.
inline constexpr int TIT1 = clsElemList::TIT1;
inline constexpr int TIT1_CENTR = clsElemList::TIT1_CENTR;
inline constexpr int TIT2 = clsElemList::TIT2;
inline constexpr int TIT3 = clsElemList::TIT3;
inline constexpr int TXT = clsElemList::TXT;
inline constexpr int TXT_DCHA = clsElemList::TXT_DCHA;
inline constexpr int TXT_TOPO = clsElemList::TXT_TOPO;
inline constexpr int FIL_NORM = clsElemList::FIL_NORM;
inline constexpr int FIL_RECUADR = clsElemList::FIL_RECUADR;
inline constexpr int FIL_RESALT = clsElemList::FIL_RESALT;

// The prefix of the named anchor that carries a document's page header (ImpresionListado::
// ANCLA_CABECERA).
inline constexpr char ANCLA_CABECERA[] = "quelmira-cabecera:";

// --- Pieces ---------------------------------------------------------------------------------

// A literal, without its terminating zero.
template <qsizetype N>
inline void L(QByteArray& b, const char (&s)[N])
{
    b.append(s, N - 1);
}

inline void Entero(QByteArray& b, long long n)
{
    char t[24];
    const auto r = std::to_chars(t, t + sizeof t, n);
    b.append(t, r.ptr - t);
}

// s as UTF-8; escaped when escapa; with escapa and a salto, each CR LF written as salto. An
// unpaired surrogate is written "?", as QString::toUtf8 writes it.
inline void Utf8(QByteArray& b, QStringView s, bool escapa = false, const char* salto = nullptr, qsizetype nSalto = 0)
{
    const qsizetype n = s.size();
    if (n == 0)
        return;
    const qsizetype ini = b.size();
    // At most 6 bytes per unit ("&quot;", "&nbsp;"), or a break per two units.
    b.resize(ini + n * (nSalto > 12 ? (nSalto + 1) / 2 : 6));
    char* p = b.data() + ini;
    const char16_t* u = s.utf16();
    auto entidad = [&p](const char* e, int k) {
        for (int j = 0; j < k; ++j)
            *p++ = e[j];
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        if (c < 0x80) {
            if (escapa) {
                switch (c) {
                case u'<': entidad("&lt;", 4); continue;
                case u'>': entidad("&gt;", 4); continue;
                case u'&': entidad("&amp;", 5); continue;
                case u'"': entidad("&quot;", 6); continue;
                case u'\r':
                    if (salto && i + 1 < n && u[i + 1] == u'\n') {
                        entidad(salto, int(nSalto));
                        ++i;
                        continue;
                    }
                    break;
                default: break;
                }
            }
            *p++ = char(c);
        } else if (c < 0x800) {
            if (escapa && c == 0xA0) {
                entidad("&nbsp;", 6);
                continue;
            }
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c < 0xE000) {
            if (c < 0xDC00 && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
                const char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(u[i + 1]) - 0xDC00);
                ++i;
                *p++ = char(0xF0 | (cp >> 18));
                *p++ = char(0x80 | ((cp >> 12) & 0x3F));
                *p++ = char(0x80 | ((cp >> 6) & 0x3F));
                *p++ = char(0x80 | (cp & 0x3F));
            } else {
                *p++ = '?';
            }
        } else {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    b.resize(p - b.constData());
}

// A data text escaped, CR LF kept (the title, the header block).
inline void Texto(QByteArray& b, QStringView s) { Utf8(b, s, true); }

// An element's text escaped, each CR LF written as the literal salto.
template <qsizetype N>
inline void Texto(QByteArray& b, QStringView s, const char (&salto)[N])
{
    Utf8(b, s, true, salto, N - 1);
}

// Whether a cell value is written as a number (aligned to the right), as the builder decides:
// no no-break space in it, and, blanks around it ignored, a number typed the Spanish way
// (optional sign, digits grouped by "." in threes or not grouped, optional "," and decimals).
inline bool EsNumero(QStringView s)
{
    qsizetype i = 0, fin = s.size();
    for (qsizetype k = 0; k < fin; ++k)
        if (s[k].unicode() == 0xA0)
            return false;
    while (i < fin && s[i].isSpace())
        ++i;
    while (fin > i && s[fin - 1].isSpace())
        --fin;
    if (i == fin)
        return false;
    if (s[i] == u'-' || s[i] == u'+')
        ++i;
    const qsizetype desde = i;
    qsizetype entera = 0, fraccion = 0;
    bool coma = false;
    int grupo = -1;   // digits since the last "." (-1: no "." yet)
    int antesDePunto = 0;
    for (; i < fin; ++i) {
        const char16_t c = s[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (coma) {
                ++fraccion;
            } else {
                ++entera;
                if (grupo >= 0)
                    ++grupo;
                else
                    ++antesDePunto;
            }
        } else if (c == u'.' && !coma) {
            if (grupo < 0) {
                if (antesDePunto == 0 || antesDePunto > 3)
                    return false;
            } else if (grupo != 3) {
                return false;
            }
            grupo = 0;
        } else if (c == u',' && !coma) {
            if (grupo >= 0 && grupo != 3)
                return false;
            coma = true;
        } else {
            return false;
        }
    }
    if (!coma && grupo >= 0 && grupo != 3)
        return false;
    if (entera == 0 && fraccion == 0)
        return false;
    if (entera + fraccion <= 300)
        return true;   // always within a double's range
    // Hundreds of digits: the number must still be read as a double.
    QString ent, frac;
    bool enFraccion = false;
    for (qsizetype k = desde; k < fin; ++k) {
        const QChar c = s[k];
        if (c == u',')
            enFraccion = true;
        else if (c != u'.')
            (enFraccion ? frac : ent) += c;
    }
    const QString latin = (ent.isEmpty() ? QStringLiteral("0") : ent) + (frac.isEmpty() ? QString() : u'.' + frac);
    bool ok = false;
    latin.toDouble(&ok);
    return ok;
}

// The ministry named in the header for a call code.
inline QStringView Ministerio(QStringView codConv)
{
    static constexpr const char16_t* codigos[] = {u"101", u"102", u"241", u"242", u"243", u"244",
                                                  u"811", u"821", u"871", u"873", u"902", u"905"};
    for (const char16_t* c : codigos)
        if (codConv == QStringView(c))
            return u"Ministerio de Trabajo y Asuntos Sociales";
    return u"Ministerio de Sanidad, Servicios Sociales e Igualdad";
}

// --- The document -----------------------------------------------------------------------------

// The head of the file: the style sheet for body text of tamTipo pixels and the title.
inline void Cabeza(QByteArray& b, int tamTipo = 11, QStringView titulo = u"Solicitud de Subvenciones")
{
    auto tam = [&] {
        L(b, "                   font-size: ");
        Entero(b, tamTipo);
        L(b, "px;");
    };
    L(b, "<html>\r\n<head>\r\n<!-- \"non sunt multiplicanda entia praeter necessitatem\" -->\r\n<STYLE TYPE=\"text/css\">\r\n"
         "    .norm        { vertical-align: top;\r\n"
         "                   font-family: Arial;\r\n");
    tam();
    L(b, " }\r\n"
         "    .tbl-lin     { vertical-align: top;\r\n"
         "                   font-family: Arial;\r\n");
    tam();
    L(b, "\r\n"
         "                   border-bottom: 1px solid;\r\n"
         "                   border-bottom-color: #e1e1c1;\r\n"
         "                   border-left: 1px solid;\r\n"
         "                   border-left-color: #e1e1c1; }\r\n"
         "    .tbl-recuadr { vertical-align: top;\r\n"
         "                   font-family: Arial;\r\n");
    tam();
    L(b, "\r\n"
         "                   border-bottom: 1px solid;\r\n"
         "                   border-bottom-color: #e1e1c1;\r\n"
         "                   border-top: 1px solid;\r\n"
         "                   border-top-color: #e1e1c1;\r\n"
         "                   border-left: 1px solid;\r\n"
         "                   border-left-color: #e1e1c1;\r\n"
         "                   border-right: 1px solid;\r\n"
         "                   border-right-color: #e1e1c1;}\r\n"
         "    .tbl-resalt  { font-family: Arial;\r\n");
    tam();
    L(b, "\r\n"
         "                   font-weight: bold;\r\n"
         "                   background-color: #E1E1C1;\r\n"
         "                   border-right: 1px solid;\r\n"
         "                   border-right-color: #ffffff; }\r\n"
         "    .tit1        { font-family: Arial;\r\n"
         "                   font-size: 15pt;\r\n"
         "                   font-weight: bold; }\r\n"
         "    .tit2        { font-family: Arial;\r\n"
         "                   font-size: 13pt;\r\n"
         "                   font-weight: bold; }\r\n"
         "    .tit3        { font-family: Arial;\r\n"
         "                   font-size: 11pt;\r\n"
         "                   font-weight: bold; }\r\n"
         "</STYLE>\r\n"
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
         "<title>");
    Texto(b, titulo);
    L(b, "</title>\r\n</head>\r\n<body bgcolor=\"#FFFFFF\">\r\n");
}

// The header block of a document: the logo, the ministry, the managing unit, an optional third
// line, and three empty paragraphs, the first with the anchor of the document's page header
// when it has one.
inline void Bloque(QByteArray& b, QStringView rutaLogo, QStringView ministerio, QStringView unidad, QStringView txtOpcIni = {},
                   QStringView cabeceraPag = {})
{
    L(b, "<table border=\"0\" width=\"100%\">\r\n    <tr>\r\n        <td rowspan=\"");
    if (txtOpcIni.isEmpty())
        L(b, "2");
    else
        L(b, "3");
    L(b, "\"><img src=\"");
    Texto(b, rutaLogo);
    L(b, "\"></td>\r\n        <td class=\"tit2\" align=\"center\">");
    Texto(b, ministerio);
    L(b, "</td>\r\n    </tr>\r\n    <tr>\r\n        <td class=\"tit3\" align=\"center\">");
    Texto(b, unidad);
    L(b, "</td>\r\n    </tr>\r\n");
    if (!txtOpcIni.isEmpty()) {
        L(b, "    <tr>\r\n        <td class=\"tit3\" align=\"center\">");
        Texto(b, txtOpcIni);
        L(b, "</td>\r\n    </tr>\r\n");
    }
    L(b, "</table>\r\n");
    if (cabeceraPag.isEmpty()) {
        L(b, "<p>&nbsp;</p>\r\n");
    } else {
        L(b, "<p><a name=\"quelmira-cabecera:");
        Texto(b, cabeceraPag);
        L(b, "\"></a>&nbsp;</p>\r\n");
    }
    L(b, "<p>&nbsp;</p>\r\n<p>&nbsp;</p>\r\n");
}

// A title, paragraph or bullet item (TIT1 … TXT_TOPO).
inline void Parrafo(QByteArray& b, int clase, QStringView txt)
{
    switch (clase) {
    case TIT1: L(b, "<p class=\"tit1\">"); break;
    case TIT1_CENTR: L(b, "<p align=\"center\" class=\"tit1\">"); break;
    case TIT2: L(b, "<p class=\"tit2\">"); break;
    case TIT3: L(b, "<p class=\"tit3\">"); break;
    case TXT:
        if (txt.isEmpty()) {
            L(b, "<p class=\"norm\">&nbsp;</p>\r\n");
            return;
        }
        L(b, "<p class=\"norm\" align=\"justify\">");
        Texto(b, txt, "<p class=\"norm\">");
        L(b, "</p>\r\n");
        return;
    case TXT_DCHA:
        if (txt.isEmpty()) {
            L(b, "<p class=\"norm\">&nbsp;</p>\r\n");
            return;
        }
        L(b, "<p class=\"norm\" align=\"right\">");
        break;
    case TXT_TOPO:
        L(b, "<ul><li>");
        Texto(b, txt, "<br>");
        L(b, "</li></ul>\r\n");
        return;
    default: qFatal("HTMLCrudo::Parrafo: clase %d", clase);
    }
    Texto(b, txt, "<br>");
    L(b, "</p>\r\n");
}

inline void AbreFila(QByteArray& b)
{
    L(b, "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">\r\n    <tr>\r\n");
}

// Whether a cell's text is blank (written "&nbsp;").
inline bool EnBlanco(QStringView v)
{
    for (const QChar c : v)
        if (!c.isSpace())
            return false;
    return true;
}

// The opening of a cell of a row of that kind, up to its class.
inline void AbreCelda(QByteArray& b, int clase)
{
    switch (clase) {
    case FIL_NORM: L(b, "        <td class=\"norm\""); break;
    case FIL_RECUADR: L(b, "        <td class=\"tbl-recuadr\""); break;
    case FIL_RESALT: L(b, "        <td class=\"tbl-resalt\""); break;
    default: qFatal("HTMLCrudo: clase de fila %d", clase);
    }
}

// One cell of a row of that kind (FIL_NORM, FIL_RECUADR, FIL_RESALT): its width in percent
// (in a FIL_NORM row, 100 / the number of cells), whether it is the row's first (a number in
// the first boxed cell stays at the left) and its text. A blank text is written "&nbsp;".
inline void Celda(QByteArray& b, int clase, bool primera, int ancho, QStringView v)
{
    const bool vacio = EnBlanco(v);
    AbreCelda(b, clase);
    if (!vacio && EsNumero(v)) {
        if (clase == FIL_RECUADR && primera)
            L(b, " align=\"left\"");
        else
            L(b, " align=\"right\"");
    }
    L(b, " width=\"");
    Entero(b, ancho);
    L(b, "%\">");
    if (vacio)
        L(b, "&nbsp;");
    else
        Texto(b, v, "<p>");
    L(b, "</td>\r\n");
}

// A cell whose text is followed by a no-break space, as a generator writes a value that must not
// read as a number (a telephone): never aligned as one; a blank text is written "&nbsp;".
inline void CeldaSinNumero(QByteArray& b, int clase, int ancho, QStringView v)
{
    const bool vacio = EnBlanco(v);
    AbreCelda(b, clase);
    L(b, " width=\"");
    Entero(b, ancho);
    L(b, "%\">");
    if (!vacio)
        Texto(b, v, "<p>");
    L(b, "&nbsp;</td>\r\n");
}

inline void CierraFila(QByteArray& b) { L(b, "    </tr>\r\n</table>\r\n"); }

// A row of cells; FIL_NORM ignores anchos. Boxed and emphasised rows need one width per cell.
inline void Fila(QByteArray& b, int clase, std::initializer_list<int> anchos, std::initializer_list<QStringView> celdas)
{
    const qsizetype n = qsizetype(celdas.size());
    if (clase != FIL_NORM && qsizetype(anchos.size()) != n)
        qFatal("HTMLCrudo::Fila: %lld celdas y %lld anchos", (long long)n, (long long)anchos.size());
    AbreFila(b);
    const int* a = anchos.begin();
    bool primera = true;
    for (QStringView v : celdas) {
        Celda(b, clase, primera, clase == FIL_NORM ? int(100 / n) : *a++, v);
        primera = false;
    }
    CierraFila(b);
}

inline void Salto(QByteArray& b) { L(b, "<div style=\"page-break-before:always\"></div>\r\n"); }

// The tail of the file.
inline void Cola(QByteArray& b) { L(b, "</body>\r\n</html>\r\n"); }

} // namespace HTMLCrudo
