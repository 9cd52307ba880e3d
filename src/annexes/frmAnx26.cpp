/*
 * Builds the Annex II forecast window for the current year and loads its stored figures whenever
 * Carga runs.
 */
#include "annexes/frmAnx26.h"
#include "ui_frmAnx26.h"

#include "binding/CEDFormularios.h"
#include "controls/Campos.h"

frmAnx26::frmAnx26(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx26)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo II. 6 Previsión de ingresos y gastos para el año en curso"));
    Campos::NombraCajasDe(this);
}

frmAnx26::~frmAnx26() = default;

void frmAnx26::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    // Binding comes after frame and terminology.
    CED::BD2Frm(this);
}
