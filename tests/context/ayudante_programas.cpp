// A second program for the programme tests: opens the database of the program folder given as
// its first argument, opens the dossier of the second argument and, for each line read, opens
// one of its programmes ("abre CODPROGR": prints "editable" or "lectura"), begins a new
// programme ("nuevo": prints "nuevo " + the code shown), saves it with the name "De " + the
// third argument at the moment T, in milliseconds since the epoch ("guarda T": prints
// "guardado " + the code it got, or "fallo") or ends ("fin", keeping its lock rows).
#include "../binding/ControlesPrueba.h"

#include "binding/CEDFormularios.h"
#include "context/clsDatSolic.h"
#include "data/clsConexion.h"
#include "util/Mensajes.h"
#include "util/Rutas.h"

#include <QApplication>
#include <QDateTime>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    Rutas::FijaDirPrograma(QString::fromLocal8Bit(argv[1]));
    Rutas::FijaNombrePrograma(QStringLiteral("quelmira"));
    gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
    gConexion->Abrir(APERT_COMPARTIDA);
    const QString maquina = QString::fromLocal8Bit(argv[3]);

    QWidget ventana;
    ventana.setObjectName(QStringLiteral("frmAnx32"));
    auto* nombre = new PruebasCED::CampoPrueba(&ventana, QStringLiteral("tbaNomProgr"), CampoDatos::TipoCampo::Texto,
                                               QStringLiteral("NOMPROGR"), QStringLiteral("S-A3-PROGR"), QStringLiteral("I-PROGR"));
    CED::FijaVentanasAbiertas([&ventana] { return QList<QWidget*>{&ventana}; });
    Mensajes::GuionPrueba guion;
    clsDatSolic& dat = clsDatSolic::Instancia();
    dat.Ganchos().informaGuardado = [](const QString&) {};
    dat.EditExp(QString::fromLocal8Bit(argv[2]), OPER_MODIF);
    std::printf("listo\n");
    std::fflush(stdout);

    std::string linea;
    while (std::getline(std::cin, linea)) {
        const QString l = QString::fromStdString(linea).trimmed();
        if (l.startsWith(QLatin1String("abre "))) {
            std::printf(dat.EditProgr(l.mid(5)) ? "editable\n" : "lectura\n");
        } else if (l == QLatin1String("nuevo")) {
            guion->respuestas = {Mensajes::No};
            if (dat.NuevoProgr())
                std::printf("nuevo %s\n", qPrintable(dat.CodProgr()));
            else
                std::printf("rehusado\n");
            CED::BD2Frm(&ventana);
            nombre->texto = QStringLiteral("De ") + maquina;
        } else if (l.startsWith(QLatin1String("guarda "))) {
            const qint64 momento = l.mid(7).toLongLong();
            while (QDateTime::currentMSecsSinceEpoch() < momento) {
            }
            if (dat.GuardaBD())
                std::printf("guardado %s\n", qPrintable(dat.CodProgr()));
            else
                std::printf("fallo\n");
        } else if (l == QLatin1String("fin")) {
            break;
        }
        std::fflush(stdout);
    }
    gConexion->Cerrar();
    return 0;
}
