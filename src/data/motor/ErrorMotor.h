#pragma once
// An engine failure that carries, beside the engine's number and Spanish description, the
// result code of the SQLite call behind it (its extended code). Conditions of the machine are
// recognised by that code (ErroresBD::CondicionDe), never by the text of a message.

#include "util/ErrorEjecucion.h"

namespace Motor {

class ErrorMotor : public ErrorEjecucion {
public:
    ErrorMotor(int numero, const QString& descripcion, int codigoSQLite)
        : ErrorEjecucion(numero, descripcion), codigo_(codigoSQLite) {}
    // SQLite's extended result code (SQLITE_FULL, SQLITE_IOERR_WRITE...).
    int codigoSQLite() const { return codigo_; }

private:
    int codigo_;
};

// The extended result code behind a failure, or 0 when SQLite did not give it.
inline int CodigoSQLite(const ErrorEjecucion& e)
{
    const auto* m = dynamic_cast<const ErrorMotor*>(&e);
    return m ? m->codigoSQLite() : 0;
}

} // namespace Motor
