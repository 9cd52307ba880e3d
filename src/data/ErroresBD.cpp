/*
 * Sorts engine failures into the conditions a user can meet and turns each into a Spanish message
 * that is then shown. CondicionDe classifies a failure by the engine's number and SQLite's primary
 * code. Causa and Mensaje build the text; for a damaged file they also look up the newest backup
 * through CopiasSeguridad. Every Informa ends in MuestraUnaVez. Process-wide counters hold the
 * shared state: the ZonaProtegida depth makes PasaALaZona throw instead of return, and the
 * AmbitoAvisos depth, with its set of texts already shown, silences repeats until the outermost
 * scope closes.
 */
#include "data/ErroresBD.h"

#include "data/CopiasSeguridad.h"
#include "data/clsConexion.h"
#include "data/motor/Sentencia.h"
#include "util/Errores.h"
#include "util/Mensajes.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace ErroresBD {

namespace Num = Motor::Interno::Num;

namespace {

// A function-local static exists on first use, whatever order other files initialise in. It stays
// empty until FijaNombreVisible installs a hook.
NombreVisible& nombreVisible()
{
    static NombreVisible f;
    return f;
}

// The scopes open and the texts already shown inside them.
struct Avisos {
    // This is the depth of nested AmbitoAvisos. The set mostrados is only read and filled while
    // the depth is above zero.
    int ambitos = 0;
    QSet<QString> mostrados;
};
Avisos& avisos()
{
    static Avisos a;
    return a;
}

// The application's database file, when the connection is open.
QString rutaAplicacion()
{
    if (gConexion && gConexion->ConexDB())
        return gConexion->ConexDB()->Ruta();
    return QString();
}

} // namespace

std::optional<Condicion> CondicionDe(const ErrorEjecucion& e)
{
    // By the engine's number and SQLite's result code, never by the words of a message.
    const int sqlite = Motor::CodigoSQLite(e) & 0xff;
    switch (e.numero()) {
    case Num::Bloqueado:
        return Condicion::Ocupada;
    case Num::SoloLectura:
        return Condicion::SoloLectura;
    case Num::FicheroNoEncontrado:
        return Condicion::NoExiste;
    case Num::FormatoNoReconocido:
        return Condicion::NoEsBD;
    case Num::BaseDatosDanada:
        return Condicion::Danada;
    case Num::CampoPequeno:
    case Num::Desbordamiento:
        return Condicion::ValorNoCabe;
    case Num::ErrorDisco:
        // A disk error splits on SQLite's code: SQLITE_FULL gets the full-disk message, and every
        // other code gets the generic disk or network one.
        return sqlite == SQLITE_FULL ? Condicion::DiscoLleno : Condicion::ErrorDisco;
    case Num::NoSePuedeAbrir:
        // A failed open can have several causes, so SQLite's code decides. Codes not listed here
        // answer nullopt, and the failure stays an unexpected one.
        switch (sqlite) {
        case SQLITE_LOCKED:   // the open-mode lock: another connection holds the file
            return Condicion::EnUso;
        case SQLITE_BUSY:
            return Condicion::Ocupada;
        case SQLITE_CORRUPT:
            return Condicion::Danada;
        case SQLITE_NOTADB:
            return Condicion::NoEsBD;
        case SQLITE_READONLY:
            return Condicion::SoloLectura;
        case SQLITE_CANTOPEN:
            return Condicion::NoExiste;
        default:
            return std::nullopt;
        }
    default:
        return std::nullopt;
    }
}

QString Causa(Condicion c, const QString& sRuta)
{
    const QString fichero = sRuta.isEmpty() ? QStringLiteral("La base de datos")
                                            : QStringLiteral("La base de datos ") + sRuta;
    switch (c) {
    case Condicion::EnUso:
        return fichero + QStringLiteral(" está en uso en otro equipo y no se puede abrir ahora.");
    case Condicion::Ocupada:
        return fichero + QStringLiteral(" está ocupada por otro equipo en este momento.");
    case Condicion::NoExiste:
        return fichero + QStringLiteral(" no existe o no está accesible.");
    case Condicion::SoloLectura:
        return fichero + QStringLiteral(" es de solo lectura: no se puede escribir en ella.");
    case Condicion::DiscoLleno:
        return QStringLiteral("El disco de la base de datos está lleno.");
    case Condicion::ErrorDisco:
        return QStringLiteral("Error de disco o de red al acceder a la base de datos.");
    case Condicion::NoEsBD:
        return fichero + QStringLiteral(" no es una base de datos del programa o su contraseña no es la configurada.");
    case Condicion::Danada: {
        // With no path given, the damaged-file text still looks for a backup of the application's
        // open database. When neither path is known, no backup is offered.
        const QString ruta = sRuta.isEmpty() ? rutaAplicacion() : sRuta;
        const QString copia = ruta.isEmpty() ? QString() : CopiasSeguridad::MasReciente(ruta);
        QString t = QStringLiteral("La base de datos está dañada");
        // Only a path the caller gave is named in the text; the application's path is used just to
        // find its backup.
        if (!sRuta.isEmpty())
            t += QStringLiteral(" (") + sRuta + QStringLiteral(")");
        t += QStringLiteral(": parte de su contenido no se puede leer.");
        if (!copia.isEmpty())
            t += QStringLiteral("\r\nLa copia de seguridad más reciente es ") + QDir::toNativeSeparators(copia)
                 + QStringLiteral(" (") + CopiasSeguridad::MomentoDe(copia).toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                 + QStringLiteral("): puede volver a ella con «Restaurar una copia» o en Herramientas > Copias de seguridad.");
        else
            t += QStringLiteral("\r\nNo hay copias de seguridad de esta base de datos.");
        return t;
    }
    case Condicion::ValorNoCabe:
        return QStringLiteral("Un valor no cabe en su campo de la base de datos.");
    }
    return QString();
}

QString Mensaje(Condicion c, const QString& sRuta)
{
    // Trying again helps once the condition is gone; a damaged file needs its copy first.
    const QString sinCambios = c == Condicion::Danada
                                   ? QStringLiteral("\r\nNo se ha guardado ni cambiado nada.")
                                   : QStringLiteral("\r\nNo se ha guardado ni cambiado nada; puede volver a intentarlo.");
    return Causa(c, sRuta) + sinCambios;
}

QString MensajeValorNoCabe(const ErrorEjecucion& e)
{
    // The engine's checks name the column as "(campo 'TABLA.COLUMNA')" and the width as
    // "admite N caracteres".
    static const QRegularExpression reCampo(QStringLiteral("\\(campo '([^'.]+)\\.([^']+)'\\)"));
    static const QRegularExpression reTam(QStringLiteral("admite (\\d+) caracteres"));
    const QRegularExpressionMatch mc = reCampo.match(e.descripcion());
    QString nombre;
    if (mc.hasMatch()) {
        // The hook's label is preferred. With no hook, or an empty answer, the bare column name is
        // used instead.
        if (nombreVisible())
            nombre = nombreVisible()(mc.captured(1), mc.captured(2));
        if (nombre.isEmpty())
            nombre = mc.captured(2);
    }
    nombre = nombre.trimmed();
    // Trailing colons are stripped, so a label read as "Nombre:" is shown as «Nombre».
    while (nombre.endsWith(QLatin1Char(':')))
        nombre.chop(1);
    const QString campo = nombre.isEmpty() ? QStringLiteral("Un campo") : QStringLiteral("El campo «") + nombre + QStringLiteral("»");
    QString t;
    // CampoPequeno is told as a text that is too long. Any other number is told as a number out of
    // range.
    if (e.numero() == Num::CampoPequeno) {
        const QRegularExpressionMatch mt = reTam.match(e.descripcion());
        t = campo + QStringLiteral(" tiene un texto demasiado largo");
        if (mt.hasMatch())
            t += QStringLiteral(": admite como máximo ") + mt.captured(1) + QStringLiteral(" caracteres");
        t += QStringLiteral(".\r\nAcórtelo y vuelva a guardar.");
    } else {
        t = campo + QStringLiteral(" tiene un número fuera del intervalo que admite.\r\nCorríjalo y vuelva a guardar.");
    }
    return t + QStringLiteral("\r\nNo se ha guardado ni cambiado nada.");
}

void MuestraUnaVez(const QString& sTexto)
{
    Avisos& a = avisos();
    // Outside any AmbitoAvisos every call shows its text. Inside, the whole text is the key, so
    // two messages that differ only in the file named are both shown.
    if (a.ambitos > 0) {
        if (a.mostrados.contains(sTexto))
            return;
        a.mostrados.insert(sTexto);
    }
    const int botones = Mensajes::Exclamation | Mensajes::OKOnly;
    // A message hook installed in Errores takes precedence, so the text goes through the same box
    // the error reporter uses; otherwise Mensajes::MsgBox shows it.
    if (Errores::ganchos().muestraMensaje)
        Errores::ganchos().muestraMensaje(sTexto, botones);
    else
        Mensajes::MsgBox(sTexto, botones);
}

void Informa(Condicion c, const QString& sRuta) { MuestraUnaVez(Mensaje(c, sRuta)); }

void Informa(Condicion c, const ErrorEjecucion& e)
{
    // Only ValorNoCabe reads the error's description. Every other condition is told without naming
    // a file.
    MuestraUnaVez(c == Condicion::ValorNoCabe ? MensajeValorNoCabe(e) : Mensaje(c));
}

void Informa(const CondicionBD& c) { Informa(c.condicion(), c.error()); }

std::optional<CondicionBD> PasaALaZona(const ErrorEjecucion& e)
{
    // An unexpected failure answers nothing whether or not a zone is open. Only a classified
    // condition is thrown, and only inside a zone.
    const auto c = CondicionDe(e);
    if (!c)
        return std::nullopt;
    if (EnZonaProtegida())
        throw CondicionBD(*c, e);
    return CondicionBD(*c, e);
}

namespace {
// This counter is separate from the one in avisos, so protected zones and notice scopes nest
// independently of each other.
int& zonas()
{
    static int n = 0;
    return n;
}
} // namespace

// The constructor and destructor keep the count balanced, even when an exception unwinds through
// the zone.
ZonaProtegida::ZonaProtegida() { ++zonas(); }
ZonaProtegida::~ZonaProtegida() { --zonas(); }
bool EnZonaProtegida() { return zonas() > 0; }

AmbitoAvisos::AmbitoAvisos() { ++avisos().ambitos; }

AmbitoAvisos::~AmbitoAvisos()
{
    // Only the outermost scope clears the set, so nested scopes share one memory of the texts
    // already shown.
    if (--avisos().ambitos == 0)
        avisos().mostrados.clear();
}

// This replaces any earlier hook. An empty function turns labels off, because MensajeValorNoCabe
// tests the function before calling it.
void FijaNombreVisible(NombreVisible f) { nombreVisible() = std::move(f); }

} // namespace ErroresBD
