/*
 * Implements the grid's property pages. Each page's Carga fills its widgets from a ctlGrd, and
 * Cambios turns the widgets back into (property name, value) pairs. The shared accept closes the
 * dialog only when the page's Valida agrees, and AplicaA writes the pairs onto any QObject. The
 * column page shows comma lists one item per line through ComasALineas and LineasAComas. The menu
 * page packs three check boxes into a string of three '1'/'0' characters. The XML page edits one
 * of two configurations and keeps the other only so that it can refuse a grid having both.
 */
#include "controls/pagGrd.h"
#include "ui_pagConfigColumnas.h"
#include "ui_pagConfigXML.h"
#include "ui_pagMenuEmerg.h"

#include "controls/AmbConv.h"
#include "controls/ctlGrd.h"
#include "util/Mensajes.h"

namespace {
const QString CRLF = QStringLiteral("\r\n");
}

// --- pagGrd -----------------------------------------------------------------------------------

void pagGrd::AplicaA(QObject* o) const
{
    // Each name is converted to Latin-1 for QObject::setProperty; a name the object does not
    // declare becomes a dynamic property of o rather than failing.
    for (const Cambio& c : Cambios())
        o->setProperty(c.first.toLatin1().constData(), c.second);
}

void pagGrd::accept()
{
    // Of the three pages here, only pagConfigXML overrides Valida, so the column and menu pages
    // close whenever Aceptar is pressed.
    if (Valida())
        QDialog::accept();
}

// The list is split by ctlGrd::Elementos, so the lines are exactly the items it finds; they are
// joined with a bare \n, which LineasAComas accepts back.
QString pagGrd::ComasALineas(const QString& sLista) { return ctlGrd::Elementos(sLista).join(u'\n'); }

QString pagGrd::LineasAComas(const QString& sLineas)
{
    QStringList r;
    // Each line loses one trailing \r, so text pasted with CR LF endings comes back clean; e.g.
    // "a\r\n\r\nb" splits into "a\r", "\r" and "b" and gives "a,b".
    for (const QString& l : sLineas.split(u'\n')) {
        QString s = l;
        if (s.endsWith(u'\r'))
            s.chop(1);
        // Lines holding only spaces are dropped, but kept lines are not trimmed: " x" stays " x"
        // in the list.
        if (!s.trimmed().isEmpty())
            r << s;
    }
    return r.join(u',');
}

// --- pagConfigColumnas ----------------------------------------------------------------------------

pagConfigColumnas::pagConfigColumnas(QWidget* padre) : pagGrd(padre), ui_(std::make_unique<Ui::pagConfigColumnas>())
{
    // setupUi must run before the connections below, which use the widgets it creates.
    ui_->setupUi(this);
    // Aceptar goes through pagGrd::accept rather than QDialog::accept so that Valida can keep the
    // dialog open.
    connect(ui_->botones, &QDialogButtonBox::accepted, this, &pagGrd::accept);
    connect(ui_->botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui_->cmdAyudaFormatos, &QPushButton::clicked, this, &pagConfigColumnas::MuestraAyudaFormatos);
    connect(ui_->cmdAyudaMaxLengths, &QPushButton::clicked, this, &pagConfigColumnas::MuestraAyudaMaxLengths);
}

pagConfigColumnas::~pagConfigColumnas() = default;

void pagConfigColumnas::Carga(const ctlGrd& g)
{
    // Each comma-list property becomes one item per line; Cambios joins the lines back, so text
    // left untouched returns as the items Elementos found.
    ui_->txtCamposBD->setPlainText(ComasALineas(g.CamposBD()));
    ui_->txtTitulos->setPlainText(ComasALineas(g.Titulos()));
    ui_->txtAnchos->setPlainText(ComasALineas(g.Anchos()));
    ui_->txtFormatos->setPlainText(ComasALineas(g.Formatos()));
    ui_->txtMaxLengths->setPlainText(ComasALineas(g.MaxLengths()));
}

QList<pagGrd::Cambio> pagConfigColumnas::Cambios() const
{
    // The names are those of the grid's properties; the caller applies them in this order.
    return {
        {QStringLiteral("CamposBD"), LineasAComas(ui_->txtCamposBD->toPlainText())},
        {QStringLiteral("Titulos"), LineasAComas(ui_->txtTitulos->toPlainText())},
        {QStringLiteral("Anchos"), LineasAComas(ui_->txtAnchos->toPlainText())},
        {QStringLiteral("Formatos"), LineasAComas(ui_->txtFormatos->toPlainText())},
        {QStringLiteral("MaxLengths"), LineasAComas(ui_->txtMaxLengths->toPlainText())},
    };
}

QString pagConfigColumnas::AyudaFormatos()
{
    return QStringLiteral("Resumen de formatos:") + CRLF + CRLF + QStringLiteral("T: texto normal") + CRLF
        + QStringLiteral("TB: texto normal bloqueado") + CRLF + QStringLiteral("CIF: texto de CIF") + CRLF
        + QStringLiteral("N: número entero") + CRLF + QStringLiteral("D: número decimal") + CRLF + QStringLiteral("F: fecha") + CRLF
        + QStringLiteral("C-tabla: código y decripción") + CRLF + QStringLiteral("SUM-x+y+z: suma de columnas x, y, z") + CRLF
        + QStringLiteral("X: CheckBox");
}

QString pagConfigColumnas::AyudaMaxLengths()
{
    return QStringLiteral("Estos valores son los anchos de campos del formulario dinámico.") + CRLF + CRLF
        + QStringLiteral("T, TB: número máximo de caracteres del campo de texto") + CRLF
        + QStringLiteral("CIF: no se usa (un NIF tiene como máximo 12 caracteres)") + CRLF
        + QStringLiteral("N: no se usa (9 dígitos)") + CRLF
        + QStringLiteral("D: dígitos enteros + decimales, por ejemplo 10+2 (sólo documentación; el campo admite 14)") + CRLF
        + QStringLiteral("F, C-tabla, SUM-x+y+z, X: no se usa; escriba -");
}

void pagConfigColumnas::MuestraAyudaFormatos() { AmbConv::MsgBoxAmb(AmbConv::TxtAmb(AyudaFormatos()), Mensajes::Information); }

void pagConfigColumnas::MuestraAyudaMaxLengths() { AmbConv::MsgBoxAmb(AmbConv::TxtAmb(AyudaMaxLengths()), Mensajes::Information); }

// --- pagMenuEmerg --------------------------------------------------------------------------------

pagMenuEmerg::pagMenuEmerg(QWidget* padre) : pagGrd(padre), ui_(std::make_unique<Ui::pagMenuEmerg>())
{
    ui_->setupUi(this);
    connect(ui_->botones, &QDialogButtonBox::accepted, this, &pagGrd::accept);
    connect(ui_->botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

pagMenuEmerg::~pagMenuEmerg() = default;

void pagMenuEmerg::Carga(const ctlGrd& g)
{
    const QString o = g.OpcMenu();
    // OpcMenu holds one character per option, in the order open, new, delete, and only '1' ticks a
    // box. A missing character counts as off, so an empty OpcMenu clears all three boxes and "10"
    // ticks only Abrir.
    ui_->chkAbrir->setChecked(o.size() > 0 && o.at(0) == u'1');
    ui_->chkNuevo->setChecked(o.size() > 1 && o.at(1) == u'1');
    ui_->chkEliminar->setChecked(o.size() > 2 && o.at(2) == u'1');
}

QList<pagGrd::Cambio> pagMenuEmerg::Cambios() const
{
    QString o;
    // The result is always three characters, in the order Carga reads them; e.g. only Eliminar
    // ticked gives "001".
    for (const QCheckBox* c : {ui_->chkAbrir, ui_->chkNuevo, ui_->chkEliminar})
        o += c->isChecked() ? u'1' : u'0';
    return {{QStringLiteral("OpcMenu"), o}};
}

// --- pagConfigXML ----------------------------------------------------------------------------------

pagConfigXML::pagConfigXML(Tipo eTipo, QWidget* padre) : pagGrd(padre), ui_(std::make_unique<Ui::pagConfigXML>()), tipo_(eTipo)
{
    ui_->setupUi(this);
    // The same form serves both kinds; only the title and the property edited differ by tipo_.
    setWindowTitle(tipo_ == JERARQ ? QStringLiteral("Configuración jerárquica") : QStringLiteral("Configuración de checks"));
    connect(ui_->botones, &QDialogButtonBox::accepted, this, &pagGrd::accept);
    connect(ui_->botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

pagConfigXML::~pagConfigXML() = default;

void pagConfigXML::Carga(const ctlGrd& g)
{
    ui_->txtConfig->setPlainText(tipo_ == JERARQ ? g.ConfigJerarq() : g.ConfigChk());
    // The other kind's configuration is kept only for Valida's check; Cambios never writes it
    // back.
    otra_ = tipo_ == JERARQ ? g.ConfigChk() : g.ConfigJerarq();
}

QList<pagGrd::Cambio> pagConfigXML::Cambios() const
{
    return {{tipo_ == JERARQ ? QStringLiteral("ConfigJerarq") : QStringLiteral("ConfigChk"), ui_->txtConfig->toPlainText()}};
}

bool pagConfigXML::Valida()
{
    // When either configuration is blank after trimming, the grid ends with at most one kind and
    // the page may close. Only both non-blank is refused, with a message naming the kind the grid
    // already has.
    if (ui_->txtConfig->toPlainText().trimmed().isEmpty() || otra_.trimmed().isEmpty())
        return true;
    AmbConv::MsgBoxAmb(AmbConv::TxtAmb(tipo_ == JERARQ ? QStringLiteral("Este grid no puede ser jerárquico porque ya es Chk.")
                                                       : QStringLiteral("Este grid no puede ser Chk porque ya es jerárquico.")),
                       Mensajes::Exclamation);
    return false;
}
