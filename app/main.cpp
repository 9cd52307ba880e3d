#include "shell/General.h"

int main(int argc, char** argv)
{
    return General::Ejecuta(argc, argv);
}
