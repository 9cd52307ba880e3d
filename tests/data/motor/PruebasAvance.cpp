// Forward-only result sets: the same values as a snapshot, their edges, a statement shared
// with other readers while one is open, the database closing under one, the names looked up
// per statement across schema changes, and a damaged page met half-way through the rows.

#include "ComunMotor.h"

#include "data/motor/ErrorMotor.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>

using namespace PruebasMotor;

namespace {

constexpr auto Avance = Motor::dbOpenForwardOnly;

class Avances : public ConBaseDatos {
protected:
    void SetUp() override
    {
        ConBaseDatos::SetUp();
        bd_->Execute(QStringLiteral("CREATE TABLE T (COD TEXT(3), N LONG, I SMALLINT, D DOUBLE, B BIT, M MEMO)"));
        for (int i = 1; i <= 4; ++i)
            bd_->Execute(QStringLiteral("INSERT INTO T VALUES ('00%1', %1, %1, %1.5, %2, 'línea %1')").arg(i).arg(i % 2 ? "True" : "False"));
        // A Null text and an empty one, which must not read alike.
        bd_->Execute(QStringLiteral("INSERT INTO T (COD, M) VALUES ('005', '')"));
        bd_->Execute(QStringLiteral("INSERT INTO T (COD, M, N) VALUES ('006', Null, 3000000)"));
    }
    std::unique_ptr<Motor::Recordset> AbreAvance(const QString& sql, const QList<Variante>& valores = {})
    {
        return bd_->OpenRecordset(sql, valores, Avance);
    }
    // The COD of every row from the current position to the end.
    static QStringList Resto(Motor::Recordset& rs)
    {
        QStringList r;
        for (; !rs.EOF_(); rs.MoveNext())
            r.append(rs.Valor(QStringLiteral("cod")).aTexto());
        return r;
    }
};

const QStringList TodosLosCod{"001", "002", "003", "004", "005", "006"};

} // namespace

// Every value, its type and its stored bytes read forward are those a snapshot of the same
// statement gives, row by row: Null apart from the empty text, computed columns, numbers that
// do not fit a long.
TEST_F(Avances, MismosValoresQueUnaInstantanea)
{
    const QString consultas[] = {
        QStringLiteral("SELECT * FROM T ORDER BY COD"),
        QStringLiteral("SELECT COD, N * 2 AS DOBLE, D * 2 AS DD, COD & M AS CAT, 3000000000 AS GRANDE, M FROM T ORDER BY COD DESC"),
        QStringLiteral("SELECT COUNT(*) AS C, SUM(D) AS S, MAX(M) AS MM FROM T"),
    };
    for (const QString& sql : consultas) {
        SCOPED_TRACE(sql.toStdString());
        auto foto = bd_->OpenRecordset(sql);
        auto avance = AbreAvance(sql);
        ASSERT_EQ(avance->NumCampos(), foto->NumCampos());
        int filas = 0;
        for (; !foto->EOF_(); foto->MoveNext(), avance->MoveNext(), ++filas) {
            ASSERT_FALSE(avance->EOF_());
            EXPECT_EQ(avance->AbsolutePosition(), filas);
            for (int i = 0; i < foto->NumCampos(); ++i) {
                SCOPED_TRACE(foto->Campo(i).nombre.toStdString() + " fila " + std::to_string(filas));
                EXPECT_EQ(avance->Campo(i).nombre, foto->Campo(i).nombre);
                EXPECT_EQ(avance->Valor(i), foto->Valor(i)) << avance->Valor(i).nombreTipo().toStdString();
                EXPECT_EQ(avance->Valor(i).tipo(), foto->Valor(i).tipo());
                QByteArrayView a, b;
                const bool esTextoA = avance->TextoUtf8(i, &a);
                ASSERT_EQ(esTextoA, foto->TextoUtf8(i, &b));
                if (esTextoA) {
                    EXPECT_EQ(a, b);
                    EXPECT_EQ(QString::fromUtf8(a), foto->Valor(i).texto());
                }
            }
        }
        EXPECT_TRUE(avance->EOF_());
        EXPECT_EQ(filas, foto->RecordCount());
    }

    // Null and the empty text, as each set gives them.
    auto rs = AbreAvance(QStringLiteral("SELECT M FROM T WHERE COD >= '005' ORDER BY COD"));
    QByteArrayView t;
    ASSERT_TRUE(rs->TextoUtf8(0, &t));
    EXPECT_TRUE(t.isEmpty());
    EXPECT_FALSE(rs->Valor(0).esNulo());
    EXPECT_FALSE(rs->Valor(0).texto().isNull());
    EXPECT_TRUE(rs->Valor(0).texto().isEmpty());
    rs->MoveNext();
    EXPECT_FALSE(rs->TextoUtf8(0, &t));
    EXPECT_TRUE(rs->Valor(0).esNulo());
}

TEST_F(Avances, SoloHaciaDelanteYHastaElFinal)
{
    auto vacio = AbreAvance(QStringLiteral("SELECT * FROM T WHERE COD = 'x'"));
    EXPECT_TRUE(vacio->EOF_());
    EXPECT_TRUE(vacio->BOF_());
    EXPECT_EQ(vacio->NumCampos(), 6);   // the columns are known without rows
    EXPECT_EQ(vacio->Campo(0).tipo, Motor::dbText);
    QByteArrayView t;
    for (const auto& op : std::initializer_list<std::function<void()>>{
             [&] { vacio->MoveNext(); }, [&] { vacio->MoveFirst(); }, [&] { vacio->Move(1); }, [&] { vacio->Valor(0); },
             [&] { vacio->TextoUtf8(0, &t); }})
        EXPECT_EQ(NumeroError(op), 3021);

    auto rs = AbreAvance(QStringLiteral("SELECT * FROM T ORDER BY COD"));
    EXPECT_FALSE(rs->BOF_());
    rs->MoveFirst();   // already on the first row: nothing to do
    EXPECT_EQ(rs->Valor(0).aTexto(), QStringLiteral("001"));
    // What a snapshot does and this set cannot: refused by name, the position kept.
    const std::pair<const char*, std::function<void()>> noAdmitidas[] = {
        {"MovePrevious", [&] { rs->MovePrevious(); }}, {"MoveLast", [&] { rs->MoveLast(); }},
        {"Move", [&] { rs->Move(-1); }},               {"RecordCount", [&] { rs->RecordCount(); }},
        {"Delete", [&] { rs->Delete(); }},
    };
    for (const auto& [nombre, op] : noAdmitidas) {
        QString desc;
        EXPECT_EQ(NumeroError(op, &desc), 3251) << nombre;
        EXPECT_TRUE(desc.contains(QString::fromLatin1(nombre))) << desc.toStdString();
    }
    EXPECT_EQ(rs->Valor(0).aTexto(), QStringLiteral("001"));
    rs->Move(2);
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    EXPECT_EQ(NumeroError([&] { rs->MoveFirst(); }), 3251);
    rs->Move(0);
    EXPECT_EQ(Resto(*rs), QStringList({"003", "004", "005", "006"}));
    // Past the end: no current row, and the statement is never run afresh by another move.
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(NumeroError([&] { rs->MoveNext(); }), 3021);
        EXPECT_EQ(NumeroError([&] { rs->Valor(0); }), 3021);
        EXPECT_TRUE(rs->EOF_());
    }
    int i = 0;
    EXPECT_EQ(NumeroError([&] { rs->ValorNombrado(QUtf8StringView("cod"), &i); }), 3021);
    EXPECT_EQ(i, 0);
    rs->Close();
    EXPECT_EQ(NumeroError([&] { rs->EOF_(); }), 3420);
    rs->Close();

    // Move beyond the end stops there.
    auto corto = AbreAvance(QStringLiteral("SELECT COD FROM T"));
    corto->Move(50);
    EXPECT_TRUE(corto->EOF_());
}

// The statement of an open forward set is its own: other sets of the same text, and actions,
// run meanwhile without disturbing its place; once it is closed, the text runs as before.
TEST_F(Avances, SentenciaCompartidaMientrasSeLee)
{
    bd_->Execute(QStringLiteral("CREATE TABLE U (C TEXT(3))"));
    const QString sql = QStringLiteral("SELECT COD FROM T WHERE COD >= ? ORDER BY COD");
    const QList<Variante> desde{Variante(QStringLiteral("002"))};
    auto a = AbreAvance(sql, desde);
    EXPECT_EQ(a->Valor(0).aTexto(), QStringLiteral("002"));

    // The same text forward, another value, read in step with the first one.
    auto b = AbreAvance(sql, {Variante(QStringLiteral("000"))});
    QStringList pasos;
    for (; !b->EOF_(); b->MoveNext()) {
        pasos << b->Valor(0).aTexto();
        if (!a->EOF_()) {
            pasos << a->Valor(0).aTexto();
            a->MoveNext();
        }
    }
    EXPECT_EQ(pasos, QStringList({"001", "002", "002", "003", "003", "004", "004", "005", "005", "006", "006"}));
    EXPECT_TRUE(a->EOF_());

    auto c = AbreAvance(sql, desde);
    c->MoveNext();
    // A snapshot, a scalar query and an action of the same connection in between.
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM T")), QStringList({"6"}));
    EXPECT_EQ(bd_->OpenRecordset(sql, desde)->RecordCount(), 5);
    EXPECT_EQ(bd_->Execute(QStringLiteral("INSERT INTO U VALUES (?)"), {Variante(QStringLiteral("u"))}), 1);
    EXPECT_EQ(Resto(*c), QStringList({"003", "004", "005", "006"}));

    a->Close();
    b.reset();
    c.reset();
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        auto d = AbreAvance(sql, {Variante(QStringLiteral("005"))});
        EXPECT_EQ(Resto(*d), QStringList({"005", "006"}));
    }
    auto e = bd_->OpenRecordset(sql, desde);
    EXPECT_EQ(Resto(*e), QStringList({"002", "003", "004", "005", "006"}));
}

// Closing the database takes the statement from an open set, which then refuses to read; the
// file is left free for another connection to write at once.
TEST_F(Avances, LaBaseSeCierraConUnConjuntoAbierto)
{
    auto rs = AbreAvance(QStringLiteral("SELECT * FROM T ORDER BY COD"));
    EXPECT_EQ(rs->Valor(0).aTexto(), QStringLiteral("001"));
    bd_->Close();
    EXPECT_EQ(NumeroError([&] { rs->MoveNext(); }), 3420);
    EXPECT_EQ(NumeroError([&] { rs->Valor(0); }), 3420);

    auto otra = Motor::BaseDatos::Abrir(ruta_, false, kClave);
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_EQ(otra->Execute(QStringLiteral("DELETE FROM T WHERE COD = '001'")), 1);
    EXPECT_LT(reloj.elapsed(), 5000) << "the write waited for the closed set's read lock";
    rs.reset();   // after its database: nothing left to give back
    EXPECT_EQ(otra->OpenRecordset(QStringLiteral("SELECT * FROM T"))->RecordCount(), 5);
}

// A name is looked up once per statement and found again; a change of the table that moves or
// adds columns is seen by the next set of the same text, snapshot or forward.
TEST_F(Avances, NombresTrasCambiarLaTabla)
{
    const QString sql = QStringLiteral("SELECT * FROM T WHERE COD = '002'");
    for (const Motor::TipoRecordset tipo : {Motor::dbOpenSnapshot, Avance}) {
        SCOPED_TRACE(int(tipo));
        Reabre();
        bd_->Execute(QStringLiteral("DROP TABLE T"));
        bd_->Execute(QStringLiteral("CREATE TABLE T (COD TEXT(3), N LONG, D DOUBLE)"));
        bd_->Execute(QStringLiteral("INSERT INTO T VALUES ('002', 2, 2.5)"));
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            auto rs = bd_->OpenRecordset(sql, {}, tipo);
            int i = -1;
            EXPECT_EQ(rs->ValorNombrado(QUtf8StringView("n"), &i), Variante(qint32(2)));
            EXPECT_EQ(i, 1);
            EXPECT_EQ(rs->Valor(QStringLiteral("D")), Variante(2.5));
        }
        bd_->DeleteField(QStringLiteral("T"), QStringLiteral("COD"));
        bd_->Execute(QStringLiteral("ALTER TABLE T ADD COLUMN COD TEXT(3)"));
        bd_->Execute(QStringLiteral("UPDATE T SET COD = '002'"));
        auto rs = bd_->OpenRecordset(sql, {}, tipo);
        int i = -1;
        EXPECT_EQ(rs->ValorNombrado(QUtf8StringView("n"), &i), Variante(qint32(2)));
        EXPECT_EQ(i, 0);
        EXPECT_EQ(rs->IndiceCampo(QStringLiteral("D")), 1);
        EXPECT_EQ(rs->IndiceCampo(QUtf8StringView("cod")), 2);
        EXPECT_EQ(rs->IndiceCampo(QUtf8StringView("NOEXISTE")), -1);
        EXPECT_EQ(rs->IndiceCampo(QUtf8StringView("NOEXISTE")), -1);
    }
}

// A page that cannot be read half-way through the rows: the forward set gives the rows before
// it, then its move throws the engine's damaged-file error with SQLite's code, and is at its
// end; a snapshot of the same statement fails as it opens, with the same error.
TEST_F(Avances, PaginaDanadaAMitadDeLasFilas)
{
    bd_->Execute(QStringLiteral("CREATE TABLE G (K LONG, V MEMO)"));
    sqlite3* h = bd_->Handle();
    ASSERT_EQ(sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int k = 0; k < 2000; ++k) {
        const QString sql = QStringLiteral("INSERT INTO G VALUES (%1, '%2')").arg(k).arg(QString(300, QLatin1Char('a' + k % 26)));
        ASSERT_EQ(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ASSERT_EQ(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    bd_.reset();
    {
        // The last pages of the file hold the table's last rows.
        QFile f(ruta_);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() - 8192);
        f.write(QByteArray(4096, 'X'));
    }
    Reabre();
    const QString sql = QStringLiteral("SELECT K, V FROM G");   // in stored order: no sort reads ahead
    int leidas = 0;
    int numero = 0, codigo = 0;
    auto rs = AbreAvance(sql);
    try {
        for (; !rs->EOF_(); rs->MoveNext()) {
            ASSERT_EQ(rs->Valor(0).aLargo(), leidas);
            ++leidas;
        }
    } catch (const ErrorEjecucion& e) {
        numero = e.numero();
        codigo = Motor::CodigoSQLite(e);
    }
    EXPECT_GT(leidas, 100);
    EXPECT_LT(leidas, 2000);
    EXPECT_EQ(numero, 3049);
    EXPECT_EQ(codigo & 0xff, SQLITE_CORRUPT);
    EXPECT_TRUE(rs->EOF_());
    EXPECT_EQ(NumeroError([&] { rs->MoveNext(); }), 3021);
    rs.reset();

    int numeroFoto = 0, codigoFoto = 0;
    try {
        bd_->OpenRecordset(sql);
    } catch (const ErrorEjecucion& e) {
        numeroFoto = e.numero();
        codigoFoto = Motor::CodigoSQLite(e);
    }
    EXPECT_EQ(numeroFoto, numero);
    EXPECT_EQ(codigoFoto, codigo);
}
