#pragma once
// The one seam through which every modal question or message and every file dialog goes.
// The program installs a presenter that shows real dialogs; tests install one that answers
// from a script and records what was shown.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;

namespace Mensajes {

// Message-box flags and results, with the platform's values.
enum : int {
    OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5,
    Critical = 16, Question = 32, Exclamation = 48, Information = 64,
    DefaultButton1 = 0, DefaultButton2 = 256, DefaultButton3 = 512,
};
enum Resultado : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// Title of every message box of the system.
inline QString TituloAplicacion() { return QStringLiteral("Solicitud de subvenciones"); }

struct PeticionFichero {
    QString titulo;
    QString carpetaInicial;
    QString nombreInicial;
    QString filtro;          // "Descripción|*.ext" pairs as the platform writes them, or a Qt filter
};

class Presentador {
public:
    virtual ~Presentador() = default;
    // Shows the text with the buttons and icon of iBotones; returns the button pressed.
    virtual int MsgBox(const QString& texto, int iBotones, const QString& titulo) = 0;
    // Open and save dialogs: the chosen path, or "" when cancelled.
    virtual QString AbrirFichero(const PeticionFichero& p) = 0;
    virtual QString GuardarFichero(const PeticionFichero& p) = 0;
    // The print dialog on the printer: true when the user chose to print (the printer then
    // holds the choice). Without a dialog nothing is printed.
    virtual bool DialogoImpresion(QPrinter* /*impresora*/) { return false; }
};

// The presenter in use. Without one installed, messages go to standard error and each
// question takes its default button; file dialogs answer "".
Presentador& Actual();
// Installs a presenter (ownership passes); returns the previous one.
std::unique_ptr<Presentador> Instala(std::unique_ptr<Presentador> p);

// Shortcuts through the installed presenter.
int MsgBox(const QString& texto, int iBotones, const QString& titulo = TituloAplicacion());

// The button a message box takes when nobody answers: the default button of its set.
int BotonPorOmision(int iBotones);

// A presenter for tests and batch runs: answers questions in order from a list (the default
// button when the list runs out) and records every text, flag and title shown.
class PresentadorGuionado : public Presentador {
public:
    struct Mostrado {
        QString texto;
        int botones = 0;
        QString titulo;
    };
    QList<int> respuestas;          // consumed from the front, one per MsgBox
    QStringList ficherosAbrir;      // consumed from the front, one per AbrirFichero
    QStringList ficherosGuardar;    // consumed from the front, one per GuardarFichero
    QList<Mostrado> mostrados;
    QList<PeticionFichero> peticiones;
    // The print dialog's answer: called with the printer (a test points it at a file); none
    // cancels. Each dialog is counted.
    std::function<bool(QPrinter*)> impresion;
    int dialogosImpresion = 0;

    int MsgBox(const QString& texto, int iBotones, const QString& titulo) override;
    QString AbrirFichero(const PeticionFichero& p) override;
    QString GuardarFichero(const PeticionFichero& p) override;
    bool DialogoImpresion(QPrinter* impresora) override;

    QStringList textos() const;
};

// Installs a scripted presenter for the life of the object and restores the previous one.
class GuionPrueba {
public:
    GuionPrueba();
    ~GuionPrueba();
    GuionPrueba(const GuionPrueba&) = delete;
    GuionPrueba& operator=(const GuionPrueba&) = delete;
    PresentadorGuionado* operator->() { return actual_; }
    PresentadorGuionado& operator*() { return *actual_; }

private:
    PresentadorGuionado* actual_;
    std::unique_ptr<Presentador> anterior_;
};

} // namespace Mensajes
