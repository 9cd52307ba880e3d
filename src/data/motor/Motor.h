#pragma once
// The database engine: our stand-in for the Jet engine reached through DAO, on SQLCipher.
// A password-protected file opened exclusive or shared, the default workspace's nested
// transactions, statements in the Jet dialect (translated by TraductorJet), scrollable
// result sets, and table definitions with the Jet type codes.
//
// Every failure throws ErrorEjecucion with a number and a description; 3265 is "item not
// found in this collection" (a missing table or column). The others: 3024 file not found;
// 3051 file that cannot be opened (the description says why: in use, wrong password, not a
// database); 3204 database already exists; 3010 table exists; 3191 column defined twice;
// 3280 column in an index; 3388 default value that is not a constant; 3021 no current row;
// 3167 row deleted; 3027 read-only (a result set that is not of one table, a system table);
// 3034 commit or rollback without a transaction; 3251 an operation a forward-only result set
// does not support; 3349 a number that its column (or any column)
// cannot hold; 3163 a text longer than its column; 3065 Execute of a query; 3219 OpenRecordset
// of an action; 3314 Null in a Required column; 3022 duplicate key; 3218 file busy for longer
// than the wait; 3420 closed object; 3000 any other statement SQLite refuses (its message in
// the description).
//
// Open modes are advisory locks (flock) on a companion file "<file>.lck", held while the
// database is open; every open takes its own lock, so two opens in one process conflict as
// two processes would. Statements that find the file busy wait up to 10 seconds.

#include "util/ErrorEjecucion.h"
#include "util/Variante.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUtf8StringView>

#include <memory>

struct sqlite3;

namespace Motor {

// Jet column type codes.
enum TipoCampo : int {
    dbBoolean = 1,
    dbInteger = 3,   // 16-bit integer
    dbLong = 4,      // 32-bit integer (AUTOINCREMENT columns are of this type)
    dbDouble = 7,
    dbText = 10,
    dbMemo = 12,
    dbChar = 18,     // fixed-length text
};

// A column definition (DAO Field of a TableDef).
struct DefCampo {
    QString nombre;
    int tipo = dbText;
    int tam = 0;                   // Size: declared width of text columns; 1, 2, 4, 8 for the others; 0 for memo
    bool requerido = false;        // Required
    bool permiteLongitudCero = false; // AllowZeroLength (texts and memos)
    QString valorPorOmision;       // DefaultValue as Jet writes it ("0", "\"\"", "False"...), "" for none
    bool autoIncremento = false;
};

// A table definition.
struct DefTabla {
    QString nombre;
    QList<DefCampo> campos;        // in table order
    QStringList clavePrimaria;     // columns of the primary key, if any
    QString nombreClave;           // name of the primary-key constraint ("" when unnamed)
};

// A column of a result set.
struct CampoRS {
    QString nombre;
    int tipo = dbText;             // Jet type code of the column (by its source column or its values)
};

// How a result set is opened (DAO's types). A snapshot reads every row when it is opened and
// then moves anywhere, counts and deletes rows. A forward-only set reads each row from the
// statement as it moves to it, converting a value only when it is asked for: nothing of the
// result is copied, but it only moves forward (MoveFirst on its first row is allowed), and
// MovePrevious, MoveLast, Move back, RecordCount and Delete throw 3251. While it is open it
// holds its statement and the file's read lock, so it is for readers that go through the rows
// at once; a failure met reading a row (busy, damaged file) is thrown by the move that reads
// it, as ErrorMotor with SQLite's code, and the set is then at its end. A computed column's
// type is that of its first value not Null read so far (a snapshot looks at every row).
enum TipoRecordset : int {
    dbOpenSnapshot = 4,
    dbOpenForwardOnly = 8,
};

// An open result set (DAO Recordset). Positioned on the first row when opened.
class Recordset {
public:
    virtual ~Recordset() = default;
    virtual bool EOF_() const = 0;
    virtual bool BOF_() const = 0;
    virtual void MoveFirst() = 0;
    virtual void MovePrevious() = 0;
    virtual void MoveNext() = 0;
    virtual void MoveLast() = 0;
    virtual void Move(int n) = 0;
    virtual int AbsolutePosition() const = 0;   // 0-based; -1 at BOF/EOF
    virtual int RecordCount() const = 0;
    virtual int NumCampos() const = 0;
    virtual CampoRS Campo(int i) const = 0;     // throws 3265 when out of range
    virtual int IndiceCampo(const QString& nombre) const = 0; // case-insensitive; -1 when missing
    virtual int IndiceCampo(QUtf8StringView nombre) const = 0;
    // Value of the current row: texts, doubles, 16/32-bit integers, booleans (-1/0), Null.
    // Throws 3021 when there is no current row, 3265 for an unknown column.
    virtual Variante Valor(int i) const = 0;
    virtual Variante Valor(const QString& nombre) const = 0;
    // The named column's value in the current row, and its position in *indice; with no such
    // column, *indice is -1 and nothing is read. Throws as Valor(int).
    virtual Variante ValorNombrado(const QString& nombre, int* indice) const = 0;
    virtual Variante ValorNombrado(QUtf8StringView nombre, int* indice) const = 0;
    // When the current row's value of column i is a text, its UTF-8 bytes, as stored, in
    // *texto (valid until the set moves or closes) and true; false for Null, numbers and
    // booleans (read those with Valor). Throws as Valor(int).
    virtual bool TextoUtf8(int i, QByteArrayView* texto) const = 0;
    // Deletes the current row from its table (single-table result sets); the position stays
    // on the deleted row until the next move.
    virtual void Delete() = 0;
    virtual void Close() = 0;
};

// An open database file (DAO Database).
class BaseDatos {
public:
    virtual ~BaseDatos() = default;

    // Opens a database file with its password. Exclusive fails while any other process has the
    // file open; shared fails while another process holds it exclusively. A missing file, a file
    // that is not a database and a wrong password fail too.
    static std::unique_ptr<BaseDatos> Abrir(const QString& ruta, bool exclusiva, const QString& clave);
    // Creates a new, empty database file protected by the password (fails if the file exists)
    // and returns it open in shared mode.
    static std::unique_ptr<BaseDatos> Crear(const QString& ruta, const QString& clave);

    virtual QString Ruta() const = 0;
    virtual bool Exclusiva() const = 0;
    virtual void Close() = 0;

    // Runs an action or DDL statement in the Jet dialect; returns the rows affected.
    virtual int Execute(const QString& sqlJet) = 0;
    // Opens a result set on a query in the Jet dialect.
    virtual std::unique_ptr<Recordset> OpenRecordset(const QString& sqlJet) = 0;
    // The same with values for the "?" of the statement, in order, bound as SQLite
    // parameters: Null, texts, booleans (-1 / 0), integers and finite doubles (an infinite
    // or NaN double is refused with 3349); Empty has no value to bind (3000). Values written
    // into the statement are bound too, so that statements that differ only in their values
    // are translated and compiled once. DDL takes no values.
    virtual int Execute(const QString& sqlJet, const QList<Variante>& parametros) = 0;
    virtual std::unique_ptr<Recordset> OpenRecordset(const QString& sqlJet, const QList<Variante>& parametros) = 0;
    // The same, of the type given (the others open snapshots).
    virtual std::unique_ptr<Recordset> OpenRecordset(const QString& sqlJet, const QList<Variante>& parametros,
                                                     TipoRecordset tipo) = 0;

    // Table definitions: every table, in creation order; names beginning "MSys" are the
    // engine's own and are included only when asked.
    virtual QList<DefTabla> TableDefs(bool incluirSistema = false) = 0;
    virtual DefTabla TableDef(const QString& tabla) = 0;          // throws 3265 when missing
    virtual bool ExisteTabla(const QString& tabla) = 0;            // case-insensitive
    // Creates a table from its definition (TableDefs.Append); 3010 when it exists.
    virtual void AppendTableDef(const DefTabla& def) = 0;
    // Drops a table with its rows and indexes (TableDefs.Delete); 3265 when missing.
    virtual void DeleteTableDef(const QString& tabla) = 0;
    // Field operations on a table definition. Columns are dropped, renamed or changed by
    // rebuilding the table, keeping its rows and their order.
    virtual void AppendField(const QString& tabla, const DefCampo& campo) = 0;
    virtual void DeleteField(const QString& tabla, const QString& campo) = 0;
    virtual void RenameField(const QString& tabla, const QString& campo, const QString& nuevoNombre) = 0;
    // Changes Required, AllowZeroLength and DefaultValue of a column.
    virtual void AlterField(const QString& tabla, const QString& campo, const DefCampo& nueva) = 0;

    // The underlying SQLCipher handle (benchmarks and the engine's own tests).
    virtual sqlite3* Handle() = 0;
};

// Whether SQLite's own check finds the open file sound: PRAGMA quick_check, or the slower
// integrity_check when completa. False also when the check cannot run (a page it cannot read).
bool CompruebaIntegridad(sqlite3* db, bool completa = false);

// The default workspace (DBEngine.Workspaces(0)): nested transactions over every open
// database of the process. Rollback undoes the innermost level only.
namespace Workspace {
void BeginTrans();
void CommitTrans();
void Rollback();
int Nivel();
}

} // namespace Motor
