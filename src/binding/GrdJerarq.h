#pragma once
// Hierarchical grids: a parent row with one child row per execution year. The grid's rows
// come in groups, one per parent, each beginning at a row marked as its group's first (see
// Grd::IniciosGrupo); the parent columns 1..numColsTblPadre of a group are read from its first
// row, column numColsTblPadre + 1 is the year.

#include "binding/Grd.h"

namespace GrdJerarq {

// The first row of the row's group (the row itself in a single-year programme).
int PrimeraFilaGrupo(const Grd::Rejilla& g, int iFil);
bool EsPrimeraFilaGrupo(const Grd::Rejilla& g, int iFil);
// The number of rows of the group that begins at iPrimera.
int NumFilasGrupo(const Grd::Rejilla& g, int iPrimera);
// The year column: numColsTblPadre + 1.
int ColAnio(const Grd::Rejilla& g);

// After the first row of a new parent was appended (the grid's last row): appends its other
// years, 2 to NumAniosEjec, into its group; the year column counts on from the call's year,
// every other cell takes its initial value.
void AniadeFilasAnios(Grd::Rejilla& g);

// Stores every group: the parent through "sql/insertPadre" with the next sequence ("0001",
// "0002", ... in grid order, as "$SEQ"), then each row of the group through "sql/insertHija"
// with the same sequence. 0 stored, 1 a statement failed (the caller rolls back).
int Ctl2BD(const Grd::Rejilla& g);

} // namespace GrdJerarq
