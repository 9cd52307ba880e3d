/*
 * Checks tax identifiers against one case-insensitive pattern, compiled once, and rebuilds a
 * matching one in a fixed layout.
 */
#include "NIF.h"

#include <QRegularExpression>

namespace NIF {

namespace {
const QRegularExpression& patron()
{
    static const QRegularExpression re(QString::fromLatin1(PatronConvertible),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}
} // namespace

bool EsNIFConvertible(const QString& s) { return patron().match(s).hasMatch(); }

QString NIFNormalizado(const QString& s)
{
    const auto m = patron().match(s);
    if (!m.hasMatch())
        return s;
    // "x 1234567 l" gives "x-01234567-l": the separator groups 2 and 4 are dropped, the letters
    // keep their case, and text that does not match is returned unchanged.
    QString res = m.captured(1);
    if (!m.captured(1).isEmpty())
        res += QLatin1Char('-');
    res += m.captured(3).rightJustified(8, QLatin1Char('0'));
    if (!m.captured(5).isEmpty())
        res += QLatin1Char('-');
    res += m.captured(5);
    return res;
}

} // namespace NIF
