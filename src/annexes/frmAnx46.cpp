#include "annexes/frmAnx46.h"
#include "ui_frmAnx46.h"

#include "annexes/TabsPresup.h"
#include "binding/CEDFormularios.h"
#include "controls/Campos.h"
#include "controls/ctlPresup.h"

frmAnx46::frmAnx46(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx46)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo IV. 7 Presupuesto"));
    tabs_ = new TabsPresup(ui->tabPresups, ui->fraPresup_0, ui->preProy_0, QStringLiteral("preProy"), this);
    Campos::NombraCajasDe(this);
}

frmAnx46::~frmAnx46() = default;

const QList<ctlPresup*>& frmAnx46::preProy() const { return tabs_->Presups(); }
ctlPresup* frmAnx46::PresupAnio(int i) const { return tabs_->PresupAnio(i); }

void frmAnx46::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    tabs_->Configura();
    Campos::NombraCajasDe(this);
    CED::BD2Frm(this);
    // Project budgets are never locked here (only a read-only project locks them, through the
    // form engine); the headings take the section's number, "7" in every call.
    const QString numero = ui->fraPresups->title().left(1);
    for (ctlPresup* p : preProy())
        p->CambiarNumerosLabels(numero);
}
