#pragma once
// Registration of the entity and annex windows.

// Registers every window of this folder in RegistroVentanas; called once at start-up.
void RegistraVentanasAnexos();
