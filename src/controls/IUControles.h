#pragma once
// Small building blocks of the controls that compose other widgets: lengths in twips, a
// read-only field, a caption whose buddy is the field it names (so that the field's
// accessible name is its caption), and the colour of a mandatory field left blank.

#include <QColor>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace IUControles {

// Pixels of a length in twips (15 twips = 1 pixel).
int Twips(int iTwips);
// A read-only line edit named sNombre.
QLineEdit* CampoSoloLectura(QWidget* padre, const QString& sNombre);
// A caption for campo: its buddy, and campo's accessible name (without "&" and ":").
QLabel* Etiqueta(QWidget* padre, const QString& sTexto, QWidget* campo);
// The accessible name a caption gives its field: without "&", without the final ":".
QString NombreAccesible(const QString& sTexto);
// Background of a mandatory field that is still blank.
QColor ColorObligatorio();

} // namespace IUControles
