#pragma once
// Running the desktop's program for a document, and the system directory.
// (The window helper VentanaContenedora belongs to the user-interface layer.)

#include <QString>
#include <QStringList>

namespace EscapeShell {

enum AccionShell : int {
    ACCION_ABRIR = 0,
    ACCION_IMPRIMIR = 1,
};

// Hands the file to the program associated with it ("xdg-open" to open, "lp" to print),
// started in the executable's directory, and returns only when that program has ended,
// processing the application's pending events while it waits. The file goes to the program
// as one argument, never through a shell. Returns false when the program could not be
// started or ended with an error (nothing is reported).
bool EjecutaYEspera(const QString& sFichero, int eAccion);

// The operating system's directory of system programs.
QString DirSistema();

// Replaces the program and leading arguments used for an action (tests); an empty list
// restores the standard one.
void FijaPrograma(int eAccion, const QStringList& programaYArgs);

} // namespace EscapeShell
