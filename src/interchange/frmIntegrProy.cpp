/*
 * Integrates projects from an executing entity's XML file into the dossier open in the shared
 * DatSolic context. The loaded document is held in IntegrProy's shared state. cmdSelFic_Click
 * loads and validates it, fills the entity fields and the project tree, and enables Accept; clicks
 * on tvwProy toggle marks through IntegrProy. cmdAceptar_Click runs the version and multi-year
 * checks on that document, offers to save pending changes, drops unmarked projects, integrates,
 * refreshes the open windows and closes. Carga, Descarga and VaciaIntegrProy all call Descarta, so
 * no document survives a reload, an unload or a failed load.
 */
#include "frmIntegrProy.h"
#include "ui_frmIntegrProy.h"

#include "Herram.h"
#include "HerramIU.h"
#include "IntegrProyIU.h"
#include "XML.h"

#include "binding/CEDFormularios.h"
#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "controls/ctlGrd.h"
#include "data/AccesoBD.h"
#include "data/ErroresBD.h"
#include "util/Mensajes.h"
#include "util/Rutas.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTimer>
#include <QTreeWidget>

using AmbConv::MsgBoxAmb;
using AmbConv::TxtAmb;

frmIntegrProy::frmIntegrProy(QWidget* parent) : Ventana(parent), ui(new Ui::frmIntegrProy)
{
    ui->setupUi(this);
    connect(ui->cmdSelFic, &QPushButton::clicked, this, &frmIntegrProy::cmdSelFic_Click);
    connect(ui->cmdAceptar, &QPushButton::clicked, this, &frmIntegrProy::cmdAceptar_Click);
    connect(ui->cmdCancelar, &QPushButton::clicked, this, &frmIntegrProy::cmdCancelar_Click);
    connect(ui->tvwProy, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { tvwProy_NodeClick(n); });
}

frmIntegrProy::~frmIntegrProy() = default;

void frmIntegrProy::Carga()
{
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
        marco->move(0, 0);
    AplicaTerminologia();
    IntegrProy::Descarta();
    clsDatSolic& oDat = DatSolic();
    ErroresBD::Protege([&]() -> int {
        ui->tbbConv->setText(oDat.CodConv());
        ui->tbbDescConv->setText(
            AccesoBD::ValorSQL(QStringLiteral("SELECT DESCCONV FROM EXP WHERE CODEXP=?"), {oDat.CodExp()}).aTexto());
        // Only the last four characters of the date are shown as the year; for example, a text
        // ending in '2023' shows '2023'.
        ui->tbbAnio->setText(oDat.FecBOEConv().right(4));
        return 0;
    }, 1);
    ui->tbbExp->setText(oDat.CodExp());
}

bool frmIntegrProy::Descarga()
{
    IntegrProy::Descarta();
    return true;
}

void frmIntegrProy::VaciaIntegrProy()
{
    ui->tbbFicXML->clear();
    ui->tbbNifEE->clear();
    ui->tbbNomEE->clear();
    ui->tvwProy->clear();
    // Accept stays disabled until a file loads cleanly again, so it cannot run on the discarded
    // document.
    ui->cmdAceptar->setEnabled(false);
    IntegrProy::Descarta();
}

void frmIntegrProy::cmdSelFic_Click()
{
    Mensajes::PeticionFichero p;
    p.carpetaInicial = Rutas::DirRaizUsuario();
    p.filtro = QStringLiteral("Ficheros XML (*.xml);;Todos los ficheros (*)");
    const QString fichero = Mensajes::Actual().AbrirFichero(p);
    if (fichero.isEmpty())
        return;
    ui->tbbFicXML->setText(fichero);
    // A false from the block, or the false that Protege returns on a database error, empties the
    // whole form.
    const bool ok = ErroresBD::Protege([&]() -> bool {
        if (!IntegrProy::FicheroIntegrOK(fichero))
            return false;
        bool error = false;
        const DocumentoXML& doc = IntegrProy::Documento();
        const QString nom = XML::LeerNodoXML(doc, QStringLiteral("/DATA/TBL[@NOM='PROY']/FIL/NOMENTEJEC"), &error);
        // Each read stops at the first error, so the entity fields are filled only when both nodes
        // were read.
        if (error)
            return false;
        const QString nif = XML::LeerNodoXML(doc, QStringLiteral("/DATA/TBL[@NOM='PROY']/FIL/NIFENTEJEC"), &error);
        if (error)
            return false;
        // A literal 'Null' in the file stands for no value and is shown as an empty field.
        ui->tbbNomEE->setText(nom == QLatin1String("Null") ? QString() : nom);
        ui->tbbNifEE->setText(nif == QLatin1String("Null") ? QString() : nif);
        return IntegrProy::CargarArbolProyectos(fichero, ui->tvwProy);
    }, false);
    if (!ok) {
        VaciaIntegrProy();
        return;
    }
    ui->cmdAceptar->setEnabled(true);
}

void frmIntegrProy::tvwProy_NodeClick(QTreeWidgetItem* nodo)
{
    IntegrProy::CambiaMarca(nodo);
}

bool frmIntegrProy::guardaAntes()
{
    clsDatSolic& oDat = DatSolic();
    // The user is asked only at programme level with unsaved changes; in every other case
    // integration goes ahead without a prompt.
    if (oDat.EstApp() != EST_PROGR || !oDat.Cambiado())
        return true;
    const int r = MsgBoxAmb(TxtAmb(QStringLiteral("¿Desea guardar los cambios?")), Mensajes::YesNoCancel | Mensajes::Question);
    if (r == Mensajes::Cancel)
        return false;
    // No continues without saving; Cancel and a failed save both stop the integration.
    if (r == Mensajes::Yes)
        return oDat.DatOK() && oDat.GuardaBD();
    return true;
}

void frmIntegrProy::refresca()
{
    clsDatSolic& oDat = DatSolic();
    // At dossier level, only annex-1 windows are refreshed, by reloading their grdProgr grid from
    // the database under Protege.
    if (oDat.EstApp() == EST_EXP) {
        for (QWidget* v : CED::VentanasAbiertas())
            if (CED::NombreVentana(v) == QLatin1String("frmAnx1"))
                if (auto* grd = v->findChild<ctlGrd*>(QStringLiteral("grdProgr")))
                    ErroresBD::Protege([&]() -> int { return grd->BD2Ctl(); }, 1);
    } else if (oDat.EstApp() == EST_PROGR) {
        // The whole programme level again, once this window has gone: its roll-up changed.
        QTimer::singleShot(0, &oDat, [] {
            // With a zero delay, this runs from the event loop after cmdAceptar_Click has closed
            // the window; because it is tied to oDat, the call is dropped if that object is gone.
            clsDatSolic& d = DatSolic();
            // The level is checked again when the timer fires, because the state may have changed
            // since the call was scheduled.
            if (d.EstApp() == EST_PROGR)
                emit d.NivelProgrPedido(QStringLiteral("Cargando programa..."), d.ModoEdicion());
        });
    }
}

void frmIntegrProy::cmdAceptar_Click()
{
    if (!IntegrProy::HayProyectosMarcados(ui->tvwProy)) {
        MsgBoxAmb(TxtAmb(QStringLiteral("Debe seleccionar al menos un proyecto.")), Mensajes::Information);
        return;
    }
    // The checks run on the document read when the file was chosen, as it was then.
    IntegrProy::ReiniciaEdicion();
    if (!Herram::VersionFicOK(IntegrProy::Documento())) {
        MsgBoxAmb(TxtAmb(QStringLiteral("No se pueden integrar los proyectos porque los datos han sido\r\n"
                                        "generados con una versión antigua de la aplicación. Por favor,\r\n"
                                        "actualice la aplicación a la última versión disponible.")),
                  Mensajes::Exclamation);
        return;
    }
    // Passing true to Protege makes a database error count as a difference, so integration is
    // refused rather than run without the check.
    const bool difPA = ErroresBD::Protege([&]() -> bool {
        return Herram::HayDifPlurianual(IntegrProy::Documento(), DatSolic().CodExp());
    }, true);
    if (difPA) {
        MsgBoxAmb(TxtAmb(QStringLiteral("No se pueden integrar los proyectos porque la plurianualidad \r\n"
                                        "de algunos de los proyecto en la entidad ejecutante, no coincide \r\n"
                                        "con la plurianualidad de su programa en la entidad solicitante.")),
                  Mensajes::Exclamation);
        return;
    }
    // Saving comes after both checks, so a refused file never prompts the user or writes the
    // context.
    if (!guardaAntes())
        return;
    // The programme table and the unmarked projects are removed from the document first, so
    // IntegrarProyectos works only on the marked projects that remain.
    IntegrProy::QuitarTablaProgr();
    IntegrProy::DescartarNoMarcados(ui->tvwProy);
    // A non-zero result returns with the window still open and its tree as it was.
    if (IntegrProy::IntegrarProyectos() != 0)
        return;
    refresca();
    MsgBoxAmb(TxtAmb(QStringLiteral("Se han integrado los proyectos del fichero \r\n") + ui->tbbFicXML->text()),
              Mensajes::Information);
    close();
}

void frmIntegrProy::cmdCancelar_Click()
{
    close();
}

void frmIntegrProy::keyPressEvent(QKeyEvent* ev)
{
    if (ev->key() == Qt::Key_Escape && ev->modifiers() == Qt::NoModifier) {
        cmdCancelar_Click();
        return;
    }
    Ventana::keyPressEvent(ev);
}
