/*
 * Instantiates the transaction guard for clsConexion once, matching the header's extern
 * declaration.
 */
#include "data/TransaccionBD.h"

#include "data/clsConexion.h"

template class Motor::GuardaTransaccion<clsConexion>;
