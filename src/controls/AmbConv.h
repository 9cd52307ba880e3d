#pragma once
// The kind of call (normal or special) and the translation of every text shown to the user.
//
// Texts are written once, in the normal-call vocabulary. TxtAmb(text).TxtSalida() gives the
// form for the current call, and MsgBoxAmb(TxtAmb(text), flags) is the message box of the
// whole system (title "Solicitud de subvenciones").
//
// Manual changes of a window, label, frame or menu item come from its tag. On Qt objects the
// tag is the dynamic property "Tag" (QObject::property("Tag"), a text of "|"-separated
// pattern/replacement pairs); the .ui files set it as a dynamic property
// (<property name="Tag" stdset="0">).

#include "controls/clsTxtAmb.h"

#include <QPair>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace AmbConv {

// Values of ctlFrameAmb::Amb.
enum AmbitoConv : int {
    AMB_CONV_ESP = 0,
    AMB_CONV_NORM = 1,
};

// Codes of the special calls, compared as text.
const QStringList& CodigosConvEsp();

// Marker files in the program's folder (Rutas::EnPrograma) forcing one vocabulary.
QString MarcaConvEsp();   // "ES_CONV_ESP"
QString MarcaConvNorm();  // "ES_CONV_NORM"

// Whether the current call is special: the marker "ES_CONV_ESP" says yes, else the marker
// "ES_CONV_NORM" says no, else no while the application's connection is closed, else the
// current call code (clsDatSolic::CodConv) is one of CodigosConvEsp(). Computed at each use.
bool EsConvEsp();

// A text object with TxtNorm = sTxtNorm and, when given, Cambios = cCambios.
clsTxtAmb TxtAmb(const QString& sTxtNorm);
clsTxtAmb TxtAmb(const QString& sTxtNorm, const QStringList& cCambios);

// Shows oTxt.TxtSalida() through the message seam (Mensajes::MsgBox) with iBotones (the
// platform's flags: 48 warning, 64 information, 68 yes/no with information, ...) and the title
// "Solicitud de subvenciones"; returns the button pressed.
int MsgBoxAmb(const clsTxtAmb& oTxt, int iBotones);

// The tag of a window, control or menu item: its dynamic property "Tag" as text.
QString Tag(const QObject* o);

// Translates a whole window: its caption (with the window's tag), then, in control order,
// Traduce of every Traducible control, and the caption of every plain label (QLabel), frame
// (QGroupBox), menu (QMenu) and menu item (QAction) with its own tag. Child windows (MDI
// subwindows, other top-level windows) and the inside of Traducible and ControlDatos
// controls are left to themselves. For the main window (object name "frmMain") the menu
// dictionary CAMBIOS_MENU is built the first time, and every menu named in it then shows the
// caption that fits the current call.
void TraduceVentana(QWidget* ventana);

// The menu dictionary: menu name -> (normal caption, special caption). Empty until the main
// window is first translated.
using ParCaptions = QPair<QString, QString>;
bool HayCambiosMenu();
ParCaptions CambioMenu(const QString& sNomMenu);   // ("", "") for a name not in it
// Forgets the dictionary (tests that build a new main window).
void DescartaCambiosMenu();

// Plugs MsgBoxAmb into the error reporter (Errores::ganchos().muestraMensaje), so that reports
// and traces are translated and titled like every other message. clsDatSolic does it when it
// is created; calling it again is harmless.
void InstalaEnInformeErrores();

} // namespace AmbConv
