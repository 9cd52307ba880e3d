#pragma once
// Annex III, sections 7.4 to 7.6: the grants the programme received in earlier years (the
// previous income-tax call, normal calls only; earlier calls of the ministry; other public
// bodies) and similar programmes the entity has run without grants. The body that granted the
// previous income-tax call is fixed: the ministry of normal calls in a normal call, the one of
// special calls otherwise.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx373;
}

class frmAnx373 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx373(QWidget* parent = nullptr);
    ~frmAnx373() override;

    void Carga() override;

private:
    std::unique_ptr<Ui::frmAnx373> ui;
};
