// The entity's steps of the common save and delete sequences.
#include "context/PasosNivel.h"

#include "binding/AmbConvTexto.h"
#include "binding/CED.h"
#include "binding/CEDFormularios.h"
#include "context/AperturaNivel.h"
#include "context/clsDatSolic.h"
#include "data/AccesoBD.h"
#include "util/Mensajes.h"

#include <QScopeGuard>

using AmbConv::MsgBoxAmb;
using AmbConv::TxtAmb;

namespace {

const QString CRLF = QStringLiteral("\r\n");

void avisaDuplicado(const QString& sNIF)
{
    MsgBoxAmb(TxtAmb(QStringLiteral("No se pueden guardar los datos porque ya") + CRLF
                     + QStringLiteral("existe una entidad con el NIF ") + sNIF),
              Mensajes::Exclamation);
}

bool existeEnt(const QString& sNIF) { return AccesoBD::HayFilas(QStringLiteral("SELECT * FROM ent WHERE nif=?"), {sNIF}); }

int guarda(clsDatSolic& dat)
{
    // The entity's lock comes first: its row is written at once, so from here to the commit no
    // other machine can write, and the look-up below sees the entities as they are.
    const BloqueosSesion::Clave antes = dat.Bloqueos().Tenida();
    if (!dat.Bloquear()) {
        AperturaNivel::AvisaBloqueado(QStringLiteral("Esta entidad está bloqueada"), dat.MaquinaBloq());
        return 1;
    }
    // The lock held before comes back when the entity is not written, also when a condition of
    // the machine stops a statement (thrown to the save, which tells it).
    auto devuelveBloqueo = qScopeGuard([&] { dat.Bloqueos().Tenida() = antes; });
    // A new entity not saved yet: another machine may have created the same identifier since
    // DatEntOK asked.
    if (dat.TipOper() == OPER_ALTA && !dat.AltaGuardada() && existeEnt(dat.NIFEnt())) {
        avisaDuplicado(dat.NIFEnt());
        return 1;
    }
    if (CED::DelBD(QStringLiteral("DelEnt")) == 1 || CED::InsBD(QStringLiteral("InsEnt")) == 1)
        return 1;
    devuelveBloqueo.dismiss();
    return 0;
}

int elimina(clsDatSolic& dat)
{
    // Asked again inside the transaction: another machine may have created a dossier since.
    if (AccesoBD::HayFilas(QStringLiteral("SELECT NIFENT FROM EXP WHERE NIFENT=?"), {dat.NIFEnt()})) {
        MsgBoxAmb(TxtAmb(QStringLiteral("No se puede eliminar esta entidad porque tiene expedientes asociados")),
                  Mensajes::Information);
        return 1;
    }
    return CED::DelBD(QStringLiteral("DelEnt"));
}

} // namespace

namespace PasosNivelSesion {

bool DatosEntOK(clsDatSolic& dat)
{
    if (!CED::DatosOK())
        return false;
    const DatosNivel d = SecuenciaGuardado::DatosVentanas();
    const QString& util = d.fecUtilAMD;
    const QString& cons = d.fecConstAMD;
    if (!util.isEmpty() && !cons.isEmpty() && util < cons) {
        MsgBoxAmb(TxtAmb(QStringLiteral("La fecha de declaración de utilidad pública debe") + CRLF
                         + QStringLiteral("ser igual o posterior a la fecha de constitución")),
                  Mensajes::Exclamation);
        return false;
    }
    if (dat.TipOper() != OPER_ALTA || d.nifBloqueado)
        return true;
    if (existeEnt(dat.NIFEnt())) {
        avisaDuplicado(dat.NIFEnt());
        return false;
    }
    return true;
}

PasosNivel Entidad(clsDatSolic& dat)
{
    PasosNivel p;
    p.datosOK = [&dat] { return DatosEntOK(dat); };
    p.guarda = [&dat] { return guarda(dat); };
    p.elimina = [&dat] { return elimina(dat); };
    p.msjGuardado = QStringLiteral("Se han guardado los datos de la entidad");
    return p;
}

} // namespace PasosNivelSesion
