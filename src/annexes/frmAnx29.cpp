#include "annexes/frmAnx29.h"
#include "ui_frmAnx29.h"

#include "binding/CEDFormularios.h"
#include "controls/Campos.h"
#include "binding/ControlDatos.h"
#include "controls/ctlTextBoxBloq.h"

frmAnx29::frmAnx29(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx29)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo II. 9 Voluntariado"));
    Campos::NombraCajasDe(this);
}

frmAnx29::~frmAnx29() = default;

void frmAnx29::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    CED::BD2Frm(this);
    // The load's total has been copied into its mirror ("frmAnx244.tbnNumVolNorm", loaded
    // before this window): a copy made by the load is no change of the user's.
    const QString asoc = ui->tbbNumTotVol->NomCtlAsoc();
    QWidget* ventana = Campos::VentanaPorNombre(asoc.section(QLatin1Char('.'), 0, 0));
    if (auto* espejo = dynamic_cast<ControlDatos*>(Campos::ControlPorNombre(ventana, asoc.section(QLatin1Char('.'), 1))))
        espejo->ActContOrig();
}
