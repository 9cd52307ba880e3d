#include "clsConexion.h"
#include "ErroresBD.h"
#include "motor/Sentencia.h"

#include "AccesoBD.h"
#include "FichIni.h"
#include "clsQuery.h"

#include "util/Cursor.h"
#include "util/Errores.h"
#include "util/Rutas.h"

#include <QFile>
#include <QThread>

#include <cstdlib>
#include <exception>
#include <future>
#include <system_error>

std::unique_ptr<clsConexion> gConexion;

Diccionario<clsConexion*>& colConexiones()
{
    // Never destroyed: a connection still open when the process ends unregisters itself
    // from its destructor, after the function-local statics are gone.
    static auto* col = new Diccionario<clsConexion*>();
    return *col;
}

namespace {

ErrorEjecucion sinBaseDatos()
{
    return ErrorEjecucion(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
}

bool esTipoTexto(int tipo) { return tipo == Motor::dbText || tipo == Motor::dbMemo || tipo == Motor::dbChar; }

// Runs a statement of this connection's schema changes through the statement layer. A
// condition of the machine met outside a protected zone goes on as the engine's error, with
// SQLite's code, for the caller to tell: the change stops there.
void ejecuta(const QString& nombreConexion, const QString& sql)
{
    clsQuery q;
    q.NomConexDatos = nombreConexion;
    q.SQL = sql;
    if (q.Ejecutar() != 0)
        throw q.Fallo()->error();
    q.Cerrar();
}

const Motor::DefCampo* buscaCampo(const Motor::DefTabla& t, const QString& nombre)
{
    for (const Motor::DefCampo& c : t.campos)
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Closes, without committing, every connection still open when the process ends. The
// encryption library registers its own clean-up when the first database is keyed; a handler
// registered after that runs before it, while the library can still close a file. Left to
// the destructors of the globals, a connection open at exit (a start-up cancelled at the
// presentation window) would be closed after that clean-up and bring the process down.
void cierraAlSalir()
{
    for (int i = colConexiones().tamano() - 1; i >= 0; --i) {
        clsConexion* c = colConexiones().item(i);
        try {
            if (c && c->Abierta())
                c->Cerrar();
        } catch (...) {
        }
    }
}

void registraCierreAlSalir()
{
    static const bool registrado = [] { return std::atexit(cierraAlSalir) == 0; }();
    (void)registrado;
}

// The engine's part of an open: the file locked in its mode and keyed, its first page read, and
// SQLite's quick check run over its pages. It touches nothing but the handle it makes, so it
// may run on any thread; the handle is then used by one thread at a time (the engine opens it
// without SQLite's own mutexes). Nothing for a mode that opens nothing.
std::unique_ptr<Motor::BaseDatos> abreFichero(const QString& ruta, int eModoApertBD, const QString& clave)
{
    if (eModoApertBD != APERT_EXCLUSIVA && eModoApertBD != APERT_COMPARTIDA)
        return nullptr;
#if defined(__x86_64__)
    // A new thread starts with the vector registers of the thread that made it. When their
    // upper halves are still marked in use, every legacy SSE instruction of the key derivation
    // (the crypto library's SHA-1) pays a state-transition penalty: measured, the derivation on
    // the opening thread took 1.7-1.8 times as long as the same derivation clean. Cleared first.
    if (__builtin_cpu_supports("avx"))
        __asm__ volatile("vzeroupper");
#endif
    std::unique_ptr<Motor::BaseDatos> db = Motor::BaseDatos::Abrir(ruta, eModoApertBD == APERT_EXCLUSIVA, clave);
    // The key has read the first page; a damaged page elsewhere is found here, before any
    // window reads or writes over it.
    if (!Motor::CompruebaIntegridad(db->Handle()))
        throw ErrorEjecucion(Motor::Interno::Num::BaseDatosDanada,
                             QStringLiteral("No se puede abrir el fichero: la base de datos está dañada"));
    return db;
}

} // namespace

// An open begun by IniciaApertura: what it was begun with and the handle to come.
struct clsConexion::AperturaPendiente {
    QString ruta;
    QString clave;
    int modo = -1;
    std::future<std::unique_ptr<Motor::BaseDatos>> bd;

    // The handle, once the open has ended (its failure thrown here, as the engine threw it).
    std::unique_ptr<Motor::BaseDatos> Espera() { return bd.get(); }
    // Waits for the open and closes what it opened.
    ~AperturaPendiente()
    {
        if (!bd.valid())
            return;
        try {
            std::unique_ptr<Motor::BaseDatos> db = bd.get();
            if (db)
                db->Close();
        } catch (...) {
        }
    }
};

clsConexion::clsConexion(const QString& nombre) : nombre_(nombre) {}

clsConexion::~clsConexion()
{
    try {
        if (abierta_ || db_ || pendiente_)
            Cerrar();
    } catch (...) {
    }
    // Never leave a dangling entry behind.
    clsConexion** reg = colConexiones().busca(nombre_);
    if (reg && *reg == this)
        colConexiones().quita(nombre_);
}

void clsConexion::Abrir(int eModoApertBD)
{
    abre(eModoApertBD, false);
}

bool clsConexion::IntentaAbrir(int eModoApertBD)
{
    return abre(eModoApertBD, true);
}

std::optional<ErroresBD::Condicion> clsConexion::AbreOCondicion(int eModoApertBD)
{
    std::optional<ErroresBD::Condicion> condicion;
    abre(eModoApertBD, true, &condicion);
    return condicion;
}

void clsConexion::IniciaApertura(int eModoApertBD)
{
    // Qt takes the first thread that asks for its thread data as the main one: this one asks
    // before any other can, even when no application exists yet.
    (void)QThread::currentThread();
    auto p = std::make_unique<AperturaPendiente>();
    p->modo = eModoApertBD;
    // The settings as the open will read them; whatever is missing or wrong is left for
    // TerminaApertura to tell, in its place, and no thread is started.
    if (QFile::exists(Rutas::FicheroIni())) {
        p->ruta = FichIni::LeeValor(Rutas::FicheroIni(), nombre_, QStringLiteral("MDB")).left(249);
        p->clave = FichIni::LeeValor(Rutas::FicheroIni(), nombre_, QStringLiteral("PWD")).left(249);
    }
    // An open already running for the same file, password and mode goes on (begun again, the
    // key would be derived twice); one begun with other settings is dropped.
    if (pendiente_ && pendiente_->bd.valid() && pendiente_->ruta == p->ruta && pendiente_->clave == p->clave
        && pendiente_->modo == p->modo) {
        Cursor::Espera();
        return;
    }
    descartaPendiente();
    if (!p->ruta.trimmed().isEmpty() && !p->clave.trimmed().isEmpty() && QFile::exists(p->ruta)
        && (eModoApertBD == APERT_EXCLUSIVA || eModoApertBD == APERT_COMPARTIDA)) {
        Cursor::Espera();
        try {
            p->bd = std::async(std::launch::async, abreFichero, p->ruta, p->modo, p->clave);
        } catch (const std::system_error&) {
            // No thread to be had: the file is opened when the open is waited for.
        }
    }
    pendiente_ = std::move(p);
}

std::optional<ErroresBD::Condicion> clsConexion::TerminaApertura()
{
    std::optional<ErroresBD::Condicion> condicion;
    if (!pendiente_)
        return condicion;
    const std::unique_ptr<AperturaPendiente> p = std::move(pendiente_);
    abre(p->modo, true, &condicion, p.get());
    return condicion;
}

void clsConexion::descartaPendiente()
{
    if (!pendiente_)
        return;
    pendiente_.reset();   // waits for the open and closes it
    Cursor::Normal();
}

bool clsConexion::abre(int eModoApertBD, bool bAvisar, std::optional<ErroresBD::Condicion>* pCondicion,
                       AperturaPendiente* pPendiente)
{
    // The condition met, told to the user or handed back to the caller.
    auto avisa = [&](ErroresBD::Condicion c, const QString& sRuta) {
        if (pCondicion)
            *pCondicion = c;
        else
            ErroresBD::Informa(c, sRuta);
    };
    // An open begun on another thread is waited for first: no report below may end the process
    // while that thread still works.
    std::unique_ptr<Motor::BaseDatos> dbPendiente;
    std::exception_ptr falloPendiente;
    const bool hayPendiente = pPendiente && pPendiente->bd.valid();
    if (hayPendiente) {
        try {
            dbPendiente = pPendiente->Espera();
        } catch (...) {
            falloPendiente = std::current_exception();
        }
    }
    QString ruta;
    try {
        Cursor::Espera();
        ruta = FichIni::LeeValorIni(nombre_, QStringLiteral("MDB"));
        if (ruta.trimmed().isEmpty())
            Errores::InformaError({QStringLiteral("INI - no encuentra MDB")});
        if (!QFile::exists(ruta)) {
            if (bAvisar) {
                Cursor::Normal();
                avisa(ErroresBD::Condicion::NoExiste, ruta);
                return false;
            }
            Errores::InformaError({QStringLiteral("No existe el fichero ") + ruta});
        }

        if (eModoApertBD == APERT_EXCLUSIVA || eModoApertBD == APERT_COMPARTIDA) {
            // The database password is a setting of the connection, never part of the program.
            const QString clave = FichIni::LeeValorIni(nombre_, QStringLiteral("PWD"));
            if (clave.trimmed().isEmpty())
                Errores::InformaError({QStringLiteral("INI - no encuentra PWD")});
            // The open begun on another thread for this file and password gives its handle or
            // its failure; otherwise (the settings changed meanwhile) it is dropped and the file
            // opened now.
            if (hayPendiente && pPendiente->ruta == ruta && pPendiente->clave == clave && pPendiente->modo == eModoApertBD) {
                if (falloPendiente)
                    std::rethrow_exception(falloPendiente);
                db_ = std::move(dbPendiente);
            } else {
                if (dbPendiente) {
                    dbPendiente->Close();
                    dbPendiente.reset();
                }
                db_ = abreFichero(ruta, eModoApertBD, clave);
            }
        }

        const QString audit = FichIni::LeeValorIni(nombre_, QStringLiteral("Audit"));
        if (audit.trimmed().isEmpty())
            Errores::InformaError({QStringLiteral("INI - no encuentra AUDIT")});
        registrarAudit_ = (audit == QLatin1String("1"));

        colConexiones().agrega(nombre_, this);
        registraCierreAlSalir();
        Cursor::Normal();
        abierta_ = true;
    } catch (const Errores::FinProceso&) {
        throw;
    } catch (const ErrorEjecucion& e) {
        if (bAvisar) {
            if (const auto c = ErroresBD::CondicionDe(e)) {
                // Nothing stays half open: the caller keeps what it had.
                if (db_) {
                    db_->Close();
                    db_.reset();
                }
                Cursor::Normal();
                avisa(*c, ruta);
                return false;
            }
        }
        Errores::InformaError({QStringLiteral("CONEX - genérico")}, e);
    } catch (const std::exception& e) {
        Errores::InformaError({QStringLiteral("CONEX - genérico")},
                              Errores::ErrorPendiente(-1, QString::fromUtf8(e.what())));
    }
    return abierta_;
}

void clsConexion::Cerrar()
{
    descartaPendiente();
    // Every level begun here is undone, whatever happens to the others.
    for (; nivelTrans_ > 0; --nivelTrans_) {
        if (Motor::Workspace::Nivel() <= 0)
            break;
        try {
            Motor::Workspace::Rollback();
        } catch (const ErrorEjecucion&) {
        }
    }
    nivelTrans_ = 0;
    if (db_) {
        db_->Close();
        db_.reset();
    }
    clsConexion** reg = colConexiones().busca(nombre_);
    if (reg && *reg == this)
        colConexiones().quita(nombre_);
    abierta_ = false;
}

void clsConexion::BeginTrans()
{
    Motor::Workspace::BeginTrans();
    ++nivelTrans_;
}

void clsConexion::CommitTrans()
{
    Motor::Workspace::CommitTrans();
    if (nivelTrans_ > 0)
        --nivelTrans_;
}

void clsConexion::RollbackTrans()
{
    Motor::Workspace::Rollback();
    if (nivelTrans_ > 0)
        --nivelTrans_;
}

Diccionario<clsTbl> clsConexion::Tablas()
{
    if (!db_)
        throw sinBaseDatos();
    Diccionario<clsTbl> tablas;
    for (const Motor::DefTabla& t : db_->TableDefs(false)) {
        if (t.nombre.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
            continue;
        clsTbl tbl;
        tbl.Nom = t.nombre;
        for (const Motor::DefCampo& c : t.campos) {
            clsCmp cmp;
            cmp.Nom = c.nombre;
            cmp.Tam = qint16(c.tam);
            cmp.EsBoolean = c.tipo == Motor::dbBoolean;
            cmp.EsTxt = esTipoTexto(c.tipo);
            tbl.Campos.agrega(c.nombre, cmp);
        }
        tablas.agrega(t.nombre, std::move(tbl));
    }
    return tablas;
}

bool clsConexion::ExisteCmp(const QString& sNomTbl, const QString& sNomCmp)
{
    const QStringList linea{QStringLiteral("[clsConexion.ExisteCmp]")};
    try {
        if (!db_)
            throw sinBaseDatos();
        Motor::DefTabla t;
        try {
            t = db_->TableDef(sNomTbl);
        } catch (const ErrorEjecucion& e) {
            if (e.numero() != CodigosError::ElementoNoEncontrado)
                throw;
            // The missing item is this routine's own finding: reported without the engine's error.
            Errores::InformaError(linea + QStringList{QStringLiteral("No existe la tabla ") + sNomTbl});
        }
        const QString buscado = sNomCmp.toUpper();
        for (const Motor::DefCampo& c : t.campos)
            if (c.nombre.toUpper() == buscado)
                return true;
        return false;
    } catch (const Errores::FinProceso&) {
        throw;
    } catch (const ErrorEjecucion& e) {
        Errores::InformaError(linea, e);
    }
}

void clsConexion::CreaCmpNuevo(const QString& sNomTbl, const QString& sNomCmp, int eTipo, std::optional<int> iTamano)
{
    if (ExisteCmp(sNomTbl, sNomCmp))
        return;
    try {
        if (!db_)
            throw sinBaseDatos();
        Motor::DefCampo c;
        c.nombre = sNomCmp;
        c.tipo = eTipo;
        switch (eTipo) {
        case Motor::dbBoolean: c.tam = 1; break;
        case Motor::dbInteger: c.tam = 2; break;
        case Motor::dbLong: c.tam = 4; break;
        case Motor::dbDouble: c.tam = 8; break;
        case Motor::dbMemo: c.tam = 0; break;
        default: c.tam = 255; break;
        }
        if (iTamano)
            c.tam = *iTamano;
        c.requerido = false;
        c.permiteLongitudCero = (eTipo == Motor::dbText || eTipo == Motor::dbMemo);
        switch (eTipo) {
        case Motor::dbBoolean: c.valorPorOmision = QStringLiteral("False"); break;
        case Motor::dbInteger:
        case Motor::dbDouble: c.valorPorOmision = QStringLiteral("0"); break;
        case Motor::dbText:
        case Motor::dbMemo:
        case Motor::dbChar: c.valorPorOmision = QStringLiteral("\"\""); break;
        default: break;
        }
        db_->AppendField(sNomTbl, c);
    } catch (const ErrorEjecucion& e) {
        Errores::InformaError({QStringLiteral("[clsConexion.CreaCmpNuevo]")}, e);
    }
}

void clsConexion::EliminaCmp(const QString& sNomTbl, const QString& sNomCmp)
{
    try {
        if (!db_)
            throw sinBaseDatos();
        if (ExisteCmp(sNomTbl, sNomCmp))
            db_->DeleteField(sNomTbl, sNomCmp);
    } catch (const ErrorEjecucion& e) {
        Errores::InformaError({QStringLiteral("[clsConexion.EliminaCmp]")}, e);
    }
}

namespace {

// Rebuilds a column through an auxiliary one: added with the new type, given the old
// column's Required and AllowZeroLength, filled, and renamed once the old one is dropped.
void reconstruyeColumna(clsConexion& cx, const QString& tabla, const QString& campo, const QString& tipoNuevo)
{
    Motor::BaseDatos* db = cx.ConexDB();
    if (!db)
        throw sinBaseDatos();
    const QString aux = campo + QStringLiteral("_AUX");
    ejecuta(cx.Nombre(), QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" ADD COLUMN ") + aux + QLatin1Char(' ') + tipoNuevo);

    const Motor::DefTabla def = db->TableDef(tabla);
    const Motor::DefCampo* viejo = buscaCampo(def, campo);
    const Motor::DefCampo* nuevo = buscaCampo(def, aux);
    if (!viejo || !nuevo)
        throw ErrorEjecucion(CodigosError::ElementoNoEncontrado, QStringLiteral("Elemento no encontrado en esta colección."));
    Motor::DefCampo cambiado = *nuevo;
    cambiado.requerido = viejo->requerido;
    cambiado.permiteLongitudCero = viejo->permiteLongitudCero;
    db->AlterField(tabla, aux, cambiado);

    ejecuta(cx.Nombre(), QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + aux + QStringLiteral(" = ") + campo);
    ejecuta(cx.Nombre(), QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" DROP COLUMN ") + campo);
    db->RenameField(tabla, aux, campo);
}

} // namespace

void clsConexion::ConvCmpTxt2Memo(const QString& sNomTbl, const QString& sNomFld)
{
    reconstruyeColumna(*this, sNomTbl, sNomFld, QStringLiteral("MEMO"));
}

void clsConexion::CmbTamCmpTxt(const QString& sNomTbl, const QString& sNomFld, int iNuevoTam)
{
    reconstruyeColumna(*this, sNomTbl, sNomFld, QStringLiteral("Text(%1)").arg(iNuevoTam));
}

void clsConexion::ElimFilasRep(const QString& sNomTbl, const QString& sNomCmp, const Variante& vValCmp)
{
    if (!db_)
        throw sinBaseDatos();
    BeginTrans();
    try {
        // The value is written as a quoted text literal with its quotes doubled, so that a
        // value holding a quote can neither break nor change the statement.
        const QString sql = QStringLiteral("SELECT * ") + QStringLiteral("  FROM ") + sNomTbl + QStringLiteral(" WHERE ")
            + sNomCmp + QStringLiteral(" = ") + AccesoBD::LiteralSQL(Variante(vValCmp.aTexto()));
        std::unique_ptr<Motor::Recordset> rs = db_->OpenRecordset(sql);
        while (!rs->EOF_()) {
            if (rs->AbsolutePosition() > 0)
                rs->Delete();
            rs->MoveNext();
        }
        rs->Close();
        CommitTrans();
    } catch (...) {
        try {
            RollbackTrans();
        } catch (...) {
        }
        throw;
    }
}
