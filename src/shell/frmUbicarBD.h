#pragma once
// Points the program at another database file: the new path goes into the settings file and
// the application's connection is opened again on it, shared.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmUbicarBD;
}
class QKeyEvent;

class frmUbicarBD : public Ventana {
    Q_OBJECT
public:
    explicit frmUbicarBD(QWidget* parent = nullptr);
    ~frmUbicarBD() override;

    // Longest path accepted: the longest value the settings file gives back, so that the
    // program can find the database again at its next start.
    static constexpr int LONG_MAX_RUTA = 249;

    void Carga() override;
    void cmdSeleccionar_Click();
    void cmdAceptar_Click();
    void cmdCancelar_Click();

protected:
    // Escape works as the cancelling button.
    void keyPressEvent(QKeyEvent* ev) override;

private:
    std::unique_ptr<Ui::frmUbicarBD> ui;
};
