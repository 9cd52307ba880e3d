// ayudante_motor <file> <exclusiva|compartida> <password>
// Prints "ABIERTA" or "ERROR <number> <description>", then keeps the database open until its
// standard input reaches its end, and prints "CERRADA".
#include "data/motor/Motor.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "uso: ayudante_motor <fichero> <exclusiva|compartida> <clave>\n");
        return 2;
    }
    const QString ruta = QString::fromLocal8Bit(argv[1]);
    const bool exclusiva = std::string(argv[2]) == "exclusiva";
    std::unique_ptr<Motor::BaseDatos> bd;
    try {
        bd = Motor::BaseDatos::Abrir(ruta, exclusiva, QString::fromLocal8Bit(argv[3]));
        std::printf("ABIERTA\n");
    } catch (const ErrorEjecucion& e) {
        std::printf("ERROR %d %s\n", e.numero(), e.descripcion().toUtf8().constData());
    }
    std::fflush(stdout);
    std::string linea;
    while (std::getline(std::cin, linea)) {
    }
    bd.reset();
    std::printf("CERRADA\n");
    std::fflush(stdout);
    return 0;
}
