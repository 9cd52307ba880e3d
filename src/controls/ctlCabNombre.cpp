/*
 * Implements the number-and-name headers. The base builds the frame and keeps three copies of the
 * name in step: the field, nom_ (what Nom and Cambiado read) and the context, which nomAContexto
 * writes at every change. nomOrig_ is the reference for Cambiado; it is set on load and by
 * ActContOrig. Each subclass supplies the context's code and name and must call cargaDeContexto in
 * its own constructor. The number follows the context's SeleccionCambiada signal, and on each show
 * the caption is translated and the name reread from the context.
 */
#include "controls/ctlCabNombre.h"

#include "binding/CED.h"
#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "controls/Campos.h"
#include "controls/IUControles.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

// captionNorm_ keeps the untranslated caption, so each Traduce starts from the design text and not
// from a caption already translated.
ctlCabNombre::ctlCabNombre(QWidget* parent, const QString& sNombre, const QString& sCaption, const QString& sCaptionNum,
                           const QString& sMsjErr, int iAncho, int iAlto)
    : QWidget(parent), captionNorm_(sCaption), captionNum_(sCaptionNum), msjErr_(sMsjErr)
{
    setObjectName(sNombre);
    resize(Campos::Twips(iAncho), Campos::Twips(iAlto));
    marco_ = new QGroupBox(sCaption, this);
    marco_->setObjectName(QStringLiteral("fraNom"));
    tbbNum_ = IUControles::CampoSoloLectura(marco_, QStringLiteral("tbbNum"));
    tbbNum_->setMaximumWidth(Campos::Twips(700));
    tbaNom_ = new QLineEdit(marco_);
    tbaNom_->setObjectName(QStringLiteral("tbaNom"));
    tbaNom_->setMaxLength(240);
    auto* g = new QGridLayout(marco_);
    g->addWidget(IUControles::Etiqueta(marco_, sCaptionNum, tbbNum_), 0, 0);
    g->addWidget(tbbNum_, 0, 1);
    g->addWidget(IUControles::Etiqueta(marco_, QStringLiteral("Nombre:"), tbaNom_), 0, 2);
    g->addWidget(tbaNom_, 0, 3);
    g->setColumnStretch(3, 1);
    auto* l = new QGridLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(marco_);
    setFocusProxy(tbaNom_);
    nombraCampos(sCaption);
    // The element's code may change while its windows are open (a new element takes its code
    // at its first save).
    connect(&DatSolic(), &clsDatSolic::SeleccionCambiada, this, [this] { tbbNum_->setText(codContexto()); });
    // Runs for typing and for setText alike. cargaDeContexto and showEvent block it so the
    // context's own value is not written back.
    connect(tbaNom_, &QLineEdit::textChanged, this, [this](const QString& s) {
        nom_ = s;
        nomAContexto(s);
        actualizaAspecto();
    });
}

// Called from the subclass constructors, because during the base constructor the pure virtual
// codContexto and nomContexto cannot reach the subclass. Setting nomOrig_ to the loaded name makes
// Cambiado false.
void ctlCabNombre::cargaDeContexto()
{
    tbbNum_->setText(codContexto());
    const QString nom = nomContexto();
    {
        const QSignalBlocker b(tbaNom_);
        tbaNom_->setText(nom);
    }
    nom_ = nom;
    nomOrig_ = nom;
    actualizaAspecto();
}

QString ctlCabNombre::Num() const { return tbbNum_->text(); }

void ctlCabNombre::setNom(const QString& s)
{
    // The field's change handler copies the name to Nom and to the context.
    if (tbaNom_->text() != s)
        tbaNom_->setText(s);
    // Set here as well for the case where the field already held s and no change signal ran.
    nom_ = s;
}

// Checks the context, not the field; a name made only of spaces fails.
bool ctlCabNombre::DatOK() { return !nomContexto().trimmed().isEmpty(); }

void ctlCabNombre::ActContOrig() { nomOrig_ = tbaNom_->text(); }

void ctlCabNombre::setLocked(bool b)
{
    locked_ = b;
    actualizaAspecto();
}

QString ctlCabNombre::NomCualif() const
{
    const QWidget* v = window();
    return (v ? v->objectName() : QString()) + QLatin1Char('.') + objectName();
}

void ctlCabNombre::Traduce()
{
    const QString caption = AmbConv::TxtAmb(captionDisenio()).TxtSalida();
    marco_->setTitle(caption);
    nombraCampos(caption);
}

QString ctlCabNombre::captionDisenio() const { return captionNorm_; }

void ctlCabNombre::nombraCampos(const QString& sCaption)
{
    // A window holds up to three headers with a number and a name: each field says whose it is.
    const QString seccion = QStringLiteral(" (") + sCaption + QLatin1Char(')');
    setAccessibleName(sCaption);
    tbbNum_->setAccessibleName(captionNum_ + seccion);
    tbaNom_->setAccessibleName(QStringLiteral("Nombre:") + seccion);
}

void ctlCabNombre::actualizaAspecto()
{
    tbaNom_->setReadOnly(!editable());
    QPalette p = tbaNom_->palette();
    // A blank name gets the mandatory colour; otherwise the field takes the header's own base
    // colour.
    p.setColor(QPalette::Base, tbaNom_->text().trimmed().isEmpty() ? Campos::ColorOblig()
                                                                   : palette().color(QPalette::Base));
    tbaNom_->setPalette(p);
}

void ctlCabNombre::showEvent(QShowEvent* e)
{
    // The caption may depend on the window the header sits in (known once it is placed).
    Traduce();
    // Each time the header is shown it writes its name into the field again: another window
    // of the same element may have changed it.
    const QString nom = nomContexto();
    if (tbaNom_->text() != nom) {
        const QSignalBlocker b(tbaNom_);
        tbaNom_->setText(nom);
    }
    nom_ = nom;
    actualizaAspecto();
    QWidget::showEvent(e);
}

void ctlCabNombre::paintEvent(QPaintEvent* e)
{
    // editable depends on state that can change without telling the header. A paint that finds the
    // read-only flag out of step with it reapplies the look.
    if (tbaNom_->isReadOnly() == editable())
        actualizaAspecto();
    QWidget::paintEvent(e);
}

// --- Programme ---------------------------------------------------------------------------------

ctlCabProgr::ctlCabProgr(QWidget* parent)
    : ctlCabNombre(parent, QStringLiteral("ctlCabProgr"), QStringLiteral("2. Denominación del programa"),
                   QStringLiteral("Núm.:"), QStringLiteral("El nombre del programa es obligatorio"), 9195, 1320)
{
    chkPlurianual_ = new QCheckBox(QStringLiteral("Programa plurianual"), marco_);
    chkPlurianual_->setObjectName(QStringLiteral("chkPlurianual"));
    chkPlurianual_->setEnabled(false);
    // The check box goes under the name, in row 1 and column 3. The cast relies on marco_'s layout
    // being the grid made by the base constructor.
    static_cast<QGridLayout*>(marco_->layout())->addWidget(chkPlurianual_, 1, 3);
    cargaDeContexto();
    chkPlurianual_->setChecked(CED::Variables().EstPA() == 1);
}

void ctlCabProgr::Traduce()
{
    ctlCabNombre::Traduce();
    chkPlurianual_->setText(AmbConv::TxtAmb(QStringLiteral("Programa plurianual")).TxtSalida());
}

QString ctlCabProgr::captionDisenio() const
{
    // In the project's windows the programme is the section before the project's name.
    const QWidget* ventana = Campos::VentanaDe(this);
    // findChild searches all descendants of the window, so a project header anywhere in it changes
    // the caption.
    if (ventana && ventana->findChild<ctlCabProy*>())
        return QStringLiteral("3. Programa en el que se integra el proyecto");
    return ctlCabNombre::captionDisenio();
}

QString ctlCabProgr::codContexto() const { return CED::Variables().CodProgr(); }
QString ctlCabProgr::nomContexto() const { return CED::Variables().NomProgr(); }
void ctlCabProgr::nomAContexto(const QString& s) { DatSolic().NomProgr(s); }
// Typing needs the application to be at the programme state and the header to be unlocked. The
// project header keeps the base rule, which only requires it to be unlocked.
bool ctlCabProgr::editable() const { return CED::Variables().EstApp() == EST_PROGR && !Locked(); }

// --- Project -----------------------------------------------------------------------------------

ctlCabProy::ctlCabProy(QWidget* parent)
    : ctlCabNombre(parent, QStringLiteral("ctlCabProy"), QStringLiteral("4. Denominación del proyecto"),
                   QStringLiteral("Núm.:"), QStringLiteral("El nombre del proyecto es obligatorio"), 9210, 840)
{
    cargaDeContexto();
}

QString ctlCabProy::codContexto() const { return CED::Variables().CodProy(); }
QString ctlCabProy::nomContexto() const { return CED::Variables().NomProy(); }
void ctlCabProy::nomAContexto(const QString& s) { DatSolic().NomProy(s); }
