/*
 * Shows why the application's database could not be opened and waits for the user to pick a way
 * out. PonCondicion reads the configured path, writes the cause and offers the restore button only
 * when a backup of that path exists. Locating another database or restoring a backup ends in
 * sigue, which hands control back to General::ContinuaArranque and closes the window. After a
 * restore, reintenta rebuilds the global connection and, if it still fails, shows the new
 * condition instead.
 */
#include "frmSinBD.h"
#include "ui_frmSinBD.h"

#include "General.h"
#include "IU.h"
#include "frmCopiasSeg.h"
#include "frmUbicarBD.h"

#include "controls/RegistroVentanas.h"
#include "data/CopiasSeguridad.h"
#include "data/FichIni.h"
#include "data/clsConexion.h"

#include <QPointer>

frmSinBD::frmSinBD(QWidget* parent) : Ventana(parent), ui(new Ui::frmSinBD)
{
    ui->setupUi(this);
    // The window deletes itself once closed, so after sigue calls close() the object is gone; the
    // QPointer in cmdUbicar_Click relies on this.
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui->cmdUbicar, &QPushButton::clicked, this, &frmSinBD::cmdUbicar_Click);
    connect(ui->cmdRestaurar, &QPushButton::clicked, this, &frmSinBD::cmdRestaurar_Click);
    connect(ui->cmdSalir, &QPushButton::clicked, this, &frmSinBD::cmdSalir_Click);
}

frmSinBD::~frmSinBD() = default;

// The window is made without a parent and is raised and activated so it comes to the front during
// start-up.
frmSinBD* frmSinBD::Muestra(ErroresBD::Condicion c)
{
    auto* w = new frmSinBD;
    w->PonCondicion(c);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void frmSinBD::PonCondicion(ErroresBD::Condicion c)
{
    const QString ruta = FichIni::LeeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB"));
    ui->lblMensaje->setText(ErroresBD::Causa(c, ruta));
    // Restore is offered only when MasReciente returns a non-empty path for the configured file.
    ui->cmdRestaurar->setVisible(!CopiasSeguridad::MasReciente(ruta).isEmpty());
}

void frmSinBD::cmdUbicar_Click()
{
    QWidget* w = IU::MuestraVentana(RegistroVentanas::NombreVentana<frmUbicarBD>());
    if (!w)
        return;
    // The dialog opens the database it is given; once it has gone, an open connection means the
    // start-up can go on.
    QPointer<frmSinBD> yo(this);
    // yo becomes null if this window has already closed and deleted itself before the locate
    // dialog goes; checking gConexion first avoids calling Abierta on a null connection.
    connect(w, &QObject::destroyed, this, [yo] {
        if (yo && gConexion && gConexion->Abierta())
            yo->sigue();
    });
}

void frmSinBD::cmdRestaurar_Click()
{
    auto* w = qobject_cast<frmCopiasSeg*>(IU::MuestraVentana(RegistroVentanas::NombreVentana<frmCopiasSeg>()));
    // Qt::UniqueConnection makes a second press on Restaurar, with the same backup window still
    // open, leave one connection, so reintenta runs once per restore.
    if (w)
        connect(w, &frmCopiasSeg::Restaurada, this, &frmSinBD::reintenta, Qt::UniqueConnection);
}

void frmSinBD::cmdSalir_Click()
{
    General::FinAplicacion(0);
}

void frmSinBD::reintenta()
{
    gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
    // On failure the new connection is dropped, leaving gConexion null, and the window stays open
    // with the message and choices of the new condition.
    if (const auto c = gConexion->AbreOCondicion(APERT_COMPARTIDA)) {
        gConexion.reset();
        PonCondicion(*c);
        return;
    }
    sigue();
}

void frmSinBD::sigue()
{
    // The presentation window first: the program must never be left without a window.
    General::ContinuaArranque();
    close();
}
