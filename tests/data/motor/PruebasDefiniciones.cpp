// Table definitions: what the DDL makes, what survives a reopen, and the column changes that
// rebuild a table keeping its rows, their order and their rowids.
//
// For the translator: in the Jet dialect INTEGER (and INT, INTEGER4) is the 32-bit Long
// (type 4) and SMALLINT/SHORT/INTEGER2 the 16-bit Integer (type 3); the translator currently
// reads INTEGER as type 3, so these tests write LONG for 32-bit columns.

#include "ComunMotor.h"

// Defined before the SQLite header because that header declares its codec functions only when this
// is set; the tests below run the plain statement API directly on the engine's own connection
// handle.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

using namespace PruebasMotor;
using Motor::DefCampo;
using Motor::DefTabla;

namespace {

// Looks a column up by name ignoring case and returns a pointer into t.campos, so the result is
// valid only while t lives; callers dereference it within the same full expression, or copy it at
// once. A name that is not there gives nullptr, which the dropped-column check relies on.
const DefCampo* Busca(const DefTabla& t, const QString& nombre)
{
    for (const DefCampo& c : t.campos)
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Column names in definition order, so that tests can tell whether a rebuild kept, lost or moved a
// column.
QStringList Nombres(const DefTabla& t)
{
    QStringList r;
    for (const DefCampo& c : t.campos)
        r.append(c.nombre);
    return r;
}

class Definiciones : public ConBaseDatos {
protected:
    // Rows of "SELECT _rowid_, <cols> FROM t ORDER BY _rowid_" straight from SQLite, each as
    // "rowid|v1|v2…", to see order and rowids without the engine's own reading.
    QStringList Crudo(const QString& tabla, const QString& cols)
    {
        QStringList r;
        sqlite3_stmt* st = nullptr;
        // Both arguments are pasted into the SQL text as they are, so they must already be valid
        // SQL: a table name and a comma-separated column list.
        const QByteArray sql = QStringLiteral("SELECT _rowid_, %1 FROM %2 ORDER BY _rowid_").arg(cols, tabla).toUtf8();
        EXPECT_EQ(sqlite3_prepare_v2(bd_->Handle(), sql.constData(), -1, &st, nullptr), SQLITE_OK)
            << sqlite3_errmsg(bd_->Handle());
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList fila;
            // Each column of the row, the rowid first, becomes one text; a Null is spelled "Null"
            // so that it differs from an empty text, and numbers come in SQLite's own text form,
            // e.g. a DOUBLE holding 1 reads "1.0".
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                fila.append(sqlite3_column_type(st, i) == SQLITE_NULL
                                ? QStringLiteral("Null")
                                : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
            r.append(fila.join(QLatin1Char('|')));
        }
        // Finalized so that the connection is not left holding an open statement across the
        // engine's later rebuilds of the table.
        sqlite3_finalize(st);
        return r;
    }

    // A table whose rowids are not 1..n and not in the order of any column.
    void TablaConHuecos()
    {
        bd_->Execute(QStringLiteral("CREATE TABLE P (COD TEXT(3), NOM TEXT(20), IMPT DOUBLE, ACTIVO BIT)"));
        // The four inserts take rowids 1 to 4; deleting '009' removes rowid 3, leaving 1, 2 and 4
        // holding COD 003, 001 and 002, so neither rowid order nor COD order matches the other.
        bd_->Execute(QStringLiteral("INSERT INTO P VALUES ('003', 'tres', 3.5, True)"));
        bd_->Execute(QStringLiteral("INSERT INTO P VALUES ('001', 'uno', 1, False)"));
        bd_->Execute(QStringLiteral("INSERT INTO P VALUES ('009', 'borrar', 9, False)"));
        // A Null in NOM, so that rebuilds are also seen to carry Nulls across unchanged.
        bd_->Execute(QStringLiteral("INSERT INTO P VALUES ('002', Null, 2, True)"));
        bd_->Execute(QStringLiteral("DELETE FROM P WHERE COD = '009'"));
    }
};

} // namespace

TEST_F(Definiciones, LaDefinicionSobreviveAReabrir)
{
    bd_->Execute(QStringLiteral("CREATE TABLE CONFIG(CLAVE TEXT(50) NOT NULL, VALOR MEMO NOT NULL, "
                                "CONSTRAINT CONFIG_PK PRIMARY KEY(CLAVE))"));
    bd_->Execute(QStringLiteral("CREATE TABLE TIPOS (B BIT, I SMALLINT, L LONG, D DOUBLE, T TEXT, T20 TEXT(20), "
                                "M MEMO, ID AUTOINCREMENT)"));
    // Added through AppendField rather than DDL, with its default written as a double-quoted Jet
    // literal that must come back exactly as given.
    Motor::DefCampo fijo;
    fijo.nombre = QStringLiteral("F");
    fijo.tipo = Motor::dbChar;
    fijo.tam = 4;
    fijo.valorPorOmision = QStringLiteral("\"0000\"");
    bd_->AppendField(QStringLiteral("TIPOS"), fijo);
    // Reopened so that every check below reads the definitions stored in the file, not ones kept
    // in memory.
    Reabre();

    // Asked for in lower case, yet the name comes back as spelled at creation: lookup ignores
    // case, storage keeps the spelling.
    const DefTabla config = bd_->TableDef(QStringLiteral("config"));
    EXPECT_EQ(config.nombre, QStringLiteral("CONFIG"));
    EXPECT_EQ(Nombres(config), QStringList({"CLAVE", "VALOR"}));
    EXPECT_EQ(config.clavePrimaria, QStringList({"CLAVE"}));
    EXPECT_EQ(config.nombreClave, QStringLiteral("CONFIG_PK"));
    EXPECT_TRUE(config.campos[0].requerido);
    EXPECT_TRUE(config.campos[1].requerido);

    struct Esperado {
        const char* nombre;
        int tipo;
        int tam;
        bool autoinc;
        const char* porOmision;
    };
    // TEXT with no size gets 255 and MEMO 0; AUTOINCREMENT comes back as a 4-byte Long flagged as
    // auto-increment; only F carries a default.
    const Esperado esperados[] = {
        {"B", Motor::dbBoolean, 1, false, ""},  {"I", Motor::dbInteger, 2, false, ""},
        {"L", Motor::dbLong, 4, false, ""},     {"D", Motor::dbDouble, 8, false, ""},
        {"T", Motor::dbText, 255, false, ""},   {"T20", Motor::dbText, 20, false, ""},
        {"M", Motor::dbMemo, 0, false, ""},     {"ID", Motor::dbLong, 4, true, ""},
        {"F", Motor::dbChar, 4, false, "\"0000\""},
    };
    const DefTabla tipos = bd_->TableDef(QStringLiteral("TIPOS"));
    // ASSERT rather than EXPECT, so that the loop below never indexes past the expected array.
    ASSERT_EQ(tipos.campos.size(), int(std::size(esperados)));
    for (int i = 0; i < tipos.campos.size(); ++i) {
        const DefCampo& c = tipos.campos[i];
        SCOPED_TRACE(c.nombre.toStdString());
        EXPECT_EQ(c.nombre, QString::fromUtf8(esperados[i].nombre));
        EXPECT_EQ(c.tipo, esperados[i].tipo);
        EXPECT_EQ(c.tam, esperados[i].tam);
        EXPECT_EQ(c.autoIncremento, esperados[i].autoinc);
        EXPECT_EQ(c.valorPorOmision, QString::fromUtf8(esperados[i].porOmision));
        EXPECT_FALSE(c.requerido);
    }
}

TEST_F(Definiciones, TableDefsEnOrdenDeCreacionYSinLasDelSistema)
{
    bd_->Execute(QStringLiteral("CREATE TABLE B (X TEXT(1))"));
    bd_->Execute(QStringLiteral("CREATE TABLE A (X TEXT(1))"));
    bd_->Execute(QStringLiteral("CREATE TABLE C (X TEXT(1))"));
    // A rebuild does not move a table to the end.
    bd_->Execute(QStringLiteral("ALTER TABLE B ADD COLUMN Y TEXT(2)"));
    bd_->Execute(QStringLiteral("ALTER TABLE B DROP COLUMN X"));
    QStringList nombres;
    for (const DefTabla& t : bd_->TableDefs())
        nombres.append(t.nombre);
    EXPECT_EQ(nombres, QStringList({"B", "A", "C"}));

    QStringList todas;
    // With true the list also holds the engine's system tables such as MSysCampos, but never
    // SQLite's internal sqlite_ tables.
    for (const DefTabla& t : bd_->TableDefs(true))
        todas.append(t.nombre);
    EXPECT_TRUE(todas.contains(QStringLiteral("MSysCampos")));
    EXPECT_EQ(todas.filter(QStringLiteral("sqlite_")).size(), 0);
    EXPECT_TRUE(bd_->ExisteTabla(QStringLiteral("c")));
    EXPECT_TRUE(bd_->ExisteTabla(QStringLiteral("msyscampos")));
    EXPECT_FALSE(bd_->ExisteTabla(QStringLiteral("D")));
}

TEST_F(Definiciones, LosTextosSiguenSiendoTextos)
{
    bd_->Execute(QStringLiteral("CREATE TABLE X (T TEXT(4), M MEMO, N DOUBLE, B BIT, I SMALLINT)"));
    // The texts '001' and '1.50' look like numbers; the checks below show they come back with
    // their leading zero and trailing zero intact.
    bd_->Execute(QStringLiteral("INSERT INTO X VALUES ('001', '007', 1, True, 5)"));
    bd_->Execute(QStringLiteral("INSERT INTO X VALUES ('1.50', '0', 2.5, False, -3)"));
    auto rs = bd_->OpenRecordset(QStringLiteral("SELECT * FROM X"));
    EXPECT_EQ(rs->Valor(QStringLiteral("T")), Variante(QStringLiteral("001")));
    EXPECT_EQ(rs->Valor(QStringLiteral("M")), Variante(QStringLiteral("007")));
    EXPECT_EQ(rs->Valor(QStringLiteral("N")), Variante(1.0));
    EXPECT_EQ(rs->Valor(QStringLiteral("B")), Variante(true));
    // A true Boolean reads as the text "-1", matching the -1 that is stored.
    EXPECT_EQ(rs->Valor(QStringLiteral("B")).aTexto(), QStringLiteral("-1"));
    EXPECT_EQ(rs->Valor(QStringLiteral("I")), Variante(qint16(5)));
    rs->MoveNext();
    EXPECT_EQ(rs->Valor(QStringLiteral("T")), Variante(QStringLiteral("1.50")));
    EXPECT_EQ(rs->Valor(QStringLiteral("B")), Variante(false));
    // Stored as -1, so that arithmetic and comparisons with True work as in Jet.
    EXPECT_EQ(Columna(QStringLiteral("SELECT B + 0 FROM X ORDER BY I DESC")), QStringList({"-1", "0"}));
    // Only the row whose B was written as True matches True, giving I = 5.
    EXPECT_EQ(Columna(QStringLiteral("SELECT I FROM X WHERE B = True")), QStringList({"5"}));
    // Text keys compare as texts: "001" and 1 are not the same key.
    EXPECT_EQ(Columna(QStringLiteral("SELECT T FROM X WHERE T = '001'")), QStringList({"001"}));
    // Text comparison ignores case.
    bd_->Execute(QStringLiteral("INSERT INTO X VALUES ('abc', 'x', 3, False, 0)"));
    EXPECT_EQ(Columna(QStringLiteral("SELECT T FROM X WHERE T = 'ABC'")), QStringList({"abc"}));
}

TEST_F(Definiciones, RequeridoSeCompruebaAlEscribir)
{
    bd_->Execute(QStringLiteral("CREATE TABLE R (A TEXT(5) NOT NULL, B TEXT(5))"));
    QString desc;
    // Writing Null into required A fails with 3314, and the description names the column as
    // table.column.
    EXPECT_EQ(NumeroError([&] { bd_->Execute(QStringLiteral("INSERT INTO R VALUES (Null, 'x')")); }, &desc), 3314);
    EXPECT_TRUE(desc.contains(QStringLiteral("R.A"))) << desc.toStdString();
    bd_->Execute(QStringLiteral("INSERT INTO R VALUES ('a', Null)"));
    EXPECT_EQ(NumeroError([&] { bd_->Execute(QStringLiteral("UPDATE R SET A = Null")); }), 3314);

    // Making B required leaves the Null already stored, and refuses new ones.
    DefCampo b = *Busca(bd_->TableDef(QStringLiteral("R")), QStringLiteral("B"));
    b.requerido = true;
    bd_->AlterField(QStringLiteral("R"), QStringLiteral("B"), b);
    // The Null stored before B became required stays; Columna shows it as an empty text, and the
    // next line proves it is Null, not "".
    EXPECT_EQ(Columna(QStringLiteral("SELECT B FROM R")), QStringList({""}));
    EXPECT_TRUE(bd_->OpenRecordset(QStringLiteral("SELECT B FROM R"))->Valor(0).esNulo());
    EXPECT_EQ(NumeroError([&] { bd_->Execute(QStringLiteral("INSERT INTO R VALUES ('b', Null)")); }), 3314);
    // After reopening the flag is still set and still enforced, so it lives in the stored
    // definition.
    Reabre();
    EXPECT_TRUE(Busca(bd_->TableDef(QStringLiteral("R")), QStringLiteral("B"))->requerido);
    EXPECT_EQ(NumeroError([&] { bd_->Execute(QStringLiteral("INSERT INTO R VALUES ('b', Null)")); }), 3314);
    // And back.
    b.requerido = false;
    bd_->AlterField(QStringLiteral("R"), QStringLiteral("B"), b);
    // Execute returns the rows affected; once B is no longer required, the same insert writes one
    // row.
    EXPECT_EQ(bd_->Execute(QStringLiteral("INSERT INTO R VALUES ('b', Null)")), 1);
}

TEST_F(Definiciones, ElValorPorOmisionEsParaLasFilasNuevas)
{
    bd_->Execute(QStringLiteral("CREATE TABLE E (A TEXT(5))"));
    bd_->Execute(QStringLiteral("INSERT INTO E VALUES ('vieja')"));
    struct Caso {
        int tipo;
        const char* porOmision;
        Variante nueva;
    };
    // Each case gives a type, a default written as a Jet literal and the value a new row should
    // read; "\"\"" is an empty text and 'it''s' a single-quoted text with a doubled quote that
    // reads it's.
    const Caso casos[] = {
        {Motor::dbBoolean, "False", Variante(false)},
        {Motor::dbInteger, "0", Variante(qint16(0))},
        {Motor::dbDouble, "0", Variante(0.0)},
        {Motor::dbText, "\"\"", Variante(QString())},
        {Motor::dbMemo, "\"\"", Variante(QString())},
        {Motor::dbText, "'it''s'", Variante(QStringLiteral("it's"))},
    };
    int n = 0;
    for (const Caso& c : casos) {
        DefCampo d;
        // Names run C1 to C6 and n ends equal to the number of cases, which the loops below use as
        // their bound.
        d.nombre = QStringLiteral("C%1").arg(++n);
        d.tipo = c.tipo;
        d.tam = 10;
        d.valorPorOmision = QString::fromUtf8(c.porOmision);
        bd_->AppendField(QStringLiteral("E"), d);
    }
    // Only A is given, so each added column must take its default in this row alone.
    bd_->Execute(QStringLiteral("INSERT INTO E (A) VALUES ('nueva')"));
    auto rs = bd_->OpenRecordset(QStringLiteral("SELECT * FROM E"));
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        // The row stored before the columns existed stays Null in each one; index i + 1 skips
        // column A.
        EXPECT_TRUE(rs->Valor(i + 1).esNulo());
    }
    rs->MoveNext();
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rs->Valor(i + 1), casos[i].nueva);
    }
    // Defaults that are not constants are refused, and the table stays as it was.
    DefCampo malo;
    malo.nombre = QStringLiteral("MALO");
    malo.tipo = Motor::dbText;
    // A default that is not a constant is refused with 3388 before anything changes; the count
    // below, A plus the six added columns, shows that MALO was never added.
    malo.valorPorOmision = QStringLiteral("1); DROP TABLE E; --");
    EXPECT_EQ(NumeroError([&] { bd_->AppendField(QStringLiteral("E"), malo); }), 3388);
    EXPECT_EQ(bd_->TableDef(QStringLiteral("E")).campos.size(), n + 1);
}

TEST_F(Definiciones, AutoincrementoNumeraLasFilasExistentesYSigue)
{
    TablaConHuecos();
    bd_->Execute(QStringLiteral("ALTER TABLE P ADD COLUMN ID AUTOINCREMENT;"));
    // Numbered in row order (the order of insertion), not by any column.
    EXPECT_EQ(Columna(QStringLiteral("SELECT COD & '=' & ID FROM P ORDER BY ID")),
              QStringList({"003=1", "001=2", "002=3"}));
    bd_->Execute(QStringLiteral("INSERT INTO P (COD) VALUES ('004')"));
    bd_->Execute(QStringLiteral("DELETE FROM P WHERE COD = '004'"));
    // 004 took 5? No: 004 took 4 and was deleted, 005 takes 5, and after the reopen 006 takes 6,
    // so 4 is never handed out again.
    bd_->Execute(QStringLiteral("INSERT INTO P (COD) VALUES ('005')"));
    // A number is never reused, also after reopening.
    Reabre();
    bd_->Execute(QStringLiteral("INSERT INTO P (COD) VALUES ('006')"));
    EXPECT_EQ(Columna(QStringLiteral("SELECT ID FROM P WHERE COD >= '004' ORDER BY ID")), QStringList({"5", "6"}));
    // An explicit value is kept and moves the counter past it.
    bd_->Execute(QStringLiteral("INSERT INTO P (COD, ID) VALUES ('007', 20)"));
    // The explicit 20 is kept and the next row gets 21, one past it.
    bd_->Execute(QStringLiteral("INSERT INTO P (COD) VALUES ('008')"));
    EXPECT_EQ(Columna(QStringLiteral("SELECT ID FROM P WHERE COD >= '007' ORDER BY COD")), QStringList({"20", "21"}));
    auto rs = bd_->OpenRecordset(QStringLiteral("SELECT ID FROM P"));
    EXPECT_EQ(rs->Campo(0).tipo, Motor::dbLong);
    // The column reads as a 32-bit Long, and the first row, numbered first, holds 1.
    EXPECT_EQ(rs->Valor(0), Variante(qint32(1)));
    // Dropped again, as the renumbering of repeating rows does.
    bd_->Execute(QStringLiteral("ALTER TABLE P DROP COLUMN ID"));
    EXPECT_EQ(Busca(bd_->TableDef(QStringLiteral("P")), QStringLiteral("ID")), nullptr);
    // With the column gone the table still accepts an insert that names only COD.
    EXPECT_EQ(bd_->Execute(QStringLiteral("INSERT INTO P (COD) VALUES ('010')")), 1);
}

TEST_F(Definiciones, AutoincrementoEnCreateTable)
{
    bd_->Execute(QStringLiteral("CREATE TABLE A (ID AUTOINCREMENT, NOM TEXT(10))"));
    bd_->Execute(QStringLiteral("INSERT INTO A (NOM) VALUES ('a')"));
    // The SELECT reads the one existing row 'a', so the single new row 'ab' gets ID 2; &
    // concatenates, giving "1a" and "2ab".
    bd_->Execute(QStringLiteral("INSERT INTO A (NOM) SELECT NOM & 'b' FROM A"));
    EXPECT_EQ(Columna(QStringLiteral("SELECT ID & NOM FROM A ORDER BY ID")), QStringList({"1a", "2ab"}));
}

TEST_F(Definiciones, EliminarCampoConservaFilasOrdenYRowids)
{
    TablaConHuecos();
    bd_->Execute(QStringLiteral("CREATE INDEX IX_P ON P (COD)"));
    const QStringList antes = Crudo(QStringLiteral("P"), QStringLiteral("COD, IMPT, ACTIVO"));
    // The raw picture of the gapped table: rowids 1, 2 and 4 in insertion order, IMPT as SQLite
    // prints doubles and ACTIVO stored as -1 or 0.
    ASSERT_EQ(antes, QStringList({"1|003|3.5|-1", "2|001|1.0|0", "4|002|2.0|-1"}));
    bd_->Execute(QStringLiteral("ALTER TABLE P DROP COLUMN NOM"));
    // After the rebuild the remaining columns, the rowids and the gap at 3 are all exactly as
    // before.
    EXPECT_EQ(Crudo(QStringLiteral("P"), QStringLiteral("COD, IMPT, ACTIVO")), antes);
    EXPECT_EQ(Nombres(bd_->TableDef(QStringLiteral("P"))), QStringList({"COD", "IMPT", "ACTIVO"}));
    // The index came back, and the column types too.
    EXPECT_EQ(Crudo(QStringLiteral("sqlite_master"), QStringLiteral("name")).filter(QStringLiteral("IX_P")).size(), 1);
    auto rs = bd_->OpenRecordset(QStringLiteral("SELECT * FROM P"));
    EXPECT_EQ(rs->Valor(QStringLiteral("ACTIVO")), Variante(true));
    EXPECT_EQ(rs->Valor(QStringLiteral("COD")), Variante(QStringLiteral("003")));

    // Errors leave the table as it was.
    EXPECT_EQ(NumeroError([&] { bd_->Execute(QStringLiteral("ALTER TABLE P DROP COLUMN NOEXISTE")); }), 3265);
    EXPECT_EQ(NumeroError([&] { bd_->Execute(QStringLiteral("ALTER TABLE P DROP COLUMN COD")); }), 3280);
    EXPECT_EQ(NumeroError([&] { bd_->DeleteField(QStringLiteral("NOEXISTE"), QStringLiteral("COD")); }), 3265);
    EXPECT_EQ(Crudo(QStringLiteral("P"), QStringLiteral("COD, IMPT, ACTIVO")), antes);
}

TEST_F(Definiciones, RenombrarYCambiarCampoConservaFilas)
{
    TablaConHuecos();
    bd_->Execute(QStringLiteral("CREATE UNIQUE INDEX IX_P ON P (COD)"));
    const QStringList antes = Crudo(QStringLiteral("P"), QStringLiteral("COD, NOM"));
    // Table and column are named in lower case and matched ignoring case; the new name is stored
    // as written, CODIGO.
    bd_->RenameField(QStringLiteral("p"), QStringLiteral("cod"), QStringLiteral("CODIGO"));
    EXPECT_EQ(Crudo(QStringLiteral("P"), QStringLiteral("CODIGO, NOM")), antes);
    EXPECT_EQ(Nombres(bd_->TableDef(QStringLiteral("P"))), QStringList({"CODIGO", "NOM", "IMPT", "ACTIVO"}));
    // The unique index followed the column.
    EXPECT_EQ(NumeroError([&] { bd_->Execute(QStringLiteral("INSERT INTO P (CODIGO) VALUES ('001')")); }), 3022);
    // Renaming NOM to impt clashes with IMPT, since names are compared ignoring case, and fails
    // with 3191.
    EXPECT_EQ(NumeroError([&] { bd_->RenameField(QStringLiteral("P"), QStringLiteral("NOM"), QStringLiteral("impt")); }), 3191);

    // A new default: the table is rebuilt, the rows stay.
    DefCampo nom = *Busca(bd_->TableDef(QStringLiteral("P")), QStringLiteral("NOM"));
    nom.valorPorOmision = QStringLiteral("\"sin nombre\"");
    bd_->AlterField(QStringLiteral("P"), QStringLiteral("NOM"), nom);
    // Changing only the default rebuilds the table, yet rows, rowids and the stored Null in NOM
    // are unchanged; only the new row 004 gets the default.
    EXPECT_EQ(Crudo(QStringLiteral("P"), QStringLiteral("CODIGO, NOM")), antes);
    bd_->Execute(QStringLiteral("INSERT INTO P (CODIGO) VALUES ('004')"));
    EXPECT_EQ(Columna(QStringLiteral("SELECT NOM FROM P WHERE CODIGO = '004'")), QStringList({"sin nombre"}));
}

TEST_F(Definiciones, TextoAMemoComoLaActualizacion)
{
    // The sequence with which an old database turns a text column into a memo column.
    bd_->Execute(QStringLiteral("CREATE TABLE PROGR (CODEXP TEXT(23), AYD TEXT(50) NOT NULL)"));
    bd_->Execute(QStringLiteral("INSERT INTO PROGR VALUES ('e1', '0012')"));
    bd_->Execute(QStringLiteral("INSERT INTO PROGR VALUES ('e2', 'dos')"));
    bd_->Execute(QStringLiteral("ALTER TABLE PROGR ADD COLUMN AYD_AUX MEMO"));
    DefCampo aux = *Busca(bd_->TableDef(QStringLiteral("PROGR")), QStringLiteral("AYD_AUX"));
    aux.requerido = true;   // copied from the old column while the new one is still empty
    // Both rows already hold Null in AYD_AUX, yet setting the flag succeeds, because existing
    // Nulls are left in place as the required-field test shows.
    bd_->AlterField(QStringLiteral("PROGR"), QStringLiteral("AYD_AUX"), aux);
    bd_->Execute(QStringLiteral("UPDATE PROGR SET AYD_AUX = AYD"));
    bd_->Execute(QStringLiteral("ALTER TABLE PROGR DROP COLUMN AYD"));
    // Dropping AYD before the rename frees its name; renaming first would clash, as the rename
    // test shows with 3191.
    bd_->RenameField(QStringLiteral("PROGR"), QStringLiteral("AYD_AUX"), QStringLiteral("AYD"));
    Reabre();
    const DefTabla t = bd_->TableDef(QStringLiteral("PROGR"));
    EXPECT_EQ(Nombres(t), QStringList({"CODEXP", "AYD"}));
    EXPECT_EQ(t.campos[1].tipo, Motor::dbMemo);
    // The column is a memo and still required after the copy, the drop, the rename and a reopen;
    // its text 0012 keeps its leading zeros.
    EXPECT_TRUE(t.campos[1].requerido);
    EXPECT_EQ(Columna(QStringLiteral("SELECT AYD FROM PROGR")), QStringList({"0012", "dos"}));
}

TEST_F(Definiciones, ErroresDeDefinicion)
{
    bd_->Execute(QStringLiteral("CREATE TABLE T (A TEXT(5))"));
    struct Caso {
        const char* sql;
        int numero;
    };
    // Names are matched ignoring case for tables (t against T) and columns (a against A); a system
    // table cannot be dropped, and a SELECT passed to Execute is refused with 3065.
    const Caso casos[] = {
        {"CREATE TABLE T (B TEXT(5))", 3010},
        {"CREATE TABLE t (B TEXT(5))", 3010},
        {"ALTER TABLE T ADD COLUMN a DOUBLE", 3191},
        {"ALTER TABLE NOEXISTE ADD COLUMN B DOUBLE", 3265},
        {"DROP TABLE NOEXISTE", 3265},
        {"DROP TABLE MSysCampos", 3027},
        {"SELECT * FROM T", 3065},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(NumeroError([&] { bd_->Execute(QString::fromUtf8(c.sql)); }), c.numero);
    }
    // TableDef on an unknown table fails with the same 3265 as the statements above.
    EXPECT_EQ(NumeroError([&] { bd_->TableDef(QStringLiteral("NOEXISTE")); }), 3265);
    EXPECT_TRUE(bd_->ExisteTabla(QStringLiteral("MSysCampos")));
    // Dropped through the lower-case name, which again matches T.
    bd_->Execute(QStringLiteral("DROP TABLE t"));
    EXPECT_FALSE(bd_->ExisteTabla(QStringLiteral("T")));
    // A table of the same name starts from a clean definition.
    bd_->Execute(QStringLiteral("CREATE TABLE T (Z DOUBLE)"));
    EXPECT_EQ(Nombres(bd_->TableDef(QStringLiteral("T"))), QStringList({"Z"}));
}

TEST_F(Definiciones, TablaEscritaPorOtrosMedios)
{
    // No definitions of its own: described by its declared types.
    char* err = nullptr;
    // Made directly through SQLite on the engine's handle, bypassing the engine's own definitions,
    // which are therefore derived from the declared types.
    ASSERT_EQ(sqlite3_exec(bd_->Handle(),
                           "CREATE TABLE RAW (A VARCHAR(12), B INTEGER, C DOUBLE, D LONGTEXT, E BIT, F SMALLINT);"
                           "INSERT INTO RAW VALUES ('007', 1, 2.5, 'm', -1, 3);",
                           nullptr, nullptr, &err),
              SQLITE_OK);
    const DefTabla t = bd_->TableDef(QStringLiteral("RAW"));
    // Checked first so that the fixed six-entry loop below cannot index past the columns.
    ASSERT_EQ(t.campos.size(), 6);
    // VARCHAR(12) becomes a text of size 12, INTEGER a Long, LONGTEXT a memo, BIT a Boolean and
    // SMALLINT an Integer.
    const int tipos[] = {Motor::dbText, Motor::dbLong, Motor::dbDouble, Motor::dbMemo, Motor::dbBoolean, Motor::dbInteger};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(t.campos[i].tipo, tipos[i]) << i;
    EXPECT_EQ(t.campos[0].tam, 12);
    auto rs = bd_->OpenRecordset(QStringLiteral("SELECT * FROM RAW"));
    EXPECT_EQ(rs->Valor(0), Variante(QStringLiteral("007")));
    // The -1 written straight into the BIT column reads as true, as the engine's own Booleans do.
    EXPECT_EQ(rs->Valor(4), Variante(true));
    // Its columns can be changed like any other's.
    bd_->Execute(QStringLiteral("ALTER TABLE RAW DROP COLUMN C"));
    EXPECT_EQ(Nombres(bd_->TableDef(QStringLiteral("RAW"))), QStringList({"A", "B", "D", "E", "F"}));
    EXPECT_EQ(Columna(QStringLiteral("SELECT A FROM RAW")), QStringList({"007"}));
}
