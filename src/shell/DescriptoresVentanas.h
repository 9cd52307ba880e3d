#pragma once
// The one table of the windows the program opens by name. Each window is one entry: its class
// (whose name is the window's name), how it is made, the annex item of the main window that shows
// it, the level it belongs to, how it takes part in that level's load and the statement group
// that deletes its rows with its level. Everything else is read from this table: the window
// registry (Registra), the annex items the main window connects, the windows each level loads,
// the annex menus enabled in each state and the items hidden under the special call.
//
// Adding a window: its own files (.ui, class, statement fragment) and one entry in
// DescriptoresVentanas.cpp.

class QWidget;

#include <QList>
#include <QString>
#include <QStringList>

class QAction;
struct QMetaObject;
namespace Ui {
class frmMain;
}

namespace DescriptoresVentanas {

enum class Nivel { Ninguno, Ent, Exp, Progr, Proy };

// How a window takes part in the load of its level (flags).
enum Carga : unsigned {
    SinCarga = 0,
    // Loaded, hidden, with its level, in the table's order.
    ConNivel = 1,
    // Shown once the level is loaded (loaded then, when ConNivel did not load it before).
    Primera = 2,
    // Left out under the special call: neither loaded nor offered by its annex item.
    SoloConvNormal = 4,
};

struct Descriptor {
    const QMetaObject* clase;
    QWidget* (*fabrica)(QWidget* padre);
    // The annex item that shows it; nullptr when the window is opened by a command of its own.
    QAction* Ui::frmMain::*menu;
    Nivel nivel;
    unsigned carga;
    // The statement group that deletes its rows when its level is saved or deleted; nullptr
    // for a window that stores nothing of a level.
    const char* grupoBorrado;

    // The window's name: its class name.
    QString Nombre() const;
};

// Every descriptor, in the table's order.
const QList<Descriptor>& Todos();
// The descriptor of the window of that name, or nullptr.
const Descriptor* De(const QString& sNombre);

// Every window of the table into RegistroVentanas (called once at start-up).
void Registra();

// The windows a level loads hidden, in order, for a normal or a special call.
QStringList VentanasNivel(Nivel nivel, bool bConvEsp);
// The window a level shows once loaded.
const Descriptor* VentanaInicial(Nivel nivel);
// The state of the application (EST_…) in which a level's windows are open.
int EstadoDe(Nivel nivel);

} // namespace DescriptoresVentanas
