#include "data/jet/TraductorJet.h"

#include "data/jet/FuncionesJet.h"
#include "data/jet/LexicoJet.h"

#include <QMap>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace TraductorJet {

namespace {

constexpr int ErrorSintaxis = 3000;

[[noreturn]] void Falla(const QString& sql, const QString& que)
{
    throw ErrorEjecucion(ErrorSintaxis,
                         QStringLiteral("Error de sintaxis en la instrucción SQL: %1 en \"%2\"").arg(que, sql));
}

// Reads the significant tokens of a statement (no blanks, no comments).
class Lector {
public:
    // base: the "?" that come before this text in the whole statement (for the inside of a
    // derived table).
    explicit Lector(const QString& sql, int base = 0) : sql_(sql), tokens_(TokenizaSignificativos(sql)), base_(base) {}

    // The "?" of the statement before the current token.
    int parametrosAntes()
    {
        if (antes_.isEmpty()) {
            antes_.reserve(tokens_.size());
            int n = base_;
            for (const Token& t : tokens_) {
                antes_.append(n);
                if (t.esSimbolo("?"))
                    ++n;
                else if (t.tipo == TipoToken::Derivada)
                    n += int(PosicionesParametros(t.valor).size());
            }
        }
        return antes_[pos_];
    }

    const Token& actual() const { return tokens_[pos_]; }
    const Token& siguiente(int k = 1) const { return tokens_[qMin(pos_ + k, int(tokens_.size()) - 1)]; }
    bool alFinal() const { return actual().tipo == TipoToken::Fin; }
    void avanza()
    {
        if (!alFinal())
            ++pos_;
    }
    bool tomaPalabra(const char* p)
    {
        if (actual().esPalabra(p)) {
            avanza();
            return true;
        }
        return false;
    }
    bool tomaSimbolo(const char* s)
    {
        if (actual().esSimbolo(s)) {
            avanza();
            return true;
        }
        return false;
    }
    void esperaPalabra(const char* p)
    {
        if (!tomaPalabra(p))
            falla(QStringLiteral("se esperaba %1").arg(QLatin1String(p)));
    }
    void esperaSimbolo(const char* s)
    {
        if (!tomaSimbolo(s))
            falla(QStringLiteral("se esperaba \"%1\"").arg(QLatin1String(s)));
    }
    // A name, bare or in brackets.
    QString nombre()
    {
        const Token& t = actual();
        if (t.tipo == TipoToken::Palabra || t.tipo == TipoToken::Corchete) {
            QString r = t.tipo == TipoToken::Corchete ? t.valor : t.texto;
            avanza();
            return r;
        }
        falla(QStringLiteral("se esperaba un nombre"));
    }
    // The end of the statement, with an optional ";".
    void esperaFin()
    {
        tomaSimbolo(";");
        if (!alFinal())
            falla(QStringLiteral("texto inesperado"));
    }
    [[noreturn]] void falla(const QString& que) const
    {
        const Token& t = actual();
        const QString donde = t.tipo == TipoToken::Fin ? QStringLiteral("al final")
                                                       : QStringLiteral("ante \"%1\"").arg(t.texto);
        Falla(sql_, que + QLatin1Char(' ') + donde);
    }
    int posicion() const { return pos_; }
    void vuelve(int pos) { pos_ = pos; }
    const QString& sql() const { return sql_; }

private:
    QString sql_;
    QList<Token> tokens_;
    int base_ = 0;
    QList<int> antes_;
    int pos_ = 0;
};

// ---------------------------------------------------------------------------------------
// DDL

// Words that end a column's DEFAULT expression.
bool EsFinDePorOmision(const Token& t)
{
    return t.esSimbolo(",") || t.esSimbolo(")") || t.esSimbolo(";") || t.tipo == TipoToken::Fin || t.esPalabra("NOT")
        || t.esPalabra("NULL") || t.esPalabra("PRIMARY") || t.esPalabra("CONSTRAINT") || t.esPalabra("UNIQUE");
}

// Column type: Jet type code and width.
void LeeTipo(Lector& l, Columna& c)
{
    const Token t = l.actual();
    if (t.tipo != TipoToken::Palabra)
        l.falla(QStringLiteral("se esperaba el tipo de la columna %1").arg(c.nombre));
    const QString tipo = t.texto.toUpper();
    l.avanza();
    auto anchura = [&](int porOmision) {
        if (!l.tomaSimbolo("("))
            return porOmision;
        const Token n = l.actual();
        bool ok = false;
        const int v = n.texto.toInt(&ok);
        if (n.tipo != TipoToken::Numero || !ok || v < 1 || v > 255)
            l.falla(QStringLiteral("anchura de texto no válida"));
        l.avanza();
        l.esperaSimbolo(")");
        return v;
    };
    if (tipo == u"TEXT" || tipo == u"VARCHAR" || tipo == u"ALPHANUMERIC" || tipo == u"STRING"
        || tipo == u"NVARCHAR") {
        c.tipo = 10;
        c.tam = anchura(255);
    } else if (tipo == u"CHAR" || tipo == u"CHARACTER" || tipo == u"NCHAR") {
        c.tipo = 18;
        c.tam = anchura(255);
    } else if (tipo == u"MEMO" || tipo == u"LONGTEXT" || tipo == u"LONGCHAR" || tipo == u"NOTE"
               || tipo == u"NTEXT") {
        c.tipo = 12;
        c.tam = 0;
    } else if (tipo == u"INTEGER" || tipo == u"SHORT" || tipo == u"SMALLINT" || tipo == u"INTEGER2") {
        c.tipo = 3;
        c.tam = 2;
    } else if (tipo == u"LONG" || tipo == u"INT" || tipo == u"INTEGER4") {
        c.tipo = 4;
        c.tam = 4;
    } else if (tipo == u"DOUBLE" || tipo == u"FLOAT" || tipo == u"FLOAT8" || tipo == u"NUMBER") {
        c.tipo = 7;
        c.tam = 8;
    } else if (tipo == u"BIT" || tipo == u"YESNO" || tipo == u"LOGICAL" || tipo == u"LOGICAL1"
               || tipo == u"BOOLEAN") {
        c.tipo = 1;
        c.tam = 1;
    } else if (tipo == u"COUNTER" || tipo == u"AUTOINCREMENT" || tipo == u"IDENTITY") {
        c.tipo = 4;
        c.tam = 4;
        c.autoIncremento = true;
        // Optional (seed, increment): only the Jet defaults are meaningful here.
        if (l.tomaSimbolo("(")) {
            while (!l.tomaSimbolo(")")) {
                if (l.alFinal())
                    l.falla(QStringLiteral("se esperaba \")\""));
                l.avanza();
            }
        }
    } else {
        Falla(l.sql(), QStringLiteral("tipo de datos no admitido \"%1\" en la columna %2").arg(t.texto, c.nombre));
    }
}

// Column definition: name type [NOT NULL | NULL] [DEFAULT expr] [[CONSTRAINT n] PRIMARY KEY].
// An inline primary key is returned in *clave (and its constraint name in *restriccion).
Columna LeeColumna(Lector& l, QStringList* clave, QString* restriccion)
{
    Columna c;
    c.nombre = l.nombre();
    LeeTipo(l, c);
    for (;;) {
        if (l.tomaPalabra("NOT")) {
            l.esperaPalabra("NULL");
            c.noNulo = true;
        } else if (l.tomaPalabra("NULL")) {
            c.noNulo = false;
        } else if (l.tomaPalabra("DEFAULT")) {
            QString expr;
            int prof = 0;
            while (!(prof == 0 && EsFinDePorOmision(l.actual()))) {
                if (l.alFinal())
                    l.falla(QStringLiteral("se esperaba \")\""));
                const Token& t = l.actual();
                if (t.esSimbolo("("))
                    ++prof;
                else if (t.esSimbolo(")"))
                    --prof;
                if (!expr.isEmpty() && t.tipo != TipoToken::Simbolo && !expr.endsWith(u'(')
                    && !expr.endsWith(u'-') && !expr.endsWith(u'+'))
                    expr += QLatin1Char(' ');
                expr += t.texto;
                l.avanza();
            }
            if (expr.isEmpty())
                l.falla(QStringLiteral("falta el valor por omisión"));
            c.porOmision = expr;
        } else if (l.actual().esPalabra("CONSTRAINT") || l.actual().esPalabra("PRIMARY")) {
            QString nombre;
            if (l.tomaPalabra("CONSTRAINT"))
                nombre = l.nombre();
            l.esperaPalabra("PRIMARY");
            l.esperaPalabra("KEY");
            if (!clave->isEmpty())
                l.falla(QStringLiteral("la tabla ya tiene clave principal"));
            *clave = QStringList{c.nombre};
            *restriccion = nombre;
        } else {
            break;
        }
    }
    return c;
}

QStringList LeeListaNombres(Lector& l)
{
    QStringList r;
    l.esperaSimbolo("(");
    do {
        r.append(l.nombre());
        // Jet accepts ASC/DESC in index and key column lists.
        if (!l.tomaPalabra("ASC"))
            l.tomaPalabra("DESC");
    } while (l.tomaSimbolo(","));
    l.esperaSimbolo(")");
    return r;
}

Traduccion LeeCrearTabla(Lector& l)
{
    Traduccion r;
    r.clase = Clase::CrearTabla;
    r.tabla = l.nombre();
    l.esperaSimbolo("(");
    do {
        if (l.actual().esPalabra("CONSTRAINT") || l.actual().esPalabra("PRIMARY")) {
            QString nombre;
            if (l.tomaPalabra("CONSTRAINT"))
                nombre = l.nombre();
            l.esperaPalabra("PRIMARY");
            l.esperaPalabra("KEY");
            if (!r.clavePrimaria.isEmpty())
                l.falla(QStringLiteral("la tabla ya tiene clave principal"));
            r.clavePrimaria = LeeListaNombres(l);
            r.nombreRestriccion = nombre;
        } else {
            r.columnas.append(LeeColumna(l, &r.clavePrimaria, &r.nombreRestriccion));
        }
    } while (l.tomaSimbolo(","));
    l.esperaSimbolo(")");
    l.esperaFin();
    for (int i = 0; i < r.columnas.size(); ++i)
        for (int j = 0; j < i; ++j)
            if (r.columnas[i].nombre.compare(r.columnas[j].nombre, Qt::CaseInsensitive) == 0)
                Falla(l.sql(), QStringLiteral("columna repetida %1").arg(r.columnas[i].nombre));
    for (const QString& k : r.clavePrimaria) {
        bool existe = false;
        for (const Columna& c : r.columnas)
            existe = existe || c.nombre.compare(k, Qt::CaseInsensitive) == 0;
        if (!existe)
            Falla(l.sql(), QStringLiteral("la clave principal nombra la columna %1, que no existe").arg(k));
    }
    return r;
}

Traduccion LeeAlterTabla(Lector& l)
{
    Traduccion r;
    r.tabla = l.nombre();
    if (l.tomaPalabra("ADD")) {
        if (l.actual().esPalabra("CONSTRAINT") || l.actual().esPalabra("PRIMARY"))
            l.falla(QStringLiteral("no se admite añadir restricciones"));
        l.tomaPalabra("COLUMN");
        r.clase = Clase::AgregarColumna;
        QStringList clave;
        QString restriccion;
        r.columnas.append(LeeColumna(l, &clave, &restriccion));
        if (!clave.isEmpty())
            l.falla(QStringLiteral("no se admite añadir una clave principal"));
    } else if (l.tomaPalabra("DROP")) {
        if (l.actual().esPalabra("CONSTRAINT"))
            l.falla(QStringLiteral("no se admite eliminar restricciones"));
        l.tomaPalabra("COLUMN");
        r.clase = Clase::EliminarColumna;
        r.columna = l.nombre();
    } else {
        l.falla(QStringLiteral("se esperaba ADD o DROP"));
    }
    l.esperaFin();
    return r;
}

// ---------------------------------------------------------------------------------------
// Queries and action statements, parsed and written again in SQLite's dialect.

// What a translated expression is known to give: texts, numbers, or an SQLite condition
// (1 / 0 / Null, which Jet sees as -1 / 0 / Null).
enum class Tipo { Desconocido, Texto, Numero, Condicion, Nulo };

// SQLite binding strength of what an expression's text ends up as: an operand weaker than
// its operator needs is put in parentheses.
enum Prec : int { P_OR = 1, P_AND, P_NOT, P_IGUAL, P_REL, P_SUMA = 7, P_PROD, P_UNARIO, P_PRIM };

struct Expr {
    QString sql;
    Tipo tipo = Tipo::Desconocido;
    int prec = P_PRIM;
    bool columna = false;   // a plain column reference
    bool nocase = false;    // a "?" whose text's equals are its NOCASE equals ('C')
    QString calificador = QString();   // a column's qualifier as written, "" when it has none
};

QString Parentesis(const Expr& e, int minimo)
{
    return e.prec >= minimo ? e.sql : QLatin1Char('(') + e.sql + QLatin1Char(')');
}

// A condition used as a value: Jet's true is -1.
Expr Valor(const Expr& e)
{
    if (e.tipo != Tipo::Condicion)
        return e;
    return Expr{QStringLiteral("-(%1)").arg(e.sql), Tipo::Numero, P_UNARIO};
}

// Whether the expression may give a text: anything but what is known to be a number, a
// condition or Null. Texts are compared, sorted and grouped with the text collation, which the
// stored schema does not carry: every place where texts may meet names it.
bool PuedeSerTexto(const Expr& e) { return e.tipo == Tipo::Texto || e.tipo == Tipo::Desconocido; }

// The expression compared with the text collation: ignoring case, accents only after the
// letters (Spanish order).
QString SinMayusculas(const Expr& e)
{
    return Parentesis(e, P_PRIM) + QStringLiteral(" COLLATE JETTEXTO");
}

// A "?N" of the statement.
bool EsParametro(const Expr& e)
{
    if (e.sql.size() < 2 || e.sql[0] != QLatin1Char('?'))
        return false;
    for (qsizetype i = 1; i < e.sql.size(); ++i)
        if (!e.sql[i].isDigit())
            return false;
    return true;
}

// A column reference's own name, without its qualifier and brackets, in upper case.
QString NombreSimple(const Expr& e)
{
    QString n = e.sql.mid(e.sql.lastIndexOf(QLatin1Char('.')) + 1);
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        n = n.mid(1, n.size() - 2);
    return n.toUpper();
}

// The equality of a column and a text value, given also in a form that the stored NOCASE
// indexes serve: the equality compares with the text collation, so without it no index serves
// the statement. Each form keeps every row the equality keeps, so the condition means the same,
// negated too:
// - a value whose equals are its NOCASE equals ('C', most codes): the same equality with
//   NOCASE, which an index seeks on every key column;
// - another text value: the NOCASE range that holds every text equal to it
//   (jet_clave_desde/jet_clave_hasta), which an index seeks only on its last column used;
// - two columns of texts (the same key of two tables, or columns the schema says hold texts):
//   the range both ways, for whichever table the plan reads second. Not when one may hold
//   numbers: a number compared with a text converts differently in the range.
QString RangoClave(const QString& col, const QString& valor)
{
    return QStringLiteral(" AND %1 >= jet_clave_desde(%2) AND %1 < jet_clave_hasta(%2)").arg(col, valor);
}

Expr ConRangoClave(const Expr& igualdad, const Expr& izq, const Expr& der, bool columnasDeTexto)
{
    const Expr* col = nullptr;
    const Expr* valor = nullptr;
    if (izq.columna && EsParametro(der) && der.tipo == Tipo::Texto) {
        col = &izq;
        valor = &der;
    } else if (der.columna && EsParametro(izq) && izq.tipo == Tipo::Texto) {
        col = &der;
        valor = &izq;
    } else if (izq.columna && der.columna && columnasDeTexto) {
        return Expr{igualdad.sql + RangoClave(der.sql, izq.sql) + RangoClave(izq.sql, der.sql), Tipo::Condicion, P_AND};
    } else {
        return igualdad;
    }
    if (valor->nocase)
        return Expr{igualdad.sql + QStringLiteral(" AND %1 = %2 COLLATE NOCASE").arg(col->sql, valor->sql), Tipo::Condicion, P_AND};
    return Expr{igualdad.sql + RangoClave(col->sql, valor->sql), Tipo::Condicion, P_AND};
}

// SQLite keywords: a Jet name that is one of them is written in brackets.
bool EsPalabraSQLite(const QString& p)
{
    static const QStringList palabras = {
        "ABORT", "ACTION", "ADD", "AFTER", "ALL", "ALTER", "ANALYZE", "AND", "AS", "ASC", "ATTACH",
        "AUTOINCREMENT", "BEFORE", "BEGIN", "BETWEEN", "BY", "CASCADE", "CASE", "CAST", "CHECK", "COLLATE",
        "COLUMN", "COMMIT", "CONFLICT", "CONSTRAINT", "CREATE", "CROSS", "CURRENT_DATE", "CURRENT_TIME",
        "CURRENT_TIMESTAMP", "DATABASE", "DEFAULT", "DEFERRABLE", "DEFERRED", "DELETE", "DESC", "DETACH",
        "DISTINCT", "DROP", "EACH", "ELSE", "END", "ESCAPE", "EXCEPT", "EXCLUSIVE", "EXISTS", "EXPLAIN",
        "FAIL", "FOR", "FOREIGN", "FROM", "FULL", "GLOB", "GROUP", "HAVING", "IF", "IGNORE", "IMMEDIATE",
        "IN", "INDEX", "INDEXED", "INITIALLY", "INNER", "INSERT", "INSTEAD", "INTERSECT", "INTO", "IS",
        "ISNULL", "JOIN", "KEY", "LEFT", "LIKE", "LIMIT", "MATCH", "NATURAL", "NO", "NOT", "NOTNULL", "NULL",
        "OF", "OFFSET", "ON", "OR", "ORDER", "OUTER", "PLAN", "PRAGMA", "PRIMARY", "QUERY", "RAISE",
        "RECURSIVE", "REFERENCES", "REGEXP", "REINDEX", "RELEASE", "RENAME", "REPLACE", "RESTRICT", "RIGHT",
        "ROLLBACK", "ROW", "SAVEPOINT", "SELECT", "SET", "TABLE", "TEMP", "TEMPORARY", "THEN", "TO",
        "TRANSACTION", "TRIGGER", "UNION", "UNIQUE", "UPDATE", "USING", "VACUUM", "VALUES", "VIEW",
        "VIRTUAL", "WHEN", "WHERE", "WITH", "WITHOUT", "ROWID"};
    // Plain ASCII names (nearly all) are looked up by their upper-case form in the sorted list;
    // others go through Unicode case folding as before.
    static const std::vector<std::string> ordenadas = [] {
        std::vector<std::string> v;
        for (const QString& w : palabras)
            v.push_back(w.toStdString());
        std::sort(v.begin(), v.end());
        return v;
    }();
    constexpr int MaxPalabra = 17;
    if (p.size() > MaxPalabra)
        return false;
    char buf[MaxPalabra];
    for (int i = 0; i < p.size(); ++i) {
        const char16_t c = p[i].unicode();
        if (c >= 0x80)
            return palabras.contains(p, Qt::CaseInsensitive);
        buf[i] = (c >= u'a' && c <= u'z') ? char(c - (u'a' - u'A')) : char(c);
    }
    return std::binary_search(ordenadas.begin(), ordenadas.end(), std::string_view(buf, size_t(p.size())));
}

// A name as SQLite should read it: brackets kept as written, bare names bracketed when
// SQLite would take them for a keyword.
QString Nombre(const Token& t)
{
    if (t.tipo == TipoToken::Corchete)
        return t.texto;
    return EsPalabraSQLite(t.texto) ? QLatin1Char('[') + t.texto + QLatin1Char(']') : t.texto;
}

QString NombreDe(const QString& n)
{
    return QLatin1Char('[') + n + QLatin1Char(']');
}

// Words that end a FROM item, so they are never taken for an alias.
bool EsPalabraReservada(const Token& t)
{
    static const char* const reservadas[] = {"WHERE", "GROUP", "HAVING", "ORDER", "UNION", "INNER", "LEFT",
                                              "RIGHT", "JOIN", "ON", "SET", "FROM", "OUTER", "FULL", "AS",
                                              "SELECT", "VALUES", "IN", "AND", "OR", "NOT", "BY", "INTO"};
    for (const char* r : reservadas)
        if (t.esPalabra(r))
            return true;
    return false;
}

// A table named in a FROM clause.
struct Fuente {
    QString tabla;   // "" for a derived table
    QString alias;   // "" when not aliased
    QString nombreVisible() const { return alias.isEmpty() ? tabla : alias; }
};

struct Consulta {
    QString sql;
    QList<Tipo> tipos;     // of the result columns, where known
    QStringList columnas;  // destination columns of an INSERT ... SELECT * (by name)
};

class Traductor {
public:
    Traductor(Lector& l, const Esquema& esquema, const QString& tipos) : l_(&l), esquema_(esquema), tipos_(tipos) {}

    Traduccion Sentencia();

private:
    // Statements
    Consulta ConsultaCompleta(const QStringList* destino = nullptr);
    Consulta SelectSimple(const QStringList* destino, bool enCompuesta);
    QString Insert();
    bool ValorLiteral(QString* sql);
    QString Update();
    QString Asignaciones();
    QString Delete();
    QString CrearIndice();

    // Clauses
    QString ListaFrom(QList<Fuente>* fuentes);
    QString FuenteJoin(QList<Fuente>* fuentes);
    QString FuenteSimple(QList<Fuente>* fuentes);
    QString Alias();
    QString OrdenarPor();
    bool Posicion(QString* sql);

    // Expressions
    Expr Expresion() { return O(); }
    QString Condicion() { return Expresion().sql; }
    Expr O();
    Expr Y();
    Expr No();
    Expr Comparacion();
    Expr Concatenacion();
    Expr Suma();
    Expr Producto();
    Expr Unario();
    Expr Primario();
    Expr Funcion(const Token& nombre);
    Expr Columna();
    QString Subconsulta(Tipo* tipo);

    QString Qualificador(const QString& q) const;
    bool ColumnasDeTexto(const Expr& a, const Expr& b) const;
    bool ColumnaDeTexto(const Expr& c) const;

    // Nesting depth of expressions and queries: a statement nested deeper than anything the
    // system writes is refused instead of exhausting the stack.
    class Nivel {
    public:
        explicit Nivel(Traductor& t) : t_(t)
        {
            if (t_.nivel_ >= 400)
                t_.l_->falla(QStringLiteral("anidamiento excesivo"));
            ++t_.nivel_;
        }
        ~Nivel() { --t_.nivel_; }
        Nivel(const Nivel&) = delete;
        Nivel& operator=(const Nivel&) = delete;

    private:
        Traductor& t_;
    };

    // The "?" at the current token, written with its number, of the kind tipos_ gives it.
    Expr Parametro();

    Lector* l_;
    const Esquema& esquema_;
    QString tipos_;
    int nivel_ = 0;
    // Table qualifiers written under another name (aliases SQLite cannot take here), by
    // lower-case qualifier; each nested query hides the names it declares itself.
    QMap<QString, QString> renombres_;
    // The FROM clauses whose conditions are being read, innermost last.
    QList<const QList<Fuente>*> ambitos_;
    class Ambito {
    public:
        Ambito(Traductor& t, const QList<Fuente>* fuentes) : t_(t) { t_.ambitos_.append(fuentes); }
        ~Ambito() { t_.ambitos_.removeLast(); }
        Ambito(const Ambito&) = delete;
        Ambito& operator=(const Ambito&) = delete;

    private:
        Traductor& t_;
    };
};

QString Traductor::Qualificador(const QString& q) const
{
    const auto it = renombres_.constFind(q.toLower());
    return it == renombres_.constEnd() ? QString() : *it;
}

// Whether two columns compared hold texts both: the same key of two tables (named alike,
// stored alike), or columns that the schema says hold texts.
bool Traductor::ColumnasDeTexto(const Expr& a, const Expr& b) const
{
    if (!a.columna || !b.columna)
        return false;
    return NombreSimple(a) == NombreSimple(b) || (ColumnaDeTexto(a) && ColumnaDeTexto(b));
}

// Whether a column reference names a text column of a table of the FROM clauses being read,
// found as SQLite finds it: by its qualifier, or in the innermost clause that has a column of
// that name (in one table only). False when not known: a derived table's columns, a name in
// two tables, a statement without FROM.
bool Traductor::ColumnaDeTexto(const Expr& c) const
{
    const QString nombre = NombreSimple(c);
    for (qsizetype i = ambitos_.size() - 1; i >= 0; --i) {
        QString tabla;
        int halladas = 0;
        for (const Fuente& f : *ambitos_[i]) {
            if (!c.calificador.isEmpty()) {
                if (f.nombreVisible().compare(c.calificador, Qt::CaseInsensitive) == 0)
                    return !f.tabla.isEmpty() && esquema_.ColumnaDeTexto(f.tabla, nombre);
                continue;
            }
            if (f.tabla.isEmpty())
                return false;
            if (esquema_.Columnas(f.tabla).contains(nombre, Qt::CaseInsensitive)) {
                tabla = f.tabla;
                ++halladas;
            }
        }
        if (halladas > 1)
            return false;
        if (halladas == 1)
            return esquema_.ColumnaDeTexto(tabla, nombre);
    }
    return false;
}

// ---- expressions

Expr Traductor::O()
{
    Expr e = Y();
    while (l_->actual().esPalabra("OR") || l_->actual().esPalabra("XOR") || l_->actual().esPalabra("EQV")
           || l_->actual().esPalabra("IMP")) {
        if (!l_->actual().esPalabra("OR"))
            l_->falla(QStringLiteral("operador no admitido"));
        l_->avanza();
        const Expr d = Y();
        e = Expr{Parentesis(e, P_OR) + QStringLiteral(" OR ") + Parentesis(d, P_AND), Tipo::Condicion, P_OR};
    }
    return e;
}

Expr Traductor::Y()
{
    Expr e = No();
    while (l_->tomaPalabra("AND")) {
        const Expr d = No();
        e = Expr{Parentesis(e, P_AND) + QStringLiteral(" AND ") + Parentesis(d, P_NOT), Tipo::Condicion, P_AND};
    }
    return e;
}

// Not of a condition is logical; Not of a value is bitwise, as in Jet (Not -1 = 0, Not 0 = -1).
Expr Traductor::No()
{
    const Nivel nivel(*this);
    if (!l_->tomaPalabra("NOT"))
        return Comparacion();
    const Expr e = No();
    if (e.tipo == Tipo::Condicion)
        return Expr{QStringLiteral("NOT ") + Parentesis(e, P_NOT), Tipo::Condicion, P_NOT};
    return Expr{QStringLiteral("~") + Parentesis(e, P_PRIM), Tipo::Numero, P_UNARIO};
}

Expr Traductor::Comparacion()
{
    Expr e = Concatenacion();
    for (;;) {
        // The token list does not change while it is read: the reference stays valid.
        const Token& t = l_->actual();
        const Expr izq = Valor(e);
        if (t.tipo == TipoToken::Simbolo
            && (t.texto == u"=" || t.texto == u"<>" || t.texto == u"<" || t.texto == u">" || t.texto == u"<="
                || t.texto == u">=")) {
            l_->avanza();
            const Expr der = Valor(Concatenacion());
            const bool texto = PuedeSerTexto(izq) || PuedeSerTexto(der);
            e = Expr{(texto ? SinMayusculas(izq) : Parentesis(izq, P_SUMA)) + QLatin1Char(' ') + t.texto
                         + QLatin1Char(' ') + Parentesis(der, P_SUMA),
                     Tipo::Condicion, P_IGUAL};
            if (t.texto == u"=")
                e = ConRangoClave(e, izq, der, ColumnasDeTexto(izq, der));
            continue;
        }
        if (t.esPalabra("IS")) {
            l_->avanza();
            const bool no = l_->tomaPalabra("NOT");
            l_->esperaPalabra("NULL");
            e = Expr{Parentesis(izq, P_SUMA) + (no ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL")),
                     Tipo::Condicion, P_IGUAL};
            continue;
        }
        const bool no = t.esPalabra("NOT")
                        && (l_->siguiente().esPalabra("IN") || l_->siguiente().esPalabra("LIKE")
                            || l_->siguiente().esPalabra("BETWEEN"));
        if (no)
            l_->avanza();
        const QString neg = no ? QStringLiteral("NOT ") : QString();
        if (l_->tomaPalabra("IN")) {
            l_->esperaSimbolo("(");
            bool texto = PuedeSerTexto(izq);
            QString lista;
            if (l_->actual().esPalabra("SELECT")) {
                Tipo tipo = Tipo::Desconocido;
                lista = Subconsulta(&tipo);
                texto = texto || tipo == Tipo::Texto || tipo == Tipo::Desconocido;
            } else {
                QStringList elementos;
                do {
                    const Expr x = Valor(Expresion());
                    texto = texto || PuedeSerTexto(x);
                    elementos << x.sql;
                } while (l_->tomaSimbolo(","));
                lista = elementos.join(QStringLiteral(", "));
            }
            l_->esperaSimbolo(")");
            e = Expr{(texto ? SinMayusculas(izq) : Parentesis(izq, P_SUMA)) + QLatin1Char(' ') + neg
                         + QStringLiteral("IN (") + lista + QLatin1Char(')'),
                     Tipo::Condicion, P_IGUAL};
            continue;
        }
        if (l_->tomaPalabra("LIKE")) {
            const Expr patron = Valor(Concatenacion());
            e = Expr{neg + QStringLiteral("jet_like(%1, %2)").arg(izq.sql, patron.sql), Tipo::Condicion,
                     no ? P_NOT : P_PRIM};
            continue;
        }
        if (l_->tomaPalabra("BETWEEN")) {
            const Expr a = Valor(Concatenacion());
            l_->esperaPalabra("AND");
            const Expr b = Valor(Concatenacion());
            const bool texto = PuedeSerTexto(izq) || PuedeSerTexto(a) || PuedeSerTexto(b);
            e = Expr{(texto ? SinMayusculas(izq) : Parentesis(izq, P_SUMA)) + QLatin1Char(' ') + neg
                         + QStringLiteral("BETWEEN ") + Parentesis(a, P_SUMA) + QStringLiteral(" AND ")
                         + Parentesis(b, P_SUMA),
                     Tipo::Condicion, P_IGUAL};
            continue;
        }
        if (no)
            l_->falla(QStringLiteral("se esperaba IN, LIKE o BETWEEN"));
        return e;
    }
}

// "&" joins texts; Null counts as "" (jet_concat).
Expr Traductor::Concatenacion()
{
    Expr e = Suma();
    if (!l_->actual().esSimbolo("&"))
        return e;
    QStringList partes{Valor(e).sql};
    while (l_->tomaSimbolo("&"))
        partes << Valor(Suma()).sql;
    return Expr{QStringLiteral("jet_concat(%1)").arg(partes.join(QStringLiteral(", "))), Tipo::Texto, P_PRIM};
}

// "+" of two numbers adds; otherwise the kinds are only known when it runs (jet_suma joins
// two texts, as Jet does).
Expr Traductor::Suma()
{
    Expr e = Producto();
    for (;;) {
        if (l_->tomaSimbolo("+")) {
            const Expr izq = Valor(e);
            const Expr der = Valor(Producto());
            if (izq.tipo == Tipo::Numero && der.tipo == Tipo::Numero)
                e = Expr{Parentesis(izq, P_SUMA) + QStringLiteral(" + ") + Parentesis(der, P_PROD), Tipo::Numero,
                         P_SUMA};
            else
                e = Expr{QStringLiteral("jet_suma(%1, %2)").arg(izq.sql, der.sql),
                         izq.tipo == Tipo::Texto && der.tipo == Tipo::Texto ? Tipo::Texto : Tipo::Desconocido, P_PRIM};
        } else if (l_->tomaSimbolo("-")) {
            const Expr izq = Valor(e);
            const Expr der = Valor(Producto());
            e = Expr{Parentesis(izq, P_SUMA) + QStringLiteral(" - ") + Parentesis(der, P_PROD), Tipo::Numero,
                     P_SUMA};
        } else if (l_->actual().esPalabra("MOD")) {
            l_->falla(QStringLiteral("operador no admitido"));
        } else {
            return e;
        }
    }
}

// "/" always divides as real numbers in Jet.
Expr Traductor::Producto()
{
    Expr e = Unario();
    for (;;) {
        if (l_->tomaSimbolo("*")) {
            const Expr der = Valor(Unario());
            e = Expr{Parentesis(Valor(e), P_PROD) + QStringLiteral(" * ") + Parentesis(der, P_UNARIO), Tipo::Numero,
                     P_PROD};
        } else if (l_->tomaSimbolo("/")) {
            const Expr der = Valor(Unario());
            e = Expr{QStringLiteral("CAST(%1 AS REAL) / ").arg(Valor(e).sql) + Parentesis(der, P_UNARIO),
                     Tipo::Numero, P_PROD};
        } else if (l_->actual().esSimbolo("\\") || l_->actual().esSimbolo("^")) {
            l_->falla(QStringLiteral("operador no admitido"));
        } else {
            return e;
        }
    }
}

Expr Traductor::Unario()
{
    const Nivel nivel(*this);
    if (l_->tomaSimbolo("-")) {
        const Expr e = Valor(Unario());
        return Expr{QStringLiteral("-") + Parentesis(e, P_UNARIO), Tipo::Numero, P_UNARIO};
    }
    if (l_->tomaSimbolo("+"))
        return Unario();
    return Primario();
}

QString Traductor::Subconsulta(Tipo* tipo)
{
    const QMap<QString, QString> antes = renombres_;
    const Consulta c = ConsultaCompleta();
    renombres_ = antes;
    *tipo = c.tipos.isEmpty() ? Tipo::Desconocido : c.tipos.first();
    return c.sql;
}

Expr Traductor::Primario()
{
    const Token& t = l_->actual();
    switch (t.tipo) {
    case TipoToken::Numero:
        l_->avanza();
        return Expr{t.texto, Tipo::Numero, P_PRIM};
    case TipoToken::Cadena:
        l_->avanza();
        // A literal in single quotes is already written as SQLite reads it.
        if (t.texto.startsWith(u'\''))
            return Expr{t.texto, Tipo::Texto, P_PRIM};
        return Expr{LiteralSQLite(t.valor), Tipo::Texto, P_PRIM};
    case TipoToken::Fecha:
        l_->falla(QStringLiteral("no se admiten fechas entre almohadillas"));
    case TipoToken::Corchete:
        return Columna();
    case TipoToken::Simbolo:
        if (t.esSimbolo("?"))
            return Parametro();
        if (l_->tomaSimbolo("(")) {
            if (l_->actual().esPalabra("SELECT")) {
                Tipo tipo = Tipo::Desconocido;
                const QString sub = Subconsulta(&tipo);
                l_->esperaSimbolo(")");
                return Expr{QLatin1Char('(') + sub + QLatin1Char(')'), tipo, P_PRIM};
            }
            const Expr e = Expresion();
            l_->esperaSimbolo(")");
            return Expr{QLatin1Char('(') + e.sql + QLatin1Char(')'), e.tipo, P_PRIM};
        }
        break;
    case TipoToken::Palabra:
        if (t.esPalabra("TRUE") || t.esPalabra("FALSE")) {
            l_->avanza();
            return Expr{t.esPalabra("TRUE") ? QStringLiteral("-1") : QStringLiteral("0"), Tipo::Numero, P_PRIM};
        }
        if (t.esPalabra("NULL")) {
            l_->avanza();
            return Expr{QStringLiteral("NULL"), Tipo::Nulo, P_PRIM};
        }
        if (t.esPalabra("EXISTS")) {
            l_->avanza();
            l_->esperaSimbolo("(");
            Tipo tipo = Tipo::Desconocido;
            const QString sub = Subconsulta(&tipo);
            l_->esperaSimbolo(")");
            return Expr{QStringLiteral("EXISTS (") + sub + QLatin1Char(')'), Tipo::Condicion, P_PRIM};
        }
        if (l_->siguiente().esSimbolo("(")) {
            l_->avanza();
            return Funcion(t);
        }
        if (EsPalabraReservada(t) || t.esPalabra("SELECT"))
            break;
        return Columna();
    default:
        break;
    }
    l_->falla(QStringLiteral("se esperaba una expresión"));
}

Expr Traductor::Parametro()
{
    const int n = l_->parametrosAntes();
    l_->avanza();
    Tipo tipo = Tipo::Desconocido;
    if (n < tipos_.size()) {
        switch (tipos_[n].unicode()) {
        case u'T': tipo = Tipo::Texto; break;
        case u'C': tipo = Tipo::Texto; break;
        case u'N': tipo = Tipo::Numero; break;
        case u'U': tipo = Tipo::Nulo; break;
        default: break;
        }
    }
    Expr e{QLatin1Char('?') + QString::number(n + 1), tipo, P_PRIM};
    e.nocase = n < tipos_.size() && tipos_[n] == u'C';
    return e;
}

// name, [name], q.name, q.[name]: the qualifier may be renamed (aliases SQLite cannot take).
Expr Traductor::Columna()
{
    QList<Token> partes{l_->actual()};
    l_->avanza();
    while (l_->actual().esSimbolo(".")
           && (l_->siguiente().tipo == TipoToken::Palabra || l_->siguiente().tipo == TipoToken::Corchete)) {
        l_->avanza();
        partes << l_->actual();
        l_->avanza();
    }
    if (partes.size() > 2)
        l_->falla(QStringLiteral("nombre de columna no válido"));
    QString sql;
    QString q;
    if (partes.size() == 2) {
        q = partes[0].tipo == TipoToken::Corchete ? partes[0].valor : partes[0].texto;
        const QString nuevo = Qualificador(q);
        sql = (nuevo.isEmpty() ? Nombre(partes[0]) : NombreDe(nuevo)) + QLatin1Char('.') + Nombre(partes[1]);
    } else {
        sql = Nombre(partes[0]);
    }
    Expr e{sql, Tipo::Desconocido, P_PRIM};
    e.columna = true;
    e.calificador = q;
    return e;
}

Expr Traductor::Funcion(const Token& nombre)
{
    const QString f = nombre.texto.toUpper();
    l_->esperaSimbolo("(");
    // COUNT(*)
    if (f == u"COUNT" && l_->tomaSimbolo("*")) {
        l_->esperaSimbolo(")");
        return Expr{QStringLiteral("COUNT(*)"), Tipo::Numero, P_PRIM};
    }
    QList<Expr> args;
    if (!l_->actual().esSimbolo(")")) {
        do {
            if (args.isEmpty() && f != u"IIF" && l_->actual().esPalabra("DISTINCT"))
                l_->falla(QStringLiteral("no se admite DISTINCT en una función"));
            args << Expresion();
        } while (l_->tomaSimbolo(","));
    }
    l_->esperaSimbolo(")");
    auto aridad = [&](int minimo, int maximo) {
        if (args.size() < minimo || args.size() > maximo)
            Falla(l_->sql(), QStringLiteral("número de argumentos incorrecto en la función %1").arg(nombre.texto));
    };
    auto valores = [&]() {
        QStringList r;
        for (const Expr& a : args)
            r << Valor(a).sql;
        return r.join(QStringLiteral(", "));
    };
    struct DeTexto {
        const char* jet;
        const char* sqlite;
        int minimo, maximo;
        Tipo tipo;
    };
    static const DeTexto simples[] = {
        {"LEFT", "jet_left", 2, 2, Tipo::Texto},   {"RIGHT", "jet_right", 2, 2, Tipo::Texto},
        {"MID", "jet_mid", 2, 3, Tipo::Texto},     {"TRIM", "jet_trim", 1, 1, Tipo::Texto},
        {"LTRIM", "jet_ltrim", 1, 1, Tipo::Texto}, {"RTRIM", "jet_rtrim", 1, 1, Tipo::Texto},
        {"UCASE", "jet_ucase", 1, 1, Tipo::Texto}, {"LCASE", "jet_lcase", 1, 1, Tipo::Texto},
        {"LEN", "jet_len", 1, 1, Tipo::Numero},    {"VAL", "jet_val", 1, 1, Tipo::Numero},
        {"CSTR", "jet_cstr", 1, 1, Tipo::Texto},   {"ABS", "abs", 1, 1, Tipo::Numero},
        {"SUM", "SUM", 1, 1, Tipo::Numero},        {"AVG", "AVG", 1, 1, Tipo::Numero},
        {"COUNT", "COUNT", 1, 1, Tipo::Numero},
    };
    for (const DeTexto& s : simples) {
        if (f == QLatin1String(s.jet)) {
            aridad(s.minimo, s.maximo);
            return Expr{QLatin1String(s.sqlite) + QLatin1Char('(') + valores() + QLatin1Char(')'), s.tipo, P_PRIM};
        }
    }
    if (f == u"MAX" || f == u"MIN") {
        aridad(1, 1);
        // Texts are compared ignoring case, also to find the greatest.
        const Expr a = Valor(args[0]);
        return Expr{f + QLatin1Char('(') + (PuedeSerTexto(a) ? SinMayusculas(a) : a.sql) + QLatin1Char(')'),
                    a.tipo, P_PRIM};
    }
    if (f == u"ISNULL") {
        aridad(1, 1);
        return Expr{QLatin1Char('(') + Parentesis(Valor(args[0]), P_SUMA) + QStringLiteral(" IS NULL)"),
                    Tipo::Condicion, P_PRIM};
    }
    if (f == u"IIF") {
        aridad(3, 3);
        const Expr si = Valor(args[1]);
        const Expr no = Valor(args[2]);
        Tipo tipo = Tipo::Desconocido;
        if (si.tipo == no.tipo || no.tipo == Tipo::Nulo)
            tipo = si.tipo;
        else if (si.tipo == Tipo::Nulo)
            tipo = no.tipo;
        return Expr{QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END").arg(args[0].sql, si.sql, no.sql), tipo,
                    P_PRIM};
    }
    Falla(l_->sql(), QStringLiteral("función no admitida: %1").arg(nombre.texto));
}

// ---- queries

// The sort direction that may follow an ORDER BY term or an index column: " DESC", " ASC"
// or "".
QString Sentido(Lector& l)
{
    if (l.tomaPalabra("DESC"))
        return QStringLiteral(" DESC");
    if (l.tomaPalabra("ASC"))
        return QStringLiteral(" ASC");
    return QString();
}

// A column position alone in an ORDER BY or GROUP BY list: written with the collation, which
// SQLite applies to that column (a position stays a position).
bool Traductor::Posicion(QString* sql)
{
    const Token& t = l_->actual();
    const Token& tras = l_->siguiente();
    if (t.tipo != TipoToken::Numero || !(tras.esSimbolo(",") || tras.esSimbolo(")") || tras.esSimbolo(";")
                                         || tras.tipo == TipoToken::Fin || tras.tipo == TipoToken::Palabra))
        return false;
    bool ok = false;
    t.texto.toInt(&ok);
    if (!ok)
        return false;
    *sql = t.texto + QStringLiteral(" COLLATE JETTEXTO");
    l_->avanza();
    return true;
}

// ORDER BY list; texts sort with the text collation.
QString Traductor::OrdenarPor()
{
    QStringList r;
    do {
        QString x;
        if (!Posicion(&x)) {
            const Expr e = Valor(Expresion());
            x = PuedeSerTexto(e) ? SinMayusculas(e) : e.sql;
        }
        r << x + Sentido(*l_);
    } while (l_->tomaSimbolo(","));
    return r.join(QStringLiteral(", "));
}

QString Traductor::Alias()
{
    if (l_->tomaPalabra("AS"))
        return l_->nombre();
    const Token& t = l_->actual();
    if (t.tipo == TipoToken::Corchete || (t.tipo == TipoToken::Palabra && !EsPalabraReservada(t)))
        return l_->nombre();
    return QString();
}

QString Traductor::FuenteSimple(QList<Fuente>* fuentes)
{
    const Token t = l_->actual();
    if (t.tipo == TipoToken::Derivada) {
        const int base = l_->parametrosAntes();
        l_->avanza();
        Lector interior(t.valor, base);
        Lector* antes = l_;
        l_ = &interior;
        Tipo tipo = Tipo::Desconocido;
        const QString sub = Subconsulta(&tipo);
        l_->esperaFin();
        l_ = antes;
        const QString alias = Alias();
        fuentes->append(Fuente{QString(), alias});
        return QLatin1Char('(') + sub + QLatin1Char(')') + (alias.isEmpty() ? QString() : QStringLiteral(" AS ") + NombreDe(alias));
    }
    if (l_->tomaSimbolo("(")) {
        QString r;
        if (l_->actual().esPalabra("SELECT")) {
            Tipo tipo = Tipo::Desconocido;
            r = QLatin1Char('(') + Subconsulta(&tipo) + QLatin1Char(')');
            l_->esperaSimbolo(")");
            const QString alias = Alias();
            fuentes->append(Fuente{QString(), alias});
            if (!alias.isEmpty())
                r += QStringLiteral(" AS ") + NombreDe(alias);
            return r;
        }
        r = QLatin1Char('(') + FuenteJoin(fuentes) + QLatin1Char(')');
        l_->esperaSimbolo(")");
        return r;
    }
    if (t.tipo != TipoToken::Palabra && t.tipo != TipoToken::Corchete)
        l_->falla(QStringLiteral("se esperaba el nombre de una tabla"));
    if (t.tipo == TipoToken::Palabra && EsPalabraReservada(t))
        l_->falla(QStringLiteral("se esperaba el nombre de una tabla"));
    l_->avanza();
    const QString tabla = t.tipo == TipoToken::Corchete ? t.valor : t.texto;
    if (l_->actual().esSimbolo("."))
        l_->falla(QStringLiteral("no se admiten tablas de otras bases de datos"));
    const QString alias = Alias();
    fuentes->append(Fuente{tabla, alias});
    return Nombre(t) + (alias.isEmpty() ? QString() : QStringLiteral(" AS ") + NombreDe(alias));
}

QString Traductor::FuenteJoin(QList<Fuente>* fuentes)
{
    QString r = FuenteSimple(fuentes);
    for (;;) {
        QString tipo;
        if (l_->tomaPalabra("INNER")) {
            tipo = QStringLiteral("INNER JOIN");
        } else if (l_->tomaPalabra("LEFT")) {
            l_->tomaPalabra("OUTER");
            tipo = QStringLiteral("LEFT JOIN");
        } else if (l_->actual().esPalabra("RIGHT") || l_->actual().esPalabra("FULL")) {
            l_->falla(QStringLiteral("no se admite esta combinación de tablas"));
        } else if (l_->actual().esPalabra("JOIN")) {
            tipo = QStringLiteral("INNER JOIN");
        } else {
            return r;
        }
        l_->esperaPalabra("JOIN");
        const QString der = FuenteSimple(fuentes);
        l_->esperaPalabra("ON");
        // The ON condition may name every table joined so far.
        r += QLatin1Char(' ') + tipo + QLatin1Char(' ') + der + QStringLiteral(" ON ") + Condicion();
    }
}

QString Traductor::ListaFrom(QList<Fuente>* fuentes)
{
    QStringList r;
    do
        r << FuenteJoin(fuentes);
    while (l_->tomaSimbolo(","));
    return r.join(QStringLiteral(", "));
}

// Finds the FROM of the query starting at the current position (same nesting level); -1
// when the query has none. Leaves the position unchanged.
int BuscaFrom(Lector& l)
{
    const int inicio = l.posicion();
    int prof = 0;
    int r = -1;
    while (!l.alFinal()) {
        const Token& t = l.actual();
        if (t.esSimbolo("("))
            ++prof;
        else if (t.esSimbolo(")")) {
            if (--prof < 0)
                break;
        } else if (prof == 0 && (t.esPalabra("FROM") || t.esPalabra("UNION") || t.esPalabra("ORDER")
                                 || t.esPalabra("WHERE") || t.esSimbolo(";"))) {
            if (t.esPalabra("FROM"))
                r = l.posicion();
            break;
        }
        l.avanza();
    }
    l.vuelve(inicio);
    return r;
}

// The count after TOP, a positive whole number, as the LIMIT clause it becomes.
QString LimiteTop(Lector& l)
{
    const Token n = l.actual();
    bool ok = false;
    const qint64 v = n.texto.toLongLong(&ok);
    if (n.tipo != TipoToken::Numero || !ok || v < 1)
        l.falla(QStringLiteral("TOP necesita un número entero positivo"));
    l.avanza();
    return QStringLiteral(" LIMIT ") + QString::number(v);
}

Consulta Traductor::SelectSimple(const QStringList* destino, bool enCompuesta)
{
    l_->esperaPalabra("SELECT");
    QString modo;
    if (l_->tomaPalabra("DISTINCT") || l_->tomaPalabra("DISTINCTROW"))
        modo = QStringLiteral("DISTINCT ");
    else
        l_->tomaPalabra("ALL");
    QString limite;
    if (l_->tomaPalabra("TOP")) {
        limite = LimiteTop(*l_);
        if (l_->actual().esPalabra("PERCENT"))
            l_->falla(QStringLiteral("no se admite TOP ... PERCENT"));
        if (enCompuesta)
            l_->falla(QStringLiteral("no se admite TOP en una consulta de unión"));
    }

    // The FROM clause is read first, so that the names it declares are known to the columns.
    const QMap<QString, QString> renombresFuera = renombres_;
    const int posColumnas = l_->posicion();
    const int posFrom = BuscaFrom(*l_);
    QList<Fuente> fuentes;
    QString resto;
    int posFin = posColumnas;
    if (posFrom >= 0) {
        l_->vuelve(posFrom);
        l_->esperaPalabra("FROM");
        // The names declared here hide renamed qualifiers of enclosing statements.
        {
            const int p = l_->posicion();
            QList<Fuente> previas;
            try {
                ListaFrom(&previas);
            } catch (const ErrorEjecucion&) {
                // Reported when read for real below.
            }
            renombres_ = renombresFuera;
            l_->vuelve(p);
            for (const Fuente& f : previas)
                renombres_.remove(f.nombreVisible().toLower());
        }
        // The conditions of the clause (ON, WHERE, HAVING) know its tables.
        const Ambito ambito(*this, &fuentes);
        resto = QStringLiteral(" FROM ") + ListaFrom(&fuentes);
        if (l_->tomaPalabra("WHERE"))
            resto += QStringLiteral(" WHERE ") + Condicion();
        if (l_->tomaPalabra("GROUP")) {
            l_->esperaPalabra("BY");
            QStringList grupos;
            do {
                QString x;
                if (!Posicion(&x)) {
                    const Expr e = Valor(Expresion());
                    x = PuedeSerTexto(e) ? SinMayusculas(e) : e.sql;
                }
                grupos << x;
            } while (l_->tomaSimbolo(","));
            resto += QStringLiteral(" GROUP BY ") + grupos.join(QStringLiteral(", "));
        }
        if (l_->tomaPalabra("HAVING"))
            resto += QStringLiteral(" HAVING ") + Condicion();
        posFin = l_->posicion();
        l_->vuelve(posColumnas);
    }

    // Result columns.
    Consulta c;
    QStringList columnas;
    int expresiones = 0;
    // "*" or "q.*" alone: in INSERT INTO t SELECT ... Jet matches its columns by name.
    QString soloDe;
    bool todo = l_->actual().esSimbolo("*") && l_->posicion() + 1 == posFrom;
    if (!todo && (l_->actual().tipo == TipoToken::Palabra || l_->actual().tipo == TipoToken::Corchete)
        && l_->siguiente().esSimbolo(".") && l_->siguiente(2).esSimbolo("*") && l_->posicion() + 3 == posFrom) {
        todo = true;
        soloDe = l_->actual().tipo == TipoToken::Corchete ? l_->actual().valor : l_->actual().texto;
        l_->avanza();
        l_->avanza();
    }
    if (destino && todo) {
        l_->avanza();
        struct Origen {
            QString nombre;
            QStringList columnas;
        };
        QList<Origen> origenes;
        for (const Fuente& f : fuentes) {
            if (!soloDe.isEmpty() && f.nombreVisible().compare(soloDe, Qt::CaseInsensitive) != 0)
                continue;
            if (f.tabla.isEmpty())
                Falla(l_->sql(), QStringLiteral("no se pueden insertar las columnas de una tabla derivada con *"));
            const QStringList cols = esquema_.Columnas(f.tabla);
            if (cols.isEmpty())
                throw ErrorEjecucion(3078, QStringLiteral("No se encuentra la tabla '%1'").arg(f.tabla));
            origenes.append(Origen{f.nombreVisible(), cols});
        }
        if (origenes.isEmpty())
            Falla(l_->sql(), QStringLiteral("SELECT * sin tabla"));
        for (const QString& d : *destino) {
            QString origen;
            for (const Origen& o : origenes) {
                if (o.columnas.contains(d, Qt::CaseInsensitive)) {
                    if (!origen.isEmpty())
                        Falla(l_->sql(), QStringLiteral("la columna %1 está en más de una tabla").arg(d));
                    origen = o.nombre;
                }
            }
            if (!origen.isEmpty()) {
                columnas << NombreDe(origen) + QLatin1Char('.') + NombreDe(d);
                c.columnas << d;
                c.tipos << Tipo::Desconocido;
            }
        }
        for (const Origen& o : origenes)
            for (const QString& col : o.columnas)
                if (!destino->contains(col, Qt::CaseInsensitive))
                    throw ErrorEjecucion(
                        3127,
                        QStringLiteral("La instrucción INSERT INTO contiene un nombre de campo desconocido: '%1'")
                            .arg(col));
    } else {
        if (todo)
            l_->vuelve(posColumnas);
        do {
            if (l_->tomaSimbolo("*")) {
                columnas << QStringLiteral("*");
                c.tipos << Tipo::Desconocido;
                continue;
            }
            if ((l_->actual().tipo == TipoToken::Palabra || l_->actual().tipo == TipoToken::Corchete)
                && l_->siguiente().esSimbolo(".") && l_->siguiente(2).esSimbolo("*")) {
                const Token q = l_->actual();
                l_->avanza();
                l_->avanza();
                l_->avanza();
                const QString nuevo = Qualificador(q.tipo == TipoToken::Corchete ? q.valor : q.texto);
                columnas << (nuevo.isEmpty() ? Nombre(q) : NombreDe(nuevo)) + QStringLiteral(".*");
                c.tipos << Tipo::Desconocido;
                continue;
            }
            const Expr e = Valor(Expresion());
            QString alias = Alias();
            QString x = e.tipo == Tipo::Texto ? SinMayusculas(e) : e.sql;
            // Jet names unnamed expressions Expr1000, Expr1001...
            if (alias.isEmpty() && !e.columna)
                alias = QStringLiteral("Expr%1").arg(1000 + expresiones++);
            if (!alias.isEmpty())
                x += QStringLiteral(" AS ") + NombreDe(alias);
            columnas << x;
            c.tipos << e.tipo;
        } while (l_->tomaSimbolo(","));
    }
    if (posFrom >= 0) {
        if (l_->posicion() != posFrom)
            l_->falla(QStringLiteral("se esperaba FROM"));
        l_->vuelve(posFin);
    }
    QString orden;
    if (l_->tomaPalabra("ORDER")) {
        l_->esperaPalabra("BY");
        orden = QStringLiteral(" ORDER BY ") + OrdenarPor();
    }
    renombres_ = renombresFuera;
    c.sql = QStringLiteral("SELECT ") + modo + columnas.join(QStringLiteral(", ")) + resto + orden + limite;
    return c;
}

// A query, possibly a UNION of several; a parenthesized query is read without its parentheses.
Consulta Traductor::ConsultaCompleta(const QStringList* destino)
{
    const Nivel nivel(*this);
    if (l_->tomaSimbolo("(")) {
        Consulta c = ConsultaCompleta(destino);
        l_->esperaSimbolo(")");
        if (l_->actual().esPalabra("UNION"))
            l_->falla(QStringLiteral("no se admite una consulta de unión entre paréntesis"));
        return c;
    }
    // Is it a union? Then TOP is refused in its members.
    bool esUnion = false;
    {
        const int inicio = l_->posicion();
        int prof = 0;
        while (!l_->alFinal()) {
            const Token& t = l_->actual();
            if (t.esSimbolo("("))
                ++prof;
            else if (t.esSimbolo(")") && --prof < 0)
                break;
            else if (prof == 0 && t.esPalabra("UNION")) {
                esUnion = true;
                break;
            }
            l_->avanza();
        }
        l_->vuelve(inicio);
    }
    Consulta c = SelectSimple(esUnion ? nullptr : destino, esUnion);
    if (esUnion && destino && c.sql.startsWith(QLatin1String("SELECT *")))
        Falla(l_->sql(), QStringLiteral("no se admite SELECT * en una consulta de unión dentro de INSERT"));
    while (l_->tomaPalabra("UNION")) {
        const bool todos = l_->tomaPalabra("ALL");
        const Consulta d = SelectSimple(nullptr, true);
        c.sql += (todos ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION ")) + d.sql;
    }
    return c;
}

// ---- action statements

QString Traductor::Insert()
{
    l_->esperaPalabra("INTO");
    const Token t = l_->actual();
    const QString tabla = l_->nombre();
    QString r = QStringLiteral("INSERT INTO ") + Nombre(t);
    bool conLista = false;
    if (l_->actual().esSimbolo("(") && !l_->siguiente().esPalabra("SELECT")) {
        l_->avanza();
        QStringList cols;
        do {
            cols << Nombre(l_->actual());
            l_->nombre();
        } while (l_->tomaSimbolo(","));
        l_->esperaSimbolo(")");
        r += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
        conLista = true;
    }
    if (l_->tomaPalabra("VALUES")) {
        l_->esperaSimbolo("(");
        QStringList valores;
        do {
            QString v;
            if (!ValorLiteral(&v))
                v = Valor(Expresion()).sql;
            valores << v;
        } while (l_->tomaSimbolo(","));
        l_->esperaSimbolo(")");
        if (!conLista) {
            // By position, as Jet does; the columns are written out so that the count is checked
            // against the table itself.
            const QStringList columnas = esquema_.Columnas(tabla);
            if (!columnas.isEmpty()) {
                if (columnas.size() != valores.size())
                    throw ErrorEjecucion(
                        3346, QStringLiteral("El número de valores (%1) no coincide con el de columnas de la tabla '%2' (%3)")
                                  .arg(valores.size())
                                  .arg(tabla)
                                  .arg(columnas.size()));
                r += QLatin1Char(' ') + esquema_.ListaInsercion(tabla);
            }
        }
        return r + QStringLiteral(" VALUES (") + valores.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    if (!l_->actual().esPalabra("SELECT") && !l_->actual().esSimbolo("("))
        l_->falla(QStringLiteral("se esperaba VALUES o SELECT"));
    // Without a column list, SELECT * is matched by name to the table's columns; an unknown
    // table is left for the engine to report.
    const QStringList destino = conLista ? QStringList() : esquema_.Columnas(tabla);
    const Consulta c = ConsultaCompleta(destino.isEmpty() ? nullptr : &destino);
    if (!c.columnas.isEmpty()) {
        QStringList cols;
        for (const QString& n : c.columnas)
            cols << NombreDe(n);
        r += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return r + QLatin1Char(' ') + c.sql;
}

// A value that is one literal alone (what statements with their values written in are made
// of): written as the expression reader would write it, without going through it. False,
// reading nothing, for anything else.
bool Traductor::ValorLiteral(QString* sql)
{
    const bool menos = l_->actual().esSimbolo("-") && l_->siguiente().tipo == TipoToken::Numero;
    const int largo = menos ? 2 : 1;
    const Token& t = l_->siguiente(largo - 1);
    const Token& tras = l_->siguiente(largo);
    if (!tras.esSimbolo(",") && !tras.esSimbolo(")"))
        return false;
    if (!menos && t.esSimbolo("?")) {
        *sql = Parametro().sql;
        return true;
    }
    switch (t.tipo) {
    case TipoToken::Numero:
        *sql = menos ? QLatin1Char('-') + t.texto : t.texto;
        break;
    case TipoToken::Cadena:
        if (menos)
            return false;
        *sql = t.texto.startsWith(u'\'') ? t.texto : LiteralSQLite(t.valor);
        break;
    case TipoToken::Palabra:
        if (menos)
            return false;
        if (t.esPalabra("TRUE"))
            *sql = QStringLiteral("-1");
        else if (t.esPalabra("FALSE"))
            *sql = QStringLiteral("0");
        else if (t.esPalabra("NULL"))
            *sql = QStringLiteral("NULL");
        else
            return false;
        break;
    default:
        return false;
    }
    for (int k = 0; k < largo; ++k)
        l_->avanza();
    return true;
}

// SET target: a column, perhaps qualified by the updated table or its alias.
QString Asignados(Lector& l)
{
    Token t = l.actual();
    l.nombre();
    if (l.tomaSimbolo(".")) {
        t = l.actual();
        l.nombre();
    }
    return Nombre(t);
}

// SET col = value, ...: the assignments of an UPDATE, joined.
QString Traductor::Asignaciones()
{
    l_->esperaPalabra("SET");
    QStringList sets;
    do {
        const QString col = Asignados(*l_);
        l_->esperaSimbolo("=");
        sets << col + QStringLiteral(" = ") + Valor(Expresion()).sql;
    } while (l_->tomaSimbolo(","));
    return sets.join(QStringLiteral(", "));
}

QString Traductor::Update()
{
    const Token t = l_->actual();
    if (t.tipo == TipoToken::Derivada) {
        // UPDATE [SELECT [TOP n] * FROM t [alias] [WHERE w] [ORDER BY o]]. alias SET ... [WHERE c]
        // becomes UPDATE t SET ... WHERE rowid IN (SELECT rowid FROM t AS alias WHERE w AND c
        // ORDER BY o LIMIT n): exactly the rows the derived table would have given.
        const int base = l_->parametrosAntes();
        l_->avanza();
        Lector interior(t.valor, base);
        Lector* fuera = l_;
        l_ = &interior;
        l_->esperaPalabra("SELECT");
        QString limite;
        if (l_->tomaPalabra("TOP"))
            limite = LimiteTop(*l_);
        if (!l_->tomaSimbolo("*"))
            l_->falla(QStringLiteral("solo se puede actualizar una consulta SELECT * de una tabla"));
        l_->esperaPalabra("FROM");
        const Token tt = l_->actual();
        if (tt.tipo != TipoToken::Palabra && tt.tipo != TipoToken::Corchete)
            l_->falla(QStringLiteral("solo se puede actualizar una consulta SELECT * de una tabla"));
        const QString tabla = l_->nombre();
        const QString aliasInterior = Alias();
        l_ = fuera;
        QString alias = Alias();
        if (alias.isEmpty())
            alias = aliasInterior.isEmpty() ? tabla : aliasInterior;

        // Inside the row subquery, every name of the table is the alias.
        const QMap<QString, QString> antes = renombres_;
        renombres_.insert(tabla.toLower(), alias);
        if (!aliasInterior.isEmpty())
            renombres_.insert(aliasInterior.toLower(), alias);
        renombres_.remove(alias.toLower());
        l_ = &interior;
        QString donde;
        if (l_->tomaPalabra("WHERE"))
            donde = Expresion().sql;
        QString orden;
        if (l_->tomaPalabra("ORDER")) {
            l_->esperaPalabra("BY");
            orden = QStringLiteral(" ORDER BY ") + OrdenarPor();
        }
        l_->esperaFin();
        l_ = fuera;

        // SET: the alias names the updated table.
        const QMap<QString, QString> dentro = renombres_;
        renombres_ = antes;
        renombres_.insert(alias.toLower(), tabla);
        if (!aliasInterior.isEmpty())
            renombres_.insert(aliasInterior.toLower(), tabla);
        const QString sets = Asignaciones();

        renombres_ = dentro;
        QString dondeFuera;
        if (l_->tomaPalabra("WHERE"))
            dondeFuera = Expresion().sql;
        renombres_ = antes;
        QString condicion;
        if (!donde.isEmpty() && !dondeFuera.isEmpty())
            condicion = QStringLiteral(" WHERE (") + donde + QStringLiteral(") AND (") + dondeFuera + QLatin1Char(')');
        else if (!donde.isEmpty() || !dondeFuera.isEmpty())
            condicion = QStringLiteral(" WHERE ") + donde + dondeFuera;
        return QStringLiteral("UPDATE ") + NombreDe(tabla) + QStringLiteral(" SET ") + sets
               + QStringLiteral(" WHERE rowid IN (SELECT rowid FROM ") + NombreDe(tabla) + QStringLiteral(" AS ")
               + NombreDe(alias) + condicion + orden + limite + QLatin1Char(')');
    }
    if (t.tipo != TipoToken::Palabra && t.tipo != TipoToken::Corchete)
        l_->falla(QStringLiteral("se esperaba el nombre de una tabla"));
    const QString tabla = l_->nombre();
    if (!l_->actual().esPalabra("SET")) {
        if (l_->actual().esSimbolo(",") || l_->actual().esPalabra("INNER") || l_->actual().esPalabra("LEFT")
            || l_->actual().esPalabra("RIGHT"))
            l_->falla(QStringLiteral("no se admite actualizar varias tablas"));
    }
    const QString alias = Alias();
    const QMap<QString, QString> antes = renombres_;
    if (!alias.isEmpty())
        renombres_.insert(alias.toLower(), tabla);
    const QString sets = Asignaciones();
    QString r = QStringLiteral("UPDATE ") + Nombre(t) + QStringLiteral(" SET ") + sets;
    if (l_->tomaPalabra("WHERE"))
        r += QStringLiteral(" WHERE ") + Condicion();
    renombres_ = antes;
    return r;
}

QString Traductor::Delete()
{
    // DELETE [*| t.*] FROM t [WHERE ...]
    if (!l_->tomaSimbolo("*")) {
        if (!l_->actual().esPalabra("FROM")) {
            l_->nombre();
            l_->esperaSimbolo(".");
            l_->esperaSimbolo("*");
        }
    }
    l_->esperaPalabra("FROM");
    const Token t = l_->actual();
    if (t.tipo != TipoToken::Palabra && t.tipo != TipoToken::Corchete)
        l_->falla(QStringLiteral("se esperaba el nombre de una tabla"));
    const QString tabla = l_->nombre();
    const QString alias = Alias();
    if (l_->actual().esSimbolo(",") || l_->actual().esPalabra("INNER") || l_->actual().esPalabra("LEFT"))
        l_->falla(QStringLiteral("no se admite borrar de varias tablas"));
    const QMap<QString, QString> antes = renombres_;
    if (!alias.isEmpty())
        renombres_.insert(alias.toLower(), tabla);
    QString r = QStringLiteral("DELETE FROM ") + Nombre(t);
    if (l_->tomaPalabra("WHERE"))
        r += QStringLiteral(" WHERE ") + Condicion();
    renombres_ = antes;
    return r;
}

QString Traductor::CrearIndice()
{
    QString r = QStringLiteral("CREATE ");
    if (l_->tomaPalabra("UNIQUE"))
        r += QStringLiteral("UNIQUE ");
    l_->esperaPalabra("INDEX");
    r += QStringLiteral("INDEX ") + Nombre(l_->actual());
    l_->nombre();
    l_->esperaPalabra("ON");
    r += QStringLiteral(" ON ") + Nombre(l_->actual()) + QStringLiteral(" (");
    l_->nombre();
    l_->esperaSimbolo("(");
    QStringList cols;
    do {
        const QString c = Nombre(l_->actual());
        l_->nombre();
        cols << c + Sentido(*l_);
    } while (l_->tomaSimbolo(","));
    l_->esperaSimbolo(")");
    if (l_->actual().esPalabra("WITH"))
        l_->falla(QStringLiteral("no se admiten opciones de índice"));
    return r + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
}

Traduccion Traductor::Sentencia()
{
    Traduccion r;
    const Token t = l_->actual();
    if (t.esPalabra("SELECT") || t.esSimbolo("(")) {
        r.clase = Clase::Consulta;
        r.sql = ConsultaCompleta().sql;
    } else if (l_->tomaPalabra("INSERT")) {
        r.clase = Clase::Accion;
        r.sql = Insert();
    } else if (l_->tomaPalabra("UPDATE")) {
        r.clase = Clase::Accion;
        r.sql = Update();
    } else if (l_->tomaPalabra("DELETE")) {
        r.clase = Clase::Accion;
        r.sql = Delete();
    } else if (l_->tomaPalabra("CREATE")) {
        r.clase = Clase::CrearIndice;
        r.sql = CrearIndice();
    } else {
        l_->falla(QStringLiteral("instrucción no reconocida"));
    }
    l_->esperaFin();
    return r;
}

} // namespace

QString ListaInsercion(const QStringList& columnas)
{
    if (columnas.isEmpty())
        return QString();
    QString r;
    r.reserve(columnas.size() * 12);
    r += QLatin1Char('(');
    for (int i = 0; i < columnas.size(); ++i) {
        if (i > 0)
            r += QStringLiteral(", ");
        r += NombreDe(columnas[i]);
    }
    r += QLatin1Char(')');
    return r;
}

QString Esquema::ListaInsercion(const QString& tabla) const { return TraductorJet::ListaInsercion(Columnas(tabla)); }

bool Esquema::ColumnaDeTexto(const QString&, const QString&) const { return false; }

char ValorEnlazado::Tipo() const
{
    if (clase == Real)
        return 'N';
    if (clase == Texto && FuncionesJet::IgualSoloSinMayusculas(texto))
        return 'C';
    return char(clase);
}

Traduccion Traduce(const QString& sqlJet, const Esquema& esquema, const QString& tipos)
{
    Lector l(sqlJet);
    if (l.tomaPalabra("CREATE")) {
        if (l.tomaPalabra("TABLE"))
            return LeeCrearTabla(l);
        if (l.actual().esPalabra("INDEX") || l.actual().esPalabra("UNIQUE")) {
            l.vuelve(0);
            return Traductor(l, esquema, tipos).Sentencia();
        }
        l.falla(QStringLiteral("se esperaba TABLE o INDEX"));
    }
    if (l.tomaPalabra("ALTER")) {
        l.esperaPalabra("TABLE");
        return LeeAlterTabla(l);
    }
    if (l.tomaPalabra("DROP")) {
        l.esperaPalabra("TABLE");
        Traduccion r;
        r.clase = Clase::EliminarTabla;
        r.tabla = l.nombre();
        l.esperaFin();
        return r;
    }
    // Nothing has been read: the statement is parsed from its first token.
    l.vuelve(0);
    return Traductor(l, esquema, tipos).Sentencia();
}

QString TraduceSQL(const QString& sqlJet, const Esquema& esquema)
{
    const Traduccion t = Traduce(sqlJet, esquema);
    if (t.clase != Clase::Consulta && t.clase != Clase::Accion)
        Falla(sqlJet, QStringLiteral("se esperaba una consulta o una instrucción de acción"));
    return t.sql;
}

} // namespace TraductorJet
