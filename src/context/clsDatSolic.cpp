/*
 * Implements the session front. One instance per process is created on first use; it installs
 * itself as the source of the catalogue's variables and of the verification code written into
 * files, and gives SecuenciaGuardado the four levels' save steps. The selection writers read the
 * matching name from ENT, PROGR or PROY before emitting SeleccionCambiada, and the state writers
 * trace, store and signal. Reinicia cuts every signal connection and puts each part back as it was
 * at creation. The look-ups, rebuilding and moving operations forward to ConsultasNivel,
 * Consolidacion and Reasignacion, handing them the selection or the session.
 */
#include "context/clsDatSolic.h"

#include "binding/AmbConvTexto.h"
#include "binding/CED.h"
#include "binding/CEDFormularios.h"
#include "context/Consolidacion.h"
#include "context/ConsultasNivel.h"
#include "context/PasosNivel.h"
#include "context/Reasignacion.h"
#include "data/AccesoBD.h"
#include "interchange/XML.h"
#include "interchange/clsCodComprobSolic.h"
#include "util/Debug_.h"
#include "util/Fechas.h"

using AccesoBD::ValorSQL;

// The session state for the layers below (the catalogue's "$" variables, the state, the call).
struct clsDatSolic::FuenteCED : public CED::FuenteVariables {
    // Keeps only a reference to the session and reads each value through its getters on every
    // call, so the layers below see the selection as it stands at that moment.
    explicit FuenteCED(clsDatSolic& d) : dat(d) {}
    QString NIF() const override { return dat.NIFEnt(); }
    QString CodExp() const override { return dat.CodExp(); }
    QString CodProgr() const override { return dat.CodProgr(); }
    QString CodProy() const override { return dat.CodProy(); }
    QString NomProy() const override { return dat.NomProy(); }
    QString CodConv() const override { return dat.CodConv(); }
    QString NomProgr() const override { return dat.NomProgr(); }
    int CodEstPA() const override { return dat.EstPA(); }
    int NumAniosEjec() const override { return dat.NumAniosEjec(); }
    bool EsConvEsp() const override { return AmbConv::EsConvEsp(); }
    int EstApp() const override { return dat.EstApp(); }
    int TipOper() const override { return dat.TipOper(); }
    int ModoEdicion() const override { return dat.ModoEdicion(); }
    int EstPA() const override { return dat.EstPA(); }
    int Anio() const override { return dat.Anio(); }
    QString NomEnt() const override { return dat.NomEnt(); }
    clsDatSolic& dat;
};

namespace {

std::unique_ptr<clsDatSolic>& unica()
{
    // A function-local static so that both Instancia and Reinicia reach the same object; it is
    // destroyed at program exit, and the destructor then withdraws the sources it installed.
    static std::unique_ptr<clsDatSolic> p;
    return p;
}

} // namespace

clsDatSolic& clsDatSolic::Instancia()
{
    if (!unica())
        unica().reset(new clsDatSolic());
    return *unica();
}

void clsDatSolic::Reinicia()
{
    clsDatSolic& d = Instancia();
    // QObject::disconnect() with no arguments drops every connection of this object's signals, so
    // after Reinicia no handler of the shell runs until something connects again.
    d.disconnect();
    d.restablece();
}

clsDatSolic::clsDatSolic()
{
    AmbConv::InstalaEnInformeErrores();
    // Files written carry the current dossier's verification code.
    XML::FijaFuenteCodComprob([this] { return sel_.codExp.isEmpty() ? QString() : CodComprob().Valor(); });
    // The session owns this object and hands the layers below only a raw pointer, so the
    // destructor must withdraw it before the unique_ptr frees it.
    fuenteCED_ = std::make_unique<FuenteCED>(*this);
    CED::FijaFuenteVariables(fuenteCED_.get());
    instalaPasos();
}

clsDatSolic::~clsDatSolic()
{
    XML::FijaFuenteCodComprob(nullptr);
    // Both sources are cleared so that nothing below calls into a session that no longer exists.
    CED::FijaFuenteVariables(nullptr);
}

void clsDatSolic::instalaPasos()
{
    guardado_.PasosDeNivel(EST_ENT, PasosNivelSesion::Entidad(*this));
    guardado_.PasosDeNivel(EST_EXP, PasosNivelSesion::Expediente(*this));
    PasosNivel progr, proy;
    // The programme and project steps are built together and come back through out-parameters,
    // unlike the entity and dossier steps.
    PasosNivelSesion::ProgramaYProyecto(*this, progr, proy);
    guardado_.PasosDeNivel(EST_PROGR, std::move(progr));
    guardado_.PasosDeNivel(EST_PROY, std::move(proy));
}

void clsDatSolic::restablece()
{
    ganchos_ = GanchosContexto();
    sel_ = SeleccionSesion();
    // Only the key of the lock this machine holds is cleared here, in memory.
    bloqueos_.Tenida() = {};
    conv_.Restablece();
    // A new programme or project whose save was under way is forgotten with the steps.
    instalaPasos();
    previo_.reset();
    // Made again on first use, for the database then open.
    codComprob_.reset();
}

// --- Selection ---------------------------------------------------------------------------

void clsDatSolic::NIFEnt(const QString& s)
{
    sel_.nifEnt = s;
    // The name is read before the signal, so handlers of SeleccionCambiada already see the new
    // NomEnt.
    sel_.nomEnt = ValorSQL(QStringLiteral("SELECT NOM FROM ENT WHERE NIF=?"), {s}).aTexto();
    emit SeleccionCambiada();
}

void clsDatSolic::CodExp(const QString& s)
{
    sel_.codExp = s;
    emit SeleccionCambiada();
}

void clsDatSolic::CodProgr(const QString& s)
{
    sel_.codProgr = s;
    // The name is looked up under the current codExp, so CodExp must be written before CodProgr;
    // CodProy likewise needs codExp and codProgr set first.
    sel_.nomProgr = ValorSQL(QStringLiteral("SELECT NOMPROGR FROM PROGR WHERE CODEXP=? AND CODPROGR=?"), {sel_.codExp, s}).aTexto();
    emit SeleccionCambiada();
}

void clsDatSolic::CodProy(const QString& s)
{
    sel_.codProy = s;
    sel_.nomProy = ValorSQL(QStringLiteral("SELECT NOMPROY FROM PROY WHERE CODEXP=? AND CODPROGR=? AND CODPROY=?"),
                            {sel_.codExp, sel_.codProgr, s})
                       .aTexto();
    emit SeleccionCambiada();
}

clsCodComprobSolic& clsDatSolic::CodComprob()
{
    if (!codComprob_)
        codComprob_ = std::make_unique<clsCodComprobSolic>([this] { return sel_.codExp; });
    return *codComprob_;
}

void clsDatSolic::FecFirma(const QString& sFecha)
{
    sel_.fecFirma = sFecha.left(2) + QStringLiteral(" de ") + Fechas::NombreMes(sFecha) + QStringLiteral(" de ")
        + sFecha.right(4);
}

// --- State -------------------------------------------------------------------------------

void clsDatSolic::EstApp(int e)
{
    Debug_::MuestraTraza(QStringLiteral("Cambio de EstApp: "), e, sel_.tipOper);
    sel_.estApp = e;
    // Emitted even when e equals the previous state.
    emit EstadoCambiado(e);
}

void clsDatSolic::TipOper(int e)
{
    Debug_::MuestraTraza(QStringLiteral("Cambio de TipOper:"), sel_.estApp, e);
    sel_.tipOper = e;
    emit OperacionCambiada(e);
    // altaGuardada is cleared after the signal, so handlers of OperacionCambiada still see the
    // previous value.
    if (e == OPER_ALTA)
        sel_.altaGuardada = false;
}

// --- Changes and validation ----------------------------------------------------------------

bool clsDatSolic::HayControlCambiado() { return CED::HayControlCambiado(); }

bool clsDatSolic::Cambiado()
{
    // Nothing opened read-only is ever saved, so it never counts as changed.
    if (sel_.estApp == EST_INI || sel_.modoEdicion == MODO_SOLO_LECTURA)
        return false;
    // A new record never saved counts as changed without asking the controls: with OPER_ALTA and
    // altaGuardada false, ctl stays true; once AltaGuardada is set, only the controls or
    // hayCambiosNoCED decide.
    bool ctl = true;
    if (sel_.tipOper != OPER_ALTA || sel_.altaGuardada)
        ctl = HayControlCambiado();
    return ctl || sel_.hayCambiosNoCED;
}

bool clsDatSolic::DatEntOK() { return PasosNivelSesion::DatosEntOK(*this); }
bool clsDatSolic::DatExpOK() { return PasosNivelSesion::DatosExpOK(); }
bool clsDatSolic::DatProgrOK() { return PasosNivelSesion::DatosProgrOK(*this); }
bool clsDatSolic::DatProyOK() { return PasosNivelSesion::DatosProyOK(); }

void clsDatSolic::Init()
{
    // The remembered "Nuevo expediente" selection is forgotten first, so a later CancelaNuevoExp
    // falls back to Init; the windows are asked to close before the lock is released and the state
    // goes to EST_INI.
    previo_.reset();
    emit CierreVentanasPedido();
    Desbloquear();
    EstApp(EST_INI);
    PonTitulo(AmbConv::TxtAmb(QString()));
    emit TerminologiaPedida();
}

void clsDatSolic::PonTitulo(const clsTxtAmb& oTxt)
{
    emit TituloCambiado(oTxt);
}

// --- Look-ups ----------------------------------------------------------------------------

QString clsDatSolic::NuevoCodExp() { return ConsultasNivel::NuevoCodExp(sel_); }
bool clsDatSolic::HayDatEnt() { return ConsultasNivel::HayDatEnt(); }
bool clsDatSolic::HayDatExp() { return ConsultasNivel::HayDatExp(); }
bool clsDatSolic::ExisteExp() { return ConsultasNivel::ExisteExp(sel_); }
bool clsDatSolic::ExisteExpAnt() { return ConsultasNivel::ExisteExpAnt(sel_); }
QString clsDatSolic::NumAniosEjecExpAnt() { return ConsultasNivel::NumAniosEjecExpAnt(sel_); }
QString clsDatSolic::NuevoCodProgr() { return ConsultasNivel::NuevoCodProgr(sel_); }
QString clsDatSolic::NuevoCodProy() { return ConsultasNivel::NuevoCodProy(sel_); }
bool clsDatSolic::HayDatProgr() { return ConsultasNivel::HayDatProgr(sel_); }
bool clsDatSolic::HayDatProy() { return ConsultasNivel::HayDatProy(sel_); }
bool clsDatSolic::ColectOK(const QString& sCodExp) { return ConsultasNivel::ColectOK(sCodExp); }
bool clsDatSolic::TipProgrOK(const QString& sCodExp) { return ConsultasNivel::TipProgrOK(sCodExp); }

// --- Moving and renumbering ------------------------------------------------------------------

int clsDatSolic::ReconstrProgr(const QString& sCodExp, const QString& sCodProgr)
{
    return Consolidacion::ReconstrProgr(sCodExp, sCodProgr);
}
bool clsDatSolic::PuedeReasignarProy() { return Reasignacion::PuedeReasignarProy(*this); }
int clsDatSolic::ReasignProy(const QString& sNuevoCodProgr) { return Reasignacion::ReasignProy(*this, sNuevoCodProgr); }
int clsDatSolic::RenumProgrProy() { return Reasignacion::RenumProgrProy(); }
QString clsDatSolic::MsjRenumConBloqueos() { return Reasignacion::MsjRenumConBloqueos(); }
QStringList clsDatSolic::TablasProgr() { return Reasignacion::TablasProgr(); }
QStringList clsDatSolic::TablasProy() { return Reasignacion::TablasProy(); }
