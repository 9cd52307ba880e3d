/*
 * Builds the Annex II window for sections 3.3 to 3.7 and, in Carga, loads its stored values
 * through the form engine.
 */
#include "annexes/frmAnx233.h"
#include "ui_frmAnx233.h"

#include "binding/CEDFormularios.h"
#include "controls/Campos.h"

frmAnx233::frmAnx233(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx233)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo II. 3.3 Ámbito territorial/3.4, 3.5, 3.6 y 3.7"));
    // Runs after setupUi, which creates the widgets it is given through this.
    Campos::NombraCajasDe(this);
}

frmAnx233::~frmAnx233() = default;

void frmAnx233::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    CED::BD2Frm(this);
}
