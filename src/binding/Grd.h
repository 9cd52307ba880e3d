#pragma once
// The data side of the editable grid: which SELECT fills a grid, how a stored value is shown
// in a cell, how a cell becomes a value for SQL, and how the three kinds of grid store their
// rows (GrdPlano, GrdJerarq, GrdChk):
//   - flat: one table row per grid row, through the catalogue INSERT named by CodSQLIns,
//     whose column list is "$CC" and whose values are one "$V" per stored column;
//   - hierarchical: a parent row with one child row per execution year, through the
//     "sql/insertPadre" and "sql/insertHija" statements of its XML configuration;
//   - check: a fixed list of options, one table row per ticked option ("sql/insert").
//
// Grid statements name the cells of the row being stored as "$1" ... "$n" and the parent's
// four-digit sequence as "$SEQ"; the catalogue's variables ("$CODEXP", ...) are replaced as
// in the catalogue. Cell values never enter a statement's text: each "$k", "$SEQ" and flat
// "$V" becomes a "?" bound to its value, so that the same text runs for every row.
//
// Hierarchical grids keep their rows in groups: the rows of one parent, one per execution
// year. A group is known by the parent it belongs to (IniciosGrupo marks where each parent's
// rows begin when the rows are read), never by counting fixed blocks of rows.
//
// The binding reads and writes a grid through the interface Rejilla, which the grid control
// implements; tests and benchmarks may give their own.

#include "binding/CED.h"
#include "util/Variante.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Grd {

// A statement ready to run: its text with "?" placeholders and their values in order.
using SentenciaGrd = CED::SentenciaConValores;

// What the binding needs of a grid. Rows and columns count from 1.
class Rejilla {
public:
    virtual ~Rejilla() = default;

    // "Window.Grid", for reports.
    virtual QString NomCualif() const = 0;
    // Design data, as the properties hold them (comma-separated lists, XML texts).
    virtual QString CodSQLSel() const = 0;
    virtual QString CodSQLIns() const = 0;
    virtual QString SQL() const = 0;
    virtual QString CamposBD() const = 0;
    virtual QString Formatos() const = 0;
    virtual QString Titulos() const = 0;
    virtual QString Anchos() const = 0;
    virtual QString ConfigJerarq() const = 0;
    virtual QString ConfigChk() const = 0;
    bool EsJerarquico() const { return !ConfigJerarq().trimmed().isEmpty(); }
    bool EsChk() const { return !ConfigChk().trimmed().isEmpty(); }

    // Rows and cells, as shown.
    virtual int NumFilas() const = 0;
    virtual QString TextXY(int iFil, int iCol) const = 0;
    virtual void PonTextXY(int iFil, int iCol, const QString& sTexto) = 0;
    // Appends an empty row, which begins a group of its own.
    virtual void AddFil() = 0;
    // Check grids: the numbers of the ticked rows, in row order.
    virtual QList<int> FilasChk() const = 0;
    // Hierarchical grids: whether the row is the first of its parent's group, and marking it
    // so (false: it belongs to the group of the row before it).
    virtual bool InicioGrupo(int iFil) const = 0;
    virtual void MarcaInicioGrupo(int iFil, bool bInicio) = 0;
};

// --- Lists of the design data ---------------------------------------------------------------

// The items of a comma-separated list: items blank after trimming are skipped, the others
// are kept untrimmed ("T,D," has two items).
QStringList Elementos(const QString& sLista);
// The format code of column iCol (from 1), "" beyond the list.
QString FormatoCol(const Rejilla& g, int iCol);
// Whether a format code is a sum of columns ("SUM-x+y+z"), and the columns it adds.
bool EsFormatoSuma(const QString& sFormato);
QList<int> ColumnasSuma(const QString& sFormato);

// --- Statements and configuration ---------------------------------------------------------------

// The SELECT that fills the grid, its variables bound (the grid's own "?" take parametros):
// "sql/select" of a hierarchical grid, "sql/select1" of a check grid; for a flat grid the
// catalogue statement of CodSQLSel, or the grid's own SQL when CodSQLSel is empty or not in
// the catalogue; sql "" when there is none.
SentenciaGrd SQLGrd(const Rejilla& g, const ListaVariantes& parametros = {});

// The text of the configuration element "/config/" + sPath: ConfigJerarq of a hierarchical
// grid, ConfigChk of a check grid ("&" may be written bare). A flat grid, a configuration
// that does not parse and a missing element are reported (fatal).
QString DatConfig(const Rejilla& g, const QString& sPath);
// Hierarchical grids: the number of parent columns (numColsTblPadre) and the year column.
int NumColsPadre(const Rejilla& g);
int ColAnio(const Rejilla& g);

// --- Cells -------------------------------------------------------------------------------------------

// The cell text of a stored value under a format. SUM columns add the cells of their row
// (fila: the texts of the row's columns so far, column 1 first). An unknown format is
// reported (fatal).
QString DatoMostrado(const Variante& vValor, const QString& sFormato, const QStringList& fila = {});
// The same for the cell (iFil, iCol) of the grid: SUM columns read the grid's row.
QString DatoMostrado(const Rejilla& g, const Variante& vValor, const QString& sFormato, int iFil, int iCol);

// The sum a SUM column shows for a row whose cells give celda(k): "###,###,##0.00" when
// any added cell holds a comma, "###,###,##0" otherwise.
template <class F> QString SumaCeldas(const QString& sFormato, F celda);

// The value of a cell as the row editor shows it: for a parent column of a hierarchical grid
// the cell of the group's first row; otherwise the cell itself.
QString DatoCtlDin(const Rejilla& g, int iFil, int iCol);

// The value a cell is stored as, for binding to its "?":
//   "T", "CIF", "X": the text;  "TB": the text (a parameter like any text);
//   "N", "D": the number ("" is 0; "." groups thousands, "," separates decimals);
//   "F": the date as yyyymmdd ("" when empty);
//   "C-" + list: the code, the text up to its first blank ("" for an empty cell: an optional
//     list left empty);
//   "SUM-...": the number of its text.
Variante ValorSQLCelda(const QString& sFormato, const QString& sTexto);

// The statement with every "$k" (k a whole number, as many digits as follow the "$") and
// every "$SEQ" outside quoted text turned into a "?" bound to the value of column k of the
// row (a parent column of a hierarchical grid read from the group's first row) or to the
// sequence; the catalogue's variables are bound in the same pass (CED::SustituyeVars). "$SEQ" stays as it is when sSeq is
// empty.
SentenciaGrd SustituyeCeldas(const QString& sSentencia, const Rejilla& g, int iFil, const QString& sSeq = {});
// The same for a row that is not in the grid yet, given its cell texts (column 1 first).
SentenciaGrd SustituyeCeldas(const QString& sSentencia, const Rejilla& g, const QStringList& celdas);

// The text of a new cell: "" for "T", "CIF", "F"; "0" for "N"; "0,00" for "D" and SUM
// columns; "" for the others.
QString ValorInicialCelda(const Rejilla& g, int iCol);

// Recomputes every SUM cell of every row.
void RecalculaSumas(Rejilla& g);

// --- Loading ---------------------------------------------------------------------------------------------

// The rows of a grid as its SELECT gives them, ready to be shown.
struct FilasGrd {
    QString sql;                   // the statement run (the grid keeps it in SQL)
    QList<QStringList> celdas;     // the cell texts of each row, one per CamposBD item
    QList<bool> inicioGrupo;       // hierarchical grids: the row begins its parent's group
    QList<bool> marcadas;          // check grids: the option of the row is ticked
};

// Reads the rows of the grid's SELECT (with the cursor parameters given), each cell shown
// by its column's format. In a hierarchical grid, a row begins a new group when its parent
// columns differ from the row before or its year does not follow the row before's; in a
// single-year programme every row is a group. The parent columns of the rows after the first
// of a group show "" when the programme is multi-year with more than one budget year (that
// count is read once). In a check grid each row's tick is "sql/select2" run with the row's
// cells. A SELECT whose column count does not match CamposBD or the widths is reported
// (fatal).
FilasGrd LeeFilas(const Rejilla& g, const ListaVariantes& parametros = {});

// Where each group of rows begins, from the rows as read (parent columns 1..nPadre, year
// column nPadre + 1): a new parent, or a year that does not follow the previous row's.
QList<bool> IniciosGrupo(const QList<QStringList>& filas, int nPadre);

// Dispatches a save by the grid's kind: GrdJerarq, GrdChk or GrdPlano. 0 stored, 1 failed.
int Ctl2BD(const Rejilla& g);

// --- Template definitions -------------------------------------------------------------------------

QString FormatoSuma(double dSuma, bool bConDecimales);
bool LeeNumeroCelda(const QString& sTexto, double* d);

template <class F> QString SumaCeldas(const QString& sFormato, F celda)
{
    double suma = 0;
    bool decimales = false;
    for (int k : ColumnasSuma(sFormato)) {
        const QString t = celda(k);
        if (t.contains(QLatin1Char(',')))
            decimales = true;
        double d = 0;
        if (LeeNumeroCelda(t, &d))
            suma += d;
    }
    return FormatoSuma(suma, decimales);
}

} // namespace Grd
