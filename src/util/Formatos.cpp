#include "Formatos.h"

#include <algorithm>
#include <charconv>

#include <cmath>

namespace Formatos {

QString FormatoNumero(double valor, const QString& patron)
{
    const int punto = patron.indexOf(QLatin1Char('.'));
    const QString parteEntera = punto < 0 ? patron : patron.left(punto);
    const int decimales = punto < 0 ? 0 : int(patron.size() - punto - 1);
    const bool agrupar = parteEntera.contains(QLatin1Char(','));
    int minEnteros = 0;
    for (QChar c : parteEntera)
        if (c == QLatin1Char('0')) ++minEnteros;

    // Round half away from zero at the requested decimals, on the 15 significant decimal
    // digits of the value, so that 2.675 (stored as 2.67499999...) rounds as it was typed.
    // std::to_chars writes the digits the same under every C locale (printf would write the
    // locale's decimal separator: "0,00000000000000e+00" under es_ES).
    char buf[64];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::scientific, 14);
    const QString sci = QString::fromLatin1(buf, r.ptr - buf);
    const int posE = sci.indexOf(QLatin1Char('e'));
    // The digits of the mantissa, whatever decimal mark the C locale gave it.
    QString m;
    for (const QChar c : sci.left(posE))
        if (c.isDigit())
            m += c;
    int enteros = sci.mid(posE + 1).toInt() + 1;
    if (enteros < 1) {
        m.prepend(QString(1 - enteros, QLatin1Char('0')));
        enteros = 1;
    }
    const int conservar = enteros + decimales;
    if (m.size() < conservar + 1)
        m.append(QString(conservar + 1 - m.size(), QLatin1Char('0')));
    const bool subir = m[conservar] >= QLatin1Char('5');
    m.truncate(conservar);
    if (subir) {
        int i = conservar - 1;
        while (i >= 0 && m[i] == QLatin1Char('9')) {
            m[i] = QLatin1Char('0');
            --i;
        }
        if (i >= 0) {
            m[i] = QChar(m[i].unicode() + 1);
        } else {
            m.prepend(QLatin1Char('1'));
            ++enteros;
        }
    }
    QString entera = m.left(enteros);
    const QString fraccion = m.mid(enteros);
    const bool esCero = std::all_of(m.begin(), m.end(), [](QChar c) { return c == QLatin1Char('0'); });
    // Leading zeros beyond what the pattern asks for are dropped ("#" shows none).
    while (entera.size() > 1 && entera.startsWith(QLatin1Char('0')))
        entera.remove(0, 1);
    if (entera == QLatin1String("0") && minEnteros == 0)
        entera.clear();
    while (entera.size() < minEnteros)
        entera.prepend(QLatin1Char('0'));
    if (agrupar) {
        for (int i = int(entera.size()) - 3; i > 0; i -= 3)
            entera.insert(i, QLatin1Char('.'));
    }
    QString res = entera;
    if (decimales > 0) {
        res += QLatin1Char(',');
        res += fraccion;
    }
    if (valor < 0 && !esCero)
        res.prepend(QLatin1Char('-'));
    return res;
}

bool LeeNumero(const QString& texto, double* valor)
{
    const QString s = texto.trimmed();
    if (s.isEmpty())
        return false;
    int i = 0;
    bool negativo = false;
    if (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+')) {
        negativo = s[0] == QLatin1Char('-');
        ++i;
    }
    QString entera;
    QString fraccion;
    bool hayComa = false;
    int grupo = -1; // digits since the last "." (or -1 when no "." seen)
    int digitosAntesDePunto = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            if (hayComa) {
                fraccion += c;
            } else {
                entera += c;
                if (grupo >= 0) ++grupo;
                else ++digitosAntesDePunto;
            }
        } else if (c == QLatin1Char('.') && !hayComa) {
            // Grouping point: at most three digits before the first, exactly three between.
            if (grupo < 0) {
                if (digitosAntesDePunto == 0 || digitosAntesDePunto > 3) return false;
            } else if (grupo != 3) {
                return false;
            }
            grupo = 0;
        } else if (c == QLatin1Char(',') && !hayComa) {
            if (grupo >= 0 && grupo != 3) return false;
            hayComa = true;
        } else {
            return false;
        }
    }
    if (!hayComa && grupo >= 0 && grupo != 3) return false;
    if (entera.isEmpty() && fraccion.isEmpty()) return false;
    const QString latin = (entera.isEmpty() ? QStringLiteral("0") : entera)
        + (fraccion.isEmpty() ? QString() : QLatin1Char('.') + fraccion);
    bool ok = false;
    double v = latin.toDouble(&ok);
    if (!ok) return false;
    if (valor) *valor = negativo ? -v : v;
    return true;
}

QString TextoRegional(double valor)
{
    if (valor == 0.0)
        return QStringLiteral("0");
    // The text of printf's "%.15g" (std::to_chars gives the same, without the locale and
    // format parsing of printf).
    char buf[64];
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::general, 15);
    // Within the last rounding step below the largest double, 15 digits round up past it and
    // the text would read back as infinity: such a value is written with the digits it needs
    // to read back as itself.
    if (std::fabs(valor) > 1.7976931348623e308 && std::isfinite(valor)) {
        double leido = 0;
        const std::from_chars_result l = std::from_chars(buf, r.ptr, leido);
        if (l.ec != std::errc() || !std::isfinite(leido))
            r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::scientific);
    }
    // "1.5e+20" -> "1,5E+20"; the exponent keeps at least two digits as printf gives it.
    for (char* p = buf; p != r.ptr; ++p) {
        if (*p == '.')
            *p = ',';
        else if (*p == 'e')
            *p = 'E';
    }
    return QString::fromLatin1(buf, r.ptr - buf);
}

} // namespace Formatos
