#pragma once
// "Herramientas > Copias de seguridad…": the backups of the database, newest first; one can be
// restored over the database (after a confirmation; Restauracion::RestauraCopia) or a copy
// taken now. Also offered by the start-up when the database could not be opened.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmCopiasSeg;
}

class frmCopiasSeg : public Ventana {
    Q_OBJECT
public:
    explicit frmCopiasSeg(QWidget* parent = nullptr);
    ~frmCopiasSeg() override;

    void Carga() override;
    void cmdRestaurar_Click();
    void cmdCopiar_Click();
    void cmdCerrar_Click();

signals:
    // A copy has been restored over the database (the window has closed).
    void Restaurada();

private:
    // The database whose copies are listed: the open one, else the configured one.
    QString rutaBD() const;
    void llenaLista();

    std::unique_ptr<Ui::frmCopiasSeg> ui;
};
