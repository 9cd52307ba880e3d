#include "annexes/VentanasAnexos.h"

#include "annexes/frmAnx1.h"
#include "annexes/frmAnx32.h"
#include "annexes/frmAnx34.h"
#include "annexes/frmAnx35.h"
#include "annexes/frmAnx36.h"
#include "annexes/frmAnx371.h"
#include "annexes/frmAnx372.h"
#include "annexes/frmAnx373.h"
#include "annexes/frmAnx38.h"
#include "annexes/frmAnx42.h"
#include "annexes/frmAnx46.h"
#include "annexes/frmDatEnt.h"
#include "annexes/frmDatFirma.h"
#include "controls/RegistroVentanas.h"

// One line per window: RegistroVentanas::Registra<frmAnxNN>(QStringLiteral("frmAnxNN"));
void RegistraVentanasAnexos()
{
    RegistroVentanas::Registra<frmDatEnt>(QStringLiteral("frmDatEnt"));
    RegistroVentanas::Registra<frmAnx1>(QStringLiteral("frmAnx1"));
    RegistroVentanas::Registra<frmAnx32>(QStringLiteral("frmAnx32"));
    RegistroVentanas::Registra<frmAnx34>(QStringLiteral("frmAnx34"));
    RegistroVentanas::Registra<frmAnx35>(QStringLiteral("frmAnx35"));
    RegistroVentanas::Registra<frmAnx36>(QStringLiteral("frmAnx36"));
    RegistroVentanas::Registra<frmAnx371>(QStringLiteral("frmAnx371"));
    RegistroVentanas::Registra<frmAnx372>(QStringLiteral("frmAnx372"));
    RegistroVentanas::Registra<frmAnx373>(QStringLiteral("frmAnx373"));
    RegistroVentanas::Registra<frmAnx38>(QStringLiteral("frmAnx38"));
    RegistroVentanas::Registra<frmAnx42>(QStringLiteral("frmAnx42"));
    RegistroVentanas::Registra<frmAnx46>(QStringLiteral("frmAnx46"));
    // Not a child window: an application-modal window of its own (it takes no parent).
    RegistroVentanas::Registra(QStringLiteral("frmDatFirma"), [](QWidget*) -> Ventana* { return new frmDatFirma; });
}
