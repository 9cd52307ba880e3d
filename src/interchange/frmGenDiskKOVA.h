#pragma once
// "Generar disco para Ministerio": the user picks one of this year's dossiers and a
// destination file, and the submission file of the dossier is written there once its checks
// pass. The window stays open afterwards.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmGenDiskKOVA;
}
class QKeyEvent;

class frmGenDiskKOVA : public Ventana {
    Q_OBJECT
    // True when the load found no dossier of the current year: the menu command closes the
    // window again.
    Q_PROPERTY(bool ArbolVacio READ ArbolVacio)
public:
    explicit frmGenDiskKOVA(QWidget* parent = nullptr);
    ~frmGenDiskKOVA() override;

    void Carga() override;
    void cmdGuardar_Click();
    void cmdAceptar_Click();
    void cmdCancelar_Click();

    bool ArbolVacio() const;

protected:
    // Escape works as the cancelling button.
    void keyPressEvent(QKeyEvent* ev) override;

private:
    // Unsaved edits of the chosen dossier, when it is the one open: saved first on the user's
    // word. False when the user declined or the save did not happen.
    bool guardaAntes(const QString& sCodExp);

    std::unique_ptr<Ui::frmGenDiskKOVA> ui;
};
