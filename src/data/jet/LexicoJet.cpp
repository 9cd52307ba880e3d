#include "data/jet/LexicoJet.h"

#include "util/ErrorEjecucion.h"

#include <charconv>
#include <cmath>
#include <iterator>

namespace TraductorJet {

namespace {

constexpr int ErrorSintaxis = 3000;

bool EsInicioNombre(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool EsParteNombre(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

[[noreturn]] void Falla(const QString& sql, int pos, const QString& que)
{
    throw ErrorEjecucion(ErrorSintaxis,
                         QStringLiteral("Error de sintaxis en la instrucción SQL: %1 en la posición %2 de \"%3\"")
                             .arg(que)
                             .arg(pos + 1)
                             .arg(sql));
}

// From the '[' at pos: is this "[SELECT ...]." (a derived table)? Returns the position of the
// closing ']' or -1. Quotes inside are skipped; nested brackets are counted.
int FinDerivada(const QString& sql, int pos)
{
    int i = pos + 1;
    const int n = sql.size();
    while (i < n && sql[i].isSpace())
        ++i;
    if (sql.mid(i, 6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0)
        return -1;
    if (i + 6 < n && EsParteNombre(sql[i + 6]))
        return -1;
    int prof = 1;
    for (i = i + 6; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            for (++i; i < n; ++i) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c)
                        ++i;
                    else
                        break;
                }
            }
        } else if (c == u'[') {
            ++prof;
        } else if (c == u']') {
            if (--prof == 0)
                break;
        }
    }
    if (i >= n)
        return -1;
    // A derived table is followed by "." and then a blank or the end.
    if (i + 1 < n && sql[i + 1] == u'.' && (i + 2 >= n || sql[i + 2].isSpace() || sql[i + 2] == u')'))
        return i;
    return -1;
}

} // namespace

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
    const int n = sql.size();
    // Rarely more than one token for every three characters; the list grows past that if needed.
    tokens.reserve(n / 3 + 2);
    int i = 0;
    auto agrega = [&](TipoToken tipo, int desde, int hasta, QString valor = QString()) {
        Token& t = tokens.emplace_back();
        t.tipo = tipo;
        t.texto = sql.mid(desde, hasta - desde);
        t.valor = std::move(valor);
        t.pos = desde;
    };
    while (i < n) {
        const QChar c = sql[i];
        const int inicio = i;
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            if (conBlancos)
                agrega(TipoToken::Espacio, inicio, i);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            if (conBlancos)
                agrega(TipoToken::Comentario, inicio, i);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int fin = sql.indexOf(QLatin1String("*/"), i + 2);
            if (fin < 0)
                Falla(sql, i, QStringLiteral("comentario sin cerrar"));
            i = fin + 2;
            if (conBlancos)
                agrega(TipoToken::Comentario, inicio, i);
        } else if (c == u'\'' || c == u'"') {
            // The value is the text between the quotes with doubled quotes undone; it is cut
            // in one piece unless a doubled quote has to be undone.
            QString valor;
            bool doblada = false;
            ++i;
            bool cerrada = false;
            while (i < n) {
                const int q = sql.indexOf(c, i);
                if (q < 0) {
                    i = n;
                    break;
                }
                if (q + 1 < n && sql[q + 1] == c) {
                    valor += QStringView(sql).mid(i, q + 1 - i);
                    doblada = true;
                    i = q + 2;
                    continue;
                }
                if (doblada)
                    valor += QStringView(sql).mid(i, q - i);
                else if (q > inicio + 1)
                    valor = sql.mid(inicio + 1, q - inicio - 1);
                i = q + 1;
                cerrada = true;
                break;
            }
            if (!cerrada)
                Falla(sql, inicio, QStringLiteral("texto sin cerrar"));
            agrega(TipoToken::Cadena, inicio, i, std::move(valor));
        } else if (c == u'[') {
            const int finDerivada = FinDerivada(sql, i);
            if (finDerivada >= 0) {
                i = finDerivada + 2; // "]."
                agrega(TipoToken::Derivada, inicio, i, sql.mid(inicio + 1, finDerivada - inicio - 1));
            } else {
                const int fin = sql.indexOf(QLatin1Char(']'), i + 1);
                if (fin < 0)
                    Falla(sql, i, QStringLiteral("corchete sin cerrar"));
                i = fin + 1;
                agrega(TipoToken::Corchete, inicio, i, sql.mid(inicio + 1, fin - inicio - 1));
            }
        } else if (c == u'#') {
            const int fin = sql.indexOf(QLatin1Char('#'), i + 1);
            if (fin < 0)
                Falla(sql, i, QStringLiteral("fecha sin cerrar"));
            i = fin + 1;
            agrega(TipoToken::Fecha, inicio, i, sql.mid(inicio + 1, fin - inicio - 1));
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            while (i < n && sql[i].isDigit())
                ++i;
            if (i < n && sql[i] == u'.') {
                ++i;
                while (i < n && sql[i].isDigit())
                    ++i;
            }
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
            if (i < n && EsInicioNombre(sql[i]))
                Falla(sql, inicio, QStringLiteral("número mal escrito"));
            agrega(TipoToken::Numero, inicio, i);
        } else if (EsInicioNombre(c)) {
            while (i < n && EsParteNombre(sql[i]))
                ++i;
            agrega(TipoToken::Palabra, inicio, i);
        } else if (c == u'<' && i + 1 < n && (sql[i + 1] == u'>' || sql[i + 1] == u'=')) {
            i += 2;
            agrega(TipoToken::Simbolo, inicio, i);
        } else if (c == u'>' && i + 1 < n && sql[i + 1] == u'=') {
            i += 2;
            agrega(TipoToken::Simbolo, inicio, i);
        } else if (c == u'!' && i + 1 < n && sql[i + 1] == u'=') {
            i += 2;
            Token& t = tokens.emplace_back();
            t.tipo = TipoToken::Simbolo;
            t.texto = QStringLiteral("<>");
            t.pos = inicio;
        } else if (const QString& simbolo = TextoSimbolo(c.unicode()); !simbolo.isNull()) {
            ++i;
            Token& t = tokens.emplace_back();
            t.tipo = TipoToken::Simbolo;
            t.texto = simbolo;
            t.pos = inicio;
        } else {
            Falla(sql, i, QStringLiteral("carácter inesperado '%1'").arg(c));
        }
    }
    Token& fin = tokens.emplace_back();
    fin.tipo = TipoToken::Fin;
    fin.pos = n;
    return tokens;
}

} // namespace

QList<Token> Tokeniza(const QString& sql) { return Lee(sql, true); }

QList<Token> TokenizaSignificativos(const QString& sql) { return Lee(sql, false); }

} // namespace TraductorJet

// ---------------------------------------------------------------------------------------
// Values lifted out of a statement (TraductorJet::Levanta)

#include "data/jet/TraductorJet.h"

namespace TraductorJet {

namespace {

bool EsLetraPalabra(QChar c) { return c.isLetter() || c == u'_'; }

enum class Previo { Otro, Top, By, Order, Group, Coma };

// Reads a statement (or the inside of a derived table) character by character, copying it
// into the shape with its literals replaced by "?".
class Levantador {
public:
    Levantador(const QList<ValorEnlazado>& parametros, Forma* f) : params_(parametros), f_(f) {}

    // False when the text is one the translator refuses (left for it to report).
    bool Lee(const QString& sql, QString* forma)
    {
        const int n = int(sql.size());
        QList<bool> enOrden{false};   // per parenthesis depth: inside ORDER BY / GROUP BY
        int prof = 0;
        Previo anterior = Previo::Otro;   // what the last token was, as far as it matters here
        auto marca = [&](Previo que) { anterior = que; };
        int i = 0;
        while (i < n) {
            const QChar c = sql[i];
            const int inicio = i;
            if (c.isSpace()) {
                while (i < n && sql[i].isSpace())
                    ++i;
                forma->append(QStringView(sql).mid(inicio, i - inicio));
                continue;
            }
            if (c == u'\'' || c == u'"') {
                QString valor;
                ++i;
                bool cerrada = false;
                const QStringView vista(sql);
                while (i < n) {
                    // The stretch up to the next quote is copied whole.
                    int q = i;
                    while (q < n && sql[q] != c)
                        ++q;
                    valor.append(vista.mid(i, q - i));
                    i = q;
                    if (i >= n)
                        break;
                    if (i + 1 < n && sql[i + 1] == c) {
                        valor += c;
                        i += 2;
                        continue;
                    }
                    cerrada = true;
                    ++i;
                    break;
                }
                if (!cerrada)
                    return false;
                ValorEnlazado v;
                v.clase = ValorEnlazado::Texto;
                v.texto = std::move(valor);
                Agrega(std::move(v), forma);
                marca(Previo::Otro);
                continue;
            }
            if (c == u'[') {
                const int fin = FinDerivada(sql, i);
                if (fin >= 0) {
                    forma->append(QLatin1Char('['));
                    if (!Lee(sql.mid(i + 1, fin - i - 1), forma))
                        return false;
                    forma->append(QLatin1String("]."));
                    i = fin + 2;
                } else {
                    const int cierre = int(sql.indexOf(QLatin1Char(']'), i + 1));
                    if (cierre < 0)
                        return false;
                    i = cierre + 1;
                    forma->append(QStringView(sql).mid(inicio, i - inicio));
                }
                marca(Previo::Otro);
                continue;
            }
            if (c == u'#') {
                const int cierre = int(sql.indexOf(QLatin1Char('#'), i + 1));
                if (cierre < 0)
                    return false;
                i = cierre + 1;
                forma->append(QStringView(sql).mid(inicio, i - inicio));
                marca(Previo::Otro);
                continue;
            }
            if ((c == u'-' && i + 1 < n && sql[i + 1] == u'-') || (c == u'/' && i + 1 < n && sql[i + 1] == u'*'))
                return false;   // comments: never in the system's statements
            if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
                bool real = false;
                while (i < n && sql[i].isDigit())
                    ++i;
                if (i < n && sql[i] == u'.') {
                    real = true;
                    ++i;
                    while (i < n && sql[i].isDigit())
                        ++i;
                }
                if (i < n && (sql[i] == u'e' || sql[i] == u'E')) {
                    int j = i + 1;
                    if (j < n && (sql[j] == u'+' || sql[j] == u'-'))
                        ++j;
                    if (j < n && sql[j].isDigit()) {
                        real = true;
                        i = j;
                        while (i < n && sql[i].isDigit())
                            ++i;
                    }
                }
                if (i < n && EsLetraPalabra(sql[i]))
                    return false;
                const QStringView texto = QStringView(sql).mid(inicio, i - inicio);
                if (Literal(sql, i, anterior, enOrden[prof])) {
                    forma->append(texto);
                } else if (ValorEnlazado v; NumeroLatino(texto, real, &v)) {
                    Agrega(std::move(v), forma);
                } else {
                    bool ok = false;
                    if (!real) {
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
                    Agrega(std::move(v), forma);
                }
                marca(Previo::Otro);
                continue;
            }
            if (EsLetraPalabra(c)) {
                while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'_' || sql[i] == u'$'))
                    ++i;
                const QStringView palabra = QStringView(sql).mid(inicio, i - inicio);
                forma->append(palabra);
                auto es = [&](const char* w) { return palabra.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; };
                Previo p = Previo::Otro;
                if (es("BY")) {
                    if (anterior == Previo::Order || anterior == Previo::Group)
                        enOrden[prof] = true;
                    p = Previo::By;
                } else if (es("ORDER")) {
                    p = Previo::Order;
                } else if (es("GROUP")) {
                    p = Previo::Group;
                } else if (es("TOP")) {
                    p = Previo::Top;
                } else if (es("HAVING") || es("UNION") || es("WHERE") || es("FROM") || es("SELECT")) {
                    enOrden[prof] = false;
                }
                marca(p);
                continue;
            }
            if (c == u'?') {
                if (siguiente_ >= params_.size())
                    return false;   // fewer values than "?": the caller reports it
                Agrega(params_[siguiente_++], forma);
                marca(Previo::Otro);
                ++i;
                continue;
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
            forma->append(c);
            marca(c == u',' ? Previo::Coma : Previo::Otro);
            ++i;
        }
        return true;
    }

    bool Completo() const { return siguiente_ == params_.size(); }

private:
    void Agrega(ValorEnlazado v, QString* forma)
    {
        forma->append(QLatin1Char('?'));
        f_->tipos.append(QLatin1Char(v.Tipo()));
        f_->valores.append(std::move(v));
    }

    // A number of plain ASCII digits, read without building text (the usual case); false for
    // anything else (other digits, an integer beyond 64 bits, a real out of range), which is
    // read as text.
    static bool NumeroLatino(QStringView texto, bool real, ValorEnlazado* v)
    {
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
    static bool Literal(const QString& sql, int tras, Previo anterior, bool enOrden)
    {
        if (anterior == Previo::Top)
            return true;
        if (!enOrden || !(anterior == Previo::By || anterior == Previo::Coma))
            return false;
        int j = tras;
        while (j < sql.size() && sql[j].isSpace())
            ++j;
        return j >= sql.size() || sql[j] == u',' || sql[j] == u')' || sql[j] == u';' || EsLetraPalabra(sql[j]);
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
    const QStringView w = QStringView(sql).mid(i, j - i);
    return w.compare(QLatin1String("CREATE"), Qt::CaseInsensitive) == 0
           || w.compare(QLatin1String("ALTER"), Qt::CaseInsensitive) == 0
           || w.compare(QLatin1String("DROP"), Qt::CaseInsensitive) == 0;
}

void SinLevantar(const QString& sqlJet, const QList<ValorEnlazado>& parametros, Forma* f)
{
    f->texto = sqlJet;
    f->valores = parametros;
    f->tipos.clear();
    for (const ValorEnlazado& v : parametros)
        f->tipos.append(QLatin1Char(v.Tipo()));
}

} // namespace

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
    const bool levantado = f.valores.size() > parametros.size();
    // Nothing lifted: the statement's own text, shared rather than copied.
    f.texto = levantado ? std::move(texto) : sqlJet;
    *forma = std::move(f);
    return levantado;
}

} // namespace TraductorJet
