// Result sets: navigation at the edges, value and type of each column, Delete.

#include "ComunMotor.h"

using namespace PruebasMotor;

namespace {

class Conjuntos : public ConBaseDatos {
protected:
    void SetUp() override
    {
        ConBaseDatos::SetUp();
        bd_->Execute(QStringLiteral("CREATE TABLE T (COD TEXT(3), N LONG, I SMALLINT, D DOUBLE, B BIT, M MEMO)"));
        // %1 is the loop counter and %2 the boolean word; i % 2 is 1 for rows 1 and 3, so 001 and
        // 003 get True and 002 and 004 get False.
        for (int i = 1; i <= 4; ++i)
            bd_->Execute(QStringLiteral("INSERT INTO T VALUES ('00%1', %1, %1, %1.5, %2, Null)").arg(i).arg(i % 2 ? "True" : "False"));
    }
    // The COD of every row from the current position to the end.
    static QStringList Resto(Motor::Recordset& rs)
    {
        QStringList r;
        // The loop moves the set it is given, so on return the caller's set sits at EOF. The
        // lower-case "cod" works only because names are found regardless of case.
        for (; !rs.EOF_(); rs.MoveNext())
            r.append(rs.Valor(QStringLiteral("cod")).aTexto());
        return r;
    }
};

} // namespace

TEST_F(Conjuntos, ConjuntoVacio)
{
    // No row has COD 'x', so the set is empty from the start.
    auto rs = bd_->OpenRecordset(QStringLiteral("SELECT * FROM T WHERE COD = 'x'"));
    EXPECT_TRUE(rs->EOF_());
    EXPECT_TRUE(rs->BOF_());
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    EXPECT_EQ(rs->NumCampos(), 6);   // the columns are known without rows
    EXPECT_EQ(rs->Campo(0).tipo, Motor::dbText);
    // On an empty set even MoveFirst and MoveLast fail, as do relative moves, reads and Delete,
    // all with the same number 3021.
    const std::function<void()> ops[] = {
        [&] { rs->MoveFirst(); }, [&] { rs->MoveLast(); },  [&] { rs->MoveNext(); }, [&] { rs->MovePrevious(); },
        [&] { rs->Move(1); },     [&] { rs->Valor(0); },    [&] { rs->Delete(); },
    };
    for (const auto& op : ops)
        EXPECT_EQ(NumeroError(op), 3021);
}

TEST_F(Conjuntos, NavegacionEnLosBordes)
{
    // Sorting by COD ties positions to codes: position 0 is 001 and position 3 is 004.
    auto rs = bd_->OpenRecordset(QStringLiteral("SELECT * FROM T ORDER BY COD"));
    EXPECT_FALSE(rs->BOF_());
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    EXPECT_EQ(rs->RecordCount(), 4);
    // Stepping back from the first row lands on BOF without an error; only the next step back, and
    // any read there, fails.
    rs->MovePrevious();
    EXPECT_TRUE(rs->BOF_());
    EXPECT_FALSE(rs->EOF_());
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    EXPECT_EQ(NumeroError([&] { rs->MovePrevious(); }), 3021);
    EXPECT_EQ(NumeroError([&] { rs->Valor(0); }), 3021);
    rs->MoveNext();   // from BOF to the first row
    EXPECT_EQ(rs->Valor(0).aTexto(), QStringLiteral("001"));

    // Move is relative to the current row. From position 0, Move(2) reaches position 2 (003), and
    // Move(-1) then comes back to position 1, which is 002.
    rs->Move(2);
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->Move(-1);
    EXPECT_EQ(rs->Valor(0).aTexto(), QStringLiteral("002"));
    rs->Move(10);   // past the end: EOF, no error
    EXPECT_TRUE(rs->EOF_());
    EXPECT_EQ(NumeroError([&] { rs->MoveNext(); }), 3021);
    EXPECT_EQ(NumeroError([&] { rs->Move(1); }), 3021);
    rs->MovePrevious();   // from EOF to the last row
    EXPECT_EQ(rs->Valor(0).aTexto(), QStringLiteral("004"));
    // From position 3, ten rows back overshoots to BOF with no error, as Move(10) did toward EOF.
    rs->Move(-10);
    EXPECT_TRUE(rs->BOF_());
    rs->MoveLast();
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    rs->MoveFirst();
    EXPECT_EQ(Resto(*rs), QStringList({"001", "002", "003", "004"}));
}

TEST_F(Conjuntos, ValoresYTipos)
{
    // This fifth row sets only COD, so N, I, D, B and M are Null there. 'nul' sorts after every
    // '00x' code, so it is the last row of ORDER BY COD and the one MoveLast reaches below.
    bd_->Execute(QStringLiteral("INSERT INTO T (COD) VALUES ('nul')"));
    // Computed columns take their type from the expression: N * 2 stays long, D * 2 stays double,
    // & gives text, and 3000000000, beyond the 32-bit range, comes back as a double.
    auto rs = bd_->OpenRecordset(QStringLiteral(
        "SELECT COD, N, I, D, B, M, N * 2 AS DOBLE, D * 2 AS DD, COD & 'x' AS CAT, 3000000000 AS GRANDE "
        "FROM T ORDER BY COD"));
    struct Esperado {
        const char* nombre;
        int tipo;
        Variante valor;
    };
    // Expected name, type and value of each column on the first row, 001: DOBLE is 1 * 2 = 2, DD
    // is 1.5 * 2 = 3.0 and CAT is '001' & 'x'.
    const Esperado esperados[] = {
        {"COD", Motor::dbText, Variante(QStringLiteral("001"))},
        {"N", Motor::dbLong, Variante(qint32(1))},
        {"I", Motor::dbInteger, Variante(qint16(1))},
        {"D", Motor::dbDouble, Variante(1.5)},
        {"B", Motor::dbBoolean, Variante(true)},
        {"M", Motor::dbMemo, Variante::Nulo()},
        {"DOBLE", Motor::dbLong, Variante(qint32(2))},
        {"DD", Motor::dbDouble, Variante(3.0)},
        {"CAT", Motor::dbText, Variante(QStringLiteral("001x"))},
        {"GRANDE", Motor::dbDouble, Variante(3000000000.0)},
    };
    // Asserted rather than expected, so that the loop below never indexes past esperados.
    ASSERT_EQ(rs->NumCampos(), int(std::size(esperados)));
    for (int i = 0; i < rs->NumCampos(); ++i) {
        SCOPED_TRACE(esperados[i].nombre);
        EXPECT_EQ(rs->Campo(i).nombre, QString::fromUtf8(esperados[i].nombre));
        EXPECT_EQ(rs->Campo(i).tipo, esperados[i].tipo);
        EXPECT_EQ(rs->Valor(i), esperados[i].valor) << rs->Valor(i).nombreTipo().toStdString();
        EXPECT_EQ(rs->IndiceCampo(QString::fromUtf8(esperados[i].nombre).toLower()), i);
    }
    rs->MoveLast();
    EXPECT_TRUE(rs->Valor(QStringLiteral("N")).esNulo());
    EXPECT_TRUE(rs->Valor(QStringLiteral("B")).esNulo());
    EXPECT_EQ(rs->IndiceCampo(QStringLiteral("NOEXISTE")), -1);
    // An unknown name, an index past the end and a negative index all fail with 3265, while
    // IndiceCampo answers -1 without raising.
    EXPECT_EQ(NumeroError([&] { rs->Valor(QStringLiteral("NOEXISTE")); }), 3265);
    EXPECT_EQ(NumeroError([&] { rs->Valor(99); }), 3265);
    EXPECT_EQ(NumeroError([&] { rs->Campo(-1); }), 3265);

    // T now has five rows. COUNT(*) counts the 'nul' row, giving 5, while SUM(D) skips its Null,
    // giving 1.5 + 2.5 + 3.5 + 4.5 = 12.0; MAX(COD) is 'nul'.
    auto agregados = bd_->OpenRecordset(QStringLiteral("SELECT COUNT(*) AS C, SUM(D) AS S, MAX(COD) AS M FROM T"));
    EXPECT_EQ(agregados->Valor(QStringLiteral("C")), Variante(qint32(5)));
    EXPECT_EQ(agregados->Valor(QStringLiteral("S")), Variante(12.0));
    EXPECT_EQ(agregados->Valor(QStringLiteral("M")), Variante(QStringLiteral("nul")));
}

TEST_F(Conjuntos, DeleteBorraLaFilaActual)
{
    // Keep one row of each key, as the removal of duplicated entities does.
    bd_->Execute(QStringLiteral("INSERT INTO T (COD, N) VALUES ('002', 20)"));
    // After these two inserts, COD '002' has three rows: the fixture's row with N 2 and these with
    // N 20 and 21.
    bd_->Execute(QStringLiteral("INSERT INTO T (COD, N) VALUES ('002', 21)"));
    auto rs = bd_->OpenRecordset(QStringLiteral("SELECT *   FROM T WHERE COD = '002'"));
    ASSERT_EQ(rs->RecordCount(), 3);
    while (!rs->EOF_()) {
        // Deleted rows drop out of the positions. Position 0 is kept and the row at 1 is deleted;
        // after MoveNext the next row is again at position 1 and is deleted too. The check below
        // expects the kept row to be the one with N 2.
        if (rs->AbsolutePosition() > 0) {
            rs->Delete();
            // Still on the deleted row until the next move.
            EXPECT_EQ(NumeroError([&] { rs->Valor(0); }), 3167);
            EXPECT_EQ(NumeroError([&] { rs->Delete(); }), 3167);
        }
        rs->MoveNext();
    }
    // The set's own count follows its deletes: 3 - 2 = 1.
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(Columna(QStringLiteral("SELECT N FROM T WHERE COD = '002'")), QStringList({"2"}));
    EXPECT_EQ(Columna(QStringLiteral("SELECT COD FROM T ORDER BY COD")), QStringList({"001", "002", "003", "004"}));

    // Moving skips the deleted rows.
    auto todo = bd_->OpenRecordset(QStringLiteral("SELECT COD FROM T t ORDER BY COD"));
    // The alias does not stop Delete. Move(1) from 001 reaches 002, which is then deleted.
    todo->Move(1);
    todo->Delete();
    todo->MovePrevious();
    EXPECT_EQ(todo->Valor(0).aTexto(), QStringLiteral("001"));
    // MoveNext from 001 skips the deleted 002, and 003 now has position 1.
    todo->MoveNext();
    EXPECT_EQ(todo->Valor(0).aTexto(), QStringLiteral("003"));
    EXPECT_EQ(todo->AbsolutePosition(), 1);
    EXPECT_EQ(Columna(QStringLiteral("SELECT COD FROM T ORDER BY COD")), QStringList({"001", "003", "004"}));
}

TEST_F(Conjuntos, DeleteSoloEnConjuntosDeUnaTabla)
{
    bd_->Execute(QStringLiteral("CREATE TABLE U (COD TEXT(3))"));
    bd_->Execute(QStringLiteral("INSERT INTO U VALUES ('001')"));
    // Each query reads T, but its rows come from aggregates, expressions over aggregates, distinct
    // or grouped values, joins with U, a union or a derived table, so none of them is a single row
    // of one table.
    const char* consultas[] = {
        "SELECT COUNT(*) FROM T",
        "SELECT MAX(COD) & '' FROM T WHERE N > 1",
        "SELECT Left(MAX(COD), 2) FROM T",
        "SELECT DISTINCT COD FROM T",
        "SELECT COD FROM T GROUP BY COD",
        "SELECT T.COD FROM T, U WHERE T.COD = U.COD",
        "SELECT T.COD FROM T INNER JOIN U ON T.COD = U.COD",
        "SELECT COD FROM T UNION SELECT COD FROM U",
        "SELECT X.COD FROM (SELECT COD FROM T) AS X",
    };
    for (const char* sql : consultas) {
        SCOPED_TRACE(sql);
        auto rs = bd_->OpenRecordset(QString::fromUtf8(sql));
        // Asserted so that an empty set, whose Delete fails with 3021, cannot stand in for the
        // 3027 checked next.
        ASSERT_FALSE(rs->EOF_());
        EXPECT_EQ(NumeroError([&] { rs->Delete(); }), 3027);
    }
    EXPECT_EQ(bd_->OpenRecordset(QStringLiteral("SELECT * FROM T"))->RecordCount(), 4);
    EXPECT_EQ(bd_->OpenRecordset(QStringLiteral("SELECT * FROM U"))->RecordCount(), 1);
}

TEST_F(Conjuntos, CerradoYErroresDeSentencia)
{
    auto rs = bd_->OpenRecordset(QStringLiteral("SELECT * FROM T"));
    rs->Close();
    // Any use after Close fails; the test checks only that the number is not zero.
    EXPECT_NE(NumeroError([&] { rs->EOF_(); }), 0);
    QString desc;
    const int n = NumeroError([&] { bd_->OpenRecordset(QStringLiteral("SELECT * FROM NOEXISTE")); }, &desc);
    EXPECT_GE(n, 3000);
    EXPECT_LT(n, 4000);
    EXPECT_TRUE(desc.contains(QStringLiteral("NOEXISTE"))) << desc.toStdString();
    // A statement that is not a query is refused by OpenRecordset with 3219 and does not run, as
    // the count of four on the next line shows.
    EXPECT_EQ(NumeroError([&] { bd_->OpenRecordset(QStringLiteral("DELETE FROM T")); }), 3219);
    EXPECT_EQ(bd_->OpenRecordset(QStringLiteral("SELECT * FROM T"))->RecordCount(), 4);
    // Two statements in one text are refused before either runs.
    EXPECT_NE(NumeroError([&] { bd_->Execute(QStringLiteral("DELETE FROM T WHERE COD = '001'; DELETE FROM T")); }), 0);
    EXPECT_EQ(bd_->OpenRecordset(QStringLiteral("SELECT * FROM T"))->RecordCount(), 4);
    // Execute returns the number of rows changed: the three rows other than 001.
    EXPECT_EQ(bd_->Execute(QStringLiteral("UPDATE T SET N = N + 1 WHERE COD <> '001'")), 3);
}

// A name is looked up case-insensitively and, where two columns share it, the first one is
// found, whatever was read before; reading the columns out of order finds each one.
TEST_F(Conjuntos, ColumnasPorNombre)
{
    // X and x name two columns that differ only in case: N (2 on row 002) at index 1 and D (2.5)
    // at index 2.
    auto rs = bd_->OpenRecordset(QStringLiteral("SELECT COD, N AS X, D AS x, I FROM T WHERE COD = '002'"));
    int i = -1;
    // The second pass repeats every read after the first pass has run, and expects the same
    // indexes and values.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        EXPECT_EQ(rs->ValorNombrado(QUtf8StringView("cod"), &i), Variante(QStringLiteral("002")));
        EXPECT_EQ(i, 0);
        // "x" finds the first of the two columns, so the value is N's 2.0, not D's 2.5.
        EXPECT_EQ(rs->ValorNombrado(QUtf8StringView("x"), &i).aDoble(), 2.0);
        EXPECT_EQ(i, 1);
        EXPECT_EQ(rs->ValorNombrado(QStringLiteral("X"), &i).aDoble(), 2.0);
        EXPECT_EQ(i, 1);
        EXPECT_EQ(rs->Valor(QStringLiteral("i")).aLargo(), 2);
        EXPECT_EQ(rs->IndiceCampo(QUtf8StringView("N")), -1);
        // N was renamed X, so it is not found: ValorNombrado gives an empty value and sets the
        // index to -1 instead of raising.
        EXPECT_TRUE(rs->ValorNombrado(QUtf8StringView("N"), &i).esEmpty());
        EXPECT_EQ(i, -1);
    }
    auto sinRepetir = bd_->OpenRecordset(QStringLiteral("SELECT COD, N, D FROM T WHERE COD = '003'"));
    for (const char* nombre : {"d", "cod", "n", "n", "d", "COD"}) {
        // "cod" and "COD" expect 0, "n" expects 1, and the remaining name, "d", expects 2.
        const int esperado = QByteArray(nombre).toLower() == "cod" ? 0 : (QByteArray(nombre) == "n" ? 1 : 2);
        EXPECT_EQ(sinRepetir->IndiceCampo(QUtf8StringView(nombre)), esperado) << nombre;
    }
    // No current row: the name is still found, and reading it fails as Valor does.
    rs->MoveNext();
    ASSERT_TRUE(rs->EOF_());
    EXPECT_EQ(NumeroError([&] { rs->ValorNombrado(QUtf8StringView("cod"), &i); }), 3021);
}
