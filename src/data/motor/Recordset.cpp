// Result sets. A snapshot reads every row when it is opened and keeps them as values of the
// column's Jet type; a single-table query also keeps each row's rowid so that Delete can reach
// the row. A forward-only set reads the same values from the statement's current row.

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
// as, texts as UTF-8 bytes (in the set's own store, or in the statement's current row) turned
// into Qt text when read.
struct Celda {
    enum Clase : quint8 { Nulo, Booleano, Entero, Largo, Doble, Texto } clase = Nulo;
    quint32 largo = 0;    // bytes of a text
    union {
        qint64 n = 0;     // a boolean, integer or long; where a text's bytes are (its store says)
        double d;
    };
};

// An empty text is not a null text, as SQLite gives it.
inline QString TextoDeBytes(const char* p, quint32 n)
{
    return n == 0 ? QString::fromUtf8("", 0) : QString::fromUtf8(p, qsizetype(n));
}

// The texts of a snapshot, one after another.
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
    const char* Bytes(const Celda& c) const { return c.largo == 0 ? "" : buf_.get() + c.n; }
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

// The texts of a forward-only set: where SQLite holds them in the statement's current row.
struct TextosDeLaFila {
    static void Guarda(Celda& c, const char* p, int n)
    {
        c.clase = Celda::Texto;
        c.n = qint64(reinterpret_cast<quintptr>(p));
        c.largo = quint32(n);
    }
    static const char* Bytes(const Celda& c) { return reinterpret_cast<const char*>(quintptr(c.n)); }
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

template <class Almacen> inline void GuardaTexto(Celda& c, Almacen& textos, sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    textos.Guarda(c, p ? p : "", sqlite3_value_bytes(v));
}

// Column i of the current row, read as a value of its column's type. Inlined: it is the
// inner step of every read, of a snapshot's rows as of a forward-only set's values.
template <class Almacen> Q_ALWAYS_INLINE Celda LeeCelda(sqlite3_stmt* st, int i, Lectura l, Almacen& textos)
{
    Celda c;
    // The row's value is looked up once, for its class, its text and its length alike.
    sqlite3_value* v = sqlite3_column_value(st, i);
    if (l == Lectura::Texto) {
        // SQLite gives no text for Null (nor when it has no memory for one, which reads as
        // the empty text).
        if (const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v)))
            textos.Guarda(c, p, sqlite3_value_bytes(v));
        else if (sqlite3_value_type(v) != SQLITE_NULL)
            textos.Guarda(c, "", 0);
        return c;
    }
    const int clase = sqlite3_value_type(v);
    if (clase == SQLITE_NULL)
        return c;
    switch (l) {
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
    case Lectura::Texto:   // read above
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

template <class Almacen> inline Variante ValorDeCelda(const Celda& c, const Almacen& textos)
{
    switch (c.clase) {
    case Celda::Nulo: return Variante::Nulo();
    case Celda::Booleano: return Variante(c.n != 0);
    case Celda::Entero: return Variante(qint16(c.n));
    case Celda::Largo: return Variante(qint32(c.n));
    case Celda::Doble: return Variante(c.d);
    case Celda::Texto: return Variante(TextoDeBytes(textos.Bytes(c), c.largo));
    }
    return Variante::Nulo();
}

template <class Almacen> bool TextoDeCelda(const Celda& c, const Almacen& textos, QByteArrayView* texto)
{
    if (c.clase != Celda::Texto)
        return false;
    *texto = QByteArrayView(textos.Bytes(c), qsizetype(c.largo));
    return true;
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

ErrorEjecucion CampoNoEncontrado(int i)
{
    return ErrorEjecucion(Num::NoEncontrado, QStringLiteral("Elemento no encontrado en esta colección: campo %1").arg(i));
}

ErrorEjecucion BaseCerrada()
{
    return ErrorEjecucion(3420, QStringLiteral("El objeto no es válido o ya no está definido: la base de datos está cerrada"));
}

ErrorEjecucion ConjuntoCerrado()
{
    return ErrorEjecucion(3420, QStringLiteral("El objeto no es válido o ya no está definido: el conjunto de registros está cerrado"));
}

QStringList NombresDe(const QList<CampoRS>& campos)
{
    QStringList r;
    r.reserve(campos.size());
    for (const CampoRS& c : campos)
        r.append(c.nombre);
    return r;
}

// The columns of a prepared statement (the first nc) with the Jet type of each, by its source
// column where it has one; *unaTabla turns false when a column comes from a table other than
// tablaBase.
void LeeColumnas(BaseDatosSQLite* bd, sqlite3_stmt* s, int nc, const QString& tablaBase, QList<CampoRS>* campos,
                 std::vector<Lectura>* lecturas, bool* unaTabla)
{
    campos->reserve(nc);
    lecturas->reserve(size_t(nc));
    for (int i = 0; i < nc; ++i) {
        CampoRS campo;
        campo.nombre = QString::fromUtf8(sqlite3_column_name(s, i));
        Lectura l = Lectura::PorClase;
        const char* t = sqlite3_column_table_name(s, i);
        const char* o = sqlite3_column_origin_name(s, i);
        if (t && o) {
            const QString tabla = QString::fromUtf8(t);
            if (const InfoTabla* info = bd->Info(tabla)) {
                auto it = info->tipos.constFind(QString::fromUtf8(o).toLower());
                if (it != info->tipos.constEnd()) {
                    campo.tipo = *it;
                    l = LecturaDeTipo(*it);
                }
            }
            if (unaTabla && tabla.compare(tablaBase, Qt::CaseInsensitive) != 0)
                *unaTabla = false;
        }
        campos->append(campo);
        lecturas->push_back(l);
    }
}

// What both kinds of set answer of their columns: how many, their description and the index of
// a name. Each set says whether it may still answer (CompruebaAbierto).
class ColumnasRS : public Recordset {
public:
    int NumCampos() const override { CompruebaAbierto(); return nc_; }
    CampoRS Campo(int i) const override
    {
        CompruebaAbierto();
        if (i < 0 || i >= nc_)
            throw CampoNoEncontrado(i);
        return campos_[i];
    }
    int IndiceCampo(const QString& nombre) const override { CompruebaAbierto(); return indices_->Indice(nombre); }
    int IndiceCampo(QUtf8StringView nombre) const override { CompruebaAbierto(); return indices_->Indice(nombre); }

protected:
    ColumnasRS(QList<CampoRS> campos, std::shared_ptr<IndicesPorNombre> indices)
        : campos_(std::move(campos)), indices_(std::move(indices)), nc_(int(campos_.size()))
    {
    }
    virtual void CompruebaAbierto() const = 0;

    QList<CampoRS> campos_;
    std::shared_ptr<IndicesPorNombre> indices_;
    int nc_ = 0;
};

class RecordsetMemoria final : public ColumnasRS {
public:
    RecordsetMemoria(std::weak_ptr<Enlace> enlace, QList<CampoRS> campos, std::shared_ptr<IndicesPorNombre> indices,
                     std::vector<Celda> valores, Textos textos, std::vector<qint64> filas, QString tabla)
        : ColumnasRS(std::move(campos), std::move(indices)), enlace_(std::move(enlace)), valores_(std::move(valores)),
          textos_(std::move(textos)), rowids_(std::move(filas)), tabla_(std::move(tabla))
    {
        nf_ = nc_ ? int(valores_.size() / size_t(nc_)) : 0;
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
    Variante Valor(int i) const override { return ValorDeCelda(celda(i), textos_); }
    Variante ValorNombrado(const QString& nombre, int* indice) const override { return Nombrado(nombre, indice); }
    Variante ValorNombrado(QUtf8StringView nombre, int* indice) const override { return Nombrado(nombre, indice); }
    Variante Valor(const QString& nombre) const override
    {
        const int i = IndiceCampo(nombre);
        if (i < 0)
            throw ErrorEjecucion(Num::NoEncontrado, QStringLiteral("Elemento no encontrado en esta colección: ") + nombre);
        return Valor(i);
    }
    bool TextoUtf8(int i, QByteArrayView* texto) const override { return TextoDeCelda(celda(i), textos_, texto); }

    void Delete() override
    {
        CompruebaAbierto();
        const int f = filaActual();
        if (rowids_.empty())
            throw ErrorEjecucion(Num::SoloLectura,
                                 QStringLiteral("No se puede actualizar: el conjunto de registros no es actualizable"));
        auto e = enlace_.lock();
        if (!e || !e->bd)
            throw BaseCerrada();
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
    const Celda& celda(int i) const
    {
        CompruebaAbierto();
        if (i < 0 || i >= nc_)
            throw CampoNoEncontrado(i);
        return valores_[size_t(filaActual()) * size_t(nc_) + size_t(i)];
    }
    template <class Nombre> Variante Nombrado(const Nombre& nombre, int* indice) const
    {
        CompruebaAbierto();
        *indice = indices_->Indice(nombre);
        if (*indice < 0)
            return Variante();
        return ValorDeCelda(valores_[size_t(filaActual()) * size_t(nc_) + size_t(*indice)], textos_);
    }
    void CompruebaAbierto() const override
    {
        if (cerrado_)
            throw ConjuntoCerrado();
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
    std::vector<Celda> valores_;
    Textos textos_;
    std::vector<qint64> rowids_;
    QString tabla_;
    std::vector<bool> borrada_;
    int nf_ = 0, pos_ = -1, borradas_ = 0;
    bool cerrado_ = false;
};

// The forward-only set: the statement stays with the set (out of the database's prepared
// ones, so that no other query resets it) and each move steps it; a value is read from the
// statement's current row when asked for. Closing gives the statement back.
class RecordsetAvance final : public ColumnasRS, public LectorAbierto {
public:
    RecordsetAvance(std::weak_ptr<Enlace> enlace, QString sql, std::unique_ptr<Sentencia> st, quint64 generacion,
                    QList<CampoRS> campos, std::vector<Lectura> lecturas)
        : ColumnasRS(std::move(campos), nullptr), enlace_(std::move(enlace)), sql_(std::move(sql)), st_(std::move(st)),
          generacion_(generacion), lecturas_(std::move(lecturas))
    {
        s_ = st_->get();
        indices_ = IndicesPorNombre::Para(st_->indices, NombresDe(campos_));
        for (int i = 0; i < nc_; ++i)
            if (lecturas_[size_t(i)] == Lectura::PorClase)
                sinTipo_.push_back(i);
        if (auto e = enlace_.lock())
            e->lectores.append(this);
    }
    ~RecordsetAvance() override { Libera(); }

    // Binds the values and reads the first row.
    void Abre(const QList<TraductorJet::ValorEnlazado>& valores)
    {
        EnlazaValores(s_, valores);
        Paso();
        vacio_ = alFinal_;
    }

    bool EOF_() const override { CompruebaAbierto(); return alFinal_; }
    bool BOF_() const override { CompruebaAbierto(); return vacio_; }
    void MoveFirst() override
    {
        CompruebaAbierto();
        if (vacio_)
            throw SinFilaActual();
        if (pos_ != 0 || alFinal_)
            throw NoAdmitida(QStringLiteral("MoveFirst"));
    }
    void MovePrevious() override { CompruebaAbierto(); throw NoAdmitida(QStringLiteral("MovePrevious")); }
    void MoveLast() override { CompruebaAbierto(); throw NoAdmitida(QStringLiteral("MoveLast")); }
    void MoveNext() override
    {
        CompruebaAbierto();
        if (alFinal_)
            throw SinFilaActual();
        Paso();
    }
    void Move(int n) override
    {
        CompruebaAbierto();
        if (n < 0)
            throw NoAdmitida(QStringLiteral("Move"));
        if (alFinal_)
            throw SinFilaActual();
        for (int k = 0; k < n && !alFinal_; ++k)
            Paso();
    }
    int AbsolutePosition() const override { CompruebaAbierto(); return alFinal_ ? -1 : pos_; }
    int RecordCount() const override { CompruebaAbierto(); throw NoAdmitida(QStringLiteral("RecordCount")); }
    Variante Valor(int i) const override
    {
        CompruebaFila();
        if (i < 0 || i >= nc_)
            throw CampoNoEncontrado(i);
        return Lee(i);
    }
    Variante Valor(const QString& nombre) const override
    {
        const int i = IndiceCampo(nombre);
        if (i < 0)
            throw ErrorEjecucion(Num::NoEncontrado, QStringLiteral("Elemento no encontrado en esta colección: ") + nombre);
        return Valor(i);
    }
    Variante ValorNombrado(const QString& nombre, int* indice) const override { return Nombrado(nombre, indice); }
    Variante ValorNombrado(QUtf8StringView nombre, int* indice) const override { return Nombrado(nombre, indice); }
    bool TextoUtf8(int i, QByteArrayView* texto) const override
    {
        CompruebaFila();
        if (i < 0 || i >= nc_)
            throw CampoNoEncontrado(i);
        TextosDeLaFila textos;
        return TextoDeCelda(LeeCelda(s_, i, lecturas_[size_t(i)], textos), textos, texto);
    }
    void Delete() override { CompruebaAbierto(); throw NoAdmitida(QStringLiteral("Delete")); }
    void Close() override
    {
        Libera();
        cerrado_ = true;
    }

    void SueltaSentencia() override
    {
        st_.reset();
        s_ = nullptr;
        baseCerrada_ = true;
    }

private:
    static ErrorEjecucion NoAdmitida(const QString& operacion)
    {
        return ErrorEjecucion(Num::NoAdmitida, QStringLiteral("La operación no es válida para este tipo de objeto: ") + operacion
                                                   + QStringLiteral(" en un conjunto de registros de solo avance"));
    }
    void CompruebaAbierto() const override
    {
        if (cerrado_)
            throw ConjuntoCerrado();
        if (baseCerrada_)
            throw BaseCerrada();
    }
    void CompruebaFila() const
    {
        CompruebaAbierto();
        if (alFinal_)
            throw SinFilaActual();
    }
    // One step of the statement. At its end or on a failure the statement has been reset, and
    // is never stepped again (a step would run it afresh).
    void Paso()
    {
        try {
            if (!st_->Paso()) {
                alFinal_ = true;
                return;
            }
        } catch (...) {
            alFinal_ = true;
            throw;
        }
        ++pos_;
        // A computed column takes the type of its first value that is not Null.
        for (size_t k = 0; k < sinTipo_.size();) {
            const int i = sinTipo_[k];
            const int clase = sqlite3_column_type(s_, i);
            if (clase == SQLITE_NULL) {
                ++k;
                continue;
            }
            campos_[i].tipo = TipoDeClase(clase, sqlite3_column_int64(s_, i));
            sinTipo_.erase(sinTipo_.begin() + qsizetype(k));
        }
    }
    Q_ALWAYS_INLINE Variante Lee(int i) const
    {
        const Lectura l = lecturas_[size_t(i)];
        if (l == Lectura::Texto) {
            // The usual column, straight from the row into the value (the row's value looked
            // up once for its text and its length).
            sqlite3_value* v = sqlite3_column_value(s_, i);
            if (const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v)))
                return Variante(TextoDeBytes(p, quint32(sqlite3_value_bytes(v))));
            return sqlite3_value_type(v) == SQLITE_NULL ? Variante::Nulo() : Variante(TextoDeBytes("", 0));
        }
        TextosDeLaFila textos;
        return ValorDeCelda(LeeCelda(s_, i, l, textos), textos);
    }
    template <class Nombre> Variante Nombrado(const Nombre& nombre, int* indice) const
    {
        CompruebaAbierto();
        *indice = indices_->Indice(nombre);
        if (*indice < 0)
            return Variante();
        if (alFinal_)
            throw SinFilaActual();
        return Lee(*indice);
    }
    // The statement back to the database's prepared ones, reset.
    void Libera()
    {
        if (!st_)
            return;
        std::unique_ptr<Sentencia> st = std::move(st_);
        s_ = nullptr;
        alFinal_ = true;
        sqlite3_reset(st->get());
        if (auto e = enlace_.lock()) {
            e->lectores.removeOne(this);
            if (e->bd)
                e->bd->DevuelvePreparada(sql_, std::move(st), generacion_);
        }
    }

    std::weak_ptr<Enlace> enlace_;
    QString sql_;
    std::unique_ptr<Sentencia> st_;
    sqlite3_stmt* s_ = nullptr;
    quint64 generacion_;
    std::vector<Lectura> lecturas_;
    std::vector<int> sinTipo_;   // computed columns whose type no value has told yet
    int pos_ = -1;
    bool alFinal_ = false;
    bool vacio_ = false;
    bool cerrado_ = false;
    bool baseCerrada_ = false;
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
    bool unaTabla = conFila;
    LeeColumnas(bd, s, nc, nombreBase, &campos, &lecturas, conFila ? &unaTabla : nullptr);
    std::shared_ptr<IndicesPorNombre> indices = IndicesPorNombre::Para(st->indices, NombresDe(campos));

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
    return std::make_unique<RecordsetMemoria>(std::move(enlace), std::move(campos), std::move(indices), std::move(valores),
                                              std::move(textos), std::move(filas), nombreBase);
}

std::unique_ptr<Recordset> CreaRecordsetAvance(BaseDatosSQLite* bd, std::weak_ptr<Enlace> enlace, const QString& sql,
                                               const QList<TraductorJet::ValorEnlazado>& valores)
{
    quint64 generacion = 0;
    std::unique_ptr<Sentencia> st = bd->TomaPreparada(sql, &generacion);
    QList<CampoRS> campos;
    std::vector<Lectura> lecturas;
    LeeColumnas(bd, st->get(), sqlite3_column_count(st->get()), QString(), &campos, &lecturas, nullptr);
    auto rs = std::make_unique<RecordsetAvance>(std::move(enlace), sql, std::move(st), generacion, std::move(campos),
                                                std::move(lecturas));
    rs->Abre(valores);   // a failure here gives the statement back as the set goes
    return rs;
}

} // namespace Motor::Interno
