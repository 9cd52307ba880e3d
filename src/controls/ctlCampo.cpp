/*
 * Holds the state the data fields share. Setting Obligatorio or Locked, or a change of enabled
 * state, calls the matching hook so each subclass repaints. BD2Ctl loads a value by the mode of
 * the current kind of call and then takes it as the reference value.
 */
#include "controls/ctlCampo.h"

#include "controls/AmbConv.h"
#include "controls/Campos.h"
#include "data/clsCursor.h"

#include <QEvent>

ctlCampo::ctlCampo(QWidget* parent) : QWidget(parent) {}

void ctlCampo::setObligatorio(bool b)
{
    obligatorio_ = b;
    alFijarObligatorio();
}

void ctlCampo::setLocked(bool b)
{
    locked_ = b;
    alFijarLocked();
}

void ctlCampo::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        alFijarEnabled();
}

void ctlCampo::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    NombraCajas();
}

void ctlCampo::NombraCajas() { Campos::NombraCaja(this, focusProxy()); }

int ctlCampo::ValCED() const { return AmbConv::EsConvEsp() ? valCEDConvEsp_ : valCEDConvNorm_; }

void ctlCampo::BD2Ctl(clsCursor* vCurDat)
{
    switch (ValCED()) {
    case VALCED_BD:
        if (!codSQLSel_.isEmpty()) {
            if (!vCurDat || vCurDat->EOF_()) {
                cargaValor(Variante(QString()));
            } else {
                const Variante v = vCurDat->Campo(campoBD_);
                cargaValor(v.esNulo() || v.esEmpty() ? Variante(QString()) : v);
            }
        }
        break;
    case VALCED_OMISION:
        cargaOmision();
        break;
    default:
        break;
    }
    // Runs in every mode, even when nothing was loaded, so the field's current value becomes its
    // reference.
    ActContOrig();
}

QString ctlCampo::NomCualif() const { return Campos::NomCualif(this); }
