/*
 * Emulates registry keys on top of the settings file. Each public call first checks the root
 * through nombreRaiz, so an unknown handle reads Empty and writes or deletes nothing. It then
 * normalizes the subkey and turns it into a section name with SeccionClave. Reads look the value
 * up in that section and fall back to the system locale or host name only for the predefined keys.
 * Writes touch only a section that already exists or a predefined key.
 */
#include "Registry.h"

#include "FichIni.h"

#include "util/Rutas.h"

#include <QLocale>
#include <QSysInfo>
#include <QtGlobal>

namespace Registry {

namespace {

// Gives "" for any handle outside the four roots, and every public entry point treats that empty
// result as "unknown root".
QString nombreRaiz(quint32 hRaiz)
{
    switch (hRaiz) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
    }
    return QString();
}

QString normalizaSubclave(const QString& s)
{
    QString r = s.trimmed();
    r.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (r.startsWith(QLatin1Char('\\')))
        r.remove(0, 1);
    while (r.endsWith(QLatin1Char('\\')))
        r.chop(1);
    return r;
}

// Case-insensitive, as registry key names are; "control panel\international" matches too.
bool mismaClave(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Keys the platform provides whether or not the settings file holds them.
bool esClaveInternacional(quint32 hRaiz, const QString& sub)
{
    return (hRaiz == HKEY_USERS && mismaClave(sub, ".DEFAULT\\Control Panel\\International"))
        || (hRaiz == HKEY_CURRENT_USER && mismaClave(sub, "Control Panel\\International"));
}
bool esClaveNombreEquipo(quint32 hRaiz, const QString& sub)
{
    return hRaiz == HKEY_LOCAL_MACHINE && mismaClave(sub, "System\\CurrentControlSet\\Control\\ComputerName\\ComputerName");
}
bool esClavePredefinida(quint32 hRaiz, const QString& sub)
{
    return esClaveInternacional(hRaiz, sub) || esClaveNombreEquipo(hRaiz, sub)
        || (hRaiz == HKEY_CURRENT_USER && mismaClave(sub, "Software\\Microsoft\\Internet Explorer\\PageSetup"))
        || (hRaiz == HKEY_CLASSES_ROOT && mismaClave(sub, "htmlfile\\shell\\print\\command"));
}

// What the system gives for a value of a predefined key, or Empty.
Variante valorSistema(quint32 hRaiz, const QString& sub, const QString& nomValor)
{
    // Only sDecimal and sThousand come from the locale; any other value name of these keys falls
    // through to Empty.
    if (esClaveInternacional(hRaiz, sub)) {
        const QLocale loc = QLocale::system();
        if (nomValor.compare(QLatin1String("sDecimal"), Qt::CaseInsensitive) == 0)
            return Variante(loc.decimalPoint());
        if (nomValor.compare(QLatin1String("sThousand"), Qt::CaseInsensitive) == 0)
            return Variante(loc.groupSeparator());
    }
    if (esClaveNombreEquipo(hRaiz, sub) && nomValor.compare(QLatin1String("ComputerName"), Qt::CaseInsensitive) == 0)
        return Variante(QSysInfo::machineHostName());
    return Variante();
}

// An empty value name, the key's default value, maps to the "@" key of the section.
QString nombreValor(const QString& s) { return s.isEmpty() ? QStringLiteral("@") : s; }

const QString prefijoDword = QStringLiteral("dword:");

} // namespace

QString SeccionClave(quint32 hRaiz, const QString& sSubclave)
{
    return QStringLiteral("Registro ") + nombreRaiz(hRaiz) + QLatin1Char('\\') + normalizaSubclave(sSubclave);
}

Variante LeeValorReg(quint32 hRaiz, const QString& sSubclave, const QString& sNomValor)
{
    if (nombreRaiz(hRaiz).isEmpty())
        return Variante();
    const QString sub = normalizaSubclave(sSubclave);
    bool encontrado = false;
    const QString crudo = FichIni::LeeValor(Rutas::FicheroIni(), SeccionClave(hRaiz, sub), nombreValor(sNomValor), &encontrado);
    // The found flag separates a value stored as "" from a missing one. Only a missing value falls
    // back to the system, so anything written to the section overrides it.
    if (!encontrado)
        return valorSistema(hRaiz, sub, sNomValor);
    if (crudo.startsWith(prefijoDword, Qt::CaseInsensitive)) {
        bool ok = false;
        // Example: "dword:ffffffff" parses as 4294967295 and is returned as qint32 -1. A tail that
        // is not hexadecimal, such as "dword:12g", gives Empty.
        const quint32 n = crudo.mid(prefijoDword.size()).toUInt(&ok, 16);
        if (!ok)
            return Variante();
        return Variante(qint32(n));
    }
    // String values are stored between quotes, which the reader has already removed.
    return Variante(crudo);
}

void EscribeValorReg(quint32 hRaiz, const QString& sSubclave, const QString& sNomValor, const Variante& vValor, int eTipo)
{
    if (nombreRaiz(hRaiz).isEmpty())
        return;
    const QString sub = normalizaSubclave(sSubclave);
    const QString fichero = Rutas::FicheroIni();
    const QString seccion = SeccionClave(hRaiz, sub);
    // Any key that is not predefined must already have its section, so a write never creates a new
    // key.
    if (!esClavePredefinida(hRaiz, sub) && !FichIni::ExisteSeccion(fichero, seccion))
        return;
    QString guardado;
    if (eTipo == REG_SZ)
        guardado = QLatin1Char('"') + vValor.aTexto() + QLatin1Char('"');
    else if (eTipo == REG_DWORD)
        guardado = prefijoDword + QStringLiteral("%1").arg(quint32(vValor.aLargo()), 8, 16, QLatin1Char('0'));
    else
        return;
    FichIni::EscribeValor(fichero, seccion, nombreValor(sNomValor), guardado);
}

void EliminaClaveReg(quint32 hRaiz, const QString& sSubclave)
{
    if (nombreRaiz(hRaiz).isEmpty())
        return;
    FichIni::EliminaSeccion(Rutas::FicheroIni(), SeccionClave(hRaiz, normalizaSubclave(sSubclave)));
}

QString NombreEquipo()
{
    QString n = QSysInfo::machineHostName();
    // Embedded NULs are removed before the blank test, so a host name made only of NULs still
    // falls back to COMPUTERNAME.
    n.remove(QChar(0));
    if (n.trimmed().isEmpty())
        n = qEnvironmentVariable("COMPUTERNAME");
    return n;
}

} // namespace Registry
