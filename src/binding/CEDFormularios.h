#pragma once
// The form engine: loads the data-bound controls of a window from its group of catalogue
// statements (BD2Frm), stores the controls of every open window through an insert group
// (InsBD) after the caller has emptied the rows with a delete group (DelBD), and checks the
// open windows for invalid fields (DatosOK) and changes (HayCambios).
//
// The controls are found among a window's descendants through the ControlDatos contract, in
// the window's control order (document order of its .ui); the children of a data control (the
// fields inside a budget table or a header) belong to that control and are not walked.
//
// INSERT templates hold one "$C" column slot and one "$V" value slot per control that stores
// into them. A slot is "$C" or "$V" outside quoted text and not followed by a letter, digit or
// underscore, so "$CODEXP" is never a slot. The catalogue's "$" variables are substituted
// once, on the template as the catalogue holds it; the values of the controls never enter the
// statement's text: each "$V" becomes a "?" bound to the control's value. A template runs
// without the pairs that no control filled; a template that has slots and none filled does
// not run at all (its window is not open, or none of its fields is stored in this kind of
// call).

#include "binding/CED.h"
#include "util/Diccionario.h"
#include "util/Variante.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class clsCursor;
class ControlDatos;
class CampoDatos;
class VentanaDatos;

namespace CED {

// --- The open windows ----------------------------------------------------------------------

// The windows the engine walks for saves, validation and changes, in load order. The shell
// installs its collection of loaded windows; without one, the application's top-level widgets
// are taken.
void FijaVentanasAbiertas(std::function<QList<QWidget*>()> fVentanas);
QList<QWidget*> VentanasAbiertas();

// The open windows that implement VentanaDatos, in load order: what the session model asks
// of the windows goes through them (it includes no widget header).
QList<VentanaDatos*> VentanasDatosAbiertas();

// The data controls of a window, in control order, without the children of data controls.
QList<ControlDatos*> ControlesDe(QWidget* ventana);
// The name of a window as the catalogue groups its statements (its objectName).
QString NombreVentana(const QWidget* ventana);

// --- Loading ---------------------------------------------------------------------------------

// The cursors of one window load, by statement code.
using ConjuntoCursores = Diccionario<std::shared_ptr<clsCursor>>;

// The SELECT statements of the window's group (scope applied), variables substituted, each in
// a cursor under its code, opened unless it holds "$ANIOEJEC" (the budget table opens those
// year by year). A statement counts as a SELECT whatever its case and leading blanks. A code
// repeated in the group is reported (fatal).
ConjuntoCursores CargaCursores(QWidget* ventana);

// Loads every bound control of the window; in read-only mode (ModoEdicion 1) then locks every
// input of the window. Afterwards the window's computed fields are recalculated and the
// window's controls (only this window's) take their content as reference.
void BD2Frm(QWidget* ventana);

// --- Saving ---------------------------------------------------------------------------------

// One INSERT template of the insert list: the text cut at its "$C" and "$V" slots, with the
// catalogue's variables (and those otras gives a value for) bound as "?" where they stand,
// and the values bound to the filled "$V" slots.
class PlantillaInsert {
public:
    explicit PlantillaInsert(const QString& sSentencia, const OtrasVariables& otras = {});

    bool TieneHuecos() const;
    bool AlgunHuecoLleno() const;
    // Fills the first unfilled "$C" with the column and the first unfilled "$V" with a
    // parameter bound to the value; false when the template has no unfilled pair left.
    bool Llena(const QString& sColumna, const Variante& vValor);
    // The statement to run: the filled slots in place ("?" for values), each unfilled pair
    // dropped with its separating comma.
    QString Texto() const;
    // The values of the "?" of Texto, in their order.
    ListaVariantes Valores() const;

private:
    enum class Tipo { Texto, Columna, Valor };
    struct Trozo {
        Tipo tipo;
        QString texto;
        bool lleno = false;
        Variante valor;   // of a filled Valor
    };
    QList<Trozo> trozos_;
    // Positions in trozos_ of the "$C" and "$V" slots, in text order; slots are filled in that
    // order, so the first llenos_ of each are the filled ones.
    QList<qsizetype> columnas_, huecosValor_;
    qsizetype llenos_ = 0;
};

// The insert list of one InsBD: the group's templates by code (compared without regard to
// case), each moved to the end of the running order when a control fills it.
class ListaInserts {
public:
    void Agrega(const QString& sCod, std::shared_ptr<PlantillaInsert> p);
    PlantillaInsert* Busca(const QString& sCod) const;
    bool Contiene(const QString& sCod) const { return Busca(sCod) != nullptr; }
    void Quita(const QString& sCod);
    // Puts the template of the code last in the running order.
    void AlFinal(const QString& sCod);
    // Codes and templates in running order.
    QList<std::pair<QString, PlantillaInsert*>> EnOrden() const;

private:
    struct Entrada {
        QString cod;
        std::shared_ptr<PlantillaInsert> plantilla;
        qint64 orden;
    };
    qsizetype indice(const QString& sCod) const;
    QList<Entrada> entradas_;
    qint64 siguiente_ = 0;
};

// The insert list of a group: its statements in file order, variables substituted.
ListaInserts ListaDeGrupo(const QString& sGrupo);

// Fills the control's column (CampoBD) and value into its template (CodSQLIns) in the list
// and moves that template to the end of the list.
void ActInserts(ListaInserts& lista, CampoDatos& control);

// The value ActInserts binds for a field or selector in its current mode: text as typed,
// dates as yyyymmdd (converted from dd/mm/yyyy only in mode 0), numbers as doubles of at most
// 15 significant digits, selectors their code.
Variante ValorInsert(const CampoDatos& control);

// Stores every bound control of every open window through the insert group: grids and budget
// tables store themselves, fields and selectors fill the group's templates, then the
// templates run. 0 stored, 1 failed (the caller rolls back).
int InsBD(const QString& sGrupo);

// Runs every statement of the delete group (all scopes), variables substituted. 0 when all
// ran. A condition of the machine (full disk, busy, read-only, damaged file) goes untold to the
// save that runs this, which tells it: thrown inside its protected zone, answered with 1
// outside one; the caller rolls back. A fault of the program stays fatal.
int DelBD(const QString& sGrupo);

// The caption a user reads for the column of a table: the label of the control of an open
// window bound to it (the one whose insert names the table, when several are), or "".
QString EtiquetaDeColumna(const QString& sTabla, const QString& sColumna);

// --- Validation and changes --------------------------------------------------------------------

// Every field, selector and header of every open window is valid; otherwise the first invalid
// one's message has been shown (exclamation icon) and the answer is false.
bool DatosOK();
// The message DatosOK shows for an invalid control.
QString MensajeError(const ControlDatos& control);
// The message of an invalid field: its MsjErr, followed for a tax-identifier field by the list
// of valid formats.
QString MensajeErrCampo(const QString& sMsjErr, bool bEsCIF);

// Whether some data control of some top-level widget, shown or hidden, reports a change; the
// children of data controls are asked too, computed fields are not. The read-only mode is the
// caller's business.
bool HayControlCambiado();

// Whether some tracked control of some open window reports a change. Never in read-only mode.
bool HayCambios();

// Every tracked control of every open window, or of one window, takes its current content as
// its reference.
void ActContOrigTodos();
void ActContOrig(QWidget* ventana);

// Recomputes the window's computed fields and budget tables: the window's ActCamposCalc when
// it implements VentanaDatos; nothing for any other widget.
void ActCamposCalc(QWidget* ventana);

} // namespace CED
