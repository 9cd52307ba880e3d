/*
 * Reads and stores one budget year by binding "$ANIOEJEC" along with the catalogue variables:
 * LeeAnio rewrites a cursor's statement for the year and puts it back afterwards, and GuardaAnio
 * fills an INSERT template for the year.
 */
#include "binding/PresupBD.h"

#include "binding/CED.h"
#include "binding/CEDFormularios.h"
#include "data/AccesoBD.h"
#include "data/clsCursor.h"

namespace PresupBD {

namespace {

// "$ANIOEJEC": the year shown, bound as the text stored in ANIOEJEC.
CED::OtrasVariables variableAnio(int iAnio)
{
    return [anio = QString::number(iAnio)](QStringView nombre) -> std::optional<Variante> {
        if (nombre == QLatin1String("$ANIOEJEC"))
            return Variante(anio);
        return std::nullopt;
    };
}

} // namespace

void LeeAnio(clsCursor& cur, int iAnioEjec, const std::function<void(clsCursor&)>& fLee)
{
    const QString sqlAntes = cur.SQL;
    const ListaVariantes parametrosAntes = cur.Parametros;
    CED::SentenciaConValores anual = CED::SustituyeVars(cur.SQL, cur.Parametros, variableAnio(iAnioEjec));
    cur.SQL = std::move(anual.sql);
    cur.Parametros = std::move(anual.valores);
    cur.Abrir();
    fLee(cur);
    cur.Cerrar();
    // Restoring keeps "$ANIOEJEC" in the cursor's statement, so a later call can bind another
    // year.
    cur.SQL = sqlAntes;
    cur.Parametros = parametrosAntes;
}

int GuardaAnio(const QString& sCodSQLIns, int iAnioEjec, const QList<QPair<QString, double>>& aColumnas)
{
    CED::PlantillaInsert plantilla(CED::SentPorCodigo(sCodSQLIns), variableAnio(iAnioEjec));
    for (const auto& [col, valor] : aColumnas)
        plantilla.Llena(col, Variante(valor));
    // Any nonzero result from EjecutaSQL is returned as 1.
    return AccesoBD::EjecutaSQL(plantilla.Texto(), plantilla.Valores()) == 0 ? 0 : 1;
}

} // namespace PresupBD
