#pragma once
// One copy of the program per computer and database. Locks between machines are rows of
// BLOQUEOS named by the machine, so two copies on one computer would share every lock and the
// second one's start-up clean-up would delete the first one's rows. Each copy therefore holds,
// for its whole life, an advisory lock (flock) on a companion file of the database named after
// the machine, "<database>.<machine>.copia"; a second copy on the same computer finds it taken.
// Copies on other machines use files of their own names and do not meet.

#include <QString>

namespace CopiaUnica {

// Takes this machine's lock on the database at sRutaBD for the rest of the process (a second
// call for the same file keeps the lock it has). False when another process holds it, or the
// lock file cannot be made beside the database (the answer then is not known: true).
bool Toma(const QString& sRutaBD, const QString& sNomMaquina);
// Releases the lock (a new database location takes its own).
void Suelta();
// The lock file of a database and machine.
QString FicheroBloqueo(const QString& sRutaBD, const QString& sNomMaquina);

} // namespace CopiaUnica
