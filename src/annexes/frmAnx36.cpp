#include "annexes/frmAnx36.h"
#include "ui_frmAnx36.h"

#include "annexes/TabsPresup.h"
#include "binding/CEDFormularios.h"
#include "context/clsDatSolic.h"
#include "controls/Campos.h"
#include "controls/ctlPresup.h"
#include "data/AccesoBD.h"

frmAnx36::frmAnx36(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx36)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo III. 6 Presupuesto estimado del programa"));
    tabs_ = new TabsPresup(ui->tabPresups, ui->fraPresup_0, ui->preProgr_0, QStringLiteral("preProgr"), this);
    Campos::NombraCajasDe(this);
}

frmAnx36::~frmAnx36() = default;

const QList<ctlPresup*>& frmAnx36::preProgr() const { return tabs_->Presups(); }
ctlPresup* frmAnx36::PresupAnio(int i) const { return tabs_->PresupAnio(i); }

void frmAnx36::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    tabs_->Configura();
    Campos::NombraCajasDe(this);
    CED::BD2Frm(this);

    clsDatSolic& dat = DatSolic();
    // The budgets of a programme with projects are their sum (rebuilt when a project is saved).
    if (AccesoBD::HayFilas(QStringLiteral("SELECT * FROM proy WHERE codexp=? AND codprogr=?"),
                           {dat.CodExp(), dat.CodProgr()}))
        for (ctlPresup* p : preProgr())
            p->setLocked(true);
    // The management fields: typed only in call "101", never in the summary, and never while
    // the programme is open read-only (the form engine has locked the whole table then).
    const bool soloLectura = dat.ModoEdicion() == MODO_SOLO_LECTURA;
    for (ctlPresup* p : preProgr()) {
        if (dat.CodConv() != QLatin1String(CONV_IRPF) || p->AnioEjec() == -1 || soloLectura)
            p->BloqueaIRPF();
        else
            p->DesbloqueaIRPF();
    }
    // The headings take the section's number as the terminology shows it ("6", or "5" in a
    // special call).
    const QString numero = ui->fraPresups->title().left(1);
    for (ctlPresup* p : preProgr())
        p->CambiarNumerosLabels(numero);
}

void frmAnx36::AportaDatosNivel(DatosNivel& d) const
{
    // The yearly tables (the summary of a multi-year programme has no year of its own).
    for (const ctlPresup* p : preProgr())
        if (p->AnioEjec() >= 0 && !d.presupuestos.contains(p->AnioEjec()))
            d.presupuestos.insert(p->AnioEjec(), {p->TotKOVA(), p->TotGastIRPFKOVA()});
}
