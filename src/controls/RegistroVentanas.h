#pragma once
// The registry of the application's child windows by name. A window's name is its class name
// (NombreVentana<T>()). The shell fills the registry at start-up from its one table of window
// descriptors (src/shell/DescriptoresVentanas.h); menu commands and level loading open windows
// by name through Crea only, so that one list says which names exist.

#include "controls/Ventana.h"
#include "controls/VentanaModal.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <type_traits>

namespace RegistroVentanas {

// Makes a new window, child of padre (nullptr: no parent yet): a Ventana, or a VentanaModal.
using Fabrica = std::function<QWidget*(QWidget* padre)>;

// Registers the factory of the windows named nombre; a second registration of the same name
// replaces the first.
void Registra(const QString& nombre, Fabrica f);

// The name of the windows of class T: the class name, which is also the name of its design.
template <class T>
QString NombreVentana()
{
    return QString::fromLatin1(T::staticMetaObject.className());
}

// Registers T under a name of the caller's choosing (stand-in windows of tests).
template <class T>
void Registra(const QString& nombre)
{
    static_assert(std::is_base_of_v<Ventana, T> || std::is_base_of_v<VentanaModal, T>,
                  "a registered window derives from Ventana or VentanaModal");
    Registra(nombre, [](QWidget* padre) -> QWidget* { return new T(padre); });
}

// Registers T under its class name.
template <class T>
void Registra()
{
    Registra<T>(NombreVentana<T>());
}

// A new window of that name, its objectName set to the name when its design left it empty;
// nullptr (and a line in the log) for a name nobody registered.
QWidget* Crea(const QString& nombre, QWidget* padre);

// The load of a window the registry made (its Carga, as a Ventana or a VentanaModal).
void CargaDe(QWidget* ventana);

bool Existe(const QString& nombre);
// The registered names, sorted.
QStringList Nombres();

// Forgets one name or every name (tests).
void Quita(const QString& nombre);
void Vacia();

} // namespace RegistroVentanas
