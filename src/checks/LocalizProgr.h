#pragma once
// Territorial localisation of a programme: the rows of the localisation grid (where the
// programme is carried out, by whom, for how many beneficiaries and, year by year, with how
// much money) moved between the grid and the dialog frmDatLocalizProgr.
//
// Grid columns (1-based): 1 community, 2 province, 3 locality (each code + " - " +
// description), 4 tax identifier of the acting entity, 5 its name, 6 beneficiaries; these six
// belong to the place. 7 year and 8 amount requested belong to one year. In a multi-year
// programme every place takes NumAniosEjec consecutive rows, one per year, and its place
// columns are held on the group's first row only.

#include <QString>

class QWidget;
class ctlGrd;
class frmDatLocalizProgr;

namespace LocalizProgr {

// Columns of the localisation grid.
enum ColLocaliz : int {
    COL_CCAA = 1,
    COL_PROV = 2,
    COL_LOC = 3,
    COL_NIF = 4,
    COL_ENT = 5,
    COL_BENEF = 6,
    COL_ANIO = 7,
    COL_IMPT = 8,
};

// The rows of a grid as this module reads and writes them (rows and columns from 1).
class FilasLocaliz {
public:
    virtual ~FilasLocaliz() = default;
    virtual int NumFilas() const = 0;
    virtual int NumCols() const = 0;
    virtual QString TextXY(int iFil, int iCol) const = 0;
    virtual void TextXY(int iFil, int iCol, const QString& sNuevoVal) = 0;
    // Appends an empty row at the end, which begins a place's group of its own.
    virtual void AddFil() = 0;
    // Appends an empty row to the last row's group (a further year of the last place).
    virtual void AddFilAlGrupo() = 0;
    // The grid's format code of a column ("T", "N", "D", "C-CCAA", ...).
    virtual QString Formato(int iCol) const = 0;
    // The year column: the first column after the place's.
    virtual int ColAnio() const { return COL_ANIO; }
    // The first row of the group of row iFil (LocalizProgr::PrimeraFilaGrupo by default).
    virtual int PrimeraFilaGrupo(int iFil) const;
    // Marks the grid as changed (it is saved with its window).
    virtual void MarcaCambiado() = 0;
    // The window that holds the grid, whose computed fields total its columns.
    virtual QWidget* frmPadre() const = 0;
};

// The localisation grid control seen through FilasLocaliz: its own row groups, a new place
// as a new group and its further years added to that group.
class FilasDeGrd : public FilasLocaliz {
public:
    explicit FilasDeGrd(ctlGrd& grd) : grd_(grd) {}
    int NumFilas() const override;
    int NumCols() const override;
    QString TextXY(int iFil, int iCol) const override;
    void TextXY(int iFil, int iCol, const QString& sNuevoVal) override;
    void AddFil() override;
    void AddFilAlGrupo() override;
    QString Formato(int iCol) const override;
    int ColAnio() const override;
    int PrimeraFilaGrupo(int iFil) const override;
    void MarcaCambiado() override;
    QWidget* frmPadre() const override;

private:
    ctlGrd& grd_;
};

// The first row of the group of iFil: iFil itself for a single-year programme (context EstPA
// 0), otherwise N * ((iFil - 1) div N) + 1 with N the context's NumAniosEjec.
int PrimeraFilaGrupo(int iFil);

// The text a new cell of a column starts with: "" for text, tax identifier and date columns,
// 0 in the count pattern for "N", 0,00 for "D" and sums, "" for any other code.
QString ValorInicialCelda(const QString& sFormato);

// After the first row of a new place: appends its further year rows, one for each execution
// year after the first (years Anio + 1 ... Anio + NumAniosEjec - 1, four digits), every other
// cell holding the initial value of its format.
void AniadeFilasAnios(FilasLocaliz& grd);

// The code part of a code-description cell: the text before its first blank (the whole
// trimmed text when it has no blank).
QString CodigoCelda(const QString& sCelda);

// The row (other than iFilExcluida) that holds the same place and year, compared without
// regard to case; 0 when none. The place of a row is read from its group's first row, so that
// a later year's row is compared with the place it belongs to.
int FilaDuplicada(const FilasLocaliz& grd, int iFilExcluida, const QString& sCCAA, const QString& sProv,
                  const QString& sLoc, const QString& sNIF, const QString& sAnio);

// Fills the dialog from its grid (NumFilSel 0: a new place, only the year is shown).
void CargarDatLocaliz(frmDatLocalizProgr& frm);
// The three place selectors hold a choice.
bool LocalizOK(const frmDatLocalizProgr& frm);
// Checks the dialog and, when every test passes, writes it into the grid; false (with the
// message shown and the focus on the field at fault) leaves the grid as it was.
bool GuardarDatLocaliz(FilasLocaliz& grd, frmDatLocalizProgr& frm);

} // namespace LocalizProgr
