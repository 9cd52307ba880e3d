#pragma once
// Shows the installed call.

#include <QDialog>

#include <memory>

namespace Ui {
class frmConvCurso;
}
class QLineEdit;
class QPlainTextEdit;

class frmConvCurso : public QDialog {
    Q_OBJECT
public:
    explicit frmConvCurso(QWidget* parent = nullptr);
    ~frmConvCurso() override;

    Q_INVOKABLE void Form_Load();
    void cmdAceptar_Click();

    QLineEdit* tbbCodConv() const;
    QLineEdit* tbbDescCorta() const;
    QPlainTextEdit* tbbDescConv() const;
    QLineEdit* tbbFecBOE() const;
    QLineEdit* tbbCentrDirect() const;
    QLineEdit* tbbNumAniosejec() const;

public slots:
    void reject() override;

private:
    std::unique_ptr<Ui::frmConvCurso> ui;
};
