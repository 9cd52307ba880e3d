#include "annexes/frmAnx471.h"
#include "ui_frmAnx471.h"

#include "binding/CEDFormularios.h"
#include "controls/Campos.h"

frmAnx471::frmAnx471(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx471)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo IV. 8.1 Medios personales"));
    Campos::NombraCajasDe(this);
}

frmAnx471::~frmAnx471() = default;

ctlCabEnt* frmAnx471::cabEnt() const { return ui->cabEnt; }
ctlCabProgr* frmAnx471::cabProgr() const { return ui->cabProgr; }
ctlCabProy* frmAnx471::cabProy() const { return ui->cabProy; }
ctlGrd* frmAnx471::grdDatGlobEquip() const { return ui->grdDatGlobEquip; }
ctlGrd* frmAnx471::grdPerlVol() const { return ui->grdPerlVol; }
ctlTextBoxBloq* frmAnx471::tbbTotNum() const { return ui->tbbTotNum; }
ctlTextBoxBloq* frmAnx471::tbbTotNumHoras() const { return ui->tbbTotNumHoras; }
ctlTextBoxBloq* frmAnx471::tbbTotRetrib() const { return ui->tbbTotRetrib; }
ctlTextBoxBloq* frmAnx471::tbbTotSS() const { return ui->tbbTotSS; }
ctlTextBoxBloq* frmAnx471::tbbTotGast() const { return ui->tbbTotGast; }
ctlTextBoxBloq* frmAnx471::tbbTotNumVol() const { return ui->tbbTotNumVol; }
ctlTextBoxBloq* frmAnx471::tbbTotNumHorasVol() const { return ui->tbbTotNumHorasVol; }

void frmAnx471::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    CED::BD2Frm(this);
}
