// A second program for the lock tests: opens the database of the program folder given as
// its argument and, for each line read, opens a dossier ("abre CODEXP T": at the moment T, in
// milliseconds since the epoch, prints "editable" or "lectura " + the machine holding it),
// closes it ("cierra": prints "cerrado") or ends ("fin"). "edita CODEXP" opens a dossier as the
// dossier chooser does and prints "editable", or "lectura " + the message shown (line breaks as
// " | ") when it opened read-only. "guarda" saves the open element as "&Guardar" does and
// prints "guardado", or "rechazado " + the message shown.
#include "context/clsDatSolic.h"
#include "data/clsConexion.h"
#include "util/Mensajes.h"
#include "util/Rutas.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Rutas::FijaDirPrograma(QString::fromLocal8Bit(argv[1]));
    Rutas::FijaNombrePrograma(QStringLiteral("quelmira"));
    gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
    gConexion->Abrir(APERT_COMPARTIDA);
    clsDatSolic& dat = clsDatSolic::Instancia();
    std::printf("listo\n");
    std::fflush(stdout);

    std::string linea;
    while (std::getline(std::cin, linea)) {
        const QString l = QString::fromStdString(linea).trimmed();
        if (l.startsWith(QLatin1String("abre "))) {
            const QStringList partes = l.split(QLatin1Char(' '));
            dat.CodExp(partes.value(1));
            // Both processes start at the same moment.
            const qint64 momento = partes.value(2).toLongLong();
            while (QDateTime::currentMSecsSinceEpoch() < momento) {
            }
            dat.EstApp(EST_EXP);
            dat.TipOper(OPER_MODIF);
            if (dat.Bloquear())
                std::printf("editable\n");
            else
                std::printf("lectura %s\n", qPrintable(dat.MaquinaBloq()));
        } else if (l.startsWith(QLatin1String("edita "))) {
            Mensajes::GuionPrueba guion;
            if (dat.EditExp(l.mid(6), OPER_MODIF) && dat.ModoEdicion() == MODO_EDITABLE) {
                std::printf("editable\n");
            } else {
                const QString msj = guion->textos().join(QStringLiteral(" / ")).replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
                std::printf("lectura %s\n", msj.toUtf8().constData());
            }
        } else if (l == QLatin1String("guarda")) {
            Mensajes::GuionPrueba guion;
            if (dat.GuardaBD()) {
                std::printf("guardado\n");
            } else {
                const QString msj = guion->textos().join(QStringLiteral(" / ")).replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
                std::printf("rechazado %s\n", msj.toUtf8().constData());
            }
        } else if (l == QLatin1String("cierra")) {
            dat.Init();
            std::printf("cerrado\n");
        } else if (l == QLatin1String("fin")) {
            break;
        }
        std::fflush(stdout);
    }
    gConexion->Cerrar();
    return 0;
}
