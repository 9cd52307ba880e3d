/*
 * Splits Jet SQL text into pieces and lifts literals out of statements. Explorador::Siguiente
 * reads one piece from its current position and reports its kind and span. Lee turns those pieces
 * into a Token list and throws error 3000 on unreadable text or on a "$" variable.
 * PosicionesParametros collects the offsets of every "?" placeholder, including those inside
 * derived tables. Levanta runs a Levantador over a statement: it copies the text, puts "?" in
 * place of text and number literals, and stores the values in one list in text order, with the
 * caller's own values where their "?" stood; DDL and refused text pass through unchanged.
 */
#include "data/jet/LexicoJet.h"

#include "util/ErrorEjecucion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace TraductorJet {

namespace {

// Error number for every syntax failure raised through Falla.
constexpr int ErrorSintaxis = 3000;

bool EsInicioNombre(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool EsParteNombre(QChar c)
{
    // "$" may continue a name, so "a$b" is one word, while a leading "$" starts a variable piece
    // instead.
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// pos is zero-based and the message shows it one-based: a fault at index 0 reads "posición 1".
// Being noreturn lets the cases in Lee that call it end without a break.
[[noreturn]] void Falla(const QString& sql, int pos, const QString& que)
{
    throw ErrorEjecucion(ErrorSintaxis,
                         QStringLiteral("Error de sintaxis en la instrucción SQL: %1 en la posición %2 de \"%3\"")
                             .arg(que)
                             .arg(pos + 1)
                             .arg(sql));
}

// From the '[' at pos: is this "[SELECT ...]." (a derived table)? Returns the position of the
// closing ']' or -1. The inside is read as tokens: literals and bracketed names are skipped
// whole, inner derived tables are read as such.
int FinDerivada(QStringView sql, int pos)
{
    int i = pos + 1;
    const int n = int(sql.size());
    while (i < n && sql[i].isSpace())
        ++i;
    // A view shorter than six characters compares unequal, so a '[' near the end is not a derived
    // table.
    if (sql.mid(i, 6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0)
        return -1;
    // Requires SELECT to be a whole word, so "[SELECTED]" stays a bracketed name.
    if (i + 6 < n && EsParteNombre(sql[i + 6]))
        return -1;
    // With stopping on a closing bracket enabled, a bare ']' ends the reading as Fin at that
    // bracket; bracketed names and inner derived tables are consumed whole, so the first bare ']'
    // is this table's own.
    Explorador e(sql, i + 6, true);
    Pieza p;
    do
        p = e.Siguiente();
    while (p.tipo != TipoToken::Fin);
    i = p.inicio;
    // The reading ran to the end of the text: no closing bracket, so this is not a derived table.
    if (i >= n)
        return -1;
    // A derived table is followed by "." and then a blank or the end.
    if (i + 1 < n && sql[i + 1] == u'.' && (i + 2 >= n || sql[i + 2].isSpace() || sql[i + 2] == u')'))
        return i;
    return -1;
}

} // namespace

// Doubles each single quote and wraps the text: it's becomes 'it''s'.
QString LiteralSQLite(const QString& texto)
{
    QString r = texto;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

namespace {

// One-character symbols, shared rather than cut from the statement each time.
const QString& TextoSimbolo(char16_t c)
{
    static const QString simbolos[] = {
        QStringLiteral("("), QStringLiteral(")"), QStringLiteral(","), QStringLiteral("."),
        QStringLiteral(";"), QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"),
        QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"),
        QStringLiteral("\\"), QStringLiteral("&"), QStringLiteral("^"), QStringLiteral("?"),
    };
    // orden lists the characters in the same order as simbolos, so index k pairs each character
    // with its shared text; any other character gets the empty string.
    static const char16_t orden[] = u"(),.;=<>+-*/\\&^?";
    for (int k = 0; k < int(std::size(simbolos)); ++k)
        if (orden[k] == c)
            return simbolos[k];
    static const QString ninguno;
    return ninguno;
}

QList<Token> Lee(const QString& sql, bool conBlancos)
{
    QList<Token> tokens;
    const int n = int(sql.size());
    // Rarely more than one token for every three characters; the list grows past that if needed.
    tokens.reserve(n / 3 + 2);
    Explorador e(sql);
    for (;;) {
        const Pieza p = e.Siguiente();
        const int largo = p.fin - p.inicio;
        switch (p.tipo) {
        case TipoToken::Fin: {
            Token& fin = tokens.emplace_back();
            fin.tipo = TipoToken::Fin;
            fin.pos = n;
            return tokens;
        }
        case TipoToken::Error:
            // Neither Falla call returns, so these cases never reach the token-building code
            // below.
            Falla(sql, p.inicio, e.Motivo());
        case TipoToken::Variable:
            Falla(sql, p.inicio, QStringLiteral("carácter inesperado '$'"));
        // Blanks and comments are dropped unless the caller asked for them, as Tokeniza does.
        case TipoToken::Espacio:
        case TipoToken::Comentario:
            if (!conBlancos)
                continue;
            break;
        default:
            break;
        }
        Token& t = tokens.emplace_back();
        t.tipo = p.tipo;
        t.pos = p.inicio;
        switch (p.tipo) {
        case TipoToken::Cadena:
            t.texto = sql.mid(p.inicio, largo);
            t.valor = ValorCadena(t.texto, p);
            break;
        case TipoToken::Corchete:
        case TipoToken::Fecha:
            t.texto = sql.mid(p.inicio, largo);
            // Value is the inside without the delimiters: "[Nombre]" gives Nombre, "#x#" gives x.
            t.valor = sql.mid(p.inicio + 1, largo - 2);
            break;
        case TipoToken::Derivada:
            t.texto = sql.mid(p.inicio, largo);
            // Drops the '[' and the closing "].": "[SELECT 1]." is 11 characters and gives the 8
            // of "SELECT 1".
            t.valor = sql.mid(p.inicio + 1, largo - 3);
            break;
        case TipoToken::Simbolo:
            // "!=" is stored as "<>", so later code sees a single spelling of inequality; the
            // other two-character symbols are cut from the text.
            if (largo == 1)
                t.texto = TextoSimbolo(sql[p.inicio].unicode());
            else if (sql[p.inicio] == u'!')
                t.texto = QStringLiteral("<>");
            else
                t.texto = sql.mid(p.inicio, largo);
            break;
        default:
            t.texto = sql.mid(p.inicio, largo);
            break;
        }
    }
}

} // namespace

// Reads from i_ and moves i_ past the piece through da, so successive calls walk the text; an
// error piece also moves i_ and leaves its reason for Motivo.
Pieza Explorador::Siguiente()
{
    const QStringView sql = s_;
    const int n = int(sql.size());
    int i = i_;
    Pieza p;
    p.inicio = i;
    auto da = [&](TipoToken tipo, int fin) {
        p.tipo = tipo;
        p.fin = i_ = fin;
        return p;
    };
    auto error = [&](int fin, const QString& que) {
        motivo_ = que;
        return da(TipoToken::Error, fin);
    };
    if (i >= n)
        return da(TipoToken::Fin, n);
    const QChar c = sql[i];
    const bool sigue = i + 1 < n;   // a character follows
    switch (c.unicode()) {
    case u' ':
    case u'\t':
    case u'\r':
    case u'\n':
        break;   // blanks, below
    case u'(': case u')': case u',': case u'.': case u';': case u'=': case u'+': case u'*':
    case u'\\': case u'&': case u'^': case u'?':
        // ".5" is a number, not a point followed by 5.
        if (c == u'.' && sigue && sql[i + 1].isDigit())
            break;   // a number, below
        return da(TipoToken::Simbolo, i + 1);
    case u'-':
        // "--" runs to the end of the line; the newline is left out and becomes the next blank
        // piece.
        if (sigue && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            return da(TipoToken::Comentario, i);
        }
        return da(TipoToken::Simbolo, i + 1);
    case u'/':
        if (sigue && sql[i + 1] == u'*') {
            const int fin = int(sql.indexOf(QLatin1String("*/"), i + 2));
            // An unclosed block comment becomes an error piece spanning the rest of the text.
            if (fin < 0)
                return error(n, QStringLiteral("comentario sin cerrar"));
            return da(TipoToken::Comentario, fin + 2);
        }
        return da(TipoToken::Simbolo, i + 1);
    case u'<':
        return da(TipoToken::Simbolo, sigue && (sql[i + 1] == u'>' || sql[i + 1] == u'=') ? i + 2 : i + 1);
    case u'>':
        return da(TipoToken::Simbolo, sigue && sql[i + 1] == u'=' ? i + 2 : i + 1);
    // '!' alone is refused; only "!=" is read.
    case u'!':
        if (sigue && sql[i + 1] == u'=')
            return da(TipoToken::Simbolo, i + 2);
        return error(i + 1, QStringLiteral("carácter inesperado '%1'").arg(c));
    case u'\'':
    case u'"':
        // Either quote kind opens text, and only the same kind closes it; a doubled quote stays
        // inside and sets doblada, so 'it''s' is one piece.
        for (++i; i < n; ++i) {
            if (sql[i] == c) {
                if (i + 1 < n && sql[i + 1] == c)
                    ++i, p.doblada = true;
                else
                    return da(TipoToken::Cadena, i + 1);
            }
        }
        return error(n, QStringLiteral("texto sin cerrar"));
    case u'[': {
        // '[' is first tried as a derived table; otherwise the name runs to the first ']', with no
        // nesting.
        const int finDerivada = FinDerivada(sql, i);
        if (finDerivada >= 0)
            return da(TipoToken::Derivada, finDerivada + 2);   // "]."
        const int fin = int(sql.indexOf(QLatin1Char(']'), i + 1));
        if (fin < 0)
            return error(n, QStringLiteral("corchete sin cerrar"));
        return da(TipoToken::Corchete, fin + 1);
    }
    case u']':
        // Stops without setting i_, so the caller finds the bracket's index in both inicio and
        // fin.
        if (paraEnCierre_) {
            p.tipo = TipoToken::Fin;
            p.fin = i;
            return p;
        }
        return error(i + 1, QStringLiteral("carácter inesperado '%1'").arg(c));
    case u'#': {
        const int fin = int(sql.indexOf(QLatin1Char('#'), i + 1));
        if (fin < 0)
            return error(n, QStringLiteral("fecha sin cerrar"));
        return da(TipoToken::Fecha, fin + 1);
    }
    case u'$':
        // "$" followed by name characters is a variable piece; Lee and Levantador both refuse it.
        if (sigue && (sql[i + 1].isLetterOrNumber() || sql[i + 1] == u'_')) {
            ++i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'_'))
                ++i;
            return da(TipoToken::Variable, i);
        }
        return error(i + 1, QStringLiteral("carácter inesperado '%1'").arg(c));
    default:
        break;
    }
    // Blanks beyond the four cased above, such as other Unicode spaces, are caught here.
    if (c.isSpace()) {
        while (i < n && sql[i].isSpace())
            ++i;
        return da(TipoToken::Espacio, i);
    }
    // isDigit also accepts digits outside ASCII, which NumeroLatino later sends to the slower text
    // reading.
    if (c.isDigit() || c == u'.') {
        while (i < n && sql[i].isDigit())
            ++i;
        if (i < n && sql[i] == u'.') {
            ++i;
            while (i < n && sql[i].isDigit())
                ++i;
        }
        // An exponent is taken only when digits follow it: in "1e" the 'e' is not consumed and the
        // name check below refuses it.
        if (i < n && (sql[i] == u'e' || sql[i] == u'E')) {
            int j = i + 1;
            if (j < n && (sql[j] == u'+' || sql[j] == u'-'))
                ++j;
            if (j < n && sql[j].isDigit()) {
                i = j;
                while (i < n && sql[i].isDigit())
                    ++i;
            }
        }
        // "12abc" is refused as a badly written number rather than read as a number followed by a
        // word.
        if (i < n && EsInicioNombre(sql[i]))
            return error(i, QStringLiteral("número mal escrito"));
        return da(TipoToken::Numero, i);
    }
    if (EsInicioNombre(c)) {
        while (i < n && EsParteNombre(sql[i]))
            ++i;
        return da(TipoToken::Palabra, i);
    }
    return error(i + 1, QStringLiteral("carácter inesperado '%1'").arg(c));
}

QString ValorCadena(QStringView texto)
{
    // texto holds the opening and closing quotes, so it has at least two characters, as every text
    // piece does.
    const QChar q = texto.front();
    const QStringView dentro = texto.mid(1, texto.size() - 2);
    // Doubled quotes undone: each pair stands for one quote.
    QString v;
    v.reserve(dentro.size());
    for (qsizetype k = 0; k < dentro.size(); ++k) {
        v += dentro[k];
        // The first quote of each doubled pair is kept and the second skipped: 'it''s' gives it's.
        if (dentro[k] == q)
            ++k;
    }
    return v;
}

namespace {

// base is the offset of sql within the whole statement, so positions found inside a derived table
// refer to the full text; error pieces are passed over and reading continues.
void AgregaPosiciones(QStringView sql, qsizetype base, QList<qsizetype>* r)
{
    Explorador e(sql);
    for (Pieza p = e.Siguiente(); p.tipo != TipoToken::Fin; p = e.Siguiente()) {
        if (p.tipo == TipoToken::Simbolo && sql[p.inicio] == u'?')
            r->append(base + p.inicio);
        else if (p.tipo == TipoToken::Derivada)
            AgregaPosiciones(sql.mid(p.inicio + 1, p.fin - p.inicio - 3), base + p.inicio + 1, r);
    }
}

} // namespace

QList<qsizetype> PosicionesParametros(QStringView sql)
{
    QList<qsizetype> r;
    // Text without a "?" has no placeholder: nothing to read.
    if (sql.contains(u'?'))
        AgregaPosiciones(sql, 0, &r);
    return r;
}

QList<Token> Tokeniza(const QString& sql) { return Lee(sql, true); }

QList<Token> TokenizaSignificativos(const QString& sql) { return Lee(sql, false); }

} // namespace TraductorJet

// ---------------------------------------------------------------------------------------
// Values lifted out of a statement (TraductorJet::Levanta)

#include "data/jet/TraductorJet.h"

namespace TraductorJet {

namespace {

// What the previous token was, only as far as it decides whether a number must stay written.
enum class Previo { Otro, Top, By, Order, Group, Coma };

// Reads a statement (or the inside of a derived table) token by token, copying it into the
// shape with its literals replaced by "?".
class Levantador {
public:
    // Holds a reference to the caller's values, which must outlive the Levantador; siguiente_
    // counts how many have been used.
    Levantador(const QList<ValorEnlazado>& parametros, Forma* f) : params_(parametros), f_(f) {}

    // False when the text is one the translator refuses (left for it to report).
    bool Lee(QStringView sql, QString* forma)
    {
        // Entering a parenthesis clears the flag for the new depth, and leaving it returns to the
        // outer depth's flag unchanged.
        QList<bool> enOrden{false};   // per parenthesis depth: inside ORDER BY / GROUP BY
        int prof = 0;
        Previo anterior = Previo::Otro;   // what the last token was, as far as it matters here
        Explorador e(sql);
        for (Pieza p = e.Siguiente(); p.tipo != TipoToken::Fin; p = e.Siguiente()) {
            const QStringView texto = sql.mid(p.inicio, p.fin - p.inicio);
            switch (p.tipo) {
            case TipoToken::Espacio:
                if (texto.size() == 1)
                    forma->append(texto.front());
                else
                    forma->append(texto);
                continue;
            case TipoToken::Cadena: {
                ValorEnlazado v;
                v.clase = ValorEnlazado::Texto;
                v.texto = ValorCadena(texto, p);
                Agrega(std::move(v), forma);
                break;
            }
            case TipoToken::Derivada:
                forma->append(QLatin1Char('['));
                // The derived table is read by the same Levantador, so its literals and "?" share
                // the value list and counter in text order.
                if (!Lee(texto.mid(1, texto.size() - 3), forma))
                    return false;
                forma->append(QLatin1String("]."));
                break;
            case TipoToken::Corchete:
            case TipoToken::Fecha:
                forma->append(texto);
                break;
            case TipoToken::Numero:
                // "SELECT TOP 5 * FROM t WHERE a > 3 ORDER BY 2" keeps 5 and 2 written and lifts
                // 3, because ">" leaves anterior as Otro.
                if (Literal(sql, p.fin, anterior, enOrden[prof])) {
                    forma->append(texto);
                } else {
                    // Digits only but for a point or an exponent.
                    const bool real = std::any_of(texto.begin(), texto.end(), [](QChar ch) { return !ch.isDigit(); });
                    ValorEnlazado v;
                    if (!NumeroLatino(texto, real, &v)) {
                        bool ok = false;
                        if (!real) {
                            // Reached for digits outside ASCII or an integer beyond 64 bits; if
                            // toLongLong fails too, the number is read as a real below.
                            v.entero = texto.toLongLong(&ok);
                            v.clase = ValorEnlazado::Entero;
                        }
                        if (!ok) {
                            // As SQLite reads it: a number too large for an integer is a real.
                            v.real = texto.toDouble(&ok);
                            v.clase = ValorEnlazado::Real;
                            if (!ok || !std::isfinite(v.real))
                                throw ErrorEjecucion(3349, QStringLiteral("Desbordamiento del campo numérico: %1").arg(texto));
                        }
                    }
                    Agrega(std::move(v), forma);
                }
                break;
            case TipoToken::Palabra: {
                forma->append(texto);
                auto es = [&](const char* w) { return texto.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; };
                Previo siguiente = Previo::Otro;
                if (es("BY")) {
                    if (anterior == Previo::Order || anterior == Previo::Group)
                        enOrden[prof] = true;
                    siguiente = Previo::By;
                } else if (es("ORDER")) {
                    siguiente = Previo::Order;
                } else if (es("GROUP")) {
                    siguiente = Previo::Group;
                } else if (es("TOP")) {
                    siguiente = Previo::Top;
                } else if (es("HAVING") || es("UNION") || es("WHERE") || es("FROM") || es("SELECT")) {
                    enOrden[prof] = false;
                }
                anterior = siguiente;
                continue;
            }
            case TipoToken::Simbolo: {
                const QChar c = texto.front();
                if (texto.size() == 1 && c == u'?') {
                    // Each caller "?" takes the next caller value, which keeps the caller's values
                    // and the lifted literals in one list in text order.
                    if (siguiente_ >= params_.size())
                        return false;   // fewer values than "?": the caller reports it
                    Agrega(params_[siguiente_++], forma);
                    break;
                }
                if (c == u'(') {
                    ++prof;
                    if (enOrden.size() <= prof)
                        enOrden.resize(prof + 1);
                    enOrden[prof] = false;
                } else if (c == u')') {
                    if (prof > 0)
                        --prof;
                }
                if (texto.size() == 1)
                    forma->append(c);
                else
                    forma->append(texto);
                // A comma lets the next number be a column position in an ORDER BY list.
                anterior = c == u',' ? Previo::Coma : Previo::Otro;
                continue;
            }
            default:
                // Comments (never in the system's statements), catalogue variables and text
                // that cannot be read: the translator reports them.
                return false;
            }
            // After a literal, bracket, date, derived table or "?", a following number is no
            // longer in a TOP or list-start position.
            anterior = Previo::Otro;
        }
        return true;
    }

    // False when the statement had fewer "?" than the caller gave values; Levanta then leaves the
    // statement as it was.
    bool Completo() const { return siguiente_ == params_.size(); }

private:
    void Agrega(ValorEnlazado v, QString* forma)
    {
        forma->append(QLatin1Char('?'));
        // tipos holds one type letter per value, in the same order as valores.
        f_->tipos.append(QLatin1Char(v.Tipo()));
        f_->valores.append(std::move(v));
    }

    // A number of plain ASCII digits, read without building text (the usual case); false for
    // anything else (other digits, an integer beyond 64 bits, a real out of range), which is
    // read as text.
    static bool NumeroLatino(QStringView texto, bool real, ValorEnlazado* v)
    {
        // Longer text goes to the text reading in Lee.
        constexpr qsizetype Max = 64;
        const qsizetype n = texto.size();
        if (n > Max)
            return false;
        char buf[Max];
        for (qsizetype k = 0; k < n; ++k) {
            const char16_t c = texto[k].unicode();
            if (c >= 0x80)
                return false;
            buf[k] = char(c);
        }
        if (!real) {
            qint64 r = 0;
            const auto [fin, ec] = std::from_chars(buf, buf + n, r);
            // The whole text must be consumed; a value beyond 64 bits reports an error here, and
            // the caller then reads it as a real.
            if (ec != std::errc() || fin != buf + n)
                return false;
            v->clase = ValorEnlazado::Entero;
            v->entero = r;
            return true;
        }
        double d = 0;
        const auto [fin, ec] = std::from_chars(buf, buf + n, d);
        if (ec != std::errc() || fin != buf + n || !std::isfinite(d))
            return false;
        v->clase = ValorEnlazado::Real;
        v->real = d;
        return true;
    }

    // A number whose place needs it written: the count after TOP, and a column position
    // alone in an ORDER BY or GROUP BY list (after BY or a comma, before a comma, a
    // parenthesis, a word or the end).
    static bool Literal(QStringView sql, int tras, Previo anterior, bool enOrden)
    {
        if (anterior == Previo::Top)
            return true;
        if (!enOrden || !(anterior == Previo::By || anterior == Previo::Coma))
            return false;
        int j = tras;
        while (j < sql.size() && sql[j].isSpace())
            ++j;
        // "ORDER BY 1, 2" keeps both numbers written; in "ORDER BY 1 + x" the "+" after 1 makes it
        // a value to lift.
        return j >= sql.size() || sql[j] == u',' || sql[j] == u')' || sql[j] == u';' || EsInicioNombre(sql[j]);
    }

    const QList<ValorEnlazado>& params_;
    Forma* f_;
    int siguiente_ = 0;
};

bool EsDDL(const QString& sql)
{
    int i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    int j = i;
    while (j < sql.size() && sql[j].isLetter())
        ++j;
    // The first word is its leading letters after any blanks, so "DROP(" is still found as DROP.
    const QStringView w = QStringView(sql).mid(i, j - i);
    return w.compare(QLatin1String("CREATE"), Qt::CaseInsensitive) == 0
           || w.compare(QLatin1String("ALTER"), Qt::CaseInsensitive) == 0
           || w.compare(QLatin1String("DROP"), Qt::CaseInsensitive) == 0;
}

// Copies the text as given with the caller's values and their type letters.
void SinLevantar(const QString& sqlJet, const QList<ValorEnlazado>& parametros, Forma* f)
{
    f->texto = sqlJet;
    f->valores = parametros;
    f->tipos.clear();
    for (const ValorEnlazado& v : parametros)
        f->tipos.append(QLatin1Char(v.Tipo()));
}

} // namespace

// Returns true only when literals were lifted. For DDL, refused text, a count of "?" that does not
// match the values, or more than MaxValoresEnlazados values, forma gets the unchanged statement
// and false is returned.
bool Levanta(const QString& sqlJet, const QList<ValorEnlazado>& parametros, Forma* forma)
{
    if (EsDDL(sqlJet)) {
        SinLevantar(sqlJet, parametros, forma);
        return false;
    }
    Forma f;
    Levantador l(parametros, &f);
    QString texto;
    texto.reserve(sqlJet.size());
    if (!l.Lee(sqlJet, &texto) || !l.Completo() || f.valores.size() > MaxValoresEnlazados) {
        SinLevantar(sqlJet, parametros, forma);
        return false;
    }
    // More values than the caller gave means at least one literal became "?".
    const bool levantado = f.valores.size() > parametros.size();
    // Nothing lifted: the statement's own text, shared rather than copied.
    f.texto = levantado ? std::move(texto) : sqlJet;
    *forma = std::move(f);
    return levantado;
}

} // namespace TraductorJet
