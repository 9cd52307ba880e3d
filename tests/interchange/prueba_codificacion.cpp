// Windows-1252 codec, value escaping, CRC-32 and version numbers.
#include "interchange/CRC.h"
#include "interchange/XML.h"
#include "util/Cp1252.h"
#include "util/NormVersion.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <QRandomGenerator>

TEST(Cp1252, CadaByteVuelveIgual)
{
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(char(b));
    const QString t = Cp1252::Decodifica(todos);
    ASSERT_EQ(t.size(), 256);
    // The flag starts false, so the check below proves that Codifica set it to true rather than
    // leaving it unchanged.
    bool exacto = false;
    // Encoding the decoded text must give back all 256 bytes in order. This includes the positions
    // the code page leaves undefined, which decode to the control character of the same number
    // (0x81 becomes U+0081, as the next test shows), so no byte is lost on a round trip.
    EXPECT_EQ(Cp1252::Codifica(t, &exacto), todos);
    EXPECT_TRUE(exacto);
}

TEST(Cp1252, CaracteresDeLaZonaAlta)
{
    struct Caso {
        char16_t caracter;
        int byte;
    };
    // Each pair is checked in both directions: Byte maps the character to its byte, and Decodifica
    // maps that single byte back to the character. The last three rows are positions where the
    // character's number equals the byte: the no-break space and the undefined 0x81 and 0x9D.
    const Caso casos[] = {
        {u'€', 0x80}, {u'‚', 0x82}, {u'…', 0x85}, {u'Š', 0x8A}, {u'Œ', 0x8C}, {u'Ž', 0x8E},
        {u'‘', 0x91}, {u'’', 0x92}, {u'“', 0x93}, {u'”', 0x94}, {u'–', 0x96}, {u'—', 0x97},
        {u'™', 0x99}, {u'ž', 0x9E}, {u'Ÿ', 0x9F}, {u'ñ', 0xF1}, {u'Ñ', 0xD1}, {u'º', 0xBA},
        {u'ÿ', 0xFF}, {0x00A0, 0xA0}, {0x0081, 0x81}, {0x009D, 0x9D},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Cp1252::Byte(c.caracter), c.byte) << int(c.caracter);
        EXPECT_EQ(Cp1252::Decodifica(QByteArray(1, char(c.byte))), QString(QChar(c.caracter))) << c.byte;
    }
    // Latin-1 control positions that the code page uses for other characters have no byte.
    EXPECT_EQ(Cp1252::Byte(0x0080), -1);
    // U+0099 has no byte because 0x99 already stands for another character (the trade mark sign in
    // the table above), so Byte returns -1 instead of a second byte for the same position.
    EXPECT_EQ(Cp1252::Byte(0x0099), -1);
}

TEST(Cp1252, CaracterSinByteSeEscribeComoInterrogacion)
{
    // The flag starts true, so the false expected below is set by Codifica itself.
    bool exacto = true;
    // Polish L with stroke, a Cyrillic letter and a character outside the basic plane.
    const QString t = QStringLiteral("a") + QChar(0x0141) + QChar(0x0416) + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b");
    // Five characters go in and five bytes come out. The character outside the basic plane is two
    // UTF-16 units but becomes a single '?', so a surrogate pair is treated as one character.
    EXPECT_EQ(Cp1252::Codifica(t, &exacto), QByteArray("a???b"));
    EXPECT_FALSE(exacto);
    EXPECT_FALSE(Cp1252::Representable(t));
    // This text holds accented letters, the euro sign, an en dash and curly quotes. Each of them
    // has a byte in the code page, so the whole text is representable.
    EXPECT_TRUE(Cp1252::Representable(QStringLiteral("Año 2024: 1.000 € – “sí”")));
}

TEST(CodifXML, EscapaEnSuOrden)
{
    struct Caso {
        QString texto;
        QString codificado;
    };
    const Caso casos[] = {
        {QStringLiteral("A & B < C > D"), QStringLiteral("A &amp; B &lt; C &gt; D")},
        {QStringLiteral("di \"hola\" y 'adiós'"), QStringLiteral("di &quot;hola&quot; y 'adiós'")},
        {QStringLiteral("línea 1\r\nlínea 2"), QStringLiteral("línea 1&#10;línea 2")},
        // "&" goes first, so an entity already in the text stays text.
        {QStringLiteral("&lt;"), QStringLiteral("&amp;lt;")},
        // Only the CR LF pair becomes a reference; a lone LF or CR stays.
        {QStringLiteral("a\nb\rc"), QStringLiteral("a\nb\rc")},
        {QString(), QString()},
    };
    // The text is escaped in a fixed order. '&' is replaced first, so an entity already present in
    // the input is escaped again instead of passing through as markup.
    for (const Caso& c : casos)
        EXPECT_EQ(XML::CodifXML(c.texto), c.codificado) << c.texto.toStdString();
}

// Decoding does not exactly reverse CodifXML. Each lone LF comes back as CR LF, so encoding "a\nb"
// leaves it unchanged, but decoding that result gives "a\r\nb".
TEST(CodifXML, DecodificaEnSuOrden)
{
    struct Caso {
        QString codificado;
        QString texto;
    };
    const Caso casos[] = {
        {QStringLiteral("A &amp; B &lt; C &gt; D"), QStringLiteral("A & B < C > D")},
        {QStringLiteral("&quot;sí&quot;"), QStringLiteral("\"sí\"")},
        {QStringLiteral("a\nb\n"), QStringLiteral("a\r\nb\r\n")},
        {QStringLiteral("sin nada"), QStringLiteral("sin nada")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(XML::DecodifXML(c.codificado), c.texto) << c.codificado.toStdString();
}

// Null is written as the literal "Null", true as "-1" and false as "0". Doubles use a comma as the
// decimal separator and no thousands grouping. A text column holding "Null" is written the same
// way as a null value, as the last check shows.
TEST(CodifXML, TextoDeLosValores)
{
    EXPECT_EQ(XML::TextoValorXML(Variante::Nulo()), QStringLiteral("Null"));
    EXPECT_EQ(XML::TextoValorXML(Variante(true)), QStringLiteral("-1"));
    EXPECT_EQ(XML::TextoValorXML(Variante(false)), QStringLiteral("0"));
    EXPECT_EQ(XML::TextoValorXML(Variante(1234.5)), QStringLiteral("1234,5"));
    EXPECT_EQ(XML::TextoValorXML(Variante(1234567.25)), QStringLiteral("1234567,25"));
    EXPECT_EQ(XML::TextoValorXML(Variante(qint16(-7))), QStringLiteral("-7"));
    EXPECT_EQ(XML::TextoValorXML(Variante(QStringLiteral("Null"))), QStringLiteral("Null"));
}

// CRC32Hex writes lowercase hexadecimal without leading zeros. The empty text gives "0", not eight
// zeros.
TEST(CRC, ValoresConocidos)
{
    EXPECT_EQ(CRC::CRC32Hex(QStringLiteral("abc")), QStringLiteral("352441c2"));
    EXPECT_EQ(CRC::CRC32Hex(QString()), QStringLiteral("0"));
    EXPECT_EQ(CRC::CRC32Hex(QStringLiteral("123456789")), QStringLiteral("cbf43926"));
    // Over the code page's bytes: "€" is the byte 0x80, not its UTF-8 form.
    EXPECT_EQ(CRC::CRC32(QByteArray("\x80", 1)), CRC::CRC32(Cp1252::Codifica(QStringLiteral("€"))));
    // The checksum is taken over the Windows-1252 bytes of the text. The same text in UTF-8 is two
    // or more bytes longer here and gives a different value.
    EXPECT_NE(CRC::CRC32(QByteArray("\x80", 1)), CRC::CRC32(QStringLiteral("€").toUtf8()));
}

TEST(CRC, CoincideConZlibSobreTextosAlAzar)
{
    // A fixed seed makes the 2000 random inputs the same on every run, so a failure can be
    // reproduced.
    QRandomGenerator azar(20240601);
    int cortos = 0;
    for (int i = 0; i < 2000; ++i) {
        // bounded(0, 64) excludes 64, so lengths run from 0 to 63 and the empty input is among the
        // cases.
        QByteArray bytes(int(azar.bounded(0, 64)), Qt::Uninitialized);
        for (char& b : bytes)
            b = char(azar.bounded(256));
        // Every byte survives the round trip (first test). CRC32Hex over this text must therefore
        // hash exactly these bytes.
        const QString texto = Cp1252::Decodifica(bytes);
        // This is zlib's reference value: crc32 with a null buffer gives the initial value, which
        // is then run over the raw bytes.
        const uLong z = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size()));
        const QString hex = CRC::CRC32Hex(texto);
        // QString::number in base 16 also writes lowercase with no leading zeros, so the two forms
        // compare as text.
        ASSERT_EQ(hex, QString::number(quint32(z), 16)) << bytes.toHex().toStdString();
        // No result other than "0" itself may begin with a zero digit.
        ASSERT_FALSE(hex.startsWith(QLatin1Char('0')) && hex != QLatin1String("0"));
        if (hex.size() < 8)
            ++cortos;
    }
    // About one result in sixteen has a leading zero nibble: those are written shorter.
    EXPECT_GT(cortos, 0);
}

// NormVersion pads each dot-separated piece to four digits, so plain text comparison orders
// versions by number. A longer piece keeps only its last four digits ("12345" becomes "2345"), and
// an empty version gives "000".
TEST(NormVersion, Piezas)
{
    struct Caso {
        const char* version;
        const char* normalizada;
    };
    const Caso casos[] = {
        {"1.3.23", "0001.0003.0023"}, {"2.10", "0002.0010"}, {"2.9", "0002.0009"},
        {"12345.1", "2345.0001"}, {"", "000"}, {"2.0.39", "0002.0000.0039"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(General::NormVersion(QString::fromUtf8(c.version)), QString::fromUtf8(c.normalizada)) << c.version;
    // Only after normalising does "2.10" sort after "2.9": "0010" is greater than "0009", while
    // "10" is less than "9" as text.
    EXPECT_GT(General::NormVersion(QStringLiteral("2.10")), General::NormVersion(QStringLiteral("2.9")));
}
