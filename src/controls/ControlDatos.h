#pragma once
// The data-control contract lives with the form engine in binding; this name stays for the
// code that includes it from here.
#include "binding/ControlDatos.h"
