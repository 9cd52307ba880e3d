#pragma once
// The project header; declared with its sibling in ctlCabNombre.h.
#include "controls/ctlCabNombre.h"
