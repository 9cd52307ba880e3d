#pragma once
// Mismatches ("descuadres") between annex sections of one dossier: the same figures repeated
// in several sections (beneficiaries, amount requested, personnel costs, travel costs) that do
// not agree. The module only reads the database; what a mismatch costs is the caller's choice
// (no exchange file is written, saved data stay saved with a warning, printouts are drafts).
//
//   if (Descuadres::HayDescuadres(codExp, true)) {
//       Descuadres::MostrarDescuadres(QStringLiteral("No se puede generar el fichero porque existen los "
//                                                    "siguientes descuadres:"));
//       return;
//   }
//
// Everything a check needs is read from the dossier itself: its call (the first three
// characters of the code), its year (FECBOECONV), its number of execution years
// (NUMANIOSEJEC) and each programme's own single/multi-year code (CODESTPA). The result does
// not depend on what the application context has open, so a check run at any level, for any
// dossier, gives the same answer.

#include <QString>

#include <functional>

class frmInfoDescuadres;

namespace Descuadres {

// Runs every check of the dossier; true when at least one mismatch was found. The sentences
// (one per mismatch, each followed by CR LF CR LF) are kept in TxtDescuadres until the next
// run. InclPersonalProgr switches the programme personnel check on or off.
bool HayDescuadres(const QString& codExp, bool InclPersonalProgr);

// The sentences of the last HayDescuadres.
const QString& TxtDescuadres();

// Shows the sentences of the last HayDescuadres in the report window, modally, under the
// lead text. Both texts pass through the call-type terminology.
void MostrarDescuadres(const QString& sLead);

// The end of every save: checks the context's dossier (none at entity level) and shows either
// the list of mismatches headed by sMsjGuardado + " aunque existen los siguientes
// descuadres:", or sMsjGuardado alone as an information message. sMsjGuardado is the level's
// saved message ("Se han guardado los datos del programa", ...). Returns whether mismatches
// were shown.
bool InformaGuardado(const QString& sMsjGuardado);

// Lead texts of the callers.
QString LeadGuardado(const QString& sMsjGuardado);   // sMsjGuardado + " aunque existen ..."

// How the report window is shown once filled: modal exec by default. Tests install their own
// to read the window and close it; returns the previous one.
using PresentaInforme = std::function<void(frmInfoDescuadres&)>;
PresentaInforme InstalaPresentacion(PresentaInforme f);

} // namespace Descuadres
