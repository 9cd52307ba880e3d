// Opening and creating database files, the workspace's nested transactions, and the
// statements of a database (Execute, OpenRecordset).

#include "BaseDatosSQLite.h"

#include "data/jet/FuncionesJet.h"

#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <cmath>
#include <optional>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Motor {

using namespace Interno;

namespace Interno {

QList<BaseDatosSQLite*>& Abiertas()
{
    static QList<BaseDatosSQLite*> lista;
    return lista;
}

int& NivelWorkspace()
{
    static int nivel = 0;
    return nivel;
}

} // namespace Interno

namespace {

// Statements of another process that find the file busy wait this long.
constexpr int EsperaOcupadoMs = 10000;

// codigo: SQLite's extended result code of the failure, or the one that names it when the
// failure is the open-mode lock's: SQLITE_LOCKED, another connection holds the file in a mode
// this open excludes; SQLITE_READONLY, the lock file cannot be made. 0 for anything else.
ErrorMotor NoSePuedeAbrir(const QString& motivo, int codigo)
{
    return ErrorMotor(Num::NoSePuedeAbrir, QStringLiteral("No se puede abrir el fichero: ") + motivo, codigo);
}

// The advisory lock that stands for the open mode: a companion file "<file>.lck" beside the
// database, locked with flock for the connection's life. flock locks belong to the open file
// description, so every connection opens the lock file itself: two connections of one process
// conflict exactly as two processes would. The descriptor is close-on-exec, so a child process
// never inherits the lock.
int TomaBloqueo(const QString& rutaBD, bool exclusiva)
{
    const QFileInfo fi(rutaBD);
    const QString canonica = fi.canonicalFilePath().isEmpty() ? fi.absoluteFilePath() : fi.canonicalFilePath();
    const QByteArray rutaBloqueo = QFile::encodeName(canonica + QStringLiteral(".lck"));
    int fd = ::open(rutaBloqueo.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        fd = ::open(rutaBloqueo.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw NoSePuedeAbrir(QStringLiteral("no se puede crear el fichero de bloqueo ") + canonica + QStringLiteral(".lck"),
                             SQLITE_READONLY);
    int rc;
    do {
        rc = ::flock(fd, (exclusiva ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            throw NoSePuedeAbrir(exclusiva ? QStringLiteral("está abierto por otro usuario")
                                           : QStringLiteral("está abierto en modo exclusivo por otro usuario"),
                                 SQLITE_LOCKED);
        throw NoSePuedeAbrir(QStringLiteral("no se puede bloquear el fichero"), 0);
    }
    return fd;
}

void SueltaBloqueo(int fd)
{
    if (fd >= 0)
        ::close(fd);   // closing the only descriptor of the description releases the lock
}

// Why a connection cannot read the file: an empty or odd-sized file is not a database; an
// unencrypted one read with a password is not a protected database; a file of whole pages is
// taken to be one encrypted with another password (an encrypted file cannot tell more).
QString MotivoIlegible(const QString& ruta, bool conClave)
{
    QFile f(ruta);
    const qint64 tam = f.size();
    if (tam < 1024 || tam % 1024 != 0)
        return QStringLiteral("no es una base de datos");
    if (f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16))
        return conClave ? QStringLiteral("no es una base de datos protegida con contraseña")
                        : QStringLiteral("no es una base de datos");
    return QStringLiteral("contraseña no válida");
}

// Opens the SQLite connection on an existing or new file, keyed, with the Jet functions.
sqlite3* AbreConexion(const QString& ruta, const QString& clave, bool crear)
{
    sqlite3* db = nullptr;
    // A connection is used by the thread that opened it only: SQLite's own mutexes are not
    // needed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (crear ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        const int codigo = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close_v2(db);
        throw NoSePuedeAbrir(msg, codigo);
    }
    sqlite3_extended_result_codes(db, 1);
    try {
        if (!clave.isEmpty()) {
            const QByteArray k = clave.toUtf8();
            rc = sqlite3_key(db, k.constData(), int(k.size()));
            if (rc != SQLITE_OK)
                throw NoSePuedeAbrir(QString::fromUtf8(sqlite3_errmsg(db)), rc);
        }
        sqlite3_busy_timeout(db, EsperaOcupadoMs);
        if (!crear) {
            // Keying succeeds whatever the password: the first read tells.
            sqlite3_stmt* st = nullptr;
            rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr);
            if (rc == SQLITE_OK) {
                rc = sqlite3_step(st);
                if (rc == SQLITE_ROW)
                    rc = SQLITE_OK;
            }
            sqlite3_finalize(st);
            if (rc != SQLITE_OK) {
                const int prim = rc & 0xff;
                // A wrong key cannot read the first page (NOTADB); a key that reads it and then
                // meets a page it cannot read is the right key on a damaged file.
                if (prim == SQLITE_CORRUPT)
                    throw NoSePuedeAbrir(QStringLiteral("la base de datos está dañada"), rc);
                if (prim == SQLITE_NOTADB)
                    throw NoSePuedeAbrir(MotivoIlegible(ruta, !clave.isEmpty()), rc);
                if (prim == SQLITE_BUSY || prim == SQLITE_LOCKED)
                    throw NoSePuedeAbrir(QStringLiteral("está bloqueado por otro usuario"), SQLITE_BUSY);
                throw NoSePuedeAbrir(QString::fromUtf8(sqlite3_errmsg(db)), rc);
            }
        }
        FuncionesJet::Registra(db);
        // The keys have indexes of their own (in the NOCASE range the translator adds): an
        // automatic index would read a whole table at every run of a join to build it, a cost
        // that grows with the file.
        sqlite3_exec(db, "PRAGMA automatic_index = OFF", nullptr, nullptr, nullptr);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    return db;
}

// A column read from a CREATE TABLE or ADD COLUMN as the engine defines it.
DefCampo DefDeColumna(const TraductorJet::Columna& c)
{
    DefCampo d;
    d.nombre = c.nombre;
    d.tipo = c.tipo;
    d.tam = c.tam;
    d.requerido = c.noNulo;
    d.permiteLongitudCero = (c.tipo == dbText || c.tipo == dbMemo || c.tipo == dbChar);
    d.valorPorOmision = c.porOmision;
    d.autoIncremento = c.autoIncremento;
    return d;
}

} // namespace

std::unique_ptr<BaseDatos> BaseDatos::Abrir(const QString& ruta, bool exclusiva, const QString& clave)
{
    const QFileInfo fi(ruta);
    if (ruta.trimmed().isEmpty() || !fi.exists() || fi.isDir())
        throw ErrorEjecucion(Num::FicheroNoEncontrado, QStringLiteral("No se encuentra el fichero '") + ruta + QStringLiteral("'"));
    const int fd = TomaBloqueo(ruta, exclusiva);
    sqlite3* db = nullptr;
    try {
        if (fi.size() == 0)
            throw NoSePuedeAbrir(QStringLiteral("no es una base de datos"), SQLITE_NOTADB);
        db = AbreConexion(ruta, clave, false);
    } catch (...) {
        SueltaBloqueo(fd);
        throw;
    }
    auto bd = std::make_unique<BaseDatosSQLite>(db, ruta, exclusiva, fd);
    // A file whose stored schema names the text collation is converted once, at its first
    // open (the outside tools cannot read that collation).
    if (bd->ColacionPropiaGuardada())
        bd->ConvierteColacionGuardada();
    return bd;
}

std::unique_ptr<BaseDatos> BaseDatos::Crear(const QString& ruta, const QString& clave)
{
    if (ruta.trimmed().isEmpty())
        throw ErrorEjecucion(Num::FicheroNoEncontrado, QStringLiteral("No se encuentra el fichero '") + ruta + QStringLiteral("'"));
    if (QFileInfo::exists(ruta))
        throw ErrorEjecucion(Num::BaseDatosExiste, QStringLiteral("La base de datos ya existe: ") + ruta);
    sqlite3* db = AbreConexion(ruta, clave, true);
    int fd = -1;
    try {
        fd = TomaBloqueo(ruta, false);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    auto bd = std::make_unique<BaseDatosSQLite>(db, ruta, false, fd);
    try {
        bd->AseguraMetadatos();   // writes the file's first pages
    } catch (...) {
        bd->Close();
        QFile::remove(ruta);
        throw;
    }
    return bd;
}

// ---------------------------------------------------------------------------------------
// Workspace

namespace Workspace {

namespace {

QString NombreNivel(int n) { return QStringLiteral("MSysNivel%1").arg(n); }

// A database's outermost level is a transaction that takes the write lock when it begins
// (BEGIN IMMEDIATE): a second machine saving at the same time waits there, up to the busy
// timeout, instead of meeting the first one half-way through and failing. A second connection
// of this process to a file that already has its write transaction begins a plain one (it
// would otherwise wait on its own sibling). Inner levels are savepoints.
void AbreNivel(BaseDatosSQLite* bd, int n, bool inmediata)
{
    if (sqlite3_get_autocommit(bd->Handle())) {
        EjecutaDirecto(bd->Handle(), inmediata ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        bd->nivelExterior = n;
    } else {
        EjecutaDirecto(bd->Handle(), QStringLiteral("SAVEPOINT ") + NombreNivel(n));
    }
}

void DeshaceNivel(BaseDatosSQLite* bd, int n)
{
    if (sqlite3_get_autocommit(bd->Handle())) {
        bd->nivelExterior = 0;   // SQLite already undid the whole transaction
        return;
    }
    if (n == bd->nivelExterior) {
        bd->nivelExterior = 0;
        EjecutaDirecto(bd->Handle(), QStringLiteral("ROLLBACK"));
    } else {
        EjecutaDirecto(bd->Handle(), QStringLiteral("ROLLBACK TO ") + NombreNivel(n) + QStringLiteral("; RELEASE ") +
                                         NombreNivel(n));
    }
}

// Commits the outermost transactions of several databases. A commit waits for the readers of
// its file, which may be another of these connections: each is tried without waiting, in
// rounds, until all are done or the busy timeout has passed.
void ConfirmaExteriores(QList<BaseDatosSQLite*> pendientes)
{
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        for (int i = 0; i < pendientes.size();) {
            sqlite3* db = pendientes[i]->Handle();
            sqlite3_busy_timeout(db, 0);
            const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_busy_timeout(db, EsperaOcupadoMs);
            if (rc == SQLITE_OK) {
                pendientes[i]->nivelExterior = 0;
                pendientes.removeAt(i);
            } else if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
                ++i;
            } else {
                throw ErrorSQLite(db, rc);
            }
        }
        if (pendientes.isEmpty())
            return;
        if (reloj.elapsed() > EsperaOcupadoMs)
            throw ErrorSQLite(pendientes.front()->Handle(), SQLITE_BUSY);
        QThread::msleep(20);
    }
}

// Level n is over; a database opened inside it takes part in the levels begun from now on.
void CierraNivel(int n)
{
    NivelWorkspace() = n - 1;
    for (BaseDatosSQLite* bd : Abiertas())
        bd->nivelBase = std::min(bd->nivelBase, n - 1);
}

ErrorEjecucion SinTransaccion()
{
    return ErrorEjecucion(Num::NoHayTransaccion,
                          QStringLiteral("Ha intentado confirmar o deshacer una transacción sin haber comenzado antes una transacción"));
}

} // namespace

void BeginTrans()
{
    const int n = NivelWorkspace() + 1;
    QList<BaseDatosSQLite*> hechas;
    QSet<QString> conTransaccion;   // files with a write transaction of this process
    for (BaseDatosSQLite* bd : Abiertas())
        if (!sqlite3_get_autocommit(bd->Handle()))
            conTransaccion.insert(bd->RutaCanonica());
    try {
        for (BaseDatosSQLite* bd : Abiertas()) {
            const bool inmediata = !conTransaccion.contains(bd->RutaCanonica());
            AbreNivel(bd, n, inmediata);
            conTransaccion.insert(bd->RutaCanonica());
            hechas.append(bd);
        }
    } catch (...) {
        for (BaseDatosSQLite* bd : hechas) {
            try {
                DeshaceNivel(bd, n);
            } catch (...) {
            }
        }
        throw;
    }
    NivelWorkspace() = n;
}

void CommitTrans()
{
    const int n = NivelWorkspace();
    if (n <= 0)
        throw SinTransaccion();
    // Committing the outermost level makes it durable. A database that fails (busy for longer
    // than the wait) keeps its level open, and so does the workspace, so that the caller can
    // still roll back.
    QList<BaseDatosSQLite*> exteriores;
    for (BaseDatosSQLite* bd : Abiertas()) {
        if (bd->nivelBase >= n)
            continue;
        if (n == bd->nivelExterior)
            exteriores.append(bd);
        else if (!sqlite3_get_autocommit(bd->Handle()))
            EjecutaDirecto(bd->Handle(), QStringLiteral("RELEASE ") + NombreNivel(n));
    }
    ConfirmaExteriores(exteriores);
    CierraNivel(n);
}

void Rollback()
{
    const int n = NivelWorkspace();
    if (n <= 0)
        throw SinTransaccion();
    // Every database is rolled back even when one of them fails; the first failure is raised.
    std::optional<ErrorEjecucion> primero;
    for (BaseDatosSQLite* bd : Abiertas()) {
        if (bd->nivelBase >= n)
            continue;
        try {
            DeshaceNivel(bd, n);
        } catch (const ErrorEjecucion& e) {
            if (!primero)
                primero = e;
        }
    }
    CierraNivel(n);
    if (primero)
        throw *primero;
}

int Nivel() { return NivelWorkspace(); }

} // namespace Workspace

bool CompruebaIntegridad(sqlite3* db, bool completa)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, completa ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)", -1, &st, nullptr) != SQLITE_OK)
        return false;
    const int rc = sqlite3_step(st);
    const bool ok = rc == SQLITE_ROW
                    && QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == QLatin1String("ok");
    sqlite3_finalize(st);
    return ok;
}

// ---------------------------------------------------------------------------------------
// BaseDatosSQLite: life and statements

namespace Interno {

BaseDatosSQLite::BaseDatosSQLite(sqlite3* db, const QString& ruta, bool exclusiva, int fdBloqueo)
    : db_(db), ruta_(ruta), exclusiva_(exclusiva), fdBloqueo_(fdBloqueo), enlace_(std::make_shared<Enlace>())
{
    enlace_->bd = this;
    const QFileInfo fi(ruta);
    rutaCanonica_ = fi.canonicalFilePath().isEmpty() ? fi.absoluteFilePath() : fi.canonicalFilePath();
    nivelBase = NivelWorkspace();
    Abiertas().append(this);
}

BaseDatosSQLite::~BaseDatosSQLite()
{
    Close();
}

void BaseDatosSQLite::Close()
{
    if (!db_)
        return;
    enlace_->bd = nullptr;
    for (LectorAbierto* l : std::exchange(enlace_->lectores, {}))
        l->SueltaSentencia();
    Abiertas().removeAll(this);
    VaciaPreparadas();
    // Open workspace levels are undone here, never committed.
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    stVersion_ = Sentencia();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    SueltaBloqueo(fdBloqueo_);
    fdBloqueo_ = -1;
    cache_.clear();
}

void BaseDatosSQLite::CompruebaAbierta() const
{
    if (!db_)
        throw ErrorEjecucion(3420, QStringLiteral("El objeto no es válido o ya no está definido: la base de datos está cerrada"));
}

TraductorJet::Traduccion BaseDatosSQLite::Traduce(const QString& sqlJet, const QString& tipos)
{
    // The kinds of the values are part of the key: a text and a number in the same place
    // translate differently.
    const QString clave = tipos.isEmpty() ? sqlJet : sqlJet + QChar(0) + tipos;
    if (const TraductorJet::Traduccion* t = traducciones_.Busca(clave))
        return *t;
    TraductorJet::Traduccion t = TraductorJet::Traduce(sqlJet, esquema_, tipos);
    if (t.clase == TraductorJet::Clase::Consulta || t.clase == TraductorJet::Clase::Accion)
        traducciones_.Guarda(clave, t);
    return t;
}

Sentencia& BaseDatosSQLite::Preparada(const QString& sql)
{
    if (std::unique_ptr<Sentencia>* st = preparadas_.Busca(sql))
        return **st;
    // Keeping another one may drop the one remembered as the last action's.
    ultimaAccion_ = UltimaAccion();
    return *preparadas_.Guarda(sql, std::make_unique<Sentencia>(db_, sql));
}

std::unique_ptr<Sentencia> BaseDatosSQLite::TomaPreparada(const QString& sql, quint64* generacion)
{
    *generacion = generacion_;
    if (std::optional<std::unique_ptr<Sentencia>> st = preparadas_.Extrae(sql))
        return std::move(*st);
    return std::make_unique<Sentencia>(db_, sql);
}

void BaseDatosSQLite::DevuelvePreparada(const QString& sql, std::unique_ptr<Sentencia> st, quint64 generacion)
{
    if (!st || !db_ || generacion != generacion_)
        return;
    sqlite3_reset(st->get());
    if (preparadas_.Busca(sql))
        return;
    ultimaAccion_ = UltimaAccion();   // keeping another one may drop the last action's
    preparadas_.Guarda(sql, std::move(st));
}

int BaseDatosSQLite::EjecutaAccion(const QString& sql, bool cambiaFilas, const QList<TraductorJet::ValorEnlazado>& valores)
{
    // Actions are kept prepared; other statements (an index being made) are not run again.
    Sentencia propia;
    Sentencia& st = cambiaFilas ? Preparada(sql) : (propia = Sentencia(db_, sql));
    return EjecutaSentencia(st, cambiaFilas, valores);
}

int BaseDatosSQLite::EjecutaSentencia(Sentencia& st, bool cambiaFilas, const QList<TraductorJet::ValorEnlazado>& valores)
{
    // Paso resets the statement at its end and on failure; anything else leaves it here.
    struct Reinicio {
        sqlite3_stmt* s;
        ~Reinicio() { sqlite3_reset(s); }
    } reinicio{st.get()};
    EnlazaValores(st.get(), valores);
    while (st.Paso()) {
    }
    // sqlite3_changes keeps the count of the last INSERT, UPDATE or DELETE: any other statement
    // changed no rows.
    return cambiaFilas ? sqlite3_changes(db_) : 0;
}

TraductorJet::Forma BaseDatosSQLite::FormaDe(const QString& sqlJet, const QList<Variante>& parametros)
{
    using TraductorJet::ValorEnlazado;
    QList<ValorEnlazado> valores;
    valores.reserve(parametros.size());
    for (int i = 0; i < parametros.size(); ++i) {
        const Variante& p = parametros[i];
        ValorEnlazado v;
        switch (p.tipo()) {
        case Variante::Tipo::Null:
            v.clase = ValorEnlazado::Nulo;
            break;
        case Variante::Tipo::Texto:
            v.clase = ValorEnlazado::Texto;
            v.texto = p.texto();
            break;
        case Variante::Tipo::Booleano:
        case Variante::Tipo::Entero:
        case Variante::Tipo::Largo:
            v.clase = ValorEnlazado::Entero;
            v.entero = p.aLargo();
            break;
        case Variante::Tipo::Doble: {
            const double d = p.aDoble();
            if (!std::isfinite(d))
                throw ErrorEjecucion(Num::Desbordamiento,
                                     QStringLiteral("Desbordamiento del campo numérico: el valor %1 no es un número finito").arg(i + 1));
            // A whole number is the integer SQLite would read from its text (a text column
            // keeps "3", not "3.0"); others go as they are, every digit kept.
            if (d == std::trunc(d) && std::fabs(d) < 1e15) {
                v.clase = ValorEnlazado::Entero;
                v.entero = qint64(d);
            } else {
                v.clase = ValorEnlazado::Real;
                v.real = d;
            }
            break;
        }
        case Variante::Tipo::Empty:
            throw ErrorEjecucion(Num::Generico,
                                 QStringLiteral("Error en la sentencia SQL: el parámetro %1 no tiene valor").arg(i + 1));
        }
        valores.append(std::move(v));
    }
    TraductorJet::Forma f;
    if ((!ultimoSinLiterales_.isNull() && sqlJet == ultimoSinLiterales_) || sinLiterales_.Busca(sqlJet)) {
        ultimoSinLiterales_ = sqlJet;
        f.texto = sqlJet;
        f.tipos.reserve(valores.size());
        for (const ValorEnlazado& v : valores)
            f.tipos.append(QLatin1Char(v.Tipo()));
        f.valores = std::move(valores);
        return f;
    }
    if (!TraductorJet::Levanta(sqlJet, valores, &f))
        sinLiterales_.Guarda(sqlJet, 1);
    return f;
}

int BaseDatosSQLite::Execute(const QString& sqlJet) { return Execute(sqlJet, {}); }

int BaseDatosSQLite::Execute(const QString& sqlJet, const QList<Variante>& parametros)
{
    CompruebaAbierta();
    ValidaCache();
    const TraductorJet::Forma f = FormaDe(sqlJet, parametros);
    if (ultimaAccion_.st && f.texto == ultimaAccion_.forma && f.tipos == ultimaAccion_.tipos)
        return EjecutaSentencia(*ultimaAccion_.st, true, f.valores);
    const TraductorJet::Traduccion t = Traduce(f.texto, f.tipos);
    if (t.clase != TraductorJet::Clase::Consulta && t.clase != TraductorJet::Clase::Accion && !f.valores.isEmpty())
        throw ErrorEjecucion(Num::Generico, QStringLiteral("Error en la sentencia SQL: una definición de datos no admite parámetros"));
    switch (t.clase) {
    case TraductorJet::Clase::Consulta:
        throw ErrorEjecucion(Num::ConsultaSeleccion, QStringLiteral("No se puede ejecutar una consulta de selección"));
    case TraductorJet::Clase::Accion: {
        // The translator writes every action as INSERT, UPDATE or DELETE.
        Sentencia& st = Preparada(t.sql);
        ultimaAccion_ = UltimaAccion{f.texto, f.tipos, &st};
        return EjecutaSentencia(st, true, f.valores);
    }
    case TraductorJet::Clase::CrearIndice:
        EjecutaAccion(t.sql, false);
        InvalidaCache();
        return 0;
    case TraductorJet::Clase::CrearTabla: {
        DefTabla def;
        def.nombre = t.tabla;
        def.clavePrimaria = t.clavePrimaria;
        def.nombreClave = t.nombreRestriccion;
        for (const TraductorJet::Columna& c : t.columnas) {
            def.campos.append(DefDeColumna(c));
        }
        AppendTableDef(def);
        return 0;
    }
    case TraductorJet::Clase::AgregarColumna:
        for (const TraductorJet::Columna& c : t.columnas) {
            AppendField(t.tabla, DefDeColumna(c));
        }
        return 0;
    case TraductorJet::Clase::EliminarColumna:
        DeleteField(t.tabla, t.columna);
        return 0;
    case TraductorJet::Clase::EliminarTabla:
        DeleteTableDef(t.tabla);
        return 0;
    }
    return 0;
}

std::unique_ptr<Recordset> BaseDatosSQLite::OpenRecordset(const QString& sqlJet) { return OpenRecordset(sqlJet, {}); }

std::unique_ptr<Recordset> BaseDatosSQLite::OpenRecordset(const QString& sqlJet, const QList<Variante>& parametros)
{
    return OpenRecordset(sqlJet, parametros, dbOpenSnapshot);
}

std::unique_ptr<Recordset> BaseDatosSQLite::OpenRecordset(const QString& sqlJet, const QList<Variante>& parametros,
                                                          TipoRecordset tipo)
{
    CompruebaAbierta();
    const LecturaValidada lectura = ValidaCacheParaLeer();
    const TraductorJet::Forma f = FormaDe(sqlJet, parametros);
    const TraductorJet::Traduccion t = Traduce(f.texto, f.tipos);
    if (t.clase != TraductorJet::Clase::Consulta)
        throw ErrorEjecucion(Num::OperacionNoValida,
                             QStringLiteral("Operación no válida: la sentencia no devuelve filas"));
    if (tipo == dbOpenForwardOnly)
        return CreaRecordsetAvance(this, enlace_, t.sql, f.valores);
    return CreaRecordset(this, enlace_, t.sql, f.valores);
}

QStringList BaseDatosSQLite::EsquemaBD::Columnas(const QString& tabla) const
{
    const InfoTabla* info = bd_->Info(tabla);
    return info ? info->columnas : QStringList();
}

QString BaseDatosSQLite::EsquemaBD::ListaInsercion(const QString& tabla) const
{
    InfoTabla* info = bd_->Info(tabla);
    if (!info)
        return QString();
    if (info->listaInsercion.isEmpty())
        info->listaInsercion = TraductorJet::ListaInsercion(info->columnas);
    return info->listaInsercion;
}

bool BaseDatosSQLite::EsquemaBD::ColumnaDeTexto(const QString& tabla, const QString& columna) const
{
    const InfoTabla* info = bd_->Info(tabla);
    if (!info)
        return false;
    const int tipo = info->tipos.value(columna.toLower(), -1);
    return tipo == dbText || tipo == dbMemo || tipo == dbChar;
}

} // namespace Interno

} // namespace Motor
