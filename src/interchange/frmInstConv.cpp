#include "frmInstConv.h"
#include "ui_frmInstConv.h"

#include "HerramIU.h"

#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "data/AccesoBD.h"
#include "data/clsConexion.h"
#include "data/clsCursor.h"
#include "util/Fechas.h"
#include "util/Mensajes.h"

#include <QDir>
#include <QKeyEvent>
#include <QMdiSubWindow>

using AmbConv::MsgBoxAmb;
using AmbConv::TxtAmb;

frmInstConv::frmInstConv(QWidget* parent) : Ventana(parent), ui(new Ui::frmInstConv)
{
    ui->setupUi(this);
    connect(ui->cmdSelFicXML, &QPushButton::clicked, this, &frmInstConv::cmdSelFicXML_Click);
    connect(ui->cmdAceptar, &QPushButton::clicked, this, &frmInstConv::cmdAceptar_Click);
    connect(ui->cmdCancelar, &QPushButton::clicked, this, &frmInstConv::cmdCancelar_Click);
}

frmInstConv::~frmInstConv() = default;

void frmInstConv::Carga()
{
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
        marco->move(0, 0);
    AplicaTerminologia();
    if (!gConexion || !gConexion->Abierta())
        return;
    clsCursor c;
    c.SQL = QStringLiteral("SELECT CODCONV,CENTDIRECTCONV,FECBOE,DESCCONV,NUMANIOSEJEC FROM CONV");
    c.Abrir();
    if (!c.EOF_()) {
        ui->tbbCodConvAct->setText(c.Campo("CODCONV").aTexto());
        ui->tbbDescConvAct->setText(c.Campo("DESCCONV").aTexto());
        ui->tbbFecBOEAct->setText(Fechas::AMD2DMA(c.Campo("FECBOE").aTexto()));
        ui->tbbCentDirectAct->setText(c.Campo("CENTDIRECTCONV").aTexto());
        ui->tbbAniosEjecAct->setText(c.Campo("NUMANIOSEJEC").aTexto());
    }
    c.Cerrar();
}

void frmInstConv::cmdSelFicXML_Click()
{
    Mensajes::PeticionFichero p;
    // The calls delivered with the program are offered first.
    const QString entregadas = Herram::DirConvocatorias();
    p.carpetaInicial = QDir(entregadas).exists() ? entregadas : QDir::homePath();
    p.filtro = QStringLiteral("*.*");
    const QString fichero = Mensajes::Actual().AbrirFichero(p);
    if (fichero.isEmpty())
        return;
    Herram::DatosConv d;
    // A file that does not parse, is not a call file or would not install is told here and
    // leaves the fields as they were.
    if (!Herram::LeeFicheroConv(fichero, &d))
        return;
    ui->tbbFicXML->setText(fichero);
    ui->tbbCodConv->setText(d.codConv);
    ui->tbbDescConv->setText(d.descConv);
    ui->tbbCentDirect->setText(d.centDirect);
    ui->tbbFecBOE->setText(Fechas::AMD2DMA(d.fecBOE));
    ui->tbbAniosEjec->setText(d.numAniosEjec);
}

void frmInstConv::cmdAceptar_Click()
{
    const QString fichero = ui->tbbFicXML->text();
    if (fichero.isEmpty()) {
        MsgBoxAmb(TxtAmb(QStringLiteral("Debe seleccionar un fichero")), Mensajes::Exclamation);
        return;
    }
    clsDatSolic& oDat = DatSolic();
    // Other machines' open elements refuse the installation before anything here is closed.
    QStringList otras = Herram::MaquinasConBloqueos();
    otras.removeAll(oDat.NomMaquina());
    if (!otras.isEmpty()) {
        MsgBoxAmb(TxtAmb(Herram::MsjInstalConvConBloqueos(otras)), Mensajes::Information);
        return;
    }
    // What is open here belongs to the call installed now: saved on the user's word, then
    // everything is closed, this window included, and this machine's lock released.
    if (oDat.Cambiado()) {
        const int r = MsgBoxAmb(TxtAmb(QStringLiteral("¿Desea guardar los cambios?")), Mensajes::YesNoCancel | Mensajes::Question);
        if (r == Mensajes::Cancel)
            return;
        if (r == Mensajes::Yes && (!oDat.DatOK() || !oDat.GuardaBD()))
            return;
    }
    oDat.Init();
    Herram::InstalarConv(fichero);
    // Init has unloaded this window; one shown outside the collection closes here.
    if (isVisible())
        close();
}

void frmInstConv::cmdCancelar_Click()
{
    close();
}

void frmInstConv::keyPressEvent(QKeyEvent* ev)
{
    if (ev->key() == Qt::Key_Escape && ev->modifiers() == Qt::NoModifier) {
        cmdCancelar_Click();
        return;
    }
    Ventana::keyPressEvent(ev);
}
