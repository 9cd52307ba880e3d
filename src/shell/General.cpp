#include "General.h"

#include "util/Errores.h"

#include <QApplication>

namespace General {

int Main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quelmira"));
    Errores::ganchos().finAplicacion = [] { FinAplicacion(); };
    return 0;
}

void FinAplicacion()
{
    Errores::TerminaProceso(0);
}

} // namespace General
