/*
 * Shows the Annex IV paid staff and volunteers window: on loading it applies the frame and
 * terminology, then the form engine fills it.
 */
#include "annexes/frmAnx471.h"
#include "ui_frmAnx471.h"

#include "binding/CEDFormularios.h"
#include "controls/Campos.h"

frmAnx471::frmAnx471(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx471)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo IV. 8.1 Medios personales"));
    Campos::NombraCajasDe(this);
}

frmAnx471::~frmAnx471() = default;

void frmAnx471::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    CED::BD2Frm(this);
}
