#pragma once
// Annex III, section 7.1: the programme's paid staff (one row per category and execution year,
// with its total cost, pay plus social security) and its volunteers (one row per qualification
// and year), each grid with its totals. While the programme has projects both grids are their
// roll-up and cannot be edited here.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx371;
}

class frmAnx371 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx371(QWidget* parent = nullptr);
    ~frmAnx371() override;

    void Carga() override;

private:
    std::unique_ptr<Ui::frmAnx371> ui;
};
