#pragma once
// Annex IV, sections 5.4 and 5.5: the project's activities with their calendar and yearly
// beneficiaries (a parent with one row per execution year), its beneficiaries per year with the
// amount each contributes, and the criteria for choosing them and for their contribution.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx44;
}

class frmAnx44 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx44(QWidget* parent = nullptr);
    ~frmAnx44() override;

    void Carga() override;
    // What a save of its level reads from this window (VentanaNivel).
    void AportaDatosNivel(DatosNivel& d) const override;

    // The beneficiary rows, one per execution year of the programme, each with its year: for a
    // new project always, for an existing one when it has none stored (their grid cannot add
    // rows otherwise). An existing project with rows keeps those the form engine loaded.
    void PreparaBenefProy();

private:
    std::unique_ptr<Ui::frmAnx44> ui;
};
