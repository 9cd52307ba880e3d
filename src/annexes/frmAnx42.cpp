#include "annexes/frmAnx42.h"
#include "ui_frmAnx42.h"

#include "binding/CEDFormularios.h"
#include "controls/Campos.h"

frmAnx42::frmAnx42(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx42)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo IV. 4 Denominación / 5.1 Necesidad social / 5.2 Contenido / 5.3 Objetivos"));
    Campos::NombraCajasDe(this);
}

frmAnx42::~frmAnx42() = default;

ctlCabEnt* frmAnx42::cabEnt() const { return ui->cabEnt; }
ctlCabProgr* frmAnx42::cabProgr() const { return ui->cabProgr; }
ctlCabProy* frmAnx42::cabProy() const { return ui->cabProy; }
ctlTextBoxAlfaNum* frmAnx42::tbaNIFEntEjec() const { return ui->tbaNIFEntEjec; }
ctlTextBoxAlfaNum* frmAnx42::tbaNomEntEjec() const { return ui->tbaNomEntEjec; }
ctlTextBoxAlfaNum* frmAnx42::tbaNecSoc() const { return ui->tbaNecSoc; }
ctlTextBoxAlfaNum* frmAnx42::tbaDescrCont() const { return ui->tbaDescrCont; }
ctlTextBoxAlfaNum* frmAnx42::tbaObj() const { return ui->tbaObj; }

void frmAnx42::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    CED::BD2Frm(this);
}
