/*
 * Moves one place of the localisation grid between the grid and frmDatLocalizProgr, working only
 * through FilasLocaliz, so FilasDeGrd (over a ctlGrd) or any other implementation can be read and
 * written. CargarDatLocaliz fills the dialog from the selected row and its group.
 * GuardarDatLocaliz first tests for a duplicate place and year and for valid tax identifier and
 * entity fields. Only then does it write the place columns on the group's first row and the year
 * and amount on the target row. Group size comes from the context: EstPA 1 means multi-year, with
 * NumAniosEjec rows per place.
 */
#include "checks/LocalizProgr.h"

#include "binding/CEDFormularios.h"
#include "checks/frmDatLocalizProgr.h"
#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "controls/Campos.h"
#include "controls/ctlCodDesc.h"
#include "controls/ctlGrd.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxNum.h"
#include "util/Formatos.h"
#include "util/Mensajes.h"

namespace LocalizProgr {

namespace {

bool Iguales(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

// Execution years of a place's group: the context's, never less than one.
int AniosGrupo()
{
    // A zero or negative NumAniosEjec would make the group size zero and divide by zero in
    // PrimeraFilaGrupo, so one is used instead.
    const int n = DatSolic().NumAniosEjec();
    return n > 0 ? n : 1;
}

bool EsPlurianual() { return DatSolic().EstPA() == 1; }

// A row the dialog can be loaded from or written to: 1 .. NumFilas.
bool FilaValida(const FilasLocaliz* grd, int iFil) { return grd && iFil >= 1 && iFil <= grd->NumFilas(); }

// Shows the message of an invalid field and puts the focus on it.
void InformaCampo(QWidget* campo, const ControlDatos& datos)
{
    campo->setFocus();
    AmbConv::MsgBoxAmb(AmbConv::TxtAmb(CED::MensajeError(datos)), Mensajes::Exclamation);
}

} // namespace

int FilasLocaliz::PrimeraFilaGrupo(int iFil) const { return LocalizProgr::PrimeraFilaGrupo(iFil); }

int FilasDeGrd::NumFilas() const { return grd_.NumFilas(); }
int FilasDeGrd::NumCols() const { return grd_.NumCols(); }
QString FilasDeGrd::TextXY(int iFil, int iCol) const { return grd_.TextXY(iFil, iCol); }
void FilasDeGrd::TextXY(int iFil, int iCol, const QString& sNuevoVal) { grd_.TextXY(iFil, iCol, sNuevoVal); }
void FilasDeGrd::AddFil() { grd_.AddFil(); }
void FilasDeGrd::AddFilAlGrupo() { grd_.AddFilAlGrupo(); }
QString FilasDeGrd::Formato(int iCol) const { return grd_.FormatoCol(iCol); }
// A hierarchical grid reports its own year column; any other grid uses the fixed COL_ANIO.
int FilasDeGrd::ColAnio() const { return grd_.EsJerarquico() ? grd_.ColAnio() : COL_ANIO; }
int FilasDeGrd::PrimeraFilaGrupo(int iFil) const { return grd_.PrimeraFilaGrupo(iFil); }
void FilasDeGrd::MarcaCambiado() { grd_.setCambiado(true); }
QWidget* FilasDeGrd::frmPadre() const { return grd_.frmPadre(); }

int PrimeraFilaGrupo(int iFil)
{
    // Row numbers below one come back unchanged, so 0 (no selection) stays 0 instead of being
    // mapped to a group.
    if (!EsPlurianual() || iFil < 1)
        return iFil;
    const int n = AniosGrupo();
    // Integer division picks the group. With N = 3, rows 1 to 3 give 1 and rows 4 to 6 give 4; for
    // example row 5 gives 3 * (4 / 3) + 1 = 3 * 1 + 1 = 4.
    return n * ((iFil - 1) / n) + 1;
}

QString ValorInicialCelda(const QString& sFormato)
{
    if (sFormato == QLatin1String("N"))
        return Formatos::FormatoEntero(0);
    // Any format beginning with S counts as an amount, like D. Text formats and code formats such
    // as C-CCAA start empty.
    if (sFormato == QLatin1String("D") || sFormato.startsWith(QLatin1Char('S')))
        return Formatos::FormatoImporte(0);
    return QString();
}

void AniadeFilasAnios(FilasLocaliz& grd)
{
    const int anio = DatSolic().Anio();
    const int n = AniosGrupo();
    const int colAnio = grd.ColAnio();
    // k starts at 2 because the caller has already written the first year's row; with N = 3 this
    // appends two rows, for Anio + 1 and Anio + 2.
    for (int k = 2; k <= n; ++k) {
        grd.AddFilAlGrupo();
        const int f = grd.NumFilas();
        // Every column of each new row is set, so the place columns of later rows hold their
        // format's blank or zero and do not repeat the place.
        for (int c = 1; c <= grd.NumCols(); ++c)
            grd.TextXY(f, c,
                       c == colAnio ? QStringLiteral("%1").arg(anio + k - 1, 4, 10, QLatin1Char('0'))
                                    : ValorInicialCelda(grd.Formato(c)));
    }
}

QString CodigoCelda(const QString& sCelda)
{
    const QString s = sCelda.trimmed();
    // Cells hold code + " - " + description, so the code is the text before the first blank: "AB -
    // Desc" gives "AB".
    const int i = s.indexOf(QLatin1Char(' '));
    return i < 0 ? s : s.left(i);
}

int FilaDuplicada(const FilasLocaliz& grd, int iFilExcluida, const QString& sCCAA, const QString& sProv,
                  const QString& sLoc, const QString& sNIF, const QString& sAnio)
{
    const int colAnio = grd.ColAnio();
    for (int f = 1; f <= grd.NumFilas(); ++f) {
        // The row being edited is skipped so that saving it unchanged does not find itself;
        // iFilExcluida 0 skips nothing, since rows start at 1.
        if (f == iFilExcluida)
            continue;
        const int g = grd.PrimeraFilaGrupo(f);
        if (Iguales(grd.TextXY(g, COL_CCAA), sCCAA) && Iguales(grd.TextXY(g, COL_PROV), sProv)
            && Iguales(grd.TextXY(g, COL_LOC), sLoc) && Iguales(grd.TextXY(g, COL_NIF), sNIF)
            && Iguales(grd.TextXY(f, colAnio), sAnio))
            return f;
    }
    // No row is numbered 0, so 0 means no duplicate.
    return 0;
}

void CargarDatLocaliz(frmDatLocalizProgr& frm)
{
    AmbConv::TraduceVentana(&frm);
    // The community list is loaded before anything is selected, so Act can find the saved code in
    // it.
    frm.cddCCAA()->Cargar();
    const FilasLocaliz* grd = frm.grdAsoc();
    const int sel = frm.NumFilSel();
    // An out-of-range selection is treated as a new place, the same test GuardarDatLocaliz uses,
    // so loading and saving agree on which case applies.
    if (sel == 0 || !FilaValida(grd, sel)) {
        // A new place: only the call's year, which the user cannot change.
        frm.tbnAnio()->setText(QString::number(DatSolic().Anio()));
        return;
    }
    const int g = grd->PrimeraFilaGrupo(sel);
    // Each selector raises Click when set, which loads the list of the next one.
    const QString ccaa = CodigoCelda(grd->TextXY(g, COL_CCAA));
    frm.cddCCAA()->Act(ccaa);
    // An empty community or province code stops the chain, leaving the later selectors as the
    // previous Click left them.
    if (!ccaa.isEmpty()) {
        const QString prov = CodigoCelda(grd->TextXY(g, COL_PROV));
        frm.cddProv()->Act(prov);
        if (!prov.isEmpty())
            frm.cddLoc()->Act(CodigoCelda(grd->TextXY(g, COL_LOC)));
    }
    frm.tbaNIF()->setText(grd->TextXY(g, COL_NIF));
    frm.tbaEnt()->setText(grd->TextXY(g, COL_ENT));
    frm.tbnNumBenef()->setText(grd->TextXY(g, COL_BENEF));
    // Year and amount are read from the selected row itself, not the group's first row, because
    // they belong to one year.
    frm.tbnAnio()->setText(grd->TextXY(sel, grd->ColAnio()));
    frm.tbnCuant()->setText(grd->TextXY(sel, COL_IMPT));
}

bool LocalizOK(const frmDatLocalizProgr& frm)
{
    for (const ctlCodDesc* c : {frm.cddCCAA(), frm.cddProv(), frm.cddLoc()}) {
        // A selector passes only with both a code and a non-empty state; any of the three failing
        // fails the whole check.
        if (c->Cod().isEmpty() || c->Vacio())
            return false;
    }
    return true;
}

bool GuardarDatLocaliz(FilasLocaliz& grd, frmDatLocalizProgr& frm)
{
    const bool nueva = frm.NumFilSel() == 0 || !FilaValida(&grd, frm.NumFilSel());
    const int excluida = nueva ? 0 : frm.NumFilSel();
    const QString anio = frm.tbnAnio()->Texto();
    // The comparison uses the selectors' full Text (code and description), which is the same form
    // written into the grid cells.
    if (FilaDuplicada(grd, excluida, frm.cddCCAA()->Text(), frm.cddProv()->Text(), frm.cddLoc()->Text(),
                      frm.tbaNIF()->Texto(), anio)
        != 0) {
        AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("No se puede añadir la fila (datos duplicados)")),
                           Mensajes::Exclamation);
        return false;
    }
    // All tests run before MarcaCambiado and any write, so a refusal leaves the grid untouched.
    // The order is duplicate first, then tax identifier, then entity name.
    if (!frm.tbaNIF()->DatOK()) {
        InformaCampo(frm.tbaNIF(), *frm.tbaNIF());
        return false;
    }
    if (!frm.tbaEnt()->DatOK()) {
        InformaCampo(frm.tbaEnt(), *frm.tbaEnt());
        return false;
    }

    grd.MarcaCambiado();
    int t = excluida;
    if (nueva) {
        // AddFil starts a new group, and the new place's row is the new last row.
        grd.AddFil();
        t = grd.NumFilas();
    }
    // A new place starts its own group; a changed one keeps its place on the group's first row.
    const int g = nueva ? t : grd.PrimeraFilaGrupo(t);
    grd.TextXY(g, COL_CCAA, frm.cddCCAA()->Text());
    grd.TextXY(g, COL_PROV, frm.cddProv()->Text());
    grd.TextXY(g, COL_LOC, frm.cddLoc()->Text());
    grd.TextXY(g, COL_NIF, frm.tbaNIF()->Texto());
    grd.TextXY(g, COL_ENT, frm.tbaEnt()->Texto());
    grd.TextXY(g, COL_BENEF, Formatos::FormatoEntero(frm.tbnNumBenef()->ValNum()));
    grd.TextXY(t, grd.ColAnio(), anio);
    grd.TextXY(t, COL_IMPT, Formatos::FormatoImporte(frm.tbnCuant()->ValNum()));
    // Only a new place in a multi-year programme gets further year rows; a changed place keeps its
    // existing group.
    if (nueva && EsPlurianual())
        AniadeFilasAnios(grd);
    // The parent window's computed fields are refreshed after every write, so their totals take in
    // the new values.
    Campos::ActCamposCalc(grd.frmPadre());
    return true;
}

} // namespace LocalizProgr
