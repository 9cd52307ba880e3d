// Dialogs behave as a desktop user expects: a window of its own opens modal, centred on the
// main window, with its title bar and its first field focused; Escape cancels it. In every
// registered window the Tab key goes through the data-entry controls in reading order and
// leaves each of them (no control keeps the Tab key to itself).
#include "ShellPrueba.h"

#include "binding/ControlDatos.h"
#include "controls/RegistroVentanas.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest/QTest>

#include <algorithm>

using namespace PruebasShell;

namespace {

const QString NIF = QStringLiteral("G12345678");
const QString EXP = QStringLiteral("101G1234567820260217");

QRect RectEn(QWidget* w, QWidget* ventana) { return QRect(w->mapTo(ventana, QPoint(0, 0)), w->size()); }

// The data-entry control a focused widget belongs to: the innermost data-bound control that
// holds it, or a plain editor or list; nullptr for buttons and the like.
QWidget* ControlDe(QWidget* w, QWidget* ventana)
{
    for (QWidget* p = w; p && p != ventana; p = p->parentWidget())
        if (dynamic_cast<ControlDatos*>(p))
            return p;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)
        || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w))
        return w;
    return nullptr;
}

QString Nombre(QWidget* w)
{
    const QString n = w->accessibleName().isEmpty() ? w->objectName() : w->accessibleName();
    return n.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : n;
}

QStringList Nombres(const QList<QWidget*>& l)
{
    QStringList r;
    for (QWidget* w : l)
        r << Nombre(w);
    return r;
}

// Reading order: rows from the top (a control whose middle lies within the first control of
// the row belongs to that row), each row from the left.
QList<QWidget*> OrdenLectura(QList<QWidget*> l, QWidget* ventana)
{
    std::stable_sort(l.begin(), l.end(), [ventana](QWidget* a, QWidget* b) {
        return RectEn(a, ventana).top() < RectEn(b, ventana).top();
    });
    QList<QList<QWidget*>> filas;
    for (QWidget* w : l) {
        if (!filas.isEmpty() && RectEn(w, ventana).center().y() <= RectEn(filas.last().first(), ventana).bottom())
            filas.last() << w;
        else
            filas << QList<QWidget*>{w};
    }
    QList<QWidget*> r;
    for (QList<QWidget*>& f : filas) {
        std::stable_sort(f.begin(), f.end(), [ventana](QWidget* a, QWidget* b) {
            return RectEn(a, ventana).left() < RectEn(b, ventana).left();
        });
        r << f;
    }
    return r;
}

// Presses Tab from the focused widget until the focus comes back to where it started or
// leaves the window; the data-entry controls met, in order. *atascado: the name of a control
// that kept the focus through a Tab.
QList<QWidget*> RecorreTab(QWidget* ventana, QString* atascado)
{
    QList<QWidget*> orden;
    QWidget* inicio = QApplication::focusWidget();
    for (int i = 0; i < 400 && inicio; ++i) {
        QWidget* f = QApplication::focusWidget();
        if (!f || (f != ventana && !ventana->isAncestorOf(f)))
            break;
        if (QWidget* c = ControlDe(f, ventana); c && !orden.contains(c))
            orden << c;
        QTest::keyClick(f, Qt::Key_Tab);
        QWidget* despues = QApplication::focusWidget();
        if (despues == f) {
            *atascado = Nombre(ControlDe(f, ventana) ? ControlDe(f, ventana) : f);
            break;
        }
        if (despues == inicio)
            break;
    }
    return orden;
}

// What is wrong with the Tab walk of a shown, active window.
QStringList ProblemasTab(QWidget* ventana)
{
    QStringList p;
    QString atascado;
    QList<QWidget*> orden = RecorreTab(ventana, &atascado);
    if (!atascado.isEmpty())
        p << QStringLiteral("Tab stays in ") + atascado;
    const QList<QWidget*> lectura = OrdenLectura(orden, ventana);
    // Tab goes round: the walk, started where the focus was, is read from the first control.
    if (!lectura.isEmpty()) {
        const qsizetype i = orden.indexOf(lectura.first());
        orden = orden.mid(i) + orden.mid(0, i);
    }
    if (orden != lectura)
        p << QStringLiteral("Tab order:     ") + Nombres(orden).join(QStringLiteral(" | "))
          << QStringLiteral("reading order: ") + Nombres(lectura).join(QStringLiteral(" | "));
    return p;
}

class Dialogos : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        AbreConexion();
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM, NOMREPRES) VALUES (?, 'Asociación Vecinal', 'Ana Pérez')"), {NIF});
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) VALUES (?, ?, '101', '20260217', 1)"),
                {EXP, NIF});
        Principal()->setGeometry(40, 30, 720, 540);   // inside the smallest screen the tests run on (800x600)
        principal->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(principal));
        DatSolic().NIFEnt(NIF);
        ASSERT_TRUE(DatSolic().EditExp(EXP, OPER_MODIF));
        Procesa();
    }
};

} // namespace

TEST_F(Dialogos, LasVentanasPropiasSeAbrenComoDialogos)
{
    int vistas = 0;
    for (const QString& n : RegistroVentanas::Nombres()) {
        {
            std::unique_ptr<QWidget> prueba(RegistroVentanas::Crea(n, nullptr));
            if (!prueba || !prueba->property("VentanaPropia").toBool())
                continue;
        }
        SCOPED_TRACE(qPrintable(n));
        ++vistas;
        QPointer<QWidget> d = IU::MuestraVentana(n);
        ASSERT_NE(d, nullptr);
        // A dialog of the toolkit, whose keys (Escape, Enter) are the toolkit's.
        EXPECT_NE(qobject_cast<QDialog*>(d.data()), nullptr);
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_NE(d->windowModality(), Qt::NonModal);
        EXPECT_FALSE(d->windowTitle().isEmpty());
        EXPECT_TRUE(d->windowFlags() & Qt::WindowTitleHint);
        EXPECT_FALSE(d->windowFlags() & Qt::FramelessWindowHint);
        const QPoint desvio = d->frameGeometry().center() - principal->frameGeometry().center();
        EXPECT_LE(desvio.manhattanLength(), 8) << "dialog " << qPrintable(QStringLiteral("%1,%2 %3x%4").arg(d->x()).arg(d->y()).arg(d->width()).arg(d->height()))
                                               << " main window " << qPrintable(QStringLiteral("%1,%2 %3x%4").arg(principal->x()).arg(principal->y()).arg(principal->width()).arg(principal->height()));
        // The first field the user fills has the focus.
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        ASSERT_TRUE(d->isAncestorOf(foco));
        QWidget* primero = nullptr;
        QString atascado;
        const QList<QWidget*> orden = RecorreTab(d, &atascado);
        for (QWidget* c : OrdenLectura(orden, d)) {
            if (c->isEnabled() && !c->property("Locked").toBool()) {
                primero = c;
                break;
            }
        }
        EXPECT_EQ(ControlDe(foco, d), primero) << "focus on " << qPrintable(Nombre(foco));
        const QStringList p = ProblemasTab(d);
        EXPECT_TRUE(p.isEmpty()) << qPrintable(p.join(u'\n'));
        // Escape cancels.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d.data(), Qt::Key_Escape);
        Procesa();
        EXPECT_TRUE(!d || !d->isVisible());
        if (d && d->isVisible())
            IU::Descarga(d);
        Procesa();
    }
    EXPECT_GE(vistas, 2);
}

TEST_F(Dialogos, ElTabuladorRecorreCadaVentanaEnOrdenDeLectura)
{
    const QStringList nombres = RegistroVentanas::Nombres();
    ASSERT_FALSE(nombres.isEmpty());
    QStringList recorridas;
    for (const QString& n : nombres) {
        SCOPED_TRACE(qPrintable(n));
        std::unique_ptr<QWidget> v(RegistroVentanas::Crea(n, nullptr));
        ASSERT_NE(v, nullptr);
        if (v->property("VentanaPropia").toBool())
            continue;   // opened with their data above
        // As designed, on its own, so that the walk stays in it.
        v->setWindowFlags(Qt::Window);
        v->show();
        QApplication::setActiveWindow(v.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(v.get()));
        for (QWidget* w = v->nextInFocusChain(); w != v.get() && !v->isAncestorOf(QApplication::focusWidget()); w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() && !w->focusProxy())
                w->setFocus(Qt::TabFocusReason);
        if (!QApplication::focusWidget() || !v->isAncestorOf(QApplication::focusWidget()))
            continue;   // nothing takes the focus
        const QStringList p = ProblemasTab(v.get());
        EXPECT_TRUE(p.isEmpty()) << qPrintable(p.join(u'\n'));
        recorridas << n;
    }
    // The annex windows with fields are walked, not passed over.
    for (const char* n : {"frmDatEnt", "frmAnx32", "frmAnx36"})
        EXPECT_TRUE(recorridas.contains(QString::fromLatin1(n))) << n << " in " << qPrintable(recorridas.join(u' '));
}
