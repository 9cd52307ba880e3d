// The lexer's reading of string literals (value with doubled quotes undone, text as written)
// and its refusal of unterminated ones; the significant tokens are the full list without
// blanks and comments.
#include "data/jet/LexicoJet.h"

#include "util/ErrorEjecucion.h"

#include <gtest/gtest.h>

using namespace TraductorJet;

// Each literal is followed by " x", so a blank token must start exactly where the literal's text
// ends. For "''''" (4 characters), the blank must be at position 4, which shows the lexer read the
// whole literal and did not stop at the second quote.
TEST(Lexico, LiteralesConComillasDobladas)
{
    struct Caso {
        const char* sql;
        const char* valor;
    };
    const Caso casos[] = {
        {"''", ""},
        {"'abc'", "abc"},
        {"''''", "'"},
        {"'''a'", "'a"},
        {"'a'''", "a'"},
        {"'a''b''c'", "a'b'c"},
        {"\"a\"\"b\"", "a\"b"},
        {"\"it's\"", "it's"},
        {"'say \"hi\"'", "say \"hi\""},
    };
    for (const Caso& c : casos) {
        const QString sql = QString::fromUtf8(c.sql);
        const QList<Token> t = Tokeniza(sql + QStringLiteral(" x"));
        ASSERT_GE(t.size(), 2) << c.sql;
        EXPECT_EQ(t[0].tipo, TipoToken::Cadena) << c.sql;
        // texto keeps the literal as written, with its doubled quotes and enclosing quotes, while
        // valor has them undone. A quote of the other kind is kept unchanged, as in "it's".
        EXPECT_EQ(t[0].texto, sql) << c.sql;
        EXPECT_EQ(t[0].valor, QString::fromUtf8(c.valor)) << c.sql;
        EXPECT_EQ(t[1].tipo, TipoToken::Espacio) << c.sql;
        EXPECT_EQ(t[1].pos, sql.size()) << c.sql;
    }
}

TEST(Lexico, LiteralSinCerrarSeRechaza)
{
    // In every case, the input ends inside an open literal. In "'abc''" the final pair is an
    // escaped quote, not a closing one. In "SELECT 'a' & 'b" only the second literal is open.
    for (const char* sql : {"'abc", "'abc''", "'", "\"a\"\"", "SELECT 'a' & 'b"}) {
        try {
            Tokeniza(QString::fromUtf8(sql));
            // This is reached only when Tokeniza returned without throwing.
            ADD_FAILURE() << sql;
        } catch (const ErrorEjecucion& e) {
            EXPECT_EQ(e.numero(), 3000) << sql;
            EXPECT_TRUE(e.descripcion().contains(QStringLiteral("texto sin cerrar"))) << sql;
        }
    }
}

TEST(Lexico, SignificativosSonLosMismosSinBlancos)
{
    // The statement mixes a line comment, a bracketed name with a blank inside, a block comment,
    // both two-character inequality operators, a literal with a doubled quote, and a number with
    // an exponent.
    const QString sql = QStringLiteral("SELECT a, -- nota\n [b c] /* x */ FROM t WHERE n <> 'x''y' AND m != 1.5e3;");
    QList<Token> esperados;
    for (const Token& t : Tokeniza(sql))
        if (t.tipo != TipoToken::Espacio && t.tipo != TipoToken::Comentario)
            esperados.append(t);
    const QList<Token> leidos = TokenizaSignificativos(sql);
    ASSERT_EQ(leidos.size(), esperados.size());
    for (int i = 0; i < leidos.size(); ++i) {
        EXPECT_EQ(leidos[i].tipo, esperados[i].tipo) << i;
        EXPECT_EQ(leidos[i].texto, esperados[i].texto) << i;
        EXPECT_EQ(leidos[i].valor, esperados[i].valor) << i;
        EXPECT_EQ(leidos[i].pos, esperados[i].pos) << i;
    }
    EXPECT_EQ(leidos.last().tipo, TipoToken::Fin);
    // With blanks dropped, SELECT is at index 0, a at index 1 and the comma at index 2. Counting
    // from the end, the last four are "!=", 1.5e3, ";" and Fin.
    EXPECT_TRUE(leidos[2].esSimbolo(","));
    EXPECT_TRUE(leidos[leidos.size() - 4].esSimbolo("<>"));   // "!=" reads as "<>"
}
