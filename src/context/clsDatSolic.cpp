#include "context/clsDatSolic.h"

#include "binding/AmbConvTexto.h"
#include "binding/CED.h"
#include "binding/CEDFormularios.h"
#include "data/AccesoBD.h"
#include "data/Registry.h"
#include "data/clsQuery.h"
#include "interchange/XML.h"
#include "interchange/clsCodComprobSolic.h"
#include "util/CodigoExp.h"
#include "util/Debug_.h"
#include "util/Errores.h"
#include "util/Fechas.h"
#include "util/Mensajes.h"

using AccesoBD::HayFilas;
using AccesoBD::ValorSQL;

// The session state for the layers below (the catalogue's "$" variables, the state, the call).
struct clsDatSolic::FuenteCED : public CED::FuenteVariables {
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
    static std::unique_ptr<clsDatSolic> p;
    return p;
}

// The states whose element is locked: an entity, a dossier, a programme, a project.
bool enNivel(int estApp) { return estApp >= EST_ENT && estApp <= EST_PROY; }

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
    d.disconnect();
    d.restablece();
}

clsDatSolic::clsDatSolic()
{
    AmbConv::InstalaEnInformeErrores();
    // Files written carry the current dossier's verification code.
    XML::FijaFuenteCodComprob([this] { return codExp_.isEmpty() ? QString() : CodComprob().Valor(); });
    fuenteCED_ = std::make_unique<FuenteCED>(*this);
    CED::FijaFuenteVariables(fuenteCED_.get());
    instalaPasosExp();
    instalaPasosProgrProy();
}

clsDatSolic::~clsDatSolic()
{
    XML::FijaFuenteCodComprob(nullptr);
    CED::FijaFuenteVariables(nullptr);
}

void clsDatSolic::restablece()
{
    ganchos_ = GanchosContexto();
    nifEnt_.clear(); nomEnt_.clear(); codExp_.clear(); codProgr_.clear(); nomProgr_.clear();
    codProy_.clear(); nomProy_.clear();
    estApp_ = EST_INI;
    tipOper_ = OPER_ALTA;
    estPA_ = 0;
    opcMnuHerr_ = 0;
    hayCambiosNoCED_ = false;
    altaGuardada_ = false;
    codExpBloq_.clear(); codProgrBloq_.clear(); codProyBloq_.clear();
    codExpAnt_.clear(); anioExpAnt_.clear(); codExpAct_.clear();
    tipoImpreso_ = 0;
    pedidaFirma_ = false;
    nomFirma_.clear(); locFirma_.clear(); fecFirma_.clear();
    modoEdicion_ = MODO_EDITABLE;
    altaPendiente_ = AltaPendiente();
    codConv_.clear();
    ultNumAniosEjec_ = 0;
    previo_.reset();
    // Made again on first use, for the database then open.
    codComprob_.reset();
}

// --- Selection ---------------------------------------------------------------------------

void clsDatSolic::NIFEnt(const QString& s)
{
    nifEnt_ = s;
    nomEnt_ = ValorSQL(QStringLiteral("SELECT NOM FROM ENT WHERE NIF=?"), {s}).aTexto();
    emit SeleccionCambiada();
}

void clsDatSolic::CodExp(const QString& s)
{
    codExp_ = s;
    emit SeleccionCambiada();
}

void clsDatSolic::CodProgr(const QString& s)
{
    codProgr_ = s;
    nomProgr_ = ValorSQL(QStringLiteral("SELECT NOMPROGR FROM PROGR WHERE CODEXP=? AND CODPROGR=?"), {codExp_, s}).aTexto();
    emit SeleccionCambiada();
}

void clsDatSolic::CodProy(const QString& s)
{
    codProy_ = s;
    nomProy_ = ValorSQL(QStringLiteral("SELECT NOMPROY FROM PROY WHERE CODEXP=? AND CODPROGR=? AND CODPROY=?"),
                        {codExp_, codProgr_, s})
                   .aTexto();
    emit SeleccionCambiada();
}

clsCodComprobSolic& clsDatSolic::CodComprob()
{
    if (!codComprob_)
        codComprob_ = std::make_unique<clsCodComprobSolic>([this] { return codExp_; });
    return *codComprob_;
}

void clsDatSolic::FecFirma(const QString& sFecha)
{
    fecFirma_ = sFecha.left(2) + QStringLiteral(" de ") + Fechas::NombreMes(sFecha) + QStringLiteral(" de ")
        + sFecha.right(4);
}

// --- State -------------------------------------------------------------------------------

void clsDatSolic::EstApp(int e)
{
    Debug_::MuestraTraza(QStringLiteral("Cambio de EstApp: "), e, tipOper_);
    estApp_ = e;
    emit EstadoCambiado(e);
}

void clsDatSolic::TipOper(int e)
{
    Debug_::MuestraTraza(QStringLiteral("Cambio de TipOper:"), estApp_, e);
    tipOper_ = e;
    emit OperacionCambiada(e);
    if (e == OPER_ALTA)
        altaGuardada_ = false;
}

// --- Call data ---------------------------------------------------------------------------

QString clsDatSolic::CodConv()
{
    if (estApp_ == EST_INI || (estApp_ == EST_EXP && tipOper_ == OPER_ALTA))
        codConv_ = ValorSQL(QStringLiteral("SELECT CODCONV FROM CONV")).aTexto();
    else if (estApp_ == EST_EXP && (tipOper_ == OPER_MODIF || tipOper_ == OPER_COPIA_EXP_ANT))
        codConv_ = CodigoExp::Lee(codExp_).CodConv();
    return codConv_;
}

void clsDatSolic::casoNoPrevisto(const QString& sPropiedad)
{
    AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("clsDatSolic.") + sPropiedad + QStringLiteral(": caso no previsto")),
                       Mensajes::Critical);
    if (Errores::ganchos().finAplicacion)
        Errores::ganchos().finAplicacion();
    Errores::TerminaProceso(1);
}

QString clsDatSolic::FecBOEConv()
{
    Variante v;
    switch (estApp_) {
    case EST_INI:
    case EST_ENT:
        v = ValorSQL(QStringLiteral("SELECT FECBOE FROM CONV"));
        break;
    case EST_EXP:
        if (tipOper_ != OPER_MODIF)
            v = ValorSQL(QStringLiteral("SELECT FECBOE FROM CONV"));
        else
            v = ValorSQL(QStringLiteral("SELECT FECBOECONV FROM EXP WHERE CODEXP=?"), {codExp_});
        break;
    case EST_PROGR:
    case EST_PROY:
        v = ValorSQL(QStringLiteral("SELECT FECBOECONV FROM EXP WHERE CODEXP=?"), {codExp_});
        break;
    default:
        casoNoPrevisto(QStringLiteral("FecBOEConv"));
    }
    const QString s = v.aTexto();
    if (s.isEmpty())
        Errores::InformaError({QStringLiteral("[clsDatSolic.FecBOEConv]"),
                               QStringLiteral("Dato no válido: la fecha de BOE no puede estar vacía")});
    return Fechas::AMD2DMA(s);
}

int clsDatSolic::Anio() { return FecBOEConv().right(4).toInt(); }

QString clsDatSolic::AnioConvInst() { return ValorSQL(QStringLiteral("SELECT LEFT(fecboe,4) FROM conv")).aTexto(); }

int clsDatSolic::NumAniosEjec()
{
    // A programme or a project, new or not, belongs to a saved dossier: its years are the
    // dossier's, which may come from an earlier installed call than the one installed now.
    const bool delExp = tipOper_ == OPER_MODIF || estApp_ == EST_PROGR || estApp_ == EST_PROY;
    const Variante v = delExp ? ValorSQL(QStringLiteral("SELECT numaniosejec FROM exp WHERE codexp=?"), {codExp_})
                              : ValorSQL(QStringLiteral("SELECT numaniosejec FROM conv"));
    const bool falta = v.esEmpty() || v.esNulo() || (v.esTexto() && v.texto().trimmed().isEmpty());
    const int n = falta ? 0 : v.aLargo();
    if (n != 0) {
        ultNumAniosEjec_ = n;
        return n;
    }
    if (ultNumAniosEjec_ != 0)
        return ultNumAniosEjec_;
    Errores::InformaError({QStringLiteral("[clsDatSolic.NumAniosEjec]"),
                           falta ? QStringLiteral("Dato no válido: el número de años de ejecución no puede ser Null")
                                 : QStringLiteral("Dato no válido: el número de años de ejecución no puede ser 0")});
}

QString clsDatSolic::DescConv()
{
    return ValorSQL(QStringLiteral("SELECT descconv FROM descconv WHERE codconv=?"), {CodConv()}).aTexto();
}

QString clsDatSolic::NomUnidad()
{
    return ValorSQL(QStringLiteral("SELECT NOMUNIDAD FROM DESCCONV WHERE CODCONV=?"), {CodConv()}).aTexto();
}

QString clsDatSolic::DescLargaConv()
{
    if (tipOper_ == OPER_ALTA)
        return ValorSQL(QStringLiteral("SELECT descconv FROM conv")).aTexto();
    return ValorSQL(QStringLiteral("SELECT descconv FROM exp WHERE CODEXP=?"), {codExp_}).aTexto();
}

QString clsDatSolic::CentDirectConv()
{
    if (tipOper_ == OPER_ALTA)
        return ValorSQL(QStringLiteral("SELECT CENTDIRECTCONV FROM CONV")).aTexto();
    return ValorSQL(QStringLiteral("SELECT CENTDIRECTCONV FROM EXP WHERE CODEXP=?"), {codExp_}).aTexto();
}

// --- Changes and validation ----------------------------------------------------------------

bool clsDatSolic::HayControlCambiado() { return CED::HayControlCambiado(); }

bool clsDatSolic::Cambiado()
{
    // Nothing opened read-only is ever saved, so it never counts as changed.
    if (estApp_ == EST_INI || modoEdicion_ == MODO_SOLO_LECTURA)
        return false;
    bool ctl = true;
    if (tipOper_ != OPER_ALTA || altaGuardada_)
        ctl = HayControlCambiado();
    return ctl || hayCambiosNoCED_;
}

bool clsDatSolic::DatOK()
{
    const std::function<bool()>* f = nullptr;
    switch (estApp_) {
    case EST_ENT:
        if (!ganchos_.datEntOK)
            return DatEntOK();
        f = &ganchos_.datEntOK;
        break;
    case EST_EXP:
        if (!ganchos_.datExpOK)
            return DatExpOK();
        f = &ganchos_.datExpOK;
        break;
    case EST_PROGR:
        if (!ganchos_.datProgrOK)
            return DatProgrOK();
        f = &ganchos_.datProgrOK;
        break;
    case EST_PROY:
        if (!ganchos_.datProyOK)
            return DatProyOK();
        f = &ganchos_.datProyOK;
        break;
    default: return false;
    }
    return *f ? (*f)() : true;
}

void clsDatSolic::Init()
{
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

// --- Locks -------------------------------------------------------------------------------

QString clsDatSolic::NomMaquina()
{
    QString s = Registry::LeeValorReg(Registry::HKEY_LOCAL_MACHINE,
                                      QStringLiteral("System\\CurrentControlSet\\Control\\ComputerName\\ComputerName"),
                                      QStringLiteral("ComputerName"))
                    .aTexto();
    s.remove(QChar(0));
    if (s.trimmed().isEmpty())
        s = qEnvironmentVariable("COMPUTERNAME");
    return s;
}

namespace {
// The key of the current element's lock row: a dossier (code, "", ""), a programme
// (dossier, programme, ""), a project (dossier, programme, project), an entity (tax
// identifier, "ENT", ""): programme codes are digits, so an entity's row never matches a
// dossier's element.
ListaVariantes claveNivel(int estApp, const QString& nif, const QString& exp, const QString& progr, const QString& proy)
{
    if (estApp == EST_ENT)
        return {nif, QStringLiteral("ENT"), QString()};
    return {exp, estApp >= EST_PROGR ? progr : QString(), estApp >= EST_PROY ? proy : QString()};
}
} // namespace

bool clsDatSolic::Bloqueado()
{
    if (!enNivel(estApp_))
        return false;
    ListaVariantes p = claveNivel(estApp_, nifEnt_, codExp_, codProgr_, codProy_);
    p << NomMaquina();
    return HayFilas(QStringLiteral("SELECT * FROM BLOQUEOS WHERE CODEXP=? AND CODPROGR=? AND CODPROY=? AND NOMMAQUINA<>?"), p);
}

bool clsDatSolic::Bloquear()
{
    if (!enNivel(estApp_))
        return true;
    const ListaVariantes clave = claveNivel(estApp_, nifEnt_, codExp_, codProgr_, codProy_);
    const QString nom = NomMaquina();

    // Check and insert in one statement: the engine runs it inside one write transaction, so
    // of two machines opening the element at the same moment only one inserts its row.
    clsQuery q;
    // (The dialect wants a FROM: a count always gives exactly one row to select from.)
    q.SQL = QStringLiteral("INSERT INTO BLOQUEOS (CODEXP, CODPROGR, CODPROY, NOMMAQUINA) SELECT ?, ?, ?, ? "
                           "FROM (SELECT COUNT(*) AS N FROM BLOQUEOS) AS UNA "
                           "WHERE NOT EXISTS (SELECT * FROM BLOQUEOS WHERE CODEXP=? AND CODPROGR=? AND CODPROY=?)");
    q.Parametros = clave;
    q.Parametros << nom;
    q.Parametros << clave;
    q.Ejecutar();
    const bool insertada = q.NumFilAfect() > 0;
    q.Cerrar();
    // No row inserted: the element already has a row, another machine's or this one's.
    if (!insertada && Bloqueado())
        return false;

    const bool mismaClave = codExpBloq_ == clave[0].texto() && codProgrBloq_ == clave[1].texto()
        && codProyBloq_ == clave[2].texto();
    if (!mismaClave)
        Desbloquear();
    codExpBloq_ = clave[0].texto();
    codProgrBloq_ = clave[1].texto();
    codProyBloq_ = clave[2].texto();
    return true;
}

void clsDatSolic::Desbloquear()
{
    if (estApp_ < EST_ENT || estApp_ > EST_PROY)
        return;
    AccesoBD::EjecutaSQL(QStringLiteral("DELETE FROM BLOQUEOS WHERE CODEXP=? AND CODPROGR=? AND CODPROY=? AND NOMMAQUINA=?"),
                         {codExpBloq_, codProgrBloq_, codProyBloq_, NomMaquina()});
}

QString clsDatSolic::MaquinaBloq()
{
    return ValorSQL(QStringLiteral("SELECT NOMMAQUINA FROM BLOQUEOS WHERE CODEXP=? AND CODPROGR=? AND CODPROY=?"),
                    claveNivel(estApp_, nifEnt_, codExp_, codProgr_, codProy_))
        .aTexto();
}

bool clsDatSolic::HayAlguien()
{
    return ValorSQL(QStringLiteral("SELECT COUNT(*) FROM BLOQUEOS")).aLargo() > 0;
}

void clsDatSolic::EliminaBloqueosMaquina()
{
    AccesoBD::EjecutaSQL(QStringLiteral("DELETE FROM BLOQUEOS WHERE NOMMAQUINA=? "), {NomMaquina()});
}
