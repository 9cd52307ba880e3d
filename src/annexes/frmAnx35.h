#pragma once
// Annex III, section 5 (normal calls only): where the programme is carried out. Each place
// (community, province, locality, the entity acting there, beneficiaries) takes one row per
// execution year with the amount requested in that year; rows are added and changed through
// the localisation dialog frmDatLocalizProgr. While the programme has projects the rows are
// their roll-up and cannot be edited here.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx35;
}

class frmAnx35 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx35(QWidget* parent = nullptr);
    ~frmAnx35() override;

    void Carga() override;

    // The grid's Nuevo (0) and Abrir (1) open the localisation dialog on a new place or on the
    // selected row; Eliminar (2) is left to the grid.
    void grdLocaliz_MenuEmerg(int eOpc);

private:
    std::unique_ptr<Ui::frmAnx35> ui;
};
