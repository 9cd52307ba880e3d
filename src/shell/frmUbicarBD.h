#pragma once
// Points the program at another database file: the new path goes into the settings file and
// the application's connection is opened again on it, shared.

#include <QDialog>

#include <memory>

namespace Ui {
class frmUbicarBD;
}
class QLineEdit;

class frmUbicarBD : public QDialog {
    Q_OBJECT
public:
    explicit frmUbicarBD(QWidget* parent = nullptr);
    ~frmUbicarBD() override;

    // Longest path accepted: the longest value the settings file gives back, so that the
    // program can find the database again at its next start.
    static constexpr int LONG_MAX_RUTA = 249;

    Q_INVOKABLE void Form_Load();
    void cmdSeleccionar_Click();
    void cmdAceptar_Click();
    void cmdCancelar_Click();

    QLineEdit* tbbUbicacionAct() const;
    QLineEdit* tbbUbicacionNueva() const;

public slots:
    void reject() override;

private:
    std::unique_ptr<Ui::frmUbicarBD> ui;
};
