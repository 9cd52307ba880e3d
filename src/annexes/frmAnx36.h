#pragma once
// Annex III, section 6: the programme's estimated budget, one budget table per execution
// year under tabs ("Resumen" first for a multi-year programme, the locked sum of the years).
// The tables load and store themselves year by year through the form engine. While the
// programme has projects its budgets come from them and are locked; the management (IRPF)
// fields are editable only in call "101".

#include "controls/Ventana.h"

#include <QList>

#include <memory>

namespace Ui {
class frmAnx36;
}
class TabsPresup;
class ctlPresup;

class frmAnx36 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx36(QWidget* parent = nullptr);
    ~frmAnx36() override;

    void Carga() override;
    // What a save of its level reads from this window (VentanaNivel).
    void AportaDatosNivel(DatosNivel& d) const override;

    // The budget array: element 0 is the year of a single-year programme or the summary of a
    // multi-year one, elements 1.. the years.
    const QList<ctlPresup*>& preProgr() const;
    // The budget of execution year i (from 0).
    ctlPresup* PresupAnio(int i) const;

    // The call whose management fields may be typed.
    static constexpr const char* CONV_IRPF = "101";

private:
    std::unique_ptr<Ui::frmAnx36> ui;
    TabsPresup* tabs_;
};
