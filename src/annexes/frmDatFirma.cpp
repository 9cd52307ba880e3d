#include "annexes/frmDatFirma.h"
#include "ui_frmDatFirma.h"

#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "controls/Campos.h"
#include "data/AccesoBD.h"
#include "util/Fechas.h"
#include "util/Mensajes.h"


frmDatFirma::frmDatFirma(QWidget* parent) : VentanaModal(parent), ui(new Ui::frmDatFirma)
{
    ui->setupUi(this);
    resize(Campos::Twips(7845), Campos::Twips(3735));
    setFixedSize(size());
    Campos::NombraCajasDe(this);
    connect(ui->cmdAceptar, &QPushButton::clicked, this, &frmDatFirma::cmdAceptar_Click);
    connect(ui->cmdCancelar, &QPushButton::clicked, this, &frmDatFirma::cmdCancelar_Click);
}

frmDatFirma::~frmDatFirma() = default;

void frmDatFirma::Carga()
{
    // Placed by the shell, centred on the main window, when shown.
    AplicaTerminologia();
    ui->tbaNom->setText(
        AccesoBD::ValorSQL(QStringLiteral("SELECT nomrepres FROM ent WHERE nif=?"), {DatSolic().NIFEnt()}).aTexto());
    ui->tbfFec->setText(Fechas::HoyDMA());
    // What the dialog shows on opening is no change of the dossier's data.
    ui->tbaNom->ActContOrig();
    ui->tbaLoc->ActContOrig();
    ui->tbfFec->ActContOrig();
    // The representative's name is not typed here: the place is the first field to fill.
    ui->tbaLoc->setFocus();
}

bool frmDatFirma::FirmaOK()
{
    auto falla = [](const char* msj) {
        AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QString::fromUtf8(msj)), Mensajes::Exclamation);
        return false;
    };
    // The name cannot be typed here: a representative without a name must be entered in the
    // entity's data first.
    if (ui->tbaNom->Text().toString().trimmed().isEmpty())
        return falla("Debe introducir el nombre del/de la firmante");
    if (!ui->tbaLoc->DatOK() || ui->tbaLoc->Text().toString().trimmed().isEmpty())
        return falla("Debe introducir la localidad");
    if (!ui->tbfFec->DatOK() || ui->tbfFec->Vacio())
        return falla("Debe introducir la fecha");
    return true;
}

void frmDatFirma::cmdAceptar_Click()
{
    if (!FirmaOK())
        return;
    clsDatSolic& oDat = DatSolic();
    oDat.PedidaFirma(true);
    oDat.NomFirma(ui->tbaNom->Text().toString());
    oDat.LocFirma(ui->tbaLoc->Text().toString());
    oDat.FecFirma(ui->tbfFec->Text().toString());
    close();
    // The receiver lets the closing finish (pending window events) before it prints.
    emit FirmaAceptada();
}

void frmDatFirma::cmdCancelar_Click()
{
    close();
}
