#include "data/jet/TraductorJet.h"

#include "data/jet/LexicoJet.h"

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
    explicit Lector(const QString& sql) : sql_(sql)
    {
        for (const Token& t : Tokeniza(sql))
            if (t.tipo != TipoToken::Espacio && t.tipo != TipoToken::Comentario)
                tokens_.append(t);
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
// Statements passed to SQLite, rewritten token by token.

QString TraduceTokens(const QString& sql, const Esquema& esquema);

QString TraduceToken(const Token& t, const Esquema& esquema)
{
    switch (t.tipo) {
    case TipoToken::Cadena:
        return t.texto.startsWith(u'"') ? LiteralSQLite(t.valor) : t.texto;
    case TipoToken::Derivada:
        return QLatin1Char('(') + TraduceTokens(t.valor, esquema) + QLatin1Char(')');
    case TipoToken::Palabra:
        if (t.esPalabra("TRUE"))
            return QStringLiteral("-1");
        if (t.esPalabra("FALSE"))
            return QStringLiteral("0");
        if (t.esPalabra("DISTINCTROW"))
            return QStringLiteral("DISTINCT");
        return t.texto;
    default:
        return t.texto;
    }
}

QString TraduceTokens(const QString& sql, const Esquema& esquema)
{
    QString r;
    for (const Token& t : Tokeniza(sql))
        r += TraduceToken(t, esquema);
    return r.trimmed();
}

} // namespace

Traduccion Traduce(const QString& sqlJet, const Esquema& esquema)
{
    Lector l(sqlJet);
    if (l.tomaPalabra("CREATE")) {
        if (l.tomaPalabra("TABLE"))
            return LeeCrearTabla(l);
        if (l.actual().esPalabra("INDEX") || l.actual().esPalabra("UNIQUE")) {
            Traduccion r;
            r.clase = Clase::CrearIndice;
            r.sql = TraduceTokens(sqlJet, esquema);
            return r;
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
    Traduccion r;
    const bool consulta = l.actual().esPalabra("SELECT") || l.actual().esSimbolo("(");
    r.clase = consulta ? Clase::Consulta : Clase::Accion;
    r.sql = TraduceTokens(sqlJet, esquema);
    return r;
}

QString TraduceSQL(const QString& sqlJet, const Esquema& esquema)
{
    const Traduccion t = Traduce(sqlJet, esquema);
    if (t.clase != Clase::Consulta && t.clase != Clase::Accion)
        Falla(sqlJet, QStringLiteral("se esperaba una consulta o una instrucción de acción"));
    return t.sql;
}

} // namespace TraductorJet
