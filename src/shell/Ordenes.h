#pragma once
// The program's work without windows: sub-commands of the same executable for the jobs an
// office runs without a person at the screen.
//
//   quelmira instalar-convocatoria FICHERO
//   quelmira fichero-ministerio CODEXP FICHERO
//   quelmira anexos-pdf CODEXP CARPETA
//   quelmira comprobar CODEXP
//   quelmira copia-seguridad DESTINO
//   quelmira --help
//
// They need no display (the offscreen platform is chosen when none is asked for), run the
// windows' own code on the database named in the settings file, honour the locks of the
// other machines and of the program open on this computer, print Spanish messages
// (outcomes on standard output, refusals and errors on standard error) and end with an exit
// status.

#include <QString>
#include <QStringList>

namespace Ordenes {

// Exit statuses.
enum Salida : int {
    SALIDA_BIEN = 0,           // done
    SALIDA_FALLO = 1,          // refused or failed: a mismatch, a lock, a bad file, a write that failed
    SALIDA_USO = 2,            // unknown sub-command or wrong arguments
    SALIDA_NO_DISPONIBLE = 3,  // a sub-command this version does not do yet
    SALIDA_ERROR = 4,          // an unexpected failure (reported and logged)
};

// Whether the arguments (argv[1] on) ask for a sub-command or for the help.
bool EsOrden(const QStringList& aArgs);

// Runs the sub-command of the arguments (program name first) and returns the exit status.
// Makes the application object itself.
int Ejecuta(int argc, char** argv);

// The help text (--help).
QString Ayuda();

} // namespace Ordenes
