#include "Herram.h"

#include "XML.h"

#include "util/NormVersion.h"

namespace Herram {

bool VersionFicOK(const QString& sFichero)
{
    const QString v = XML::LeerNodoXML(sFichero, QStringLiteral("/DATA/@VERSION"));
    return General::NormVersion(v) >= General::NormVersion(VersionMinimaFichero());
}

} // namespace Herram
