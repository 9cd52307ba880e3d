#include "context/Reasignacion.h"

#include "binding/AmbConvTexto.h"
#include "context/BloqueosSesion.h"
#include "context/Consolidacion.h"
#include "context/clsDatSolic.h"
#include "data/TransaccionBD.h"
#include "data/clsConexion.h"
#include "data/AccesoBD.h"
#include "data/CopiasSeguridad.h"
#include "data/ErroresBD.h"
#include "data/clsCursor.h"
#include "data/clsQuery.h"
#include "data/jet/FuncionesJet.h"
#include "util/Mensajes.h"

#include <QSet>

#include <algorithm>
#include <utility>

using AccesoBD::EjecutaSQL;
using AccesoBD::HayFilas;
using AccesoBD::ListaSQL;
using AccesoBD::ValorSQL;

namespace {

void Informa(const QString& sTxt)
{
    AmbConv::MsgBoxAmb(AmbConv::TxtAmb(sTxt), Mensajes::Information);
}

QString Codigo(int n) { return QString::number(n).rightJustified(3, QLatin1Char('0')); }

} // namespace

namespace Reasignacion {

QStringList TablasProgr()
{
    return {QStringLiteral("progr"),         QStringLiteral("activprogr"),       QStringLiteral("activprogr_pa"),
            QStringLiteral("benefprogr_pa"), QStringLiteral("presup"),           QStringLiteral("profalprogr"),
            QStringLiteral("profalprogr_pa"), QStringLiteral("subvantprogrkova"), QStringLiteral("subvantprogrotras"),
            QStringLiteral("volprogr"),      QStringLiteral("volprogr_pa"),      QStringLiteral("obj"),
            QStringLiteral("distrib"),       QStringLiteral("distrib_pa")};
}

QStringList TablasProy()
{
    return {QStringLiteral("proy"),          QStringLiteral("activproy"),   QStringLiteral("activproy_pa"),
            QStringLiteral("benefproy_pa"),  QStringLiteral("localiz"),     QStringLiteral("presupproy"),
            QStringLiteral("profalproy"),    QStringLiteral("profalproy_pa"), QStringLiteral("subvantproy"),
            QStringLiteral("volproy"),       QStringLiteral("volproy_pa")};
}

// --- Reassignment --------------------------------------------------------------------------

bool PuedeReasignarProy(clsDatSolic& dat)
{
    const QString exp = dat.CodExp(), progr = dat.CodProgr(), proy = dat.CodProy();
    const bool guardado = dat.EstApp() == EST_PROY
        && HayFilas(QStringLiteral("SELECT * FROM proy WHERE codexp=? AND codprogr=? AND codproy=?"), {exp, progr, proy});
    if (!guardado) {
        Informa(QStringLiteral("No se puede reasignar el proyecto porque todavía no se ha guardado."));
        return false;
    }
    const QString equipo = Consolidacion::EquipoConProy(exp, progr, proy, BloqueosSesion::NomMaquina());
    if (!equipo.isEmpty()) {
        Informa(QStringLiteral("No se puede reasignar el proyecto porque está abierto en el equipo ") + equipo
                + QStringLiteral("."));
        return false;
    }
    if (dat.ModoEdicion() != MODO_EDITABLE) {
        Informa(QStringLiteral("No se puede reasignar el proyecto porque se ha abierto sólo para consulta."));
        return false;
    }
    return true;
}

int ReasignProy(clsDatSolic& dat, const QString& sNuevoCodProgr)
{
    return ErroresBD::Protege([&]() -> int {
        const QString exp = dat.CodExp(), progr = dat.CodProgr(), proy = dat.CodProy();
        if (!PuedeReasignarProy(dat))
            return 1;
        if (sNuevoCodProgr == progr
            || !HayFilas(QStringLiteral("SELECT * FROM progr WHERE codexp=? AND codprogr=?"), {exp, sNuevoCodProgr})) {
            Informa(QStringLiteral("Debe seleccionar un programa"));
            return 1;
        }
        // A project keeps one budget per year of its programme's kind: it moves only between
        // programmes of the same kind.
        const int estPA = Consolidacion::EstPAProgr(exp, sNuevoCodProgr);
        if (estPA != Consolidacion::EstPAProgr(exp, progr)) {
            Informa(estPA == 1 ? QStringLiteral("No se puede reasignar el proyecto de un programa anual a uno plurianual.")
                               : QStringLiteral("No se puede reasignar el proyecto de un programa plurianual a uno anual."));
            return 1;
        }
        if (Consolidacion::AniosProgr(exp, progr).isEmpty()) {
            Consolidacion::ReconstrProgr(exp, progr);   // tells the user what is missing
            return 1;
        }
        const QString maquina = BloqueosSesion::NomMaquina();

        TransaccionBD t(*gConexion);
        const QString nuevoCod
            = HayFilas(QStringLiteral("SELECT * FROM proy WHERE codexp=? AND codprogr=?"), {exp, sNuevoCodProgr})
            ? Codigo(ValorSQL(QStringLiteral("SELECT MAX(codproy) FROM proy WHERE codexp=? AND codprogr=?"), {exp, sNuevoCodProgr})
                         .aTexto()
                         .toInt()
                     + 1)
            : QStringLiteral("001");
        for (const QString& tabla : TablasProy()) {
            if (EjecutaSQL(QStringLiteral("UPDATE ") + tabla
                               + QStringLiteral(" SET codprogr=?, codproy=? WHERE codexp=? AND codprogr=? AND codproy=?"),
                           {sNuevoCodProgr, nuevoCod, exp, progr, proy})
                != 0)
                return 1;
        }
        // Checked after the first write: from there on no other machine can take a lock until
        // this transaction ends.
        for (const QString& p : {progr, sNuevoCodProgr}) {
            const QString equipo = Consolidacion::EquipoConProgr(exp, p, maquina);
            if (!equipo.isEmpty()) {
                t.Deshace();
                Informa(Consolidacion::MsjProgrAbierto(QStringLiteral("reasignar el proyecto"), p, equipo));
                return 1;
            }
        }
        // This machine's lock moves with the project.
        clsQuery q;
        q.SQL = QStringLiteral("UPDATE BLOQUEOS SET CODPROGR=?, CODPROY=? "
                               "WHERE CODEXP=? AND CODPROGR=? AND CODPROY=? AND NOMMAQUINA=?");
        q.Parametros = {sNuevoCodProgr, nuevoCod, exp, progr, proy, maquina};
        if (q.Ejecutar() != 0)
            return 1;
        const bool bloqueMovido = q.NumFilAfect() > 0;
        q.Cerrar();

        if (Consolidacion::ReconstrProgr(exp, progr) != 0 || Consolidacion::ReconstrProgr(exp, sNuevoCodProgr) != 0)
            return 1;

        if (!t.Confirma())
            return 1;
        dat.CodProgr(sNuevoCodProgr);
        dat.CodProy(nuevoCod);
        dat.EstPA(estPA);
        if (bloqueMovido)
            dat.Bloqueos().Tenida() = {exp, sNuevoCodProgr, nuevoCod};
        Informa(QStringLiteral("Se ha reasignado el proyecto al nuevo programa"));
        return 0;
    }, 1);
}

// --- Renumbering ---------------------------------------------------------------------------

QString MsjRenumConBloqueos()
{
    return QStringLiteral("No se pueden renumerar programas y proyectos porque hay un expediente abierto, "
                          "por Vd., o por otro usuario, ejecuten la opcion de ")
        + QStringLiteral(" <<Cerrar Formularios Abiertos>> y vuelva a intentarlo ");
}

} // namespace Reasignacion

namespace {

// A programme and project code pair as read from a table.
using ClaveProy = std::pair<QString, QString>;

// The text with its ASCII capitals made small, as SQLite's NOCASE compares: for a code whose
// equals in the text collation are its NOCASE equals, two such codes are equal when these are.
QString SinMayusculasAscii(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return r;
}

bool EsAscii(const QString& s)
{
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

bool Sencilla(const ClaveProy& k)
{
    return FuncionesJet::IgualSoloSinMayusculas(k.first) && FuncionesJet::IgualSoloSinMayusculas(k.second);
}

// The programme and project codes of a dossier's rows in a table, each pair once as its
// texts stand; *hayNulos tells whether a row lacks one of them.
QList<ClaveProy> ClavesProy(const QString& tabla, const QString& sCodExp, bool* hayNulos)
{
    QList<ClaveProy> r;
    QSet<ClaveProy> vistas;
    *hayNulos = false;
    clsCursor c;
    // The cursor reads a missing text as an empty one: the third column tells them apart.
    c.SQL = QStringLiteral("SELECT codprogr, codproy, codprogr IS NULL OR codproy IS NULL FROM ") + tabla
        + QStringLiteral(" WHERE codexp=?");
    c.Parametros = {sCodExp};
    c.SinEscribirValores = true;
    c.Abrir();
    while (!c.EOF_()) {
        if (c.Campo(2).aLargo() != 0) {
            *hayNulos = true;
        } else {
            ClaveProy k{c.Campo(0).aTexto(), c.Campo(1).aTexto()};
            if (!vistas.contains(k)) {
                vistas.insert(k);
                r << std::move(k);
            }
        }
        c.MoverSiguiente();
    }
    c.Cerrar();
    return r;
}

// Removes the rows of a dossier whose programme or project no longer exists.
//
// A row of a project table stays when the dossier has a project whose codes equal the row's in
// the text collation. That is decided once per pair of codes in the table, not by a subquery
// per row: a column compared with a column in the collation cannot seek the project index on
// its codes, and each row would read all the dossier's projects. A pair of plain codes (their
// equals are their NOCASE equals) is looked up among the dossier's projects by their NOCASE
// form; any other pair asks the database, by its values. The rows of a pair that has no project
// are removed by its values, which removes the rows whose codes equal it: they have none either.
// Rows without a code never match a project and go.
int EliminaHuerfanas(const QString& sCodExp)
{
    const QStringList progr = Reasignacion::TablasProgr();
    // NOT IN reads the programmes once into a list it looks each row up in.
    for (int i = 1; i < progr.size(); ++i)
        if (EjecutaSQL(QStringLiteral("DELETE FROM ") + progr[i]
                           + QStringLiteral(" WHERE codexp=? AND codprogr NOT IN (SELECT codprogr FROM progr WHERE codexp=?)"),
                       {sCodExp, sCodExp})
            != 0)
            return 1;
    if (EjecutaSQL(QStringLiteral("DELETE FROM proy WHERE codexp=? AND codprogr NOT IN (SELECT codprogr FROM progr WHERE codexp=?)"),
                   {sCodExp, sCodExp})
        != 0)
        return 1;

    bool hayNulos = false;
    QSet<ClaveProy> vivos;   // the dossier's projects of plain ASCII codes, in NOCASE form
    for (const ClaveProy& k : ClavesProy(QStringLiteral("proy"), sCodExp, &hayNulos))
        if (EsAscii(k.first) && EsAscii(k.second))
            vivos.insert({SinMayusculasAscii(k.first), SinMayusculasAscii(k.second)});
    const QStringList proy = Reasignacion::TablasProy();
    for (int i = 1; i < proy.size(); ++i) {
        const QList<ClaveProy> claves = ClavesProy(proy[i], sCodExp, &hayNulos);
        if (hayNulos
            && EjecutaSQL(QStringLiteral("DELETE FROM ") + proy[i]
                              + QStringLiteral(" WHERE codexp=? AND (codprogr IS NULL OR codproy IS NULL)"),
                          {sCodExp})
                != 0)
            return 1;
        for (const ClaveProy& k : claves) {
            const bool vivo = Sencilla(k)
                ? vivos.contains({SinMayusculasAscii(k.first), SinMayusculasAscii(k.second)})
                : HayFilas(QStringLiteral("SELECT codproy FROM proy WHERE codexp=? AND codprogr=? AND codproy=?"),
                           {sCodExp, k.first, k.second});
            if (!vivo
                && EjecutaSQL(QStringLiteral("DELETE FROM ") + proy[i]
                                  + QStringLiteral(" WHERE codexp=? AND codprogr=? AND codproy=?"),
                              {sCodExp, k.first, k.second})
                    != 0)
                return 1;
        }
    }
    return 0;
}

QStringList Codigos(const QString& sql, const ListaVariantes& p, int iColumna)
{
    QStringList r;
    clsCursor c;
    c.SQL = sql;
    c.Parametros = p;
    c.SinEscribirValores = true;
    c.Abrir();
    while (!c.EOF_()) {
        r << c.Campo(iColumna).aTexto();
        c.MoverSiguiente();
    }
    c.Cerrar();
    return r;
}

int RenumeraExp(const QString& exp)
{
    if (EliminaHuerfanas(exp) != 0)
        return 1;
    const QStringList tProgr = Reasignacion::TablasProgr();
    const QStringList tProy = Reasignacion::TablasProy();
    const QStringList progrs
        = Codigos(QStringLiteral("SELECT codexp,codprogr FROM progr WHERE codexp=? ORDER BY codprogr"), {exp}, 1);
    int n = 0;
    for (const QString& progr : progrs) {
        const QString nuevoProgr = Codigo(++n);
        // A code already in its place needs no update.
        if (nuevoProgr != progr)
            for (const QString& t : tProgr)
                if (EjecutaSQL(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET codprogr=? WHERE codexp=? AND codprogr=?"),
                               {nuevoProgr, exp, progr})
                    != 0)
                    return 1;
        const QStringList proys = Codigos(
            QStringLiteral("SELECT codprogr, codproy FROM proy WHERE codexp=? AND codprogr=? ORDER BY codproy"), {exp, progr}, 1);
        int m = 0;
        for (const QString& proy : proys) {
            const QString nuevoProy = Codigo(++m);
            if (nuevoProy != proy) {
                for (const char* t : {"distrib", "distrib_pa"})
                    if (EjecutaSQL(QStringLiteral("UPDATE %1 SET coddistrib=? WHERE codexp=? AND codprogr=? AND coddistrib=?")
                                       .arg(QLatin1String(t)),
                                   {QStringLiteral("0") + nuevoProy, exp, nuevoProgr, QStringLiteral("0") + proy})
                        != 0)
                        return 1;
            }
            if (nuevoProy != proy || nuevoProgr != progr)
                for (const QString& t : tProy)
                    if (EjecutaSQL(QStringLiteral("UPDATE ") + t
                                       + QStringLiteral(" SET codprogr=?, codproy=? WHERE codexp=? AND codprogr=? AND codproy=?"),
                                   {nuevoProgr, nuevoProy, exp, progr, proy})
                        != 0)
                        return 1;
        }
    }
    return 0;
}

} // namespace

namespace Reasignacion {

int RenumProgrProy()
{
    // Every code of every dossier is rewritten: a copy of the database comes first.
    CopiasSeguridad::CopiaSeguridad();
    return ErroresBD::Protege([&]() -> int {
        TransaccionBD t(*gConexion);
        auto rechaza = [&t] {
            t.Deshace();
            Informa(MsjRenumConBloqueos());
            return 1;
        };
        if (BloqueosSesion::HayAlguien())
            return rechaza();
        for (const Variante& exp : ListaSQL(QStringLiteral("SELECT codexp FROM exp")))
            if (RenumeraExp(exp.aTexto()) != 0)
                return 1;
        // A machine that opened something while the codes were being rewritten would hold a lock
        // on codes that no longer mean the same element.
        if (BloqueosSesion::HayAlguien())
            return rechaza();
        if (!t.Confirma())
            return 1;
        Informa(QStringLiteral("Proceso de renumeración terminado"));
        return 0;
    }, 1);
}

} // namespace Reasignacion
