#pragma once
// Reaching a window's controls as its design names them: by objectName (set in the .ui or by the
// control that builds them), never through accessors the windows would keep only for tests.

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

// The control of class T that padre holds under the designed name nombre. A control that is not
// there (renamed in the design, or of another class) throws, so the test fails at that line
// naming it instead of going on with a null pointer.
template <class T>
T* Hijo(const QObject* padre, const QString& nombre)
{
    T* h = padre ? padre->findChild<T*>(nombre) : nullptr;
    if (!h)
        throw std::logic_error("no hay " + std::string(T::staticMetaObject.className()) + " \"" + nombre.toStdString()
                               + "\" en " + (padre ? padre->metaObject()->className() : "(nulo)"));
    return h;
}

template <class T>
T* Hijo(const QObject& padre, const QString& nombre)
{
    return Hijo<T>(&padre, nombre);
}
