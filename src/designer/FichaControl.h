#pragma once
// What Designer needs to know about one of our controls: one entry of the table in
// FichasControles.cpp. A new control is one more entry there.

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QExtensionManager;
class QWidget;

struct FichaControl {
    // Class name, as the .ui files and uic name it.
    QString clase;
    // Header uic includes, relative to src/ ("controls/ctlLabel.h").
    QString cabecera;
    QString ayuda;
    // Designer lets other widgets be dropped inside a container.
    bool contenedor = false;
    // Size of a newly dropped control, in pixels.
    int ancho = 100;
    int alto = 30;
    // Creates the control for a form being designed.
    std::function<QWidget*(QWidget* parent)> crea;
    // Optional: registers the control's Designer extensions (its task menu with its property
    // dialogs, ...) with the form editor's extension manager, once, when Designer starts the
    // plugin: extensionManager->registerExtensions(factory, Q_TYPEID(QDesignerTaskMenuExtension)).
    std::function<void(QExtensionManager*)> registraExtensiones;
    // Properties a newly dropped control starts with where they differ from the value a
    // window gets when the property is missing from its .ui file (the constructor's): pairs of
    // property name and the XML of its value ("<number>2</number>").
    std::vector<std::pair<QString, QString>> propiedadesIniciales = {};
};

// The widget box group of all our controls.
QString GrupoControles();

// Every control the plugin offers, in widget box order.
const std::vector<FichaControl>& FichasControles();
