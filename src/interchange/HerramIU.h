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

// --- Call installation -------------------------------------------------------------------

// Operation code of a call file.
inline QString CodOperConv() { return QStringLiteral("CONV"); }

// The call a call file installs, as its CONV row gives it (the BOE date as stored, yyyymmdd).
struct DatosConv {
    QString codConv, descConv, centDirect, fecBOE, numAniosEjec;
};

// Reads and checks a call file before anything is changed: it must parse, its CODOPER must be
// "CONV", it may hold only the tables CONV, COLECT and TIPPROGR, and CONV exactly one row with
// a call code and a whole number of execution years from 1 up. Otherwise the user is told
// why and the answer is false.
bool LeeFicheroConv(const QString& sFichero, DatosConv* pDatos);

// The message of an installation refused while some machine holds a lock, naming them.
QString MsjInstalConvConBloqueos(const QStringList& aMaquinas);
// The machines that hold a lock now, without repeats, in name order.
QStringList MaquinasConBloqueos();

// Replaces the installed call (tables CONV, COLECT and TIPPROGR) by the call file's rows in one
// transaction, after checking the file (LeeFicheroConv) and, inside the transaction, that no
// machine holds a lock; then the context goes back to its initial state so that menus,
// caption and vocabulary follow the new call, and "Se ha instalado la convocatoria
// satisfactoriamente" is shown. 0 installed; 1 refused or failed, with the message shown and
// the previous call still installed.
int InstalarConv(const QString& sFichero);

// The folder of call files delivered beside the program ("convocatorias").
QString DirConvocatorias();

} // namespace Herram
