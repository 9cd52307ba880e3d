#include "data/CopiasSeguridad.h"

#include "data/ErroresBD.h"
#include "data/FichIni.h"
#include "data/clsConexion.h"
#include "data/motor/Sentencia.h"   // sqlite3.h with the codec

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace CopiasSeguridad {

namespace {

// How long a copy or a restore waits for another machine's save to end.
constexpr int EsperaMs = 10000;

const QString FORMATO = QStringLiteral("yyyyMMdd-HHmmss");

QRegularExpression patronCopias(const QString& sRutaBD)
{
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(QFileInfo(sRutaBD).completeBaseName())
                              + QStringLiteral("-(\\d{8}-\\d{6})(?:-(\\d+))?\\.db$"));
}

// A copy's place in time: its stamp, then its number within the same second.
struct Clave {
    QString sello;
    int n = 0;
};

// The reason a user reads for a failed SQLite call.
QString motivo(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("el disco está lleno");
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return QStringLiteral("no se puede escribir en la carpeta de las copias");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("la base de datos está ocupada por otro equipo");
    case SQLITE_NOTADB:
        return QStringLiteral("la base de datos no se puede leer con su contraseña");
    case SQLITE_CORRUPT:
        return QStringLiteral("la base de datos está dañada");
    default:
        return QStringLiteral("error de disco o de red");
    }
}

// An SQLite connection on a file with its key and the wait for busy files; nullptr with *rc.
sqlite3* abre(const QString& ruta, const QString& clave, int flags, int* rc)
{
    sqlite3* db = nullptr;
    *rc = sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, flags, nullptr);
    if (*rc == SQLITE_OK && !clave.isEmpty()) {
        const QByteArray k = clave.toUtf8();
        *rc = sqlite3_key(db, k.constData(), int(k.size()));
    }
    if (*rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, EsperaMs);
    return db;
}

// Copies every page of origen into destino; a busy file is waited for. SQLITE_OK or the error.
int copiaPaginas(sqlite3* destino, sqlite3* origen)
{
    sqlite3_backup* b = sqlite3_backup_init(destino, "main", origen, "main");
    if (!b)
        return sqlite3_errcode(destino);
    QElapsedTimer reloj;
    reloj.start();
    int rc;
    for (;;) {
        rc = sqlite3_backup_step(b, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && reloj.elapsed() < EsperaMs) {
            QThread::msleep(20);
            continue;
        }
        break;
    }
    const int fin = sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE)
        rc = fin;
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Reads the whole schema under a read transaction: the shared lock it takes keeps any other
// machine from committing until the transaction ends, so that the pages copied meanwhile are
// of one moment.
int iniciaLectura(sqlite3* db)
{
    int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

void fijaError(QString* sError, const QString& s)
{
    if (sError)
        *sError = s;
}

void podaCopias(const QString& sRutaBD)
{
    const QStringList l = Lista(sRutaBD);
    for (int i = MAX_COPIAS; i < l.size(); ++i)
        QFile::remove(l[i]);
}

QString clave()
{
    return FichIni::LeeValorIni(NombreConexionAplicacion(), QStringLiteral("PWD"));
}

QString rutaAplicacion()
{
    if (gConexion && gConexion->ConexDB())
        return gConexion->ConexDB()->Ruta();
    return FichIni::LeeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB"));
}

QString copiaAvisando(const QString& ruta)
{
    QString error;
    const QString copia = Copia(ruta, clave(), &error);
    if (copia.isEmpty())
        ErroresBD::MuestraUnaVez(QStringLiteral("No se ha podido hacer la copia de seguridad de la base de datos: ") + error
                                 + QStringLiteral(".\r\nLos datos no han cambiado; conviene liberar espacio o revisar la carpeta ")
                                 + QDir::toNativeSeparators(Carpeta(ruta)) + QStringLiteral("."));
    return copia;
}

} // namespace

QString Carpeta(const QString& sRutaBD) { return QFileInfo(sRutaBD).absoluteDir().filePath(QStringLiteral("copias")); }

QStringList Lista(const QString& sRutaBD)
{
    const QRegularExpression re = patronCopias(sRutaBD);
    QList<std::pair<Clave, QString>> copias;
    const QDir dir(Carpeta(sRutaBD));
    for (const QString& f : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = re.match(f);
        if (m.hasMatch())
            copias.append({Clave{m.captured(1), m.captured(2).toInt()}, dir.filePath(f)});
    }
    std::sort(copias.begin(), copias.end(), [](const auto& a, const auto& b) {
        return a.first.sello != b.first.sello ? a.first.sello > b.first.sello : a.first.n > b.first.n;
    });
    QStringList r;
    for (const auto& c : copias)
        r.append(c.second);
    return r;
}

QString MasReciente(const QString& sRutaBD)
{
    const QStringList l = Lista(sRutaBD);
    return l.isEmpty() ? QString() : l.first();
}

QDateTime MomentoDe(const QString& sRutaCopia)
{
    static const QRegularExpression re(QStringLiteral("-(\\d{8}-\\d{6})(?:-\\d+)?\\.db$"));
    const QRegularExpressionMatch m = re.match(QFileInfo(sRutaCopia).fileName());
    return m.hasMatch() ? QDateTime::fromString(m.captured(1), FORMATO) : QDateTime();
}

QString Copia(const QString& sRutaBD, const QString& sClave, QString* sError)
{
    if (!QFileInfo::exists(sRutaBD)) {
        fijaError(sError, QStringLiteral("la base de datos no existe"));
        return QString();
    }
    const QString carpeta = Carpeta(sRutaBD);
    if (!QDir().mkpath(carpeta)) {
        fijaError(sError, motivo(SQLITE_CANTOPEN));
        return QString();
    }
    const QString base = QFileInfo(sRutaBD).completeBaseName() + QLatin1Char('-')
                         + QDateTime::currentDateTime().toString(FORMATO);
    QString destino = QDir(carpeta).filePath(base + QStringLiteral(".db"));
    for (int n = 2; QFileInfo::exists(destino); ++n)
        destino = QDir(carpeta).filePath(base + QStringLiteral("-%1.db").arg(n));
    // Written under a temporary name and renamed when whole: a copy by its name is complete.
    const QString temporal = destino + QStringLiteral(".tmp");
    QFile::remove(temporal);

    int rc = SQLITE_OK;
    sqlite3* origen = abre(sRutaBD, sClave, SQLITE_OPEN_READWRITE, &rc);
    if (!origen) {
        fijaError(sError, motivo(rc));
        return QString();
    }
    sqlite3* copia = nullptr;
    rc = iniciaLectura(origen);
    if (rc == SQLITE_OK) {
        copia = abre(temporal, sClave, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &rc);
        if (copia)
            rc = copiaPaginas(copia, origen);
        sqlite3_exec(origen, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(origen);
    // The copy must read back sound with the password before it counts.
    if (rc == SQLITE_OK && !Motor::CompruebaIntegridad(copia))
        rc = SQLITE_CORRUPT;
    if (copia && sqlite3_close(copia) != SQLITE_OK && rc == SQLITE_OK)
        rc = SQLITE_IOERR;
    if (rc != SQLITE_OK || !QFile::rename(temporal, destino)) {
        QFile::remove(temporal);
        QFile::remove(temporal + QStringLiteral("-journal"));
        fijaError(sError, motivo(rc == SQLITE_OK ? SQLITE_IOERR : rc));
        return QString();
    }
    podaCopias(sRutaBD);
    return destino;
}

bool Restaura(const QString& sRutaCopia, const QString& sRutaBD, const QString& sClave, QString* sError)
{
    int rc = SQLITE_OK;
    sqlite3* origen = abre(sRutaCopia, sClave, SQLITE_OPEN_READONLY, &rc);
    if (!origen) {
        fijaError(sError, QStringLiteral("no se puede leer la copia"));
        return false;
    }
    if (!Motor::CompruebaIntegridad(origen)) {
        sqlite3_close_v2(origen);
        fijaError(sError, QStringLiteral("la copia no se puede leer con la contraseña de la base de datos o está dañada"));
        return false;
    }
    sqlite3* destino = abre(sRutaBD, sClave, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &rc);
    // A sound file is written through the backup API, under its locks, so that every connection
    // to it reads the restored content next.
    if (destino && Motor::CompruebaIntegridad(destino)) {
        rc = copiaPaginas(destino, origen);
        sqlite3_close_v2(destino);
        sqlite3_close_v2(origen);
        if (rc != SQLITE_OK)
            fijaError(sError, motivo(rc));
        return rc == SQLITE_OK;
    }
    sqlite3_close_v2(destino);
    sqlite3_close_v2(origen);
    // A damaged file (or one the key cannot read) gives the backup nothing sound to write into:
    // it is replaced whole, written beside it first and renamed over it.
    const QString temporal = sRutaBD + QStringLiteral(".restaurando");
    QFile::remove(temporal);
    if (!QFile::copy(sRutaCopia, temporal)) {
        fijaError(sError, motivo(SQLITE_IOERR));
        return false;
    }
    QFile::remove(sRutaBD + QStringLiteral("-journal"));
    if (::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(sRutaBD).constData()) != 0) {
        QFile::remove(temporal);
        fijaError(sError, motivo(SQLITE_IOERR));
        return false;
    }
    return true;
}

QString CopiaSeguridad() { return copiaAvisando(rutaAplicacion()); }

QString CopiaDiaria()
{
    const QString ruta = rutaAplicacion();
    const QString ultima = MasReciente(ruta);
    if (!ultima.isEmpty() && MomentoDe(ultima).date() == QDate::currentDate())
        return QString();
    return copiaAvisando(ruta);
}

} // namespace CopiasSeguridad
