#include "data/TransaccionBD.h"

#include "data/clsConexion.h"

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
    conexion_.CommitTrans();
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
