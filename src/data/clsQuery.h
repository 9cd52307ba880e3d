#pragma once
// A statement that changes data or schema: SQL text with "?" placeholders and its parameter
// values in placeholder order, run on a connection found by name among the open connections.
// A condition of the machine (busy, read-only, a full disk, a damaged file, a value longer than
// its column) is carried to the caller and told by nobody here: thrown as ErroresBD::CondicionBD
// inside an ErroresBD::ZonaProtegida, answered with 1 and kept in Fallo() outside one. Every
// other failure is reported through Errores::InformaError and never returns.

#include "data/ErroresBD.h"
#include "util/Variante.h"

#include <QList>
#include <QString>

#include <optional>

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

    // Substitutes the parameters, finds the connection and runs the statement. Returns 0, or 1
    // for a condition met outside any protected zone (see above). An INSERT ... VALUES that adds
    // no row is reported ("QUERY - no capturado").
    qint16 Ejecutar();
    void Cerrar();
    // The condition that made the last Ejecutar answer 1, with SQLite's extended result code;
    // nothing after a run that went through.
    const std::optional<ErroresBD::CondicionBD>& Fallo() const { return fallo_; }

private:
    std::optional<ErroresBD::CondicionBD> fallo_;
    clsConexion* conexDatos_ = nullptr;
    QString ejecutada_;
    int numFilAfect_ = 0;
};
