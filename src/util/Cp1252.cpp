/*
 * Converts between Windows-1252 bytes and text through one 32-entry table for bytes 0x80 to 0x9F;
 * every other byte is the character of the same value. Byte searches the same table the other way,
 * and both Codifica and Representable go through Byte, so all of them agree on which characters
 * fit.
 */
#include "Cp1252.h"

#include <array>

namespace Cp1252 {

namespace {

// Characters of bytes 0x80-0x9F. Unassigned positions keep their own value.
constexpr std::array<char16_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

} // namespace

QString Decodifica(const char* datos, qsizetype n)
{
    QString s;
    // There is one character per byte, so the string is sized once and filled in place.
    s.resize(n);
    QChar* out = s.data();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(datos[i]);
        out[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kAltos[b - 0x80]) : QChar(char16_t(b));
    }
    return s;
}

QString Decodifica(const QByteArray& bytes)
{
    return Decodifica(bytes.constData(), bytes.size());
}

int Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // This is a linear search of 32 entries; the unassigned positions hold their own value, so
    // those control characters map back to their own byte.
    for (int i = 0; i < 32; ++i)
        if (kAltos[i] == c)
            return 0x80 + i;
    return -1;
}

QByteArray Codifica(const QString& texto, bool* pExacto)
{
    QByteArray b;
    // There are never more bytes than UTF-16 units; j falls behind i only when a surrogate pair
    // becomes one "?", and the array is cut to j afterwards.
    b.resize(texto.size());
    char* out = b.data();
    bool exacto = true;
    const QChar* in = texto.constData();
    const qsizetype n = texto.size();
    qsizetype j = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i].unicode();
        if (c < 0x80) {
            out[j++] = char(c);
            continue;
        }
        int v = Byte(c);
        if (v < 0) {
            exacto = false;
            v = '?';
            // A character outside the basic plane is one "?", not two.
            if (in[i].isHighSurrogate() && i + 1 < n && in[i + 1].isLowSurrogate())
                ++i;
        }
        out[j++] = char(v);
    }
    b.resize(j);
    if (pExacto)
        *pExacto = exacto;
    return b;
}

bool Representable(const QString& texto)
{
    // The check runs per UTF-16 unit, so any surrogate makes the result false.
    for (QChar c : texto)
        if (Byte(c.unicode()) < 0)
            return false;
    return true;
}

} // namespace Cp1252
