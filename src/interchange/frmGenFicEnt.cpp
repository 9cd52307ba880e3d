/*
 * Generates an entity transfer file for the dossier open in the shared DatSolic context, in the
 * direction chosen by the context's OpcMnuHerr. Carga fills the call fields, queries the grid for
 * that dossier's code and selects its first row if there is one; cmdGuardarComo_Click fills the
 * destination path. cmdAceptar_Click requires a path and a grid row, checks the destination and
 * stops on imbalances. It then writes with GenFicES2EE for option 0, or with GenFicEE2ES
 * otherwise, the latter only when the dossier has projects. After a success or the no-projects
 * message, the window closes.
 */
#include "frmGenFicEnt.h"
#include "ui_frmGenFicEnt.h"

#include "HerramIU.h"

#include "checks/Descuadres.h"
#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "controls/ctlGrd.h"
#include "data/AccesoBD.h"
#include "data/ErroresBD.h"
#include "util/Mensajes.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPixmap>

using AmbConv::MsgBoxAmb;
using AmbConv::TxtAmb;

frmGenFicEnt::frmGenFicEnt(QWidget* parent) : Ventana(parent), ui(new Ui::frmGenFicEnt)
{
    ui->setupUi(this);
    setStyleSheet(QStringLiteral("frmGenFicEnt { background: white; }"));
    ui->imgDecorativa->setPixmap(QPixmap(Ventana::RutaLogo()));
    // The ? is bound in Carga to the context's dossier code, so the grid shows only rows that join
    // that dossier to its entity.
    ui->grdExp->setSQL(QStringLiteral("SELECT exp.codexp, ent.nif, ent.nom FROM exp, ent "
                                      "WHERE exp.nifent=ent.nif AND exp.codexp=?"));
    connect(ui->cmdGuardarComo, &QPushButton::clicked, this, &frmGenFicEnt::cmdGuardarComo_Click);
    connect(ui->cmdAceptar, &QPushButton::clicked, this, &frmGenFicEnt::cmdAceptar_Click);
    connect(ui->cmdCancelar, &QPushButton::clicked, this, &frmGenFicEnt::cmdCancelar_Click);
}

frmGenFicEnt::~frmGenFicEnt() = default;

void frmGenFicEnt::Carga()
{
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
        marco->move(0, 0);
    AplicaTerminologia();
    clsDatSolic& oDat = DatSolic();
    ErroresBD::Protege([&]() -> int {
        ui->tbbConv->setText(oDat.DescConv());
        ui->tbbDescConv->setText(oDat.DescConv());
        ui->tbbAnio->setText(oDat.FecBOEConv());
        // The dossier open in the context: no row when it was never saved.
        ui->grdExp->Parametros() = {Variante(oDat.CodExp())};
        ui->grdExp->BD2Ctl();
        return 0;
    }, 1);
    // Row 0 is selected after Protege returns, so a failed or empty load simply leaves no row, and
    // Accept then finds no code and refuses.
    if (ui->grdExp->rowCount() > 0)
        ui->grdExp->selectRow(0);
}

void frmGenFicEnt::cmdGuardarComo_Click()
{
    const QString ruta = Herram::PideDestinoXML();
    if (ruta.isEmpty())
        return;
    ui->tbbFic->setText(ruta);
}

void frmGenFicEnt::cmdAceptar_Click()
{
    const QString fichero = ui->tbbFic->text();
    if (fichero.isEmpty()) {
        MsgBoxAmb(TxtAmb(QStringLiteral("Debe seleccionar un fichero")), Mensajes::Exclamation);
        return;
    }
    // A dossier never saved has no row to show: there is nothing to send.
    const QString codExp = ui->grdExp->Text();
    if (codExp.isEmpty()) {
        MsgBoxAmb(TxtAmb(QStringLiteral("Debe seleccionar un expediente")), Mensajes::Exclamation);
        return;
    }
    // An invalid destination ends the click here without a message of its own.
    if (!Herram::DestinoValido(fichero))
        return;
    const int opcion = DatSolic().OpcMnuHerr();
    // The second argument to HayDescuadres is true only for option 0, the ES2EE direction.
    if (Descuadres::HayDescuadres(codExp, opcion == 0)) {
        Descuadres::MostrarDescuadres(QStringLiteral("No se puede generar el fichero porque existen los "
                                                     "siguientes descuadres:"));
        return;
    }
    // The success text is built up front; only the no-projects branch replaces it, and that case
    // still shows its message and closes the window.
    QString resultado = QStringLiteral("Se ha generado el fichero  ") + fichero + QStringLiteral(" correctamente");
    if (opcion == 0) {
        // A file that could not be written has been told by the writer: the window stays.
        if (Herram::GenFicES2EE(fichero, codExp) != 0)
            return;
    } else if (AccesoBD::HayFilas(QStringLiteral("SELECT * FROM proy WHERE codexp=?"), {codExp})) {
        if (Herram::GenFicEE2ES(fichero, codExp) != 0)
            return;
    } else {
        resultado = QStringLiteral("Operación no permitida, no hay proyectos dados de alta");
    }
    MsgBoxAmb(TxtAmb(resultado), Mensajes::Information);
    close();
}

void frmGenFicEnt::cmdCancelar_Click()
{
    close();
}

void frmGenFicEnt::keyPressEvent(QKeyEvent* ev)
{
    if (ev->key() == Qt::Key_Escape && ev->modifiers() == Qt::NoModifier) {
        cmdCancelar_Click();
        return;
    }
    Ventana::keyPressEvent(ev);
}
