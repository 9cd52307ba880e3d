/*
 * Loads the Annex IV territorial location window and chains its three place lists. The community
 * list is loaded before the form engine shows the stored place. Choosing a community or a province
 * reloads the list below it, with the parent's code as the single query parameter. For an existing
 * project, the stored community is first looked up in the communities table. When it is missing,
 * the user is warned; once the engine has filled the lists, all three are cleared and that empty
 * state is taken as their original content.
 */
#include "annexes/frmAnx45.h"
#include "ui_frmAnx45.h"

#include "binding/CEDFormularios.h"
#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "controls/Campos.h"
#include "controls/ctlCodDesc.h"
#include "data/AccesoBD.h"
#include "util/Mensajes.h"
#include "controls/ctlTextBoxNum.h"

frmAnx45::frmAnx45(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx45)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo IV. 6 Localización territorial"));
    Campos::NombraCajasDe(this);
    connect(ui->cddCCAA, &ctlCodDesc::Click, this, &frmAnx45::cddCCAA_Click);
    connect(ui->cddProv, &ctlCodDesc::Click, this, &frmAnx45::cddProv_Click);
}

frmAnx45::~frmAnx45() = default;

void frmAnx45::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();

    // A stored community that is no longer in the table: the user is told and the place opens
    // empty, to be chosen again before the project can be saved.
    clsDatSolic& dat = DatSolic();
    bool regionDesconocida = false;
    // Only an existing project has a stored location. An empty code, from no row or a null value,
    // is not checked against the table.
    if (dat.TipOper() != OPER_ALTA) {
        const QString cod = AccesoBD::ValorSQL(QStringLiteral("SELECT codccaa FROM localiz WHERE codexp=? AND codprogr=? AND codproy=?"),
                                               {dat.CodExp(), dat.CodProgr(), dat.CodProy()})
                                .aTexto();
        if (!cod.isEmpty() && !AccesoBD::HayFilas(QStringLiteral("SELECT * FROM ccaa WHERE codccaa=?"), {cod})) {
            regionDesconocida = true;
            AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("Este proyecto es de la comunidad autónoma ") + cod
                                               + QStringLiteral(", que no existe.\r\n")
                                               + QStringLiteral("Elija la comunidad autónoma, la provincia y la localidad del "
                                                                "apartado 6 antes de guardarlo.")),
                               Mensajes::Exclamation);
        }
    }

    // The community list must hold its rows before the engine shows the stored code in it.
    ui->cddCCAA->Cargar();
    // Showing the stored community loads its provinces, the stored province its localities.
    CED::BD2Frm(this);
    if (regionDesconocida) {
        for (ctlCodDesc* c : {ui->cddCCAA, ui->cddProv, ui->cddLoc}) {
            // The lock state is kept and given back, so clearing the lists of a read-only project
            // does not leave them editable.
            const bool bloqueado = c->Locked();
            c->setLocked(false);
            c->Limpiar();
            c->setLocked(bloqueado);
        }
        // The emptied place becomes the original content, so it is not counted as a change the
        // user made.
        for (ctlCodDesc* c : {ui->cddCCAA, ui->cddProv, ui->cddLoc})
            c->ActContOrig();
    }
}

void frmAnx45::cddCCAA_Click()
{
    ctlCodDesc* prov = ui->cddProv;
    prov->setSQL(QStringLiteral("SELECT CODPROV,DESCPROV FROM PROV WHERE CODCA=? ORDER BY DESCPROV"));
    // The old parameter is dropped first, so each reload queries with exactly one parameter, the
    // community just chosen.
    prov->Parametros().clear();
    prov->Parametros() << Variante(ui->cddCCAA->Cod());
    prov->Cargar();
    prov->Limpiar();
    prov->setObligatorio(true);
    // The province is now empty, so the locality list is reloaded for that empty code, emptied and
    // made mandatory as well.
    cddProv_Click();
}

void frmAnx45::cddProv_Click()
{
    ctlCodDesc* loc = ui->cddLoc;
    loc->setSQL(QStringLiteral("SELECT CODLOC,DESCLOC FROM LOC WHERE CODPROV=? ORDER BY DESCLOC"));
    loc->Parametros().clear();
    loc->Parametros() << Variante(ui->cddProv->Cod());
    loc->Cargar();
    loc->Limpiar();
    loc->setObligatorio(true);
}

void frmAnx45::AportaDatosNivel(DatosNivel& d) const { d.benefApdo6 = ui->tbnNumBenef->ValNum(); }
