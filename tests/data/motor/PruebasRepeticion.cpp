// The same statement text run again: it is read against the schema it runs on (also after
// another connection changes the table), a failure leaves nothing behind, and a repeated query
// sees the rows as they are now.

#include "ComunMotor.h"

#include <sqlite3.h>

using namespace PruebasMotor;

namespace {

class Repeticion : public ConBaseDatos {
protected:
    void SetUp() override
    {
        ConBaseDatos::SetUp();
        bd_->Execute(QStringLiteral("CREATE TABLE T (COD TEXT(3) NOT NULL, N LONG, CONSTRAINT PK PRIMARY KEY (COD))"));
    }
};

const QString insercion = QStringLiteral("INSERT INTO T VALUES ('001', 7)");

} // namespace

TEST_F(Repeticion, LaMismaSentenciaSigueAlEsquemaQueCambia)
{
    EXPECT_EQ(bd_->Execute(insercion), 1);
    bd_->Execute(QStringLiteral("DELETE FROM T"));

    // The columns change order: the values go by position into the table as it is now.
    bd_->Execute(QStringLiteral("DROP TABLE T"));
    bd_->Execute(QStringLiteral("CREATE TABLE T (N TEXT(10), COD TEXT(3))"));
    EXPECT_EQ(bd_->Execute(insercion), 1);
    EXPECT_EQ(Columna(QStringLiteral("SELECT * FROM T"), QStringLiteral("N")), QStringList{"001"});

    // One more column: the count no longer matches, as for a text never seen.
    bd_->Execute(QStringLiteral("ALTER TABLE T ADD COLUMN X LONG"));
    EXPECT_EQ(NumeroError([&] { bd_->Execute(insercion); }), 3346);

    // No table: the same failure as on a connection that never ran the text.
    bd_->Execute(QStringLiteral("DROP TABLE T"));
    QString aqui, nueva;
    const int n = NumeroError([&] { bd_->Execute(insercion); }, &aqui);
    auto otra = Motor::BaseDatos::Abrir(ruta_, false, kClave);
    EXPECT_EQ(n, NumeroError([&] { otra->Execute(insercion); }, &nueva));
    EXPECT_NE(n, 0);
    EXPECT_EQ(aqui, nueva);
}

TEST_F(Repeticion, OtraConexionCambiaLaTabla)
{
    auto otra = Motor::BaseDatos::Abrir(ruta_, false, kClave);
    EXPECT_EQ(bd_->Execute(insercion), 1);
    EXPECT_EQ(Columna(QStringLiteral("SELECT N FROM T")), QStringList{"7"});

    otra->Execute(QStringLiteral("DROP TABLE T"));
    otra->Execute(QStringLiteral("CREATE TABLE T (A TEXT(3), B LONG, C LONG)"));
    QString desc;
    EXPECT_EQ(NumeroError([&] { bd_->Execute(insercion); }, &desc), 3346) << desc.toStdString();
    EXPECT_NE(NumeroError([&] { bd_->OpenRecordset(QStringLiteral("SELECT N FROM T")); }, &desc), 0);
    EXPECT_TRUE(desc.contains(QStringLiteral("N"))) << desc.toStdString();
}

TEST_F(Repeticion, UnFalloNoDejaNadaPendiente)
{
    EXPECT_EQ(bd_->Execute(insercion), 1);
    EXPECT_EQ(NumeroError([&] { bd_->Execute(insercion); }), 3022);
    // The failed statement holds no lock: another connection writes, and the text runs again
    // once the key is free.
    auto otra = Motor::BaseDatos::Abrir(ruta_, false, kClave);
    EXPECT_EQ(otra->Execute(QStringLiteral("DELETE FROM T")), 1);
    EXPECT_EQ(bd_->Execute(insercion), 1);
    EXPECT_EQ(NumeroError([&] { bd_->Execute(insercion); }), 3022);
    sqlite3* h = bd_->Handle();
    EXPECT_TRUE(sqlite3_get_autocommit(h));
    for (sqlite3_stmt* s = sqlite3_next_stmt(h, nullptr); s; s = sqlite3_next_stmt(h, s))
        EXPECT_FALSE(sqlite3_stmt_busy(s)) << sqlite3_sql(s);
}

TEST_F(Repeticion, LaConsultaRepetidaVeLasFilasDeAhora)
{
    const QString consulta = QStringLiteral("SELECT COD FROM T ORDER BY COD");
    EXPECT_TRUE(Columna(consulta).isEmpty());
    bd_->Execute(insercion);
    bd_->Execute(QStringLiteral("INSERT INTO T VALUES ('002', 8)"));
    EXPECT_EQ(Columna(consulta), (QStringList{"001", "002"}));

    // Delete through a set opened on the repeated text reaches its row.
    auto rs = bd_->OpenRecordset(consulta);
    rs->Delete();
    rs->Close();
    EXPECT_EQ(Columna(consulta), QStringList{"002"});

    // A set left open while the same text runs again keeps its own rows.
    auto abierto = bd_->OpenRecordset(consulta);
    bd_->Execute(QStringLiteral("INSERT INTO T VALUES ('003', 9)"));
    EXPECT_EQ(Columna(consulta), (QStringList{"002", "003"}));
    EXPECT_EQ(abierto->RecordCount(), 1);
    EXPECT_EQ(abierto->Valor(0).aTexto(), QStringLiteral("002"));
}

// The same action run twice in a row is not read again, unless the schema changed in between
// (here by another connection) or other statements took the place of its prepared form.
TEST_F(Repeticion, LaMismaAccionSeguida)
{
    const QString accion = QStringLiteral("INSERT INTO T VALUES (?, ?)");
    EXPECT_EQ(bd_->Execute(accion, {Variante("001"), Variante(qint32(7))}), 1);
    EXPECT_EQ(bd_->Execute(accion, {Variante("002"), Variante(qint32(8))}), 1);
    EXPECT_EQ(Columna(QStringLiteral("SELECT N FROM T ORDER BY COD")), (QStringList{"7", "8"}));

    EXPECT_EQ(bd_->Execute(accion, {Variante("003"), Variante(qint32(9))}), 1);
    auto otra = Motor::BaseDatos::Abrir(ruta_, false, kClave);
    otra->Execute(QStringLiteral("DROP TABLE T"));
    otra->Execute(QStringLiteral("CREATE TABLE T (N TEXT(10), COD TEXT(3))"));
    // By position into the table as it is now.
    EXPECT_EQ(bd_->Execute(accion, {Variante("004"), Variante(qint32(10))}), 1);
    EXPECT_EQ(Columna(QStringLiteral("SELECT N FROM T")), QStringList{"004"});

    EXPECT_EQ(bd_->Execute(accion, {Variante("005"), Variante(qint32(11))}), 1);
    for (int k = 1; k <= 40; ++k)
        bd_->Execute(QStringLiteral("UPDATE T SET N = N WHERE") + QString(k, QLatin1Char(' ')) + QStringLiteral("COD = '10'"));
    EXPECT_EQ(bd_->Execute(accion, {Variante("006"), Variante(qint32(12))}), 1);
    EXPECT_EQ(Columna(QStringLiteral("SELECT N FROM T ORDER BY N")), (QStringList{"004", "005", "006"}));
}
