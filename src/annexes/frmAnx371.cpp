#include "annexes/frmAnx371.h"
#include "ui_frmAnx371.h"

#include "binding/CEDFormularios.h"
#include "binding/Grd.h"
#include "context/clsDatSolic.h"
#include "controls/Campos.h"
#include "controls/ctlGrd.h"

frmAnx371::frmAnx371(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx371)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo III. 7.1 Medios personales"));
    Campos::NombraCajasDe(this);
}

frmAnx371::~frmAnx371() = default;

void frmAnx371::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    // Without projects the staff is entered here; with them it is the projects' roll-up, which
    // the programme's save leaves as it is.
    const bool conProyectos = DatSolic().HayDatProy();
    for (ctlGrd* g : {ui->grdProfalProgr, ui->grdVolProgr}) {
        g->setGuardaEnBD(!conProyectos);
        if (conProyectos)
            g->setOpcMenu(QStringLiteral("000"));
        else
            g->setMostrarFrmEditFil(true);
    }
    CED::BD2Frm(this);
    // The total cost of each row is its pay plus its social security, whatever was stored.
    Grd::RecalculaSumas(*ui->grdProfalProgr);
    Campos::ActCamposCalc(this);
}
