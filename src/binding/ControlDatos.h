#pragma once
// The contract between the data-entry controls and the form engine (CED), the application
// context and the windows. Every data-bound control (fields, code-description selectors,
// grids, budget tables, programme and project headers) is a QWidget that also derives from
// ControlDatos; the engine finds them among a window's children with dynamic_cast and asks
// Clase() which of its walks they take part in:
//
//   | Clase      | loaded by BD2Frm  | stored by InsBD          | DatosOK | HayCambios |
//   | Campo      | yes               | ActInserts               | yes     | yes        |
//   | Selector   | yes               | ActInserts               | yes     | yes        |
//   | Rejilla    | yes (itself)      | Ctl2BD (itself)          | no      | yes        |
//   | Presupuesto| yes               | Ctl2BD (itself)          | no      | yes        |
//   | Cabecera   | no                | no                       | yes     | yes        |
//   | Otro       | no                | no                       | no      | no         |
//
// A computed control (EsCalculado) is never a change. The session's unsaved-changes question
// (clsDatSolic::Cambiado, through CED::HayControlCambiado) asks every control of every window,
// Otro included.
//
// The controls live in quelmira_controls and the engine in quelmira_binding, below them: the
// engine never includes the controls' classes, only this header of its own (and CampoDatos /
// RejillaDatos / PresupuestoDatos for the kind-specific members), which the controls implement.
// The session model (quelmira_context) asks the controls nothing directly: it goes through the
// engine, and through VentanaNivel for what a window hands a save.

#include <QString>

class clsCursor;

// Call-type value mode of a field (ModoValCED): which of the values the engine loads and stores.
enum ModoValCED : int {
    VALCED_BD = 0,       // loaded from the statement's row, stored as entered
    VALCED_OMISION = 1,  // shows and stores ValCEDOmision
    VALCED_NINGUNO = 2,  // neither loaded nor stored
};

enum class ClaseControlDatos {
    Campo,        // ctlTextBoxAlfaNum, ctlTextBoxNum, ctlTextBoxFec
    Selector,     // ctlCodDesc
    Rejilla,      // ctlGrd
    Presupuesto,  // ctlPresup
    Cabecera,     // ctlCabProgr, ctlCabProy
    Otro,         // computed or display-only controls that still answer Cambiado
};

class ControlDatos {
public:
    virtual ~ControlDatos() = default;

    virtual ClaseControlDatos Clase() const { return ClaseControlDatos::Otro; }

    // --- Binding (design-time properties) ----------------------------------------------
    virtual QString CodSQLSel() const { return {}; }
    virtual QString CodSQLIns() const { return {}; }
    virtual QString CampoBD() const { return {}; }

    // Loads the control from the cursor's current row; nullptr: no statement for the control
    // (a field then shows its default or stays empty). Grids ignore the argument and open
    // their own statements.
    virtual void BD2Ctl(clsCursor* /*cursor*/) {}
    // Grids and budget tables store themselves: 0 stored, 1 failed (the caller rolls back).
    virtual int Ctl2BD() { return 0; }

    // --- Validation and changes --------------------------------------------------------
    virtual bool DatOK() { return true; }
    // The message DatosOK shows when DatOK is false.
    virtual QString MsjErr() const { return {}; }
    // Whether the user changed the value since it was loaded or last saved.
    virtual bool Cambiado() const = 0;
    // Takes the current content as the reference value (after loading and after saving).
    virtual void ActContOrig() {}
    // Computed read-only fields answer true: they are not asked about changes.
    virtual bool EsCalculado() const { return false; }

    // --- Edit mode -----------------------------------------------------------------------
    virtual bool Locked() const { return false; }
    virtual void setLocked(bool) {}

    // "WindowName.ControlName", for failure reports and mirrors.
    virtual QString NomCualif() const { return {}; }
};

// What the engine asks of a field (Clase Campo) and a selector (Clase Selector) when it
// fills an INSERT template.
class CampoDatos : public ControlDatos {
public:
    enum class TipoCampo { Texto, Numero, Fecha, Selector };
    virtual TipoCampo TipoDeCampo() const = 0;
    // The mode that applies to the current call: ValCEDConvEsp in a special call,
    // ValCEDConvNorm otherwise. Selectors answer VALCED_BD.
    virtual int ValCED() const { return VALCED_BD; }
    // Text fields: the text as shown; date fields: dd/mm/yyyy or ""; numbers: the text shown.
    virtual QString Texto() const = 0;
    // Numeric fields: the value of the text (0 when empty).
    virtual double ValNum() const { return 0; }
    // Selectors: the chosen code ("" when none).
    virtual QString Cod() const { return {}; }
    // The value of mode 1 as stored (numbers as the number's text, dates as yyyymmdd).
    virtual QString ValCEDOmisionTexto() const { return {}; }
    // Text fields holding a date as yyyymmdd shown dd/mm/yyyy.
    virtual bool EsFecha() const { return false; }
    // Text fields holding a tax identifier (DatosOK adds the valid formats to the message).
    virtual bool EsCIF() const { return false; }
    virtual bool Vacio() const { return Texto().isEmpty(); }
    // Text fields: the width of the column they store into (the most characters it holds;
    // 0 for none known), which typing may not exceed. The others ignore it.
    virtual void FijaAnchoColumna(int /*iAncho*/) {}
};

// What the engine asks of a grid (Clase Rejilla).
class RejillaDatos : public ControlDatos {
public:
    virtual bool EsJerarquico() const { return false; }
    virtual bool EsChk() const { return false; }
    // Whether double-click or the menu opens the row-edit dialog (false in read-only mode).
    virtual void setMostrarFrmEditFil(bool) {}
    // Sum of a column as numbered by TextXY (for the fields whose NomGrdSum names the grid).
    virtual double SumaColumna(int /*iCol*/) const { return 0; }
    // Rows and cells as the fields' grid totals read them (SumGrd): rows 1..NumFilas, the
    // cell's text as shown.
    virtual int NumFilas() const { return 0; }
    virtual QString TextXY(int /*iFil*/, int /*iCol*/) const { return {}; }
};

// What the engine asks of a budget table (Clase Presupuesto).
class PresupuestoDatos : public ControlDatos {
public:
    // The execution year of the table; -1 for the all-years total table (not stored).
    virtual int AnioEjec() const = 0;
    // Recomputes the table's totals (ActCamposCalc).
    virtual void ActCamposCalcCtl() {}
};
