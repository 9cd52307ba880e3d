// Texts in Spanish order through the engine, a stored schema that names only SQLite's own
// collations (so the sqlcipher tool can check the file), and the one-time conversion of a
// file whose schema named the text collation.

#include "ComunMotor.h"

#include "data/esquema/ComprobacionExterna.h"
#include "data/jet/FuncionesJet.h"

#include <QDir>
#include <QFile>

using namespace PruebasMotor;

namespace {

QString ComprobacionExterna(const QString& ruta, const QString& clave) { return Pruebas::IntegridadExterna(ruta, clave); }

bool HayHerramienta() { return Pruebas::HayHerramientaSqlcipher(); }

class Colacion : public ConBaseDatos {
protected:
    QStringList Columna(const QString& sql, const QList<Variante>& params = {})
    {
        QStringList r;
        auto rs = bd_->OpenRecordset(sql, params);
        for (; !rs->EOF_(); rs->MoveNext())
            r.append(rs->Valor(0).aTexto());
        return r;
    }
};

} // namespace

// Sorting, comparing, grouping and the greatest text agree with each other and with a Spanish
// reader: Ávila among the A's, ñ after n, case ignored.
TEST_F(Colacion, OrdenEspanol)
{
    bd_->Execute(QStringLiteral("CREATE TABLE P (COD TEXT(2), NOM TEXT(40), CONSTRAINT PK PRIMARY KEY (COD))"));
    const char* filas[][2] = {{"01", "Badajoz"}, {"02", "Ávila"}, {"03", "Asturias"}, {"04", "Zamora"},
                              {"05", "Ñuble"},   {"06", "Navarra"}, {"07", "ávila"},  {"08", "Ourense"}};
    for (const auto& f : filas)
        bd_->Execute(QStringLiteral("INSERT INTO P VALUES (?, ?)"), {Variante(f[0]), Variante(QString::fromUtf8(f[1]))});
    const QStringList esperado = QString::fromUtf8("Asturias|Ávila|ávila|Badajoz|Navarra|Ñuble|Ourense|Zamora").split(u'|');
    QStringList leido = Columna(QStringLiteral("SELECT NOM FROM P ORDER BY NOM, COD"));
    EXPECT_EQ(leido.join(u'|').toStdString(), esperado.join(u'|').toStdString());
    leido = Columna(QStringLiteral("SELECT NOM, COD FROM P ORDER BY 1, 2"));
    EXPECT_EQ(leido.join(u'|').toStdString(), esperado.join(u'|').toStdString());
    // Comparing agrees with sorting; equality ignores case only.
    EXPECT_EQ(Columna(QStringLiteral("SELECT COD FROM P WHERE NOM < 'B' ORDER BY COD")), QStringList({"02", "03", "07"}));
    EXPECT_EQ(Columna(QStringLiteral("SELECT COD FROM P WHERE NOM = ? ORDER BY COD"), {Variante(QString::fromUtf8("ÁVILA"))}),
              QStringList({"02", "07"}));
    EXPECT_EQ(Columna(QStringLiteral("SELECT COD FROM P WHERE NOM = 'avila'")), QStringList());
    EXPECT_EQ(Columna(QStringLiteral("SELECT COD FROM P WHERE NOM BETWEEN 'n' AND 'o' ORDER BY 1")), QStringList({"05", "06"}));
    EXPECT_EQ(Columna(QStringLiteral("SELECT MAX(NOM) FROM P WHERE NOM < 'O'")), QStringList{QString::fromUtf8("Ñuble")});
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM P GROUP BY NOM ORDER BY 1 DESC")).first(), QStringLiteral("2"));
    // A key compares the same way.
    EXPECT_EQ(Columna(QStringLiteral("SELECT NOM FROM P WHERE COD IN (SELECT COD FROM P WHERE NOM LIKE 'n*')")),
              QStringList{"Navarra"});
}

// The stored schema names no collation of ours: the outside tool checks a new file and one
// after changes.
TEST_F(Colacion, EsquemaLegibleFuera)
{
    bd_->Execute(QStringLiteral("CREATE TABLE E (CODEXP TEXT(20), NOM MEMO, N SMALLINT, CONSTRAINT PK PRIMARY KEY (CODEXP))"));
    bd_->Execute(QStringLiteral("CREATE INDEX IX ON E (NOM)"));
    bd_->Execute(QStringLiteral("INSERT INTO E VALUES ('B', 'ñandú', 1)"));
    bd_->Execute(QStringLiteral("INSERT INTO E VALUES ('a', 'Ávila', 2)"));
    auto rs = bd_->OpenRecordset(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%JETTEXTO%'"));
    EXPECT_EQ(rs->Valor(0), Variante(qint32(0)));
    if (!HayHerramienta())
        GTEST_SKIP() << "sqlcipher command-line tool not installed";
    bd_->Close();
    EXPECT_EQ(ComprobacionExterna(ruta_, kClave), QStringLiteral("ok"));
}

// A file made when the stored schema named the text collation is converted at its first open,
// inside a transaction, after a copy beside it; its rows, key, index and order stay.
TEST_F(Colacion, ConversionDeUnFicheroAntiguo)
{
    bd_.reset();
    QFile::remove(ruta_);
    {
        // The old shape, written as the engine used to write it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta_).constData(), &db), SQLITE_OK);
        const QByteArray k = kClave.toUtf8();
        sqlite3_key(db, k.constData(), k.size());
        FuncionesJet::Registra(db);
        const char* sql =
            "CREATE TABLE \"CCAA\" (\"CODCCAA\" VARCHAR(2) COLLATE JETTEXTO, \"DESCCCAA\" VARCHAR(50) COLLATE JETTEXTO, "
            "\"N\" SMALLINT, CONSTRAINT \"PK\" PRIMARY KEY (\"CODCCAA\"));"
            "CREATE INDEX \"IXDESC\" ON \"CCAA\" (\"DESCCCAA\" COLLATE JETTEXTO);"
            "INSERT INTO CCAA VALUES ('13', 'Madrid', 1), ('61', 'Ávila', 2), ('07', 'asturias', 3);";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    if (HayHerramienta()) {
        EXPECT_TRUE(ComprobacionExterna(ruta_, kClave).contains(QStringLiteral("JETTEXTO")));
    }

    Reabre();
    EXPECT_TRUE(QFile::exists(ruta_ + QStringLiteral(".bak")));
    auto rs = bd_->OpenRecordset(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%JETTEXTO%'"));
    EXPECT_EQ(rs->Valor(0), Variante(qint32(0)));
    rs = bd_->OpenRecordset(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'IXDESC'"));
    EXPECT_EQ(rs->Valor(0), Variante(qint32(1)));
    QStringList orden;
    for (rs = bd_->OpenRecordset(QStringLiteral("SELECT CODCCAA, DESCCCAA FROM CCAA ORDER BY 2")); !rs->EOF_(); rs->MoveNext())
        orden << rs->Valor(0).aTexto();
    EXPECT_EQ(orden, QStringList({"07", "61", "13"}));
    EXPECT_EQ(NumeroError([&] { bd_->Execute(QStringLiteral("INSERT INTO CCAA VALUES ('13', 'x', 4)")); }), 3022);
    EXPECT_EQ(bd_->TableDef(QStringLiteral("CCAA")).clavePrimaria, QStringList{"CODCCAA"});

    // Converted once: opening again copies nothing more.
    Reabre();
    EXPECT_FALSE(QFile::exists(ruta_ + QStringLiteral(".1.bak")));
    // The copy is the old file as it was, readable with the password.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta_ + QStringLiteral(".bak")).constData(), &db), SQLITE_OK);
        const QByteArray k = kClave.toUtf8();
        sqlite3_key(db, k.constData(), k.size());
        FuncionesJet::Registra(db);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT (SELECT count(*) FROM CCAA), (SELECT count(*) FROM sqlite_master WHERE sql "
                                         "LIKE '%JETTEXTO%')", -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), 3);
        EXPECT_EQ(sqlite3_column_int(st, 1), 2);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    if (!HayHerramienta())
        GTEST_SKIP() << "sqlcipher command-line tool not installed";
    bd_->Close();
    EXPECT_EQ(ComprobacionExterna(ruta_, kClave), QStringLiteral("ok"));
}
