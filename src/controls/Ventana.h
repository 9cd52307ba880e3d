#pragma once
// The base class of every child window of the application (entity, annex, check and tool
// windows). A window is a .ui designed by Qt Designer plus a class deriving from Ventana that
// holds its behaviour. The window registry (RegistroVentanas) makes it, the shell's window
// collection (IU) loads it into the main window and then calls its hooks:
//
//   Carga()     once, after the window is made and placed (the window's load)
//   Activa()    each time its frame becomes the active child window
//   Descarga()  when it is about to close; false keeps it open
//
// The shared frame of the data-entry windows (AplicaMarco) and the call-type terminology pass
// (AplicaTerminologia) are here too, so that a window calls them instead of repeating them.
//
// A window is also what the layers below see of it, without including this header: the form
// engine's VentanaDatos (ActCamposCalc, its computed fields) and the session model's
// VentanaNivel (AportaDatosNivel: the values a save of its level checks or stores besides the
// data controls; NivelGuardado: the level was saved). A window that holds such a value
// overrides them; nothing below looks a window or a control up by name.

#include "context/VentanaNivel.h"

#include <QWidget>

#include <functional>

class QLabel;

class Ventana : public QWidget, public VentanaNivel {
    Q_OBJECT
public:
    explicit Ventana(QWidget* padre = nullptr);
    ~Ventana() override;

    // Load: called once after construction by the shell, once the window is in place.
    virtual void Carga();
    // Activation: called each time the window's frame becomes the active one. By default it
    // sets the main window's caption suffix to SufijoTitulo, when there is one.
    virtual void Activa();
    // Unload: called before the window closes; false cancels the close.
    virtual bool Descarga();

    // The window's computed fields and budget tables recalculated (Campos::ActCamposCalc).
    void ActCamposCalc() override;

    // The frame of the data-entry windows: a borderless child window placed at the top left
    // corner of the main window, white background, a logo picture at its top left and, with
    // conCabecera, a header band beside the logo that receives the window's header control
    // (the first control of the Cabecera kind among its children, or the one given to
    // PonCabecera). Calling it again changes nothing.
    void AplicaMarco(bool conCabecera);
    // The call-type terminology over the window: caption, labels, frames, menus and the
    // controls that translate themselves.
    void AplicaTerminologia();

    // The caption suffix the window shows in the main window while active ("" leaves the
    // caption alone); it passes through the terminology when shown.
    const QString& SufijoTitulo() const { return sufijoTitulo_; }
    void FijaSufijoTitulo(const QString& s) { sufijoTitulo_ = s; }

    // How a window loads its data (CargaFormulario): the form engine's CED::BD2Frm, installed by
    // the shell at start-up; a test installs its own. Without one nothing is loaded.
    using CargaDeFormulario = std::function<void(QWidget* ventana)>;
    static void FijaCargaFormulario(CargaDeFormulario f);

    // The nearest Ventana among w and its ancestors, or nullptr.
    static Ventana* De(QWidget* w);

    // What the frame built: whether it was applied and the header control placed in its band
    // (the logo is "imgLogo", the band "marcoCabecera", absent without header).
    bool MarcoAplicado() const { return marcoAplicado_; }
    QWidget* Cabecera() const { return cabecera_; }
    // Puts a header control into the header band (AplicaMarco(true) first).
    void PonCabecera(QWidget* cabecera);

    // The file of the logo picture: the program folder's "ico/espania.gif".
    static QString RutaLogo();

protected:
    // The load of a data-entry window: the terminology, then the form engine's load.
    void CargaFormulario();

    // A close asks Descarga first and is ignored when it answers false.
    void closeEvent(QCloseEvent* ev) override;

private:
    bool marcoAplicado_ = false;
    QLabel* logo_ = nullptr;
    QWidget* bandaCabecera_ = nullptr;
    QWidget* cabecera_ = nullptr;
    QString sufijoTitulo_;
};
