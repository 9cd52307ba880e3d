#pragma once
// Annex II, section 4.3: the paid staff, fixed, temporary and other, with the staff and hours
// totals of each, and the special employment situations among them.
// Stored with the dossier (DelExp, InsExp); the window saves nothing by itself.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx243;
}

class frmAnx243 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx243(QWidget* parent = nullptr);
    ~frmAnx243() override;

    void Carga() override;

private:
    std::unique_ptr<Ui::frmAnx243> ui;
};
