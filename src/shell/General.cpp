#include "General.h"

#include "Actualizacion.h"
#include "IU.h"
#include "PresentadorQt.h"
#include "VentanasShell.h"
#include "frmMain.h"
#include "frmPresent.h"
#include "frmSinBD.h"

#include "binding/CED.h"
#include "checks/VentanasComprob.h"
#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "context/CopiaUnica.h"
#include "data/AccesoBD.h"
#include "data/CarpetasUsuario.h"
#include "data/CopiasSeguridad.h"
#include "data/ErroresBD.h"
#include "data/FichIni.h"
#include "data/Registry.h"
#include "data/clsConexion.h"
#include "data/motor/Motor.h"
#include "util/Errores.h"
#include "util/Mensajes.h"
#include "util/Rutas.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <ctime>

namespace General {

namespace {

const QString CLAVE_INTERNACIONAL = QStringLiteral(".DEFAULT\\Control Panel\\International");

// The first character of a regional value; "" when it cannot be read.
QString primerCaracter(const QString& sValor)
{
    const Variante v = Registry::LeeValorReg(Registry::HKEY_USERS, CLAVE_INTERNACIONAL, sValor);
    if (!v.esTexto())
        return QString();
    return v.texto().left(1);
}

} // namespace

void RegistraVentanas()
{
    RegistraVentanasShell();
    RegistraVentanasComprob();
}

QString VersionPrograma()
{
    return QStringLiteral("%1.%2.%3").arg(QUELMIRA_VERSION_MAJOR).arg(QUELMIRA_VERSION_MINOR).arg(QUELMIRA_VERSION_PATCH);
}

GanchosImpresion& Impresion()
{
    static GanchosImpresion g;
    return g;
}

void ConfigPagImpresion()
{
    if (Impresion().configPagImpresion)
        Impresion().configPagImpresion();
}

void RestaurarConfigPag()
{
    if (Impresion().restaurarConfigPag)
        Impresion().restaurarConfigPag();
}

OperacionesMenu& Operaciones()
{
    static OperacionesMenu o = [] {
        OperacionesMenu r;
        r.renumProgrProy = [] { DatSolic().RenumProgrProy(); };
        return r;
    }();
    return o;
}

void AvisosRegionales()
{
    const QString sigue = QStringLiteral("\r\nPor favor, modifique la configuración.");
    if (primerCaracter(QStringLiteral("sDecimal")) != QLatin1String(","))
        AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("El separador de decimales de su equipo no es la coma.") + sigue),
                           Mensajes::Exclamation | Mensajes::OKOnly);
    if (primerCaracter(QStringLiteral("sThousand")) != QLatin1String("."))
        AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("El separador de miles de su equipo no es el punto.") + sigue),
                           Mensajes::Exclamation | Mensajes::OKOnly);
}

void MantenimientoInicial()
{
    clsConexion& c = *gConexion;
    Actualizacion::RecargaDescConv();
    if (!c.ExisteCmp(QStringLiteral("PROGR"), QStringLiteral("SISTCALIDAD")))
        c.CreaCmpNuevo(QStringLiteral("PROGR"), QStringLiteral("SISTCALIDAD"), Motor::dbMemo, 0);
    if (!AccesoBD::ExisteTabla(QStringLiteral("COLECTEXP"), c)) {
        Actualizacion::ActualizaVersionAnt();
        Actualizacion::ActualizaEstructura();
    }
    if (!gConexion->ExisteCmp(QStringLiteral("DISTRIB"), QStringLiteral("CODDISTRIB")))
        Actualizacion::RenumeraDistrib();
    if (!AccesoBD::ExisteTabla(QStringLiteral("CONFIG"), *gConexion)) {
        // A condition of the machine (a read-only file) is told here; the start goes on.
        (void)ErroresBD::Protege([] {
            return AccesoBD::EjecutaSQL(QStringLiteral("CREATE TABLE CONFIG(CLAVE TEXT(50) NOT NULL, VALOR MEMO NOT NULL, ")
                                        + QStringLiteral("CONSTRAINT CONFIG_PK PRIMARY KEY(CLAVE))"));
        }, 1);
    }
    Actualizacion::CorrigeCCAA();
    Actualizacion::CreaIndicesClaves();
}

void Main()
{
    // Every fatal report ends through the shut-down sequence.
    Errores::ganchos().finAplicacion = [] { FinAplicacion(1); };
    CED::InstalaEnInformeErrores();
    AmbConv::InstalaEnInformeErrores();
    // The application context exists from here on, in EST_INI, with its hooks filled.
    DatSolic();
    IU::InstalaGanchosContexto();
    RegistraVentanas();

    // An installed program keeps its settings and database in the user's folders: made there
    // from the shipped ones on the first start.
    QString error;
    if (!CarpetasUsuario::Prepara(&error))
        Errores::InformaError({QStringLiteral("[General.Main]"), error});

    AvisosRegionales();

    // A second copy on this computer against the same database would share this machine's
    // locks: it says so and ends before it touches anything.
    if (!CopiaUnica::Toma(FichIni::LeeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB")), DatSolic().NomMaquina())) {
        AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("El programa ya está abierto en este equipo con la misma base de datos.")),
                           Mensajes::Exclamation | Mensajes::OKOnly);
        gConexion.reset();   // an open begun ahead is waited for and let go
        Errores::TerminaProceso(0);
    }

    // The file is keyed on a thread of its own while the presentation window is filled (nothing
    // of that reads the database); the start-up waits for it where it first needs the database.
    // An open begun ahead (AdelantaApertura) goes on when the settings still name the same file
    // and password; otherwise it is dropped and the file opened now.
    // A database that cannot be used (missing, another password, damaged, a folder that cannot
    // be written) is said plainly, with the ways out: another database, a backup, or leaving.
    if (!gConexion || !gConexion->AperturaEnCurso() || gConexion->Nombre() != NombreConexionAplicacion())
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
    gConexion->IniciaApertura(APERT_COMPARTIDA);
    auto presentacion = std::make_unique<frmPresent>();
    presentacion->CargaContenido();
    if (const auto condicion = gConexion->TerminaApertura()) {
        presentacion.reset();
        gConexion.reset();
        frmSinBD::Muestra(*condicion);
        return;
    }
    ContinuaArranque(presentacion.release());
}

void ContinuaArranque(frmPresent* hecha)
{
    std::unique_ptr<frmPresent> presentacion(hecha ? hecha : new frmPresent);
    {
        // One message for a condition every step of the maintenance meets (a read-only file).
        ErroresBD::AmbitoAvisos unaVez;
        // The day's first start keeps a copy of the database as it was.
        CopiasSeguridad::CopiaDiaria();
        MantenimientoInicial();
    }

    RestaurarConfigPag();

    presentacion->setAttribute(Qt::WA_DeleteOnClose);
    presentacion->Form_Load();
    presentacion->show();
    frmPresent* mostrada = presentacion.release();   // deleted when closed

    // Measuring the start-up: once the presentation window has painted, the process ends as
    // "&Cancelar" ends it; with the value "principal" it goes on as "&Aceptar" does and ends
    // once the main window is shown (status 0), or with status 3 when it is not.
    if (qEnvironmentVariableIsSet("QUELMIRA_MEDIR_ARRANQUE")) {
        QApplication::processEvents();
        // The moment the window has painted, on the system's monotonic clock, for the measure
        // to take from the start of the process rather than from its end.
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        std::printf("pintada_ns=%lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
        std::fflush(stdout);
        if (qEnvironmentVariable("QUELMIRA_MEDIR_ARRANQUE") != QLatin1String("principal"))
            mostrada->cmdCancelar_Click();
        mostrada->cmdAceptar_Click();
        QApplication::processEvents();
        FinAplicacion(IU::VentanaPrincipal() && IU::VentanaPrincipal()->isVisible() ? 0 : 3);
    }
}

void FinAplicacion(int iCodigo)
{
    RestaurarConfigPag();
    DatSolic().Desbloquear();
    // An open still running on its thread is waited for and dropped before the process ends.
    if (gConexion && (gConexion->Abierta() || gConexion->AperturaEnCurso()))
        gConexion->Cerrar();
    gConexion.reset();
    Errores::TerminaProceso(iCodigo);
}

void AdelantaApertura()
{
    gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
    gConexion->IniciaApertura(APERT_COMPARTIDA);
}

int Ejecuta(int argc, char** argv)
{
    AdelantaApertura();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quelmira"));
    QApplication::setApplicationVersion(VersionPrograma());
    QApplication::setDesktopFileName(QStringLiteral("quelmira"));
    // The program's icon in every size shipped, so that it stays sharp at any scale.
    QIcon icono;
    for (int lado : {32, 48, 64, 128, 256})
        icono.addFile(Rutas::EnPrograma(QStringLiteral("ico/quelmira-%1.png").arg(lado)), QSize(lado, lado));
    QApplication::setWindowIcon(icono);
    InstalaPresentacionQt();
    Main();
    return QApplication::exec();
}

} // namespace General
