#pragma once
// Annex I: the application form of a dossier and the first window of the dossier level.
// Section 1 shows the call data of the dossier (taken from the application context, stored by
// "I-EXP" into the dossier's row), section 2 the applicant entity and its legal representative
// ("S-A1-ENT", read-only), section 3 the dossier's programmes with the amount requested and
// their total ("S-A1-PROGR", a read-only list). Below, the three legal notices chosen by the
// call code.

#include "controls/Ventana.h"

#include <QString>

#include <memory>

namespace Ui {
class frmAnx1;
}
class ctlTextBoxAlfaNum;

class frmAnx1 : public Ventana {
    Q_OBJECT
public:
    explicit frmAnx1(QWidget* parent = nullptr);
    ~frmAnx1() override;

    void Carga() override;

    // The three notices at the foot of the form for a call: the deadline for resolving the
    // application (or, for one call, the identity-verification authorisation), the authorisation
    // to process personal data and the data-protection rights ("" when the call has none).
    struct TextosPie {
        QString plazo;
        QString autorizacion;
        QString derechos;
    };
    static TextosPie PiesDeConvocatoria(const QString& sCodConv);

    // The locality of the entity whose tax identifier is shown: "" when it has no locality code.
    void CargaLocalidad();

    ctlTextBoxAlfaNum* Campo(const char* nombre) const;

private:
    std::unique_ptr<Ui::frmAnx1> ui;
};
