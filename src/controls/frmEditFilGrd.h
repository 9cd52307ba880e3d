#pragma once
// The row dialog of a grid: one field per column of the grid, built from the grid's design
// data (titles, formats, most lengths, mandatory and key columns), filled from the selected
// row or empty for a new one. "&Aceptar" checks the row (some data, no duplicate key,
// complete dates, valid tax identifiers) and writes it back into the grid; "&Cancelar"
// closes without changes.
//
// The fields are named "ctlEdit" + the column in two digits (ctlEdit01, ...) and their labels
// "lblEdit" + the same digits; each label is its field's buddy, so the field's accessible name
// is the column title.
//
//   | format   | field                                    | written back                     |
//   | T        | ctlTextBoxAlfaNum, MaxLength from grid   | the text                         |
//   | TB       | ctlTextBoxAlfaNum, locked                | the text                         |
//   | CIF      | ctlTextBoxAlfaNum with EsCIF             | the text                         |
//   | N / D    | ctlTextBoxNum, 0 / 2 decimals            | "###,###,##0" / "###,###,##0.00" |
//   | F        | ctlTextBoxFec                            | dd/mm/yyyy or ""                 |
//   | C-tabla  | ctlCodDesc on the table                  | code " - " description, "" none  |
//   | SUM-x+y  | none, no label                           | recomputed from its components   |
//   | X        | check box                                | "X" ticked, "" otherwise         |
//
// The dialog is shown modally through Presenta, which tests replace to drive it.

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

class ctlGrd;

namespace Ui {
class frmEditFilGrd;
}

class frmEditFilGrd : public QDialog {
    Q_OBJECT
public:
    explicit frmEditFilGrd(QWidget* padre = nullptr);
    ~frmEditFilGrd() override;

    // Builds the fields for the grid and row iNumFilSel (0: a new row).
    void Prepara(ctlGrd* grdAsoc, int iNumFilSel);
    ctlGrd* grdAsoc() const { return grd_; }
    int iNumFilSel() const { return fila_; }

    // The field of column iCol (nullptr when the column has none); its label is "lblEditNN".
    QWidget* Campo(int iCol) const;

    // "&Aceptar": true when the row was written and the dialog closed; false when a message
    // kept it open.
    bool Aceptar();
    // "&Cancelar".
    void Cancelar();

    // How a prepared dialog is shown: exec() unless a presentation is installed.
    using Presentacion = std::function<void(frmEditFilGrd&)>;
    static Presentacion InstalaPresentacion(Presentacion f);
    static void Presenta(frmEditFilGrd& dlg);

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool hayDatos() const;
    bool claveDuplicada();
    QString valorCampo(int iCol) const;
    void creaCampo(int iCol, const QString& sFormato, const QString& sTitulo);

    std::unique_ptr<Ui::frmEditFilGrd> ui_;
    ctlGrd* grd_ = nullptr;
    int fila_ = 0;
    QList<QWidget*> campos_;
};
