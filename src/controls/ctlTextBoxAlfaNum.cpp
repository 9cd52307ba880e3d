/*
 * Implements a text field that types into a multi-line QPlainTextEdit or, while EsPassword is set,
 * into a QLineEdit laid over it with the same geometry. Every text change, typed or set, reaches
 * alCambiarTexto, which compares it with aceptado_ (the last accepted text), cuts insertions that
 * pass Limite, repaints the mandatory background and emits Change. Writes made by the program go
 * through ponTextoCaja, which raises suspendido_ so the textChanged they cause is ignored, then
 * records the text as accepted. The event filter on the inner box refuses Enter in one-line fields
 * and re-sends lower-case keys as upper case when ForzarMay is set.
 */
#include "controls/ctlTextBoxAlfaNum.h"

#include "controls/Campos.h"
#include "util/Fechas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QProxyStyle>
#include <QRegularExpression>

namespace {

// A password box shows "*" for every character, whatever the platform's style shows.
class EstiloClave : public QProxyStyle {
public:
    int styleHint(StyleHint h, const QStyleOption* o, const QWidget* w, QStyleHintReturn* r) const override
    {
        if (h == QStyle::SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(h, o, w, r);
    }
};

} // namespace

ctlTextBoxAlfaNum::ctlTextBoxAlfaNum(QWidget* parent) : ctlCampo(parent), caja_(new QPlainTextEdit(this))
{
    msjErr_ = QStringLiteral("Hay un campo incorrecto");
    setFocusPolicy(Qt::StrongFocus);
    // Focus given to the field goes to the inner box; setEsPassword moves this to the password
    // line and back.
    setFocusProxy(caja_);
    caja_->setTabChangesFocus(true);
    // A one-line field is about one text line high: little room around the text.
    caja_->document()->setDocumentMargin(1);
    caja_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    caja_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    caja_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter sees key presses before the box does, so Enter and lower-case keys can be stopped
    // or replaced.
    caja_->installEventFilter(this);
    caja_->setGeometry(rect());
    connect(caja_, &QPlainTextEdit::textChanged, this, &ctlTextBoxAlfaNum::alCambiarTexto);
}

QWidget* ctlTextBoxAlfaNum::Caja() const
{
    if (clave_)
        return clave_;
    return caja_;
}

QString ctlTextBoxAlfaNum::textoCaja() const { return clave_ ? clave_->text() : caja_->toPlainText(); }

void ctlTextBoxAlfaNum::ponTextoCaja(const QString& s)
{
    // setPlainText and setText raise textChanged at once; suspendido_ makes alCambiarTexto skip
    // it, and aceptado_ then becomes the base the next user edit is compared with.
    suspendido_ = true;
    if (clave_)
        clave_->setText(s);
    else
        caja_->setPlainText(s);
    suspendido_ = false;
    aceptado_ = s;
}

int ctlTextBoxAlfaNum::posCursor() const { return clave_ ? clave_->cursorPosition() : caja_->textCursor().position(); }

void ctlTextBoxAlfaNum::ponPosCursor(int i)
{
    if (clave_) {
        clave_->setCursorPosition(i);
    } else {
        QTextCursor c = caja_->textCursor();
        c.setPosition(i);
        caja_->setTextCursor(c);
    }
}

QVariant ctlTextBoxAlfaNum::Text() const { return textoCaja(); }

void ctlTextBoxAlfaNum::setText(const QVariant& v)
{
    // An invalid or null variant is taken as "".
    const QString s = (v.isValid() && !v.isNull()) ? v.toString() : QString();
    // An unchanged text neither repaints nor emits Change.
    if (s == textoCaja())
        return;
    ponTextoCaja(s);
    if (obligatorio_)
        pintaFondo(s.trimmed().isEmpty() ? Campos::ColorOblig() : Campos::ColorBlanco());
    emit Change();
}

void ctlTextBoxAlfaNum::setEsPassword(bool b)
{
    if (b == esPassword_)
        return;
    esPassword_ = b;
    // Text and palette are read from the box in use before switching, so the new box starts with
    // both.
    const QString t = textoCaja();
    const QPalette pal = Caja()->palette();
    if (b) {
        clave_ = new QLineEdit(this);
        // One style object serves every password line; setStyle does not take ownership, so it is
        // made once and kept.
        static EstiloClave* estilo = new EstiloClave;
        clave_->setStyle(estilo);
        clave_->setEchoMode(QLineEdit::Password);
        clave_->setReadOnly(locked_);
        clave_->setPalette(pal);
        clave_->installEventFilter(this);
        clave_->setGeometry(rect());
        connect(clave_, &QLineEdit::textChanged, this, &ctlTextBoxAlfaNum::alCambiarTexto);
        caja_->hide();
        clave_->show();
        setFocusProxy(clave_);
    } else {
        delete clave_;
        clave_ = nullptr;
        caja_->show();
        setFocusProxy(caja_);
    }
    // The text saved before the switch is put into whichever box is now shown.
    ponTextoCaja(t);
}

void ctlTextBoxAlfaNum::setEsCIF(bool b)
{
    esCIF_ = b;
    if (b) {
        // 12 is the longest layout: letter, dash, 8 digits, dash, letter (1+1+8+1+1).
        maxLength_ = 12;
        forzarMay_ = true;
        setToolTip(QStringLiteral("Formato: Letra + guión + 8 dígitos + guión + letra"));
    }
}

void ctlTextBoxAlfaNum::PonFondoOblig() { pintaFondo(Campos::ColorOblig()); }

bool ctlTextBoxAlfaNum::DatOK()
{
    if (esCIF_) {
        // The text is matched as it stands, untrimmed and upper case only; an empty text fails
        // here even when the field is not mandatory.
        static const QRegularExpression re(
            QStringLiteral("^(?:[A-Z]-[0-9]{8}-[A-Z]|[A-Z]-[0-9]{8}|[0-9]{8}-[A-Z])$"));
        return re.match(textoCaja()).hasMatch();
    }
    return !obligatorio_ || !textoCaja().trimmed().isEmpty();
}

// A locked field never reports a change.
bool ctlTextBoxAlfaNum::Cambiado() const { return !locked_ && textoCaja() != ref_; }

void ctlTextBoxAlfaNum::ActContOrig() { ref_ = textoCaja(); }

int ctlTextBoxAlfaNum::Limite() const
{
    // MaxLength 12 and column 10 give 10; MaxLength 0 and column 30 give 30; both 0 give 0, no
    // limit.
    if (maxLength_ > 0 && anchoColumna_ > 0)
        return qMin(int(maxLength_), anchoColumna_);
    return maxLength_ > 0 ? int(maxLength_) : anchoColumna_;
}

// The height in pixels times 15 is taken as twips: 22 px gives 330 (one line), 23 px gives 345.
bool ctlTextBoxAlfaNum::EsDeUnaLinea() const { return height() * 15 < 340; }

QSize ctlTextBoxAlfaNum::sizeHint() const { return QSize(caja_->sizeHint().width(), fontMetrics().height() + 8); }

void ctlTextBoxAlfaNum::cargaValor(const Variante& v)
{
    const QString s = v.aTexto();
    setText(esFecha_ ? Fechas::AMD2DMA(s) : s);
}

void ctlTextBoxAlfaNum::cargaOmision() { setText(esFecha_ ? Fechas::AMD2DMA(valCEDOmision_) : valCEDOmision_); }

void ctlTextBoxAlfaNum::pintaFondo(const QColor& c)
{
    // Both boxes are painted so that switching EsPassword keeps the colour.
    Campos::PonFondo(caja_, c);
    if (clave_)
        Campos::PonFondo(clave_, c);
}

void ctlTextBoxAlfaNum::alFijarObligatorio()
{
    if (obligatorio_)
        pintaFondo(textoCaja().isEmpty() ? Campos::ColorOblig() : Campos::ColorBlanco());
    else
        pintaFondo(Campos::ColorBlanco());
}

void ctlTextBoxAlfaNum::alFijarLocked()
{
    caja_->setReadOnly(locked_);
    if (clave_)
        clave_->setReadOnly(locked_);
    pintaFondo(locked_ ? Campos::Color3DLuz() : Campos::ColorBlanco());
}

void ctlTextBoxAlfaNum::alFijarEnabled()
{
    if (obligatorio_)
        pintaFondo(Campos::ColorOblig());
}

void ctlTextBoxAlfaNum::alCambiarTexto()
{
    if (suspendido_)
        return;
    const QString t = textoCaja();
    if (t == aceptado_)
        return;  // a format change of the text area, not of the text
    // The limit stops typing and cuts a paste to what fits; a text already longer (set by the
    // program) can still shrink.
    const int limite = Limite();
    // Only growth past the limit is cut; an edit that shrinks or keeps the length is always
    // accepted.
    if (limite > 0 && t.size() > limite && t.size() > aceptado_.size()) {
        // What was put in: the text between what the old and the new text share at both ends.
        qsizetype ini = 0;
        while (ini < t.size() && ini < aceptado_.size() && t.at(ini) == aceptado_.at(ini))
            ++ini;
        qsizetype fin = 0;
        // The bounds keep the shared end from overlapping the shared start.
        while (fin < t.size() - ini && fin < aceptado_.size() - ini
               && t.at(t.size() - 1 - fin) == aceptado_.at(aceptado_.size() - 1 - fin))
            ++fin;
        // In the example cabe is 5 - 4 = 1, so puesto is "X" and nuevo "ABXCD", with the cursor at
        // 3.
        const qsizetype cabe = qMax<qsizetype>(0, limite - (ini + fin));
        const QString puesto = t.mid(ini, t.size() - ini - fin).left(cabe);
        const QString nuevo = t.left(ini) + puesto + t.right(fin);
        if (nuevo != aceptado_) {
            // Part of the insertion fits: it is kept, the rest is dropped.
            ponTextoCaja(nuevo);
            ponPosCursor(int(ini + puesto.size()));
            aceptado_ = nuevo;
            if (obligatorio_)
                pintaFondo(nuevo.trimmed().isEmpty() ? Campos::ColorOblig() : Campos::ColorBlanco());
            emit Change();
            return;
        }
        // Nothing fit, so the accepted text is restored and the cursor moved back by the growth:
        // "ABCDE" at limit 5 with "X" typed after "AB" leaves the cursor at 3 - 1 = 2.
        const int pos = qBound(0, int(posCursor() - (t.size() - aceptado_.size())), int(aceptado_.size()));
        ponTextoCaja(aceptado_);
        ponPosCursor(pos);
        return;
    }
    aceptado_ = t;
    if (obligatorio_)
        pintaFondo(t.trimmed().isEmpty() ? Campos::ColorOblig() : Campos::ColorBlanco());
    emit Change();
}

bool ctlTextBoxAlfaNum::eventFilter(QObject* o, QEvent* e)
{
    if ((o != caja_ && o != clave_) || e->type() != QEvent::KeyPress)
        return ctlCampo::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Enter is swallowed in one-line fields, so no line break gets in.
    if (EsDeUnaLinea() && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter))
        return true;
    // Keys with Ctrl, Alt or Meta pass unchanged, so shortcuts keep working.
    if (forzarMay_ && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        const QString tx = k->text();
        const QString may = tx.toUpper();
        // Keys without text, and characters with no upper-case form, pass as they are.
        if (!tx.isEmpty() && may != tx) {
            // The upper-case copy goes through this filter again; its text is already upper case,
            // so it reaches the box.
            QKeyEvent mayus(k->type(), k->key(), k->modifiers(), may, k->isAutoRepeat(), ushort(k->count()));
            QApplication::sendEvent(o, &mayus);
            return true;
        }
    }
    return false;
}

void ctlTextBoxAlfaNum::resizeEvent(QResizeEvent* e)
{
    ctlCampo::resizeEvent(e);
    // Both boxes always cover the whole field.
    caja_->setGeometry(rect());
    if (clave_)
        clave_->setGeometry(rect());
}
