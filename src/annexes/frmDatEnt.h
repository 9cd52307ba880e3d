#pragma once
// The entity window: an entity's own data while the application is in EST_ENT. Loaded by
// the form engine from "S-DATENT" (the board grid from "S-JUNTA") and stored through the
// entity's save sequence (the board's members through "I-JUNTA"). Choosing a
// province reloads the localities; every change of the tax identifier goes to the context.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmDatEnt;
}

class frmDatEnt : public Ventana {
    Q_OBJECT
public:
    explicit frmDatEnt(QWidget* parent = nullptr);
    ~frmDatEnt() override;

    void Carga() override;
    // What a save of its level reads from this window (VentanaNivel).
    void AportaDatosNivel(DatosNivel& d) const override;
    // After the first save of a new entity its tax identifier can no longer be changed.
    void NivelGuardado(int eTipOper) override;
    void Activa() override;

    // The locality list of the chosen province, emptied first.
    void cddProv_Click();
    // The context follows the tax identifier as it is typed.
    void tbaNIF_Change();

    // The caption suffix for the current operation.
    static QString SufijoTitulo();

private:
    std::unique_ptr<Ui::frmDatEnt> ui;
};
