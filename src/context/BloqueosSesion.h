#pragma once
// The locks of the session in table BLOQUEOS: which machine this is, whether another machine
// holds the current element, taking it in one atomic step and releasing the row this machine
// holds. An element's row is keyed by (CODEXP, CODPROGR, CODPROY): a dossier (code, "", ""),
// a programme (dossier, programme, ""), a project (dossier, programme, project), an entity
// (tax identifier, "ENT", ""); programme codes are digits, so an entity's row never matches a
// dossier's element. It reads the current element from the selection and shows nothing.

#include "context/SeleccionSesion.h"

#include <QString>

class BloqueosSesion {
public:
    // The key of a lock row.
    struct Clave {
        QString exp, progr, proy;
        bool operator==(const Clave&) const = default;
    };

    explicit BloqueosSesion(const SeleccionSesion& sel) : sel_(sel) {}

    // This machine's name: the registry stand-in's computer name without NULs, or the
    // environment variable COMPUTERNAME when that is blank.
    static QString NomMaquina();
    // The key of the current element's row.
    Clave ClaveActual() const;
    // In EST_ENT..EST_PROY: whether another machine holds the current element.
    bool Bloqueado() const;
    // In EST_ENT..EST_PROY: takes the lock of the current element in one atomic step (no row
    // for the element -> insert ours), and only then releases the lock held before. Returns
    // false, taking nothing and keeping the previous lock, when another machine holds the
    // element. Outside those states it does nothing and returns true.
    bool Bloquear();
    // In EST_ENT..EST_PROY: releases the row this machine holds (Tenida).
    void Desbloquear();
    // The machine holding the current element ("" when none).
    QString MaquinaBloq() const;
    // The machine other than sMaquina holding the row of exactly that key ("" when none).
    static QString EquipoCon(const Clave& clave, const QString& sMaquina);
    // Whether any machine, this one included, holds a lock.
    static bool HayAlguien();
    // Removes every lock row of this machine (stale rows after an abnormal end).
    static void EliminaBloqueosMaquina();

    // The key of the row this machine inserted last.
    Clave& Tenida() { return tenida_; }
    const Clave& Tenida() const { return tenida_; }

private:
    const SeleccionSesion& sel_;
    Clave tenida_;
};
