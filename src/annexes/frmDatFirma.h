#pragma once
// Who signs the printed annexes: the entity's legal representative (not editable), the place
// and the date. Accepting checks the three, fills the context's signature data and announces
// it (FirmaAceptada), so that the print command chosen goes on; cancelling prints nothing.
// A modal dialog of its own: Escape cancels, Enter accepts (the default button).

#include "controls/VentanaModal.h"

#include <memory>

namespace Ui {
class frmDatFirma;
}
class QPushButton;

class frmDatFirma : public VentanaModal {
    Q_OBJECT
public:
    explicit frmDatFirma(QWidget* parent = nullptr);
    ~frmDatFirma() override;

    void Carga() override;
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    // The checks of "&Aceptar", in order, each with its message: false at the first that fails.
    bool FirmaOK();

signals:
    // The signature was accepted and stored in the context; the dialog is closed.
    void FirmaAceptada();

private:
    std::unique_ptr<Ui::frmDatFirma> ui;
};
