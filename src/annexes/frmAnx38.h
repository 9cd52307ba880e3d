#pragma once
// Annex III, sections 8 and 9: collaboration agreements with other public bodies, other help
// and collaboration the programme counts on, and the expenses foreseen to keep it running in
// the years after, with their financing.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx38;
}

class frmAnx38 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx38(QWidget* parent = nullptr);
    ~frmAnx38() override;

    void Carga() override;

private:
    std::unique_ptr<Ui::frmAnx38> ui;
};
