#pragma once
// The base class of the application's modal dialogs opened by name (the choosers of entity,
// dossier, programme and project, the signature dialog). It is a QDialog: Escape cancels
// (reject) and Enter presses the default button, as in any dialog of the desktop. It opens as a
// window of its own, application-modal, with a fixed border and a title bar; the shell centres
// it on the main window when it shows it. Like Ventana it is made by the window registry and
// the shell calls its hooks:
//
//   Carga()     once, after the window is made (the window's load)
//   Descarga()  when it is about to close; false keeps it open
//
// Cancelling (Escape, or a cancel button calling reject) closes the dialog by default; a
// dialog whose cancel does more overrides reject.

#include <QDialog>

class QCloseEvent;

class VentanaModal : public QDialog {
    Q_OBJECT
public:
    explicit VentanaModal(QWidget* padre = nullptr);
    ~VentanaModal() override;

    virtual void Carga();
    virtual bool Descarga();

    // The call-type terminology over the dialog: caption, labels, frames.
    void AplicaTerminologia();

public slots:
    void reject() override;

protected:
    // The load of a dialog with data-bound controls: the terminology, then the form engine's
    // load of its statements.
    void CargaFormulario();

    // A close asks Descarga first and is ignored when it answers false.
    void closeEvent(QCloseEvent* ev) override;
};
