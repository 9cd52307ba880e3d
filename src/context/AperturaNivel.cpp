#include "context/AperturaNivel.h"

#include "binding/AmbConvTexto.h"
#include "context/clsDatSolic.h"
#include "util/Mensajes.h"

namespace AperturaNivel {

bool BloqueaOSoloLectura(clsDatSolic& oDat, const QString& sMsjBloqueado)
{
    if (oDat.Bloquear()) {
        oDat.ModoEdicion(MODO_EDITABLE);
        return true;
    }
    oDat.Desbloquear();
    oDat.CodExpBloq(QString());
    oDat.CodProgrBloq(QString());
    oDat.CodProyBloq(QString());
    AmbConv::MsgBoxAmb(AmbConv::TxtAmb(sMsjBloqueado + QStringLiteral(" por el equipo ") + oDat.MaquinaBloq()
                                       + QStringLiteral(".\r\nPuede acceder a sus datos pero no podrá modificarlos.")),
                       Mensajes::Exclamation);
    oDat.ModoEdicion(MODO_SOLO_LECTURA);
    return false;
}

} // namespace AperturaNivel
