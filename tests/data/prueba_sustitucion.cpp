// Values written into statements, and the small text helpers of the data layer.
#include "data/AccesoBD.h"

#include <gtest/gtest.h>

TEST(SustituyeParams, LiteralesPorTipo)
{
    struct Caso {
        const char* sql;
        ListaVariantes params;
        const char* esperado;
    };
    const Caso casos[] = {
        {"UPDATE exp SET hayaudit=? WHERE codexp=?", {Variante::Nulo(), Variante("1012345678Z20260115")},
         "UPDATE exp SET hayaudit=Null WHERE codexp='1012345678Z20260115'"},
        {"SELECT * FROM ent WHERE nom=?", {Variante("O'Donnell")}, "SELECT * FROM ent WHERE nom='O''Donnell'"},
        {"SELECT * FROM ent WHERE nom=?", {Variante("''")}, "SELECT * FROM ent WHERE nom=''''''"},
        {"UPDATE t SET b=?, c=?", {Variante(true), Variante(false)}, "UPDATE t SET b=-1, c=0"},
        {"UPDATE t SET n=?", {Variante(1234.5)}, "UPDATE t SET n=1234.5"},
        {"UPDATE t SET n=?", {Variante(-0.25)}, "UPDATE t SET n=-0.25"},
        {"UPDATE t SET n=?", {Variante(qint16(7))}, "UPDATE t SET n=7"},
        {"UPDATE t SET n=?", {Variante(qint32(-123456))}, "UPDATE t SET n=-123456"},
        {"UPDATE t SET n=?", {Variante(0.1 + 0.2)}, "UPDATE t SET n=0.3"},
        {"UPDATE t SET n=?", {Variante(1e20)}, "UPDATE t SET n=1E+20"},
        // Empty writes nothing at all.
        {"UPDATE t SET n=?", {Variante()}, "UPDATE t SET n="},
        // A number held as text stays text.
        {"UPDATE t SET c=?", {Variante("1234,5")}, "UPDATE t SET c='1234,5'"},
        // "?" inside a literal of the statement is not a placeholder.
        {"SELECT * FROM t WHERE a='¿qué?' AND b=?", {Variante("x")}, "SELECT * FROM t WHERE a='¿qué?' AND b='x'"},
        {"SELECT * FROM t WHERE a='it''s?' AND b=?", {Variante(qint16(1))}, "SELECT * FROM t WHERE a='it''s?' AND b=1"},
        // A "?" or a quote inside a value is not looked at again.
        {"SELECT * FROM t WHERE a=? AND b=?", {Variante("?'?"), Variante("z")}, "SELECT * FROM t WHERE a='?''?' AND b='z'"},
        {"SELECT 1 FROM t", {}, "SELECT 1 FROM t"},
        // Double quotes and bracketed names hold their "?" and quotes too.
        {"SELECT * FROM t WHERE a = \"?\" AND b = ?", {Variante("x")}, "SELECT * FROM t WHERE a = \"?\" AND b = 'x'"},
        {"SELECT [it's] FROM t WHERE b = ?", {Variante("x")}, "SELECT [it's] FROM t WHERE b = 'x'"},
        {"SELECT [a?b], \"it's ?\" FROM t WHERE c = ?", {Variante(qint16(2))}, "SELECT [a?b], \"it's ?\" FROM t WHERE c = 2"},
        {"SELECT * FROM t WHERE a = \"say \"\"?\"\"\" AND b = ?", {Variante("x")},
         "SELECT * FROM t WHERE a = \"say \"\"?\"\"\" AND b = 'x'"},
        // The inside of a derived table is a statement: its "?" are placeholders.
        {"UPDATE [SELECT TOP 1 * FROM t WHERE a = ? ORDER BY [b?]]. AS x SET c = ?", {Variante("k"), Variante(qint16(1))},
         "UPDATE [SELECT TOP 1 * FROM t WHERE a = 'k' ORDER BY [b?]]. AS x SET c = 1"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(AccesoBD::SustituyeParams(QString::fromUtf8(c.sql), c.params), QString::fromUtf8(c.esperado)) << c.sql;
}

TEST(SustituyeParams, CuentaDeMarcas)
{
    struct Caso {
        const char* sql;
        int marcas;
    };
    const Caso casos[] = {
        {"WHERE a = \"?\" AND b = ?", 1},
        {"SELECT [it's] FROM t WHERE b = ?", 1},
        {"SELECT '?', \"?\", [?] FROM t", 0},
        {"SELECT ? FROM t WHERE a = 'unclosed ?", 1},
        {"UPDATE [SELECT * FROM t WHERE a = ?]. AS x SET b = ?", 2},
        // Text the translator refuses (a variable left in, a stray character) does not hide
        // the placeholders after it; comments are no statement.
        {"SELECT * FROM t WHERE a = $ANIOEJEC AND b = ? AND c ` ?", 2},
        {"SELECT ? -- why ?\nFROM t /* ? */", 1},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(AccesoBD::NumParametros(QString::fromUtf8(c.sql)), c.marcas) << c.sql;
}

TEST(SustituyeParams, MenosValoresQueMarcasEsUnError)
{
    EXPECT_THROW(AccesoBD::SustituyeParams(QStringLiteral("SELECT ?, ?"), {Variante(qint16(1))}), ErrorEjecucion);
}

TEST(AccesoBD, TablaDeSQL)
{
    const char* casos[][2] = {
        {"SELECT e.nom, x.cod FROM ent e, exp x WHERE e.nif = x.nif", "ent e, exp x"},
        {"select * from  progr  where codexp=?", "progr"},
        {"SELECT * FROM progr ORDER BY 1", "progr ORDER BY 1"},
        {"SELECT 1", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AccesoBD::TablaDeSQL(QString::fromUtf8(c[0])), QString::fromUtf8(c[1])) << c[0];
}

TEST(AccesoBD, Nulo2Vacio)
{
    EXPECT_EQ(AccesoBD::Nulo2Vacio(Variante::Nulo()), Variante(QString()));
    EXPECT_EQ(AccesoBD::Nulo2Vacio(Variante(qint16(3))), Variante(qint16(3)));
    EXPECT_TRUE(AccesoBD::Nulo2Vacio(Variante()).esEmpty());
}
