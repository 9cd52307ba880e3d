/*
 * Registers the four exchange-file window classes with RegistroVentanas, each under a string equal
 * to its class name, with the class given as the template argument.
 */
#include "interchange/VentanasIntercambio.h"

#include "controls/RegistroVentanas.h"
#include "interchange/frmGenDiskKOVA.h"
#include "interchange/frmGenFicEnt.h"
#include "interchange/frmInstConv.h"
#include "interchange/frmIntegrProy.h"

// One line per window: RegistroVentanas::Registra<frmXxx>(QStringLiteral("frmXxx"));
void RegistraVentanasIntercambio()
{
    RegistroVentanas::Registra<frmGenDiskKOVA>(QStringLiteral("frmGenDiskKOVA"));
    RegistroVentanas::Registra<frmInstConv>(QStringLiteral("frmInstConv"));
    RegistroVentanas::Registra<frmGenFicEnt>(QStringLiteral("frmGenFicEnt"));
    RegistroVentanas::Registra<frmIntegrProy>(QStringLiteral("frmIntegrProy"));
}
