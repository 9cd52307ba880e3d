// Test entry point: a Qt application object for the whole run, and fatal reports turned
// into exceptions that tests can catch. Tests run under es_ES.UTF-8, the locale of the
// program's users (QUELMIRA_LOCALE_PRUEBAS names another one to compare with).
#include "util/Errores.h"
#include "util/Mensajes.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#ifdef QUELMIRA_PRUEBAS_GUI
#include <QApplication>
using AppPruebas = QApplication;
#else
#include <QCoreApplication>
using AppPruebas = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const char* pedido = std::getenv("QUELMIRA_LOCALE_PRUEBAS");
    const char* loc = pedido && *pedido ? pedido : "es_ES.UTF-8";
    // The application object takes the C library's locale from the environment, and Qt its
    // system locale: both are set before it is made.
    setenv("LC_ALL", loc, 1);
    setenv("LANG", loc, 1);
    if (!std::setlocale(LC_ALL, loc)) {
        std::fprintf(stderr, "El locale %s no está generado en esta máquina (scripts/deps lo genera).\n", loc);
        return 2;
    }
    AppPruebas app(argc, argv);
    Errores::ModoPrueba modo;
    // No test waits for a dialog: questions nobody scripted take their default button.
    Mensajes::Instala(std::make_unique<Mensajes::PresentadorGuionado>());
    return RUN_ALL_TESTS();
}
