#pragma once
// Small building blocks of the controls that compose other widgets: a read-only field and a
// caption whose buddy is the field it names (so that the field's accessible name is its
// caption, as Campos::NombreAccesible reads it).

#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace IUControles {

// A read-only line edit named sNombre.
QLineEdit* CampoSoloLectura(QWidget* padre, const QString& sNombre);
// A caption for campo: its buddy, and campo's accessible name (the caption without "&").
QLabel* Etiqueta(QWidget* padre, const QString& sTexto, QWidget* campo);
// Special call only: each element placed 40 twips below the one before it (the sections of a
// window that remain when those of the normal call are hidden). Fewer than two elements are
// reported (fatal).
void ReubicarControles(const QList<QWidget*>& aCtls);

} // namespace IUControles
