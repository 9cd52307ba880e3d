#pragma once
// Spanish number formats: the one formatter and the one parser for numbers shown or typed
// by the user, and the plain regional text form used by conversions and exchange files.

#include <QString>

namespace Formatos {

// Patterns of the system: "###,###,##0" (counts) and "###,###,##0.00" / "#,###,##0.00"
// (amounts). Any pattern of '#', '0', ',' and one '.' is accepted: ',' in the integer part asks
// for thousands grouping with ".", the number of characters after '.' is the number of decimals.
// Halves are rounded away from zero. 1234.5 with "###,###,##0.00" gives "1.234,50".
QString FormatoNumero(double valor, const QString& patron);

inline QString FormatoImporte(double valor) { return FormatoNumero(valor, QStringLiteral("###,###,##0.00")); }
inline QString FormatoEntero(double valor) { return FormatoNumero(valor, QStringLiteral("###,###,##0")); }

// Reads a number typed in the Spanish way: optional sign, digits optionally grouped by "."
// in threes, optional "," with decimals. Blanks around it are ignored. "1.234,50", "1234,5",
// "-7" and ",5" are read; "", "1,2,3", "12a" and "1.23.4" are not.
bool LeeNumero(const QString& texto, double* valor);

// The regional text form of a number: decimal comma, no grouping, at most 15 significant
// digits, no trailing zeros; very large or small magnitudes as mantissa "E+nn" / "E-nn".
QString TextoRegional(double valor);

} // namespace Formatos
