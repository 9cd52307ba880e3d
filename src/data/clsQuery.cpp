#include "clsQuery.h"

#include "AccesoBD.h"
#include "FichIni.h"
#include "clsConexion.h"

#include "util/Cadenas.h"
#include "util/Cursor.h"
#include "util/Errores.h"

clsQuery::clsQuery() : NomConexDatos(FichIni::LeeValorIni(QStringLiteral("ConexOmision"), QStringLiteral("Nombre"))) {}

qint16 clsQuery::Ejecutar()
{
    if (SQL.trimmed().isEmpty())
        Errores::InformaError({QStringLiteral("[clsQuery.Ejecutar]"), QStringLiteral("No hay sentencia SQL")});
    Cursor::Espera();
    fallo_.reset();
    conexDatos_ = AccesoBD::ConexionDeSentencia(SQL, Parametros, NomConexDatos, QStringLiteral("QUERY - no coinciden parámetros"),
                                                QStringLiteral("QUERY - no existe conexión"));
    // The values are bound; SQL shows them written in, as reports quote it.
    const QString plantilla = SQL;
    const bool enlazados = AccesoBD::SeEnlazan(Parametros);
    QString conValores;
    auto textoConValores = [&]() -> const QString& {
        if (conValores.isNull())
            conValores = AccesoBD::SustituyeParams(plantilla, Parametros);
        return conValores;
    };
    if (!SinEscribirValores || !enlazados)
        SQL = textoConValores();
    try {
        Motor::BaseDatos* db = conexDatos_->ConexDB();
        if (!db)
            throw ErrorEjecucion(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
        ejecutada_ = SQL;
        numFilAfect_ = enlazados ? db->Execute(plantilla, Parametros) : db->Execute(SQL);
    } catch (const ErrorEjecucion& e) {
        Cursor::Normal();
        // What a user meets in normal work (busy, read-only, disk full, a damaged file, a value
        // longer than its column) goes to the caller untold: the code that owns the operation
        // rolls back and tells it, and the windows keep what was typed.
        if (auto c = ErroresBD::PasaALaZona(e)) {
            fallo_ = std::move(c);
            return 1;
        }
        Errores::InformaError({QStringLiteral("[clsQuery.Ejecutar]"), textoConValores()}, e);
    }
    // An INSERT with a list of values must add its row; one that copies rows may add none.
    if (numFilAfect_ == 0) {
        const QString sentencia = textoConValores().trimmed();
        if (sentencia.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive)
            && sentencia.contains(QLatin1String("VALUES"), Qt::CaseInsensitive))
            Errores::InformaError({QStringLiteral("QUERY - no capturado"), sentencia});
    }
    Cursor::Normal();
    return 0;
}

void clsQuery::Cerrar() { ejecutada_.clear(); }
