// The programme's and the project's steps of the common save and delete sequences.
#include "context/PasosNivel.h"

#include "binding/AmbConvTexto.h"
#include "binding/CED.h"
#include "binding/CEDFormularios.h"
#include "context/Consolidacion.h"
#include "context/Reasignacion.h"
#include "context/clsDatSolic.h"
#include "data/AccesoBD.h"
#include "data/clsCursor.h"
#include "util/Mensajes.h"

#include <cmath>
#include <memory>

using AccesoBD::EjecutaSQL;
using AccesoBD::HayFilas;
using AccesoBD::ValorSQL;
using AmbConv::MsgBoxAmb;
using AmbConv::TxtAmb;

namespace {

const QString CRLF = QStringLiteral("\r\n");

void Informa(const QString& sTxt) { MsgBoxAmb(TxtAmb(sTxt), Mensajes::Information); }

// An amount in whole cents.
qint64 Centimos(double d) { return std::llround(d * 100.0); }

// The first save of a new programme or project: its code taken afresh and its lock row
// written, inside the save's transaction, and both given back when that is rolled back.
class AltaNueva {
public:
    explicit AltaNueva(clsDatSolic& dat) : dat_(dat) {}

    // 1 (with a message) when refused.
    int Asigna();
    // The save was rolled back: the code and the lock held before come back.
    void Deshace();
    // The save was committed.
    void Olvida() { pendiente_ = Pendiente(); }

private:
    struct Pendiente {
        bool activa = false;
        QString cod;
        BloqueosSesion::Clave tenida;
    };
    clsDatSolic& dat_;
    Pendiente pendiente_;
};

int AltaNueva::Asigna()
{
    SeleccionSesion& sel = dat_.Seleccion();
    const bool progr = sel.estApp == EST_PROGR;
    // The parent may have been deleted by another machine since the element was begun.
    if (progr && !HayFilas(QStringLiteral("SELECT codexp FROM exp WHERE codexp=?"), {sel.codExp})) {
        Informa(QStringLiteral("No se puede ") + QStringLiteral("dar de alta un programa si no se ha guardado antes su expediente"));
        return 1;
    }
    if (!progr && !HayFilas(QStringLiteral("SELECT codprogr FROM progr WHERE codexp=? AND codprogr=?"), {sel.codExp, sel.codProgr})) {
        Informa(QStringLiteral("No se puede ") + QStringLiteral("dar de alta un proyecto si no se ha guardado antes su programa"));
        return 1;
    }
    pendiente_.activa = true;
    pendiente_.cod = progr ? sel.codProgr : sel.codProy;
    pendiente_.tenida = dat_.Bloqueos().Tenida();
    // The save's transaction holds the database's write lock from its start: the code read now
    // and the rows written below cannot meet another machine's new element half-way.
    if (progr)
        sel.codProgr = dat_.NuevoCodProgr();
    else
        sel.codProy = dat_.NuevoCodProy();
    if (!dat_.Bloquear()) {
        MsgBoxAmb(TxtAmb((progr ? QStringLiteral("Este programa está bloqueado por el equipo ")
                                : QStringLiteral("Este proyecto está bloqueado por el equipo "))
                         + dat_.MaquinaBloq() + QStringLiteral(".")),
                  Mensajes::Exclamation);
        return 1;
    }
    emit dat_.SeleccionCambiada();
    return 0;
}

void AltaNueva::Deshace()
{
    if (!pendiente_.activa)
        return;
    SeleccionSesion& sel = dat_.Seleccion();
    if (sel.estApp == EST_PROGR)
        sel.codProgr = pendiente_.cod;
    else
        sel.codProy = pendiente_.cod;
    dat_.Bloqueos().Tenida() = pendiente_.tenida;
    pendiente_ = Pendiente();
    emit dat_.SeleccionCambiada();
}

bool esAltaNueva(const clsDatSolic& dat) { return dat.TipOper() == OPER_ALTA && !dat.AltaGuardada(); }

int guardaProgr(clsDatSolic& dat, AltaNueva& alta)
{
    if (esAltaNueva(dat) && alta.Asigna() == 1)
        return 1;
    if (CED::DelBD(QStringLiteral("DelProgr")) == 1 || CED::InsBD(QStringLiteral("InsProgr")) == 1)
        return 1;
    const QString exp = dat.CodExp(), progr = dat.CodProgr();
    if (Consolidacion::ActPresTot(exp, progr) != 0)
        return 1;
    if (!AmbConv::EsConvEsp())
        return 0;

    // A programme of a special call has no projects: its distribution is its own, one row for
    // the whole programme and one per execution year, written afresh at each save.
    const ListaVariantes clave{exp, progr};
    if (EjecutaSQL(QStringLiteral("DELETE FROM distrib WHERE codexp=? AND codprogr=?"), clave) == 1
        || EjecutaSQL(QStringLiteral("DELETE FROM distrib_pa WHERE codexp=? AND codprogr=?"), clave) == 1)
        return 1;
    const double benef = SecuenciaGuardado::DatosVentanas().benefProgr;
    if (EjecutaSQL(QStringLiteral("INSERT INTO distrib "
                                  " (codexp, codprogr, codccaa, codprov, codloc, nifent, coddistrib, descent, benef) "
                                  " VALUES "
                                  " (?, ?, ?, ?, ?, ?, ?, ?, ?) "),
                   {exp, progr, QStringLiteral("61"), QStringLiteral("61"), QStringLiteral("998"), dat.NIFEnt(),
                    QStringLiteral("0001"), dat.NomEnt(), Variante(benef)})
        == 1)
        return 1;
    const int anio = dat.Anio();
    const int numAnios = dat.EstPA() == 0 ? 1 : dat.NumAniosEjec();
    for (int i = 0; i < numAnios; ++i) {
        const QString anioEjec = QString::number(anio + i);
        // The year's requested total as just stored by its budget.
        double tot = 0;
        {
            clsCursor c;
            c.SQL = QStringLiteral("SELECT perlkova, mantkova, dietkova, inmkova, obraskova, profalkova, irpfkova "
                                   "FROM presup WHERE codexp=? AND codprogr=? AND anioejec=?");
            c.Parametros << exp << progr << anioEjec;
            c.Abrir();
            if (!c.EOF_())
                for (int k = 0; k < 7; ++k)
                    tot += c.Campo(k).esNulo() || c.Campo(k).esEmpty() ? 0.0 : c.Campo(k).aDoble();
            c.Cerrar();
        }
        if (EjecutaSQL(QStringLiteral("INSERT INTO distrib_pa "
                                      " (codexp, codprogr, codca, codprov, codloc, nifent, coddistrib, anioejec, imptsolic) "
                                      " VALUES "
                                      " (?, ?, ?, ?, ?, ?, ?, ?, ?) "),
                       {exp, progr, QStringLiteral("61"), QStringLiteral("61"), QStringLiteral("998"), dat.NIFEnt(),
                        QStringLiteral("0001"), anioEjec, Variante(tot)})
            == 1)
            return 1;
    }
    return 0;
}

int eliminaProgr(clsDatSolic& dat)
{
    const QString exp = dat.CodExp(), progr = dat.CodProgr();
    // The projects go with their programme: not while another machine has one of them open.
    const QString equipo = ValorSQL(QStringLiteral("SELECT NOMMAQUINA FROM BLOQUEOS WHERE CODEXP=? AND CODPROGR=? "
                                                   "AND CODPROY<>'' AND NOMMAQUINA<>?"),
                                    {exp, progr, dat.NomMaquina()})
                               .aTexto();
    if (!equipo.isEmpty()) {
        Informa(QStringLiteral("No se puede eliminar el programa porque uno de sus proyectos está abierto en el equipo ") + equipo
                + QStringLiteral("."));
        return 1;
    }
    if (CED::DelBD(QStringLiteral("DelProgr")) == 1 || CED::DelBD(QStringLiteral("DelProyProgrIR")) == 1)
        return 1;
    // Nothing of the programme stays behind in a table that no delete group names.
    for (const QStringList& tablas : {Reasignacion::TablasProy(), Reasignacion::TablasProgr()})
        for (const QString& t : tablas)
            if (EjecutaSQL(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE codexp=? AND codprogr=?"), {exp, progr}) == 1)
                return 1;
    return 0;
}

int guardaProy(clsDatSolic& dat, AltaNueva& alta)
{
    // Saving a project rolls its programme up: not while another machine has the programme open.
    if (!Consolidacion::PermiteReconstr(dat.CodExp(), dat.CodProgr(), QStringLiteral("guardar el proyecto")))
        return 1;
    if (esAltaNueva(dat) && alta.Asigna() == 1)
        return 1;
    if (CED::DelBD(QStringLiteral("DelProy")) == 1 || CED::InsBD(QStringLiteral("InsProy")) == 1)
        return 1;
    return Consolidacion::ReconstrProgr(dat.CodExp(), dat.CodProgr());
}

int eliminaProy(clsDatSolic& dat)
{
    const QString exp = dat.CodExp(), progr = dat.CodProgr();
    if (!Consolidacion::PermiteReconstr(exp, progr, QStringLiteral("eliminar el proyecto")))
        return 1;
    if (CED::DelBD(QStringLiteral("DelProy")) == 1)
        return 1;
    for (const QString& t : Reasignacion::TablasProy())
        if (EjecutaSQL(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE codexp=? AND codprogr=? AND codproy=?"),
                       {exp, progr, dat.CodProy()})
            == 1)
            return 1;
    return Consolidacion::ReconstrProgr(exp, progr);
}

} // namespace

namespace PasosNivelSesion {

bool DatosProgrOK(clsDatSolic& dat)
{
    if (!CED::DatosOK())
        return false;
    const DatosNivel d = SecuenciaGuardado::DatosVentanas();
    const int anio = dat.Anio();
    const int numAnios = dat.EstPA() == 0 ? 1 : dat.NumAniosEjec();
    for (int i = 0; i < numAnios; ++i) {
        const auto p = d.presupuestos.constFind(anio + i);
        if (p == d.presupuestos.cend())
            continue;
        // 9% of the requested total, to the cent, halves to even.
        const double limite = std::nearbyint(p->totKOVA * 9.0) / 100.0;
        if (Centimos(p->totGastIRPFKOVA) > Centimos(limite)) {
            Informa(QStringLiteral("Los gastos de gestión y administración ") + CRLF
                    + QStringLiteral("superan el 9% del total para el año ") + QString::number(anio + i));
            return false;
        }
    }
    return true;
}

bool DatosProyOK()
{
    if (!CED::DatosOK())
        return false;
    const DatosNivel d = SecuenciaGuardado::DatosVentanas();
    if (Centimos(d.benefApdo6) != Centimos(d.benefApdo551)) {
        MsgBoxAmb(TxtAmb(QStringLiteral("No coinciden los números de beneficiarios") + CRLF
                         + QStringLiteral("de los apartados 5.5.1 y 6.")),
                  Mensajes::Exclamation);
        return false;
    }
    return true;
}

void ProgramaYProyecto(clsDatSolic& dat, PasosNivel& progr, PasosNivel& proy)
{
    const auto alta = std::make_shared<AltaNueva>(dat);
    progr = PasosNivel();
    progr.datosOK = [&dat] { return DatosProgrOK(dat); };
    progr.guarda = [&dat, alta] { return guardaProgr(dat, *alta); };
    progr.trasGuardar = [alta] { alta->Olvida(); };
    progr.elimina = [&dat] { return eliminaProgr(dat); };
    progr.deshecho = [alta] { alta->Deshace(); };
    progr.msjGuardado = QStringLiteral("Se han guardado los datos del programa");

    proy = progr;
    proy.datosOK = [] { return DatosProyOK(); };
    proy.guarda = [&dat, alta] { return guardaProy(dat, *alta); };
    proy.elimina = [&dat] { return eliminaProy(dat); };
    proy.msjGuardado = QStringLiteral("Se han guardado los datos del proyecto");
}

} // namespace PasosNivelSesion
