#pragma once
// The client area of the main window: the child windows' frame, painted with the window's
// background colour and picture.

#include <QColor>
#include <QMdiArea>
#include <QPixmap>

class AreaMdi : public QMdiArea {
    Q_OBJECT
public:
    explicit AreaMdi(QWidget* parent = nullptr);

    // The picture drawn in the bottom right corner; a null pixmap draws none.
    void setImagenFondo(const QPixmap& imagen);
    const QPixmap& imagenFondo() const { return imagen_; }
    QColor colorFondo() const { return color_; }

protected:
    void paintEvent(QPaintEvent* ev) override;

private:
    QColor color_;
    QPixmap imagen_;
};
