#pragma once
// The tools of module Herram that work on the open database with the application context and
// the cross-checks: the submission file for the ministry, the installation of a call and the
// transfer files between an applicant and its executing entities (HerramEntIU.cpp). They
// tell the user through the message seam (windows and the command line alike) and answer
// whether they did their work.

#include <QString>
#include <QStringList>

class DocumentoXML;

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

// Asks for the XML file to write ("Guardar como", from the user's folder) and answers its path,
// or "" when the user cancelled or named a destination DestinoValido refuses (told there).
QString PideDestinoXML();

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

// --- Transfer between applicant and executing entities ------------------------------------

// Operation codes of the two transfer files.
inline QString CodOperES2EE() { return QStringLiteral("ES2EE"); }
inline QString CodOperEE2ES() { return QStringLiteral("EE2ES"); }

// The tables of each transfer file, in file order (upper case, as the file names them).
QStringList TablasES2EE();
QStringList TablasEE2ES();

// The statements of the "ES2EE" file of a dossier (the entity of sNIF, its board, the dossier
// and its programmes, no projects) and of the "EE2ES" file (the dossier's programmes and every
// project row). Codes go in as quoted literals.
QStringList SentenciasES2EE(const QString& sNIF, const QString& sCodExp);
QStringList SentenciasEE2ES(const QString& sCodExp);

// Write the transfer files of dossier sCodExp at sFichero (the entity read from EXP). They show
// nothing of their own but what the writer tells on a failed write: 0 the file is in place,
// 1 nothing was written (the destination is as it was).
int GenFicES2EE(const QString& sFichero, const QString& sCodExp);
int GenFicEE2ES(const QString& sFichero, const QString& sCodExp);

// Loads an "ES2EE" file into this installation, all or nothing, and tells the outcome. The file
// is read once and checked before anything is written: it must parse, be recent enough, be an
// "ES2EE" file, hold only the tables of that file and only rows of its one entity and dossier;
// a dossier already present (its code in any letter case) is refused; an entity already
// present keeps its row, and board rows already stored are not added again. A copy of the
// database is taken before the load. True when the data were loaded.
bool CargarFicES2EE(const QString& sFichero);

// Whether some programme of the file that the dossier sCodExp has is single-year on one side
// and multi-year on the other (CODESTPA compared as whole numbers). Programmes the dossier does
// not have are not compared: their projects are never integrated.
bool HayDifPlurianual(const DocumentoXML& doc, const QString& sCodExp);
// The same over a file: read afresh; a file that does not parse is told ("No se puede leer el
// fichero " + the parse error) and answers false.
bool HayDifPlurianual(const QString& sFichero);

} // namespace Herram
