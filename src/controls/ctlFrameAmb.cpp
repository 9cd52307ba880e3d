/*
 * A container widget that draws a group-box frame and hides itself on show when its Amb value does
 * not match the current call kind. A process-wide design-mode flag turns off the hiding and
 * colours the caption by Amb. The frame is resized with the widget, and the caption colour is
 * refreshed on Amb changes and on every show.
 */
#include "controls/ctlFrameAmb.h"

#include "controls/AmbConv.h"

#include <QGroupBox>
#include <QPalette>
#include <QResizeEvent>
#include <QShowEvent>

namespace {
bool& modoDisenio()
{
    // A single flag shared by every frame in the process, set through FijaModoDisenio.
    static bool b = false;
    return b;
}
// 50 twips, at 15 twips to the pixel.
constexpr int MARGEN_MARCO = 50 / 15;
} // namespace

ctlFrameAmb::ctlFrameAmb(QWidget* parent)
    : QWidget(parent), marco_(new QGroupBox(QStringLiteral("ctlFrameAmb"), this))
{
    marco_->setObjectName(QStringLiteral("fraAmb"));
    // The group box is lowered so the widget's other children draw above the frame.
    marco_->lower();
    ajustaMarco();
    colorCaption();
}

QString ctlFrameAmb::Caption() const { return marco_->title(); }
void ctlFrameAmb::setCaption(const QString& s) { marco_->setTitle(s); }

void ctlFrameAmb::setAmb(qint32 a)
{
    amb_ = a;
    colorCaption();
}

void ctlFrameAmb::FijaModoDisenio(bool b) { modoDisenio() = b; }
bool ctlFrameAmb::ModoDisenio() { return modoDisenio(); }

void ctlFrameAmb::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // In design mode the frame never hides itself and the caption keeps the design colour.
    if (modoDisenio())
        return;
    colorCaption();
    // The check runs on every show. Amb values other than the two constants never hide the frame.
    if (amb_ == AmbConv::AMB_CONV_ESP && !AmbConv::EsConvEsp())
        hide();
    else if (amb_ == AmbConv::AMB_CONV_NORM && AmbConv::EsConvEsp())
        hide();
}

void ctlFrameAmb::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    ajustaMarco();
}

void ctlFrameAmb::ajustaMarco()
{
    // MARGEN_MARCO is integer 50 / 15 = 3, so the frame stops 3 pixels short of the right and
    // bottom edges, never below 0.
    marco_->setGeometry(0, 0, qMax(0, width() - MARGEN_MARCO), qMax(0, height() - MARGEN_MARCO));
}

void ctlFrameAmb::colorCaption()
{
    QPalette p = marco_->palette();
    // Outside design mode the caption takes the widget's own window-text colour.
    QColor c = palette().color(QPalette::WindowText);
    if (modoDisenio()) {
        if (amb_ == AmbConv::AMB_CONV_ESP)
            c = Qt::red;
        else if (amb_ == AmbConv::AMB_CONV_NORM)
            c = Qt::blue;
    }
    p.setColor(QPalette::WindowText, c);
    marco_->setPalette(p);
}
