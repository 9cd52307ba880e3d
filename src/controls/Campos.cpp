/*
 * Helpers shared by the field controls and their host windows: background painting through the
 * palette, reading and formatting numeric text through Formatos, finding windows and controls by
 * name, naming inner boxes after their buddy labels, and recalculating a window's computed fields.
 * ActCamposCalc ties most of them together. It gathers the fields that lie outside budget tables,
 * then applies grid sums, field sums and differences in that order, and finally lets each budget
 * table recompute. SumaGrd holds the one piece of state shared across calls: a program-wide set of
 * cell texts already reported as unreadable.
 */
#include "controls/Campos.h"

#include "binding/CEDFormularios.h"
#include "controls/AmbConv.h"
#include "binding/ControlDatos.h"
#include "controls/ctlCodDesc.h"
#include "controls/ctlTextBoxBloq.h"
#include "controls/ctlTextBoxNum.h"
#include "util/Errores.h"
#include "util/Formatos.h"
#include "util/Mensajes.h"
#include "util/Variante.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QSet>
#include <QVariant>

namespace Campos {

QColor ColorOblig() { return QColor(255, 255, 192); }
QColor ColorBlanco() { return QColor(255, 255, 255); }
QColor Color3DLuz() { return QApplication::palette().color(QPalette::Active, QPalette::Midlight); }

// Both the Base and Button roles are set in all three colour groups, so the colour stays when the
// window loses focus or the box is disabled.
void PonFondo(QWidget* caja, const QColor& c)
{
    QPalette p = caja->palette();
    for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(grupo, QPalette::Base, c);
        p.setColor(grupo, QPalette::Button, c);
    }
    caja->setPalette(p);
    // Text areas paint their background through the viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(caja))
        area->viewport()->setPalette(p);
}

// Reads the Active Base role, one of the roles PonFondo sets in every group.
QColor Fondo(const QWidget* caja) { return caja->palette().color(QPalette::Active, QPalette::Base); }

// Integer types are widened to double so that every number goes through Variante's one regional
// rendering. For example, Int 1234 becomes 1234.0 before aTexto. Types not listed here, such as
// strings, fall back to toString.
QString TextoDe(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Variante(v.toDouble()).aTexto();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return Variante(double(v.toLongLong())).aTexto();
    default:
        return v.toString();
    }
}

// The "0" substitution happens before the early return, so "" with (0, false) gives "0", not "".
// Example: ("1234,5", 2, true) is read as 1234.5 by LeeNumero and then formatted with
// "#,###,##0.00".
QString FormatoNumerico(const QString& sValor, int iNumDec, bool bMostrarPuntos)
{
    QString s = sValor;
    if (s.isEmpty() || s == QStringLiteral(","))
        s = QStringLiteral("0");
    QString patron;
    if (iNumDec == 2)
        patron = bMostrarPuntos ? QStringLiteral("#,###,##0.00") : QStringLiteral("0.00");
    else if (bMostrarPuntos)
        patron = QStringLiteral("###,###,##0");
    else
        return s;
    double v = 0;
    if (!Formatos::LeeNumero(s, &v))
        return s;
    return Formatos::FormatoNumero(v, patron);
}

QString MensajeErrCampo(const QString& sMsjErr, bool bEsCIF) { return CED::MensajeErrCampo(sMsjErr, bEsCIF); }

// ok is set true before any check, so an empty text or a lone "," counts as a valid 0. Only a
// failed LeeNumero sets it false.
double LeeValor(const QString& sTexto, bool* ok)
{
    const QString s = sTexto.trimmed();
    if (ok)
        *ok = true;
    if (s.isEmpty() || s == QStringLiteral(","))
        return 0;
    double v = 0;
    if (!Formatos::LeeNumero(s, &v)) {
        if (ok)
            *ok = false;
        return 0;
    }
    return v;
}

// Any character other than a digit or a comma (a space, a minus sign, a dot) rejects the text, and
// an empty text is accepted. Example with iNumDec 2: "12,3" gives 4-1-2 = 1 ≤ 2, so it is valid;
// "12,345" gives 6-1-2 = 3 > 2, so it is rejected.
bool TextoNumericoValido(const QString& sTexto, int iNumDec)
{
    int comas = 0;
    for (QChar c : sTexto) {
        if (c == u',')
            ++comas;
        else if (c < u'0' || c > u'9')
            return false;
    }
    if (comas == 0)
        return true;
    if (comas > 1 || iNumDec == 0)
        return false;
    const QString t = sTexto.trimmed();
    return t.size() - 1 - t.indexOf(u',') <= iNumDec;
}

// Rows run from 1 to NumFilas inclusive, following the grid's own numbering for TextXY.
double SumaGrd(const QWidget* control, const QString& sNomGrd, int iCol, const QString& sClase)
{
    QWidget* ventana = VentanaDe(control);
    QWidget* w = ControlPorNombre(ventana, sNomGrd);
    auto* grd = dynamic_cast<RejillaDatos*>(w);
    if (!grd)
        Errores::InformaError({QStringLiteral("[%1.SumGrd] %2").arg(sClase, NomCualif(control))});
    double total = 0;
    const int filas = grd->NumFilas();
    for (int i = 1; i <= filas; ++i) {
        const QString celda = grd->TextXY(i, iCol);
        if (celda.trimmed().isEmpty())
            continue;
        double v = 0;
        if (!Formatos::LeeNumero(celda, &v)) {
            // A cell that reads as no number adds nothing; the user is told once for each
            // text in that column (the total is recalculated at every keystroke), and the
            // window stays as it is: nothing typed is lost.
            static QSet<QString> avisados;
            // The key joins the grid's qualified name, the column and the cell text. The set lives
            // for the whole program, so the same text in the same column is reported once even
            // across windows.
            const QString clave = grd->NomCualif() + QLatin1Char('|') + QString::number(iCol) + QLatin1Char('|') + celda;
            if (!avisados.contains(clave)) {
                avisados.insert(clave);
                AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("No puedo sumar la columna %1 del grid %2\r\n"
                                                                  "(probablemente no sean datos numéricos): \"%3\".")
                                                       .arg(iCol)
                                                       .arg(grd->NomCualif(), celda)),
                                   Mensajes::Exclamation);
            }
            continue;
        }
        total += v;
    }
    return total;
}

// Keypad digits report the same key codes as main-keyboard digits (only the KeypadModifier
// differs), so this one range covers both. A comma and every other key give false.
bool EsTeclaRecalculo(const QKeyEvent* k)
{
    const int t = k->key();
    return (t >= Qt::Key_0 && t <= Qt::Key_9) || t == Qt::Key_Delete || t == Qt::Key_Backspace;
}

// The walk starts at the parent, so a Ventana passed in resolves to an enclosing Ventana, or else
// to its top-level widget. Only a null control gives nullptr.
QWidget* VentanaDe(const QWidget* control)
{
    if (!control)
        return nullptr;
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        if (w->inherits("Ventana"))
            return w;
    }
    return control->window();
}

namespace {

// Depth-first in child order. A widget whose name matches counts only when it is a Ventana or a
// top-level window, so a control with the same name is passed over.
QWidget* buscaVentana(QWidget* w, const QString& sNombre)
{
    if (w->objectName() == sNombre && (w->inherits("Ventana") || w->isWindow()))
        return w;
    for (QObject* o : w->children()) {
        if (auto* h = qobject_cast<QWidget*>(o)) {
            if (QWidget* r = buscaVentana(h, sNombre))
                return r;
        }
    }
    return nullptr;
}

} // namespace

// Searches inside every top-level widget's tree, so windows nested inside another window are found
// too. An empty name never matches.
QWidget* VentanaPorNombre(const QString& sNombre)
{
    if (sNombre.isEmpty())
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (QWidget* r = buscaVentana(w, sNombre))
            return r;
    }
    return nullptr;
}

// Example: a control "txtTotal" hosted in window "frmX" gives "frmX.txtTotal".
QString NomCualif(const QWidget* control)
{
    const QWidget* v = VentanaDe(control);
    return (v ? v->objectName() : QString()) + QLatin1Char('.') + control->objectName();
}

// findChild searches recursively and returns the first widget of that name, whatever its type.
QWidget* ControlPorNombre(const QWidget* ventana, const QString& sNombre)
{
    if (!ventana || sNombre.isEmpty())
        return nullptr;
    return ventana->findChild<QWidget*>(sNombre);
}

// Only the control's siblings are searched for a label whose buddy is the control; the first match
// wins. Example: "&Nombre" gives "Nombre".
QString NombreAccesible(const QWidget* control)
{
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    if (QWidget* padre = control->parentWidget()) {
        for (QObject* o : padre->children()) {
            auto* l = qobject_cast<QLabel*>(o);
            if (l && l->buddy() == control) {
                QString t = l->text();
                t.remove(u'&');
                return t;
            }
        }
    }
    return QString();
}

// The dynamic property "_nombreDeControl" remembers the name this function gave. An empty
// accessible name is always filled in, and one equal to the remembered name is renewed.
void NombraCaja(const QWidget* control, QWidget* caja, const QString& sSufijo)
{
    if (!caja)
        return;
    const QString nombre = NombreAccesible(control);
    if (nombre.isEmpty())
        return;
    // A name given by this function before is renewed; one set elsewhere is kept.
    const QVariant previo = caja->property("_nombreDeControl");
    if (!caja->accessibleName().isEmpty() && caja->accessibleName() != previo.toString())
        return;
    caja->setAccessibleName(nombre + sSufijo);
    // Recorded so that a later call can tell its own name from one set by other code.
    caja->setProperty("_nombreDeControl", nombre + sSufijo);
}

// findChildren is recursive, so fields nested in frames are included. Widgets of any other type
// are ignored.
void NombraCajasDe(QWidget* ventana)
{
    if (!ventana)
        return;
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        if (auto* c = qobject_cast<ctlCampo*>(w))
            c->NombraCajas();
        else if (auto* b = qobject_cast<ctlTextBoxBloq*>(w))
            b->NombraCajas();
        else if (auto* s = qobject_cast<ctlCodDesc*>(w))
            s->NombraCajas();
    }
}

// The text is split at the first dot: "frmA.txtB" gives window "frmA" and control "txtB". A name
// with no dot, or a window or control not found, does nothing.
void CopiaACtlAsoc(const QString& sNomCtlAsoc, const QString& sTexto)
{
    if (sNomCtlAsoc.isEmpty())
        return;
    const qsizetype punto = sNomCtlAsoc.indexOf(u'.');
    if (punto < 0)
        return;
    QWidget* ventana = VentanaPorNombre(sNomCtlAsoc.left(punto));
    QWidget* ctl = ControlPorNombre(ventana, sNomCtlAsoc.mid(punto + 1));
    if (ctl)
        ctl->setProperty("Text", sTexto);
}

namespace {

// Whether w lies inside a budget table below the window (the table recomputes its own fields).
bool dentroDePresupuesto(const QWidget* w, const QWidget* ventana)
{
    // The walk stops at the window, so a budget table that contains the window itself is not
    // counted.
    for (QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget()) {
        if (dynamic_cast<PresupuestoDatos*>(p))
            return true;
    }
    return false;
}

// The displayed text of a control read as a number.
double valorMostrado(QWidget* ctl)
{
    // A null control falls through the casts, since qobject_cast on nullptr gives nullptr, and
    // then yields 0. Other controls have their Text read through TextoDe and LeeValor, so an
    // unreadable text also counts as 0.
    if (auto* n = qobject_cast<ctlTextBoxNum*>(ctl))
        return n->ValNum();
    if (auto* b = qobject_cast<ctlTextBoxBloq*>(ctl))
        return b->ValNum();
    if (!ctl)
        return 0;
    return LeeValor(TextoDe(ctl->property("Text")));
}

} // namespace

void ActCamposCalc(QWidget* ventana)
{
    if (!ventana)
        return;
    // Both lists are built before any text changes, leaving out fields that a budget table
    // recomputes itself.
    QList<ctlTextBoxNum*> nums;
    for (ctlTextBoxNum* n : ventana->findChildren<ctlTextBoxNum*>())
        if (!dentroDePresupuesto(n, ventana))
            nums << n;
    QList<ctlTextBoxBloq*> bloqs;
    for (ctlTextBoxBloq* b : ventana->findChildren<ctlTextBoxBloq*>())
        if (!dentroDePresupuesto(b, ventana))
            bloqs << b;

    // Grid sums go first so that the field sums and differences below read the fresh totals.
    for (ctlTextBoxNum* n : nums)
        if (!n->NomGrdSum().isEmpty())
            n->setText(n->SumGrd());
    for (ctlTextBoxBloq* b : bloqs)
        if (!b->NomGrdSum().isEmpty())
            b->setText(b->SumGrd());
    // Field sums come after the grid sums and before the differences, which may read them.
    for (ctlTextBoxBloq* b : bloqs)
        if (!b->NomTextBoxsSum().trimmed().isEmpty())
            b->setText(b->SumTextBoxs());
    // NomTextBoxsRest holds "A,B" and the field shows A minus B. For example, 100 and 40 give 60.
    // Fewer than two names are skipped, and names after the second are ignored.
    for (ctlTextBoxBloq* b : bloqs) {
        const QStringList ab = b->NomTextBoxsRest().split(u',');
        if (b->NomTextBoxsRest().trimmed().isEmpty() || ab.size() < 2)
            continue;
        const double a = valorMostrado(ControlPorNombre(ventana, ab.at(0).trimmed()));
        const double c = valorMostrado(ControlPorNombre(ventana, ab.at(1).trimmed()));
        b->setText(a - c);
    }

    // AnioEjec -1 marks the all-years table, which is recomputed only after every yearly table.
    QList<PresupuestoDatos*> anuales, resumen;
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        if (auto* p = dynamic_cast<PresupuestoDatos*>(w))
            (p->AnioEjec() == -1 ? resumen : anuales) << p;
    }
    for (PresupuestoDatos* p : anuales)
        p->ActCamposCalcCtl();
    for (PresupuestoDatos* p : resumen)
        p->ActCamposCalcCtl();
}

} // namespace Campos
