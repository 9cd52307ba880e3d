#include "designer/FichaControl.h"

#include "controls/ctlFrameAmb.h"
#include "controls/ctlLabel.h"

QString GrupoControles() { return QStringLiteral("Quelmira"); }

const std::vector<FichaControl>& FichasControles()
{
    static const std::vector<FichaControl> fichas = {
        {
            QStringLiteral("ctlLabel"),
            QStringLiteral("controls/ctlLabel.h"),
            QStringLiteral("Texto de varias líneas que se traduce al vocabulario de la convocatoria"),
            false, 120, 40,
            [](QWidget* p) -> QWidget* { return new ctlLabel(p); },
            {},
        },
        {
            QStringLiteral("ctlFrameAmb"),
            QStringLiteral("controls/ctlFrameAmb.h"),
            QStringLiteral("Marco visible sólo en las convocatorias normales (Amb 1) o especiales (Amb 0)"),
            true, 240, 120,
            // In the designer every frame stays visible, its caption red for Amb 0 and blue
            // for Amb 1. Set before the first frame is built, which colours its caption.
            [](QWidget* p) -> QWidget* {
                ctlFrameAmb::FijaModoDisenio(true);
                return new ctlFrameAmb(p);
            },
            {},
        },
    };
    return fichas;
}
