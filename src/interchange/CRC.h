#pragma once
// The verification code's checksum: the IEEE 802.3 CRC-32 over the Windows-1252 bytes of a
// text.

#include <QByteArray>
#include <QString>

namespace CRC {

// CRC-32 (reflected polynomial 0xEDB88320, register starting at all ones, result
// complemented) of a byte string.
quint32 CRC32(const QByteArray& bytes);

// CRC-32 of the text's Windows-1252 bytes, in lower-case hexadecimal without leading zeros
// ("abc" gives "352441c2").
QString CRC32Hex(const QString& texto);

} // namespace CRC
