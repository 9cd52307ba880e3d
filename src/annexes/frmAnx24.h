#pragma once
// Annex II, sections 4.1 and 4.2: the buildings the entity owns and rents, with their totals, and
// the firms that assessed its quality.
// Stored with the dossier (DelExp, InsExp); the window saves nothing by itself.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx24;
}

class frmAnx24 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx24(QWidget* parent = nullptr);
    ~frmAnx24() override;

    void Carga() override;

private:
    std::unique_ptr<Ui::frmAnx24> ui;
};
