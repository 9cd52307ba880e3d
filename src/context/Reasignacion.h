#pragma once
// Moving a project to another programme of its dossier, and renumbering the programmes and
// projects of every dossier. Each runs in one transaction and tells the user its outcome
// through the message seam.

#include <QString>
#include <QStringList>

class clsDatSolic;

namespace Reasignacion {

// The tables renumbered with the programme code, and those with programme and project code
// (each list begins with the element's own table).
QStringList TablasProgr();
QStringList TablasProy();

// Whether the session's current project can be moved to another programme: it must have been
// saved (its PROY row exists), no other machine may have it open, and it must be open
// editable; otherwise the user is told why and false.
bool PuedeReasignarProy(clsDatSolic& dat);
// Moves the current project to programme sNuevoCodProgr of the dossier with the next free
// project code there, in one transaction: every project table, this machine's lock row, and
// the roll-up of both programmes. Refused (1, with a message) for an unsaved project, between
// a single-year and a multi-year programme, and while another machine has either programme or
// the project open. On 0 the session's CodProgr, CodProy, EstPA and held lock name the moved
// project.
int ReasignProy(clsDatSolic& dat, const QString& sNuevoCodProgr);

// Gives the programmes of every dossier the codes 001, 002, ... in code order, and the
// projects of every programme likewise, in every table that holds them, in one transaction.
// Rows left behind by deleted programmes or projects are removed first, so that they cannot
// be taken over by the element that gets their code. Refused (1, with MsjRenumConBloqueos)
// while any machine holds a lock; 1 without a message when an update failed (nothing
// changed); 0 done.
int RenumProgrProy();
QString MsjRenumConBloqueos();

} // namespace Reasignacion
