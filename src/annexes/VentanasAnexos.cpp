#include "annexes/VentanasAnexos.h"

#include "controls/RegistroVentanas.h"

// One line per window: RegistroVentanas::Registra<frmAnxNN>(QStringLiteral("frmAnxNN"));
void RegistraVentanasAnexos()
{
}
