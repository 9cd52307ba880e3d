/*
 * Builds the Annex III window for technical means and subcontracting, loading it through the form
 * engine in Carga.
 */
#include "annexes/frmAnx372.h"
#include "ui_frmAnx372.h"

#include "binding/CEDFormularios.h"
#include "controls/Campos.h"

frmAnx372::frmAnx372(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx372)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo III. 7.2 Medios técnicos / 7.3 Subcontratación"));
    Campos::NombraCajasDe(this);
}

frmAnx372::~frmAnx372() = default;

void frmAnx372::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    // Binding comes after frame and terminology.
    CED::BD2Frm(this);
}
