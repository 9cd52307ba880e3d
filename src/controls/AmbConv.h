#pragma once
// The call-type terminology over windows: the translation of a whole window, its menus and
// its controls. The text half (the kind of call, TxtAmb, MsgBoxAmb) is binding/AmbConvTexto.h,
// which this header includes, so that the session model and the form engine use it without
// the widgets.
//
// Manual changes of a window, label, frame or menu item come from its tag. On Qt objects the
// tag is the dynamic property "Tag" (QObject::property("Tag"), a text of "|"-separated
// pattern/replacement pairs); the .ui files set it as a dynamic property
// (<property name="Tag" stdset="0">).

#include "binding/AmbConvTexto.h"

#include <QPair>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace AmbConv {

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

} // namespace AmbConv
