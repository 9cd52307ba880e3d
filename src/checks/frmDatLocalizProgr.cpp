/*
 * Dialog for one place of the localisation grid. The constructor wires the community and province
 * selectors' Click to reload the next level, Aceptar to the checks and Cancelar to reject. Mostrar
 * loads the dialog from its grid through LocalizProgr::CargarDatLocaliz and centres it. It then
 * shows it through a presentation function shared by every instance, or through exec when none is
 * installed. Aceptar passes the dialog to LocalizProgr::GuardarDatLocaliz and accepts only when
 * the grid took the row.
 */
#include "checks/frmDatLocalizProgr.h"
#include "ui_frmDatLocalizProgr.h"

#include "controls/IUControles.h"

#include "checks/LocalizProgr.h"
#include "controls/AmbConv.h"
#include "controls/Campos.h"
#include "controls/Ventana.h"
#include "util/Mensajes.h"
#include "util/Variante.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace {

frmDatLocalizProgr::Presentacion& presentacion()
{
    // A function-local static, so one presentation is shared by every dialog; an empty function
    // means plain exec.
    static frmDatLocalizProgr::Presentacion p;
    return p;
}

} // namespace

frmDatLocalizProgr::frmDatLocalizProgr(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(new Ui::frmDatLocalizProgr)
{
    ui->setupUi(this);
    setWindowModality(Qt::ApplicationModal);
    const QPixmap fondo(Ventana::RutaLogo());
    // If the logo cannot be loaded, the background image is left as the form set it.
    if (!fondo.isNull())
        ui->imgFondo->setPixmap(fondo);
    Campos::NombraCajasDe(this);
    connect(ui->cddCCAA, &ctlCodDesc::Click, this, &frmDatLocalizProgr::cddCCAA_Click);
    connect(ui->cddProv, &ctlCodDesc::Click, this, &frmDatLocalizProgr::cddProv_Click);
    connect(ui->cmdAceptar, &QPushButton::clicked, this, &frmDatLocalizProgr::cmdAceptar_Click);
    connect(ui->cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The size is fixed after adjustSize, so the dialog keeps its layout's natural size and cannot
    // be resized.
    adjustSize();
    setFixedSize(size());
}

frmDatLocalizProgr::~frmDatLocalizProgr() = default;

ctlCodDesc* frmDatLocalizProgr::cddCCAA() const { return ui->cddCCAA; }
ctlCodDesc* frmDatLocalizProgr::cddProv() const { return ui->cddProv; }
ctlCodDesc* frmDatLocalizProgr::cddLoc() const { return ui->cddLoc; }
ctlTextBoxAlfaNum* frmDatLocalizProgr::tbaNIF() const { return ui->tbaNIF; }
ctlTextBoxAlfaNum* frmDatLocalizProgr::tbaEnt() const { return ui->tbaEnt; }
ctlTextBoxNum* frmDatLocalizProgr::tbnNumBenef() const { return ui->tbnNumBenef; }
ctlTextBoxNum* frmDatLocalizProgr::tbnAnio() const { return ui->tbnAnio; }
ctlTextBoxNum* frmDatLocalizProgr::tbnCuant() const { return ui->tbnCuant; }

frmDatLocalizProgr::Presentacion frmDatLocalizProgr::InstalaPresentacion(Presentacion f)
{
    // The old function is moved out before the new one moves in, so the caller can put it back
    // later.
    Presentacion anterior = std::move(presentacion());
    presentacion() = std::move(f);
    return anterior;
}

void frmDatLocalizProgr::Carga()
{
    LocalizProgr::CargarDatLocaliz(*this);
    centra();
}

void frmDatLocalizProgr::Mostrar()
{
    Carga();
    // An empty std::function tests false, which selects the default modal exec.
    if (presentacion())
        presentacion()(*this);
    else
        exec();
}

void frmDatLocalizProgr::cddCCAA_Click()
{
    // Parameters are cleared first so that only the chosen community's code filters the province
    // list.
    ui->cddProv->Parametros().clear();
    ui->cddProv->Parametros() << Variante(ui->cddCCAA->Cod());
    ui->cddProv->Cargar();
    ui->cddProv->Limpiar();
    // With the province emptied its Click has emptied the localities already; done here too
    // for a province that was empty before.
    ui->cddLoc->Vaciar();
    ui->cddLoc->Limpiar();
}

void frmDatLocalizProgr::cddProv_Click()
{
    ui->cddLoc->Parametros().clear();
    // The same pattern one level down: the chosen province's code is the only parameter of the
    // locality list.
    ui->cddLoc->Parametros() << Variante(ui->cddProv->Cod());
    ui->cddLoc->Cargar();
    ui->cddLoc->Limpiar();
}

void frmDatLocalizProgr::cmdAceptar_Click()
{
    if (!LocalizProgr::LocalizOK(*this)) {
        AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("Los datos de la localización no son correctos.")),
                           Mensajes::Exclamation);
        return;
    }
    // Without an associated grid Aceptar does nothing. A refused save also keeps the dialog open
    // with its input.
    if (grdAsoc_ && LocalizProgr::GuardarDatLocaliz(*grdAsoc_, *this))
        accept();
}

void frmDatLocalizProgr::centra()
{
    QRect r = frameGeometry();
    // The dialog is centred on its parent's top-level window; with no parent it is centred on the
    // main window instead.
    if (QWidget* duenio = parentWidget() ? parentWidget()->window() : nullptr) {
        r.moveCenter(duenio->frameGeometry().center());
    } else {
        IUControles::CentraEnPrincipal(this);
        return;
    }
    move(r.topLeft());
}
