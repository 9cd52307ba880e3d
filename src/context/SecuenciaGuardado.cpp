#include "context/SecuenciaGuardado.h"

#include "binding/AmbConvTexto.h"
#include "binding/CED.h"
#include "binding/CEDFormularios.h"
#include "context/clsDatSolic.h"
#include "data/ErroresBD.h"
#include "data/TransaccionBD.h"
#include "data/clsConexion.h"
#include "interchange/clsCodComprobSolic.h"
#include "util/ErrorEjecucion.h"
#include "util/Errores.h"
#include "util/Mensajes.h"

#include <QScopeGuard>

using AmbConv::MsgBoxAmb;
using AmbConv::TxtAmb;

namespace {

// A failure met outside a level's statements (the transaction could not begin or commit: busy,
// read-only, full disk) has been rolled back by the guard: a condition of the machine is told,
// anything else is reported. A condition a statement or a read met comes as CondicionBD.
void informaFallo(const ErrorEjecucion& e, const QString& sRutina)
{
    if (const auto c = ErroresBD::CondicionDe(e)) {
        ErroresBD::Informa(*c, e);
        return;
    }
    Errores::InformaError({sRutina, e.descripcion()});
}

} // namespace

void SecuenciaGuardado::PasosDeNivel(int eEstApp, PasosNivel pasos) { pasos_[eEstApp] = std::move(pasos); }

const PasosNivel* SecuenciaGuardado::Pasos(int eEstApp) const
{
    const auto it = pasos_.find(eEstApp);
    return it == pasos_.end() ? nullptr : &it->second;
}

DatosNivel SecuenciaGuardado::DatosVentanas()
{
    DatosNivel d;
    for (VentanaDatos* v : CED::VentanasDatosAbiertas())
        if (auto* w = dynamic_cast<const VentanaNivel*>(v))
            w->AportaDatosNivel(d);
    return d;
}

bool SecuenciaGuardado::DatOK() const
{
    const PasosNivel* p = Pasos(dat_.EstApp());
    if (!p)
        return false;
    return !p->datosOK || p->datosOK();
}

bool SecuenciaGuardado::GuardaBD()
{
    if (dat_.ModoEdicion() == MODO_SOLO_LECTURA) {
        MsgBoxAmb(TxtAmb(QStringLiteral("Los datos están abiertos sólo para consulta: no se pueden guardar.")),
                  Mensajes::Information);
        return false;
    }
    const PasosNivel* p = Pasos(dat_.EstApp());
    if (!p)
        return false;
    const PasosNivel pasos = *p;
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
            if (dat_.EstApp() != EST_ENT && !dat_.CodExp().isEmpty() && dat_.CodComprob().GuardaBD() == 1)
                return false;
            if (!t.Confirma())
                return false;
            deshecho.dismiss();
        }
        CED::ActContOrigTodos();
        dat_.HayCambiosNoCED(false);
        if (dat_.TipOper() == OPER_ALTA)
            dat_.AltaGuardada(true);
        if (pasos.trasGuardar)
            pasos.trasGuardar();
        for (VentanaDatos* v : CED::VentanasDatosAbiertas())
            if (auto* w = dynamic_cast<VentanaNivel*>(v))
                w->NivelGuardado(dat_.TipOper());
    } catch (const ErroresBD::CondicionBD& c) {
        ErroresBD::Informa(c);   // rolled back by the guard
        return false;
    } catch (const ErrorEjecucion& e) {
        informaFallo(e, QStringLiteral("Rutina clsDatSolic.GuardaBD"));
        return false;
    }
    if (dat_.Ganchos().informaGuardado)
        dat_.Ganchos().informaGuardado(pasos.msjGuardado);
    else
        MsgBoxAmb(TxtAmb(pasos.msjGuardado), Mensajes::Information);
    return true;
}

bool SecuenciaGuardado::EliminarBD()
{
    if (dat_.ModoEdicion() == MODO_SOLO_LECTURA)
        return false;
    const PasosNivel* p = Pasos(dat_.EstApp());
    if (!p || !p->elimina)
        return false;
    const std::function<int()> elimina = p->elimina;
    if (MsgBoxAmb(TxtAmb(QStringLiteral("¿Desea eliminar los datos?")), Mensajes::YesNo | Mensajes::Information) != Mensajes::Yes)
        return false;
    ErroresBD::AmbitoAvisos unaVez;
    ErroresBD::ZonaProtegida zona;
    try {
        TransaccionBD t(*gConexion);
        emit dat_.AvisoPedido(QStringLiteral("Eliminando datos..."));
        if (elimina() == 1)
            return false;
        if (!t.Confirma())
            return false;
    } catch (const ErroresBD::CondicionBD& c) {
        ErroresBD::Informa(c);
        return false;
    } catch (const ErrorEjecucion& e) {
        informaFallo(e, QStringLiteral("Rutina clsDatSolic.EliminarBD"));
        return false;
    }
    return true;
}
