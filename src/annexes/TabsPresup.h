#pragma once
// The yearly budget tabs shared by the programme budget window (frmAnx36) and the project
// budget window (frmAnx46). The design holds the tab strip, frame 0 and budget 0; Configura
// builds the tabs for the current programme:
//
//   | programme        | tabs                                   | budget 0          |
//   | single-year      | "Año " + Anio                           | year Anio         |
//   | multi-year (n)   | "Resumen", "Año " + Anio .. Anio + n - 1 | summary, locked  |
//
// For a multi-year programme every year gets a new frame i, without caption or border, in
// the same place as frame 0, holding a new budget i with the design of budget 0 and its
// year. Exactly the frame of the selected tab is shown.

#include <QList>
#include <QObject>
#include <QString>

class QGroupBox;
class QTabBar;
class ctlPresup;

class TabsPresup : public QObject {
    Q_OBJECT
public:
    // tab, frame 0 and budget 0 of the window's design; sNomPresup names the budget array
    // ("preProgr", "preProy"), so that budget i is "<sNomPresup>_<i>" and frame i "fraPresup_<i>".
    TabsPresup(QTabBar* tab, QGroupBox* fra0, ctlPresup* pre0, const QString& sNomPresup, QObject* padre);

    // Builds the tabs, frames and budgets (once; a second call changes nothing).
    void Configura();

    // Shows the frame of tab iTab (from 0) and hides the one shown before.
    void CambiaTab(int iTab);

    const QList<ctlPresup*>& Presups() const { return presups_; }
    // The budget of year i (from 0) of the programme's execution years: element i of a
    // single-year programme, i + 1 of a multi-year one.
    ctlPresup* PresupAnio(int i) const;
    // The all-years summary, or nullptr for a single-year programme.
    ctlPresup* Resumen() const;

    // A frame without caption or border.
    static void SinMarco(QGroupBox* fra);

private:
    QTabBar* tab_;
    QString nomPresup_;
    QList<QGroupBox*> marcos_;
    QList<ctlPresup*> presups_;
    int tabVisible_ = 0;
    bool configurado_ = false;
};
