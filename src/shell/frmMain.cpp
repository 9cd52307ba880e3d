/*
 * The main window: it holds the menus and the MDI area and turns each menu command into changes to
 * the request's context (DatSolic), a save question and the opening of a window by name. The
 * constructor indexes every "mnu" menu and item by name for Menu and Submenu, connects the
 * commands and registers itself with IU as the main window. Commands that would leave the current
 * work go first through preguntaGuardar, which stops them only on Cancel or a failed save. Windows
 * open through abre and disponible, which tell the user when a window or hook is not installed.
 */
#include "frmMain.h"
#include "ui_frmMain.h"

#include "General.h"
#include "DescriptoresVentanas.h"
#include "IU.h"
#include "frmList.h"

#include "frmConvCurso.h"
#include "frmCopiasSeg.h"
#include "frmReasignProy.h"
#include "frmSelEnt.h"
#include "frmSelExp.h"
#include "frmSelProgr.h"
#include "frmSelProy.h"
#include "frmUbicarBD.h"

#include "annexes/frmDatFirma.h"

#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "controls/RegistroVentanas.h"
#include "data/AccesoBD.h"
#include "documents/frmSelElemExp.h"
#include "interchange/frmGenDiskKOVA.h"
#include "interchange/frmGenFicEnt.h"
#include "interchange/frmInstConv.h"
#include "interchange/frmIntegrProy.h"
#include "util/Mensajes.h"
#include "util/Rutas.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>

using AmbConv::MsgBoxAmb;
using AmbConv::TxtAmb;
using RegistroVentanas::NombreVentana;

frmMain::frmMain(QWidget* parent) : QMainWindow(parent), ui(new Ui::frmMain)
{
    ui->setupUi(this);

    // A submenu and the item that opens it are indexed under the submenu's object name, so Menu
    // finds the item and Submenu finds the menu by the same name.
    for (QMenu* m : findChildren<QMenu*>()) {
        if (m->objectName().startsWith(QLatin1String("mnu"))) {
            submenus_.insert(m->objectName(), m);
            menus_.insert(m->objectName(), m->menuAction());
            // The item that opens a submenu answers to the submenu's name and tag too.
            m->menuAction()->setObjectName(m->objectName());
            m->menuAction()->setProperty("Tag", m->property("Tag"));
            // The item starts with the submenu's enabled state as set in the design.
            m->menuAction()->setEnabled(m->isEnabled());
            // A submenu is drawn and opened by its own widget: it follows its item both ways,
            // whoever enables or disables the item.
            // A hidden item reads as disabled without being so: its submenu is left alone then,
            // or disabling it would disable the item for good.
            connect(m->menuAction(), &QAction::changed, m, [m] {
                if (!m->menuAction()->isVisible())
                    return;
                const bool b = m->menuAction()->isEnabled();
                // WA_Disabled set means the submenu is disabled, so equality with the wanted
                // enabled state means the two disagree, and only then is the submenu brought into
                // line; when they agree nothing is called.
                if (m->testAttribute(Qt::WA_Disabled) == b)
                    m->setEnabled(b);
            });
        }
    }
    for (QAction* a : findChildren<QAction*>()) {
        // Plain items are indexed after the submenus, so a submenu's item, already renamed above,
        // is not indexed twice.
        if (a->objectName().startsWith(QLatin1String("mnu")) && !menus_.contains(a->objectName()))
            menus_.insert(a->objectName(), a);
    }

    const QPixmap emblema(Rutas::EnPrograma(QStringLiteral("ico/espania.gif")));
    // A missing emblem file leaves the default icon and no background image.
    if (!emblema.isNull()) {
        setWindowIcon(QIcon(emblema));
        ui->mdiArea->setImagenFondo(emblema);
    }

    // Menu commands, on the items uic made.
    const std::pair<QAction*, void (frmMain::*)()> ordenes[] = {
        {ui->mnuSelEnt, &frmMain::mnuSelEnt_Click},
        {ui->mnuNuevaEnt, &frmMain::mnuNuevaEnt_Click},
        {ui->mnuSelExp, &frmMain::mnuSelExp_Click},
        {ui->mnuNuevoExp, &frmMain::mnuNuevoExp_Click},
        {ui->mnuSelProgr, &frmMain::mnuSelProgr_Click},
        {ui->mnuNuevoProgr, &frmMain::mnuNuevoProgr_Click},
        {ui->mnuSelProy, &frmMain::mnuSelProy_Click},
        {ui->mnuNuevoProy, &frmMain::mnuNuevoProy_Click},
        {ui->mnuGuardar, &frmMain::mnuGuardar_Click},
        {ui->mnuEliminar, &frmMain::mnuEliminar_Click},
        {ui->mnuImprMasiva, &frmMain::mnuImprMasiva_Click},
        {ui->mnuSalir, &frmMain::mnuSalir_Click},
        {ui->mnuInstalConv, &frmMain::mnuInstalConv_Click},
        {ui->mnuTransfDatES2EE, &frmMain::mnuTransfDatES2EE_Click},
        {ui->mnuCargaExpEE, &frmMain::mnuCargaExpEE_Click},
        {ui->mnuTransfDatEE2ES, &frmMain::mnuTransfDatEE2ES_Click},
        {ui->mnuIntegrProy, &frmMain::mnuIntegrProy_Click},
        {ui->mnuGenDiskKOVA, &frmMain::mnuGenDiskKOVA_Click},
        {ui->mnuUbicarBD, &frmMain::mnuUbicarBD_Click},
        {ui->mnuCopiasSeg, &frmMain::mnuCopiasSeg_Click},
        {ui->mnuRenum, &frmMain::mnuRenum_Click},
        {ui->mnuReasignProy, &frmMain::mnuReasignProy_Click},
        {ui->mnuCloseFrms, &frmMain::mnuCloseFrms_Click},
        {ui->mnuIndice, &frmMain::mnuIndice_Click},
        {ui->mnuACercaDe, &frmMain::mnuACercaDe_Click},
        {ui->mnuConvCurso, &frmMain::mnuConvCurso_Click},
    };
    // Each entry of the table connects one uic item to its handler on this window.
    for (const auto& [accion, orden] : ordenes)
        connect(accion, &QAction::triggered, this, orden);
    QAction* const impresos[] = {ui->mnuImprAnxI, ui->mnuImprAnxII, ui->mnuImprAnxIII, ui->mnuImprAnxIV};
    // The four items pass their position, 0 to 3, as the annex type that mnuImprAnx_Click stores
    // in TipoImpreso.
    for (int i = 0; i < 4; ++i)
        connect(impresos[i], &QAction::triggered, this, [this, i] { mnuImprAnx_Click(i); });
    for (const DescriptoresVentanas::Descriptor& d : DescriptoresVentanas::Todos()) {
        if (!d.menu)
            continue;
        const QString ventana = d.Nombre();
        // Each descriptor with a menu member connects that item to opening its window; the window
        // name is captured by value.
        connect(ui.get()->*d.menu, &QAction::triggered, this, [this, ventana] { mnuAnx_Click(ventana); });
    }

    // Registered last, once the menus are indexed and connected.
    IU::FijaVentanaPrincipal(this);
}

frmMain::~frmMain()
{
    // Cleared only while this window is still the registered one, so a newer main window stays
    // registered.
    if (IU::VentanaPrincipal() == this)
        IU::FijaVentanaPrincipal(nullptr);
}

AreaMdi* frmMain::Area() const { return ui->mdiArea; }

// An unknown name gives null.
QAction* frmMain::Menu(const QString& sNombre) const { return menus_.value(sNombre, nullptr); }

QMenu* frmMain::Submenu(const QString& sNombre) const { return submenus_.value(sNombre, nullptr); }


const Ui::frmMain& frmMain::Disenio() const { return *ui; }

QList<QPair<QString, QString>> frmMain::VentanasAnexos() const
{
    QList<QPair<QString, QString>> l;
    for (const DescriptoresVentanas::Descriptor& d : DescriptoresVentanas::Todos()) {
        if (d.menu)
            l.append({(ui.get()->*d.menu)->objectName(), d.Nombre()});
    }
    return l;
}

QAction* frmMain::EntradaAnexos(QAction* item) const
{
    // Up through the submenus that hold it, to the item of the Anexos menu.
    QAction* a = item;
    // The climb stops after eight levels. An item held directly by the menu bar, or by no menu at
    // all, gives null.
    for (int profundidad = 0; a && profundidad < 8; ++profundidad) {
        QMenu* contenedor = nullptr;
        for (QObject* o : a->associatedObjects()) {
            if (o == menuBar())
                return nullptr;
            // The first menu among the item's associated objects is taken as its container.
            if (auto* m = qobject_cast<QMenu*>(o); m && !contenedor)
                contenedor = m;
        }
        if (!contenedor)
            return nullptr;
        // Returns the item held directly by the Anexos menu on the way up, which is not always the
        // item the climb started from.
        if (contenedor == ui->mnuAnxs)
            return a;
        a = contenedor->menuAction();
    }
    return nullptr;
}

// --- Load and close ------------------------------------------------------------------------------

void frmMain::Form_Load()
{
    DatSolic().EliminaBloqueosMaquina();
    IU::PonTitulo(TxtAmb(QString()));
    // The window's texts are translated once, at load, after the caption is set.
    AmbConv::TraduceVentana(this);
}

// The result is true when the program must stay open; closeEvent then ignores the close.
bool frmMain::Form_QueryUnload()
{
    clsDatSolic& oDat = DatSolic();
    if (!oDat.Cambiado())
        General::FinAplicacion();
    const int r = MsgBoxAmb(TxtAmb(QStringLiteral("¿Desea guardar los cambios?")), Mensajes::YesNoCancel | Mensajes::Question);
    // Cancel keeps the program open with the changes untouched.
    if (r == Mensajes::Cancel)
        return true;
    // A save that did not happen keeps the program open: nothing is lost.
    if (r == Mensajes::Yes && (!oDat.DatOK() || !guardaBD()))
        return true;
    General::FinAplicacion();
}

void frmMain::closeEvent(QCloseEvent* ev)
{
    if (Form_QueryUnload())
        ev->ignore();
    else
        ev->accept();
}

// --- Save prompt -------------------------------------------------------------------------------

bool frmMain::guardaBD()
{
    // With no save hook installed, the save counts as failed.
    return General::Operaciones().guardaBD && General::Operaciones().guardaBD();
}

// Gives one of four outcomes. SinCambios when nothing changed, without asking; Cancelar on Cancel
// or a refused save; Guardado after a save; SinGuardar on No, which lets the command go on with
// the changes unsaved.
frmMain::Respuesta frmMain::preguntaGuardar(bool bCambiado)
{
    if (!bCambiado)
        return Respuesta::SinCambios;
    const int r = MsgBoxAmb(TxtAmb(QStringLiteral("¿Desea guardar los cambios?")), Mensajes::YesNoCancel | Mensajes::Question);
    if (r == Mensajes::Cancel)
        return Respuesta::Cancelar;
    if (r == Mensajes::Yes) {
        // A refused save (read-only, another machine's identifier) stops the command.
        if (!DatSolic().DatOK() || !guardaBD())
            return Respuesta::Cancelar;
        return Respuesta::Guardado;
    }
    return Respuesta::SinGuardar;
}

bool frmMain::PreguntaGuardar()
{
    // True means the caller may go on; only Cancelar stops it.
    return preguntaGuardar(DatSolic().Cambiado()) != Respuesta::Cancelar;
}

// --- Archivo -----------------------------------------------------------------------------------

void frmMain::mnuSelEnt_Click()
{
    if (!PreguntaGuardar())
        return;
    // The state is set to entity before the check, so it holds even when no entity exists.
    DatSolic().EstApp(EST_ENT);
    if (AccesoBD::HayFilas(QStringLiteral("SELECT * FROM ENT")))
        abre(NombreVentana<frmSelEnt>());
    else
        MsgBoxAmb(TxtAmb(QStringLiteral("No hay ninguna entidad dada de alta.")), Mensajes::Information);
}

void frmMain::mnuNuevaEnt_Click()
{
    if (!PreguntaGuardar())
        return;
    clsDatSolic& oDat = DatSolic();
    // The NIF is cleared so the entity window opens on a new, empty entity.
    oDat.NIFEnt(QString());
    oDat.EstApp(EST_ENT);
    oDat.TipOper(OPER_ALTA);
    IU::AbreVentanaEnt();
}

void frmMain::mnuSelExp_Click()
{
    if (!PreguntaGuardar())
        return;
    if (AccesoBD::HayFilas(QStringLiteral("SELECT * FROM EXP")))
        abre(NombreVentana<frmSelExp>());
    else
        MsgBoxAmb(TxtAmb(QStringLiteral("No hay ningún expediente dado de alta")), Mensajes::Information);
}

void frmMain::mnuNuevoExp_Click()
{
    // Checked before the save question, so nobody is asked to save for a command that is then
    // refused.
    if (!AccesoBD::HayFilas(QStringLiteral("SELECT * FROM ent"))) {
        MsgBoxAmb(TxtAmb(QStringLiteral("No se puede dar de alta un expediente porque\r\nno hay ninguna entidad dada de alta.")),
                  Mensajes::Exclamation);
        return;
    }
    if (!PreguntaGuardar())
        return;
    // The state in force now comes back if the entity dialog is cancelled.
    DatSolic().IniciaNuevoExp();
    abre(NombreVentana<frmSelEnt>());
}

void frmMain::mnuSelProgr_Click()
{
    clsDatSolic& oDat = DatSolic();
    // Here only a change in a data-entry control counts.
    if (preguntaGuardar(clsDatSolic::HayControlCambiado()) == Respuesta::Cancelar)
        return;
    // Only programmes of the current dossier count.
    if (AccesoBD::HayFilas(QStringLiteral("SELECT * FROM PROGR WHERE CODEXP=?"), {Variante(oDat.CodExp())}))
        abre(NombreVentana<frmSelProgr>());
    else
        MsgBoxAmb(TxtAmb(QStringLiteral("No hay ningún programa dado de alta")), Mensajes::Information);
}

void frmMain::mnuNuevoProgr_Click()
{
    clsDatSolic& oDat = DatSolic();
    if (preguntaGuardar(oDat.Cambiado()) == Respuesta::Cancelar)
        return;
    // Refused while the dossier is not saved (a No above on a new dossier) or is held by
    // another machine.
    // The context asks the multi-year question, gives the new code and loads the level.
    oDat.NuevoProgr();
}

void frmMain::mnuSelProy_Click()
{
    if (!PreguntaGuardar())
        return;
    clsDatSolic& oDat = DatSolic();
    // Only projects of the current dossier and programme count.
    if (AccesoBD::HayFilas(QStringLiteral("SELECT * FROM proy WHERE codexp=? AND codprogr=?"),
                           {Variante(oDat.CodExp()), Variante(oDat.CodProgr())}))
        abre(NombreVentana<frmSelProy>());
    else
        MsgBoxAmb(TxtAmb(QStringLiteral("No hay ningún proyecto dado de alta")), Mensajes::Information);
}

void frmMain::mnuNuevoProy_Click()
{
    if (!PreguntaGuardar())
        return;
    // Refused under a programme that was never saved; otherwise the new code and the level.
    DatSolic().NuevoProy();
}

void frmMain::mnuGuardar_Click()
{
    clsDatSolic& oDat = DatSolic();
    // Nothing is saved when nothing changed or when the data do not pass DatOK.
    if (oDat.Cambiado() && oDat.DatOK())
        guardaBD();
}

void frmMain::mnuEliminar_Click()
{
    clsDatSolic& oDat = DatSolic();
    // An entity that still has dossiers is refused before the deletion hook runs.
    if (oDat.EstApp() == EST_ENT
        && AccesoBD::HayFilas(QStringLiteral("SELECT NIFENT FROM EXP WHERE NIFENT=?"), {Variante(oDat.NIFEnt())})) {
        MsgBoxAmb(TxtAmb(QStringLiteral("No se puede eliminar esta entidad porque tiene expedientes asociados")),
                  Mensajes::Information);
        return;
    }
    // The context is reset only when a deletion hook is installed and reports success.
    if (General::Operaciones().eliminarBD && General::Operaciones().eliminarBD())
        oDat.Init();
}

void frmMain::mnuImprAnx_Click(int iTipoImpreso)
{
    clsDatSolic& oDat = DatSolic();
    if (oDat.Cambiado()) {
        const int r = MsgBoxAmb(TxtAmb(QStringLiteral("Antes de imprimir, se van a guardar los datos\r\n\r\n¿Desea continuar?")),
                                Mensajes::YesNo | Mensajes::Question);
        // Yes goes on to the save; data that fail DatOK or a failed save stop the printing as
        // well.
        if (r == Mensajes::No)
            return;
        if (!oDat.DatOK() || !guardaBD())
            return;
    }
    // The annex type is stored before any signature window opens, so the print that follows
    // acceptance uses it.
    oDat.TipoImpreso(iTipoImpreso);
    if (oDat.PedidaFirma()) {
        // With the signature already asked for, the annex is printed at once when the print hook
        // is installed.
        if (disponible(QString(), bool(General::Operaciones().imprimeAnexo)))
            General::Operaciones().imprimeAnexo();
    } else if (auto* firma = qobject_cast<frmDatFirma*>(abre(NombreVentana<frmDatFirma>()))) {
        // Accepted: once the dialog has closed, the annex of TipoImpreso is printed.
        connect(firma, &frmDatFirma::FirmaAceptada, this, [] {
            QCoreApplication::processEvents();
            if (disponible(QString(), bool(General::Operaciones().imprimeAnexo)))
                General::Operaciones().imprimeAnexo();
        });
    }
}

void frmMain::mnuImprMasiva_Click()
{
    // disponible is checked first, so the save question is not asked for a window that cannot
    // open.
    if (!disponible(NombreVentana<frmSelElemExp>()) || !PreguntaGuardar())
        return;
    // Type 4 marks mass printing, next to the annex types 0 to 3 set by the four print items.
    DatSolic().TipoImpreso(4);
    abre(NombreVentana<frmSelElemExp>());
}

void frmMain::mnuSalir_Click()
{
    // close() goes through closeEvent, and so through the save question of Form_QueryUnload.
    close();
}

// --- Anexos ------------------------------------------------------------------------------------

void frmMain::mnuAnx_Click(const QString& sVentana)
{
    if (!disponible(sVentana))
        return;
    // The active child is hidden, not closed, before the annex window is shown.
    IU::OcultaVentanaActiva();
    IU::MuestraVentana(sVentana);
}

// --- Herramientas ------------------------------------------------------------------------------

QWidget* frmMain::abre(const QString& sVentana)
{
    // Returns null, after telling the user, when the window is not registered.
    return disponible(sVentana) ? IU::MuestraVentana(sVentana) : nullptr;
}

bool frmMain::disponible(const QString& sVentana, bool bHay)
{
    // With an empty name the caller's bHay decides, which is how hooks are checked; otherwise the
    // window must be in RegistroVentanas.
    if (sVentana.isEmpty() ? bHay : RegistroVentanas::Existe(sVentana))
        return true;
    MsgBoxAmb(TxtAmb(QStringLiteral("Esta opción no está disponible todavía.")), Mensajes::Information);
    return false;
}

void frmMain::abreHerramienta(const QString& sVentana, const QAction* item)
{
    QWidget* w = abre(sVentana);
    if (!w)
        return;
    // The caption is the item's text without its accelerator mark: "&Integrar" becomes "Integrar".
    QString titulo = item->text();
    titulo.remove(QLatin1Char('&'));
    w->setWindowTitle(titulo);
}

void frmMain::mnuInstalConv_Click()
{
    abre(NombreVentana<frmInstConv>());
}

void frmMain::mnuTransfDatES2EE_Click()
{
    // frmGenFicEnt serves both transfer items, and OpcMnuHerr tells it which one before it opens:
    // 0 here, 1 for the other direction, 2 for project integration.
    DatSolic().OpcMnuHerr(0);
    abreHerramienta(NombreVentana<frmGenFicEnt>(), ui->mnuTransfDatES2EE);
}

void frmMain::mnuCargaExpEE_Click()
{
    if (!disponible(QString(), bool(General::Operaciones().cargaFicheroEE)))
        return;
    Mensajes::PeticionFichero p;
    // The dialog starts in the user's root folder with every file shown; FiltroQt turns "*.*" into
    // "*.* (*.*)".
    p.carpetaInicial = Rutas::DirRaizUsuario();
    p.filtro = QStringLiteral("*.*");
    const QString fichero = Mensajes::Actual().AbrirFichero(p);
    // An empty name means the dialog was cancelled; the hook is checked again before it is called.
    if (!fichero.isEmpty() && General::Operaciones().cargaFicheroEE)
        General::Operaciones().cargaFicheroEE(fichero);
}

void frmMain::mnuTransfDatEE2ES_Click()
{
    DatSolic().OpcMnuHerr(1);
    abreHerramienta(NombreVentana<frmGenFicEnt>(), ui->mnuTransfDatEE2ES);
}

void frmMain::mnuIntegrProy_Click()
{
    DatSolic().OpcMnuHerr(2);
    abreHerramienta(NombreVentana<frmIntegrProy>(), ui->mnuIntegrProy);
}

void frmMain::mnuGenDiskKOVA_Click()
{
    // The window reports an empty dossier tree through its property "ArbolVacio", read right after
    // it opens.
    QWidget* w = abre(NombreVentana<frmGenDiskKOVA>());
    // A window whose dossier tree came out empty is closed again at once.
    if (w && w->property("ArbolVacio").toBool())
        IU::Descarga(w);
}

void frmMain::mnuUbicarBD_Click()
{
    abre(NombreVentana<frmUbicarBD>());
}

void frmMain::mnuCopiasSeg_Click()
{
    // Opened straight by name, without going through disponible.
    IU::MuestraVentana(NombreVentana<frmCopiasSeg>());
}

void frmMain::mnuRenum_Click()
{
    // Renumbering is refused while HayAlguien reports anyone, and the renumbering hook is checked
    // only after that.
    if (DatSolic().HayAlguien()) {
        MsgBoxAmb(TxtAmb(clsDatSolic::MsjRenumConBloqueos()), Mensajes::Information);
        return;
    }
    if (disponible(QString(), bool(General::Operaciones().renumProgrProy)))
        General::Operaciones().renumProgrProy();
}

void frmMain::mnuReasignProy_Click()
{
    // The project is moved as it is stored: first the save question, then a saved project.
    if (!PreguntaGuardar())
        return;
    // PuedeReasignarProy decides after the save question; when it refuses, nothing opens.
    if (!DatSolic().PuedeReasignarProy())
        return;
    abre(NombreVentana<frmReasignProy>());
}

void frmMain::mnuCloseFrms_Click()
{
    // Resetting the context closes the open work without a save question.
    DatSolic().Init();
}

// --- Ayuda -------------------------------------------------------------------------------------

void frmMain::mnuIndice_Click()
{
    // The viewer puts the previous caption back when it closes, through IU::RestauraTitulo in its
    // Descarga.
    IU::PonTitulo(TxtAmb(QStringLiteral("Ayuda")));
    frmList::Abre(Rutas::EnPrograma(QStringLiteral("doc/indice.htm")));
}

void frmMain::mnuACercaDe_Click()
{
    IU::PonTitulo(TxtAmb(QStringLiteral("Acerca de...")));
    frmList::Abre(Rutas::EnPrograma(QStringLiteral("doc/aviso.htm")));
}

void frmMain::mnuConvCurso_Click()
{
    abre(NombreVentana<frmConvCurso>());
}
