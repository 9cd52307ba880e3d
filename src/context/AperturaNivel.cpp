/*
 * Decides whether the session's current element opens editable or read-only. It tries the lock; on
 * refusal it releases and forgets the held key, warns through AvisaBloqueado and sets the
 * session's edit mode.
 */
#include "context/AperturaNivel.h"

#include "binding/AmbConvTexto.h"
#include "context/clsDatSolic.h"
#include "util/Mensajes.h"

namespace AperturaNivel {

void AvisaBloqueado(const QString& sMsjBloqueado, const QString& sMaquina)
{
    AmbConv::MsgBoxAmb(AmbConv::TxtAmb(sMsjBloqueado + QStringLiteral(" por el equipo ") + sMaquina
                                       + QStringLiteral(".\r\nPuede acceder a sus datos pero no podrá modificarlos.")),
                       Mensajes::Exclamation);
}

bool BloqueaOSoloLectura(clsDatSolic& oDat, const QString& sMsjBloqueado)
{
    if (oDat.Bloquear()) {
        oDat.ModoEdicion(MODO_EDITABLE);
        return true;
    }
    oDat.Desbloquear();
    // Clearing the held key after Desbloquear keeps a later Bloquear from deleting that row a
    // second time.
    oDat.Bloqueos().Tenida() = {};
    AvisaBloqueado(sMsjBloqueado, oDat.MaquinaBloq());
    oDat.ModoEdicion(MODO_SOLO_LECTURA);
    return false;
}

} // namespace AperturaNivel
