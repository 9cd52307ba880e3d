#pragma once
// The engine's database object on an SQLCipher connection.
//
// Table definitions: every table's columns are SQLite's own (PRAGMA table_info, in table
// order); the Jet properties of each column (type code, size, Required, AllowZeroLength,
// DefaultValue, AutoIncrement and the counter's next value) live in the hidden table
// MSysCampos, the primary-key constraint's name and the tables' creation order in MSysTablas.
// Declared types give SQLite the matching affinity (texts keep text affinity, so "001" stays
// a text). Required and AutoIncrement are carried out by triggers named "MSys…", rebuilt from
// the definition whenever it changes; a table without rows in MSysCampos is described from
// its declared types.

#include "Motor.h"
#include "Sentencia.h"

#include "data/jet/TraductorJet.h"

#include <QHash>

#include <memory>
#include <optional>
#include <unordered_map>

namespace Motor::Interno {

class BaseDatosSQLite;

// The last few values asked for by exact text; the one unused for longest goes first when
// the cache is full.
template <class T> class UltimosUsados {
public:
    explicit UltimosUsados(size_t capacidad) : capacidad_(capacidad) {}
    // nullptr when the text is not kept. The pointer lasts until the next Guarda or Vacia.
    T* Busca(const QString& texto)
    {
        const auto it = m_.find(texto);
        if (it == m_.end())
            return nullptr;
        it->second.uso = ++reloj_;
        return &it->second.valor;
    }
    T& Guarda(const QString& texto, T valor)
    {
        if (m_.size() >= capacidad_) {
            auto viejo = m_.begin();
            for (auto it = m_.begin(); it != m_.end(); ++it)
                if (it->second.uso < viejo->second.uso)
                    viejo = it;
            m_.erase(viejo);
        }
        Entrada& e = m_.insert_or_assign(texto, Entrada{std::move(valor), ++reloj_}).first->second;
        return e.valor;
    }
    // Takes the value kept for the text out of the cache; empty when none is.
    std::optional<T> Extrae(const QString& texto)
    {
        const auto it = m_.find(texto);
        if (it == m_.end())
            return std::nullopt;
        std::optional<T> r(std::move(it->second.valor));
        m_.erase(it);
        return r;
    }
    void Vacia() { m_.clear(); }

private:
    struct Entrada {
        T valor;
        quint64 uso;
    };
    struct Hash {
        size_t operator()(const QString& s) const { return qHash(s); }
    };
    std::unordered_map<QString, Entrada, Hash> m_;
    size_t capacidad_;
    quint64 reloj_ = 0;
};

// A result set that keeps a statement of the connection while it is open.
class LectorAbierto {
public:
    // The database is closing: the statement goes now (the connection cannot close while a
    // statement of it lives, and would keep the file's read lock), and the set reads no more.
    virtual void SueltaSentencia() = 0;

protected:
    ~LectorAbierto() = default;
};

// What a recordset needs to reach its database after opening: cleared when it closes.
struct Enlace {
    BaseDatosSQLite* bd = nullptr;
    QList<LectorAbierto*> lectores;   // the forward-only sets open on the database
};

// The columns of one table as SQLite and the definitions know them, for the translator and
// for typing result sets.
struct InfoTabla {
    QString nombre;                 // as stored
    QStringList columnas;           // in table order
    QHash<QString, int> tipos;      // lower-case column name -> Jet type code
    QString listaInsercion;         // "([a], [b])", written when first asked for
};

// The schema version read by a statement left open: the read transaction it started (outside
// any explicit one) lasts until this is destroyed, so a query run meanwhile reads the same
// snapshot and the file's lock is taken and released once for both.
class LecturaValidada {
public:
    LecturaValidada() = default;
    explicit LecturaValidada(sqlite3_stmt* st) : st_(st) {}
    LecturaValidada(LecturaValidada&& o) noexcept : st_(o.st_) { o.st_ = nullptr; }
    LecturaValidada(const LecturaValidada&) = delete;
    LecturaValidada& operator=(const LecturaValidada&) = delete;
    LecturaValidada& operator=(LecturaValidada&& o) noexcept
    {
        if (this != &o) {
            if (st_)
                sqlite3_reset(st_);
            st_ = o.st_;
            o.st_ = nullptr;
        }
        return *this;
    }
    ~LecturaValidada() { if (st_) sqlite3_reset(st_); }

private:
    sqlite3_stmt* st_ = nullptr;
};

class BaseDatosSQLite : public BaseDatos {
public:
    BaseDatosSQLite(sqlite3* db, const QString& ruta, bool exclusiva, int fdBloqueo);
    ~BaseDatosSQLite() override;

    QString Ruta() const override { return ruta_; }
    QString RutaCanonica() const { return rutaCanonica_; }
    bool Exclusiva() const override { return exclusiva_; }
    void Close() override;

    int Execute(const QString& sqlJet) override;
    std::unique_ptr<Recordset> OpenRecordset(const QString& sqlJet) override;
    int Execute(const QString& sqlJet, const QList<Variante>& parametros) override;
    std::unique_ptr<Recordset> OpenRecordset(const QString& sqlJet, const QList<Variante>& parametros) override;
    std::unique_ptr<Recordset> OpenRecordset(const QString& sqlJet, const QList<Variante>& parametros,
                                             TipoRecordset tipo) override;

    QList<DefTabla> TableDefs(bool incluirSistema = false) override;
    DefTabla TableDef(const QString& tabla) override;
    bool ExisteTabla(const QString& tabla) override;
    void AppendTableDef(const DefTabla& def) override;
    void DeleteTableDef(const QString& tabla) override;
    void AppendField(const QString& tabla, const DefCampo& campo) override;
    void DeleteField(const QString& tabla, const QString& campo) override;
    void RenameField(const QString& tabla, const QString& campo, const QString& nuevoNombre) override;
    void AlterField(const QString& tabla, const QString& campo, const DefCampo& nueva) override;

    sqlite3* Handle() override { return db_; }

    // Creates the definition tables when the file has none (a new file, or one written by
    // other means).
    void AseguraMetadatos();

    // Whether the stored schema names the text collation (a file made before the stored
    // schema used only SQLite's own collations).
    bool ColacionPropiaGuardada();
    // Converts such a file, once, in one transaction: a copy of the file beside it first
    // ("<file>.bak", or "<file>.N.bak" when that exists), then every table that names the
    // collation made again with NOCASE texts, rows, indexes and triggers kept. Returns the
    // copy's path. On failure nothing of the file changes (the copy stays).
    QString ConvierteColacionGuardada();

    // Columns of a table for the translator and result sets; nullptr when it does not exist.
    // The answer lasts until the next change of the schema.
    InfoTabla* Info(const QString& tabla);

    // Deletes one row by its rowid (Recordset::Delete); returns the rows deleted.
    int BorraFila(const QString& tabla, qint64 rowid);

    // Workspace bookkeeping: the workspace level when this database was opened; levels above
    // it have a savepoint here.
    int nivelBase = 0;
    // The workspace level whose transaction is this database's outermost one (0 for none).
    int nivelExterior = 0;

private:
    void CompruebaAbierta() const;
    QString NombreReal(const QString& tabla);          // "" when missing
    QString NombreRealOFalla(const QString& tabla);    // throws 3265
    bool HayMetadatos();
    // Empties the caches when another connection changed the schema.
    void ValidaCache();
    // The same, keeping the read of the version open for the query that follows.
    [[nodiscard]] LecturaValidada ValidaCacheParaLeer();
    void InvalidaCache()
    {
        cache_.clear();
        VaciaPreparadas();
        versionCache_ = -1;
    }
    void VaciaPreparadas()
    {
        traducciones_.Vacia();
        preparadas_.Vacia();
        ultimaAccion_ = UltimaAccion();
        ++generacion_;
    }

public:
    // The translation of a statement in the Jet dialect whose "?" are values of the kinds
    // given (TraductorJet::Traduce). Queries and actions, which depend on nothing but their
    // text, those kinds and the schema, are kept for the shapes run lately.
    TraductorJet::Traduccion Traduce(const QString& sqlJet, const QString& tipos = QString());
    // A statement prepared for the exact SQLite text, kept for the texts run lately (values
    // are bound, so a statement run again with other values is found here).
    // Throws as Sentencia does. The reference lasts until the next call; the statement is
    // reset after every use.
    Sentencia& Preparada(const QString& sql);
    // The statement prepared for the text, taken out of the kept ones (or prepared) for a
    // reader that keeps it while its rows are read, so that nobody else resets it meanwhile;
    // *generacion tells DevuelvePreparada whether the kept ones were emptied since.
    std::unique_ptr<Sentencia> TomaPreparada(const QString& sql, quint64* generacion);
    // Gives it back, reset, to be kept again unless the kept statements were emptied since it
    // was taken (the schema changed) or one for the same text is kept already.
    void DevuelvePreparada(const QString& sql, std::unique_ptr<Sentencia> st, quint64 generacion);

private:

    DefTabla CargaDef(const QString& nombreReal);
    QString SqlCrear(const QString& nombre, const DefTabla& def) const;
    void GuardaMetadatos(const DefTabla& def, const QHash<QString, qint64>& siguientes);
    QHash<QString, qint64> Siguientes(const QString& nombreReal);
    void CreaDisparadores(const DefTabla& def);
    void BorraDisparadores(const QString& nombreReal);
    // Rebuilds the table as def, copying every row (rowid included) in rowid order; origen[i]
    // names the old column that fills def.campos[i] ("" for none).
    void Reconstruye(const QString& nombreReal, const DefTabla& def, const QStringList& origen,
                     const QHash<QString, QString>& renombres);

    // Runs a statement to its end with its values bound; with cambiaFilas (INSERT, UPDATE,
    // DELETE) returns the rows it changed, otherwise 0.
    int EjecutaAccion(const QString& sql, bool cambiaFilas,
                      const QList<TraductorJet::ValorEnlazado>& valores = {});
    int EjecutaSentencia(Sentencia& st, bool cambiaFilas, const QList<TraductorJet::ValorEnlazado>& valores);
    // The statement's shape with every value to bind (TraductorJet::Levanta).
    TraductorJet::Forma FormaDe(const QString& sqlJet, const QList<Variante>& parametros);

    // Runs f inside a savepoint of its own: all of it or nothing.
    template <class F> void EnBloque(F&& f);

    sqlite3* db_;
    QString ruta_;
    QString rutaCanonica_;
    bool exclusiva_;
    int fdBloqueo_;
    std::shared_ptr<Enlace> enlace_;

    qint64 versionCache_ = -1;
    QHash<QString, InfoTabla> cache_;   // lower-case table name -> columns
    // Translations and prepared statements, emptied with the table cache whenever the schema
    // changes, so that every statement is read against the schema it runs on. Room for the
    // statements of a long operation that runs some sixty in turn (the renumbering, for each
    // dossier): with less, each turn would translate and prepare again the ones used longest ago.
    UltimosUsados<TraductorJet::Traduccion> traducciones_{128};
    UltimosUsados<std::unique_ptr<Sentencia>> preparadas_{128};
    quint64 generacion_ = 0;   // times the prepared statements were emptied
    // Statements run lately in which Levanta found no value written in: their shape is their
    // own text, whatever the values bound, and they are not read again for it.
    UltimosUsados<char> sinLiterales_{128};
    QString ultimoSinLiterales_;   // the last text found there
    // The last action run: its shape, the kinds of its values and its prepared statement, for
    // the same action run again at once (the rows of a grid being saved). Valid while no
    // prepared statement has been added or dropped since.
    struct UltimaAccion {
        QString forma;
        QString tipos;
        Sentencia* st = nullptr;
    } ultimaAccion_;
    Sentencia stVersion_;

    class EsquemaBD : public TraductorJet::Esquema {
    public:
        explicit EsquemaBD(BaseDatosSQLite* bd) : bd_(bd) {}
        QStringList Columnas(const QString& tabla) const override;
        QString ListaInsercion(const QString& tabla) const override;
        bool ColumnaDeTexto(const QString& tabla, const QString& columna) const override;
    private:
        BaseDatosSQLite* bd_;
    };
    EsquemaBD esquema_{this};
};

// The open databases of the process, for the workspace.
QList<BaseDatosSQLite*>& Abiertas();
int& NivelWorkspace();

// The result set over rows read at opening.
std::unique_ptr<Recordset> CreaRecordset(BaseDatosSQLite* bd, std::weak_ptr<Enlace> enlace, const QString& sql,
                                         const QList<TraductorJet::ValorEnlazado>& valores = {});
// The forward-only result set, reading its rows from the statement.
std::unique_ptr<Recordset> CreaRecordsetAvance(BaseDatosSQLite* bd, std::weak_ptr<Enlace> enlace, const QString& sql,
                                               const QList<TraductorJet::ValorEnlazado>& valores);

} // namespace Motor::Interno
