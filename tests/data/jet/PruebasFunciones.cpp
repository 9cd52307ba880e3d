// The JETTEXTO collation on its own: Spanish order (accents count only between texts alike
// without them, ñ after n), equal ignoring case, Unicode letters included, and one consistent
// order whether the texts are plain ASCII or not.
#include "BasePrueba.h"

#include <gtest/gtest.h>

TEST(FuncionesJet, ColacionIgnoraMayusculas)
{
    BasePrueba b;
    struct Caso {
        const char* a;
        const char* b;
        int esperado; // sign of a compared with b
    };
    const Caso casos[] = {
        {"abc", "ABC", 0},      {"Ñandú", "ñANDÚ", 0}, {"álamo", "ÁLAMO", 0}, {"", "", 0},
        {"a", "B", -1},         {"B", "a", 1},         {"ab", "abc", -1},     {"ABC", "ab", 1},
        {"Z", "ñ", 1},          {"n", "Ñ", -1},        {"001", "01", -1},     {"e1", "E1 ", -1},
        {"nz", "ña", -1},       {"ña", "o", -1},       {"Ávila", "Badajoz", -1}, {"Asturias", "Ávila", -1},
        {"avila", "Ávila", -1}, {"ÁVILA", "ávila", 0}, {"Ávila", "Avilb", -1}, {"cañón", "CAÑÓN", 0},
        {"aÑ", "AB", 1},        {"AB", "añ", -1},      {"[", "a", -1},
        // letters fold to lower case, on the ASCII path and the general one alike
        {"_", "A", -1},         {"_ñ", "Añ", -1},      {"Añ", "_ñ", 1},
        // a long common start, and texts that part inside a character of two bytes (ñ and ó
        // share their first byte): the whole characters decide
        {"101G1234567800000012", "101G1234567800000012", 0}, {"101G1234567800000012", "101G1234567800000013", -1},
        {"101G12345678000000a", "101G12345678000000B", -1},  {"101G12345678000000", "101G12345678000000 ", -1},
        {"aña", "aóa", -1},     {"aóa", "aña", 1},     {"añ", "aÑ", 0},       {"ao", "aó", -1},
        {"añoñ", "añon", 1},    {"añoñ", "AÑOÑ", 0},   {"ó", "ñ", 1},         {"xxxxxxxxó", "xxxxxxxxp", -1},
        {"xxxxxxxxó", "xxxxxxxxñ", 1},
    };
    for (const Caso& c : casos) {
        const QString sql = QStringLiteral("SELECT (%1 COLLATE JETTEXTO > %2) - (%1 COLLATE JETTEXTO < %2)")
                                .arg(TraductorJet::LiteralSQLite(QString::fromUtf8(c.a)),
                                     TraductorJet::LiteralSQLite(QString::fromUtf8(c.b)));
        EXPECT_EQ(b.FilasSQLite(sql), QStringList{QString::number(c.esperado)}) << c.a << " / " << c.b;
    }
}

TEST(FuncionesJet, ColacionEnUnaColumna)
{
    BasePrueba b;
    b.Ejecuta(QStringLiteral("CREATE TABLE t (c TEXT COLLATE JETTEXTO PRIMARY KEY)"));
    b.Ejecuta(QString::fromUtf8("INSERT INTO t VALUES ('b'), ('Ñu'), ('A'), ('c'), ('nu'), ('ábaco')"));
    EXPECT_THROW(b.Ejecuta(QString::fromUtf8("INSERT INTO t VALUES ('ñU')")), std::runtime_error);
    // Spanish order: an accented letter among its plain one, ñ after n.
    EXPECT_EQ(b.FilasSQLite(QStringLiteral("SELECT c FROM t ORDER BY c")),
              (QStringList{"'A'", QString::fromUtf8("'ábaco'"), "'b'", "'c'", "'nu'", QString::fromUtf8("'Ñu'")}));
}

// The NOCASE range of the keys equal to a value: the value up to its first character that the
// text collation may match with one outside ASCII; the end of the range is that prefix and the
// byte 0xFF.
TEST(FuncionesJet, RangoDeClave)
{
    BasePrueba b;
    const struct {
        const char* valor;
        int largo;
    } casos[] = {
        {"101G0000010020220310", 20}, {"001", 3}, {"", 0},
        {"GÑ1", 1},                     // Ñ may be ñ
        {"ABC-sol", 4}, {"Kilo", 0},    // the long s and the Kelvin sign fold into "s" and "k"
    };
    for (const auto& c : casos) {
        const QString v = QString::fromUtf8(c.valor);
        EXPECT_EQ(b.FilasSQLite(QStringLiteral("SELECT length(CAST(jet_clave_desde('%1') AS BLOB))").arg(v)),
                  QStringList{QString::number(c.largo)})
            << c.valor;
        EXPECT_EQ(b.FilasSQLite(QStringLiteral("SELECT hex(jet_clave_hasta('%1'))").arg(v)),
                  QStringList{QLatin1Char('\'') + QString::fromLatin1(v.toUtf8().left(c.largo).toHex().toUpper() + "FF") + QLatin1Char('\'')})
            << c.valor;
    }
    EXPECT_EQ(b.FilasSQLite(QStringLiteral("SELECT jet_clave_desde(NULL) IS NULL AND jet_clave_hasta(NULL) IS NULL")),
              QStringList{QStringLiteral("1")});
}

// The texts whose equals in the collation are their NOCASE equals: plain ASCII without the
// letters that a character outside ASCII folds into. Checked against the collation itself:
// every character of the BMP outside ASCII that the collation takes for an ASCII one.
TEST(FuncionesJet, IgualSoloSinMayusculas)
{
    const struct {
        const char* texto;
        bool igual;
    } casos[] = {
        {"101G1234567820250301", true}, {"", true}, {"a b-/.,0", true}, {"10 ", true},
        {"k", false}, {"K", false}, {"S1", false}, {"peña", false}, {"Á", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FuncionesJet::IgualSoloSinMayusculas(QString::fromUtf8(c.texto)), c.igual) << c.texto;

    BasePrueba b;
    b.Ejecuta(QStringLiteral("CREATE TABLE ascii (ch TEXT COLLATE JETTEXTO PRIMARY KEY)"));
    b.Ejecuta(QStringLiteral("WITH RECURSIVE a(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM a WHERE x < 127) "
                             "INSERT OR IGNORE INTO ascii SELECT char(x) FROM a"));
    const QStringList emparejadas = b.FilasSQLite(QStringLiteral(
        "WITH RECURSIVE cp(c) AS (SELECT 128 UNION ALL SELECT c + 1 FROM cp WHERE c < 65535) "
        "SELECT DISTINCT lower(ascii.ch) FROM cp JOIN ascii ON ascii.ch = char(cp.c) "
        "WHERE cp.c NOT BETWEEN 55296 AND 57343 ORDER BY 1"));
    QStringList rechazadas;
    for (char16_t x = 1; x < 0x80; ++x) {
        const QString ch(QChar{x});
        if (!FuncionesJet::IgualSoloSinMayusculas(ch) && !rechazadas.contains(QLatin1Char('\'') + ch.toLower() + QLatin1Char('\'')))
            rechazadas << QLatin1Char('\'') + ch.toLower() + QLatin1Char('\'');
    }
    rechazadas.sort();
    EXPECT_EQ(emparejadas, rechazadas);
    EXPECT_TRUE(emparejadas.contains(QStringLiteral("'k'"))) << emparejadas.join(QLatin1Char(' ')).toStdString();
}

// Bytes that are not UTF-8 equal only the same bytes: a letter written in more bytes than it
// needs is not that letter, a stray byte is no Latin-1 letter; the ASCII around them still
// ignores case.
TEST(FuncionesJet, ColacionDeBytesMalFormados)
{
    BasePrueba b;
    const struct {
        const char* a;
        const char* b;
        int igual;
    } casos[] = {
        {"CAST(X'E08181' AS TEXT)", "'A'", 0},          // "A" in three bytes
        {"CAST(X'F0808181' AS TEXT)", "'a'", 0},        // and in four
        {"CAST(X'61FF' AS TEXT)", "'aÿ'", 0},           // a stray 0xFF is no "ÿ"
        {"CAST(X'C3' AS TEXT)", "'Ã'", 0},              // a lead byte alone
        {"CAST(X'FF41' AS TEXT)", "CAST(X'FF61' AS TEXT)", 1},
        {"CAST(X'61FF' AS TEXT)", "CAST(X'61FF' AS TEXT)", 1},
        {"CAST(X'C3B1' AS TEXT)", "'Ñ'", 1},            // well formed: ñ
    };
    for (const auto& c : casos)
        EXPECT_EQ(b.FilasSQLite(QStringLiteral("SELECT %1 COLLATE JETTEXTO = %2").arg(QString::fromUtf8(c.a), QString::fromUtf8(c.b))),
                  QStringList{QString::number(c.igual)})
            << c.a << " / " << c.b;
}
