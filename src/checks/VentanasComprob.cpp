#include "checks/VentanasComprob.h"

#include "checks/Descuadres.h"
#include "context/clsDatSolic.h"
#include "controls/RegistroVentanas.h"

// The dialogs of this folder (the mismatch report, the localisation dialog) are modal and
// opened by their callers, not by name. What the folder adds at start-up is the end of every
// save: the cross-checks of the dossier with the saved message.
void RegistraVentanasComprob()
{
    DatSolic().Ganchos().informaGuardado = [](const QString& s) { Descuadres::InformaGuardado(s); };
}
