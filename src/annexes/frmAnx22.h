#pragma once
// Annex II, sections 2, 3.1 and 3.2: the board and the aims of the entity, shown as the entity
// window stores them (read-only here), and the confederations or federations it belongs to.
// Stored with the dossier (DelExp, InsExp); the window saves nothing by itself.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx22;
}

class frmAnx22 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx22(QWidget* parent = nullptr);
    ~frmAnx22() override;

    void Carga() override;

private:
    std::unique_ptr<Ui::frmAnx22> ui;
};
