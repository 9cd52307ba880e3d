#pragma once
// The project's library graph as CMake declares it: read from the dot file of
// `cmake --graphviz`, with its strongly connected components and reachability.

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace Capas {

// Libraries and the libraries each one links directly, only those whose name begins with
// sPrefijo (the project's own).
struct Grafo {
    QHash<QString, QSet<QString>> aristas;

    QStringList Nodos() const
    {
        QSet<QString> n;
        for (auto it = aristas.cbegin(); it != aristas.cend(); ++it) {
            n.insert(it.key());
            n.unite(it.value());
        }
        QStringList l(n.cbegin(), n.cend());
        l.sort();
        return l;
    }

    // Whether hasta is reachable from desde through one or more links.
    bool Alcanza(const QString& desde, const QString& hasta) const
    {
        QSet<QString> vistos;
        QStringList pila{desde};
        while (!pila.isEmpty()) {
            const QString n = pila.takeLast();
            for (const QString& s : aristas.value(n)) {
                if (s == hasta)
                    return true;
                if (!vistos.contains(s)) {
                    vistos.insert(s);
                    pila << s;
                }
            }
        }
        return false;
    }

    // The strongly connected components of more than one library (or a library linking
    // itself), each sorted, in name order: the cycles.
    QList<QStringList> Ciclos() const
    {
        QList<QStringList> r;
        const QStringList nodos = Nodos();
        QSet<QString> hechos;
        for (const QString& n : nodos) {
            if (hechos.contains(n))
                continue;
            QStringList comp{n};
            for (const QString& m : nodos)
                if (m != n && Alcanza(n, m) && Alcanza(m, n))
                    comp << m;
            for (const QString& m : comp)
                hechos.insert(m);
            if (comp.size() > 1 || aristas.value(n).contains(n)) {
                comp.sort();
                r << comp;
            }
        }
        return r;
    }
};

// Reads the dot text written by `cmake --graphviz`: nodes `"nodeN" [ label = "name", ... ];`
// and edges `"nodeN" -> "nodeM"`.
inline Grafo LeeDot(const QString& sDot, const QString& sPrefijo)
{
    static const QRegularExpression reNodo(QStringLiteral(R"re("(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)")re"));
    static const QRegularExpression reArista(QStringLiteral(R"re("(node\d+)"\s*->\s*"(node\d+)")re"));
    QHash<QString, QString> etiquetas;
    Grafo g;
    const QStringList lineas = sDot.split(QLatin1Char('\n'));
    for (const QString& l : lineas) {
        const auto m = reNodo.match(l);
        if (m.hasMatch())
            etiquetas.insert(m.captured(1), m.captured(2));
    }
    for (const QString& l : lineas) {
        const auto m = reArista.match(l);
        if (!m.hasMatch())
            continue;
        const QString a = etiquetas.value(m.captured(1)), b = etiquetas.value(m.captured(2));
        if (a.startsWith(sPrefijo) && b.startsWith(sPrefijo))
            g.aristas[a].insert(b);
    }
    return g;
}

} // namespace Capas
