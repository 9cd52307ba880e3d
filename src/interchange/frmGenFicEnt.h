#pragma once
// The transfer files for executing entities, both ways: "Generación de expedientes y programas
// para entidades ejecutantes" (the context's OpcMnuHerr 0, an "ES2EE" file) and "Generación de
// proyectos para la entidad solicitante" (1, an "EE2ES" file) of the dossier open in the
// context. The window takes its caption from the menu command that opened it.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmGenFicEnt;
}
class QKeyEvent;

class frmGenFicEnt : public Ventana {
    Q_OBJECT
public:
    explicit frmGenFicEnt(QWidget* parent = nullptr);
    ~frmGenFicEnt() override;

    void Carga() override;
    void cmdGuardarComo_Click();
    void cmdAceptar_Click();
    void cmdCancelar_Click();

protected:
    // Escape works as the cancelling button.
    void keyPressEvent(QKeyEvent* ev) override;

private:
    std::unique_ptr<Ui::frmGenFicEnt> ui;
};
