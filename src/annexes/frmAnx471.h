#pragma once
// Annex IV, section 8.1: the project's paid staff (category, then per execution year the
// number of people, hours, gross pay, social security and their total) and its volunteers
// (qualification, then per year the number, duties and hours), with the totals of each grid.
// The programme's staff and volunteers are rebuilt from these after each save.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx471;
}

class frmAnx471 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx471(QWidget* parent = nullptr);
    ~frmAnx471() override;

    void Carga() override;

private:
    std::unique_ptr<Ui::frmAnx471> ui;
};
