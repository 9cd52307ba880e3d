#include "annexes/frmAnx251.h"
#include "ui_frmAnx251.h"

#include "binding/CEDFormularios.h"
#include "context/clsDatSolic.h"
#include "controls/Campos.h"
#include "data/AccesoBD.h"

#include <QCheckBox>

frmAnx251::frmAnx251(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx251)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo II. 5 Presupuesto y financiación del año anterior"));
    Campos::NombraCajasDe(this);
    // Every toggle by the user (clicked is raised for the mouse and for the keyboard, never
    // for the load's setChecked) is a change the form engine does not track.
    connect(ui->chkHayAudit, &QCheckBox::clicked, this, [] { DatSolic().HayCambiosNoCED(true); });
}

frmAnx251::~frmAnx251() = default;

void frmAnx251::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    // A read-only dossier disables the box with the window's other buttons.
    CED::BD2Frm(this);
    // No row, Null or false: unticked.
    const Variante v = AccesoBD::ValorSQL(QStringLiteral("SELECT hayaudit FROM exp WHERE codexp=?"), {DatSolic().CodExp()});
    ui->chkHayAudit->setChecked(!v.esNulo() && !v.esEmpty() && v.aBooleano());
}

void frmAnx251::AportaDatosNivel(DatosNivel& d) const { d.hayAudit = ui->chkHayAudit->isChecked(); }
