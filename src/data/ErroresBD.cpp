#include "data/ErroresBD.h"

#include "data/motor/Sentencia.h"
#include "util/Errores.h"
#include "util/Mensajes.h"

namespace ErroresBD {

namespace Num = Motor::Interno::Num;

std::optional<Condicion> CondicionDe(const ErrorEjecucion& e)
{
    const QString d = e.descripcion();
    switch (e.numero()) {
    case Num::Bloqueado:
        return Condicion::Ocupada;
    case Num::SoloLectura:
        return Condicion::SoloLectura;
    case Num::FicheroNoEncontrado:
        return Condicion::NoExiste;
    case Num::FormatoNoReconocido:
        return Condicion::NoEsBD;
    case Num::ErrorDisco:
        if (d.contains(QLatin1String("full"), Qt::CaseInsensitive))
            return Condicion::DiscoLleno;
        return Condicion::ErrorDisco;
    case Num::NoSePuedeAbrir:
        if (d.contains(QLatin1String("otro usuario")))
            return d.contains(QLatin1String("bloqueado")) ? Condicion::Ocupada : Condicion::EnUso;
        if (d.contains(QLatin1String("no es una base de datos")) || d.contains(QStringLiteral("contraseña")))
            return Condicion::NoEsBD;
        if (d.contains(QLatin1String("readonly"), Qt::CaseInsensitive) || d.contains(QLatin1String("fichero de bloqueo")))
            return Condicion::SoloLectura;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

QString Mensaje(Condicion c, const QString& sRuta)
{
    const QString fichero = sRuta.isEmpty() ? QStringLiteral("La base de datos")
                                            : QStringLiteral("La base de datos ") + sRuta;
    const QString sinCambios = QStringLiteral("\r\nNo se ha guardado ni cambiado nada; puede volver a intentarlo.");
    switch (c) {
    case Condicion::EnUso:
        return fichero + QStringLiteral(" está en uso en otro equipo y no se puede abrir ahora.") + sinCambios;
    case Condicion::Ocupada:
        return fichero + QStringLiteral(" está ocupada por otro equipo en este momento.") + sinCambios;
    case Condicion::NoExiste:
        return fichero + QStringLiteral(" no existe o no está accesible.") + sinCambios;
    case Condicion::SoloLectura:
        return fichero + QStringLiteral(" es de solo lectura: no se puede escribir en ella.") + sinCambios;
    case Condicion::DiscoLleno:
        return QStringLiteral("El disco de la base de datos está lleno.") + sinCambios;
    case Condicion::ErrorDisco:
        return QStringLiteral("Error de disco o de red al acceder a la base de datos.") + sinCambios;
    case Condicion::NoEsBD:
        return fichero + QStringLiteral(" no es una base de datos del programa o su contraseña no es la configurada.")
               + sinCambios;
    }
    return QString();
}

void Informa(Condicion c, const QString& sRuta)
{
    const QString texto = Mensaje(c, sRuta);
    const int botones = Mensajes::Exclamation | Mensajes::OKOnly;
    if (Errores::ganchos().muestraMensaje)
        Errores::ganchos().muestraMensaje(texto, botones);
    else
        Mensajes::MsgBox(texto, botones);
}

} // namespace ErroresBD
