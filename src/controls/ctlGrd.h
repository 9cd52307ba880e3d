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
// Row groups of a hierarchical grid. Each row carries the identity of its parent; the rows
// of one parent are consecutive and form its group, whose first row holds the parent's cells
// (the other rows show them blank when the programme runs over several budget years). Groups
// are found from the loaded rows themselves: a row starts a new group when its parent cells
// differ from the previous row's or its year does not follow the previous row's year; in a
// single-year programme every row is a group. AddFil starts a new group, AddFilAlGrupo adds a
// yearly row to the last group. Deleting through the menu removes a whole group.
//
// The grid's data side (which SELECT fills it, how a stored value is shown, whether a check
// row is ticked, the three saves and the yearly rows of a new parent) lives in the binding
// library, which links this one: it installs itself with FijaEnlace. Loading or saving a grid
// before that is reported as a failure.
//
// Modal row dialogs go through frmEditFilGrd's presentation seam; questions and messages go
// through MsgBoxAmb.

#include "controls/ControlDatos.h"
#include "controls/Traducible.h"
#include "util/Variante.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTableWidget>

class ctlGrd;
class QMenu;

// The data side of the grid (Part of the binding library).
class EnlaceGrd {
public:
    virtual ~EnlaceGrd() = default;
    // The SELECT that fills the grid, variables of the current selection substituted; "" when
    // the grid has none.
    virtual QString SQLGrd(ctlGrd& grid) = 0;
    // The text of a stored value in a cell of format sFormato, for row iFil (already appended
    // and filled up to the previous column). The grid itself blanks the parent cells of the
    // later rows of a group; this answers the value's own display.
    virtual QString DatoMostrado(ctlGrd& grid, const Variante& vDato, const QString& sFormato, int iFil, int iCol) = 0;
    // Whether the option of a check grid's row is ticked in the database ("sql/select2").
    virtual bool FilaMarcadaChk(ctlGrd& grid, int iFil) = 0;
    // The text of an element of the XML configuration of a hierarchical or check grid.
    virtual QString DatConfig(ctlGrd& grid, const QString& sPath) = 0;
    // The three saves: 0 stored, 1 failed (the caller rolls back).
    virtual int Ctl2BDPlano(ctlGrd& grid) = 0;
    virtual int Ctl2BDJerarq(ctlGrd& grid) = 0;
    virtual int Ctl2BDChk(ctlGrd& grid) = 0;
    // Appends the remaining yearly rows of the new parent in the last group
    // (AddFilAlGrupo), after the row dialog added its first row.
    virtual void AniadeFilasAnios(ctlGrd& grid) = 0;
};

class ctlGrd : public QTableWidget, public RejillaDatos, public Traducible {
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

    // --- The data side ----------------------------------------------------------------------
    // Installs the binding's data side (not owned; it lives for the whole process); returns the
    // previous one. nullptr: none.
    static EnlaceGrd* FijaEnlace(EnlaceGrd* e);
    static EnlaceGrd* Enlace();

    // --- Configuration ----------------------------------------------------------------------
    QString CamposBD() const { return camposBD_; }
    void setCamposBD(const QString& s) { camposBD_ = s; }
    QString Titulos() const { return titulos_; }
    void setTitulos(const QString& s);
    QString Anchos() const { return anchos_; }
    void setAnchos(const QString& s);
    QString Formatos() const { return formatos_; }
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
    QString CodSQLSel() const override { return codSQLSel_; }
    // Refused (with a message, the old value kept) on a hierarchical or check grid.
    void setCodSQLSel(const QString& s);
    QString CodSQLIns() const override { return codSQLIns_; }
    void setCodSQLIns(const QString& s);
    QString SQL() const { return sql_; }
    void setSQL(const QString& s) { sql_ = s; }
    QString ConfigJerarq() const { return configJerarq_; }
    void setConfigJerarq(const QString& s) { configJerarq_ = s; }
    QString ConfigChk() const { return configChk_; }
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
    // Text of column iNumCol of the selected row ("" when no row is selected).
    QString Text(int iNumCol = 1) const;
    // The selected row, 0 when none.
    int FilSel() const;
    // Selects row iFil (0: none).
    void setFilSel(int iFil);
    // Appends an empty row (a new group in a hierarchical grid); answers its number.
    int AddFil();
    // Appends an empty row to the last row's group (the yearly rows of a parent).
    int AddFilAlGrupo();
    // Appends a row filled in order from avDatos (a new group in a hierarchical grid).
    int AddDat(const QStringList& avDatos);
    // Texts of column iCol, top to bottom.
    QStringList DatosCol(int iCol) const;
    // First-column texts of the selected rows.
    QStringList FilasSel() const;
    // Numbers of the ticked rows of a check grid, in order.
    QList<int> FilasChk() const;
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
    // The text the row dialog shows for a cell: a parent column of a hierarchical grid is
    // read from the first row of the row's group.
    QString TextoEdicion(int iFil, int iCol) const;
    // Whether the parent cells show only on the first row of each group (a multi-year
    // programme with more than one budget year), as found at the last load.
    bool PadresSoloEnPrimeraFila() const { return padresSoloPrimera_; }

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
    // Stores the grid through the save of its kind: 0 stored, 1 failed.
    int Ctl2BD() override;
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
    bool Locked() const override { return !mostrarFrmEditFil_; }
    void setLocked(bool b) override { setMostrarFrmEditFil(!b); }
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

private:
    void alDobleClick();
    void abreDialogo(int iFil, OpcionMenu eOpc);
    void eliminaGrupo(int iFil);
    void quitaFila(int iFil);
    QTableWidgetItem* celda(int iFil, int iCol) const;
    void creaCeldas(int iFila0);
    void nuevoGrupo(int iFila0, int iGrupo);
    int grupo(int iFila0) const;
    void marcaGrupos(bool bPorIdentidad);
    void aplicaFondo();
    void aplicaColumnas();
    void recalculaVentana();

    QString camposBD_, titulos_, anchos_, formatos_, maxLengths_, colsClave_, colsOblig_;
    QString opcMenu_ = QStringLiteral("111");
    QString titFrmEditFil_;
    bool mostrarFrmEditFil_ = true;
    QString codSQLSel_, codSQLIns_, sql_, configJerarq_, configChk_;
    ListaVariantes parametros_;
    QStringList titulosMostrados_;
    bool cambiado_ = false;
    QString chkOrig_;
    bool padresSoloPrimera_ = false;
    int siguienteGrupo_ = 1;
    mutable QString configLeida_;
    mutable int numColsPadre_ = 0;
};
