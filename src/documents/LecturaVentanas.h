#pragma once
// How the annex generators read the windows they print, and the frame they share: a window by name (loaded with the
// context's current data when it is not), a control of it by name, and what a control shows.
// A window or control that is missing is a fault of the program and is reported.

#include <QString>

class QWidget;
class ctlGrd;
class clsListExt;

namespace Listados::Lectura {

// A fixed text through the terminology.
QString tx(const char* s);
// A caption as shown: the mnemonic "&" dropped, "&&" as one "&".
QString sinMnemonico(const QString& s);
// The loaded window of that name; sRutina names the generator in a report.
QWidget* ventana(const QString& sNombre, const char* sRutina);
// The loaded window of class T.
template <class T>
QWidget* ventana(const char* sRutina)
{
    return ventana(QString::fromLatin1(T::staticMetaObject.className()), sRutina);
}
QWidget* control(QWidget* v, const char* sNombre);
// Element i of a control array: "<name>_<i>", or the control of the plain name when the
// window has a single one.
QWidget* elemento(QWidget* v, const char* sNombre, int i);
// What a control shows: a field's text, a label's or a frame's caption, a read-only box's text.
QString texto(QWidget* w);
QString texto(QWidget* v, const char* sNombre);
QString textoElemento(QWidget* v, const char* sNombre, int i);
const ctlGrd& rejilla(QWidget* v, const char* sNombre);

// The frame every annex shares: its title line ("(Borrador)" appended unless bDefinitivo),
// and its end (signature block, a page break when another document follows, the page header
// of a mass printing, the file written).
void InsertaTitulo(clsListExt& oList, const char* sTitulo, bool bDefinitivo);
bool TerminaAnexo(clsListExt& oList, int ePosAnx);
// The page header the document being generated carries in a mass printing ("" otherwise).
QString& CabeceraPagDocumento();

} // namespace Listados::Lectura

namespace Listados {
// Whether the document last generated for printing is a draft (its page headers say so).
bool BorradorMostrado();
void BorradorMostrado(bool b);
} // namespace Listados
