#include "shell/VentanasShell.h"

#include "controls/RegistroVentanas.h"
#include "shell/frmConvCurso.h"
#include "shell/frmReasignProy.h"
#include "shell/frmSelExp.h"
#include "shell/frmUbicarBD.h"

void RegistraVentanasShell()
{
    RegistroVentanas::Registra<frmConvCurso>(QStringLiteral("frmConvCurso"));
    RegistroVentanas::Registra<frmReasignProy>(QStringLiteral("frmReasignProy"));
    RegistroVentanas::Registra<frmUbicarBD>(QStringLiteral("frmUbicarBD"));
    // Not a child window: an application-modal window of its own (it takes no parent).
    RegistroVentanas::Registra(QStringLiteral("frmSelExp"), [](QWidget*) -> Ventana* { return new frmSelExp; });
}
