#pragma once
// Dates held as text: storage form yyyymmdd, display form dd/mm/yyyy. Conversions work on
// character positions only, without validating.

#include <QString>

namespace Fechas {

QString DMA2AMD(const QString& s);
QString AMD2DMA(const QString& s);
// Month name of a display-form date ("Marzo"), "" when characters 4-5 are no month number.
QString NombreMes(const QString& s);
QString HoyAMD();
QString HoyDMA();
bool EsBisiesto(qint16 anio);
// 28..31 for months 1 to 12; 0 for any other month.
qint16 DiasMes(qint16 mes, qint16 anio);

} // namespace Fechas
