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
//
// The nodes are a model of their own behind a QTreeView: a load keeps one small record per
// year, entity and dossier, and the view asks for the nodes it lays out or paints (their
// indexes, texts, keys and images are made then, never stored).

#include <QAbstractItemModel>
#include <QHash>
#include <QModelIndex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QTreeView;

// The nodes of one load, added row by row in the tree's order (year, entity name, NIF, call).
class NodosSelExp {
public:
    // Adds one dossier row; false when it would repeat a key already in the tree (one NIF
    // under two names in one year), and then nothing is added.
    bool Agrega(const QString& sAnio, const QString& sNIF, const QString& sNom, const QString& sCodConv,
                const QString& sFecBOE, const QString& sDescConv);
    bool Vacio() const { return exps_.empty(); }
    int NumExpedientes() const { return int(exps_.size()); }

private:
    friend class ModeloSelExp;
    struct Anio {
        QString anio;
        int ent0, nEnt;   // its entities: ents_[ent0 .. ent0 + nEnt)
    };
    struct Entidad {
        QString nif, nom;
        int anio;         // index of its year
        int exp0, nExp;   // its dossiers
    };
    struct Expediente {
        QString fec, codConv, desc;
        int ent;          // index of its entity
    };
    std::vector<Anio> anios_;
    std::vector<Entidad> ents_;
    std::vector<Expediente> exps_;
    QSet<QString> nifsAnio_;   // NIFs of the last year, while adding
};

// The tree's item model over the nodes of one load: the root, then years, entities and
// dossiers.
class ModeloSelExp : public QAbstractItemModel {
    Q_OBJECT
public:
    using QAbstractItemModel::QAbstractItemModel;

    // Replaces every node (a model reset).
    void Pon(NodosSelExp nodos);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The node of a key, or an invalid index.
    QModelIndex Nodo(const QString& sClave) const;
    // The dossier node of a dossier code, or an invalid index.
    QModelIndex NodoExp(const QString& sCodExp) const;
    // The tag of a dossier node (BOE date, call code, NIF); empty for any other node.
    QStringList Tag(const QModelIndex& index) const;

private:
    enum Nivel : quintptr { RAIZ, ANIO, ENTIDAD, EXPEDIENTE };
    static quintptr Id(Nivel n, int i) { return (quintptr(n) << 32) | quintptr(quint32(i)); }
    static Nivel NivelDe(const QModelIndex& ix) { return Nivel(ix.internalId() >> 32); }
    static int IndiceDe(const QModelIndex& ix) { return int(quint32(ix.internalId())); }
    QModelIndex indiceAnio(int a) const;
    QModelIndex indiceEntidad(int e) const;
    QModelIndex indiceExp(int x) const;
    QString clave(const QModelIndex& ix) const;
    void indexa() const;

    NodosSelExp n_;
    // Looked up only by key or dossier code, after a load: made on the first lookup, so that
    // loading pays for none of them.
    mutable bool indiceHecho_ = false;
    mutable QHash<QString, quintptr> nodos_;
    mutable QHash<QString, int> expedientes_;   // dossier code -> its index
};

class ctlSelExp : public QWidget {
    Q_OBJECT
public:
    // Periods of Cargar.
    static constexpr int PERIODO_ANIO_ACTUAL = 0;   // only dossiers of the current calendar year
    static constexpr int PERIODO_TODOS = 1;         // every dossier

    explicit ctlSelExp(QWidget* parent = nullptr);
    ~ctlSelExp() override;

    // Loads the tree: 0 loaded, 1 no dossier found (the tree is left as it was).
    int Cargar(int ePeriodo);
    // Shows the nodes of a load, expanded, with the root selected.
    void Muestra(NodosSelExp nodos);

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
    QTreeView* Arbol() const { return arbol_; }
    // The node of a key, or an invalid index.
    QModelIndex Nodo(const QString& sClave) const { return modelo_->Nodo(sClave); }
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

    QTreeView* arbol_;
    ModeloSelExp* modelo_;
};
