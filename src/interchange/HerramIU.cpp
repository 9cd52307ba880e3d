#include "HerramIU.h"

#include "XML.h"
#include "clsCodComprobSolic.h"

#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "data/AccesoBD.h"
#include "data/FicherosPropios.h"
#include "util/Mensajes.h"

#include <iterator>

using AmbConv::MsgBoxAmb;
using AmbConv::TxtAmb;

namespace Herram {

namespace {

// How a table of the submission file is filtered, besides its dossier.
enum class Filtro {
    Entidad,      // nif = N
    Junta,        // nifent = N
    Exp,          // codexp = X
    Progr,        // codexp = X and its programme in the dossier (P)
    ProgrHijo,    // P, and its parent row (programme code + sColHijo) in sTblPadre
    Proy,         // codexp = X and its project in a programme of the dossier (Q)
    ProyHijo,     // Q, and its parent row (programme + project code + sColHijo) in sTblPadre
};

struct TablaMinisterio {
    const char* tabla;
    Filtro filtro;
    const char* tblPadre = nullptr;
    const char* colHijo = nullptr;
};

// The tables of the file, in file order.
const TablaMinisterio kTablas[] = {
    {"ent", Filtro::Entidad},
    {"junta", Filtro::Junta},
    {"perl", Filtro::Exp},
    {"activccaa", Filtro::Exp},
    {"confedfed", Filtro::Exp},
    {"fedintegr", Filtro::Exp},
    {"inm", Filtro::Exp},
    {"inv", Filtro::Exp},
    {"numsoc", Filtro::Exp},
    {"numvol", Filtro::Exp},
    {"evalua", Filtro::Exp},
    {"otrasfnt", Filtro::Exp},
    {"perlvol", Filtro::Exp},
    {"previnv", Filtro::Exp},
    {"progrcolectant", Filtro::Exp},
    {"subvrecib", Filtro::Exp},
    {"colectexp", Filtro::Exp},
    {"exp", Filtro::Exp},
    {"progr", Filtro::Exp},
    {"activprogr", Filtro::Progr},
    {"activprogr_pa", Filtro::ProgrHijo, "activprogr", "codactiv"},
    {"benefprogr_pa", Filtro::Progr},
    {"distrib", Filtro::Progr},
    {"distrib_pa", Filtro::ProgrHijo, "distrib", "coddistrib"},
    {"obj", Filtro::Progr},
    {"profalprogr", Filtro::Progr},
    {"profalprogr_pa", Filtro::ProgrHijo, "profalprogr", "codprofal"},
    {"presup", Filtro::Progr},
    {"subvantprogrotras", Filtro::Progr},
    {"subvantprogrkova", Filtro::Progr},
    {"volprogr", Filtro::Progr},
    {"volprogr_pa", Filtro::ProgrHijo, "volprogr", "codvol"},
    {"proy", Filtro::Progr},
    {"activproy", Filtro::Proy},
    {"activproy_pa", Filtro::ProyHijo, "activproy", "codactiv"},
    {"benefproy_pa", Filtro::Proy},
    {"localiz", Filtro::Proy},
    {"presupproy", Filtro::Proy},
    {"profalproy", Filtro::Proy},
    {"profalproy_pa", Filtro::ProyHijo, "profalproy", "codprofal"},
    {"subvantproy", Filtro::Proy},
    {"volproy", Filtro::Proy},
    {"volproy_pa", Filtro::ProyHijo, "volproy", "codvol"},
};

} // namespace

QStringList SentenciasMinisterio(const QString& sNIF, const QString& sCodExp)
{
    // The codes go in as literals, quotes doubled, whatever they hold.
    const QString n = AccesoBD::LiteralSQL(Variante(sNIF));
    const QString x = AccesoBD::LiteralSQL(Variante(sCodExp));
    const QString exp = QStringLiteral("codexp=") + x;
    const QString p = QStringLiteral(" AND codprogr IN (SELECT codprogr FROM progr WHERE codexp=") + x + QLatin1Char(')');
    // A project belongs to the dossier when it is in PROY under a programme of the dossier.
    const QString q = QStringLiteral(" AND codprogr & codproy IN (SELECT codprogr & codproy FROM proy WHERE codexp=") + x + p
                      + QLatin1Char(')');
    const QString ordenProgr = QStringLiteral(" ORDER BY codprogr");
    const QString ordenProy = QStringLiteral(" ORDER BY codprogr, codproy");

    QStringList s;
    s.reserve(int(std::size(kTablas)));
    for (const TablaMinisterio& t : kTablas) {
        const QString base = QStringLiteral("SELECT * FROM ") + QLatin1String(t.tabla) + QStringLiteral(" WHERE ");
        const QString hijo = t.colHijo ? QLatin1String(t.colHijo) : QString();
        const QString padre = t.tblPadre ? QLatin1String(t.tblPadre) : QString();
        switch (t.filtro) {
        case Filtro::Entidad: s << base + QStringLiteral("nif=") + n; break;
        case Filtro::Junta: s << base + QStringLiteral("nifent=") + n; break;
        case Filtro::Exp:
            s << base + exp + (QLatin1String(t.tabla) == QLatin1String("progr") ? ordenProgr : QString());
            break;
        case Filtro::Progr:
            s << base + exp + p + (QLatin1String(t.tabla) == QLatin1String("proy") ? ordenProy : ordenProgr);
            break;
        case Filtro::ProgrHijo:
            s << base + exp + QStringLiteral(" AND codprogr & ") + hijo + QStringLiteral(" IN (SELECT codprogr & ") + hijo
                     + QStringLiteral(" FROM ") + padre + QStringLiteral(" WHERE ") + exp + QLatin1Char(')') + p + ordenProgr;
            break;
        case Filtro::Proy: s << base + exp + q + ordenProy; break;
        case Filtro::ProyHijo:
            s << base + exp + QStringLiteral(" AND codprogr & codproy & ") + hijo
                     + QStringLiteral(" IN (SELECT codprogr & codproy & ") + hijo + QStringLiteral(" FROM ") + padre
                     + QStringLiteral(" WHERE ") + exp + QLatin1Char(')') + q + ordenProy;
            break;
        }
    }
    return s;
}

bool DestinoValido(const QString& sFichero)
{
    const QString minus = sFichero.toLower();
    if (minus.endsWith(QLatin1String("quelmira.exe")) || minus.endsWith(QLatin1String("quelmira.mdb"))
        || FicherosPropios::EsPropio(sFichero)) {
        MsgBoxAmb(TxtAmb(sFichero + QStringLiteral(" no es un nombre de fichero válido")), Mensajes::Information);
        return false;
    }
    return true;
}

QString LeadDescuadresMinisterio()
{
    return QStringLiteral("No se puede generar el disco para el Ministerio porque existen los siguientes descuadres:");
}

bool GenFicMinisterio(const QString& sNIF, const QString& sCodExp, const QString& sFichero)
{
    if (!DestinoValido(sFichero))
        return false;
    if (!clsDatSolic::ColectOK(sCodExp)) {
        MsgBoxAmb(TxtAmb(QStringLiteral("No se puede generar el disco porque hay programas que no tienen colectivo.\r\n"
                                        "Por favor, introduzca el colectivo de todos los programas del expediente.")),
                  Mensajes::Exclamation);
        return false;
    }
    if (!clsDatSolic::TipProgrOK(sCodExp)) {
        MsgBoxAmb(TxtAmb(QStringLiteral("No se puede generar el disco porque hay programas que no tienen prioridad.\r\n"
                                        "Por favor, introduzca la prioridad de todos los programas del expediente.")),
                  Mensajes::Exclamation);
        return false;
    }
    // The code of the dossier written, not of whichever dossier is open.
    if (XML::GenFicXML(sFichero, CodOperMinisterio(), SentenciasMinisterio(sNIF, sCodExp),
                       clsCodComprobSolic::ValorDe(sCodExp))
        != 0)
        return false;
    MsgBoxAmb(TxtAmb(QStringLiteral("Se ha generado el fichero ") + sFichero), Mensajes::Information);
    return true;
}

} // namespace Herram
