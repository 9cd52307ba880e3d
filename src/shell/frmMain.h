#pragma once
// The application's frame window: a maximised multiple-document window whose menus carry
// the whole command set. Its menu tree (names, captions, shortcuts, design states and tags)
// is in frmMain.ui; this class holds the load and close handling and the commands.

#include <QHash>
#include <QMainWindow>

#include <memory>

namespace Ui {
class frmMain;
}
class AreaMdi;
class QAction;
class QMenu;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    AreaMdi* Area() const;
    // A menu item by its design name; for a submenu, the action that opens it. nullptr for an
    // unknown name.
    QAction* Menu(const QString& sNombre) const;
    QMenu* Submenu(const QString& sNombre) const;

    // Load: this machine's stale locks deleted, caption with an empty suffix, terminology.
    void Form_Load();
    // Close handling; true when the close is cancelled. Ends the process otherwise.
    bool Form_QueryUnload();

    // The standard save prompt: true when the command goes on.
    bool PreguntaGuardar();

    // Commands.
    void mnuSelEnt_Click();
    void mnuNuevaEnt_Click();
    void mnuSelExp_Click();
    void mnuNuevoExp_Click();
    void mnuSelProgr_Click();
    void mnuNuevoProgr_Click();
    void mnuSelProy_Click();
    void mnuNuevoProy_Click();
    void mnuGuardar_Click();
    void mnuEliminar_Click();
    void mnuImprAnx_Click(int iTipoImpreso);
    void mnuImprMasiva_Click();
    void mnuSalir_Click();
    void mnuAnx_Click(const QString& sVentana);
    void mnuInstalConv_Click();
    void mnuTransfDatES2EE_Click();
    void mnuCargaExpEE_Click();
    void mnuTransfDatEE2ES_Click();
    void mnuIntegrProy_Click();
    void mnuGenDiskKOVA_Click();
    void mnuUbicarBD_Click();
    void mnuCopiasSeg_Click();
    void mnuRenum_Click();
    void mnuReasignProy_Click();
    void mnuCloseFrms_Click();
    void mnuIndice_Click();
    void mnuACercaDe_Click();
    void mnuConvCurso_Click();

    // The window that each annex item shows: (item name, window name), from the window
    // descriptors.
    QList<QPair<QString, QString>> VentanasAnexos() const;
    // The item of the Anexos menu that leads to an annex item: the item itself, or the submenu
    // (of the Anexos menu) that holds it, directly or through other submenus. nullptr for an
    // item outside the Anexos menu.
    QAction* EntradaAnexos(QAction* item) const;
    // The items uic made from the design, for the shell's typed tables.
    const Ui::frmMain& Disenio() const;

protected:
    void closeEvent(QCloseEvent* ev) override;

private:
    enum class Respuesta { Cancelar, Guardado, SinGuardar, SinCambios };
    Respuesta preguntaGuardar(bool bCambiado);
    bool guardaBD();
    // Opens a tool window with this item's caption, without "&", as its title.
    void abreHerramienta(const QString& sVentana, const QAction* item);
    // Whether what a command needs is in this build: the window of that name is registered
    // (a blank name: bHay alone decides). When it is not, the user is told and false returned.
    static bool disponible(const QString& sVentana, bool bHay = true);
    // Shows the window a command opens, when it is available (disponible).
    static QWidget* abre(const QString& sVentana);

    std::unique_ptr<Ui::frmMain> ui;
    QHash<QString, QAction*> menus_;
    QHash<QString, QMenu*> submenus_;
};
