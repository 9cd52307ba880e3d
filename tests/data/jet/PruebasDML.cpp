// Translated statements run on SQLite: the rows they leave or return.
#include "BasePrueba.h"

#include <gtest/gtest.h>

using namespace TraductorJet;

namespace {

class DML : public ::testing::Test {
protected:
    void SetUp() override
    {
        b.Ejecuta(QStringLiteral(
            "CREATE TABLE progr (codexp TEXT COLLATE JETTEXTO, codprogr TEXT COLLATE JETTEXTO, "
            "nom TEXT COLLATE JETTEXTO, impt DOUBLE, activo INTEGER)"));
        b.Ejecuta(QStringLiteral("INSERT INTO progr VALUES ('E1','001','Mayores',10.5,-1),"
                                 "('E1','002','jóvenes',20,0),('e1','003',NULL,NULL,-1)"));
    }
    BasePrueba b;
};

} // namespace

TEST_F(DML, VerdaderoYFalsoSonMenosUnoYCero)
{
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT codprogr FROM progr WHERE activo = True ORDER BY 1")),
              (QStringList{"'001'", "'003'"}));
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT codprogr FROM progr WHERE activo = FALSE")), QStringList{"'002'"});
    EXPECT_EQ(b.Accion(QStringLiteral("UPDATE progr SET activo = true WHERE codprogr = \"002\"")), 1);
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT activo FROM progr WHERE codprogr = '002'")), QStringList{"-1"});
}

TEST_F(DML, ColumnasDeTextoIgnoranMayusculas)
{
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT COUNT(*) FROM progr WHERE codexp = 'e1'")), QStringList{"3"});
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT codprogr FROM progr WHERE nom = 'JÓVENES'")), QStringList{"'002'"});
    const QStringList grupos = b.Filas(QStringLiteral("SELECT COUNT(*) FROM progr GROUP BY codexp"));
    EXPECT_EQ(grupos, QStringList{"3"});
}
