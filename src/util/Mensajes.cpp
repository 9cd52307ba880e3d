/*
 * Every message box and file dialog goes to one presenter held in a function-local static. Until
 * another is installed, a console presenter prints to standard error and answers with the default
 * button of the set. Instala swaps presenters and hands back the previous one. GuionPrueba uses
 * this to put a scripted presenter in place for its lifetime and restore the old one in its
 * destructor.
 */
#include "Mensajes.h"

#include <cstdio>

namespace Mensajes {

namespace {

class PresentadorConsola : public Presentador {
public:
    int MsgBox(const QString& texto, int iBotones, const QString& titulo) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(titulo), qPrintable(texto));
        return BotonPorOmision(iBotones);
    }
    QString AbrirFichero(const PeticionFichero&) override { return QString(); }
    QString GuardarFichero(const PeticionFichero&) override { return QString(); }
};

std::unique_ptr<Presentador>& Instalado()
{
    static std::unique_ptr<Presentador> p = std::make_unique<PresentadorConsola>();
    return p;
}

} // namespace

Presentador& Actual() { return *Instalado(); }

std::unique_ptr<Presentador> Instala(std::unique_ptr<Presentador> p)
{
    std::unique_ptr<Presentador> anterior = std::move(Instalado());
    // A null argument installs a new console presenter, so Actual always has a presenter to
    // dereference.
    Instalado() = p ? std::move(p) : std::make_unique<PresentadorConsola>();
    return anterior;
}

int MsgBox(const QString& texto, int iBotones, const QString& titulo)
{
    return Actual().MsgBox(texto, iBotones, titulo);
}

int BotonPorOmision(int iBotones)
{
    // Rows are button sets 0 to 5 (OKOnly to RetryCancel); columns are default buttons 1 to 3.
    static const int botones[6][3] = {
        {OK, OK, OK}, {OK, Cancel, Cancel}, {Abort, Retry, Ignore},
        {Yes, No, Cancel}, {Yes, No, No}, {Retry, Cancel, Cancel},
    };
    // The low three bits pick the set and bits 8-9 the default, so icon flags such as Exclamation
    // (48) are ignored. YesNoCancel | DefaultButton2 = 3 | 256 gives row 3, column 1: No.
    // Out-of-range values fall back to row or column 0.
    int juego = iBotones & 7;
    if (juego > 5) juego = 0;
    int n = (iBotones & 0x300) >> 8;
    if (n > 2) n = 0;
    return botones[juego][n];
}

int PresentadorGuionado::MsgBox(const QString& texto, int iBotones, const QString& titulo)
{
    // Recorded before answering, so calls answered from the script still appear in mostrados.
    mostrados.append({texto, iBotones, titulo});
    if (!respuestas.isEmpty())
        return respuestas.takeFirst();
    return BotonPorOmision(iBotones);
}

QString PresentadorGuionado::AbrirFichero(const PeticionFichero& p)
{
    peticiones.append(p);
    return ficherosAbrir.isEmpty() ? QString() : ficherosAbrir.takeFirst();
}

QString PresentadorGuionado::GuardarFichero(const PeticionFichero& p)
{
    peticiones.append(p);
    return ficherosGuardar.isEmpty() ? QString() : ficherosGuardar.takeFirst();
}

bool PresentadorGuionado::DialogoImpresion(QPrinter* impresora)
{
    ++dialogosImpresion;
    return impresion ? impresion(impresora) : false;
}

QStringList PresentadorGuionado::textos() const
{
    QStringList l;
    for (const Mostrado& m : mostrados)
        l << m.texto;
    return l;
}

GuionPrueba::GuionPrueba()
{
    auto nuevo = std::make_unique<PresentadorGuionado>();
    // Kept before ownership passes to Instala; it stays valid while this presenter remains
    // installed.
    actual_ = nuevo.get();
    anterior_ = Instala(std::move(nuevo));
}

GuionPrueba::~GuionPrueba()
{
    // Dropping the returned pointer destroys the scripted presenter this object installed.
    Instala(std::move(anterior_));
}

} // namespace Mensajes
