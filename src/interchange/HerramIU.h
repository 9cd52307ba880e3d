#pragma once
// The tools of module Herram that work on the open database with the application context and
// the cross-checks: the submission file for the ministry and the installation of a call. They
// tell the user through the message seam (windows and the command line alike) and answer
// whether they did their work.

#include <QString>
#include <QStringList>

namespace Herram {

// --- Submission file ---------------------------------------------------------------------

// Operation code of the submission file.
inline QString CodOperMinisterio() { return QStringLiteral("ES2KOVA"); }

// The statements of the submission file of a dossier, in file order: the entity and its
// board, every section of the dossier, its programmes with the rows of each, its projects
// with the rows of each. Rows whose programme, project or parent row is not in the dossier
// are left out, so that the file holds nothing another installation could not place.
QStringList SentenciasMinisterio(const QString& sNIF, const QString& sCodExp);

// Whether the program may write a file the user named at sFichero: not a name ending in
// "quelmira.exe" or "quelmira.mdb" (any case) and not one of the program's own files
// (FicherosPropios, compared resolved). Otherwise shows (information) sFichero +
// " no es un nombre de fichero válido" and answers false.
bool DestinoValido(const QString& sFichero);

// Writes the submission file of dossier sCodExp of entity sNIF at sFichero: refused with its
// message when the destination is not valid, when a programme has no target group or no
// priority; the file carries the verification code of sCodExp itself. Tells the outcome
// ("Se ha generado el fichero " + path) and answers true when the file is in place; false
// when nothing was written (the destination is as it was).
bool GenFicMinisterio(const QString& sNIF, const QString& sCodExp, const QString& sFichero);

// The lead of the mismatch report that refuses the file.
QString LeadDescuadresMinisterio();

} // namespace Herram
