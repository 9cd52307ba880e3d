/*
 * Works out the row groups of a hierarchical grid: a group runs from a row marked InicioGrupo to
 * just before the next marked one, and with EstPA 0 each row is its own group. AniadeFilasAnios
 * grows a new group's year rows, and Ctl2BD numbers the groups in grid order while inserting them.
 */
#include "binding/GrdJerarq.h"

#include "binding/CED.h"
#include "binding/clsSeq.h"
#include "data/AccesoBD.h"
#include "util/ErrorEjecucion.h"
#include "util/Errores.h"

namespace GrdJerarq {

int PrimeraFilaGrupo(const Grd::Rejilla& g, int iFil)
{
    if (CED::Variables().EstPA() == 0)
        return iFil;
    int r = iFil;
    // Row 1 starts a group even when unmarked; with starts at rows 1 and 4, row 6 walks back
    // through 5 and gives 4.
    while (r > 1 && !g.InicioGrupo(r))
        --r;
    return r;
}

bool EsPrimeraFilaGrupo(const Grd::Rejilla& g, int iFil) { return PrimeraFilaGrupo(g, iFil) == iFil; }

int NumFilasGrupo(const Grd::Rejilla& g, int iPrimera)
{
    if (CED::Variables().EstPA() == 0)
        return 1;
    int n = 1;
    // With starts at 1 and 4 in a 6-row grid, iPrimera 4 gives 3.
    while (iPrimera + n <= g.NumFilas() && !g.InicioGrupo(iPrimera + n))
        ++n;
    return n;
}

int ColAnio(const Grd::Rejilla& g) { return Grd::ColAnio(g); }

void AniadeFilasAnios(Grd::Rejilla& g)
{
    const CED::FuenteVariables& oDat = CED::Variables();
    const int anio = oDat.Anio();
    const int nAnios = oDat.NumAniosEjec();
    const int colAnio = Grd::ColAnio(g);
    const int nCols = int(Grd::Elementos(g.Formatos()).size());
    // k runs from 2 to NumAniosEjec: year 2024 over 3 years appends rows for 2025 and 2026, and a
    // single year appends nothing.
    for (int k = 2; k <= nAnios; ++k) {
        g.AddFil();
        const int fila = g.NumFilas();
        // Left unmarked, so the row joins the parent's group instead of opening a new one.
        g.MarcaInicioGrupo(fila, false);
        for (int c = 1; c <= nCols; ++c)
            g.PonTextXY(fila, c, c == colAnio ? QString::number(anio + k - 1) : Grd::ValorInicialCelda(g, c));
    }
}

int Ctl2BD(const Grd::Rejilla& g)
{
    try {
        const QString padre = Grd::DatConfig(g, QStringLiteral("sql/insertPadre"));
        const QString hija = Grd::DatConfig(g, QStringLiteral("sql/insertHija"));
        clsSeq seq;
        seq.Ancho(4);
        seq.ValIni(0);
        for (int r = 1; r <= g.NumFilas(); ++r) {
            // Incr comes before the parent's insert, so the group's first row and each of its
            // children are stored with the new value.
            if (EsPrimeraFilaGrupo(g, r)) {
                seq.Incr();
                const Grd::SentenciaGrd s = Grd::SustituyeCeldas(padre, g, r, seq.ValAct());
                if (AccesoBD::EjecutaSQL(s.sql, s.valores) == 1)
                    return 1;
            }
            const Grd::SentenciaGrd s = Grd::SustituyeCeldas(hija, g, r, seq.ValAct());
            if (AccesoBD::EjecutaSQL(s.sql, s.valores) == 1)
                return 1;
        }
    } catch (const ErrorEjecucion& e) {
        Errores::InformaError({QStringLiteral("GrdJerarq.Ctl2BD"), e.descripcion()}, e);
    }
    return 0;
}

} // namespace GrdJerarq

