/*
 * Copies an open connection's database to a chosen file through SQLite's online backup. Copia
 * checks the destination folder, builds the copy in a hidden temporary file beside it named with
 * the process id, and encrypts it with the connection's stored password. It copies all pages in
 * one step, retried while the source is busy for up to a minute, runs integrity_check, and only
 * then renames the copy to the destination. It returns 0 on success and 1 otherwise, with a
 * Spanish reason from motivoDe in *psMotivo when one is asked for.
 */
#include "CopiaBD.h"

#include "FichIni.h"
#include "clsConexion.h"

// Defined before the header so that it declares the encryption call sqlite3_key.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

namespace CopiaBD {

namespace {

// How long the copy keeps trying while other machines hold the file busy.
constexpr int EsperaMaximaMs = 60000;

// The result of integrity_check on an open copy: "ok" or the first problem.
QString integridad(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    QString r;
    // Only the first row of integrity_check is read; if preparing or stepping fails, the
    // connection's error message is answered instead.
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else
        r = QString::fromUtf8(sqlite3_errmsg(db));
    // sqlite3_finalize accepts a null statement, so it runs on both paths.
    sqlite3_finalize(st);
    return r;
}

QString motivoDe(int rc, sqlite3* db)
{
    // Extended result codes are reduced to their primary code by the low byte, so
    // SQLITE_IOERR_WRITE, for one, is reported as a disk error.
    switch (rc & 0xff) {
    case SQLITE_FULL: return QStringLiteral("el disco está lleno");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("la base de datos ha estado ocupada por otro equipo demasiado tiempo");
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM: return QStringLiteral("no se puede escribir en la carpeta de destino");
    case SQLITE_IOERR: return QStringLiteral("error de lectura o escritura en el disco");
    // Other codes take the connection's message, or SQLite's generic text for rc when there is no
    // handle.
    default: return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    }
}

} // namespace

int Copia(clsConexion& conexion, const QString& sDestino, QString* psMotivo)
{
    auto falla = [&](const QString& m) {
        if (psMotivo)
            *psMotivo = m;
        return 1;
    };
    if (!conexion.Abierta() || !conexion.ConexDB())
        return falla(QStringLiteral("la base de datos no está abierta"));
    // The source handle belongs to the connection and is never closed here.
    sqlite3* origen = conexion.ConexDB()->Handle();
    const QFileInfo destino(sDestino);
    if (destino.isDir())
        return falla(QStringLiteral("el destino es una carpeta"));
    const QDir carpeta(destino.absolutePath());
    if (!carpeta.exists())
        return falla(QStringLiteral("la carpeta ") + carpeta.absolutePath() + QStringLiteral(" no existe"));
    if (!QFileInfo(carpeta.absolutePath()).isWritable())
        return falla(QStringLiteral("no se puede escribir en la carpeta ") + carpeta.absolutePath());

    // A name of this process beside the destination; its journal goes with it.
    const QString temporal = carpeta.filePath(QStringLiteral(".") + destino.fileName()
                                              + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid()));
    auto quitaTemporal = [&] {
        QFile::remove(temporal);
        QFile::remove(temporal + QStringLiteral("-journal"));
    };
    // Leftovers of an earlier failed run, its rollback journal included, are removed first.
    quitaTemporal();

    sqlite3* copia = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(temporal).constData(), &copia, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
        const QString m = motivoDe(rc, copia);
        // sqlite3_open_v2 can hand back a handle even when it fails, so that handle is closed
        // before returning.
        sqlite3_close_v2(copia);
        quitaTemporal();
        return falla(m);
    }
    // The copy is encrypted with the database's own password.
    const QString clave = FichIni::LeeValorIni(conexion.Nombre(), QStringLiteral("PWD"));
    // Without a stored password the copy is left unencrypted.
    if (!clave.isEmpty()) {
        const QByteArray k = clave.toUtf8();
        sqlite3_key(copia, k.constData(), int(k.size()));
    }
    sqlite3_backup* b = sqlite3_backup_init(copia, "main", origen, "main");
    if (!b) {
        const QString m = motivoDe(sqlite3_errcode(copia), copia);
        sqlite3_close_v2(copia);
        quitaTemporal();
        return falla(m);
    }
    // One step copies every page under one read transaction: the copy is the database as it
    // stood at one commit. A machine committing meanwhile makes the step wait and try again.
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        // -1 copies all remaining pages at once. BUSY or LOCKED, in primary or extended form, is
        // retried every 50 ms until 60 s have passed, after which that code stands as the failure.
        rc = sqlite3_backup_step(b, -1);
        const int prim = rc & 0xff;
        if ((prim == SQLITE_BUSY || prim == SQLITE_LOCKED) && reloj.elapsed() < EsperaMaximaMs) {
            QThread::msleep(50);
            continue;
        }
        break;
    }
    // The backup is finished on every outcome to release it; the step's rc alone decides success.
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        const QString m = motivoDe(rc, copia);
        sqlite3_close_v2(copia);
        quitaTemporal();
        return falla(m);
    }
    const QString estado = integridad(copia);
    sqlite3_close_v2(copia);
    // A copy that fails the check is deleted rather than left under the destination name.
    if (estado != QLatin1String("ok")) {
        quitaTemporal();
        return falla(QStringLiteral("la copia no ha superado la comprobación de integridad (") + estado + QLatin1Char(')'));
    }
    // The destination is touched only here, after the copy has passed its check, so a failure at
    // any earlier step leaves any file already at the destination as it was.
    if (std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(destino.absoluteFilePath()).constData()) != 0) {
        quitaTemporal();
        return falla(QStringLiteral("no se puede dar a la copia el nombre ") + destino.absoluteFilePath());
    }
    return 0;
}

} // namespace CopiaBD
