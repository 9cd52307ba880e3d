// The SQLite text of a few translations, where the text itself is what matters: clause order,
// precedence kept, literals and names untouched. And the statements the translator refuses.
#include "data/jet/TraductorJet.h"

#include <gtest/gtest.h>

using namespace TraductorJet;

namespace {

// The schema knows t with columns a, b, c, and u with C, A: the same names in a different case and
// order. Lookup ignores case, and any other table gives an empty list.
class DosTablas : public Esquema {
public:
    QStringList Columnas(const QString& tabla) const override
    {
        if (tabla.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0)
            return {"a", "b", "c"};
        if (tabla.compare(QLatin1String("u"), Qt::CaseInsensitive) == 0)
            return {"C", "A"};
        return {};
    }
};

} // namespace

// Values of INSERT ... VALUES written as literals read as the same text whether alone or
// inside a larger expression.
TEST(Traduccion, ValoresLiteralesDeInsert)
{
    struct Caso {
        const char* valores;
        const char* sqlite;
    };
    const Caso casos[] = {
        {"'x', 1.5, -2", "'x', 1.5, -2"},
        {"\"it's\", 'a''b', \"\"", "'it''s', 'a''b', ''"},
        {"Null, True, False", "NULL, -1, 0"},
        {"1E+20, -1E-05, .5", "1E+20, -1E-05, .5"},
        // Not alone: the expression reader writes them.
        {"-'x', 'a' & 'b', 1 + 2", "-'x', jet_concat('a', 'b'), 1 + 2"},
        {"- -1, -(1), True = False", "--1, -(1), -(-1 = 0)"},
        {"a, Null & 'x', (2)", "a, jet_concat(NULL, 'x'), (2)"},
    };
    // INSERT without a column list is written with every column of t from the schema, bracketed.
    // Literals are normalised along the way: a double-quoted string becomes single-quoted with its
    // inner single quotes doubled, so "it's" becomes 'it''s'. True becomes -1, False becomes 0,
    // and Null becomes NULL.
    DosTablas esquema;
    for (const Caso& c : casos) {
        const QString jet = QStringLiteral("INSERT INTO t VALUES (%1)").arg(QString::fromUtf8(c.valores));
        EXPECT_EQ(Traduce(jet, esquema).sql,
                  QStringLiteral("INSERT INTO t ([a], [b], [c]) VALUES (%1)").arg(QString::fromUtf8(c.sqlite)))
            << c.valores;
    }
}

// The cases fix the exact output text. A comparison puts COLLATE JETTEXTO after its left operand,
// and so does an ORDER BY term. TOP n moves to a trailing LIMIT n. A bracketed subquery ending in
// "]." becomes a parenthesised one. An unnamed computed column is named [Expr1000]. & becomes
// jet_concat. IIf with IsNull becomes CASE. INSERT ... SELECT * keeps only the columns both tables
// share, in t's order: a and c. An UPDATE over a TOP subquery becomes rowid IN with LIMIT. Names
// such as key, order and plan are bracketed.
TEST(Traduccion, TextoResultante)
{
    struct Caso {
        const char* jet;
        const char* sqlite;
    };
    const Caso casos[] = {
        {"SELECT a FROM t WHERE a = 1 OR b = 2 AND NOT c = 3", "SELECT a FROM t WHERE a COLLATE JETTEXTO = 1 OR b COLLATE JETTEXTO = 2 AND NOT c COLLATE JETTEXTO = 3"},
        {"SELECT a FROM t WHERE (a = 1 OR b = 2) AND c > 3", "SELECT a FROM t WHERE (a COLLATE JETTEXTO = 1 OR b COLLATE JETTEXTO = 2) AND c COLLATE JETTEXTO > 3"},
        {"select a from t where a-(b-c)=2*(3+4)", "SELECT a FROM t WHERE a - (b - c) = 2 * (3 + 4)"},
        {"SELECT TOP 5 a FROM [SELECT a, b FROM t WHERE b = True]. AS q ORDER BY 1 DESC",
         "SELECT a FROM (SELECT a, b FROM t WHERE b COLLATE JETTEXTO = -1) AS [q] ORDER BY 1 COLLATE JETTEXTO DESC LIMIT 5"},
        {"SELECT a FROM t WHERE b IN (SELECT TOP 1 c FROM t ORDER BY c) ORDER BY a",
         "SELECT a FROM t WHERE b COLLATE JETTEXTO IN (SELECT c FROM t ORDER BY c COLLATE JETTEXTO LIMIT 1) ORDER BY a COLLATE JETTEXTO"},
        {"SELECT DISTINCTROW a FROM t", "SELECT DISTINCT a FROM t"},
        {"SELECT 'It''s [x] & True', \"say \"\"hi\"\" 'now'\" AS [a & b] FROM [t] -- Left(",
         "SELECT 'It''s [x] & True' COLLATE JETTEXTO AS [Expr1000], 'say \"hi\" ''now''' COLLATE JETTEXTO AS "
         "[a & b] FROM [t]"},
        {"SELECT a & b FROM t WHERE a & b IN (SELECT c & 'x' FROM t)",
         "SELECT jet_concat(a, b) COLLATE JETTEXTO AS [Expr1000] FROM t WHERE jet_concat(a, b) COLLATE JETTEXTO IN "
         "(SELECT jet_concat(c, 'x') COLLATE JETTEXTO AS [Expr1000] FROM t)"},
        {"SELECT IIf(IsNull(a), 'n', a) AS x FROM t",
         "SELECT CASE WHEN (a IS NULL) THEN 'n' ELSE a END AS [x] FROM t"},
        {"INSERT INTO t SELECT * FROM u WHERE a = 1",
         "INSERT INTO t ([a], [c]) SELECT [u].[a], [u].[c] FROM u WHERE a COLLATE JETTEXTO = 1"},
        {"UPDATE [SELECT TOP 1 * FROM t WHERE a = 1]. x SET x.b = 2 WHERE x.c = 3",
         "UPDATE [t] SET b = 2 WHERE rowid IN (SELECT rowid FROM [t] AS [x] WHERE (a COLLATE JETTEXTO = 1) AND (x.c COLLATE JETTEXTO = 3) LIMIT 1)"},
        {"UPDATE [SELECT TOP 1 * FROM t WHERE t.a = 1]. AS x SET b = x.b + 1",
         "UPDATE [t] SET b = jet_suma([t].b, 1) WHERE rowid IN (SELECT rowid FROM [t] AS [x] WHERE [x].a COLLATE JETTEXTO = 1 LIMIT 1)"},
        {"DELETE * FROM t WHERE a = True;", "DELETE FROM t WHERE a COLLATE JETTEXTO = -1"},
        {"SELECT key, [order].plan FROM [order]", "SELECT [key], [order].[plan] FROM [order]"},
    };
    const DosTablas esquema;
    for (const Caso& c : casos)
        EXPECT_EQ(TraduceSQL(QString::fromUtf8(c.jet), esquema).toStdString(), c.sqlite) << c.jet;
}

TEST(Traduccion, ClaseDeLaSentencia)
{
    const DosTablas esquema;
    EXPECT_EQ(Traduce(QStringLiteral("SELECT a FROM t"), esquema).clase, Clase::Consulta);
    // Parentheses enclosing the whole statement are dropped from the output.
    EXPECT_EQ(Traduce(QStringLiteral("(SELECT a FROM t)"), esquema).sql, QStringLiteral("SELECT a FROM t"));
    EXPECT_EQ(Traduce(QStringLiteral("  UPDATE t SET a = 1"), esquema).clase, Clase::Accion);
    EXPECT_EQ(Traduce(QStringLiteral("INSERT INTO t VALUES (1, 2, 3)"), esquema).clase, Clase::Accion);
    EXPECT_EQ(Traduce(QStringLiteral("DELETE FROM t"), esquema).clase, Clase::Accion);
    // CREATE INDEX is classed separately, and its text passes through unchanged.
    const Traduccion indice = Traduce(QStringLiteral("CREATE UNIQUE INDEX ix ON t ([a], b DESC)"), esquema);
    EXPECT_EQ(indice.clase, Clase::CrearIndice);
    EXPECT_EQ(indice.sql, QStringLiteral("CREATE UNIQUE INDEX ix ON t ([a], b DESC)"));
    // A statement kind outside SELECT, UPDATE, INSERT, DELETE and CREATE INDEX is refused.
    EXPECT_THROW(TraduceSQL(QStringLiteral("DROP TABLE t"), esquema), ErrorEjecucion);
}

// Each statement must be refused with an ErrorEjecucion numbered from 3000 to 3999 that carries a
// non-empty description. The list covers empty input, date literals, unknown functions, open
// literals, names and comments, TOP 0 and PERCENT, two statements, RIGHT JOIN, Mod, parameters,
// SELECT INTO, TOP inside a UNION, TRANSFORM, an UPDATE over a subquery without TOP or over a
// join, WITH PRIMARY, and too few VALUES for t's three columns.
TEST(Traduccion, SentenciasQueNoSeLeen)
{
    const char* malas[] = {
        "",
        "SELECT a FROM t WHERE x = #1/1/2020#",
        "SELECT Foo(a) FROM t",
        "SELECT 'abc",
        "SELECT \"abc",
        "SELECT [a FROM t",
        "SELECT a FROM t WHERE a = 1 /* x",
        "SELECT TOP 0 a FROM t",
        "SELECT TOP 10 PERCENT a FROM t",
        "SELECT a FROM t; DELETE FROM t",
        "SELECT a FROM t RIGHT JOIN u ON t.a = u.a",
        "SELECT a FROM t WHERE a Mod 2 = 0",
        "SELECT a, FROM t",
        "SELECT a FROM t WHERE",
        "SELECT Left(a) FROM t",
        "SELECT a FROM t WHERE a = @x",
        "SELECT a INTO nueva FROM t",
        "SELECT a FROM t UNION SELECT TOP 1 b FROM u",
        "TRANSFORM Sum(a) SELECT b FROM t GROUP BY b PIVOT c",
        "UPDATE [SELECT a FROM t]. x SET a = 1",
        "UPDATE t INNER JOIN u ON t.a = u.a SET t.b = 1",
        "CREATE INDEX ix ON t (a) WITH PRIMARY",
        "INSERT INTO t VALUES (1, 2)",
        "SELECT 12abc FROM t",
    };
    const DosTablas esquema;
    for (const char* sql : malas) {
        try {
            TraduceSQL(QString::fromUtf8(sql), esquema);
            // This is reached only when the translator accepted the statement.
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const ErrorEjecucion& e) {
            EXPECT_GE(e.numero(), 3000) << sql;
            EXPECT_LT(e.numero(), 4000) << sql;
            EXPECT_FALSE(e.descripcion().isEmpty()) << sql;
        }
    }
}

TEST(Traduccion, AnidamientoProfundoSeRechazaSinAgotarLaPila)
{
    const DosTablas esquema;
    // With n = 20000, the first text has 20000 nested parentheses and the second has 20000 NOTs
    // (80000 characters of them). Each must be refused with error 3000 instead of exhausting the
    // stack through recursion.
    const int n = 20000;
    const QString parentesis = QStringLiteral("SELECT ") + QString(n, u'(') + QStringLiteral("1") + QString(n, u')');
    const QString negaciones = QStringLiteral("SELECT a FROM t WHERE ") + QStringLiteral("NOT ").repeated(n) + "a";
    QString subconsultas = QStringLiteral("SELECT a FROM t");
    // Each pass wraps the previous text in another IN subquery, so 300 passes leave 301 SELECTs
    // nested 300 deep.
    for (int i = 0; i < 300; ++i)
        subconsultas = QStringLiteral("SELECT a FROM t WHERE a IN (%1)").arg(subconsultas);
    for (const QString& sql : {parentesis, negaciones, subconsultas}) {
        try {
            TraduceSQL(sql, esquema);
            // Only the first 60 characters are printed, because these texts run to tens of
            // thousands of characters.
            ADD_FAILURE() << "accepted: " << sql.left(60).toStdString();
        } catch (const ErrorEjecucion& e) {
            EXPECT_EQ(e.numero(), 3000);
        }
    }
    // Ordinary nesting is well within the limit.
    EXPECT_EQ(TraduceSQL(QStringLiteral("SELECT ") + QString(30, u'(') + "1" + QString(30, u')') + " AS x", esquema),
              QStringLiteral("SELECT ") + QString(30, u'(') + "1" + QString(30, u')') + " AS [x]");
}
