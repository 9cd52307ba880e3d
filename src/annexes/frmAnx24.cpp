/*
 * Builds the Annex II buildings window; Carga applies frame and terminology, then binds the stored
 * values with CED::BD2Frm.
 */
#include "annexes/frmAnx24.h"
#include "ui_frmAnx24.h"

#include "binding/CEDFormularios.h"
#include "controls/Campos.h"

frmAnx24::frmAnx24(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx24)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo II. 4.1 y 4.2 Inmuebles"));
    Campos::NombraCajasDe(this);
}

frmAnx24::~frmAnx24() = default;

void frmAnx24::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    CED::BD2Frm(this);
}
