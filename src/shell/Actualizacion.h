#pragma once
// The database maintenance run at every start, after the connection "ConexQUELMIRA" has been
// opened: the call descriptions reloaded, the upgrades of databases written by earlier
// versions (each selected by a mark of the older structure), the key/value table, and the
// territorial code correction. Every failure is reported (fatal).

#include <QList>
#include <QString>

namespace Actualizacion {

// One row of the call descriptions.
struct DescConv {
    const char16_t* codConv;
    const char16_t* descConv;
    const char16_t* nomUnidad;
};
// The known calls, in the order they are inserted.
const QList<DescConv>& ConvocatoriasConocidas();

// Creates DESCCONV when missing and refills it with the known calls.
void RecargaDescConv();
// Makes the indexes on the keys that a database made before them lacks: once, after a backup
// copy, in one transaction.
void CreaIndicesClaves();
// Recodes the territorial code '20' to '61' in the six data tables.
void CorrigeCCAA();

// Upgrades of databases of earlier versions.
void ActualizaVersionAnt();
void ActualizaEstructura();
void RenumeraDistrib();

} // namespace Actualizacion
