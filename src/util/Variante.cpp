/*
 * Converts a tagged Variante to text, double, 32-bit integer or boolean, compares two of them and
 * names their type. Each method switches on tipo_ and reads only the member its tag fills: n_ for
 * booleans and integers, d_ for doubles, s_ for texts. aLargo and aBooleano build on aDoble, and
 * the regional number text is read and written by Formatos.
 */
#include "Variante.h"

#include "Formatos.h"

#include <cmath>

QString Variante::aTexto() const
{
    switch (tipo_) {
    case Tipo::Empty:
    case Tipo::Null:
        return QString();
    case Tipo::Booleano:
    case Tipo::Entero:
    case Tipo::Largo:
        // Booleans are stored as -1 or 0 in n_, so true prints as "-1".
        return QString::number(n_);
    case Tipo::Doble:
        return Formatos::TextoRegional(d_);
    case Tipo::Texto:
        return s_;
    }
    return QString();
}

double Variante::aDoble(bool* ok) const
{
    // ok starts true and is cleared only for Null and unreadable text, so Empty gives 0 with ok
    // still true.
    if (ok) *ok = true;
    switch (tipo_) {
    case Tipo::Empty:
        return 0.0;
    case Tipo::Null:
        if (ok) *ok = false;
        return 0.0;
    case Tipo::Booleano:
    case Tipo::Entero:
    case Tipo::Largo:
        return n_;
    case Tipo::Doble:
        return d_;
    case Tipo::Texto: {
        double v = 0.0;
        if (Formatos::LeeNumero(s_, &v))
            return v;
        if (ok) *ok = false;
        return 0.0;
    }
    }
    return 0.0;
}

qint32 Variante::aLargo(bool* ok) const
{
    // ok passes straight through, so Null or unreadable text gives 0 with ok false. Example: 2,5
    // rounds to 2 and 3,5 rounds to 4.
    const double d = aDoble(ok);
    return qint32(std::nearbyint(d)); // default rounding mode: halves to even
}

bool Variante::aBooleano() const
{
    // The words are matched after trimming and without regard to case. Any other text, such as
    // "-1" or "abc", falls through to its numeric value, so "abc" is false.
    if (tipo_ == Tipo::Texto) {
        const QString t = s_.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return aDoble() != 0.0;
}

bool Variante::operator==(const Variante& o) const
{
    // Different tags are unequal even when the numbers match: a 16-bit 5 does not equal a 32-bit
    // 5.
    if (tipo_ != o.tipo_)
        return false;
    switch (tipo_) {
    case Tipo::Empty:
    case Tipo::Null:
        return true;
    case Tipo::Booleano:
    case Tipo::Entero:
    case Tipo::Largo:
        return n_ == o.n_;
    case Tipo::Doble:
        return d_ == o.d_;
    case Tipo::Texto:
        return s_ == o.s_;
    }
    return false;
}

QString Variante::nombreTipo() const
{
    switch (tipo_) {
    case Tipo::Empty: return QStringLiteral("Empty");
    case Tipo::Null: return QStringLiteral("Null");
    case Tipo::Booleano: return QStringLiteral("Boolean");
    case Tipo::Entero: return QStringLiteral("Integer");
    case Tipo::Largo: return QStringLiteral("Long");
    case Tipo::Doble: return QStringLiteral("Double");
    case Tipo::Texto: return QStringLiteral("String");
    }
    return QString();
}
