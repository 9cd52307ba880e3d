/*
 * Builds the Annex III window for help, collaboration and later expenses; Carga binds its stored
 * values.
 */
#include "annexes/frmAnx38.h"
#include "ui_frmAnx38.h"

#include "binding/CEDFormularios.h"
#include "controls/Campos.h"

frmAnx38::frmAnx38(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx38)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo III. 8 Ayudas, colaboraciones y gastos prev. ejercicios anteriores"));
    // Runs after setupUi, which creates the widgets it needs.
    Campos::NombraCajasDe(this);
}

frmAnx38::~frmAnx38() = default;

void frmAnx38::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    CED::BD2Frm(this);
}
