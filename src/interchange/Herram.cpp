/*
 * Checks whether a file's /DATA/@VERSION reaches VersionMinimaFichero(), comparing both through
 * General::NormVersion; the document overload also answers false when LeerNodoXML reports an
 * error.
 */
#include "Herram.h"

#include "XML.h"

#include "util/NormVersion.h"

namespace Herram {

bool VersionFicOK(const QString& sFichero)
{
    const QString v = XML::LeerNodoXML(sFichero, QStringLiteral("/DATA/@VERSION"));
    return General::NormVersion(v) >= General::NormVersion(VersionMinimaFichero());
}

bool VersionFicOK(const DocumentoXML& doc)
{
    bool error = false;
    const QString v = XML::LeerNodoXML(doc, QStringLiteral("/DATA/@VERSION"), &error);
    return !error && General::NormVersion(v) >= General::NormVersion(VersionMinimaFichero());
}

} // namespace Herram
