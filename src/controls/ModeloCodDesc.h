#pragma once
// The list a code-description selector shows: (code, description) pairs held in one vector and
// replaced whole, the description as each row's text. A drop-down over it costs one vector
// instead of an item object per row.

#include <QAbstractListModel>
#include <QList>
#include <QPair>
#include <QString>

class ModeloCodDesc : public QAbstractListModel {
public:
    using Entrada = QPair<QString, QString>;

    explicit ModeloCodDesc(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // Replaces every row (views see one reset).
    void Pon(QList<Entrada> entradas)
    {
        beginResetModel();
        entradas_ = std::move(entradas);
        endResetModel();
    }
    const QList<Entrada>& Entradas() const { return entradas_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(entradas_.size());
    }
    QVariant data(const QModelIndex& i, int role = Qt::DisplayRole) const override
    {
        if (!i.isValid() || i.row() >= entradas_.size())
            return QVariant();
        if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole)
            return entradas_.at(i.row()).second;
        return QVariant();
    }

private:
    QList<Entrada> entradas_;
};
