/*
 * Registry of window factories by name, held in a function-local static map. Registra fills the
 * map, and Crea looks a name up and calls the factory. The map keeps its keys sorted, which is why
 * Nombres comes out sorted.
 */
#include "controls/RegistroVentanas.h"

#include <QLoggingCategory>
#include <QMap>

Q_LOGGING_CATEGORY(lcRegistroVentanas, "quelmira.ventanas")

namespace RegistroVentanas {

namespace {

// Built on first use, so registrations made from any start-up code find it already constructed.
QMap<QString, Fabrica>& tabla()
{
    static QMap<QString, Fabrica> t;
    return t;
}

} // namespace

void Registra(const QString& nombre, Fabrica f)
{
    if (nombre.isEmpty() || !f) {
        qCWarning(lcRegistroVentanas) << "Registro de ventana sin nombre o sin fábrica:" << nombre;
        return;
    }
    tabla().insert(nombre, std::move(f));
}

QWidget* Crea(const QString& nombre, QWidget* padre)
{
    const auto it = tabla().constFind(nombre);
    if (it == tabla().constEnd()) {
        qCWarning(lcRegistroVentanas) << "Ventana no registrada:" << nombre;
        return nullptr;
    }
    QWidget* v = it.value()(padre);
    if (!v) {
        qCWarning(lcRegistroVentanas) << "La fábrica de la ventana" << nombre << "no ha creado ninguna";
        return nullptr;
    }
    // A name set by the design is kept even when it differs from the registered name.
    if (v->objectName().isEmpty())
        v->setObjectName(nombre);
    return v;
}

void CargaDe(QWidget* ventana)
{
    if (auto* v = qobject_cast<Ventana*>(ventana))
        v->Carga();
    else if (auto* m = qobject_cast<VentanaModal*>(ventana))
        m->Carga();
}

bool Existe(const QString& nombre)
{
    return tabla().contains(nombre);
}

QStringList Nombres()
{
    return tabla().keys();
}

void Quita(const QString& nombre)
{
    tabla().remove(nombre);
}

void Vacia()
{
    tabla().clear();
}

} // namespace RegistroVentanas
