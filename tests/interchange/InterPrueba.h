#pragma once
// Helpers of the exchange windows' tests: a user's pointer clicks on the main window's menus,
// on buttons and on dossier nodes, and a dossier of the current year to work on.

#include "comun/Hijos.h"
#include "shell/ShellPrueba.h"

#include "checks/Descuadres.h"
#include "checks/frmInfoDescuadres.h"
#include "controls/ctlSelExp.h"
#include "data/clsCursor.h"

#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeView>
#include <QTreeWidgetItemIterator>
#include <QtTest/QTest>

namespace PruebasIntercambio {

inline QString AnioActual() { return QString::number(QDate::currentDate().year()); }

// Opens the main menu named ruta[0] by clicking its title in the menu bar, then clicks each
// item in turn where the open menu shows it.
inline void PulsaMenu(frmMain* principal, const QStringList& ruta)
{
    QMenuBar* barra = principal->menuBar();
    QAction* a = principal->Menu(ruta.first());
    ASSERT_NE(a, nullptr) << qPrintable(ruta.first());
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(a).center());
    QMenu* menu = a->menu();
    ASSERT_NE(menu, nullptr);
    for (int i = 1; i < ruta.size(); ++i) {
        ASSERT_TRUE(menu->isVisible()) << "menu not open: " << qPrintable(ruta[i - 1]);
        QAction* item = principal->Menu(ruta[i]);
        ASSERT_NE(item, nullptr) << qPrintable(ruta[i]);
        const QRect r = menu->actionGeometry(item);
        ASSERT_FALSE(r.isEmpty()) << qPrintable(ruta[i]);
        QTest::mouseClick(menu, Qt::LeftButton, {}, r.center());
        if (item->menu())
            menu = item->menu();
    }
    PruebasShell::Procesa();
}

inline void Clic(QAbstractButton* b)
{
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible()) << qPrintable(b->objectName());
    QTest::mouseClick(b, Qt::LeftButton);
    PruebasShell::Procesa();
}

// Clicks the dossier's node in the tree.
inline void ClicExpediente(ctlSelExp* sel, const QString& sCodExp)
{
    QTreeView* arbol = sel->Arbol();
    QModelIndex nodo;
    for (const QModelIndex& ix : arbol->model()->match(arbol->model()->index(0, 0), ctlSelExp::ROL_CLAVE, sCodExp, -1,
                                                       Qt::MatchEndsWith | Qt::MatchRecursive))
        if (!arbol->model()->hasChildren(ix))
            nodo = ix;
    ASSERT_TRUE(nodo.isValid()) << qPrintable(sCodExp);
    arbol->scrollTo(nodo);
    QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualRect(nodo).center());
}

// Every row of a statement as one text per row (Null told apart from ""), sorted.
inline QStringList Volcado(const QString& sql)
{
    QStringList filas;
    clsCursor c;
    c.SQL = sql;
    c.Abrir();
    while (!c.EOF_()) {
        QStringList f;
        for (int i = 0; i < c.NumColumnas(); ++i) {
            const Variante v = c.CursorDAO()->Valor(i);
            f << (v.esNulo() ? QStringLiteral("<Null>") : v.aTexto());
        }
        filas << f.join(QLatin1Char('|'));
        c.MoverSiguiente();
    }
    c.Cerrar();
    filas.sort();
    return filas;
}

// A shell test on the open database whose cross-check reports are collected in `informes`
// (the report's message and its text) instead of shown.
class ShellConInformes : public PruebasShell::Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        AbreConexion();
        anterior = Descuadres::InstalaPresentacion([this](frmInfoDescuadres& f) {
            informes << Hijo<QLabel>(f, QStringLiteral("lblMsj"))->text() + QStringLiteral(" | ") + Hijo<QPlainTextEdit>(f, QStringLiteral("tbbDesc"))->toPlainText();
        });
    }
    void TearDown() override
    {
        Descuadres::InstalaPresentacion(anterior);
        Shell::TearDown();
    }

    QStringList informes;
    Descuadres::PresentaInforme anterior;
};

} // namespace PruebasIntercambio
