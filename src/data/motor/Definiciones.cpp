// Table definitions: the Jet properties of columns kept beside SQLite's own schema, the DDL
// the engine carries out itself, and table rebuilds for the column changes SQLite cannot make
// in place.

#include "BaseDatosSQLite.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace Motor::Interno {

namespace {

const QString kTablas = QStringLiteral("MSysTablas");
const QString kCampos = QStringLiteral("MSysCampos");

// The prefix test ignores case, so any table starting with msys counts as a system table. This
// covers the two metadata tables and the MSysReconstruye_ temporaries. Such tables are hidden from
// TableDefs unless requested, and CompruebaNoSistema refuses to change them.
bool EsDeSistema(const QString& nombre)
{
    return nombre.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
}

// SQLite keeps the sqlite_ prefix for its own tables. TableDefs always skips them, and every
// definition change refuses them, whatever the case of the name.
bool EsInternaSQLite(const QString& nombre)
{
    return nombre.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

// These are the only types for which permiteLongitudCero is kept; Normaliza and AlterField clear
// it for every other type.
bool EsTexto(int tipo) { return tipo == dbText || tipo == dbMemo || tipo == dbChar; }

// Folds names into keys for cache_, the counter maps and the property hash. Lowercasing makes
// those lookups ignore case, like the comparisons in IndiceCampo.
QString Plegado(const QString& s) { return s.toLower(); }

ErrorEjecucion NoEncontrado(const QString& que)
{
    return ErrorEjecucion(Num::NoEncontrado, QStringLiteral("Elemento no encontrado en esta colección: ") + que);
}

// Fills the sizes Jet gives each type and checks the type.
DefCampo Normaliza(DefCampo c)
{
    // A counter is always a Long, whatever type was asked for. For example, an autoIncremento
    // field declared dbText leaves here as dbLong with tam 4.
    if (c.autoIncremento)
        c.tipo = dbLong;
    switch (c.tipo) {
    case dbBoolean: c.tam = 1; break;
    case dbInteger: c.tam = 2; break;
    case dbLong: c.tam = 4; break;
    case dbDouble: c.tam = 8; break;
    case dbMemo: c.tam = 0; break;
    case dbText:
    case dbChar:
        // Only texts keep a caller's size. A missing or non-positive size becomes 255, and a
        // positive one such as 50 is kept as given.
        if (c.tam <= 0)
            c.tam = 255;
        break;
    default:
        // After this switch every field has one of the seven known types, so TipoDeclarado's own
        // throw is reached only for definitions that skipped Normaliza.
        throw ErrorEjecucion(Num::TipoNoValido,
                             QStringLiteral("Tipo de datos de campo no válido: %1 (campo '%2')").arg(c.tipo).arg(c.nombre));
    }
    if (!EsTexto(c.tipo))
        c.permiteLongitudCero = false;
    // Trimming here lets AlterField and ExpresionPorOmision compare defaults without stray spaces.
    c.valorPorOmision = c.valorPorOmision.trimmed();
    return c;
}

// The SQL constant for a Jet DefaultValue ("0", "False", "\"\"", "'abc'", "Null"); "" for
// none. Anything else is refused, so that no expression of the definition reaches SQL.
QString ExpresionPorOmision(const DefCampo& c)
{
    const QString v = c.valorPorOmision.trimmed();
    if (v.isEmpty())
        return QString();
    // Numbers such as "12", "-3.", ".5" or "1e3" match and are returned verbatim. "1,5" and "0x10"
    // do not match and fall through to the other cases.
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (numero.match(v).hasMatch())
        return v;
    const QString m = v.toLower();
    // Boolean words become -1 and 0, the values stored for True and False.
    if (m == QLatin1String("true") || m == QLatin1String("yes") || m == QLatin1String("on") || m == QLatin1String("verdadero"))
        return QStringLiteral("-1");
    if (m == QLatin1String("false") || m == QLatin1String("no") || m == QLatin1String("off") || m == QLatin1String("falso"))
        return QStringLiteral("0");
    if (m == QLatin1String("null"))
        return QStringLiteral("NULL");
    // For a quoted value, "a""b" gives the inner text a""b. Removing the doubled quotes leaves ab,
    // which has no lone quote, so the value is accepted as a"b and passed to Lit. A lone quote
    // inside, as in "a"b", is refused below.
    if (v.size() >= 2) {
        const QChar q = v.front();
        if ((q == QLatin1Char('"') || q == QLatin1Char('\'')) && v.back() == q) {
            QString dentro = v.mid(1, v.size() - 2);
            const QString doble = QString(2, q);
            // Inside, the quote may only appear doubled.
            QString sinDobles = dentro;
            sinDobles.remove(doble);
            if (!sinDobles.contains(q)) {
                dentro.replace(doble, QString(q));
                return Lit(dentro);
            }
        }
    }
    // Anything else, such as a function call, an arithmetic expression or an unbalanced quote,
    // throws. Both ColumnaSql and AlterField rely on this throw to validate a default.
    throw ErrorEjecucion(Num::ValorPorOmisionNoValido,
                         QStringLiteral("El valor predeterminado del campo '%1' no es válido: %2").arg(c.nombre, v));
}

// The integer Jet's conversion gives for a number x (SQL of SQLite's own functions only):
// halves to the even integer, other fractions to the nearest.
QString EnteroJet(const QString& x)
{
    // t truncates toward zero. For an exact half, the odd/even test on t moves it one step away
    // from zero only when t is odd. Traces: 2.5 gives t=2, 2%2=0, result 2; 3.5 gives t=3, result
    // 4; -3.5 gives t=-3, abs(-1)=1 times -1, result -4. Other fractions go to round(), so 2.4
    // becomes 2. x is pasted in several times, so it must be a side-effect-free SQL expression.
    const QString t = QStringLiteral("CAST(%1 AS INTEGER)").arg(x);
    return QStringLiteral("(CASE WHEN abs(%1 - %2) = 0.5 THEN %2 + abs(%2 % 2) * (CASE WHEN %1 > 0 THEN 1 ELSE -1 END) "
                          "ELSE CAST(round(%1) AS INTEGER) END)")
        .arg(x, t);
}

// The declared names are chosen so that DefDeTipoDeclarado reads them back as the same type. BIT,
// SMALLINT and INT land in their lists, VARCHAR(n) and CHAR(n) keep n, LONGTEXT is read as memo,
// and DOUBLE falls through to dbDouble.
QString TipoDeclarado(const DefCampo& c)
{
    switch (c.tipo) {
    case dbBoolean: return QStringLiteral("BIT");
    case dbInteger: return QStringLiteral("SMALLINT");
    case dbLong: return QStringLiteral("INT");
    case dbDouble: return QStringLiteral("DOUBLE");
    // Declared types containing CHAR or TEXT give text affinity: digits stay texts.
    // Stored texts use SQLite's own NOCASE, so that any SQLite tool can check and read the
    // file; statements name the text collation wherever texts are compared or sorted.
    case dbText: return QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(c.tam);
    case dbMemo: return QStringLiteral("LONGTEXT COLLATE NOCASE");
    case dbChar: return QStringLiteral("CHAR(%1) COLLATE NOCASE").arg(c.tam);
    default: break;
    }
    throw ErrorEjecucion(Num::TipoNoValido, QStringLiteral("Tipo de datos de campo no válido: %1").arg(c.tipo));
}

// Required is not written as NOT NULL; the MSysRequerido triggers enforce it. Because
// ExpresionPorOmision throws on a bad default, building the column text is also the default's
// check. Example: a Long whose default is "True" becomes its identifier, INT, then DEFAULT -1.
QString ColumnaSql(const DefCampo& c)
{
    QString s = Id(c.nombre) + QLatin1Char(' ') + TipoDeclarado(c);
    const QString def = ExpresionPorOmision(c);
    if (!def.isEmpty())
        s += QStringLiteral(" DEFAULT ") + def;
    return s;
}

// A column described only by its declared type (a table written by other means).
DefCampo DefDeTipoDeclarado(const QString& nombre, const QString& declarado, bool noNulo, const QString& porOmision)
{
    DefCampo c;
    c.nombre = nombre;
    // SQLite's NOT NULL flag is taken as Jet's Required.
    c.requerido = noNulo;
    const QString d = declarado.trimmed().toUpper();
    // base is the text before any parenthesis, and n is the first number inside it. DECIMAL(10,2)
    // gives base DECIMAL and n 10; the type then falls to dbDouble and Normaliza turns the size
    // into 8.
    QString base = d.section(QLatin1Char('('), 0, 0).trimmed();
    int n = 0;
    static const QRegularExpression tam(QStringLiteral("\\(\\s*(\\d+)"));
    const auto mt = tam.match(d);
    if (mt.hasMatch())
        n = mt.captured(1).toInt();
    // Only the first word counts. UNSIGNED BIG INT gives UNSIGNED, which is in no list, and the
    // INT substring test below then makes it a Long.
    base = base.section(QLatin1Char(' '), 0, 0);
    static const QStringList booleanos{"BIT", "BOOLEAN", "BOOL", "YESNO", "LOGICAL", "LOGICAL1"};
    static const QStringList cortos{"SMALLINT", "SHORT", "INTEGER2", "INT2", "TINYINT", "BYTE"};
    static const QStringList largos{"INT", "INTEGER", "LONG", "INTEGER4", "INT4", "BIGINT", "MEDIUMINT"};
    static const QStringList contadores{"COUNTER", "AUTOINCREMENT", "AUTONUMBER", "IDENTITY"};
    static const QStringList memos{"LONGTEXT", "MEMO", "NOTE", "CLOB", "LONGCHAR", "NTEXT"};
    static const QStringList fijos{"CHAR", "NCHAR", "CHARACTER"};
    // The empty entry means a column declared with no type at all is read as a text of 255.
    static const QStringList textos{"TEXT", "VARCHAR", "NVARCHAR", "STRING", "ALPHANUMERIC", ""};
    if (booleanos.contains(base))
        c.tipo = dbBoolean;
    else if (cortos.contains(base))
        c.tipo = dbInteger;
    else if (largos.contains(base))
        c.tipo = dbLong;
    else if (contadores.contains(base)) {
        c.tipo = dbLong;
        c.autoIncremento = true;
    } else if (memos.contains(base))
        c.tipo = dbMemo;
    else if (fijos.contains(base) && !d.contains(QLatin1String("VARYING")))
        c.tipo = dbChar;
    else if (textos.contains(base) || d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("TEXT")) ||
             d.contains(QLatin1String("CLOB")))
        c.tipo = dbText;
    else if (d.contains(QLatin1String("INT")))
        c.tipo = dbLong;
    else
        c.tipo = dbDouble;
    // Normaliza overwrites n for numeric types, and only texts keep it.
    c.tam = n;
    c = Normaliza(c);
    // Unlike Normaliza, which only clears the flag, columns found this way allow empty texts
    // whenever they are texts.
    c.permiteLongitudCero = EsTexto(c.tipo);
    // The default as Jet writes it: texts in double quotes.
    QString v = porOmision.trimmed();
    // SQLite reports defaults in SQL spelling. 'O''Brien' becomes "O'Brien", and 'say "hi"'
    // becomes "say ""hi""". Any other default text is kept as written, and ExpresionPorOmision
    // later decides whether it can be written back into SQL.
    if (v.size() >= 2 && v.front() == QLatin1Char('\'') && v.back() == QLatin1Char('\'')) {
        QString dentro = v.mid(1, v.size() - 2);
        dentro.replace(QLatin1String("''"), QLatin1String("'"));
        dentro.replace(QLatin1String("\""), QLatin1String("\"\""));
        v = QLatin1Char('"') + dentro + QLatin1Char('"');
    }
    c.valorPorOmision = v;
    return c;
}

int IndiceCampo(const DefTabla& def, const QString& nombre)
{
    // Linear and case-insensitive; it returns the first match, or -1 when none matches.
    for (int i = 0; i < def.campos.size(); ++i)
        if (def.campos[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The field's position in the table; 3265 when the table has no field by that name.
int IndiceCampoOFalla(const DefTabla& def, const QString& campo, const QString& tabla)
{
    const int i = IndiceCampo(def, campo);
    if (i < 0)
        throw NoEncontrado(QStringLiteral("no existe el campo '%1' en la tabla '%2'").arg(campo, tabla));
    return i;
}

// The names of the table's fields, in order.
QStringList NombresCampos(const DefTabla& def)
{
    // This is the usual origen list for Reconstruye. Because the names are unchanged, each new
    // column copies from the old column with the same name.
    QStringList r;
    for (const DefCampo& c : def.campos)
        r.append(c.nombre);
    return r;
}

void CompruebaNoSistema(const QString& tabla)
{
    // The refusal happens before any lookup, so a name such as MSysX gets the read-only error even
    // when no such table exists.
    if (EsDeSistema(tabla) || EsInternaSQLite(tabla))
        throw ErrorEjecucion(Num::SoloLectura,
                             QStringLiteral("No se puede modificar la definición de la tabla del sistema '%1'").arg(tabla));
}

} // namespace

template <class F> void BaseDatosSQLite::EnBloque(F&& f)
{
    // A savepoint starts a transaction when none is open and nests inside one otherwise.
    EjecutaDirecto(db_, QStringLiteral("SAVEPOINT MSysObra"));
    try {
        f();
        EjecutaDirecto(db_, QStringLiteral("RELEASE MSysObra"));
    } catch (...) {
        // The exec result is ignored so that the exception that caused the failure is the one
        // rethrown. The rollback undoes every change made since the savepoint, and RELEASE then
        // drops the savepoint itself. The cache is invalidated on both paths because definitions
        // may have changed.
        sqlite3_exec(db_, "ROLLBACK TO MSysObra; RELEASE MSysObra", nullptr, nullptr, nullptr);
        InvalidaCache();
        throw;
    }
    InvalidaCache();
}

bool BaseDatosSQLite::ColacionPropiaGuardada()
{
    // SQLite's LIKE ignores ASCII case, so any schema entry whose SQL names the collation in any
    // case counts: a table, index, trigger or view. Entries with no SQL, such as automatic
    // indexes, never match.
    Sentencia st(db_, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%COLLATE JETTEXTO%'"));
    const bool r = st.Paso() && st.Entero(0) > 0;
    st.Reinicia();
    return r;
}

QString BaseDatosSQLite::ConvierteColacionGuardada()
{
    CompruebaAbierta();
    // The write lock first: nobody changes the file between the copy and the conversion.
    EjecutaDirecto(db_, QStringLiteral("BEGIN IMMEDIATE"));
    QString copia;
    try {
        copia = ruta_ + QStringLiteral(".bak");
        // Existing backups are never overwritten. If x.db.bak and x.db.1.bak exist, the copy goes
        // to x.db.2.bak.
        for (int n = 1; QFileInfo::exists(copia); ++n)
            copia = ruta_ + QStringLiteral(".%1.bak").arg(n);
        if (!QFile::copy(ruta_, copia))
            throw ErrorEjecucion(Num::ErrorDisco, QStringLiteral("Error de disco o de red: no se puede copiar ") + ruta_ +
                                                      QStringLiteral(" en ") + copia);
        // The names are read into a list and the statement is closed before any rebuild, because
        // rebuilding rewrites sqlite_master. Rowid order keeps the schema's order.
        QStringList tablas;
        {
            Sentencia st(db_, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND sql LIKE '%COLLATE JETTEXTO%' "
                                             "ORDER BY rowid"));
            while (st.Paso())
                tablas.append(st.Texto(0));
        }
        // Every such table is made again from its definition (texts with NOCASE), with its rows,
        // indexes and triggers.
        for (const QString& t : tablas) {
            const DefTabla def = CargaDef(t);
            // Passing the same names with no renames makes each column copy from itself. SqlCrear
            // and the index pass in Reconstruye write NOCASE in place of JETTEXTO.
            Reconstruye(t, def, NombresCampos(def), {});
        }
        // Any remaining mention, for example in a view or a trigger, or in an index on a table
        // whose own SQL lacked the collation, undoes the whole conversion. In that case only the
        // backup file stays on disk.
        if (ColacionPropiaGuardada())
            throw ErrorEjecucion(Num::Generico, QStringLiteral("Error en la sentencia SQL: queda un índice o una tabla con la colación JETTEXTO"));
        EjecutaDirecto(db_, QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        InvalidaCache();
        throw;
    }
    InvalidaCache();
    return copia;
}

bool BaseDatosSQLite::HayMetadatos()
{
    // Metadata is considered present when the field table exists; the other table is not checked.
    Sentencia st(db_, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1"));
    st.Enlaza(1, kCampos);
    const bool hay = st.Paso();
    st.Reinicia();
    return hay;
}

void BaseDatosSQLite::AseguraMetadatos()
{
    CompruebaAbierta();
    if (HayMetadatos())
        return;
    // In MSysTablas, NOMBRE is a NOCASE key, ORDEN records creation order and RESTRICCION holds
    // the primary key's constraint name. MSysCampos has one row per table and field, also NOCASE.
    // Its SIGUIENTE column holds a counter's next value and is NULL for other fields. IF NOT
    // EXISTS keeps either table if it was already there.
    EjecutaDirecto(db_, QStringLiteral(
        "CREATE TABLE IF NOT EXISTS MSysTablas (NOMBRE TEXT NOT NULL COLLATE NOCASE PRIMARY KEY, "
        "ORDEN INTEGER NOT NULL, RESTRICCION TEXT NOT NULL DEFAULT '');"
        "CREATE TABLE IF NOT EXISTS MSysCampos (TABLA TEXT NOT NULL COLLATE NOCASE, "
        "NOMBRE TEXT NOT NULL COLLATE NOCASE, TIPO INTEGER NOT NULL, TAM INTEGER NOT NULL, "
        "REQUERIDO INTEGER NOT NULL, LONGCERO INTEGER NOT NULL, DEFECTO TEXT NOT NULL, "
        "AUTOINC INTEGER NOT NULL, SIGUIENTE INTEGER, PRIMARY KEY (TABLA, NOMBRE));"));
    InvalidaCache();
}

QString BaseDatosSQLite::NombreReal(const QString& tabla)
{
    // The match ignores case, and the stored spelling is returned. If two tables differ only by
    // case, the first row SQLite returns wins. An empty result means the table was not found.
    Sentencia st(db_, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE"));
    st.Enlaza(1, tabla);
    QString r;
    if (st.Paso())
        r = st.Texto(0);
    st.Reinicia();
    return r;
}

QString BaseDatosSQLite::NombreRealOFalla(const QString& tabla)
{
    const QString r = NombreReal(tabla);
    if (r.isEmpty())
        throw NoEncontrado(QStringLiteral("no existe la tabla '") + tabla + QLatin1Char('\''));
    return r;
}

void BaseDatosSQLite::ValidaCache()
{
    (void)ValidaCacheParaLeer();
}

LecturaValidada BaseDatosSQLite::ValidaCacheParaLeer()
{
    // The statement is prepared once and reused. SQLite raises schema_version on every schema
    // change.
    if (!stVersion_)
        stVersion_ = Sentencia(db_, QStringLiteral("PRAGMA schema_version"));
    qint64 v = -1;
    LecturaValidada lectura;
    // With a row, the returned guard is built from the statement while it is still stepped. With
    // no row, v stays -1, so the cache is cleared unless versionCache_ already holds -1.
    if (stVersion_.Paso()) {   // no row: the statement is already reset
        v = stVersion_.Entero(0);
        lectura = LecturaValidada(stVersion_.get());
    }
    if (v != versionCache_) {
        cache_.clear();
        // Prepared statements are dropped together with the definitions, since they were compiled
        // against the old schema.
        VaciaPreparadas();
        versionCache_ = v;
    }
    return lectura;
}

InfoTabla* BaseDatosSQLite::Info(const QString& tabla)
{
    // Hits come from cache_ under the lowercased name. Misses on absent tables are not cached, so
    // they query SQLite each time.
    const QString k = Plegado(tabla);
    auto it = cache_.find(k);
    if (it != cache_.end())
        return &*it;
    const QString real = NombreReal(tabla);
    if (real.isEmpty())
        return nullptr;
    const DefTabla def = CargaDef(real);
    InfoTabla info;
    info.nombre = real;
    for (const DefCampo& c : def.campos) {
        info.columnas.append(c.nombre);
        info.tipos.insert(Plegado(c.nombre), c.tipo);
    }
    // The pointer points into cache_ and is usable only while cache_ is left unchanged.
    return &*cache_.insert(k, info);
}

// SQLite's column list decides which fields exist and in what order. MSysCampos only supplies
// their Jet properties, and metadata rows for columns no longer present are ignored.
DefTabla BaseDatosSQLite::CargaDef(const QString& real)
{
    DefTabla def;
    def.nombre = real;
    QHash<QString, DefCampo> props;
    if (HayMetadatos()) {
        Sentencia st(db_, QStringLiteral("SELECT NOMBRE, TIPO, TAM, REQUERIDO, LONGCERO, DEFECTO, AUTOINC "
                                         "FROM MSysCampos WHERE TABLA=?1"));
        st.Enlaza(1, real);
        while (st.Paso()) {
            DefCampo c;
            c.nombre = st.Texto(0);
            c.tipo = int(st.Entero(1));
            c.tam = int(st.Entero(2));
            c.requerido = st.Entero(3) != 0;
            c.permiteLongitudCero = st.Entero(4) != 0;
            c.valorPorOmision = st.Texto(5);
            c.autoIncremento = st.Entero(6) != 0;
            props.insert(Plegado(c.nombre), c);
        }
        Sentencia sr(db_, QStringLiteral("SELECT RESTRICCION FROM MSysTablas WHERE NOMBRE=?1"));
        sr.Enlaza(1, real);
        // nombreClave stays empty when the table has no MSysTablas row.
        if (sr.Paso())
            def.nombreClave = sr.Texto(0);
        sr.Reinicia();
    }
    Sentencia ti(db_, QStringLiteral("PRAGMA table_info(") + Id(real) + QLatin1Char(')'));
    QList<QPair<int, QString>> clave;
    while (ti.Paso()) {
        const QString nombre = ti.Texto(1);
        DefCampo c;
        auto p = props.constFind(Plegado(nombre));
        if (p != props.constEnd()) {
            // The property hash is matched ignoring case, but the name is always SQLite's
            // spelling.
            c = *p;
            c.nombre = nombre;
        } else {
            // Column 4 of table_info is the default in SQL spelling, or NULL when there is none.
            c = DefDeTipoDeclarado(nombre, ti.Texto(2), ti.Entero(3) != 0, ti.EsNulo(4) ? QString() : ti.Texto(4));
        }
        def.campos.append(c);
        // Column 5 is the field's 1-based position in the primary key, or 0 when the field is not
        // part of it.
        if (ti.Entero(5) > 0)
            clave.append({int(ti.Entero(5)), nombre});
    }
    // Sorting restores key order, which can differ from column order. pk values B=1 and A=2 give
    // the key [B, A].
    std::sort(clave.begin(), clave.end());
    for (const auto& k : clave)
        def.clavePrimaria.append(k.second);
    return def;
}

QList<DefTabla> BaseDatosSQLite::TableDefs(bool incluirSistema)
{
    CompruebaAbierta();
    struct Fila {
        QString nombre;
        qint64 orden;
        qint64 posicion;
    };
    QList<Fila> filas;
    const bool meta = HayMetadatos();
    // Creation order: the definitions' own order, then tables written by other means as SQLite
    // lists them.
    Sentencia st(db_, meta ? QStringLiteral("SELECT m.name, t.ORDEN, m.rowid FROM sqlite_master m "
                                            "LEFT JOIN MSysTablas t ON t.NOMBRE = m.name WHERE m.type='table'")
                           : QStringLiteral("SELECT name, NULL, rowid FROM sqlite_master WHERE type='table'"));
    while (st.Paso()) {
        const QString n = st.Texto(0);
        if (EsInternaSQLite(n) || (!incluirSistema && EsDeSistema(n)))
            continue;
        // A table with no ORDEN gets the largest value, so it sorts after every table this engine
        // created. Example: A with ORDEN 2, B with ORDEN 1 and C written elsewhere with rowid 3
        // give B, A, C.
        filas.append({n, st.EsNulo(1) ? std::numeric_limits<qint64>::max() : st.Entero(1), st.Entero(2)});
    }
    std::stable_sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) {
        return a.orden != b.orden ? a.orden < b.orden : a.posicion < b.posicion;
    });
    QList<DefTabla> r;
    for (const Fila& f : filas)
        r.append(CargaDef(f.nombre));
    return r;
}

DefTabla BaseDatosSQLite::TableDef(const QString& tabla)
{
    CompruebaAbierta();
    return CargaDef(NombreRealOFalla(tabla));
}

bool BaseDatosSQLite::ExisteTabla(const QString& tabla)
{
    CompruebaAbierta();
    return !NombreReal(tabla).isEmpty();
}

// The name is taken apart from def so that Reconstruye can create its temporary table from the
// same definition. Invalid types or defaults throw here, before any SQL runs.
QString BaseDatosSQLite::SqlCrear(const QString& nombre, const DefTabla& def) const
{
    QStringList partes;
    for (const DefCampo& c : def.campos)
        partes.append(ColumnaSql(c));
    if (!def.clavePrimaria.isEmpty()) {
        QStringList ids;
        for (const QString& k : def.clavePrimaria)
            ids.append(Id(k));
        QString pk;
        if (!def.nombreClave.isEmpty())
            pk = QStringLiteral("CONSTRAINT ") + Id(def.nombreClave) + QLatin1Char(' ');
        // The key is always table-level, and it carries a CONSTRAINT name only when one was saved.
        partes.append(pk + QStringLiteral("PRIMARY KEY (") + ids.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    return QStringLiteral("CREATE TABLE ") + Id(nombre) + QStringLiteral(" (") + partes.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

QHash<QString, qint64> BaseDatosSQLite::Siguientes(const QString& real)
{
    // The map goes from lowercased counter field name to its next value. It is empty when there is
    // no metadata, and NULL values are skipped.
    QHash<QString, qint64> r;
    if (HayMetadatos()) {
        Sentencia st(db_, QStringLiteral("SELECT NOMBRE, SIGUIENTE FROM MSysCampos WHERE TABLA=?1 AND AUTOINC<>0"));
        st.Enlaza(1, real);
        while (st.Paso())
            if (!st.EsNulo(1))
                r.insert(Plegado(st.Texto(0)), st.Entero(1));
    }
    return r;
}

void BaseDatosSQLite::GuardaMetadatos(const DefTabla& def, const QHash<QString, qint64>& siguientes)
{
    AseguraMetadatos();
    {
        // OR IGNORE keeps an existing row and its ORDEN, so rebuilt or altered tables keep their
        // position. A new table gets the highest ORDEN plus 1, or 1 when MSysTablas is empty.
        Sentencia st(db_, QStringLiteral("INSERT OR IGNORE INTO MSysTablas (NOMBRE, ORDEN) "
                                         "SELECT ?1, COALESCE(MAX(ORDEN), 0) + 1 FROM MSysTablas"));
        st.Enlaza(1, def.nombre);
        st.Ejecuta();
        Sentencia su(db_, QStringLiteral("UPDATE MSysTablas SET RESTRICCION=?2 WHERE NOMBRE=?1"));
        su.Enlaza(1, def.nombre);
        su.Enlaza(2, def.nombreClave);
        su.Ejecuta();
    }
    // Field rows are replaced wholesale, so fields removed from def lose their metadata.
    Sentencia del(db_, QStringLiteral("DELETE FROM MSysCampos WHERE TABLA=?1"));
    del.Enlaza(1, def.nombre);
    del.Ejecuta();
    Sentencia ins(db_, QStringLiteral("INSERT INTO MSysCampos (TABLA, NOMBRE, TIPO, TAM, REQUERIDO, LONGCERO, "
                                      "DEFECTO, AUTOINC, SIGUIENTE) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"));
    for (const DefCampo& c : def.campos) {
        ins.Enlaza(1, def.nombre);
        ins.Enlaza(2, c.nombre);
        ins.Enlaza(3, qint64(c.tipo));
        ins.Enlaza(4, qint64(c.tam));
        ins.Enlaza(5, qint64(c.requerido ? 1 : 0));
        ins.Enlaza(6, qint64(c.permiteLongitudCero ? 1 : 0));
        ins.Enlaza(7, c.valorPorOmision);
        ins.Enlaza(8, qint64(c.autoIncremento ? 1 : 0));
        if (c.autoIncremento) {
            auto it = siguientes.constFind(Plegado(c.nombre));
            qint64 sig;
            if (it != siguientes.constEnd()) {
                sig = *it;
            } else {
                // With no carried value, the counter continues past the rows already present. Rows
                // 3 and 7 give 8, and an empty table gives 1. This reads def.nombre, so the table
                // must already exist under that name.
                Sentencia mx(db_, QStringLiteral("SELECT COALESCE(MAX(") + Id(c.nombre) + QStringLiteral("), 0) + 1 FROM ") +
                                      Id(def.nombre));
                mx.Paso();
                sig = mx.Entero(0);
            }
            ins.Enlaza(9, sig);
        } else {
            ins.EnlazaNulo(9);
        }
        ins.Ejecuta();
        // The reset lets the same prepared insert run once per field.
        ins.Reinicia();
    }
}

void BaseDatosSQLite::BorraDisparadores(const QString& real)
{
    QStringList nombres;
    {
        // LIKE ignores case here too. Every trigger this file creates starts with MSys, so
        // triggers created by other means survive.
        Sentencia st(db_, QStringLiteral("SELECT name FROM sqlite_master WHERE type='trigger' AND tbl_name=?1 "
                                         "AND name LIKE 'MSys%'"));
        st.Enlaza(1, real);
        while (st.Paso())
            nombres.append(st.Texto(0));
    }
    for (const QString& n : nombres)
        EjecutaDirecto(db_, QStringLiteral("DROP TRIGGER ") + Id(n));
}

namespace {

// The two triggers of one check or conversion of a table, named prefijo_I_ and prefijo_U_ with
// the table's name: on an insert, and on an update of the columns it concerns (identifiers
// already quoted); momento is "BEFORE" or "AFTER".
void CreaParDisparadores(sqlite3* db, const QString& prefijo, const QString& tabla, const char* momento,
                         const QStringList& columnas, const QString& cuerpo)
{
    // The body carries its own leading BEGIN or WHEN. For prefix MSysTipos and table Clientes this
    // creates MSysTipos_I_Clientes and MSysTipos_U_Clientes, and the update trigger fires only
    // when an UPDATE sets one of the listed columns.
    const QString t = Id(tabla);
    const QString cuando = QLatin1Char(' ') + QLatin1String(momento);
    EjecutaDirecto(db, QStringLiteral("CREATE TRIGGER ") + Id(prefijo + QStringLiteral("_I_") + tabla) + cuando +
                           QStringLiteral(" INSERT ON ") + t + cuerpo);
    EjecutaDirecto(db, QStringLiteral("CREATE TRIGGER ") + Id(prefijo + QStringLiteral("_U_") + tabla) + cuando +
                           QStringLiteral(" UPDATE OF ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" ON ") + t + cuerpo);
}

} // namespace

void BaseDatosSQLite::CreaDisparadores(const DefTabla& def)
{
    // Dropping first lets this run after every definition change without creating duplicate
    // triggers.
    BorraDisparadores(def.nombre);
    const QString t = Id(def.nombre);

    // Required: checked on the rows written from now on, as Jet does; rows already stored
    // keep what they hold.
    QStringList comprobaciones, columnas;
    for (const DefCampo& c : def.campos) {
        // Counters are skipped because their NULL is filled by the AFTER INSERT trigger below. A
        // BEFORE check would refuse every insert that leaves the counter empty.
        if (!c.requerido || c.autoIncremento)
            continue;
        const QString msg = QStringLiteral("El campo '%1.%2' no puede contener un valor Null porque es obligatorio (Required)")
                                .arg(def.nombre, c.nombre);
        // Each required column gets its own SELECT, and the first failing one aborts the statement
        // with its message.
        comprobaciones.append(QStringLiteral("SELECT RAISE(ABORT, ") + Lit(msg) + QStringLiteral(") WHERE NEW.") +
                              Id(c.nombre) + QStringLiteral(" IS NULL;"));
        columnas.append(Id(c.nombre));
    }
    if (!comprobaciones.isEmpty()) {
        const QString cuerpo = QStringLiteral(" BEGIN ") + comprobaciones.join(QLatin1Char(' ')) + QStringLiteral(" END");
        CreaParDisparadores(db_, QStringLiteral("MSysRequerido"), def.nombre, "BEFORE", columnas, cuerpo);
    }

    // Types: a text longer than its column, a number outside its integer column's range (after
    // the conversion below) or a number no double holds is refused with Jet's error; the
    // messages carry the error number in front ("3163|...") for ErrorSQLite. One statement
    // per trigger checks every column.
    QStringList casos, tipados, enteros;
    for (const DefCampo& c : def.campos) {
        const QString v = QStringLiteral("NEW.") + Id(c.nombre);
        const QString donde = QStringLiteral(" (campo '%1.%2')").arg(def.nombre, c.nombre);
        // length() counts characters. Memos have size 0 and are never checked.
        if ((c.tipo == dbText || c.tipo == dbChar) && c.tam > 0) {
            casos.append(QStringLiteral("WHEN length(%1) > %2 THEN RAISE(ABORT, %3)")
                             .arg(v)
                             .arg(c.tam)
                             .arg(Lit(QStringLiteral("%1|El campo es demasiado pequeño para aceptar la cantidad de datos que "
                                                     "intentó agregar: admite %2 caracteres")
                                          .arg(Num::CampoPequeno)
                                          .arg(c.tam)
                                      + donde)));
        } else if ((c.tipo == dbInteger || c.tipo == dbLong) && !c.autoIncremento) {
            // The check compares EnteroJet's result, not the raw value. For an Integer, 32767.4
            // passes as 32767, while 32767.5 becomes 32768 and overflows. Values held as text are
            // not range-checked.
            const qint64 max = c.tipo == dbInteger ? 32767 : 2147483647;
            casos.append(QStringLiteral("WHEN typeof(%1) IN ('integer', 'real') AND %2 NOT BETWEEN %3 AND %4 THEN RAISE(ABORT, %5)")
                             .arg(v, EnteroJet(v))
                             .arg(-max - 1)
                             .arg(max)
                             .arg(Lit(QStringLiteral("%1|Desbordamiento del campo numérico").arg(Num::Desbordamiento) + donde)));
            enteros.append(c.nombre);
        } else if (c.tipo == dbDouble) {
            // No finite double exceeds this limit, so only an infinite real is refused.
            casos.append(QStringLiteral("WHEN typeof(%1) = 'real' AND abs(%1) > 1.7976931348623157e308 THEN RAISE(ABORT, %2)")
                             .arg(v, Lit(QStringLiteral("%1|Desbordamiento del campo numérico").arg(Num::Desbordamiento) + donde)));
        } else {
            continue;
        }
        tipados.append(Id(c.nombre));
    }
    if (!casos.isEmpty()) {
        // The first WHEN that matches raises. With no match, the CASE yields NULL and the write
        // goes on.
        const QString cuerpo = QStringLiteral(" BEGIN SELECT CASE ") + casos.join(QLatin1Char(' ')) + QStringLiteral(" END; END");
        CreaParDisparadores(db_, QStringLiteral("MSysTipos"), def.nombre, "BEFORE", tipados, cuerpo);
    }
    // A fraction written into an integer column becomes the integer Jet's conversion gives
    // (halves to the even one), never a stored fraction.
    if (!enteros.isEmpty()) {
        QStringList cuando, sets;
        for (const QString& n : enteros) {
            cuando.append(QStringLiteral("typeof(NEW.%1) = 'real'").arg(Id(n)));
            sets.append(QStringLiteral("%1 = CASE WHEN typeof(%1) = 'real' THEN %2 ELSE %1 END").arg(Id(n), EnteroJet(Id(n))));
        }
        // This runs after the BEFORE range check, so the rounded value is known to fit. Inserting
        // 2.5 stores 2, and 3.5 stores 4. Once the values are integers the WHEN is false, so the
        // rewrite does not set off this conversion again.
        const QString cuerpo = QStringLiteral(" WHEN ") + cuando.join(QStringLiteral(" OR ")) + QStringLiteral(" BEGIN UPDATE ") + t +
                               QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                               QStringLiteral(" WHERE _rowid_ = NEW._rowid_; END");
        QStringList ids;
        for (const QString& n : enteros)
            ids.append(Id(n));
        CreaParDisparadores(db_, QStringLiteral("MSysEnteros"), def.nombre, "AFTER", ids, cuerpo);
    }

    // AutoIncrement: a row inserted without a value takes the counter's next one; a value
    // given explicitly moves the counter past it. Numbers are never reused.
    for (const DefCampo& c : def.campos) {
        if (!c.autoIncremento)
            continue;
        const QString col = Id(c.nombre);
        // The metadata row is picked out by literal names, and the NOCASE columns make the match
        // ignore case.
        const QString donde = QStringLiteral(" WHERE TABLA=") + Lit(def.nombre) + QStringLiteral(" AND NOMBRE=") + Lit(c.nombre);
        // One trigger is made per counter, named MSysAutoinc_ plus the table and the field. With
        // SIGUIENTE at 5, an insert without a value sets SIGUIENTE to 6 and the row to 5. An
        // explicit 10 makes SIGUIENTE MAX(5, 11) = 11, while an explicit 3 leaves it at 5.
        EjecutaDirecto(db_,
            QStringLiteral("CREATE TRIGGER ") + Id(QStringLiteral("MSysAutoinc_") + def.nombre + QLatin1Char('_') + c.nombre) +
            QStringLiteral(" AFTER INSERT ON ") + t + QStringLiteral(" BEGIN ") +
            QStringLiteral("UPDATE MSysCampos SET SIGUIENTE = CASE WHEN NEW.") + col +
            QStringLiteral(" IS NULL THEN SIGUIENTE + 1 ELSE MAX(SIGUIENTE, NEW.") + col + QStringLiteral(" + 1) END") +
            donde + QStringLiteral("; ") +
            QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + col +
            QStringLiteral(" = (SELECT SIGUIENTE - 1 FROM MSysCampos") + donde + QStringLiteral(") WHERE NEW.") + col +
            QStringLiteral(" IS NULL AND _rowid_ = NEW._rowid_; END"));
    }
}

// The table is rebuilt by the usual SQLite method: a new table under a temporary name, rows copied
// with their rowids, the old table dropped, the new one renamed, then indexes, metadata and
// triggers made again. This must run inside an open transaction or savepoint so that a failure
// midway is undone. origen[i] names the old column that feeds def.campos[i].
void BaseDatosSQLite::Reconstruye(const QString& real, const DefTabla& def, const QStringList& origen,
                                  const QHash<QString, QString>& renombres)
{
    // The indexes made by CREATE INDEX, to be made again on the new table.
    QStringList indices;
    {
        Sentencia il(db_, QStringLiteral("PRAGMA index_list(") + Id(real) + QLatin1Char(')'));
        QList<QPair<QString, bool>> lista;
        while (il.Paso())
            if (il.Texto(3) == QLatin1String("c"))
                lista.append({il.Texto(1), il.Entero(2) != 0});
        for (const auto& [nombre, unico] : lista) {
            Sentencia xi(db_, QStringLiteral("PRAGMA index_xinfo(") + Id(nombre) + QLatin1Char(')'));
            QStringList cols;
            while (xi.Paso()) {
                if (xi.Entero(5) == 0)
                    continue;   // the rowid of the entry
                // A negative cid marks an expression in the index, which cannot be named as a
                // column.
                if (xi.Entero(1) < 0)
                    throw ErrorEjecucion(Num::Generico, QStringLiteral("No se puede reconstruir el índice '%1'").arg(nombre));
                QString col = xi.Texto(2);
                // renombres is keyed by the lowercased old name, and columns not in it keep their
                // own name.
                col = renombres.value(Plegado(col), col);
                // An indexed column missing from the new definition aborts the whole change.
                // Because of this, a field that is part of an index cannot be deleted.
                if (IndiceCampo(def, col) < 0)
                    throw ErrorEjecucion(Num::CampoEnIndice,
                                         QStringLiteral("No se puede eliminar el campo '%1' porque forma parte de uno o más índices").arg(col));
                // An index of the text collation (files made before the stored schema used only
                // SQLite's own) is made again with NOCASE.
                QString colacion = xi.Texto(4);
                if (colacion.compare(QLatin1String("JETTEXTO"), Qt::CaseInsensitive) == 0)
                    colacion = QStringLiteral("NOCASE");
                cols.append(Id(col) + QStringLiteral(" COLLATE ") + colacion +
                            (xi.Entero(3) ? QStringLiteral(" DESC") : QString()));
            }
            // The old name is used on purpose, since these statements run after the rename.
            // Dropping the old table also frees the index names.
            indices.append(QStringLiteral("CREATE ") + (unico ? QStringLiteral("UNIQUE ") : QString()) +
                           QStringLiteral("INDEX ") + Id(nombre) + QStringLiteral(" ON ") + Id(real) + QStringLiteral(" (") +
                           cols.join(QStringLiteral(", ")) + QLatin1Char(')'));
        }
    }

    QHash<QString, qint64> siguientes;
    const QHash<QString, qint64> viejos = Siguientes(real);
    // Keys are already lowercased, so a renamed counter is found by its old key and stored under
    // its new name.
    for (auto it = viejos.constBegin(); it != viejos.constEnd(); ++it)
        siguientes.insert(Plegado(renombres.value(it.key(), it.key())), it.value());

    const QString tmp = QStringLiteral("MSysReconstruye_") + real;
    EjecutaDirecto(db_, SqlCrear(tmp, def));
    QStringList destino, fuente;
    for (int i = 0; i < def.campos.size(); ++i) {
        destino.append(Id(def.campos[i].nombre));
        // A missing or empty source makes the new column NULL in every row.
        fuente.append(origen.value(i).isEmpty() ? QStringLiteral("NULL") : Id(origen[i]));
    }
    // Copying _rowid_ preserves row ids and order. The temporary table has no triggers yet, so
    // stored values are copied without checks.
    EjecutaDirecto(db_, QStringLiteral("INSERT INTO ") + Id(tmp) + QStringLiteral(" (_rowid_, ") + destino.join(QStringLiteral(", ")) +
                            QStringLiteral(") SELECT _rowid_, ") + fuente.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                            Id(real) + QStringLiteral(" ORDER BY _rowid_"));
    // Dropping the table removes its old triggers and indexes with it.
    EjecutaDirecto(db_, QStringLiteral("DROP TABLE ") + Id(real));
    EjecutaDirecto(db_, QStringLiteral("ALTER TABLE ") + Id(tmp) + QStringLiteral(" RENAME TO ") + Id(real));
    for (const QString& sql : indices)
        EjecutaDirecto(db_, sql);
    DefTabla guardada = def;
    guardada.nombre = real;
    GuardaMetadatos(guardada, siguientes);
    CreaDisparadores(guardada);
}

void BaseDatosSQLite::AppendTableDef(const DefTabla& def0)
{
    CompruebaAbierta();
    CompruebaNoSistema(def0.nombre);
    // The system check runs first, so a blank name fails here only after that check.
    if (def0.nombre.trimmed().isEmpty())
        throw ErrorEjecucion(Num::Generico, QStringLiteral("Error en la sentencia SQL: falta el nombre de la tabla"));
    if (!NombreReal(def0.nombre).isEmpty())
        throw ErrorEjecucion(Num::TablaExiste, QStringLiteral("La tabla '%1' ya existe").arg(def0.nombre));
    if (def0.campos.isEmpty())
        throw ErrorEjecucion(Num::Generico, QStringLiteral("La tabla '%1' no tiene campos").arg(def0.nombre));
    DefTabla def = def0;
    // Each field is normalized, then compared with all earlier ones ignoring case. For example, Id
    // and ID refuse the table.
    for (int i = 0; i < def.campos.size(); ++i) {
        def.campos[i] = Normaliza(def.campos[i]);
        for (int j = 0; j < i; ++j)
            if (def.campos[j].nombre.compare(def.campos[i].nombre, Qt::CaseInsensitive) == 0)
                throw ErrorEjecucion(Num::CampoDuplicado,
                                     QStringLiteral("No se puede definir el campo '%1' más de una vez").arg(def.campos[i].nombre));
    }
    for (QString& k : def.clavePrimaria) {
        const int i = IndiceCampo(def, k);
        if (i < 0)
            throw NoEncontrado(QStringLiteral("no existe el campo '%1' de la clave principal").arg(k));
        // Key names take the field's own spelling.
        k = def.campos[i].nombre;
    }
    // The SQL is built before the savepoint, so a bad type or default throws before anything is
    // written.
    const QString sql = SqlCrear(def.nombre, def);
    EnBloque([&] {
        AseguraMetadatos();
        EjecutaDirecto(db_, sql);
        QHash<QString, qint64> siguientes;
        for (const DefCampo& c : def.campos)
            if (c.autoIncremento)
                siguientes.insert(Plegado(c.nombre), 1);
        GuardaMetadatos(def, siguientes);
        CreaDisparadores(def);
    });
}

void BaseDatosSQLite::DeleteTableDef(const QString& tabla)
{
    CompruebaAbierta();
    CompruebaNoSistema(tabla);
    const QString real = NombreRealOFalla(tabla);
    EnBloque([&] {
        // DROP TABLE also removes the table's indexes and triggers, and the metadata rows are
        // deleted within the same savepoint.
        EjecutaDirecto(db_, QStringLiteral("DROP TABLE ") + Id(real));
        if (HayMetadatos()) {
            Sentencia c(db_, QStringLiteral("DELETE FROM MSysCampos WHERE TABLA=?1"));
            c.Enlaza(1, real);
            c.Ejecuta();
            Sentencia t(db_, QStringLiteral("DELETE FROM MSysTablas WHERE NOMBRE=?1"));
            t.Enlaza(1, real);
            t.Ejecuta();
        }
    });
}

void BaseDatosSQLite::AppendField(const QString& tabla, const DefCampo& campo0)
{
    CompruebaAbierta();
    CompruebaNoSistema(tabla);
    const QString real = NombreRealOFalla(tabla);
    DefTabla def = CargaDef(real);
    if (campo0.nombre.trimmed().isEmpty())
        throw ErrorEjecucion(Num::Generico, QStringLiteral("Error en la sentencia SQL: falta el nombre del campo"));
    if (IndiceCampo(def, campo0.nombre) >= 0)
        throw ErrorEjecucion(Num::CampoDuplicado, QStringLiteral("No se puede definir el campo '%1' más de una vez").arg(campo0.nombre));
    // The new field goes last, matching where ADD COLUMN places the column, so the order in def
    // stays equal to SQLite's column order.
    const DefCampo campo = Normaliza(campo0);
    const QString columna = ColumnaSql(campo);   // checks the type and the default
    EnBloque([&] {
        // The existing counter values are read so that the table's other counters keep their next
        // numbers.
        QHash<QString, qint64> siguientes = Siguientes(real);
        const QString t = Id(real), c = Id(campo.nombre);
        EjecutaDirecto(db_, QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" ADD COLUMN ") + columna);
        if (campo.autoIncremento) {
            // The rows already there are numbered 1..n in their order.
            QList<qint64> filas;
            {
                Sentencia st(db_, QStringLiteral("SELECT _rowid_ FROM ") + t + QStringLiteral(" ORDER BY _rowid_"));
                while (st.Paso())
                    filas.append(st.Entero(0));
            }
            Sentencia up(db_, QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + c + QStringLiteral(" = ?1 WHERE _rowid_ = ?2"));
            // Rows with rowids 4, 9 and 12 get 1, 2 and 3, and SIGUIENTE becomes 4.
            for (int i = 0; i < filas.size(); ++i) {
                up.Enlaza(1, qint64(i + 1));
                up.Enlaza(2, filas[i]);
                up.Ejecuta();
            }
            siguientes.insert(Plegado(campo.nombre), qint64(filas.size()) + 1);
        } else if (!campo.valorPorOmision.isEmpty()) {
            // The default is for new rows; the rows already there hold Null in the new column.
            EjecutaDirecto(db_, QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + c + QStringLiteral(" = NULL"));
        }
        def.campos.append(campo);
        GuardaMetadatos(def, siguientes);
        CreaDisparadores(def);
    });
}

void BaseDatosSQLite::DeleteField(const QString& tabla, const QString& campo)
{
    CompruebaAbierta();
    CompruebaNoSistema(tabla);
    const QString real = NombreRealOFalla(tabla);
    DefTabla def = CargaDef(real);
    const int i = IndiceCampoOFalla(def, campo, real);
    // A primary key field is refused here. Index membership is checked later, inside Reconstruye.
    for (const QString& k : def.clavePrimaria)
        if (k.compare(campo, Qt::CaseInsensitive) == 0)
            throw ErrorEjecucion(Num::CampoEnIndice,
                                 QStringLiteral("No se puede eliminar el campo '%1' porque forma parte de la clave principal").arg(campo));
    // A table must keep at least one field.
    if (def.campos.size() == 1)
        throw ErrorEjecucion(Num::Generico, QStringLiteral("No se puede eliminar el único campo de la tabla '%1'").arg(real));
    def.campos.removeAt(i);
    EnBloque([&] { Reconstruye(real, def, NombresCampos(def), {}); });
}

void BaseDatosSQLite::RenameField(const QString& tabla, const QString& campo, const QString& nuevoNombre)
{
    CompruebaAbierta();
    CompruebaNoSistema(tabla);
    const QString real = NombreRealOFalla(tabla);
    DefTabla def = CargaDef(real);
    const int i = IndiceCampoOFalla(def, campo, real);
    if (nuevoNombre.trimmed().isEmpty())
        throw ErrorEjecucion(Num::Generico, QStringLiteral("El nombre del campo no es válido"));
    const int j = IndiceCampo(def, nuevoNombre);
    if (j >= 0 && j != i)
        throw ErrorEjecucion(Num::CampoDuplicado, QStringLiteral("No se puede definir el campo '%1' más de una vez").arg(nuevoNombre));
    // An identical name does nothing. A change of case only (j equals i) is allowed and rebuilds
    // the table.
    if (def.campos[i].nombre == nuevoNombre)
        return;
    // The old names are captured before renaming, so column i copies from its old name. Renaming
    // Nom to Nombre gives origen[i] Nom and renombres {nom: Nombre}.
    const QStringList origen = NombresCampos(def);
    const QString viejo = def.campos[i].nombre;
    def.campos[i].nombre = nuevoNombre;
    for (QString& k : def.clavePrimaria)
        if (k.compare(viejo, Qt::CaseInsensitive) == 0)
            k = nuevoNombre;
    QHash<QString, QString> renombres;
    renombres.insert(Plegado(viejo), nuevoNombre);
    EnBloque([&] { Reconstruye(real, def, origen, renombres); });
}

void BaseDatosSQLite::AlterField(const QString& tabla, const QString& campo, const DefCampo& nueva)
{
    CompruebaAbierta();
    CompruebaNoSistema(tabla);
    const QString real = NombreRealOFalla(tabla);
    DefTabla def = CargaDef(real);
    const int i = IndiceCampoOFalla(def, campo, real);
    // Only Required, AllowZeroLength and DefaultValue change; the type, size and counter flag stay
    // as loaded.
    DefCampo& c = def.campos[i];
    const QString antes = ExpresionPorOmision(c);
    c.requerido = nueva.requerido;
    c.permiteLongitudCero = EsTexto(c.tipo) && nueva.permiteLongitudCero;
    c.valorPorOmision = nueva.valorPorOmision.trimmed();
    const QString despues = ExpresionPorOmision(c);   // checks the new default
    // Defaults are compared in SQL form. Changing True to -1 gives -1 both times and only updates
    // the metadata, while 0 to 0.0 differs as text and rebuilds. A change to Required alone never
    // needs a rebuild.
    if (antes != despues) {
        // A column's default lives in SQLite's table definition: the table is rebuilt.
        EnBloque([&] { Reconstruye(real, def, NombresCampos(def), {}); });
    } else {
        EnBloque([&] {
            GuardaMetadatos(def, Siguientes(real));
            CreaDisparadores(def);
        });
    }
}

int BaseDatosSQLite::BorraFila(const QString& tabla, qint64 rowid)
{
    CompruebaAbierta();
    // The name is used exactly as given, without NombreReal. The result is 1 when a row with that
    // rowid was removed and 0 when none had it; changes made by triggers are not counted.
    Sentencia st(db_, QStringLiteral("DELETE FROM ") + Id(tabla) + QStringLiteral(" WHERE _rowid_ = ?1"));
    st.Enlaza(1, rowid);
    st.Ejecuta();
    return sqlite3_changes(db_);
}

} // namespace Motor::Interno
