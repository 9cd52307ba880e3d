/*
 * Drives the entity data window. Loading fills the code lists, sets the context's edit mode from
 * the entity's own, and lets the form engine fill the fields. The caption follows the operation
 * both on loading and on each activation. A province click reloads the localities, and each typed
 * tax identifier goes to the context. The identifier is locked once the entity exists: at load for
 * a modification, after the first save for a new one.
 */
#include "annexes/frmDatEnt.h"
#include "ui_frmDatEnt.h"

#include "binding/CEDFormularios.h"
#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "controls/Campos.h"
#include "controls/ctlGrd.h"
#include "util/Fechas.h"

frmDatEnt::frmDatEnt(QWidget* parent) : Ventana(parent), ui(new Ui::frmDatEnt)
{
    ui->setupUi(this);
    Campos::NombraCajasDe(this);
    connect(ui->cddProv, &ctlCodDesc::Click, this, &frmDatEnt::cddProv_Click);
    connect(ui->tbaNIF, &ctlTextBoxAlfaNum::Change, this, &frmDatEnt::tbaNIF_Change);
}

frmDatEnt::~frmDatEnt() = default;

QString frmDatEnt::SufijoTitulo()
{
    return DatSolic().TipOper() == OPER_ALTA ? QStringLiteral("Nueva entidad") : QStringLiteral("Datos de entidad");
}

void frmDatEnt::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    clsDatSolic& oDat = DatSolic();
    // The caption is set here as well as in Activa, so it is right before the window is first
    // activated.
    oDat.PonTitulo(AmbConv::TxtAmb(SufijoTitulo()));
    // The localities are not loaded here: showing the stored province loads them.
    ui->cddTipEnt->Cargar();
    ui->cddProv->Cargar();
    ui->cddAmb->Cargar();
    ui->cddAmbTerrit->Cargar();
    // Editable, unless another machine holds the entity.
    oDat.ModoEdicion(oDat.ModoEdicionEnt());
    CED::BD2Frm(this);
    // An existing entity's tax identifier cannot be changed.
    if (oDat.TipOper() == OPER_MODIF)
        ui->tbaNIF->setLocked(true);
}

void frmDatEnt::Activa()
{
    DatSolic().PonTitulo(AmbConv::TxtAmb(SufijoTitulo()));
}

void frmDatEnt::cddProv_Click()
{
    ui->cddLoc->Limpiar();
    ui->cddLoc->setSQL(QStringLiteral("SELECT CODLOC, DESCLOC FROM LOC WHERE CODPROV=? ORDER BY DESCLOC"));
    ui->cddLoc->Parametros() << Variante(ui->cddProv->Cod());
    ui->cddLoc->Cargar();
}

void frmDatEnt::tbaNIF_Change()
{
    DatSolic().NIFEnt(ui->tbaNIF->Text().toString());
}

void frmDatEnt::AportaDatosNivel(DatosNivel& d) const
{
    // The dates typed as day-month-year are handed to the save in year-month-day form.
    d.fecUtilAMD = Fechas::DMA2AMD(ui->tbfFecUtil->Texto());
    d.fecConstAMD = Fechas::DMA2AMD(ui->tbfFecConst->Texto());
    d.nifBloqueado = ui->tbaNIF->Locked();
}

void frmDatEnt::NivelGuardado(int eTipOper)
{
    // Only the first save of a new entity in EST_ENT locks the identifier; a modification was
    // already locked by Carga.
    if (DatSolic().EstApp() == EST_ENT && eTipOper == OPER_ALTA)
        ui->tbaNIF->setLocked(true);
}
