#pragma once
// What the session is working on and in which state: the entity, dossier, programme and
// project chosen, the application state EstApp with the operation TipOper, the change flags,
// the printing and signature choices, the edit mode and the results of the dossier look-ups.
// Plain values: the front (clsDatSolic) writes them with their side effects (the names read
// from the database, the signals), the other parts of the session read them and write the few
// that they own the meaning of (a new element's code, its multi-year kind).

#include "binding/EstadoSesion.h"

#include <QString>

struct SeleccionSesion {
    QString nifEnt, nomEnt, codExp, codProgr, nomProgr, codProy, nomProy;
    int estApp = EST_INI;
    int tipOper = OPER_ALTA;
    int estPA = 0;
    int opcMnuHerr = 0;
    bool hayCambiosNoCED = false;
    bool altaGuardada = false;
    // Results of the dossier look-ups: the entity's dossier of the installed call, and its
    // latest dossier of an earlier call with that call's year.
    QString codExpAnt, anioExpAnt, codExpAct;
    int tipoImpreso = 0;
    bool pedidaFirma = false;
    QString nomFirma, locFirma, fecFirma;
    int modoEdicion = MODO_EDITABLE;

    // Whether the state has an element of its own, which is locked: an entity, a dossier, a
    // programme, a project.
    bool EnNivel() const { return estApp >= EST_ENT && estApp <= EST_PROY; }

    // What "Nuevo expediente" remembers to put back when the entity dialog is cancelled: the
    // selection and the state, not the edit mode (the windows still open keep theirs).
    struct Recuerdo {
        QString nifEnt, nomEnt, codExp, codProgr, nomProgr, codProy, nomProy;
        int estApp = EST_INI, tipOper = OPER_ALTA, estPA = 0;
        bool altaGuardada = false, pedidaFirma = false;
    };
    Recuerdo Recuerda() const
    {
        return {nifEnt, nomEnt, codExp, codProgr, nomProgr, codProy, nomProy, estApp, tipOper, estPA, altaGuardada, pedidaFirma};
    }
    // Puts back the selection, the multi-year kind and the signature request; the state and the
    // operation are the front's to write (they are signalled).
    void ReponeSeleccion(const Recuerdo& r)
    {
        nifEnt = r.nifEnt;
        nomEnt = r.nomEnt;
        codExp = r.codExp;
        codProgr = r.codProgr;
        nomProgr = r.nomProgr;
        codProy = r.codProy;
        nomProy = r.nomProy;
        estPA = r.estPA;
        pedidaFirma = r.pedidaFirma;
    }
};
