#pragma once
// Finding and working controls as a screen reader would: through the accessibility tree of a
// window, by role and accessible name (a field's name is its caption).

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

namespace Accesibilidad {

// The first interface under raiz (depth first) with that role and name; nullptr when none.
inline QAccessibleInterface* Busca(QAccessibleInterface* raiz, QAccessible::Role rol, const QString& nombre)
{
    if (!raiz)
        return nullptr;
    if (raiz->role() == rol && raiz->text(QAccessible::Name) == nombre)
        return raiz;
    for (int i = 0; i < raiz->childCount(); ++i)
        if (QAccessibleInterface* r = Busca(raiz->child(i), rol, nombre))
            return r;
    return nullptr;
}

inline QAccessibleInterface* Busca(QWidget* ventana, QAccessible::Role rol, const QString& nombre)
{
    return Busca(QAccessible::queryAccessibleInterface(ventana), rol, nombre);
}

// The names of every interface of a role under raiz, in tree order.
inline void Nombres(QAccessibleInterface* raiz, QAccessible::Role rol, QStringList& l)
{
    if (!raiz)
        return;
    if (raiz->role() == rol)
        l << raiz->text(QAccessible::Name);
    for (int i = 0; i < raiz->childCount(); ++i)
        Nombres(raiz->child(i), rol, l);
}

// Presses a button (its default action), as an assistive tool does, and lets the button's
// animated click finish.
inline bool Pulsa(QAccessibleInterface* boton)
{
    if (!boton || !boton->actionInterface())
        return false;
    boton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return true;
}

// The widgets under a (depth first) whose accessible name is nombre, captions and frames left
// out (a frame may bear its field's name).
inline void Widgets(QAccessibleInterface* a, const QString& nombre, QList<QWidget*>& l)
{
    if (!a)
        return;
    QWidget* w = qobject_cast<QWidget*>(a->object());
    if (w && !w->inherits("QLabel") && !w->inherits("QGroupBox") && a->text(QAccessible::Name) == nombre)
        l << w;
    for (int i = 0; i < a->childCount(); ++i)
        Widgets(a->child(i), nombre, l);
}

// The data control of a window with that accessible name: of a field and its inner box, which
// share the name, the outermost. nullptr unless there is exactly one.
inline QWidget* Campo(QWidget* ventana, const QString& nombre)
{
    QList<QWidget*> l;
    Widgets(QAccessible::queryAccessibleInterface(ventana), nombre, l);
    QList<QWidget*> campos;
    for (QWidget* w : l)
        if (!w->parentWidget() || !l.contains(w->parentWidget()))
            campos << w;
    return campos.size() == 1 ? campos.first() : nullptr;
}

} // namespace Accesibilidad
