#pragma once
// A window for the control tests: a named top-level widget holding controls at fixed
// positions, shown and active so that keys and focus reach them as they reach a user's window.

#include <QApplication>
#include <QString>
#include <QWidget>
#include <QtTest/QTest>

namespace PruebasControles {

class VentanaPrueba {
public:
    explicit VentanaPrueba(const QString& nombre = QStringLiteral("frmPrueba"))
    {
        w.setObjectName(nombre);
        w.resize(600, 400);
    }

    // A control of type T named sNombre, placed below the previous one, iAlto pixels high.
    template <class T>
    T* pon(const QString& sNombre, int iAlto = 21, int iAncho = 300)
    {
        auto* c = new T(&w);
        c->setObjectName(sNombre);
        c->setGeometry(10, y_, iAncho, iAlto);
        y_ += iAlto + 4;
        return c;
    }

    void muestra()
    {
        w.show();
        QApplication::setActiveWindow(&w);
        (void)QTest::qWaitForWindowActive(&w);
    }

    QWidget w;

private:
    int y_ = 10;
};

} // namespace PruebasControles
