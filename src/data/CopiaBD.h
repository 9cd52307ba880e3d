#pragma once
// A consistent copy of the open database, taken with the engine's online backup while other
// machines may be reading or saving: the copy is the database as it stood at one commit,
// encrypted with the same password, and checked (integrity_check) before it takes its name.

#include <QString>

class clsConexion;

namespace CopiaBD {

// Copies the database of the open connection to sDestino: written under a temporary name
// beside it, checked, then renamed into place, so that sDestino is never a partial copy.
// Waits while another machine is committing (up to the engine's busy wait, several times).
// Returns 0 when the copy is in place; 1 otherwise, with the reason in *psMotivo (Spanish,
// for the user), sDestino as it was and no temporary file left.
int Copia(clsConexion& conexion, const QString& sDestino, QString* psMotivo);

} // namespace CopiaBD
