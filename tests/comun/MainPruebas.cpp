// Test entry point: a Qt application object for the whole run, and fatal reports turned
// into exceptions that tests can catch.
#include "util/Errores.h"
#include "util/Mensajes.h"

#include <gtest/gtest.h>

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
    AppPruebas app(argc, argv);
    Errores::ModoPrueba modo;
    // No test waits for a dialog: questions nobody scripted take their default button.
    Mensajes::Instala(std::make_unique<Mensajes::PresentadorGuionado>());
    return RUN_ALL_TESTS();
}
