#pragma once
// The programme header; declared with its sibling in ctlCabNombre.h.
#include "controls/ctlCabNombre.h"
