#pragma once
// The settings file (Rutas::FicheroIni(), beside the executable): a profile file of
// "[section]" lines followed by "key=value" lines, UTF-8 text. Section and key names are
// compared without regard to case; blanks around names and values, and one pair of quotes
// around a value, are not part of them.

#include <QString>

namespace FichIni {

// The value of a key, at most 249 characters; "" when the section or key is missing.
// A missing settings file is reported as "INI - no existe" (fatal).
QString LeeValorIni(const QString& sSeccion, const QString& sClave);

// Creates or replaces the key, keeping the rest of the file as it is; a new file is made
// readable and writable by its owner only. Returns 1 when written, 0 when not (nothing
// is reported).
int EscribeValorIni(const QString& sSeccion, const QString& sClave, const QString& sValor);

// The same on a named file, without the 249-character cut and without reporting: the
// value, or "" when the file, section or key is missing. (Registry and tests.)
QString LeeValor(const QString& sFichero, const QString& sSeccion, const QString& sClave,
                 bool* pEncontrado = nullptr);
int EscribeValor(const QString& sFichero, const QString& sSeccion, const QString& sClave, const QString& sValor);
// Whether the section exists; removing a section removes its keys. Return 1 when done.
bool ExisteSeccion(const QString& sFichero, const QString& sSeccion);
int EliminaSeccion(const QString& sFichero, const QString& sSeccion);

} // namespace FichIni
