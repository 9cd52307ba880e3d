/*
 * String helpers: counting outside quotes, literal and regular-expression replacement, decimal
 * checks, splitting, padding and repetition. For regular expressions, PatronQt turns an ECMAScript
 * pattern into one QRegularExpression accepts, ExpresionRegular compiles it with case ignored, and
 * ReemplazaRegExp puts the replacement text literally in place of the matches. The two helpers in
 * the anonymous namespace serve only PatronQt's hex escapes.
 */
#include "Cadenas.h"

#include <QRegularExpression>

namespace Cadenas {

namespace {

bool esHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Returns false when the text ends before n characters, as for "\x4" at the end of a pattern.
bool hexDesde(const QString& s, qsizetype i, int n)
{
    if (i + n > s.size())
        return false;
    for (int k = 0; k < n; ++k)
        if (!esHex(s.at(i + k)))
            return false;
    return true;
}

} // namespace


qint16 ContarFueraComillas(QChar c, const QString& s)
{
    qint16 n = 0;
    int comillas = 0;
    for (QChar x : s) {
        // Each quote flips the parity, so a doubled quote inside a literal stays quoted: in
        // "a='?'?" only the last "?" counts, giving 1.
        if (x == QLatin1Char('\''))
            ++comillas;
        if (x == c && comillas % 2 == 0)
            ++n;
    }
    return n;
}

QString ReemplazaTexto(const QString& s, const QString& buscar, const QString& poner)
{
    // An empty search text would match at every position, so the text comes back unchanged.
    if (buscar.isEmpty())
        return s;
    QString res;
    int desde = 0;
    for (;;) {
        const int p = s.indexOf(buscar, desde, Qt::CaseSensitive);
        if (p < 0)
            break;
        res += QStringView(s).mid(desde, p - desde);
        res += poner;
        // The search goes on in s past the match, never in res, so a poner that contains buscar is
        // not replaced again: ("aa", "a", "ab") gives "abab".
        desde = p + int(buscar.size());
    }
    res += QStringView(s).mid(desde);
    return res;
}

bool EsDecimal(const QString& s)
{
    int comas = 0;
    for (QChar c : s) {
        if (c == QLatin1Char(',')) {
            if (++comas > 1)
                return false;
        } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

QString PuntoDecimal(const Variante& v)
{
    QString t = v.aTexto();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

QStringList Texto2Coll(const QString& s, QChar sep)
{
    QStringList res;
    if (s.trimmed().isEmpty())
        return res;
    const QStringList piezas = s.split(sep);
    for (const QString& p : piezas)
        if (!p.trimmed().isEmpty())
            res << p;
    return res;
}

QString DescDeCodDesc(const QString& s)
{
    const int p = s.indexOf(QStringLiteral(" - "));
    // With the separator, the text after its 3 characters: "12 - Madrid" has p = 2 and gives
    // mid(5), "Madrid".
    if (p >= 0)
        return s.mid(p + 3);
    return s.mid(2);
}

QString RepiteTexto(const QString& s, qint16 n, QChar sep)
{
    QString res;
    for (int i = 0; i < n; ++i) {
        res += s;
        res += sep;
    }
    // chop removes the last separator; when n is 0 or less nothing was added and the result stays
    // empty.
    res.chop(1);
    return res;
}

QString PatronQt(const QString& p)
{
    QString r;
    r.reserve(p.size() + 8);
    // enClase is true from an opening "[" to its closing "]"; inside, only escapes are rewritten
    // and "$" is copied as it is.
    bool enClase = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 1 >= p.size()) {
                r += c;   // a lone trailing backslash: left for the engine to refuse
                break;
            }
            const QChar e = p.at(++i);
            // l is 0 for anything that is not an ASCII letter, so digits, punctuation and
            // non-ASCII letters go to case 0.
            const char l = e.isLetter() && e.unicode() < 128 ? char(e.unicode()) : 0;
            switch (l) {
            case 'd': case 'D': case 'w': case 'W': case 's': case 'S':
            case 'b': case 'B': case 'n': case 'r': case 't': case 'f':
                r += c;
                r += e;
                break;
            case 'v':
                r += QStringLiteral("\\x0B");
                break;
            case 'c':
                // \c is a control escape only when an ASCII letter follows; that letter is then
                // copied and consumed.
                if (i + 1 < p.size() && p.at(i + 1).isLetter() && p.at(i + 1).unicode() < 128) {
                    r += QStringLiteral("\\c");
                    r += p.at(++i);
                } else {
                    r += QStringLiteral("\\\\c");   // "\c" alone is a backslash and a "c"
                }
                break;
            case 'x':
                // \xHH becomes \x{HH}; without two hex digits the "x" stands for itself, so "\xG"
                // gives "xG".
                if (hexDesde(p, i + 1, 2)) {
                    r += QStringLiteral("\\x{") + p.mid(i + 1, 2) + QLatin1Char('}');
                    i += 2;
                } else {
                    r += QLatin1Char('x');
                }
                break;
            case 'u':
                if (hexDesde(p, i + 1, 4)) {
                    r += QStringLiteral("\\x{") + p.mid(i + 1, 4) + QLatin1Char('}');
                    i += 4;
                } else {
                    r += QLatin1Char('u');
                }
                break;
            case 0:
                // Not a letter: digits (back references, \0) and escaped punctuation as they are.
                r += c;
                r += e;
                break;
            default:
                // Any other letter stands for itself.
                r += e;
                break;
            }
            continue;
        }
        if (enClase) {
            if (c == QLatin1Char(']'))
                enClase = false;
            r += c;
            continue;
        }
        if (c == QLatin1Char('[')) {
            // "[]" matches nothing and "[^]" any character in this syntax.
            if (p.mid(i, 2) == QStringLiteral("[]")) {
                // (?!) is an empty negative lookahead, which can never match.
                r += QStringLiteral("(?!)");
                i += 1;
                continue;
            }
            if (p.mid(i, 3) == QStringLiteral("[^]")) {
                r += QStringLiteral("[\\s\\S]");
                i += 2;
                continue;
            }
            enClase = true;
            r += c;
            if (i + 1 < p.size() && p.at(i + 1) == QLatin1Char('^'))
                r += p.at(++i);
            continue;
        }
        if (c == QLatin1Char('$')) {
            // \z matches only at the very end, whereas "$" in QRegularExpression also matches
            // before a final newline.
            r += QStringLiteral("\\z");
            continue;
        }
        r += c;
    }
    return r;
}

QRegularExpression ExpresionRegular(const QString& patron)
{
    return QRegularExpression(PatronQt(patron), QRegularExpression::CaseInsensitiveOption);
}

QString ReemplazaRegExp(const QString& s, const QRegularExpression& re, const QString& poner, bool global)
{
    if (!re.isValid())
        return s;
    // The replacement is literal text.
    QString res;
    qsizetype desde = 0;
    auto it = re.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        res += QStringView(s).mid(desde, m.capturedStart() - desde);
        res += poner;
        desde = m.capturedEnd();
        // When global is false the loop stops after the first match, so only that match is
        // replaced.
        if (!global)
            break;
    }
    res += QStringView(s).mid(desde);
    return res;
}

QString ReemplazaRegExp(const QString& s, const QString& patron, const QString& poner, bool global)
{
    return ReemplazaRegExp(s, ExpresionRegular(patron), poner, global);
}

QString RellenaIzq(const QString& s, const QString& relleno, qint16 longitud)
{
    if (s.size() >= longitud || relleno.isEmpty())
        return s;
    // Only the first character of relleno is used, and a longer s is returned whole, never cut:
    // ("7", "0x", 3) gives "007".
    return QString(longitud - s.size(), relleno.at(0)) + s;
}

} // namespace Cadenas
