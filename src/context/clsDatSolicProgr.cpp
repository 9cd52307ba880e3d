// Programmes and projects: their codes, creation, opening, validation, and their own steps of
// the common save and delete sequences.
#include "context/clsDatSolic.h"

#include "binding/CED.h"
#include "binding/CEDFormularios.h"
#include "context/Consolidacion.h"
#include "binding/AmbConvTexto.h"
#include "context/AperturaNivel.h"
#include "context/VentanaNivel.h"
#include "data/AccesoBD.h"
#include "data/clsCursor.h"
#include "util/Mensajes.h"

#include <cmath>

using AccesoBD::EjecutaSQL;
using AccesoBD::HayFilas;
using AccesoBD::ValorSQL;
using AmbConv::MsgBoxAmb;
using AmbConv::TxtAmb;

namespace {

const QString CRLF = QStringLiteral("\r\n");

void Informa(const QString& sTxt) { MsgBoxAmb(TxtAmb(sTxt), Mensajes::Information); }

// The largest numeric value among the first column of the statement's rows (0 when none);
// codes are compared as numbers, so "1000" follows "999".
int MayorCodigo(const QString& sSQL, const ListaVariantes& aParams)
{
    int mayor = 0;
    clsCursor c;
    c.SQL = sSQL;
    c.Parametros = aParams;
    c.Abrir();
    while (!c.EOF_()) {
        bool ok = false;
        // Each first-column value is trimmed and then read as an integer, and values that do not
        // parse are skipped. For example, rows "007", " 12" and "A3" give 12.
        const int n = c.Campo(0).aTexto().trimmed().toInt(&ok);
        if (ok && n > mayor)
            mayor = n;
        c.MoverSiguiente();
    }
    c.Cerrar();
    return mayor;
}

// Pads to at least three digits: 7 gives "007" and 42 gives "042". rightJustified does not
// truncate by default, so 1000 stays "1000".
QString Codigo(int n) { return QString::number(n).rightJustified(3, QLatin1Char('0')); }

// The machine, other than sMaquina, holding the lock row of exactly that key ("" when none).
QString EquipoCon(const QString& sExp, const QString& sProgr, const QString& sProy, const QString& sMaquina)
{
    // Only a lock row whose three codes equal exactly the given ones counts, so a lock held on a
    // programme does not answer for a lock on its dossier. The caller's own machine is excluded by
    // the NOMMAQUINA test.
    return ValorSQL(QStringLiteral("SELECT NOMMAQUINA FROM BLOQUEOS WHERE CODEXP=? AND CODPROGR=? AND CODPROY=? "
                                   "AND NOMMAQUINA<>?"),
                    {sExp, sProgr, sProy, sMaquina})
        .aTexto();
}

// An amount in whole cents.
qint64 Centimos(double d) { return std::llround(d * 100.0); }

} // namespace

// --- Codes ---------------------------------------------------------------------------------

QString clsDatSolic::NuevoCodProgr()
{
    // The lock rows count too: a code that some machine holds is never given again.
    const int progr = MayorCodigo(QStringLiteral("SELECT CODPROGR FROM PROGR WHERE CODEXP=?"), {codExp_});
    // Codes held in lock rows but not yet saved in PROGR also raise the maximum. For example,
    // PROGR's highest code 003 plus a lock row on 004 gives "005".
    const int bloq = MayorCodigo(QStringLiteral("SELECT CODPROGR FROM BLOQUEOS WHERE CODEXP=?"), {codExp_});
    return Codigo(std::max(progr, bloq) + 1);
}

// Same rule as NuevoCodProgr, but scoped to codExp_ and codProgr_, so project codes are counted
// separately within each programme.
QString clsDatSolic::NuevoCodProy()
{
    const int proy = MayorCodigo(QStringLiteral("SELECT CODPROY FROM PROY WHERE CODEXP=? AND CODPROGR=?"), {codExp_, codProgr_});
    const int bloq
        = MayorCodigo(QStringLiteral("SELECT CODPROY FROM BLOQUEOS WHERE CODEXP=? AND CODPROGR=?"), {codExp_, codProgr_});
    return Codigo(std::max(proy, bloq) + 1);
}

// True when the dossier has at least one saved programme row.
bool clsDatSolic::HayDatProgr() { return HayFilas(QStringLiteral("SELECT * FROM PROGR WHERE CODEXP=?"), {codExp_}); }

bool clsDatSolic::HayDatProy()
{
    return HayFilas(QStringLiteral("SELECT * FROM proy WHERE codexp=? AND codprogr=?"), {codExp_, codProgr_});
}

// True only when no programme of the dossier has a collective code that is null or blank after
// trimming. A dossier with no programmes counts 0 and passes.
bool clsDatSolic::ColectOK(const QString& sCodExp)
{
    return ValorSQL(QStringLiteral("SELECT COUNT(*) FROM progr WHERE codexp=? AND "
                                   "(TRIM(codcolect)='' OR codcolect IS NULL)"),
                    {sCodExp})
               .aLargo()
        == 0;
}

// Same test as ColectOK, applied to the programme type code.
bool clsDatSolic::TipProgrOK(const QString& sCodExp)
{
    return ValorSQL(QStringLiteral("SELECT COUNT(*) FROM progr WHERE codexp=? AND "
                                   "(TRIM(codtipprogr)='' OR codtipprogr IS NULL)"),
                    {sCodExp})
               .aLargo()
        == 0;
}

// --- New programme and project ----------------------------------------------------------------

bool clsDatSolic::PreguntaPlurianual()
{
    // Fewer than two execution years leaves no choice: estPA_ is set to 0 (not multiyear) without
    // asking.
    if (NumAniosEjec() < 2) {
        estPA_ = 0;
        return true;
    }
    const int r = MsgBoxAmb(TxtAmb(QStringLiteral("¿El programa va a ser plurianual?")),
                            Mensajes::YesNoCancel | Mensajes::Information);
    // Cancel returns false and leaves estPA_ unchanged; NuevoProgr also restores its saved value.
    if (r == Mensajes::Cancel)
        return false;
    // Yes stores 1 (multiyear) and No stores 0. DatProgrOK and guardaProgr read this to decide how
    // many years to check and write.
    estPA_ = r == Mensajes::Yes ? 1 : 0;
    return true;
}

bool clsDatSolic::NuevoProgr()
{
    // Relies on the numeric order of the level constants: only levels from EST_EXP through
    // EST_PROY may start a new programme.
    if (estApp_ < EST_EXP || estApp_ > EST_PROY)
        return false;
    // The dossier must already have its own saved row before it can receive a programme.
    if (!HayFilas(QStringLiteral("SELECT codexp FROM exp WHERE codexp=?"), {codExp_})) {
        Informa(QStringLiteral("No se puede ") + QStringLiteral("dar de alta un programa si no se ha guardado antes su expediente"));
        return false;
    }
    // A dossier that this machine may only read gets no new programmes.
    const QString equipo = EquipoCon(codExp_, QString(), QString(), NomMaquina());
    // Any other machine's lock on the dossier itself blocks the new programme, whatever level this
    // machine has open.
    if (!equipo.isEmpty()) {
        Informa(QStringLiteral("No se puede dar de alta un programa porque el expediente está abierto en el equipo ") + equipo
                + QStringLiteral("."));
        return false;
    }
    // Read-only mode blocks here only when the dossier is the open level. From a programme or
    // project, only the lock test above applies.
    if (estApp_ == EST_EXP && modoEdicion_ == MODO_SOLO_LECTURA) {
        Informa(QStringLiteral("No se puede dar de alta un programa porque el expediente se ha abierto sólo para consulta."));
        return false;
    }
    // Kept so that a cancelled question leaves the open element's multiyear state exactly as it
    // was.
    const int estPAAnt = estPA_;
    if (!PreguntaPlurianual()) {
        estPA_ = estPAAnt;
        return false;
    }
    // The project code is cleared before the new programme code is set, and all state is set
    // before the signal, so the windows load a programme with no project. This code is
    // provisional: asignaCodigoAlta draws a fresh one when the element is first saved.
    previo_.reset();
    CodProy(QString());
    CodProgr(NuevoCodProgr());
    EstApp(EST_PROGR);
    TipOper(OPER_ALTA);
    modoEdicion_ = MODO_EDITABLE;
    emit NivelProgrPedido(QStringLiteral("Cargando nuevo programa..."), MODO_EDITABLE);
    return true;
}

bool clsDatSolic::NuevoProy()
{
    // A new project can only be started from the programme or project level.
    if (estApp_ != EST_PROGR && estApp_ != EST_PROY)
        return false;
    if (!HayFilas(QStringLiteral("SELECT codprogr FROM progr WHERE codexp=? AND codprogr=?"), {codExp_, codProgr_})) {
        Informa(QStringLiteral("No se puede ") + QStringLiteral("dar de alta un proyecto si no se ha guardado antes su programa"));
        return false;
    }
    // The project-less lock row is the programme's own lock.
    const QString equipo = EquipoCon(codExp_, codProgr_, QString(), NomMaquina());
    if (!equipo.isEmpty()) {
        Informa(QStringLiteral("No se puede dar de alta un proyecto porque el programa está abierto en el equipo ") + equipo
                + QStringLiteral("."));
        return false;
    }
    // As in NuevoProgr, read-only mode blocks only when the programme itself is the open level.
    if (estApp_ == EST_PROGR && modoEdicion_ == MODO_SOLO_LECTURA) {
        Informa(QStringLiteral("No se puede dar de alta un proyecto porque el programa se ha abierto sólo para consulta."));
        return false;
    }
    // The project code drawn here is provisional too; asignaCodigoAlta replaces it at the first
    // save.
    previo_.reset();
    CodProy(NuevoCodProy());
    EstApp(EST_PROY);
    TipOper(OPER_ALTA);
    modoEdicion_ = MODO_EDITABLE;
    emit NivelProyPedido(QStringLiteral("Cargando nuevo proyecto..."), MODO_EDITABLE);
    return true;
}

// --- Opening ---------------------------------------------------------------------------------

bool clsDatSolic::EditProgr(const QString& sCodProgr)
{
    previo_.reset();
    CodProy(QString());
    CodProgr(sCodProgr);
    EstApp(EST_PROGR);
    TipOper(OPER_MODIF);
    // The multiyear state is read from the stored programme, so validation and save use that
    // programme's years rather than the previous element's.
    estPA_ = Consolidacion::EstPAProgr(codExp_, sCodProgr);

    // The check and the lock are one step (Bloquear).
    if (!AperturaNivel::BloqueaOSoloLectura(*this, QStringLiteral("Este programa está bloqueado"))) {
        // A refused lock still opens the programme, but read-only, and the function returns false.
        emit NivelProgrPedido(QStringLiteral("Cargando programa"), MODO_SOLO_LECTURA);
        return false;
    }
    emit NivelProgrPedido(QStringLiteral("Cargando programa..."), MODO_EDITABLE);
    return true;
}

// codProgr_ is left as it stands, so the project is opened within the current programme. estPA_ is
// not reloaded.
bool clsDatSolic::EditProy(const QString& sCodProy)
{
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

// --- Validation --------------------------------------------------------------------------------

bool clsDatSolic::DatProgrOK()
{
    if (!CED::DatosOK())
        return false;
    const DatosNivel d = DatosVentanas();
    const int anio = Anio();
    // A programme that is not multiyear checks only its first year.
    const int numAnios = estPA_ == 0 ? 1 : NumAniosEjec();
    for (int i = 0; i < numAnios; ++i) {
        // Years with no budget entry in the windows are skipped, not treated as failures.
        const auto p = d.presupuestos.constFind(anio + i);
        if (p == d.presupuestos.cend())
            continue;
        // 9% of the requested total, to the cent, halves to even.
        const double limite = std::nearbyint(p->totKOVA * 9.0) / 100.0;
        // For example, totKOVA 1000.05 times 9 is 9000.45, which nearbyint rounds to 9000, giving
        // a limit of 90.00. Expenses of 90.004 are 9000 cents and pass; 90.01 is 9001 cents and
        // fails.
        if (Centimos(p->totGastIRPFKOVA) > Centimos(limite)) {
            Informa(QStringLiteral("Los gastos de gestión y administración ") + CRLF
                    + QStringLiteral("superan el 9% del total para el año ") + QString::number(anio + i));
            return false;
        }
    }
    return true;
}

bool clsDatSolic::DatProyOK()
{
    if (!CED::DatosOK())
        return false;
    const DatosNivel d = DatosVentanas();
    const double sec6 = d.benefApdo6;
    const double sec551 = d.benefApdo551;
    // Both counts are compared as rounded cents, so floating-point differences below half a unit
    // do not count as a mismatch.
    if (Centimos(sec6) != Centimos(sec551)) {
        MsgBoxAmb(TxtAmb(QStringLiteral("No coinciden los números de beneficiarios") + CRLF
                         + QStringLiteral("de los apartados 5.5.1 y 6.")),
                  Mensajes::Exclamation);
        return false;
    }
    return true;
}

// --- Saving and deleting ------------------------------------------------------------------------

int clsDatSolic::asignaCodigoAlta()
{
    // Any level other than the programme is treated as a project here.
    const bool progr = estApp_ == EST_PROGR;
    // The parent may have been deleted by another machine since the element was begun.
    if (progr && !HayFilas(QStringLiteral("SELECT codexp FROM exp WHERE codexp=?"), {codExp_})) {
        Informa(QStringLiteral("No se puede ") + QStringLiteral("dar de alta un programa si no se ha guardado antes su expediente"));
        return 1;
    }
    if (!progr && !HayFilas(QStringLiteral("SELECT codprogr FROM progr WHERE codexp=? AND codprogr=?"), {codExp_, codProgr_})) {
        Informa(QStringLiteral("No se puede ") + QStringLiteral("dar de alta un proyecto si no se ha guardado antes su programa"));
        return 1;
    }
    // The provisional code and the current lock codes are saved before anything changes, so
    // deshaceAlta can put them back if the save is not committed.
    altaPendiente_.activa = true;
    altaPendiente_.cod = progr ? codProgr_ : codProy_;
    altaPendiente_.codExpBloq = codExpBloq_;
    altaPendiente_.codProgrBloq = codProgrBloq_;
    altaPendiente_.codProyBloq = codProyBloq_;
    // The save's transaction holds the database's write lock from its start: the code read now
    // and the rows written below cannot meet another machine's new element half-way.
    if (progr)
        codProgr_ = NuevoCodProgr();
    else
        codProy_ = NuevoCodProy();
    // A failed lock returns 1 with altaPendiente_ still active. GuardaBD's scope guard then runs
    // the level's deshecho step, which is deshaceAlta, and that restores the provisional code.
    if (!Bloquear()) {
        MsgBoxAmb(TxtAmb((progr ? QStringLiteral("Este programa está bloqueado por el equipo ")
                                : QStringLiteral("Este proyecto está bloqueado por el equipo "))
                         + MaquinaBloq() + QStringLiteral(".")),
                  Mensajes::Exclamation);
        return 1;
    }
    // Emitted only after both the new code and its lock are in place.
    emit SeleccionCambiada();
    return 0;
}

void clsDatSolic::deshaceAlta()
{
    // Does nothing when no code was assigned for this save, for example on a modification or a
    // second save of an element already created.
    if (!altaPendiente_.activa)
        return;
    if (estApp_ == EST_PROGR)
        codProgr_ = altaPendiente_.cod;
    else
        codProy_ = altaPendiente_.cod;
    codExpBloq_ = altaPendiente_.codExpBloq;
    codProgrBloq_ = altaPendiente_.codProgrBloq;
    codProyBloq_ = altaPendiente_.codProyBloq;
    // Resetting makes a repeated call a no-op and stops trasGuardar and deshecho from acting on a
    // stale record.
    altaPendiente_ = AltaPendiente();
    emit SeleccionCambiada();
}

int clsDatSolic::guardaProgr()
{
    // altaGuardada_ is set by GuardaBD after the first committed save. Later saves of the same new
    // element keep its code and only rewrite its rows.
    if (tipOper_ == OPER_ALTA && !altaGuardada_ && asignaCodigoAlta() == 1)
        return 1;
    // The element's rows are rewritten by emptying them through the delete group and writing them
    // again through the insert group.
    if (CED::DelBD(QStringLiteral("DelProgr")) == 1 || CED::InsBD(QStringLiteral("InsProgr")) == 1)
        return 1;
    // Any non-zero result from ActPresTot counts as failure, unlike the other steps, which test
    // for 1.
    if (Consolidacion::ActPresTot(codExp_, codProgr_) != 0)
        return 1;
    // Only a programme of the special call goes on to write its own distribution.
    if (!AmbConv::EsConvEsp())
        return 0;

    // A programme of a special call has no projects: its distribution is its own, one row for
    // the whole programme and one per execution year, written afresh at each save.
    const ListaVariantes clave{codExp_, codProgr_};
    if (EjecutaSQL(QStringLiteral("DELETE FROM distrib WHERE codexp=? AND codprogr=?"), clave) == 1
        || EjecutaSQL(QStringLiteral("DELETE FROM distrib_pa WHERE codexp=? AND codprogr=?"), clave) == 1)
        return 1;
    // The beneficiary count comes from whichever open level windows supply it.
    const double benef = DatosVentanas().benefProgr;
    if (EjecutaSQL(QStringLiteral("INSERT INTO distrib "
                                  " (codexp, codprogr, codccaa, codprov, codloc, nifent, coddistrib, descent, benef) "
                                  " VALUES "
                                  " (?, ?, ?, ?, ?, ?, ?, ?, ?) "),
                   {codExp_, codProgr_, QStringLiteral("61"), QStringLiteral("61"), QStringLiteral("998"), nifEnt_,
                    QStringLiteral("0001"), nomEnt_, Variante(benef)})
        == 1)
        return 1;
    const int anio = Anio();
    // Uses the same year count as DatProgrOK: one year, or every execution year when the programme
    // is multiyear.
    const int numAnios = estPA_ == 0 ? 1 : NumAniosEjec();
    for (int i = 0; i < numAnios; ++i) {
        const QString anioEjec = QString::number(anio + i);
        // The year's requested total as just stored by its budget.
        double tot = 0;
        {
            clsCursor c;
            c.SQL = QStringLiteral("SELECT perlkova, mantkova, dietkova, inmkova, obraskova, profalkova, irpfkova "
                                   "FROM presup WHERE codexp=? AND codprogr=? AND anioejec=?");
            c.Parametros << codExp_ << codProgr_ << anioEjec;
            c.Abrir();
            // A missing budget row leaves the total at 0, and null or empty columns add 0. For
            // example, columns 100, null, 50 and zeros give 150.
            if (!c.EOF_())
                for (int k = 0; k < 7; ++k)
                    tot += c.Campo(k).esNulo() || c.Campo(k).esEmpty() ? 0.0 : c.Campo(k).aDoble();
            c.Cerrar();
        }
        if (EjecutaSQL(QStringLiteral("INSERT INTO distrib_pa "
                                      " (codexp, codprogr, codca, codprov, codloc, nifent, coddistrib, anioejec, imptsolic) "
                                      " VALUES "
                                      " (?, ?, ?, ?, ?, ?, ?, ?, ?) "),
                       {codExp_, codProgr_, QStringLiteral("61"), QStringLiteral("61"), QStringLiteral("998"), nifEnt_,
                        QStringLiteral("0001"), anioEjec, Variante(tot)})
            == 1)
            return 1;
    }
    return 0;
}

int clsDatSolic::eliminaProgr()
{
    // The projects go with their programme: not while another machine has one of them open.
    const QString equipo = ValorSQL(QStringLiteral("SELECT NOMMAQUINA FROM BLOQUEOS WHERE CODEXP=? AND CODPROGR=? "
                                                   "AND CODPROY<>'' AND NOMMAQUINA<>?"),
                                    {codExp_, codProgr_, NomMaquina()})
                               .aTexto();
    // Only locks on projects (non-empty CODPROY) held by another machine block the deletion; the
    // programme's own lock does not.
    if (!equipo.isEmpty()) {
        Informa(QStringLiteral("No se puede eliminar el programa porque uno de sus proyectos está abierto en el equipo ") + equipo
                + QStringLiteral("."));
        return 1;
    }
    // The programme's rows go first, then the group that removes its projects.
    if (CED::DelBD(QStringLiteral("DelProgr")) == 1 || CED::DelBD(QStringLiteral("DelProyProgrIR")) == 1)
        return 1;
    // Nothing of the programme stays behind in a table that no delete group names.
    for (const QString& t : TablasProy())
        if (EjecutaSQL(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE codexp=? AND codprogr=?"), {codExp_, codProgr_})
            == 1)
            return 1;
    // The project tables are cleared by codexp and codprogr only, which removes every project of
    // the programme before the programme's own tables are cleared.
    for (const QString& t : TablasProgr())
        if (EjecutaSQL(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE codexp=? AND codprogr=?"), {codExp_, codProgr_})
            == 1)
            return 1;
    return 0;
}

int clsDatSolic::guardaProy()
{
    // Saving a project rolls its programme up: not while another machine has the programme open.
    if (!Consolidacion::PermiteReconstr(codExp_, codProgr_, QStringLiteral("guardar el proyecto")))
        return 1;
    // PermiteReconstr is checked before the code is assigned, so a refused save neither draws a
    // code nor takes a lock.
    if (tipOper_ == OPER_ALTA && !altaGuardada_ && asignaCodigoAlta() == 1)
        return 1;
    if (CED::DelBD(QStringLiteral("DelProy")) == 1 || CED::InsBD(QStringLiteral("InsProy")) == 1)
        return 1;
    // The programme's rebuild result is returned as this step's result, so a failed rebuild keeps
    // the transaction uncommitted.
    return Consolidacion::ReconstrProgr(codExp_, codProgr_);
}

int clsDatSolic::eliminaProy()
{
    if (!Consolidacion::PermiteReconstr(codExp_, codProgr_, QStringLiteral("eliminar el proyecto")))
        return 1;
    // Only this project's key is used, so its sibling projects keep their rows.
    if (CED::DelBD(QStringLiteral("DelProy")) == 1)
        return 1;
    for (const QString& t : TablasProy())
        if (EjecutaSQL(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE codexp=? AND codprogr=? AND codproy=?"),
                       {codExp_, codProgr_, codProy_})
            == 1)
            return 1;
    return Consolidacion::ReconstrProgr(codExp_, codProgr_);
}

// p is copied for the programme and then reused. The project level keeps the programme's
// trasGuardar and deshecho, because only guarda, elimina and msjGuardado are replaced.
void clsDatSolic::instalaPasosProgrProy()
{
    PasosNivel p;
    p.guarda = [this] { return guardaProgr(); };
    p.trasGuardar = [this] { altaPendiente_ = AltaPendiente(); };
    p.elimina = [this] { return eliminaProgr(); };
    p.deshecho = [this] { deshaceAlta(); };
    p.msjGuardado = QStringLiteral("Se han guardado los datos del programa");
    // Passed by copy, not moved, because p is still needed for the project's steps.
    PasosDeNivel(EST_PROGR, p);

    p.guarda = [this] { return guardaProy(); };
    p.elimina = [this] { return eliminaProy(); };
    p.msjGuardado = QStringLiteral("Se han guardado los datos del proyecto");
    PasosDeNivel(EST_PROY, std::move(p));
}
