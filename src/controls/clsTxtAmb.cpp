/*
 * Produces the text a control shows for the current kind of call. Outside a special call it is the
 * normal text as it stands. In a special call the control's manual changes come first: they are
 * read from its tag as pattern and replacement pairs separated by '|'. The fixed list of literal
 * replacements below follows. PatronQt rewrites each manual pattern into QRegularExpression's
 * syntax before it is matched, and reemplazaLiteral applies it. Problems are reported through
 * Errores::InformaError and the text is still returned; Errores::FinProceso passes through.
 */
#include "controls/clsTxtAmb.h"

#include "controls/AmbConv.h"
#include "util/Errores.h"

#include <QRegularExpression>

#include <exception>

namespace {

// Applied in list order, case-sensitively, each over the result of the ones before. A longer
// phrase must come before any shorter one it contains, or the short one would rewrite it first and
// the long one would never match; "del programa" placed after "programa" would leave "del
// actuación". Each capitalisation needs its own entry.
const QList<clsTxtAmb::Par> paresFijos = {
    {u"Este programa está bloqueado", u"Esta actuación está bloqueada"},
    {u"del programa es obligatorio", u"de la actuación es obligatoria"},
    {u"al programa seleccionado", u"a la actuación seleccionada"},
    {u"el programa, deglosado", u"la actuación, deglosada"},
    {u"los programas para los", u"las actuaciones para las"},
    {u"programa esté guardado", u"actuación esté guardada"},
    {u"de todos los programas", u"de todas las actuaciones"},
    {u"programas deglosados", u"actuaciones desglosadas"},
    {u"los programas nuevos", u"las actuaciones nuevas"},
    {u"el programa al que", u"la actuación a la que"},
    {u"un programa nuevo", u"una actuación nueva"},
    {u"todos los programas", u"todas las actuaciones"},
    {u"Programas enviados", u"Actuaciones enviadas"},
    {u"nuevo programa", u"nueva actuación"},
    {u"Nuevo programa", u"Nueva actuación"},
    {u"ningún programa dado", u"ninguna actuación dada"},
    {u"ningún programa", u"ninguna actuación"},
    {u"del programa", u"de la actuación"},
    {u"de los programas", u"de las actuaciones"},
    {u"el programa", u"la actuación"},
    {u"El programa", u"La actuación"},
    {u"al programa", u"a la actuación"},
    {u"este programa", u"esta actuación"},
    {u"Este programa", u"Esta actuación"},
    {u"un programa", u"una actuación"},
    {u"DEL PROGRAMA", u"DE LA ACTUACION"},
    {u"programas", u"actuaciones"},
    {u"Programas", u"Actuaciones"},
    {u"programa", u"actuación"},
    {u"Programa", u"Actuación"},
    {u"progr.", u"act."},
    {u"Progr.", u"Act."},
    {u"ámbito territorial", u"implantación"},
    {u"Ámbito territorial", u"Implantación"},
    {u"implantación territorial", u"implantación"},
    {u"Ámbito", u"Implantación"},
    {u"Centro directivo", u"Órgano Convocante"},
    {u"centro directivo", u"Órgano Convocante"},
    {u"Centro Directivo", u"Órgano Convocante"},
    {u"Código de CCAA", u"Código de lugar"},
    {u"código de CCAA", u"código de lugar"},
    {u"voluntarios por CCAA", u"voluntarios por lugares"},
    {u"de la comunidad autónoma", u"del lugar"},
    {u"de la Comunidad autónoma", u"del lugar"},
    {u"Comunidad autónoma", u"Lugar"},
    {u"comunidad autónoma", u"lugar"},
};

// The list of changes as a report shows it: ["a", "b", "c"].
QString listaCambios(const QStringList& c)
{
    QStringList citados;
    for (const QString& s : c)
        citados << QLatin1Char('"') + s + QLatin1Char('"');
    return QLatin1Char('[') + citados.join(QStringLiteral(", ")) + QLatin1Char(']');
}

bool esHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// True only when n characters exist from i and each is a hex digit; for "x4G" from 1 with n 2 it
// is false, and so it is for "x4", which is too short.
bool hexDesde(const QString& s, qsizetype i, int n)
{
    if (i + n > s.size())
        return false;
    for (int k = 0; k < n; ++k)
        if (!esHex(s.at(i + k)))
            return false;
    return true;
}

// Every match of the pattern replaced by literal text.
QString reemplazaLiteral(const QString& s, const QRegularExpression& re, const QString& poner)
{
    QString res;
    qsizetype desde = 0;
    auto it = re.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        res += QStringView(s).mid(desde, m.capturedStart() - desde);
        res += poner;
        desde = m.capturedEnd();
    }
    res += QStringView(s).mid(desde);
    return res;
}

} // namespace

const QList<clsTxtAmb::Par>& clsTxtAmb::ParesFijos() { return paresFijos; }

// An empty tag gives no changes rather than one empty pattern. Empty parts are kept so an empty
// replacement stays in its place: "x|" gives the pattern "x" and the replacement "", which removes
// it.
QStringList clsTxtAmb::CambiosDeTag(const QString& sTag)
{
    if (sTag.isEmpty())
        return {};
    return sTag.split(QLatin1Char('|'), Qt::KeepEmptyParts);
}

// Walks the pattern once, copying it with the rewrites below. Escapes are handled first, so an
// escaped "]" or "[" never opens or closes a class. Inside a class every other character is copied
// as it is.
QString clsTxtAmb::PatronQt(const QString& p)
{
    QString r;
    r.reserve(p.size() + 8);
    bool enClase = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 1 >= p.size()) {
                r += c;   // a lone trailing backslash: left for the engine to refuse
                break;
            }
            const QChar e = p.at(++i);
            // l is the escaped ASCII letter, or 0 for anything else; it picks the case below.
            const char l = e.isLetter() && e.unicode() < 128 ? char(e.unicode()) : 0;
            switch (l) {
            case 'd': case 'D': case 'w': case 'W': case 's': case 'S':
            case 'b': case 'B': case 'n': case 'r': case 't': case 'f':
                r += c;
                r += e;
                break;
            // QRegularExpression reads \v as any vertical space; \x0B keeps it to the vertical tab
            // alone.
            case 'v':
                r += QStringLiteral("\\x0B");
                break;
            case 'c':
                if (i + 1 < p.size() && p.at(i + 1).isLetter() && p.at(i + 1).unicode() < 128) {
                    r += QStringLiteral("\\c");
                    r += p.at(++i);
                } else {
                    r += QStringLiteral("\\\\c");   // "\c" alone is a backslash and a "c"
                }
                break;
            // Exactly two hex digits become the braced form, so \x41 becomes \x{41}; without them
            // the escape is a plain "x".
            case 'x':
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
        // Outside a class "$" becomes \z, which matches only at the very end; the engine's "$"
        // would also match before a final newline.
        if (c == QLatin1Char('$')) {
            r += QStringLiteral("\\z");
            continue;
        }
        r += c;
    }
    return r;
}

QString clsTxtAmb::TxtSalida() const
{
    if (AmbConv::EsConvEsp())
        return TxtEsp();
    return txtNorm_;
}

QString clsTxtAmb::TxtEsp() const
{
    // An odd count is reported but the pairs are still applied. The loop runs while i + 1 < size,
    // so with three entries the first two make one change and the third is ignored.
    if (!cambios_.isEmpty() && cambios_.size() % 2 != 0) {
        Errores::InformaError({QStringLiteral("[AmbConv.TxtSalida]"),
                               QStringLiteral("El número de cambios manuales debe ser par"),
                               listaCambios(cambios_)});
    }
    QString txt = txtNorm_;
    try {
        for (qsizetype i = 0; i + 1 < cambios_.size(); i += 2) {
            // Manual patterns ignore case, unlike the fixed pairs. They also run first, so they
            // see the normal text.
            const QRegularExpression re(PatronQt(cambios_.at(i)), QRegularExpression::CaseInsensitiveOption);
            if (!re.isValid()) {
                Errores::InformaError({QStringLiteral("[clsTxtAmb.TxtSalida]"),
                                       QStringLiteral("Patrón no válido: ") + cambios_.at(i),
                                       re.errorString()});
            }
            txt = reemplazaLiteral(txt, re, cambios_.at(i + 1));
        }
        for (const Par& par : paresFijos)
            txt.replace(QString::fromUtf16(par.norm), QString::fromUtf16(par.esp), Qt::CaseSensitive);
    } catch (const Errores::FinProceso&) {
        throw;
    } catch (const std::exception& e) {
        Errores::InformaError({QStringLiteral("[clsTxtAmb.TxtSalida]"), QString::fromLocal8Bit(e.what())});
    }
    return txt;
}
