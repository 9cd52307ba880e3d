/*
 * Keeps a tab strip in step with a list of frames, one per tab, each holding a budget control. The
 * constructor is given the strip with frame 0 and budget 0 from the window's design, and it wires
 * tab changes to CambiaTab. Configura then rebuilds the tabs from the application context. In the
 * multi-year case it also adds one borderless frame and budget per execution year, stacked in
 * frame 0's grid cell. marcos_ and presups_ stay parallel to the tab indexes, and PresupAnio and
 * Resumen recognise the summary by budget 0 having year -1.
 */
#include "annexes/TabsPresup.h"

#include "context/clsDatSolic.h"
#include "controls/ctlPresup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QTabBar>
#include <QVBoxLayout>

TabsPresup::TabsPresup(QTabBar* tab, QGroupBox* fra0, ctlPresup* pre0, const QString& sNomPresup, QObject* padre)
    : QObject(padre), tab_(tab), nomPresup_(sNomPresup)
{
    marcos_ << fra0;
    presups_ << pre0;
    connect(tab_, &QTabBar::currentChanged, this, &TabsPresup::CambiaTab);
}

void TabsPresup::SinMarco(QGroupBox* fra)
{
    fra->setTitle(QString());
    fra->setFlat(true);
    fra->setStyleSheet(QStringLiteral("QGroupBox { border: 0; margin: 0; padding: 0; }"));
}

void TabsPresup::Configura()
{
    if (configurado_)
        return;
    configurado_ = true;
    clsDatSolic& dat = DatSolic();
    const int anio = dat.Anio();
    QGroupBox* fra0 = marcos_.first();
    ctlPresup* pre0 = presups_.first();
    SinMarco(fra0);

    // The blocker lasts to the end of the method, so the strip's currentChanged signal never
    // reaches CambiaTab while marcos_ is still short. setCurrentIndex(0) below emits nothing
    // either, which is why tabVisible_ and the frames' visibility are set by hand at the end.
    const QSignalBlocker bloqueo(tab_);
    while (tab_->count() > 0)
        tab_->removeTab(0);

    if (dat.EstPA() != 1) {
        tab_->addTab(QStringLiteral("Año ") + QString::number(anio));
        pre0->setAnioEjec(anio);
    } else {
        tab_->addTab(QStringLiteral("Resumen"));
        // The year -1 is how Resumen() and PresupAnio() later tell that budget 0 is the summary.
        pre0->setAnioEjec(-1);
        pre0->setLocked(true);
        // Every year's frame goes into the cell of frame 0.
        QWidget* contenedor = fra0->parentWidget();
        auto* rejilla = contenedor ? qobject_cast<QGridLayout*>(contenedor->layout()) : nullptr;
        // These defaults are used when frame 0's parent has no grid or frame 0 is not in it; the
        // new frames are then only parented to the container, not placed in a cell.
        int fila = 0, col = 0, filas = 1, cols = 1;
        if (rejilla) {
            const int idx = rejilla->indexOf(fra0);
            if (idx >= 0)
                rejilla->getItemPosition(idx, &fila, &col, &filas, &cols);
        }
        const int n = dat.NumAniosEjec();
        for (int i = 1; i <= n; ++i) {
            // With anio 2024 and n 3, the tabs become Resumen, Año 2024, Año 2025 and Año 2026,
            // and budget i gets the year 2023 + i.
            const int anioI = anio + i - 1;
            tab_->addTab(QStringLiteral("Año ") + QString::number(anioI));
            auto* fra = new QGroupBox(contenedor);
            fra->setObjectName(QStringLiteral("fraPresup_") + QString::number(i));
            SinMarco(fra);
            auto* caja = new QVBoxLayout(fra);
            caja->setContentsMargins(fra0->layout() ? fra0->layout()->contentsMargins() : QMargins());
            auto* pre = new ctlPresup(fra);
            pre->setObjectName(nomPresup_ + QLatin1Char('_') + QString::number(i));
            pre->setTipo(pre0->Tipo());
            pre->setCodSQLSel(pre0->CodSQLSel());
            pre->setCodSQLIns(pre0->CodSQLIns());
            pre->setAnioEjec(anioI);
            caja->addWidget(pre, 0, Qt::AlignLeft | Qt::AlignTop);
            if (rejilla)
                rejilla->addWidget(fra, fila, col, filas, cols);
            fra->hide();
            marcos_ << fra;
            presups_ << pre;
        }
    }
    // Tab i and budget i match here because both lists were filled in the same order as the tabs
    // were added.
    for (int i = 0; i < presups_.size(); ++i)
        presups_[i]->setAccessibleName(QStringLiteral("Presupuesto ") + tab_->tabText(i));
    // The strip was designed empty: the layout is told the room its tabs take now, or it
    // keeps the height of an empty strip (none).
    tab_->setMinimumHeight(tab_->sizeHint().height());
    tab_->updateGeometry();
    tab_->setCurrentIndex(0);
    tabVisible_ = 0;
    for (int i = 0; i < marcos_.size(); ++i)
        marcos_[i]->setVisible(i == 0);
}

void TabsPresup::CambiaTab(int iTab)
{
    // This returns early on -1, which the strip reports when it is left with no tab.
    if (iTab < 0 || iTab >= marcos_.size())
        return;
    if (tabVisible_ >= 0 && tabVisible_ < marcos_.size() && tabVisible_ != iTab)
        marcos_[tabVisible_]->hide();
    marcos_[iTab]->show();
    marcos_[iTab]->raise();
    tabVisible_ = iTab;
}

ctlPresup* TabsPresup::PresupAnio(int i) const
{
    // In a multi-year programme index 0 holds the summary, so year i is shifted by one:
    // PresupAnio(0) gives presups_[1].
    const int idx = Resumen() ? i + 1 : i;
    return idx >= 0 && idx < presups_.size() ? presups_[idx] : nullptr;
}

ctlPresup* TabsPresup::Resumen() const
{
    return !presups_.isEmpty() && presups_.first()->AnioEjec() == -1 ? presups_.first() : nullptr;
}
