#pragma once
// Registration of the windows of the cross-checks and the territorial localisation.

// Registers every window of this folder in RegistroVentanas; called once at start-up.
void RegistraVentanasComprob();
