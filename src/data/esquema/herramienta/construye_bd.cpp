// construye_bd: makes the program folder's default database and its settings file.
//
//     QUELMIRA_CLAVE_BD=<password> construye_bd <resources/base> <quelmira.db> <quelmira.ini>
//
// The database is always rebuilt from the schema and the base data (the build runs this tool
// only when they have changed). The settings file is written only when it does not exist yet,
// so that what the user changed in it (the database location, say) is kept.

#include "data/esquema/ConstructorBD.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <ctime>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "uso: construye_bd <dir. recursos base> <base de datos> <fichero ini>\n");
        return 2;
    }
    const QString clave = qEnvironmentVariable("QUELMIRA_CLAVE_BD");
    if (clave.isEmpty()) {
        std::fprintf(stderr, "construye_bd: falta la variable de entorno QUELMIRA_CLAVE_BD\n");
        return 2;
    }
    const QString recursos = args[1], bd = args[2], ini = args[3];
    try {
        const std::clock_t inicio = std::clock();
        ConstructorBD::CreaBaseDatos(bd, clave, recursos);
        const double ms = 1000.0 * double(std::clock() - inicio) / CLOCKS_PER_SEC;
        std::printf("%s construida (%.0f ms de CPU)\n", qPrintable(bd), ms);
        if (!QFileInfo::exists(ini)) {
            ConstructorBD::EscribeIni(ini, bd, clave);
            std::printf("%s escrito\n", qPrintable(ini));
        }
    } catch (const ErrorEjecucion& e) {
        std::fprintf(stderr, "construye_bd: %s\n", qPrintable(e.descripcion()));
        return 1;
    }
    return 0;
}
