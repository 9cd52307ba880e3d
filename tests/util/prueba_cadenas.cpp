/*
 * Table-driven tests of the string, date, tax-identifier and variant helpers, where each row pairs
 * an input with its expected result and the input is streamed into the failure message so the
 * failing row can be found. The Cadenas cases cover counting outside quotes, non-overlapping
 * replacement, decimal checks, splitting, padding and regular-expression replacement. The Fechas
 * cases cover conversion between day/month/year and year-month-day text, month lengths with leap
 * years, and month names. The NIF cases pair convertibility with the normalized form, and the Util
 * cases tell the null variant apart from the empty one.
 */
#include "util/Cadenas.h"
#include "util/Fechas.h"
#include "util/NIF.h"
#include "util/Util.h"

#include <gtest/gtest.h>

namespace {

// Only characters outside single-quoted stretches are counted, so in the first row the "?" inside
// '¿?' is skipped and only the placeholder after "a=" counts.
TEST(Cadenas, ContarFueraComillas)
{
    struct Caso { const char* s; int esperado; };
    const Caso casos[] = {
        {"SELECT * FROM t WHERE a=? AND b='¿?'", 1},
        {"a=? AND b=? AND c=?", 3},
        {"a='It''s ?' AND b=?", 1},      // doubled quote flips parity twice
        {"'?'", 0},
        {"", 0},
        {"??", 2},
    };
    // Streaming c.s into the expectation prints the input of any row that fails.
    for (const Caso& c : casos)
        EXPECT_EQ(Cadenas::ContarFueraComillas(QLatin1Char('?'), QString::fromUtf8(c.s)), c.esperado) << c.s;
    // The "_" left in a date mask.
    EXPECT_EQ(Cadenas::ContarFueraComillas(QLatin1Char('_'), QStringLiteral("1_/0_/____")), 6);
}

// Matches are taken left to right without overlap: "aaaa" holds two "aa" and gives "bb", while
// "aaa" leaves its last "a" untouched and gives "ba".
TEST(Cadenas, ReemplazaTextoSinSolapes)
{
    EXPECT_EQ(Cadenas::ReemplazaTexto(QStringLiteral("aaaa"), QStringLiteral("aa"), QStringLiteral("b")), QStringLiteral("bb"));
    EXPECT_EQ(Cadenas::ReemplazaTexto(QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("b")), QStringLiteral("ba"));
    // The scan resumes after the replacement, so a replacement containing the pattern is not rescanned.
    EXPECT_EQ(Cadenas::ReemplazaTexto(QStringLiteral("x,y"), QStringLiteral(","), QStringLiteral(",,")), QStringLiteral("x,,y"));
    // Matching is case-sensitive, so lower-case "a" leaves the capital in "Abc" alone.
    EXPECT_EQ(Cadenas::ReemplazaTexto(QStringLiteral("Abc"), QStringLiteral("a"), QStringLiteral("z")), QStringLiteral("Abc"));
}

// Only digits with at most one comma are accepted. The empty text and a lone comma pass, while a
// point, a sign, a blank or an exponent fails.
TEST(Cadenas, EsDecimal)
{
    struct Caso { const char* s; bool esperado; };
    const Caso casos[] = {
        {"1234,56", true}, {"", true}, {",", true}, {"007", true},
        {"1,2,3", false}, {"12.5", false}, {"-5", false}, {" 5", false}, {"1e5", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Cadenas::EsDecimal(QString::fromUtf8(c.s)), c.esperado) << c.s;
}

// The number is written with a point whatever decimal mark is used elsewhere, and an empty variant
// gives a null string.
TEST(Cadenas, PuntoDecimal)
{
    EXPECT_EQ(Cadenas::PuntoDecimal(Variante(1234.5)), QStringLiteral("1234.5"));
    EXPECT_EQ(Cadenas::PuntoDecimal(Variante(qint32(-7))), QStringLiteral("-7"));
    EXPECT_EQ(Cadenas::PuntoDecimal(Variante()), QString());
}

// Pieces that are empty or only blanks are dropped, but kept pieces are not trimmed. An input of
// blanks alone therefore gives an empty list.
TEST(Cadenas, Texto2Coll)
{
    struct Caso { const char* s; QStringList esperado; };
    const Caso casos[] = {
        {"a,,b, ,", {"a", "b"}},
        {"   ", {}},
        {"", {}},
        {" uno , dos", {" uno ", " dos"}},   // pieces unchanged, blanks kept
        {"solo", {"solo"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Cadenas::Texto2Coll(QString::fromUtf8(c.s), QLatin1Char(',')), c.esperado) << c.s;
}

// The description is everything after the first " - ", so "a - b - c" keeps "b - c"; without that
// separator the leading code is removed instead.
TEST(Cadenas, DescDeCodDescRepiteRellena)
{
    EXPECT_EQ(Cadenas::DescDeCodDesc(QStringLiteral("01 - Andalucía")), QStringLiteral("Andalucía"));
    EXPECT_EQ(Cadenas::DescDeCodDesc(QStringLiteral("a - b - c")), QStringLiteral("b - c"));
    EXPECT_EQ(Cadenas::DescDeCodDesc(QStringLiteral("01Andalucía")), QStringLiteral("Andalucía"));
    // Copies are joined with the separator, so a single copy has none.
    EXPECT_EQ(Cadenas::RepiteTexto(QStringLiteral("?"), 3, QLatin1Char(',')), QStringLiteral("?,?,?"));
    EXPECT_EQ(Cadenas::RepiteTexto(QStringLiteral("ab"), 1, QLatin1Char(',')), QStringLiteral("ab"));
    // Padding goes up to the given length and never cuts longer text; only the first character of
    // a longer pad string is used, so "xy" pads "1" to "xx1".
    EXPECT_EQ(Cadenas::RellenaIzq(QStringLiteral("7"), QStringLiteral("0"), 4), QStringLiteral("0007"));
    EXPECT_EQ(Cadenas::RellenaIzq(QStringLiteral("12345"), QStringLiteral("0"), 4), QStringLiteral("12345"));
    EXPECT_EQ(Cadenas::RellenaIzq(QStringLiteral("1"), QStringLiteral("xy"), 3), QStringLiteral("xx1"));
}

TEST(Cadenas, ReemplazaRegExp)
{
    // The fourth argument decides whether every match is replaced or only the first. Matching
    // ignores case either way, as "Ab" is replaced in both calls below.
    EXPECT_EQ(Cadenas::ReemplazaRegExp(QStringLiteral("a, b, "), QStringLiteral(", $"), QString(), false), QStringLiteral("a, b"));
    EXPECT_EQ(Cadenas::ReemplazaRegExp(QStringLiteral("Ab ab AB"), QStringLiteral("ab"), QStringLiteral("x"), true), QStringLiteral("x x x"));
    EXPECT_EQ(Cadenas::ReemplazaRegExp(QStringLiteral("Ab ab AB"), QStringLiteral("ab"), QStringLiteral("x"), false), QStringLiteral("x ab AB"));
    // Patterns in the platform's syntax: "\/" a slash, a backslash before another letter the
    // letter itself, "$" the end of the text only (not before a final line break).
    EXPECT_EQ(Cadenas::ReemplazaRegExp(QStringLiteral("4.4 Actividades/ 4.5 Beneficiarios"), QStringLiteral("\\/.+$"),
                                       QStringLiteral(" / 4.5 Evaluación"), false),
              QStringLiteral("4.4 Actividades / 4.5 Evaluación"));
    // "\R" stands for a plain R, so the pattern removes "Representatividad / 8 " and leaves "7 X".
    EXPECT_EQ(Cadenas::ReemplazaRegExp(QStringLiteral("7 Representatividad / 8 X"), QStringLiteral("\\Representatividad \\/ 8 "),
                                       QString(), true),
              QStringLiteral("7 X"));
    // "$" anchors only at the very end, so ", " before the final line break does not match and the
    // text comes back unchanged.
    EXPECT_EQ(Cadenas::ReemplazaRegExp(QStringLiteral("a, \n"), QStringLiteral(", $"), QString(), true), QStringLiteral("a, \n"));
    // An invalid pattern such as "((" leaves the text unchanged instead of failing.
    EXPECT_EQ(Cadenas::ReemplazaRegExp(QStringLiteral("abc"), QStringLiteral("(("), QStringLiteral("x"), true), QStringLiteral("abc"));
    // The replacement is literal text.
    EXPECT_EQ(Cadenas::ReemplazaRegExp(QStringLiteral("7.1 Medios"), QStringLiteral("7\\.1"), QStringLiteral("$1"), true), QStringLiteral("$1 Medios"));
}

// The two conversions are inverses, and text made only of blanks, or a null string, gives a null
// string.
TEST(Fechas, Conversiones)
{
    EXPECT_EQ(Fechas::DMA2AMD(QStringLiteral("05/03/2010")), QStringLiteral("20100305"));
    EXPECT_EQ(Fechas::AMD2DMA(QStringLiteral("20100305")), QStringLiteral("05/03/2010"));
    EXPECT_EQ(Fechas::DMA2AMD(QStringLiteral("   ")), QString());
    EXPECT_EQ(Fechas::AMD2DMA(QStringLiteral("  ")), QString());
    EXPECT_EQ(Fechas::AMD2DMA(QString()), QString());
}

// The Gregorian leap rule is checked: 2000 is a leap year but 1900 is not. Months outside 1 to 12
// give 0 days.
TEST(Fechas, DiasMesYBisiestos)
{
    struct Caso { int mes, anio, dias; };
    const Caso casos[] = {
        {2, 2000, 29}, {2, 2024, 29}, {2, 1900, 28}, {2, 2023, 28},
        {1, 2023, 31}, {4, 2023, 30}, {12, 2023, 31}, {13, 2023, 0}, {0, 2023, 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Fechas::DiasMes(qint16(c.mes), qint16(c.anio)), c.dias) << c.mes << "/" << c.anio;
}

// The month is read from the middle field of dd/mm/yyyy and named in Spanish, while a month of 0,
// 13 or non-digits gives a null string.
TEST(Fechas, NombreMes)
{
    EXPECT_EQ(Fechas::NombreMes(QStringLiteral("17/03/2024")), QStringLiteral("Marzo"));
    EXPECT_EQ(Fechas::NombreMes(QStringLiteral("01/12/2024")), QStringLiteral("Diciembre"));
    EXPECT_EQ(Fechas::NombreMes(QStringLiteral("01/13/2024")), QString());
    EXPECT_EQ(Fechas::NombreMes(QStringLiteral("01/xx/2024")), QString());
    EXPECT_EQ(Fechas::NombreMes(QStringLiteral("01/00/2024")), QString());
}

// Today in year-month-day form must be 8 characters and must convert to the day/month/year form
// the other function returns.
TEST(Fechas, HoyEnAmbasFormas)
{
    const QString amd = Fechas::HoyAMD();
    ASSERT_EQ(amd.size(), 8);
    EXPECT_EQ(Fechas::AMD2DMA(amd), Fechas::HoyDMA());
}

// Any character from blank to slash separates the parts. The digits are padded with zeros to
// eight, and each letter is joined with a hyphen, so "a 123-b" becomes "a-00000123-b". A separator
// or letter between digits, nine digits, or empty text cannot be converted.
TEST(NIF, Convertibles)
{
    struct Caso { const char* s; bool convertible; const char* normalizado; };
    const Caso casos[] = {
        {"a 123-b", true, "a-00000123-b"},
        {"12345678Z", true, "12345678-Z"},
        {"B12345678", true, "B-12345678"},
        {"G-28/123.456", false, ""},           // a separator between digits: not repairable
        {"123456789", false, ""},              // nine digits
        {"12a45", false, ""},                  // letter between digits
        {"X\"(5)!Y", true, "X-00000005-Y"},    // any characters from blank to slash separate
        {"", false, ""},
    };
    for (const Caso& c : casos) {
        const QString s = QString::fromUtf8(c.s);
        EXPECT_EQ(NIF::EsNIFConvertible(s), c.convertible) << c.s;
        // The normalized form is checked only for convertible rows, because the other rows leave
        // it empty.
        if (c.convertible) {
            EXPECT_EQ(NIF::NIFNormalizado(s), QString::fromUtf8(c.normalizado)) << c.s;
        }
    }
}

// The fallback replaces only the null variant, not the empty Variante(). Numeric types here mean
// 16- and 32-bit integers and doubles; booleans, numeric text, empty and null are not numeric.
TEST(Util, SiNuloYEsTipoNumerico)
{
    EXPECT_EQ(Util::SiNulo(Variante::Nulo(), Variante("x")), Variante("x"));
    EXPECT_EQ(Util::SiNulo(Variante(), Variante("x")), Variante());
    EXPECT_EQ(Util::SiNulo(Variante(qint16(3)), Variante("x")), Variante(qint16(3)));

    EXPECT_TRUE(Util::EsTipoNumerico(Variante(qint16(1))));
    EXPECT_TRUE(Util::EsTipoNumerico(Variante(qint32(1))));
    EXPECT_TRUE(Util::EsTipoNumerico(Variante(1.5)));
    EXPECT_FALSE(Util::EsTipoNumerico(Variante(true)));
    EXPECT_FALSE(Util::EsTipoNumerico(Variante("12")));
    EXPECT_FALSE(Util::EsTipoNumerico(Variante()));
    EXPECT_FALSE(Util::EsTipoNumerico(Variante::Nulo()));
}

} // namespace
