#pragma once
// A named connection to the application's database file, the descriptors of its tables
// and columns, and the registry of open connections that cursors and statements search by
// name.
//
// The file, its auditing flag and its password come from the connection's own section of
// the settings file (keys "MDB", "Audit", "PWD"). Every failure is reported through
// Errores::InformaError and never returns, except in IntentaAbrir (ErroresBD).

#include "data/ErroresBD.h"
#include "data/motor/Motor.h"
#include "util/Diccionario.h"
#include "util/Variante.h"

#include <QString>

#include <memory>
#include <optional>

// Open modes of clsConexion::Abrir.
enum ModoApertBD : int {
    APERT_EXCLUSIVA = 0,
    APERT_COMPARTIDA = 1,
};

// The application's own connection name.
inline QString NombreConexionAplicacion() { return QStringLiteral("ConexQUELMIRA"); }

// A column descriptor.
class clsCmp {
public:
    QString Nom;
    qint16 Tam = 0;          // declared size, as the engine gives it
    bool EsTxt = false;      // text, memo or fixed text
    bool EsBoolean = false;
};

// A table descriptor with its columns in table order, keyed by column name.
class clsTbl {
public:
    QString Nom;
    Diccionario<clsCmp> Campos;
};

class clsConexion {
public:
    explicit clsConexion(const QString& nombre = QString());
    // A connection still open is closed (rolling back its open transactions).
    ~clsConexion();
    clsConexion(const clsConexion&) = delete;
    clsConexion& operator=(const clsConexion&) = delete;

    const QString& Nombre() const { return nombre_; }
    void setNombre(const QString& nombre) { nombre_ = nombre; }
    // The open database, or nullptr.
    Motor::BaseDatos* ConexDB() const { return db_.get(); }
    void setConexDB(std::unique_ptr<Motor::BaseDatos> db) { db_ = std::move(db); }
    bool RegistrarAudit() const { return registrarAudit_; }
    void setRegistrarAudit(bool b) { registrarAudit_ = b; }
    bool Abierta() const { return abierta_; }
    // Transactions begun through this object and still open.
    qint16 NivelTrans() const { return nivelTrans_; }

    // Opens the file named by the settings key "MDB" of the section Nombre() and registers
    // the connection in colConexiones(). eModoApertBD: APERT_EXCLUSIVA or APERT_COMPARTIDA;
    // any other value opens nothing.
    void Abrir(int eModoApertBD);
    // Abrir for an open the user asked for (another database file): a file missing, in use or
    // locked by another machine, read-only, or not a database of the program is told to the
    // user in Spanish and answered false, the connection left closed; the settings failures
    // stay fatal as in Abrir.
    bool IntentaAbrir(int eModoApertBD);
    // IntentaAbrir that tells nobody: the condition met (the connection left closed), or
    // nothing when the connection is open. The start-up offers its choices on it.
    std::optional<ErroresBD::Condicion> AbreOCondicion(int eModoApertBD);
    // AbreOCondicion in two halves, so that the slow part of an open (the key derived from the
    // password, the first page read, the pages checked) runs on a thread of its own while the
    // caller does work that needs no database. IniciaApertura starts it and tells nothing;
    // TerminaApertura waits for it and ends as AbreOCondicion ends, with the same reports in the
    // same order. Between the two calls the connection is neither open nor registered, and no
    // database may be opened, closed or given a transaction (the engine's list of open files
    // is not shared between threads). Cerrar and the destructor wait for an open begun and
    // drop it. IniciaApertura again, while an open runs for the file, password and mode that
    // the settings still name, lets it go on; one begun with other settings is dropped and the
    // file opened anew. It may be called before the application object exists (the start-up
    // keys the file from its first moment).
    void IniciaApertura(int eModoApertBD);
    std::optional<ErroresBD::Condicion> TerminaApertura();
    bool AperturaEnCurso() const { return pendiente_ != nullptr; }
    // Rolls back every transaction still open through this object, closes the file and
    // unregisters the connection. Never commits. Harmless on a closed connection.
    void Cerrar();

    // Transactions of the default workspace: they nest and span every open database.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    // Every user table (names beginning "MSys" left out) with its columns, in engine order.
    Diccionario<clsTbl> Tablas();
    bool ExisteCmp(const QString& sNomTbl, const QString& sNomCmp);
    // Adds a column unless it exists; eTipo is a Motor::TipoCampo code.
    void CreaCmpNuevo(const QString& sNomTbl, const QString& sNomCmp, int eTipo,
                      std::optional<int> iTamano = std::nullopt);
    void EliminaCmp(const QString& sNomTbl, const QString& sNomCmp);
    // Rebuild a text column as memo, or with a new width, keeping its data and name.
    // Failures are passed on to the caller as ErrorEjecucion.
    void ConvCmpTxt2Memo(const QString& sNomTbl, const QString& sNomFld);
    void CmbTamCmpTxt(const QString& sNomTbl, const QString& sNomFld, int iNuevoTam);
    // Keeps the first of the rows whose column has the value and deletes the others, in its
    // own transaction; a failure rolls it back and is passed on as ErrorEjecucion.
    void ElimFilasRep(const QString& sNomTbl, const QString& sNomCmp, const Variante& vValCmp);

private:
    struct AperturaPendiente;
    bool abre(int eModoApertBD, bool bAvisar, std::optional<ErroresBD::Condicion>* pCondicion = nullptr,
              AperturaPendiente* pPendiente = nullptr);
    void descartaPendiente();

    QString nombre_;
    std::unique_ptr<Motor::BaseDatos> db_;
    bool registrarAudit_ = false;
    bool abierta_ = false;
    qint16 nivelTrans_ = 0;
    std::unique_ptr<AperturaPendiente> pendiente_;
};

// The open connections by name (names compared without regard to case).
Diccionario<clsConexion*>& colConexiones();

// The application's one connection, named "ConexQUELMIRA" by the start-up.
extern std::unique_ptr<clsConexion> gConexion;
