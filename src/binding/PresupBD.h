#pragma once
// The data side of the budget table (ctlPresup): one row per execution year, read through the
// table's SELECT with "$ANIOEJEC" as that year and stored through its INSERT template, whose
// "$C"/"$V" slots take the table's columns. The control keeps only the layout and the totals.

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class clsCursor;

namespace PresupBD {

// Opens the cursor with its statement's "$ANIOEJEC" bound to the year ("2025", as ANIOEJEC
// stores it), runs fLee on it, closes it and gives the cursor its statement and values back.
void LeeAnio(clsCursor& cur, int iAnioEjec, const std::function<void(clsCursor&)>& fLee);

// Stores the year's row: the INSERT of catalogue code sCodSQLIns, its variables and
// "$ANIOEJEC" bound to their values, each (column, amount) in a slot. 0 stored, 1 failed.
int GuardaAnio(const QString& sCodSQLIns, int iAnioEjec, const QList<QPair<QString, double>>& aColumnas);

} // namespace PresupBD
