#pragma once
// Tests on values that may be Null.

#include "Variante.h"

namespace Util {

Variante SiNulo(const Variante& v, const Variante& omision);
// 16- and 32-bit integers and doubles; not booleans, texts, Empty or Null.
bool EsTipoNumerico(const Variante& v);

} // namespace Util
