#pragma once
// The repairable forms of a tax identifier.

#include <QString>

namespace NIF {

// The regular expression of a repairable identifier (matched with case ignored).
inline constexpr const char* PatronConvertible = "^([A-Z]*)([ -/]*)([0-9]{1,8})([ -/]*)([A-Z]*)$";

bool EsNIFConvertible(const QString& s);
// Prefix, "-", eight digits, "-", suffix (hyphens only beside non-empty letter groups).
// Defined only for a text that EsNIFConvertible accepts.
QString NIFNormalizado(const QString& s);

} // namespace NIF
