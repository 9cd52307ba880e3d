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
    // Whether a column of the table holds texts (a text or memo column): an equality of two
    // text columns gets the NOCASE range that lets the index of either serve a join. False
    // when not known.
    virtual bool ColumnaDeTexto(const QString& tabla, const QString& columna) const;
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
//
// Every "?" of the statement (also inside a derived table) is written as "?N", N being its
// place among the statement's "?" in reading order, so that the values bound by that number
// reach the right place whatever order the translation gives its clauses. tipos, one letter
// per "?" in the same order, says what each value is: 'T' text, 'N' number, 'U' Null; the
// translation treats each as it treats a literal of that kind (texts compared with the
// text collation, numbers added as numbers). Missing letters count as unknown. 'C' is a text
// whose equals in the text collation are its NOCASE equals (FuncionesJet::
// IgualSoloSinMayusculas: most codes): beside a column's equality with it, the translation
// writes the same equality with NOCASE, which the stored indexes serve on every key column.
Traduccion Traduce(const QString& sqlJet, const Esquema& esquema, const QString& tipos = QString());

// A value bound to a "?" of a translated statement.
struct ValorEnlazado {
    enum Clase : char { Nulo = 'U', Texto = 'T', Entero = 'N', Real = 'R' };
    Clase clase = Nulo;
    QString texto;
    qint64 entero = 0;
    double real = 0;
    // The letter Traduce takes for it ('R' reads as a number too, a text may be a 'C').
    char Tipo() const;
};

// A statement in the shape it is translated and cached in: its text with the values that
// were written into it lifted out as "?", and every value to bind, in the order of the "?".
struct Forma {
    QString texto;
    QList<ValorEnlazado> valores;
    QString tipos;   // ValorEnlazado::Tipo of each value
};

// The shape of a query or action statement whose "?" take the values parametros (in order).
// Text literals and numbers become "?" with their value, except numbers whose place needs a
// literal: the count after TOP and the column positions of ORDER BY and GROUP BY. Two
// statements written alike with other values have the same shape.
// Nothing is lifted (the shape is the statement and its parameters) from DDL, from text the
// translator will refuse anyway, and when the values would be more than SQLite binds; the
// answer says whether anything was.
bool Levanta(const QString& sqlJet, const QList<ValorEnlazado>& parametros, Forma* forma);

// Most values one statement binds.
constexpr int MaxValoresEnlazados = 999;

// Only the DML/query part, for callers that know the statement is not DDL.
QString TraduceSQL(const QString& sqlJet, const Esquema& esquema);

} // namespace TraductorJet
