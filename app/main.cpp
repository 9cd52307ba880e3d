#include "shell/General.h"
#include "shell/Ordenes.h"

#include <QStringList>

int main(int argc, char** argv)
{
    // "quelmira ORDEN ..." does its work without windows; without arguments, the program.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (Ordenes::EsOrden(args))
        return Ordenes::Ejecuta(argc, argv);
    return General::Ejecuta(argc, argv);
}
