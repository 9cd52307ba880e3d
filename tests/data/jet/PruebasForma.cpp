// The shape of a statement: its values lifted out as "?", the numbers whose place needs a
// literal kept, and the "?" numbered in reading order by the translator.
#include "data/jet/TraductorJet.h"

#include <gtest/gtest.h>

using namespace TraductorJet;

namespace {

ValorEnlazado Texto(const char* s)
{
    ValorEnlazado v;
    v.clase = ValorEnlazado::Texto;
    v.texto = QString::fromUtf8(s);
    return v;
}

ValorEnlazado Entero(qint64 n)
{
    ValorEnlazado v;
    v.clase = ValorEnlazado::Entero;
    v.entero = n;
    return v;
}

// The values of a shape, each as text ("'x'" texts, numbers as written, Null as "U").
QString Valores(const Forma& f)
{
    QStringList r;
    for (const ValorEnlazado& v : f.valores) {
        switch (v.clase) {
        case ValorEnlazado::Texto: r << QLatin1Char('\'') + v.texto + QLatin1Char('\''); break;
        case ValorEnlazado::Entero: r << QString::number(v.entero); break;
        case ValorEnlazado::Real: r << QString::number(v.real, 'g', 17); break;
        case ValorEnlazado::Nulo: r << QStringLiteral("U"); break;
        }
    }
    return r.join(QLatin1Char('|'));
}

// t (a, b texts, c a number) and u (d a text, n a number).
class Tabla : public Esquema {
public:
    QStringList Columnas(const QString& tabla) const override
    {
        if (tabla.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0)
            return {"a", "b", "c"};
        if (tabla.compare(QLatin1String("u"), Qt::CaseInsensitive) == 0)
            return {"d", "n"};
        return {};
    }
    bool ColumnaDeTexto(const QString& tabla, const QString& columna) const override
    {
        const QString c = tabla.toLower() + QLatin1Char('.') + columna.toLower();
        return c == u"t.a" || c == u"t.b" || c == u"u.d";
    }
};

} // namespace

TEST(Forma, LiteralesLevantados)
{
    struct Caso {
        const char* jet;
        const char* forma;
        const char* valores;
        const char* tipos;
    };
    const Caso casos[] = {
        // A text whose equals in the text collation are its NOCASE equals is a 'C'.
        {"INSERT INTO t VALUES ('x', 1.5, -2)", "INSERT INTO t VALUES (?, ?, -?)", "'x'|1.5|2", "CNN"},
        // Both quote styles, doubled quotes undone; a "?" inside a literal or a name is text.
        {"SELECT [it's?] FROM t WHERE a = \"?\" AND b = 'l''x?'", "SELECT [it's?] FROM t WHERE a = ? AND b = ?",
         "'?'|'l'x?'", "CC"},
        // The caller's "?" and lifted values in reading order.
        {"UPDATE t SET a = ?, b = 'y' WHERE c = ?", "UPDATE t SET a = ?, b = ? WHERE c = ?", "'p1'|'y'|7", "CCN"},
        // TOP's count and column positions stay written; a number inside an expression does not.
        {"SELECT TOP 5 a FROM t ORDER BY 2 DESC, 1", "SELECT TOP 5 a FROM t ORDER BY 2 DESC, 1", "", ""},
        {"SELECT a, COUNT(*) FROM t GROUP BY 1 ORDER BY a + 1", "SELECT a, COUNT(*) FROM t GROUP BY 1 ORDER BY a + ?",
         "1", "N"},
        {"SELECT a FROM t WHERE b IN (SELECT TOP 1 c FROM t ORDER BY 1) AND a = 3",
         "SELECT a FROM t WHERE b IN (SELECT TOP 1 c FROM t ORDER BY 1) AND a = ?", "3", "N"},
        // Inside a derived table too. A "k" may be the Kelvin sign: a plain text.
        {"UPDATE [SELECT TOP 1 * FROM t WHERE a = 'k' ORDER BY 1]. AS x SET b = 2",
         "UPDATE [SELECT TOP 1 * FROM t WHERE a = ? ORDER BY 1]. AS x SET b = ?", "'k'|2", "TN"},
        // Names with digits are names; a number too big for an integer is a real, as SQLite
        // reads it.
        {"SELECT t2.a1 FROM t2 WHERE n = 12345678901234567890", "SELECT t2.a1 FROM t2 WHERE n = ?",
         "1.2345678901234567e+19", "N"},
    };
    for (const Caso& c : casos) {
        QList<ValorEnlazado> params;
        if (QByteArray(c.jet).contains("SET a = ?"))
            params = {Texto("p1"), Entero(7)};
        Forma f;
        Levanta(QString::fromUtf8(c.jet), params, &f);
        EXPECT_EQ(f.texto.toStdString(), c.forma) << c.jet;
        EXPECT_EQ(Valores(f).toStdString(), c.valores) << c.jet;
        EXPECT_EQ(f.tipos, QString::fromUtf8(c.tipos)) << c.jet;
    }
}

TEST(Forma, NadaQueLevantar)
{
    // DDL keeps its widths and defaults; a statement without values is its own shape.
    for (const char* jet : {"CREATE TABLE x (a TEXT(20) DEFAULT 'b')", "ALTER TABLE x ADD COLUMN c TEXT(3)",
                            "SELECT a FROM t WHERE b = ?"}) {
        Forma f;
        EXPECT_FALSE(Levanta(QString::fromUtf8(jet), {Texto("v")}, &f)) << jet;
        EXPECT_EQ(f.texto, QString::fromUtf8(jet));
        EXPECT_EQ(f.valores.size(), 1);
    }
    // A number beyond the doubles is refused, never read as infinity.
    Forma f;
    try {
        Levanta(QStringLiteral("INSERT INTO t VALUES (1e400, 1, 2)"), {}, &f);
        ADD_FAILURE() << "1e400 accepted";
    } catch (const ErrorEjecucion& e) {
        EXPECT_EQ(e.numero(), 3349);
    }
}

// Each spelling of a number is lifted with the value its text reads as, and each text with
// its doubled quotes undone wherever they fall.
TEST(Forma, ValoresComoSeLeen)
{
    for (const char* num : {"0", "007", "42", "9223372036854775807", "9223372036854775808", "1.5", ".5", "2.",
                            "1E-3", "2.5e+10", "1e308", "0.1", "123456789012345678901234567890.25"}) {
        const QString texto = QString::fromLatin1(num);
        Forma f;
        Levanta(QStringLiteral("UPDATE t SET a = ") + texto, {}, &f);
        ASSERT_EQ(f.valores.size(), 1) << num;
        const ValorEnlazado& v = f.valores[0];
        bool ok = false;
        const qint64 entero = texto.toLongLong(&ok);
        if (ok) {
            EXPECT_EQ(v.clase, ValorEnlazado::Entero) << num;
            EXPECT_EQ(v.entero, entero) << num;
        } else {
            EXPECT_EQ(v.clase, ValorEnlazado::Real) << num;
            EXPECT_EQ(v.real, texto.toDouble()) << num;
        }
    }
    struct Caso {
        const char* literal;
        const char* valor;
    };
    const Caso textos[] = {
        {"''", ""}, {"''''", "'"}, {"'''a'''", "'a'"}, {"'a''''b'", "a''b"}, {"\"x\"\"y\"", "x\"y"}, {"'ñá ü'", "ñá ü"},
    };
    for (const Caso& c : textos) {
        Forma f;
        Levanta(QStringLiteral("UPDATE t SET a = ") + QString::fromUtf8(c.literal) + QStringLiteral(" WHERE b = 1"), {}, &f);
        ASSERT_EQ(f.valores.size(), 2) << c.literal;
        EXPECT_EQ(f.valores[0].texto, QString::fromUtf8(c.valor)) << c.literal;
    }
    // An unclosed literal is left for the translator to refuse.
    Forma f;
    EXPECT_FALSE(Levanta(QStringLiteral("UPDATE t SET a = 'abc"), {}, &f));
}

// Two statements alike but for their values share one shape and one translation.
TEST(Forma, MismaFormaOtrosValores)
{
    Forma f1, f2;
    Levanta(QStringLiteral("INSERT INTO t VALUES ('a', 1, 'x')"), {}, &f1);
    Levanta(QStringLiteral("INSERT INTO t VALUES ('b''c', 22, 'y?')"), {}, &f2);
    EXPECT_EQ(f1.texto, f2.texto);
    EXPECT_EQ(f1.tipos, f2.tipos);
    EXPECT_NE(Valores(f1), Valores(f2));
}

// The translator numbers each "?" by its place in the statement, whatever order it writes
// the clauses in, and treats it as a literal of its kind.
TEST(Forma, ParametrosNumerados)
{
    Tabla esquema;
    struct Caso {
        const char* jet;
        const char* tipos;
        const char* sqlite;
    };
    const Caso casos[] = {
        {"INSERT INTO t VALUES (?, ?, ?)", "TNU", "INSERT INTO t ([a], [b], [c]) VALUES (?1, ?2, ?3)"},
        // A "?" in the SELECT list of INSERT ... SELECT.
        {"INSERT INTO t SELECT ?, b, ? FROM t WHERE a = ?", "TNT",
         "INSERT INTO t SELECT ?1 COLLATE JETTEXTO AS [Expr1000], b, ?2 AS [Expr1001] FROM t WHERE a COLLATE JETTEXTO = ?3 "
         "AND a >= jet_clave_desde(?3) AND a < jet_clave_hasta(?3)"},
        // The derived table's WHERE comes first in the statement but last in the translation.
        {"UPDATE [SELECT TOP 1 * FROM t WHERE a = ?]. AS x SET b = ? WHERE c = ?", "TNN",
         "UPDATE [t] SET b = ?2 WHERE rowid IN (SELECT rowid FROM [t] AS [x] WHERE (a COLLATE JETTEXTO = ?1 AND "
         "a >= jet_clave_desde(?1) AND a < jet_clave_hasta(?1)) AND (c COLLATE JETTEXTO = ?3) LIMIT 1)"},
        // A column and a text value get the NOCASE range of the keys equal to the value, a
        // number does not (the third "?" is a number); two columns of the same name get it both
        // ways, two of different names only when the schema says both hold texts.
        {"SELECT a FROM t WHERE a = ? AND ? = c AND b = ?", "TTN",
         "SELECT a FROM t WHERE a COLLATE JETTEXTO = ?1 AND a >= jet_clave_desde(?1) AND a < jet_clave_hasta(?1) AND "
         "(?2 COLLATE JETTEXTO = c AND c >= jet_clave_desde(?2) AND c < jet_clave_hasta(?2)) AND b COLLATE JETTEXTO = ?3"},
        {"SELECT x.a FROM t AS x, t AS y WHERE x.a = y.a AND x.b = y.c", "",
         "SELECT x.a FROM t AS [x], t AS [y] WHERE x.a COLLATE JETTEXTO = y.a AND y.a >= jet_clave_desde(x.a) AND "
         "y.a < jet_clave_hasta(x.a) AND x.a >= jet_clave_desde(y.a) AND x.a < jet_clave_hasta(y.a) AND "
         "x.b COLLATE JETTEXTO = y.c"},
        // A text whose equals are its NOCASE equals ('C') gets the NOCASE equality instead of
        // the range, on each side.
        {"SELECT a FROM t WHERE a = ? AND ? = b AND c = ?", "CCT",
         "SELECT a FROM t WHERE a COLLATE JETTEXTO = ?1 AND a = ?1 COLLATE NOCASE AND "
         "(?2 COLLATE JETTEXTO = b AND b = ?2 COLLATE NOCASE) AND (c COLLATE JETTEXTO = ?3 AND c >= jet_clave_desde(?3) "
         "AND c < jet_clave_hasta(?3))"},
        // Text columns of different names, found by qualifier, alias or alone in one table of
        // the FROM (or of an enclosing one); not a number column, nor a derived table's column.
        {"SELECT d FROM t, u WHERE a = u.d AND t.b = n", "",
         "SELECT d FROM t, u WHERE a COLLATE JETTEXTO = u.d AND u.d >= jet_clave_desde(a) AND u.d < jet_clave_hasta(a) "
         "AND a >= jet_clave_desde(u.d) AND a < jet_clave_hasta(u.d) AND t.b COLLATE JETTEXTO = n"},
        {"SELECT a FROM t AS x WHERE EXISTS (SELECT * FROM u WHERE d = x.b)", "",
         "SELECT a FROM t AS [x] WHERE EXISTS (SELECT * FROM u WHERE d COLLATE JETTEXTO = x.b AND x.b >= jet_clave_desde(d) "
         "AND x.b < jet_clave_hasta(d) AND d >= jet_clave_desde(x.b) AND d < jet_clave_hasta(x.b))"},
        {"SELECT x.a FROM t AS x, (SELECT d FROM u) AS y WHERE x.a = y.d", "",
         "SELECT x.a FROM t AS [x], (SELECT d FROM u) AS [y] WHERE x.a COLLATE JETTEXTO = y.d"},
        // Two numbers are added; a number and an unknown go through jet_suma.
        {"SELECT ? + ? FROM t", "NN", "SELECT ?1 + ?2 AS [Expr1000] FROM t"},
        {"SELECT ? + ? FROM t", "", "SELECT jet_suma(?1, ?2) AS [Expr1000] FROM t"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Traduce(QString::fromUtf8(c.jet), esquema, QString::fromUtf8(c.tipos)).sql.toStdString(), c.sqlite)
            << c.jet;
}
