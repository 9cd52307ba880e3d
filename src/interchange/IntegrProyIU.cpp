/*
 * Keeps one parsed exchange document in a shared static state for the life of the integration
 * window, and drives each step of the window over it. FicheroIntegrOK reads the chosen file and
 * checks it. CargarArbolProyectos builds a tree of programmes and projects from the PROY rows,
 * drops the rows of programmes the dossier lacks and keeps a copy of the document text.
 * ReiniciaEdicion restores that copy before each acceptance. Acceptance then prunes the programme
 * table and the unmarked projects, and IntegrarProyectos renumbers what is left and inserts it in
 * one database transaction. Each tree node stores its key and image name in two item data roles,
 * and its mark state is read back from the image name.
 */
#include "IntegrProyIU.h"

#include "HerramIU.h"
#include "XML.h"

#include "context/Consolidacion.h"
#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "data/AccesoBD.h"
#include "data/CopiasSeguridad.h"
#include "data/ErroresBD.h"
#include "data/TransaccionBD.h"
#include "data/clsConexion.h"
#include "util/Mensajes.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>

using AmbConv::MsgBoxAmb;
using AmbConv::TxtAmb;

namespace IntegrProy {

namespace {

// Item data roles under which each tree node stores its key and its image name. Whether a project
// is marked is read from the image role, never from the icon itself.
constexpr int ROL_CLAVE = Qt::UserRole;
constexpr int ROL_IMAGEN = Qt::UserRole + 1;

// The whole module state. Descarta replaces it as a unit, and leeFichero resets it field by field.
// An empty fichero means no file is held, which makes CargarArbolProyectos read the file again.
struct Estado {
    std::unique_ptr<DocumentoXML> doc = std::make_unique<DocumentoXML>();
    QString fichero;        // the file the document was read from
    QString textoInicial;   // the document after the choice, before any acceptance
};

// A function-local static, so the state is created on first use and shared by every function of
// the module.
Estado& estado()
{
    static Estado e;
    return e;
}

QString codExp()
{
    return DatSolic().CodExp();
}

// Codes are compared ignoring letter case, so "exp01" equals "EXP01".
bool mismoCodigo(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Gives an empty string when the row lacks the column, so a missing column compares like an empty
// value.
QString textoHijo(const NodoXML& fil, const char* col)
{
    const NodoXML c = fil.hijo(QString::fromLatin1(col));
    return c.esNulo() ? QString() : c.text();
}

// Every row element of the document, of any table.
QList<NodoXML> filas()
{
    return Documento().selectNodes(QStringLiteral("/DATA/TBL/FIL"));
}

void quita(const NodoXML& n)
{
    // Detaches the node from its parent. Callers loop over a list that selectNodes collected
    // beforehand, so removing a node does not disturb the loop.
    n.parentNode().removeChild(n);
}

void avisa(const QString& s)
{
    MsgBoxAmb(TxtAmb(s), Mensajes::Exclamation);
}

// The project rows of the document: programme and project code in document order.
QList<QPair<QString, QString>> proyectos()
{
    QList<QPair<QString, QString>> r;
    for (const NodoXML& fil : Documento().selectNodes(QStringLiteral("/DATA/TBL[@NOM='PROY']/FIL")))
        r.append({textoHijo(fil, "CODPROGR"), textoHijo(fil, "CODPROY")});
    return r;
}

bool leeFichero(const QString& sFichero)
{
    Estado& e = estado();
    // The document, the file name and the saved copy are reset before loading. A failed load
    // therefore leaves an empty document and no file name, rather than the previous file.
    e.doc = std::make_unique<DocumentoXML>();
    e.fichero.clear();
    e.textoInicial.clear();
    // Only a successful load records the file name, which CargarArbolProyectos compares to avoid
    // reading the file twice.
    if (e.doc->load(sFichero)) {
        e.fichero = sFichero;
        return true;
    }
    // Told, and the window goes on without a file.
    if (e.doc->parseError().errorCode == DocumentoXML::ErrFicheroNoEncontrado)
        avisa(QStringLiteral("No se encuentra el fichero ") + sFichero);
    else
        avisa(QStringLiteral("Error en carga de datos de entidad ejecutante\r\n\r\n") + XML::TxtErrorXML(e.doc->parseError()));
    return false;
}

} // namespace

// Draws a 16x16 icon for an image key: a disc for the root, a folder for keys starting with
// "carpeta", and otherwise a box that gets a green tick for "marca_sel". Keys ending in "_gris"
// get a grey outline and fill.
QIcon Imagen(const QString& sClave)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const bool gris = sClave.endsWith(QLatin1String("_gris"));
    const QColor borde = gris ? QColor(160, 160, 160) : QColor(40, 40, 40);
    p.setPen(borde);
    if (sClave == IMG_DISCO()) {
        p.setBrush(QColor(90, 110, 160));
        p.drawEllipse(1, 1, 14, 14);
        p.setBrush(Qt::white);
        p.drawEllipse(6, 6, 4, 4);
    } else if (sClave.startsWith(QLatin1String("carpeta"))) {
        p.setBrush(gris ? QColor(220, 220, 220) : QColor(240, 200, 80));
        p.drawRect(1, 4, 14, 10);
        p.drawRect(1, 2, 6, 2);
    } else {
        p.setBrush(gris ? QColor(235, 235, 235) : Qt::white);
        p.drawRect(2, 2, 12, 12);
        if (sClave == IMG_MARCA_SEL()) {
            QPen pen(QColor(0, 128, 0));
            pen.setWidth(2);
            p.setPen(pen);
            p.drawLine(4, 8, 7, 11);
            p.drawLine(7, 11, 12, 4);
        }
    }
    return QIcon(pm);
}

QString ClaveNodo(const QTreeWidgetItem* nodo)
{
    // A null node gives an empty key instead of being dereferenced.
    return nodo ? nodo->data(0, ROL_CLAVE).toString() : QString();
}

QString ImagenNodo(const QTreeWidgetItem* nodo)
{
    return nodo ? nodo->data(0, ROL_IMAGEN).toString() : QString();
}

void PonImagen(QTreeWidgetItem* nodo, const QString& sClave)
{
    // The key is stored beside the icon because icons cannot be compared. CambiaMarca,
    // HayProyectosMarcados and DescartarNoMarcados all read this stored key.
    nodo->setData(0, ROL_IMAGEN, sClave);
    nodo->setIcon(0, Imagen(sClave));
    // The mark is also told in words, for those who do not see the picture.
    if (sClave == IMG_MARCA_SEL() || sClave.startsWith(IMG_MARCA_DESCART()))
        nodo->setData(0, Qt::AccessibleDescriptionRole,
                      sClave == IMG_MARCA_SEL() ? QStringLiteral("marcado") : QStringLiteral("no marcado"));
}

// Only the two active marks toggle. Grey marks of new programmes, folders and the root keep their
// image, so those nodes can never become marked.
void CambiaMarca(QTreeWidgetItem* nodo)
{
    const QString img = ImagenNodo(nodo);
    if (img == IMG_MARCA_DESCART())
        PonImagen(nodo, IMG_MARCA_SEL());
    else if (img == IMG_MARCA_SEL())
        PonImagen(nodo, IMG_MARCA_DESCART());
}

DocumentoXML& Documento()
{
    return *estado().doc;
}

void Descarta()
{
    estado() = Estado();
}

bool FicheroIntegrOK(const QString& sFichero)
{
    // The file is read into the shared document before any check, so a file rejected below still
    // replaces the document that was held.
    if (!leeFichero(sFichero))
        return false;
    const DocumentoXML& doc = Documento();
    const NodoXML oper = doc.selectSingleNode(QStringLiteral("/DATA/CODOPER"));
    // A missing CODOPER node, or any operation code other than the executing-entity one, rejects
    // the file.
    if (oper.esNulo() || oper.text() != Herram::CodOperEE2ES()) {
        avisa(QStringLiteral("No se pueden integrar proyectos porque el\r\n"
                             "fichero seleccionado no contiene datos\r\n"
                             "procedentes de una entidad ejecutante."));
        return false;
    }
    bool error = false;
    // Only the first project row's CODEXP is read here. A file without project rows makes
    // LeerNodoXML show its own message and set error, and the check then stops with no further
    // message.
    const QString exp = XML::LeerNodoXML(doc, QStringLiteral("/DATA/TBL[@NOM='PROY']/FIL/CODEXP"), &error);
    if (error)
        return false;
    if (!mismoCodigo(exp, codExp())) {
        avisa(QStringLiteral("No se pueden integrar proyectos porque\r\n"
                             "el fichero seleccionado no pertenece al\r\n"
                             "expediente abierto."));
        return false;
    }
    // Only the tables of a projects file, and only rows of this dossier, may be written.
    const QStringList permitidas = Herram::TablasEE2ES();
    for (const NodoXML& tbl : doc.selectNodes(QStringLiteral("/DATA/TBL"))) {
        // A table without NOM gives an empty name. The name is upper-cased before it is compared,
        // and the message shows at most 80 characters of it.
        const QString nom = tbl.atributo(QStringLiteral("NOM")).value_or(QString()).toUpper();
        if (!permitidas.contains(nom)) {
            avisa(QStringLiteral("No se pueden integrar proyectos porque el fichero contiene la tabla ") + nom.left(80)
                  + QStringLiteral(", que no forma parte de los proyectos de una entidad ejecutante."));
            return false;
        }
        // Every row of every allowed table must carry the open dossier's code, compared ignoring
        // letter case.
        for (const NodoXML& fil : tbl.hijosElemento())
            if (!mismoCodigo(textoHijo(fil, "CODEXP"), codExp())) {
                avisa(QStringLiteral("No se pueden integrar proyectos porque la tabla ") + nom
                      + QStringLiteral(" del fichero contiene datos de otro expediente."));
                return false;
            }
    }
    return true;
}

bool CargarArbolProyectos(const QString& sFichero, QTreeWidget* arbol)
{
    // The file is read again only when a different file is held. Rebuilding the tree for the same
    // file keeps the document as it stands.
    if (estado().fichero != sFichero && !leeFichero(sFichero))
        return false;
    arbol->clear();
    const QString exp = codExp();
    auto* raiz = new QTreeWidgetItem(arbol, {QStringLiteral("Programas")});
    raiz->setData(0, ROL_CLAVE, QStringLiteral("R"));
    PonImagen(raiz, IMG_DISCO());

    // Programmes in order of first appearance, each with its projects in document order.
    QStringList orden;
    QHash<QString, QStringList> mapa;
    // Groups project codes under their programme. For example, rows (01,001), (02,001), (01,002)
    // give orden [01, 02] and mapa 01 -> [001, 002], 02 -> [001].
    for (const auto& [progr, proy] : proyectos()) {
        if (!mapa.contains(progr))
            orden << progr;
        mapa[progr] << proy;
    }
    const QColor gris(192, 192, 192);
    for (const QString& progr : orden) {
        // A programme not yet in the dossier gets a new-programme suffix, grey text, a grey folder
        // and grey marks, which CambiaMarca never toggles.
        const bool existe = AccesoBD::HayFilas(QStringLiteral("SELECT * FROM progr WHERE codexp=? AND codprogr=?"), {exp, progr});
        QString texto = progr + QStringLiteral(" - ")
                        + AccesoBD::ValorSQL(QStringLiteral("SELECT nomprogr FROM progr WHERE codexp=? AND codprogr=?"), {exp, progr})
                              .aTexto();
        if (!existe)
            texto += TxtAmb(QStringLiteral(" <Programa nuevo>")).TxtSalida();
        auto* nodoProgr = new QTreeWidgetItem(raiz, {texto});
        nodoProgr->setData(0, ROL_CLAVE, QStringLiteral("PROGR-") + progr);
        PonImagen(nodoProgr, existe ? IMG_CARPETA() : IMG_CARPETA_GRIS());
        if (!existe)
            nodoProgr->setForeground(0, gris);
        for (const QString& proy : mapa.value(progr)) {
            // The name of the row of this programme and project, compared in code.
            QString nomProy;
            // Searches the project rows again for the name. The first row with both codes wins,
            // and if there is no such row the name stays empty.
            for (const NodoXML& fil : Documento().selectNodes(QStringLiteral("/DATA/TBL[@NOM='PROY']/FIL")))
                if (textoHijo(fil, "CODPROGR") == progr && textoHijo(fil, "CODPROY") == proy) {
                    nomProy = textoHijo(fil, "NOMPROY");
                    break;
                }
            auto* nodoProy = new QTreeWidgetItem(nodoProgr, {proy + QStringLiteral(" - ") + nomProy});
            // The key joins the programme and project codes with no separator, for example
            // "PROY-01002".
            nodoProy->setData(0, ROL_CLAVE, QStringLiteral("PROY-") + progr + proy);
            PonImagen(nodoProy, existe ? IMG_MARCA_DESCART() : IMG_MARCA_DESCART_GRIS());
            if (!existe)
                nodoProy->setForeground(0, gris);
        }
    }
    arbol->expandAll();
    // Rows of programmes the dossier lacks are removed only after the tree is built. Their grey
    // nodes stay visible while their rows are already gone from the document.
    DescartarProgrNoExistentes();
    // The copy is taken after that removal, so ReiniciaEdicion restores the pruned document, not
    // the file as it was read.
    estado().textoInicial = Documento().xml();
    return true;
}

void DescartarProgrNoExistentes()
{
    QSet<QString> delExp;
    // Collects the dossier's programme codes from the database. The distinct CODPROGR values of
    // the document's PROY rows that are not among them are the foreign programmes.
    for (const Variante& v : AccesoBD::ListaSQL(QStringLiteral("SELECT codprogr FROM progr WHERE codexp=?"), {codExp()}))
        delExp.insert(v.aTexto());
    QSet<QString> ajenos;
    for (const QString& p : XML::ValoresColXML(Documento(), QStringLiteral("PROY"), QStringLiteral("CODPROGR"), 0))
        if (!delExp.contains(p))
            ajenos.insert(p);
    if (ajenos.isEmpty())
        return;
    avisa(QStringLiteral("Algunos proyectos contenidos en el fichero seleccionado\r\n"
                         "no se pueden integrar porque pertenecen a programas\r\n"
                         "dados de alta en la entidad ejecutante."));
    // Rows of every table, not only PROY, are removed when their CODPROGR names a foreign
    // programme.
    for (const NodoXML& fil : filas())
        if (ajenos.contains(textoHijo(fil, "CODPROGR")))
            quita(fil);
}

bool HayProyectosMarcados(const QTreeWidget* arbol)
{
    // Walks every node of the tree. The const_cast is there because the iterator takes a non-const
    // tree; nothing is modified, only images are read.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(arbol)); *it; ++it)
        if (ImagenNodo(*it) == IMG_MARCA_SEL())
            return true;
    return false;
}

void ReiniciaEdicion()
{
    Estado& e = estado();
    // With no saved copy, that is before any tree was loaded, the document is left as it is.
    if (!e.textoInicial.isEmpty())
        e.doc->loadXML(e.textoInicial);
}

void QuitarTablaProgr()
{
    for (const NodoXML& tbl : Documento().selectNodes(QStringLiteral("/DATA/TBL[@NOM='PROGR']")))
        quita(tbl);
}

void DescartarNoMarcados(const QTreeWidget* arbol)
{
    QSet<QPair<QString, QString>> descartados;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(arbol)); *it; ++it) {
        // Collects only nodes that show the active unmarked image and have a parent. Grey marks
        // and the root are never collected.
        if (ImagenNodo(*it) != IMG_MARCA_DESCART() || !(*it)->parent())
            continue;
        // The programme and project codes are taken as the first three characters of the parent's
        // text and the node's text, both of which start with the code followed by " - ".
        descartados.insert({(*it)->parent()->text(0).left(3), (*it)->text(0).left(3)});
    }
    // Removes the matching rows from every table that carries both CODPROGR and CODPROY.
    for (const NodoXML& fil : filas())
        if (descartados.contains({textoHijo(fil, "CODPROGR"), textoHijo(fil, "CODPROY")}))
            quita(fil);
}

void RenumerarProyectos()
{
    const QString exp = codExp();
    QHash<QString, int> ultimo;
    // For each dossier programme, the highest existing project code, read as an integer, is the
    // starting point. A programme without projects starts at 0.
    for (const Variante& v : AccesoBD::ListaSQL(QStringLiteral("SELECT CODPROGR FROM PROGR WHERE CODEXP=?"), {exp})) {
        const QString progr = v.aTexto();
        int n = 0;
        if (AccesoBD::HayFilas(QStringLiteral("SELECT * FROM PROY WHERE CODEXP=? AND CODPROGR=?"), {exp, progr}))
            n = AccesoBD::ValorSQL(QStringLiteral("SELECT MAX(CODPROY) FROM PROY WHERE CODEXP=?  AND CODPROGR=?"), {exp, progr})
                    .aTexto()
                    .trimmed()
                    .toInt();
        ultimo.insert(progr, n);
    }
    QHash<QString, QString> nuevos;   // programme + old project code -> new code
    for (const NodoXML& fil : Documento().selectNodes(QStringLiteral("/DATA/TBL[@NOM='PROY']/FIL"))) {
        const QString progr = textoHijo(fil, "CODPROGR");
        NodoXML cod = fil.hijo(QStringLiteral("CODPROY"));
        if (cod.esNulo())
            continue;
        // Each project row takes the next number for its programme, in document order. With an
        // existing maximum of 7, the file's projects become 008, 009 and so on; a programme
        // unknown to the dossier starts at 001.
        const int n = ultimo.value(progr, 0) + 1;
        ultimo[progr] = n;
        // Three digits, zero-padded: 8 gives "008".
        const QString nuevo = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        // The map key joins the programme and the old code with a NUL character, so that pairs
        // such as ("01","1") and ("011","") give different keys.
        nuevos.insert(progr + QChar(0) + cod.text(), nuevo);
        cod.setText(nuevo);
    }
    // Project rows were renumbered above. Every other row is re-keyed through the map by its
    // programme and old project code.
    for (const NodoXML& fil : filas()) {
        if (fil.parentNode().atributo(QStringLiteral("NOM")).value_or(QString()).toUpper() == QLatin1String("PROY"))
            continue;
        NodoXML cod = fil.hijo(QStringLiteral("CODPROY"));
        const auto it = cod.esNulo() ? nuevos.constEnd() : nuevos.constFind(textoHijo(fil, "CODPROGR") + QChar(0) + cod.text());
        if (it == nuevos.constEnd()) {
            // A row of no project of the file would join the applicant's project of that code.
            quita(fil);
            continue;
        }
        cod.setText(*it);
    }
    // The rows take the dossier code as this installation writes it.
    for (const NodoXML& fil : filas()) {
        NodoXML c = fil.hijo(QStringLiteral("CODEXP"));
        if (!c.esNulo())
            c.setText(exp);
    }
}

QStringList ProgramasDelDocumento()
{
    QStringList r;
    // Removes duplicates with a linear contains check, keeping the order of first appearance.
    for (const auto& pp : proyectos())
        if (!r.contains(pp.first))
            r << pp.first;
    return r;
}

int IntegrarProyectos()
{
    // Without an open connection the function returns 1 before the document is touched.
    if (!gConexion || !gConexion->Abierta())
        return 1;
    const QString exp = codExp();
    // Renumbering changes the shared document before any refusal below. ReiniciaEdicion restores
    // the unnumbered copy before the next attempt.
    RenumerarProyectos();
    const QStringList programas = ProgramasDelDocumento();
    // With no project rows left, there is nothing to integrate.
    if (programas.isEmpty())
        return 1;
    // A refusal for any one programme stops the whole integration, before the backup is made.
    for (const QString& p : programas)
        if (!Consolidacion::PermiteReconstr(exp, p, QStringLiteral("integrar los proyectos")))
            return 1;
    // Many tables get rows: a copy of the database first.
    CopiasSeguridad::CopiaSeguridad();
    // The body runs under ErroresBD::Protege with 1 as its fallback result. It loads the
    // document's text (mode 1, ENT not skipped) and then rebuilds each programme. Only a
    // successful Confirma gives 0.
    return ErroresBD::Protege([&]() -> int {
        TransaccionBD t(*gConexion);
        if (XML::CargarXML(Documento().xml(), false, 1) != 0)
            return 1;
        for (const QString& p : programas)
            if (clsDatSolic::ReconstrProgr(exp, p) != 0)
                return 1;
        return t.Confirma() ? 0 : 1;
    }, 1);
}

} // namespace IntegrProy
