// Translated statements run on SQLite: the rows they leave or return.
#include "BasePrueba.h"

#include <gtest/gtest.h>

using namespace TraductorJet;

namespace {

// Fixture giving each test its own BasePrueba, so every test starts from a fresh in-memory
// database holding only the progr table below.
class DML : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Created with Ejecuta, so this SQL reaches SQLite untranslated; the text columns are
        // declared with the JETTEXTO collation.
        b.Ejecuta(QStringLiteral(
            "CREATE TABLE progr (codexp TEXT COLLATE JETTEXTO, codprogr TEXT COLLATE JETTEXTO, "
            "nom TEXT COLLATE JETTEXTO, impt DOUBLE, activo INTEGER)"));
        // The rows differ only in the case of codexp ('E1' against 'e1'), row 003 has Null nom and
        // impt, and activo stores -1 for true; the case, Null and grouping tests below rely on
        // these values.
        b.Ejecuta(QStringLiteral("INSERT INTO progr VALUES ('E1','001','Mayores',10.5,-1),"
                                 "('E1','002','jóvenes',20,0),('e1','003',NULL,NULL,-1)"));
    }
    BasePrueba b;
};

// One value: "SELECT <expr>" translated and run.
QString Valor(BasePrueba& b, const QString& expr)
{
    // The filter on codprogr '001' gives one row. Any other row count comes back as "<n filas>"
    // instead of a value, so it shows in the failure message rather than reading first() of an
    // empty list.
    const QStringList filas = b.Filas(QStringLiteral("SELECT ") + expr + QStringLiteral(" FROM progr WHERE codprogr = '001'"));
    return filas.size() == 1 ? filas.first() : QStringLiteral("<%1 filas>").arg(filas.size());
}

} // namespace

TEST_F(DML, VerdaderoYFalsoSonMenosUnoYCero)
{
    // True matches the rows storing -1 (001 and 003) and False the row storing 0; the UPDATE then
    // writes -1, not 1, for true.
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT codprogr FROM progr WHERE activo = True ORDER BY 1")),
              (QStringList{"'001'", "'003'"}));
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT codprogr FROM progr WHERE activo = FALSE")), QStringList{"'002'"});
    EXPECT_EQ(b.Accion(QStringLiteral("UPDATE progr SET activo = true WHERE codprogr = \"002\"")), 1);
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT activo FROM progr WHERE codprogr = '002'")), QStringList{"-1"});
}

// Each expression evaluated on the row of programme 001 (nom 'Mayores', impt 10.5, activo -1).
TEST_F(DML, FuncionesYOperadores)
{
    struct Caso {
        const char* expr;
        const char* esperado;
    };
    // Expected values use FilasSQLite's notation: a trailing d marks a double, quotes mark a text
    // and bare digits an integer. Val always yields a double, so Val('001') is "1d". CSTR writes a
    // comma decimal separator, so 10.5 becomes '10,5', and 0.1 + 0.2 gives '0,3' at 15 significant
    // digits. & binds more loosely than +, so 1 + 2 & 3 is 3 joined with '3', giving '33'.
    const Caso casos[] = {
        // Val: leading number, blanks ignored anywhere, nothing readable is 0
        {"Val('12abc')", "12d"},
        {"Val('')", "0d"},
        {"Val(' 1 2 3 ')", "123d"},
        {"Val('-3.5e2x')", "-350d"},
        {"Val('.5')", "0.5d"},
        {"Val('1,5')", "1d"},
        {"Val('abc')", "0d"},
        {"Val('&H1F')", "31d"},
        {"Val('&HFFFF')", "-1d"},
        {"Val('&H10000')", "65536d"},
        {"Val('&O17')", "15d"},
        {"Val('001')", "1d"},
        {"Val(impt)", "10.5d"},
        {"Val(Null)", "<null>"},
        // CSTR: regional text, no grouping, 15 significant digits
        {"CSTR(impt)", "'10,5'"},
        {"CSTR(1234567.25)", "'1234567,25'"},
        {"CSTR(0.1 + 0.2)", "'0,3'"},
        {"CSTR(3)", "'3'"},
        {"CSTR(-1)", "'-1'"},
        {"CSTR(codprogr)", "'001'"},
        {"CSTR(Val('7') + 1)", "'8'"},
        {"CSTR(Null)", "<null>"},
        // IIf and IsNull; true is -1
        {"IIf(Null, 'si', 'no')", "'no'"},
        {"IIf(activo, 'si', 'no')", "'si'"},
        {"IIf(impt > 10, True, False)", "-1"},
        {"IIf(IsNull(impt), 0, impt)", "10.5d"},
        {"IsNull(Null)", "-1"},
        {"IsNull('')", "0"},
        {"IsNull(nom)", "0"},
        // Not is bitwise on values, logical on conditions
        {"Not True", "0"},
        {"Not False", "-1"},
        {"Not activo", "0"},
        {"Not (1 = 2)", "-1"},
        {"(1 = 1)", "-1"},
        {"Not IsNull(nom)", "-1"},
        // & joins texts, Null counts as ""
        {"Null & 'a'", "'a'"},
        {"Null & Null", "<null>"},
        {"codprogr & '-' & nom", "'001-Mayores'"},
        {"impt & 'x'", "'10,5x'"},
        {"codprogr & 2", "'0012'"},
        {"1 + 2 & 3", "'33'"},
        // + joins two texts, adds otherwise; / divides as real numbers
        {"codprogr + '002'", "'001002'"},
        {"'5' + 1", "6d"},
        {"impt + 1", "11.5d"},
        {"Null + 1", "<null>"},
        {"7 / 2", "3.5d"},
        {"2 * 3 - 1", "5"},
        {"-impt", "-10.5d"},
        // text functions
        {"Left('20240115', 4)", "'2024'"},
        {"Right('20240115', 8)", "'20240115'"},
        {"Left('abc', 10)", "'abc'"},
        {"Right('abc', 0)", "''"},
        {"Left(Null, 2)", "<null>"},
        {"Left(impt, 3)", "'10,'"},
        {"Right(codprogr, 2)", "'01'"},
        {"Mid('abcdef', 2, 3)", "'bcd'"},
        {"Mid('abcdef', 5)", "'ef'"},
        {"Mid('abc', 9)", "''"},
        {"Trim('  a b  ')", "'a b'"},
        {"LTrim('  a ')", "'a '"},
        {"Len(nom)", "7"},
        {"UCase('año')", "'AÑO'"},
        {"LCase('ÁRBOL')", "'árbol'"},
        // Like: * ? # and lists, ignoring case (also accented letters)
        {"'ÁRBOL' Like 'á*'", "-1"},
        {"'abc' Like 'a?c'", "-1"},
        {"'abcd' Like 'a?c'", "0"},
        {"'a%c' Like 'a%c'", "-1"},
        {"'abc' Like 'a%c'", "0"},
        {"'a_c' Like 'a_c'", "-1"},
        {"'a1' Like 'a#'", "-1"},
        {"'ab' Like 'a#'", "0"},
        {"'b1' Like '[!a]*'", "-1"},
        {"'c' Like '[a-c]'", "-1"},
        {"'abc' Not Like 'a*'", "0"},
        {"Null Like 'a*'", "<null>"},
        // aggregates of one row
        {"Sum(impt)", "10.5d"},
        {"Count(*)", "1"},
        {"Max(nom)", "'Mayores'"},
    };
    // Each case runs as its own query on row 001, which is also why Sum, Count and Max see one
    // row; the expression is streamed into the failure message so a failing case names itself.
    for (const Caso& c : casos)
        EXPECT_EQ(Valor(b, QString::fromUtf8(c.expr)), QString::fromUtf8(c.esperado)) << c.expr;
}

TEST_F(DML, TextoIgnoraMayusculasEnComparaciones)
{
    struct Caso {
        const char* sql;
        QStringList filas;
    };
    // Comparisons ignore case, accented letters included, so 'JÓVENES' matches 'jóvenes'; this
    // also holds for results of Left, Trim and &, in IN lists, in BETWEEN and in GROUP BY and
    // DISTINCT, where 'E1' and 'e1' fall into one group of 3 rows. The <> case returns only '001'
    // because row 003 has a Null nom. In the last case, m sorts after j whatever the case, so
    // 'Mayores' comes first in DESC order.
    const Caso casos[] = {
        {"SELECT codprogr FROM progr WHERE nom = 'JÓVENES'", {"'002'"}},
        {"SELECT codprogr FROM progr WHERE nom <> 'JÓVENES' ORDER BY 1", {"'001'"}},
        {"SELECT codprogr FROM progr WHERE 'mayores' = nom", {"'001'"}},
        {"SELECT codprogr FROM progr WHERE Left(nom, 3) = 'MAY'", {"'001'"}},
        {"SELECT codprogr FROM progr WHERE nom IN ('mayores', 'JÓVENES') ORDER BY 1", {"'001'", "'002'"}},
        {"SELECT codprogr FROM progr WHERE Trim(nom) IN ('MAYORES')", {"'001'"}},
        {"SELECT codprogr FROM progr WHERE Left(nom, 1) BETWEEN 'i' AND 'K'", {"'002'"}},
        {"SELECT COUNT(*) FROM progr WHERE codexp = 'e1'", {"3"}},
        {"SELECT COUNT(*) FROM progr GROUP BY codexp", {"3"}},
        {"SELECT COUNT(*) FROM progr GROUP BY Left(codexp, 1) & 'x'", {"3"}},
        {"SELECT DISTINCT codexp & '' FROM progr", {"'E1'"}},
        {"SELECT DISTINCTROW Left(codexp, 2) FROM progr", {"'E1'"}},
        {"SELECT Max(codexp & '') FROM progr", {"'E1'"}},
        // "É" and "é" are the same letter; "z" sorts after both, whatever the case
        {"SELECT nom FROM progr WHERE nom IS NOT NULL ORDER BY nom & '' DESC", {"'Mayores'", "'jóvenes'"}},
    };
    for (const Caso& c : casos) {
        const QString sql = QString::fromUtf8(c.sql);
        // Not const, so that the case normalisation below can rewrite the rows.
        QStringList filas = b.Filas(sql);
        // Which row of a group gives its text is SQLite's choice: 'E1' or 'e1'.
        if (sql.contains(QLatin1String("DISTINCT")) || sql.contains(QLatin1String("Max(")))
            for (QString& f : filas)
                f = f.toUpper();
        EXPECT_EQ(filas, c.filas) << c.sql;
    }
}

TEST_F(DML, CodigosDeDigitosSiguenSiendoTexto)
{
    // Checks that digit-only codes stay text through INSERT, through INSERT ... SELECT, where
    // Right('0000' & '7', 3) gives '007', and through UPDATE with + ''.
    b.Ejecuta(QStringLiteral("CREATE TABLE cod (c TEXT COLLATE JETTEXTO, n DOUBLE)"));
    b.Accion(QStringLiteral("INSERT INTO cod VALUES ('001', 1)"));
    b.Accion(QStringLiteral("INSERT INTO cod SELECT Right('0000' & '7', 3), 2 FROM progr WHERE codprogr = '001'"));
    b.Accion(QStringLiteral("UPDATE cod SET c = Left(c, 3) + '' WHERE n = 1"));
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT c, CSTR(c), Max(c) FROM cod GROUP BY c ORDER BY c")),
              (QStringList{"'001'|'001'|'001'", "'007'|'007'|'007'"}));
    // FilasSQLite runs the query untranslated, showing the storage class SQLite actually kept; c =
    // '1' finding nothing then shows that '001' is never read as the number 1.
    EXPECT_EQ(b.FilasSQLite(QStringLiteral("SELECT typeof(c) FROM cod")), (QStringList{"'text'", "'text'"}));
    EXPECT_TRUE(b.Filas(QStringLiteral("SELECT c FROM cod WHERE c = '1'")).isEmpty());
}

TEST_F(DML, LiteralesYCorchetesIntactos)
{
    b.Ejecuta(QStringLiteral("CREATE TABLE [order] ([select] TEXT, [a&b] TEXT, [x [y] TEXT, [True] INTEGER)"));
    EXPECT_EQ(b.Accion(QStringLiteral(
                  "INSERT INTO [order] VALUES ('True & [x] -- no', \"Dijo \"\"hola\"\" y 'adiós'\", '/* a */', 0)")),
              1);
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT [select], [a&b], [x [y], [True] FROM [order] WHERE [True] = False")),
              QStringList{"'True & [x] -- no'|'Dijo \"hola\" y 'adiós''|'/* a */'|0"});
    // The trailing -- comment holds True & Left( and must neither be translated nor unbalance the
    // statement.
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT 'It''s & True', \"a'b\" FROM [order] -- True & Left(")),
              QStringList{"'It's & True'|'a'b'"});
    // A bracketed name that begins like a derived table is still a name.
    b.Ejecuta(QStringLiteral("CREATE TABLE s ([SELECT x] TEXT)"));
    b.Accion(QStringLiteral("INSERT INTO s VALUES ('v')"));
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT s.[SELECT x] FROM s")), QStringList{"'v'"});
}

TEST_F(DML, ConcatenacionEnInIgnoraMayusculasYNulos)
{
    // & treats Null as empty text on both sides of IN, and the match ignores case: 'E1' & '002'
    // equals 'e1' & '002'. The subquery's other rows give '003' and 'E1', which match no outer
    // value such as 'E1001'.
    b.Ejecuta(QStringLiteral("CREATE TABLE sel (ce TEXT COLLATE JETTEXTO, cp TEXT COLLATE JETTEXTO)"));
    b.Ejecuta(QStringLiteral("INSERT INTO sel VALUES ('e1', '002'), (NULL, '003'), ('E1', NULL)"));
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT codprogr FROM progr WHERE codexp & codprogr IN "
                                     "(SELECT ce & cp FROM sel) ORDER BY codprogr")),
              (QStringList{"'002'"}));
    // With only complete rows in the subquery, just 'e1002' remains, so the outer rows 001 and 003
    // are not in it.
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT codprogr FROM progr WHERE codexp & codprogr NOT IN "
                                     "(SELECT ce & cp FROM sel WHERE ce IS NOT NULL AND cp IS NOT NULL) ORDER BY 1")),
              (QStringList{"'001'", "'003'"}));
    // Null & '003' is '003', 'E1' & Null is 'E1'
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT cp FROM sel WHERE ce & cp IN ('003', 'e1') ORDER BY 1")),
              (QStringList{"<null>", "'003'"}));
    // 'E1' & Null is 'E1', which equals 'e1' once case is ignored.
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT ce FROM sel WHERE ce & cp = 'e1'")), QStringList{"'E1'"});
}

TEST_F(DML, ActualizacionDeUnaSolaFilaPorTablaDerivada)
{
    b.Ejecuta(QStringLiteral("CREATE TABLE distrib (codexp TEXT COLLATE JETTEXTO, codloc TEXT COLLATE JETTEXTO, "
                             "coddistrib TEXT COLLATE JETTEXTO, benef DOUBLE, orden INTEGER)"));
    // Place 003 has orden 1 with '' and orden 2 and 3 with Null coddistrib; orden 4 is another
    // place and orden 5 already has code '0001'.
    b.Ejecuta(QStringLiteral("INSERT INTO distrib VALUES ('E1','003','',0,1), ('E1','003',NULL,0,2), "
                             "('E1','003',NULL,0,3), ('E1','004',NULL,0,4), ('E1','003','0001',0,5)"));
    // The statement of the upgrade: one row of the place with no distribution code.
    const QString sql = QStringLiteral(
        "UPDATE [SELECT TOP 1 * FROM distrib  WHERE codexp = 'e1' AND codloc = '003'"
        "   AND (coddistrib = '' OR coddistrib IS NULL) ]. dist    SET coddistrib = '%1', benef = %2 ");
    // Each update of the bracketed derived table changes only the one row that TOP 1 picks; as the
    // final rows show, three runs fill orden 1, 2 and 3, and the fourth finds no empty row and
    // changes 0. The filter codexp = 'e1' still matches 'E1'.
    EXPECT_EQ(b.Accion(sql.arg(QStringLiteral("0002")).arg(7)), 1);
    EXPECT_EQ(b.Accion(sql.arg(QStringLiteral("0003")).arg(8)), 1);
    EXPECT_EQ(b.Accion(sql.arg(QStringLiteral("0004")).arg(9)), 1);
    EXPECT_EQ(b.Accion(sql.arg(QStringLiteral("0005")).arg(10)), 0);
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT coddistrib, benef FROM distrib ORDER BY orden")),
              (QStringList{"'0002'|7d", "'0003'|8d", "'0004'|9d", "<null>|0d", "'0001'|0d"}));

    // The alias in SET and in the outer WHERE, ORDER BY inside, an alias inside too.
    EXPECT_EQ(b.Accion(QStringLiteral("UPDATE [SELECT TOP 1 * FROM distrib d WHERE d.codloc = '003' "
                                      "ORDER BY d.orden DESC]. AS x SET x.benef = x.benef + x.orden "
                                      "WHERE x.coddistrib <> '0001'")),
              1);
    // The outer WHERE acts before TOP 1: orden 5 has '0001' and drops out, so ORDER BY orden DESC
    // picks orden 3, whose benef 9 becomes 9 + 3 = 12, the only value above 10.
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT orden, benef FROM distrib WHERE benef > 10 ORDER BY orden")),
              QStringList{"3|12d"});
    // A correlated subquery inside may use the alias of the updated row.
    EXPECT_EQ(b.Accion(QStringLiteral("UPDATE [SELECT TOP 2 * FROM distrib WHERE benef = 0]. z SET benef = "
                                      "(SELECT COUNT(*) FROM distrib d2 WHERE d2.codloc = z.codloc)")),
              2);
    // Only orden 4 and 5 still have benef 0. Orden 4 gets the count of rows for place 004, which
    // is 1. Orden 5 gets the count for place 003, which is 4 (orden 1, 2, 3 and 5).
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT orden, benef FROM distrib WHERE orden >= 4 ORDER BY orden")),
              (QStringList{"4|1d", "5|4d"}));
}

TEST_F(DML, InsertarSelectAsteriscoPorNombre)
{
    b.Ejecuta(QStringLiteral("CREATE TABLE destino (codexp TEXT, codprogr TEXT, impt DOUBLE, nota TEXT)"));
    b.Ejecuta(QStringLiteral("CREATE TABLE origen (IMPT DOUBLE, nota TEXT, CODPROGR TEXT, codexp TEXT)"));
    b.Ejecuta(QStringLiteral("INSERT INTO origen VALUES (1.5, 'n1', '001', 'E1'), (2.5, 'n2', '002', 'E2')"));
    // SELECT * matches columns by name, ignoring case, not by position: origen lists them in
    // another order and case, yet each value lands in the same-named destino column. The alias
    // form o.* does the same.
    EXPECT_EQ(b.Accion(QStringLiteral("INSERT INTO destino SELECT * FROM origen WHERE codexp = 'e1'")), 1);
    EXPECT_EQ(b.Accion(QStringLiteral("INSERT INTO destino SELECT o.* FROM origen AS o WHERE o.codexp = 'E2'")), 1);
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT * FROM destino ORDER BY 1")),
              (QStringList{"'E1'|'001'|1.5d|'n1'", "'E2'|'002'|2.5d|'n2'"}));

    // A source lacking a destination column leaves it empty; an extra source column is refused.
    b.Ejecuta(QStringLiteral("CREATE TABLE parcial (impt DOUBLE, codexp TEXT)"));
    b.Ejecuta(QStringLiteral("INSERT INTO parcial VALUES (9, 'E9')"));
    // parcial has no codprogr or nota, so those are left Null in the inserted row.
    EXPECT_EQ(b.Accion(QStringLiteral("INSERT INTO destino SELECT * FROM parcial")), 1);
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT codprogr, impt FROM destino WHERE codexp = 'E9'")),
              QStringList{"<null>|9d"});
    b.Ejecuta(QStringLiteral("CREATE TABLE ancha (codexp TEXT, otra TEXT)"));
    // ancha has a column, otra, that destino lacks, so the insert must fail with error 3127 naming
    // it.
    try {
        b.Accion(QStringLiteral("INSERT INTO destino SELECT * FROM ancha"));
        ADD_FAILURE() << "extra column accepted";
    } catch (const ErrorEjecucion& e) {
        EXPECT_EQ(e.numero(), 3127);
        EXPECT_TRUE(e.descripcion().contains(QLatin1String("otra")));
    }

    // With a column list or explicit columns it stays by position.
    EXPECT_EQ(b.Accion(QStringLiteral("INSERT INTO destino SELECT nota, codexp, impt, codprogr FROM origen "
                                      "WHERE impt = 1.5")),
              1);
    // With explicit columns the match is positional, so nota's 'n1' goes into codexp and codexp's
    // 'E1' into codprogr.
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT * FROM destino WHERE codexp = 'n1'")),
              QStringList{"'n1'|'E1'|1.5d|'001'"});
    // VALUES by position; the count must match the table.
    EXPECT_EQ(b.Accion(QStringLiteral("INSERT INTO destino VALUES ('E3', '003', 3, Null)")), 1);
    // Two values for a four-column table must raise error 3346.
    try {
        b.Accion(QStringLiteral("INSERT INTO destino VALUES ('E3', '003')"));
        ADD_FAILURE() << "short VALUES accepted";
    } catch (const ErrorEjecucion& e) {
        EXPECT_EQ(e.numero(), 3346);
    }
}

TEST_F(DML, ConsultasTopAgrupacionYSubconsultas)
{
    struct Caso {
        const char* sql;
        QStringList filas;
    };
    // TOP 1 ordered by impt DESC picks '002' (impt 20). The HAVING group holds all three rows
    // because codexp ignores case: Sum skips the Null and gives 10.5 + 20 = 30.5, and
    // Count(codprogr) is 3. In ORDER BY 1 on nom, Null comes first and jóvenes precedes Mayores
    // whatever the case. The join matches only 10.5 < 20, since a Null impt compares with nothing.
    const Caso casos[] = {
        {"SELECT TOP 2 codprogr FROM progr ORDER BY codprogr DESC", {"'003'", "'002'"}},
        {"SELECT TOP 1 codprogr, impt FROM progr WHERE impt IS NOT NULL ORDER BY 2", {"'001'|10.5d"}},
        {"SELECT codprogr FROM progr WHERE codprogr IN (SELECT TOP 1 codprogr FROM progr ORDER BY impt DESC)",
         {"'002'"}},
        {"SELECT q.c FROM [SELECT codprogr AS c, activo FROM progr WHERE activo = True]. AS q ORDER BY 1",
         {"'001'", "'003'"}},
        {"SELECT c FROM (SELECT TOP 1 codprogr AS c FROM progr ORDER BY codprogr) AS q", {"'001'"}},
        {"SELECT codexp, Sum(impt), Count(codprogr) FROM progr GROUP BY codexp HAVING Count(*) > 2",
         {"'e1'|30.5d|3"}},
        {"SELECT codprogr FROM progr GROUP BY codprogr HAVING Sum(impt) > 15", {"'002'"}},
        {"SELECT codprogr FROM progr p WHERE EXISTS (SELECT * FROM progr q WHERE q.codprogr > p.codprogr) "
         "ORDER BY 1",
         {"'001'", "'002'"}},
        {"SELECT nom FROM progr ORDER BY 1", {"<null>", "'jóvenes'", "'Mayores'"}},
        {"(SELECT codprogr FROM progr WHERE impt BETWEEN 10 AND 20 ORDER BY 1)", {"'001'", "'002'"}},
        {"SELECT codprogr FROM progr WHERE activo = True UNION SELECT codprogr FROM progr WHERE impt > 15 "
         "ORDER BY 1",
         {"'001'", "'002'", "'003'"}},
        {"SELECT a.codprogr, b.codprogr FROM progr a INNER JOIN progr b ON a.impt < b.impt", {"'001'|'002'"}},
    };
    for (const Caso& c : casos) {
        QStringList filas = b.Filas(QLatin1String(c.sql));
        // The group's value of codexp is any of its rows ('E1' or 'e1').
        if (QLatin1String(c.sql).contains(QLatin1String("HAVING Count(*)")) && filas.size() == 1)
            filas[0].replace(QLatin1String("'E1'"), QLatin1String("'e1'"));
        EXPECT_EQ(filas, c.filas) << c.sql;
    }
}

TEST_F(DML, BorrarYActualizarConAlias)
{
    // impt 10.5 doubled is 21. The DELETEs then remove 003 (Null nom), 002 and finally the lone
    // remaining row, so each reports one change.
    EXPECT_EQ(b.Accion(QStringLiteral("UPDATE progr AS p SET p.impt = p.impt * 2 WHERE p.codprogr = '001'")), 1);
    EXPECT_EQ(Valor(b, QStringLiteral("impt")), QStringLiteral("21d"));
    EXPECT_EQ(b.Accion(QStringLiteral("DELETE progr.* FROM progr WHERE nom Is Null")), 1);
    EXPECT_EQ(b.Accion(QStringLiteral("DELETE * FROM progr p WHERE p.codprogr = '002'")), 1);
    EXPECT_EQ(b.Accion(QStringLiteral("DELETE FROM progr")), 1);
}

TEST_F(DML, NombresDeColumnaDelResultado)
{
    sqlite3_stmt* st = nullptr;
    // Translated and prepared without stepping, since only the result column names are read.
    const QString sql = TraduceSQL(
        QStringLiteral("SELECT codprogr, p.nom, Left(nom, 2), Count(*), impt AS [Importe total] FROM progr p "
                       "GROUP BY codprogr, p.nom, impt"),
        b);
    ASSERT_EQ(sqlite3_prepare_v2(b.db(), sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK);
    QStringList nombres;
    for (int i = 0; i < sqlite3_column_count(st); ++i)
        nombres << QString::fromUtf8(sqlite3_column_name(st, i));
    sqlite3_finalize(st);
    // A qualified column keeps only its name, unnamed expressions are numbered Expr1000, Expr1001
    // in order, and a bracketed alias keeps its space.
    EXPECT_EQ(nombres, (QStringList{"codprogr", "nom", "Expr1000", "Expr1001", "Importe total"}));
}
