#include "frmSelProy.h"
#include "ui_frmSelProy.h"

#include "IU.h"

#include "context/clsDatSolic.h"


frmSelProy::frmSelProy(QWidget* parent) : frmSelLista(parent), ui(new Ui::frmSelProy)
{
    ui->setupUi(this);
    // 500 twips from the top and 1000 from the left of the main window.
    Prepara(ui->grdProy, ui->cmdAceptar, ui->cmdCancelar, QPoint(1000, 500));
}

frmSelProy::~frmSelProy() = default;

void frmSelProy::Acepta(const QString& sCod)
{
    TrasAbrir(DatSolic().EditProy(sCod), QStringLiteral(" el proyecto"));
}
