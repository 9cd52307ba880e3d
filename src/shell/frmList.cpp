#include "frmList.h"
#include "ui_frmList.h"

#include "General.h"
#include "IU.h"

#include "controls/AmbConv.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUrl>

frmList::frmList(QWidget* parent) : Ventana(parent), ui(new Ui::frmList)
{
    setWindowFlag(Qt::FramelessWindowHint, true);
    ui->setupUi(this);
    connect(ui->cmdCerrar, &QPushButton::clicked, this, &frmList::cmdCerrar_Click);
}

frmList::~frmList() = default;

QTextBrowser* frmList::brwListado() const { return ui->brwListado; }
QPushButton* frmList::cmdCerrar() const { return ui->cmdCerrar; }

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

bool frmList::Descarga()
{
    if (!cerrado_) {
        cerrado_ = true;
        IU::MuestraMenus();
        IU::RestauraTitulo();
        General::RestaurarConfigPag();
    }
    return true;
}

frmList* frmList::Abre(const QString& sURL)
{
    auto* w = new frmList;
    w->setObjectName(QStringLiteral("frmList"));
    w->URL(sURL);
    IU::Carga(w);
    w->Carga();
    IU::Muestra(w);
    return w;
}
