// Values bound to statements: the same rows as the values written in, statements that
// differ only in their values compiled once, ORDER BY positions over the statement's own
// columns, and values no column can hold refused.

#include "ComunMotor.h"

#include "data/motor/BaseDatosSQLite.h"

#include <limits>

using namespace PruebasMotor;

namespace {

class Enlace : public ConBaseDatos {
protected:
    void SetUp() override
    {
        ConBaseDatos::SetUp();
        bd_->Execute(QStringLiteral("CREATE TABLE CCAA (CODCCAA TEXT(2), DESCCCAA TEXT(50), N SMALLINT, D DOUBLE, "
                                    "CONSTRAINT PK PRIMARY KEY (CODCCAA))"));
        const char* filas[][2] = {{"13", "Madrid"}, {"61", "Andalucía"}, {"07", "Castilla y León"}};
        for (const auto& f : filas)
            bd_->Execute(QStringLiteral("INSERT INTO CCAA VALUES (?, ?, ?, ?)"),
                         {Variante(f[0]), Variante(QString::fromUtf8(f[1])), Variante(qint16(1)), Variante(2.5)});
    }
    // Prepared statements the connection holds.
    int Preparadas()
    {
        int n = 0;
        for (sqlite3_stmt* s = sqlite3_next_stmt(bd_->Handle(), nullptr); s; s = sqlite3_next_stmt(bd_->Handle(), s))
            ++n;
        return n;
    }
    QStringList Filas(const QString& sql, const QList<Variante>& params = {})
    {
        QStringList r;
        auto rs = bd_->OpenRecordset(sql, params);
        for (; !rs->EOF_(); rs->MoveNext()) {
            QStringList fila;
            for (int i = 0; i < rs->NumCampos(); ++i)
                fila << rs->Valor(i).aTexto();
            r << fila.join(QLatin1Char('|'));
        }
        return r;
    }
};

} // namespace

// Each kind of value comes back as it went in, whether bound or written into the statement.
TEST_F(Enlace, ValoresIgualEnlazadosQueEscritos)
{
    bd_->Execute(QStringLiteral("CREATE TABLE V (K SMALLINT, T TEXT(50), L LONG, D DOUBLE, B BIT)"));
    bd_->Execute(QStringLiteral("INSERT INTO V VALUES (?, ?, ?, ?, ?)"),
                 {Variante(qint16(1)), Variante("it's a \"?\""), Variante(qint32(-123456)), Variante(1234.5), Variante(true)});
    bd_->Execute(QStringLiteral("INSERT INTO V VALUES (2, 'it''s a \"?\"', -123456, 1234.5, True)"));
    bd_->Execute(QStringLiteral("INSERT INTO V VALUES (?, ?, ?, ?, ?)"),
                 {Variante(qint16(3)), Variante::Nulo(), Variante::Nulo(), Variante(3.0), Variante(false)});
    EXPECT_EQ(Filas(QStringLiteral("SELECT T, L, D, B FROM V WHERE K IN (1, 2)")),
              QStringList({"it's a \"?\"|-123456|1234,5|-1", "it's a \"?\"|-123456|1234,5|-1"}));
    auto rs = bd_->OpenRecordset(QStringLiteral("SELECT T, L, D, B FROM V WHERE K = ?"), {Variante(qint16(3))});
    EXPECT_TRUE(rs->Valor(0).esNulo());
    EXPECT_TRUE(rs->Valor(1).esNulo());
    EXPECT_EQ(rs->Valor(2), Variante(3.0));
    EXPECT_EQ(rs->Valor(3), Variante(false));
    // A whole double into a text column reads as the integer's text, as it did written in.
    bd_->Execute(QStringLiteral("UPDATE V SET T = ? WHERE K = 3"), {Variante(3.0)});
    EXPECT_EQ(Filas(QStringLiteral("SELECT T FROM V WHERE K = 3")), QStringList{"3"});
    // Every digit of a double is kept.
    bd_->Execute(QStringLiteral("UPDATE V SET D = ? WHERE K = 3"), {Variante(0.1 + 0.2)});
    EXPECT_EQ(bd_->OpenRecordset(QStringLiteral("SELECT D FROM V WHERE K = 3"))->Valor(0).aDoble(), 0.1 + 0.2);
}

// Bound texts compare as texts written in do: ignoring case.
TEST_F(Enlace, TextosEnlazadosSinMayusculas)
{
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODCCAA FROM CCAA WHERE DESCCCAA = ?"), {Variante("MADRID")}), QStringList{"13"});
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODCCAA FROM CCAA WHERE DESCCCAA IN (?, ?) ORDER BY 1"),
                    {Variante("madrid"), Variante(QString::fromUtf8("ANDALUCÍA"))}),
              QStringList({"13", "61"}));
}

// Statements that differ only in their values, written in or bound, reuse one translation
// and one compiled statement.
TEST_F(Enlace, UnaSentenciaParaTodosLosValores)
{
    bd_->Execute(QStringLiteral("CREATE TABLE R (A TEXT(20), B DOUBLE, C TEXT(20))"));
    auto inserta = [&](int desde, int hasta) {
        for (int i = desde; i < hasta; ++i) {
            bd_->Execute(QStringLiteral("INSERT INTO R VALUES ('fila %1', %2, 'x''%1')").arg(i).arg(i * 1.5));
            bd_->Execute(QStringLiteral("INSERT INTO R VALUES (?, ?, ?)"),
                         {Variante(QStringLiteral("p %1").arg(i)), Variante(i * 0.5), Variante("y")});
            EXPECT_EQ(bd_->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM R WHERE A = 'fila %1'").arg(i))->Valor(0),
                      Variante(qint32(1)));
        }
    };
    inserta(0, 3);
    const int tras3 = Preparadas();
    inserta(3, 60);
    EXPECT_EQ(Preparadas(), tras3);
    EXPECT_EQ(bd_->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM R"))->Valor(0), Variante(qint32(120)));
    EXPECT_EQ(bd_->OpenRecordset(QStringLiteral("SELECT C FROM R WHERE A = 'fila 59'"))->Valor(0), Variante("x'59"));
}

// ORDER BY a position counts the statement's own columns, also in a result set of one table
// (which keeps each row's identity for Delete).
TEST_F(Enlace, OrdenarPorPosicion)
{
    EXPECT_EQ(Filas(QStringLiteral("SELECT codccaa, descccaa FROM CCAA WHERE codccaa IN ('13','61') ORDER BY 2 DESC")),
              QStringList({"13|Madrid", QString::fromUtf8("61|Andalucía")}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT descccaa, codccaa FROM CCAA ORDER BY 2, 1")),
              QStringList({QString::fromUtf8("Castilla y León|07"), "Madrid|13", QString::fromUtf8("Andalucía|61")}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM CCAA ORDER BY 1 DESC")).first(), QString::fromUtf8("61|Andalucía|1|2,5"));
    // The rows are still deletable through the set.
    auto rs = bd_->OpenRecordset(QStringLiteral("SELECT descccaa FROM CCAA ORDER BY 1"));
    EXPECT_EQ(rs->NumCampos(), 1);
    rs->Delete();
    EXPECT_EQ(Filas(QStringLiteral("SELECT codccaa FROM CCAA ORDER BY 1")), QStringList({"07", "13"}));
}

// A value no column can hold is refused with an error, never stored as infinity.
TEST_F(Enlace, NoFinitosRechazados)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(NumeroError([&] { bd_->Execute(QStringLiteral("UPDATE CCAA SET D = ?"), {Variante(inf)}); }), 3349);
    EXPECT_EQ(NumeroError([&] { bd_->Execute(QStringLiteral("UPDATE CCAA SET D = ?"), {Variante(std::nan(""))}); }), 3349);
    EXPECT_EQ(NumeroError([&] { bd_->Execute(QStringLiteral("UPDATE CCAA SET D = 1E+400")); }), 3349);
    // The largest double keeps its value.
    const double max = std::numeric_limits<double>::max();
    bd_->Execute(QStringLiteral("UPDATE CCAA SET D = ? WHERE CODCCAA = '13'"), {Variante(max)});
    EXPECT_EQ(bd_->OpenRecordset(QStringLiteral("SELECT D FROM CCAA WHERE CODCCAA = '13'"))->Valor(0).aDoble(), max);
    EXPECT_EQ(NumeroError([&] { bd_->Execute(QStringLiteral("UPDATE CCAA SET D = ?"), {Variante()}); }), 3000);
}
