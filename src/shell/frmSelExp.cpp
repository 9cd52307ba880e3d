/*
 * Shows every dossier of every period in a tree and opens the one chosen. The code for it is built
 * from the selected node and set in the context before EditExp runs. The dialog then unloads
 * itself if the level loading has not already closed it. An editable opening also lengthens the
 * caption of the Eliminar menu item.
 */
#include "frmSelExp.h"
#include "ui_frmMain.h"
#include "ui_frmSelExp.h"

#include "IU.h"
#include "frmMain.h"

#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "controls/ctlSelExp.h"
#include "util/Mensajes.h"

#include <QAction>

frmSelExp::frmSelExp(QWidget* parent) : VentanaModal(parent), ui(new Ui::frmSelExp)
{
    ui->setupUi(this);
    // Held at its designed size.
    setFixedSize(size());
    connect(ui->cmdAceptar, &QPushButton::clicked, this, &frmSelExp::cmdAceptar_Click);
    connect(ui->cmdCancelar, &QPushButton::clicked, this, &frmSelExp::cmdCancelar_Click);
    connect(ui->expTodos, &ctlSelExp::DblClick, this, [this] {
        if (ui->expTodos->EstaSelExp())
            cmdAceptar_Click();
    });
}

frmSelExp::~frmSelExp() = default;


void frmSelExp::Carga()
{
    // Placed by the shell, centred on the main window, when shown.
    AmbConv::TraduceVentana(this);
    ui->expTodos->Cargar(ctlSelExp::PERIODO_TODOS);
}

void frmSelExp::cmdAceptar_Click()
{
    ctlSelExp* arbol = ui->expTodos;
    if (!arbol->EstaSelExp()) {
        AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("Debe seleccionar un expediente")), Mensajes::Exclamation);
        return;
    }
    clsDatSolic& oDat = DatSolic();
    // The dossier code joins the node's call code, tax identifier and BOE date, in that order and
    // with no separator.
    const QString codExp = arbol->CodConv() + arbol->NIF() + arbol->FecBOEConv();
    oDat.CodExp(codExp);
    oDat.NIFEnt(arbol->NIF());
    const bool editable = oDat.EditExp(codExp, OPER_MODIF);
    // The level loading has closed every child window, this one included; a dialog that is
    // still loaded closes now.
    if (IU::Ventanas().contains(this))
        IU::Descarga(this);
    if (editable) {
        if (frmMain* m = IU::VentanaPrincipal()) {
            QAction* a = m->Disenio().mnuEliminar;
            // The suffix is appended to whatever caption the item has at that moment.
            a->setText(a->text() + QStringLiteral(" el expediente"));
        }
    }
}

void frmSelExp::cmdCancelar_Click()
{
    IU::Descarga(this);
}

void frmSelExp::reject()
{
    // Escape and closing the window take the same path as the cancelling button.
    cmdCancelar_Click();
}
