#pragma once
// The one path helper: where the program's own files are.

#include <QString>

namespace Rutas {

// The executable's directory, or the folder set by FijaDirPrograma (tests use a temporary
// program folder).
QString DirPrograma();
// The executable's name without directory or extension ("quelmira").
QString NombrePrograma();
void FijaDirPrograma(const QString& dir);
void FijaNombrePrograma(const QString& nombre);

// A file beside the executable: EnPrograma("sent.dat").
QString EnPrograma(const QString& nombre);
// The settings file and the log file, named after the executable.
QString FicheroIni();
QString FicheroLog();
// The user's home folder, which stands in for the root of drive C:.
QString DirRaizUsuario();

} // namespace Rutas
