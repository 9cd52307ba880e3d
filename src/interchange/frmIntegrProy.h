#pragma once
// "Integración de proyectos en entidad solicitante": the user chooses a file of projects sent
// back by an executing entity, sees its projects under their programmes, marks those to take
// over and accepts; they join the open dossier under new codes and their programmes are
// rolled up. The window closes after an integration and stays open after a refusal.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmIntegrProy;
}
class QKeyEvent;
class QTreeWidgetItem;

class frmIntegrProy : public Ventana {
    Q_OBJECT
public:
    explicit frmIntegrProy(QWidget* parent = nullptr);
    ~frmIntegrProy() override;

    void Carga() override;
    bool Descarga() override;
    void cmdSelFic_Click();
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void tvwProy_NodeClick(QTreeWidgetItem* nodo);

    // Empties the file's fields (path, executing entity's identifier and name) and the tree.
    void VaciaIntegrProy();

protected:
    // Escape works as the cancelling button.
    void keyPressEvent(QKeyEvent* ev) override;

private:
    // At programme level the programme's windows are loaded again afterwards: unsaved changes
    // are offered for saving first. False when the user cancelled or the save did not happen.
    bool guardaAntes();
    // The open windows show the integrated projects.
    void refresca();

    std::unique_ptr<Ui::frmIntegrProy> ui;
};
