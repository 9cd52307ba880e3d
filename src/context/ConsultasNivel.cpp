/*
 * Answers the session's questions about levels with single queries on the database, reading the
 * installed call from CONV and the keys from the SeleccionSesion it is given. New programme and
 * project codes come from scanning every code of the dossier or programme, in both the data table
 * and BLOQUEOS, and adding one to the largest. ExisteExp and ExisteExpAnt write what they find
 * into the selection. NumAniosEjecExpAnt reads the codExpAnt that ExisteExpAnt sets, so it only
 * answers for an earlier dossier after that call has found one.
 */
#include "context/ConsultasNivel.h"

#include "data/AccesoBD.h"
#include "data/clsCursor.h"
#include "util/CodigoExp.h"

using AccesoBD::HayFilas;
using AccesoBD::ValorSQL;

namespace {

// The largest numeric value among the first column of the statement's rows (0 when none).
int MayorCodigo(const QString& sSQL, const ListaVariantes& aParams)
{
    // Starting at 0 means no rows, or no numeric codes, give 0, and the caller's next code is then
    // "001".
    int mayor = 0;
    clsCursor c;
    c.SQL = sSQL;
    c.Parametros = aParams;
    c.Abrir();
    while (!c.EOF_()) {
        bool ok = false;
        // Codes that do not parse as numbers are skipped. Trimming lets " 12" count as 12.
        const int n = c.Campo(0).aTexto().trimmed().toInt(&ok);
        if (ok && n > mayor)
            mayor = n;
        c.MoverSiguiente();
    }
    c.Cerrar();
    return mayor;
}

// rightJustified only pads and never truncates: 7 becomes "007", and 1000 stays "1000".
QString Codigo(int n) { return QString::number(n).rightJustified(3, QLatin1Char('0')); }

// True when no programme row of the dossier has the column blank or NULL, so a dossier with no
// programmes also gives true. The column name is spliced into the SQL text and only the dossier
// code is a parameter.
bool sinVacios(const QString& sColumna, const QString& sCodExp)
{
    return ValorSQL(QStringLiteral("SELECT COUNT(*) FROM progr WHERE codexp=? AND (TRIM(%1)='' OR %1 IS NULL)").arg(sColumna),
                    {sCodExp})
               .aLargo()
        == 0;
}

} // namespace

namespace ConsultasNivel {

QString NuevoCodExp(const SeleccionSesion& sel)
{
    // Each CONV value is read as the first value the query returns. The code is built by CodigoExp
    // from the call code, the entity's NIF and the BOE date.
    return CodigoExp(ValorSQL(QStringLiteral("SELECT CODCONV FROM CONV")).aTexto(), sel.nifEnt,
                     ValorSQL(QStringLiteral("SELECT FECBOE FROM CONV")).aTexto())
        .Texto();
}

bool HayDatEnt() { return HayFilas(QStringLiteral("SELECT * FROM ENT")); }
bool HayDatExp() { return HayFilas(QStringLiteral("SELECT * FROM EXP")); }

bool ExisteExp(SeleccionSesion& sel)
{
    const QString codConv = ValorSQL(QStringLiteral("SELECT CODCONV FROM CONV")).aTexto();
    const QString fecBOE = ValorSQL(QStringLiteral("SELECT FECBOE FROM CONV")).aTexto();
    const Variante cod = ValorSQL(QStringLiteral("SELECT codexp FROM exp WHERE nifent=? AND codconv=? AND fecboeconv=?"),
                                  {sel.nifEnt, codConv, fecBOE});
    // With no matching dossier, codExpAct is left as it was.
    if (cod.esEmpty())
        return false;
    sel.codExpAct = cod.aTexto();
    return true;
}

bool ExisteExpAnt(SeleccionSesion& sel)
{
    const QString codConv = ValorSQL(QStringLiteral("SELECT CODCONV FROM CONV")).aTexto();
    // The years are compared as four-character text in the query, which orders the same as numbers
    // for four-digit years.
    const QString anio = ValorSQL(QStringLiteral("SELECT LEFT(fecboe,4) FROM conv")).aTexto();
    clsCursor c;
    // Descending order puts the latest earlier dossier first, and only that first row is read.
    c.SQL = QStringLiteral("SELECT codexp, fecboeconv FROM exp WHERE NIFENT=? AND codconv=? AND "
                           "LEFT(fecboeconv,4)<? ORDER BY fecboeconv DESC");
    c.Parametros << sel.nifEnt << codConv << anio;
    c.Abrir();
    const bool hay = !c.EOF_();
    if (hay) {
        sel.codExpAnt = c.Campo(0).aTexto();
        // Only the year part of the stored BOE date is kept.
        sel.anioExpAnt = c.Campo(1).aTexto().left(4);
    }
    c.Cerrar();
    return hay;
}

QString NumAniosEjecExpAnt(const SeleccionSesion& sel)
{
    // Depends on codExpAnt, which is set by a successful ExisteExpAnt.
    return ValorSQL(QStringLiteral("SELECT numaniosejec FROM exp WHERE codexp=?"), {sel.codExpAnt}).aTexto();
}

QString NuevoCodProgr(const SeleccionSesion& sel)
{
    const int progr = MayorCodigo(QStringLiteral("SELECT CODPROGR FROM PROGR WHERE CODEXP=?"), {sel.codExp});
    const int bloq = MayorCodigo(QStringLiteral("SELECT CODPROGR FROM BLOQUEOS WHERE CODEXP=?"), {sel.codExp});
    // Locks count as taken codes. With "004" the largest in PROGR and "006" held in BLOQUEOS, the
    // answer is "007".
    return Codigo(std::max(progr, bloq) + 1);
}

QString NuevoCodProy(const SeleccionSesion& sel)
{
    const ListaVariantes clave{sel.codExp, sel.codProgr};
    const int proy = MayorCodigo(QStringLiteral("SELECT CODPROY FROM PROY WHERE CODEXP=? AND CODPROGR=?"), clave);
    const int bloq = MayorCodigo(QStringLiteral("SELECT CODPROY FROM BLOQUEOS WHERE CODEXP=? AND CODPROGR=?"), clave);
    return Codigo(std::max(proy, bloq) + 1);
}

bool HayDatProgr(const SeleccionSesion& sel)
{
    return HayFilas(QStringLiteral("SELECT * FROM PROGR WHERE CODEXP=?"), {sel.codExp});
}

bool HayDatProy(const SeleccionSesion& sel)
{
    return HayFilas(QStringLiteral("SELECT * FROM proy WHERE codexp=? AND codprogr=?"), {sel.codExp, sel.codProgr});
}

// Both checks scan only the progr table, keyed by the dossier code passed in, not the one in the
// session.
bool ColectOK(const QString& sCodExp) { return sinVacios(QStringLiteral("codcolect"), sCodExp); }
bool TipProgrOK(const QString& sCodExp) { return sinVacios(QStringLiteral("codtipprogr"), sCodExp); }

} // namespace ConsultasNivel
