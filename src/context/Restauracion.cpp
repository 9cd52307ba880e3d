/*
 * Restores a chosen backup copy over the application's database while keeping the lock rows of
 * other machines. RestauraCopia first copies the chosen file to a temporary file in the backup
 * folder. When a connection is open, it refuses while another machine holds a lock, drops this
 * machine's locks, backs up the present state, writes a marker lock, saves the other machines'
 * lock rows and closes the connection. It then restores, opens a new shared connection, empties
 * BLOQUEOS and puts the saved rows back, and reports the outcome.
 */
#include "context/Restauracion.h"

#include "context/clsDatSolic.h"
#include "binding/AmbConvTexto.h"
#include "data/AccesoBD.h"
#include "data/CopiasSeguridad.h"
#include "data/ErroresBD.h"
#include "data/FichIni.h"
#include "data/clsConexion.h"
#include "util/Mensajes.h"

#include <QDir>
#include <QFile>

using AmbConv::MsgBoxAmb;
using AmbConv::TxtAmb;

namespace Restauracion {

namespace {

void informa(const QString& s, int icono = Mensajes::Information) { MsgBoxAmb(TxtAmb(s), icono); }

QString momento(const QString& sCopia)
{
    return CopiasSeguridad::MomentoDe(sCopia).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// The lock rows of the other machines, to be put back over the copy's.
struct FilaBloqueo {
    ListaVariantes valores;
};

// Each column comes from its own query, and row i pairs the i-th value of each list, stopping at
// the shortest list. Because this machine's rows are excluded, the marker inserted just before
// this call is not kept.
QList<FilaBloqueo> bloqueosDeOtros(const QString& sMaquina)
{
    QList<FilaBloqueo> filas;
    const ListaVariantes exps = AccesoBD::ListaSQL(QStringLiteral("SELECT CODEXP FROM BLOQUEOS WHERE NOMMAQUINA<>?"), {sMaquina});
    const ListaVariantes progrs = AccesoBD::ListaSQL(QStringLiteral("SELECT CODPROGR FROM BLOQUEOS WHERE NOMMAQUINA<>?"), {sMaquina});
    const ListaVariantes proys = AccesoBD::ListaSQL(QStringLiteral("SELECT CODPROY FROM BLOQUEOS WHERE NOMMAQUINA<>?"), {sMaquina});
    const ListaVariantes maqs = AccesoBD::ListaSQL(QStringLiteral("SELECT NOMMAQUINA FROM BLOQUEOS WHERE NOMMAQUINA<>?"), {sMaquina});
    for (int i = 0; i < maqs.size() && i < exps.size() && i < progrs.size() && i < proys.size(); ++i)
        filas.append({{exps[i], progrs[i], proys[i], maqs[i]}});
    return filas;
}

} // namespace

// Gives the name of a machine other than this one that has a lock row; RestauraCopia treats an
// empty text as no such machine.
QString EquipoConDatosAbiertos()
{
    return AccesoBD::ValorSQL(QStringLiteral("SELECT NOMMAQUINA FROM BLOQUEOS WHERE NOMMAQUINA<>?"), {DatSolic().NomMaquina()})
        .aTexto();
}

QString MsjEquipoConDatosAbiertos(const QString& sEquipo)
{
    return QStringLiteral("No se puede restaurar la copia porque el equipo ") + sEquipo
           + QStringLiteral(" tiene datos abiertos.\r\nCuando los cierre, vuelva a intentarlo.");
}

int RestauraCopia(const QString& sCopia)
{
    ErroresBD::AmbitoAvisos unaVez;
    const QString clave = FichIni::LeeValorIni(NombreConexionAplicacion(), QStringLiteral("PWD"));
    // Without an open connection, the database path comes from the ini file, and the lock handling
    // and reconnection below are skipped.
    const bool conectada = gConexion && gConexion->Abierta() && gConexion->ConexDB();
    const QString ruta = conectada ? gConexion->ConexDB()->Ruta()
                                   : FichIni::LeeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB"));
    if (!QFile::exists(sCopia)) {
        informa(QStringLiteral("La copia de seguridad ") + QDir::toNativeSeparators(sCopia) + QStringLiteral(" ya no existe."),
                Mensajes::Exclamation);
        return 1;
    }
    // The chosen copy is read from a file of its own: the copy of the present state taken below
    // may make room by removing the oldest copy, which may be this one.
    const QString fuente = QDir(CopiasSeguridad::Carpeta(ruta)).filePath(QStringLiteral("restaurando.tmp"));
    QFile::remove(fuente);
    if (!QFile::copy(sCopia, fuente)) {
        informa(QStringLiteral("No se puede leer la copia de seguridad ") + QDir::toNativeSeparators(sCopia) + QStringLiteral("."),
                Mensajes::Exclamation);
        return 1;
    }
    // From here on, every return removes the temporary file when borraFuente goes out of scope.
    struct Borra {
        QString f;
        ~Borra() { QFile::remove(f); }
    } borraFuente{fuente};

    const QString maquina = DatSolic().NomMaquina();
    QList<FilaBloqueo> otros;
    if (conectada) {
        const QString equipo = EquipoConDatosAbiertos();
        if (!equipo.isEmpty()) {
            informa(MsjEquipoConDatosAbiertos(equipo));
            return 1;
        }
        // This machine's locks are dropped before the backup is taken, and the marker is written
        // after it, so the present-state copy holds neither.
        DatSolic().EliminaBloqueosMaquina();
        // The present state is kept too: a restore can be undone by restoring this copy.
        CopiasSeguridad::CopiaSeguridad();
        (void)ErroresBD::Protege([&] {
            // A failed marker insert is reported through Protege but does not stop the restore.
            return AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO BLOQUEOS (CODEXP, CODPROGR, CODPROY, NOMMAQUINA) VALUES (?, '', '', ?)"),
                                        {CodigoRestaurando(), maquina});
        }, 1);
        otros = bloqueosDeOtros(maquina);
        // The connection is closed before the file it uses is replaced.
        gConexion->Cerrar();
    }
    QString error;
    const bool hecho = CopiasSeguridad::Restaura(fuente, ruta, clave, &error);
    if (conectada) {
        // The lock rows are rewritten whether or not the restore succeeded.
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        if (gConexion->IntentaAbrir(APERT_COMPARTIDA)) {
            // The copy's locks are of another moment; the marker goes, other machines' rows of
            // now stay.
            // Each statement is tried; a condition of the machine one meets is told here.
            (void)ErroresBD::Protege([] { return AccesoBD::EjecutaSQL(QStringLiteral("DELETE FROM BLOQUEOS")); }, 1);
            for (const FilaBloqueo& f : otros)
                (void)ErroresBD::Protege([&f] {
                    return AccesoBD::EjecutaSQL(
                        QStringLiteral("INSERT INTO BLOQUEOS (CODEXP, CODPROGR, CODPROY, NOMMAQUINA) VALUES (?, ?, ?, ?)"), f.valores);
                }, 1);
        } else {
            // When reopening fails, gConexion is left empty rather than holding a closed
            // connection.
            gConexion.reset();
        }
    }
    if (!hecho) {
        informa(QStringLiteral("No se ha podido restaurar la copia de seguridad: ") + error
                    + QStringLiteral(".\r\nLa base de datos sigue como estaba."),
                Mensajes::Exclamation);
        return 1;
    }
    informa(QStringLiteral("Se ha restaurado la copia de seguridad del ") + momento(sCopia) + QStringLiteral("."));
    return 0;
}

} // namespace Restauracion
