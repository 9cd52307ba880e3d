// The save and delete sequences common to every level, and the entity's own steps: its
// validation, save, deletion, opening for editing and lock.
#include "context/clsDatSolic.h"

#include "binding/CED.h"
#include "binding/CEDFormularios.h"
#include "binding/AmbConvTexto.h"
#include "context/VentanaNivel.h"
#include "data/AccesoBD.h"
#include "data/ErroresBD.h"
#include "data/TransaccionBD.h"
#include "data/clsConexion.h"
#include "interchange/clsCodComprobSolic.h"
#include "util/ErrorEjecucion.h"
#include "util/Errores.h"
#include "util/Fechas.h"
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

void avisaBloqueoEnt(const QString& sMaquina)
{
    MsgBoxAmb(TxtAmb(QStringLiteral("Esta entidad está bloqueada por el equipo ") + sMaquina + QStringLiteral(".") + CRLF
                     + QStringLiteral("Puede acceder a sus datos pero no podrá modificarlos.")),
              Mensajes::Exclamation);
}

} // namespace

void clsDatSolic::PasosDeNivel(int eEstApp, PasosNivel pasos) { pasosNivel_[eEstApp] = std::move(pasos); }

DatosNivel clsDatSolic::DatosVentanas()
{
    DatosNivel d;
    for (VentanaDatos* v : CED::VentanasDatosAbiertas())
        if (auto* w = dynamic_cast<const VentanaNivel*>(v))
            w->AportaDatosNivel(d);
    return d;
}

// --- Entity -----------------------------------------------------------------------------------------

bool clsDatSolic::DatEntOK()
{
    if (!CED::DatosOK())
        return false;
    const DatosNivel d = DatosVentanas();
    const QString& util = d.fecUtilAMD;
    const QString& cons = d.fecConstAMD;
    if (!util.isEmpty() && !cons.isEmpty() && util < cons) {
        MsgBoxAmb(TxtAmb(QStringLiteral("La fecha de declaración de utilidad pública debe") + CRLF
                         + QStringLiteral("ser igual o posterior a la fecha de constitución")),
                  Mensajes::Exclamation);
        return false;
    }
    if (tipOper_ != OPER_ALTA || d.nifBloqueado)
        return true;
    if (AccesoBD::HayFilas(QStringLiteral("SELECT * FROM ent WHERE nif=?"), {nifEnt_})) {
        avisaDuplicado(nifEnt_);
        return false;
    }
    return true;
}

int clsDatSolic::guardaEnt()
{
    // The entity's lock comes first: its row is written at once, so from here to the commit no
    // other machine can write, and the look-up below sees the entities as they are.
    const QString exp = codExpBloq_, progr = codProgrBloq_, proy = codProyBloq_;
    auto devuelveBloqueo = [&] {
        codExpBloq_ = exp;
        codProgrBloq_ = progr;
        codProyBloq_ = proy;
    };
    if (!Bloquear()) {
        avisaBloqueoEnt(MaquinaBloq());
        return 1;
    }
    // A new entity not saved yet: another machine may have created the same identifier since
    // DatEntOK asked.
    if (tipOper_ == OPER_ALTA && !altaGuardada_
        && AccesoBD::HayFilas(QStringLiteral("SELECT * FROM ent WHERE nif=?"), {nifEnt_})) {
        devuelveBloqueo();
        avisaDuplicado(nifEnt_);
        return 1;
    }
    if (CED::DelBD(QStringLiteral("DelEnt")) == 1 || CED::InsBD(QStringLiteral("InsEnt")) == 1) {
        devuelveBloqueo();
        return 1;
    }
    return 0;
}

int clsDatSolic::eliminaEnt()
{
    // Asked again inside the transaction: another machine may have created a dossier since.
    if (AccesoBD::HayFilas(QStringLiteral("SELECT NIFENT FROM EXP WHERE NIFENT=?"), {nifEnt_})) {
        MsgBoxAmb(TxtAmb(QStringLiteral("No se puede eliminar esta entidad porque tiene expedientes asociados")),
                  Mensajes::Information);
        return 1;
    }
    return CED::DelBD(QStringLiteral("DelEnt"));
}

void clsDatSolic::EditEnt(const QString& sNIF)
{
    NIFEnt(sNIF);
    EstApp(EST_ENT);
    TipOper(OPER_MODIF);
    if (Bloquear()) {
        modoEdicion_ = MODO_EDITABLE;
    } else {
        avisaBloqueoEnt(MaquinaBloq());
        modoEdicion_ = MODO_SOLO_LECTURA;
    }
    emit VentanaEntPedida();
}

int clsDatSolic::ModoEdicionEnt()
{
    return estApp_ == EST_ENT && tipOper_ != OPER_ALTA && Bloqueado() ? MODO_SOLO_LECTURA : MODO_EDITABLE;
}

// --- Common sequences ------------------------------------------------------------------------------

bool clsDatSolic::GuardaBD()
{
    if (modoEdicion_ == MODO_SOLO_LECTURA) {
        MsgBoxAmb(TxtAmb(QStringLiteral("Los datos están abiertos sólo para consulta: no se pueden guardar.")),
                  Mensajes::Information);
        return false;
    }
    PasosNivel pasos;
    if (estApp_ == EST_ENT) {
        pasos.guarda = [this] { return guardaEnt(); };
        pasos.msjGuardado = QStringLiteral("Se han guardado los datos de la entidad");
    } else if (auto it = pasosNivel_.find(estApp_); it != pasosNivel_.end()) {
        pasos = it->second;
    } else {
        return false;
    }
    ErroresBD::AmbitoAvisos unaVez;
    ErroresBD::ZonaProtegida zona;
    try {
        {
            TransaccionBD t(*gConexion);
            // Whatever the level's steps set for this save is put back when it is not committed.
            auto deshecho = qScopeGuard([&] {
                if (pasos.deshecho)
                    pasos.deshecho();
            });
            if (pasos.guarda && pasos.guarda() == 1)
                return false;
            // The modification counter belongs to a dossier: an entity has none of its own.
            if (estApp_ != EST_ENT && !codExp_.isEmpty() && CodComprob().GuardaBD() == 1)
                return false;
            if (!t.Confirma())
                return false;
            deshecho.dismiss();
        }
        CED::ActContOrigTodos();
        hayCambiosNoCED_ = false;
        if (tipOper_ == OPER_ALTA)
            altaGuardada_ = true;
        if (pasos.trasGuardar)
            pasos.trasGuardar();
        for (VentanaDatos* v : CED::VentanasDatosAbiertas())
            if (auto* w = dynamic_cast<VentanaNivel*>(v))
                w->NivelGuardado(tipOper_);
    } catch (const ErroresBD::CondicionBD&) {
        return false;   // told where it was met; rolled back by the guard
    } catch (const ErrorEjecucion& e) {
        // A condition of the machine met outside a statement (the transaction could not begin:
        // busy, read-only, full): rolled back by the guard, told, the windows keep their values.
        if (const auto c = ErroresBD::CondicionDe(e)) {
            ErroresBD::Informa(*c, e);
            return false;
        }
        Errores::InformaError({QStringLiteral("Rutina clsDatSolic.GuardaBD"), e.descripcion()});
    }
    if (ganchos_.informaGuardado)
        ganchos_.informaGuardado(pasos.msjGuardado);
    else
        MsgBoxAmb(TxtAmb(pasos.msjGuardado), Mensajes::Information);
    return true;
}

bool clsDatSolic::EliminarBD()
{
    if (modoEdicion_ == MODO_SOLO_LECTURA)
        return false;
    std::function<int()> elimina;
    if (estApp_ == EST_ENT)
        elimina = [this] { return eliminaEnt(); };
    else if (auto it = pasosNivel_.find(estApp_); it != pasosNivel_.end())
        elimina = it->second.elimina;
    if (!elimina)
        return false;
    if (MsgBoxAmb(TxtAmb(QStringLiteral("¿Desea eliminar los datos?")), Mensajes::YesNo | Mensajes::Information) != Mensajes::Yes)
        return false;
    ErroresBD::AmbitoAvisos unaVez;
    ErroresBD::ZonaProtegida zona;
    try {
        TransaccionBD t(*gConexion);
        emit AvisoPedido(QStringLiteral("Eliminando datos..."));
        if (elimina() == 1)
            return false;
        if (!t.Confirma())
            return false;
    } catch (const ErroresBD::CondicionBD&) {
        return false;
    } catch (const ErrorEjecucion& e) {
        if (const auto c = ErroresBD::CondicionDe(e)) {
            ErroresBD::Informa(*c, e);
            return false;
        }
        Errores::InformaError({QStringLiteral("Rutina clsDatSolic.EliminarBD"), e.descripcion()});
    }
    return true;
}
