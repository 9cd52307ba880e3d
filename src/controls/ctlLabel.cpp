#include "controls/ctlLabel.h"

#include "controls/AmbConv.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextOption>
#include <QVBoxLayout>

ctlLabel::ctlLabel(QWidget* parent)
    : QWidget(parent), caja_(new QPlainTextEdit(this))
{
    auto lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(caja_);
    caja_->setReadOnly(true);
    caja_->setFrameShape(QFrame::NoFrame);
    caja_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    caja_->setFocusPolicy(Qt::NoFocus);
    caja_->setTextInteractionFlags(Qt::NoTextInteraction);
    caja_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    caja_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The box takes the colour of the window behind it, as a caption does.
    caja_->viewport()->setAutoFillBackground(false);
    caja_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    muestra();
}

QVariant ctlLabel::Text() const { return texto_; }

void ctlLabel::setText(const QVariant& v)
{
    texto_ = (v.isValid() && !v.isNull()) ? v.toString() : QString();
    muestra();
}

void ctlLabel::setMaxLength(qint32 i) { maxLength_ = i; }

void ctlLabel::setNegrita(bool b)
{
    negrita_ = b;
    QFont f = caja_->font();
    f.setBold(b);
    caja_->setFont(f);
}

void ctlLabel::setBorde(qint16 b)
{
    borde_ = b;
    caja_->setFrameShape(b == 1 ? QFrame::Box : QFrame::NoFrame);
    caja_->setLineWidth(1);
}

void ctlLabel::setAlineado(qint16 a)
{
    alineado_ = a;
    muestra();
}

void ctlLabel::Traduce() { setText(AmbConv::TxtAmb(texto_).TxtSalida()); }

void ctlLabel::muestra()
{
    // The limit of the box applies to typing only, which this box never allows: text set by
    // the program is shown whole, as a limited edit box shows it.
    if (caja_->toPlainText() != texto_)
        caja_->setPlainText(texto_);
    Qt::Alignment al = Qt::AlignLeft;
    if (alineado_ == 1)
        al = Qt::AlignRight;
    else if (alineado_ == 2)
        al = Qt::AlignHCenter;
    QTextOption op = caja_->document()->defaultTextOption();
    op.setAlignment(al);
    caja_->document()->setDefaultTextOption(op);
    // Blocks already laid out take the alignment too.
    QTextCursor c(caja_->document());
    c.select(QTextCursor::Document);
    QTextBlockFormat fb;
    fb.setAlignment(al);
    c.mergeBlockFormat(fb);
}
