#pragma once
// The dialog with which one place of a programme's territorial localisation is added or
// changed: community, province and locality, the entity acting there, its beneficiaries and
// the amount requested in one year. The opener sets NumFilSel (the grid row being changed, 0
// for a new place) and grdAsoc (the grid), then calls Mostrar. Nothing reaches the grid
// until "Aceptar" has passed every test (LocalizProgr::GuardarDatLocaliz).

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class frmDatLocalizProgr;
}
namespace LocalizProgr {
class FilasLocaliz;
}
class ctlCodDesc;
class ctlTextBoxAlfaNum;
class ctlTextBoxNum;

class frmDatLocalizProgr : public QDialog {
    Q_OBJECT
public:
    explicit frmDatLocalizProgr(QWidget* parent = nullptr);
    ~frmDatLocalizProgr() override;

    int NumFilSel() const { return numFilSel_; }
    void NumFilSel(int i) { numFilSel_ = i; }
    LocalizProgr::FilasLocaliz* grdAsoc() const { return grdAsoc_; }
    void grdAsoc(LocalizProgr::FilasLocaliz* g) { grdAsoc_ = g; }

    // Fills the dialog from the grid (LocalizProgr::CargarDatLocaliz) and centres it on its
    // owner.
    void Carga();
    // Carga, then shows the dialog modally (through the installed presentation).
    void Mostrar();

    // Choosing a community reloads its provinces and empties province and locality;
    // choosing a province reloads its localities and empties the locality.
    void cddCCAA_Click();
    void cddProv_Click();
    // "Aceptar": the place must be complete, then the grid takes the row and the dialog
    // closes; any refusal keeps it open with its input.
    void cmdAceptar_Click();

    ctlCodDesc* cddCCAA() const;
    ctlCodDesc* cddProv() const;
    ctlCodDesc* cddLoc() const;
    ctlTextBoxAlfaNum* tbaNIF() const;
    ctlTextBoxAlfaNum* tbaEnt() const;
    ctlTextBoxNum* tbnNumBenef() const;
    ctlTextBoxNum* tbnAnio() const;
    ctlTextBoxNum* tbnCuant() const;

    // How the dialog is shown once loaded: modal exec by default. Tests install their own to
    // fill and accept it; returns the previous one.
    using Presentacion = std::function<void(frmDatLocalizProgr&)>;
    static Presentacion InstalaPresentacion(Presentacion f);

private:
    void centra();

    std::unique_ptr<Ui::frmDatLocalizProgr> ui;
    int numFilSel_ = 0;
    LocalizProgr::FilasLocaliz* grdAsoc_ = nullptr;
};
