/*
 * Implements AccesoBD's one-call helpers. The reading functions share LeeCursor, which wraps a
 * clsCursor with the busy pointer, and EjecutaSQL does the same with a clsQuery. Values become SQL
 * text only through AgregaLiteral: LiteralSQL uses it for one value, and SustituyeParams uses it
 * at each placeholder position found by the Jet tokenizer. TiposCampos and AnchosCampos read the
 * table definition through defTabla, which prefers an open connection to the application's file
 * over opening the file afresh.
 */
#include "AccesoBD.h"

#include "FichIni.h"
#include "clsConexion.h"
#include "clsCursor.h"
#include "clsQuery.h"
#include "data/jet/LexicoJet.h"

#include "util/Cadenas.h"
#include "util/Cursor.h"
#include "util/Errores.h"

#include <QFileInfo>

namespace AccesoBD {

int EjecutaSQL(const QString& sSQL, const ListaVariantes& aParametros)
{
    // The busy pointer is put back as soon as Ejecutar returns, before its result is looked at.
    Cursor::Espera();
    clsQuery q;
    q.SQL = sSQL;
    q.Parametros = aParametros;
    q.SinEscribirValores = true;
    const int r = q.Ejecutar();
    Cursor::Normal();
    // Only a zero result closes the query and answers 0; every other result is answered as 1,
    // whatever its value.
    if (r == 0) {
        q.Cerrar();
        return 0;
    }
    return 1;
}

namespace {

// Opens a cursor on the statement with the busy mouse pointer shown, hands it to lee and
// closes it; returns what lee read.
template <class F> auto LeeCursor(const QString& sSQL, const ListaVariantes& aParametros, F&& lee)
{
    Cursor::Espera();
    clsCursor c;
    c.SQL = sSQL;
    c.Parametros = aParametros;
    c.SinEscribirValores = true;
    c.Abrir();
    // lee runs while the cursor is open, so it may move through the rows; its result type becomes
    // this function's result type.
    auto r = lee(c);
    c.Cerrar();
    Cursor::Normal();
    return r;
}

} // namespace

bool HayFilas(const QString& sSQL, const ListaVariantes& aParametros)
{
    // Only EOF_ right after Abrir is tested; no row is read.
    return LeeCursor(sSQL, aParametros, [](clsCursor& c) { return !c.EOF_(); });
}

Variante ValorSQL(const QString& sSQL, const ListaVariantes& aParametros)
{
    // A row whose first column is Null comes back as Campo(0) gives it, so only a statement with
    // no rows yields the default Variante.
    return LeeCursor(sSQL, aParametros, [](clsCursor& c) { return c.EOF_() ? Variante() : c.Campo(0); });
}

ListaVariantes ListaSQL(const QString& sSQL, const ListaVariantes& aParametros)
{
    return LeeCursor(sSQL, aParametros, [](clsCursor& c) {
        ListaVariantes lista;
        // Reads until EOF_ and keeps only column 0 of each row.
        while (!c.EOF_()) {
            lista.append(c.Campo(0));
            c.MoverSiguiente();
        }
        return lista;
    });
}

bool ExisteTabla(const QString& sNomTbl, clsConexion& conexion)
{
    Motor::BaseDatos* db = conexion.ConexDB();
    // A connection without a database object is raised as run-time error 91 instead of answering
    // false.
    if (!db)
        throw ErrorEjecucion(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
    // The engine's own catalogue tables ("sqlite_...") are none of the database's tables. A
    // name lookup, not the tables' whole definitions: start-up asks this several times.
    if (sNomTbl.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        return false;
    // Only the name is looked up in the engine; the table's definition is not read.
    return db->ExisteTabla(sNomTbl);
}

clsConexion* BuscaConexion(const QString& sNombre, int& iError)
{
    clsConexion** c = colConexiones().busca(sNombre);
    // iError follows the pointer: 0 with the connection found in colConexiones, 1 with nullptr.
    iError = c ? 0 : 1;
    return c ? *c : nullptr;
}

clsConexion* BuscaConexion(const QString& sNombre)
{
    int iError = 0;
    return BuscaConexion(sNombre, iError);
}

clsConexion* ConexionDeSentencia(const QString& sSQL, const ListaVariantes& valores, const QString& sNomConex,
                                 const QString& sSinValores, const QString& sSinConexion)
{
    // The count comes from NumParametros, so a "?" inside quotes or a bracketed name does not
    // count; e.g. "WHERE a=? AND b='?'" needs exactly one value.
    if (valores.size() != NumParametros(sSQL))
        Errores::InformaError({sSinValores, sSQL});
    clsConexion* c = BuscaConexion(sNomConex);
    // If InformaError returns, the caller receives nullptr.
    if (!c)
        Errores::InformaError({sSinConexion, sSQL});
    return c;
}

namespace {

// Appends the literal of v to res (see LiteralSQL).
void AgregaLiteral(QString& res, const Variante& v)
{
    switch (v.tipo()) {
    case Variante::Tipo::Null:
        res += QLatin1String("Null");
        return;
    case Variante::Tipo::Texto: {
        const QString& t = v.texto();
        res += QLatin1Char('\'');
        qsizetype desde = 0;
        // desde marks the first character not yet copied. Each quote is copied with the text
        // before it and then written once more, so it's becomes 'it''s'.
        for (qsizetype q = t.indexOf(QLatin1Char('\'')); q >= 0; q = t.indexOf(QLatin1Char('\''), desde)) {
            res += QStringView(t).mid(desde, q + 1 - desde);
            res += QLatin1Char('\'');
            desde = q + 1;
        }
        res += QStringView(t).mid(desde);
        res += QLatin1Char('\'');
        return;
    }
    case Variante::Tipo::Booleano:
        // Booleans are written as -1 for true and 0 for false.
        res += v.aBooleano() ? QLatin1String("-1") : QLatin1String("0");
        return;
    default:
        // Every other type, Empty included, is left to Cadenas::PuntoDecimal.
        res += Cadenas::PuntoDecimal(v);
        return;
    }
}

} // namespace

QString LiteralSQL(const Variante& v)
{
    QString lit;
    // Reserves the text's length plus its two enclosing quotes; doubled quotes may still make it
    // grow.
    if (v.tipo() == Variante::Tipo::Texto)
        lit.reserve(v.texto().size() + 2);
    AgregaLiteral(lit, v);
    return lit;
}

QList<qsizetype> PosicionesParametros(const QString& sSQL) { return TraductorJet::PosicionesParametros(sSQL); }

int NumParametros(const QString& sSQL)
{
    // Asked for on every run of a statement, mostly of the same text as the last one.
    static QString ultimo;
    static int cuenta = 0;
    // A one-entry cache: the count is recomputed only when the text differs from the last
    // statement. The isNull test forces the first computation even for an empty statement, because
    // a null and an empty QString compare equal.
    if (ultimo.isNull() || sSQL != ultimo) {
        cuenta = int(PosicionesParametros(sSQL).size());
        ultimo = sSQL;
    }
    return cuenta;
}

QString SustituyeParams(const QString& sSQL, const ListaVariantes& colParametros)
{
    const QList<qsizetype> marcas = PosicionesParametros(sSQL);
    if (marcas.isEmpty())
        return sSQL;
    QString res;
    // Guesses 16 extra characters per value; longer literals just make the string grow.
    res.reserve(sSQL.size() + 16 * colParametros.size());
    qsizetype desde = 0;
    int n = 0;
    for (const qsizetype i : marcas) {
        // Copies the text up to the placeholder, then the value's literal in its place; desde then
        // skips the "?" itself. E.g. "a=? AND b=?" with the texts x and y gives "a='x' AND b='y'".
        res += QStringView(sSQL).mid(desde, i - desde);
        // Error 9 is thrown at the first placeholder without a value; values beyond the last
        // placeholder are ignored.
        if (n >= colParametros.size())
            throw ErrorEjecucion(9, QStringLiteral("Subíndice fuera del intervalo"));
        AgregaLiteral(res, colParametros[n]);
        ++n;
        desde = i + 1;
    }
    res += QStringView(sSQL).mid(desde);
    return res;
}

bool SeEnlazan(const ListaVariantes& valores)
{
    // One Empty value makes the whole list unbindable; an empty list can be bound.
    for (const Variante& v : valores)
        if (v.esEmpty())
            return false;
    return true;
}

Variante Nulo2Vacio(const Variante& v) { return v.esNulo() ? Variante(QString()) : v; }

QString TablaDeSQL(const QString& sSQL)
{
    // Both words are searched case-insensitively as plain text, each from the start of the
    // statement, so a match inside a name or a literal counts too.
    const int desde = sSQL.indexOf(QLatin1String("FROM"), 0, Qt::CaseInsensitive);
    if (desde < 0)
        return QString();
    // 4 skips the word "FROM"; e.g. "SELECT * FROM t WHERE x=1" gives "t".
    const int inicio = desde + 4;
    const int hasta = sSQL.indexOf(QLatin1String("WHERE"), 0, Qt::CaseInsensitive);
    if (hasta < 0)
        return sSQL.mid(inicio).trimmed();
    return sSQL.mid(inicio, hasta - inicio).trimmed();
}

namespace {

// The table's definition as the "ConexQUELMIRA" connection's file holds it.
Motor::DefTabla defTabla(const QString& sNomTbl)
{
    // The connection's name also names the settings section that holds its file (MDB) and its
    // password (PWD).
    const QString seccion = NombreConexionAplicacion();
    const QString ruta = FichIni::LeeValorIni(seccion, QStringLiteral("MDB"));

    // An open connection on the same file answers with what its open transaction sees.
    Motor::DefTabla def;
    bool leida = false;
    const QString canonica = QFileInfo(ruta).canonicalFilePath();
    for (auto& par : colConexiones()) {
        Motor::BaseDatos* db = par.second ? par.second->ConexDB() : nullptr;
        // Paths are compared in canonical form, so two spellings of one file match; an empty
        // canonical path, from a file that does not exist, never matches.
        if (db && !canonica.isEmpty() && QFileInfo(db->Ruta()).canonicalFilePath() == canonica) {
            def = db->TableDef(sNomTbl);
            leida = true;
            break;
        }
    }
    if (!leida) {
        const QString clave = FichIni::LeeValorIni(seccion, QStringLiteral("PWD"));
        // With no open connection on that file, the file is opened on its own with the stored
        // password. It is closed on both the normal and the exception path before any error goes
        // on.
        std::unique_ptr<Motor::BaseDatos> db = Motor::BaseDatos::Abrir(ruta, false, clave);
        try {
            def = db->TableDef(sNomTbl);
        } catch (...) {
            db->Close();
            throw;
        }
        db->Close();
    }
    return def;
}

} // namespace

Diccionario<QString> TiposCampos(const QString& sNomTbl)
{
    const Motor::DefTabla def = defTabla(sNomTbl);
    Diccionario<QString> tipos;
    for (const Motor::DefCampo& c : def.campos) {
        // Only text, memo and char fields become "T"; every other engine type maps to the empty
        // text.
        const bool txt = c.tipo == Motor::dbText || c.tipo == Motor::dbMemo || c.tipo == Motor::dbChar;
        tipos.agrega(c.nombre, txt ? QStringLiteral("T") : QString());
    }
    return tipos;
}

Diccionario<int> AnchosCampos(const QString& sNomTbl)
{
    const Motor::DefTabla def = defTabla(sNomTbl);
    Diccionario<int> anchos;
    for (const Motor::DefCampo& c : def.campos)
        anchos.agrega(c.nombre, c.tipo == Motor::dbText || c.tipo == Motor::dbChar ? c.tam : 0);
    return anchos;
}

} // namespace AccesoBD
