/*
 * Holds a process-wide flock on a per-machine companion file of the database. The single
 * descriptor and its file name live in a function-local static, whose destructor closes the
 * descriptor at exit. Closing the descriptor is what releases the lock, so Toma calls Suelta
 * before locking a different file.
 */
#include "CopiaUnica.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace CopiaUnica {

namespace {

struct Tomada {
    int fd = -1;
    QString fichero;
    ~Tomada()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

Tomada& tomada()
{
    static Tomada t;
    return t;
}

} // namespace

QString FicheroBloqueo(const QString& sRutaBD, const QString& sNomMaquina)
{
    const QFileInfo fi(sRutaBD);
    // The canonical path is used when the file exists, so two spellings of one database share a
    // lock; otherwise the absolute path is used.
    const QString base = fi.canonicalFilePath().isEmpty() ? fi.absoluteFilePath() : fi.canonicalFilePath();
    // The machine name goes into a file name: only characters that are safe there.
    QString maquina;
    for (const QChar c : sNomMaquina.trimmed())
        maquina += (c.isLetterOrNumber() || c == u'-' || c == u'_') ? c : QChar(u'_');
    if (maquina.isEmpty())
        maquina = QStringLiteral("equipo");
    return base + QLatin1Char('.') + maquina + QStringLiteral(".copia");
}

bool Toma(const QString& sRutaBD, const QString& sNomMaquina)
{
    const QString fichero = FicheroBloqueo(sRutaBD, sNomMaquina);
    Tomada& t = tomada();
    if (t.fd >= 0 && t.fichero == fichero)
        return true;
    Suelta();
    // O_CLOEXEC keeps child processes from inheriting the descriptor, and with it the lock.
    const int fd = ::open(QFile::encodeName(fichero).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return true;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool ocupado = errno == EWOULDBLOCK;
        ::close(fd);
        // Only EWOULDBLOCK means another process holds the lock; any other error answers true.
        return !ocupado;
    }
    t.fd = fd;
    t.fichero = fichero;
    return true;
}

void Suelta()
{
    Tomada& t = tomada();
    if (t.fd >= 0)
        ::close(t.fd);
    t.fd = -1;
    t.fichero.clear();
}

} // namespace CopiaUnica
