/*
 * Implements the numeric field around a child QLineEdit. The event filter screens single
 * keystrokes, and alCambiarTexto judges each resulting text as a whole, restoring aceptado_
 * through ponCaja on refusal. ponCaja writes under suspendido_, so program-set text skips the
 * check and becomes the accepted text. Gaining focus strips the thousands points for editing;
 * losing focus reformats through setText. Each accepted change repaints the mandatory background,
 * recalculates the host window and copies the text to the associated control.
 */
#include "controls/ctlTextBoxNum.h"

#include "controls/AmbConv.h"
#include "controls/Campos.h"
#include "util/Mensajes.h"

#include <QKeyEvent>
#include <QLineEdit>

ctlTextBoxNum::ctlTextBoxNum(QWidget* parent) : ctlCampo(parent), caja_(new QLineEdit(this))
{
    msjErr_ = QStringLiteral("Hay un campo numérico obligatorio sin cumplimentar");
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(caja_);
    caja_->installEventFilter(this);
    caja_->setGeometry(rect());
    connect(caja_, &QLineEdit::textChanged, this, &ctlTextBoxNum::alCambiarTexto);
}

QVariant ctlTextBoxNum::Text() const
{
    const QString t = caja_->text();
    return t.trimmed().isEmpty() ? QStringLiteral("0") : t;
}

void ctlTextBoxNum::setText(const QVariant& v)
{
    // Both typed and loaded values go through FormatoNumerico with the current NumDec and
    // MostrarPuntos settings.
    const QString s = Campos::FormatoNumerico(Campos::TextoDe(v), numDec_, mostrarPuntos_);
    ponCaja(s);
    if (obligatorio_)
        pintaOblig();
}

double ctlTextBoxNum::ValNum() const { return Campos::LeeValor(caja_->text()); }

QString ctlTextBoxNum::ValCEDOmisionTexto() const { return Variante(valCEDOmision_).aTexto(); }

bool ctlTextBoxNum::DatOK() { return !obligatorio_ || !caja_->text().trimmed().isEmpty(); }

// Compares numbers rather than texts, against the reference stored by ActContOrig.
bool ctlTextBoxNum::Cambiado() const { return Campos::LeeValor(ref_) != ValNum(); }

// The reference is taken from ValNum, not from the box's displayed text.
void ctlTextBoxNum::ActContOrig() { ref_ = Variante(ValNum()).aTexto(); }

double ctlTextBoxNum::SumGrd() const
{
    return Campos::SumaGrd(this, nomGrdSum_, numColGrdSum_, QStringLiteral("ctlTextBoxNum"));
}

void ctlTextBoxNum::fActCtlAsoc() { Campos::CopiaACtlAsoc(nomCtlAsoc_, caja_->text()); }

QSize ctlTextBoxNum::sizeHint() const { return caja_->sizeHint(); }

void ctlTextBoxNum::cargaValor(const Variante& v) { setText(v.aTexto()); }

void ctlTextBoxNum::cargaOmision() { setText(valCEDOmision_); }

void ctlTextBoxNum::alFijarObligatorio()
{
    if (obligatorio_)
        pintaOblig();
    else
        Campos::PonFondo(caja_, Campos::ColorBlanco());
}

void ctlTextBoxNum::alFijarLocked()
{
    caja_->setReadOnly(locked_);
    // A mandatory field keeps its mandatory colouring; only optional ones show the locked colour.
    if (!obligatorio_)
        Campos::PonFondo(caja_, locked_ ? Campos::Color3DLuz() : Campos::ColorBlanco());
}

void ctlTextBoxNum::pintaOblig()
{
    Campos::PonFondo(caja_, caja_->text().trimmed().isEmpty() ? Campos::ColorOblig() : Campos::ColorBlanco());
}

void ctlTextBoxNum::ponCaja(const QString& s)
{
    suspendido_ = true;
    caja_->setText(s);
    suspendido_ = false;
    // Unlike the date field, the argument itself becomes the accepted text.
    aceptado_ = s;
}

void ctlTextBoxNum::avisaRechazo(QChar c)
{
    QString msj;
    if (c == u'-')
        msj = QStringLiteral("Este campo no admite números negativos.");
    else if (numDec_ != 0)
        msj = QStringLiteral("Los decimales se escriben tras una coma: por ejemplo 1234,56.\r\n"
                             "El punto no se admite (los puntos de miles se ponen solos).");
    else
        msj = QStringLiteral("Este campo admite sólo números enteros, sin puntos ni comas: por ejemplo 1234.\r\n"
                             "Los puntos de miles se ponen solos.");
    AmbConv::MsgBoxAmb(AmbConv::TxtAmb(msj), Mensajes::Exclamation);
}

void ctlTextBoxNum::alCambiarTexto(const QString& t)
{
    if (suspendido_)
        return;
    bool vale = Campos::TextoNumericoValido(t, numDec_);
    // The limit stops typing; a text already longer (set by the program) can still shrink.
    if (vale && maxLength_ > 0 && t.size() > maxLength_ && t.size() > aceptado_.size())
        vale = false;
    if (!vale) {
        // The caret goes back to where it stood before the refused characters.
        const qsizetype pos = qBound<qsizetype>(0, caja_->cursorPosition() - (t.size() - aceptado_.size()),
                                                aceptado_.size());
        ponCaja(aceptado_);
        caja_->setCursorPosition(int(pos));
        // A pasted "-5" or "1234.56" is refused whole and said so: dropping the sign or the
        // point would change the value.
        if (t.contains(u'-') && !aceptado_.contains(u'-'))
            avisaRechazo(u'-');
        else if (t.contains(u'.') && !aceptado_.contains(u'.'))
            avisaRechazo(u'.');
        return;
    }
    aceptado_ = t;
    if (obligatorio_)
        pintaOblig();
    Campos::ActCamposCalc(Campos::VentanaDe(this));
    fActCtlAsoc();
}

bool ctlTextBoxNum::eventFilter(QObject* o, QEvent* e)
{
    if (o != caja_)
        return ctlCampo::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // The mirror sees the text from before the key.
        fActCtlAsoc();
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;  // shortcuts (paste, undo...): the change check judges the result
        const QString tx = k->text();
        if (tx.isEmpty())
            return false;  // movement and function keys
        const QChar c = tx.at(0);
        if (c >= u'0' && c <= u'9')
            return false;
        // The keypad's decimal key writes the decimal comma, whatever the keyboard layout.
        if ((k->modifiers() & Qt::KeypadModifier) && (c == u'.' || c == u',')) {
            // Always consumed; a comma is inserted only with decimals allowed and the field
            // unlocked.
            if (numDec_ != 0 && !locked_)
                caja_->insert(QStringLiteral(","));
            return true;
        }
        if (c == u',')
            return numDec_ == 0;
        // A period or a minus would change the value if dropped: refused, and the user told.
        if ((c == u'.' || c == u'-') && !locked_ && caja_->isEnabled()) {
            avisaRechazo(c);
            return true;
        }
        // Enter is swallowed so it never reaches the box.
        if (c == u'\r' || c == u'\n')
            return true;
        // Backspace, Delete, Tab, Escape and other control characters keep their meaning.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
        // Every remaining printable character (letters, spaces, symbols) is swallowed.
        return true;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        // KeyUp is emitted before the recalculation and the mirror update.
        emit KeyUp();
        if (Campos::EsTeclaRecalculo(k))
            Campos::ActCamposCalc(Campos::VentanaDe(this));
        fActCtlAsoc();
        return false;
    }
    case QEvent::FocusIn: {
        static_cast<QObject*>(caja_)->event(e);
        if (!locked_) {
            QString t = caja_->text();
            // Removes every period: "1.234,50" becomes "1234,50". ponCaja runs only when something
            // was removed.
            t.remove(u'.');
            if (t != caja_->text())
                ponCaja(t);
        }
        caja_->selectAll();
        return true;
    }
    case QEvent::FocusOut:
        static_cast<QObject*>(caja_)->event(e);
        // Going through setText reformats the value and repaints the mandatory colour.
        setText(caja_->text());
        return true;
    default:
        return false;
    }
}

void ctlTextBoxNum::resizeEvent(QResizeEvent* e)
{
    ctlCampo::resizeEvent(e);
    caja_->setGeometry(rect());
}
