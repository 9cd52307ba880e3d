/*
 * A table grid whose columns come from comma-separated lists of widths, titles and formats. Its
 * rows are loaded from the database through the Grd helpers and can carry a check box, a mark and
 * a group-start flag, all kept as data of the row's first cell. Public row and column numbers are
 * 1-based and turned into the table's 0-based positions. Property setters show the columns at once
 * through aplicaColumnas; Ajusta checks and resets them before BD2Ctl fills rows. The row menu,
 * keys and double-click open frmEditFilGrd or delete rows, set the change state and recompute the
 * window's calculated fields.
 */
#include "controls/ctlGrd.h"

#include "binding/GrdJerarq.h"
#include "controls/AmbConv.h"
#include "controls/Campos.h"
#include "controls/frmEditFilGrd.h"
#include "data/AccesoBD.h"
#include "data/clsCursor.h"
#include "util/Errores.h"
#include "util/Formatos.h"
#include "util/Mensajes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QMouseEvent>
#include <QStyle>

namespace {

// Separates the lines of the mismatch message in Ajusta.
const QString CRLF = QStringLiteral("\r\n");

// Data roles of the first cell of each row: whether it begins a group, its selection mark.
constexpr int ROL_INICIO = Qt::UserRole + 1;
constexpr int ROL_MARCA = Qt::UserRole + 2;

bool AlineadoDerecha(const QString& sFormato, int iCol)
{
    // Columns 1 and below are always left-aligned. From column 2, formats "N", "D" and any
    // starting with "SUM" go right. Example: "SUM-1+2" in column 3 goes right, while "N" in column
    // 1 stays left.
    if (iCol <= 1)
        return false;
    return sFormato == QStringLiteral("N") || sFormato == QStringLiteral("D") || sFormato.startsWith(QStringLiteral("SUM"));
}

void aviso(const QString& s) { AmbConv::MsgBoxAmb(AmbConv::TxtAmb(s), Mensajes::Exclamation); }

} // namespace

ctlGrd::ctlGrd(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    setAlternatingRowColors(false);
    // Tab leaves the grid for the next control, as in every other control (rows are chosen
    // with the arrow keys).
    setTabKeyNavigation(false);
    aplicaFondo();
    // Any cell click emits Click, before the grid itself reacts to the row.
    connect(this, &QTableWidget::cellClicked, this, [this](int, int) { emit Click(); });
}

ctlGrd::~ctlGrd() = default;

// --- Configuration ------------------------------------------------------------------------

QStringList ctlGrd::Elementos(const QString& sLista)
{
    QStringList r;
    // Blank items are dropped but kept items are not trimmed. Example: "10, ,20" gives "10" and
    // "20". Positions after a blank item shift down one.
    for (const QString& s : sLista.split(u','))
        if (!s.trimmed().isEmpty())
            r << s;
    return r;
}

QList<int> ctlGrd::Columnas(const QString& sLista)
{
    QList<int> r;
    for (const QString& s : Elementos(sLista)) {
        bool ok = false;
        const int i = s.trimmed().toInt(&ok);
        if (ok)
            r << i;
    }
    return r;
}

QString ctlGrd::FormatoCol(int iCol) const
{
    const QStringList f = ListaFormatos();
    // Format positions are 1-based; a column beyond the list has format "".
    return iCol >= 1 && iCol <= f.size() ? f.at(iCol - 1).trimmed() : QString();
}

QString ctlGrd::TituloCol(int iCol) const
{
    const QStringList t = ListaTitulos();
    return iCol >= 1 && iCol <= t.size() ? t.at(iCol - 1) : QString();
}

void ctlGrd::setTitulos(const QString& s)
{
    titulos_ = s;
    // Translated titles are dropped, so the raw titles show until Traduce runs again.
    titulosMostrados_.clear();
    aplicaColumnas();
}

void ctlGrd::setAnchos(const QString& s)
{
    anchos_ = s;
    aplicaColumnas();
}

void ctlGrd::setFormatos(const QString& s)
{
    formatos_ = s;
    aplicaColumnas();
}

void ctlGrd::setTitFrmEditFil(const QString& s) { titFrmEditFil_ = s; }

void ctlGrd::setMostrarFrmEditFil(bool b)
{
    mostrarFrmEditFil_ = b;
    aplicaFondo();
}

void ctlGrd::setCodSQLSel(const QString& s)
{
    // Blank values are always accepted. Non-blank ones are checked against the hierarchy and check
    // configuration set so far, so setting those first makes the check effective.
    if (!s.trimmed().isEmpty() && EsJerarquico()) {
        aviso(QStringLiteral("¡No se puede asignar CodSQLSel a un grid jerárquico!"));
        return;
    }
    if (!s.trimmed().isEmpty() && EsChk()) {
        aviso(QStringLiteral("¡No se puede asignar CodSQLSel a un grid de tipo Check!"));
        return;
    }
    codSQLSel_ = s;
}

void ctlGrd::setCodSQLIns(const QString& s)
{
    if (!s.trimmed().isEmpty() && EsJerarquico()) {
        aviso(QStringLiteral("¡No se puede asignar CodSQLIns a un grid jerárquico!"));
        return;
    }
    if (!s.trimmed().isEmpty() && EsChk()) {
        aviso(QStringLiteral("¡No se puede asignar CodSQLIns a un grid de tipo Check!"));
        return;
    }
    codSQLIns_ = s;
}

void ctlGrd::setConfigChk(const QString& s)
{
    configChk_ = s;
    aplicaFondo();
}

void ctlGrd::setListaSeleccion(bool b)
{
    listaSeleccion_ = b;
    aplicaFondo();
}

void ctlGrd::aplicaFondo()
{
    QPalette p = palette();
    // White marks a grid the user can act on (row dialog, check boxes or selection list); any
    // other grid gets the 3D light colour.
    p.setColor(QPalette::Base,
               mostrarFrmEditFil_ || EsChk() || listaSeleccion_ ? Campos::ColorBlanco() : Campos::Color3DLuz());
    setPalette(p);
}

// Columns as configured, without touching rows: Designer and a window being built show
// them as soon as the properties are set. Ajusta does the full set-up with its checks.
void ctlGrd::aplicaColumnas()
{
    const QStringList anchos = Elementos(anchos_);
    // Titles translated by Traduce are reused when present, so a configuration change keeps the
    // translation.
    const QStringList titulos = titulosMostrados_.isEmpty() ? ListaTitulos() : titulosMostrados_;
    // Without widths, without titles or with different counts this does nothing and shows no
    // message; Ajusta reports those cases.
    if (anchos.isEmpty() || titulos.isEmpty() || anchos.size() != titulos.size())
        return;
    setColumnCount(int(anchos.size()));
    for (int c = 0; c < anchos.size(); ++c) {
        auto* h = new QTableWidgetItem;
        h->setTextAlignment(Qt::AlignVCenter | (AlineadoDerecha(FormatoCol(c + 1), c + 1) ? Qt::AlignRight : Qt::AlignLeft));
        setHorizontalHeaderItem(c, h);
        // Widths are in twips and converted through Campos::Twips; an item that is not a number
        // gives width 0.
        setColumnWidth(c, Campos::Twips(anchos.at(c).trimmed().toInt()));
        ponTitulo(c, titulos.at(c));
    }
}

void ctlGrd::ponTitulo(int c, const QString& sTitulo)
{
    QTableWidgetItem* h = horizontalHeaderItem(c);
    if (!h)
        return;
    QHeaderView* cab = horizontalHeader();
    const QFontMetrics fm(cab->font());
    // The room for text is the column width less the header margin on both sides. When that is 0
    // or less the title is not wrapped.
    const int sitio = columnWidth(c) - 2 * cab->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cab);
    QString texto = sTitulo;
    if (sitio > 0 && fm.horizontalAdvance(sTitulo) > sitio) {
        QStringList lineas;
        QString linea;
        for (const QString& palabra : sTitulo.split(u' ', Qt::SkipEmptyParts)) {
            const QString con = linea.isEmpty() ? palabra : linea + u' ' + palabra;
            // The first word always goes on the current line, so a word wider than the room still
            // gets a line of its own. Example: "Importe total anual" where only "Importe total"
            // fits becomes "Importe total" and "anual" on two lines.
            if (!linea.isEmpty() && fm.horizontalAdvance(con) > sitio) {
                lineas << linea;
                linea = palabra;
            } else {
                linea = con;
            }
        }
        if (!linea.isEmpty())
            lineas << linea;
        texto = lineas.join(u'\n');
    }
    h->setText(texto);
    // The tooltip shows the full title only when wrapping changed it.
    h->setToolTip(texto == sTitulo ? QString() : sTitulo);
}

bool ctlGrd::Ajusta()
{
    const QStringList anchos = Elementos(anchos_);
    const QStringList titulos = ListaTitulos();
    // Each failure shows a message and leaves the grid with no rows and no columns before
    // returning false.
    if (anchos.isEmpty()) {
        aviso(QStringLiteral("Error en carga de Grid: no se han indicado anchos de columnas"));
        setRowCount(0);
        setColumnCount(0);
        return false;
    }
    if (titulos.isEmpty()) {
        aviso(QStringLiteral("Error en carga de Grid: no se han indicado títulos de columnas"));
        setRowCount(0);
        setColumnCount(0);
        return false;
    }
    if (anchos.size() != titulos.size()) {
        aviso(QStringLiteral("Error en carga de Grid: no coinciden números de elementos de colecciones") + CRLF
              + QStringLiteral("Anchos: ") + QString::number(anchos.size()) + CRLF + QStringLiteral("Títulos: ")
              + QString::number(titulos.size()));
        setRowCount(0);
        setColumnCount(0);
        return false;
    }
    // Rows and columns are cleared before the columns are rebuilt, so no old cells survive a new
    // layout.
    setRowCount(0);
    setColumnCount(0);
    aplicaColumnas();
    return true;
}

void ctlGrd::Limpiar()
{
    // Rows are removed and header texts blanked, but the columns and their widths stay.
    setRowCount(0);
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem* h = horizontalHeaderItem(c))
            h->setText(QString());
}

void ctlGrd::Traduce()
{
    titulosMostrados_.clear();
    // Each raw title is translated with the replacements taken from the widget's Tag, and the
    // results are kept in titulosMostrados_.
    for (const QString& t : ListaTitulos())
        titulosMostrados_ << AmbConv::TxtAmb(t, AmbConv::Tag(this).isEmpty() ? QStringList() : clsTxtAmb::CambiosDeTag(AmbConv::Tag(this))).TxtSalida();
    for (int c = 0; c < columnCount() && c < titulosMostrados_.size(); ++c)
        ponTitulo(c, titulosMostrados_.at(c));
}

// --- Rows and cells -----------------------------------------------------------------------

QTableWidgetItem* ctlGrd::celda(int iFil, int iCol) const
{
    // An out-of-range position is reported through Errores::InformaError, and the item lookup
    // still follows.
    if (iFil < 1 || iFil > rowCount() || iCol < 1 || iCol > columnCount())
        Errores::InformaError({QStringLiteral("[ctlGrd.TextXY] ") + NomCualif(), QStringLiteral("Fila=") + QString::number(iFil),
                               QStringLiteral("Columna=") + QString::number(iCol)});
    return item(iFil - 1, iCol - 1);
}

QString ctlGrd::TextXY(int iFil, int iCol) const
{
    QTableWidgetItem* it = celda(iFil, iCol);
    return it ? it->text() : QString();
}

QString ctlGrd::TextXY(int iFil, int iCol, const QString& vNuevoVal)
{
    QTableWidgetItem* it = celda(iFil, iCol);
    // A row whose cells were never created gets all its cells made before the text is written.
    if (!it) {
        creaCeldas(iFil - 1);
        it = item(iFil - 1, iCol - 1);
    }
    it->setText(vNuevoVal);
    // The signal carries the 1-based position, and it is emitted even when the text did not
    // change.
    emit PostModifCelda(iFil, iCol);
    return vNuevoVal;
}

QString ctlGrd::Text(int iNumCol) const
{
    const int f = FilSel();
    // With no selected row or an out-of-range column the result is "".
    if (f == 0 || iNumCol < 1 || iNumCol > columnCount())
        return {};
    return TextXY(f, iNumCol);
}

int ctlGrd::FilSel() const
{
    // The grid allows single selection, so this is the one selected row, 1-based, or 0 when none
    // is selected.
    const QModelIndexList sel = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (!sel.isEmpty())
        return sel.first().row() + 1;
    return 0;
}

void ctlGrd::setFilSel(int iFil)
{
    if (iFil < 1 || iFil > rowCount()) {
        clearSelection();
        return;
    }
    // The whole row is selected and the current cell moves to its first column.
    setCurrentCell(iFil - 1, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

std::vector<Qt::Alignment> ctlGrd::alineaciones() const
{
    const int cols = columnCount();
    // Alignments are worked out once per load or row, not once per cell.
    std::vector<Qt::Alignment> al(size_t(std::max(cols, 0)));
    for (int c = 0; c < cols; ++c)
        al[size_t(c)] = Qt::AlignVCenter | (AlineadoDerecha(FormatoCol(c + 1), c + 1) ? Qt::AlignRight : Qt::AlignLeft);
    return al;
}

// A cell made whole before it enters the table, so that the table is told of it once.
QTableWidgetItem* ctlGrd::nuevaCelda(int iCol0, Qt::Alignment al, const QString& sTexto) const
{
    auto* it = new QTableWidgetItem(sTexto);
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // In a check grid the first cell starts unchecked. It is user-checkable only while marks are
    // not locked, which setLocked applies to cells created later.
    if (iCol0 == 0 && EsChk()) {
        if (!marcasBloqueadas_)
            fl |= Qt::ItemIsUserCheckable;
        it->setCheckState(Qt::Unchecked);
    }
    it->setFlags(fl);
    it->setTextAlignment(al);
    if (iCol0 == 0) {
        // A mark of -1 means the row has none, so double-click does not toggle it. Every new row
        // starts its own group.
        it->setData(ROL_MARCA, -1);
        it->setData(ROL_INICIO, true);
    }
    return it;
}

void ctlGrd::creaCeldas(int iFila0)
{
    const int cols = columnCount();
    const std::vector<Qt::Alignment> al = alineaciones();
    // Only missing cells are made; cells already there keep their text.
    for (int c = 0; c < cols; ++c)
        if (!item(iFila0, c))
            setItem(iFila0, c, nuevaCelda(c, al[size_t(c)], QString()));
}

bool ctlGrd::InicioGrupo(int iFil) const
{
    QTableWidgetItem* it = iFil >= 1 && iFil <= rowCount() ? item(iFil - 1, 0) : nullptr;
    // Row 1, a row outside the table and a row without a first cell all count as a group start.
    return !it || iFil == 1 || it->data(ROL_INICIO).toBool();
}

void ctlGrd::MarcaInicioGrupo(int iFil, bool bInicio)
{
    if (QTableWidgetItem* it = iFil >= 1 && iFil <= rowCount() ? item(iFil - 1, 0) : nullptr)
        it->setData(ROL_INICIO, bInicio);
}

void ctlGrd::AddFil()
{
    const int f = rowCount();
    // Being made by nuevaCelda, the new row starts its own group.
    insertRow(f);
    creaCeldas(f);
}

int ctlGrd::AddFilAlGrupo()
{
    AddFil();
    // Clearing the start flag joins the new row to the group of the row above; the 1-based row is
    // returned.
    MarcaInicioGrupo(rowCount(), false);
    return rowCount();
}

int ctlGrd::AddDat(const QStringList& avDatos)
{
    AddFil();
    const int f = rowCount();
    // Values beyond the column count are dropped; missing ones leave blank cells.
    for (int c = 0; c < avDatos.size() && c < columnCount(); ++c)
        item(f - 1, c)->setText(avDatos.at(c));
    return f;
}

QStringList ctlGrd::DatosCol(int iCol) const
{
    QStringList r;
    for (int f = 1; f <= rowCount(); ++f)
        r << TextXY(f, iCol);
    return r;
}

QStringList ctlGrd::FilasSel() const
{
    QStringList r;
    if (!selectionModel() || columnCount() == 0)
        return r;
    QList<int> filas;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        filas << i.row() + 1;
    // Selected rows are sorted so the first-column texts come back in row order.
    std::sort(filas.begin(), filas.end());
    for (int f : filas)
        r << TextXY(f, 1);
    return r;
}

bool ctlGrd::FilaChk(int iFil) const
{
    QTableWidgetItem* it = iFil >= 1 && iFil <= rowCount() ? item(iFil - 1, 0) : nullptr;
    return it && it->checkState() == Qt::Checked;
}

void ctlGrd::setFilaChk(int iFil, bool b)
{
    QTableWidgetItem* it = iFil >= 1 && iFil <= rowCount() ? item(iFil - 1, 0) : nullptr;
    if (it && EsChk())
        it->setCheckState(b ? Qt::Checked : Qt::Unchecked);
}

void ctlGrd::setLocked(bool b)
{
    // Locking a grid without check boxes turns off the row dialog, which also greys its
    // background.
    if (!EsChk()) {
        setMostrarFrmEditFil(!b);
        return;
    }
    // Existing first cells gain or lose the checkable flag; marcasBloqueadas_ covers cells made
    // later.
    marcasBloqueadas_ = b;
    for (int f = 0; f < rowCount(); ++f) {
        if (QTableWidgetItem* it = item(f, 0))
            it->setFlags(b ? it->flags() & ~Qt::ItemIsUserCheckable : it->flags() | Qt::ItemIsUserCheckable);
    }
}

QList<int> ctlGrd::FilasChk() const
{
    QList<int> r;
    for (int f = 1; f <= rowCount(); ++f)
        if (FilaChk(f))
            r << f;
    return r;
}

void ctlGrd::ChkTodos()
{
    for (int f = 1; f <= rowCount(); ++f)
        setFilaChk(f, true);
}

void ctlGrd::DesChk()
{
    for (int f = 1; f <= rowCount(); ++f)
        setFilaChk(f, false);
}

int ctlGrd::MarcaFil(int iFil) const
{
    QTableWidgetItem* it = iFil >= 1 && iFil <= rowCount() ? item(iFil - 1, 0) : nullptr;
    // -1 means no row or no mark.
    return it ? it->data(ROL_MARCA).toInt() : -1;
}

void ctlGrd::setMarcaFil(int iFil, int iMarca)
{
    QTableWidgetItem* it = iFil >= 1 && iFil <= rowCount() ? item(iFil - 1, 0) : nullptr;
    if (!it)
        return;
    it->setData(ROL_MARCA, iMarca);
    // The mark shows as a tick before the first cell's text.
    it->setData(Qt::DecorationRole, iMarca == 1 ? style()->standardIcon(QStyle::SP_DialogApplyButton) : QVariant());
}

int ctlGrd::NumFilSel() const
{
    int n = 0;
    for (int f = 1; f <= rowCount(); ++f)
        if (MarcaFil(f) == 1)
            ++n;
    return n;
}

void ctlGrd::SetFocus() { setFocus(Qt::OtherFocusReason); }

// --- Hierarchical groups --------------------------------------------------------------------

int ctlGrd::NumColsPadre() const
{
    if (!EsJerarquico())
        return 0;
    // Read from the configuration once per configuration text.
    if (configLeida_ != configJerarq_) {
        numColsPadre_ = Grd::NumColsPadre(*this);
        configLeida_ = configJerarq_;
    }
    return numColsPadre_;
}

int ctlGrd::PrimeraFilaGrupo(int iFil) const
{
    // A grid that is not hierarchical, or a row out of range, is treated as a group of that one
    // row.
    if (!EsJerarquico() || iFil < 1 || iFil > rowCount())
        return iFil;
    return GrdJerarq::PrimeraFilaGrupo(*this, iFil);
}

int ctlGrd::UltimaFilaGrupo(int iFil) const
{
    if (!EsJerarquico() || iFil < 1 || iFil > rowCount())
        return iFil;
    const int p = PrimeraFilaGrupo(iFil);
    // Example: a group starting at row 4 with 3 rows ends at 4 + 3 - 1 = 6.
    return p + GrdJerarq::NumFilasGrupo(*this, p) - 1;
}

QString ctlGrd::TextoEdicion(int iFil, int iCol) const { return Grd::DatoCtlDin(*this, iFil, iCol); }

QString ctlGrd::SumaFila(int iFil, const QString& sFormato) const
{
    // Grd::SumaCeldas reads the row's cells through the callback; a column outside the table reads
    // as "".
    return Grd::SumaCeldas(sFormato, [&](int k) { return k >= 1 && k <= columnCount() ? TextXY(iFil, k) : QString(); });
}

void ctlGrd::RecalculaSumasFila(int iFil)
{
    for (int c = 1; c <= NumCols() && c <= columnCount(); ++c) {
        const QString f = FormatoCol(c);
        // Only "SUM-" formats are rewritten. The write goes through the TextXY setter, so
        // PostModifCelda is emitted for each sum column.
        if (f.startsWith(QStringLiteral("SUM-")))
            TextXY(iFil, c, SumaFila(iFil, f));
    }
}

double ctlGrd::SumaColumna(int iCol) const
{
    double t = 0;
    // Each cell's text is read as a number by Campos::LeeValor and added.
    for (int f = 1; f <= rowCount(); ++f)
        t += Campos::LeeValor(TextXY(f, iCol));
    return t;
}

// --- Loading and saving ---------------------------------------------------------------------

void ctlGrd::BD2Ctl(clsCursor*) { BD2Ctl(); }

int ctlGrd::BD2Ctl()
{
    const QString sql = Grd::SQLGrd(*this).sql;
    // No statement means nothing to load, and the grid is left as it was. Every path returns 0.
    if (sql.trimmed().isEmpty())
        return 0;
    if (ListaCamposBD().isEmpty()) {
        aviso(QStringLiteral("No se han indicado los campos a mostrar en el GRID."));
        return 0;
    }
    // Rows are cleared before Ajusta so a failing layout check leaves an empty grid.
    setRowCount(0);
    if (!Ajusta())
        return 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Grd::FilasGrd filas;
    try {
        filas = Grd::LeeFilas(*this, parametros_);
    } catch (...) {
        // The wait cursor is restored before the read error is rethrown.
        QApplication::restoreOverrideCursor();
        throw;
    }
    sql_ = filas.sql;
    const bool jerarq = EsJerarquico();
    const bool chk = EsChk();
    // Painting is off while cells are placed, and each cell is built whole by nuevaCelda before
    // setItem.
    setUpdatesEnabled(false);
    const int n = int(filas.celdas.size());
    setRowCount(n);
    const int cols = columnCount();
    const std::vector<Qt::Alignment> al = alineaciones();
    for (int f = 0; f < n; ++f) {
        const QStringList& celdas = filas.celdas.at(f);
        for (int c = 0; c < cols; ++c) {
            QTableWidgetItem* it = nuevaCelda(c, al[size_t(c)], c < celdas.size() ? celdas.at(c) : QString());
            if (c == 0) {
                // Rows past the end of the group-start or checked lists keep the defaults from
                // nuevaCelda: start of group and unchecked.
                if (jerarq && f < filas.inicioGrupo.size())
                    it->setData(ROL_INICIO, filas.inicioGrupo.at(f));
                if (chk && f < filas.marcadas.size())
                    it->setCheckState(filas.marcadas.at(f) ? Qt::Checked : Qt::Unchecked);
            }
            setItem(f, c, it);
        }
    }
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    if (chk)
        chkOrig_ = EstadoChk();
    return 0;
}

// Nothing is written unless guardaEnBD_ is set; the result is then 0.
int ctlGrd::Ctl2BD() { return guardaEnBD_ ? Grd::Ctl2BD(*this) : 0; }

// --- Change state ---------------------------------------------------------------------------

QString ctlGrd::EstadoChk() const
{
    QString s;
    for (int f = 1; f <= rowCount(); ++f)
        s += FilaChk(f) ? u'1' : u'0';
    return s;
}

bool ctlGrd::Cambiado() const { return EsChk() ? EstadoChk() != chkOrig_ : cambiado_; }

void ctlGrd::ActContOrig()
{
    if (EsChk())
        chkOrig_ = EstadoChk();
    else
        cambiado_ = false;
}

QWidget* ctlGrd::frmPadre() const { return Campos::VentanaDe(this); }

QString ctlGrd::NomCualif() const { return Campos::NomCualif(this); }

void ctlGrd::recalculaVentana() { Campos::ActCamposCalc(frmPadre()); }

// --- Row menu, mouse and keys ----------------------------------------------------------------

bool ctlGrd::OpcionHabilitada(OpcionMenu eOpc) const
{
    if (!mostrarFrmEditFil_)
        return false;
    // Characters of OpcMenu: Abrir, Nuevo, Eliminar.
    const int pos = eOpc == OPC_ABRIR ? 0 : eOpc == OPC_NUEVO ? 1 : 2;
    const bool marcada = pos < opcMenu_.size() && opcMenu_.at(pos) == u'1';
    // On an empty grid only Nuevo can be enabled.
    if (rowCount() == 0 && eOpc != OPC_NUEVO)
        return false;
    return marcada;
}

QMenu* ctlGrd::CreaMenuFila()
{
    // The menu is parented to the grid, and MuestraMenuFila deletes it after use.
    auto* m = new QMenu(this);
    m->setObjectName(QStringLiteral("mnuFilaGrd"));
    QAction* a = m->addAction(AmbConv::TxtAmb(QStringLiteral("&Abrir")).TxtSalida(), this, &ctlGrd::MenuAbrir);
    a->setEnabled(OpcionHabilitada(OPC_ABRIR));
    a = m->addAction(AmbConv::TxtAmb(QStringLiteral("&Nuevo")).TxtSalida(), this, &ctlGrd::MenuNuevo);
    a->setEnabled(OpcionHabilitada(OPC_NUEVO));
    a = m->addAction(AmbConv::TxtAmb(QStringLiteral("&Eliminar")).TxtSalida(), this, &ctlGrd::MenuEliminar);
    a->setEnabled(OpcionHabilitada(OPC_ELIMINAR));
    m->setEnabled(mostrarFrmEditFil_);
    // A screen reader announces the menu by its name and the grid's.
    const QString lista = accessibleName().trimmed();
    m->setAccessibleName(QStringLiteral("Menú de la fila") + (lista.isEmpty() ? QString() : QStringLiteral(" (") + lista + QLatin1Char(')')));
    return m;
}

void ctlGrd::MuestraMenuFila(const QPoint& posGlobal)
{
    QMenu* m = CreaMenuFila();
    // The first option that can be chosen is highlighted as the menu opens: the keyboard
    // starts there and the focus (what a screen reader follows) is on a menu item at once.
    QAction* primera = nullptr;
    for (QAction* a : m->actions()) {
        // When the whole menu is disabled no option is highlighted.
        if (a->isEnabled() && m->isEnabled()) {
            primera = a;
            break;
        }
    }
    if (primera)
        QTimer::singleShot(0, m, [m, primera] { m->setActiveAction(primera); });
    m->exec(posGlobal);
    // exec returns only after any chosen action has run, so the menu can be deleted here.
    delete m;
}

QPoint ctlGrd::posMenuTeclado() const
{
    // Under the selected row, or at the top of the list when no row is selected.
    const int f = FilSel();
    QRect r = f > 0 ? visualRect(model()->index(f - 1, 0)) : QRect();
    // A selected row scrolled out of view also falls back to the top-left of the viewport.
    if (!r.isValid() || !viewport()->rect().intersects(r))
        return viewport()->mapToGlobal(QPoint(0, 0));
    return viewport()->mapToGlobal(r.bottomLeft());
}

void ctlGrd::contextMenuEvent(QContextMenuEvent* e)
{
    // From the keyboard (the menu key) the menu is for the selected row; from the pointer, for
    // the row under it.
    if (e->reason() == QContextMenuEvent::Keyboard) {
        MuestraMenuFila(posMenuTeclado());
        return;
    }
    const int f = rowAt(e->pos().y());
    // A click below the last row gives -1: the selection stays as it was and the menu still opens.
    if (f >= 0)
        setFilSel(f + 1);
    MuestraMenuFila(e->globalPos());
}

void ctlGrd::mousePressEvent(QMouseEvent* e)
{
    // The base handler runs first. The row is then selected on the right-button press, before
    // contextMenuEvent shows the menu.
    QTableWidget::mousePressEvent(e);
    // A right-click selects the row under the pointer before the menu appears.
    if (e->button() == Qt::RightButton) {
        const int f = rowAt(e->pos().y());
        if (f >= 0)
            setFilSel(f + 1);
    }
}

void ctlGrd::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableWidget::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        alDobleClick();
}

void ctlGrd::alDobleClick()
{
    // On an empty grid nothing happens and DblClick is not emitted.
    if (rowCount() == 0)
        return;
    const int f = FilSel();
    // Only rows with a mark of 0 or 1 toggle between them; rows at -1 keep no mark.
    if (f > 0 && MarcaFil(f) >= 0)
        setMarcaFil(f, MarcaFil(f) == 1 ? 0 : 1);
    emit DblClick();
    if (mostrarFrmEditFil_)
        MenuAbrir();
}

void ctlGrd::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter and Return act as a double-click.
        alDobleClick();
        return;
    case Qt::Key_Delete:
        // The Delete key is the row menu's Eliminar and follows its enabled state.
        if (OpcionHabilitada(OPC_ELIMINAR))
            MenuEliminar();
        return;
    case Qt::Key_Menu:
        // The menu key and Shift+F10 open the row menu, as the right button does.
        MuestraMenuFila(posMenuTeclado());
        return;
    case Qt::Key_F10:
        if (e->modifiers() == Qt::ShiftModifier) {
            MuestraMenuFila(posMenuTeclado());
            return;
        }
        // F10 without Shift, or with other modifiers, goes to the table's own handling.
        QTableWidget::keyPressEvent(e);
        return;
    default:
        QTableWidget::keyPressEvent(e);
    }
}

void ctlGrd::MenuAbrir()
{
    // The signal goes out first. For the grid named frmAnx35.grdLocaliz only the signal is given
    // and no dialog opens.
    emit MenuEmerg(OPC_ABRIR);
    if (NomCualif() == QStringLiteral("frmAnx35.grdLocaliz"))
        return;
    const int f = FilSel();
    if (mostrarFrmEditFil_ && f > 0)
        abreDialogo(f, OPC_ABRIR);
}

void ctlGrd::MenuNuevo()
{
    emit MenuEmerg(OPC_NUEVO);
    if (NomCualif() == QStringLiteral("frmAnx35.grdLocaliz"))
        return;
    if (mostrarFrmEditFil_)
        abreDialogo(0, OPC_NUEVO);
}

void ctlGrd::abreDialogo(int iFil, OpcionMenu)
{
    // The dialog lives on the stack and Presenta shows it; row 0 is passed for a new row.
    frmEditFilGrd dlg(this);
    dlg.setWindowTitle(titFrmEditFil_.trimmed().isEmpty() ? QStringLiteral("¡Este frm no tiene título!") : titFrmEditFil_);
    dlg.Prepara(this, iFil);
    frmEditFilGrd::Presenta(dlg);
}

void ctlGrd::MenuEliminar()
{
    emit MenuEmerg(OPC_ELIMINAR);
    const int f = FilSel();
    if (f == 0)
        return;
    // Nothing is removed unless the user answers Yes.
    if (AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("¿Desea eliminar esta fila?")), Mensajes::YesNo + Mensajes::Question)
        != Mensajes::Yes)
        return;
    // In a hierarchical grid the whole group of the selected row goes.
    if (EsJerarquico())
        eliminaGrupo(f);
    else
        removeRow(f - 1);
    cambiado_ = true;
    // Calculated fields of the window are recomputed after the change, then PostElimFila is
    // emitted.
    recalculaVentana();
    emit PostElimFila();
}

void ctlGrd::eliminaGrupo(int iFil)
{
    const int primera = PrimeraFilaGrupo(iFil);
    // Rows are removed from last to first, so the lower row numbers of the group do not shift
    // while removing.
    for (int f = UltimaFilaGrupo(iFil); f >= primera; --f)
        removeRow(f - 1);
}

// A single row out of a group: when it holds the parent's cells and the group goes on, the
// next row takes them, so the parent is not lost.
void ctlGrd::quitaFila(int iFil)
{
    // Example: a group of rows 4 to 6 with 2 parent columns. Removing row 4 copies its columns 1
    // and 2 into row 5 (table row index 4), marks row 5 as the group start, then removes row 4.
    if (EsJerarquico() && EsPrimeraFilaGrupo(iFil) && UltimaFilaGrupo(iFil) > iFil) {
        const int np = NumColsPadre();
        for (int c = 1; c <= np && c <= columnCount(); ++c)
            item(iFil, c - 1)->setText(item(iFil - 1, c - 1)->text());
        MarcaInicioGrupo(iFil + 1, true);
    }
    removeRow(iFil - 1);
}

bool ctlGrd::EliminarFilSel(int ePedirConfirm) { return EliminarFil(FilSel(), ePedirConfirm); }

bool ctlGrd::EliminarFil(int iFil, int ePedirConfirm)
{
    // A selected row is needed even when iFil names another row.
    if (FilSel() == 0 || iFil < 1 || iFil > rowCount())
        return false;
    // An ePedirConfirm of 0 asks the user; any other value deletes without asking.
    if (ePedirConfirm == 0
        && AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("¿Desea eliminar esta fila?")), Mensajes::YesNo + Mensajes::Question)
               != Mensajes::Yes)
        return false;
    // Unlike MenuEliminar, only this row goes, with the group parent kept by quitaFila.
    // PostElimFila is not emitted, and focus returns to the grid.
    quitaFila(iFil);
    cambiado_ = true;
    recalculaVentana();
    SetFocus();
    return true;
}
