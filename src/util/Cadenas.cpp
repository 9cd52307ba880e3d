#include "Cadenas.h"

#include <QRegularExpression>

namespace Cadenas {

qint16 ContarFueraComillas(QChar c, const QString& s)
{
    qint16 n = 0;
    int comillas = 0;
    for (QChar x : s) {
        if (x == QLatin1Char('\''))
            ++comillas;
        if (x == c && comillas % 2 == 0)
            ++n;
    }
    return n;
}

QString ReemplazaTexto(const QString& s, const QString& buscar, const QString& poner)
{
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
    res.chop(1);
    return res;
}

QString ReemplazaRegExp(const QString& s, const QString& patron, const QString& poner, bool global)
{
    const QRegularExpression re(patron, QRegularExpression::CaseInsensitiveOption);
    if (!re.isValid())
        return s;
    if (global) {
        // The replacement is taken literally, as the platform's "$" escapes are not used here.
        QString res;
        int desde = 0;
        auto it = re.globalMatch(s);
        while (it.hasNext()) {
            const auto m = it.next();
            res += QStringView(s).mid(desde, m.capturedStart() - desde);
            res += poner;
            desde = int(m.capturedEnd());
        }
        res += QStringView(s).mid(desde);
        return res;
    }
    const auto m = re.match(s);
    if (!m.hasMatch())
        return s;
    return s.left(m.capturedStart()) + poner + s.mid(m.capturedEnd());
}

QString RellenaIzq(const QString& s, const QString& relleno, qint16 longitud)
{
    if (s.size() >= longitud || relleno.isEmpty())
        return s;
    return QString(longitud - s.size(), relleno.at(0)) + s;
}

} // namespace Cadenas
