#include "annexes/frmAnx373.h"
#include "ui_frmAnx373.h"

#include "binding/CEDFormularios.h"
#include "controls/Campos.h"
#include "controls/IUControles.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlFrameAmb.h"

frmAnx373::frmAnx373(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx373)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo III. 7.4 Subvenciones anteriores / 7.5,7.6"));
    Campos::NombraCajasDe(this);
}

frmAnx373::~frmAnx373() = default;

void frmAnx373::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    CED::BD2Frm(this);
    // The granting body is never loaded: the fixed value of a normal call, or the design text
    // of a special call, is what shows and what is stored.
    ui->tbaOrg->BD2Ctl(nullptr);
    // In a special call the income-tax frame is hidden: the section's layout closes its room
    // (the other calls' frame moves up), and the three sections stay 40 twips apart.
    IUControles::ReubicarControles({ui->fraSubvAnt, ui->fraOtrasAdm, ui->fraProgrSimil});
}
