#pragma once
// A run-time failure with a number and a description, as the database engine and the
// collections raise them. 3265 is "item not found in this collection".

#include <QString>

#include <stdexcept>

class ErrorEjecucion : public std::runtime_error {
public:
    ErrorEjecucion(int numero, const QString& descripcion)
        : std::runtime_error(descripcion.toStdString()), numero_(numero), descripcion_(descripcion) {}
    int numero() const { return numero_; }
    const QString& descripcion() const { return descripcion_; }

private:
    int numero_;
    QString descripcion_;
};

namespace CodigosError {
constexpr int ElementoNoEncontrado = 3265;
constexpr int ClaveDuplicada = 457;
constexpr int SinFilaActual = 3021;
}
