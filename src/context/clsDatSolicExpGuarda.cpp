// The dossier's own steps of the common save and delete sequences.
#include "context/clsDatSolic.h"

#include "binding/CED.h"
#include "binding/CEDFormularios.h"
#include "context/VentanaNivel.h"
#include "data/AccesoBD.h"

int clsDatSolic::guardaExp()
{
    // The dossier level's windows own every column of the dossier's row and every row of its
    // sections: the delete group empties them and the insert group writes them again.
    // The insert group's "$NUMANIOSEJEC" is read after DelExp has removed the row it comes
    // from: read it now, so that the context answers with this dossier's value.
    NumAniosEjec();
    if (CED::DelBD(QStringLiteral("DelExp")) == 1 || CED::InsBD(QStringLiteral("InsExp")) == 1)
        return 1;
    if (const std::optional<bool> audit = DatosVentanas().hayAudit) {
        if (AccesoBD::EjecutaSQL(QStringLiteral("UPDATE exp SET hayaudit=? WHERE codexp=?"), {Variante(*audit), codExp_}) == 1)
            return 1;
    }
    return 0;
}

int clsDatSolic::eliminaExp()
{
    if (CED::DelBD(QStringLiteral("DelExp")) == 1 || CED::DelBD(QStringLiteral("DelProgrExpIR")) == 1
        || CED::DelBD(QStringLiteral("DelProyExpIR")) == 1)
        return 1;
    // DelExp keeps the collectives of calls that are no longer installed (the window does not
    // list them, so a save must not lose them); a deleted dossier takes them with it.
    return AccesoBD::EjecutaSQL(QStringLiteral("DELETE FROM colectexp WHERE codexp=?"), {codExp_});
}

bool clsDatSolic::DatExpOK() { return CED::DatosOK(); }

void clsDatSolic::instalaPasosExp()
{
    PasosNivel p;
    p.guarda = [this] { return guardaExp(); };
    p.elimina = [this] { return eliminaExp(); };
    p.msjGuardado = QStringLiteral("Se han guardado los datos del expediente");
    PasosDeNivel(EST_EXP, std::move(p));
}
