/*
 * Implements the date field: a masked QLineEdit child fills the widget, and each textChanged goes
 * through alCambiarTexto. That method keeps the new text only if TextoAceptable passes; otherwise
 * it puts back aceptado_ and cursorAceptado_. Text set by the program goes through ponCaja
 * instead, which raises suspendido_ so the check is skipped, then records the result as the
 * accepted text. Vacio, Lleno and DatOK all count the digits in displayText rather than parsing a
 * date.
 */
#include "controls/ctlTextBoxFec.h"

#include "controls/Campos.h"
#include "util/Fechas.h"

#include <QEvent>
#include <QLineEdit>

namespace {

// The leading digits of a part: "1_" reads 1, "__" reads 0.
int leeParte(const QString& s)
{
    int v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            break;
        // Reading stops at the first non-digit, so "_1" reads 0 even though a digit follows it.
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

} // namespace

ctlTextBoxFec::ctlTextBoxFec(QWidget* parent) : ctlCampo(parent), caja_(new QLineEdit(this))
{
    msjErr_ = QStringLiteral("Hay una fecha incorrecta");
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(caja_);
    // The ";_" suffix makes "_" the blank character, so an empty box displays exactly
    // MascaraVacia.
    caja_->setInputMask(QStringLiteral("99/99/9999;_"));
    caja_->installEventFilter(this);
    caja_->setGeometry(rect());
    // A refusal before any accepted change then restores the empty mask.
    aceptado_ = MascaraVacia();
    connect(caja_, &QLineEdit::textChanged, this, &ctlTextBoxFec::alCambiarTexto);
}

QVariant ctlTextBoxFec::Text() const
{
    // displayText keeps the "_" placeholders, so comparing it with MascaraVacia detects an empty
    // box.
    const QString t = caja_->displayText();
    return t == MascaraVacia() ? QString() : t;
}

void ctlTextBoxFec::setText(const QVariant& v)
{
    const QString s = (v.isValid() && !v.isNull()) ? v.toString() : QString();
    ponCaja(s.trimmed().isEmpty() ? QString() : s);
    if (obligatorio_)
        pintaOblig();
}

void ctlTextBoxFec::ponCaja(const QString& s)
{
    suspendido_ = true;
    caja_->setText(s);
    suspendido_ = false;
    // Read back from the box so that aceptado_ holds the text as the mask displays it, not the raw
    // argument.
    aceptado_ = caja_->displayText();
    cursorAceptado_ = caja_->cursorPosition();
}

QString ctlTextBoxFec::TextAMD() const
{
    const QString t = Text().toString();
    return t.isEmpty() ? QString() : Fechas::DMA2AMD(t);
}

int ctlTextBoxFec::digitos() const
{
    int n = 0;
    for (QChar c : caja_->displayText())
        if (c >= u'0' && c <= u'9')
            ++n;
    return n;
}

bool ctlTextBoxFec::Vacio() const { return digitos() == 0; }

bool ctlTextBoxFec::Lleno() const { return digitos() == 8; }

bool ctlTextBoxFec::TextoAceptable(const QString& t)
{
    if (t.size() != 10)
        return false;
    const QString dia = t.mid(0, 2);
    const QString mes = t.mid(3, 2);
    const QString anio = t.mid(6, 4);
    int a = 0;  // a year still being typed counts as a leap year
    if (!anio.contains(u'_')) {
        if (anio == QStringLiteral("0000"))
            return false;
        a = leeParte(anio);
    }
    const int m = leeParte(mes);
    // "1_" passes (reads 1, first char in "_01"). "2_" fails the first-character check, "13" fails
    // m > 12, and "00" is refused outright.
    if (m > 12 || !QStringLiteral("_01").contains(mes.at(0)) || mes == QStringLiteral("00"))
        return false;
    int maxDia = 31;
    if (!mes.contains(u'_')) {
        if (m < 1 || m > 12)
            return false;
        maxDia = Fechas::DiasMes(qint16(m), qint16(a));
    }
    const int d = leeParte(dia);
    // "3_" reads 3 and passes the first-digit check. "4_" is refused by that check whatever maxDia
    // is.
    if (d > maxDia || !QStringLiteral("_0123").contains(dia.at(0)) || dia == QStringLiteral("00"))
        return false;
    return true;
}

bool ctlTextBoxFec::DatOK()
{
    // An explicitly disabled field never blocks validation.
    if (testAttribute(Qt::WA_ForceDisabled))
        return true;
    const int n = digitos();
    // Example: 4 digits typed gives n = 4, which fails whether or not the field is mandatory.
    return obligatorio_ ? n == 8 : (n == 8 || n == 0);
}

bool ctlTextBoxFec::Cambiado() const { return Text().toString() != ref_; }

void ctlTextBoxFec::ActContOrig() { ref_ = Text().toString(); }

QSize ctlTextBoxFec::sizeHint() const { return caja_->sizeHint(); }

void ctlTextBoxFec::cargaValor(const Variante& v) { setText(Fechas::AMD2DMA(v.aTexto())); }

void ctlTextBoxFec::cargaOmision() { setText(Fechas::AMD2DMA(valCEDOmision_)); }

void ctlTextBoxFec::pintaOblig()
{
    Campos::PonFondo(caja_, Lleno() ? Campos::ColorBlanco() : Campos::ColorOblig());
}

void ctlTextBoxFec::alFijarObligatorio()
{
    if (obligatorio_)
        pintaOblig();
    else
        Campos::PonFondo(caja_, Campos::ColorBlanco());
}

void ctlTextBoxFec::alFijarLocked()
{
    caja_->setReadOnly(locked_);
    Campos::PonFondo(caja_, locked_ ? Campos::Color3DLuz() : Campos::ColorBlanco());
}

void ctlTextBoxFec::alCambiarTexto()
{
    if (suspendido_)
        return;
    const QString t = caja_->displayText();
    if (TextoAceptable(t)) {
        aceptado_ = t;
        cursorAceptado_ = caja_->cursorPosition();
        if (obligatorio_)
            pintaOblig();
        return;
    }
    // Putting the text back does not judge it again.
    const int cursor = cursorAceptado_;
    // setText raises textChanged again; suspendido_ stops this method from judging the text it is
    // restoring.
    suspendido_ = true;
    caja_->setText(aceptado_);
    caja_->setCursorPosition(cursor);
    suspendido_ = false;
}

bool ctlTextBoxFec::eventFilter(QObject* o, QEvent* e)
{
    if (o == caja_ && e->type() == QEvent::FocusIn) {
        // The box handles FocusIn itself first, and the selection is set afterwards. Returning
        // true keeps the event from being delivered a second time.
        static_cast<QObject*>(caja_)->event(e);
        if (Vacio())
            caja_->setSelection(0, 1);
        else
            caja_->selectAll();
        return true;
    }
    return ctlCampo::eventFilter(o, e);
}

void ctlTextBoxFec::resizeEvent(QResizeEvent* e)
{
    ctlCampo::resizeEvent(e);
    // Keeps the box covering the whole widget after every resize.
    caja_->setGeometry(rect());
}
