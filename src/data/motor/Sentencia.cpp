/*
 * Turns SQLite failures into the engine's numbered errors, and wraps statement preparation and
 * stepping. Sentencia's constructor, Paso and EjecutaDirecto all throw through ErrorSQLite.
 * IndicesPorNombre keeps one cache per statement: Para replaces it when the column list differs,
 * and Indice fills it through Nuevo on a miss.
 */
#include "Sentencia.h"

namespace Motor::Interno {

namespace {

// The engine's number and words for SQLite's failures by their primary code.
struct Traduccion {
    int codigo;
    int numero;
    const char* texto;
};
constexpr Traduccion traducciones[] = {
    {SQLITE_BUSY, Num::Bloqueado, "No se pudo actualizar; la base de datos está bloqueada por otro usuario"},
    {SQLITE_LOCKED, Num::Bloqueado, "No se pudo actualizar; la base de datos está bloqueada por otro usuario"},
    {SQLITE_READONLY, Num::SoloLectura, "No se puede actualizar; la base de datos es de solo lectura"},
    {SQLITE_IOERR, Num::ErrorDisco, "Error de disco o de red"},
    {SQLITE_FULL, Num::ErrorDisco, "Error de disco o de red"},
    {SQLITE_CANTOPEN, Num::ErrorDisco, "Error de disco o de red"},
    {SQLITE_NOTADB, Num::FormatoNoReconocido, "Formato de base de datos no reconocido"},
    // A connection reads only with the right key: a page it cannot read is damaged.
    {SQLITE_CORRUPT, Num::BaseDatosDanada, "La base de datos está dañada"},
};

} // namespace

ErrorMotor ErrorSQLite(sqlite3* db, int rc, const QString& contexto)
{
    // Without a connection there is no extended code to ask for, so rc is compared against the
    // extended constants and the message comes from sqlite3_errstr.
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (!contexto.isEmpty())
        msg += QStringLiteral(" [") + contexto + QLatin1Char(']');

    int numero = Num::Generico;
    QString texto = QStringLiteral("Error en la sentencia SQL");
    // rc may be an extended code whose low byte is the primary code, so SQLITE_CONSTRAINT_UNIQUE
    // also lands here.
    if ((rc & 0xff) == SQLITE_CONSTRAINT) {
        if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY) {
            numero = Num::ClaveDuplicada;
            texto = QStringLiteral("No se realizaron los cambios porque crearían valores duplicados en el índice o la clave principal");
        } else if (ext == SQLITE_CONSTRAINT_TRIGGER || ext == SQLITE_CONSTRAINT_NOTNULL) {
            // The triggers raise their own message, which is the description; those of the
            // type checks carry their number in front ("3163|...").
            const int barra = int(msg.indexOf(QLatin1Char('|')));
            bool ok = false;
            // Only exactly four characters before the first bar are read as a number: "3163|text"
            // gives 3163 and "text". With no bar, a bar elsewhere or four non-digits, the whole
            // message becomes a CampoRequerido error.
            const int n = barra == 4 ? msg.left(4).toInt(&ok) : 0;
            if (ok)
                return ErrorMotor(n, msg.mid(barra + 1), ext);
            return ErrorMotor(Num::CampoRequerido, msg, ext);
        } else {
            texto = QStringLiteral("No se cumple una restricción de la tabla");
        }
    }
    // This also runs after the constraint branch, but SQLITE_CONSTRAINT has no entry, so its text
    // is kept. Each listed primary code appears once, so at most one entry replaces the generic
    // number and text.
    for (const Traduccion& t : traducciones) {
        if (t.codigo == (rc & 0xff)) {
            numero = t.numero;
            texto = QString::fromUtf8(t.texto);
        }
    }
    // The result reads "description: SQLite message [context]", with the bracket part only when a
    // context was given.
    return ErrorMotor(numero, texto + QStringLiteral(": ") + msg, ext);
}

Sentencia::Sentencia(sqlite3* db, const QString& sql, bool unaSola) : db_(db)
{
    const QByteArray u = sql.toUtf8();
    const char* resto = nullptr;
    // The length includes the terminating zero that QByteArray keeps after its data. resto is left
    // pointing just past the first statement, inside u, which lives until the constructor ends.
    const int rc = sqlite3_prepare_v2(db, u.constData(), int(u.size()) + 1, &st_, &resto);
    if (rc != SQLITE_OK) {
        st_ = nullptr;
        throw ErrorSQLite(db, rc);
    }
    // Preparation succeeds with no statement when the text holds only blanks or comments.
    if (!st_)
        throw ErrorEjecucion(Num::Generico, QStringLiteral("Error en la sentencia SQL: la sentencia está vacía"));
    // Any character other than a semicolon or a blank refuses the text, a trailing SQL comment
    // included. The statement is finalized here because the destructor does not run when a
    // constructor throws.
    if (unaSola && resto) {
        for (const char* p = resto; *p; ++p) {
            if (*p != ';' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
                sqlite3_finalize(st_);
                st_ = nullptr;
                throw ErrorEjecucion(Num::Generico,
                                     QStringLiteral("Error en la sentencia SQL: se encontraron caracteres después del final de la sentencia"));
            }
        }
    }
}

bool Sentencia::Paso()
{
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW)
        return true;
    // Resetting after the last row lets the statement be stepped again from the start; its
    // bindings stay.
    if (rc == SQLITE_DONE) {
        sqlite3_reset(st_);
        return false;
    }
    // The error is built before the reset so that it carries the code and message of the failed
    // step.
    const ErrorMotor e = ErrorSQLite(db_, rc);
    sqlite3_reset(st_);
    throw e;
}

namespace {

bool MismoNombre(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Names of the program's own code are plain ASCII: compared here letter by letter, and through
// Qt's folding only when a character is not.
bool MismoNombre(const QString& a, QLatin1StringView b)
{
    if (a.size() != b.size())
        return false;
    const QChar* pa = a.constData();
    const char* pb = b.data();
    for (qsizetype k = 0, n = b.size(); k < n; ++k) {
        const char16_t c1 = pa[k].unicode();
        const char16_t c2 = uchar(pb[k]);
        if (c1 == c2)
            continue;
        if (c1 >= 0x80 || c2 >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        // Only letters may differ, and only by bit 0x20. 'A' (0x41) and 'a' (0x61) both give 0x61
        // and match. '@' (0x40) and '`' (0x60) both give 0x60, which is below 'a', so they are
        // refused.
        if ((c1 | 0x20) != (c2 | 0x20) || (c1 | 0x20) < u'a' || (c1 | 0x20) > u'z')
            return false;
    }
    return true;
}

template <class Nombre> int PrimeraColumna(const QStringList& columnas, const Nombre& nombre)
{
    for (int i = 0; i < columnas.size(); ++i)
        if (MismoNombre(columnas[i], nombre))
            return i;
    return -1;
}

} // namespace

std::shared_ptr<IndicesPorNombre> IndicesPorNombre::Para(std::shared_ptr<IndicesPorNombre>& deLaSentencia,
                                                         const QStringList& columnas)
{
    // Other holders of the old instance keep it; only the statement's pointer is replaced.
    if (!deLaSentencia || deLaSentencia->columnas_ != columnas)
        deLaSentencia = std::make_shared<IndicesPorNombre>(columnas);
    return deLaSentencia;
}

int IndicesPorNombre::Nuevo(QUtf8StringView nombre)
{
    const char* p = reinterpret_cast<const char*>(nombre.data());
    const qsizetype n = nombre.size();
    bool ascii = true;
    for (qsizetype k = 0; k < n && ascii; ++k)
        ascii = uchar(p[k]) < 0x80;
    // Plain ASCII names are compared without converting them to QString; others are decoded from
    // UTF-8 first.
    const int i = ascii ? PrimeraColumna(columnas_, QLatin1StringView(p, n)) : PrimeraColumna(columnas_, nombre.toString());
    // A miss, -1 included, is kept, so asking again for an absent name does not rescan the
    // columns. Past MaxNombres, names are looked up each time.
    if (bytes_.size() < MaxNombres) {
        bytes_.push_back({QByteArray(p, n), i});
        siguienteBytes_ = 0;   // after the last one, the first one again
    }
    return i;
}

int IndicesPorNombre::Nuevo(const QString& nombre)
{
    const int i = PrimeraColumna(columnas_, nombre);
    if (textos_.size() < MaxNombres) {
        textos_.push_back({nombre, i});
        siguienteTexto_ = 0;
    }
    return i;
}

void EnlazaValores(sqlite3_stmt* st, const QList<TraductorJet::ValorEnlazado>& valores)
{
    using TraductorJet::ValorEnlazado;
    for (int i = 0; i < valores.size(); ++i) {
        const ValorEnlazado& v = valores[i];
        switch (v.clase) {
        case ValorEnlazado::Nulo:
            sqlite3_bind_null(st, i + 1);
            break;
        case ValorEnlazado::Texto: {
            // The database is UTF-8: Qt's conversion is quicker than SQLite's own from UTF-16.
            const QByteArray u = v.texto.toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because u is destroyed when this case
            // ends.
            sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            break;
        }
        case ValorEnlazado::Entero:
            sqlite3_bind_int64(st, i + 1, v.entero);
            break;
        case ValorEnlazado::Real:
            sqlite3_bind_double(st, i + 1, v.real);
            break;
        }
    }
}

void EjecutaDirecto(sqlite3* db, const QString& sql)
{
    char* err = nullptr;
    // The statements run in order and stop at the first failure. The thrown error reads the
    // connection's message, so err is only freed.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (err)
        sqlite3_free(err);
    if (rc != SQLITE_OK)
        throw ErrorSQLite(db, rc);
}

} // namespace Motor::Interno
