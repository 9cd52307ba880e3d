#pragma once
// The message seam on real dialogs: QMessageBox for MsgBox (the platform's flag values mapped
// to buttons, icon and default button) and QFileDialog for the open and save dialogs. The
// program installs it at start-up; tests keep their scripted presenter.

#include "util/Mensajes.h"

#include <QFileDialog>
#include <QMessageBox>

#include <memory>

class PresentadorQt : public Mensajes::Presentador {
public:
    int MsgBox(const QString& texto, int iBotones, const QString& titulo) override;
    QString AbrirFichero(const Mensajes::PeticionFichero& p) override;
    QString GuardarFichero(const Mensajes::PeticionFichero& p) override;
    bool DialogoImpresion(QPrinter* impresora) override;

    // The box MsgBox shows, built but not shown: its buttons in the platform's order, icon,
    // default and escape buttons. Each button carries its result in the property "Resultado".
    static std::unique_ptr<QMessageBox> CreaCaja(const QString& texto, int iBotones, const QString& titulo,
                                                 QWidget* padre = nullptr);
    // The result of a button of a box made by CreaCaja; Cancel when there is none.
    static int Resultado(const QAbstractButton* boton);
    // A filter as the platform writes it ("Texto|*.ext|Todos|*.*", or a single item) in the
    // form of QFileDialog ("Texto (*.ext);;Todos (*.*)").
    static QString FiltroQt(const QString& sFiltro);
    // The folder and file name a dialog starts with.
    static QString RutaInicial(const Mensajes::PeticionFichero& p);
    // The open (bGuardar false) or save dialog AbrirFichero and GuardarFichero show, built but
    // not shown: the toolkit's own dialog, so that its captions are ours, in Spanish, whatever
    // the desktop's language ("Abrir" / "Guardar como" when the request has no title).
    static std::unique_ptr<QFileDialog> CreaDialogoFichero(const Mensajes::PeticionFichero& p, bool bGuardar,
                                                           QWidget* padre = nullptr);
};

// Installs PresentadorQt and the wait cursor (QApplication::setOverrideCursor).
void InstalaPresentacionQt();
