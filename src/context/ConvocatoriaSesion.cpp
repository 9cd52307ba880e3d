/*
 * Answers the call-level data for the current selection, choosing by application state and
 * operation between the installed call's row in CONV and the open dossier's row in EXP. It holds a
 * reference to the selection, so every answer follows the selection as it changes. Two values
 * persist between calls, the last CodConv and the last non-zero execution years, until Restablece
 * clears them. A state no branch expects ends the process after a critical message.
 */
#include "context/ConvocatoriaSesion.h"

#include "binding/AmbConvTexto.h"
#include "data/AccesoBD.h"
#include "util/CodigoExp.h"
#include "util/Errores.h"
#include "util/Fechas.h"
#include "util/Mensajes.h"

using AccesoBD::ValorSQL;

void ConvocatoriaSesion::Restablece()
{
    codConv_.clear();
    ultNumAniosEjec_ = 0;
}

QString ConvocatoriaSesion::CodConv()
{
    // In any other state, such as EST_ENT or EST_PROGR, no query runs and the remembered codConv_
    // is returned. After Restablece that value is empty.
    if (sel_.estApp == EST_INI || (sel_.estApp == EST_EXP && sel_.tipOper == OPER_ALTA))
        codConv_ = ValorSQL(QStringLiteral("SELECT CODCONV FROM CONV")).aTexto();
    else if (sel_.estApp == EST_EXP && (sel_.tipOper == OPER_MODIF || sel_.tipOper == OPER_COPIA_EXP_ANT))
        codConv_ = CodigoExp::Lee(sel_.codExp).CodConv();
    return codConv_;
}

void ConvocatoriaSesion::casoNoPrevisto(const QString& sPropiedad)
{
    // The message is shown first, then the finAplicacion hook runs if one is set, and the process
    // ends with code 1.
    AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("clsDatSolic.") + sPropiedad + QStringLiteral(": caso no previsto")),
                       Mensajes::Critical);
    if (Errores::ganchos().finAplicacion)
        Errores::ganchos().finAplicacion();
    Errores::TerminaProceso(1);
}

QString ConvocatoriaSesion::FecBOEConv()
{
    Variante v;
    // A modified dossier and its programmes and projects use the dossier's own BOE date. A new
    // dossier, a copy and the earlier states use the installed call's date.
    switch (sel_.estApp) {
    case EST_INI:
    case EST_ENT:
        v = ValorSQL(QStringLiteral("SELECT FECBOE FROM CONV"));
        break;
    case EST_EXP:
        if (sel_.tipOper != OPER_MODIF)
            v = ValorSQL(QStringLiteral("SELECT FECBOE FROM CONV"));
        else
            v = ValorSQL(QStringLiteral("SELECT FECBOECONV FROM EXP WHERE CODEXP=?"), {sel_.codExp});
        break;
    case EST_PROGR:
    case EST_PROY:
        v = ValorSQL(QStringLiteral("SELECT FECBOECONV FROM EXP WHERE CODEXP=?"), {sel_.codExp});
        break;
    default:
        casoNoPrevisto(QStringLiteral("FecBOEConv"));
    }
    // An empty date is reported before the conversion.
    const QString s = v.aTexto();
    if (s.isEmpty())
        Errores::InformaError({QStringLiteral("[clsDatSolic.FecBOEConv]"),
                               QStringLiteral("Dato no válido: la fecha de BOE no puede estar vacía")});
    // The stored date is year-month-day; AMD2DMA turns it into the dd/mm/yyyy form that callers
    // receive.
    return Fechas::AMD2DMA(s);
}

// The last four characters of dd/mm/yyyy are the year, so "15/03/2025" gives 2025.
int ConvocatoriaSesion::Anio() { return FecBOEConv().right(4).toInt(); }

QString ConvocatoriaSesion::AnioConvInst() { return ValorSQL(QStringLiteral("SELECT LEFT(fecboe,4) FROM conv")).aTexto(); }

int ConvocatoriaSesion::NumAniosEjec()
{
    // A programme or a project, new or not, belongs to a saved dossier: its years are the
    // dossier's, which may come from an earlier installed call than the one installed now.
    const bool delExp = sel_.tipOper == OPER_MODIF || sel_.estApp == EST_PROGR || sel_.estApp == EST_PROY;
    const Variante v = delExp ? ValorSQL(QStringLiteral("SELECT numaniosejec FROM exp WHERE codexp=?"), {sel_.codExp})
                              : ValorSQL(QStringLiteral("SELECT numaniosejec FROM conv"));
    // No row, NULL and blank text are all treated as missing and become 0.
    const bool falta = v.esEmpty() || v.esNulo() || (v.esTexto() && v.texto().trimmed().isEmpty());
    const int n = falta ? 0 : v.aLargo();
    if (n != 0) {
        ultNumAniosEjec_ = n;
        return n;
    }
    // A stored 0 or a missing value falls back to the last non-zero value read in this session.
    if (ultNumAniosEjec_ != 0)
        return ultNumAniosEjec_;
    // The report tells a missing value apart from a stored 0.
    Errores::InformaError({QStringLiteral("[clsDatSolic.NumAniosEjec]"),
                           falta ? QStringLiteral("Dato no válido: el número de años de ejecución no puede ser Null")
                                 : QStringLiteral("Dato no válido: el número de años de ejecución no puede ser 0")});
}

QString ConvocatoriaSesion::DescConv()
{
    return ValorSQL(QStringLiteral("SELECT descconv FROM descconv WHERE codconv=?"), {CodConv()}).aTexto();
}

QString ConvocatoriaSesion::NomUnidad()
{
    return ValorSQL(QStringLiteral("SELECT NOMUNIDAD FROM DESCCONV WHERE CODCONV=?"), {CodConv()}).aTexto();
}

QString ConvocatoriaSesion::DescLargaConv()
{
    // Only a new operation reads the installed call. Every other operation reads the dossier row
    // named by codExp.
    if (sel_.tipOper == OPER_ALTA)
        return ValorSQL(QStringLiteral("SELECT descconv FROM conv")).aTexto();
    return ValorSQL(QStringLiteral("SELECT descconv FROM exp WHERE CODEXP=?"), {sel_.codExp}).aTexto();
}

QString ConvocatoriaSesion::CentDirectConv()
{
    if (sel_.tipOper == OPER_ALTA)
        return ValorSQL(QStringLiteral("SELECT CENTDIRECTCONV FROM CONV")).aTexto();
    return ValorSQL(QStringLiteral("SELECT CENTDIRECTCONV FROM EXP WHERE CODEXP=?"), {sel_.codExp}).aTexto();
}
