#pragma once
// Small pieces shared by the engine's sources: an owned prepared statement, identifier and
// literal quoting for the SQL the engine writes itself, and the translation of SQLite's
// failures into the engine's numbered errors.

#include "data/jet/TraductorJet.h"
#include "data/motor/ErrorMotor.h"
#include "util/ErrorEjecucion.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QByteArray>
#include <QLatin1StringView>
#include <QUtf8StringView>
#include <QString>
#include <QStringList>

#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace Motor::Interno {

// Error numbers the engine raises, by what they concern.
namespace Num {
// A statement SQLite refused (its message follows), Execute of a query that returns rows, an
// operation not valid now or not supported by the object, commit or rollback without a
// transaction.
constexpr int Generico = 3000, ConsultaSeleccion = 3065, OperacionNoValida = 3219, NoAdmitida = 3251,
              NoHayTransaccion = 3034;
// The file: missing, not to be opened, already there, not a database, damaged (the password is
// right, pages of the file are not).
constexpr int FicheroNoEncontrado = 3024, NoSePuedeAbrir = 3051, BaseDatosExiste = 3204, FormatoNoReconocido = 3343,
              BaseDatosDanada = 3049;
// The machine: a read-only file, another user's lock, a disk or network failure.
constexpr int SoloLectura = 3027, Bloqueado = 3218, ErrorDisco = 3043;
// The schema: tables, columns and their definitions, items of a collection.
constexpr int TablaExiste = 3010, CampoDuplicado = 3191, CampoEnIndice = 3280, TipoNoValido = 3259,
              ValorPorOmisionNoValido = 3388, NoEncontrado = CodigosError::ElementoNoEncontrado;
// The rows: none current, one deleted.
constexpr int SinFilaActual = CodigosError::SinFilaActual, FilaEliminada = 3167;
// The values: a duplicate key, a required value missing, a text longer than its column, a
// number out of its column's range or not finite.
constexpr int ClaveDuplicada = 3022, CampoRequerido = 3314, CampoPequeno = 3163, Desbordamiento = 3349;
}

// "name" with inner double quotes doubled: any text becomes one identifier.
inline QString Id(const QString& nombre)
{
    QString r = nombre;
    r.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

// 'text' with inner single quotes doubled.
inline QString Lit(const QString& texto)
{
    QString r = texto;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

// The error for a failed SQLite call on a connection: its number by the kind of failure,
// the description in Spanish followed by SQLite's own message, and SQLite's extended code.
ErrorMotor ErrorSQLite(sqlite3* db, int rc, const QString& contexto = QString());

// Where the names asked of a statement's result sets are among its columns. A name is looked
// up once (case-insensitively; of two columns of one name, the first), then found again by its
// exact spelling (a name in UTF-8 by its bytes, without reading it as text), mostly at the first try since columns are read in the same order row after
// row. The columns never change: a statement whose columns changed (the schema changed under
// it) gets another one (Para).
class IndicesPorNombre {
public:
    explicit IndicesPorNombre(QStringList columnas) : columnas_(std::move(columnas)) {}

    // The one of the statement when it is for these columns; otherwise a new one, which the
    // statement keeps from now on.
    static std::shared_ptr<IndicesPorNombre> Para(std::shared_ptr<IndicesPorNombre>& deLaSentencia, const QStringList& columnas);

    const QStringList& Columnas() const { return columnas_; }
    // The position of the column; -1 when there is none of that name.
    int Indice(QUtf8StringView nombre)
    {
        const size_t n = bytes_.size();
        if (siguienteBytes_ < n && Es(bytes_[siguienteBytes_], nombre))
            return Encontrado(bytes_, siguienteBytes_);
        for (size_t k = 0; k < n; ++k)
            if (Es(bytes_[k], nombre))
                return Encontrado(bytes_, k);
        return Nuevo(nombre);
    }
    int Indice(const QString& nombre)
    {
        const size_t n = textos_.size();
        if (siguienteTexto_ < n && textos_[siguienteTexto_].nombre == nombre)
            return Encontrado(textos_, siguienteTexto_);
        for (size_t k = 0; k < n; ++k)
            if (textos_[k].nombre == nombre)
                return Encontrado(textos_, k);
        return Nuevo(nombre);
    }

private:
    struct Bytes {
        QByteArray nombre;   // UTF-8, as asked
        int indice;
    };
    struct Texto {
        QString nombre;
        int indice;
    };
    static bool Es(const Bytes& e, QUtf8StringView nombre)
    {
        return e.nombre.size() == nombre.size() && std::memcmp(e.nombre.constData(), nombre.data(), size_t(nombre.size())) == 0;
    }
    template <class E> int Encontrado(const std::vector<E>& v, size_t k)
    {
        (std::is_same_v<E, Bytes> ? siguienteBytes_ : siguienteTexto_) = k + 1 < v.size() ? k + 1 : 0;
        return v[k].indice;
    }
    // Looked up among the columns, and kept (up to MaxNombres names of each kind).
    int Nuevo(QUtf8StringView nombre);
    int Nuevo(const QString& nombre);
    static constexpr size_t MaxNombres = 256;

    QStringList columnas_;
    std::vector<Bytes> bytes_;
    std::vector<Texto> textos_;
    size_t siguienteBytes_ = 0;
    size_t siguienteTexto_ = 0;
};

// An owned prepared statement.
class Sentencia {
public:
    Sentencia() = default;
    // Prepares one statement; throws the SQLite error. With unaSola, text after the first
    // statement (other than blanks and semicolons) is refused.
    Sentencia(sqlite3* db, const QString& sql, bool unaSola = true);
    ~Sentencia() { if (st_) sqlite3_finalize(st_); }
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;
    Sentencia(Sentencia&& o) noexcept
        : valoresLeidos(o.valoresLeidos), bytesLeidos(o.bytesLeidos), indices(std::move(o.indices)), db_(o.db_), st_(o.st_)
    {
        o.st_ = nullptr;
    }
    Sentencia& operator=(Sentencia&& o) noexcept
    {
        if (this != &o) {
            if (st_)
                sqlite3_finalize(st_);
            db_ = o.db_;
            st_ = o.st_;
            valoresLeidos = o.valoresLeidos;
            bytesLeidos = o.bytesLeidos;
            indices = std::move(o.indices);
            o.st_ = nullptr;
        }
        return *this;
    }

    sqlite3_stmt* get() const { return st_; }
    explicit operator bool() const { return st_ != nullptr; }

    // One step: true while a row is available; throws on failure (after resetting).
    bool Paso();
    // Runs to the end (for statements without rows).
    void Ejecuta() { while (Paso()) {} }
    void Reinicia() { sqlite3_reset(st_); sqlite3_clear_bindings(st_); }

    void Enlaza(int i, const QString& s)
    {
        const QByteArray u = s.toUtf8();
        sqlite3_bind_text(st_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    void Enlaza(int i, qint64 n) { sqlite3_bind_int64(st_, i, n); }
    void EnlazaNulo(int i) { sqlite3_bind_null(st_, i); }

    QString Texto(int i) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(st_, i)) : QString();
    }
    qint64 Entero(int i) const { return sqlite3_column_int64(st_, i); }
    bool EsNulo(int i) const { return sqlite3_column_type(st_, i) == SQLITE_NULL; }

    // What the last full read of the rows held (values, bytes of text): the next read of the
    // same statement reserves as much beforehand.
    size_t valoresLeidos = 0;
    size_t bytesLeidos = 0;
    // Where its result sets found the names asked of them.
    std::shared_ptr<IndicesPorNombre> indices;

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

// Binds values to the "?N" of a statement, value i to ?(i+1).
void EnlazaValores(sqlite3_stmt* st, const QList<TraductorJet::ValorEnlazado>& valores);

// Runs one or more statements of the engine's own SQL (no rows expected).
void EjecutaDirecto(sqlite3* db, const QString& sql);

} // namespace Motor::Interno
