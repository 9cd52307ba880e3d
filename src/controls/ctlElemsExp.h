#pragma once
// The elements of one dossier with check boxes, for choosing what to print: the dossier
// (key "ROOT"), its programmes ("K" + programme code) and their projects ("K" + programme
// code + project code). Ticking the root ticks everything; ticking a programme ticks its
// projects; unticking a project unticks its programme and the root.

#include "context/clsElemExp.h"
#include "controls/Traducible.h"

#include <QList>
#include <QString>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

class ctlElemsExp : public QWidget {
    Q_OBJECT
public:
    explicit ctlElemsExp(QWidget* parent = nullptr);

    // Loads the elements of dossier sCodConv + sNIF + sFecBOE (dd/mm/yyyy). A statement
    // that cannot be opened stops the loading where it is.
    void Cargar(const QString& sNIF, const QString& sCodConv, const QString& sFecBOE);
    // Every ticked node, in tree order.
    QList<clsElemExp> ElemsSel() const;

    // The node of a key, or nullptr.
    QTreeWidgetItem* Nodo(const QString& sClave) const;
    static constexpr int ROL_CLAVE = Qt::UserRole;

signals:
    void DblClick();

private:
    void cambioMarca(QTreeWidgetItem* it);

    QTreeWidget* arbol_;
    bool propagando_ = false;
};
