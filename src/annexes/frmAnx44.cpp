/*
 * Loads the Annex IV activities and beneficiaries window through the form engine, then fills the
 * yearly beneficiary grid. A new project's grid is emptied and rebuilt. A modified project with no
 * stored rows has its grid built. Any other case keeps what the engine loaded. Each built row
 * holds one execution year, counted from the call's year.
 */
#include "annexes/frmAnx44.h"
#include "ui_frmAnx44.h"

#include "binding/CEDFormularios.h"
#include "context/clsDatSolic.h"
#include "controls/Campos.h"
#include "controls/ctlGrd.h"
#include "data/AccesoBD.h"
#include "controls/ctlTextBoxBloq.h"

frmAnx44::frmAnx44(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx44)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo IV. 5.4 Actividades / 5.5 Beneficiarios"));
    Campos::NombraCajasDe(this);
}

frmAnx44::~frmAnx44() = default;

void frmAnx44::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    CED::BD2Frm(this);
    PreparaBenefProy();
}

void frmAnx44::PreparaBenefProy()
{
    clsDatSolic& dat = DatSolic();
    ctlGrd* g = ui->grdNumBenef;
    const bool alta = dat.TipOper() == OPER_ALTA;
    // A new project starts from an empty grid, with its computed fields recalculated, and then
    // falls through to get its year rows.
    if (alta) {
        g->Limpiar();
        g->Ajusta();
        Campos::ActCamposCalc(this);
    } else if (dat.TipOper() != OPER_MODIF
               || AccesoBD::HayFilas(QStringLiteral("SELECT codproy FROM BENEFPROY_PA WHERE codexp=? AND codprogr=? AND codproy=?"),
                                     {dat.CodExp(), dat.CodProgr(), dat.CodProy()})) {
        // Only a modification with no stored rows goes on; any other operation, or a project that
        // already has rows, keeps the loaded grid.
        return;
    }

    // The execution years stored with the dossier (none when it has no number).
    int n = 1;
    // A single-year programme (EstPA 0) keeps one row. A multi-year one reads numaniosejec, where
    // a null, empty or non-numeric value gives no rows.
    if (dat.EstPA() != 0) {
        const Variante v = AccesoBD::ValorSQL(QStringLiteral("SELECT numaniosejec FROM exp WHERE codexp=?"), {dat.CodExp()});
        bool ok = false;
        n = v.esNulo() || v.esEmpty() ? 0 : int(v.aLargo(&ok));
        if (!ok)
            n = 0;
    }
    const int anio = dat.Anio();
    // With call year Y and n = 3, rows 1 to 3 get Y, Y+1 and Y+2 in column 1.
    for (int i = 1; i <= n; ++i) {
        g->AddFil();
        g->TextXY(i, 1, QString::number(anio + i - 1));
    }
    // The years of an existing project are not a change of the user's.
    if (!alta)
        g->ActContOrig();
}

void frmAnx44::AportaDatosNivel(DatosNivel& d) const { d.benefApdo551 = ui->tbbNumBenef->ValNum(); }
