#pragma once
// The project chooser ("S-PROY": the current programme's projects). Accepting opens the
// chosen project through the context (its level windows, editable unless another machine
// holds it) and then names the project in "Eliminar".
#include "shell/frmSelLista.h"

#include <memory>

namespace Ui {
class frmSelProy;
}

class frmSelProy : public frmSelLista {
    Q_OBJECT
public:
    explicit frmSelProy(QWidget* parent = nullptr);
    ~frmSelProy() override;

protected:
    void Acepta(const QString& sCod) override;

private:
    std::unique_ptr<Ui::frmSelProy> ui;
};
