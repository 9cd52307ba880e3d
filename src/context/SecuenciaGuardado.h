#pragma once
// The save and delete sequences common to every level (entity, dossier, programme, project):
// one transaction holding the level's own steps and the dossier's modification counter, then
// the open windows told, and the saved-message. Each level hands its steps as a PasosNivel
// (PasosNivel.h builds the four levels'); the sequence knows no level's tables.
//
// It reads the open windows only through VentanaNivel (DatosVentanas), and every question and
// message goes through the message seam, so that it runs headless under a scripted presenter.

#include "context/VentanaNivel.h"

#include <QString>

#include <functional>
#include <map>

class clsDatSolic;

// A level's own steps of the common save and delete sequences.
struct PasosNivel {
    std::function<bool()> datosOK;      // the level's validation before a save (DatOK); empty accepts
    std::function<int()> guarda;        // inside the save's transaction: 0 done, 1 failed
    std::function<void()> trasGuardar;  // after the commit
    std::function<int()> elimina;       // inside the delete's transaction: 0 done, 1 failed
    QString msjGuardado;                // the level's saved-message
    std::function<void()> deshecho;     // the save's transaction was rolled back after guarda ran
};

class SecuenciaGuardado {
public:
    explicit SecuenciaGuardado(clsDatSolic& dat) : dat_(dat) {}

    // The steps of the level eEstApp (EST_ENT..EST_PROY), replacing those given before.
    void PasosDeNivel(int eEstApp, PasosNivel pasos);
    // The steps of a level (nullptr for a state without them).
    const PasosNivel* Pasos(int eEstApp) const;
    // What the open windows hand the save of their level (VentanaNivel::AportaDatosNivel of
    // every open window that implements it).
    static DatosNivel DatosVentanas();
    // The current level's validation; false in EST_INI.
    bool DatOK() const;
    // The save of the current level. Refused, with a message, in read-only mode. A level step
    // that fails has told why; a condition of the machine (busy, read-only, full disk...)
    // rolls everything back and is told once. Then every control takes its content as
    // reference, the open windows hear NivelGuardado, and the saved-message is shown (or, with
    // the hook informaGuardado, the report headed by it). True when saved.
    bool GuardaBD();
    // Asks "¿Desea eliminar los datos?", then the level's deletions in one transaction. True
    // when deleted; nothing in read-only mode.
    bool EliminarBD();

private:
    clsDatSolic& dat_;
    std::map<int, PasosNivel> pasos_;
};
