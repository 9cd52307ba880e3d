#pragma once
// Registration of the windows of the exchange files.

// Registers every window of this folder in RegistroVentanas; called once at start-up.
void RegistraVentanasIntercambio();
