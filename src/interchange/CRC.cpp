/*
 * Computes the CRC-32 with a 256-entry table built at compile time, each entry being one byte
 * value shifted through eight reflected steps. CRC32Hex runs it over a text's Windows-1252 bytes.
 */
#include "CRC.h"

#include "util/Cp1252.h"

#include <array>

namespace CRC {

namespace {

constexpr std::array<quint32, 256> tabla()
{
    std::array<quint32, 256> t{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : (c >> 1);
        t[n] = c;
    }
    return t;
}

constexpr std::array<quint32, 256> kTabla = tabla();

} // namespace

quint32 CRC32(const QByteArray& bytes)
{
    quint32 r = 0xFFFFFFFFu;
    for (char ch : bytes)
        r = (r >> 8) ^ kTabla[(r & 0xFFu) ^ static_cast<unsigned char>(ch)];
    return ~r;
}

QString CRC32Hex(const QString& texto)
{
    return QString::number(CRC32(Cp1252::Codifica(texto)), 16);
}

} // namespace CRC
