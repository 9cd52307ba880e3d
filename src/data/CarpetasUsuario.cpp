/*
 * Builds the user's own copies of the settings file and the database on first start. Prepara
 * returns at once when the program runs from its own folder or the settings file already exists,
 * so that file's presence marks the work as done. Otherwise it creates the folders, copies the
 * database only when it is absent, and writes the settings file pointing at that copy last. Both
 * copies go through a temporary file that is renamed into place, so a run that stops halfway
 * leaves no half-written target.
 */
#include "data/CarpetasUsuario.h"

#include "data/FichIni.h"
#include "data/clsConexion.h"
#include "util/Rutas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace CarpetasUsuario {

namespace {

// Read and write for the owner only; the configuration folder adds execute so that it can be
// entered.
constexpr QFileDevice::Permissions PRIVADO = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool falla(QString* sError, const QString& texto)
{
    // The message is stored only when the caller asked for one; the result is always false, so
    // callers can return it directly.
    if (sError)
        *sError = texto;
    return false;
}

// A copy made under a temporary name and moved into place whole, private to the user.
bool copiaPrivada(const QString& origen, const QString& destino, QString* sError)
{
    const QString temporal = destino + QStringLiteral(".nuevo");
    // A temporary left by an earlier failed run is removed first, because QFile::copy does not
    // overwrite an existing file.
    QFile::remove(temporal);
    if (!QFile::copy(origen, temporal) || !QFile::setPermissions(temporal, PRIVADO)) {
        QFile::remove(temporal);
        return falla(sError, QStringLiteral("No se puede copiar %1 en %2").arg(origen, destino));
    }
    if (!QFile::rename(temporal, destino)) {
        QFile::remove(temporal);
        return falla(sError, QStringLiteral("No se puede crear %1").arg(destino));
    }
    return true;
}

} // namespace

bool Prepara(QString* sError)
{
    if (Rutas::EnCarpetaPrograma())
        return true;
    const QString ini = Rutas::FicheroIni();
    if (QFileInfo::exists(ini))
        return true;
    const QString dirConfig = Rutas::DirConfiguracion();
    const QString dirDatos = Rutas::DirDatos();
    if (!QDir().mkpath(dirConfig))
        return falla(sError, QStringLiteral("No se puede crear la carpeta %1").arg(dirConfig));
    if (!QDir().mkpath(dirDatos))
        return falla(sError, QStringLiteral("No se puede crear la carpeta %1").arg(dirDatos));
    QFile::setPermissions(dirConfig, PRIVADO | QFileDevice::ExeOwner);

    // The shipped settings file names the shipped database.
    const QString iniBase = Rutas::EnPrograma(Rutas::NombrePrograma() + QStringLiteral(".ini"));
    if (!QFileInfo::exists(iniBase))
        return falla(sError, QStringLiteral("No se encuentra el fichero de configuración %1").arg(iniBase));
    const QString seccion = NombreConexionAplicacion();
    QString bdBase = FichIni::LeeValor(iniBase, seccion, QStringLiteral("MDB"));
    // A missing or dangling MDB entry falls back to the database named after the program in the
    // program folder.
    if (bdBase.isEmpty() || !QFileInfo::exists(bdBase))
        bdBase = Rutas::EnPrograma(Rutas::NombrePrograma() + QStringLiteral(".db"));
    // Only the file name is kept: the user's database goes into the data folder under the same
    // name.
    const QString bd = QDir(dirDatos).filePath(QFileInfo(bdBase).fileName());
    // An existing database is kept as it is, so a rerun after a failed settings step does not
    // overwrite the user's data.
    if (!QFileInfo::exists(bd) && !copiaPrivada(bdBase, bd, sError))
        return false;

    // The settings are copied, then pointed at the user's database, then put in place.
    const QString temporal = ini + QStringLiteral(".base");
    QFile::remove(temporal);
    // Until this final rename succeeds the settings file does not exist, so the next start repeats
    // the whole preparation. A result other than 1 from EscribeValor counts as a failure.
    if (!QFile::copy(iniBase, temporal) || !QFile::setPermissions(temporal, PRIVADO)
        || FichIni::EscribeValor(temporal, seccion, QStringLiteral("MDB"), bd) != 1 || !QFile::rename(temporal, ini)) {
        QFile::remove(temporal);
        return falla(sError, QStringLiteral("No se puede crear el fichero de configuración %1").arg(ini));
    }
    return true;
}

} // namespace CarpetasUsuario
