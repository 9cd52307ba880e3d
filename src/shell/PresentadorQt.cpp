/*
 * Puts the program's message boxes, open and save dialogs and print dialog on Qt widgets, behind
 * the Mensajes::Presentador seam. MsgBox turns the platform-style flag word into a QMessageBox
 * through CreaCaja: the button set from the low three bits, the icon from the bits under 0x70 and
 * the default button from bits 8 and 9. Resultado then reads the answer back from the "Resultado"
 * property of the clicked button. File requests go through RutaInicial and FiltroQt into
 * CreaDialogoFichero. InstalaPresentacionQt needs a QApplication to exist: it loads the toolkit's
 * Spanish translation, installs the presenter and hooks the wait cursor.
 */
#include "PresentadorQt.h"

#include "util/Cursor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QPrintDialog>
#include <QTranslator>
#include <QPushButton>

namespace {

// One button of a set: the Qt standard button added to the box and the Mensajes result it answers
// with.
struct Boton {
    QMessageBox::StandardButton estandar;
    int resultado;
};

// The captions the platform gives the buttons, in the language of the program.
QString captionBoton(int resultado)
{
    // Maps a Mensajes result to its Spanish caption, where the ampersand marks the keyboard
    // accelerator; an unlisted result gets an empty caption.
    switch (resultado) {
    case Mensajes::OK: return QStringLiteral("Aceptar");
    case Mensajes::Cancel: return QStringLiteral("Cancelar");
    case Mensajes::Abort: return QStringLiteral("&Anular");
    case Mensajes::Retry: return QStringLiteral("&Reintentar");
    case Mensajes::Ignore: return QStringLiteral("&Omitir");
    case Mensajes::Yes: return QStringLiteral("&Sí");
    case Mensajes::No: return QStringLiteral("&No");
    default: return QString();
    }
}

// The buttons of each set (flags & 7), in the order the platform shows them.
QList<Boton> botonesDeJuego(int juego)
{
    using M = QMessageBox;
    // Any set not listed yields a lone OK button, so a box always gets at least one button.
    switch (juego) {
    case Mensajes::OKCancel: return {{M::Ok, Mensajes::OK}, {M::Cancel, Mensajes::Cancel}};
    case Mensajes::AbortRetryIgnore: return {{M::Abort, Mensajes::Abort}, {M::Retry, Mensajes::Retry}, {M::Ignore, Mensajes::Ignore}};
    case Mensajes::YesNoCancel: return {{M::Yes, Mensajes::Yes}, {M::No, Mensajes::No}, {M::Cancel, Mensajes::Cancel}};
    case Mensajes::YesNo: return {{M::Yes, Mensajes::Yes}, {M::No, Mensajes::No}};
    case Mensajes::RetryCancel: return {{M::Retry, Mensajes::Retry}, {M::Cancel, Mensajes::Cancel}};
    default: return {{M::Ok, Mensajes::OK}};
    }
}

QMessageBox::Icon iconoDe(int iBotones)
{
    // Only the icon bits are looked at; a value matching none of the four cases shows no icon.
    switch (iBotones & 0x70) {
    case Mensajes::Critical: return QMessageBox::Critical;
    case Mensajes::Question: return QMessageBox::Question;
    case Mensajes::Exclamation: return QMessageBox::Warning;
    case Mensajes::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The modal dialog on screen comes first, so that a new box stacks above it, then the active
// window; the result is null when the application has no active window.
QWidget* padrePorOmision()
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activeWindow();
    return w;
}

} // namespace

std::unique_ptr<QMessageBox> PresentadorQt::CreaCaja(const QString& texto, int iBotones, const QString& titulo,
                                                     QWidget* padre)
{
    auto caja = std::make_unique<QMessageBox>(padre);
    caja->setWindowTitle(titulo);
    // The system writes its line breaks as CR LF.
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    caja->setTextFormat(Qt::PlainText);
    caja->setText(t);
    caja->setIcon(iconoDe(iBotones));

    // Set numbers above 5 are treated as set 0, the OK-only set.
    int juego = iBotones & 7;
    if (juego > 5)
        juego = 0;
    const QList<Boton> botones = botonesDeJuego(juego);
    QList<QPushButton*> creados;
    for (const Boton& b : botones) {
        QPushButton* p = caja->addButton(b.estandar);
        p->setText(captionBoton(b.resultado));
        p->setProperty("Resultado", b.resultado);
        creados << p;
    }
    // Bits 8 and 9 pick the default button by position: 0x100 in those bits gives index 1, the
    // second button. An index past the last button falls back to the first, so a two-button set
    // asked for its third button defaults to the first.
    int nDef = (iBotones & 0x300) >> 8;
    if (nDef >= creados.size())
        nDef = 0;
    caja->setDefaultButton(creados.at(nDef));
    // Escape answers Cancel where the set has it, OK in a box with OK only; Yes/No and
    // Abort/Retry/Ignore boxes must be answered with a button.
    QPushButton* escape = nullptr;
    for (QPushButton* p : creados) {
        if (p->property("Resultado").toInt() == Mensajes::Cancel)
            escape = p;
    }
    if (!escape && juego == Mensajes::OKOnly)
        escape = creados.first();
    if (escape)
        caja->setEscapeButton(escape);
    return caja;
}

int PresentadorQt::Resultado(const QAbstractButton* boton)
{
    // A box closed without any button clicked gives no button, and that counts as Cancel. So does
    // a button lacking an integer "Resultado", such as one not made by CreaCaja.
    if (!boton)
        return Mensajes::Cancel;
    bool ok = false;
    const int r = boton->property("Resultado").toInt(&ok);
    return ok ? r : Mensajes::Cancel;
}

int PresentadorQt::MsgBox(const QString& texto, int iBotones, const QString& titulo)
{
    // A wait cursor left by a long operation must not hide that the box awaits an answer.
    const bool habiaCursor = QApplication::overrideCursor() != nullptr;
    // Pushes an arrow above the wait cursor; the restore below pops only that arrow, so the wait
    // cursor is back once the box closes.
    if (habiaCursor)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    std::unique_ptr<QMessageBox> caja = CreaCaja(texto, iBotones, titulo, padrePorOmision());
    // exec blocks until the box is answered, running the event loop meanwhile.
    caja->exec();
    const int r = Resultado(caja->clickedButton());
    if (habiaCursor)
        QApplication::restoreOverrideCursor();
    return r;
}

QString PresentadorQt::FiltroQt(const QString& sFiltro)
{
    // A filter already in Qt's form, with ";;" or a parenthesis, is passed through unchanged.
    if (sFiltro.contains(QStringLiteral(";;")) || sFiltro.contains(QLatin1Char('(')))
        return sFiltro;
    const QStringList partes = sFiltro.split(QLatin1Char('|'));
    QStringList filtros;
    for (int i = 0; i < partes.size(); i += 2) {
        const QString desc = partes.at(i).trimmed();
        const QString patron = (i + 1 < partes.size()) ? partes.at(i + 1).trimmed() : desc;
        if (desc.isEmpty() && patron.isEmpty())
            continue;
        QString p = patron;
        // QFileDialog separates patterns with spaces where the platform form uses semicolons.
        p.replace(QLatin1Char(';'), QLatin1Char(' '));
        filtros << QStringLiteral("%1 (%2)").arg(desc.isEmpty() ? patron : desc, p);
    }
    return filtros.join(QStringLiteral(";;"));
}

QString PresentadorQt::RutaInicial(const Mensajes::PeticionFichero& p)
{
    // With no starting folder the dialog opens in the user's home; a starting name is joined to
    // the folder, so it comes preselected.
    const QString carpeta = p.carpetaInicial.isEmpty() ? QDir::homePath() : p.carpetaInicial;
    if (p.nombreInicial.isEmpty())
        return carpeta;
    return QDir(carpeta).filePath(p.nombreInicial);
}

std::unique_ptr<QFileDialog> PresentadorQt::CreaDialogoFichero(const Mensajes::PeticionFichero& p, bool bGuardar,
                                                               QWidget* padre)
{
    const QString titulo = !p.titulo.isEmpty() ? p.titulo
                           : bGuardar          ? QStringLiteral("Guardar como")
                                               : QStringLiteral("Abrir");
    auto d = std::make_unique<QFileDialog>(padre, titulo, RutaInicial(p), FiltroQt(p.filtro));
    // The desktop's native dialog speaks the desktop's language: ours speaks Spanish.
    d->setOption(QFileDialog::DontUseNativeDialog, true);
    if (bGuardar) {
        // Save mode also accepts names of files that do not exist yet.
        d->setAcceptMode(QFileDialog::AcceptSave);
        d->setFileMode(QFileDialog::AnyFile);
        // The platform's save dialog does not ask before choosing an existing file.
        d->setOption(QFileDialog::DontConfirmOverwrite, true);
    } else {
        d->setAcceptMode(QFileDialog::AcceptOpen);
        // Open mode accepts only a file that exists.
        d->setFileMode(QFileDialog::ExistingFile);
    }
    // The labels are set here so they read in Spanish even when the qtbase translation was not
    // found.
    d->setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    d->setLabelText(QFileDialog::FileName, QStringLiteral("&Nombre de archivo:"));
    d->setLabelText(QFileDialog::FileType, QStringLiteral("&Tipo de archivo:"));
    d->setLabelText(QFileDialog::Accept, bGuardar ? QStringLiteral("&Guardar") : QStringLiteral("&Abrir"));
    d->setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    return d;
}

namespace {

QString eligeFichero(QFileDialog& d)
{
    // Cancel gives an empty string, which callers take as no choice; value(0) also gives an empty
    // string when nothing was selected.
    if (d.exec() != QDialog::Accepted)
        return QString();
    return d.selectedFiles().value(0);
}

} // namespace

QString PresentadorQt::AbrirFichero(const Mensajes::PeticionFichero& p)
{
    auto d = CreaDialogoFichero(p, false, padrePorOmision());
    return eligeFichero(*d);
}

QString PresentadorQt::GuardarFichero(const Mensajes::PeticionFichero& p)
{
    auto d = CreaDialogoFichero(p, true, padrePorOmision());
    return eligeFichero(*d);
}

bool PresentadorQt::DialogoImpresion(QPrinter* impresora)
{
    // The dialog writes the chosen printer and its settings into impresora; the result is true
    // only when the dialog is accepted.
    QPrintDialog d(impresora, padrePorOmision());
    return d.exec() == QDialog::Accepted;
}

void InstalaPresentacionQt()
{
    // The toolkit's own dialogs (file dialogs) in Spanish where its translations are installed.
    auto* traductor = new QTranslator(qApp);
    // The translator is parented to qApp, which keeps it alive while it is installed; if no
    // translation file loads it is deleted and the toolkit keeps its own language.
    if (traductor->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traductor);
    else
        delete traductor;
    // From here on Mensajes::Actual() answers with this presenter.
    Mensajes::Instala(std::make_unique<PresentadorQt>());
    // The pointer is one setting, as on the platform: the wait cursor is set once however
    // often it is asked for, and the normal cursor takes it away.
    Cursor::FijaGanchos([] {
                            // changeOverrideCursor replaces the top cursor instead of stacking
                            // another one, so repeated wait requests leave a single entry.
                            if (QApplication::overrideCursor())
                                QApplication::changeOverrideCursor(Qt::WaitCursor);
                            else
                                QApplication::setOverrideCursor(Qt::WaitCursor);
                        },
                        [] {
                            // Pops every stacked cursor, including an arrow pushed by MsgBox, so
                            // one call always returns to the normal pointer.
                            while (QApplication::overrideCursor())
                                QApplication::restoreOverrideCursor();
                        });
}
