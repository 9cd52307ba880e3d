#pragma once
// Keyed, insertion-ordered dictionary: the collection of the system. Keys are compared
// without regard to case unless asked otherwise; items may also be added without a key.

#include "ErrorEjecucion.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

template <class T>
class Diccionario {
public:
    explicit Diccionario(Qt::CaseSensitivity cs = Qt::CaseInsensitive) : cs_(cs) {}

    int tamano() const { return int(elementos_.size()); }
    bool vacio() const { return elementos_.isEmpty(); }
    bool contiene(const QString& clave) const { return indices_.contains(plegar(clave)); }

    // Adds under a key; a key already present raises error 457.
    void agrega(const QString& clave, T valor)
    {
        const QString k = plegar(clave);
        if (indices_.contains(k))
            throw ErrorEjecucion(CodigosError::ClaveDuplicada,
                                 QStringLiteral("Esta clave ya está asociada a un elemento de esta colección"));
        indices_.insert(k, int(elementos_.size()));
        elementos_.append({clave, std::move(valor)});
    }
    // Adds without a key.
    void agrega(T valor) { elementos_.append({QString(), std::move(valor)}); }

    // Item by key; a missing key raises error 3265.
    T& item(const QString& clave) { return elementos_[indice(clave)].second; }
    const T& item(const QString& clave) const { return elementos_[indice(clave)].second; }
    // Item by 0-based position; out of range raises error 3265.
    T& item(int i) { comprueba(i); return elementos_[i].second; }
    const T& item(int i) const { comprueba(i); return elementos_[i].second; }
    const QString& clave(int i) const { comprueba(i); return elementos_[i].first; }

    // Pointer to the item of a key, or nullptr.
    T* busca(const QString& clave)
    {
        auto it = indices_.constFind(plegar(clave));
        return it == indices_.constEnd() ? nullptr : &elementos_[*it].second;
    }
    const T* busca(const QString& clave) const
    {
        auto it = indices_.constFind(plegar(clave));
        return it == indices_.constEnd() ? nullptr : &elementos_[*it].second;
    }

    void quita(const QString& clave) { quita(indice(clave)); }
    void quita(int i)
    {
        comprueba(i);
        elementos_.removeAt(i);
        reindexa();
    }
    void limpia()
    {
        elementos_.clear();
        indices_.clear();
    }

    QList<T> valores() const
    {
        QList<T> l;
        l.reserve(elementos_.size());
        for (const auto& e : elementos_) l.append(e.second);
        return l;
    }
    QStringList claves() const
    {
        QStringList l;
        for (const auto& e : elementos_) l.append(e.first);
        return l;
    }

    // Iteration over (key, item) pairs in insertion order.
    auto begin() { return elementos_.begin(); }
    auto end() { return elementos_.end(); }
    auto begin() const { return elementos_.begin(); }
    auto end() const { return elementos_.end(); }

private:
    QString plegar(const QString& k) const { return cs_ == Qt::CaseInsensitive ? k.toUpper() : k; }
    int indice(const QString& clave) const
    {
        auto it = indices_.constFind(plegar(clave));
        if (it == indices_.constEnd())
            throw ErrorEjecucion(CodigosError::ElementoNoEncontrado,
                                 QStringLiteral("Elemento no encontrado en esta colección."));
        return *it;
    }
    void comprueba(int i) const
    {
        if (i < 0 || i >= elementos_.size())
            throw ErrorEjecucion(CodigosError::ElementoNoEncontrado,
                                 QStringLiteral("Elemento no encontrado en esta colección."));
    }
    void reindexa()
    {
        indices_.clear();
        for (int i = 0; i < elementos_.size(); ++i)
            if (!elementos_[i].first.isNull())
                indices_.insert(plegar(elementos_[i].first), i);
    }

    Qt::CaseSensitivity cs_;
    QList<std::pair<QString, T>> elementos_;
    QHash<QString, int> indices_;
};
