#include "frmSelProgr.h"
#include "ui_frmSelProgr.h"

#include "IU.h"

#include "context/clsDatSolic.h"

frmSelProgr::frmSelProgr(QWidget* parent) : frmSelLista(parent), ui(new Ui::frmSelProgr)
{
    ui->setupUi(this);
    // 500 twips from the top and 1000 from the left of the main window.
    Prepara(ui->grdProgr, ui->cmdAceptar, ui->cmdCancelar, QPoint(1000, 500));
}

frmSelProgr::~frmSelProgr() = default;

void frmSelProgr::Acepta(const QString& sCod)
{
    TrasAbrir(DatSolic().EditProgr(sCod), QStringLiteral(" el programa"));
}
