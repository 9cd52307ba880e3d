#pragma once
// Fixture of the form engine's tests: a fresh program folder with its database open as the
// application's connection, a catalogue written by each test, the context back to its state
// at creation, and the windows the engine sees as open.

#include "ControlesPrueba.h"

#include "binding/CED.h"
#include "binding/CEDFormularios.h"
#include "context/VentanaNivel.h"
#include "context/clsDatSolic.h"
#include "controls/Campos.h"
#include "data/AccesoBD.h"
#include "data/clsConexion.h"
#include "data/esquema/CarpetaPrograma.h"
#include "util/Errores.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>
#include <vector>

namespace PruebasCED {


inline const QString NIF = QStringLiteral("G12345678");
inline const QString EXP = QStringLiteral("101G1234567820250301");

// A window of the tests: what a save of its level reads from it is what aporta gives, as a
// real window's AportaDatosNivel gives it, and its computed fields recalculate as a real
// window's do.
class VentanaMotor : public QWidget, public VentanaNivel {
public:
    std::function<void(DatosNivel&)> aporta;
    // Each NivelGuardado received: (level, operation).
    QList<QPair<int, int>> nivelesGuardados;
    void AportaDatosNivel(DatosNivel& d) const override
    {
        if (aporta)
            aporta(d);
    }
    void NivelGuardado(int eTipOper) override { nivelesGuardados.append({CED::Variables().EstApp(), eTipOper}); }
    void ActCamposCalc() override { Campos::ActCamposCalc(this); }
};

struct Sent {
    QString grp, cod, sent, amb;
};

class MotorCED : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.Valida()) << qPrintable(carpeta.Error());
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
        ASSERT_TRUE(gConexion->Abierta());
        clsDatSolic::Reinicia();
        CED::FijaVentanasAbiertas([this] {
            QList<QWidget*> l;
            for (auto& v : ventanas)
                l << v.get();
            return l;
        });
    }
    void TearDown() override
    {
        ventanas.clear();
        CED::FijaVentanasAbiertas(nullptr);
        CED::DescartaCatalogo();
        clsDatSolic::Reinicia();
        gConexion->Cerrar();
        gConexion.reset();
    }

    // Writes the catalogue of the test into the program folder.
    void Catalogo(const QList<Sent>& sents)
    {
        QString t = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DATA VERSION=\"1\">\n<TBL NOM=\"SENTSQL\">\n");
        for (const Sent& s : sents) {
            QString sent = s.sent;
            sent.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('<'), QLatin1String("&lt;"));
            t += s.amb.isEmpty() ? QStringLiteral("<FIL>") : QStringLiteral("<FIL amb=\"%1\">").arg(s.amb);
            t += QStringLiteral("<GRP>%1</GRP><COD>%2</COD><SENT>%3</SENT></FIL>\n").arg(s.grp, s.cod, sent);
        }
        t += QStringLiteral("</TBL>\n</DATA>\n");
        QFile f(carpeta.Dir() + QStringLiteral("/sent.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(t.toUtf8());
        f.close();
        CED::DescartaCatalogo();
    }

    QWidget* Ventana(const QString& nombre, std::function<void(DatosNivel&)> aporta = {})
    {
        auto v = std::make_unique<VentanaMotor>();
        v->aporta = std::move(aporta);
        ventanas.push_back(std::move(v));
        ventanas.back()->setObjectName(nombre);
        return ventanas.back().get();
    }

    static void Ejecuta(const QString& sql, const ListaVariantes& p = {})
    {
        ASSERT_EQ(AccesoBD::EjecutaSQL(sql, p), 0) << qPrintable(sql);
    }
    static QString Valor(const QString& sql, const ListaVariantes& p = {}) { return AccesoBD::ValorSQL(sql, p).aTexto(); }

    // The lines of the fatal report that f makes.
    template <class F>
    static QStringList Informe(F f)
    {
        try {
            f();
        } catch (const Errores::InformeFatal& e) {
            return e.lineas();
        }
        return {};
    }

    Pruebas::CarpetaPrograma carpeta;
    std::vector<std::unique_ptr<QWidget>> ventanas;
    clsDatSolic& dat() { return clsDatSolic::Instancia(); }
};

} // namespace PruebasCED
