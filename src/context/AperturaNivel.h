#pragma once
// Opening an entity, dossier, programme or project: its lock, or the element read-only. The
// one place where "lock it, or open it read-only with the lock message" is written.

#include <QString>

class clsDatSolic;

namespace AperturaNivel {

// Takes the lock of the session's current element in one step (clsDatSolic::Bloquear) and
// answers true: editable. When another machine holds it: releases what this machine held
// (the element open before is closed), tells it (AvisaBloqueado), and answers false:
// read-only. The session's ModoEdicion follows either way.
bool BloqueaOSoloLectura(clsDatSolic& oDat, const QString& sMsjBloqueado);

// Shows sMsjBloqueado + " por el equipo <sMaquina>." and that the data can be read but not
// changed (exclamation icon).
void AvisaBloqueado(const QString& sMsjBloqueado, const QString& sMaquina);

} // namespace AperturaNivel
