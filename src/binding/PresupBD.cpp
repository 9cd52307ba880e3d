#include "binding/PresupBD.h"

#include "binding/CED.h"
#include "binding/CEDFormularios.h"
#include "data/AccesoBD.h"
#include "data/clsCursor.h"

namespace PresupBD {

namespace {

QString anio(int iAnioEjec) { return QStringLiteral("'") + QString::number(iAnioEjec) + QStringLiteral("'"); }

} // namespace

void LeeAnio(clsCursor& cur, int iAnioEjec, const std::function<void(clsCursor&)>& fLee)
{
    const QString sqlAntes = cur.SQL;
    cur.SQL.replace(QLatin1String("$ANIOEJEC"), anio(iAnioEjec));
    cur.Abrir();
    fLee(cur);
    cur.Cerrar();
    cur.SQL = sqlAntes;
}

int GuardaAnio(const QString& sCodSQLIns, int iAnioEjec, const QList<QPair<QString, double>>& aColumnas)
{
    QString sent = CED::SustituyeVars(CED::SentPorCodigo(sCodSQLIns));
    const int pos = sent.indexOf(QLatin1String("$ANIOEJEC"));
    if (pos >= 0)
        sent.replace(pos, 9, anio(iAnioEjec));
    CED::PlantillaInsert plantilla(sent);
    for (const auto& [col, valor] : aColumnas)
        plantilla.Llena(col, Variante(valor));
    return AccesoBD::EjecutaSQL(plantilla.Texto(), plantilla.Valores()) == 0 ? 0 : 1;
}

} // namespace PresupBD
