#pragma once
// Annex IV, sections 8.2 to 8.4: the project's technical means, the activities it plans to
// subcontract with their cost, and the grants it received in earlier years.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx472;
}

class frmAnx472 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx472(QWidget* parent = nullptr);
    ~frmAnx472() override;

    void Carga() override;

private:
    std::unique_ptr<Ui::frmAnx472> ui;
};
