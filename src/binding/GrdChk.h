#pragma once
// Check grids: a fixed list of options ("sql/select1"), each ticked when "sql/select2" run
// with its cells returns a row; saving stores one row per ticked option ("sql/insert").

#include "binding/Grd.h"

namespace GrdChk {

// Whether the option of a row, given its cells, is stored as ticked ("sql/select2").
bool Marcada(const Grd::Rejilla& g, const QStringList& celdas);

// Stores each ticked row. 0 stored, 1 a statement failed (the caller rolls back).
int Ctl2BD(const Grd::Rejilla& g);

} // namespace GrdChk
