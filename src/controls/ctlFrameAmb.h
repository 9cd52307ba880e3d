#pragma once
// A frame that exists for one kind of call only: shown at run time, an Amb 0
// (AMB_CONV_ESP) frame is visible exactly in a special call and an Amb 1 (AMB_CONV_NORM)
// frame exactly in a normal one, hiding everything inside it otherwise; other Amb values leave
// the visibility alone. Its caption is not translated. In the designer the caption is red for
// Amb 0 and blue for Amb 1.

#include <QString>
#include <QWidget>

class QGroupBox;

class ctlFrameAmb : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(qint32 Amb READ Amb WRITE setAmb)

public:
    explicit ctlFrameAmb(QWidget* parent = nullptr);

    QString Caption() const;
    void setCaption(const QString& s);
    qint32 Amb() const { return amb_; }
    void setAmb(qint32 eNuevoAmb);

    // Set by the designer plugin: no visibility rule, coloured captions.
    static void FijaModoDisenio(bool b);
    static bool ModoDisenio();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void colorCaption();
    void ajustaMarco();

    QGroupBox* marco_;
    qint32 amb_ = 1;
};
