#include "frmSelEnt.h"
#include "ui_frmSelEnt.h"

#include "IU.h"

#include "context/clsDatSolic.h"

frmSelEnt::frmSelEnt(QWidget* parent) : frmSelLista(parent), ui(new Ui::frmSelEnt)
{
    ui->setupUi(this);
    // At the top left corner of the main window.
    Prepara(ui->grdEnt, ui->cmdAceptar, ui->cmdCancelar, QPoint(0, 0));
}

frmSelEnt::~frmSelEnt() = default;

void frmSelEnt::Acepta(const QString& sNIF)
{
    clsDatSolic& oDat = DatSolic();
    if (oDat.EstApp() == EST_EXP) {
        // A dossier is being created for the chosen entity: its existing dossier, a copy of an
        // earlier one or a new one. Nothing opened (a No to opening the existing one): the
        // dialog stays.
        if (!oDat.NuevoExpDeEntidad(sNIF))
            return;
    } else {
        oDat.EditEnt(sNIF);
    }
    // Loading the level or the entity window has closed the child windows; this window, of
    // its own, closes now.
    if (IU::Ventanas().contains(this))
        IU::Descarga(this);
}

void frmSelEnt::Cancela()
{
    clsDatSolic& oDat = DatSolic();
    if (oDat.EstApp() == EST_EXP)
        oDat.CancelaNuevoExp();
    else
        oDat.EstApp(EST_INI);
    IU::Descarga(this);
}
