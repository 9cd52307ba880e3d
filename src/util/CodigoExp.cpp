/*
 * Splits a stored dossier code into call code, identifier and date, and reads the year from the
 * date part.
 */
#include "util/CodigoExp.h"

CodigoExp CodigoExp::Lee(const QString& sCodExp)
{
    constexpr qsizetype LON_CONV = 3, LON_FEC = 8;
    // For example "101ABC" (6 characters) gives call "101", identifier "ABC" and an empty date.
    if (sCodExp.size() < LON_CONV + LON_FEC)
        return CodigoExp(sCodExp.left(LON_CONV), sCodExp.mid(LON_CONV), QString());
    return CodigoExp(sCodExp.left(LON_CONV), sCodExp.mid(LON_CONV, sCodExp.size() - LON_CONV - LON_FEC),
                     sCodExp.right(LON_FEC));
}

int CodigoExp::Anio() const
{
    bool ok = false;
    const int a = fecBOE_.left(4).toInt(&ok);
    // "20250301" gives 2025; a date shorter than 4 characters, such as "25", gives 0.
    return ok && fecBOE_.size() >= 4 ? a : 0;
}
