#include "data/TransaccionBD.h"

#include "data/ErroresBD.h"
#include "data/clsConexion.h"
#include "util/ErrorEjecucion.h"

TransaccionBD::TransaccionBD(clsConexion& conexion)
    : conexion_(conexion)
{
    conexion_.BeginTrans();
    nivel_ = conexion_.NivelTrans();
    activa_ = true;
}

TransaccionBD::~TransaccionBD()
{
    if (!activa_ || !nivelVigente())
        return;
    // A destructor may run while an exception unwinds: a failing rollback is left to the
    // connection's close, which rolls back whatever is still open.
    try {
        conexion_.RollbackTrans();
    } catch (...) {
    }
}

bool TransaccionBD::nivelVigente() const
{
    return conexion_.Abierta() && conexion_.NivelTrans() >= nivel_;
}

bool TransaccionBD::Confirma()
{
    if (!activa_ || !nivelVigente()) {
        activa_ = false;
        return false;
    }
    try {
        conexion_.CommitTrans();
    } catch (const ErrorEjecucion& e) {
        // A commit that the user's situation stops (the file busy with another machine past the
        // wait, a full disk, a read-only file) leaves the level open: it is rolled back here and
        // the user is told, so that nothing half-written stays and the program goes on.
        const auto condicion = ErroresBD::CondicionDe(e);
        if (!condicion)
            throw;
        Deshace();
        ErroresBD::Informa(*condicion);
        return false;
    }
    activa_ = false;
    return true;
}

void TransaccionBD::Deshace()
{
    if (!activa_)
        return;
    activa_ = false;
    if (nivelVigente())
        conexion_.RollbackTrans();
}
