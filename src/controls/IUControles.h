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

// The application's main window (the shown top-level window named "frmMain"), or nullptr.
QWidget* VentanaPrincipal();
// Places a dialog, before it is shown, centred on the main window (on the screen when there
// is none) and inside the screen's work area, and makes it a transient window of the main
// window, so that the window manager keeps it above it with its title bar.
void CentraEnPrincipal(QWidget* dlg);

} // namespace IUControles
