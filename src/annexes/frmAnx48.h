#pragma once
// Annex IV, sections 9 and 10: the collaboration agreements and other help the project counts
// on, and the expenses foreseen to keep it going in later years with their funding.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx48;
}

class frmAnx48 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx48(QWidget* parent = nullptr);
    ~frmAnx48() override;

    void Carga() override;

private:
    std::unique_ptr<Ui::frmAnx48> ui;
};
