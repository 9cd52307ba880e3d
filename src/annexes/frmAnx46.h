#pragma once
// Annex IV, section 7: the project's estimated budget, one budget table per execution year of
// its programme under tabs ("Resumen" first for a multi-year programme). The project table has
// no management (IRPF) rows; the tables load and store themselves year by year through the
// form engine, and the programme's budget is rebuilt from its projects after each save.

#include "controls/Ventana.h"

#include <QList>

#include <memory>

namespace Ui {
class frmAnx46;
}
class TabsPresup;
class ctlPresup;

class frmAnx46 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx46(QWidget* parent = nullptr);
    ~frmAnx46() override;

    void Carga() override;

    // The budget array, as in the programme's budget window.
    const QList<ctlPresup*>& preProy() const;
    ctlPresup* PresupAnio(int i) const;

private:
    std::unique_ptr<Ui::frmAnx46> ui;
    TabsPresup* tabs_;
};
