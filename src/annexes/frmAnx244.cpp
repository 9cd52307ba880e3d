/*
 * Builds the Annex II volunteers window; Carga binds it to the dossier after applying frame and
 * terminology.
 */
#include "annexes/frmAnx244.h"
#include "ui_frmAnx244.h"

#include "binding/CEDFormularios.h"
#include "controls/Campos.h"

frmAnx244::frmAnx244(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx244)
{
    ui->setupUi(this);
    // Set once here, before any Carga.
    FijaSufijoTitulo(QStringLiteral("Anexo II. 4.4 Personal voluntario"));
    Campos::NombraCajasDe(this);
}

frmAnx244::~frmAnx244() = default;

void frmAnx244::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    CED::BD2Frm(this);
}
