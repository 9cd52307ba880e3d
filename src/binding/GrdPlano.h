#pragma once
// Saving a flat grid: one table row per grid row, through the catalogue INSERT named by the
// grid's CodSQLIns. The template lists the key columns and then "$CC", which becomes the
// grid's stored columns (CamposBD without its SUM columns, a display column "CODDESC..."
// stored as "COD..."), and its values are the key variables and then one "$V" per stored
// column, in column order. The rows already stored are removed beforehand by the level's
// delete group.

#include "binding/Grd.h"

namespace GrdPlano {

// The template with its columns in place and the catalogue's variables bound as "?";
// columnas receives the grid columns whose values fill its "$V" slots, in slot order.
Grd::SentenciaGrd Plantilla(const Grd::Rejilla& g, QList<int>* columnas = nullptr);

// Stores every row. 0 stored, 1 a statement failed (the caller rolls back).
int Ctl2BD(const Grd::Rejilla& g);

} // namespace GrdPlano
