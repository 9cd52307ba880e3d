/*
 * Shows the Annex IV help, collaborations and later expenses window: on loading it applies the
 * frame and terminology, then the form engine fills it.
 */
#include "annexes/frmAnx48.h"
#include "ui_frmAnx48.h"

#include "binding/CEDFormularios.h"
#include "controls/Campos.h"

frmAnx48::frmAnx48(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx48)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo IV. 9 Ayudas y colaboraciones / 10. Gastos prev. ejercicios posteriores"));
    Campos::NombraCajasDe(this);
}

frmAnx48::~frmAnx48() = default;

void frmAnx48::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    CED::BD2Frm(this);
}
