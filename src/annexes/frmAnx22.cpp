/*
 * Builds the Annex II window for the board and aims and, on each Carga, fills it from the stored
 * dossier.
 */
#include "annexes/frmAnx22.h"
#include "ui_frmAnx22.h"

#include "binding/CEDFormularios.h"
#include "controls/Campos.h"

frmAnx22::frmAnx22(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx22)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo II. 2 Miembros de la Junta Directiva/3.1 y 3.2"));
    Campos::NombraCajasDe(this);
}

frmAnx22::~frmAnx22() = default;

void frmAnx22::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    // Binding runs last, once the frame and terminology are applied.
    CED::BD2Frm(this);
}
