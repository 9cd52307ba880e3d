#pragma once
// The programme chooser ("S-PROGR": the dossier's programmes). Accepting opens the chosen
// programme through the context (its level windows, editable unless another machine holds
// it) and then names the programme in "Eliminar".
#include "shell/frmSelLista.h"

#include <memory>

namespace Ui {
class frmSelProgr;
}

class frmSelProgr : public frmSelLista {
    Q_OBJECT
public:
    explicit frmSelProgr(QWidget* parent = nullptr);
    ~frmSelProgr() override;

protected:
    void Acepta(const QString& sCod) override;

private:
    std::unique_ptr<Ui::frmSelProgr> ui;
};
