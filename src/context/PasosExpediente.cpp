// The dossier's steps of the common save and delete sequences.
#include "context/PasosNivel.h"

#include "binding/CED.h"
#include "binding/CEDFormularios.h"
#include "context/clsDatSolic.h"
#include "data/AccesoBD.h"

namespace {

int guarda(clsDatSolic& dat)
{
    // The dossier level's windows own every column of the dossier's row and every row of its
    // sections: the delete group empties them and the insert group writes them again.
    // The insert group's "$NUMANIOSEJEC" is read after DelExp has removed the row it comes
    // from: read it now, so that the session answers with this dossier's value.
    dat.NumAniosEjec();
    if (CED::DelBD(QStringLiteral("DelExp")) == 1 || CED::InsBD(QStringLiteral("InsExp")) == 1)
        return 1;
    if (const std::optional<bool> audit = SecuenciaGuardado::DatosVentanas().hayAudit) {
        if (AccesoBD::EjecutaSQL(QStringLiteral("UPDATE exp SET hayaudit=? WHERE codexp=?"), {Variante(*audit), dat.CodExp()})
            == 1)
            return 1;
    }
    return 0;
}

int elimina(clsDatSolic& dat)
{
    if (CED::DelBD(QStringLiteral("DelExp")) == 1 || CED::DelBD(QStringLiteral("DelProgrExpIR")) == 1
        || CED::DelBD(QStringLiteral("DelProyExpIR")) == 1)
        return 1;
    // DelExp keeps the collectives of calls that are no longer installed (the window does not
    // list them, so a save must not lose them); a deleted dossier takes them with it.
    return AccesoBD::EjecutaSQL(QStringLiteral("DELETE FROM colectexp WHERE codexp=?"), {dat.CodExp()});
}

} // namespace

namespace PasosNivelSesion {

bool DatosExpOK() { return CED::DatosOK(); }

PasosNivel Expediente(clsDatSolic& dat)
{
    PasosNivel p;
    p.datosOK = [] { return DatosExpOK(); };
    p.guarda = [&dat] { return guarda(dat); };
    p.elimina = [&dat] { return elimina(dat); };
    p.msjGuardado = QStringLiteral("Se han guardado los datos del expediente");
    return p;
}

} // namespace PasosNivelSesion
