/*
 * A read-only display field: setText formats the value by NumDec and MostrarPuntos and copies it
 * to the control named in NomCtlAsoc. It totals either a grid column (SumGrd) or a list of named
 * fields (SumTextBoxs). sumTextBoxs looks each name up in the nearest enclosing PresupuestoDatos,
 * else the host window, adds numeric fields by value and recurses into other read-only fields with
 * a depth count. The inner box fills the widget and gets the field's accessible name on every
 * show.
 */
#include "controls/ctlTextBoxBloq.h"

#include "controls/Campos.h"
#include "controls/ctlTextBoxNum.h"
#include "util/Cadenas.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextDocument>

ctlTextBoxBloq::ctlTextBoxBloq(QWidget* parent) : QWidget(parent), caja_(new QPlainTextEdit(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(caja_);
    caja_->setReadOnly(true);
    caja_->setTabChangesFocus(true);
    // A one-line field is about one text line high: little room around the text.
    caja_->document()->setDocumentMargin(1);
    caja_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    caja_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    caja_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    caja_->installEventFilter(this);
    caja_->setGeometry(rect());
    Campos::PonFondo(caja_, Campos::Color3DLuz());
}

QVariant ctlTextBoxBloq::Text() const { return caja_->toPlainText(); }

void ctlTextBoxBloq::setText(const QVariant& v)
{
    caja_->setPlainText(Campos::FormatoNumerico(Campos::TextoDe(v), numDec_, mostrarPuntos_));
    // The associated control always receives the text as formatted, not the raw value.
    fActCtlAsoc();
}

double ctlTextBoxBloq::ValNum() const { return Campos::LeeValor(caja_->toPlainText()); }

double ctlTextBoxBloq::SumGrd() const
{
    return Campos::SumaGrd(this, nomGrdSum_, numColGrdSum_, QStringLiteral("ctlTextBoxBloq"));
}

double ctlTextBoxBloq::SumTextBoxs() const { return sumTextBoxs(0); }

double ctlTextBoxBloq::sumTextBoxs(int profundidad) const
{
    // With a grid total set, the field's own shown value counts, and its name list is ignored.
    if (!nomGrdSum_.trimmed().isEmpty())
        return ValNum();
    if (nomTextBoxsSum_.trimmed().isEmpty())
        return 0;
    // Fields that total each other would never end: a chain deeper than any window's is cut.
    if (profundidad > 64)
        return 0;
    // The budget table that holds this field, else the host window.
    const QWidget* ambito = nullptr;
    for (QWidget* p = parentWidget(); p && !ambito; p = p->parentWidget())
        if (dynamic_cast<PresupuestoDatos*>(p))
            ambito = p;
    if (!ambito)
        ambito = Campos::VentanaDe(this);
    double total = 0;
    // Names are comma separated and trimmed; one not found, or of another control type, adds
    // nothing.
    for (const QString& nombre : Cadenas::Texto2Coll(nomTextBoxsSum_, u',')) {
        QWidget* w = Campos::ControlPorNombre(ambito, nombre.trimmed());
        if (auto* n = qobject_cast<ctlTextBoxNum*>(w))
            total += n->ValNum();
        else if (auto* b = qobject_cast<ctlTextBoxBloq*>(w))
            total += b->sumTextBoxs(profundidad + 1);
    }
    return total;
}

void ctlTextBoxBloq::Vaciar() { caja_->setPlainText(QString()); }

void ctlTextBoxBloq::fActCtlAsoc() { Campos::CopiaACtlAsoc(nomCtlAsoc_, caja_->toPlainText()); }

QString ctlTextBoxBloq::NomCualif() const { return Campos::NomCualif(this); }

QSize ctlTextBoxBloq::sizeHint() const { return QSize(caja_->sizeHint().width(), fontMetrics().height() + 8); }

bool ctlTextBoxBloq::eventFilter(QObject* o, QEvent* e)
{
    if (o == caja_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Only Enter is taken; other keys reach the read-only box.
        if (introAvanza_ && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void ctlTextBoxBloq::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    caja_->setGeometry(rect());
}

void ctlTextBoxBloq::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Named on each show rather than once at construction.
    NombraCajas();
}

void ctlTextBoxBloq::NombraCajas() { Campos::NombraCaja(this, caja_); }
