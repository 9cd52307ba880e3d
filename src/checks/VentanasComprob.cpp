#include "checks/VentanasComprob.h"

#include "controls/RegistroVentanas.h"

// One line per window: RegistroVentanas::Registra<frmXxx>(QStringLiteral("frmXxx"));
void RegistraVentanasComprob()
{
}
