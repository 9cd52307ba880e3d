#pragma once
// The tokens of a Jet SQL statement: the one reader of SQL text in the program. The
// translator, the lifting of literals, the placeholder count and the catalogue's variable
// substitution all read statements through Explorador. Every token keeps the exact text it
// was read from, so that string literals, bracketed names and comments can be written back
// untouched.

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
    Variable,      // $NAME, $1: a variable of the statement catalogue, never SQL
    Error,         // text that cannot be read (Explorador only; Tokeniza throws instead)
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

// A token where it stands in the statement, read without copying any text.
struct Pieza {
    TipoToken tipo = TipoToken::Fin;
    int inicio = 0;
    int fin = 0;   // one past its last character; a Derivada ends after its "]."
    bool doblada = false;   // a Cadena with a doubled quote inside
};

// Reads a statement token by token. An Error piece covers what could not be read: an
// unterminated literal, bracket or comment (to the end of the text), a badly written number,
// a character with no place in a statement (that one character); Motivo says which, and
// reading may go on after it. With paraEnCierre, a "]" that closes nothing ends the reading
// (Fin stands on it): the end of a derived table.
class Explorador {
public:
    explicit Explorador(QStringView sql, int desde = 0, bool paraEnCierre = false)
        : s_(sql), i_(desde), paraEnCierre_(paraEnCierre) {}
    Pieza Siguiente();
    const QString& Motivo() const { return motivo_; }

private:
    QStringView s_;
    int i_;
    bool paraEnCierre_;
    QString motivo_;
};

// The value of a Cadena piece's text: without its quotes, doubled quotes undone.
QString ValorCadena(QStringView texto);
inline QString ValorCadena(QStringView texto, const Pieza& p)
{
    return p.doblada ? ValorCadena(texto) : texto.mid(1, texto.size() - 2).toString();
}

// The positions of the "?" placeholders of a statement in reading order, those inside a
// derived table included. A "?" inside a literal or a bracketed name is part of it; text that
// cannot be read is passed over (an unterminated literal runs to the end).
QList<qsizetype> PosicionesParametros(QStringView sql);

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
