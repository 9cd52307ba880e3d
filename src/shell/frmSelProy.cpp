#include "frmSelProy.h"
#include "ui_frmSelProy.h"

#include "IU.h"
#include "frmMain.h"

#include "context/clsDatSolic.h"

#include <QAction>

frmSelProy::frmSelProy(QWidget* parent) : frmSelLista(parent), ui(new Ui::frmSelProy)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmSelProy"));
    // 500 twips from the top and 1000 from the left of the main window.
    Prepara(ui->grdProy, ui->cmdAceptar, ui->cmdCancelar, QPoint(1000, 500));
}

frmSelProy::~frmSelProy() = default;

ctlGrd* frmSelProy::grdProy() const { return ui->grdProy; }

void frmSelProy::Acepta(const QString& sCod)
{
    const bool editable = DatSolic().EditProy(sCod);
    // Loading the level has closed the child windows; this window, of its own, closes now.
    if (IU::Ventanas().contains(this))
        IU::Descarga(this);
    if (!editable)
        return;
    if (frmMain* m = IU::VentanaPrincipal()) {
        if (QAction* a = m->Menu(QStringLiteral("mnuEliminar")))
            a->setText(a->text() + QStringLiteral(" el proyecto"));
    }
}
