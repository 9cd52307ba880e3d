/*
 * Pads each dot-separated piece to four characters so versions compare as text.
 */
#include "NormVersion.h"

#include <QStringList>

namespace General {

QString NormVersion(const QString& texto)
{
    QStringList piezas = texto.split(QLatin1Char('.'));
    for (QString& p : piezas)
        p = (QStringLiteral("000") + p).right(4);
    return piezas.join(QLatin1Char('.'));
}

} // namespace General
