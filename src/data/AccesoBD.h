#pragma once
// One-call operations on the database through clsCursor and clsQuery, and the one place
// where a value becomes SQL text (SustituyeParams / LiteralSQL).

#include "util/Diccionario.h"
#include "util/Variante.h"

#include <QString>

class clsConexion;

namespace AccesoBD {

// Runs an action statement: 0 when it ran. A condition of the machine is the caller's to tell
// (clsQuery::Ejecutar): thrown as ErroresBD::CondicionBD inside a protected zone, answered with
// 1 outside one; a caller outside any zone runs it inside ErroresBD::Protege.
int EjecutaSQL(const QString& sSQL, const ListaVariantes& aParametros = {});
// Whether the statement returns at least one row.
bool HayFilas(const QString& sSQL, const ListaVariantes& aParametros = {});
// The first column of the first row as clsCursor::Campo(0) gives it; Empty when no row.
Variante ValorSQL(const QString& sSQL, const ListaVariantes& aParametros = {});
// The first column of every row, in row order; empty when no row.
ListaVariantes ListaSQL(const QString& sSQL, const ListaVariantes& aParametros = {});
// Whether the connection's database has a table of that name (system tables included,
// compared without regard to case).
bool ExisteTabla(const QString& sNomTbl, clsConexion& conexion);
// The open connection of that name with iError = 0, or nullptr with iError = 1.
clsConexion* BuscaConexion(const QString& sNombre, int& iError);
clsConexion* BuscaConexion(const QString& sNombre);
// The checks of a statement before clsQuery or clsCursor runs it: as many values as
// placeholders, and an open connection of that name, which it answers. A failure is reported
// with its own first line (sSinValores, sSinConexion) and the statement.
clsConexion* ConexionDeSentencia(const QString& sSQL, const ListaVariantes& valores, const QString& sNomConex,
                                 const QString& sSinValores, const QString& sSinConexion);

// The positions of the "?" placeholders of a statement, read by the Jet tokenizer
// (TraductorJet::PosicionesParametros): a "?" inside a text literal (between single or double
// quotes, doubled quotes included) or inside a bracketed name is part of that literal or name,
// never a placeholder; those of a derived table count.
QList<qsizetype> PosicionesParametros(const QString& sSQL);
// Number of placeholders (PosicionesParametros().size()).
int NumParametros(const QString& sSQL);

// The statement with each placeholder replaced by the literal of the next value. More
// placeholders than values is error 9 (callers check the count first).
QString SustituyeParams(const QString& sSQL, const ListaVariantes& colParametros);
// The SQL literal of one value: Null -> Null; text -> quoted with "'" doubled; boolean ->
// -1 / 0; numbers -> regional text form with "," as "." (1234,5 -> 1234.5); Empty -> "".
QString LiteralSQL(const Variante& v);

// Whether the values can all be bound as they are (Empty has no value of its own: a statement
// with an Empty value runs with the values written in, as SustituyeParams writes them).
bool SeEnlazan(const ListaVariantes& valores);

// The empty text for Null, else the value.
Variante Nulo2Vacio(const Variante& v);
// The text between the first "FROM" and the first "WHERE" (all after "FROM" when there is
// no "WHERE"), trimmed.
QString TablaDeSQL(const QString& sSQL);
// For each column of the table, in table order: "T" for text, memo and fixed text, "" for
// the others, keyed by column name. Read from the file of the "ConexQUELMIRA" connection
// (through the open connection when there is one, so that changes inside its transaction
// are seen). Engine failures (a missing table: 3265) are passed on as ErrorEjecucion.
Diccionario<QString> TiposCampos(const QString& sNomTbl);
// For each column of the table, in table order: the most characters a text column holds (its
// declared width), 0 for memos and the other types; read as TiposCampos reads.
Diccionario<int> AnchosCampos(const QString& sNomTbl);

} // namespace AccesoBD
