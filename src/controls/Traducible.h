#pragma once
// A control that translates its own texts to the current call's vocabulary (grid column
// titles, header captions, budget labels, ctlLabel). AmbConv::TraduceVentana calls Traduce on
// every such control of a window and does not look inside it.

class Traducible {
public:
    virtual ~Traducible() = default;
    virtual void Traduce() = 0;
};
