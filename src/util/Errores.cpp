#include "Errores.h"

#include "Cursor.h"
#include "Mensajes.h"
#include "Rutas.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdlib>
#include <optional>

namespace Errores {

namespace {

int& nivelModoPrueba()
{
    static int n = 0;
    return n;
}

// The report under way, so that the end of the process under ModoPrueba can carry it and a
// failure inside the shut-down sequence does not report again.
struct InformeEnCurso {
    QStringList lineas;
    QString mensaje;
    QString entrada;
};
std::optional<InformeEnCurso>& enCurso()
{
    static std::optional<InformeEnCurso> e;
    return e;
}

QString versionPrograma()
{
    return QStringLiteral("%1.%2.%3").arg(QUELMIRA_VERSION_MAJOR).arg(QUELMIRA_VERSION_MINOR).arg(QUELMIRA_VERSION_PATCH);
}

QString leeVersionSent()
{
    // The statement file's version must not be reported through here again when it cannot
    // be read: any failure gives "?".
    try {
        if (ganchos().versionSent) {
            const QString v = ganchos().versionSent();
            if (!v.isEmpty())
                return v;
        }
    } catch (...) {
    }
    return QStringLiteral("?");
}

void escribeLog(const QString& entrada)
{
    const QString ruta = Rutas::FicheroLog();
    QFile f(ruta);
    if (f.exists()) {
        // A read-only or hidden log is made writable before appending.
        f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QByteArray bytes = entrada.toUtf8();
    bytes += "\r\n";
    f.write(bytes);
    f.close();
}

} // namespace

Ganchos& ganchos()
{
    static Ganchos g;
    return g;
}

QString TextoMensaje(const QStringList& aLineas, const ErrorPendiente& err)
{
    QString txt;
    if (err.numero != 0)
        txt = QStringLiteral("Error %1 (%2)").arg(err.numero).arg(err.descripcion);
    for (const QString& l : aLineas)
        txt += QStringLiteral("\r\n") + l;
    return txt;
}

QString EntradaLog(const QString& mensaje, const QString& versionSent, const QDateTime& momento)
{
    QString e = QString(70, QLatin1Char('-')) + QStringLiteral("\r\n");
    e += QStringLiteral("Version: ") + versionPrograma() + QLatin1Char('/') + versionSent + QStringLiteral("\r\n");
    e += momento.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")) + QLatin1Char(' ') + mensaje + QStringLiteral("\r\n");
    return e;
}

void InformaError(const QStringList& aLineas, const ErrorPendiente& err)
{
    if (enCurso()) {
        // A failure inside the report or the shut-down sequence: end at once.
        TerminaProceso(1);
    }
    try { Cursor::Normal(); } catch (...) {}
    const QString mensaje = TextoMensaje(aLineas, err);
    const QString entrada = EntradaLog(mensaje, leeVersionSent(), QDateTime::currentDateTime());
    enCurso() = InformeEnCurso{aLineas, mensaje, entrada};
    escribeLog(entrada);
    try {
        if (ganchos().muestraMensaje)
            ganchos().muestraMensaje(mensaje, Mensajes::Exclamation | Mensajes::OKOnly);
        else
            Mensajes::MsgBox(mensaje, Mensajes::Exclamation | Mensajes::OKOnly);
    } catch (const FinProceso&) {
        throw;
    } catch (...) {
    }
    if (ganchos().finAplicacion)
        ganchos().finAplicacion();
    TerminaProceso(1);
}

void TerminaProceso(int codigo)
{
    if (nivelModoPrueba() > 0) {
        std::optional<InformeEnCurso> e = std::move(enCurso());
        enCurso().reset();
        if (e)
            throw InformeFatal(e->lineas, e->mensaje, e->entrada);
        throw FinProceso(codigo);
    }
    std::fflush(nullptr);
    std::exit(codigo);
}

ModoPrueba::ModoPrueba() { ++nivelModoPrueba(); }
ModoPrueba::~ModoPrueba()
{
    --nivelModoPrueba();
    enCurso().reset();
}

} // namespace Errores
