/*
 * Builds and runs a dialog that edits one row of a ctlGrd, or a new row when the row number is 0.
 * Prepara must run before the dialog is shown: it stores the grid and row, then creaCampo appends
 * one entry per column to campos_, so entry i − 1 belongs to column i. The entry is a control
 * chosen by the column's format code, or null for formats with no control. Aceptar checks, in
 * order, that something was entered, that the key columns match no other row, that dates are
 * complete and that CIF fields pass, then writes valorCampo for each column into the grid.
 * Presenta shows the dialog through an installable hook or exec.
 */
#include "controls/frmEditFilGrd.h"
#include "ui_frmEditFilGrd.h"

#include "binding/GrdJerarq.h"

#include "binding/CED.h"
#include "controls/AmbConv.h"
#include "controls/Campos.h"
#include "controls/ctlCodDesc.h"
#include "controls/ctlGrd.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxFec.h"
#include "controls/ctlTextBoxNum.h"
#include "util/Formatos.h"
#include "util/Mensajes.h"

#include <QCheckBox>
#include <QLabel>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// A function-local static shared by every dialog. It stays empty until InstalaPresentacion sets
// it, and Presenta falls back to exec while it is empty.
frmEditFilGrd::Presentacion& presentacion()
{
    static frmEditFilGrd::Presentacion f;
    return f;
}

// Positions of the generated fields, in twips.
int TopEtiqueta(int i) { return (2 * i - 2) * 375 + 250; }
// Each column takes 750 twips. Column 1 has its label at 250 and its field at 625; column 2 has
// them at 1000 and 1375.
int TopCampo(int i) { return (2 * i - 1) * 375 + 250; }

// Zero-pads to two digits: 7 gives "07", 12 gives "12".
QString DosDigitos(int i) { return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')); }

} // namespace

frmEditFilGrd::frmEditFilGrd(QWidget* padre) : QDialog(padre), ui_(std::make_unique<Ui::frmEditFilGrd>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(ui_->cmdAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(ui_->cmdCancelar, &QPushButton::clicked, this, &frmEditFilGrd::Cancelar);
}

frmEditFilGrd::~frmEditFilGrd() = default;

frmEditFilGrd::Presentacion frmEditFilGrd::InstalaPresentacion(Presentacion f)
{
    // Returns the previous hook so the caller can reinstall it later.
    Presentacion anterior = std::move(presentacion());
    presentacion() = std::move(f);
    return anterior;
}

void frmEditFilGrd::Presenta(frmEditFilGrd& dlg)
{
    if (presentacion())
        presentacion()(dlg);
    else
        dlg.exec();
}

// Columns are 1-based. Out of range gives null, as do the null entries stored for SUM- and unknown
// formats.
QWidget* frmEditFilGrd::Campo(int iCol) const { return iCol >= 1 && iCol <= campos_.size() ? campos_.at(iCol - 1) : nullptr; }

void frmEditFilGrd::Prepara(ctlGrd* grdAsoc, int iNumFilSel)
{
    grd_ = grdAsoc;
    fila_ = iNumFilSel;
    AmbConv::TraduceVentana(this);
    if (QWidget* p = parentWidget()) {
        const QPoint c = p->mapToGlobal(p->rect().center());
        // Centres the dialog on its parent's centre, in global coordinates.
        move(c - rect().center());
    }
    const int n = grd_->NumCols();
    for (int i = 1; i <= n; ++i)
        creaCampo(i, grd_->FormatoCol(i), AmbConv::TxtAmb(grd_->TituloCol(i)).TxtSalida());
    // The container's height reaches the position of a field one past the last, so the last field
    // fits inside it. The width leaves 12 pixels inside the scroll area.
    ui_->contCampos->resize(ui_->scrCampos->width() - 12, Campos::Twips(TopCampo(n + 1)));
    // The year of a hierarchical grid: locked, the row's year or the call's for a new parent.
    if (grd_->EsJerarquico()) {
        const int ca = grd_->ColAnio();
        if (auto* c = Campo(ca)) {
            // An existing row keeps its year from the grid; a new row takes the current year from
            // CED.
            const QString anio = fila_ > 0 ? grd_->TextXY(fila_, ca) : QString::number(CED::Variables().Anio());
            if (auto* t = qobject_cast<ctlTextBoxAlfaNum*>(c))
                t->setText(anio);
            else if (auto* num = qobject_cast<ctlTextBoxNum*>(c))
                num->setText(anio);
            if (auto* cd = dynamic_cast<ControlDatos*>(c))
                cd->setLocked(true);
        }
    }
}

void frmEditFilGrd::creaCampo(int iCol, const QString& f, const QString& sTitulo)
{
    QWidget* cont = ui_->contCampos;
    const QList<int> oblig = ctlGrd::Columnas(grd_->ColsOblig());
    const bool obligatorio = oblig.contains(iCol);
    const QStringList maxLens = ctlGrd::Elementos(grd_->MaxLengths());
    // A column with no entry in MaxLengths, or with an entry that is not a number, gets 0.
    const int maxLen = iCol <= maxLens.size() ? maxLens.at(iCol - 1).trimmed().toInt() : 0;
    // A new row starts every field empty.
    const QString texto = fila_ > 0 ? grd_->TextoEdicion(fila_, iCol) : QString();
    const QString nombre = QStringLiteral("ctlEdit") + DosDigitos(iCol);

    QLabel* lbl = nullptr;
    // SUM- columns get no label and no control. Their null entry is still appended below, so
    // indexes stay aligned with columns.
    if (!f.startsWith(QStringLiteral("SUM-"))) {
        lbl = new QLabel(sTitulo, cont);
        lbl->setObjectName(QStringLiteral("lblEdit") + DosDigitos(iCol));
        lbl->move(Campos::Twips(250), Campos::Twips(TopEtiqueta(iCol)));
        lbl->adjustSize();
    }
    QWidget* campo = nullptr;
    const int top = Campos::Twips(TopCampo(iCol));
    const int izq = Campos::Twips(250);
    if (f == QStringLiteral("T") || f == QStringLiteral("TB") || f == QStringLiteral("CIF")) {
        auto* t = new ctlTextBoxAlfaNum(cont);
        t->setGeometry(izq, top, Campos::Twips(6000), 21);
        if (f == QStringLiteral("CIF"))
            t->setEsCIF(true);
        else
            t->setMaxLength(maxLen);
        t->setText(texto);
        if (f == QStringLiteral("TB"))
            t->setLocked(true);
        t->setObligatorio(obligatorio);
        campo = t;
    } else if (f == QStringLiteral("N") || f == QStringLiteral("D")) {
        auto* t = new ctlTextBoxNum(cont);
        t->setGeometry(izq, top, Campos::Twips(2000), 21);
        // "N" allows 9 characters and no decimals; "D" allows 14 characters and 2 decimals.
        t->setMaxLength(f == QStringLiteral("N") ? 9 : 14);
        t->setNumDec(f == QStringLiteral("N") ? 0 : 2);
        t->setText(texto);
        t->setObligatorio(obligatorio);
        campo = t;
    } else if (f == QStringLiteral("F")) {
        auto* t = new ctlTextBoxFec(cont);
        t->setGeometry(izq, top, Campos::Twips(2000), 21);
        t->setText(texto);
        t->setObligatorio(obligatorio);
        campo = t;
    } else if (f.startsWith(QStringLiteral("C-"))) {
        const QString tabla = f.mid(2);
        auto* s = new ctlCodDesc(cont);
        s->setGeometry(izq, top, Campos::Twips(6000), 21);
        // For format "C-X" the query is "SELECT CODX,DESCX FROM X".
        QString sql = QStringLiteral("SELECT COD") + tabla + QStringLiteral(",DESC") + tabla + QStringLiteral(" FROM ") + tabla;
        if (tabla.compare(QStringLiteral("COLECT"), Qt::CaseInsensitive) == 0) {
            sql += QStringLiteral(" WHERE codconv=?");
            // Fills the single "?" of the COLECT filter.
            s->Parametros() << Variante(CED::Variables().CodConv());
        }
        s->setSQL(sql);
        s->setObligatorio(obligatorio);
        s->Cargar();
        // The code is the cell's text up to its first blank; an empty cell shows no code.
        if (!texto.isEmpty())
            s->Act(texto.section(u' ', 0, 0));
        campo = s;
    } else if (f == QStringLiteral("X")) {
        auto* c = new QCheckBox(cont);
        // Raised 80 twips to line up with the text fields.
        c->setGeometry(izq, top - Campos::Twips(80), 20, 20);
        c->setChecked(texto == QStringLiteral("X"));
        campo = c;
    }
    if (campo) {
        campo->setObjectName(nombre);
        campo->setAccessibleName(sTitulo);
        if (lbl)
            lbl->setBuddy(campo);
    }
    // Appended even when null, so that Campo(i) stays valid for every column.
    campos_ << campo;
}

void frmEditFilGrd::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Null entries are skipped; only the first enabled control gets the focus.
    for (QWidget* c : campos_)
        if (c && c->isEnabled()) {
            c->setFocus(Qt::TabFocusReason);
            break;
        }
}

bool frmEditFilGrd::hayDatos() const
{
    for (QWidget* c : campos_) {
        if (auto* num = qobject_cast<ctlTextBoxNum*>(c)) {
            if (!num->Texto().trimmed().isEmpty())
                return true;
        } else if (auto* t = qobject_cast<ctlTextBoxAlfaNum*>(c)) {
            if (!t->Text().toString().trimmed().isEmpty())
                return true;
        } else if (auto* fe = qobject_cast<ctlTextBoxFec*>(c)) {
            // Text is "" only for the empty mask, so a partly typed date counts as data.
            if (!fe->Text().toString().isEmpty())
                return true;
        } else if (auto* s = qobject_cast<ctlCodDesc*>(c)) {
            if (!s->Vacio())
                return true;
        }
    }
    return false;
}

QString frmEditFilGrd::valorCampo(int iCol) const
{
    // The qobject_cast calls below rely on creaCampo having built the control that matches the
    // same format code.
    const QString f = grd_->FormatoCol(iCol);
    QWidget* c = Campo(iCol);
    if (f == QStringLiteral("T") || f == QStringLiteral("TB") || f == QStringLiteral("CIF"))
        return qobject_cast<ctlTextBoxAlfaNum*>(c)->Text().toString();
    if (f == QStringLiteral("N"))
        return Formatos::FormatoEntero(qobject_cast<ctlTextBoxNum*>(c)->ValNum());
    if (f == QStringLiteral("D"))
        return Formatos::FormatoImporte(qobject_cast<ctlTextBoxNum*>(c)->ValNum());
    if (f == QStringLiteral("F"))
        return qobject_cast<ctlTextBoxFec*>(c)->Text().toString();
    if (f.startsWith(QStringLiteral("C-"))) {
        // An empty selector leaves the cell empty (not " - ").
        auto* s = qobject_cast<ctlCodDesc*>(c);
        // A filled selector gives "code - description".
        return s->Cod().isEmpty() ? QString() : s->Cod() + QStringLiteral(" - ") + s->Desc();
    }
    if (f.startsWith(QStringLiteral("SUM-")))
        return fila_ > 0 ? grd_->TextXY(fila_, iCol) : QString();
    if (f == QStringLiteral("X"))
        return qobject_cast<QCheckBox*>(c)->isChecked() ? QStringLiteral("X") : QString();
    // An unrecognised format writes this marker text into the cell.
    return QStringLiteral("*** Error en formato ***");
}

bool frmEditFilGrd::claveDuplicada()
{
    const QList<int> clave = ctlGrd::Columnas(grd_->ColsClave());
    // A grid with no key columns never reports duplicates.
    if (clave.isEmpty())
        return false;
    QStringList valores;
    for (int c : clave)
        valores << valorCampo(c);
    // The edited row does not conflict with itself; in a hierarchical grid neither do the other
    // yearly rows of its parent.
    int desde = fila_, hasta = fila_;
    // In a hierarchical grid, the editing row 6 of a group spanning rows 4–8 skips all of rows 4
    // through 8. A new row (fila_ 0) skips none.
    if (fila_ > 0 && grd_->EsJerarquico()) {
        desde = grd_->PrimeraFilaGrupo(fila_);
        hasta = grd_->UltimaFilaGrupo(fila_);
    }
    for (int r = 1; r <= grd_->NumFilas(); ++r) {
        if (fila_ > 0 && r >= desde && r <= hasta)
            continue;
        bool iguales = true;
        for (int k = 0; k < clave.size() && iguales; ++k)
            iguales = grd_->TextoEdicion(r, clave.at(k)).compare(valores.at(k), Qt::CaseInsensitive) == 0;
        if (!iguales)
            continue;
        QString msj;
        if (clave.size() == 1) {
            msj = QStringLiteral("Ya existe una fila con el mismo valor en el campo ") + grd_->TituloCol(clave.first());
        } else {
            QStringList t;
            for (int c : clave)
                t << grd_->TituloCol(c);
            msj = QStringLiteral("Ya existe una fila con los mismos valores en los siguientes campos: ") + t.join(QStringLiteral(", "));
        }
        AmbConv::MsgBoxAmb(AmbConv::TxtAmb(msj), Mensajes::Exclamation);
        // Only the first matching row is reported; the dialog stays open.
        return true;
    }
    return false;
}

bool frmEditFilGrd::Aceptar()
{
    // Each check below returns false on its first failure, leaving the dialog open with nothing
    // written.
    if (!hayDatos()) {
        AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("Debe introducir algún dato")), Mensajes::Information);
        return false;
    }
    if (claveDuplicada())
        return false;
    for (QWidget* c : campos_) {
        // A date fails here when it is mandatory and incomplete, or optional and only partly
        // filled.
        if (auto* fe = qobject_cast<ctlTextBoxFec*>(c); fe && !fe->DatOK()) {
            AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("No se puede añadir la fila") + CRLF
                                               + QStringLiteral("porque hay fechas incompletas.")),
                               Mensajes::Exclamation);
            return false;
        }
    }
    for (QWidget* c : campos_) {
        if (auto* t = qobject_cast<ctlTextBoxAlfaNum*>(c); t && t->EsCIF() && !t->DatOK()) {
            AmbConv::MsgBoxAmb(AmbConv::TxtAmb(Campos::MensajeErrCampo(t->MsjErr(), true)), Mensajes::Exclamation);
            return false;
        }
    }

    // The grid is marked as changed before any cell is written.
    grd_->setCambiado(true);
    const bool nueva = fila_ == 0;
    if (nueva)
        grd_->AddFil();
    // A new row is appended at the end, so its number is NumFilas.
    const int destino = nueva ? grd_->NumFilas() : fila_;
    const int primera = grd_->EsJerarquico() ? grd_->PrimeraFilaGrupo(destino) : destino;
    const int np = grd_->EsJerarquico() ? grd_->NumColsPadre() : 0;
    bool haySumas = false;
    for (int i = 1; i <= grd_->NumCols(); ++i) {
        if (grd_->FormatoCol(i).startsWith(QStringLiteral("SUM-"))) {
            haySumas = true;
            continue;
        }
        // Parent columns go to the group's first row, the rest to the target row. With np = 2, a
        // target of row 7 and a first row of 5, columns 1–2 are written to row 5 and the others to
        // row 7.
        grd_->TextXY(i <= np ? primera : destino, i, valorCampo(i));
    }
    if (haySumas)
        grd_->RecalculaSumasFila(destino);
    if (nueva && grd_->EsJerarquico() && CED::Variables().EstPA() == 1) {
        // Yearly rows are added only for a new row of a hierarchical grid, and only when EstPA is
        // 1.
        GrdJerarq::AniadeFilasAnios(*grd_);
    }
    // Recalculates the computed fields of the grid's parent window before the dialog closes.
    Campos::ActCamposCalc(grd_->frmPadre());
    accept();
    return true;
}

void frmEditFilGrd::Cancelar() { reject(); }
