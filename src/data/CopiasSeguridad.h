#pragma once
// Backups of the database file: consistent copies taken with SQLite's backup API into the
// folder "copias" beside the database, each named after the database with its date and time
// ("quelmira-20261213-094501.db"), the last MAX_COPIAS kept; and the restore of one of them
// over the database.
//
// A copy is taken under a read transaction of its own connection: another machine saving at
// the same moment waits for the copy (or the copy for it) and the copy holds either all of a
// save or none of it. The copy keeps the database's password. QtCore only: the command line
// and the windows share it.
//
// Where to call it: CopiaSeguridad() before any operation that rewrites many tables (the
// reuse of last year's dossier, the renumbering, a call installation, a file load, a project
// integration); CopiaDiaria() once the database has opened at start-up.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace CopiasSeguridad {

constexpr int MAX_COPIAS = 10;

// The folder of the copies of a database: "copias" beside it.
QString Carpeta(const QString& sRutaBD);
// The copies of a database, newest first.
QStringList Lista(const QString& sRutaBD);
// The newest copy, or "" when there is none.
QString MasReciente(const QString& sRutaBD);
// When a copy was taken, from its name; invalid for a name that is not a copy's.
QDateTime MomentoDe(const QString& sRutaCopia);

// Takes a copy of the database file with its password; keeps the newest MAX_COPIAS. Returns
// the copy's path, or "" with *sError set to a Spanish reason (nothing half-written stays).
QString Copia(const QString& sRutaBD, const QString& sClave, QString* sError = nullptr);
// Writes the copy's content over the database file (through the backup API, so that other
// connections to the file see the restored content at their next read). False with *sError
// when it could not be done; the database is then as it was.
bool Restaura(const QString& sRutaCopia, const QString& sRutaBD, const QString& sClave, QString* sError = nullptr);

// The application's database (the file of the "ConexQUELMIRA" connection with its password
// from the settings file): a copy now. On failure the user is told why (once within an
// ErroresBD::AmbitoAvisos) and "" is returned; the caller may go on.
QString CopiaSeguridad();
// The first copy of the day: taken when the application's database has no copy of today yet.
// The copy's path, or "" when none was needed or it failed (told as above).
QString CopiaDiaria();

} // namespace CopiasSeguridad
