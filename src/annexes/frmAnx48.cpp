#include "annexes/frmAnx48.h"
#include "ui_frmAnx48.h"

#include "binding/CEDFormularios.h"
#include "controls/Campos.h"

frmAnx48::frmAnx48(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx48)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo IV. 9 Ayudas y colaboraciones / 10. Gastos prev. ejercicios posteriores"));
    Campos::NombraCajasDe(this);
}

frmAnx48::~frmAnx48() = default;

ctlCabEnt* frmAnx48::cabEnt() const { return ui->cabEnt; }
ctlCabProgr* frmAnx48::cabProgr() const { return ui->cabProgr; }
ctlCabProy* frmAnx48::cabProy() const { return ui->cabProy; }
ctlTextBoxAlfaNum* frmAnx48::tbaAcdoColab() const { return ui->tbaAcdoColab; }
ctlTextBoxAlfaNum* frmAnx48::tbaOtrasAyd() const { return ui->tbaOtrasAyd; }
ctlTextBoxAlfaNum* frmAnx48::tbaGastPrev() const { return ui->tbaGastPrev; }

void frmAnx48::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    CED::BD2Frm(this);
}
