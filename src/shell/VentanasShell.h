#pragma once
// Registration of the shell's child windows.

// Registers every window opened by name (DescriptoresVentanas) and installs the printing's
// hooks into the shell; called once at start-up.
void RegistraVentanasShell();
