#pragma once
// The one Windows-1252 codec of the program: exchange files, the statement catalogue and the
// verification code work on these bytes.
//
// Bytes 0x00-0x7F and 0xA0-0xFF are the Latin-1 characters of the same value; 0x80-0x9F hold
// the typographic characters of the code page (euro sign, quotes, dashes, ...). The five
// positions the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) are read as the
// C1 control characters of the same value and written back to the same byte, so that every
// byte string survives a round trip.

#include <QByteArray>
#include <QString>

namespace Cp1252 {

// The text of a Windows-1252 byte string. Never fails: every byte has a character.
QString Decodifica(const QByteArray& bytes);
QString Decodifica(const char* datos, qsizetype n);

// The Windows-1252 bytes of a text. A character the code page cannot hold is written as "?",
// as the platform's ANSI conversion does; *pExacto (when given) tells whether none was.
QByteArray Codifica(const QString& texto, bool* pExacto = nullptr);

// The byte of one character, or -1 when the code page has none for it.
int Byte(char16_t c);

// Whether every character of the text has a byte in the code page.
bool Representable(const QString& texto);

} // namespace Cp1252
