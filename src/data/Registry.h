#pragma once
// Registry values the system reads and writes, on a platform without a registry.
//
// - The regional separators (".DEFAULT\Control Panel\International", values "sDecimal" and
//   "sThousand") come from the system locale, and the computer name
//   ("System\CurrentControlSet\Control\ComputerName\ComputerName", value "ComputerName")
//   from the host name.
// - Every other key is a section of the settings file named "Registro " + root name + "\" +
//   subkey, e.g. "[Registro HKEY_CURRENT_USER\Software\Microsoft\Internet Explorer\PageSetup]".
//   String values are stored between double quotes, double-word values as "dword:" + eight
//   hexadecimal digits; the default value of a key is stored under "@".
// - A value written to a section overrides what the system gives for it (tests change the
//   computer name this way).
// Nothing here reports a failure: a failed read gives Empty, a failed write does nothing.

#include "util/Variante.h"

#include <QString>

namespace Registry {

// Root keys, with the platform's handle values.
enum RaizReg : quint32 {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
    HKEY_USERS = 0x80000003u,
};

// Value types.
enum TipoValorReg : int {
    REG_SZ = 1,
    REG_DWORD = 4,
};

// Text for a string value, a 32-bit integer for a double-word value; Empty when the key or
// value is missing.
Variante LeeValorReg(quint32 hRaiz, const QString& sSubclave, const QString& sNomValor);
// Writes vValor as text (REG_SZ) or as a 32-bit integer (REG_DWORD); other types write
// nothing. The key must exist (a section of the settings file, or one of the keys the
// platform provides: the browser page set-up and the HTML print command); nothing is created.
void EscribeValorReg(quint32 hRaiz, const QString& sSubclave, const QString& sNomValor,
                     const Variante& vValor, int eTipo);
// Deletes the key with its values.
void EliminaClaveReg(quint32 hRaiz, const QString& sSubclave);

// The settings-file section that holds a key.
QString SeccionClave(quint32 hRaiz, const QString& sSubclave);

// The computer name: the host name, else the COMPUTERNAME environment variable.
QString NombreEquipo();

} // namespace Registry
