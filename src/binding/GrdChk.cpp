/*
 * Binds check grids to the database: Marcada fills the grid's "sql/select2" with given cells and
 * asks whether it finds a row, and Ctl2BD runs the filled "sql/insert" once per row of FilasChk,
 * in that order.
 */
#include "binding/GrdChk.h"

#include "binding/CED.h"
#include "binding/clsSeq.h"
#include "data/AccesoBD.h"
#include "util/ErrorEjecucion.h"
#include "util/Errores.h"

namespace GrdChk {

bool Marcada(const Grd::Rejilla& g, const QStringList& celdas)
{
    const Grd::SentenciaGrd s = Grd::SustituyeCeldas(Grd::DatConfig(g, QStringLiteral("sql/select2")), g, celdas);
    return AccesoBD::HayFilas(s.sql, s.valores);
}

int Ctl2BD(const Grd::Rejilla& g)
{
    try {
        const QString ins = Grd::DatConfig(g, QStringLiteral("sql/insert"));
        for (int r : g.FilasChk()) {
            const Grd::SentenciaGrd s = Grd::SustituyeCeldas(ins, g, r);
            // Stops at the first statement giving 1, leaving the remaining rows unsaved.
            if (AccesoBD::EjecutaSQL(s.sql, s.valores) == 1)
                return 1;
        }
    } catch (const ErrorEjecucion& e) {
        Errores::InformaError({QStringLiteral("GrdChk.Ctl2BD"), e.descripcion()}, e);
    }
    return 0;
}

} // namespace GrdChk

