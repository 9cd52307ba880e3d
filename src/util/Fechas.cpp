/*
 * Converts text dates between display form dd/mm/yyyy and storage form yyyymmdd by slicing fixed
 * character positions. It also names the month of a display date, gives today's date in both forms
 * and counts the days of a month with leap years.
 */
#include "Fechas.h"

#include <QDate>

namespace Fechas {

QString DMA2AMD(const QString& s)
{
    if (s.trimmed().isEmpty())
        return QString();
    // "25/03/2024" gives "2024" + "03" + "25" = "20240325"; blank input gives a null string.
    return s.right(4) + s.mid(3, 2) + s.left(2);
}

QString AMD2DMA(const QString& s)
{
    if (s.trimmed().isEmpty())
        return QString();
    // "20240325" gives "25" + "/" + "03" + "/" + "2024".
    return s.right(2) + QLatin1Char('/') + s.mid(4, 2) + QLatin1Char('/') + s.left(4);
}

QString NombreMes(const QString& s)
{
    static const char* const meses[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                        "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    // The numeric value of the two characters, as the platform's Val reads them: leading
    // digits only, blanks ignored.
    const QString dos = s.mid(3, 2).trimmed();
    int n = 0;
    int digitos = 0;
    // Reading stops at the first non-digit, so "3x" reads as 3 (Marzo) and "ab" gives no digits
    // and "".
    for (QChar c : dos) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        n = n * 10 + (c.unicode() - '0');
        ++digitos;
    }
    if (digitos == 0 || n < 1 || n > 12)
        return QString();
    return QString::fromLatin1(meses[n - 1]);
}

QString HoyAMD() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }
QString HoyDMA() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

bool EsBisiesto(qint16 anio)
{
    // 2024 is a leap year, 1900 is not (divisible by 100), 2000 is (divisible by 400).
    return (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0;
}

qint16 DiasMes(qint16 mes, qint16 anio)
{
    static const qint16 dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Guards the table index; month 0 or 13 gives 0.
    if (mes < 1 || mes > 12)
        return 0;
    if (mes == 2 && EsBisiesto(anio))
        return 29;
    return dias[mes - 1];
}

} // namespace Fechas
