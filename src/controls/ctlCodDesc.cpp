/*
 * Keeps a line-edit code box and a combo list of descriptions in step, both backed by one
 * ModeloCodDesc of (code, description) pairs. Cargar fills the model from a cursor. Typed text
 * goes through alEscribirCod and buscaCod to seleccion, and list picks go through alElegir; both
 * end in alElegirEntrada, which writes the chosen code back to the box, recolours and emits Click.
 * The shared flag suspendido_ makes alElegir ignore list changes the code makes itself.
 * codAceptado_ holds the last accepted box text, which the length limit measures against. indRef_
 * is the reference position used by Cambiado and restored while Locked.
 */
#include "controls/ctlCodDesc.h"

#include "controls/AmbConv.h"
#include "controls/Campos.h"
#include "controls/ModeloCodDesc.h"
#include "data/clsCursor.h"
#include "util/ErrorEjecucion.h"
#include "util/Errores.h"
#include "util/Mensajes.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

// The code box is the focus proxy, so tabbing into the selector lands on the code. resizeEvent is
// called with nullptr so the two boxes get their geometry before any real resize arrives.
ctlCodDesc::ctlCodDesc(QWidget* parent)
    : QWidget(parent), cod_(new QLineEdit(this)), lista_(new QComboBox(this)), modelo_(new ModeloCodDesc(this))
{
    // The code box and the description list, by name within the selector.
    cod_->setObjectName(QStringLiteral("txtCod"));
    lista_->setObjectName(QStringLiteral("cboDesc"));
    lista_->setModel(modelo_);
    msjErr_ = QStringLiteral("Hay un campo obligatorio no cumplimentado");
    setFixedHeight(Campos::Twips(315));
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(cod_);
    lista_->setEditable(false);
    lista_->setMaxVisibleItems(20);
    lista_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lista_->setMinimumContentsLength(4);
    connect(cod_, &QLineEdit::textEdited, this, &ctlCodDesc::alEscribirCod);
    connect(lista_, &QComboBox::activated, this, &ctlCodDesc::alElegir);
    resizeEvent(nullptr);
    renuevaColores();
}

void ctlCodDesc::setObligatorio(bool b)
{
    obligatorio_ = b;
    renuevaColores();
}

void ctlCodDesc::setLocked(bool b)
{
    locked_ = b;
    // Only the code box is made read-only here; list picks made while locked are undone in
    // alElegir.
    cod_->setReadOnly(b);
    renuevaColores();
}

void ctlCodDesc::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Background colours follow the enabled state as well as Locked and Obligatorio.
    if (e->type() == QEvent::EnabledChange)
        renuevaColores();
}

int ctlCodDesc::Cargar()
{
    // A blank statement leaves the list as it was and returns 1 after telling the user which
    // window and control lack it.
    if (sql_.trimmed().isEmpty()) {
        const QWidget* v = Campos::VentanaDe(this);
        AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("No se puede cargar el control %1.%2: falta sentencia SQL")
                                               .arg(v ? v->objectName() : QString(), objectName())),
                           Mensajes::Exclamation);
        return 1;
    }
    // The pairs are read once, forward, straight into the list.
    clsCursor cur;
    cur.SQL = sql_;
    cur.Parametros = parametros_;
    cur.SoloAvance = true;
    cur.Abrir();
    QList<QPair<QString, QString>> entradas;
    // The blank pair comes before every database row, so the list can show no choice; Cod reports
    // "" for it because its description is blank.
    if (primeraFilaVacia_)
        entradas.append({QString(), QString()});
    bool primera = true;
    maxCod_ = 0;
    while (!cur.EOF_()) {
        const QString c = cur.Campo(0).aTexto();
        // Only the first database row sets the limit, and only when AnchoCodFijo is on. Example: a
        // first code "0101" gives maxCod_ 4; no rows, or AnchoCodFijo off, leaves 0, meaning no
        // limit. The limit is reset on every load.
        if (primera && anchoCodFijo_)
            maxCod_ = int(c.size());
        primera = false;
        entradas.append({c, cur.Campo(1).aTexto()});
        cur.MoverSiguiente();
    }
    cur.Cerrar();
    // Parameters are used for one load only, so each Cargar needs them set again.
    parametros_.clear();

    // The model reset and position -1 run under suspendido_, so they do not count as a pick. The
    // code box text is not touched and no Click is raised.
    suspendido_ = true;
    modelo_->Pon(std::move(entradas));
    lista_->setCurrentIndex(-1);
    suspendido_ = false;
    renuevaColores();
    return 0;
}

const QList<QPair<QString, QString>>& ctlCodDesc::Entradas() const { return modelo_->Entradas(); }

int ctlCodDesc::buscaCod(const QString& sCod) const
{
    // A linear search for an exact match; with duplicate codes the first entry in list order wins.
    const auto& entradas = modelo_->Entradas();
    for (int i = 0; i < entradas.size(); ++i)
        if (entradas.at(i).first == sCod)
            return i;
    return -1;
}

void ctlCodDesc::Act(const QString& sCod)
{
    try {
        ponCod(sCod);
        // A blank code gives position -1. A code not in the list also ends at -1, so no
        // description shows but the box keeps sCod. Only the blank test trims; the lookup uses
        // sCod as given.
        seleccion(sCod.trimmed().isEmpty() ? -1 : buscaCod(sCod), true);
    } catch (const ErrorEjecucion& e) {
        // ErrorEjecucion raised while setting the selection is reported here and not passed to the
        // caller.
        Errores::InformaError({QStringLiteral("[ctlCodDesc.Act]"), QStringLiteral("Control: ") + NomCualif()}, e);
    }
}

QString ctlCodDesc::Cod() const
{
    const auto& entradas = modelo_->Entradas();
    const int i = lista_->currentIndex();
    // A shown entry with a blank description, such as the leading empty row, also yields "".
    if (i < 0 || i >= entradas.size() || Vacio())
        return QString();
    return entradas.at(i).first;
}

QString ctlCodDesc::Desc() const
{
    const auto& entradas = modelo_->Entradas();
    const int i = lista_->currentIndex();
    return (i >= 0 && i < entradas.size()) ? entradas.at(i).second : QString();
}

QString ctlCodDesc::Text() const { return Cod() + QStringLiteral(" - ") + Desc(); }

bool ctlCodDesc::Vacio() const { return Desc().trimmed().isEmpty(); }

void ctlCodDesc::Vaciar()
{
    suspendido_ = true;
    modelo_->Pon({});
    lista_->setCurrentIndex(-1);
    suspendido_ = false;
    renuevaColores();
}

void ctlCodDesc::Limpiar()
{
    ponCod(QString());
    seleccion(-1, true);
}

// With Obligatorio set, the blank first row counts as no value because Cod returns "" for it.
bool ctlCodDesc::DatOK() { return !obligatorio_ || !Cod().isEmpty(); }

void ctlCodDesc::BD2Ctl(clsCursor* curDat)
{
    // The stored code is applied only with CodSQLSel and a current row. indRef_ is taken in every
    // case, so Cambiado starts false after each load from the database.
    if (!codSQLSel_.isEmpty() && curDat && !curDat->EOF_())
        Act(curDat->Campo(campoBD_).aTexto());
    indRef_ = lista_->currentIndex();
}

// Only the list position is compared; a code typed that matches no entry leaves the position, and
// so Cambiado, unchanged.
bool ctlCodDesc::Cambiado() const { return lista_->currentIndex() != indRef_; }

void ctlCodDesc::ActContOrig() { indRef_ = lista_->currentIndex(); }

QString ctlCodDesc::NomCualif() const { return Campos::NomCualif(this); }

QSize ctlCodDesc::sizeHint() const { return QSize(Campos::Twips(840) + lista_->sizeHint().width(), Campos::Twips(315)); }

void ctlCodDesc::ponCod(const QString& s)
{
    // Skipping setText when the box already shows s leaves the user's cursor where it is.
    // codAceptado_ is updated either way, so the length limit measures from a code set by the
    // program.
    if (cod_->text() != s)
        cod_->setText(s);
    codAceptado_ = s;
}

void ctlCodDesc::alEscribirCod(const QString& t)
{
    // The code's length limits typing only: a code set by the program is never cut.
    if (maxCod_ > 0 && t.size() > maxCod_ && t.size() > codAceptado_.size()) {
        const int pos = qBound(0, int(cod_->cursorPosition() - (t.size() - codAceptado_.size())),
                               int(codAceptado_.size()));
        cod_->setText(codAceptado_);
        cod_->setCursorPosition(pos);
        return;
    }
    codAceptado_ = t;
    // The trimmed text is looked up, and the selection changes only when the found position
    // differs from the current one. This avoids a Click on every keystroke that keeps the same
    // entry.
    const int i = t.trimmed().isEmpty() ? -1 : buscaCod(t.trimmed());
    if (i != lista_->currentIndex()) {
        // seleccion may rewrite the box with the entry's code, for example " 12" becomes "12". The
        // cursor is therefore put back, clipped to the new length.
        const int pos = cod_->cursorPosition();
        seleccion(i, false);
        cod_->setCursorPosition(qMin(pos, int(cod_->text().size())));
    }
}

void ctlCodDesc::alElegir(int i)
{
    if (suspendido_)
        return;
    // While locked, a user pick is undone by returning the list to the reference position, again
    // under suspendido_ so the undo is not taken as a pick.
    if (locked_) {
        suspendido_ = true;
        lista_->setCurrentIndex(indRef_);
        suspendido_ = false;
        return;
    }
    alElegirEntrada(i);
}

void ctlCodDesc::seleccion(int i, bool bPrograma)
{
    // The position is set under suspendido_. A change the user typed while Locked is then handed
    // to alElegir, which puts the reference position back; a change set by the program goes on as
    // a pick.
    suspendido_ = true;
    lista_->setCurrentIndex(i);
    suspendido_ = false;
    if (!bPrograma && locked_) {
        alElegir(i);
        return;
    }
    // The position the list actually took is read back instead of i.
    alElegirEntrada(lista_->currentIndex());
}

void ctlCodDesc::alElegirEntrada(int i)
{
    const auto& entradas = modelo_->Entradas();
    // With no valid position the code box keeps its text, so a code typed that is not in the list
    // stays visible.
    if (i >= 0 && i < entradas.size())
        ponCod(entradas.at(i).first);
    renuevaColores();
    // A Click handler that sets this selector again does not start another Click.
    if (enClick_)
        return;
    enClick_ = true;
    try {
        emit Click();
    } catch (...) {
        // enClick_ is cleared before rethrowing, so later selections raise Click again.
        enClick_ = false;
        throw;
    }
    enClick_ = false;
}

void ctlCodDesc::renuevaColores()
{
    QColor c;
    // Disabled or locked colouring wins over the mandatory colour, which shows only while no
    // description is shown.
    if (!isEnabled() || locked_)
        c = Campos::Color3DLuz();
    else if (obligatorio_ && Vacio())
        c = Campos::ColorOblig();
    else
        c = Campos::ColorBlanco();
    Campos::PonFondo(cod_, c);
    Campos::PonFondo(lista_, c);
}

void ctlCodDesc::resizeEvent(QResizeEvent* e)
{
    // The constructor passes nullptr, so the base handler runs only for real resize events.
    if (e)
        QWidget::resizeEvent(e);
    // The code box takes a fixed width at the left and the list starts further right, filling the
    // remaining width, never below 0.
    const int h = height();
    cod_->setGeometry(0, 0, Campos::Twips(775), h);
    lista_->setGeometry(Campos::Twips(840), 0, qMax(0, width() - Campos::Twips(825)), h);
}

void ctlCodDesc::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Accessible names are set on every show, so they follow the selector's name as it stands
    // then.
    NombraCajas();
}

void ctlCodDesc::NombraCajas()
{
    Campos::NombraCaja(this, cod_, QStringLiteral(" (código)"));
    Campos::NombraCaja(this, lista_, QStringLiteral(" (descripción)"));
}
