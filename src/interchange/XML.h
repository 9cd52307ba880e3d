#pragma once
// The exchange files: whole table rows, table by table, in one XML layout shared by the
// submission file, the transfers between entities, the call files and the statement
// catalogue.
//
//   <?xml version="1.0" encoding="iso-8859-1"?>
//   <DATA VERSION="2.0.39" CODCOMPROB="1a2b3c4d">
//   	<CODOPER>ES2EE</CODOPER>
//   	<TBL NOM="PROGR">
//   		<FIL>
//   			<CODEXP>...</CODEXP>
//   		</FIL>
//   	</TBL>
//   </DATA>
//
// Windows-1252 bytes on disk, CR LF line ends, TAB indentation; values in the regional text
// form (decimal comma, no grouping), booleans -1 / 0, null values as "Null".

#include "DocumentoXML.h"

#include "util/Variante.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace XML {

// Writes the exchange file sFichero (created or replaced) with the operation code and one
// TBL per SELECT statement, in order, each with all the rows of its statement, and
// sCodComprob in CODCOMPROB (the three-argument form takes CodComprobActual()). The file is
// written under a temporary name beside the destination and renamed into place at the end,
// so that the destination never holds a partial file. Returns 0 when the file is in place;
// 1 when it could not be written (a missing or read-only folder, a folder or read-only file
// in its place, a full disk): the user has been told why, the destination is as it was and
// no temporary file remains. A statement that fails is reported (fatal) with "[XML.GenFicXML]".
int GenFicXML(const QString& sFichero, const QString& sCodOper, const QStringList& aSentencias);
int GenFicXML(const QString& sFichero, const QString& sCodOper, const QStringList& aSentencias,
              const QString& sCodComprob);

// Why a file cannot be written at sFichero, in a few Spanish words ("el disco está lleno",
// "la carpeta no existe", ...), from the error of the failed write.
QString MotivoNoEscrito(const QString& sFichero, const QString& sErrorSistema, bool bDiscoLleno);

// Loads a document (iModo 0: sOrigen is a file path; 1: it is the XML text) and inserts all
// its rows into the database, table by table. With bSaltarEnt the table ENT is skipped.
// Returns 0 when every row was inserted, 1 when the document did not parse (its error is
// shown), names a table or column the database does not have or holds a value that does not
// fit its column (a message says which), or an insertion was not done. Opens no
// transaction: callers wrap it in BeginTrans and roll back on 1.
int CargarXML(const QString& sOrigen, bool bSaltarEnt, int iModo);

// The text of the first node matching sNodo in the file. No match: "Nodo no encontrado" +
// sNodo is shown, *pbError becomes true and the result is "". A file that does not parse is
// reported (fatal): "El fichero " + file + " no es XML o es XML no válido".
QString LeerNodoXML(const QString& sFichero, const QString& sNodo, bool* pbError = nullptr);

// Loads the file into doc for reading nodes. A missing file ("No se encuentra el fichero ")
// or one that does not parse ("El fichero " + file + " no es XML o es XML no válido" and the
// parse error) is told to the user (exclamation) and the answer is false: the caller stops, nothing else happens.
bool AbreFicheroXML(const QString& sFichero, DocumentoXML& doc);
// The text of the first node matching sNodo in a loaded document; no match as LeerNodoXML
// (the message, *pbError true, "").
QString LeerNodoXML(const DocumentoXML& doc, const QString& sNodo, bool* pbError = nullptr);

// For every row of table sTbl of the document, in order, the text of its column sCol.
// iModo 1 keeps every value; 0 keeps the first occurrence of each.
QStringList ValoresColXML(const DocumentoXML& doc, const QString& sTbl, const QString& sCol, int iModo);

// The seven lines of a parse error joined by CR LF.
QString TxtErrorXML(const ErrorParseoXML& err);

// The text of column sCol in the row of table sTbl whose column sColClave equals sValClave,
// each LF as CR LF; vOmision (as text) when no row matches. When vOmision is not a text, the
// found text goes through a number and back to its regional text form. Key values are
// compared in code, never placed into a path.
QString BuscarValorXML(const DocumentoXML& doc, const QString& sTbl, const QString& sColClave,
                       const QString& sValClave, const QString& sCol, const Variante& vOmision);
// The same for every matching row, in document order; empty when none matches.
QStringList BuscarValoresXML(const DocumentoXML& doc, const QString& sTbl, const QString& sColClave,
                             const QString& sValClave, const QString& sCol);

// Escaping of values: "&" -> "&amp;", "<" -> "&lt;", ">" -> "&gt;", '"' -> "&quot;",
// CR LF -> "&#10;", in this order; and the reverse, LF -> CR LF last.
QString CodifXML(const QString& sTexto);
QString DecodifXML(const QString& sTexto);

// The text a value is written as: "Null" for Null, -1 / 0 for booleans, the regional text
// form for numbers, texts as they are (not yet escaped).
QString TextoValorXML(const Variante& v);

// The application version written in VERSION: major.minor.revision ("2.0.39").
QString VersionAplicacion();

// The verification code written in CODCOMPROB comes from the application context (its
// clsCodComprobSolic); until one is installed the attribute is empty.
void FijaFuenteCodComprob(std::function<QString()> fuente);
QString CodComprobActual();

} // namespace XML
