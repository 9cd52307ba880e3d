#pragma once
// The kind of call (normal or special) and the translation of every text shown to the user:
// the text half of AmbConv, QtCore only, used by the session model, the form engine and the
// controls alike. The translation of whole windows and menus is controls/AmbConv.h.
//
// Texts are written once, in the normal-call vocabulary. TxtAmb(text).TxtSalida() gives the
// form for the current call, and MsgBoxAmb(TxtAmb(text), flags) is the message box of the
// whole system (title "Solicitud de subvenciones"), shown through the message seam
// (Mensajes::Presentador).

#include "binding/clsTxtAmb.h"

#include <QString>
#include <QStringList>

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
// current call code of the session (CED::Variables().CodConv()) is one of CodigosConvEsp().
// Computed at each use.
bool EsConvEsp();

// A text object with TxtNorm = sTxtNorm and, when given, Cambios = cCambios.
clsTxtAmb TxtAmb(const QString& sTxtNorm);
clsTxtAmb TxtAmb(const QString& sTxtNorm, const QStringList& cCambios);

// Shows oTxt.TxtSalida() through the message seam (Mensajes::MsgBox) with iBotones (the
// platform's flags: 48 warning, 64 information, 68 yes/no with information, ...) and the title
// "Solicitud de subvenciones"; returns the button pressed.
int MsgBoxAmb(const clsTxtAmb& oTxt, int iBotones);

// Plugs MsgBoxAmb into the error reporter (Errores::ganchos().muestraMensaje), so that reports
// and traces are translated and titled like every other message. clsDatSolic does it when it
// is created; calling it again is harmless.
void InstalaEnInformeErrores();

} // namespace AmbConv
