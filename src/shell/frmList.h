#pragma once
// The document viewer: an HTML page (printed annexes, help, the notice page) in a borderless
// child window of the main window, with a "&Cerrar" button.

#include <QWidget>

#include <memory>

namespace Ui {
class frmList;
}
class QPushButton;
class QTextBrowser;

class frmList : public QWidget {
    Q_OBJECT
public:
    explicit frmList(QWidget* parent = nullptr);
    ~frmList() override;

    // The page to show: a file path or a URL. Set it before Form_Load.
    const QString& URL() const { return url_; }
    void URL(const QString& sURL) { url_ = sURL; }

    // Placed at the top left corner of the client area, translated, and on its page.
    Q_INVOKABLE void Form_Load();
    // Each activation: the print header and footer of the current element, then the focus
    // to "&Cerrar".
    Q_INVOKABLE void Form_Activate();
    void cmdCerrar_Click();

    QTextBrowser* brwListado() const;
    QPushButton* cmdCerrar() const;

    // Makes, loads and shows a viewer on a page.
    static frmList* Abre(const QString& sURL);

protected:
    void closeEvent(QCloseEvent* ev) override;

private:
    std::unique_ptr<Ui::frmList> ui;
    QString url_;
    bool cerrado_ = false;
};
