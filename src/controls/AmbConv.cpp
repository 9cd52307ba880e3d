/*
 * Translates the texts of windows through TxtAmb, using each object's "Tag" property to pick its
 * changes, and swaps the main window's menu captions between two stored forms. The first time the
 * window named "frmMain" is translated, each named menu item's caption is recorded under its
 * object name as a pair: the caption as it was and its TxtEsp form. Every later TraduceVentana
 * call, for any window, reapplies the second or the first of each pair according to EsConvEsp.
 * DescartaCambiosMenu drops the record, so the next translation of the main window rebuilds it.
 */
#include "controls/AmbConv.h"

#include "binding/ControlDatos.h"
#include "controls/Traducible.h"
#include "controls/ctlFrameAmb.h"
#include "data/clsConexion.h"
#include "util/Diccionario.h"
#include "util/Errores.h"
#include "util/Mensajes.h"
#include "util/Rutas.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QVariant>
#include <QWidget>

#include <optional>

namespace AmbConv {

namespace {

// CAMBIOS_MENU: created the first time the main window is translated.
std::optional<Diccionario<ParCaptions>>& cambiosMenu()
{
    // A single function-local record shared by every call. It stays empty until the main window is
    // first translated.
    static std::optional<Diccionario<ParCaptions>> d;
    return d;
}

bool esVentanaPrincipal(const QWidget* w) { return w->objectName() == QLatin1String("frmMain"); }

QWidget* ventanaPrincipal()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (esVentanaPrincipal(w))
            return w;
    return nullptr;
}

// A menu item of the main window: a named submenu, or a named command that is neither a
// separator nor the action standing for a submenu.
bool esElementoMenu(const QObject* o)
{
    // Unnamed items are skipped because the record is keyed by object name.
    if (o->objectName().isEmpty())
        return false;
    if (qobject_cast<const QMenu*>(o))
        return true;
    if (auto a = qobject_cast<const QAction*>(o))
        return !a->isSeparator() && a->menu() == nullptr;
    return false;
}

QString caption(const QObject* o)
{
    if (auto m = qobject_cast<const QMenu*>(o))
        return m->title();
    if (auto a = qobject_cast<const QAction*>(o))
        return a->text();
    return QString();
}

void ponCaption(QObject* o, const QString& s)
{
    if (auto m = qobject_cast<QMenu*>(o))
        m->setTitle(s);
    else if (auto a = qobject_cast<QAction*>(o))
        a->setText(s);
}

// Every menu item under o, in object order.
void recogeMenus(QObject* o, QList<QObject*>& l)
{
    // The recursion reaches menus and actions nested at any depth, not only direct children.
    for (QObject* h : o->children()) {
        if (esElementoMenu(h))
            l << h;
        recogeMenus(h, l);
    }
}

QString traducido(const QString& sTxt, const QObject* o) { return TxtAmb(sTxt, clsTxtAmb::CambiosDeTag(Tag(o))).TxtSalida(); }

// Step 3 of TraduceVentana over the children of o, in control order.
void traduceControles(QObject* o)
{
    for (QObject* h : o->children()) {
        if (auto m = qobject_cast<QMenu*>(h)) {
            m->setTitle(traducido(m->title(), m));
            traduceControles(m);
            continue;
        }
        if (auto a = qobject_cast<QAction*>(h)) {
            if (!a->isSeparator() && a->menu() == nullptr)
                a->setText(traducido(a->text(), a));
            continue;
        }
        auto w = qobject_cast<QWidget*>(h);
        if (!w)
            continue;
        // Top-level windows and MDI subwindows are skipped; each is translated by its own
        // TraduceVentana call.
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w))
            continue;   // windows translate themselves
        if (auto t = dynamic_cast<Traducible*>(w)) {
            t->Traduce();
            continue;
        }
        // Data-bound controls are neither translated nor searched for children.
        if (dynamic_cast<ControlDatos*>(w))
            continue;
        if (auto l = qobject_cast<QLabel*>(w)) {
            l->setText(traducido(l->text(), l));
            continue;
        }
        if (auto g = qobject_cast<QGroupBox*>(w)) {
            // The frame drawn by ctlFrameAmb keeps its caption untranslated.
            if (!qobject_cast<ctlFrameAmb*>(g->parentWidget()))
                g->setTitle(traducido(g->title(), g));
        }
        // Reached by group boxes and by widgets of any type not handled above, so their children
        // are translated too.
        traduceControles(w);
    }
}

} // namespace

QString Tag(const QObject* o)
{
    if (!o)
        return QString();
    const QVariant v = o->property("Tag");
    return v.isValid() ? v.toString() : QString();
}

void TraduceVentana(QWidget* ventana)
{
    if (!ventana)
        return;
    const bool principal = esVentanaPrincipal(ventana);
    if (principal && !cambiosMenu()) {
        Diccionario<ParCaptions> d;
        QList<QObject*> menus;
        recogeMenus(ventana, menus);
        for (QObject* m : menus) {
            // When two items share an object name, the first one in object order is the one
            // recorded.
            if (d.contiene(m->objectName()))
                continue;
            const QString norm = caption(m);
            d.agrega(m->objectName(), ParCaptions(norm, TxtAmb(norm, clsTxtAmb::CambiosDeTag(Tag(m))).TxtEsp()));
        }
        cambiosMenu() = std::move(d);
    }

    ventana->setWindowTitle(traducido(ventana->windowTitle(), ventana));
    traduceControles(ventana);

    // Translating any other window also reapplies the recorded captions to the main window, if it
    // can be found.
    QWidget* vPrincipal = principal ? ventana : ventanaPrincipal();
    if (cambiosMenu() && vPrincipal) {
        const bool esp = EsConvEsp();
        QList<QObject*> menus;
        recogeMenus(vPrincipal, menus);
        for (QObject* m : menus) {
            // Items with no recorded pair keep their current caption.
            if (const ParCaptions* par = cambiosMenu()->busca(m->objectName()))
                ponCaption(m, esp ? par->second : par->first);
        }
    }
}

bool HayCambiosMenu() { return cambiosMenu().has_value(); }

ParCaptions CambioMenu(const QString& sNomMenu)
{
    // Returns an empty pair both when nothing is recorded and when the name is unknown.
    if (!cambiosMenu())
        return {};
    const ParCaptions* p = cambiosMenu()->busca(sNomMenu);
    return p ? *p : ParCaptions();
}

// After this, HayCambiosMenu is false until the main window is translated again.
void DescartaCambiosMenu() { cambiosMenu().reset(); }

} // namespace AmbConv
