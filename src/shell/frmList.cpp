/*
 * Shows a page in a frameless MDI child and prints it or saves it as PDF. The page is given as a
 * path or URL through URL before Carga, and Abre keeps that order. fichero turns it back into a
 * local file path for printing, for saving and for Listados::ListadoCerrado in Descarga.
 */
#include "frmList.h"
#include "ui_frmList.h"

#include "General.h"
#include "IU.h"

#include "controls/AmbConv.h"
#include "documents/ImpresionListado.h"
#include "documents/Listados.h"
#include "util/Mensajes.h"
#include "util/Rutas.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QUrl>

frmList::frmList(QWidget* parent) : Ventana(parent), ui(new Ui::frmList)
{
    setWindowFlag(Qt::FramelessWindowHint, true);
    ui->setupUi(this);
    connect(ui->cmdCerrar, &QPushButton::clicked, this, &frmList::cmdCerrar_Click);
    connect(ui->cmdImprimir, &QPushButton::clicked, this, &frmList::cmdImprimir_Click);
    connect(ui->cmdGuardarPDF, &QPushButton::clicked, this, &frmList::cmdGuardarPDF_Click);
}

frmList::~frmList() = default;

QString frmList::fichero() const
{
    // Text with a scheme of at most one letter is a path: "C:\x.htm" parses with scheme "c" and a
    // relative path has none, and both become absolute paths. A URL that is not a local file gives
    // an empty string.
    const QUrl url(url_);
    if (url.scheme().size() <= 1)
        return QFileInfo(url_).absoluteFilePath();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

void frmList::Carga()
{
    AplicaTerminologia();
    if (QMdiSubWindow* marco = IU::MarcoDe(this)) {
        // The viewer fills the client area from its top left corner.
        if (QMdiArea* area = marco->mdiArea())
            marco->setGeometry(QRect(QPoint(0, 0), area->viewport()->size()));
        else
            marco->move(0, 0);
    } else {
        move(0, 0);
    }
    QUrl url(url_);
    if (url.scheme().size() <= 1) // a path, with or without a drive letter
        url = QUrl::fromLocalFile(QFileInfo(url_).absoluteFilePath());
    // Relative images and links in the page are looked up in the page's own folder.
    ui->brwListado->setSearchPaths({QFileInfo(url.toLocalFile()).absolutePath()});
    ui->brwListado->setSource(url);
}

void frmList::Activa()
{
    General::ConfigPagImpresion();
    ui->cmdCerrar->setFocus();
}

void frmList::cmdCerrar_Click()
{
    IU::Descarga(this);
}

void frmList::cmdImprimir_Click()
{
    QPrinter impresora(QPrinter::HighResolution);
    if (!Mensajes::Actual().DialogoImpresion(&impresora))
        return;
    // Imprime returns zero on failure; only then is the warning shown.
    if (ImpresionListado::Imprime(fichero(), impresora) == 0)
        AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("No se ha podido imprimir el listado.")), Mensajes::Exclamation);
}

void frmList::cmdGuardarPDF_Click()
{
    const QString destino = ImpresionListado::PideFicheroPDF(QStringLiteral("Listado.pdf"));
    if (destino.isEmpty())
        return;
    QString error;
    // GuardaPDF returns zero on failure and puts the reason into error for the message.
    if (ImpresionListado::GuardaPDF(fichero(), destino, &error) == 0)
        AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("No se ha podido guardar el fichero ") + destino + QStringLiteral(" (")
                                           + error + QStringLiteral(").")),
                           Mensajes::Exclamation);
}

bool frmList::Descarga()
{
    // cerrado_ makes the restoring run once even when Descarga is called again; closing is never
    // refused.
    if (!cerrado_) {
        cerrado_ = true;
        IU::MuestraMenus();
        IU::RestauraTitulo();
        General::RestaurarConfigPag();
        Listados::ListadoCerrado(fichero());
    }
    return true;
}

frmList* frmList::Abre(const QString& sURL)
{
    // The order matters: the page is set before Carga, which loads it, and the window is
    // registered with IU before it is shown.
    auto* w = new frmList;
    w->URL(sURL);
    IU::Carga(w);
    w->Carga();
    IU::Muestra(w);
    return w;
}
