// The dossier's own steps of the common save and delete sequences.
#include "context/clsDatSolic.h"

#include "binding/CED.h"
#include "binding/CEDFormularios.h"
#include "data/AccesoBD.h"
#include "data/clsCursor.h"

#include <QCheckBox>
#include <QWidget>

namespace {

// The tables of a dossier that no delete group of the catalogue names while their windows
// are not part of the dossier level: a deleted dossier leaves nothing of itself in them.
const char* const TABLAS_RESTO_EXP[] = {"COLECTEXP", "ACTIVCCAA", "CONFEDFED", "FEDINTEGR", "INM", "INV",
                                        "SUBVRECIB", "OTRASFNT", "PREVINV", "PERL", "PERLVOL", "NUMSOC",
                                        "NUMVOL", "EVALUA", "PROGRCOLECTANT"};

// The audit check box of an open window, or nullptr while its window is not open.
QCheckBox* casillaAuditoria()
{
    for (QWidget* v : CED::VentanasAbiertas())
        if (auto* c = v->findChild<QCheckBox*>(QStringLiteral("chkHayAudit")))
            return c;
    return nullptr;
}

} // namespace

int clsDatSolic::guardaExp()
{
    // The dossier row as stored: the insert group writes only the columns of the open windows'
    // controls, so every column it leaves Null gets its stored value back (the sections whose
    // windows are not in the dossier level yet, the audit answer while its check box is not),
    // and a row that no open window writes again is put back whole.
    QList<QPair<QString, Variante>> previos;
    {
        clsCursor c;
        c.SQL = QStringLiteral("SELECT * FROM exp WHERE codexp=?");
        c.Parametros << codExp_;
        c.Abrir();
        if (!c.EOF_()) {
            for (int i = 0; i < c.NumColumnas(); ++i) {
                const Variante v = c.Campo(i);
                if (!v.esNulo())
                    previos.append({c.NomCampo(i + 1).aTexto(), v});
            }
        }
        c.Cerrar();
    }
    // The insert group's "$NUMANIOSEJEC" is read after DelExp has removed the row it comes
    // from: read it now, so that the context answers with this dossier's value.
    NumAniosEjec();
    if (CED::DelBD(QStringLiteral("DelExp")) == 1 || CED::InsBD(QStringLiteral("InsExp")) == 1)
        return 1;
    if (!previos.isEmpty()) {
        if (!AccesoBD::HayFilas(QStringLiteral("SELECT codexp FROM exp WHERE codexp=?"), {codExp_})) {
            QStringList cols, marcas;
            ListaVariantes vals;
            for (const auto& [nom, v] : previos) {
                cols << nom;
                marcas << QStringLiteral("?");
                vals << v;
            }
            if (AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO exp (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                                         + marcas.join(QStringLiteral(", ")) + QStringLiteral(")"),
                                     vals)
                == 1)
                return 1;
        } else {
            for (const auto& [nom, v] : previos) {
                if (AccesoBD::EjecutaSQL(QStringLiteral("UPDATE exp SET ") + nom + QStringLiteral("=? WHERE codexp=? AND ") + nom
                                             + QStringLiteral(" IS NULL"),
                                         {v, codExp_})
                    == 1)
                    return 1;
            }
        }
    }
    if (QCheckBox* audit = casillaAuditoria()) {
        if (AccesoBD::EjecutaSQL(QStringLiteral("UPDATE exp SET hayaudit=? WHERE codexp=?"), {Variante(audit->isChecked()), codExp_})
            == 1)
            return 1;
    }
    return 0;
}

int clsDatSolic::eliminaExp()
{
    if (CED::DelBD(QStringLiteral("DelExp")) == 1 || CED::DelBD(QStringLiteral("DelProgrExpIR")) == 1
        || CED::DelBD(QStringLiteral("DelProyExpIR")) == 1)
        return 1;
    for (const char* t : TABLAS_RESTO_EXP) {
        if (AccesoBD::EjecutaSQL(QStringLiteral("DELETE FROM ") + QLatin1String(t) + QStringLiteral(" WHERE codexp=?"), {codExp_})
            == 1)
            return 1;
    }
    return 0;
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
