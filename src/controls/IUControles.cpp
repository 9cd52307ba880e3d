/*
 * Builders for composed widgets, and placement of dialogs relative to the main window. The main
 * window is the visible top-level widget named "frmMain". CentraEnPrincipal centres a dialog on
 * it, keeps the dialog inside the screen's work area and makes it transient for it.
 * ReubicarControles restacks sections vertically only in the special call.
 */
#include "controls/IUControles.h"

#include "controls/AmbConv.h"
#include "controls/Campos.h"
#include "util/Errores.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>

namespace IUControles {

QLineEdit* CampoSoloLectura(QWidget* padre, const QString& sNombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(sNombre);
    e->setReadOnly(true);
    return e;
}

// The field's accessible name is set directly from the caption: "&Importe " gives "Importe".
QLabel* Etiqueta(QWidget* padre, const QString& sTexto, QWidget* campo)
{
    auto* l = new QLabel(sTexto, padre);
    l->setBuddy(campo);
    QString nombre = sTexto;
    nombre.remove(QLatin1Char('&'));
    campo->setAccessibleName(nombre.trimmed());
    return l;
}

QWidget* VentanaPrincipal()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmMain") && w->isVisible())
            return w;
    return nullptr;
}

void CentraEnPrincipal(QWidget* dlg)
{
    if (!dlg || !dlg->isWindow())
        return;
    QWidget* principal = VentanaPrincipal();
    if (principal == dlg)
        return;
    QScreen* pantalla = principal ? principal->screen() : dlg->screen();
    if (!pantalla)
        pantalla = QGuiApplication::primaryScreen();
    const QRect area = pantalla ? pantalla->availableGeometry() : QRect();
    // With its frame, where the platform already knows it.
    (void)dlg->winId();
    QRect r(QPoint(0, 0), dlg->frameGeometry().size());
    r.moveCenter(principal ? principal->frameGeometry().center() : area.center());
    if (area.isValid()) {
        // Inside the work area, the title bar first when the dialog is bigger than it.
        r.moveRight(qMin(r.right(), area.right()));
        r.moveBottom(qMin(r.bottom(), area.bottom()));
        r.moveLeft(qMax(r.left(), area.left()));
        r.moveTop(qMax(r.top(), area.top()));
    }
    dlg->move(r.topLeft());
    // Only parentless dialogs are made transient. winId ensures the main window has a window
    // handle to point to.
    if (principal && !dlg->parentWidget()) {
        (void)principal->winId();
        if (QWindow* w = dlg->windowHandle())
            w->setTransientParent(principal->windowHandle());
    }
}

void ReubicarControles(const QList<QWidget*>& aCtls)
{
    if (!AmbConv::EsConvEsp())
        return;
    const int n = int(aCtls.size());
    if (n < 2)
        Errores::InformaError({QStringLiteral("[IU.ReubicarControles]"),
                               QStringLiteral("Se han recibido sólo ") + QString::number(n) + QStringLiteral(" controles.")});
    for (int i = 1; i < n; ++i) {
        QWidget* ant = aCtls.at(i - 1);
        QWidget* w = aCtls.at(i);
        if (!ant || !w)
            continue;
        // 40 twips / 15 = 2.67, which rounds to 3 pixels. Each element is placed below the new
        // position of the one before it, and x is kept.
        w->move(w->x(), ant->y() + ant->height() + qRound(40 / 15.0));
    }
}

} // namespace IUControles
