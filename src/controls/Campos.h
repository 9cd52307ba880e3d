#pragma once
// What the field controls (ctlTextBoxNum, ctlTextBoxAlfaNum, ctlTextBoxFec, ctlTextBoxBloq)
// and the code-description selector (ctlCodDesc) share: the background colours, the number
// display format, the host window of a control and the window recalculation ActCamposCalc.

#include <QColor>
#include <QString>

class QKeyEvent;
class QVariant;
class QWidget;

namespace Campos {

// Light yellow of a mandatory field still empty (red 255, green 255, blue 192).
QColor ColorOblig();
QColor ColorBlanco();
// The system's 3D-light colour: locked and disabled fields, read-only totals.
QColor Color3DLuz();
// Paints the background of an edit box, list or text area.
void PonFondo(QWidget* caja, const QColor& c);
// The background a box is painted with.
QColor Fondo(const QWidget* caja);

// Pixels of a length in twips (15 twips = 1 pixel).
inline int Twips(int iTwips) { return iTwips / 15; }

// --- Numbers ---------------------------------------------------------------------------------

// The numeric display format: "" and "," show as 0; then by decimals and thousands points:
//   2, true  -> "#,###,##0.00"     2, false -> "0.00"
//   other, true -> "###,###,##0"   other, false -> the value's text unchanged
// A text that cannot be read as a number is shown unchanged.
QString FormatoNumerico(const QString& sValor, int iNumDec, bool bMostrarPuntos);
// The value of a displayed number: trimmed "" or "," give 0; otherwise the Spanish regional
// reading (1.234,50 gives 1234.5). ok is false for a text that is no number (the value is 0).
double LeeValor(const QString& sTexto, bool* ok = nullptr);
// Whether a typed numeric text is acceptable: digits and at most one comma (none when
// iNumDec is 0), at most iNumDec characters after the comma (counted on the trimmed text).
bool TextoNumericoValido(const QString& sTexto, int iNumDec);

// The message of an invalid field: its MsjErr, followed for a tax-identifier field by the list
// of valid formats.
QString MensajeErrCampo(const QString& sMsjErr, bool bEsCIF);

// The text of a value given to a field's Text: Null and invalid give "", numbers their regional
// text (1234,5), anything else its text.
QString TextoDe(const QVariant& v);

// Total of column iCol (as numbered by the grid's TextXY) of the grid named sNomGrd on the
// control's host window; cells whose trimmed text is empty are skipped. A cell that is no
// number adds nothing and is told to the user once (a message, never the end of the
// program); a missing grid is a design fault reported (fatal) for the control, under the
// routine "[" + sClase + ".SumGrd]".
double SumaGrd(const QWidget* control, const QString& sNomGrd, int iCol, const QString& sClase);

// Whether a key is one of those after which a numeric field recalculates its window: a digit
// of the main keyboard or of the keypad, Delete or Backspace.
bool EsTeclaRecalculo(const QKeyEvent* k);

// --- Windows -----------------------------------------------------------------------------------

// The application window that hosts a control: its nearest ancestor of the window base class
// (Ventana), else its top-level widget.
QWidget* VentanaDe(const QWidget* control);
// An open application window by its name (case-sensitive), or nullptr.
QWidget* VentanaPorNombre(const QString& sNombre);
// "WindowName.ControlName".
QString NomCualif(const QWidget* control);
// The control named sNombre among the descendants of ventana, or nullptr.
QWidget* ControlPorNombre(const QWidget* ventana, const QString& sNombre);

// The accessible name of a control: its own, else the text of the label whose buddy it is
// (without the access-key "&").
QString NombreAccesible(const QWidget* control);
// Gives an inner box of a control the control's accessible name followed by sSufijo, so that
// a screen reader on the focused box reads the field's label. Nothing when the control has no
// name or the box has a name of its own set elsewhere.
void NombraCaja(const QWidget* control, QWidget* caja, const QString& sSufijo = QString());

// Names the inner boxes of every field and selector of a window after their labels (a window
// calls it once its labels have their buddies; the controls do it again when shown).
void NombraCajasDe(QWidget* ventana);

// Copies sTexto into the Text of the control named by sNomCtlAsoc ("WindowName.ControlName")
// when that window is open; nothing otherwise.
void CopiaACtlAsoc(const QString& sNomCtlAsoc, const QString& sTexto);

// Recalculates the computed fields of a window, in this order: every numeric or read-only
// field totalling a grid column takes SumGrd; every read-only field totalling other fields
// takes SumTextBoxs; every read-only difference A-B takes it; then every budget table
// recomputes (yearly tables first, the all-years table last). Fields inside a budget table are
// the table's own business. Runs on nullptr as a no-op.
void ActCamposCalc(QWidget* ventana);

} // namespace Campos
