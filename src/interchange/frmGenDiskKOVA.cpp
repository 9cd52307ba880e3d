/*
 * Lets the user pick a dossier of the current year and a destination file, then writes the
 * ministry submission file for that dossier. Carga positions the sub-window, loads the current
 * year's dossier tree and warns when it is empty. cmdGuardar_Click fills the path field that
 * cmdAceptar_Click reads. cmdAceptar_Click checks the path and the selection, lets guardaAntes
 * save pending edits held for that same dossier in the shared DatSolic context, stops on
 * imbalances reported by Descuadres, and only then calls the generator.
 */
#include "frmGenDiskKOVA.h"
#include "ui_frmGenDiskKOVA.h"

#include "HerramIU.h"

#include "checks/Descuadres.h"
#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "controls/Campos.h"
#include "controls/ctlSelExp.h"
#include "util/Mensajes.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTreeView>

using AmbConv::MsgBoxAmb;
using AmbConv::TxtAmb;

frmGenDiskKOVA::frmGenDiskKOVA(QWidget* parent) : Ventana(parent), ui(new Ui::frmGenDiskKOVA)
{
    ui->setupUi(this);
    setStyleSheet(QStringLiteral("frmGenDiskKOVA { background: white; }"));
    ui->expAnioAct->Arbol()->setAccessibleName(QStringLiteral("Expedientes del año actual"));
    connect(ui->cmdGuardar, &QPushButton::clicked, this, &frmGenDiskKOVA::cmdGuardar_Click);
    connect(ui->cmdAceptar, &QPushButton::clicked, this, &frmGenDiskKOVA::cmdAceptar_Click);
    connect(ui->cmdCancelar, &QPushButton::clicked, this, &frmGenDiskKOVA::cmdCancelar_Click);
}

frmGenDiskKOVA::~frmGenDiskKOVA() = default;

bool frmGenDiskKOVA::ArbolVacio() const { return ui->expAnioAct->Vacio(); }

void frmGenDiskKOVA::Carga()
{
    // The window is moved only when it is hosted in an MDI sub-window; shown on its own, it keeps
    // its place.
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
        marco->move(Campos::Twips(150), Campos::Twips(150));
    AplicaTerminologia();
    // A non-zero result from Cargar is treated as an empty year: the warning is shown, the window
    // stays, and ArbolVacio later reports the empty tree.
    if (ui->expAnioAct->Cargar(ctlSelExp::PERIODO_ANIO_ACTUAL) != 0)
        MsgBoxAmb(TxtAmb(QStringLiteral("No se puede generar el disco para el Ministerio\r\n"
                                        "porque no hay expedientes para el año actual.")),
                  Mensajes::Exclamation);
}

void frmGenDiskKOVA::cmdGuardar_Click()
{
    const QString ruta = Herram::PideDestinoXML();
    // An empty path leaves the field holding whatever destination it already had.
    if (ruta.isEmpty())
        return;
    ui->tbbFicKOVA->setText(ruta);
}

bool frmGenDiskKOVA::guardaAntes(const QString& sCodExp)
{
    clsDatSolic& oDat = DatSolic();
    // The user is not asked to save unless the context is at dossier state or later, holds this
    // same dossier and has changes; otherwise generation goes ahead.
    if (oDat.EstApp() < EST_EXP || oDat.CodExp() != sCodExp || !oDat.Cambiado())
        return true;
    const int r = MsgBoxAmb(TxtAmb(QStringLiteral("Antes de generar el fichero, se van a guardar los datos\r\n\r\n"
                                                  "¿Desea continuar?")),
                            Mensajes::YesNo | Mensajes::Question);
    if (r != Mensajes::Yes)
        return false;
    // DatOK must pass before GuardaBD is tried, so invalid data is never written; a failure of
    // either stops generation.
    return oDat.DatOK() && oDat.GuardaBD();
}

void frmGenDiskKOVA::cmdAceptar_Click()
{
    const QString fichero = ui->tbbFicKOVA->text();
    if (fichero.isEmpty()) {
        MsgBoxAmb(TxtAmb(QStringLiteral("Debe indicar el fichero de destino")), Mensajes::Exclamation);
        return;
    }
    if (!ui->expAnioAct->EstaSelExp()) {
        MsgBoxAmb(TxtAmb(QStringLiteral("Debe seleccionar un expediente")), Mensajes::Exclamation);
        return;
    }
    const QString codExp = ui->expAnioAct->CodExp();
    const QString nif = ui->expAnioAct->NIF();
    if (!guardaAntes(codExp))
        return;
    // When there are imbalances, no file is written: the list is shown under the ministry heading
    // and the window stays open.
    if (Descuadres::HayDescuadres(codExp, true)) {
        Descuadres::MostrarDescuadres(Herram::LeadDescuadresMinisterio());
        return;
    }
    Herram::GenFicMinisterio(nif, codExp, fichero);
}

void frmGenDiskKOVA::cmdCancelar_Click()
{
    close();
}

void frmGenDiskKOVA::keyPressEvent(QKeyEvent* ev)
{
    if (ev->key() == Qt::Key_Escape && ev->modifiers() == Qt::NoModifier) {
        cmdCancelar_Click();
        return;
    }
    Ventana::keyPressEvent(ev);
}
