#pragma once
// The tokens of a Jet SQL statement. Every token keeps the exact text it was read from, so
// that string literals, bracketed names and comments can be written back untouched.

#include <QList>
#include <QString>

namespace TraductorJet {

enum class TipoToken {
    Palabra,       // identifier or keyword
    Corchete,      // [name]; valor is the name without brackets
    Cadena,        // 'text' or "text"; valor is the text with doubled quotes undone
    Numero,        // 12, 1.5, 1E3
    Fecha,         // #...#; valor is the text between the hashes
    Derivada,      // [SELECT ...]. : a derived table; valor is the inner statement
    Simbolo,       // ( ) , . ; = <> <= >= < > + - * / \ & ^ ?
    Espacio,
    Comentario,    // -- ... or /* ... */
    Fin,
};

struct Token {
    TipoToken tipo = TipoToken::Fin;
    QString texto;  // as written
    QString valor;  // see TipoToken
    int pos = 0;    // offset in the statement

    bool esPalabra(const char* p) const
    {
        return tipo == TipoToken::Palabra && texto.compare(QLatin1String(p), Qt::CaseInsensitive) == 0;
    }
    bool esSimbolo(const char* s) const
    {
        return tipo == TipoToken::Simbolo && texto == QLatin1String(s);
    }
};

// Splits a statement into tokens, spaces and comments included, ending with one Fin token.
// Throws ErrorEjecucion 3000 for an unterminated literal, bracket or comment, or a character
// that has no place in a statement.
QList<Token> Tokeniza(const QString& sql);

// The same tokens without spaces and comments (what a parser reads).
QList<Token> TokenizaSignificativos(const QString& sql);

} // namespace TraductorJet

// Tokens are moved, not copied, when a list grows.
Q_DECLARE_TYPEINFO(TraductorJet::Token, Q_RELOCATABLE_TYPE);

namespace TraductorJet {

// Writes a text as an SQLite string literal.
QString LiteralSQLite(const QString& texto);

} // namespace TraductorJet
