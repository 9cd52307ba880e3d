#pragma once
// A statement that changes data or schema: SQL text with "?" placeholders and its parameter
// values in placeholder order, run on a connection found by name among the open connections.
// Every failure is reported through Errores::InformaError and never returns.

#include "util/Variante.h"

#include <QList>
#include <QString>

class clsConexion;

class clsQuery {
public:
    // NomConexDatos starts as the settings key "Nombre" of section "ConexOmision".
    clsQuery();

    // The statement; after Ejecutar it holds the text with the placeholders replaced.
    QString SQL;
    ListaVariantes Parametros;
    QString NomConexDatos;
    // For the helpers of AccesoBD, whose object nobody reads afterwards: SQL keeps its
    // placeholders and the values are written into the text only when a report quotes it.
    bool SinEscribirValores = false;

    clsConexion* ConexDatos() const { return conexDatos_; }
    // The text last handed to the engine ("" before Ejecutar and after Cerrar).
    const QString& QueryDAO() const { return ejecutada_; }
    // Rows affected by the last execution.
    int NumFilAfect() const { return numFilAfect_; }

    // Substitutes the parameters, finds the connection and runs the statement. Returns 0.
    // An INSERT ... VALUES that adds no row is reported ("QUERY - no capturado").
    qint16 Ejecutar();
    void Cerrar();

private:
    clsConexion* conexDatos_ = nullptr;
    QString ejecutada_;
    int numFilAfect_ = 0;
};
