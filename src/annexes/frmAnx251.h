#pragma once
// Annex II, section 5: the previous year's accounts. Own income, grants received and other
// sources make the total income; current expenses and investments the total expenses; the
// summary repeats both and shows their difference. Stored with the dossier (DelExp, InsExp).
//
// The audit question (5.4) is outside the form engine: the window shows the stored answer and
// marks the dossier changed whenever the user toggles it, by mouse or keyboard; the dossier's
// save stores it ("UPDATE exp SET hayaudit=?").

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx251;
}

class frmAnx251 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx251(QWidget* parent = nullptr);
    ~frmAnx251() override;

    void Carga() override;
    // What a save of its level reads from this window (VentanaNivel).
    void AportaDatosNivel(DatosNivel& d) const override;

private:
    std::unique_ptr<Ui::frmAnx251> ui;
};
