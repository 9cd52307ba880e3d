#pragma once
// Texts and lists held in texts.

#include "Variante.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace Cadenas {

// Occurrences of c in s outside quoted literals ('...'): a "?" counts while the number of
// "'" seen so far is even.
qint16 ContarFueraComillas(QChar c, const QString& s);
// Every occurrence of buscar (not empty) replaced by poner, left to right, without overlap.
QString ReemplazaTexto(const QString& s, const QString& buscar, const QString& poner);
// Only digits and at most one ","; "" and "," are true.
bool EsDecimal(const QString& s);
// The value's regional text with every "," replaced by ".".
QString PuntoDecimal(const Variante& v);
// The non-blank pieces of s between separators, unchanged; an empty list for a blank s.
QStringList Texto2Coll(const QString& s, QChar sep);
// The part after the first " - ", or s from its third character when it has none.
QString DescDeCodDesc(const QString& s);
// s followed by sep, n times, without the last character: ("?", 3, ',') -> "?,?,?".
QString RepiteTexto(const QString& s, qint16 n, QChar sep);
// Patterns are written in the ECMAScript syntax of the platform's regular expressions.
// PatronQt rewrites one for QRegularExpression: a backslash before a letter that is no escape
// of that syntax stands for the letter ("\R" is "R", not a line break), "\v" is the vertical
// tab, "\uHHHH" a code unit, and "$" the end of the text only.
QString PatronQt(const QString& sPatronECMA);
// The pattern compiled with case ignored (check isValid()).
QRegularExpression ExpresionRegular(const QString& patron);
// Regular-expression replace, case ignored; all matches when global, else the first. The
// replacement is literal text. An invalid pattern leaves the text unchanged.
QString ReemplazaRegExp(const QString& s, const QString& patron, const QString& poner, bool global);
QString ReemplazaRegExp(const QString& s, const QRegularExpression& re, const QString& poner, bool global);
// s left-filled with the first character of relleno up to longitud characters.
QString RellenaIzq(const QString& s, const QString& relleno, qint16 longitud);

} // namespace Cadenas
