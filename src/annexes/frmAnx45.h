#pragma once
// Annex IV, section 6: where the project is carried out (community, province, locality) and
// for how many beneficiaries. Choosing a community loads its provinces and empties the
// province and the locality; choosing a province loads its localities and empties the
// locality. A project whose stored community is not in the communities table opens with the
// place empty after telling the user, so that it can be mended (the place is mandatory).

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx45;
}

class frmAnx45 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx45(QWidget* parent = nullptr);
    ~frmAnx45() override;

    void Carga() override;
    // What a save of its level reads from this window (VentanaNivel).
    void AportaDatosNivel(DatosNivel& d) const override;

    // The provinces of the chosen community, emptied and mandatory; then cddProv_Click.
    void cddCCAA_Click();
    // The localities of the chosen province, emptied and mandatory.
    void cddProv_Click();

private:
    std::unique_ptr<Ui::frmAnx45> ui;
};
