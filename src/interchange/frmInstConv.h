#pragma once
// "Instalación de convocatoria": the installed call beside the call of a chosen call file,
// which is installed on request.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmInstConv;
}
class QKeyEvent;

class frmInstConv : public Ventana {
    Q_OBJECT
public:
    explicit frmInstConv(QWidget* parent = nullptr);
    ~frmInstConv() override;

    void Carga() override;
    void cmdSelFicXML_Click();
    void cmdAceptar_Click();
    void cmdCancelar_Click();

protected:
    // Escape works as the cancelling button.
    void keyPressEvent(QKeyEvent* ev) override;

private:
    std::unique_ptr<Ui::frmInstConv> ui;
};
