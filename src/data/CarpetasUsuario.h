#pragma once
// First start of an installed program: when the program folder cannot be written (a folder
// of the system), the settings file and the database live in the user's folders
// (Rutas::DirConfiguracion, Rutas::DirDatos). The first time, they are made there from the
// files shipped beside the program: the base database is copied and the settings file is
// copied with its database path ("MDB") pointing at the copy. Both are private to the user.

#include <QString>

namespace CarpetasUsuario {

// Makes the user's settings file and database when the program keeps them in the user's
// folders and they are not there yet. Returns false with *sError (a Spanish text naming the
// file) when they cannot be made; an existing settings file is left as it is.
bool Prepara(QString* sError);

} // namespace CarpetasUsuario
