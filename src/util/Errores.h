#pragma once
// Unexpected failures: InformaError shows the report, appends it to the log beside the
// executable and ends the application. It never returns to its caller.

#include "ErrorEjecucion.h"

#include <QString>
#include <QStringList>
#include <QDateTime>

#include <exception>
#include <functional>

namespace Errores {

// The run-time error current when the reporter is called; numero 0 means none.
struct ErrorPendiente {
    int numero = 0;
    QString descripcion;
    ErrorPendiente() = default;
    ErrorPendiente(int n, const QString& d) : numero(n), descripcion(d) {}
    ErrorPendiente(const ErrorEjecucion& e) : numero(e.numero()), descripcion(e.descripcion()) {}
};

// Reports and ends the application. With a pending error, the message begins with
// "Error n (description)"; otherwise with an empty line.
[[noreturn]] void InformaError(const QStringList& aLineas, const ErrorPendiente& err = ErrorPendiente());

// The message text and log entry InformaError builds (exposed for the log layout).
QString TextoMensaje(const QStringList& aLineas, const ErrorPendiente& err);
QString EntradaLog(const QString& mensaje, const QString& versionSent, const QDateTime& momento);

// What the rest of the application plugs into the reporter.
struct Ganchos {
    std::function<QString()> versionSent;                        // VERSION of the statement file
    std::function<int(const QString&, int)> muestraMensaje;      // step 5: MsgBoxAmb once it exists
    std::function<void()> finAplicacion;                         // step 6: the shut-down sequence
};
Ganchos& ganchos();

// Ends the process with the given exit code. In the program this exits; under
// ModoPrueba it throws FinProceso (or InformeFatal when a report is in progress).
[[noreturn]] void TerminaProceso(int codigo);

// The end of the process as tests see it.
class FinProceso : public std::exception {
public:
    explicit FinProceso(int codigo) : codigo_(codigo) {}
    int codigo() const { return codigo_; }
    const char* what() const noexcept override { return "fin del proceso"; }

private:
    int codigo_;
};

// A fatal report as tests see it: its lines, the message shown and the log entry written.
class InformeFatal : public FinProceso {
public:
    InformeFatal(const QStringList& lineas, const QString& mensaje, const QString& entradaLog)
        : FinProceso(1), lineas_(lineas), mensaje_(mensaje), entradaLog_(entradaLog) {}
    const QStringList& lineas() const { return lineas_; }
    const QString& mensaje() const { return mensaje_; }
    const QString& entradaLog() const { return entradaLog_; }
    const char* what() const noexcept override { return "informe de error"; }

private:
    QStringList lineas_;
    QString mensaje_;
    QString entradaLog_;
};

// While an object of this class lives, TerminaProceso throws instead of exiting.
class ModoPrueba {
public:
    ModoPrueba();
    ~ModoPrueba();
    ModoPrueba(const ModoPrueba&) = delete;
    ModoPrueba& operator=(const ModoPrueba&) = delete;
};

} // namespace Errores
