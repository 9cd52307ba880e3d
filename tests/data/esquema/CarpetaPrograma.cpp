/*
 * Builds temporary program folders for tests. The first folder of a process builds a model
 * database from the base resources into its own temporary folder, which is kept until the process
 * ends. Every folder then copies that file, writes a settings file pointing at the copy, and
 * copies sent.dat when the build has one. The constructor turns build failures into error_ for
 * Valida() and Error(). When asked, it also replaces the program folder and name in Rutas and
 * keeps the earlier ones for the destructor to restore.
 */
#include "data/esquema/CarpetaPrograma.h"

#include "data/esquema/ConstructorBD.h"
#include "util/Rutas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <mutex>

namespace Pruebas {

namespace {

QString DirRecursos() { return QStringLiteral(QUELMIRA_RECURSOS_DIR); }
QString DirRecursosBase() { return DirRecursos() + QStringLiteral("/base"); }
QString RutaSentDat() { return QStringLiteral(QUELMIRA_SENT_DAT); }

// The database of the first fixture of the process, copied by the following ones.
QString BDModelo()
{
    static std::once_flag hecho;
    static QTemporaryDir* dir = nullptr;    // lives until the process ends
    static QString ruta;
    // call_once builds the model once per process, even across threads; if the build throws, the
    // flag stays unset and the next call tries again.
    std::call_once(hecho, [] {
        dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/quelmira-modelo-XXXXXX"));
        if (!dir->isValid())
            throw ErrorEjecucion(3000, QStringLiteral("No se puede crear una carpeta temporal"));
        const QString r = dir->filePath(ConstructorBD::NombreBD());
        ConstructorBD::CreaBaseDatos(r, CarpetaPrograma::Clave(), DirRecursosBase());
        ruta = r;
    });
    // ruta is set only after the build returns, so an empty path means no model exists.
    if (ruta.isEmpty())
        throw ErrorEjecucion(3000, QStringLiteral("No se pudo construir la base de datos modelo"));
    return ruta;
}

} // namespace

void CreaCarpetaPrograma(const QString& sDir)
{
    const QDir dir(sDir);
    QDir().mkpath(dir.absolutePath());
    const QString rutaBD = dir.absoluteFilePath(ConstructorBD::NombreBD());
    // QFile::copy does not overwrite an existing file, so without this removal a second fill of
    // the same folder would fail.
    QFile::remove(rutaBD);
    if (!QFile::copy(BDModelo(), rutaBD))
        throw ErrorEjecucion(3000, QStringLiteral("No se puede copiar la base de datos en %1").arg(sDir));
    QFile::setPermissions(rutaBD, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ConstructorBD::EscribeIni(dir.absoluteFilePath(ConstructorBD::NombreIni()), rutaBD, CarpetaPrograma::Clave());
    const QString sent = dir.absoluteFilePath(QStringLiteral("sent.dat"));
    QFile::remove(sent);
    // A build with no sent.dat is not an error; one that exists but cannot be copied is.
    if (QFile::exists(RutaSentDat()) && !QFile::copy(RutaSentDat(), sent))
        throw ErrorEjecucion(3000, QStringLiteral("No se puede copiar sent.dat en %1").arg(sDir));
}

CarpetaPrograma::CarpetaPrograma(bool bFijarComoPrograma)
    : dir_(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quelmira-prueba-XXXXXX")))
{
    if (!dir_->isValid()) {
        error_ = QStringLiteral("No se puede crear una carpeta temporal: ") + dir_->errorString();
        return;
    }
    try {
        // Build errors become error_, so a failed folder is reported through Valida() rather than
        // by an exception from the constructor.
        CreaCarpetaPrograma(dir_->path());
    } catch (const ErrorEjecucion& e) {
        error_ = e.descripcion();
        return;
    }
    if (bFijarComoPrograma) {
        // The earlier values are saved before being replaced; fijada_ tells the destructor there
        // is something to put back.
        dirAnterior_ = Rutas::DirPrograma();
        nombreAnterior_ = Rutas::NombrePrograma();
        fijada_ = true;
        Rutas::FijaDirPrograma(dir_->path());
        Rutas::FijaNombrePrograma(QStringLiteral("quelmira"));
    }
}

CarpetaPrograma::~CarpetaPrograma()
{
    // The program folder goes back to what it was, unless another folder took over since.
    if (fijada_ && Rutas::DirPrograma() == dir_->path()) {
        Rutas::FijaDirPrograma(dirAnterior_);
        Rutas::FijaNombrePrograma(nombreAnterior_);
    }
}

bool CarpetaPrograma::Valida() const { return error_.isEmpty(); }
QString CarpetaPrograma::Error() const { return error_; }
QString CarpetaPrograma::Dir() const { return dir_->path(); }
QString CarpetaPrograma::RutaBD() const { return QDir(Dir()).filePath(ConstructorBD::NombreBD()); }
QString CarpetaPrograma::RutaIni() const { return QDir(Dir()).filePath(ConstructorBD::NombreIni()); }
QString CarpetaPrograma::Clave() { return QStringLiteral(QUELMIRA_CLAVE_BD_PRUEBAS); }

} // namespace Pruebas
