#include "shell/VentanasShell.h"

#include "controls/RegistroVentanas.h"
#include "shell/frmConvCurso.h"
#include "shell/frmReasignProy.h"
#include "shell/frmUbicarBD.h"

void RegistraVentanasShell()
{
    RegistroVentanas::Registra<frmConvCurso>(QStringLiteral("frmConvCurso"));
    RegistroVentanas::Registra<frmReasignProy>(QStringLiteral("frmReasignProy"));
    RegistroVentanas::Registra<frmUbicarBD>(QStringLiteral("frmUbicarBD"));
}
