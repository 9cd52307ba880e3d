#pragma once
// A data-entry control whose unsaved changes the application context asks about
// (clsDatSolic::Cambiado): date, text and numeric fields, grids, code-description selectors,
// programme and project headers, budget controls. The context finds them among the children
// of every open window, shown or hidden.

class ControlDatos {
public:
    virtual ~ControlDatos() = default;
    // Whether the user changed the value since it was loaded or last saved.
    virtual bool Cambiado() const = 0;
    // Computed read-only fields answer true: they are not asked about changes.
    virtual bool EsCalculado() const { return false; }
};
