#pragma once
// The document viewer: an HTML page (printed annexes, help, the notice page) in a borderless
// child window of the main window, with a "&Cerrar" button.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmList;
}
class QPushButton;
class QTextBrowser;

class frmList : public Ventana {
    Q_OBJECT
public:
    explicit frmList(QWidget* parent = nullptr);
    ~frmList() override;

    // The page to show: a file path or a URL. Set it before Carga.
    const QString& URL() const { return url_; }
    void URL(const QString& sURL) { url_ = sURL; }

    // Placed at the top left corner of the client area, translated, and on its page.
    void Carga() override;
    // Each activation: the print header and footer of the current element, then the focus
    // to "&Cerrar".
    void Activa() override;
    void cmdCerrar_Click();

    QTextBrowser* brwListado() const;
    QPushButton* cmdCerrar() const;

    // Makes, loads and shows a viewer on a page.
    static frmList* Abre(const QString& sURL);

    // Closing brings the menus, the caption and the page set-up back, once.
    bool Descarga() override;

private:
    std::unique_ptr<Ui::frmList> ui;
    QString url_;
    bool cerrado_ = false;
};
