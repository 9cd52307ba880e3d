#pragma once
// Shows the installed call.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmConvCurso;
}
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;

class frmConvCurso : public Ventana {
    Q_OBJECT
public:
    explicit frmConvCurso(QWidget* parent = nullptr);
    ~frmConvCurso() override;

    void Carga() override;
    void cmdAceptar_Click();

    QLineEdit* tbbCodConv() const;
    QLineEdit* tbbDescCorta() const;
    QPlainTextEdit* tbbDescConv() const;
    QLineEdit* tbbFecBOE() const;
    QLineEdit* tbbCentrDirect() const;
    QLineEdit* tbbNumAniosejec() const;

protected:
    // Escape works as the cancelling button.
    void keyPressEvent(QKeyEvent* ev) override;

private:
    std::unique_ptr<Ui::frmConvCurso> ui;
};
