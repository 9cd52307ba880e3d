/*
 * Builds the frameless, always-on-top wait notice at its designed size in twips and translates it;
 * Prepara then sets the text, shows or hides the progress bar and centres the window again at its
 * new height. The notice closes itself 3 seconds after construction, whatever the caller does.
 */
#include "frmSplash.h"
#include "ui_frmSplash.h"

#include "IU.h"

#include "controls/AmbConv.h"
#include "util/Rutas.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
const int ANCHO_TWIPS = 6240;
const int ALTO_DISENO_TWIPS = 1365;
const int ALTO_SIN_PROGRESO_TWIPS = 800;
const int ALTO_CON_PROGRESO_TWIPS = 1400;
} // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), ui(new Ui::frmSplash)
{
    ui->setupUi(this);
    // The notice appears without taking focus from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPixmap icono(Rutas::EnPrograma(QStringLiteral("ico/espania.gif")));
    if (!icono.isNull())
        ui->imgIcono->setPixmap(icono);
    setFixedSize(IU::Twips(ANCHO_TWIPS), IU::Twips(ALTO_DISENO_TWIPS));
    AmbConv::TraduceVentana(this);

    // Started in the constructor, so the 3000 ms count from construction, not from Prepara.
    tmrCierre_.setInterval(3000);
    tmrCierre_.setSingleShot(true);
    connect(&tmrCierre_, &QTimer::timeout, this, &QWidget::close);
    tmrCierre_.start();
    tmrEspera_.setInterval(2000);
    tmrEspera_.start();
}

frmSplash::~frmSplash() = default;

void frmSplash::Prepara(const QString& sTexto, qint16 iProgreso)
{
    if (iProgreso == -1) {
        ui->prgProgreso->setVisible(false);
        setFixedSize(IU::Twips(ANCHO_TWIPS), IU::Twips(ALTO_SIN_PROGRESO_TWIPS));
    } else {
        ui->prgProgreso->setValue(iProgreso);
        ui->prgProgreso->setVisible(true);
        setFixedSize(IU::Twips(ANCHO_TWIPS), IU::Twips(ALTO_CON_PROGRESO_TWIPS));
    }
    ui->lblAviso->setText(sTexto);
    // Centred on the screen.
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->availableGeometry();
        // This runs after setFixedSize, so it uses half of the new width and height; changing the
        // height without moving the window would leave it off centre.
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

