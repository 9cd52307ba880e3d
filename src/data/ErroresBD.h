#pragma once
// The database conditions a user meets in normal work (the file in use or locked by another
// machine, busy, missing, read-only, a full disk, a file that is not the program's database)
// are told to the user in Spanish and leave the program running; every other engine failure
// stays an unexpected one for Errores::InformaError.

#include "util/ErrorEjecucion.h"

#include <QString>

#include <optional>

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
};

// The condition behind an engine failure, or nothing for an unexpected failure.
std::optional<Condicion> CondicionDe(const ErrorEjecucion& e);

// The message the user reads for a condition; sRuta, when given, names the file.
QString Mensaje(Condicion c, const QString& sRuta = QString());

// Tells the user (exclamation icon, the application's title, through the message box the
// error reporter uses) and returns: the caller then gives up the operation, nothing changed.
void Informa(Condicion c, const QString& sRuta = QString());

} // namespace ErroresBD
