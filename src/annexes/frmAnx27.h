#pragma once
// Annex II, sections 7 and 8: the members per autonomous community with their total (normal
// calls only), the collectives the entity serves (a check list of every installed call's
// collectives) and its programmes of earlier years. In a special call section 7 is hidden and
// section 8 moves up under the header, renumbered 7 by its frames' tags. Stored with the
// dossier (DelExp, InsExp).

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx27;
}

class frmAnx27 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx27(QWidget* parent = nullptr);
    ~frmAnx27() override;

    void Carga() override;

private:
    std::unique_ptr<Ui::frmAnx27> ui;
};
