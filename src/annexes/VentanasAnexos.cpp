#include "annexes/VentanasAnexos.h"

#include "annexes/frmDatEnt.h"
#include "controls/RegistroVentanas.h"

// One line per window: RegistroVentanas::Registra<frmAnxNN>(QStringLiteral("frmAnxNN"));
void RegistraVentanasAnexos()
{
    RegistroVentanas::Registra<frmDatEnt>(QStringLiteral("frmDatEnt"));
}
