#pragma once
// The document viewer: an HTML page (printed annexes, help, the notice page) in a borderless
// child window of the main window, with a "&Cerrar" button.

#include "controls/Ventana.h"

#include <memory>

namespace Ui {
class frmList;
}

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
    // The page laid out with the page set-up in force, on the printer chosen in the print
    // dialog, or into a PDF file chosen in the save dialog (written whole or not at all).
    void cmdImprimir_Click();
    void cmdGuardarPDF_Click();

    // Makes, loads and shows a viewer on a page.
    static frmList* Abre(const QString& sURL);

    // Closing brings the menus, the caption and the page set-up back, once, and removes the
    // printed annexes' file it showed.
    bool Descarga() override;

private:
    // The file shown ("" when the page is no local file).
    QString fichero() const;

    std::unique_ptr<Ui::frmList> ui;
    QString url_;
    bool cerrado_ = false;
};
