/*
 * Lists the backups of the database, restores one over it or takes a new one, through
 * CopiasSeguridad and Restauracion. The list is read for the database path that rutaBD gives, and
 * each item keeps its copy's full path under Qt::UserRole. The list is read again at each Carga,
 * after a copy and after a failed restore. The window closes and emits Restaurada only when
 * Restauracion::RestauraCopia returns zero.
 */
#include "frmCopiasSeg.h"
#include "ui_frmCopiasSeg.h"

#include "IU.h"
#include "frmMain.h"

#include "context/Restauracion.h"
#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "data/CopiasSeguridad.h"
#include "data/FichIni.h"
#include "data/clsConexion.h"
#include "util/Mensajes.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>

using AmbConv::MsgBoxAmb;
using AmbConv::TxtAmb;

frmCopiasSeg::frmCopiasSeg(QWidget* parent) : Ventana(parent), ui(new Ui::frmCopiasSeg)
{
    ui->setupUi(this);
    connect(ui->cmdRestaurar, &QPushButton::clicked, this, &frmCopiasSeg::cmdRestaurar_Click);
    connect(ui->cmdCopiar, &QPushButton::clicked, this, &frmCopiasSeg::cmdCopiar_Click);
    connect(ui->cmdCerrar, &QPushButton::clicked, this, &frmCopiasSeg::cmdCerrar_Click);
}

frmCopiasSeg::~frmCopiasSeg() = default;

QString frmCopiasSeg::rutaBD() const
{
    // The open connection's file comes first; otherwise the path is read from the key MDB of the
    // application's connection in the settings file, so copies can be listed even when the
    // database did not open.
    if (gConexion && gConexion->Abierta() && gConexion->ConexDB())
        return gConexion->ConexDB()->Ruta();
    return FichIni::LeeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB"));
}

void frmCopiasSeg::Carga()
{
    if (QMdiSubWindow* marco = IU::MarcoDe(this))
        marco->move(0, 0);
    AplicaTerminologia();
    // A copy is taken of a database that opens: without one (at a start-up that could not
    // open it) there is only the way back.
    ui->cmdCopiar->setVisible(gConexion && gConexion->Abierta());
    llenaLista();
}

void frmCopiasSeg::llenaLista()
{
    const QString ruta = rutaBD();
    ui->lstCopias->clear();
    for (const QString& c : CopiasSeguridad::Lista(ruta)) {
        // The date comes from CopiasSeguridad::MomentoDe; the text is only for display, and the
        // restore reads the path kept under UserRole.
        auto* item = new QListWidgetItem(CopiasSeguridad::MomentoDe(c).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral("  —  ")
                                         + QFileInfo(c).fileName());
        item->setData(Qt::UserRole, c);
        ui->lstCopias->addItem(item);
    }
    if (ui->lstCopias->count() > 0)
        ui->lstCopias->setCurrentRow(0);
    ui->cmdRestaurar->setEnabled(ui->lstCopias->count() > 0);
    ui->lblCarpeta->setText(QStringLiteral("Carpeta: ") + QDir::toNativeSeparators(CopiasSeguridad::Carpeta(ruta)));
}

void frmCopiasSeg::cmdRestaurar_Click()
{
    QListWidgetItem* item = ui->lstCopias->currentItem();
    if (!item) {
        MsgBoxAmb(TxtAmb(QStringLiteral("Elija la copia que desea restaurar.")), Mensajes::Information);
        return;
    }
    const bool conectada = gConexion && gConexion->Abierta();
    // Another machine at work on the database: nothing is asked nor closed.
    if (conectada) {
        // This check comes before the confirmation, so nobody is asked to confirm a restore that
        // would be refused.
        if (const QString equipo = Restauracion::EquipoConDatosAbiertos(); !equipo.isEmpty()) {
            MsgBoxAmb(TxtAmb(Restauracion::MsjEquipoConDatosAbiertos(equipo)), Mensajes::Information);
            return;
        }
    }
    const QString copia = item->data(Qt::UserRole).toString();
    const QString momento = CopiasSeguridad::MomentoDe(copia).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // Any answer but Yes leaves the database as it is; a box closed without a button counts as
    // Cancel.
    if (MsgBoxAmb(TxtAmb(QStringLiteral("El contenido de la base de datos se sustituirá por el de la copia del ") + momento
                         + QStringLiteral(".\r\nSe perderán los cambios hechos después de esa copia (antes se guardará una copia ")
                         + QStringLiteral("del estado actual).\r\n¿Desea restaurarla?")),
                  Mensajes::YesNo | Mensajes::Question | Mensajes::DefaultButton2)
        != Mensajes::Yes)
        return;
    if (conectada) {
        // The work open is saved or given up first; then every window closes and this
        // machine's locks go with them.
        if (frmMain* m = IU::VentanaPrincipal(); m && !m->PreguntaGuardar())
            return;
        DatSolic().Init();
    }
    // A non-zero result keeps the window open with the list read again; zero closes it, then emits
    // Restaurada.
    if (Restauracion::RestauraCopia(copia) != 0) {
        llenaLista();
        return;
    }
    IU::Descarga(this);
    emit Restaurada();
}

void frmCopiasSeg::cmdCopiar_Click()
{
    // An empty path means no copy was made and no message is shown; the list is read again either
    // way.
    const QString copia = CopiasSeguridad::CopiaSeguridad();
    if (!copia.isEmpty())
        MsgBoxAmb(TxtAmb(QStringLiteral("Se ha hecho la copia de seguridad ") + QDir::toNativeSeparators(copia) + QStringLiteral(".")),
                  Mensajes::Information);
    llenaLista();
}

void frmCopiasSeg::cmdCerrar_Click()
{
    IU::Descarga(this);
}
