#pragma once
// Look-ups of the session's levels in the database: the dossiers of the selected entity, the
// next free codes of a new dossier, programme or project, and whether a level has elements.

#include "context/SeleccionSesion.h"

#include <QString>

namespace ConsultasNivel {

// Code of a new dossier of the selected entity for the installed call: call code + NIF + BOE date.
QString NuevoCodExp(const SeleccionSesion& sel);
bool HayDatEnt();
bool HayDatExp();
// The entity already has a dossier for the installed call; sets codExpAct.
bool ExisteExp(SeleccionSesion& sel);
// The entity has a dossier of the installed call's code for an earlier year (the latest
// one); sets codExpAnt and anioExpAnt.
bool ExisteExpAnt(SeleccionSesion& sel);
QString NumAniosEjecExpAnt(const SeleccionSesion& sel);

// The next programme code of the dossier (largest stored code + 1, "000"), and the next
// project code of the programme. The lock rows count too: a code that some machine holds is
// never given again. Codes are compared as numbers, so "1000" follows "999".
QString NuevoCodProgr(const SeleccionSesion& sel);
QString NuevoCodProy(const SeleccionSesion& sel);
// Whether the dossier has programmes; whether the programme has projects.
bool HayDatProgr(const SeleccionSesion& sel);
bool HayDatProy(const SeleccionSesion& sel);
// Whether every programme of the dossier has a target group; a programme type.
bool ColectOK(const QString& sCodExp);
bool TipProgrOK(const QString& sCodExp);

} // namespace ConsultasNivel
