/*
 * Fills the grid with the dossier's other programmes and moves the current project to the chosen
 * one. Carga loads the rows and preselects the first. cmdAceptar_Click passes the selected code to
 * clsDatSolic::ReasignProy and reloads the project level only when that call returns 0. Cancelling
 * and a bare Escape unload the window.
 */
#include "frmReasignProy.h"
#include "ui_frmReasignProy.h"

#include "IU.h"

#include "context/clsDatSolic.h"
#include "data/clsCursor.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTimer>

frmReasignProy::frmReasignProy(QWidget* parent) : Ventana(parent), ui(new Ui::frmReasignProy)
{
    ui->setupUi(this);
    ui->grdProgr->setColumnWidth(0, IU::Twips(1000));
    ui->grdProgr->setColumnWidth(1, IU::Twips(7000));
    ui->grdProgr->horizontalHeader()->setStretchLastSection(true);
    connect(ui->cmdAceptar, &QPushButton::clicked, this, &frmReasignProy::cmdAceptar_Click);
    connect(ui->cmdCancelar, &QPushButton::clicked, this, &frmReasignProy::cmdCancelar_Click);
    // A double-click on any cell accepts the current row, the same as the button.
    connect(ui->grdProgr, &QTableWidget::cellDoubleClicked, this, [this] { cmdAceptar_Click(); });
}

frmReasignProy::~frmReasignProy() = default;

void frmReasignProy::Carga()
{
    if (QMdiSubWindow* marco = IU::MarcoDe(this))
        marco->move(0, 0);
    AplicaTerminologia();

    clsDatSolic& oDat = DatSolic();
    clsCursor c;
    // The current programme is left out of the list. The parameters follow the order of the
    // placeholders: the dossier code, then the current programme.
    c.SQL = QStringLiteral("SELECT codprogr, nomprogr FROM progr WHERE codexp=? AND codprogr<>? ORDER BY codprogr");
    c.Parametros << oDat.CodExp() << oDat.CodProgr();
    c.Abrir();
    // Emptied first, so that running Carga again does not duplicate the rows.
    ui->grdProgr->setRowCount(0);
    while (!c.EOF_()) {
        const int fila = ui->grdProgr->rowCount();
        ui->grdProgr->insertRow(fila);
        ui->grdProgr->setItem(fila, 0, new QTableWidgetItem(c.Campo(0).aTexto()));
        ui->grdProgr->setItem(fila, 1, new QTableWidgetItem(c.Campo(1).aTexto()));
        c.MoverSiguiente();
    }
    c.Cerrar();
    // With no rows, nothing is selected and currentRow() stays at -1.
    if (ui->grdProgr->rowCount() > 0)
        ui->grdProgr->selectRow(0);
}

void frmReasignProy::cmdAceptar_Click()
{
    const int fila = ui->grdProgr->currentRow();
    // With no current row, or no item in column 0, an empty code reaches ReasignProy. Any nonzero
    // result keeps the dialog open.
    const QTableWidgetItem* cod = fila >= 0 ? ui->grdProgr->item(fila, 0) : nullptr;
    if (DatSolic().ReasignProy(cod ? cod->text() : QString()) != 0)
        return;
    // Loading the level closes every child window, this one included: not from inside its
    // own button's handler.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [] { IU::CargaNivelProy(QStringLiteral("Cargando proyecto..."), MODO_EDITABLE); });
}

void frmReasignProy::cmdCancelar_Click()
{
    IU::Descarga(this);
}

void frmReasignProy::keyPressEvent(QKeyEvent* ev)
{
    // Only Escape with no modifier cancels; Shift+Escape and other combinations go to the base
    // handler.
    if (ev->key() == Qt::Key_Escape && ev->modifiers() == Qt::NoModifier) {
        cmdCancelar_Click();
        return;
    }
    Ventana::keyPressEvent(ev);
}
