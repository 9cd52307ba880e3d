/*
 * Tests number formatting and parsing, the variant type, the keyed dictionary and the message-box
 * helpers. In FormatoNumero patterns a "," asks for thousand groups, written with dots, and the
 * digits after "." set the decimal places, written after a comma. LeeNumero reads that form back,
 * and one test round-trips FormatoImporte through it. The remaining cases pin down variant
 * conversions, case-insensitive dictionary keys with their error numbers, and default buttons with
 * the scripted message box.
 */
#include "util/Diccionario.h"
#include "util/Formatos.h"
#include "util/Mensajes.h"
#include "util/Variante.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace {

// Halves round away from zero on the value as typed, so 2.675 gives 2,68 and 999.995 carries to
// 1.000,00. A result that rounds to zero carries no sign, and the number of "#" does not limit the
// digits: twelve digits still fit "###,###,##0".
TEST(Formatos, FormatoNumero)
{
    struct Caso { double v; const char* patron; const char* esperado; };
    const Caso casos[] = {
        {1234.5, "###,###,##0.00", "1.234,50"},
        {1234.5, "#,###,##0.00", "1.234,50"},
        {0, "###,###,##0.00", "0,00"},
        {0.5, "###,###,##0", "1"},           // halves away from zero
        {-0.5, "###,###,##0", "-1"},
        {2.675, "###,###,##0.00", "2,68"},   // as typed, not as stored in binary
        {-1234567.891, "###,###,##0.00", "-1.234.567,89"},
        {999.995, "###,###,##0.00", "1.000,00"},
        {1234, "###,###,##0", "1.234"},      // four digits are grouped
        {123, "###,###,##0", "123"},
        {123456789012.0, "###,###,##0", "123.456.789.012"},
        {-0.004, "###,###,##0.00", "0,00"},  // no sign on a zero result
        {1234.5, "0.00", "1234,50"},         // no grouping without ","
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Formatos::FormatoNumero(c.v, QString::fromLatin1(c.patron)), QString::fromUtf8(c.esperado))
            << c.v << " " << c.patron;
}

// The program runs with the user's C locale (Qt sets it from the environment): a Spanish one
// writes the decimal comma in the C library's own number output.
TEST(Formatos, FormatoNumeroConLocaleEspaniol)
{
    // Both results are taken while the Spanish locale is set, and the old setting is restored
    // before the checks. Passing checks show the output keeps dots and a comma whatever decimal
    // mark the C library would use.
    const std::string anterior = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "es_ES.UTF-8"))
        GTEST_SKIP() << "es_ES.UTF-8 is not generated on this machine";
    const QString importe = Formatos::FormatoImporte(1234567.5);
    const QString entero = Formatos::FormatoEntero(1000);
    std::setlocale(LC_NUMERIC, anterior.c_str());
    EXPECT_EQ(importe, QStringLiteral("1.234.567,50"));
    EXPECT_EQ(entero, QStringLiteral("1.000"));
}

// Surrounding blanks and a leading sign are accepted, along with one comma. Points must split the
// integer part into groups of exactly three, so "1234.5", "1.2345", "1.23.4" and ".123" fail.
TEST(Formatos, LeeNumero)
{
    struct Caso { const char* s; bool ok; double v; };
    const Caso casos[] = {
        {"1.234,50", true, 1234.5}, {"1234,5", true, 1234.5}, {"-7", true, -7}, {",5", true, 0.5},
        {" 12 ", true, 12}, {"1.234.567", true, 1234567}, {"+3,25", true, 3.25},
        {"", false, 0}, {"1,2,3", false, 0}, {"12a", false, 0}, {"1.23.4", false, 0},
        {"1234.5", false, 0}, {"-", false, 0}, {".123", false, 0}, {"1.2345", false, 0},
    };
    for (const Caso& c : casos) {
        // The -99 preset is only compared when the read succeeds.
        double v = -99;
        EXPECT_EQ(Formatos::LeeNumero(QString::fromLatin1(c.s), &v), c.ok) << c.s;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.v) << c.s;
        }
    }
}

TEST(Formatos, LeeLoQueEscribe)
{
    // Every value written by FormatoImporte reads back equal, including 1e9 with its groups and
    // -0.01.
    for (double v : {0.0, 1.0, -1.5, 1234.56, 999999.99, -0.01, 1e9}) {
        double leido = 0;
        ASSERT_TRUE(Formatos::LeeNumero(Formatos::FormatoImporte(v), &leido)) << v;
        EXPECT_DOUBLE_EQ(leido, v);
    }
}

// At most 15 significant digits are written with a decimal comma, so 0.1 + 0.2 prints 0,3. From
// 1e15 upward, and below 0.0001, the scientific form with a two-digit exponent is used instead.
TEST(Formatos, TextoRegional)
{
    struct Caso { double v; const char* esperado; };
    const Caso casos[] = {
        {1234.5, "1234,5"}, {0, "0"}, {-3, "-3"}, {0.1 + 0.2, "0,3"},   // at most 15 significant digits
        {1.0 / 3, "0,333333333333333"}, {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"}, {0.0001, "0,0001"}, {0.00001, "1E-05"},
        // Near the largest double, 15 digits would round past it: the digits it needs instead.
        {1.7976931348623e308, "1,7976931348623E+308"},
        {std::numeric_limits<double>::max(), "1,7976931348623157E+308"},
        {-std::numeric_limits<double>::max(), "-1,7976931348623157E+308"},
        {std::numeric_limits<double>::denorm_min(), "4,94065645841247E-324"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Formatos::TextoRegional(c.v), QString::fromLatin1(c.esperado)) << c.v;
}

// True is written "-1" and reads as -1.0, and doubles use the decimal comma. A failed text read
// returns 0 and clears ok. aLargo rounds halves to even (2.5 to 2, 3.5 to 4), and equal values of
// different integer widths compare unequal.
TEST(Variante, EstadosYConversiones)
{
    EXPECT_TRUE(Variante().esEmpty());
    EXPECT_TRUE(Variante::Nulo().esNulo());
    EXPECT_NE(Variante(), Variante::Nulo());
    EXPECT_EQ(Variante(true).aTexto(), QStringLiteral("-1"));
    EXPECT_EQ(Variante(false).aTexto(), QStringLiteral("0"));
    EXPECT_EQ(Variante(true).aDoble(), -1.0);
    EXPECT_EQ(Variante(1234.5).aTexto(), QStringLiteral("1234,5"));
    EXPECT_EQ(Variante(qint16(-12)).aTexto(), QStringLiteral("-12"));
    EXPECT_EQ(Variante("001").aTexto(), QStringLiteral("001"));
    EXPECT_EQ(Variante::Nulo().aTexto(), QString());
    EXPECT_EQ(Variante("1.234,5").aDoble(), 1234.5);
    bool ok = true;
    EXPECT_EQ(Variante("abc").aDoble(&ok), 0.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Variante(2.5).aLargo(), 2);   // halves to even
    EXPECT_EQ(Variante(3.5).aLargo(), 4);
    EXPECT_TRUE(Variante("Verdadero").aBooleano());
    EXPECT_FALSE(Variante("0").aBooleano());
    EXPECT_NE(Variante(qint16(1)), Variante(qint32(1)));   // types differ
    EXPECT_EQ(Variante(qint32(7)).nombreTipo(), QStringLiteral("Long"));
}

// Keys match without regard to case by default, and a value added without a key is reachable only
// by position; item(2) gives the third value, so positions count from zero. A repeated key throws
// error 457 and a missing key 3265, while Qt::CaseSensitive keeps "a" and "A" apart.
TEST(Diccionario, ClavesSinMayusculasYOrden)
{
    Diccionario<int> d;
    d.agrega(QStringLiteral("Uno"), 1);
    d.agrega(QStringLiteral("dos"), 2);
    d.agrega(3);
    EXPECT_EQ(d.item(QStringLiteral("UNO")), 1);
    EXPECT_TRUE(d.contiene(QStringLiteral("DOS")));
    EXPECT_EQ(d.item(2), 3);
    EXPECT_EQ(d.valores(), (QList<int>{1, 2, 3}));
    try {
        d.agrega(QStringLiteral("uno"), 9);
        FAIL() << "clave repetida admitida";
    } catch (const ErrorEjecucion& e) {
        EXPECT_EQ(e.numero(), 457);
    }
    try {
        d.item(QStringLiteral("tres"));
        FAIL() << "clave inexistente encontrada";
    } catch (const ErrorEjecucion& e) {
        EXPECT_EQ(e.numero(), 3265);
    }
    d.quita(QStringLiteral("UNO"));
    EXPECT_EQ(d.item(QStringLiteral("dos")), 2);
    EXPECT_EQ(d.tamano(), 2);

    Diccionario<int> exacto(Qt::CaseSensitive);
    exacto.agrega(QStringLiteral("a"), 1);
    exacto.agrega(QStringLiteral("A"), 2);
    EXPECT_EQ(exacto.item(QStringLiteral("A")), 2);
}

// The default is the first button of the set unless DefaultButton2 or DefaultButton3 selects the
// second or third.
TEST(Mensajes, BotonPorOmisionYGuion)
{
    struct Caso { int flags; int boton; };
    const Caso casos[] = {
        {Mensajes::OKOnly | Mensajes::Exclamation, Mensajes::OK},
        {Mensajes::YesNoCancel | Mensajes::Question, Mensajes::Yes},
        {Mensajes::YesNo | Mensajes::DefaultButton2, Mensajes::No},
        {Mensajes::YesNoCancel | Mensajes::DefaultButton3, Mensajes::Cancel},
        {Mensajes::OKCancel, Mensajes::OK},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Mensajes::BotonPorOmision(c.flags), c.boton) << c.flags;

    // The script records each box's text, buttons and title and answers from respuestas. The
    // second box, with no answer left in the script, returns OK.
    Mensajes::GuionPrueba guion;
    guion->respuestas = {Mensajes::No};
    EXPECT_EQ(Mensajes::MsgBox(QStringLiteral("¿Seguro?"), Mensajes::YesNo | Mensajes::Question), Mensajes::No);
    EXPECT_EQ(Mensajes::MsgBox(QStringLiteral("Hecho"), Mensajes::Information), Mensajes::OK);
    ASSERT_EQ(guion->mostrados.size(), 2);
    EXPECT_EQ(guion->mostrados[0].titulo, QStringLiteral("Solicitud de subvenciones"));
    EXPECT_EQ(guion->textos(), (QStringList{QStringLiteral("¿Seguro?"), QStringLiteral("Hecho")}));
}

} // namespace
