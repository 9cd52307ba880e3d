#pragma once
// What the form engine asks of a window besides its data controls. The window base class of
// the application (controls/Ventana.h) implements it; the engine finds it on a window with
// dynamic_cast, so that binding never includes the windows' classes.
//
// A widget that does not implement it is still a window for the engine (its controls are
// loaded, stored, checked and walked), only without the window's own recalculation.

class VentanaDatos {
public:
    virtual ~VentanaDatos() = default;

    // Recomputes the window's computed fields and budget tables (CED::ActCamposCalc, after a
    // load and after each change the window follows).
    virtual void ActCamposCalc() {}
};
