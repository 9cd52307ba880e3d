#pragma once
// Comparing paths as the file system sees them, not as they are spelt.

#include <QString>

namespace Rutas {

// A path with links and "." / ".." resolved: the canonical path of the file when it exists,
// otherwise that of its folder (when it exists) followed by the file name, otherwise the
// absolute path as written.
QString RutaResuelta(const QString& ruta);
// Whether two paths name the same file: the same resolved path, or (both existing) the same
// file of the same device, which also catches a hard link.
bool MismoFichero(const QString& a, const QString& b);

} // namespace Rutas
