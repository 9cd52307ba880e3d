/*
 * Builds the first Annex IV project window and fills it from the stored project whenever Carga is
 * called.
 */
#include "annexes/frmAnx42.h"
#include "ui_frmAnx42.h"

#include "binding/CEDFormularios.h"
#include "controls/Campos.h"

frmAnx42::frmAnx42(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx42)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo IV. 4 Denominación / 5.1 Necesidad social / 5.2 Contenido / 5.3 Objetivos"));
    Campos::NombraCajasDe(this);
}

frmAnx42::~frmAnx42() = default;

void frmAnx42::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    // Binding runs after frame and terminology.
    CED::BD2Frm(this);
}
