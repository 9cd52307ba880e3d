// ayudante_motor <file> <exclusiva|compartida> <password> [escribe]
// Prints "ABIERTA" or "ERROR <number> <description>", then keeps the database open until its
// standard input reaches its end, and prints "CERRADA". With "escribe" it first inserts a row
// 'otro' into table T inside a transaction that it holds for a second and a half before
// committing ("ESCRIBIENDO", then "CONFIRMADA").
#include "data/motor/Motor.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "uso: ayudante_motor <fichero> <exclusiva|compartida> <clave> [escribe]\n");
        return 2;
    }
    const QString ruta = QString::fromLocal8Bit(argv[1]);
    const bool exclusiva = std::string(argv[2]) == "exclusiva";
    std::unique_ptr<Motor::BaseDatos> bd;
    try {
        bd = Motor::BaseDatos::Abrir(ruta, exclusiva, QString::fromLocal8Bit(argv[3]));
        std::printf("ABIERTA\n");
        std::fflush(stdout);
        if (argc == 5 && std::string(argv[4]) == "escribe") {
            Motor::Workspace::BeginTrans();
            bd->Execute(QStringLiteral("INSERT INTO T VALUES ('otro')"));
            std::printf("ESCRIBIENDO\n");
            std::fflush(stdout);
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            Motor::Workspace::CommitTrans();
            std::printf("CONFIRMADA\n");
        }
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
