#pragma once
// A user's pointer: clicks at a control's visible place, delivered through the control's
// window as the window system delivers them (the toolkit finds the widget under the point, so
// a popup, a modal dialog or a widget on top gets the click first), and menus opened by
// clicking the menu-bar title and then each item at its rectangle. Before each click the step
// checks what a user would see and fails the test, saying why, when the control is not
// visible, has no size, is covered at that point or is drawn disabled.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

namespace Raton {

inline QString Nombre(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(nada)");
    QString n = w->objectName();
    if (!w->accessibleName().isEmpty())
        n += QStringLiteral(" \"") + w->accessibleName() + QLatin1Char('"');
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + n;
}

// Why a user cannot click w at p now ("" when they can).
inline QString Impedimento(QWidget* w, const QPoint& p)
{
    if (!w)
        return QStringLiteral("no existe");
    if (!w->isVisible())
        return QStringLiteral("no está visible");
    if (w->width() <= 0 || w->height() <= 0)
        return QStringLiteral("no tiene tamaño");
    if (!w->rect().contains(p))
        return QStringLiteral("el punto (%1,%2) está fuera de su rectángulo").arg(p.x()).arg(p.y());
    if (!w->isEnabled())
        return QStringLiteral("está deshabilitado");
    // Every container clips what it holds: the point must lie inside each of them.
    for (QWidget* a = w; !a->isWindow() && a->parentWidget(); a = a->parentWidget())
        if (!a->parentWidget()->rect().contains(w->mapTo(a->parentWidget(), p)))
            return QStringLiteral("ese punto queda fuera de la vista de ") + Nombre(a->parentWidget());
    QWidget* top = w->window();
    if (w != top) {
        QWidget* debajo = top->childAt(w->mapTo(top, p));
        if (debajo != w && !w->isAncestorOf(debajo))
            return QStringLiteral("lo tapa ") + Nombre(debajo);
    }
    if (!top->windowHandle())
        return QStringLiteral("su ventana no está en pantalla");
    return QString();
}

// Presses button b at p of w (the centre when null) and holds it, as before a release that
// comes elsewhere (over a menu the press opened). False, with a failure, as Clic.
inline bool Presiona(QWidget* w, QPoint p = QPoint(), Qt::MouseButton b = Qt::LeftButton)
{
    if (w && p.isNull())
        p = w->rect().center();
    const QString por = Impedimento(w, p);
    if (!por.isEmpty()) {
        ADD_FAILURE() << "no se puede pulsar " << qPrintable(Nombre(w)) << ": " << qPrintable(por);
        return false;
    }
    QWidget* top = w->window();
    QTest::mousePress(top->windowHandle(), b, Qt::NoModifier, w->mapTo(top, p));
    return true;
}

// Releases button b over w at p (its top left corner when null).
inline void Suelta(QWidget* w, Qt::MouseButton b, QPoint p = QPoint(1, 1))
{
    QWidget* top = w->window();
    QTest::mouseRelease(top->windowHandle(), b, Qt::NoModifier, w->mapTo(top, p));
}

// Presses and releases button b at p (the centre when null) of w, through w's window.
// False, with a failure of the test, when a user could not click it there.
inline bool Clic(QWidget* w, QPoint p = QPoint(), Qt::MouseButton b = Qt::LeftButton, bool bDoble = false)
{
    if (w && p.isNull())
        p = w->rect().center();
    const QString por = Impedimento(w, p);
    if (!por.isEmpty()) {
        ADD_FAILURE() << "no se puede pulsar " << qPrintable(Nombre(w)) << ": " << qPrintable(por);
        return false;
    }
    QWidget* top = w->window();
    const QPoint enVentana = w->mapTo(top, p);
    if (bDoble)
        QTest::mouseDClick(top->windowHandle(), b, Qt::NoModifier, enVentana);
    else
        QTest::mouseClick(top->windowHandle(), b, Qt::NoModifier, enVentana);
    return true;
}

// Types the text into w key by key as a keyboard does; letters outside ASCII (ñ, á, «) come
// as the key a Spanish keyboard sends with their text.
inline void Teclea(QWidget* w, const QString& texto)
{
    for (const QChar ch : texto) {
        if (ch.unicode() < 128) {
            QTest::keyClick(w, char(ch.unicode()));
            continue;
        }
        QKeyEvent pulsa(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &pulsa);
        QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &suelta);
    }
}

// Lets the event loop run until f() holds (at most ms milliseconds).
template <class F>
bool Espera(F f, int ms = 1000)
{
    return QTest::qWaitFor(f, ms);
}

// The action of a menu or menu bar named nombre (objectName).
inline QAction* Accion(const QList<QAction*>& acciones, const QString& nombre)
{
    for (QAction* a : acciones)
        if (a->objectName() == nombre)
            return a;
    return nullptr;
}

// Closes every open popup menu (after a step that failed).
inline void CierraMenus()
{
    for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
}

// Opens the menu-bar title ruta[0] and each submenu of the path by clicking them at their place,
// then clicks the last item. The items are named by their objectName (mnuArch, mnuProgr, ...).
// False, with a failure, when a step is not visible, has no size or is drawn disabled.
inline bool Menu(QMenuBar* barra, const QStringList& ruta)
{
    if (!barra || ruta.isEmpty())
        return false;
    QAction* a = Accion(barra->actions(), ruta.first());
    if (!a || !a->isVisible() || !a->isEnabled() || !a->menu() || !a->menu()->isEnabled()) {
        ADD_FAILURE() << "el título " << qPrintable(ruta.first()) << " no está en la barra, visible y habilitado";
        return false;
    }
    const QRect r = barra->actionGeometry(a);
    if (r.isEmpty()) {
        ADD_FAILURE() << "el título " << qPrintable(ruta.first()) << " no tiene tamaño";
        return false;
    }
    if (!Clic(barra, r.center()))
        return false;
    QMenu* m = a->menu();
    if (!Espera([m] { return m->isVisible(); })) {
        ADD_FAILURE() << "el menú " << qPrintable(ruta.first()) << " no se abre al pulsarlo";
        return false;
    }
    for (int i = 1; i < ruta.size(); ++i) {
        QAction* x = Accion(m->actions(), ruta.at(i));
        const QString aqui = ruta.mid(0, i + 1).join(QStringLiteral(" > "));
        if (!x || !x->isVisible()) {
            ADD_FAILURE() << qPrintable(aqui) << " no está en el menú";
            CierraMenus();
            return false;
        }
        // A disabled item, or an item of a disabled menu, is drawn grey and answers nothing.
        if (!x->isEnabled() || !m->isEnabled() || (x->menu() && !x->menu()->isEnabled())) {
            ADD_FAILURE() << qPrintable(aqui) << " está deshabilitado";
            CierraMenus();
            return false;
        }
        const QRect rx = m->actionGeometry(x);
        if (rx.isEmpty()) {
            ADD_FAILURE() << qPrintable(aqui) << " no tiene tamaño";
            CierraMenus();
            return false;
        }
        if (!Clic(m, rx.center())) {
            CierraMenus();
            return false;
        }
        if (x->menu()) {
            QMenu* sub = x->menu();
            if (!Espera([sub] { return sub->isVisible(); })) {
                ADD_FAILURE() << qPrintable(aqui) << " no abre su submenú al pulsarlo";
                CierraMenus();
                return false;
            }
            m = sub;
        }
    }
    QCoreApplication::processEvents();
    return true;
}

} // namespace Raton
