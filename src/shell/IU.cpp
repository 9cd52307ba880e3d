/*
 * Keeps the application's collection of open windows and the client-area frames they live in,
 * together with the main window's caption, its menu enabling and the loading of each level's
 * windows. A window is made by name through RegistroVentanas and added to the collection by Carga.
 * Unless it is the main window or a window of its own, Carga wraps it in a hidden frame of the
 * main window's client area. Muestra, Oculta and Descarga then act on the frame when there is one.
 * One shared event filter follows windows that hide or close themselves, so closed ones leave the
 * collection. FijaVentanaPrincipal must run before child windows load, because without a main
 * window Carga makes no frame.
 */
#include "binding/CEDFormularios.h"
#include "IU.h"
#include "ui_frmMain.h"

#include "AreaMdi.h"
#include "DescriptoresVentanas.h"
#include "General.h"
#include "frmMain.h"
#include "frmSplash.h"

#include "binding/CED.h"
#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "controls/IUControles.h"
#include "controls/RegistroVentanas.h"
#include "controls/Ventana.h"
#include "binding/clsTxtAmb.h"
#include "data/ErroresBD.h"
#include "data/clsConexion.h"
#include "util/Diccionario.h"
#include "util/Errores.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <type_traits>

namespace IU {

namespace {

// Properties the collection keeps on its windows.
const char* const PROP_DESCARGADA = "quelmira_descargada";
// Set for the length of Descarga, so that the event filter leaves to Descarga the cleanup of the
// window it is closing.
const char* const PROP_DESCARGANDO = "quelmira_descargando";
// Set when a Close event arrives and cleared on the next turn of the event loop. A Hide that comes
// within that close is then treated as an unload rather than a plain hide.
const char* const PROP_CERRANDO = "quelmira_cerrando";

// The entries are QPointers, so a deleted window leaves a null entry, which Ventanas skips.
// FijaVentanaPrincipal keeps the main window first.
QList<QPointer<QWidget>>& coleccion()
{
    static QList<QPointer<QWidget>> c;
    return c;
}

// Because this is a QPointer, it reads null once the main window has been deleted. Every helper
// that needs the main window checks it first.
QPointer<frmMain>& principal()
{
    static QPointer<frmMain> p;
    return p;
}

// Holds the caption as it was before the last PonTitulo, for RestauraTitulo.
QString& tituloRecordado()
{
    static QString t;
    return t;
}

// A null pointer counts as unloaded. A window that never got the property reads false, so it
// counts as loaded.
bool descargada(const QWidget* w)
{
    return !w || w->property(PROP_DESCARGADA).toBool();
}

// Returns nullptr until FijaVentanaPrincipal has run.
QMdiArea* areaMdi()
{
    return principal() ? principal()->Area() : nullptr;
}

// The mark stays on the widget, so Ventanas also skips the window when it finds it through the
// area's list of frames.
void quitaDeColeccion(QWidget* w)
{
    w->setProperty(PROP_DESCARGADA, true);
    coleccion().removeAll(QPointer<QWidget>(w));
}

// Follows what a child window does to itself: hiding itself hides its frame, closing itself
// unloads it.
class VigilanteVentana : public QObject {
public:
    using QObject::QObject;

protected:
    // Always returns false, so the window still receives every event it watches.
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w)
            return false;
        // The flag is cleared by a zero-delay timer owned by the window. It therefore lasts only
        // through the close in progress, and the QPointer guards against the window being gone by
        // then.
        if (ev->type() == QEvent::Close) {
            w->setProperty(PROP_CERRANDO, true);
            QPointer<QWidget> pw(w);
            QTimer::singleShot(0, w, [pw] {
                if (pw)
                    pw->setProperty(PROP_CERRANDO, false);
            });
        } else if (ev->type() == QEvent::Hide && w->isHidden()) {
            // Only framed windows and windows of their own are filtered, so this covers both
            // kinds.
            QMdiSubWindow* marco = MarcoDe(w);
            // When Descarga is running, it removes the frame itself.
            if (marco && !w->property(PROP_DESCARGANDO).toBool()) {
                // A hide that comes from closing unloads the window. The frame is hidden now, and
                // it is removed from the area and deleted on a later turn of the event loop, after
                // the close has finished.
                if (w->property(PROP_CERRANDO).toBool()) {
                    quitaDeColeccion(w);
                    QPointer<QMdiSubWindow> pm(marco);
                    marco->hide();
                    // This timer has no context object, so the QPointer check is the only guard
                    // against a frame already deleted.
                    QTimer::singleShot(0, [pm] {
                        if (!pm)
                            return;
                        QMdiArea* a = pm->mdiArea();
                        if (a && a->subWindowList().contains(pm))
                            a->removeSubWindow(pm);
                        pm->deleteLater();
                    });
                } else if (!marco->isHidden()) {
                    // A plain hide hides the frame too and keeps the window in the collection;
                    // Muestra shows both again.
                    marco->hide();
                }
            } else if (!marco && w->property("VentanaPropia").toBool() && !w->property(PROP_DESCARGANDO).toBool()
                       && w->property(PROP_CERRANDO).toBool()) {
                // A window of its own (a modal dialog) that closed itself is unloaded too.
                quitaDeColeccion(w);
                // The flag test above keeps out windows of their own that are only hidden. Only
                // one that closed itself is deleted.
                w->deleteLater();
            }
        }
        // Returns false so events pass on to the window untouched.
        return false;
    }
};

// One filter, owned by the application object, serves every window.
VigilanteVentana* vigilante()
{
    static VigilanteVentana* v = new VigilanteVentana(qApp);
    return v;
}

// Calls the window's Activa when its frame becomes the active one.
void conectaActivacion(QMdiArea* area)
{
    // The property marks an area already connected, so a second FijaVentanaPrincipal with the same
    // area does not call Activa twice.
    if (area->property("quelmira_activacion").toBool())
        return;
    area->setProperty("quelmira_activacion", true);
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow* marco) {
        if (!marco || !marco->widget())
            return;
        // Only Ventana subclasses have Activa; other widgets in frames are ignored.
        if (auto* v = qobject_cast<Ventana*>(marco->widget()))
            v->Activa();
    });
}

} // namespace

// --- The application's windows -------------------------------------------------------------

frmMain* VentanaPrincipal()
{
    return principal();
}

void FijaVentanaPrincipal(frmMain* ventana)
{
    // A null ventana only clears the pointer. A real one is moved to the front of the collection,
    // so Ventanas lists it first.
    principal() = ventana;
    if (ventana) {
        coleccion().removeAll(QPointer<QWidget>(ventana));
        coleccion().prepend(QPointer<QWidget>(ventana));
        conectaActivacion(ventana->Area());
    }
}

// A window that is already in the collection is not added twice. Calling Carga again only clears
// its unloaded mark.
QWidget* Carga(QWidget* ventana)
{
    if (!ventana)
        return nullptr;
    ventana->setProperty(PROP_DESCARGADA, false);
    if (!coleccion().contains(QPointer<QWidget>(ventana)))
        coleccion().append(QPointer<QWidget>(ventana));
    QMdiArea* area = areaMdi();
    // A window of its own must be top level, have no parent and carry the VentanaPropia property.
    // It is filtered but never framed.
    const bool propia = ventana->isWindow() && ventana->parentWidget() == nullptr
                        && ventana->property("VentanaPropia").toBool();
    if (propia)
        ventana->installEventFilter(vigilante());
    // No frame is made without a client area, for the main window, for a window already framed or
    // for a window of its own.
    if (area && ventana != principal() && !MarcoDe(ventana) && !propia) {
        // The frame keeps the size the window was designed with.
        const QSize disenio = ventana->size();
        QMdiSubWindow* marco = area->addSubWindow(ventana, ventana->windowFlags() & Qt::FramelessWindowHint
                                                               ? Qt::FramelessWindowHint
                                                               : Qt::WindowFlags());
        // The frame's extra size is its hint minus the window's. For example, with a frame hint of
        // 420x330 and a window hint of 400x300, the borders are 20x30. A design of 600x400 with a
        // least size of 500x450 then gives a frame of 620x480.
        const QSize bordes = marco->sizeHint() - ventana->sizeHint();
        marco->resize(disenio.expandedTo(ventana->minimumSizeHint()) + bordes);
        marco->setWindowIcon(ventana->windowIcon());
        // A window that applies its own frame sits at the area's top-left corner.
        if (auto* v = qobject_cast<Ventana*>(ventana); v && v->MarcoAplicado())
            marco->move(0, 0);
        // Carga never shows anything; the frame stays hidden until Muestra.
        marco->hide();
        ventana->installEventFilter(vigilante());
    }
    return ventana;
}

// A window already loaded under that name is returned as it is, without running its load again.
QWidget* CargaVentana(const QString& sNombre)
{
    if (QWidget* w = VentanaPorNombre(sNombre))
        return w;
    // The window is made without a parent; Carga gives it its frame.
    QWidget* w = RegistroVentanas::Crea(sNombre, nullptr);
    if (!w)
        return nullptr;
    Carga(w);
    // The window's own load, once it is in place. A condition of the machine met while it reads
    // (busy, damaged, a disk failure) is told here: the window is given up, the program goes on.
    try {
        ErroresBD::ZonaProtegida zona;
        // The load runs only after the window is framed and in the collection. A failure therefore
        // has both of those to undo.
        RegistroVentanas::CargaDe(w);
    } catch (const ErroresBD::CondicionBD& c) {
        ErroresBD::Informa(c);
        // The failed window leaves the collection first, so that Ventanas no longer returns it.
        // Its frame (or the window itself) is then hidden and deleted later.
        quitaDeColeccion(w);
        if (QMdiSubWindow* marco = MarcoDe(w)) {
            marco->hide();
            marco->deleteLater();
        } else {
            w->hide();
            w->deleteLater();
        }
        // Returning nullptr makes MuestraVentana show nothing.
        return nullptr;
    }
    // What the load added (the yearly budgets of a multi-year programme) may need more room
    // than the design had: the frame grows to the window's least size.
    if (QMdiSubWindow* marco = MarcoDe(w)) {
        // The frame only grows; expandedTo never shrinks a frame below its current size.
        const QSize bordes = marco->sizeHint() - w->sizeHint();
        marco->resize(marco->size().expandedTo(w->minimumSizeHint() + bordes));
    }
    return w;
}

QWidget* MuestraVentana(const QString& sNombre)
{
    QWidget* w = CargaVentana(sNombre);
    if (w)
        Muestra(w);
    return w;
}

// Activating the frame emits subWindowActivated, which calls the window's Activa through
// conectaActivacion.
void Muestra(QWidget* ventana)
{
    if (!ventana)
        return;
    if (QMdiSubWindow* marco = MarcoDe(ventana)) {
        ventana->show();
        marco->show();
        marco->raise();
        if (QMdiArea* a = marco->mdiArea())
            a->setActiveSubWindow(marco);
    } else {
        // A dialog of its own opens centred on the main window, above it.
        if (ventana != principal() && !ventana->isVisible() && ventana->property("VentanaPropia").toBool())
            IUControles::CentraEnPrincipal(ventana);
        // Windows of their own and the main window are shown, raised and activated as top-level
        // windows.
        ventana->show();
        ventana->raise();
        ventana->activateWindow();
    }
}

void Oculta(QWidget* ventana)
{
    if (!ventana)
        return;
    if (QMdiSubWindow* marco = MarcoDe(ventana))
        marco->hide();
    else
        ventana->hide();
}

// Returns true when there is nothing left to unload. It returns false when the frame or window
// refuses to close, and then clears PROP_DESCARGANDO again so that later closes are followed.
bool Descarga(QWidget* ventana)
{
    if (!ventana || descargada(ventana))
        return true;
    QPointer<QWidget> pw(ventana);
    ventana->setProperty(PROP_DESCARGANDO, true);
    if (QMdiSubWindow* marco = MarcoDe(ventana)) {
        if (!marco->close()) {
            if (pw)
                pw->setProperty(PROP_DESCARGANDO, false);
            return false;
        }
        // The collection is left before the frame is removed, so Ventanas does not find the window
        // through the area either.
        quitaDeColeccion(ventana);
        // The frame deletes itself (and the window) once control returns to the event loop.
        QMdiArea* a = marco->mdiArea();
        if (a && a->subWindowList().contains(marco))
            a->removeSubWindow(marco);
        marco->hide();
        // A frame with WA_DeleteOnClose has already scheduled its own deletion in close(); any
        // other frame is deleted here.
        if (!marco->testAttribute(Qt::WA_DeleteOnClose))
            marco->deleteLater();
        return true;
    }
    if (!ventana->close()) {
        if (pw)
            pw->setProperty(PROP_DESCARGANDO, false);
        return false;
    }
    // The window was deleted during its own close; its QPointer entry in the collection is already
    // null.
    if (!pw)
        return true;
    quitaDeColeccion(ventana);
    if (!ventana->testAttribute(Qt::WA_DeleteOnClose))
        ventana->deleteLater();
    return true;
}

// The collection comes first, in its own order with the main window first. Then come framed
// windows the collection lacks, in creation order. Windows marked unloaded are skipped in both
// passes.
QList<QWidget*> Ventanas()
{
    QList<QWidget*> l;
    for (const QPointer<QWidget>& p : coleccion()) {
        if (p && !descargada(p))
            l << p.data();
    }
    // Child windows added to the client area by other means belong to the collection too.
    if (QMdiArea* area = areaMdi()) {
        // Only frames not marked unloaded are taken.
        for (QMdiSubWindow* marco : area->subWindowList(QMdiArea::CreationOrder)) {
            QWidget* w = marco->widget();
            if (w && !descargada(w) && !l.contains(w) && !marco->property(PROP_DESCARGADA).toBool())
                l << w;
        }
    }
    return l;
}

// A window is framed exactly when its direct parent is a QMdiSubWindow.
QMdiSubWindow* MarcoDe(const QWidget* ventana)
{
    if (!ventana)
        return nullptr;
    return qobject_cast<QMdiSubWindow*>(ventana->parentWidget());
}

// A hidden active frame counts as no active window.
QWidget* VentanaActiva()
{
    QMdiArea* area = areaMdi();
    if (!area)
        return nullptr;
    QMdiSubWindow* marco = area->activeSubWindow();
    if (!marco || marco->isHidden())
        return nullptr;
    return marco->widget();
}

// Ventanas returns a copy, so each Descarga can change the collection without disturbing the loop.
// The window named frmMain is kept, and a window that refuses to close stays loaded.
void CierraVentanas()
{
    for (QWidget* w : Ventanas()) {
        if (w->objectName() != QLatin1String("frmMain"))
            Descarga(w);
    }
}

// Matches on objectName and takes the first in Ventanas order.
QWidget* VentanaPorNombre(const QString& sNombre)
{
    for (QWidget* w : Ventanas()) {
        if (w->objectName() == sNombre)
            return w;
    }
    return nullptr;
}

// Compares by pointer. A widget is returned only while it is a loaded window.
QWidget* VentanaPorHwnd(const QWidget* w)
{
    if (!w)
        return nullptr;
    for (QWidget* v : Ventanas()) {
        if (v == w)
            return v;
    }
    return nullptr;
}

// VentanaContenedora returns the outermost ancestor when no loaded window contains the control.
// The check here then gives nullptr.
QWidget* VentanaDeControl(const QWidget* control)
{
    return VentanaPorHwnd(EscapeShell::VentanaContenedora(control));
}

// Pending events are handled first, so a recent change of active frame is seen before the active
// window is read.
void OcultaVentanaActiva()
{
    QCoreApplication::processEvents();
    if (QWidget* w = VentanaActiva())
        Oculta(w);
}

// --- Wait notice -------------------------------------------------------------------------------

void MuestraAviso(const QString& sTexto, qint16 iProgreso)
{
    // The notice is shown, painted in one round of processEvents, and deleted before returning.
    auto* aviso = new frmSplash;
    aviso->Prepara(AmbConv::TxtAmb(sTexto).TxtSalida(), iProgreso);
    aviso->show();
    QCoreApplication::processEvents();
    aviso->close();
    delete aviso;
}

void OcultaAviso()
{
    // Closes every notice still at top level and deletes it later; the final processEvents lets
    // the deletions happen.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* aviso = qobject_cast<frmSplash*>(w)) {
            aviso->close();
            aviso->deleteLater();
        }
    }
    QCoreApplication::processEvents();
}

// --- Caption -----------------------------------------------------------------------------------

QString TextoTitulo(const QString& sSufijo)
{
    // The caption reads "Solicitud de Subvenciones major.minor.patch/<statement version> - Conv.
    // <call> (BOE <date>) ". A suffix made only of spaces adds nothing.
    clsDatSolic& oDat = DatSolic();
    QString t = QStringLiteral("Solicitud de Subvenciones ")
                + QStringLiteral("%1.%2.%3").arg(QUELMIRA_VERSION_MAJOR).arg(QUELMIRA_VERSION_MINOR).arg(QUELMIRA_VERSION_PATCH)
                + QLatin1Char('/') + CED::VersionSent() + QStringLiteral(" - ") + QStringLiteral("Conv. ")
                + oDat.DescConv() + QStringLiteral(" (BOE ") + oDat.FecBOEConv() + QStringLiteral(") ");
    if (!sSufijo.trimmed().isEmpty())
        t += QStringLiteral("- ") + sSufijo;
    return t;
}

void PonTitulo(const clsTxtAmb& oTxt)
{
    frmMain* m = principal();
    if (!m)
        return;
    // Each call records the caption it replaces. After two calls, RestauraTitulo therefore returns
    // to the first suffixed caption, not to the one before it.
    tituloRecordado() = m->windowTitle();
    m->setWindowTitle(TextoTitulo(oTxt.TxtSalida()));
}

void RestauraTitulo()
{
    if (frmMain* m = principal())
        m->setWindowTitle(tituloRecordado());
}

QString TituloRecordado()
{
    return tituloRecordado();
}

// --- Menus -------------------------------------------------------------------------------------

namespace {

// Enabling table: one row per item; per state EST_INI..EST_PROY '1' on, '0' off, '-' left
// alone, 'C' on only for the calls carried out through projects. The items of the Anexos menu
// are not here: each is on in the state of its windows' level (DescriptoresVentanas).
using U = Ui::frmMain;

// An item of the main window's design: a command, or the item that opens a submenu.
using Item = QAction* (*)(const U&);
// A QMenu member maps to its menuAction. The item that opens a submenu is then enabled the same
// way as a command.
template <auto M>
QAction* item(const U& u)
{
    if constexpr (std::is_convertible_v<decltype(u.*M), QMenu*>)
        return (u.*M)->menuAction();
    else
        return u.*M;
}

struct FilaMenus {
    Item menu;
    const char* estados;
};
// The string's fifth column is EST_PROY. For example, mnuProy "000C1" is on in the fourth state
// only for a call with projects, on in the fifth, and off in the first three.
const FilaMenus TABLA_MENUS[] = {
    {item<&U::mnuCargaExpEE>, "10CC1"},
    {item<&U::mnuIntegrProy>, "00CC1"},
    {item<&U::mnuTransfDatEE2ES>, "00CC1"},
    {item<&U::mnuTransfDatES2EE>, "00CC1"},
    {item<&U::mnuReasignProy>, "00001"},
    {item<&U::mnuGuardar>, "011--"},
    {item<&U::mnuEliminar>, "0----"},
    {item<&U::mnuImprimir>, "00111"},
    {item<&U::mnuImprAnxI>, "00100"},
    {item<&U::mnuImprAnxII>, "00100"},
    {item<&U::mnuImprAnxIII>, "00010"},
    {item<&U::mnuImprAnxIV>, "00001"},
    {item<&U::mnuProgr>, "001--"},
    {item<&U::mnuProy>, "000C1"},
};

// Returns nullptr when there is no main window, and habilita ignores that.
QAction* accion(Item menu)
{
    frmMain* m = principal();
    return m ? menu(m->Disenio()) : nullptr;
}

void habilita(QAction* a, bool b)
{
    if (!a)
        return;
    // The submenu is switched together with its item.
    a->setEnabled(b);
    // A submenu drawn disabled would not open for the mouse.
    if (QMenu* sub = a->menu())
        sub->setEnabled(b);
}

void habilita(Item menu, bool b)
{
    habilita(accion(menu), b);
}

// The top-level menus that OcultaMenus and MuestraMenus switch all together.
const Item MENUS_SUPERIORES[] = {item<&U::mnuArch>, item<&U::mnuAnxs>, item<&U::mnuHerramientas>, item<&U::mnuCloseFrms>,
                                 item<&U::mnuAyuda>};

void visibilidadMenus(bool b)
{
    for (Item n : MENUS_SUPERIORES) {
        if (QAction* a = accion(n))
            a->setVisible(b);
    }
}

} // namespace

// Fixed call codes; any other code, the empty one included, is a call without projects.
bool EsConvConProyectos(const QString& sCodConv)
{
    static const QStringList codigos = {QStringLiteral("101"), QStringLiteral("901"), QStringLiteral("903"),
                                        QStringLiteral("904"), QStringLiteral("906")};
    return codigos.contains(sCodConv);
}

// The state indexes each row's string directly. The range check keeps out states that have no
// column.
void ActMenus(int eEstApp, const QString& sCodConv)
{
    if (eEstApp < EST_INI || eEstApp > EST_PROY)
        return;
    const bool conProyectos = EsConvConProyectos(sCodConv);
    for (const FilaMenus& f : TABLA_MENUS) {
        // A '-' or any other character leaves the item as it was.
        switch (f.estados[eEstApp]) {
        case '1': habilita(f.menu, true); break;
        case '0': habilita(f.menu, false); break;
        case 'C': habilita(f.menu, conProyectos); break;
        default: break;
        }
    }
    if (frmMain* m = principal()) {
        // Each annex item is on exactly when the state is its level's state, and off in every
        // other state.
        for (const DescriptoresVentanas::Descriptor& d : DescriptoresVentanas::Todos()) {
            if (d.menu)
                habilita(m->EntradaAnexos(m->Disenio().*d.menu), eEstApp == DescriptoresVentanas::EstadoDe(d.nivel));
        }
    }
}

void ActMenusEstApp()
{
    if (!principal())
        return;
    clsDatSolic& oDat = DatSolic();
    const int est = oDat.EstApp();
    // The call is read only where the table depends on it.
    bool hayC = false;
    // The call code is read only when the state's column holds some 'C'. Otherwise the empty code
    // is passed, which no row needs.
    if (est >= EST_INI && est <= EST_PROY) {
        for (const FilaMenus& f : TABLA_MENUS)
            hayC = hayC || f.estados[est] == 'C';
    }
    ActMenus(est, hayC ? oDat.CodConv() : QString());
}

// A new element cannot be deleted. Any operation other than the three tested leaves the item as it
// is.
void ActMenuEliminar()
{
    const int op = DatSolic().TipOper();
    if (op == OPER_ALTA)
        habilita(item<&U::mnuEliminar>, false);
    else if (op == OPER_MODIF || op == OPER_COPIA_EXP_ANT)
        habilita(item<&U::mnuEliminar>, true);
}

// Both switch only the visibility of the top menus in MENUS_SUPERIORES.
void OcultaMenus() { visibilidadMenus(false); }
void MuestraMenus() { visibilidadMenus(true); }

// --- Level loading -------------------------------------------------------------------------------

namespace {

using DescriptoresVentanas::Nivel;

// Order of steps: every window but the main one is closed, the notice is shown, and the edit mode
// is set before any window of the level is made. The level's list is then loaded hidden, in table
// order.
void cargaNivel(Nivel nivel, const QString& sTexto, int eModo, bool bSinMostrar, qint16 iProgreso)
{
    // One message for a condition met by every window of the level.
    ErroresBD::AmbitoAvisos unaVez;
    CierraVentanas();
    MuestraAviso(sTexto, iProgreso);
    DatSolic().ModoEdicion(eModo);
    const bool esp = AmbConv::EsConvEsp();
    for (const QString& n : DescriptoresVentanas::VentanasNivel(nivel, esp))
        CargaVentana(n);
    // The annex items of the windows the special call leaves out.
    if (frmMain* m = principal()) {
        for (const DescriptoresVentanas::Descriptor& d : DescriptoresVentanas::Todos()) {
            // Under the special call, the items of SoloConvNormal windows are hidden; under the
            // normal call they are shown again.
            if (d.nivel == nivel && d.menu && (d.carga & DescriptoresVentanas::SoloConvNormal))
                (m->Disenio().*d.menu)->setVisible(!esp);
        }
    }

    // Any other mode leaves Save and Delete as they were.
    if (eModo == MODO_EDITABLE || eModo == MODO_SOLO_LECTURA) {
        habilita(item<&U::mnuGuardar>, eModo == MODO_EDITABLE);
        habilita(item<&U::mnuEliminar>, eModo == MODO_EDITABLE);
    }
    // With bSinMostrar, the level stays loaded but hidden and the caption is not changed.
    if (bSinMostrar)
        return;
    const DescriptoresVentanas::Descriptor* primera = DescriptoresVentanas::VentanaInicial(nivel);
    if (!primera)
        return;
    // A window already loaded by ConNivel is only shown. A Primera-only window is loaded here.
    MuestraVentana(primera->Nombre());
    // The caption names the annex and the item of the window shown.
    const QString textoItem = primera->menu && principal() ? (principal()->Disenio().*primera->menu)->text() : QString();
    switch (nivel) {
    case Nivel::Exp: PonTitulo(AmbConv::TxtAmb(QStringLiteral("Anexo I. Registro de presentación"))); break;
    case Nivel::Progr: PonTitulo(AmbConv::TxtAmb(QStringLiteral("Anexo III. ") + textoItem)); break;
    case Nivel::Proy: PonTitulo(AmbConv::TxtAmb(QStringLiteral("Anexo IV. ") + textoItem)); break;
    default: break;
    }
}

} // namespace

QStringList VentanasNivelExp(bool bConvEsp)
{
    return DescriptoresVentanas::VentanasNivel(Nivel::Exp, bConvEsp);
}

QStringList VentanasNivelProgr(bool bConvEsp)
{
    return DescriptoresVentanas::VentanasNivel(Nivel::Progr, bConvEsp);
}

// Always the normal call. No project descriptor carries SoloConvNormal, so the special call would
// list the same windows.
QStringList VentanasNivelProy()
{
    return DescriptoresVentanas::VentanasNivel(Nivel::Proy, false);
}

// The entity level loads no windows hidden, so only its first window is shown. No edit mode is set
// and no caption is changed.
void AbreVentanaEnt()
{
    ErroresBD::AmbitoAvisos unaVez;
    CierraVentanas();
    MuestraAviso(QStringLiteral("Cargando entidad..."), -1);
    if (const DescriptoresVentanas::Descriptor* d = DescriptoresVentanas::VentanaInicial(Nivel::Ent))
        MuestraVentana(d->Nombre());
}

void CargaNivelExp(const QString& sTexto, int eModo, bool bSinMostrar, qint16 iProgreso)
{
    cargaNivel(Nivel::Exp, sTexto, eModo, bSinMostrar, iProgreso);
}

void CargaNivelProgr(const QString& sTexto, int eModo, bool bSinMostrar, qint16 iProgreso)
{
    cargaNivel(Nivel::Progr, sTexto, eModo, bSinMostrar, iProgreso);
}

void CargaNivelProy(const QString& sTexto, int eModo, bool bSinMostrar, qint16 iProgreso)
{
    cargaNivel(Nivel::Proy, sTexto, eModo, bSinMostrar, iProgreso);
}

// --- Layout --------------------------------------------------------------------------------------

int Twips(int iTwips)
{
    // Fifteen twips to a pixel, rounded: 1440 gives 96, and 100 gives 7.
    return qRound(iTwips / 15.0);
}

void ReubicarControles(const QList<QWidget*>& aCtls) { IUControles::ReubicarControles(aCtls); }

// The receiver is made once. Disconnecting it from the context before reconnecting means a second
// call leaves a single connection per signal.
void InstalaGanchosContexto()
{
    // The shell follows the context's signals through one receiver, connected once however
    // often this runs.
    static QObject* receptor = new QObject(qApp);
    clsDatSolic& oDat = DatSolic();
    QObject::disconnect(&oDat, nullptr, receptor, nullptr);
    QObject::connect(&oDat, &clsDatSolic::EstadoCambiado, receptor, [](int eEstApp) {
        ActMenusEstApp();
        // Entering the dossier state also puts back the standard page set-up.
        if (eEstApp == EST_EXP)
            General::RestaurarConfigPag();
    });
    QObject::connect(&oDat, &clsDatSolic::OperacionCambiada, receptor, [] { ActMenuEliminar(); });
    QObject::connect(&oDat, &clsDatSolic::CierreVentanasPedido, receptor, [] { CierraVentanas(); });
    // Translates only the top-level window whose objectName is frmMain.
    QObject::connect(&oDat, &clsDatSolic::TerminologiaPedida, receptor, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmMain"))
                AmbConv::TraduceVentana(w);
    });
    QObject::connect(&oDat, &clsDatSolic::TituloCambiado, receptor, [](const clsTxtAmb& oTxt) { PonTitulo(oTxt); });
    QObject::connect(&oDat, &clsDatSolic::VentanaEntPedida, receptor, [] { AbreVentanaEnt(); });
    QObject::connect(&oDat, &clsDatSolic::NivelExpPedido, receptor,
                     [](const QString& sTexto, int eModo) { CargaNivelExp(sTexto, eModo); });
    QObject::connect(&oDat, &clsDatSolic::NivelProgrPedido, receptor,
                     [](const QString& sTexto, int eModo) { CargaNivelProgr(sTexto, eModo); });
    QObject::connect(&oDat, &clsDatSolic::NivelProyPedido, receptor,
                     [](const QString& sTexto, int eModo) { CargaNivelProy(sTexto, eModo); });
    QObject::connect(&oDat, &clsDatSolic::AvisoPedido, receptor, [](const QString& sTexto) { MuestraAviso(sTexto); });
    QObject::connect(&oDat, &clsDatSolic::ModoEdicionRepuesto, receptor, [](int eModo) {
        habilita(item<&U::mnuGuardar>, eModo == MODO_EDITABLE);
        habilita(item<&U::mnuEliminar>, eModo == MODO_EDITABLE);
    });
    // The form engine walks the loaded windows; the menu commands save and delete through the
    // context's common sequences.
    CED::FijaVentanasAbiertas([] { return Ventanas(); });
    // Every Ventana fills its controls from the database through the form engine.
    Ventana::FijaCargaFormulario([](QWidget* v) { CED::BD2Frm(v); });
    // The menu commands' save and delete hooks are filled here, so they stay empty until this
    // runs.
    General::Operaciones().guardaBD = [] { return DatSolic().GuardaBD(); };
    General::Operaciones().eliminarBD = [] { return DatSolic().EliminarBD(); };
}

} // namespace IU

namespace EscapeShell {

// Walks up the parents to the first one that is a loaded window. When none is, the outermost
// ancestor is returned, or w itself when it has no parent.
QWidget* VentanaContenedora(const QWidget* w)
{
    if (!w)
        return nullptr;
    const QList<QWidget*> ventanas = IU::Ventanas();
    QWidget* actual = const_cast<QWidget*>(w);
    while (QWidget* padre = actual->parentWidget()) {
        if (ventanas.contains(padre))
            return padre;
        actual = padre;
    }
    return actual;
}

} // namespace EscapeShell
