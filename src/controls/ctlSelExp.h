#pragma once
// The dossier tree: every dossier of the database grouped by year and entity, for the dossier
// chooser and the submission-file window.
//
//   Expedientes                       key "RAIZ"
//     Año 2026                        key "K2026"
//       Entity name                   key "K2026" + NIF
//         Call description (BOE ...)  key "K2026" + NIF + dossier code
//
// A dossier node's key carries the whole dossier code (call code, NIF, BOE date), so that two
// dossiers of one entity and call in the same year with different BOE dates are two nodes.
// Its tag keeps (BOE date yyyymmdd, call code, NIF).

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

class ctlSelExp : public QWidget {
    Q_OBJECT
public:
    // Periods of Cargar.
    static constexpr int PERIODO_ANIO_ACTUAL = 0;   // only dossiers of the current calendar year
    static constexpr int PERIODO_TODOS = 1;         // every dossier

    explicit ctlSelExp(QWidget* parent = nullptr);

    // Loads the tree: 0 loaded, 1 no dossier found (the tree is left as it was).
    int Cargar(int ePeriodo);

    // Whether the selected node is a dossier (a node without children).
    bool EstaSelExp() const;
    // Of the selected dossier; "" when none is selected.
    QString CodConv() const;
    QString NIF() const;
    QString FecBOEConv() const;     // yyyymmdd
    QString AnioExpSel() const;     // first four characters of FecBOEConv
    QString CodExp() const;         // call code + NIF + BOE date
    // Whether the tree has no node.
    bool Vacio() const;

    // The tree itself (tests, accessibility, focus).
    QTreeWidget* Arbol() const { return arbol_; }
    // The node of a key, or nullptr.
    QTreeWidgetItem* Nodo(const QString& sClave) const;
    // Selects the dossier node of a dossier code; false when it is not in the tree.
    bool SeleccionaExp(const QString& sCodExp);

    // Role of the item data holding the node's key.
    static constexpr int ROL_CLAVE = Qt::UserRole;
    // Role of the tag: a QStringList (BOE date, call code, NIF) on dossier nodes.
    static constexpr int ROL_TAG = Qt::UserRole + 1;

signals:
    void DblClick();

private:
    QStringList tagSel() const;
    // Builds the key and dossier-code indexes from the loaded tree, once per load.
    void indexa() const;

    QTreeWidget* arbol_;
    // Looked up only by key or dossier code, after a load: made on the first lookup, so that
    // loading pays for none of them.
    mutable bool indiceHecho_ = false;
    mutable QHash<QString, QTreeWidgetItem*> nodos_;
    mutable QHash<QString, QTreeWidgetItem*> expedientes_;   // dossier code -> its node
};
