#pragma once
// The editable grid of the annex windows and selection dialogs: a read-only table whose
// columns, titles, widths, display formats, database columns, key and mandatory columns and
// row menu come from design-time properties. Rows are not edited in place: the row menu, a
// double-click or Enter open the generated row dialog frmEditFilGrd, which checks the row and
// writes it back. Check grids (ConfigChk) show a check box per row, ticked by the user in the
// list itself.
//
// Rows and columns count from 1 in every member below (as TextXY numbers them).
//
// Kinds: flat (rows from CodSQLSel or SQL, stored through CodSQLIns), hierarchical
// (ConfigJerarq: a parent with one row per execution year; the first NumColsPadre columns
// belong to the parent, the next one is the year) and check (ConfigChk).
//
// Row groups of a hierarchical grid. The rows of one parent are consecutive and form its
// group, whose first row holds the parent's cells (the other rows show them blank when the
// programme runs over several budget years). Each row records whether it begins a group, as
// the binding found it at load (Grd::LeeFilas: by the parent's cells and the year sequence);
// AddFil begins a new group, AddFilAlGrupo adds a yearly row to the last one. Deleting through
// the menu removes a whole group; removing a single row hands the parent's cells on.
//
// The grid's data side (which SELECT fills it, how a stored value is shown, whether a check
// row is ticked, the three saves, the yearly rows of a new parent) is the binding's Grd
// modules, which read and write the grid through Grd::Rejilla.
//
// Modal row dialogs go through frmEditFilGrd's presentation seam; questions and messages go
// through MsgBoxAmb.

#include "binding/Grd.h"
#include "binding/ControlDatos.h"
#include "controls/Traducible.h"
#include "util/Variante.h"

#include <vector>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableWidget>

class QMenu;

class ctlGrd : public QTableWidget, public RejillaDatos, public Grd::Rejilla, public Traducible {
    Q_OBJECT
    Q_PROPERTY(QString CamposBD READ CamposBD WRITE setCamposBD)
    Q_PROPERTY(QString Titulos READ Titulos WRITE setTitulos)
    Q_PROPERTY(QString Anchos READ Anchos WRITE setAnchos)
    Q_PROPERTY(QString Formatos READ Formatos WRITE setFormatos)
    Q_PROPERTY(QString MaxLengths READ MaxLengths WRITE setMaxLengths)
    Q_PROPERTY(QString ColsClave READ ColsClave WRITE setColsClave)
    Q_PROPERTY(QString ColsOblig READ ColsOblig WRITE setColsOblig)
    Q_PROPERTY(QString OpcMenu READ OpcMenu WRITE setOpcMenu)
    Q_PROPERTY(QString TitFrmEditFil READ TitFrmEditFil WRITE setTitFrmEditFil)
    Q_PROPERTY(bool MostrarFrmEditFil READ MostrarFrmEditFil WRITE setMostrarFrmEditFil)
    Q_PROPERTY(QString CodSQLSel READ CodSQLSel WRITE setCodSQLSel)
    Q_PROPERTY(QString CodSQLIns READ CodSQLIns WRITE setCodSQLIns)
    Q_PROPERTY(QString SQL READ SQL WRITE setSQL)
    Q_PROPERTY(QString ConfigJerarq READ ConfigJerarq WRITE setConfigJerarq)
    Q_PROPERTY(QString ConfigChk READ ConfigChk WRITE setConfigChk)
    Q_PROPERTY(int NumFilas READ NumFilas STORED false DESIGNABLE false)
    Q_PROPERTY(int NumCols READ NumCols STORED false DESIGNABLE false)
    Q_PROPERTY(int FilSel READ FilSel STORED false DESIGNABLE false)
    Q_PROPERTY(int NumFilSel READ NumFilSel STORED false DESIGNABLE false)
    Q_PROPERTY(bool Cambiado READ Cambiado WRITE setCambiado STORED false DESIGNABLE false)
    Q_PROPERTY(bool EsJerarquico READ EsJerarquico STORED false DESIGNABLE false)
    Q_PROPERTY(bool EsChk READ EsChk STORED false DESIGNABLE false)
    Q_PROPERTY(QString NomCualif READ NomCualif STORED false DESIGNABLE false)

public:
    explicit ctlGrd(QWidget* parent = nullptr);
    ~ctlGrd() override;

    // --- Configuration ----------------------------------------------------------------------
    QString CamposBD() const override { return camposBD_; }
    void setCamposBD(const QString& s) { camposBD_ = s; }
    QString Titulos() const override { return titulos_; }
    void setTitulos(const QString& s);
    QString Anchos() const override { return anchos_; }
    void setAnchos(const QString& s);
    QString Formatos() const override { return formatos_; }
    void setFormatos(const QString& s);
    QString MaxLengths() const { return maxLengths_; }
    void setMaxLengths(const QString& s) { maxLengths_ = s; }
    QString ColsClave() const { return colsClave_; }
    void setColsClave(const QString& s) { colsClave_ = s; }
    QString ColsOblig() const { return colsOblig_; }
    void setColsOblig(const QString& s) { colsOblig_ = s; }
    // Three characters "1"/"0": Abrir, Nuevo, Eliminar of the row menu.
    QString OpcMenu() const { return opcMenu_; }
    void setOpcMenu(const QString& s) { opcMenu_ = s; }
    QString TitFrmEditFil() const { return titFrmEditFil_; }
    void setTitFrmEditFil(const QString& s);
    bool MostrarFrmEditFil() const { return mostrarFrmEditFil_; }
    // Also the background: white when true or for a check grid, 3D light otherwise.
    void setMostrarFrmEditFil(bool b) override;
    // A list to choose from (the selection dialogs): read-only, yet white as a list that
    // answers to the pointer, not drawn as a disabled one.
    bool ListaSeleccion() const { return listaSeleccion_; }
    void setListaSeleccion(bool b);
    QString CodSQLSel() const override { return codSQLSel_; }
    // Refused (with a message, the old value kept) on a hierarchical or check grid.
    void setCodSQLSel(const QString& s);
    QString CodSQLIns() const override { return codSQLIns_; }
    void setCodSQLIns(const QString& s);
    QString SQL() const override { return sql_; }
    void setSQL(const QString& s) { sql_ = s; }
    QString ConfigJerarq() const override { return configJerarq_; }
    void setConfigJerarq(const QString& s) { configJerarq_ = s; }
    QString ConfigChk() const override { return configChk_; }
    void setConfigChk(const QString& s);
    // Positional parameters of the cursor that loads the grid (run time).
    ListaVariantes& Parametros() { return parametros_; }

    // The items of a comma-separated list: blank items (after trimming) skipped, the others
    // kept untrimmed.
    static QStringList Elementos(const QString& sLista);
    // The column numbers of a list such as ColsClave ("1,3"); items that are no number skipped.
    static QList<int> Columnas(const QString& sLista);
    QStringList ListaCamposBD() const { return Elementos(camposBD_); }
    QStringList ListaTitulos() const { return Elementos(titulos_); }
    QStringList ListaFormatos() const { return Elementos(formatos_); }
    // Format code of column iCol ("" outside the columns).
    QString FormatoCol(int iCol) const;
    // Title of column iCol as configured (before translation).
    QString TituloCol(int iCol) const;

    // --- Rows and cells ---------------------------------------------------------------------
    int NumFilas() const override { return rowCount(); }
    int NumCols() const { return static_cast<int>(ListaFormatos().size()); }
    // Displayed text of a cell; a cell outside the grid is reported (fatal).
    QString TextXY(int iFil, int iCol) const override;
    // Sets the text of a cell and raises PostModifCelda(iFil, iCol).
    QString TextXY(int iFil, int iCol, const QString& vNuevoVal);
    void PonTextXY(int iFil, int iCol, const QString& sTexto) override { TextXY(iFil, iCol, sTexto); }
    // Text of column iNumCol of the selected row ("" when no row is selected).
    QString Text(int iNumCol = 1) const;
    // The selected row, 0 when none.
    int FilSel() const;
    // Selects row iFil (0: none).
    void setFilSel(int iFil);
    // Appends an empty row (a new group in a hierarchical grid).
    void AddFil() override;
    // Appends an empty row to the last row's group (the yearly rows of a parent).
    int AddFilAlGrupo();
    // Appends a row filled in order from avDatos (a new group in a hierarchical grid).
    int AddDat(const QStringList& avDatos);
    // Texts of column iCol, top to bottom.
    QStringList DatosCol(int iCol) const;
    // First-column texts of the selected rows.
    QStringList FilasSel() const;
    // Numbers of the ticked rows of a check grid, in order.
    QList<int> FilasChk() const override;
    void ChkTodos();
    void DesChk();
    // Whether row iFil is ticked / ticks it.
    bool FilaChk(int iFil) const;
    void setFilaChk(int iFil, bool b);
    // Selection marks: -1 the row has none, 0 or 1. A double-click toggles the mark of the
    // selected row when it has one; NumFilSel counts the rows marked 1.
    int MarcaFil(int iFil) const;
    void setMarcaFil(int iFil, int iMarca);
    int NumFilSel() const;
    void SetFocus();

    // --- Hierarchical groups ----------------------------------------------------------------
    // The number n of parent columns ("numColsTblPadre"), 0 for other grids; the year column.
    int NumColsPadre() const;
    int ColAnio() const { return NumColsPadre() + 1; }
    int PrimeraFilaGrupo(int iFil) const;
    int UltimaFilaGrupo(int iFil) const;
    bool EsPrimeraFilaGrupo(int iFil) const { return PrimeraFilaGrupo(iFil) == iFil; }
    // Whether row iFil begins a group, as loaded or marked.
    bool InicioGrupo(int iFil) const override;
    void MarcaInicioGrupo(int iFil, bool bInicio) override;
    // The text the row dialog shows for a cell: a parent column of a hierarchical grid is
    // read from the first row of the row's group.
    QString TextoEdicion(int iFil, int iCol) const;

    // The sum shown by a "SUM-x+y+z" column of row iFil: its components read as numbers,
    // "###,###,##0.00" when any of them holds a comma, else "###,###,##0".
    QString SumaFila(int iFil, const QString& sFormato) const;
    // Recomputes every SUM column of row iFil (through TextXY).
    void RecalculaSumasFila(int iFil);

    // --- Loading and saving -----------------------------------------------------------------
    // Replaces the rows with those of the grid's SELECT: 0 loaded (or nothing to load), 1 the
    // SELECT cannot be opened.
    int BD2Ctl();
    // The form engine's load: the grid opens its own statement (the cursor is not used).
    void BD2Ctl(clsCursor* cursor) override;
    // Stores the grid through the save of its kind: 0 stored, 1 failed. A grid whose rows are
    // produced elsewhere (GuardaEnBD false) stores nothing and answers 0.
    int Ctl2BD() override;
    bool GuardaEnBD() const { return guardaEnBD_; }
    void setGuardaEnBD(bool b) { guardaEnBD_ = b; }
    // Removes every row and blanks every column title.
    void Limpiar();
    // Rebuilds the columns from the configuration; false (after a warning) when the widths or
    // titles are missing or their counts differ.
    bool Ajusta();

    // --- Change state -----------------------------------------------------------------------
    ClaseControlDatos Clase() const override { return ClaseControlDatos::Rejilla; }
    bool Cambiado() const override;
    void setCambiado(bool b) { cambiado_ = b; }
    void ActContOrig() override;
    // The check state of a check grid, one "1"/"0" per row.
    QString EstadoChk() const;
    bool EsJerarquico() const override { return !configJerarq_.trimmed().isEmpty(); }
    bool EsChk() const override { return !configChk_.trimmed().isEmpty(); }
    // A flat or hierarchical grid is locked while its row dialog is off. A check grid, whose
    // boxes are ticked in the list itself, is locked when its boxes are: they keep showing
    // their state but no longer take the user's ticks.
    bool Locked() const override { return EsChk() ? marcasBloqueadas_ : !mostrarFrmEditFil_; }
    void setLocked(bool b) override;
    double SumaColumna(int iCol) const override;

    QWidget* frmPadre() const;
    QString NomCualif() const override;
    void Traduce() override;

    // --- Row menu and deletion --------------------------------------------------------------
    enum OpcionMenu { OPC_NUEVO = 0, OPC_ABRIR = 1, OPC_ELIMINAR = 2 };
    // Enabled state of Abrir, Nuevo and Eliminar as the row menu would show them now.
    bool OpcionHabilitada(OpcionMenu eOpc) const;
    // The row menu as shown by a right-click (the caller owns it).
    QMenu* CreaMenuFila();
    // Shows the row menu at that place and carries out the option chosen; the first option
    // that can be chosen is highlighted. The right button opens it for the row under the
    // pointer; the menu key and Shift+F10 for the selected row.
    void MuestraMenuFila(const QPoint& posGlobal);
    // Carry out a row-menu option (as choosing it in the menu does).
    void MenuAbrir();
    void MenuNuevo();
    void MenuEliminar();
    // Delete the selected row / row iFil; ePedirConfirm 0 asks first. True when deleted.
    bool EliminarFilSel(int ePedirConfirm);
    bool EliminarFil(int iFil, int ePedirConfirm);

signals:
    void MenuEmerg(int eOpc);
    void DblClick();
    void PostElimFila();
    void PostModifCelda(int iFil, int iCol);
    void Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    // Where the menu opened from the keyboard appears: under the selected row.
    QPoint posMenuTeclado() const;

private:
    void alDobleClick();
    void abreDialogo(int iFil, OpcionMenu eOpc);
    void eliminaGrupo(int iFil);
    void quitaFila(int iFil);
    QTableWidgetItem* celda(int iFil, int iCol) const;
    void creaCeldas(int iFila0);
    std::vector<Qt::Alignment> alineaciones() const;
    QTableWidgetItem* nuevaCelda(int iCol0, Qt::Alignment al, const QString& sTexto) const;
    void aplicaFondo();
    void aplicaColumnas();
    // Shows sTitulo as the title of column c: broken into lines at blanks where it does not
    // fit the column's width, with the whole title as tool tip.
    void ponTitulo(int c, const QString& sTitulo);
    void recalculaVentana();

    QString camposBD_, titulos_, anchos_, formatos_, maxLengths_, colsClave_, colsOblig_;
    QString opcMenu_ = QStringLiteral("111");
    QString titFrmEditFil_;
    bool mostrarFrmEditFil_ = true;
    bool listaSeleccion_ = false;
    bool marcasBloqueadas_ = false;
    bool guardaEnBD_ = true;
    QString codSQLSel_, codSQLIns_, sql_, configJerarq_, configChk_;
    ListaVariantes parametros_;
    QStringList titulosMostrados_;
    bool cambiado_ = false;
    QString chkOrig_;
    mutable QString configLeida_;
    mutable int numColsPadre_ = 0;
};
