#pragma once
// Translator of the Jet SQL dialect into SQLite's, by tokens: string literals, bracketed
// names and comments are never rewritten. DML and queries come back as SQLite text; DDL
// comes back as a structured description that the engine carries out with its own table
// definitions (types, sizes, defaults, rebuilds).

#include "util/ErrorEjecucion.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace TraductorJet {

// What the translator may ask about the database: a table's columns in table order
// (empty list when the table does not exist). Used to expand INSERT ... VALUES by position
// and INSERT ... SELECT * by column name.
class Esquema {
public:
    virtual ~Esquema() = default;
    virtual QStringList Columnas(const QString& tabla) const = 0;
    // The same columns as the list an INSERT names: "([a], [b])"; "" for a missing table.
    // A schema that keeps its columns may keep this text too.
    virtual QString ListaInsercion(const QString& tabla) const;
};

// "([a], [b])" for the columns given.
QString ListaInsercion(const QStringList& columnas);

enum class Clase {
    Consulta,        // returns rows: sql holds the SQLite SELECT
    Accion,          // INSERT / UPDATE / DELETE: sql holds the SQLite statement
    CrearTabla,      // CREATE TABLE: tabla, columnas, clavePrimaria, nombreRestriccion
    AgregarColumna,  // ALTER TABLE t ADD [COLUMN] c type: tabla, columnas (one)
    EliminarColumna, // ALTER TABLE t DROP [COLUMN] c: tabla, columna
    EliminarTabla,   // DROP TABLE t: tabla
    CrearIndice,     // CREATE [UNIQUE] INDEX: sql holds the SQLite statement
};

struct Columna {
    QString nombre;
    int tipo = 10;           // Jet type code (see Motor::TipoCampo)
    int tam = 0;             // TEXT(n) width; 255 for TEXT without a width
    bool autoIncremento = false;
    bool noNulo = false;     // NOT NULL
    QString porOmision;      // DEFAULT expression as written, "" for none
};

struct Traduccion {
    Clase clase = Clase::Consulta;
    QString sql;
    QString tabla;
    QList<Columna> columnas;
    QStringList clavePrimaria;
    QString nombreRestriccion;
    QString columna;
};

// Translates one statement. A statement the translator cannot read throws ErrorEjecucion
// with number 3000 and a description naming what it met.
Traduccion Traduce(const QString& sqlJet, const Esquema& esquema);

// Only the DML/query part, for callers that know the statement is not DDL.
QString TraduceSQL(const QString& sqlJet, const Esquema& esquema);

} // namespace TraductorJet
