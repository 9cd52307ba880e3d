/*
 * Runs an external program on a file and blocks until the program ends, while keeping the
 * application's event loop running. programaFijado holds per-action overrides set through
 * FijaPrograma. programa falls back to xdg-open for opening, or to "lp --" for printing.
 * EjecutaYEspera appends the file's absolute path to that list and starts the program directly,
 * with no shell.
 */
#include "EscapeShell.h"

#include "util/Rutas.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace EscapeShell {

namespace {

QStringList& programaFijado(int eAccion)
{
    static QStringList abrir, imprimir;
    // Any value other than ACCION_IMPRIMIR selects the open list, so callers check the action
    // before calling.
    return eAccion == ACCION_IMPRIMIR ? imprimir : abrir;
}

QStringList programa(int eAccion)
{
    const QStringList& fijado = programaFijado(eAccion);
    if (!fijado.isEmpty())
        return fijado;
    if (eAccion == ACCION_IMPRIMIR)
        return {QStringLiteral("lp"), QStringLiteral("--")};
    return {QStringLiteral("xdg-open")};
}

} // namespace

void FijaPrograma(int eAccion, const QStringList& programaYArgs)
{
    if (eAccion == ACCION_ABRIR || eAccion == ACCION_IMPRIMIR)
        programaFijado(eAccion) = programaYArgs;
}

bool EjecutaYEspera(const QString& sFichero, int eAccion)
{
    if (eAccion != ACCION_ABRIR && eAccion != ACCION_IMPRIMIR)
        return false;
    QStringList args = programa(eAccion);
    // takeFirst needs a non-empty list, which programa always gives, because an empty override
    // falls back to the standard program.
    const QString ejecutable = args.takeFirst();
    // An absolute path can never be taken for an option of the program.
    args << QFileInfo(sFichero).absoluteFilePath();

    QProcess proceso;
    proceso.setProgram(ejecutable);
    proceso.setArguments(args);
    proceso.setWorkingDirectory(Rutas::DirPrograma());
    proceso.setProcessChannelMode(QProcess::ForwardedChannels);
    proceso.start();
    if (!proceso.waitForStarted(-1))
        return false;
    // waitForFinished answers false both on timeout and when the process has already ended, so the
    // state check is what stops this loop. Between polls, events are processed every 50 ms.
    while (!proceso.waitForFinished(50)) {
        if (proceso.state() == QProcess::NotRunning)
            break;
        QCoreApplication::processEvents();
    }
    // A crash counts as a failure even when the exit code reads 0.
    return proceso.exitStatus() == QProcess::NormalExit && proceso.exitCode() == 0;
}

QString DirSistema() { return QStringLiteral("/usr/bin"); }

} // namespace EscapeShell
