#pragma once
// Tools over exchange files.

#include <QString>

class DocumentoXML;

namespace Herram {

// The oldest file version this installation accepts.
inline QString VersionMinimaFichero() { return QStringLiteral("1.3.23"); }

// Whether the file's "/DATA/@VERSION" is at least VersionMinimaFichero(), both compared
// after General::NormVersion. The file is read with XML::LeerNodoXML: a file that is not XML
// is reported (fatal); a file without VERSION shows "Nodo no encontrado" and fails the test.
bool VersionFicOK(const QString& sFichero);
// The same test on a document already loaded (no VERSION: "Nodo no encontrado", false).
bool VersionFicOK(const DocumentoXML& doc);

} // namespace Herram
