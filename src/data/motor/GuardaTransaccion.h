#pragma once
// A transaction level held by a scope: begun when the guard is made, committed only by
// Confirma, rolled back when the guard goes out of scope without it (an early return, an
// exception, a report that unwinds the stack). The guard runs on a "side" that begins,
// commits and rolls back nested levels and tells how many are open:
//
//   void BeginTrans();  void CommitTrans();  void RollbackTrans();
//   int NivelTrans() const;    // levels open on this side
//   bool Abierta() const;      // false once the side was closed (its levels rolled back)
//
// Motor::Transaccion runs on the default workspace directly (tools that have no application
// connection); TransaccionBD runs on a connection (clsConexion), which counts its own levels.

#include "data/motor/Motor.h"

namespace Motor {

template <class Lado> class GuardaTransaccion {
public:
    explicit GuardaTransaccion(Lado& lado) : lado_(lado)
    {
        lado_.BeginTrans();
        nivel_ = lado_.NivelTrans();
        activa_ = true;
    }
    ~GuardaTransaccion()
    {
        if (!activa_ || !nivelVigente())
            return;
        // A destructor may run while an exception unwinds: a failing rollback is left to the
        // side's close, which rolls back whatever is still open.
        try {
            lado_.RollbackTrans();
        } catch (...) {
        }
    }
    GuardaTransaccion(const GuardaTransaccion&) = delete;
    GuardaTransaccion& operator=(const GuardaTransaccion&) = delete;

    // Commits the level. False when nothing was committed because the level was already
    // committed or rolled back (or the side closed meanwhile, which rolled it back). A commit
    // that fails (the file busy with another machine past the wait, a full disk, a read-only
    // file...) is rolled back here and its engine error, with SQLite's extended result code,
    // passed on: the caller tells the user (ErroresBD::Protege does). A caller that reports
    // success checks the answer.
    [[nodiscard]] bool Confirma()
    {
        if (!activa_ || !nivelVigente()) {
            activa_ = false;
            return false;
        }
        try {
            lado_.CommitTrans();
        } catch (...) {
            // The commit left the level open: nothing half-written stays.
            try {
                Deshace();
            } catch (...) {
            }
            activa_ = false;
            throw;
        }
        activa_ = false;
        return true;
    }
    // Rolls the level back now.
    void Deshace()
    {
        if (!activa_)
            return;
        activa_ = false;
        if (nivelVigente())
            lado_.RollbackTrans();
    }
    // Whether the level is still open (neither committed nor rolled back).
    bool Activa() const { return activa_; }

private:
    // Whether the side still holds this guard's level.
    bool nivelVigente() const { return lado_.Abierta() && lado_.NivelTrans() >= nivel_; }

    Lado& lado_;
    int nivel_ = 0;
    bool activa_ = false;
};

// The default workspace's levels as a guard's side.
struct NivelesWorkspace {
    void BeginTrans() { Workspace::BeginTrans(); }
    void CommitTrans() { Workspace::CommitTrans(); }
    void RollbackTrans() { Workspace::Rollback(); }
    int NivelTrans() const { return Workspace::Nivel(); }
    bool Abierta() const { return true; }
};

namespace Interno {
// The side of a Transaccion, a base built before the guard that uses it.
struct ConNivelesWorkspace {
    NivelesWorkspace niveles;
};
} // namespace Interno

// A level of the default workspace held by a scope.
class Transaccion : private Interno::ConNivelesWorkspace, public GuardaTransaccion<NivelesWorkspace> {
public:
    Transaccion() : GuardaTransaccion(niveles) {}
};

} // namespace Motor
