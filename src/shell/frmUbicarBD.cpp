/*
 * Lets the user pick a new database file, stores it under the application connection's MDB key in
 * the settings file and reopens the global connection on it, shared. Carga shows the current path,
 * cmdSeleccionar_Click fills in the new one from a save-file dialog, and cmdAceptar_Click checks
 * it, writes it and reopens the connection. If the new file will not open, both the setting and
 * the connection go back to the previous database. Cancel and Escape unload the window without
 * changing anything.
 */
#include "frmUbicarBD.h"
#include "ui_frmUbicarBD.h"

#include "IU.h"

#include "controls/AmbConv.h"
#include "data/FichIni.h"
#include "data/clsConexion.h"
#include "util/Mensajes.h"
#include "util/Rutas.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiSubWindow>

using AmbConv::MsgBoxAmb;
using AmbConv::TxtAmb;

frmUbicarBD::frmUbicarBD(QWidget* parent) : Ventana(parent), ui(new Ui::frmUbicarBD)
{
    ui->setupUi(this);
    connect(ui->cmdSeleccionar, &QPushButton::clicked, this, &frmUbicarBD::cmdSeleccionar_Click);
    connect(ui->cmdAceptar, &QPushButton::clicked, this, &frmUbicarBD::cmdAceptar_Click);
    connect(ui->cmdCancelar, &QPushButton::clicked, this, &frmUbicarBD::cmdCancelar_Click);
}

frmUbicarBD::~frmUbicarBD() = default;

void frmUbicarBD::Carga()
{
    // The MDI frame, when there is one, goes to the top left corner.
    if (QMdiSubWindow* marco = IU::MarcoDe(this))
        marco->move(0, 0);
    AplicaTerminologia();
    ui->tbbUbicacionAct->setText(FichIni::LeeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB")));
}

void frmUbicarBD::cmdSeleccionar_Click()
{
    // The dialog starts in the user's home folder with the database file's own name.
    const QString nombre = QFileInfo(ui->tbbUbicacionAct->text().trimmed()).fileName();
    Mensajes::PeticionFichero p;
    p.carpetaInicial = Rutas::DirRaizUsuario();
    p.nombreInicial = nombre;
    p.filtro = nombre;
    // An empty result leaves the new-path field as it was.
    const QString ruta = Mensajes::Actual().GuardarFichero(p);
    if (ruta.isEmpty())
        return;
    // Paths longer than LONG_MAX_RUTA (249) characters are refused here, before anything is
    // written.
    if (ruta.size() <= LONG_MAX_RUTA)
        ui->tbbUbicacionNueva->setText(ruta);
    else
        MsgBoxAmb(TxtAmb(QStringLiteral("La nueva ruta es demasiado larga. Elija otra, por favor.")), Mensajes::Information);
}

void frmUbicarBD::cmdAceptar_Click()
{
    const QString nueva = ui->tbbUbicacionNueva->text();
    if (nueva.isEmpty()) {
        MsgBoxAmb(TxtAmb(QStringLiteral("No existe ruta para la nueva ubicación de la base de datos")), Mensajes::Information);
        return;
    }
    if (!QFileInfo::exists(nueva)) {
        MsgBoxAmb(TxtAmb(QStringLiteral("No existe base de datos en la ruta especificada")), Mensajes::Information);
        return;
    }
    // A read-only settings file is made writable before the new path goes in.
    QFile ini(Rutas::FicheroIni());
    if (ini.exists())
        ini.setPermissions(ini.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The old path is read before the write so it can be put back if the new file will not open.
    const QString anterior = FichIni::LeeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB"));
    // A result of 0 from EscribeValorIni is taken as a failed write.
    if (FichIni::EscribeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB"), nueva) == 0) {
        // Nothing changed: the program stays on the database it had.
        MsgBoxAmb(TxtAmb(QStringLiteral("No se ha podido escribir la nueva ruta en el fichero de configuración.")),
                  Mensajes::Exclamation);
        return;
    }
    // The old connection is closed and destroyed before the new one is made on the same connection
    // name, so the two never exist at the same time.
    if (gConexion) {
        if (gConexion->Abierta())
            gConexion->Cerrar();
        gConexion.reset();
    }
    gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
    if (!gConexion->IntentaAbrir(APERT_COMPARTIDA)) {
        // The new file cannot be used (in use, locked, not a database): the user has been told
        // why; the settings and the connection go back to the database the program had.
        FichIni::EscribeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB"), anterior);
        // A blank previous path is not tried; if the old database will not open either, gConexion
        // is left null. In both failure branches the window stays open for another choice.
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        if (!anterior.trimmed().isEmpty() && gConexion->IntentaAbrir(APERT_COMPARTIDA))
            return;
        gConexion.reset();
        return;
    }
    MsgBoxAmb(TxtAmb(QStringLiteral("La ubicación de la base de datos se ha realizado satisfactoriamente")),
              Mensajes::Information);
    // frmSinBD waits for this window's destroyed signal and then checks whether gConexion is open.
    IU::Descarga(this);
}

void frmUbicarBD::cmdCancelar_Click()
{
    IU::Descarga(this);
}

void frmUbicarBD::keyPressEvent(QKeyEvent* ev)
{
    // Only a bare Escape cancels; Escape with modifiers, and every other key, go to the base
    // window.
    if (ev->key() == Qt::Key_Escape && ev->modifiers() == Qt::NoModifier) {
        cmdCancelar_Click();
        return;
    }
    Ventana::keyPressEvent(ev);
}
