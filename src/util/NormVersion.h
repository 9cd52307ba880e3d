#pragma once
// Dotted version numbers made comparable as plain text.

#include <QString>

namespace General {

// Each piece between points becomes the last four characters of "000" + piece, so "1.3.23"
// gives "0001.0003.0023" and "2.10" orders after "2.9". A piece longer than four characters
// keeps only its last four.
QString NormVersion(const QString& texto);

} // namespace General
