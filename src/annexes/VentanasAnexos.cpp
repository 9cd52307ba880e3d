/*
 * Registers the entity, annex and signature windows with RegistroVentanas under string keys, so
 * other code can ask for a window by that key. Every form except the signature window is
 * registered through the template overload, keyed by its own class name written out. frmDatFirma
 * is registered with a factory lambda instead, which ignores the parent it is offered and builds
 * the window with none.
 */
#include "annexes/VentanasAnexos.h"

#include "annexes/frmAnx1.h"
#include "annexes/frmAnx22.h"
#include "annexes/frmAnx233.h"
#include "annexes/frmAnx24.h"
#include "annexes/frmAnx243.h"
#include "annexes/frmAnx244.h"
#include "annexes/frmAnx251.h"
#include "annexes/frmAnx26.h"
#include "annexes/frmAnx27.h"
#include "annexes/frmAnx29.h"
#include "annexes/frmAnx32.h"
#include "annexes/frmAnx34.h"
#include "annexes/frmAnx35.h"
#include "annexes/frmAnx36.h"
#include "annexes/frmAnx371.h"
#include "annexes/frmAnx372.h"
#include "annexes/frmAnx373.h"
#include "annexes/frmAnx38.h"
#include "annexes/frmAnx42.h"
#include "annexes/frmAnx44.h"
#include "annexes/frmAnx45.h"
#include "annexes/frmAnx46.h"
#include "annexes/frmAnx471.h"
#include "annexes/frmAnx472.h"
#include "annexes/frmAnx48.h"
#include "annexes/frmDatEnt.h"
#include "annexes/frmDatFirma.h"
#include "controls/RegistroVentanas.h"

// One line per window: RegistroVentanas::Registra<frmAnxNN>(QStringLiteral("frmAnxNN"));
void RegistraVentanasAnexos()
{
    // Each key string is spelled exactly like the class it is paired with. A new annex needs its
    // include above plus one line here.
    RegistroVentanas::Registra<frmDatEnt>(QStringLiteral("frmDatEnt"));
    RegistroVentanas::Registra<frmAnx1>(QStringLiteral("frmAnx1"));
    RegistroVentanas::Registra<frmAnx22>(QStringLiteral("frmAnx22"));
    RegistroVentanas::Registra<frmAnx233>(QStringLiteral("frmAnx233"));
    RegistroVentanas::Registra<frmAnx24>(QStringLiteral("frmAnx24"));
    RegistroVentanas::Registra<frmAnx243>(QStringLiteral("frmAnx243"));
    RegistroVentanas::Registra<frmAnx244>(QStringLiteral("frmAnx244"));
    RegistroVentanas::Registra<frmAnx251>(QStringLiteral("frmAnx251"));
    RegistroVentanas::Registra<frmAnx26>(QStringLiteral("frmAnx26"));
    RegistroVentanas::Registra<frmAnx27>(QStringLiteral("frmAnx27"));
    RegistroVentanas::Registra<frmAnx29>(QStringLiteral("frmAnx29"));
    RegistroVentanas::Registra<frmAnx32>(QStringLiteral("frmAnx32"));
    RegistroVentanas::Registra<frmAnx34>(QStringLiteral("frmAnx34"));
    RegistroVentanas::Registra<frmAnx35>(QStringLiteral("frmAnx35"));
    RegistroVentanas::Registra<frmAnx36>(QStringLiteral("frmAnx36"));
    RegistroVentanas::Registra<frmAnx371>(QStringLiteral("frmAnx371"));
    RegistroVentanas::Registra<frmAnx372>(QStringLiteral("frmAnx372"));
    RegistroVentanas::Registra<frmAnx373>(QStringLiteral("frmAnx373"));
    RegistroVentanas::Registra<frmAnx38>(QStringLiteral("frmAnx38"));
    RegistroVentanas::Registra<frmAnx42>(QStringLiteral("frmAnx42"));
    RegistroVentanas::Registra<frmAnx44>(QStringLiteral("frmAnx44"));
    RegistroVentanas::Registra<frmAnx45>(QStringLiteral("frmAnx45"));
    RegistroVentanas::Registra<frmAnx46>(QStringLiteral("frmAnx46"));
    RegistroVentanas::Registra<frmAnx471>(QStringLiteral("frmAnx471"));
    RegistroVentanas::Registra<frmAnx472>(QStringLiteral("frmAnx472"));
    RegistroVentanas::Registra<frmAnx48>(QStringLiteral("frmAnx48"));
    // Not a child window: an application-modal window of its own (it takes no parent).
    RegistroVentanas::Registra(QStringLiteral("frmDatFirma"), [](QWidget*) -> Ventana* { return new frmDatFirma; });
}
