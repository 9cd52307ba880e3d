/*
 * Null-default and numeric-type tests that rely on Variante's own type checks.
 */
#include "Util.h"

namespace Util {

Variante SiNulo(const Variante& v, const Variante& omision) { return v.esNulo() ? omision : v; }

bool EsTipoNumerico(const Variante& v) { return v.esNumero(); }

} // namespace Util
