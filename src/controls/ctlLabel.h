#pragma once
// A caption that can wrap and be translated: a borderless, read-only, multi-line text box
// filling the control.

#include "controls/Traducible.h"

#include <QVariant>
#include <QWidget>

class QPlainTextEdit;

class ctlLabel : public QWidget, public Traducible {
    Q_OBJECT
    Q_PROPERTY(QVariant Text READ Text WRITE setText)
    Q_PROPERTY(qint32 MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledCtl)
    Q_PROPERTY(bool Negrita READ Negrita WRITE setNegrita)
    // Declared int so that the form designer can edit them; the values are 16-bit.
    Q_PROPERTY(int Borde READ Borde WRITE setBorde)
    Q_PROPERTY(int Alineado READ Alineado WRITE setAlineado)

public:
    explicit ctlLabel(QWidget* parent = nullptr);

    // The caption; Null (an invalid or null variant) is taken as "".
    QVariant Text() const;
    void setText(const QVariant& v);
    // Passed to the box: the most characters a user could type (0: no limit); text set by the
    // program is not cut.
    qint32 MaxLength() const { return maxLength_; }
    void setMaxLength(qint32 i);
    bool Enabled() const { return isEnabled(); }
    void setEnabledCtl(bool b) { setEnabled(b); }
    bool Negrita() const { return negrita_; }
    void setNegrita(bool bNuevoNegrita);
    // 0 no border, 1 single line.
    qint16 Borde() const { return borde_; }
    void setBorde(qint16 NuevoBorde);
    // 0 left, 1 right, 2 centred.
    qint16 Alineado() const { return alineado_; }
    void setAlineado(qint16 NuevoAlineado);

    // Text := TxtAmb(Text).TxtSalida, without manual changes.
    void Traduce() override;

    // The inner box (tests, layout).
    QPlainTextEdit* Caja() const { return caja_; }

private:
    void muestra();

    QPlainTextEdit* caja_;
    QString texto_;
    qint32 maxLength_ = 0;
    bool negrita_ = false;
    qint16 borde_ = 0;
    qint16 alineado_ = 0;
};
