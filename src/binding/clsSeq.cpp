/*
 * Pads the counter's decimal value with zeros on the left up to the width.
 */
#include "binding/clsSeq.h"

QString clsSeq::ValAct() const
{
    const QString s = QString::number(valor_);
    if (valor_ < 0 || s.size() >= ancho_)
        return s;
    return QString(ancho_ - s.size(), QLatin1Char('0')) + s;
}

QString clsSeq::Incr()
{
    ++valor_;
    return ValAct();
}
