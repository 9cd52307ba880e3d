#pragma once
// The dossier chooser: every dossier of the database grouped by year and entity. Accepting
// (the button or a double-click on a dossier) opens the dossier through the application
// context; the dialog is application-modal, so nothing else is touched while it is open.

#include "controls/VentanaModal.h"

#include <memory>

namespace Ui {
class frmSelExp;
}
class ctlSelExp;
class QPushButton;

class frmSelExp : public VentanaModal {
    Q_OBJECT
public:
    explicit frmSelExp(QWidget* parent = nullptr);
    ~frmSelExp() override;

    void Carga() override;
    void cmdAceptar_Click();
    void cmdCancelar_Click();


public slots:
    // Escape works as the cancelling button.
    void reject() override;

private:
    std::unique_ptr<Ui::frmSelExp> ui;
};
