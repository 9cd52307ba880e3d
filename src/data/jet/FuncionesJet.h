#pragma once
// The SQL functions and the collation that translated Jet statements rely on, registered on
// an SQLite connection.
//
// Collation JETTEXTO: texts in Spanish order, ignoring case: accents count only between texts
// alike without them (Ávila among the A's, after Avila), ñ after n; two texts are equal when
// they are equal ignoring case, as Jet compares them. The translator names it wherever texts
// are compared, sorted or grouped; stored tables and indexes use SQLite's NOCASE, so that any
// SQLite tool can read and check the file.
// Functions (text arguments as they are; numbers turned into text in the regional form,
// decimal comma and no grouping; Null in gives Null out unless said otherwise):
//   jet_concat(a, b, ...)  Jet "&": Null counts as ""; Null only when every argument is Null
//   jet_suma(a, b)         Jet "+": two texts are joined; otherwise numbers are added
//   jet_left(s, n), jet_right(s, n), jet_mid(s, start[, n]), jet_trim(s), jet_len(s)
//   jet_ucase(s), jet_lcase(s)
//   jet_val(s)             leading number of a text ("12abc" -> 12, "" -> 0), blanks ignored
//   jet_cstr(x)            regional text of a number (at most 15 significant digits)
//   jet_like(s, patron)    Jet Like: * ? # [list] [!list], ignoring case; 1 / 0 / Null
//   jet_clave_desde(s), jet_clave_hasta(s)
//                          the NOCASE range [desde, hasta) that holds every text equal to s in
//                          JETTEXTO: s up to its first character that JETTEXTO may match with
//                          one outside ASCII, then that prefix followed by the byte 0xFF

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QStringView>

namespace FuncionesJet {

// Whether the texts equal to s in JETTEXTO are exactly those equal to it in NOCASE: s is plain
// ASCII without the letters that a character outside ASCII folds into (the Kelvin sign is a
// "k", the long s an "s"). Then "c = s COLLATE NOCASE" keeps the same rows as the collation's
// equality, and an index on c serves it.
bool IgualSoloSinMayusculas(QStringView s);

// Registers the collation and the functions on a connection. Throws ErrorEjecucion when
// SQLite refuses one of them.
void Registra(sqlite3* db);

} // namespace FuncionesJet
