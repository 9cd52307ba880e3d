#pragma once
// clsSeq lives in binding, beside the grids that number their rows with it; this name stays
// for the code that includes it from here.
#include "binding/clsSeq.h"
