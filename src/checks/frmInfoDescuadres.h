#pragma once
// The report of mismatches: a lead text, the list of mismatches (read-only) and one button.
// Application-modal, centred on the screen, fixed border without minimise or maximise.

#include <QDialog>

#include <memory>

namespace Ui {
class frmInfoDescuadres;
}
class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmInfoDescuadres : public QDialog {
    Q_OBJECT
public:
    explicit frmInfoDescuadres(QWidget* parent = nullptr);
    ~frmInfoDescuadres() override;

    // Fills the window with the lead text and the mismatches (line breaks CR LF) and centres it.
    void Muestra(const QString& sLead, const QString& sDescuadres);

    QLabel* lblMsj() const;
    QPlainTextEdit* tbbDesc() const;
    QPushButton* cmdAceptar() const;
    QLabel* imgIcono() const;

private:
    void centra();

    std::unique_ptr<Ui::frmInfoDescuadres> ui;
};
