/*
 * Shows where the programme is carried out. Carga lets the location grid be edited and saved only
 * when the programme has no rows in proy. The grid's popup menu opens frmDatLocalizProgr on a new
 * place or on the selected row.
 */
#include "annexes/frmAnx35.h"
#include "ui_frmAnx35.h"

#include "binding/CEDFormularios.h"
#include "checks/LocalizProgr.h"
#include "checks/frmDatLocalizProgr.h"
#include "context/clsDatSolic.h"
#include "controls/Campos.h"
#include "controls/ctlGrd.h"
#include "data/AccesoBD.h"

frmAnx35::frmAnx35(QWidget* parent) : Ventana(parent), ui(new Ui::frmAnx35)
{
    ui->setupUi(this);
    FijaSufijoTitulo(QStringLiteral("Anexo III. 5 Localización territorial"));
    Campos::NombraCajasDe(this);
    connect(ui->grdLocaliz, &ctlGrd::MenuEmerg, this, &frmAnx35::grdLocaliz_MenuEmerg);
}

frmAnx35::~frmAnx35() = default;

void frmAnx35::Carga()
{
    AplicaMarco(false);
    AplicaTerminologia();
    clsDatSolic& dat = DatSolic();
    // Without projects the places are entered here; with them they are the projects' roll-up,
    // whose rows (coded after their projects) the programme save must leave as they are.
    if (!AccesoBD::HayFilas(QStringLiteral("SELECT * FROM proy WHERE codexp=? AND codprogr=?"),
                            {dat.CodExp(), dat.CodProgr()})) {
        ui->grdLocaliz->setMostrarFrmEditFil(true);
        ui->grdLocaliz->setGuardaEnBD(true);
    } else {
        ui->grdLocaliz->setOpcMenu(QStringLiteral("000"));
        ui->grdLocaliz->setGuardaEnBD(false);
    }
    CED::BD2Frm(this);
}

void frmAnx35::grdLocaliz_MenuEmerg(int eOpc)
{
    ctlGrd* g = ui->grdLocaliz;
    if (!g->MostrarFrmEditFil() || (eOpc != ctlGrd::OPC_NUEVO && eOpc != ctlGrd::OPC_ABRIR))
        return;
    // Row 0 stands for a new place. Abrir with no row selected (FilSel 0) opens nothing.
    const int fila = eOpc == ctlGrd::OPC_NUEVO ? 0 : g->FilSel();
    if (eOpc == ctlGrd::OPC_ABRIR && fila == 0)
        return;
    // filas is declared before dlg, so it is destroyed after the dialog that holds its address.
    LocalizProgr::FilasDeGrd filas(*g);
    frmDatLocalizProgr dlg(this);
    dlg.NumFilSel(fila);
    dlg.grdAsoc(&filas);
    dlg.Mostrar();
}
