#pragma once
// Annex II, section 9 (normal calls only): the volunteers per autonomous community, whose
// total is mirrored into frmAnx244, their activities and their training.
// Stored with the dossier (DelExp, InsExp); the window saves nothing by itself.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx29;
}

class frmAnx29 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx29(QWidget* parent = nullptr);
    ~frmAnx29() override;

    void Carga() override;

private:
    std::unique_ptr<Ui::frmAnx29> ui;
};
