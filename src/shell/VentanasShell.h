#pragma once
// Registration of the shell's child windows.

// Registers every window of this folder that is opened by name; called once at start-up.
void RegistraVentanasShell();
