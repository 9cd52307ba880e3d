#include "interchange/VentanasIntercambio.h"

#include "controls/RegistroVentanas.h"
#include "interchange/frmGenDiskKOVA.h"

// One line per window: RegistroVentanas::Registra<frmXxx>(QStringLiteral("frmXxx"));
void RegistraVentanasIntercambio()
{
    RegistroVentanas::Registra<frmGenDiskKOVA>(QStringLiteral("frmGenDiskKOVA"));
}
