#pragma once
// The registry of the application's child windows by name. Each source folder registers the
// windows it defines in one function called once at start-up (RegistraVentanasShell,
// RegistraVentanasAnexos, RegistraVentanasComprob); menu commands and level loading open
// windows by name through Crea only, so that one list says which names exist.

#include "controls/Ventana.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <type_traits>

namespace RegistroVentanas {

// Makes a new window, child of padre (nullptr: no parent yet).
using Fabrica = std::function<Ventana*(QWidget* padre)>;

// Registers the factory of the windows named nombre; a second registration of the same name
// replaces the first.
void Registra(const QString& nombre, Fabrica f);

template <class T>
void Registra(const QString& nombre)
{
    static_assert(std::is_base_of_v<Ventana, T>, "a registered window derives from Ventana");
    Registra(nombre, [](QWidget* padre) -> Ventana* { return new T(padre); });
}

// A new window of that name, its objectName set to the name when its design left it empty;
// nullptr (and a line in the log) for a name nobody registered.
Ventana* Crea(const QString& nombre, QWidget* padre);

bool Existe(const QString& nombre);
// The registered names, sorted.
QStringList Nombres();

// Forgets one name or every name (tests).
void Quita(const QString& nombre);
void Vacia();

} // namespace RegistroVentanas
