#pragma once
// Annex IV, sections 2 to 5.3: the executing entity that carries out the project, the
// project's name (in its header), its social need, content and aims. The first window of a
// project.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx42;
}

class frmAnx42 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx42(QWidget* parent = nullptr);
    ~frmAnx42() override;

    void Carga() override;

private:
    std::unique_ptr<Ui::frmAnx42> ui;
};
