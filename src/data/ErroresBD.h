#pragma once
// The database conditions a user meets in normal work (the file in use or locked by another
// machine, busy, missing, read-only, a full disk, a damaged file, a file that is not the
// program's database, a value that does not fit its column) are told to the user in Spanish
// and leave the program running; every other engine failure stays an unexpected one for
// Errores::InformaError. The statements and cursors tell nothing: they carry the condition,
// with SQLite's extended result code, up to the code that owns the operation (a window's load,
// a save, a Protege boundary), which tells it once.

#include "data/motor/ErrorMotor.h"
#include "util/ErrorEjecucion.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <stdexcept>

namespace ErroresBD {

// The kinds of condition a user can meet.
enum class Condicion {
    EnUso,         // another machine has the file open exclusively, or this open needs it alone
    Ocupada,       // another machine is writing: busy or locked beyond the wait
    NoExiste,      // the file is not there
    SoloLectura,   // the file or its folder cannot be written
    DiscoLleno,    // no room left on the disk
    ErrorDisco,    // a disk or network failure while reading or writing
    NoEsBD,        // not a database of the program, or another password
    Danada,        // the password is right but pages of the file are damaged
    ValorNoCabe,   // a text longer than its column, or a number out of its column's range
};

// The condition behind an engine failure, or nothing for an unexpected failure.
std::optional<Condicion> CondicionDe(const ErrorEjecucion& e);

// What happened, in one sentence (sRuta, when given, names the file), without what to do.
QString Causa(Condicion c, const QString& sRuta = QString());
// The message the user reads for a condition met by an operation: the cause, that nothing
// was changed and what to do.
QString Mensaje(Condicion c, const QString& sRuta = QString());
// The message for a value that does not fit, from the engine's error: names the field (by
// its label in the open windows when the hook below knows it) and what it admits.
QString MensajeValorNoCabe(const ErrorEjecucion& e);

// A condition of the machine met by a statement, carried up to the code that tells the user:
// what it is, and the engine's failure behind it with SQLite's extended result code. Nothing
// has been told when it is thrown.
class CondicionBD : public std::runtime_error {
public:
    CondicionBD(Condicion c, const ErrorEjecucion& e)
        : std::runtime_error("condicion de la base de datos"), condicion_(c),
          error_(e.numero(), e.descripcion(), Motor::CodigoSQLite(e))
    {
    }
    Condicion condicion() const { return condicion_; }
    // SQLite's extended result code (SQLITE_BUSY, SQLITE_IOERR_WRITE...), 0 when SQLite gave none.
    int codigoSQLite() const { return error_.codigoSQLite(); }
    // The engine's failure, as the statement met it.
    const Motor::ErrorMotor& error() const { return error_; }

private:
    Condicion condicion_;
    Motor::ErrorMotor error_;
};

// A statement that met e: inside a ZonaProtegida a condition of the machine is thrown as
// CondicionBD, for the code that opened the zone to tell; otherwise the condition (nothing for
// an unexpected failure) is answered. Tells nothing.
std::optional<CondicionBD> PasaALaZona(const ErrorEjecucion& e);

// Tells the user (exclamation icon, the application's title, through the message box the
// error reporter uses) and returns: the caller then gives up the operation, nothing changed.
// For the code above the data layer that owns the operation.
void Informa(Condicion c, const QString& sRuta = QString());
// Tells the condition behind e (ValorNoCabe with its field).
void Informa(Condicion c, const ErrorEjecucion& e);
void Informa(const CondicionBD& c);
// Shows a text of this module through the same message box, once within a scope below.
void MuestraUnaVez(const QString& sTexto);

// While an object of this class lives (they nest), a statement or a cursor that meets a
// condition of the machine throws CondicionBD instead of answering 1 or ending the program: the
// code that opened the zone catches it and tells the user, once. Outside any zone a cursor's
// failure stays a fatal report and a statement answers 1 with the condition kept
// (clsQuery::Fallo).
class ZonaProtegida {
public:
    ZonaProtegida();
    ~ZonaProtegida();
    Q_DISABLE_COPY(ZonaProtegida)
};
bool EnZonaProtegida();

// Runs f, in a ZonaProtegida, and gives its answer: the boundary where a condition is told. A
// CondicionBD that escapes f, or a condition of the machine that escapes it as an engine error
// (a transaction that could not begin or commit on a file another machine keeps busy), is told
// and answered with fallo; any other failure passes on.
template <class F, class R> R Protege(F&& f, R fallo)
{
    ZonaProtegida zona;
    try {
        return f();
    } catch (const CondicionBD& c) {
        Informa(c);
        return fallo;
    } catch (const ErrorEjecucion& e) {
        const auto c = CondicionDe(e);
        if (!c)
            throw;
        Informa(*c, e);
        return fallo;
    }
}

// While an object of this class lives (they nest), every message of a condition is shown
// once, however many windows, statements or steps meet it: a level that loads six windows
// from a read-only file tells it once. Outside any scope every message is shown.
class AmbitoAvisos {
public:
    AmbitoAvisos();
    ~AmbitoAvisos();
    Q_DISABLE_COPY(AmbitoAvisos)
};

// The label a user reads for a column of a table (the bound control's label in an open
// window), or "" when none is known. Installed by the form binding; the data layer knows no
// windows.
using NombreVisible = std::function<QString(const QString& sTabla, const QString& sColumna)>;
void FijaNombreVisible(NombreVisible f);

} // namespace ErroresBD
