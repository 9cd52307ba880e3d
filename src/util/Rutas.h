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

// Whether the program keeps its settings, log and database beside itself: when the user can
// write in the program folder. An installed program (a folder of the system) keeps them in
// the user's folders instead: the settings in $XDG_CONFIG_HOME/quelmira (~/.config/quelmira),
// the database and the log in $XDG_DATA_HOME/quelmira (~/.local/share/quelmira).
bool EnCarpetaPrograma();
// The folder of the settings file and the folder of the database and the log.
QString DirConfiguracion();
QString DirDatos();
// The settings file and the log file, named after the executable.
QString FicheroIni();
QString FicheroLog();
// The user's home folder, which stands in for the root of drive C:.
QString DirRaizUsuario();

} // namespace Rutas
