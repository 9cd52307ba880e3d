#include "frmSelProgr.h"
#include "ui_frmSelProgr.h"

#include "IU.h"
#include "frmMain.h"

#include "context/clsDatSolic.h"

#include <QAction>

frmSelProgr::frmSelProgr(QWidget* parent) : frmSelLista(parent), ui(new Ui::frmSelProgr)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmSelProgr"));
    // 500 twips from the top and 1000 from the left of the main window.
    Prepara(ui->grdProgr, ui->cmdAceptar, ui->cmdCancelar, QPoint(1000, 500));
}

frmSelProgr::~frmSelProgr() = default;

ctlGrd* frmSelProgr::grdProgr() const { return ui->grdProgr; }

void frmSelProgr::Acepta(const QString& sCod)
{
    const bool editable = DatSolic().EditProgr(sCod);
    // Loading the level has closed the child windows; this window, of its own, closes now.
    if (IU::Ventanas().contains(this))
        IU::Descarga(this);
    if (!editable)
        return;
    if (frmMain* m = IU::VentanaPrincipal()) {
        if (QAction* a = m->Menu(QStringLiteral("mnuEliminar")))
            a->setText(a->text() + QStringLiteral(" el programa"));
    }
}
