#pragma once
// Lists the other programmes of the dossier and moves the current project to the one chosen
// (clsDatSolic::ReasignProy); on success the project's windows are loaded again.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmReasignProy;
}
class QKeyEvent;

class frmReasignProy : public Ventana {
    Q_OBJECT
public:
    explicit frmReasignProy(QWidget* parent = nullptr);
    ~frmReasignProy() override;

    void Carga() override;
    // Moves the project to the selected programme; the dialog stays open when it is refused.
    void cmdAceptar_Click();
    void cmdCancelar_Click();

protected:
    // Escape works as the cancelling button.
    void keyPressEvent(QKeyEvent* ev) override;

private:
    std::unique_ptr<Ui::frmReasignProy> ui;
};
