#pragma once
// Roll-up of a programme's projects into the programme: the Annex III tables that are not
// typed in but derived from the Annex IV tables of its projects.
//
//   if (Consolidacion::ReconstrProgr(codExp, codProgr) != 0) ... roll the save back
//
// Every function reads the programme's kind (PROGR.CODESTPA) and the dossier's call year and
// execution years (EXP.FECBOECONV, EXP.NUMANIOSEJEC) from the database, never from the
// application context, so that any programme of any dossier can be rolled up. Results follow
// the execution helpers: 0 done, 1 failed. ReconstrProgr runs in a nested transaction of its
// own inside its caller's: on 1 (or an exception) nothing it wrote stays.

#include <QString>
#include <QStringList>

namespace Consolidacion {

// The execution years of a programme, as the texts stored in ANIOEJEC: one year (the call's)
// for a single-year programme, NUMANIOSEJEC years from the call's year for a multi-year one.
// Empty when the dossier's call date or number of years is missing or not a number.
QStringList AniosProgr(const QString& sCodExp, const QString& sCodProgr);
// The programme's kind: 0 single-year when CODESTPA is 0, 1 for any other value or none.
int EstPAProgr(const QString& sCodExp, const QString& sCodProgr);

// The four steps below, in this order, stopping at the first that fails.
int ReconstrProgr(const QString& sCodExp, const QString& sCodProgr);

// PRESUP of every year <- the sums of PRESUPPROY (equipment feeds the PROFAL columns; the IRPF
// columns are left as they are), then PROGR.PRESTOT. A year without a PRESUP row gets one.
int ReconstrPresup(const QString& sCodExp, const QString& sCodProgr);
// DISTRIB: one row per project and place (LOCALIZ rows of the same place added up), with the
// executing entity and CODDISTRIB "0" + project code. DISTRIB_PA: per year, the project's
// requested amount shared among its places in proportion to their beneficiaries (evenly when
// none has any), in whole cents, the remainder to the last place; so the places of a project
// add up to exactly its amount of the year.
int ReconstrLocaliz(const QString& sCodExp, const QString& sCodProgr);
// BENEFPROGR_PA of every year <- the sums of BENEFPROY_PA (0 when no project has a row).
int ReconstrBenef(const QString& sCodExp, const QString& sCodProgr);
// PROFALPROGR(_PA), VOLPROGR(_PA) <- one programme entry per project entry, coded "0001"...
// in project order.
int ReconstrMediosPers(const QString& sCodExp, const QString& sCodProgr);

// The steps above for the given years (AniosProgr).
int ReconstrPresupAnios(const QString& sCodExp, const QString& sCodProgr, const QStringList& aAnios);
int ReconstrLocalizAnios(const QString& sCodExp, const QString& sCodProgr, const QStringList& aAnios);
int ReconstrBenefAnios(const QString& sCodExp, const QString& sCodProgr, const QStringList& aAnios);

// PROGR.PRESTOT <- the requested amount of every PRESUP year of the programme.
int ActPresTot(const QString& sCodExp, const QString& sCodProgr);

// The machine, other than sNomMaquina, that has the programme open (its lock row), or "".
QString EquipoConProgr(const QString& sCodExp, const QString& sCodProgr, const QString& sNomMaquina);
// The same for a project.
QString EquipoConProy(const QString& sCodExp, const QString& sCodProgr, const QString& sCodProy,
                      const QString& sNomMaquina);
// Before a change that rolls the programme up (saving or deleting one of its projects): when
// another machine has the programme open, tells the user that sAccion ("guardar el proyecto",
// "eliminar el proyecto", ...) cannot be done and answers false. The context's machine name
// is this machine.
bool PermiteReconstr(const QString& sCodExp, const QString& sCodProgr, const QString& sAccion);
// The refusal text of PermiteReconstr, in the normal-call vocabulary.
QString MsjProgrAbierto(const QString& sAccion, const QString& sCodProgr, const QString& sEquipo);

} // namespace Consolidacion
