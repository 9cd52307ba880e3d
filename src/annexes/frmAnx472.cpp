/*
 * Shows the Annex IV technical means, subcontracting and earlier grants window: on loading it
 * applies the frame and terminology, then the form engine fills it.
 */
#include "annexes/frmAnx472.h"
#include "ui_frmAnx472.h"

#include "binding/CEDFormularios.h"
#include "controls/Campos.h"

frmAnx472::frmAnx472(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx472)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo IV. 8.2 Medios técnicos / 8.3 Subcontratación / 8.4 Subv. anteriores"));
    Campos::NombraCajasDe(this);
}

frmAnx472::~frmAnx472() = default;

void frmAnx472::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    CED::BD2Frm(this);
}
