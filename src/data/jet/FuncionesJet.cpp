#include "data/jet/FuncionesJet.h"

#include "util/ErrorEjecucion.h"
#include "util/Formatos.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace FuncionesJet {

namespace {

QString TextoDe(sqlite3_value* v)
{
    const unsigned char* p = sqlite3_value_text(v);
    const int n = sqlite3_value_bytes(v);
    return QString::fromUtf8(reinterpret_cast<const char*>(p), n);
}

// The text form Jet gives a value: texts as they are, numbers in the regional form.
QString TextoJet(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return Formatos::TextoRegional(sqlite3_value_double(v));
    case SQLITE_NULL:
        return QString();
    default:
        return TextoDe(v);
    }
}

void DevuelveTexto(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
}

void DevuelveError(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_error(ctx, b.constData(), b.size());
}

bool HayNulo(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// Whole-number argument (lengths and positions); false when it is not a number.
bool Entero(sqlite3_value* v, qint64* n)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        *n = sqlite3_value_int64(v);
        return true;
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        if (!std::isfinite(d) || std::fabs(d) > 2147483647.0)
            return false;
        *n = qint64(std::nearbyint(d));
        return true;
    }
    case SQLITE_TEXT: {
        double d = 0;
        if (!Formatos::LeeNumero(TextoDe(v), &d))
            return false;
        *n = qint64(std::nearbyint(d));
        return true;
    }
    default:
        return false;
    }
}

// One code point from UTF-8 at p (n bytes left): its value, and the bytes it takes in *largo.
// A byte that starts no well-formed sequence reads alone, as a value beyond Unicode that
// equals no character (0x200000 and the byte): such a text equals only the same bytes.
char32_t LeeUtf8(const unsigned char* p, int n, int* largo)
{
    const unsigned char c = p[0];
    auto cont = [&](int k) { return k < n && (p[k] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c < 0xE0 && cont(1)) {
        *largo = 2;
        return char32_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
    }
    // Longer forms of a shorter sequence (E0 80..9F, F0 80..8F) are malformed: an "A" written
    // in three bytes is no "a".
    if (c >= 0xE0 && c < 0xF0 && cont(1) && cont(2) && (c != 0xE0 || p[1] >= 0xA0)) {
        *largo = 3;
        return char32_t(((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
    }
    if (c >= 0xF0 && c < 0xF5 && cont(1) && cont(2) && cont(3) && (c != 0xF0 || p[1] >= 0x90)) {
        *largo = 4;
        return char32_t(((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F));
    }
    *largo = 1;
    return c < 0x80 ? char32_t(c) : char32_t(0x200000 + c);
}

// The weights of a character in the Spanish order: the first level is the letter without its
// accent and case (ñ is a letter of its own, right after n), the second the character with
// its case folded (so that accents decide only between words alike at the first level).
struct Pesos {
    quint32 primario;
    char32_t plegado;
};

Pesos PesosDe(char32_t c)
{
    if (c < 0x80) {
        const char32_t l = (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
        return {quint32(l) * 2, l};
    }
    // Latin letters with accents (most of what is not ASCII here) are read once into a table.
    struct Tabla {
        Pesos p[0x250];
        Tabla()
        {
            for (char32_t k = 0; k < 0x250; ++k) {
                const char32_t l = QChar::toCaseFolded(k);
                char32_t base = l;
                const QString d = QChar::decomposition(l);
                if (!d.isEmpty() && QChar::decompositionTag(l) == QChar::Canonical)
                    base = QChar::toCaseFolded(char32_t(d.at(0).unicode()));
                quint32 prim = quint32(base) * 2;
                if (l == U'\u00F1')
                    prim = quint32('n') * 2 + 1;
                p[k] = {prim, l};
            }
        }
    };
    static const Tabla tabla;
    if (c < 0x250)
        return tabla.p[c];
    const char32_t l = QChar::toCaseFolded(c);
    return {quint32(l) * 2, l};
}

// The text collation (JETTEXTO): Spanish order, case ignored; two texts are equal when they
// are equal ignoring case, as Jet compares them. Sorting and comparing agree: the order is the
// first level, then the folded characters.
int Comparacion(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    // Identical bytes weigh the same at both levels: the common start is skipped whole (keys
    // such as dossier codes share most of their characters), back to the start of the
    // character in which the texts part.
    const int comun = std::min(n1, n2);
    int k = 0;
    while (k + 8 <= comun && std::memcmp(a + k, b + k, 8) == 0)
        k += 8;
    while (k < comun && a[k] == b[k])
        ++k;
    if (k == n1 && k == n2)
        return 0;
    while (k > 0 && (((k < n1 ? a[k] : b[k]) & 0xC0) == 0x80))
        --k;
    int i = k, j = k;
    int segundo = 0;   // the first difference of the second level
    while (i < n1 && j < n2) {
        unsigned char c1 = a[i];
        unsigned char c2 = b[j];
        if (!((c1 | c2) & 0x80)) {
            // Plain ASCII: both levels are the folded code.
            if (c1 >= 'A' && c1 <= 'Z')
                c1 += 'a' - 'A';
            if (c2 >= 'A' && c2 <= 'Z')
                c2 += 'a' - 'A';
            if (c1 != c2)
                return c1 < c2 ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        int l1 = 1, l2 = 1;
        const Pesos w1 = PesosDe(LeeUtf8(a + i, n1 - i, &l1));
        const Pesos w2 = PesosDe(LeeUtf8(b + j, n2 - j, &l2));
        if (w1.primario != w2.primario)
            return w1.primario < w2.primario ? -1 : 1;
        if (segundo == 0 && w1.plegado != w2.plegado)
            segundo = w1.plegado < w2.plegado ? -1 : 1;
        i += l1;
        j += l2;
    }
    if (i < n1)
        return 1;
    if (j < n2)
        return -1;
    return segundo;
}

// Jet "&": Null counts as an empty text; the result is Null only when every part is Null.
void Concat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QString r;
    bool algo = false;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            continue;
        algo = true;
        r += TextoJet(argv[i]);
    }
    if (algo)
        DevuelveTexto(ctx, r);
    else
        sqlite3_result_null(ctx);
}

// Number of a value for arithmetic: texts read in the regional form.
bool Numero(sqlite3_value* v, double* d)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        *d = double(sqlite3_value_int64(v));
        return true;
    case SQLITE_FLOAT:
        *d = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT:
        return Formatos::LeeNumero(TextoDe(v), d);
    default:
        return false;
    }
}

// Jet "+": two texts are joined; a number and a text, or two numbers, are added.
void Suma(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int t1 = sqlite3_value_type(argv[0]);
    const int t2 = sqlite3_value_type(argv[1]);
    if (t1 == SQLITE_NULL || t2 == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (t1 == SQLITE_TEXT && t2 == SQLITE_TEXT) {
        DevuelveTexto(ctx, TextoDe(argv[0]) + TextoDe(argv[1]));
        return;
    }
    if (t1 == SQLITE_INTEGER && t2 == SQLITE_INTEGER) {
        qint64 r = 0;
        if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r)) {
            sqlite3_result_int64(ctx, r);
            return;
        }
    }
    double a = 0, b = 0;
    if (!Numero(argv[0], &a) || !Numero(argv[1], &b)) {
        DevuelveError(ctx, QStringLiteral("No coinciden los tipos en la suma"));
        return;
    }
    sqlite3_result_double(ctx, a + b);
}

void Left(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (HayNulo(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    qint64 n = 0;
    if (!Entero(argv[1], &n) || n < 0) {
        DevuelveError(ctx, QStringLiteral("Argumento no válido en Left"));
        return;
    }
    DevuelveTexto(ctx, TextoJet(argv[0]).left(int(qMin<qint64>(n, std::numeric_limits<int>::max()))));
}

void Right(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (HayNulo(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    qint64 n = 0;
    if (!Entero(argv[1], &n) || n < 0) {
        DevuelveError(ctx, QStringLiteral("Argumento no válido en Right"));
        return;
    }
    DevuelveTexto(ctx, TextoJet(argv[0]).right(int(qMin<qint64>(n, std::numeric_limits<int>::max()))));
}

void Mid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (HayNulo(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    qint64 inicio = 0;
    qint64 n = -1;
    if (!Entero(argv[1], &inicio) || inicio < 1 || (argc > 2 && (!Entero(argv[2], &n) || n < 0))) {
        DevuelveError(ctx, QStringLiteral("Argumento no válido en Mid"));
        return;
    }
    const QString s = TextoJet(argv[0]);
    if (inicio > s.size()) {
        DevuelveTexto(ctx, QString());
        return;
    }
    DevuelveTexto(ctx, s.mid(int(inicio - 1), n < 0 ? -1 : int(qMin<qint64>(n, s.size()))));
}

// Trim, LTrim, RTrim: only blanks are removed, as Jet does.
template <bool Izquierda, bool Derecha>
void Recorta(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = TextoJet(argv[0]);
    int a = 0;
    int b = s.size();
    if (Izquierda)
        while (a < b && s[a] == u' ')
            ++a;
    if (Derecha)
        while (b > a && s[b - 1] == u' ')
            --b;
    DevuelveTexto(ctx, s.mid(a, b - a));
}

void Len(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, TextoJet(argv[0]).size());
}

template <bool Mayusculas>
void Caja(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = TextoJet(argv[0]);
    DevuelveTexto(ctx, Mayusculas ? s.toUpper() : s.toLower());
}

// Leading number of a text, as Jet reads it: blanks, tabs and line feeds are skipped
// wherever they are; an optional sign, digits with an optional decimal point and an optional
// exponent; "&H" and "&O" introduce hexadecimal and octal whole numbers. Reading stops at the
// first other character; nothing readable gives 0.
double ValDeTexto(const QString& texto)
{
    QString s;
    s.reserve(texto.size());
    for (QChar c : texto)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            s += c;
    const int n = s.size();
    int i = 0;
    if (n >= 2 && s[0] == u'&' && (s[1] == u'H' || s[1] == u'h' || s[1] == u'O' || s[1] == u'o')) {
        const bool hex = s[1] == u'H' || s[1] == u'h';
        qint64 v = 0;
        for (i = 2; i < n; ++i) {
            const char16_t c = s[i].unicode();
            int d = -1;
            if (c >= u'0' && c <= u'9')
                d = c - u'0';
            else if (hex && c >= u'a' && c <= u'f')
                d = c - u'a' + 10;
            else if (hex && c >= u'A' && c <= u'F')
                d = c - u'A' + 10;
            if (d < 0 || d >= (hex ? 16 : 8) || v > (std::numeric_limits<qint64>::max() >> 4))
                break;
            v = v * (hex ? 16 : 8) + d;
        }
        // Up to 16 bits (4 hexadecimal or 6 octal digits) the number is a signed 16-bit
        // integer, up to 32 bits a signed 32-bit one, as the platform reads them.
        const int digitos = i - 2;
        if (digitos <= (hex ? 4 : 6) && v <= 0xFFFF && v > 0x7FFF)
            v -= 0x10000;
        else if (v <= 0xFFFFFFFFLL && v > 0x7FFFFFFFLL)
            v -= 0x100000000LL;
        return double(v);
    }
    QString num;
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        num += s[i++];
    bool digitos = false;
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        num += s[i++];
        digitos = true;
    }
    if (i < n && s[i] == u'.') {
        num += s[i++];
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            num += s[i++];
            digitos = true;
        }
    }
    if (!digitos)
        return 0.0;
    if (i < n && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            exp += s[j++];
        bool hay = false;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) {
            exp += s[j++];
            hay = true;
        }
        if (hay)
            num += exp;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

void Val(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
        return;
    default:
        sqlite3_result_double(ctx, ValDeTexto(TextoDe(argv[0])));
    }
}

void CStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    DevuelveTexto(ctx, TextoJet(argv[0]));
}

// Jet pattern into a regular expression: * any run, ? one character, # one digit,
// [abc] [a-z] [!abc] one character of (or not of) a list; everything else literal.
QString PatronRegex(const QString& p)
{
    QString r = QStringLiteral("\\A(?:");
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'*') {
            r += QStringLiteral(".*");
        } else if (c == u'?') {
            r += QLatin1Char('.');
        } else if (c == u'#') {
            r += QStringLiteral("[0-9]");
        } else if (c == u'[') {
            const int fin = p.indexOf(u']', i + 1);
            if (fin < 0) {
                r += QRegularExpression::escape(p.mid(i));
                break;
            }
            QString lista = p.mid(i + 1, fin - i - 1);
            i = fin;
            bool niega = false;
            if (lista.startsWith(u'!')) {
                niega = true;
                lista.remove(0, 1);
            }
            if (lista.isEmpty()) {
                if (!niega)
                    continue; // "[]" matches the empty text
                r += QStringLiteral("!");
                continue;
            }
            QString clase;
            for (int k = 0; k < lista.size(); ++k) {
                if (lista[k] == u'-' && k > 0 && k + 1 < lista.size())
                    clase += QLatin1Char('-');
                else
                    clase += QRegularExpression::escape(QString(lista[k]));
            }
            r += (niega ? QStringLiteral("[^") : QStringLiteral("[")) + clase + QLatin1Char(']');
        } else {
            r += QRegularExpression::escape(QString(c));
        }
    }
    return r + QStringLiteral(")\\z");
}

void BorraRegex(void* p)
{
    delete static_cast<QRegularExpression*>(p);
}

void Like(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (HayNulo(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    auto* re = static_cast<QRegularExpression*>(sqlite3_get_auxdata(ctx, 1));
    if (!re) {
        re = new QRegularExpression(PatronRegex(TextoJet(argv[1])),
                                    QRegularExpression::CaseInsensitiveOption
                                        | QRegularExpression::DotMatchesEverythingOption);
        sqlite3_set_auxdata(ctx, 1, re, BorraRegex);
        re = static_cast<QRegularExpression*>(sqlite3_get_auxdata(ctx, 1));
        if (!re) {
            // SQLite drops the cache for non-constant patterns: compile every time.
            const QRegularExpression local(PatronRegex(TextoJet(argv[1])),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
            sqlite3_result_int(ctx, local.match(TextoJet(argv[0])).hasMatch() ? 1 : 0);
            return;
        }
    }
    sqlite3_result_int(ctx, re->match(TextoJet(argv[0])).hasMatch() ? 1 : 0);
}

// The ASCII characters that the collation matches with some character outside ASCII.
const std::array<bool, 128>& Ambiguos()
{
    static const std::array<bool, 128> ambiguos = [] {
        std::array<bool, 128> r{};
        for (char32_t k = 0x80; k <= 0xFFFF; ++k) {   // nothing beyond the BMP folds into ASCII
            if (k >= 0xD800 && k < 0xE000)
                continue;
            const Pesos w = PesosDe(k);
            if (w.plegado >= 0x80)
                continue;
            for (char32_t a = 0; a < 0x80; ++a) {
                const Pesos v = PesosDe(a);
                if (v.primario == w.primario && v.plegado == w.plegado)
                    r[a] = true;
            }
        }
        return r;
    }();
    return ambiguos;
}

// The NOCASE range that holds every text equal, in the text collation, to a key value: the
// value up to its first character that the collation may match with a character outside
// ASCII (any character outside ASCII, and the ASCII letters that one of them folds to, such
// as the Kelvin sign to "k"), and that prefix followed by the byte 0xFF, above any UTF-8.
// For a key of plain letters and digits the range is the texts that start with it; the
// translator adds it beside an equality of a column and a text so that the NOCASE indexes of
// the stored schema serve the statement.
int LargoPrefijoClave(const unsigned char* p, int n)
{
    const std::array<bool, 128>& ambiguos = Ambiguos();
    int k = 0;
    while (k < n && p[k] < 0x80 && !ambiguos[p[k]])
        ++k;
    return k;
}

template <bool Hasta>
void ClaveLimite(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* p = sqlite3_value_text(argv[0]);
    const int n = sqlite3_value_bytes(argv[0]);
    const int k = p ? LargoPrefijoClave(p, n) : 0;
    if (!Hasta) {
        sqlite3_result_text(ctx, reinterpret_cast<const char*>(p ? p : reinterpret_cast<const unsigned char*>("")), k,
                            SQLITE_TRANSIENT);
        return;
    }
    std::string r(reinterpret_cast<const char*>(p ? p : reinterpret_cast<const unsigned char*>("")), size_t(k));
    r.push_back(char(0xFF));
    sqlite3_result_text(ctx, r.data(), int(r.size()), SQLITE_TRANSIENT);
}

void Comprueba(sqlite3* db, int rc, const char* que)
{
    if (rc != SQLITE_OK)
        throw ErrorEjecucion(3000, QStringLiteral("No se pudo registrar %1: %2")
                                       .arg(QLatin1String(que), QString::fromUtf8(sqlite3_errmsg(db))));
}

using FuncionSQL = void (*)(sqlite3_context*, int, sqlite3_value**);

} // namespace

bool IgualSoloSinMayusculas(QStringView s)
{
    const std::array<bool, 128>& ambiguos = Ambiguos();
    for (const QChar c : s)
        if (c.unicode() >= 0x80 || ambiguos[c.unicode()])
            return false;
    return true;
}

void Registra(sqlite3* db)
{
    Comprueba(db, sqlite3_create_collation_v2(db, "JETTEXTO", SQLITE_UTF8, nullptr, Comparacion, nullptr),
              "JETTEXTO");
    struct Funcion {
        const char* nombre;
        int argumentos;
        FuncionSQL f;
    };
    const Funcion funciones[] = {
        {"jet_concat", -1, Concat},
        {"jet_suma", 2, Suma},
        {"jet_left", 2, Left},
        {"jet_right", 2, Right},
        {"jet_mid", 2, Mid},
        {"jet_mid", 3, Mid},
        {"jet_trim", 1, Recorta<true, true>},
        {"jet_ltrim", 1, Recorta<true, false>},
        {"jet_rtrim", 1, Recorta<false, true>},
        {"jet_len", 1, Len},
        {"jet_ucase", 1, Caja<true>},
        {"jet_lcase", 1, Caja<false>},
        {"jet_val", 1, Val},
        {"jet_cstr", 1, CStr},
        {"jet_like", 2, Like},
        {"jet_clave_desde", 1, ClaveLimite<false>},
        {"jet_clave_hasta", 1, ClaveLimite<true>},
    };
    for (const Funcion& f : funciones)
        Comprueba(db,
                  sqlite3_create_function_v2(db, f.nombre, f.argumentos, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                             f.f, nullptr, nullptr, nullptr),
                  f.nombre);
}

} // namespace FuncionesJet
