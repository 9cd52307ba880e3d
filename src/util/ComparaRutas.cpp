/*
 * Resolves paths through the file system so that two spellings of one file compare equal.
 */
#include "ComparaRutas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace Rutas {

QString RutaResuelta(const QString& ruta)
{
    const QFileInfo fi(ruta);
    const QString canonica = fi.canonicalFilePath();
    if (!canonica.isEmpty())
        return canonica;
    // For a file not yet created, this gives the folder's canonical path followed by the file
    // name.
    const QString dir = QFileInfo(fi.absolutePath()).canonicalFilePath();
    if (!dir.isEmpty())
        return QDir(dir).filePath(fi.fileName());
    return QDir::cleanPath(fi.absoluteFilePath());
}

bool MismoFichero(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (RutaResuelta(a) == RutaResuelta(b))
        return true;
    // stat fails for a missing file, so two different paths that do not exist are never the same
    // file.
    struct stat sa, sb;
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace Rutas
