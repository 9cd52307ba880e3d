#pragma once
// Annex III, sections 4.4 to 4.7: the programme's activities and calendar (one row per
// activity and execution year), its beneficiaries per year and the criteria for selecting
// them and for their contribution (normal calls only), its objectives with their indicators,
// and its quality systems. While the programme has projects the activities and beneficiaries
// are those of its projects and cannot be edited here.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx34;
}

class frmAnx34 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx34(QWidget* parent = nullptr);
    ~frmAnx34() override;

    void Carga() override;
    // What a save of its level reads from this window (VentanaNivel).
    void AportaDatosNivel(DatosNivel& d) const override;

    // The beneficiary rows, one per execution year: a stored programme keeps the rows it has;
    // otherwise one row per execution year (the call's year and those after it) is added.
    void PreparaBenefProgr();

    // The call whose section 4.6 is titled by its indicators.
    static constexpr const char* CONV_INDIC = "101";

private:
    std::unique_ptr<Ui::frmAnx34> ui;
};
