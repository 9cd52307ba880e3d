#pragma once

namespace General {
// The program's entry procedure.
int Main(int argc, char** argv);
// The shut-down sequence; ends the process.
[[noreturn]] void FinAplicacion();
}
