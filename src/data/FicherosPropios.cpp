#include "FicherosPropios.h"

#include "FichIni.h"
#include "clsConexion.h"

#include "util/ComparaRutas.h"
#include "util/Rutas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace FicherosPropios {

namespace {

// Whether sRuta is the database file sBD itself or one of its companions: a file of the same
// folder whose name is the database's name followed by "." or "-" ("quelmira.db.lck",
// "quelmira.db-journal", "quelmira.db.PC1.copia").
bool esDeLaBase(const QString& sRuta, const QString& sBD)
{
    if (sBD.trimmed().isEmpty())
        return false;
    if (Rutas::MismoFichero(sRuta, sBD))
        return true;
    const QFileInfo ruta(Rutas::RutaResuelta(sRuta));
    const QFileInfo bd(Rutas::RutaResuelta(sBD));
    if (ruta.absolutePath() != bd.absolutePath())
        return false;
    const QString nombre = ruta.fileName();
    const QString base = bd.fileName();
    return nombre.size() > base.size() && nombre.startsWith(base)
           && (nombre.at(base.size()) == QLatin1Char('.') || nombre.at(base.size()) == QLatin1Char('-'));
}

// Whether sRuta lies inside the folder sDir (at any depth).
bool dentroDe(const QString& sRuta, const QString& sDir)
{
    const QString dir = Rutas::RutaResuelta(sDir);
    const QString ruta = Rutas::RutaResuelta(sRuta);
    return ruta.startsWith(dir + QLatin1Char('/'));
}

} // namespace

bool EsPropio(const QString& sRuta)
{
    if (sRuta.trimmed().isEmpty())
        return false;
    const QString bdEnUso = FichIni::LeeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB"));
    const QString bdPrograma = Rutas::EnPrograma(Rutas::NombrePrograma() + QStringLiteral(".db"));
    if (esDeLaBase(sRuta, bdEnUso) || esDeLaBase(sRuta, bdPrograma))
        return true;
    QStringList propios = {Rutas::FicheroIni(), Rutas::FicheroLog(), Rutas::EnPrograma(QStringLiteral("sent.dat")),
                           Rutas::EnPrograma(Rutas::NombrePrograma())};
    if (QCoreApplication::instance())
        propios << QCoreApplication::applicationFilePath();
    for (const QString& p : propios)
        if (Rutas::MismoFichero(sRuta, p))
            return true;
    for (const char* carpeta : {"doc", "ico", "convocatorias"})
        if (dentroDe(sRuta, Rutas::EnPrograma(QString::fromLatin1(carpeta))))
            return true;
    // The program folder itself, named as a file.
    return Rutas::MismoFichero(sRuta, Rutas::DirPrograma());
}

} // namespace FicherosPropios
