// Result sets: every row is read when the set is opened (results here are small) and kept as
// values of the column's Jet type; a single-table query also keeps each row's rowid so that
// Delete can reach the row.

#include "BaseDatosSQLite.h"
#include "data/jet/LexicoJet.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace Motor::Interno {

namespace {

// --- Reading the shape of a statement ---------------------------------------------------

struct Token {
    enum Tipo { Palabra, Nombre, Literal, Simbolo } tipo;
    QString texto;   // upper case for words, unquoted for names
    int nivel;       // parenthesis depth
    int inicio;
};

// Splits SQLite text into tokens with the Jet tokenizer (SQLite's text is the translator's
// own), skipping blanks and comments; literals and quoted names are single tokens.
QList<Token> Tokens(const QString& s)
{
    using TraductorJet::TipoToken;
    QList<Token> r;
    int nivel = 0;
    TraductorJet::Explorador e(s);
    for (TraductorJet::Pieza p = e.Siguiente(); p.tipo != TipoToken::Fin; p = e.Siguiente()) {
        const QStringView texto = QStringView(s).mid(p.inicio, p.fin - p.inicio);
        switch (p.tipo) {
        case TipoToken::Espacio:
        case TipoToken::Comentario:
            break;
        case TipoToken::Cadena:
            r.append({texto.front() == u'\'' ? Token::Literal : Token::Nombre, TraductorJet::ValorCadena(texto), nivel, p.inicio});
            break;
        case TipoToken::Corchete:
        case TipoToken::Derivada:
            r.append({Token::Nombre, texto.mid(1, texto.size() - 2).toString(), nivel, p.inicio});
            break;
        case TipoToken::Palabra:
        case TipoToken::Numero:
        case TipoToken::Variable:
            r.append({Token::Palabra, texto.toString().toUpper(), nivel, p.inicio});
            break;
        default:
            // Symbols, and what the Jet dialect does not have (SQLite's "||"), one by one.
            if (texto.front() == u')')
                --nivel;
            r.append({Token::Simbolo, texto.toString(), nivel, p.inicio});
            if (texto.front() == u'(')
                ++nivel;
            break;
        }
    }
    return r;
}

// For "SELECT [ALL] list FROM table [[AS] alias] [WHERE ...] [ORDER BY ...] [LIMIT ...]" with
// no aggregate in the list: the table's name and the position of its FROM.
// Anything else (joins, grouping, DISTINCT, compound queries) gives false.
bool ConsultaDeUnaTabla(const QString& sql, QString* tabla, int* posFrom)
{
    const QList<Token> t = Tokens(sql);
    if (t.isEmpty() || t[0].tipo != Token::Palabra || t[0].texto != QLatin1String("SELECT"))
        return false;
    int i = 1;
    if (i < t.size() && t[i].tipo == Token::Palabra && t[i].texto == QLatin1String("ALL"))
        ++i;
    if (i >= t.size() || (t[i].tipo == Token::Palabra && t[i].texto == QLatin1String("DISTINCT")))
        return false;
    static const QStringList agregados{"COUNT", "SUM", "MAX", "MIN", "AVG", "TOTAL", "GROUP_CONCAT"};
    static const QStringList prohibidas{"GROUP", "HAVING", "UNION", "INTERSECT", "EXCEPT", "JOIN", "WINDOW"};
    int from = -1;
    for (int j = i; j < t.size(); ++j) {
        const Token& k = t[j];
        if (k.tipo != Token::Palabra)
            continue;
        // An aggregate anywhere in the list (also inside an expression) makes one row of many.
        if (from < 0 && agregados.contains(k.texto) && j + 1 < t.size() && t[j + 1].texto == QLatin1String("("))
            return false;
        if (k.nivel != 0)
            continue;
        if (prohibidas.contains(k.texto))
            return false;
        if (from < 0 && k.texto == QLatin1String("FROM"))
            from = j;
    }
    if (from < 0 || from + 1 >= t.size())
        return false;
    *posFrom = t[from].inicio;
    int j = from + 1;
    if (t[j].tipo != Token::Palabra && t[j].tipo != Token::Nombre)
        return false;
    *tabla = t[j].texto;
    if (t[j].tipo == Token::Palabra)
        *tabla = sql.mid(t[j].inicio, t[j].texto.size());
    ++j;
    if (j < t.size() && t[j].texto == QLatin1String("."))
        return false;   // schema-qualified
    if (j < t.size() && t[j].tipo == Token::Palabra && t[j].texto == QLatin1String("AS"))
        ++j;
    static const QStringList finales{"WHERE", "ORDER", "LIMIT"};
    if (j < t.size() && !(t[j].tipo == Token::Palabra && finales.contains(t[j].texto))) {
        if (t[j].tipo != Token::Palabra && t[j].tipo != Token::Nombre)
            return false;
        ++j;   // alias
    }
    if (j < t.size() && !(t[j].tipo == Token::Palabra && finales.contains(t[j].texto)))
        return false;
    // Nothing after the clauses but more of them (commas of ORDER BY are at level 0).
    for (int k = j; k < t.size(); ++k)
        if (t[k].nivel == 0 && t[k].texto == QLatin1String(";") && k + 1 < t.size())
            return false;
    return true;
}

// How a column's values are read.
enum class Lectura { Booleano, Entero, Largo, Doble, Texto, PorClase };

Lectura LecturaDeTipo(int tipo)
{
    switch (tipo) {
    case dbBoolean: return Lectura::Booleano;
    case dbInteger: return Lectura::Entero;
    case dbLong: return Lectura::Largo;
    case dbDouble: return Lectura::Doble;
    case dbText:
    case dbMemo:
    case dbChar: return Lectura::Texto;
    default: return Lectura::PorClase;
    }
}

// A value as it is kept in a result set: numbers already in the type that they will be read
// as, texts as UTF-8 bytes in the set's own store (turned into Qt text when read).
struct Celda {
    enum Clase : quint8 { Nulo, Booleano, Entero, Largo, Doble, Texto } clase = Nulo;
    quint32 largo = 0;    // bytes of a text
    union {
        qint64 n = 0;     // a boolean, integer or long; the first byte of a text in the store
        double d;
    };
};

// The texts of a result set, one after another.
class Textos {
public:
    void Reserva(size_t bytes)
    {
        if (bytes > cap_)
            Crece(bytes);
    }
    size_t Tam() const { return tam_; }
    void Guarda(Celda& c, const char* p, int n)
    {
        c.clase = Celda::Texto;
        c.n = qint64(tam_);
        c.largo = quint32(n);
        if (cap_ - tam_ < size_t(n))
            Crece(tam_ + size_t(n));
        if (n > 0)
            std::memcpy(buf_.get() + tam_, p, size_t(n));
        tam_ += size_t(n);
    }
    // An empty text is not a null text, as SQLite gives it.
    QString Texto(const Celda& c) const
    {
        if (c.largo == 0)
            return QString::fromUtf8("", 0);
        return QString::fromUtf8(buf_.get() + c.n, qsizetype(c.largo));
    }
    // The room itself, to be kept for another set.
    void Adopta(std::unique_ptr<char[]> buf, size_t cap)
    {
        buf_ = std::move(buf);
        cap_ = buf_ ? cap : 0;
        tam_ = 0;
    }
    std::unique_ptr<char[]> Suelta(size_t* cap)
    {
        *cap = cap_;
        cap_ = tam_ = 0;
        return std::move(buf_);
    }

private:
    void Crece(size_t minimo)
    {
        const size_t cap = std::max({minimo, cap_ * 2, size_t(256)});
        std::unique_ptr<char[]> nuevo(new char[cap]);
        if (tam_ > 0)
            std::memcpy(nuevo.get(), buf_.get(), tam_);
        buf_ = std::move(nuevo);
        cap_ = cap;
    }

    std::unique_ptr<char[]> buf_;
    size_t tam_ = 0;
    size_t cap_ = 0;
};

// The room of the last result set closed, kept for the next one opened: the same query is
// mostly opened again and again, and refilling memory still in the caches is quicker than
// filling memory just allocated.
struct Reserva {
    std::vector<Celda> celdas;
    std::unique_ptr<char[]> bytes;
    size_t capBytes = 0;
    std::vector<qint64> filas;
};

// Never destroyed: a set may be closed while the program's statics are going.
Reserva& reserva()
{
    static Reserva* r = new Reserva;
    return *r;
}

constexpr size_t MaxReservaBytes = size_t(4) << 20;   // kept at most, for each kind

template <class T> std::vector<T> Toma(std::vector<T>& guardado)
{
    std::vector<T> v = std::move(guardado);
    guardado = std::vector<T>();
    v.clear();
    return v;
}

template <class T> void Devuelve(std::vector<T>& v, std::vector<T>& guardado)
{
    v.clear();
    if (v.capacity() > guardado.capacity() && v.capacity() * sizeof(T) <= MaxReservaBytes)
        guardado = std::move(v);
    v = std::vector<T>();
}

inline void GuardaEntero(Celda& c, qint64 v)
{
    if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()) {
        c.clase = Celda::Largo;
        c.n = v;
    } else {
        c.clase = Celda::Doble;
        c.d = double(v);
    }
}

inline void GuardaDoble(Celda& c, double d)
{
    c.clase = Celda::Doble;
    c.d = d;
}

inline void GuardaTexto(Celda& c, Textos& textos, sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    textos.Guarda(c, p ? p : "", sqlite3_value_bytes(v));
}

// Column i of the current row, read as a value of its column's type.
Celda LeeCelda(sqlite3_stmt* st, int i, Lectura l, Textos& textos)
{
    Celda c;
    sqlite3_value* v = sqlite3_column_value(st, i);
    const int clase = sqlite3_value_type(v);
    if (clase == SQLITE_NULL)
        return c;
    switch (l) {
    case Lectura::Texto:
        GuardaTexto(c, textos, v);
        return c;
    case Lectura::Booleano:
        c.clase = Celda::Booleano;
        if (clase == SQLITE_TEXT) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            c.n = Variante(QString::fromUtf8(p, sqlite3_value_bytes(v))).aBooleano();
        } else {
            c.n = sqlite3_value_double(v) != 0.0;
        }
        return c;
    case Lectura::Entero:
    case Lectura::Largo:
        if (clase == SQLITE_INTEGER) {
            const qint64 n = sqlite3_value_int64(v);
            if (l == Lectura::Entero && n >= std::numeric_limits<qint16>::min() && n <= std::numeric_limits<qint16>::max()) {
                c.clase = Celda::Entero;
                c.n = n;
            } else {
                GuardaEntero(c, n);
            }
            return c;
        }
        break;
    case Lectura::Doble:
        if (clase == SQLITE_INTEGER || clase == SQLITE_FLOAT) {
            GuardaDoble(c, sqlite3_value_double(v));
            return c;
        }
        break;
    case Lectura::PorClase:
        break;
    }
    // A value of another class than the column's (or a computed column): by its class.
    switch (clase) {
    case SQLITE_INTEGER: GuardaEntero(c, sqlite3_value_int64(v)); break;
    case SQLITE_FLOAT: GuardaDoble(c, sqlite3_value_double(v)); break;
    default: GuardaTexto(c, textos, v); break;
    }
    return c;
}

Variante ValorDeCelda(const Celda& c, const Textos& textos)
{
    switch (c.clase) {
    case Celda::Nulo: return Variante::Nulo();
    case Celda::Booleano: return Variante(c.n != 0);
    case Celda::Entero: return Variante(qint16(c.n));
    case Celda::Largo: return Variante(qint32(c.n));
    case Celda::Doble: return Variante(c.d);
    case Celda::Texto: return Variante(textos.Texto(c));
    }
    return Variante::Nulo();
}

int TipoDeClase(int clase, qint64 entero)
{
    switch (clase) {
    case SQLITE_INTEGER:
        return (entero >= std::numeric_limits<qint32>::min() && entero <= std::numeric_limits<qint32>::max()) ? dbLong : dbDouble;
    case SQLITE_FLOAT: return dbDouble;
    default: return dbText;
    }
}

ErrorEjecucion SinFilaActual()
{
    return ErrorEjecucion(Num::SinFilaActual, QStringLiteral("No hay un registro activo"));
}

class RecordsetMemoria : public Recordset {
public:
    RecordsetMemoria(std::weak_ptr<Enlace> enlace, QList<CampoRS> campos, std::vector<Celda> valores, Textos textos,
                     std::vector<qint64> filas, QString tabla)
        : enlace_(std::move(enlace)), campos_(std::move(campos)), valores_(std::move(valores)),
          textos_(std::move(textos)), rowids_(std::move(filas)), tabla_(std::move(tabla))
    {
        nc_ = int(campos_.size());
        nf_ = nc_ ? int(valores_.size() / size_t(nc_)) : 0;
        for (int i = 0; i < nc_ && !nombresRepetidos_; ++i)
            for (int j = 0; j < i; ++j)
                if (campos_[i].nombre.compare(campos_[j].nombre, Qt::CaseInsensitive) == 0) {
                    nombresRepetidos_ = true;
                    break;
                }
        borrada_.assign(size_t(nf_), false);
        pos_ = nf_ > 0 ? 0 : -1;
    }

    bool EOF_() const override { CompruebaAbierto(); return nf_ == 0 || pos_ >= nf_; }
    bool BOF_() const override { CompruebaAbierto(); return nf_ == 0 || pos_ < 0; }

    void MoveFirst() override
    {
        CompruebaAbierto();
        if (vivas() == 0)
            throw SinFilaActual();
        pos_ = siguienteViva(-1, +1);
    }
    void MoveLast() override
    {
        CompruebaAbierto();
        if (vivas() == 0)
            throw SinFilaActual();
        pos_ = siguienteViva(nf_, -1);
    }
    void MoveNext() override
    {
        CompruebaAbierto();
        if (EOF_())
            throw SinFilaActual();
        pos_ = siguienteViva(pos_, +1);
    }
    void MovePrevious() override
    {
        CompruebaAbierto();
        if (BOF_())
            throw SinFilaActual();
        pos_ = siguienteViva(pos_, -1);
    }
    void Move(int n) override
    {
        CompruebaAbierto();
        // Moves from the current row; past either end the set is at EOF or BOF.
        if (vivas() == 0 || (n > 0 && EOF_()) || (n < 0 && BOF_()) || (n == 0 && (EOF_() || BOF_())))
            throw SinFilaActual();
        const int paso = n > 0 ? +1 : -1;
        for (int k = 0; k < std::abs(n) && pos_ >= 0 && pos_ < nf_; ++k)
            pos_ = siguienteViva(pos_, paso);
    }
    int AbsolutePosition() const override
    {
        CompruebaAbierto();
        if (pos_ < 0 || pos_ >= nf_ || borrada_[size_t(pos_)])
            return -1;
        if (borradas_ == 0)
            return pos_;
        int r = 0;
        for (int i = 0; i < pos_; ++i)
            if (!borrada_[size_t(i)])
                ++r;
        return r;
    }
    int RecordCount() const override { CompruebaAbierto(); return nf_ - borradas_; }
    int NumCampos() const override { CompruebaAbierto(); return nc_; }

    CampoRS Campo(int i) const override
    {
        CompruebaAbierto();
        if (i < 0 || i >= nc_)
            throw ErrorEjecucion(Num::NoEncontrado, QStringLiteral("Elemento no encontrado en esta colección: campo %1").arg(i));
        return campos_[i];
    }
    int IndiceCampo(const QString& nombre) const override { return Indice(nombre); }
    int IndiceCampo(QLatin1StringView nombre) const override { return Indice(nombre); }
    Variante Valor(int i) const override
    {
        CompruebaAbierto();
        if (i < 0 || i >= nc_)
            throw ErrorEjecucion(Num::NoEncontrado, QStringLiteral("Elemento no encontrado en esta colección: campo %1").arg(i));
        return ValorDeCelda(valores_[size_t(filaActual()) * size_t(nc_) + size_t(i)], textos_);
    }
    Variante ValorNombrado(const QString& nombre, int* indice) const override { return Nombrado(nombre, indice); }
    Variante ValorNombrado(QLatin1StringView nombre, int* indice) const override { return Nombrado(nombre, indice); }
    Variante Valor(const QString& nombre) const override
    {
        const int i = IndiceCampo(nombre);
        if (i < 0)
            throw ErrorEjecucion(Num::NoEncontrado, QStringLiteral("Elemento no encontrado en esta colección: ") + nombre);
        return Valor(i);
    }

    void Delete() override
    {
        CompruebaAbierto();
        const int f = filaActual();
        if (rowids_.empty())
            throw ErrorEjecucion(Num::SoloLectura,
                                 QStringLiteral("No se puede actualizar: el conjunto de registros no es actualizable"));
        auto e = enlace_.lock();
        if (!e || !e->bd)
            throw ErrorEjecucion(3420, QStringLiteral("El objeto no es válido o ya no está definido: la base de datos está cerrada"));
        if (e->bd->BorraFila(tabla_, rowids_[size_t(f)]) == 0)
            throw ErrorEjecucion(Num::FilaEliminada, QStringLiteral("El registro ya ha sido eliminado"));
        borrada_[size_t(f)] = true;
        ++borradas_;
    }

    ~RecordsetMemoria() override { Libera(); }

    void Close() override
    {
        cerrado_ = true;
        Libera();
    }

private:
    void Libera()
    {
        Reserva& r = reserva();
        Devuelve(valores_, r.celdas);
        size_t cap = 0;
        std::unique_ptr<char[]> bytes = textos_.Suelta(&cap);
        if (cap > r.capBytes && cap <= MaxReservaBytes) {
            r.bytes = std::move(bytes);
            r.capBytes = cap;
        }
        Devuelve(rowids_, r.filas);
    }
    template <class Nombre> Variante Nombrado(const Nombre& nombre, int* indice) const
    {
        *indice = Indice(nombre);
        if (*indice < 0)
            return Variante();
        return ValorDeCelda(valores_[size_t(filaActual()) * size_t(nc_) + size_t(*indice)], textos_);
    }
    // Case folding goes character by character: names of another length never match.
    // Columns are mostly read in their order, so the one after the last found is tried first;
    // where two columns share a name the first one is found, as a search from the start does.
    template <class Nombre> int Indice(const Nombre& nombre) const
    {
        CompruebaAbierto();
        if (!nombresRepetidos_ && siguienteBuscado_ < nc_) {
            const int i = siguienteBuscado_;
            if (Igual(i, nombre)) {
                siguienteBuscado_ = i + 1 < nc_ ? i + 1 : 0;
                return i;
            }
        }
        for (int i = 0; i < nc_; ++i)
            if (Igual(i, nombre)) {
                siguienteBuscado_ = i + 1 < nc_ ? i + 1 : 0;
                return i;
            }
        return -1;
    }
    template <class Nombre> bool Igual(int i, const Nombre& nombre) const
    {
        return campos_[i].nombre.size() == nombre.size() && MismoNombre(campos_[i].nombre, nombre);
    }
    static bool MismoNombre(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
    // Names of the program's own code are plain ASCII: compared here letter by letter, and
    // through Qt's folding only when a character is not.
    static bool MismoNombre(const QString& a, QLatin1StringView b)
    {
        const QChar* pa = a.constData();
        const char* pb = b.data();
        for (qsizetype k = 0, n = b.size(); k < n; ++k) {
            const char16_t c1 = pa[k].unicode();
            const char16_t c2 = uchar(pb[k]);
            if (c1 == c2)
                continue;
            if (c1 >= 0x80 || c2 >= 0x80)
                return a.compare(b, Qt::CaseInsensitive) == 0;
            if ((c1 | 0x20) != (c2 | 0x20) || (c1 | 0x20) < u'a' || (c1 | 0x20) > u'z')
                return false;
        }
        return true;
    }
    void CompruebaAbierto() const
    {
        if (cerrado_)
            throw ErrorEjecucion(3420, QStringLiteral("El objeto no es válido o ya no está definido: el conjunto de registros está cerrado"));
    }
    int filaActual() const
    {
        if (pos_ < 0 || pos_ >= nf_)
            throw SinFilaActual();
        if (borradas_ > 0 && borrada_[size_t(pos_)])
            throw ErrorEjecucion(Num::FilaEliminada, QStringLiteral("El registro ha sido eliminado"));
        return pos_;
    }
    int vivas() const { return nf_ - borradas_; }
    // The next row not deleted from p in direction d; -1 (BOF) or nf_ (EOF) past the ends.
    int siguienteViva(int p, int d) const
    {
        p += d;
        while (p >= 0 && p < nf_ && borrada_[size_t(p)])
            p += d;
        return p < 0 ? -1 : (p >= nf_ ? nf_ : p);
    }

    std::weak_ptr<Enlace> enlace_;
    QList<CampoRS> campos_;
    std::vector<Celda> valores_;
    Textos textos_;
    std::vector<qint64> rowids_;
    QString tabla_;
    std::vector<bool> borrada_;
    int nc_ = 0, nf_ = 0, pos_ = -1, borradas_ = 0;
    mutable int siguienteBuscado_ = 0;
    bool nombresRepetidos_ = false;
    bool cerrado_ = false;
};

} // namespace

std::unique_ptr<Recordset> CreaRecordset(BaseDatosSQLite* bd, std::weak_ptr<Enlace> enlace, const QString& sql,
                                         const QList<TraductorJet::ValorEnlazado>& enlazados)
{
    // A single-table query is run with the rowid after its own columns, for Delete (so that
    // ORDER BY a position still counts the statement's own columns).
    QString tabla;
    int posFrom = 0;
    Sentencia* st = nullptr;
    bool conFila = false;
    QString nombreBase;   // the table as stored (Info's answers do not outlive the next call)
    if (ConsultaDeUnaTabla(sql, &tabla, &posFrom)) {
        if (const InfoTabla* info = bd->Info(tabla))
            nombreBase = info->nombre;
    }
    if (!nombreBase.isEmpty()) {
        try {
            st = &bd->Preparada(sql.left(posFrom) + QStringLiteral(", _rowid_ ") + sql.mid(posFrom));
            conFila = true;
        } catch (const ErrorEjecucion&) {
            conFila = false;   // a view, or a shape the rowid does not fit: read-only
        }
    }
    if (!conFila)
        st = &bd->Preparada(sql);
    sqlite3_stmt* s = st->get();
    // The statement is kept prepared for its text: it is reset however the reading ends.
    struct Reinicio {
        sqlite3_stmt* s;
        ~Reinicio() { sqlite3_reset(s); }
    } reinicio{s};
    EnlazaValores(s, enlazados);
    const int nc = sqlite3_column_count(s) - (conFila ? 1 : 0);

    QList<CampoRS> campos;
    std::vector<Lectura> lecturas;
    campos.reserve(nc);
    bool unaTabla = conFila;
    for (int i = 0; i < nc; ++i) {
        const int c = i;
        CampoRS campo;
        campo.nombre = QString::fromUtf8(sqlite3_column_name(s, c));
        Lectura l = Lectura::PorClase;
        const char* t = sqlite3_column_table_name(s, c);
        const char* o = sqlite3_column_origin_name(s, c);
        if (t && o) {
            const InfoTabla* info = bd->Info(QString::fromUtf8(t));
            if (info) {
                auto it = info->tipos.constFind(QString::fromUtf8(o).toLower());
                if (it != info->tipos.constEnd()) {
                    campo.tipo = *it;
                    l = LecturaDeTipo(*it);
                }
            }
            if (conFila && QString::fromUtf8(t).compare(nombreBase, Qt::CaseInsensitive) != 0)
                unaTabla = false;
        }
        campos.append(campo);
        lecturas.push_back(l);
    }

    std::vector<Celda> valores = Toma(reserva().celdas);
    Textos textos;
    textos.Adopta(std::move(reserva().bytes), reserva().capBytes);
    reserva().capBytes = 0;
    std::vector<qint64> filas = Toma(reserva().filas);
    // As much room as the statement's last read took.
    valores.reserve(st->valoresLeidos);
    textos.Reserva(st->bytesLeidos);
    if (conFila && nc > 0)
        filas.reserve(st->valoresLeidos / size_t(nc));
    std::vector<char> tipoVisto(size_t(nc), false);
    while (st->Paso()) {
        if (conFila)
            filas.push_back(sqlite3_column_int64(s, nc));
        for (int i = 0; i < nc; ++i) {
            valores.push_back(LeeCelda(s, i, lecturas[i], textos));
            if (lecturas[i] == Lectura::PorClase && !tipoVisto[i] && sqlite3_column_type(s, i) != SQLITE_NULL) {
                campos[i].tipo = TipoDeClase(sqlite3_column_type(s, i), sqlite3_column_int64(s, i));
                tipoVisto[i] = true;
            }
        }
    }
    st->valoresLeidos = valores.size();
    st->bytesLeidos = textos.Tam();
    if (!unaTabla)
        filas.clear();
    return std::make_unique<RecordsetMemoria>(std::move(enlace), std::move(campos), std::move(valores), std::move(textos),
                                              std::move(filas), nombreBase);
}

} // namespace Motor::Interno
