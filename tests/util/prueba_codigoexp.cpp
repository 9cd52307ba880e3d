// The dossier code: split into call, tax identifier and date, and composed back.
#include "util/CodigoExp.h"

#include <gtest/gtest.h>

TEST(CodigoExp, PartesDeUnCodigoYVuelta)
{
    const struct {
        const char* codigo;
        const char* conv;
        const char* nif;
        const char* fec;
        int anio;
    } casos[] = {
        {"101G1234567820250301", "101", "G12345678", "20250301", 2025},
        // Identifiers are not all 9 characters long: the date is always the last 8.
        {"241X123456720161231", "241", "X1234567", "20161231", 2016},
        {"101A-01234567-Z20250301", "101", "A-01234567-Z", "20250301", 2025},
        // No identifier at all, and a text too short to carry a date.
        {"10120250301", "101", "", "20250301", 2025},
        {"101G12", "101", "G12", "", 0},
        {"", "", "", "", 0},
    };
    for (const auto& k : casos) {
        const CodigoExp c = CodigoExp::Lee(QString::fromUtf8(k.codigo));
        EXPECT_EQ(c.CodConv(), QString::fromUtf8(k.conv)) << k.codigo;
        EXPECT_EQ(c.NIF(), QString::fromUtf8(k.nif)) << k.codigo;
        EXPECT_EQ(c.FecBOE(), QString::fromUtf8(k.fec)) << k.codigo;
        EXPECT_EQ(c.Anio(), k.anio) << k.codigo;
        EXPECT_EQ(c.Texto(), QString::fromUtf8(k.codigo)) << k.codigo;
    }
}

TEST(CodigoExp, ElMismoExpedienteEnOtraConvocatoria)
{
    const CodigoExp c(QStringLiteral("101"), QStringLiteral("G12345678"), QStringLiteral("20240315"));
    EXPECT_EQ(c.Texto(), QStringLiteral("101G1234567820240315"));
    const CodigoExp n = c.ConFecBOE(QStringLiteral("20250301"));
    EXPECT_EQ(n.Texto(), QStringLiteral("101G1234567820250301"));
    EXPECT_EQ(n, CodigoExp::Lee(QStringLiteral("101G1234567820250301")));
    EXPECT_FALSE(n == c);
    EXPECT_EQ(CodigoExp(QStringLiteral("101"), QStringLiteral("G1"), QStringLiteral("2025x301")).Anio(), 2025);
    EXPECT_EQ(CodigoExp(QStringLiteral("101"), QStringLiteral("G1"), QStringLiteral("20x50301")).Anio(), 0);
}
