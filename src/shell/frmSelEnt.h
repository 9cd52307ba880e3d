#pragma once
// The entity chooser ("S-SELENT": tax identifier and name of every entity). Accepting while a
// dossier is being created continues the creation with the chosen entity; otherwise the
// entity is opened for editing in the entity window, its tax identifier locked. Cancelling
// during a dossier creation gives back the state in force before it; otherwise the context
// goes to EST_INI.
#include "shell/frmSelLista.h"

#include <memory>

namespace Ui {
class frmSelEnt;
}

class frmSelEnt : public frmSelLista {
    Q_OBJECT
public:
    explicit frmSelEnt(QWidget* parent = nullptr);
    ~frmSelEnt() override;

protected:
    void Acepta(const QString& sCod) override;
    void Cancela() override;

private:
    std::unique_ptr<Ui::frmSelEnt> ui;
};
