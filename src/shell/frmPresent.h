#pragma once
// The presentation window shown at start-up: product name, version, the notice page, and
// "&Aceptar" (go on to the main window) or "&Cancelar" (end the process).

#include <QDialog>

#include <memory>

namespace Ui {
class frmPresent;
}

class frmPresent : public QDialog {
    Q_OBJECT
public:
    explicit frmPresent(QWidget* parent = nullptr);
    ~frmPresent() override;

    // Fills the window (CargaContenido, when not done yet) and applies the call-type
    // terminology to its captions.
    void Form_Load();
    // What of Form_Load needs no database: the emblem, the version, the product name and the
    // notice page, laid out at the window's size. The start-up does it while the database is
    // being opened.
    void CargaContenido();
    // Shows the main window, then closes this one.
    void cmdAceptar_Click();
    // Ends the process at once: nothing is open yet.
    [[noreturn]] void cmdCancelar_Click();

    // The version label's text for a catalogue version.
    static QString TextoVersion(const QString& sVersionSent);

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* ev) override;

private:
    std::unique_ptr<Ui::frmPresent> ui;
    bool aceptado_ = false;
    bool contenidoCargado_ = false;
};
