/*
 * Builds a new database from a Jet-dialect schema text and TAB-separated data files, and writes
 * the settings file that points at it. SentenciasDDL splits the schema into statements and
 * LeeDatos reads each data file into a DatosTabla. CreaBaseDatos creates the file under a
 * temporary name and, in one transaction, runs the statements, inserts the rows through one
 * prepared statement per table and adds the key indexes that IndicesClavesQueFaltan finds missing;
 * it then limits the file to its owner and renames it into place. EscribeIni follows the same
 * temporary-name pattern, and CreaCarpetaPrograma chains both with an optional copy of sent.dat.
 * Failures throw ErrorEjecucion through Falla, and a failed build deletes its temporary file.
 */
#include "ConstructorBD.h"

#include "data/jet/LexicoJet.h"
#include "data/motor/GuardaTransaccion.h"
#include "data/motor/Motor.h"
#include "data/motor/Sentencia.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <filesystem>
#include <functional>
#include <memory>

namespace ConstructorBD {

namespace {

// Failures of the builder itself: reading its files or checking their contents.
constexpr int ErrorDatos = 3000;

// All of the builder's own failures go through here, so a caller catches a single ErrorEjecucion
// with code ErrorDatos.
[[noreturn]] void Falla(const QString& descripcion)
{
    throw ErrorEjecucion(ErrorDatos, descripcion);
}

QString LeeTexto(const QString& sRuta)
{
    QFile f(sRuta);
    if (!f.open(QIODevice::ReadOnly))
        Falla(QStringLiteral("No se puede leer el fichero %1: %2").arg(sRuta, f.errorString()));
    // The whole file is decoded as UTF-8. A leading byte-order mark is kept here; only LeeDatos
    // removes it.
    return QString::fromUtf8(f.readAll());
}

// Quotes a name as an SQLite identifier by doubling any inner quote: a"b becomes "a""b".
QString IdSQLite(const QString& nombre)
{
    QString r = nombre;
    r.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

// A prepared statement owned for the length of one table's rows.
struct Preparada {
    // The destructor finalizes the statement, so it is released even when Enlaza or the step
    // throws midway through a table. Finalizing a null statement does nothing.
    sqlite3_stmt* st = nullptr;
    ~Preparada() { sqlite3_finalize(st); }
};

[[noreturn]] void FallaSQLite(sqlite3* db, const QString& contexto)
{
    // sqlite3_errmsg reports the connection's latest failure, so this must be called right after
    // the call that failed.
    Falla(contexto + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db)));
}

// Binds one field of a data file as the value its column holds: the text as it stands in
// text and memo columns; a number, a boolean (-1/0) or Null in the others.
void Enlaza(sqlite3* db, sqlite3_stmt* st, int i, const Motor::DefCampo& campo, const QString& valor,
            const QString& donde)
{
    int rc = SQLITE_OK;
    switch (campo.tipo) {
    case Motor::dbText:
    case Motor::dbMemo:
    case Motor::dbChar: {
        // The limit counts UTF-16 units, memo columns are exempt and a size of 0 means no limit.
        // With tam 5, "ABCDEF" (6 units) fails.
        if (campo.tam > 0 && campo.tipo != Motor::dbMemo && valor.size() > campo.tam)
            Falla(QStringLiteral("%1: el valor \"%2\" no cabe en la columna %3 (%4 caracteres)")
                      .arg(donde, valor, campo.nombre)
                      .arg(campo.tam));
        const QByteArray b = valor.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b is destroyed
        // when this block ends.
        rc = sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        // An empty field in a non-text column becomes Null. In text columns an empty field stays
        // an empty text.
        if (valor.isEmpty()) {
            rc = sqlite3_bind_null(st, i);
            break;
        }
        bool ok = false;
        if (campo.tipo == Motor::dbBoolean) {
            const QString v = valor.toLower();
            // The test runs on the lowered text, so "TRUE" and "Verdadero" count as true. True is
            // stored as -1.
            const bool verdadero = v == u"-1" || v == u"1" || v == u"true" || v == u"verdadero";
            ok = verdadero || v == u"0" || v == u"false" || v == u"falso";
            if (ok)
                rc = sqlite3_bind_int(st, i, verdadero ? -1 : 0);
        } else if (campo.tipo == Motor::dbInteger || campo.tipo == Motor::dbLong) {
            const qlonglong n = valor.toLongLong(&ok);
            // dbInteger is checked against the 16-bit range: "40000" fails and "-32768" passes.
            // dbLong is limited only by what toLongLong reads.
            if (ok && campo.tipo == Motor::dbInteger && (n < -32768 || n > 32767))
                ok = false;
            if (ok)
                rc = sqlite3_bind_int64(st, i, n);
        } else {
            const double d = valor.toDouble(&ok);   // C locale: a point as decimal separator
            if (ok)
                rc = sqlite3_bind_double(st, i, d);
        }
        if (!ok)
            Falla(QStringLiteral("%1: el valor \"%2\" no es válido para la columna %3")
                      .arg(donde, valor, campo.nombre));
    }
    }
    if (rc != SQLITE_OK)
        FallaSQLite(db, donde);
}

// Inserts the rows of one data file into its table with one prepared statement.
void InsertaFilas(Motor::BaseDatos& bd, const DatosTabla& datos, const QString& sRuta)
{
    // Column names match case-insensitively. If two definitions match, the later one wins because
    // the loop does not stop at the first.
    if (!bd.ExisteTabla(datos.tabla))
        Falla(QStringLiteral("%1: el esquema no tiene la tabla %2").arg(sRuta, datos.tabla));
    const Motor::DefTabla def = bd.TableDef(datos.tabla);
    QList<Motor::DefCampo> campos;
    QStringList ids;
    for (const QString& col : datos.columnas) {
        const Motor::DefCampo* encontrado = nullptr;
        for (const Motor::DefCampo& c : def.campos)
            if (c.nombre.compare(col, Qt::CaseInsensitive) == 0)
                encontrado = &c;
        if (!encontrado)
            Falla(QStringLiteral("%1: la tabla %2 no tiene la columna %3").arg(sRuta, def.nombre, col));
        campos.append(*encontrado);
        // The statement uses the schema's spelling of each name, not the data file's.
        ids.append(IdSQLite(encontrado->nombre));
    }

    sqlite3* db = bd.Handle();
    QStringList marcas;
    for (qsizetype i = 0; i < ids.size(); ++i)
        marcas.append(QStringLiteral("?"));
    // For table LOC with columns CODPROV and CODLOC this gives INSERT INTO "LOC" ("CODPROV",
    // "CODLOC") VALUES (?, ?).
    const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(IdSQLite(def.nombre), ids.join(QStringLiteral(", ")),
                                    marcas.join(QStringLiteral(", ")))
                               .toUtf8();
    Preparada p;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &p.st, nullptr) != SQLITE_OK)
        FallaSQLite(db, sRuta);
    for (qsizetype f = 0; f < datos.filas.size(); ++f) {
        const QString donde = QStringLiteral("%1, línea %2").arg(sRuta).arg(f + 2);
        const QStringList& fila = datos.filas[f];
        // LeeDatos guarantees that each row has as many fields as there are columns, so campos[i]
        // is always in range.
        for (qsizetype i = 0; i < fila.size(); ++i)
            Enlaza(db, p.st, int(i + 1), campos[i], fila[i], donde);
        if (sqlite3_step(p.st) != SQLITE_DONE)
            FallaSQLite(db, donde);
        // The statement is reset and every binding set back to Null before the next row, so no
        // value carries over from one row to the next.
        sqlite3_reset(p.st);
        sqlite3_clear_bindings(p.st);
    }
}

void BorraFichero(const QString& sRuta)
{
    std::error_code ec;
    // The error_code overload turns a missing file into a silent no-op instead of an exception.
    std::filesystem::remove(std::filesystem::path(sRuta.toStdString()), ec);
}

// The engine keeps a companion lock file beside each database it opens.
void BorraConBloqueo(const QString& sRuta)
{
    BorraFichero(sRuta);
    BorraFichero(sRuta + QStringLiteral(".lck"));
}

void SoloPropietario(const QString& sRuta)
{
    // Read and write for the owner, nothing for anyone else.
    QFile::setPermissions(sRuta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

// Example: "CREATE TABLE A (X TEXT); -- c\nCREATE TABLE B (Y TEXT);" gives two statements. A
// trailing ";" yields no empty third statement, because termina drops blank text.
QStringList SentenciasDDL(const QString& sTexto)
{
    using TraductorJet::TipoToken;
    QStringList r;
    QString actual;
    auto termina = [&] {
        if (!actual.trimmed().isEmpty())
            r.append(actual.trimmed());
        actual.clear();
    };
    // Read by the Jet tokenizer: a ";" inside a literal or a bracketed name ends nothing; a
    // "--" comment goes, the line end after it stays.
    TraductorJet::Explorador e(sTexto);
    for (TraductorJet::Pieza p = e.Siguiente(); p.tipo != TipoToken::Fin; p = e.Siguiente()) {
        const QStringView t = QStringView(sTexto).mid(p.inicio, p.fin - p.inicio);
        // A Comentario token that does not start with "--" is kept in the statement text.
        if (p.tipo == TipoToken::Comentario && t.startsWith(u"--"))
            continue;
        if (p.tipo == TipoToken::Simbolo && t == u';')
            termina();
        else
            actual += t;
    }
    // Catches a last statement that has no closing ";".
    termina();
    return r;
}

DatosTabla LeeDatos(const QString& sRuta)
{
    DatosTabla d;
    // The table is the file name up to its last suffix, upper-cased: "loc.tsv" gives LOC and
    // "a.b.tsv" gives A.B.
    d.tabla = QFileInfo(sRuta).completeBaseName().toUpper();
    QString texto = LeeTexto(sRuta);
    // The byte-order mark is dropped so that it does not become part of the first column's name.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    const QStringList lineas = texto.split(u'\n');
    for (qsizetype n = 0; n < lineas.size(); ++n) {
        QString linea = lineas[n];
        if (linea.endsWith(u'\r'))
            linea.chop(1);
        // Only the empty text after a final line end is skipped. An empty line elsewhere splits
        // into one empty field: with a one-column header it is a row holding an empty value,
        // otherwise it fails the field count.
        if (linea.isEmpty()) {
            if (n == lineas.size() - 1)
                break;                      // the end of the last line
            if (n == 0)
                Falla(QStringLiteral("%1: falta la línea de nombres de columna").arg(sRuta));
        }
        const QStringList campos = linea.split(u'\t');
        if (n == 0) {
            d.columnas = campos;
            continue;
        }
        // n counts from 0, so n + 1 is the line's number in the file.
        if (campos.size() != d.columnas.size())
            Falla(QStringLiteral("%1, línea %2: tiene %3 campos y la cabecera %4")
                      .arg(sRuta)
                      .arg(n + 1)
                      .arg(campos.size())
                      .arg(d.columnas.size()));
        d.filas.append(campos);
    }
    // An empty file reaches this point: its only line is both the first and the last, so the loop
    // stops before reading any header.
    if (d.columnas.isEmpty())
        Falla(QStringLiteral("%1: falta la línea de nombres de columna").arg(sRuta));
    return d;
}


// Moves a file written under a temporary name into place whole; the temporary file goes
// when the move fails.
static void MueveAlDestino(const QString& temporal, const QString& destino)
{
    // The rename replaces any existing destination in one step. On failure the temporary file is
    // removed before throwing.
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(temporal.toStdString()),
                            std::filesystem::path(destino.toStdString()), ec);
    if (ec) {
        BorraFichero(temporal);
        Falla(QStringLiteral("No se puede escribir %1: %2").arg(destino, QString::fromStdString(ec.message())));
    }
}

QStringList IndicesClavesQueFaltan(Motor::BaseDatos& db)
{
    // Asked at every start: the indexes, the tables and their key columns come from the stored
    // schema, without loading any table's definition.
    const auto lee = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& fila) {
        sqlite3_stmt* st = nullptr;
        // If the prepare fails, rc is not SQLITE_DONE and the lambda throws. Finalizing the
        // still-null statement is harmless.
        int rc = sqlite3_prepare_v2(db.Handle(), sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                fila(st);
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw Motor::Interno::ErrorSQLite(db.Handle(), rc);
    };
    const auto texto = [](sqlite3_stmt* st, int i) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
    };
    QSet<QString> hay;
    // Index names are stored upper-cased, and pide upper-cases the name it checks, so the
    // comparison ignores case.
    lee("SELECT upper(name) FROM sqlite_master WHERE type='index'", [&](sqlite3_stmt* st) { hay.insert(texto(st, 0)); });
    // Every user table (the engine's own and SQLite's left out), in the order SQLite lists them,
    // with which of the key columns it has (asked of the schema SQLite keeps in memory).
    struct Tabla {
        QString nombre;
        bool codExp = false, codProgr = false, codProy = false;
    };
    QStringList nombres;
    lee("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid", [&](sqlite3_stmt* st) {
        const QString n = texto(st, 0);
        // Tables whose names start with "sqlite_" or "MSys" are left out, whatever their case.
        if (!n.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) && !n.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
            nombres << n;
    });
    QList<Tabla> tablas;
    for (const QString& n : nombres) {
        const QByteArray t = n.toUtf8();
        const auto tiene = [&](const char* columna) {
            // SQLITE_OK means the column exists in that table of the main database.
            return sqlite3_table_column_metadata(db.Handle(), "main", t.constData(), columna, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr)
                   == SQLITE_OK;
        };
        tablas.append({n, tiene("CODEXP"), tiene("CODPROGR"), tiene("CODPROY")});
    }

    QStringList r;
    const auto pide = [&](const QString& nombre, const QString& tabla, const QStringList& columnas) {
        if (!hay.contains(nombre.toUpper()))
            r << QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(nombre, tabla, columnas.join(QStringLiteral(", ")));
    };
    // The key columns in their order, as far as the table has them: CODEXP, then CODPROGR, then
    // CODPROY.
    for (const Tabla& t : tablas) {
        QStringList columnas;
        // Each column counts only if the columns before it are present. A table with CODEXP and
        // CODPROY but no CODPROGR gets an index on CODEXP alone, and a table without CODEXP gets
        // none.
        if (t.codExp) {
            columnas << QStringLiteral("CODEXP");
            if (t.codProgr) {
                columnas << QStringLiteral("CODPROGR");
                if (t.codProy)
                    columnas << QStringLiteral("CODPROY");
            }
        }
        if (!columnas.isEmpty())
            pide(QStringLiteral("IX_") + t.nombre.toUpper(), t.nombre, columnas);
    }
    const struct {
        const char* tabla;
        const char* columnas;
    } otros[] = {{"ENT", "NIF"}, {"EXP", "NIFENT"}, {"JUNTA", "NIFENT"}, {"LOC", "CODPROV,CODLOC"}};
    for (const auto& o : otros) {
        const QString tabla = QString::fromLatin1(o.tabla);
        const bool existe = std::any_of(tablas.begin(), tablas.end(),
                                        [&](const Tabla& t) { return t.nombre.compare(tabla, Qt::CaseInsensitive) == 0; });
        if (existe)
            pide(QStringLiteral("IX_%1_%2").arg(tabla, tabla == QLatin1String("LOC") ? QStringLiteral("PROV") : QStringLiteral("NIF")),
                 tabla, QString::fromLatin1(o.columnas).split(QLatin1Char(',')));
    }
    return r;
}

int CreaIndicesClaves(Motor::BaseDatos& db)
{
    const QStringList sentencias = IndicesClavesQueFaltan(db);
    for (const QString& s : sentencias)
        db.Execute(s);
    // Counts the statements run. A failing Execute throws, so no count comes back after a partial
    // run.
    return int(sentencias.size());
}

void CreaBaseDatos(const QString& sRutaDestino, const QString& sClave, const QString& sDirRecursos)
{
    const QDir recursos(sDirRecursos);
    const QString rutaEsquema = recursos.filePath(QStringLiteral("esquema.sql"));
    // The schema and every data file are read and checked before anything is created, so bad
    // resources fail without touching the destination.
    const QStringList ddl = SentenciasDDL(LeeTexto(rutaEsquema));
    if (ddl.isEmpty())
        Falla(QStringLiteral("%1 no tiene sentencias").arg(rutaEsquema));

    const QDir dirDatos(recursos.filePath(QStringLiteral("datos")));
    // Files are taken in name order, and their rows are inserted in that order.
    const QStringList ficheros = dirDatos.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    if (ficheros.isEmpty())
        Falla(QStringLiteral("No hay datos base en %1").arg(dirDatos.path()));
    QList<DatosTabla> datos;
    for (const QString& f : ficheros)
        datos.append(LeeDatos(dirDatos.filePath(f)));

    const QString destino = QFileInfo(sRutaDestino).absoluteFilePath();
    QDir().mkpath(QFileInfo(destino).absolutePath());
    const QString temporal = destino + QStringLiteral(".nueva");
    // Clears any temporary file and lock file that an earlier failed build left behind.
    BorraConBloqueo(temporal);

    std::unique_ptr<Motor::BaseDatos> bd;
    try {
        bd = Motor::BaseDatos::Crear(temporal, sClave);
        // Tables and rows in one transaction: a new file is written once.
        {
            Motor::Transaccion t;
            for (const QString& s : ddl) {
                try {
                    bd->Execute(s);
                } catch (const ErrorEjecucion& e) {
                    // Rethrows a failing statement with the schema path and the statement's text
                    // added.
                    Falla(QStringLiteral("%1: %2\n%3").arg(rutaEsquema, e.descripcion(), s));
                }
            }
            for (qsizetype i = 0; i < datos.size(); ++i)
                InsertaFilas(*bd, datos[i], dirDatos.filePath(ficheros[i]));
            CreaIndicesClaves(*bd);
            if (!t.Confirma())
                Falla(QStringLiteral("%1: la transacción de la base nueva ya no estaba abierta").arg(temporal));
        }
        // The database is closed before its lock file is removed and it is moved into place.
        bd->Close();
        bd.reset();
    } catch (...) {
        if (bd)
            bd->Close();
        bd.reset();
        BorraConBloqueo(temporal);
        throw;
    }
    BorraFichero(temporal + QStringLiteral(".lck"));

    // Permissions are narrowed before the rename, so the file never sits at the destination open
    // to others.
    SoloPropietario(temporal);
    MueveAlDestino(temporal, destino);
}

void EscribeIni(const QString& sRutaIni, const QString& sRutaBD, const QString& sClave)
{
    QByteArray texto;
    // The result is "[ConexOmision]", "Nombre=ConexQUELMIRA", a blank line, "[ConexQUELMIRA]",
    // "MDB=<absolute path>", "Audit=0" and "PWD=<key>".
    texto += "[ConexOmision]\n";
    texto += "Nombre=ConexQUELMIRA\n";
    texto += "\n";
    texto += "[ConexQUELMIRA]\n";
    texto += "MDB=" + QFileInfo(sRutaBD).absoluteFilePath().toUtf8() + "\n";
    texto += "Audit=0\n";
    texto += "PWD=" + sClave.toUtf8() + "\n";

    // Written under a temporary name, created private before the password goes into it,
    // and moved into place whole.
    const QString destino = QFileInfo(sRutaIni).absoluteFilePath();
    const QString temporal = destino + QStringLiteral(".nuevo");
    BorraFichero(temporal);
    QFile f(temporal);
    // NewOnly fails if the file already exists, which is why it was deleted just above. The
    // owner-only permissions are applied at creation, before the key is written.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || f.write(texto) != texto.size() || !f.flush()) {
        // The error text is read before close, which could change it.
        const QString error = f.errorString();
        f.close();
        BorraFichero(temporal);
        Falla(QStringLiteral("No se puede escribir %1: %2").arg(sRutaIni, error));
    }
    f.close();
    MueveAlDestino(temporal, destino);
}

void CreaCarpetaPrograma(const QString& sDir, const QString& sClave, const QString& sDirRecursos,
                         const QString& sRutaSentDat)
{
    const QDir dir(sDir);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(dir.absolutePath()))
        Falla(QStringLiteral("No se puede crear la carpeta %1").arg(sDir));
    const QString rutaBD = dir.absoluteFilePath(NombreBD());
    CreaBaseDatos(rutaBD, sClave, sDirRecursos);
    EscribeIni(dir.absoluteFilePath(NombreIni()), rutaBD, sClave);
    if (!sRutaSentDat.isEmpty() && QFileInfo::exists(sRutaSentDat)) {
        const QString destino = dir.absoluteFilePath(QStringLiteral("sent.dat"));
        // QFile::copy does not overwrite an existing file, so any old sent.dat is removed first.
        QFile::remove(destino);
        if (!QFile::copy(sRutaSentDat, destino))
            Falla(QStringLiteral("No se puede copiar %1 en %2").arg(sRutaSentDat, sDir));
    }
}

} // namespace ConstructorBD
