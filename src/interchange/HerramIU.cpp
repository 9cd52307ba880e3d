/*
 * Builds and writes the ministry submission file, checks and installs a call file, and checks the
 * destinations the program writes to. The submission statements come from kTablas, where each
 * entry's Filtro chooses a WHERE clause built from the quoted entity and dossier codes;
 * GenFicMinisterio checks the destination and the programme data before passing the statements to
 * XML::GenFicXML. Call installation runs LeeFicheroConv first, then empties the three call tables
 * and loads the file in one transaction, checking for locks before any change. The outcome is told
 * to the user through MsgBoxAmb.
 */
#include "HerramIU.h"

#include "XML.h"
#include "clsCodComprobSolic.h"

#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "data/CopiasSeguridad.h"
#include "data/AccesoBD.h"
#include "data/FicherosPropios.h"
#include "data/ErroresBD.h"
#include "data/TransaccionBD.h"
#include "data/clsConexion.h"
#include "util/Mensajes.h"
#include "util/Rutas.h"

#include <QRegularExpression>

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

// One table of the submission file and how its rows are filtered; tblPadre and colHijo are set
// only for the ProgrHijo and ProyHijo entries.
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

// Builds one statement for each kTablas entry, in kTablas order, so statements and file tables
// stay aligned.
QStringList SentenciasMinisterio(const QString& sNIF, const QString& sCodExp)
{
    // The codes go in as literals, quotes doubled, whatever they hold.
    const QString n = AccesoBD::LiteralSQL(Variante(sNIF));
    const QString x = AccesoBD::LiteralSQL(Variante(sCodExp));
    // The dossier filter that every statement except those of ENT and JUNTA begins with.
    const QString exp = QStringLiteral("codexp=") + x;
    // Keeps only rows whose programme is one of the dossier's programmes in PROGR.
    const QString p = QStringLiteral(" AND codprogr IN (SELECT codprogr FROM progr WHERE codexp=") + x + QLatin1Char(')');
    // A project belongs to the dossier when it is in PROY under a programme of the dossier.
    const QString q = QStringLiteral(" AND codprogr & codproy IN (SELECT codprogr & codproy FROM proy WHERE codexp=") + x + p
                      + QLatin1Char(')');
    // Programme order for PROGR and the programme tables; project tables are ordered by programme,
    // then project.
    const QString ordenProgr = QStringLiteral(" ORDER BY codprogr");
    const QString ordenProy = QStringLiteral(" ORDER BY codprogr, codproy");

    QStringList s;
    // Exactly one statement per entry.
    s.reserve(int(std::size(kTablas)));
    for (const TablaMinisterio& t : kTablas) {
        const QString base = QStringLiteral("SELECT * FROM ") + QLatin1String(t.tabla) + QStringLiteral(" WHERE ");
        // Empty for entries without a parent column; only the *Hijo cases use it.
        const QString hijo = t.colHijo ? QLatin1String(t.colHijo) : QString();
        const QString padre = t.tblPadre ? QLatin1String(t.tblPadre) : QString();
        switch (t.filtro) {
        case Filtro::Entidad: s << base + QStringLiteral("nif=") + n; break;
        case Filtro::Junta: s << base + QStringLiteral("nifent=") + n; break;
        case Filtro::Exp:
            // Among the Exp tables only PROGR is ordered.
            s << base + exp + (QLatin1String(t.tabla) == QLatin1String("progr") ? ordenProgr : QString());
            break;
        case Filtro::Progr:
            // PROY is ordered by programme and project; the other programme tables are ordered by
            // programme only.
            s << base + exp + p + (QLatin1String(t.tabla) == QLatin1String("proy") ? ordenProy : ordenProgr);
            break;
        case Filtro::ProgrHijo:
            // For activprogr_pa this keeps rows whose joined codprogr and codactiv key appears in
            // activprogr for the dossier, as well as a programme of the dossier.
            s << base + exp + QStringLiteral(" AND codprogr & ") + hijo + QStringLiteral(" IN (SELECT codprogr & ") + hijo
                     + QStringLiteral(" FROM ") + padre + QStringLiteral(" WHERE ") + exp + QLatin1Char(')') + p + ordenProgr;
            break;
        case Filtro::Proy: s << base + exp + q + ordenProy; break;
        case Filtro::ProyHijo:
            // The same for project children: the joined programme, project and child key must be
            // in the parent table for the dossier, and the project must be one of the dossier's.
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
    // Lower-cased, so "QUELMIRA.MDB" is refused like "quelmira.mdb".
    const QString minus = sFichero.toLower();
    if (minus.endsWith(QLatin1String("quelmira.exe")) || minus.endsWith(QLatin1String("quelmira.mdb"))
        || FicherosPropios::EsPropio(sFichero)) {
        MsgBoxAmb(TxtAmb(sFichero + QStringLiteral(" no es un nombre de fichero válido")), Mensajes::Information);
        return false;
    }
    return true;
}

QString PideDestinoXML()
{
    Mensajes::PeticionFichero p;
    p.titulo = QStringLiteral("Guardar como");
    p.carpetaInicial = Rutas::DirRaizUsuario();
    p.filtro = QStringLiteral("Ficheros XML (*.xml);;Todos los ficheros (*)");
    // An empty path means the user cancelled, and it is answered as is.
    const QString ruta = Mensajes::Actual().GuardarFichero(p);
    // The program's own files are refused here already, and again when writing.
    if (ruta.isEmpty() || !DestinoValido(ruta))
        return QString();
    return ruta;
}

QString LeadDescuadresMinisterio()
{
    return QStringLiteral("No se puede generar el disco para el Ministerio porque existen los siguientes descuadres:");
}

bool GenFicMinisterio(const QString& sNIF, const QString& sCodExp, const QString& sFichero)
{
    // Checked first, so a refused destination is told before the programme checks run.
    if (!DestinoValido(sFichero))
        return false;
    // Every programme needs a target group before anything is written.
    if (!clsDatSolic::ColectOK(sCodExp)) {
        MsgBoxAmb(TxtAmb(QStringLiteral("No se puede generar el disco porque hay programas que no tienen colectivo.\r\n"
                                        "Por favor, introduzca el colectivo de todos los programas del expediente.")),
                  Mensajes::Exclamation);
        return false;
    }
    // Every programme also needs a priority.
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
    // Reached only when GenFicXML answered 0.
    MsgBoxAmb(TxtAmb(QStringLiteral("Se ha generado el fichero ") + sFichero), Mensajes::Information);
    return true;
}

// ------------------------------------------------------------------------ call installation

namespace {

void avisoConv(const QString& s)
{
    MsgBoxAmb(TxtAmb(s), Mensajes::Exclamation);
}

} // namespace

// Only reads and checks; no table is changed here, and pDatos receives the call only when every
// check passes.
bool LeeFicheroConv(const QString& sFichero, DatosConv* pDatos)
{
    DocumentoXML doc;
    if (!XML::AbreFicheroXML(sFichero, doc))
        return false;
    const NodoXML oper = doc.selectSingleNode(QStringLiteral("/DATA/CODOPER"));
    // A missing CODOPER is refused like a wrong one.
    if (oper.esNulo() || oper.text() != CodOperConv()) {
        MsgBoxAmb(TxtAmb(QStringLiteral("El fichero no contiene datos procedentes de una convocatoria")), Mensajes::Information);
        return false;
    }
    // Compared after upper-casing NOM, so "conv" is accepted as "CONV".
    static const QStringList permitidas = {QStringLiteral("CONV"), QStringLiteral("COLECT"), QStringLiteral("TIPPROGR")};
    int filasConv = 0;
    // Ends as the last FIL found in CONV tables; the count then makes sure there was exactly one.
    NodoXML fil;
    for (const NodoXML& tbl : doc.selectNodes(QStringLiteral("/DATA/TBL"))) {
        const QString nom = tbl.atributo(QStringLiteral("NOM")).value_or(QString());
        if (!permitidas.contains(nom.toUpper())) {
            avisoConv(QStringLiteral("El fichero de convocatoria contiene la tabla ") + nom.left(80)
                      + QStringLiteral(", que no forma parte de una convocatoria (solo CONV, COLECT y TIPPROGR).\r\n"
                                       "No se ha instalado nada."));
            return false;
        }
        // Only FIL children count, and rows from several CONV tables add up toward filasConv.
        if (nom.toUpper() == QLatin1String("CONV"))
            for (const NodoXML& f : tbl.hijosElemento())
                if (f.nodeName() == QLatin1String("FIL")) {
                    fil = f;
                    ++filasConv;
                }
    }
    if (filasConv != 1) {
        avisoConv(QStringLiteral("El fichero de convocatoria debe tener exactamente una fila en la tabla CONV y tiene %1.\r\n"
                                 "No se ha instalado nada.")
                      .arg(filasConv));
        return false;
    }
    // A missing column reads as an empty string.
    auto campo = [&](const char* col) {
        const NodoXML c = fil.hijo(QString::fromLatin1(col));
        return c.esNulo() ? QString() : c.text();
    };
    // Fields in DatosConv order: code, description, centre, BOE date, execution years.
    DatosConv d{campo("CODCONV"), campo("DESCCONV"), campo("CENTDIRECTCONV"), campo("FECBOE"), campo("NUMANIOSEJEC")};
    // Blank or the text "Null" both mean the call has no code.
    if (d.codConv.trimmed().isEmpty() || d.codConv == QLatin1String("Null")) {
        avisoConv(QStringLiteral("La convocatoria del fichero no tiene código (CODCONV).\r\nNo se ha instalado nada."));
        return false;
    }
    // Accepts 1 to 999 without leading zeros: "12" passes, while "0", "012" and "1000" fail.
    static const QRegularExpression entero(QStringLiteral("^[1-9][0-9]{0,2}$"));
    if (!entero.match(d.numAniosEjec.trimmed()).hasMatch()) {
        avisoConv(QStringLiteral("La convocatoria del fichero no indica sus años de ejecución (NUMANIOSEJEC) "
                                 "como un número entero mayor que cero.\r\nNo se ha instalado nada."));
        return false;
    }
    // A null pDatos makes this a check only, as InstalarConv uses it.
    if (pDatos)
        *pDatos = d;
    return true;
}

QStringList MaquinasConBloqueos()
{
    QStringList r;
    // DISTINCT and ORDER BY give each machine once, in name order.
    for (const Variante& v : AccesoBD::ListaSQL(QStringLiteral("SELECT DISTINCT NOMMAQUINA FROM BLOQUEOS ORDER BY NOMMAQUINA")))
        r << v.aTexto();
    return r;
}

QString MsjInstalConvConBloqueos(const QStringList& aMaquinas)
{
    // Machine names are joined with ", " into the sentence.
    return QStringLiteral("No se puede instalar la convocatoria porque hay elementos abiertos en estos equipos: ")
           + aMaquinas.join(QStringLiteral(", "))
           + QStringLiteral(".\r\nCierren los formularios abiertos en ellos y vuelva a intentarlo.");
}

int InstalarConv(const QString& sFichero)
{
    // The file is checked before the backup and before any table is emptied.
    if (!LeeFicheroConv(sFichero, nullptr))
        return 1;
    if (!gConexion || !gConexion->Abierta())
        return 1;
    // The call's tables are rewritten whole: a copy of the database first.
    CopiasSeguridad::CopiaSeguridad();
    {
        // Returning from this scope before Confirma leaves the deletions unconfirmed.
        TransaccionBD t(*gConexion);
        // Checked inside the transaction, so that no lock can be taken between the check and
        // the change.
        const QStringList maquinas = MaquinasConBloqueos();
        // Any lock found stops the installation before the three tables are emptied.
        if (!maquinas.isEmpty()) {
            MsgBoxAmb(TxtAmb(MsjInstalConvConBloqueos(maquinas)), Mensajes::Information);
            return 1;
        }
        // A condition of the machine a statement meets is told here and rolls the call back.
        for (const char* sql : {"DELETE FROM CONV", "DELETE FROM COLECT", "DELETE FROM TIPPROGR"})
            if (ErroresBD::Protege([sql] { return AccesoBD::EjecutaSQL(QString::fromLatin1(sql)); }, 1) != 0)
                return 1;
        // The file is loaded again by its path, after the three tables have been emptied.
        if (XML::CargarXML(sFichero, false, 0) != 0)
            return 1;
        // A commit that a condition of the machine stops is rolled back and told here.
        if (!ErroresBD::Protege([&] { return t.Confirma(); }, false))
            return 1;
    }
    // Menus, caption and vocabulary follow the new call from the initial state.
    DatSolic().Init();
    // Shown only after the commit, once the context has been reset.
    MsgBoxAmb(TxtAmb(QStringLiteral("Se ha instalado la convocatoria satisfactoriamente")), Mensajes::Information);
    return 0;
}

QString DirConvocatorias()
{
    // The "convocatorias" folder is resolved beside the program through Rutas::EnPrograma.
    return Rutas::EnPrograma(QStringLiteral("convocatorias"));
}

} // namespace Herram
