#pragma once
// A transaction of a connection held by a scope: begun when the guard is made, committed only
// by Confirma, rolled back when the guard goes out of scope without it (an early return, an
// exception, a report that unwinds the stack).
//
//   TransaccionBD t(*gConexion);
//   if (AccesoBD::EjecutaSQL(...) != 0)
//       return 1;            // rolled back here
//   ...
//   if (!t.Confirma())       // committed
//       return 1;
//
// Guards nest like the connection's transactions (each one is a level). The connection must
// outlive the guard; a connection closed meanwhile has already rolled the level back, and the
// guard then does nothing. A commit that fails is rolled back and its engine error (with
// SQLite's extended result code) passed on: the guard shows nothing, the caller tells the user
// once, usually through ErroresBD::Protege or its own catch of ErrorEjecucion
// (Motor::GuardaTransaccion).

#include "data/motor/GuardaTransaccion.h"

class clsConexion;

class TransaccionBD : public Motor::GuardaTransaccion<clsConexion> {
public:
    explicit TransaccionBD(clsConexion& conexion) : GuardaTransaccion(conexion) {}
};

extern template class Motor::GuardaTransaccion<clsConexion>;
