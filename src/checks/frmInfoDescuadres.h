#pragma once
// The report of mismatches: a lead text, the list of mismatches (read-only) and one button.
// Application-modal, centred on the screen, fixed border without minimise or maximise.

#include <QDialog>

#include <memory>

namespace Ui {
class frmInfoDescuadres;
}

class frmInfoDescuadres : public QDialog {
    Q_OBJECT
public:
    explicit frmInfoDescuadres(QWidget* parent = nullptr);
    ~frmInfoDescuadres() override;

    // Fills the window with the lead text and the mismatches (line breaks CR LF) and centres it.
    void Muestra(const QString& sLead, const QString& sDescuadres);

private:
    void centra();

    std::unique_ptr<Ui::frmInfoDescuadres> ui;
};
