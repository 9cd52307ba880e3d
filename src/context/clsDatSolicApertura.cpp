// The front opens the levels: the state and the selection set, the lock taken (or the element
// opened read-only), then a signal asks the shell to load the level's windows.
#include "context/clsDatSolic.h"

#include "binding/AmbConvTexto.h"
#include "context/AperturaNivel.h"
#include "context/Consolidacion.h"
#include "context/ConsultasNivel.h"
#include "data/AccesoBD.h"
#include "data/ErroresBD.h"
#include "util/CodigoExp.h"
#include "util/Mensajes.h"

using AccesoBD::HayFilas;
using AccesoBD::ValorSQL;
using AmbConv::MsgBoxAmb;
using AmbConv::TxtAmb;

namespace {

// Passes the text through TxtAmb and shows it as an information box; NuevoProgr and NuevoProy use
// it for every refusal they give.
void Informa(const QString& sTxt) { MsgBoxAmb(TxtAmb(sTxt), Mensajes::Information); }

} // namespace

// --- Entity ----------------------------------------------------------------------------------

void clsDatSolic::EditEnt(const QString& sNIF)
{
    // Opening an element is one operation: a condition of the machine its lock and its windows
    // meet (a file that cannot be written) is told once.
    ErroresBD::AmbitoAvisos unaVez;
    // The entity, the state and the operation are set before the lock is tried, so the selection
    // already names this entity whichever branch follows.
    NIFEnt(sNIF);
    EstApp(EST_ENT);
    TipOper(OPER_MODIF);
    if (Bloquear()) {
        // The lock was taken, so this machine opens the entity for editing.
        sel_.modoEdicion = MODO_EDITABLE;
    } else {
        // Another machine holds the lock: the user is told which one, and the entity still opens,
        // only read-only.
        AperturaNivel::AvisaBloqueado(QStringLiteral("Esta entidad está bloqueada"), MaquinaBloq());
        sel_.modoEdicion = MODO_SOLO_LECTURA;
    }
    // Emitted on both branches, so a locked entity is opened rather than refused; only
    // sel_.modoEdicion differs.
    emit VentanaEntPedida();
}

int clsDatSolic::ModoEdicionEnt()
{
    // Read-only only when all three hold: the level is the entity, the operation is not a
    // creation, and Bloqueado() is true. For example, EST_ENT with OPER_MODIF and a lock held
    // gives MODO_SOLO_LECTURA, but the same with OPER_ALTA gives MODO_EDITABLE, as does any other
    // level.
    return sel_.estApp == EST_ENT && sel_.tipOper != OPER_ALTA && Bloqueado() ? MODO_SOLO_LECTURA : MODO_EDITABLE;
}

// --- Dossiers ------------------------------------------------------------------------------

bool clsDatSolic::AbrirExpExistente()
{
    // The message joins the call's code, the installed year and the entity's name; each \r\n
    // starts a new line in the box.
    const QString txt = QStringLiteral("Ya existe un expediente para la convocatoria ") + CodConv() + QStringLiteral(" del año ")
        + QString::number(Anio()) + QStringLiteral("\r\nde la entidad ") + sel_.nomEnt + QStringLiteral(".\r\n\r\n")
        + QStringLiteral("¿Desea abrirlo para seguir trabajando con él?");
    // True only on Yes; with No, NuevoExpDeEntidad returns false and nothing opens.
    return MsgBoxAmb(TxtAmb(txt), Mensajes::YesNo | Mensajes::Question) == Mensajes::Yes;
}

bool clsDatSolic::AprovecharExpAnt()
{
    // The year shown is that of the earlier dossier in sel_.anioExpAnt, not the installed call's
    // year.
    const QString txt = QStringLiteral("Ya existe un expediente para la convocatoria ") + CodConv() + QStringLiteral(" del año ")
        + sel_.anioExpAnt + QStringLiteral(" de la entidad ") + sel_.nomEnt + QStringLiteral(".\r\n\r\n")
        + QStringLiteral("¿Desea aprovechar sus datos para el nuevo expediente?");
    return MsgBoxAmb(TxtAmb(txt), Mensajes::YesNo | Mensajes::Question) == Mensajes::Yes;
}

bool clsDatSolic::EditExp(const QString& sCodExp, int eTipOper)
{
    ErroresBD::AmbitoAvisos unaVez;   // one operation, as EditEnt
    // The saved selection is dropped once a dossier opens, so a later CancelaNuevoExp falls back
    // to Init.
    previo_.reset();
    sel_.pedidaFirma = false;
    // The programme and project codes are cleared, so the selection stops at the dossier level.
    CodProgr(QString());
    CodProy(QString());
    sel_.codExp = sCodExp;
    EstApp(EST_EXP);
    TipOper(eTipOper);

    // The check and the lock are one step: of two machines opening the dossier at the same
    // moment only one gets it editable.
    if (!AperturaNivel::BloqueaOSoloLectura(*this, QStringLiteral("Este expediente está bloqueado"))) {
        // The dossier is locked elsewhere, so it still loads read-only and the caller gets false.
        emit NivelExpPedido(QStringLiteral("Cargando expediente"), MODO_SOLO_LECTURA);
        return false;
    }
    emit NivelExpPedido(QStringLiteral("Cargando expediente..."), MODO_EDITABLE);
    return true;
}

void clsDatSolic::IniciaNuevoExp()
{
    // Saves the current selection before the state moves to a new dossier, so that CancelaNuevoExp
    // can put it back.
    auto p = std::make_unique<SeleccionSesion::Recuerdo>(sel_.Recuerda());
    EstApp(EST_EXP);
    TipOper(OPER_ALTA);
    // Replaces any selection saved before.
    previo_ = std::move(p);
}

bool clsDatSolic::NuevoExpDeEntidad(const QString& sNIF)
{
    // The entity is set first, because the look-ups that follow work on the entity just chosen.
    NIFEnt(sNIF);
    // Three cases are tried in order: reopen this entity's dossier for the installed call, copy an
    // earlier year's dossier, or make a new code.
    if (ExisteExp()) {
        if (!AbrirExpExistente())
            return false;
        // sel_.codExpAct is the code that the existence check has just found.
        EditExp(sel_.codExpAct, OPER_MODIF);
        return true;
    }
    // Reuse needs both an earlier dossier and the user's Yes; declining leads to a blank new
    // dossier.
    if (ExisteExpAnt() && AprovecharExpAnt()) {
        int eAprov = APROV_TODO;
        // For example, an earlier dossier with 3 execution years against a call with 2 copies only
        // the APROV_ANEXOS_I_II tables, while 2 against 2 copies everything.
        if (NumAniosEjecExpAnt().toInt() > NumAniosEjec()) {
            MsgBoxAmb(TxtAmb(QStringLiteral("Únicamente se pueden aprovechar los anexos I y II debido a que los años de ")
                             + QStringLiteral("\r\n ejecución del expediente a aprovechar son mayores a los años de ejecución de la ")
                             + QStringLiteral("\r\nconvocatoria actual.")),
                      Mensajes::Exclamation);
            eAprov = APROV_ANEXOS_I_II;
        }
        // If the copy fails, nothing opens and the state set so far stays.
        if (CopiaExpAnt(eAprov) != 0)
            return false;
        // The new code is the old one with the installed call's BOE date, the same code the copy
        // wrote into each copied row.
        const QString nuevo
            = CodigoExp::Lee(sel_.codExpAnt).ConFecBOE(ValorSQL(QStringLiteral("SELECT FECBOE FROM CONV")).aTexto()).Texto();
        EditExp(nuevo, OPER_COPIA_EXP_ANT);
        return true;
    }
    // There is nothing to reopen or reuse, so a fresh code is built from the call and the entity.
    EditExp(NuevoCodExp(), OPER_ALTA);
    return true;
}

void clsDatSolic::CancelaNuevoExp()
{
    // With nothing saved, the context resets instead of keeping a half-made new dossier.
    if (!previo_) {
        Init();
        return;
    }
    // Moved out of previo_, so a second cancel finds it empty and calls Init.
    const std::unique_ptr<SeleccionSesion::Recuerdo> p = std::move(previo_);
    sel_.ReponeSeleccion(*p);
    EstApp(p->estApp);
    TipOper(p->tipOper);
    sel_.altaGuardada = p->altaGuardada;
    // The windows still open keep their edit mode: a read-only element keeps its commands off.
    if (sel_.modoEdicion == MODO_SOLO_LECTURA)
        emit ModoEdicionRepuesto(sel_.modoEdicion);
}

// --- Programmes and projects ------------------------------------------------------------

bool clsDatSolic::PreguntaPlurianual()
{
    // A call with fewer than two execution years cannot have a multi-year programme, so estPA is 0
    // without asking.
    if (NumAniosEjec() < 2) {
        sel_.estPA = 0;
        return true;
    }
    const int r = MsgBoxAmb(TxtAmb(QStringLiteral("¿El programa va a ser plurianual?")),
                            Mensajes::YesNoCancel | Mensajes::Information);
    // On Cancel, estPA is left untouched and false tells the caller to stop.
    if (r == Mensajes::Cancel)
        return false;
    // Yes stores 1 and No stores 0.
    sel_.estPA = r == Mensajes::Yes ? 1 : 0;
    return true;
}

bool clsDatSolic::NuevoProgr()
{
    // New programmes are allowed only from the dossier, programme or project levels.
    if (sel_.estApp < EST_EXP || sel_.estApp > EST_PROY)
        return false;
    // The dossier must already be saved, because a new one that was never stored has no row yet.
    if (!HayFilas(QStringLiteral("SELECT codexp FROM exp WHERE codexp=?"), {sel_.codExp})) {
        Informa(QStringLiteral("No se puede ") + QStringLiteral("dar de alta un programa si no se ha guardado antes su expediente"));
        return false;
    }
    // A dossier that this machine may only read gets no new programmes.
    const QString equipo = BloqueosSesion::EquipoCon({sel_.codExp, QString(), QString()}, NomMaquina());
    // A non-empty name means another machine holds this dossier, and the refusal names it.
    if (!equipo.isEmpty()) {
        Informa(QStringLiteral("No se puede dar de alta un programa porque el expediente está abierto en el equipo ") + equipo
                + QStringLiteral("."));
        return false;
    }
    // This is checked only at the dossier level, because only there does sel_.modoEdicion describe
    // the dossier itself.
    if (sel_.estApp == EST_EXP && sel_.modoEdicion == MODO_SOLO_LECTURA) {
        Informa(QStringLiteral("No se puede dar de alta un programa porque el expediente se ha abierto sólo para consulta."));
        return false;
    }
    // The value is kept so that a cancelled question leaves estPA as it was.
    const int estPAAnt = sel_.estPA;
    if (!PreguntaPlurianual()) {
        sel_.estPA = estPAAnt;
        return false;
    }
    // The saved selection is dropped, the project is cleared and a new programme code is drawn
    // before the level changes.
    previo_.reset();
    CodProy(QString());
    CodProgr(NuevoCodProgr());
    EstApp(EST_PROGR);
    TipOper(OPER_ALTA);
    sel_.modoEdicion = MODO_EDITABLE;
    emit NivelProgrPedido(QStringLiteral("Cargando nuevo programa..."), MODO_EDITABLE);
    return true;
}

bool clsDatSolic::NuevoProy()
{
    // New projects are allowed only from a programme or a project.
    if (sel_.estApp != EST_PROGR && sel_.estApp != EST_PROY)
        return false;
    // The programme must already be saved under this dossier.
    if (!HayFilas(QStringLiteral("SELECT codprogr FROM progr WHERE codexp=? AND codprogr=?"), {sel_.codExp, sel_.codProgr})) {
        Informa(QStringLiteral("No se puede ") + QStringLiteral("dar de alta un proyecto si no se ha guardado antes su programa"));
        return false;
    }
    // The key names the programme but no project, so another machine working on this programme
    // blocks the creation.
    const QString equipo = BloqueosSesion::EquipoCon({sel_.codExp, sel_.codProgr, QString()}, NomMaquina());
    if (!equipo.isEmpty()) {
        Informa(QStringLiteral("No se puede dar de alta un proyecto porque el programa está abierto en el equipo ") + equipo
                + QStringLiteral("."));
        return false;
    }
    // As for programmes, the read-only check applies only at the programme's own level.
    if (sel_.estApp == EST_PROGR && sel_.modoEdicion == MODO_SOLO_LECTURA) {
        Informa(QStringLiteral("No se puede dar de alta un proyecto porque el programa se ha abierto sólo para consulta."));
        return false;
    }
    previo_.reset();
    CodProy(NuevoCodProy());
    EstApp(EST_PROY);
    TipOper(OPER_ALTA);
    sel_.modoEdicion = MODO_EDITABLE;
    emit NivelProyPedido(QStringLiteral("Cargando nuevo proyecto..."), MODO_EDITABLE);
    return true;
}

// --- Opening ---------------------------------------------------------------------------------

bool clsDatSolic::EditProgr(const QString& sCodProgr)
{
    ErroresBD::AmbitoAvisos unaVez;   // one operation, as EditEnt
    previo_.reset();
    CodProy(QString());
    CodProgr(sCodProgr);
    EstApp(EST_PROGR);
    TipOper(OPER_MODIF);
    // The multi-year flag is read from the stored programme before the lock is tried, so it is set
    // on both branches.
    sel_.estPA = Consolidacion::EstPAProgr(sel_.codExp, sCodProgr);

    // The check and the lock are one step (Bloquear).
    if (!AperturaNivel::BloqueaOSoloLectura(*this, QStringLiteral("Este programa está bloqueado"))) {
        emit NivelProgrPedido(QStringLiteral("Cargando programa"), MODO_SOLO_LECTURA);
        return false;
    }
    emit NivelProgrPedido(QStringLiteral("Cargando programa..."), MODO_EDITABLE);
    return true;
}

bool clsDatSolic::EditProy(const QString& sCodProy)
{
    // Unlike EditProgr, the programme code is kept, since the project opens inside the current
    // programme.
    ErroresBD::AmbitoAvisos unaVez;   // one operation, as EditEnt
    previo_.reset();
    CodProy(sCodProy);
    EstApp(EST_PROY);
    TipOper(OPER_MODIF);

    if (!AperturaNivel::BloqueaOSoloLectura(*this, QStringLiteral("Este proyecto está bloqueado"))) {
        emit NivelProyPedido(QStringLiteral("Cargando proyecto..."), MODO_SOLO_LECTURA);
        return false;
    }
    emit NivelProyPedido(QStringLiteral("Cargando proyecto..."), MODO_EDITABLE);
    return true;
}

