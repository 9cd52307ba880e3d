#include "AreaMdi.h"

#include <QPainter>
#include <QPaintEvent>

namespace {
// &H00DFFFFF& is blue DF, green FF, red FF.
const QColor COLOR_FONDO(0xFF, 0xFF, 0xDF);
}

AreaMdi::AreaMdi(QWidget* parent) : QMdiArea(parent), color_(COLOR_FONDO)
{
    // A child window taller or wider than the client area can be scrolled into view.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setBackground(QBrush(color_));
    // A child window taller or wider than the area (the annex windows on a small screen) can
    // be scrolled to its end.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void AreaMdi::setImagenFondo(const QPixmap& imagen)
{
    imagen_ = imagen;
    viewport()->update();
}

void AreaMdi::paintEvent(QPaintEvent* ev)
{
    QPainter p(viewport());
    p.fillRect(ev->rect(), color_);
    if (!imagen_.isNull()) {
        const QRect r = viewport()->rect();
        const int margen = 16;
        const QPoint pos(r.right() - imagen_.width() - margen, r.bottom() - imagen_.height() - margen);
        p.drawPixmap(pos, imagen_);
    }
}
