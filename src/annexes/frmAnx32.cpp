/*
 * Builds the first programme window. Carga loads the current call's target groups, binds the
 * stored data, and then shows the stored priority without marking it changed. cddColect_Click
 * reloads the priority list each time a target group is chosen.
 */
#include "annexes/frmAnx32.h"
#include "ui_frmAnx32.h"

#include "binding/CEDFormularios.h"
#include "context/clsDatSolic.h"
#include "controls/Campos.h"
#include "controls/ctlCodDesc.h"
#include "data/AccesoBD.h"

frmAnx32::frmAnx32(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx32)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo III. 2 Denominación / 3 Colectivo / 4.1,4.2,4.3"));
    Campos::NombraCajasDe(this);
    connect(ui->cddColect, &ctlCodDesc::Click, this, &frmAnx32::cddColect_Click);
}

frmAnx32::~frmAnx32() = default;

void frmAnx32::Carga()
{
    clsDatSolic& dat = DatSolic();
    // The target groups of the current call.
    ui->cddColect->Parametros().clear();
    ui->cddColect->Parametros() << Variante(dat.CodConv());
    ui->cddColect->Cargar();

    AplicaMarco(false);
    AplicaTerminologia();
    // Showing the stored target group loads its priorities (cddColect_Click).
    CED::BD2Frm(this);
    // With no target group shown, cddColect_Click has not filled the priority list, so no stored
    // priority is looked up.
    if (ui->cddColect->Cod().isEmpty())
        return;

    // The stored priority, shown as loaded: it does not count as a change.
    ctlCodDesc* prioridad = ui->cddPrioridad;
    const bool bloqueada = prioridad->Locked();
    // The lock is lifted only for the load and its earlier state restored, so a locked priority
    // still shows its value.
    prioridad->setLocked(false);
    const QString cod = AccesoBD::ValorSQL(QStringLiteral("SELECT CODTIPPROGR FROM PROGR WHERE CODEXP=? AND CODPROGR=?"),
                                           {dat.CodExp(), dat.CodProgr()})
                            .aTexto();
    prioridad->Act(cod);
    prioridad->ActContOrig();
    prioridad->setLocked(bloqueada);
}

void frmAnx32::cddColect_Click()
{
    ctlCodDesc* prioridad = ui->cddPrioridad;
    prioridad->setSQL(QStringLiteral("SELECT CODTIPPROGR, DESCTIPPROGR FROM TIPPROGR WHERE CODCOLECT=? AND CODCONV=?"));
    prioridad->Parametros().clear();
    prioridad->Parametros() << Variante(ui->cddColect->Cod()) << Variante(DatSolic().CodConv());
    prioridad->Cargar();
    // Limpiar after Cargar empties the choice, so a priority of another target group never stays
    // selected. The priority is then required again.
    prioridad->Limpiar();
    prioridad->setObligatorio(true);
}
