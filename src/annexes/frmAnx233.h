#pragma once
// Annex II, sections 3.3 to 3.7: the entity's implantation and its dates (read-only here, from the
// entity), the communities where it acts (a check list) and the federations and associations it
// gathers.
// Stored with the dossier (DelExp, InsExp); the window saves nothing by itself.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx233;
}

class frmAnx233 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx233(QWidget* parent = nullptr);
    ~frmAnx233() override;

    void Carga() override;

private:
    std::unique_ptr<Ui::frmAnx233> ui;
};
