/*
 * Builds the window for the programme's activities and beneficiaries. Carga titles section 4.6 by
 * call and makes both grids read-only while there are projects. It then binds the stored data and
 * adds beneficiary rows per execution year. AportaDatosNivel passes the beneficiaries total to the
 * level's save.
 */
#include "annexes/frmAnx34.h"
#include "ui_frmAnx34.h"

#include "binding/CEDFormularios.h"
#include "context/clsDatSolic.h"
#include "controls/Campos.h"
#include "controls/IUControles.h"
#include "controls/ctlFrameAmb.h"
#include "controls/ctlGrd.h"
#include "data/AccesoBD.h"
#include "controls/ctlTextBoxBloq.h"

frmAnx34::frmAnx34(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx34)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo III. 4.4 Actividades/ 4.5 Beneficiarios /4.6 Evaluación/4.7 S.Calidad"));
    Campos::NombraCajasDe(this);
}

frmAnx34::~frmAnx34() = default;

void frmAnx34::Carga()
{
    clsDatSolic& dat = DatSolic();
    ui->fraIndicPrev->setTitle(dat.CodConv() == QLatin1String(CONV_INDIC)
                                   ? QStringLiteral("4.6 Indicadores previstos para evaluar el programa")
                                   : QStringLiteral("4.6 Evaluación y seguimiento del programa: Relación de objetivos "
                                                    "concretos e indicadores previstos"));
    AplicaMarco(false);
    AplicaTerminologia();
    // With projects the activities and the beneficiaries are theirs: shown, never edited
    // here, and left as they are by the programme's save.
    const bool conProyectos = dat.HayDatProy();
    for (ctlGrd* g : {ui->grdActivProgr, ui->grdNumBenef}) {
        // With projects the programme's save does not write these grids, and menu options "000"
        // with no edit form stop edits.
        g->setGuardaEnBD(!conProyectos);
        if (conProyectos) {
            g->setOpcMenu(QStringLiteral("000"));
            g->setMostrarFrmEditFil(false);
        }
    }
    CED::BD2Frm(this);
    PreparaBenefProgr();
    // Without section 4.5 (special calls) section 4.6 follows section 4.4.
    IUControles::ReubicarControles({ui->fraActiv, ui->fraIndicPrev});
}

void frmAnx34::PreparaBenefProgr()
{
    clsDatSolic& dat = DatSolic();
    // Only a modification that already has BENEFPROGR_PA rows for this programme skips adding
    // rows.
    if (dat.TipOper() == OPER_MODIF
        && AccesoBD::HayFilas(QStringLiteral("SELECT codprogr FROM BENEFPROGR_PA WHERE codexp=? AND codprogr=?"),
                              {dat.CodExp(), dat.CodProgr()}))
        return;
    ctlGrd* g = ui->grdNumBenef;
    const int anio = dat.Anio();
    // With EstPA 1 and NumAniosEjec 3 the rows are anio, anio+1 and anio+2; any other EstPA gives
    // a single row for anio.
    const int nAnios = dat.EstPA() == 1 ? dat.NumAniosEjec() : 1;
    for (int i = 1; i <= nAnios; ++i)
        g->AddDat({QString::number(anio + i - 1), Grd::ValorInicialCelda(*g, 2), Grd::ValorInicialCelda(*g, 3)});
    Campos::ActCamposCalc(this);
}

void frmAnx34::AportaDatosNivel(DatosNivel& d) const { d.benefProgr = ui->tbbBenef->ValNum(); }
