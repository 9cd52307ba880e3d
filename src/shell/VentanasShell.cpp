#include "shell/VentanasShell.h"

#include "controls/RegistroVentanas.h"
#include "shell/frmConvCurso.h"
#include "shell/frmCopiasSeg.h"
#include "shell/frmReasignProy.h"
#include "shell/frmSelEnt.h"
#include "shell/frmSelExp.h"
#include "shell/frmSelProgr.h"
#include "shell/frmSelProy.h"
#include "shell/frmUbicarBD.h"

void RegistraVentanasShell()
{
    RegistroVentanas::Registra<frmConvCurso>(QStringLiteral("frmConvCurso"));
    RegistroVentanas::Registra<frmReasignProy>(QStringLiteral("frmReasignProy"));
    RegistroVentanas::Registra<frmUbicarBD>(QStringLiteral("frmUbicarBD"));
    RegistroVentanas::Registra<frmCopiasSeg>(QStringLiteral("frmCopiasSeg"));
    // Not child windows: application-modal windows of their own (they take no parent).
    RegistroVentanas::Registra(QStringLiteral("frmSelExp"), [](QWidget*) -> Ventana* { return new frmSelExp; });
    RegistroVentanas::Registra(QStringLiteral("frmSelEnt"), [](QWidget*) -> Ventana* { return new frmSelEnt; });
    RegistroVentanas::Registra(QStringLiteral("frmSelProgr"), [](QWidget*) -> Ventana* { return new frmSelProgr; });
    RegistroVentanas::Registra(QStringLiteral("frmSelProy"), [](QWidget*) -> Ventana* { return new frmSelProy; });

}
