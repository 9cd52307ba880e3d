#pragma once
// Annex III, sections 7.2 and 7.3: the programme's technical means and the activities it
// plans to subcontract, with the reason and the expected cost.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx372;
}

class frmAnx372 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx372(QWidget* parent = nullptr);
    ~frmAnx372() override;

    void Carga() override;

private:
    std::unique_ptr<Ui::frmAnx372> ui;
};
