#pragma once
// Shows the installed call.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmConvCurso;
}
class QKeyEvent;

class frmConvCurso : public Ventana {
    Q_OBJECT
public:
    explicit frmConvCurso(QWidget* parent = nullptr);
    ~frmConvCurso() override;

    void Carga() override;
    void cmdAceptar_Click();

protected:
    // Escape works as the cancelling button.
    void keyPressEvent(QKeyEvent* ev) override;

private:
    std::unique_ptr<Ui::frmConvCurso> ui;
};
