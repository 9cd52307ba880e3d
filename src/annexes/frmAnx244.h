#pragma once
// Annex II, section 4.4: the volunteers. Both calls list the volunteers taking part in the
// management; a special call adds the members and volunteers in total, the volunteers'
// activities and their training; a normal call shows the total of section 9 (mirrored from
// frmAnx29), locked.
// Stored with the dossier (DelExp, InsExp); the window saves nothing by itself.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx244;
}

class frmAnx244 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx244(QWidget* parent = nullptr);
    ~frmAnx244() override;

    void Carga() override;

private:
    std::unique_ptr<Ui::frmAnx244> ui;
};
