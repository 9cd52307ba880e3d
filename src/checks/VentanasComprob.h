#pragma once
// Registration of the windows of the cross-checks and the territorial localisation.

// Registers every window of this folder in RegistroVentanas and installs the cross-checks
// that end every save (clsDatSolic hook informaGuardado); called once at start-up.
void RegistraVentanasComprob();
