#include "frmPresent.h"
#include "ui_frmPresent.h"

#include "General.h"
#include "frmMain.h"

#include "binding/CED.h"
#include "controls/AmbConv.h"
#include "util/Errores.h"
#include "util/Rutas.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

frmPresent::frmPresent(QWidget* parent) : QDialog(parent), ui(new Ui::frmPresent)
{
    ui->setupUi(this);
    connect(ui->cmdAceptar, &QPushButton::clicked, this, &frmPresent::cmdAceptar_Click);
    connect(ui->cmdCancelar, &QPushButton::clicked, this, &frmPresent::cmdCancelar_Click);
}

frmPresent::~frmPresent() = default;

QString frmPresent::TextoVersion(const QString& sVersionSent)
{
    return QStringLiteral("Versión ") + General::VersionPrograma() + QLatin1Char('/') + sVersionSent;
}

void frmPresent::Form_Load()
{
    CargaContenido();
    AmbConv::TraduceVentana(this);
}

void frmPresent::CargaContenido()
{
    if (contenidoCargado_)
        return;
    contenidoCargado_ = true;
    const QPixmap emblema(Rutas::EnPrograma(QStringLiteral("ico/espania.gif")));
    if (!emblema.isNull()) {
        ui->imgEmblema->setPixmap(emblema);
        setWindowIcon(QIcon(emblema));
    }
    ui->lblversion->setText(TextoVersion(CED::VersionSent()));
    ui->lblProductName->setText(QStringLiteral("Toma de datos de Subvenciones"));
    ui->brwAviso->setSource(QUrl::fromLocalFile(Rutas::EnPrograma(QStringLiteral("doc/aviso.htm"))));
    // Drawn once off screen, at the size it opens with: the notice is laid out and its text
    // shaped now, so that showing the window finds them done.
    grab();
}

void frmPresent::cmdAceptar_Click()
{
    auto* principal = new frmMain;
    principal->Form_Load();
    // Maximised; where no window manager maximises it, it covers the screen all the same.
    if (QScreen* pantalla = QGuiApplication::primaryScreen())
        principal->setGeometry(pantalla->availableGeometry());
    principal->showMaximized();
    aceptado_ = true;
    close();
    deleteLater();
}

void frmPresent::cmdCancelar_Click()
{
    Errores::TerminaProceso(0);
}

void frmPresent::reject()
{
    cmdCancelar_Click();
}

void frmPresent::closeEvent(QCloseEvent* ev)
{
    if (aceptado_) {
        ev->accept();
        return;
    }
    // Closing the window any other way is "&Cancelar".
    cmdCancelar_Click();
}
