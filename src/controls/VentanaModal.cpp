#include "controls/VentanaModal.h"

#include "binding/CEDFormularios.h"
#include "controls/AmbConv.h"

#include <QCloseEvent>

VentanaModal::VentanaModal(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowModality(Qt::ApplicationModal);
    // A window of its own over the main window, not one of its child windows.
    setProperty("VentanaPropia", true);
}

VentanaModal::~VentanaModal() = default;

void VentanaModal::Carga() {}

bool VentanaModal::Descarga()
{
    return true;
}

void VentanaModal::AplicaTerminologia()
{
    AmbConv::TraduceVentana(this);
}

void VentanaModal::CargaFormulario()
{
    AplicaTerminologia();
    CED::BD2Frm(this);
}

void VentanaModal::reject()
{
    close();
}

void VentanaModal::closeEvent(QCloseEvent* ev)
{
    // Not QDialog's close, which would reject once more: the window closes as any other.
    if (!Descarga()) {
        ev->ignore();
        return;
    }
    ev->accept();
}
