// Dossier look-ups of the application context and the reuse of an earlier year's dossier.
#include "context/clsDatSolic.h"

#include "binding/AmbConvTexto.h"
#include "context/AperturaNivel.h"
#include "data/AccesoBD.h"
#include "data/CopiasSeguridad.h"
#include "data/ErroresBD.h"
#include "data/TransaccionBD.h"
#include "data/clsConexion.h"
#include "data/clsCursor.h"
#include "util/CodigoExp.h"
#include "util/Errores.h"
#include "util/Mensajes.h"

using AccesoBD::EjecutaSQL;
using AccesoBD::HayFilas;
using AccesoBD::ValorSQL;

// With APROV_TODO every dossier table is copied; any other value gives the shorter list, which has
// no programme or project tables.
QStringList clsDatSolic::TablasCopiaExp(int eAprov)
{
    if (eAprov == APROV_TODO)
        return {QStringLiteral("ACTIVCCAA"),      QStringLiteral("ACTIVPROGR"),        QStringLiteral("ACTIVPROGR_PA"),
                QStringLiteral("ACTIVPROY"),      QStringLiteral("ACTIVPROY_PA"),      QStringLiteral("CONFEDFED"),
                QStringLiteral("DISTRIB"),        QStringLiteral("DISTRIB_PA"),        QStringLiteral("EVALUA"),
                QStringLiteral("EXP"),            QStringLiteral("FEDINTEGR"),         QStringLiteral("INM"),
                QStringLiteral("INV"),            QStringLiteral("LOCALIZ"),           QStringLiteral("NUMSOC"),
                QStringLiteral("NUMVOL"),         QStringLiteral("OBJ"),               QStringLiteral("OTRASFNT"),
                QStringLiteral("PERL"),           QStringLiteral("PERLVOL"),           QStringLiteral("PRESUP"),
                QStringLiteral("PRESUPPROY"),     QStringLiteral("PREVINV"),           QStringLiteral("PROFALPROGR"),
                QStringLiteral("PROFALPROGR_PA"), QStringLiteral("PROFALPROY"),        QStringLiteral("PROFALPROY_PA"),
                QStringLiteral("PROGR"),          QStringLiteral("BENEFPROGR_PA"),     QStringLiteral("PROGRCOLECTANT"),
                QStringLiteral("PROY"),           QStringLiteral("BENEFPROY_PA"),      QStringLiteral("SUBVANTPROGRKOVA"),
                QStringLiteral("SUBVANTPROGROTRAS"), QStringLiteral("SUBVANTPROY"),    QStringLiteral("SUBVRECIB"),
                QStringLiteral("VOLPROGR"),       QStringLiteral("VOLPROY"),           QStringLiteral("VOLPROGR_PA"),
                QStringLiteral("VOLPROY_PA")};
    return {QStringLiteral("ACTIVCCAA"), QStringLiteral("CONFEDFED"), QStringLiteral("EVALUA"),
            QStringLiteral("EXP"),       QStringLiteral("FEDINTEGR"), QStringLiteral("INM"),
            QStringLiteral("INV"),       QStringLiteral("NUMSOC"),    QStringLiteral("NUMVOL"),
            QStringLiteral("OBJ"),       QStringLiteral("OTRASFNT"),  QStringLiteral("PERL"),
            QStringLiteral("PERLVOL"),   QStringLiteral("PREVINV"),   QStringLiteral("SUBVRECIB")};
}

QString clsDatSolic::NuevoCodExp()
{
    // The code is built from the installed call's code, the entity's NIF and the BOE date, each
    // read from CONV on every call.
    return CodigoExp(ValorSQL(QStringLiteral("SELECT CODCONV FROM CONV")).aTexto(), nifEnt_,
                     ValorSQL(QStringLiteral("SELECT FECBOE FROM CONV")).aTexto())
        .Texto();
}

// True when the table has at least one row.
bool clsDatSolic::HayDatEnt() { return HayFilas(QStringLiteral("SELECT * FROM ENT")); }
bool clsDatSolic::HayDatExp() { return HayFilas(QStringLiteral("SELECT * FROM EXP")); }

bool clsDatSolic::ExisteExp()
{
    const QString codConv = ValorSQL(QStringLiteral("SELECT CODCONV FROM CONV")).aTexto();
    const QString fecBOE = ValorSQL(QStringLiteral("SELECT FECBOE FROM CONV")).aTexto();
    const Variante cod = ValorSQL(QStringLiteral("SELECT codexp FROM exp WHERE nifent=? AND codconv=? AND fecboeconv=?"),
                                  {nifEnt_, codConv, fecBOE});
    // If this entity has no dossier for the installed call, the result is false and codExpAct_ is
    // left as it was.
    if (cod.esEmpty())
        return false;
    // Kept for NuevoExpDeEntidad, which reopens this code.
    codExpAct_ = cod.aTexto();
    return true;
}

bool clsDatSolic::ExisteExpAnt()
{
    const QString codConv = ValorSQL(QStringLiteral("SELECT CODCONV FROM CONV")).aTexto();
    // The first four characters of the BOE date are compared as text with the first four
    // characters of each dossier's date.
    const QString anio = ValorSQL(QStringLiteral("SELECT LEFT(fecboe,4) FROM conv")).aTexto();
    clsCursor c;
    c.SQL = QStringLiteral("SELECT codexp, fecboeconv FROM exp WHERE NIFENT=? AND codconv=? AND "
                           "LEFT(fecboeconv,4)<? ORDER BY fecboeconv DESC");
    // Bound in the order of the ? marks: entity, call, year.
    c.Parametros << nifEnt_ << codConv << anio;
    c.Abrir();
    // Only the first row is read, which with descending dates is the most recent earlier dossier.
    const bool hay = !c.EOF_();
    if (hay) {
        codExpAnt_ = c.Campo(0).aTexto();
        // The year part of that dossier's date, shown by AprovecharExpAnt.
        anioExpAnt_ = c.Campo(1).aTexto().left(4);
    }
    c.Cerrar();
    return hay;
}

QString clsDatSolic::NumAniosEjecExpAnt()
{
    // Returned as text; the caller's toInt turns an empty value into 0.
    return ValorSQL(QStringLiteral("SELECT numaniosejec FROM exp WHERE codexp=?"), {codExpAnt_}).aTexto();
}

namespace {

// What the copy writes over the old dossier's values.
struct DatosConvInst {
    // The installed call's fields, read once per copy and written over the old ones.
    QString codConv, fecBOE, descConv, centDirect;
    // Kept as Variante so that an empty value can be seen and written as 0.
    Variante numAniosEjec;
    int anio = 0;
    int desplazamiento = 0;   // installed call's year - old dossier's year
};

// The value a copied row takes for one column.
Variante ValorCopiado(const clsCmp& cmp, const Variante& v, clsCursor& fila, const DatosConvInst& conv)
{
    // Compared in upper case, so the spelling of the column name does not matter.
    const QString nom = cmp.Nom.toUpper();
    if (nom == QLatin1String("CODEXP"))
        return CodigoExp::Lee(v.aTexto()).ConFecBOE(conv.fecBOE).Texto();
    if (nom == QLatin1String("CODCONV"))
        return conv.codConv;
    if (nom == QLatin1String("ANIOEJEC")) {
        // Each execution year keeps its place in the dossier: a two-year dossier of 2025 and
        // 2026 reused for a 2027 call becomes 2027 and 2028.
        bool ok = false;
        const int anio = v.aTexto().trimmed().toInt(&ok);
        // Only a four-character number is shifted; any other value becomes the installed call's
        // year. With a shift of 2, each stored year moves two years forward.
        if (ok && v.aTexto().trimmed().size() == 4)
            return QString::number(anio + conv.desplazamiento);
        return QString::number(conv.anio);
    }
    if (nom == QLatin1String("FECBOECONV"))
        return conv.fecBOE;
    if (nom == QLatin1String("DESCCONV"))
        return conv.descConv;
    if (nom == QLatin1String("NUMANIOSEJEC"))
        return conv.numAniosEjec.esEmpty() ? Variante(qint32(0)) : conv.numAniosEjec;
    if (nom == QLatin1String("CENTDIRECTCONV"))
        return conv.centDirect;
    if (nom == QLatin1String("CODCOLECT")) {
        // A group code that the installed call does not define is written empty.
        const bool existe = HayFilas(QStringLiteral("SELECT * FROM colect WHERE codconv=? AND codcolect=?"),
                                     {conv.codConv, v.aTexto()});
        return existe ? Variante(v.aTexto()) : Variante(QString());
    }
    if (nom == QLatin1String("CODTIPPROGR")) {
        // The type is checked against the row's own old CODCOLECT value, read from the cursor, not
        // the value mapped for the new row.
        const bool existe = HayFilas(QStringLiteral("SELECT * FROM tipprogr WHERE codconv=? AND codcolect=? AND codtipprogr=?"),
                                     {conv.codConv, fila.Campo("CODCOLECT").aTexto(), v.aTexto()});
        return existe ? Variante(v.aTexto()) : Variante(QString());
    }
    // The remaining columns follow their type: booleans are converted, empty text becomes "", an
    // empty non-text value becomes 0, and anything else is copied as it is.
    if (cmp.EsBoolean)
        return Variante(v.aBooleano());
    if (cmp.EsTxt)
        return v.esNulo() || v.esEmpty() ? Variante(QString()) : Variante(v.aTexto());
    if (v.esNulo() || v.esEmpty())
        return Variante(qint32(0));
    return v;
}

} // namespace

int clsDatSolic::CopiaExpAnt(int eAprov)
{
    // Every table of the dossier is written: a copy of the database comes first.
    CopiasSeguridad::CopiaSeguridad();
    // The body returns 0 only after a commit; Protege is also given 1.
    return ErroresBD::Protege([&]() -> int {
        DatosConvInst conv;
        conv.codConv = ValorSQL(QStringLiteral("SELECT codconv FROM conv")).aTexto();
        conv.fecBOE = ValorSQL(QStringLiteral("SELECT fecboe FROM conv")).aTexto();
        conv.descConv = ValorSQL(QStringLiteral("SELECT descconv FROM conv")).aTexto();
        conv.numAniosEjec = ValorSQL(QStringLiteral("SELECT numaniosejec FROM conv"));
        conv.centDirect = ValorSQL(QStringLiteral("SELECT centdirectconv FROM conv")).aTexto();
        conv.anio = ValorSQL(QStringLiteral("SELECT LEFT(fecboe,4) FROM conv")).aTexto().toInt();
        // The old dossier's year is taken from its own BOE date, which is the source for the
        // shift.
        const QString anioAnt = ValorSQL(QStringLiteral("SELECT LEFT(fecboeconv,4) FROM exp WHERE codexp=?"), {codExpAnt_}).aTexto();
        bool okAnio = false;
        const int anioExp = anioAnt.toInt(&okAnio);
        // Example: a call year two above the old year gives a shift of 2. If the old year is not a
        // number, the shift is 0 and four-digit years are copied unchanged.
        conv.desplazamiento = okAnio ? conv.anio - anioExp : 0;

        // The table descriptions give the column list for each INSERT.
        Diccionario<clsTbl> tablas = gConexion->Tablas();
        emit AvisoPedido(QStringLiteral("Generando nuevo expediente..."));
        // Every insert of the copy belongs to this one transaction, and it is confirmed only at
        // the end.
        TransaccionBD trans(*gConexion);
        bool ok = true;
        {
            for (const QString& t : TablasCopiaExp(eAprov)) {
                const clsTbl* tbl = tablas.busca(t);
                if (!tbl)
                    Errores::InformaError({QStringLiteral("[clsDatSolic.CopiaExpAnt]"), QStringLiteral("No existe la tabla ") + t});
                // Names and ? marks are built in the column order that the value loop below uses
                // as well.
                QStringList nombres, marcas;
                for (const auto& [nom, cmp] : tbl->Campos) {
                    nombres << cmp.Nom;
                    marcas << QStringLiteral("?");
                }
                const QString ins = QStringLiteral("INSERT INTO ") + t + QStringLiteral("( ") + nombres.join(QStringLiteral(", "))
                                  + QStringLiteral(") VALUES( ") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")");
                clsCursor c;
                // Only the old dossier's rows are read.
                c.SQL = QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" WHERE codexp=?");
                c.Parametros << codExpAnt_;
                c.Abrir();
                // Stops at the first failed insert, and the outer loop then breaks too.
                while (ok && !c.EOF_()) {
                    ListaVariantes valores;
                    for (const auto& [nom, cmp] : tbl->Campos)
                        valores << ValorCopiado(cmp, c.Campo(cmp.Nom), c, conv);
                    // A result of 0 from EjecutaSQL counts as success.
                    ok = EjecutaSQL(ins, valores) == 0;
                    c.MoverSiguiente();
                }
                c.Cerrar();
                if (!ok)
                    break;
            }
        }
        // After a failure it returns 1 without calling Confirma.
        if (!ok)
            return 1;
        // A failed commit also gives 1.
        return trans.Confirma() ? 0 : 1;
    }, 1);
}

// --- Opening and creating dossiers ----------------------------------------------------------

using AmbConv::MsgBoxAmb;
using AmbConv::TxtAmb;

bool clsDatSolic::AbrirExpExistente()
{
    // The message joins the call's code, the installed year and nomEnt_.
    const QString txt = QStringLiteral("Ya existe un expediente para la convocatoria ") + CodConv() + QStringLiteral(" del año ")
        + QString::number(Anio()) + QStringLiteral("\r\nde la entidad ") + nomEnt_ + QStringLiteral(".\r\n\r\n")
        + QStringLiteral("¿Desea abrirlo para seguir trabajando con él?");
    // True only on Yes.
    return MsgBoxAmb(TxtAmb(txt), Mensajes::YesNo | Mensajes::Question) == Mensajes::Yes;
}

bool clsDatSolic::AprovecharExpAnt()
{
    // Shows anioExpAnt_, the year that ExisteExpAnt stored.
    const QString txt = QStringLiteral("Ya existe un expediente para la convocatoria ") + CodConv() + QStringLiteral(" del año ")
        + anioExpAnt_ + QStringLiteral(" de la entidad ") + nomEnt_ + QStringLiteral(".\r\n\r\n")
        + QStringLiteral("¿Desea aprovechar sus datos para el nuevo expediente?");
    return MsgBoxAmb(TxtAmb(txt), Mensajes::YesNo | Mensajes::Question) == Mensajes::Yes;
}

bool clsDatSolic::EditExp(const QString& sCodExp, int eTipOper)
{
    // The saved selection is dropped, so a later cancel goes to Init.
    previo_.reset();
    pedidaFirma_ = false;
    CodProgr(QString());
    CodProy(QString());
    codExp_ = sCodExp;
    EstApp(EST_EXP);
    TipOper(eTipOper);

    // The check and the lock are one step: of two machines opening the dossier at the same
    // moment only one gets it editable.
    if (!AperturaNivel::BloqueaOSoloLectura(*this, QStringLiteral("Este expediente está bloqueado"))) {
        // Locked elsewhere: the dossier loads read-only and the caller gets false.
        emit NivelExpPedido(QStringLiteral("Cargando expediente"), MODO_SOLO_LECTURA);
        return false;
    }
    emit NivelExpPedido(QStringLiteral("Cargando expediente..."), MODO_EDITABLE);
    return true;
}

void clsDatSolic::IniciaNuevoExp()
{
    // Each field of the selection is copied so that CancelaNuevoExp can restore it one field at a
    // time.
    auto p = std::make_unique<EstadoPrevio>();
    p->nifEnt = nifEnt_;
    p->nomEnt = nomEnt_;
    p->codExp = codExp_;
    p->codProgr = codProgr_;
    p->nomProgr = nomProgr_;
    p->codProy = codProy_;
    p->nomProy = nomProy_;
    p->estApp = estApp_;
    p->tipOper = tipOper_;
    p->estPA = estPA_;
    p->altaGuardada = altaGuardada_;
    p->pedidaFirma = pedidaFirma_;
    // The state changes only after the copy, so the saved state is the one from before the new
    // dossier.
    EstApp(EST_EXP);
    TipOper(OPER_ALTA);
    previo_ = std::move(p);
}

bool clsDatSolic::NuevoExpDeEntidad(const QString& sNIF)
{
    // The entity is set before ExisteExp and ExisteExpAnt, which query by nifEnt_.
    NIFEnt(sNIF);
    if (ExisteExp()) {
        if (!AbrirExpExistente())
            return false;
        // codExpAct_ was filled in by ExisteExp just before.
        EditExp(codExpAct_, OPER_MODIF);
        return true;
    }
    if (ExisteExpAnt() && AprovecharExpAnt()) {
        int eAprov = APROV_TODO;
        // If the earlier dossier has more execution years than the call, only the shorter table
        // list is copied.
        if (NumAniosEjecExpAnt().toInt() > NumAniosEjec()) {
            MsgBoxAmb(TxtAmb(QStringLiteral("Únicamente se pueden aprovechar los anexos I y II debido a que los años de ")
                             + QStringLiteral("\r\n ejecución del expediente a aprovechar son mayores a los años de ejecución de la ")
                             + QStringLiteral("\r\nconvocatoria actual.")),
                      Mensajes::Exclamation);
            eAprov = APROV_ANEXOS_I_II;
        }
        if (CopiaExpAnt(eAprov) != 0)
            return false;
        // Matches the CODEXP value that ValorCopiado wrote into every copied row.
        const QString nuevo
            = CodigoExp::Lee(codExpAnt_).ConFecBOE(ValorSQL(QStringLiteral("SELECT FECBOE FROM CONV")).aTexto()).Texto();
        EditExp(nuevo, OPER_COPIA_EXP_ANT);
        return true;
    }
    EditExp(NuevoCodExp(), OPER_ALTA);
    return true;
}

void clsDatSolic::CancelaNuevoExp()
{
    // With nothing saved, Init resets the context.
    if (!previo_) {
        Init();
        return;
    }
    // Moving the saved state out empties previo_, so the restore happens only once.
    const std::unique_ptr<EstadoPrevio> p = std::move(previo_);
    nifEnt_ = p->nifEnt;
    nomEnt_ = p->nomEnt;
    codExp_ = p->codExp;
    codProgr_ = p->codProgr;
    nomProgr_ = p->nomProgr;
    codProy_ = p->codProy;
    nomProy_ = p->nomProy;
    estPA_ = p->estPA;
    pedidaFirma_ = p->pedidaFirma;
    // EstApp and TipOper are called rather than written directly, like the other state changes in
    // these files.
    EstApp(p->estApp);
    TipOper(p->tipOper);
    altaGuardada_ = p->altaGuardada;
    // The windows still open keep their edit mode: a read-only element keeps its commands off.
    if (modoEdicion_ == MODO_SOLO_LECTURA)
        emit ModoEdicionRepuesto(modoEdicion_);
}
