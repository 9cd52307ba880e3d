// The transfer files between an applicant entity and its executing entities: writing the
// "ES2EE" and "EE2ES" files, loading an "ES2EE" file, and the multi-year test of a project
// integration.
#include "HerramIU.h"

#include "Herram.h"
#include "XML.h"
#include "clsCodComprobSolic.h"

#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "data/AccesoBD.h"
#include "data/CopiasSeguridad.h"
#include "data/ErroresBD.h"
#include "data/TransaccionBD.h"
#include "data/clsConexion.h"
#include "util/Mensajes.h"

#include <QHash>

using AmbConv::MsgBoxAmb;
using AmbConv::TxtAmb;

namespace Herram {

namespace {

// Tables of the "ES2EE" file in file order, in lower case as the SELECT statements use them;
// TablasES2EE turns them to upper case to compare them with the NOM attributes of a file.
const char* const kTablasES2EE[] = {
    "junta", "ent", "exp", "perl", "activccaa", "confedfed", "fedintegr", "inm", "inv", "numsoc", "numvol",
    "evalua", "otrasfnt", "perlvol", "previnv", "progrcolectant", "subvrecib", "subvantprogrotras",
    "subvantprogrkova", "volprogr", "volprogr_pa", "profalprogr", "profalprogr_pa", "presup", "distrib",
    "distrib_pa", "progr", "benefprogr_pa", "activprogr", "activprogr_pa", "obj",
};

// Tables of the "EE2ES" file in file order, every one filtered by dossier code in SentenciasEE2ES.
const char* const kTablasEE2ES[] = {
    "progr", "proy", "benefproy_pa", "activproy", "activproy_pa", "subvantproy", "presupproy",
    "profalproy", "profalproy_pa", "localiz", "volproy", "volproy_pa",
};

// Turns a code into a quoted SQL literal through AccesoBD::LiteralSQL, so the code can be joined
// into a statement's text.
QString literal(const QString& s)
{
    return AccesoBD::LiteralSQL(Variante(s));
}

// Codes match whatever their letter case, so "e01" and "E01" count as the same dossier or entity.
bool mismoCodigo(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Shows an exclamation message to the user, turned through TxtAmb first.
void avisa(const QString& s)
{
    MsgBoxAmb(TxtAmb(s), Mensajes::Exclamation);
}

// The column that ties a row of an "ES2EE" table to its entity or dossier.
QString columnaDePertenencia(const QString& sTabla)
{
    // ENT rows are tied to the entity by their own NIF.
    if (sTabla == QLatin1String("ENT"))
        return QStringLiteral("NIF");
    // Board rows are tied to the entity by NIFENT.
    if (sTabla == QLatin1String("JUNTA"))
        return QStringLiteral("NIFENT");
    // Every other table of the file is tied to the dossier by CODEXP.
    return QStringLiteral("CODEXP");
}

// Every table of the file is one of the "ES2EE" file's, and every row belongs to entity sNIF or
// dossier sCodExp; the dossier row is one, of that entity. Otherwise the user is told.
bool ContenidoES2EEOK(const DocumentoXML& doc, const QString& sNIF, const QString& sCodExp)
{
    // Already in upper case, so the upper-cased NOM of each table can be compared with it
    // directly.
    const QStringList permitidas = TablasES2EE();
    int filasExp = 0;
    for (const NodoXML& tbl : doc.selectNodes(QStringLiteral("/DATA/TBL"))) {
        // A table without NOM gives an empty name, which is not in the list and is refused.
        const QString nom = tbl.atributo(QStringLiteral("NOM")).value_or(QString()).toUpper();
        if (!permitidas.contains(nom)) {
            // Only the first 80 characters of the name go into the message, whatever the file
            // holds.
            avisa(QStringLiteral("No se pueden cargar los datos porque el fichero contiene la tabla ") + nom.left(80)
                  + QStringLiteral(", que no forma parte de los expedientes y programas de una entidad solicitante.\r\n"
                                   "No se ha cargado nada."));
            return false;
        }
        const QString col = columnaDePertenencia(nom);
        // ENT and JUNTA rows must carry the entity's NIF; rows of every other table must carry the
        // dossier code.
        const QString esperado = nom == QLatin1String("ENT") || nom == QLatin1String("JUNTA") ? sNIF : sCodExp;
        for (const NodoXML& fil : tbl.hijosElemento()) {
            const NodoXML c = fil.hijo(col);
            // A row that lacks the column counts as belonging elsewhere and stops the whole load.
            bool ok = !c.esNulo() && mismoCodigo(c.text(), esperado);
            // Only EXP rows that pass the code test are counted, and each of them must also name
            // the entity in NIFENT.
            if (ok && nom == QLatin1String("EXP")) {
                ++filasExp;
                const NodoXML n = fil.hijo(QStringLiteral("NIFENT"));
                ok = !n.esNulo() && mismoCodigo(n.text(), sNIF);
            }
            if (!ok) {
                avisa(QStringLiteral("No se pueden cargar los datos porque la tabla ") + nom
                      + QStringLiteral(" del fichero contiene datos de otro expediente o de otra entidad.\r\n"
                                       "No se ha cargado nada."));
                return false;
            }
        }
    }
    // No EXP row, or two such as two FIL rows both carrying the dossier code, is refused: filasExp
    // must be exactly 1.
    if (filasExp != 1) {
        avisa(QStringLiteral("No se pueden cargar los datos porque el fichero debe contener un expediente y contiene %1.\r\n"
                             "No se ha cargado nada.")
                  .arg(filasExp));
        return false;
    }
    return true;
}

// Removes from the document the board rows that are already stored, column for column: the
// board has no key, and a second load of the same entity would repeat them.
void QuitaJuntaExistente(DocumentoXML& doc)
{
    // Column names of JUNTA; a file column missing from them makes the row be kept rather than
    // queried.
    const Diccionario<QString> tipos = AccesoBD::TiposCampos(QStringLiteral("JUNTA"));
    // The list is taken before any removal, so removing a row does not disturb the loop.
    for (const NodoXML& fil : doc.selectNodes(QStringLiteral("/DATA/TBL[@NOM='JUNTA']/FIL"))) {
        QStringList condiciones;
        ListaVariantes valores;
        bool conocida = true;
        for (const NodoXML& cmp : fil.hijosElemento()) {
            const QString col = cmp.nodeName().toUpper();
            // A column the table does not have is left for the loader to refuse by name.
            if (!tipos.contiene(col)) {
                conocida = false;
                break;
            }
            // The text "Null" stands for a null column and is matched with IS NULL, since "=?"
            // never matches a null.
            if (cmp.text() == QLatin1String("Null")) {
                condiciones << col + QStringLiteral(" IS NULL");
            } else {
                condiciones << col + QStringLiteral("=?");
                // Each "\n" becomes "\r\n" before the comparison, so "a\nb" in the file is looked
                // up as "a\r\nb".
                valores << Variante(QString(cmp.text()).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
            }
        }
        // A row with an unknown column, or with no columns and so no condition, is left in the
        // document.
        if (!conocida || condiciones.isEmpty())
            continue;
        // Only a row matched by a stored row in every one of its columns is removed from the
        // document.
        if (AccesoBD::HayFilas(QStringLiteral("SELECT * FROM JUNTA WHERE ") + condiciones.join(QStringLiteral(" AND ")), valores))
            fil.parentNode().removeChild(fil);
    }
}

} // namespace

// Upper case, as NOM names them in a file.
QStringList TablasES2EE()
{
    QStringList r;
    for (const char* t : kTablasES2EE)
        r << QString::fromLatin1(t).toUpper();
    return r;
}

QStringList TablasEE2ES()
{
    QStringList r;
    for (const char* t : kTablasEE2ES)
        r << QString::fromLatin1(t).toUpper();
    return r;
}

// The board is selected by NIFENT, the entity by NIF, and every other table by the dossier code.
QStringList SentenciasES2EE(const QString& sNIF, const QString& sCodExp)
{
    QStringList s;
    for (const char* t : kTablasES2EE) {
        const QString tabla = QString::fromLatin1(t);
        QString where;
        if (tabla == QLatin1String("junta"))
            where = QStringLiteral("nifent = ") + literal(sNIF);
        else if (tabla == QLatin1String("ent"))
            where = QStringLiteral("nif = ") + literal(sNIF);
        else
            where = QStringLiteral("codexp = ") + literal(sCodExp);
        // For table exp, for example, this gives "SELECT * FROM exp WHERE codexp = " followed by
        // the quoted code.
        s << QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE ") + where;
    }
    return s;
}

// Every table is selected by the dossier code alone.
QStringList SentenciasEE2ES(const QString& sCodExp)
{
    QStringList s;
    for (const char* t : kTablasEE2ES)
        s << QStringLiteral("SELECT * FROM ") + QString::fromLatin1(t) + QStringLiteral(" WHERE codexp =") + literal(sCodExp);
    return s;
}

// The entity is the NIFENT of the dossier's EXP row; the file carries the verification code of
// sCodExp.
int GenFicES2EE(const QString& sFichero, const QString& sCodExp)
{
    const QString nif = AccesoBD::ValorSQL(QStringLiteral("SELECT NIFENT FROM EXP WHERE CODEXP=?"), {sCodExp}).aTexto();
    return XML::GenFicXML(sFichero, CodOperES2EE(), SentenciasES2EE(nif, sCodExp), clsCodComprobSolic::ValorDe(sCodExp));
}

int GenFicEE2ES(const QString& sFichero, const QString& sCodExp)
{
    return XML::GenFicXML(sFichero, CodOperEE2ES(), SentenciasEE2ES(sCodExp), clsCodComprobSolic::ValorDe(sCodExp));
}

// Without an open connection nothing is checked and the answer is false, with no message.
bool CargarFicES2EE(const QString& sFichero)
{
    if (!gConexion || !gConexion->Abierta())
        return false;
    // The file is read once: every check and the load work on this document.
    DocumentoXML doc;
    if (!XML::AbreFicheroXML(sFichero, doc))
        return false;
    if (!VersionFicOK(doc)) {
        avisa(QStringLiteral("No se pueden cargar los datos porque han sido generados\r\n"
                             "con una versión antigua de la aplicación. Por favor, actualice\r\n"
                             "la aplicación a la última versión disponible."));
        return false;
    }
    const NodoXML oper = doc.selectSingleNode(QStringLiteral("/DATA/CODOPER"));
    if (oper.esNulo() || oper.text() != CodOperES2EE()) {
        avisa(QStringLiteral("No se pueden cargar los datos porque el fichero seleccionado no contiene\r\n"
                             "expedientes y programas procedentes de una entidad solicitante."));
        return false;
    }
    bool error = false;
    // A reading error stops the load at once, before any content check.
    const QString nif = XML::LeerNodoXML(doc, QStringLiteral("/DATA/TBL[@NOM='ENT']/FIL/NIF"), &error);
    if (error)
        return false;
    const QString codExp = XML::LeerNodoXML(doc, QStringLiteral("/DATA/TBL[@NOM='EXP']/FIL/CODEXP"), &error);
    if (error)
        return false;
    // Refuses any table or row outside this entity and dossier before the database is touched.
    if (!ContenidoES2EEOK(doc, nif, codExp))
        return false;

    // The database work runs inside ErroresBD::Protege, with false as its fallback answer.
    return ErroresBD::Protege([&]() -> bool {
        // Compared in code rather than in the WHERE clause so that letter case never matters.
        for (const Variante& v : AccesoBD::ListaSQL(QStringLiteral("SELECT CODEXP FROM EXP")))
            if (mismoCodigo(v.aTexto(), codExp)) {
                MsgBoxAmb(TxtAmb(QStringLiteral("El expediente ") + codExp + QStringLiteral(" ya existe en esta instalación")),
                          Mensajes::Information);
                return false;
            }
        // Known before the load: CargarXML is told whether the entity's row already exists.
        const bool existeEnt = AccesoBD::HayFilas(QStringLiteral("SELECT * FROM ent WHERE nif=?"), {nif});
        // Must come before doc.xml(), so that the removed board rows are not in the text that is
        // loaded.
        QuitaJuntaExistente(doc);
        // Many tables get rows: a copy of the database first.
        CopiasSeguridad::CopiaSeguridad();
        {
            TransaccionBD t(*gConexion);
            // The edited document is loaded as text; a failure returns before Confirma, leaving
            // the transaction unconfirmed.
            if (XML::CargarXML(doc.xml(), existeEnt, 1) != 0)
                return false;
            if (!t.Confirma())
                return false;
        }
        // Told after the transaction's scope has closed, once the commit has succeeded.
        MsgBoxAmb(TxtAmb(QStringLiteral("Se han cargado los datos del fichero ") + sFichero), Mensajes::Information);
        return true;
    }, false);
}

bool HayDifPlurianual(const DocumentoXML& doc, const QString& sCodExp)
{
    // Each programme code of the file's PROGR rows.
    for (const QString& progr : XML::ValoresColXML(doc, QStringLiteral("PROGR"), QStringLiteral("CODPROGR"), 0)) {
        // Programmes the dossier does not have are skipped, never compared.
        if (!AccesoBD::HayFilas(QStringLiteral("SELECT * FROM progr WHERE codexp=? AND codprogr=?"), {sCodExp, progr}))
            continue;   // not the applicant's: its projects are not integrated
        const Variante local = AccesoBD::ValorSQL(QStringLiteral("SELECT codEstPA FROM progr WHERE codexp=? AND codprogr=?"),
                                                  {sCodExp, progr});
        // A missing CODESTPA reads as "0", and text that is not a number also gives 0; " 1 " gives
        // 1.
        const int deFichero = XML::BuscarValorXML(doc, QStringLiteral("PROGR"), QStringLiteral("CODPROGR"), progr,
                                                  QStringLiteral("CODESTPA"), Variante(QStringLiteral("0")))
                                  .trimmed()
                                  .toInt();
        // A null or empty local value counts as 0, others are truncated to int: local null against
        // a file value of "1" is a difference.
        if ((local.esNulo() || local.esEmpty() ? 0 : int(local.aDoble())) != deFichero)
            return true;
    }
    return false;
}

// Loads with doc.load directly, so the parse error is told here, and the open dossier's code comes
// from DatSolic.
bool HayDifPlurianual(const QString& sFichero)
{
    DocumentoXML doc;
    if (!doc.load(sFichero)) {
        avisa(QStringLiteral("No se puede leer el fichero \r\n") + XML::TxtErrorXML(doc.parseError()));
        return false;
    }
    return HayDifPlurianual(doc, DatSolic().CodExp());
}

} // namespace Herram
