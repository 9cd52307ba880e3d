/*
 * Gives the program folder and name, taken from the running executable unless fixed by
 * FijaDirPrograma or FijaNombrePrograma. From them it derives the ini and log paths. When the
 * program folder is writable, configuration and data live there; otherwise they go under the
 * user's XDG folders in a "quelmira" subfolder. FicheroIni caches its path between calls.
 */
#include "Rutas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Rutas {

namespace {
QString& dirFijado()
{
    static QString d;
    return d;
}
QString& nombreFijado()
{
    static QString n;
    return n;
}
QString ejecutable()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Without a QCoreApplication instance, the path is read from the Linux /proc link to the
    // running executable.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}
} // namespace

QString DirPrograma()
{
    // An empty fixed value counts as none, so the executable's folder applies.
    if (!dirFijado().isEmpty())
        return dirFijado();
    return QFileInfo(ejecutable()).absolutePath();
}

QString NombrePrograma()
{
    if (!nombreFijado().isEmpty())
        return nombreFijado();
    return QFileInfo(ejecutable()).completeBaseName();
}

void FijaDirPrograma(const QString& dir) { dirFijado() = dir; }
void FijaNombrePrograma(const QString& nombre) { nombreFijado() = nombre; }

QString EnPrograma(const QString& nombre)
{
    QString n = nombre;
    // Leading separators are stripped so the name joins under the program folder instead of
    // replacing it: "\datos\a.txt" gives "<folder>/datos/a.txt".
    while (n.startsWith(QLatin1Char('/')) || n.startsWith(QLatin1Char('\\')))
        n.remove(0, 1);
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(DirPrograma()).filePath(n);
}

namespace {
// Whether the program folder can be written, asked once per folder.
bool escribible(const QString& dir)
{
    static QString visto;
    static bool valor = true;
    // Writability is checked only when the folder differs from the previous call; otherwise the
    // stored answer is returned.
    if (dir != visto) {
        visto = dir;
        valor = QFileInfo(dir).isWritable();
    }
    return valor;
}
QString dirUsuario(const char* variable, const char* omision)
{
    QString base = qEnvironmentVariable(variable);
    // An unset or relative variable falls back to the home folder, for example
    // $HOME/.config/quelmira.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::home().filePath(QString::fromLatin1(omision));
    return QDir(base).filePath(QStringLiteral("quelmira"));
}
} // namespace

bool EnCarpetaPrograma() { return escribible(DirPrograma()); }

QString DirConfiguracion() { return EnCarpetaPrograma() ? DirPrograma() : dirUsuario("XDG_CONFIG_HOME", ".config"); }

QString DirDatos() { return EnCarpetaPrograma() ? DirPrograma() : dirUsuario("XDG_DATA_HOME", ".local/share"); }

QString FicheroIni()
{
    // Asked for by every statement that is created: kept until what it is made of changes.
    struct Memo {
        QString dir, nombre;
        const QCoreApplication* app = nullptr;
        QString ruta;
        bool valida = false;
    };
    static Memo m;
    const QCoreApplication* app = QCoreApplication::instance();
    // The path is rebuilt when the fixed folder, the fixed name or the application instance
    // changes, since DirPrograma and NombrePrograma depend on them.
    if (!m.valida || m.app != app || m.dir != dirFijado() || m.nombre != nombreFijado())
        m = Memo{dirFijado(), nombreFijado(), app,
                 QDir(DirConfiguracion()).filePath(NombrePrograma() + QStringLiteral(".ini")), true};
    return m.ruta;
}
// Unlike FicheroIni, the log path is worked out afresh on each call.
QString FicheroLog() { return QDir(DirDatos()).filePath(NombrePrograma() + QStringLiteral(".log")); }
QString DirRaizUsuario() { return QDir::homePath(); }

} // namespace Rutas
