#pragma once
// Registration of the windows of the cross-checks and the territorial localisation.

// Installs the cross-checks that end every save (clsDatSolic hook informaGuardado); called
// once at start-up. The dialogs of this folder are opened by their callers, not by name.
void RegistraVentanasComprob();
