#pragma once
// What the entity, programme and project choosers share: a window of its own, application-
// modal, with a read-only list (a grid filled by the form engine from the window's catalogue
// statement), "&Aceptar" (default) and "&Cancelar". Accepting, by the button, a double-click
// or Enter on a row, hands the first column of the selected row to Acepta; Escape and
// "&Cancelar" call Cancela.

#include "controls/VentanaModal.h"

#include <QPoint>

class ctlGrd;
class QPushButton;

class frmSelLista : public VentanaModal {
    Q_OBJECT
public:
    ~frmSelLista() override;

    // Placed over the main window, translated, the list loaded by the form engine, its first
    // row selected.
    void Carga() override;
    void cmdAceptar_Click();
    void cmdCancelar_Click();

    // Escape cancels (Cancela); Enter presses the default button, "&Aceptar".
    void reject() override;

    ctlGrd* Lista() const { return lista_; }

protected:
    explicit frmSelLista(QWidget* parent = nullptr);
    // Wires the list and the buttons; posTwips: the window's designed place from the main
    // window's top left corner, kept for reference (the shell centres the window on it).
    void Prepara(ctlGrd* lista, QPushButton* aceptar, QPushButton* cancelar, QPoint posTwips);

    // The selected row's first column; "" when no row is selected (nothing is done then).
    virtual void Acepta(const QString& sCod) = 0;
    // By default the window closes.
    virtual void Cancela();
    // After an element was opened: this window closes if loading the level left it open and,
    // when the element is editable, sSufijo (" el programa") is appended to "Eliminar".
    void TrasAbrir(bool bEditable, const QString& sSufijo);


private:
    ctlGrd* lista_ = nullptr;
    QPushButton* aceptar_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    QPoint posTwips_;
};
