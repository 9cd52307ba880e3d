#include "controls/Ventana.h"

#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "controls/Campos.h"
#include "binding/ControlDatos.h"
#include "util/Rutas.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>

Ventana::Ventana(QWidget* padre)
    : QWidget(padre)
{
}

Ventana::~Ventana() = default;

void Ventana::Carga() {}

namespace {

Ventana::CargaDeFormulario& cargaFormulario()
{
    static Ventana::CargaDeFormulario f;
    return f;
}

} // namespace

void Ventana::FijaCargaFormulario(CargaDeFormulario f)
{
    cargaFormulario() = std::move(f);
}

void Ventana::CargaFormulario()
{
    AplicaTerminologia();
    if (cargaFormulario())
        cargaFormulario()(this);
}

void Ventana::Activa()
{
    if (!sufijoTitulo_.isEmpty())
        DatSolic().PonTitulo(AmbConv::TxtAmb(sufijoTitulo_));
}

bool Ventana::Descarga()
{
    return true;
}

void Ventana::ActCamposCalc() { Campos::ActCamposCalc(this); }

void Ventana::closeEvent(QCloseEvent* ev)
{
    if (!Descarga()) {
        ev->ignore();
        return;
    }
    QWidget::closeEvent(ev);
}

QString Ventana::RutaLogo()
{
    return Rutas::EnPrograma(QStringLiteral("ico/espania.gif"));
}

void Ventana::AplicaMarco(bool conCabecera)
{
    if (marcoAplicado_)
        return;
    marcoAplicado_ = true;

    // Borderless: the shell gives the window a frame without title bar or borders, placed at
    // the top left corner of the client area.
    setWindowFlag(Qt::FramelessWindowHint, true);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    // The top band: the logo and, for the levels with a header, the header control.
    auto* banda = new QWidget(this);
    banda->setObjectName(QStringLiteral("marcoBanda"));
    auto* filaBanda = new QHBoxLayout(banda);
    filaBanda->setContentsMargins(0, 0, 0, 0);

    logo_ = new QLabel(banda);
    logo_->setObjectName(QStringLiteral("imgLogo"));
    logo_->setAccessibleName(QStringLiteral("Logotipo"));
    const QPixmap imagen(RutaLogo());
    if (!imagen.isNull())
        logo_->setPixmap(imagen);
    logo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    logo_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    filaBanda->addWidget(logo_, 0, Qt::AlignLeft | Qt::AlignTop);

    if (conCabecera) {
        bandaCabecera_ = new QWidget(banda);
        bandaCabecera_->setObjectName(QStringLiteral("marcoCabecera"));
        auto* filaCab = new QHBoxLayout(bandaCabecera_);
        filaCab->setContentsMargins(0, 0, 0, 0);
        filaBanda->addWidget(bandaCabecera_, 1);
    } else {
        filaBanda->addStretch(1);
    }

    // The band goes above what the window already lays out; a window without a layout keeps
    // its controls where they are and gets the band over its top left corner.
    if (QLayout* actual = layout()) {
        if (auto* caja = qobject_cast<QBoxLayout*>(actual); caja && caja->direction() == QBoxLayout::TopToBottom) {
            caja->insertWidget(0, banda);
        } else {
            auto* cuerpo = new QWidget(this);
            cuerpo->setObjectName(QStringLiteral("marcoCuerpo"));
            cuerpo->setLayout(actual);  // takes the layout and its widgets off this window
            auto* columna = new QVBoxLayout(this);
            columna->setContentsMargins(0, 0, 0, 0);
            columna->addWidget(banda);
            columna->addWidget(cuerpo, 1);
        }
    } else {
        banda->move(0, 0);
        banda->adjustSize();
        banda->raise();
    }

    if (conCabecera) {
        // The window's header control, when its design has one.
        const QList<QWidget*> hijos = findChildren<QWidget*>();
        for (QWidget* w : hijos) {
            auto* dato = dynamic_cast<ControlDatos*>(w);
            if (dato && dato->Clase() == ClaseControlDatos::Cabecera) {
                PonCabecera(w);
                break;
            }
        }
    }
}

void Ventana::PonCabecera(QWidget* cabecera)
{
    if (!bandaCabecera_ || !cabecera)
        return;
    if (cabecera_ && cabecera_ != cabecera)
        bandaCabecera_->layout()->removeWidget(cabecera_);
    cabecera_ = cabecera;
    if (QWidget* padre = cabecera->parentWidget(); padre && padre->layout())
        padre->layout()->removeWidget(cabecera);
    bandaCabecera_->layout()->addWidget(cabecera);
    cabecera->show();
}

void Ventana::AplicaTerminologia()
{
    AmbConv::TraduceVentana(this);
}

Ventana* Ventana::De(QWidget* w)
{
    for (QWidget* actual = w; actual; actual = actual->parentWidget()) {
        if (auto* v = qobject_cast<Ventana*>(actual))
            return v;
    }
    return nullptr;
}
