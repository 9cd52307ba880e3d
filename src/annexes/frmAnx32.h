#pragma once
// Annex III, sections 2 to 4.3: the programme's name (in its header), target group and
// priority, social need, content and aims. The first window of a programme. The target groups
// are those of the current call; the priorities those of the chosen target group, so
// choosing another target group empties the priority and asks for it again. The priority is
// stored with the programme but shown by the window itself once the target group is loaded.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx32;
}

class frmAnx32 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx32(QWidget* parent = nullptr);
    ~frmAnx32() override;

    void Carga() override;

    // The priorities of the chosen target group, emptied and mandatory.
    void cddColect_Click();

private:
    std::unique_ptr<Ui::frmAnx32> ui;
};
