// The cross-checks of a dossier on a real database: each check tripped and cleared, the years
// and the call taken from the dossier itself, the order of the sentences.
#include "ComprobPrueba.h"

#include "checks/Descuadres.h"
#include "util/Errores.h"

#include <functional>

using namespace PruebasComprob;
using Descuadres::HayDescuadres;
using Descuadres::TxtDescuadres;

namespace {

const QString FIN = QStringLiteral("\r\n\r\n");

// Programme 001 of the 101 dossier (multi-year, 2025 to 2027) agrees in every year; project
// 002 has no figures at all, which agrees too (nothing against nothing).
class Comprobaciones : public Contexto {
protected:
    void SetUp() override
    {
        Contexto::SetUp();
        for (const char* anio : {"2025", "2026", "2027"})
            AnioCuadrado(EXP_101, QStringLiteral("001"), QString::fromLatin1(anio), 1000, 400);
    }
};

struct Caso {
    const char* nombre;
    std::function<void()> prepara;
    bool inclPersonalProgr;
    QString esperado;
};

const QString P001 = QStringLiteral("001");
const QString P003 = QStringLiteral("003");
const QString A2025 = QStringLiteral("2025");
const QString A2026 = QStringLiteral("2026");
const QString A2027 = QStringLiteral("2027");

// Programme 003: single-year, one budget row of 2025.
void Progr003(const Presup& p, double solicitado, double retrib, double ss)
{
    PonProgr(EXP_101, P003, 0);
    PonPresup(EXP_101, P003, A2025, p);
    PonSolicitado(EXP_101, P003, A2025, solicitado);
    PonPersonalProgr(EXP_101, P003, A2025, retrib, ss);
}

Presup Gastos(double mant, double diet = 0, double perl = 0, double perlOtras = 0, double irpf = 0)
{
    Presup p;
    p.mantkova = mant;
    p.dietkova = diet;
    p.perlkova = perl;
    p.perlotras = perlOtras;
    p.irpfkova = irpf;
    return p;
}

const QString TXT_A = QStringLiteral("Programa 001: No coinciden los números de beneficiarios de los apartados 4.5.1 y 5 ") + FIN;
const QString TXT_E_2026 = QStringLiteral("Programa 001, proyecto 002: no coinciden los costes totales de personal de los "
                                          "apartados 7.1 (320,00) y 8.1.1 (300,00) para el año 2026.")
    + FIN;
const QString TXT_C_003 = QStringLiteral("Programa 003: no coinciden la cuantía total solicitada del apartado 5 (999,99) y "
                                         "el total de gastos corrientes y de inversión (cuantía solicitada al KOVA) del "
                                         "apartado 6 (1.000,00) para el año 2025.")
    + FIN;

const Caso CASOS[] = {
    {"sin descuadres", [] {}, true, QString()},
    // A: beneficiaries of the places against the yearly table, over all years.
    {"A distinto",
     [] {
         PonBenefDistrib(EXP_101, P001, 10);
         PonBenefAnio(EXP_101, P001, A2025, 4);
         PonBenefAnio(EXP_101, P001, A2026, 5);
     },
     true, TXT_A},
    {"A igual",
     [] {
         PonBenefDistrib(EXP_101, P001, 10);
         PonBenefAnio(EXP_101, P001, A2025, 4);
         PonBenefAnio(EXP_101, P001, A2026, 6);
     },
     true, QString()},
    {"A con un lado vacio", [] { PonBenefDistrib(EXP_101, P001, 10); }, true, QString()},
    // B (call 101): travel above 3% of the year's requested total, compared in cents.
    {"B un centimo por encima", [] { Progr003(Gastos(969.99, 30.01), 1000, 0, 0); }, true,
     QStringLiteral("Programa 003: En el apartado 6, las dietas y gastos de viaje (30,01) superan el 3% (30,00) de la "
                    "cuantía solicitada total (1.000,00) para el año 2025.")
         + FIN},
    {"B justo el 3%", [] { Progr003(Gastos(970, 30), 1000, 0, 0); }, true, QString()},
    // C: the places' amount requested against the budget row (IRPF is not part of it).
    {"C distinto", [] { Progr003(Gastos(1000), 999.99, 0, 0); }, true, TXT_C_003},
    {"C igual, con IRPF aparte", [] { Progr003(Gastos(1000, 0, 0, 0, 50), 1000, 0, 0); }, true, QString()},
    {"C un año sin presupuesto",
     [] {
         PonProgr(EXP_101, P003, 0);
         PonSolicitado(EXP_101, P003, A2025, 5);
     },
     true,
     QStringLiteral("Programa 003: no coinciden la cuantía total solicitada del apartado 5 (5,00) y el total de gastos "
                    "corrientes y de inversión (cuantía solicitada al KOVA) del apartado 6 (0,00) para el año 2025.")
         + FIN},
    // D: budgeted personnel (all three sources) against the staff table.
    {"D distinto", [] { Progr003(Gastos(600, 0, 400, 100), 1000, 450, 40); }, true,
     QStringLiteral("Programa 003: no coinciden los costes totales de personal de los apartados 6.1 (500,00) y 7.1.1 "
                    "(490,00) para el año 2025.")
         + FIN},
    {"D igual", [] { Progr003(Gastos(600, 0, 400, 100), 1000, 450, 50); }, true, QString()},
    {"D no pedido", [] { Progr003(Gastos(600, 0, 400, 100), 1000, 450, 40); }, false, QString()},
    // E: each project's budgeted personnel against its staff table, year by year; the
    // mismatch of the second year names that year.
    {"E distinto en el segundo año",
     [] {
         PonPresupProy(EXP_101, P001, QStringLiteral("002"), A2026, 300, 20, 0);
         PonPersonalProy(EXP_101, P001, QStringLiteral("002"), A2026, 300, 0);
     },
     true, TXT_E_2026},
    {"E igual",
     [] {
         PonPresupProy(EXP_101, P001, QStringLiteral("002"), A2026, 300, 20, 0);
         PonPersonalProy(EXP_101, P001, QStringLiteral("002"), A2026, 300, 20);
     },
     false, QString()},
    // Years: a multi-year programme is checked over the dossier's three years, a single-year
    // one over the first year only.
    {"plurianual: tercer año", [] { PonSolicitado(EXP_101, P001, A2027, 1); }, true,
     QStringLiteral("Programa 001: no coinciden la cuantía total solicitada del apartado 5 (1.001,00) y el total de "
                    "gastos corrientes y de inversión (cuantía solicitada al KOVA) del apartado 6 (1.000,00) para el "
                    "año 2027.")
         + FIN},
    {"anual: el segundo año no cuenta",
     [] {
         Progr003(Gastos(1000), 1000, 0, 0);
         PonSolicitado(EXP_101, P003, A2026, 5);
     },
     true, QString()},
    // Order: programme by programme; A first, then year by year.
    {"orden de las frases",
     [] {
         Progr003(Gastos(1000), 999.99, 0, 0);
         PonPresupProy(EXP_101, P001, QStringLiteral("002"), A2026, 300, 20, 0);
         PonPersonalProy(EXP_101, P001, QStringLiteral("002"), A2026, 300, 0);
         PonBenefDistrib(EXP_101, P001, 10);
         PonBenefAnio(EXP_101, P001, A2025, 9);
     },
     true, TXT_A + TXT_E_2026 + TXT_C_003},
};

} // namespace

TEST_F(Comprobaciones, CadaComprobacionSaltaYSeDespeja)
{
    for (const Caso& c : CASOS) {
        SCOPED_TRACE(c.nombre);
        gConexion->BeginTrans();
        try {
            c.prepara();
            EXPECT_EQ(HayDescuadres(EXP_101, c.inclPersonalProgr), !c.esperado.isEmpty());
            EXPECT_EQ(TxtDescuadres().toStdString(), c.esperado.toStdString());
        } catch (const Errores::InformeFatal& e) {
            ADD_FAILURE() << qPrintable(e.lineas().join(QLatin1Char('\n')));
        }
        gConexion->RollbackTrans();
    }
}

// Programme 001 of the 101 dossier asks the places for one euro more in its third year.
TEST_F(Comprobaciones, ElResultadoNoDependeDeLoQueTengaAbiertoElContexto)
{
    PonSolicitado(EXP_101, P001, A2027, 1);
    ASSERT_TRUE(HayDescuadres(EXP_101, true));
    const QString esperado = TxtDescuadres();
    ASSERT_TRUE(esperado.endsWith(QStringLiteral("para el año 2027.") + FIN)) << qPrintable(esperado);

    struct Estado {
        const char* nombre;
        int estApp;
        QString codExp;
        int estPA;
    };
    // The entity level, and a single-year programme of the special dossier open.
    const Estado estados[] = {{"entidad", EST_ENT, QString(), 0}, {"otro expediente", EST_PROGR, EXP_241, 0}};
    for (const Estado& s : estados) {
        SCOPED_TRACE(s.nombre);
        dat().EstApp(s.estApp);
        dat().TipOper(OPER_MODIF);
        dat().CodExp(s.codExp);
        dat().EstPA(s.estPA);
        EXPECT_TRUE(HayDescuadres(EXP_101, true));
        EXPECT_EQ(TxtDescuadres(), esperado);
    }
}

TEST_F(Comprobaciones, LlamadaEspecialSoloComparaPersonalConApartadosRenumerados)
{
    // Beneficiaries and amounts that disagree are not compared in a special call; the
    // personnel mismatch names sections 5.1 and 6.1.1, and the figures stay as they are even
    // when they contain "6,1" or "6.1".
    PonProgr(EXP_241, P001, 1);
    PonBenefDistrib(EXP_241, P001, 10);
    PonBenefAnio(EXP_241, P001, A2025, 1);
    PonSolicitado(EXP_241, P001, A2026, 7);
    PonPresup(EXP_241, P001, A2025, Gastos(0, 0, 1216.10));
    PonPersonalProgr(EXP_241, P001, A2025, 6100, 0);
    PonPresup(EXP_241, P001, A2026, Gastos(0, 0, 6.1));

    EXPECT_TRUE(HayDescuadres(EXP_241, true));
    EXPECT_EQ(TxtDescuadres().toStdString(),
              (QStringLiteral("Actuación 001: no coinciden los costes totales de personal de los apartados 5.1 "
                              "(1.216,10) y 6.1.1 (6.100,00) para el año 2025.")
               + FIN
               + QStringLiteral("Actuación 001: no coinciden los costes totales de personal de los apartados 5.1 "
                                "(6,10) y 6.1.1 (0,00) para el año 2026.")
               + FIN)
                  .toStdString());
    EXPECT_FALSE(HayDescuadres(EXP_241, false));
}

TEST_F(Comprobaciones, DietasSoloEnLaConvocatoria101)
{
    const QString exp102 = QStringLiteral("102G1234567820250301");
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) "
                           "VALUES (?, ?, '102', '20250301', 1)"),
            {exp102, NIF});
    PonProgr(exp102, P001, 0);
    PonPresup(exp102, P001, A2025, Gastos(900, 100));
    PonSolicitado(exp102, P001, A2025, 1000);
    EXPECT_FALSE(HayDescuadres(exp102, true)) << qPrintable(TxtDescuadres());
}

TEST_F(Comprobaciones, SinProgramasNoHayNadaQueComparar)
{
    PonSolicitado(EXP_101, P001, A2027, 1);
    ASSERT_TRUE(HayDescuadres(EXP_101, true));
    EXPECT_FALSE(HayDescuadres(QStringLiteral("101X0000000020250301"), true));
    EXPECT_TRUE(TxtDescuadres().isEmpty());
}
