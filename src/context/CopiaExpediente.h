#pragma once
// The reuse of an earlier year's dossier for the installed call: its rows copied, re-keyed to
// the installed call.

#include <QStringList>

class clsDatSolic;

namespace CopiaExpediente {

// Reuse modes.
constexpr int APROV_ANEXOS_I_II = 0;   // Annexes I and II only (15 tables)
constexpr int APROV_TODO = 1;          // the whole dossier (40 tables)

// The tables copied in a reuse mode, in copy order.
QStringList Tablas(int eAprov);

// Creates the new dossier's rows from the session's dossier CodExpAnt, re-keyed to the
// installed call, in one transaction, after a backup copy of the database: 0 done, 1 failed
// (nothing written). Execution years move by the distance between the two calls' years. The
// session's AvisoPedido announces the copy.
int CopiaExpAnt(clsDatSolic& dat, int eAprov);

} // namespace CopiaExpediente
