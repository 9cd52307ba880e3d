#pragma once
// Who signs the printed annexes: the entity's legal representative (not editable), the place
// and the date. Accepting checks the three, fills the context's signature data and announces
// it (FirmaAceptada), so that the print command chosen goes on; cancelling prints nothing.
// A window of its own, application-modal.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmDatFirma;
}
class QKeyEvent;
class QPushButton;
class ctlTextBoxAlfaNum;
class ctlTextBoxFec;

class frmDatFirma : public Ventana {
    Q_OBJECT
public:
    explicit frmDatFirma(QWidget* parent = nullptr);
    ~frmDatFirma() override;

    void Carga() override;
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    // The checks of "&Aceptar", in order, each with its message: false at the first that fails.
    bool FirmaOK();

    ctlTextBoxAlfaNum* tbaNom() const;
    ctlTextBoxAlfaNum* tbaLoc() const;
    ctlTextBoxFec* tbfFec() const;

signals:
    // The signature was accepted and stored in the context; the dialog is closed.
    void FirmaAceptada();

protected:
    void keyPressEvent(QKeyEvent* ev) override;

private:
    std::unique_ptr<Ui::frmDatFirma> ui;
};
