#pragma once
// The mass printing's choice of elements: the tree of the current dossier (the dossier, its
// programmes and their projects) with check boxes. "&Imprimir" sends the chosen elements to
// the printer chosen in the print dialog, once; "Guardar como PDF…" writes them into one PDF
// file. Either asks first for the signatory's data when they have not been given in this run,
// then closes the window and runs the mass printing.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmSelElemExp;
}

class frmSelElemExp : public Ventana {
    Q_OBJECT
public:
    explicit frmSelElemExp(QWidget* parent = nullptr);
    ~frmSelElemExp() override;

    // Placed 500 twips from the top and 1000 from the left, translated, the tree loaded with
    // the context's dossier.
    void Carga() override;
    void cmdImprimir_Click();
    void cmdGuardarPDF_Click();
    void cmdCancelar_Click();

private:
    void imprime(bool bPDF);

    std::unique_ptr<Ui::frmSelElemExp> ui;
};
