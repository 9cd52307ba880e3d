#pragma once
// Going back to a backup of the application's database (CopiasSeguridad): the lock table is
// honoured before and after, so that no machine goes on working on elements whose content
// changes under it.

#include <QString>

namespace Restauracion {

// The row the lock table holds while a restore runs: another machine looking at the table sees
// the database taken by this machine (HayAlguien), and nobody can renumber or restore meanwhile.
inline QString CodigoRestaurando() { return QStringLiteral("RESTAURANDO"); }

// Another machine holding a lock (its name), or "" when none does: a restore waits for it.
QString EquipoConDatosAbiertos();
// What the user reads when the restore must wait for that machine.
QString MsjEquipoConDatosAbiertos(const QString& sEquipo);

// Restores sCopia over the application's database. With the connection open: refused (told)
// while another machine holds a lock; this machine's locks released; a copy of the present
// state taken first; after the restore the copy's stale locks are gone and the connection is
// opened again. Without a connection (a start-up that could not open the database) the file is
// restored as it stands. 0 restored and told; 1 not restored (told why), the database as it was.
// The caller closes the open windows first.
int RestauraCopia(const QString& sCopia);

} // namespace Restauracion
