#pragma once
// The application's life cycle: the entry procedure, the start-up maintenance of the
// database, the shut-down sequence, and the hooks through which later subsystems (printing,
// dossier operations) plug into the shell.

#include <QString>

#include <functional>

class frmPresent;

namespace General {

// The program: the application object, the real message boxes and cursor, Main, and the
// event loop until the process ends.
int Ejecuta(int argc, char** argv);

// Begins the open of the application's database (the file and password of the settings) on a
// thread of its own, telling nobody: Ejecuta calls it first, so that the key is derived while
// the application and the presentation window are made. Main takes it over, or drops it when
// the settings have changed meanwhile; whatever the open meets is told there, as without it.
void AdelantaApertura();

// The start-up procedure: regional warnings, the connection "ConexQUELMIRA" opened shared,
// the start-up maintenance, the page set-up, and the presentation window, shown; returns.
void Main();
// What follows the opening of the database: the day's backup, the start-up maintenance, the
// page set-up and the presentation window. Main runs it, or the window that offers the ways
// out when the database could not be opened, once one of them has opened one. presentacion:
// the presentation window already filled while the database was opened (taken over), or
// nullptr to make it here.
void ContinuaArranque(frmPresent* presentacion = nullptr);

// The shut-down sequence: page set-up, release of this machine's lock, connection closed and
// dropped, end of the process with the exit code. Does not return.
[[noreturn]] void FinAplicacion(int iCodigo = 0);

// Steps 1 and 2 of the start-up: a warning for each regional separator that is not the
// decimal comma or the thousands point.
void AvisosRegionales();

// The schema maintenance every start runs on the open connection.
void MantenimientoInicial();

// Registers every window that menus and levels open by name: the shell's, the annexes' and
// the checks' (each folder's own registration function), once at start-up.
void RegistraVentanas();

// The program's version as "major.minor.revision".
QString VersionPrograma();

// Printing page set-up (filled by the printing subsystem; empty hooks do nothing).
struct GanchosImpresion {
    std::function<void()> configPagImpresion;   // the printing set-up for the current element
    std::function<void()> restaurarConfigPag;   // the standard set-up
};
GanchosImpresion& Impresion();
void ConfigPagImpresion();
void RestaurarConfigPag();

// Operations of the dossier, interchange and printing subsystems that the menu commands call.
// A command whose operation is not plugged in stops where it would call it.
struct OperacionesMenu {
    std::function<bool()> guardaBD;                   // save the current level; true when saved
    std::function<bool()> eliminarBD;                 // delete the current level; true when deleted
    std::function<void()> renumProgrProy;             // renumber programmes and projects
    std::function<void()> imprimeAnexo;               // print the annex of TipoImpreso
    std::function<void(const QString&)> cargaFicheroEE;  // load an applicant's file
};
OperacionesMenu& Operaciones();

} // namespace General
