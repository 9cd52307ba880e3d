// Cursors, statements and the one-call helpers against a real file, with the statements the
// rest of the system relies on.
#include "EntornoDatos.h"

#include "data/AccesoBD.h"
#include "data/clsCursor.h"
#include "data/ErroresBD.h"
#include "data/clsQuery.h"
#include "util/Mensajes.h"

// Defined ahead of the include because the header only sees macros set before it; the raw handle
// calls in the damaged-page test below go through this header.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QFile>

#include <cstring>
#include <functional>

using namespace PruebasDatos;

namespace {

// ent has its primary key on nif, which is what makes the duplicate-key case in InformesDeFallo
// fail. progr_copia holds progr's four columns in reverse order, so copies and reads into it show
// whether columns are matched by name or by position. TiposCampos reports TEXT and MEMO columns as
// "T", and every other type as "".
const QStringList ddl{
    QStringLiteral("CREATE TABLE ent (nif TEXT(15), nom TEXT(100), obs MEMO, tipo INTEGER, importe DOUBLE, activa YESNO, "
                   "CONSTRAINT pk_ent PRIMARY KEY (nif))"),
    QStringLiteral("CREATE TABLE progr (codexp TEXT(20), codprogr TEXT(3), nomprogr TEXT(100), total DOUBLE)"),
    QStringLiteral("CREATE TABLE progr_copia (total DOUBLE, nomprogr TEXT(100), codprogr TEXT(3), codexp TEXT(20))"),
    QStringLiteral("CREATE TABLE bloqueos (maquina TEXT(50), codexp TEXT(20), codprogr TEXT(3), codproy TEXT(3))"),
};

// Every test gets a fresh environment built from ddl, seeded with three ent rows (A1, B2, C3) and
// three progr rows. Two progr rows have codexp E1, one has E2, and all have total 10.
class Cursores : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This keeps the address of the connection that AbreConexion returns. RecorridoYColumnas
        // compares a cursor's ConexDatos() against it, and other tests use it for transactions and
        // for the raw SQLite handle.
        cx_ = &ent_.AbreConexion();
        // The third element is text turned into a qint16 through toShort. For example, "2" becomes
        // 2, which ValoresLeidos reads back as Variante(qint16(2)). The apostrophe in B2's name
        // goes in as a bound value, not as text spliced into the statement.
        const char* ents[][3] = {{"A1", "Asociación Uno", "1"}, {"B2", "O'Donnell", "2"}, {"C3", "Sin datos", "3"}};
        for (const auto& e : ents)
            AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO ent (nif, nom, tipo, importe, activa) VALUES (?, ?, ?, ?, ?)"),
                                 {Variante(e[0]), Variante(e[1]), Variante(qint16(QString::fromLatin1(e[2]).toShort())),
                                  Variante(1000.25), Variante(true)});
        // C3 is inserted with values and then blanked, so it is the one row where every column
        // except nif is Null. obs is never set for any row, so it is Null everywhere.
        AccesoBD::EjecutaSQL(QStringLiteral("UPDATE ent SET nom = Null, tipo = Null, importe = Null, activa = Null WHERE nif = 'C3'"));
        // These rows give codexp E1 exactly two programmes (001 and 002), which is what the
        // two-row walks and the E1 copies below count on.
        const char* progrs[][3] = {{"E1", "001", "Primero"}, {"E1", "002", "Segundo"}, {"E2", "001", "Otro"}};
        for (const auto& p : progrs)
            AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO progr VALUES (?, ?, ?, ?)"),
                                 {Variante(p[0]), Variante(p[1]), Variante(p[2]), Variante(qint32(10))});
    }

    // ent_ is built from ddl when the fixture is constructed, before SetUp runs. cx_ points at the
    // connection ent_ opens, so it is only meaningful while ent_ lives.
    EntornoDatos ent_{ddl};
    clsConexion* cx_ = nullptr;
};

} // namespace

TEST_F(Cursores, RecorridoYColumnas)
{
    clsCursor c;
    EXPECT_EQ(c.NomConexDatos, QStringLiteral("ConexQUELMIRA"));
    EXPECT_FALSE(c.Abierto());
    c.SQL = QStringLiteral("SELECT codprogr, nomprogr, total FROM progr WHERE codexp = ? ORDER BY codprogr");
    c.Parametros << Variante("E1");
    // Abrir answers 0 when the cursor opened.
    EXPECT_EQ(c.Abrir(), 0);
    EXPECT_TRUE(c.Abierto());
    EXPECT_EQ(c.ConexDatos(), cx_);
    // After opening, each placeholder in SQL has been replaced by its quoted value. This is why
    // reopening the same cursor later finds no placeholder left for its one value (the "cursor
    // reabierto" case).
    EXPECT_EQ(c.SQL, QStringLiteral("SELECT codprogr, nomprogr, total FROM progr WHERE codexp = 'E1' ORDER BY codprogr"));
    EXPECT_EQ(c.NumColumnas(), 3);
    // NomCampo counts from 1: position 2 is nomprogr, the second selected column. Campo by
    // position counts from 0, so Campo(1) below reads the same column.
    EXPECT_EQ(c.NomCampo(2), Variante("nomprogr"));
    // The name lookup ignores case, and the DOUBLE column total is not counted as text.
    EXPECT_TRUE(c.EsCampoTxt(QStringLiteral("NOMPROGR")));
    EXPECT_FALSE(c.EsCampoTxt(QStringLiteral("total")));
    EXPECT_FALSE(c.BOF_());
    EXPECT_EQ(c.Campo("CodProgr"), Variante("001"));
    int err = -1;
    EXPECT_EQ(c.Campo(1, &err), Variante("Primero"));
    EXPECT_EQ(err, 0);
    // A Variante holding a number is taken as a position, and one holding text is taken as a
    // column name.
    EXPECT_EQ(c.Campo(Variante(qint16(0))), Variante("001"));
    EXPECT_EQ(c.Campo(Variante("nomprogr")), Variante("Primero"));
    c.MoverSiguiente();
    EXPECT_EQ(c.Campo("nomprogr"), Variante("Segundo"));
    // There are only two E1 rows, so the second move goes past the end.
    c.MoverSiguiente();
    EXPECT_TRUE(c.EOF_());
    c.MoverUltimo();
    EXPECT_EQ(c.Campo("codprogr"), Variante("002"));
    // Mover is relative to the current row: from 002, a move of -1 lands on 001.
    c.Mover(-1);
    EXPECT_EQ(c.Campo("codprogr"), Variante("001"));
    c.MoverAnterior();
    EXPECT_TRUE(c.BOF_());
    c.MoverPrimero();
    EXPECT_EQ(c.Campo("codprogr"), Variante("001"));
    c.Cerrar();
    EXPECT_FALSE(c.Abierto());
    // A second Cerrar on a cursor that is already closed is accepted without an exception. Only
    // moves on it throw.
    c.Cerrar();
    // A closed cursor's moves are the caller's error.
    EXPECT_THROW(c.MoverSiguiente(), ErrorEjecucion);
}

TEST_F(Cursores, ValoresLeidos)
{
    struct Caso {
        const char* sql;
        Variante esperado;
    };
    // These cases separate "no row" (an Empty Variante) from "Null". A Null in a text or memo
    // column reads as an empty string, while a Null number or yes/no reads as Nulo.
    const Caso casos[] = {
        {"SELECT nom FROM ent WHERE nif = 'Z9'", Variante()},                // no row: Empty
        {"SELECT nom FROM ent WHERE nif = 'C3'", Variante(QString())},       // Null text: ""
        {"SELECT obs FROM ent WHERE nif = 'A1'", Variante(QString())},       // Null memo: ""
        {"SELECT tipo FROM ent WHERE nif = 'C3'", Variante::Nulo()},         // Null number: Null
        {"SELECT importe FROM ent WHERE nif = 'C3'", Variante::Nulo()},
        {"SELECT activa FROM ent WHERE nif = 'C3'", Variante::Nulo()},
        {"SELECT nom FROM ent WHERE nif = 'B2'", Variante("O'Donnell")},
        {"SELECT importe FROM ent WHERE nif = 'A1'", Variante(1000.25)},
        {"SELECT tipo FROM ent WHERE nif = 'B2'", Variante(qint16(2))},
        {"SELECT activa FROM ent WHERE nif = 'A1'", Variante(true)},
        {"SELECT codprogr FROM progr WHERE nomprogr = 'Segundo'", Variante("002")},
    };
    // Each failing case prints its own statement, so one broken row of the table is easy to spot.
    for (const Caso& c : casos)
        EXPECT_EQ(AccesoBD::ValorSQL(QString::fromUtf8(c.sql)), c.esperado) << c.sql;

    // The lower-case value still finds 'O'Donnell', because text comparison ignores case. The
    // apostrophe travels inside the bound value.
    EXPECT_TRUE(AccesoBD::HayFilas(QStringLiteral("SELECT * FROM ent WHERE nom = ?"), {Variante("o'donnell")}));
    EXPECT_FALSE(AccesoBD::HayFilas(QStringLiteral("SELECT * FROM ent WHERE nif = ?"), {Variante("Z9")}));
    // ListaSQL returns the first column of each row, in the statement's order. An empty result
    // gives an empty list rather than an error.
    EXPECT_EQ(AccesoBD::ListaSQL(QStringLiteral("SELECT nif FROM ent ORDER BY nif DESC")),
              (ListaVariantes{Variante("C3"), Variante("B2"), Variante("A1")}));
    EXPECT_TRUE(AccesoBD::ListaSQL(QStringLiteral("SELECT nif FROM ent WHERE 1 = 0")).isEmpty());
}

TEST_F(Cursores, ParametrosLlegadosALaBaseDeDatos)
{
    // Each kind of value goes in through a placeholder and comes back the same.
    AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO ent (nif, nom, tipo, importe, activa) VALUES (?, ?, ?, ?, ?)"),
                         {Variante("D4"), Variante("¿Qué? 'comillas' y ?"), Variante::Nulo(), Variante(1234.5), Variante(false)});
    // The stored text contains quotes and a "?". It comes back unchanged, so neither the quotes
    // nor the "?" inside a value were taken as statement syntax.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT nom FROM ent WHERE nif = ?"), {Variante("D4")}), Variante("¿Qué? 'comillas' y ?"));
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT importe FROM ent WHERE nif = 'D4'")), Variante(1234.5));
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT activa FROM ent WHERE nif = 'D4'")), Variante(false));
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT tipo FROM ent WHERE nif = 'D4'")), Variante::Nulo());
    // A true boolean matches the stored -1; a "?" inside the statement's literal stays put.
    EXPECT_EQ(AccesoBD::ListaSQL(QStringLiteral("SELECT nif FROM ent WHERE activa = ? ORDER BY nif"), {Variante(true)}),
              (ListaVariantes{Variante("A1"), Variante("B2")}));
    // The literal '¿?' holds a "?" that is not a placeholder, so the single value fills nif. B2's
    // name differs from '¿?', so the count is 1.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ent WHERE nom <> '¿?' AND nif = ?"), {Variante("B2")}).aLargo(), 1);
    // A1 and B2 were seeded with 1000.25, C3 was blanked and D4 holds 1234.5, so exactly two rows
    // match the bound double.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ent WHERE importe = ?"), {Variante(1000.25)}).aLargo(), 2);
}

TEST_F(Cursores, InformesDeFallo)
{
    // The statement has two placeholders; the cases below supply one value to trigger the count
    // mismatch.
    const QString sinParam = QStringLiteral("SELECT * FROM ent WHERE nif = ? AND nom = ?");
    struct Caso {
        const char* nombre;
        std::function<void()> f;
        QStringList lineas;
        bool conErrorMotor;
    };
    // The first report line names where the failure was met. The second is the statement: raw with
    // its placeholders when values were missing or there was no connection, and with the values
    // spliced in when the engine rejected it. Field lookups add a third line with the cursor's
    // SQL. conErrorMotor marks the cases whose message starts with the engine's "Error " text.
    const QList<Caso> casos = {
        {"cursor con menos valores", [&] { clsCursor c; c.SQL = sinParam; c.Parametros << Variante("A1"); c.Abrir(); },
         {"CURSOR - ParamRecBD<>ParamBD", sinParam}, false},
        {"consulta con menos valores",
         [] { AccesoBD::EjecutaSQL(QStringLiteral("UPDATE ent SET nom=?, tipo=? WHERE nif=?"), {Variante("a"), Variante(qint16(1))}); },
         {"QUERY - no coinciden parámetros", "UPDATE ent SET nom=?, tipo=? WHERE nif=?"}, false},
        {"cursor sin conexión", [] { clsCursor c; c.NomConexDatos = "Otra"; c.SQL = "SELECT * FROM ent WHERE nif = ?"; c.Parametros << Variante("x"); c.Abrir(); },
         {"CURSOR - no existe conexión", "SELECT * FROM ent WHERE nif = ?"}, false},
        {"consulta sin conexión", [] { clsQuery q; q.NomConexDatos = "Otra"; q.SQL = "DELETE FROM ent WHERE nif = ?"; q.Parametros << Variante("x"); q.Ejecutar(); },
         {"QUERY - no existe conexión", "DELETE FROM ent WHERE nif = ?"}, false},
        {"cursor que el motor rechaza", [] { AccesoBD::ValorSQL(QStringLiteral("SELECT nada FROM ent WHERE nif = ?"), {Variante("A1")}); },
         {"clsCursor.Abrir", "SELECT nada FROM ent WHERE nif = 'A1'"}, true},
        {"consulta que el motor rechaza", [] { AccesoBD::EjecutaSQL(QStringLiteral("UPDATE noexiste SET a = ?"), {Variante(qint16(1))}); },
         {"[clsQuery.Ejecutar]", "UPDATE noexiste SET a = 1"}, true},
        {"clave repetida", [] { AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO ent (nif, nom) VALUES (?, ?)"), {Variante("A1"), Variante("x")}); },
         {"[clsQuery.Ejecutar]", "INSERT INTO ent (nif, nom) VALUES ('A1', 'x')"}, true},
        {"sentencia vacía", [] { AccesoBD::EjecutaSQL(QStringLiteral("   ")); }, {"[clsQuery.Ejecutar]", "No hay sentencia SQL"}, false},
        {"campo de cursor sin abrir", [] { clsCursor c; c.SQL = "SELECT 1"; c.Campo(0); }, {"CURSOR - no abierto", "SELECT 1"}, false},
        {"campo al final", [] { clsCursor c; c.SQL = "SELECT nom FROM ent WHERE nif = ?"; c.Parametros << Variante("Z9"); c.Abrir(); c.Campo("nom"); },
         {"CURSOR - EOF", "SELECT nom FROM ent WHERE nif = 'Z9'"}, true},
        {"campo inexistente", [] { clsCursor c; c.SQL = "SELECT nom FROM ent"; c.Abrir(); c.Campo("nif"); },
         {"[clsCursor.Campo]", "No existe el campo nif", "SQL: SELECT nom FROM ent"}, false},
        // A name already read goes on being reported as any other.
        {"campo inexistente tras otro leído", [] { clsCursor c; c.SQL = "SELECT nom FROM ent"; c.Abrir(); c.Campo("nom"); c.Campo("nif"); },
         {"[clsCursor.Campo]", "No existe el campo nif", "SQL: SELECT nom FROM ent"}, false},
        {"campo leído y luego al final",
         [] { clsCursor c; c.SoloAvance = true; c.SQL = "SELECT nom FROM ent WHERE nif = ?"; c.Parametros << Variante("A1"); c.Abrir(); c.Campo("nom"); c.MoverSiguiente(); c.Campo("nom"); },
         {"CURSOR - EOF", "SELECT nom FROM ent WHERE nif = 'A1'"}, true},
        {"posición inexistente", [] { clsCursor c; c.SQL = "SELECT nom FROM ent"; c.Abrir(); c.Campo(3); },
         {"[clsCursor.Campo]", "No existe el campo 3", "SQL: SELECT nom FROM ent"}, false},
        // Once opened, the statement has no placeholders left for its values.
        {"cursor reabierto", [] { clsCursor c; c.SQL = "SELECT nom FROM ent WHERE nif = ?"; c.Parametros << Variante("A1"); c.Abrir(); c.Cerrar(); c.Abrir(); },
         {"CURSOR - ParamRecBD<>ParamBD", "SELECT nom FROM ent WHERE nif = 'A1'"}, false},
    };
    for (const Caso& c : casos) {
        QString mensaje;
        // LineasInforme runs the case and returns the lines of the report it produced. It also
        // fills mensaje, which is checked next.
        EXPECT_EQ(LineasInforme(c.f, &mensaje), c.lineas) << c.nombre;
        EXPECT_EQ(mensaje.startsWith(QStringLiteral("Error ")), c.conErrorMotor) << c.nombre << ": " << mensaje.toStdString();
    }
    // The reading past the end carries the engine's "no current row".
    QString mensaje;
    // The empty ListaSQL call runs first, as a call that reads no row. The checked message then
    // comes from reading position 0 on a cursor opened on the same empty set.
    LineasInforme([] { AccesoBD::ListaSQL(QStringLiteral("SELECT nom FROM ent WHERE 1 = 0")); clsCursor c; c.SQL = "SELECT nom FROM ent WHERE 1 = 0"; c.Abrir(); c.Campo(0); }, &mensaje);
    EXPECT_TRUE(mensaje.startsWith(QStringLiteral("Error 3021 ("))) << mensaje.toStdString();
    // None of the failing cases, including the duplicate key and the update with too few values,
    // left a row behind: ent still holds the three seeded rows.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ent")).aLargo(), 3);
}

TEST_F(Cursores, InsertSinFilasSegunSuForma)
{
    // Copying rows from a SELECT that finds none is accepted.
    EXPECT_EQ(AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO progr_copia SELECT * FROM progr WHERE codexp = ?"), {Variante("E9")}), 0);
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM progr_copia")).aLargo(), 0);
    // A statement with VALUES that adds nothing is reported.
    const QString sql = QStringLiteral("INSERT INTO progr_copia SELECT * FROM progr WHERE nomprogr = 'VALUES'");
    // This statement copies no rows, as the one above did. It is reported because the word VALUES
    // appears in its text, even though it sits inside a literal.
    EXPECT_EQ(LineasInforme([&] { AccesoBD::EjecutaSQL(sql); }), (QStringList{"QUERY - no capturado", sql}));
    clsQuery q;
    q.SQL = QStringLiteral("UPDATE progr SET total = total + 1 WHERE codexp = ?");
    q.Parametros << Variante("E1");
    EXPECT_EQ(q.Ejecutar(), 0);
    // Both E1 rows of progr are updated, and NumFilAfect reports that count after Ejecutar.
    EXPECT_EQ(q.NumFilAfect(), 2);
}

TEST_F(Cursores, SentenciasDeLasQueDependeElSistema)
{
    // INSERT ... SELECT * into a table whose columns are in another order goes by name.
    AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO progr_copia SELECT * FROM progr WHERE codexp = ?"), {Variante("E1")});
    // progr_copia's columns are reversed, yet nomprogr holds the names and total holds 10. The
    // copy therefore matched progr's columns by name.
    EXPECT_EQ(AccesoBD::ListaSQL(QStringLiteral("SELECT nomprogr FROM progr_copia ORDER BY codprogr")),
              (ListaVariantes{Variante("Primero"), Variante("Segundo")}));
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT total FROM progr_copia WHERE codprogr = '001'")).aDoble(), 10.0);

    // A lock row taken with a bracketed TOP 1 update touches one row only.
    for (int i = 0; i < 2; ++i)
        AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO bloqueos VALUES ('', ?, '001', '')"), {Variante("E1")});
    // The two lock rows are identical. Values bind in order: E1 fills the codexp placeholder in
    // the bracketed SELECT, and PC1 fills the SET placeholder.
    EXPECT_EQ(AccesoBD::EjecutaSQL(QStringLiteral("UPDATE [SELECT TOP 1 * FROM bloqueos WHERE maquina = '' AND codexp = ?]. AS b SET b.maquina = ?"),
                                   {Variante("E1"), Variante("PC1")}),
              0);
    // Exactly one of the two identical rows was taken: one maquina is still empty and the other
    // reads PC1.
    EXPECT_EQ(AccesoBD::ListaSQL(QStringLiteral("SELECT maquina FROM bloqueos ORDER BY maquina")), (ListaVariantes{Variante(""), Variante("PC1")}));

    // Keys joined with & and compared with IN.
    EXPECT_EQ(AccesoBD::ListaSQL(QStringLiteral("SELECT nomprogr FROM progr WHERE codexp & codprogr IN (SELECT codexp & codprogr FROM progr_copia) "
                                                "ORDER BY 1")),
              (ListaVariantes{Variante("Primero"), Variante("Segundo")}));
    // Text comparison ignores case.
    EXPECT_TRUE(AccesoBD::HayFilas(QStringLiteral("SELECT * FROM progr WHERE nomprogr = ?"), {Variante("PRIMERO")}));
}

TEST_F(Cursores, TiposCamposVeLoQueSuTransaccionCrea)
{
    // The CREATE below runs inside this transaction on the fixture connection, and the rollback
    // further down undoes it.
    cx_->BeginTrans();
    AccesoBD::EjecutaSQL(QStringLiteral("CREATE TABLE nueva (cod TEXT(3), obs MEMO, num INTEGER, imp DOUBLE, si YESNO)"));
    // The upper-case name still finds the table. Keys come back in declaration order, and values
    // are "T" for TEXT and MEMO and "" for INTEGER, DOUBLE and YESNO.
    Diccionario<QString> tipos = AccesoBD::TiposCampos(QStringLiteral("NUEVA"));
    EXPECT_EQ(tipos.claves(), (QStringList{"cod", "obs", "num", "imp", "si"}));
    EXPECT_EQ(tipos.valores(), (QList<QString>{"T", "T", "", "", ""}));
    cx_->RollbackTrans();
    // After the rollback the table no longer exists, and asking for its columns throws.
    EXPECT_THROW(AccesoBD::TiposCampos(QStringLiteral("nueva")), ErrorEjecucion);

    // With the connection closed, the file is opened on its own for the reading.
    gConexion->Cerrar();
    tipos = AccesoBD::TiposCampos(QStringLiteral("progr"));
    // In progr, codexp, codprogr and nomprogr are TEXT, and total is DOUBLE.
    EXPECT_EQ(tipos.valores(), (QList<QString>{"T", "T", "T", ""}));
}

// A cursor that only goes forward reads what the usual one reads (Null texts as "", Null
// numbers as Null, by name and by position); moving back is the caller's error and leaves it
// where it was.
TEST_F(Cursores, SoloAvanceLeeLoMismoYNoVuelveAtras)
{
    // Each column is read a different way: by name in another case, as a QString, by position 4
    // (importe), and as a Variante name. One pass therefore covers every lookup path. Z9 matches
    // nothing, so all three rows pass the filter.
    auto lee = [](bool soloAvance) {
        QList<ListaVariantes> filas;
        clsCursor c;
        c.SoloAvance = soloAvance;
        c.SQL = QStringLiteral("SELECT nif, nom, obs, tipo, importe, activa FROM ent WHERE nif <> ? ORDER BY nif");
        c.Parametros << Variante("Z9");
        c.Abrir();
        for (; !c.EOF_(); c.MoverSiguiente())
            filas << ListaVariantes{c.Campo("nif"), c.Campo("NOM"), c.Campo(QStringLiteral("obs")), c.Campo("tipo"),
                                    c.Campo(4), c.Campo(Variante("activa"))};
        c.Cerrar();
        return filas;
    };
    // The snapshot cursor's reading is the reference that the forward-only one must equal row for
    // row.
    const QList<ListaVariantes> foto = lee(false);
    ASSERT_EQ(foto.size(), 3);
    // C3 sorts last by nif and is the all-Null row.
    EXPECT_EQ(foto[2], (ListaVariantes{Variante("C3"), Variante(QString()), Variante(QString()), Variante::Nulo(), Variante::Nulo(),
                                       Variante::Nulo()}));
    EXPECT_EQ(lee(true), foto);

    clsCursor c;
    c.SoloAvance = true;
    // The rows come in the order E1/001, E1/002, E2/001. MoverPrimero on the first row is
    // accepted, and MoverSiguiente then reaches E1/002.
    c.SQL = QStringLiteral("SELECT codprogr FROM progr ORDER BY codexp, codprogr");
    c.Abrir();
    c.MoverPrimero();
    c.MoverSiguiente();
    // MoverUltimo and MoverPrimero are refused here along with the backward moves, each with error
    // number 3251.
    for (const auto& mueve : std::initializer_list<std::function<void()>>{[&] { c.MoverAnterior(); }, [&] { c.MoverUltimo(); },
                                                                          [&] { c.MoverPrimero(); }, [&] { c.Mover(-1); }}) {
        try {
            mueve();
            ADD_FAILURE() << "moved back";
        } catch (const ErrorEjecucion& e) {
            EXPECT_EQ(e.numero(), 3251);
        }
    }
    // None of the refused moves changed the position, so the cursor still reads E1/002.
    EXPECT_EQ(c.Campo("codprogr"), Variante("002"));
    // A forward relative move of 1 is allowed and reaches E2's 001.
    c.Mover(1);
    EXPECT_EQ(c.Campo("codprogr"), Variante("001"));
    c.MoverSiguiente();
    EXPECT_TRUE(c.EOF_());
    EXPECT_THROW(c.MoverSiguiente(), ErrorEjecucion);   // past the end: the caller's error, as before
    c.Cerrar();
}

// A cursor finds again where the names asked of it are, for the rows it has open: another
// statement with the same names in another order, or another cursor open at the same time,
// reads its own columns; names that differ in case are one column; a buffer that now holds
// another name reads that other name.
TEST_F(Cursores, NombresDeCadaConjuntoDeFilas)
{
    // The E1 rows are copied, and then 002 is blanked so that reading it gives "" for the text and
    // Nulo for the number.
    AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO progr_copia SELECT * FROM progr WHERE codexp = ?"), {Variante("E1")});
    AccesoBD::EjecutaSQL(QStringLiteral("UPDATE progr_copia SET total = Null, nomprogr = Null WHERE codprogr = '002'"));
    for (const bool soloAvance : {false, true}) {
        SCOPED_TRACE(soloAvance ? "forward-only" : "snapshot");
        clsCursor c;
        c.SoloAvance = soloAvance;
        // Each column is read twice under names that differ only in case. Both reads must return
        // the same column.
        const auto fila = [](clsCursor& k) {
            return ListaVariantes{k.Campo("codprogr"), k.Campo("nomprogr"), k.Campo(QStringLiteral("total")), k.Campo("CODPROGR"),
                                  k.Campo(QStringLiteral("NomProgr"))};
        };
        c.SQL = QStringLiteral("SELECT * FROM progr WHERE codexp = ? ORDER BY codprogr");
        c.Parametros << Variante("E1");
        c.Abrir();
        EXPECT_EQ(fila(c), (ListaVariantes{Variante("001"), Variante("Primero"), Variante(10.0), Variante("001"), Variante("Primero")}));
        c.Cerrar();
        // progr_copia has the same columns the other way round.
        c.SQL = QStringLiteral("SELECT * FROM progr_copia WHERE codexp = ? ORDER BY codprogr DESC");
        c.Abrir();
        // d is opened while c is still open, on a statement whose columns come in the other order.
        clsCursor d;
        d.SoloAvance = soloAvance;
        d.SQL = QStringLiteral("SELECT * FROM progr WHERE codexp = ? ORDER BY codprogr");
        d.Parametros << Variante("E1");
        d.Abrir();
        // The DESC order puts 002 first, the row blanked above.
        EXPECT_EQ(fila(c), (ListaVariantes{Variante("002"), Variante(QString()), Variante::Nulo(), Variante("002"), Variante(QString())}));
        EXPECT_EQ(fila(d), (ListaVariantes{Variante("001"), Variante("Primero"), Variante(10.0), Variante("001"), Variante("Primero")}));
        c.MoverSiguiente();
        d.MoverSiguiente();
        EXPECT_EQ(fila(c), (ListaVariantes{Variante("001"), Variante("Primero"), Variante(10.0), Variante("001"), Variante("Primero")}));
        EXPECT_EQ(fila(d), (ListaVariantes{Variante("002"), Variante("Segundo"), Variante(10.0), Variante("002"), Variante("Segundo")}));

        // The same buffer is reused with new contents, and each call must read the name the buffer
        // holds at that moment.
        char nombre[16];
        std::strcpy(nombre, "codprogr");
        EXPECT_EQ(c.Campo(nombre), Variante("001"));
        std::strcpy(nombre, "codexp");
        EXPECT_EQ(c.Campo(nombre), Variante("E1"));
        std::strcpy(nombre, "codex");
        // "codex" is only the start of codexp, so it is no column. The report carries c.SQL with
        // E1 already spliced in.
        EXPECT_EQ(LineasInforme([&] { c.Campo(nombre); }), (QStringList{"[clsCursor.Campo]", "No existe el campo codex", "SQL: " + c.SQL}));
        QString texto = QStringLiteral("total");
        EXPECT_EQ(c.Campo(texto), Variante(10.0));
        // The string is changed in place to "Total". It still names the same column, because
        // lookups ignore case.
        texto[0] = u'T';
        EXPECT_EQ(c.Campo(texto), Variante(10.0));
        texto = QStringLiteral("nomprogr");
        EXPECT_EQ(c.Campo(texto), Variante("Primero"));
        c.Cerrar();
        d.Cerrar();
    }
}

// A page that cannot be read met by a forward cursor's move goes on as the same failure met
// opening a cursor: inside a protected zone the condition, untold, which the code that opened the
// zone tells once; outside a report.
TEST_F(Cursores, SoloAvanceConUnaPaginaDanadaAMitad)
{
    sqlite3* h = cx_->ConexDB()->Handle();
    ASSERT_EQ(sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    // The 3000 rows have total 1, codprogr k % 1000 and a 100-letter name. They are written in one
    // transaction, so the file grows well beyond its first pages.
    for (int k = 0; k < 3000; ++k) {
        const QByteArray sql = "INSERT INTO progr VALUES ('E3', '" + QByteArray::number(k % 1000) + "', '"
                               + QByteArray(100, char('a' + k % 26)) + "', 1)";
        ASSERT_EQ(sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ASSERT_EQ(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    // Few pages kept by the connection: the damaged ones are read from the file.
    ASSERT_EQ(sqlite3_exec(h, "PRAGMA cache_size = 4", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        QFile f(ent_.RutaBD());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // 4096 bytes are overwritten from 8192 bytes before the end of the file. For example, in a
        // file of N bytes, bytes N-8192 to N-4097 are overwritten. The block closes the QFile
        // before the cursor reads.
        f.seek(f.size() - 8192);
        f.write(QByteArray(4096, 'X'));
    }
    // Only the 3000 added rows have total 1; the seeded rows have 10.
    const QString sql = QStringLiteral("SELECT nomprogr FROM progr WHERE total = 1");
    // The count goes through a pointer, so the caller still sees how many rows were read before
    // the failure threw.
    auto recorre = [&](int* leidas) {
        clsCursor c;
        c.SoloAvance = true;
        c.SQL = sql;
        c.Abrir();
        for (; !c.EOF_(); c.MoverSiguiente())
            ++*leidas;
    };
    int leidas = 0;
    {
        ErroresBD::ZonaProtegida zona;
        Mensajes::GuionPrueba guion;
        // Inside the zone, the move throws the condition and no message is shown.
        EXPECT_THROW(recorre(&leidas), ErroresBD::CondicionBD);
        EXPECT_TRUE(guion->textos().isEmpty());
    }
    {
        Mensajes::GuionPrueba guion;
        int otra = 0;
        // With no zone around it, Protege returns the given false and shows exactly one message,
        // for the damaged database.
        EXPECT_FALSE(ErroresBD::Protege([&] { recorre(&otra); return true; }, false));
        ASSERT_EQ(guion->textos().size(), 1);
        EXPECT_EQ(guion->textos()[0], ErroresBD::Mensaje(ErroresBD::Condicion::Danada));
    }
    EXPECT_GT(leidas, 0);   // the failure came after some rows, from a move
    EXPECT_LT(leidas, 3000);
    QString mensaje;
    int otra = 0;
    // Outside any zone the failure becomes a report, and its first line is clsCursor.Abrir even
    // though the failure happened during a move.
    EXPECT_EQ(LineasInforme([&] { recorre(&otra); }, &mensaje), (QStringList{QStringLiteral("clsCursor.Abrir"), sql}));
    EXPECT_TRUE(mensaje.startsWith(QStringLiteral("Error 3049 ("))) << mensaje.toStdString();
}
