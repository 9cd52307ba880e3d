#pragma once
// Window-level helpers shared by the main window, the application context and the annex
// windows: the application's collection of loaded windows, the opening of windows by name
// (through RegistroVentanas), the wait notice, the main window's caption, the enabling and hiding of the main
// menus, the loading of the windows of a level, and the re-stacking of sections.
//
// A window is a QWidget whose objectName is its design name ("frmAnx22"). Loading a window
// (CargaVentana, Carga) puts it into the collection and, once the main window exists, into a
// hidden child frame of the main window's client area; showing it shows and activates that
// frame; unloading it (Descarga) closes it (its closeEvent may refuse) and deletes it.
// A child window that closes itself with close() is unloaded; one that hides itself is hidden
// with its frame. A window made from the registry (a Ventana) has its Carga called once it is
// loaded and in place, and its Activa each time its frame is activated; a window with the
// shared frame (Ventana::AplicaMarco) sits borderless at the top left corner of the client area.

#include <QList>
#include <QString>

#include <functional>

class QWidget;
class QMdiSubWindow;
class clsTxtAmb;
class frmMain;

namespace IU {

// --- The application's windows -------------------------------------------------------------

// The main window, or nullptr before it exists.
frmMain* VentanaPrincipal();
void FijaVentanaPrincipal(frmMain* ventana);

// Puts a newly made window into the collection (as a hidden child window of the main window
// when the main window exists and the window is not a top-level window of its own) and
// returns it.
QWidget* Carga(QWidget* ventana);
// The loaded window named sNombre, or a new one from the registry, loaded and hidden;
// nullptr when no window of that name is loaded or registered in RegistroVentanas.
QWidget* CargaVentana(const QString& sNombre);
// CargaVentana, then shows and activates it; nullptr as CargaVentana.
QWidget* MuestraVentana(const QString& sNombre);
void Muestra(QWidget* ventana);
void Oculta(QWidget* ventana);
// Closes and deletes a loaded window; false when its closeEvent refused.
bool Descarga(QWidget* ventana);
// The loaded windows, in the order they were loaded.
QList<QWidget*> Ventanas();
// The child frame of a window inside the main window, or nullptr.
QMdiSubWindow* MarcoDe(const QWidget* ventana);
// The active child window of the main window, or nullptr.
QWidget* VentanaActiva();

// Unloads every loaded window whose name is not "frmMain".
void CierraVentanas();
// The first loaded window whose name equals sNombre (case-sensitive), or nullptr.
QWidget* VentanaPorNombre(const QString& sNombre);
// The loaded window that is w itself, or nullptr.
QWidget* VentanaPorHwnd(const QWidget* w);
// The loaded window that hosts the control, or nullptr.
QWidget* VentanaDeControl(const QWidget* control);
// Processes pending window events, then hides (does not unload) the active child window.
// With no active child window nothing is hidden.
void OcultaVentanaActiva();

// --- Wait notice (frmSplash) -----------------------------------------------------------------

// Shows sTexto (through the terminology) with a progress value (-1: none), lets it paint once
// and unloads it again.
void MuestraAviso(const QString& sTexto, qint16 iProgreso = -1);
void OcultaAviso();

// --- Main window caption -----------------------------------------------------------------------

// The caption for a suffix already translated: "Solicitud de Subvenciones " + version + "/" +
// catalogue version + " - Conv. " + DescConv + " (BOE " + FecBOEConv + ") " and, when the
// suffix is not blank, "- " + suffix.
QString TextoTitulo(const QString& sSufijo);
// Remembers the current caption and sets the caption for oTxt.TxtSalida().
void PonTitulo(const clsTxtAmb& oTxt);
// Sets the caption back to the remembered one.
void RestauraTitulo();
QString TituloRecordado();

// --- Menus of the main window ----------------------------------------------------------------

// Enables the menu items by the state and the call (ActMenus with the context's values).
void ActMenusEstApp();
// The enabling table for a state and call code.
void ActMenus(int eEstApp, const QString& sCodConv);
// Whether the call carries its programmes out through projects and executing entities.
bool EsConvConProyectos(const QString& sCodConv);
// "Eliminar": off for OPER_ALTA, on for operations 1 and 2, left alone otherwise.
void ActMenuEliminar();
void OcultaMenus();
void MuestraMenus();

// --- Level loading ------------------------------------------------------------------------------

void AbreVentanaEnt();
void CargaNivelExp(const QString& sTexto, int eModo, bool bSinMostrar = false, qint16 iProgreso = -1);
void CargaNivelProgr(const QString& sTexto, int eModo, bool bSinMostrar = false, qint16 iProgreso = -1);
void CargaNivelProy(const QString& sTexto, int eModo, bool bSinMostrar = false, qint16 iProgreso = -1);
// The windows each level loads, in order, for a normal or a special call.
QStringList VentanasNivelExp(bool bConvEsp);
QStringList VentanasNivelProgr(bool bConvEsp);
QStringList VentanasNivelProy();

// --- Layout ---------------------------------------------------------------------------------

// Pixels of a length in twips (15 twips = 1 pixel).
int Twips(int iTwips);
// Special call only: each element placed 40 twips below the one before it.
void ReubicarControles(const QList<QWidget*>& aCtls);

// Connects the shell to the application context's signals (menus, page set-up, closing
// windows, caption, entity window) and fills the hooks of the form engine and the menu
// operations. Running it again replaces the connections, never doubles them.
void InstalaGanchosContexto();

} // namespace IU

namespace EscapeShell {
// The nearest ancestor of w that is one of the application's loaded windows, else the
// outermost ancestor.
QWidget* VentanaContenedora(const QWidget* w);
} // namespace EscapeShell
