#pragma once
// Integration of the projects an executing entity sends back ("EE2ES" file) into the
// applicant's open dossier. The module holds the chosen file as one document for the life of
// the integration window: it is read from disk once, when the file is chosen; acceptance works
// on a copy of it in memory and never reads the file again.
//
//   if (IntegrProy::FicheroIntegrOK(ruta)) IntegrProy::CargarArbolProyectos(ruta, arbol);
//   ... the user marks projects ...
//   IntegrProy::QuitarTablaProgr(); IntegrProy::DescartarNoMarcados(arbol);
//   if (IntegrProy::IntegrarProyectos() == 0) ... integrated
//
// Codes read from the file are compared in code, never placed into a path.

#include <QIcon>
#include <QString>
#include <QStringList>

class DocumentoXML;
class QTreeWidget;
class QTreeWidgetItem;

namespace IntegrProy {

// The images of the project tree.
inline QString IMG_DISCO() { return QStringLiteral("disco"); }
inline QString IMG_CARPETA() { return QStringLiteral("carpeta"); }
inline QString IMG_CARPETA_GRIS() { return QStringLiteral("carpeta_gris"); }
inline QString IMG_MARCA_SEL() { return QStringLiteral("marca_sel"); }
inline QString IMG_MARCA_DESCART() { return QStringLiteral("marca_descart"); }
inline QString IMG_MARCA_DESCART_GRIS() { return QStringLiteral("marca_descart_gris"); }
// The picture of an image name (drawn by the program).
QIcon Imagen(const QString& sClave);
// A node's key ("R", "PROGR-" + programme, "PROY-" + programme + project) and image name.
QString ClaveNodo(const QTreeWidgetItem* nodo);
QString ImagenNodo(const QTreeWidgetItem* nodo);
void PonImagen(QTreeWidgetItem* nodo, const QString& sClave);
// A click on a node: "marca_descart" becomes "marca_sel" and back; other nodes stay.
void CambiaMarca(QTreeWidgetItem* nodo);

// The module's document (empty until a file is chosen) and its release.
DocumentoXML& Documento();
void Descarta();

// Reads the file into the module's document and answers whether it is an "EE2ES" file of the
// context's dossier (its first project row's CODEXP, in any letter case) holding only the
// tables of that file and rows of that dossier. A file that does not parse, or of another
// kind or dossier, is told (exclamation) and answers false.
bool FicheroIntegrOK(const QString& sFichero);
// Fills the tree from the module's document (read again only when sFichero is not the file
// it holds): the root, one node per programme, one per project; then
// DescartarProgrNoExistentes. False when the file could not be read (told).
bool CargarArbolProyectos(const QString& sFichero, QTreeWidget* arbol);
// Removes from the document every row of the programmes the dossier does not have, telling
// the user once when there are some.
void DescartarProgrNoExistentes();
// Some project node shows "marca_sel".
bool HayProyectosMarcados(const QTreeWidget* arbol);

// Acceptance, on the document as it was after the choice of the file (each acceptance starts
// from it again).
void ReiniciaEdicion();
// Removes the programme table: the applicant keeps its own programme rows.
void QuitarTablaProgr();
// Removes every row of the projects left unmarked in the tree.
void DescartarNoMarcados(const QTreeWidget* arbol);
// Gives the file's projects the codes that follow the applicant's projects of each programme,
// in every table; rows whose project is not in the file's project table are dropped, so that
// they cannot join an applicant's project of the same code.
void RenumerarProyectos();
// Renumbers, then inserts the document's rows and rolls up each programme concerned, in one
// transaction, after a copy of the database. Refused while another machine has one of those
// programmes open. 0 integrated; 1 refused or failed (told; nothing changed).
int IntegrarProyectos();

// The programmes whose projects the document holds now, in document order.
QStringList ProgramasDelDocumento();

} // namespace IntegrProy
