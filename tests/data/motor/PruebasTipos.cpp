// Declared column types hold, as in Jet, whatever statement writes the value: widths of texts,
// ranges of integers (a fraction converted as Jet converts it) and finite doubles.

#include "ComunMotor.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <limits>

using namespace PruebasMotor;

namespace {

// The fixture row 'a' starts with 1 in each number column and 'x' in the memo; both helpers act on
// that row only.
class Tipos : public ConBaseDatos {
protected:
    void SetUp() override
    {
        ConBaseDatos::SetUp();
        bd_->Execute(QStringLiteral("CREATE TABLE T (K TEXT(3), I SMALLINT, L LONG, D DOUBLE, M MEMO)"));
        bd_->Execute(QStringLiteral("INSERT INTO T VALUES ('a', 1, 1, 1, 'x')"));
    }
    Variante Valor(const QString& col)
    {
        return bd_->OpenRecordset(QStringLiteral("SELECT ") + col + QStringLiteral(" FROM T WHERE K = 'a'"))->Valor(0);
    }
    int Actualiza(const QString& set, const QList<Variante>& p = {})
    {
        // Returns the error number of the update, so 0 means it was applied.
        return NumeroError([&] { bd_->Execute(QStringLiteral("UPDATE T SET ") + set + QStringLiteral(" WHERE K = 'a'"), p); });
    }
};

} // namespace

TEST_F(Tipos, AnchuraDeTextos)
{
    QString desc;
    // 'abcd' has four characters for a TEXT(3) column; the description names the column as T.K.
    EXPECT_EQ(NumeroError([&] { bd_->Execute(QStringLiteral("INSERT INTO T (K) VALUES (?)"), {Variante("abcd")}); }, &desc), 3163);
    EXPECT_TRUE(desc.contains(QStringLiteral("T.K"))) << desc.toStdString();
    EXPECT_EQ(Actualiza(QStringLiteral("K = 'abcd'")), 3163);
    // The width also holds for a value computed by INSERT ... SELECT: 'a' & 'zzz' is four
    // characters.
    EXPECT_EQ(NumeroError([&] { bd_->Execute(QStringLiteral("INSERT INTO T (K) SELECT K & 'zzz' FROM T")); }), 3163);
    // Up to the width, in characters (not bytes); a memo has no width.
    EXPECT_EQ(NumeroError([&] { bd_->Execute(QStringLiteral("INSERT INTO T (K, M) VALUES (?, ?)"),
                                             {Variante(QString::fromUtf8("ñáé")), Variante(QString(5000, u'm'))}); }),
              0);
    // Only the insert that passed added a row: the fixture's one plus one.
    EXPECT_EQ(bd_->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM T"))->Valor(0), Variante(qint32(2)));
}

TEST_F(Tipos, IntervalosYFraccionesDeEnteros)
{
    struct Caso {
        const char* set;
        int error;
        const char* columna;
        double esperado;
    };
    // A failed update keeps the previous value, so each error case expects what the case before it
    // stored. Fractions round half to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. 32767.6
    // would round to 32768, out of range, while 32767.4 rounds to 32767.
    const Caso casos[] = {
        {"I = 32767", 0, "I", 32767},      {"I = -32768", 0, "I", -32768},  {"I = 40000", 3349, "I", -32768},
        {"I = -32769", 3349, "I", -32768}, {"I = 2.5", 0, "I", 2},          {"I = 3.5", 0, "I", 4},
        {"I = -2.5", 0, "I", -2},          {"I = -3.6", 0, "I", -4},        {"I = 32767.4", 0, "I", 32767},
        {"I = 32767.6", 3349, "I", 32767}, {"L = 2147483647", 0, "L", 2147483647},
        {"L = 2147483648", 3349, "L", 2147483647}, {"L = 1E+20", 3349, "L", 2147483647},
        {"I = L", 3349, "I", 32767}, // a value computed from another column is checked too
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Actualiza(QString::fromUtf8(c.set)), c.error) << c.set;
        EXPECT_EQ(Valor(QString::fromUtf8(c.columna)).aDoble(), c.esperado) << c.set;
    }
    // Bound values the same way; what is stored is an integer.
    EXPECT_EQ(Actualiza(QStringLiteral("I = ?"), {Variante(6.5)}), 0);
    // 6.5 rounds to 6 and comes back as a qint16.
    EXPECT_EQ(Valor(QStringLiteral("I")), Variante(qint16(6)));
    sqlite3_stmt* st = nullptr;
    // Asks SQLite directly for the storage class of I, which must be integer, not real.
    ASSERT_EQ(sqlite3_prepare_v2(bd_->Handle(), "SELECT typeof(I) FROM T WHERE K = 'a'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "integer");
    sqlite3_finalize(st);
    EXPECT_EQ(NumeroError([&] { bd_->Execute(QStringLiteral("INSERT INTO T (K, I) VALUES ('b', ?)"), {Variante(qint32(40000))}); }),
              3349);
}

TEST_F(Tipos, DoblesFinitos)
{
    const double max = std::numeric_limits<double>::max();
    EXPECT_EQ(Actualiza(QStringLiteral("D = ?"), {Variante(max)}), 0);
    // max * 10 overflows to infinity, which is refused, so D keeps max.
    EXPECT_EQ(Actualiza(QStringLiteral("D = D * 10")), 3349);
    EXPECT_EQ(Valor(QStringLiteral("D")).aDoble(), max);
}
