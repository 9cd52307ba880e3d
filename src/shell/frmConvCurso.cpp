/*
 * Shows, read-only, the call installed in the database: its code, long and short descriptions,
 * directing centre, date and number of years, read from the table CONV. Carga fills the fields
 * once the frame has been placed and translated; Aceptar and Escape both close the window through
 * IU::Descarga.
 */
#include "frmConvCurso.h"
#include "ui_frmConvCurso.h"

#include "IU.h"

#include "controls/AmbConv.h"
#include "data/AccesoBD.h"
#include "data/clsConexion.h"
#include "data/clsCursor.h"
#include "util/Fechas.h"

#include <QKeyEvent>
#include <QMdiSubWindow>

frmConvCurso::frmConvCurso(QWidget* parent) : Ventana(parent), ui(new Ui::frmConvCurso)
{
    ui->setupUi(this);
    connect(ui->cmdAceptar, &QPushButton::clicked, this, &frmConvCurso::cmdAceptar_Click);
}

frmConvCurso::~frmConvCurso() = default;

void frmConvCurso::Carga()
{
    // The frame is only moved when the window sits in an MDI frame; IU::Twips converts the
    // offsets.
    if (QMdiSubWindow* marco = IU::MarcoDe(this))
        marco->move(IU::Twips(700), IU::Twips(600));
    AplicaTerminologia();

    // Without the call table there is nothing to show: the fields stay empty.
    if (!gConexion || !gConexion->Abierta() || !AccesoBD::ExisteTabla(QStringLiteral("CONV"), *gConexion))
        return;
    clsCursor c;
    c.SQL = QStringLiteral("SELECT CODCONV,CENTDIRECTCONV,FECBOE,DESCCONV,NUMANIOSEJEC FROM CONV");
    c.Abrir();
    // Only the first row of CONV is shown; an empty table leaves every field blank.
    if (!c.EOF_()) {
        const QString cod = c.Campo("CODCONV").aTexto();
        ui->tbbCodConv->setText(cod);
        ui->tbbDescConv->setPlainText(c.Campo("DESCCONV").aTexto());
        ui->tbbDescCorta->setText(
            AccesoBD::ValorSQL(QStringLiteral("SELECT descconv FROM descconv WHERE codconv=?"), {Variante(cod)}).aTexto());
        ui->tbbCentrDirect->setText(c.Campo("CENTDIRECTCONV").aTexto());
        ui->tbbFecBOE->setText(Fechas::AMD2DMA(c.Campo("FECBOE").aTexto()));
        ui->tbbNumAniosejec->setText(c.Campo("NUMANIOSEJEC").aTexto());
    }
    c.Cerrar();
}

void frmConvCurso::cmdAceptar_Click()
{
    IU::Descarga(this);
}

void frmConvCurso::keyPressEvent(QKeyEvent* ev)
{
    // Escape with a modifier held is passed to the base class like any other key.
    if (ev->key() == Qt::Key_Escape && ev->modifiers() == Qt::NoModifier) {
        cmdAceptar_Click();
        return;
    }
    Ventana::keyPressEvent(ev);
}
