/*
 * Builds the Annex II paid-staff window and fills it from the dossier each time Carga runs.
 */
#include "annexes/frmAnx243.h"
#include "ui_frmAnx243.h"

#include "binding/CEDFormularios.h"
#include "controls/Campos.h"

frmAnx243::frmAnx243(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx243)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo II. 4.3 Personal retribuido"));
    // Called only after setupUi has created the child widgets.
    Campos::NombraCajasDe(this);
}

frmAnx243::~frmAnx243() = default;

void frmAnx243::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    CED::BD2Frm(this);
}
