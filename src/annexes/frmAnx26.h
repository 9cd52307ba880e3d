#pragma once
// Annex II, section 6: the current year's forecast of income and expenses, the investments
// and the summary of both.
// Stored with the dossier (DelExp, InsExp); the window saves nothing by itself.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx26;
}

class frmAnx26 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx26(QWidget* parent = nullptr);
    ~frmAnx26() override;

    void Carga() override;

private:
    std::unique_ptr<Ui::frmAnx26> ui;
};
