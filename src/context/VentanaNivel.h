#pragma once
// What the save sequences of the session model (SecuenciaGuardado) ask of the open windows: the
// values they check or store besides the data controls that the form engine walks, and the
// news that the level was saved. The window base class (controls/Ventana.h) implements it and
// each window that holds such a value overrides AportaDatosNivel; the session model walks
// CED::VentanasDatosAbiertas() and asks each window that implements it, so that it never looks a
// window or a control up by name and includes no widget header.

#include "binding/VentanaDatos.h"

#include <QMap>
#include <QString>

#include <optional>

// The values the open windows hand a save of their level. A value no open window gives keeps
// its default, which is what the sequences used while the window holding it was not open.
struct DatosNivel {
    // Entity (frmDatEnt): the dates of constitution and of declaration of public utility as
    // yyyymmdd ("" when empty), and whether the tax identifier can no longer be changed.
    QString fecConstAMD, fecUtilAMD;
    bool nifBloqueado = false;

    // Dossier (Annex II, section 5.1): whether an audit was done; unset while its window is
    // not open (the stored value is then kept).
    std::optional<bool> hayAudit;

    // Programme (Annex III, section 6): per execution year, the amount requested and the part
    // of it for management and administration.
    struct PresupAnio {
        double totKOVA = 0;
        double totGastIRPFKOVA = 0;
    };
    QMap<int, PresupAnio> presupuestos;
    // Programme (Annex III, section 4): the beneficiaries of the programme.
    double benefProgr = 0;

    // Project: the beneficiaries of section 5.5.1 (Annex IV, section 4) and of section 6.
    double benefApdo551 = 0;
    double benefApdo6 = 0;
};

class VentanaNivel : public VentanaDatos {
public:
    // Adds what this window holds to d (only the members it owns).
    virtual void AportaDatosNivel(DatosNivel& /*d*/) const {}
    // The save of the level with operation eTipOper committed (before the saved-message).
    virtual void NivelGuardado(int /*eTipOper*/) {}
};
