#pragma once
// The wait notice: a small window without control box, centred on the screen, with an icon,
// the text of the operation under way and an optional progress bar.

#include <QTimer>
#include <QWidget>

#include <memory>

namespace Ui {
class frmSplash;
}

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    ~frmSplash() override;

    // The text as it is shown (already translated) and the progress value; -1 hides the bar
    // and makes the window 800 twips high, any other value shows it in the bar and makes the
    // window 1400 twips high.
    void Prepara(const QString& sTexto, qint16 iProgreso);

private:
    std::unique_ptr<Ui::frmSplash> ui;
    QTimer tmrCierre_;   // closes the notice should it stay open
    QTimer tmrEspera_;   // no action
};
