#pragma once
// A transaction of the application's connection held by a scope: begun on construction,
// rolled back on leaving the scope (an early return or an exception) unless Confirma() was
// called. Nested guards become savepoints of the enclosing transaction.
//
//   GuardaTrans t;
//   if (paso() != 0) return 1;     // rolled back
//   t.Confirma();

#include "data/clsConexion.h"

class GuardaTrans {
public:
    GuardaTrans() { gConexion->BeginTrans(); }
    ~GuardaTrans()
    {
        // An error report may have closed the connection, rolling everything back already.
        if (abierta_ && gConexion && gConexion->NivelTrans() > 0) {
            try {
                gConexion->RollbackTrans();
            } catch (...) {
            }
        }
    }
    GuardaTrans(const GuardaTrans&) = delete;
    GuardaTrans& operator=(const GuardaTrans&) = delete;

    void Confirma()
    {
        gConexion->CommitTrans();
        abierta_ = false;
    }
    void Deshaz()
    {
        if (abierta_) {
            abierta_ = false;
            gConexion->RollbackTrans();
        }
    }

private:
    bool abierta_ = true;
};
