/*
 * Base of the list choosers. A subclass's constructor calls Prepara with its grid and buttons, and
 * Carga relies on that having been done. Rows count from 1, and 0 means no selection. Accepting
 * passes the selected row's text to the subclass's Acepta, and cancelling goes through its
 * Cancela.
 */
#include "frmSelLista.h"
#include "ui_frmMain.h"

#include "IU.h"
#include "frmMain.h"

#include "controls/ctlGrd.h"

#include <QAction>
#include <QPushButton>

frmSelLista::frmSelLista(QWidget* parent) : VentanaModal(parent) {}

frmSelLista::~frmSelLista() = default;

void frmSelLista::Prepara(ctlGrd* lista, QPushButton* aceptar, QPushButton* cancelar, QPoint posTwips)
{
    lista_ = lista;
    aceptar_ = aceptar;
    cancelar_ = cancelar;
    posTwips_ = posTwips;
    lista->setListaSeleccion(true);
    setFixedSize(size());
    connect(aceptar, &QPushButton::clicked, this, &frmSelLista::cmdAceptar_Click);
    connect(cancelar, &QPushButton::clicked, this, &frmSelLista::cmdCancelar_Click);
    // A double-click accepts in the same way as the button, so it is ignored when nothing is
    // selected.
    connect(lista, &ctlGrd::DblClick, this, &frmSelLista::cmdAceptar_Click);
}

void frmSelLista::Carga()
{
    // Placed by the shell, centred on the main window, when shown.
    CargaFormulario();
    // The first row is selected only when the list has rows and none is selected yet.
    if (lista_->NumFilas() > 0 && lista_->FilSel() == 0)
        lista_->setFilSel(1);
    lista_->SetFocus();
}

void frmSelLista::cmdAceptar_Click()
{
    if (lista_->FilSel() == 0)
        return;
    // Acepta receives the text of column 1 of the selected row as the code.
    Acepta(lista_->Text(1));
}

void frmSelLista::cmdCancelar_Click()
{
    Cancela();
}

void frmSelLista::Cancela()
{
    IU::Descarga(this);
}

void frmSelLista::TrasAbrir(bool bEditable, const QString& sSufijo)
{
    // Loading the level has closed the child windows; this window, of its own, closes now.
    if (IU::Ventanas().contains(this))
        IU::Descarga(this);
    // The menu caption changes only for an editable opening.
    if (!bEditable)
        return;
    if (frmMain* m = IU::VentanaPrincipal()) {
        QAction* a = m->Disenio().mnuEliminar;
        a->setText(a->text() + sSufijo);
    }
}

void frmSelLista::reject()
{
    cmdCancelar_Click();
}
