#pragma once
// Annex IV, sections 9 and 10: the collaboration agreements and other help the project counts
// on, and the expenses foreseen to keep it going in later years with their funding.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmAnx48;
}
class ctlCabEnt;
class ctlCabProgr;
class ctlCabProy;
class ctlTextBoxAlfaNum;

class frmAnx48 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx48(QWidget* parent = nullptr);
    ~frmAnx48() override;

    void Carga() override;

    ctlCabEnt* cabEnt() const;
    ctlCabProgr* cabProgr() const;
    ctlCabProy* cabProy() const;
    ctlTextBoxAlfaNum* tbaAcdoColab() const;
    ctlTextBoxAlfaNum* tbaOtrasAyd() const;
    ctlTextBoxAlfaNum* tbaGastPrev() const;

private:
    std::unique_ptr<Ui::frmAnx48> ui;
};
