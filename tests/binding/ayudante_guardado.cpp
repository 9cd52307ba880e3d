// A second program for the save test: opens the database of the program folder given as its
// first argument and saves the entity of the second argument over and over, each save writing
// the text "g" + its number into every text field, printing "guardado N" after each, until it
// is killed.
#include "VentanaEntPrueba.h"

#include "binding/CEDFormularios.h"
#include "context/clsDatSolic.h"
#include "data/clsConexion.h"
#include "util/Rutas.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    Rutas::FijaDirPrograma(QString::fromLocal8Bit(argv[1]));
    Rutas::FijaNombrePrograma(QStringLiteral("quelmira"));
    gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
    gConexion->Abrir(APERT_COMPARTIDA);

    PruebasCED::VentanaEnt ventana;
    CED::FijaVentanasAbiertas([&ventana] { return QList<QWidget*>{&ventana}; });
    clsDatSolic& dat = clsDatSolic::Instancia();
    dat.Ganchos().informaGuardado = [](const QString&) {};
    dat.NIFEnt(QString::fromLocal8Bit(argv[2]));
    dat.EstApp(EST_ENT);
    dat.TipOper(OPER_MODIF);
    dat.ModoEdicion(MODO_EDITABLE);
    CED::BD2Frm(&ventana);

    for (int n = 1;; ++n) {
        const QString g = QStringLiteral("g%1").arg(n);
        for (const char* col : {"NOM", "SIGLAS", "DOM", "TEL", "FAX", "EMAIL", "WEB", "NOMREPRES", "CARGOREPRES", "FIN"})
            ventana.Pon(col, g);
        if (!dat.GuardaBD())
            return 1;
        std::printf("guardado %d\n", n);
        std::fflush(stdout);
    }
}
