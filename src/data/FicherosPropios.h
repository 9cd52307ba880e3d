#pragma once
// The program's own files, which no file the user names may replace: the database in use
// (and the default one beside the program) with its companion files (lock, journal, the
// per-machine copy locks), the settings file, the statement catalogue, the log, the
// executable and the folders delivered with it (doc/, ico/, convocatorias/). Paths are
// compared resolved (links, "..", hard links), never by their spelling.

#include <QString>

namespace FicherosPropios {

// Whether sRuta names one of the program's own files.
bool EsPropio(const QString& sRuta);

} // namespace FicherosPropios
