#pragma once
// The window of a start-up that could not open the database: what happened, in plain words,
// and the ways out: point the program at another database ("Ubicar base de datos…"), go back
// to a backup ("Restaurar una copia…", when there is one) or leave ("Salir"). Once a database
// opens, the start-up goes on (General::ContinuaArranque).

#include "controls/Ventana.h"
#include "data/ErroresBD.h"

#include <memory>

namespace Ui {
class frmSinBD;
}

class frmSinBD : public Ventana {
    Q_OBJECT
public:
    explicit frmSinBD(QWidget* parent = nullptr);
    ~frmSinBD() override;

    // Makes and shows the window for the condition met opening the application's database.
    static frmSinBD* Muestra(ErroresBD::Condicion c);
    // The message for a condition (the configured file named) and the choices it allows.
    void PonCondicion(ErroresBD::Condicion c);

    void cmdUbicar_Click();
    void cmdRestaurar_Click();
    void cmdSalir_Click();

private:
    // Opens the database again: the start-up goes on, or the window tells the new condition.
    void reintenta();
    void sigue();

    std::unique_ptr<Ui::frmSinBD> ui;
};
