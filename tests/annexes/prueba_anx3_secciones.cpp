// The Annex III windows of sections 4.4 to 9 (activities, beneficiaries, objectives, quality,
// staff and volunteers, technical means, earlier grants, collaboration): a programme opened as
// the level loading opens it and saved without a change keeps every row it had, with and
// without projects; same-named staff, volunteer and activity lines over two years stay apart;
// what the projects roll up cannot be edited while there are projects; the beneficiary rows per
// year of a new programme; the captions and values that depend on the call.
#include "comun/Hijos.h"
#include "shell/ShellPrueba.h"

#include "annexes/frmAnx34.h"
#include "annexes/frmAnx371.h"
#include "annexes/frmAnx372.h"
#include "annexes/frmAnx373.h"
#include "annexes/frmAnx38.h"
#include "binding/CEDFormularios.h"
#include "checks/Descuadres.h"
#include "checks/frmInfoDescuadres.h"
#include "controls/ctlFrameAmb.h"
#include "controls/ctlGrd.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxBloq.h"
#include "controls/ctlTextBoxNum.h"
#include "data/clsCursor.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest/QTest>

#include <map>

using namespace PruebasShell;

namespace {

const QString NIF = QStringLiteral("G12345678");

QString CodExp(const QString& sConv, const QString& sFec) { return sConv + NIF + sFec; }

// The programme's tables, as the level's delete and insert groups and the roll-up touch them.
const QStringList TABLAS_PROGR = {"progr",        "presup",         "obj",      "benefprogr_pa",  "distrib",
                                  "distrib_pa",   "activprogr",     "activprogr_pa", "profalprogr", "profalprogr_pa",
                                  "volprogr",     "volprogr_pa",    "subvantprogrkova", "subvantprogrotras"};

class Anx3Secciones : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        AbreConexion();
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Asociación Ñandú')"), {NIF});
        Principal();
        anterior_ = Descuadres::InstalaPresentacion([this](frmInfoDescuadres& f) { informes << Hijo<QLabel>(f, QStringLiteral("lblMsj"))->text(); });
    }
    void TearDown() override
    {
        Descuadres::InstalaPresentacion(anterior_);
        Shell::TearDown();
    }

    // A stored dossier of call sConv published on sFec with iAnios execution years, and its
    // programme 001 of kind iEstPA with its name, target group and priority.
    void Expediente(const QString& sConv, const QString& sFec, int iAnios, int iEstPA = 1)
    {
        exp = CodExp(sConv, sFec);
        // The base data has target groups for call 101 only.
        if (!AccesoBD::HayFilas(QStringLiteral("SELECT * FROM COLECT WHERE CODCONV=?"), {sConv})) {
            Ejecuta(QStringLiteral("INSERT INTO COLECT (CODCONV, CODCOLECT, DESCCOLECT) VALUES (?, '02', 'Personas con discapacidad')"),
                    {sConv});
            Ejecuta(QStringLiteral("INSERT INTO TIPPROGR (CODCONV, CODCOLECT, CODTIPPROGR, DESCTIPPROGR) VALUES (?, '02', '01', 'Autonomía')"),
                    {sConv});
        }
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) VALUES (?, ?, ?, ?, ?)"),
                {exp, NIF, sConv, sFec, iAnios});
        Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA, CODCOLECT, CODTIPPROGR) "
                               "VALUES (?, '001', 'Mayores en casa', ?, '02', '01')"),
                {exp, iEstPA});
    }
    void Inserta(const char* tabla, const QList<ListaVariantes>& filas)
    {
        for (const ListaVariantes& f : filas) {
            ListaVariantes p{exp, QStringLiteral("001")};
            p << f;
            Ejecuta(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                        .arg(QLatin1String(tabla), QStringLiteral("?, ").repeated(int(p.size()) - 1) + QStringLiteral("?")),
                    p);
        }
    }
    // Every row of every programme table of programme 001, column by column, sorted.
    std::map<QString, QStringList> Volcado()
    {
        std::map<QString, QStringList> r;
        for (const QString& t : TABLAS_PROGR) {
            QStringList filas;
            clsCursor c;
            c.SQL = QStringLiteral("SELECT * FROM %1 WHERE codexp=? AND codprogr='001'").arg(t);
            c.Parametros << exp;
            c.Abrir();
            while (!c.EOF_()) {
                QStringList f;
                for (int i = 0; i < c.NumColumnas(); ++i)
                    f << (c.Campo(i).esNulo() ? QStringLiteral("<Null>") : c.Campo(i).aTexto());
                filas << f.join(u'|');
                c.MoverSiguiente();
            }
            c.Cerrar();
            filas.sort();
            r[t] = filas;
        }
        return r;
    }
    // The dossier, then the programme, opened as the selection dialogs open them: every
    // programme window loaded.
    void AbrePrograma()
    {
        DatSolic().NIFEnt(NIF);
        ASSERT_TRUE(DatSolic().EditExp(exp, OPER_MODIF));
        Procesa();
        ASSERT_TRUE(DatSolic().EditProgr(QStringLiteral("001")));
        Procesa();
    }
    // The programme's save as "Guardar" runs it once something changed: checks, then the save.
    void GuardaPrograma()
    {
        guion->mostrados.clear();
        ASSERT_TRUE(DatSolic().DatOK()) << qPrintable(guion->textos().join(u'\n'));
        ASSERT_TRUE(DatSolic().GuardaBD()) << qPrintable(guion->textos().join(u'\n'));
        // Without mismatches the save ends in its message; with them, in their report.
        for (const QString& m : guion->textos())
            EXPECT_TRUE(m.startsWith(QLatin1String("Se han guardado los datos de"))) << qPrintable(m);
        guion->mostrados.clear();
    }
    template <class T>
    T* Ventana(const char* nombre)
    {
        return qobject_cast<T*>(IU::VentanaPorNombre(QString::fromLatin1(nombre)));
    }
    static QStringList Filas(ctlGrd* g)
    {
        QStringList l;
        for (int f = 1; f <= g->NumFilas(); ++f) {
            QStringList c;
            for (int k = 1; k <= g->NumCols(); ++k)
                c << g->TextXY(f, k);
            l << (g->EsPrimeraFilaGrupo(f) ? QStringLiteral("* ") : QStringLiteral("  ")) + c.join(u'|');
        }
        return l;
    }

    // PRESTOT as the save writes it: the requested amount of every budget year.
    void PonPresTot()
    {
        const double tot = AccesoBD::ValorSQL(QStringLiteral("SELECT SUM(perlkova + mantkova + dietkova + inmkova + obraskova + "
                                                             "profalkova + irpfkova) FROM PRESUP WHERE CODEXP=?"),
                                              {exp})
                               .aDoble();
        Ejecuta(QStringLiteral("UPDATE PROGR SET PRESTOT=? WHERE CODEXP=?"), {tot, exp});
    }
    // A two-year programme with a row in every section, its budget within the 9%
    // management limit and its total in PRESTOT, as the save leaves them.
    void LlenaPrograma()
    {
        Ejecuta(QStringLiteral("UPDATE PROGR SET OBJPROGR='Objetivos «uno»', DESCPROGR='Contenido con ''comillas''', "
                               "NECSOC='Soledad no deseada', CRITBENEF='Renta inferior al IPREM', CRITIMPTBENEF='Según ingresos', "
                               "SISTCALIDAD='Norma ISO 9001:2015', COSTSUBCONTR=1234.5, DESCSUBCONTR='Transporte adaptado', "
                               "DESCMEDTECN='Furgoneta y dos ordenadores', IMPTSUBV=9876.54, NOMORG='KOVA', FECFIN='20121231', "
                               "PROGRSIMIL='Desde 2005 con la Comunidad', GASTPREV='Cuotas de socios', AYD='Ayuntamiento: local', "
                               "ACDOLAB='Convenio con el centro de salud' WHERE CODEXP=?"),
                {exp});
        ListaVariantes a2025{QStringLiteral("2025")}, a2026{QStringLiteral("2026")};
        for (double i = 1; i <= 21; ++i) {
            // perlkova first; the management columns (the last three) small.
            a2025 << Variante(i > 18 ? i : 100.0 * i + 0.25);
            a2026 << Variante(i > 18 ? i + 1 : 50.0 * i + 0.5);
        }
        Inserta("presup", {a2025, a2026});
        PonPresTot();
        Inserta("obj", {{"Reducir la soledad", "Visitas por semana", "Tres por persona"}, {"Autonomía", "Índice de Barthel", "Diez puntos más"}});
        Inserta("benefprogr_pa", {{"2025", 40.0, 12.5}, {"2026", 45.0, 13.25}});
        Inserta("distrib", {{"01", "04", "001", "G-12345678", "Asociación Sur", 25.0, "0001"},
                        {"13", "28", "002", "G-87654321", "Asociación Centro", 20.0, "0002"}});
        Inserta("distrib_pa", {{"01", "04", "001", "G-12345678", "2025", 1000.5, "0001"},
                           {"01", "04", "001", "G-12345678", "2026", 900.0, "0001"},
                           {"13", "28", "002", "G-87654321", "2025", 300.75, "0002"},
                           {"13", "28", "002", "G-87654321", "2026", 200.0, "0002"}});
        Inserta("activprogr", {{"20250115", "20251215", "Talleres de memoria", "0001"}, {"20250201", "20260630", "Acompañamiento", "0002"}});
        Inserta("activprogr_pa", {{"0001", "2025", 30.0}, {"0001", "2026", 35.0}, {"0002", "2025", 10.0}, {"0002", "2026", 12.0}});
        Inserta("profalprogr", {{"Psicóloga", "0001"}, {"Trabajador social", "0002"}});
        Inserta("profalprogr_pa", {{"0001", "2025", 1.0, 800.0, 12000.5, 3800.25, 15800.75},
                               {"0001", "2026", 1.0, 820.0, 12500.0, 3900.0, 16400.0},
                               {"0002", "2025", 2.0, 1600.0, 20000.0, 6000.0, 26000.0},
                               {"0002", "2026", 2.0, 1500.0, 21000.5, 6100.25, 27100.75}});
        Inserta("volprogr", {{"Estudiantes", "0001"}, {"Jubilados", "0002"}});
        Inserta("volprogr_pa", {{"0001", "2025", 5.0, "Acompañar", 200.0},
                            {"0001", "2026", 6.0, "Acompañar y pasear", 240.0},
                            {"0002", "2025", 3.0, "Talleres", 90.0},
                            {"0002", "2026", 4.0, "Talleres", 120.0}});
        Inserta("subvantprogrkova", {{5000.5, "KOVA", "20111231"}, {4000.0, "KOVA 2010", "20101231"}});
        Inserta("subvantprogrotras", {{"2011", "Comunidad de Madrid", 3000.75}, {"2010", "Ayuntamiento de Getafe", 1500.0}});
    }

    QString exp;
    QStringList informes;
    Descuadres::PresentaInforme anterior_;
};

} // namespace

TEST_F(Anx3Secciones, UnProgramaSobreviveIntactoAGuardarseSinCambios)
{
    for (const bool conProyectos : {false, true}) {
        SCOPED_TRACE(conProyectos ? "con proyectos" : "sin proyectos");
        IU::CierraVentanas();
        Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS"));
        Expediente(conProyectos ? QStringLiteral("104") : QStringLiteral("101"), QStringLiteral("20250301"), 2);
        LlenaPrograma();
        if (conProyectos) {
            // The rolled-up rows keep the codes the roll-up gave them; the project's own rows
            // are not the programme's business here.
            Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY, NIFENTEJEC, NOMENTEJEC) "
                                   "VALUES (?, '001', '003', 'Comidas', 'G-12345678', 'Asociación Sur')"),
                    {exp});
            Ejecuta(QStringLiteral("UPDATE PRESUP SET IRPFKOVA=0, IRPFOTRAS=0, IRPFPROP=0 WHERE CODEXP=?"), {exp});
            PonPresTot();
        }
        const std::map<QString, QStringList> antes = Volcado();
        for (const QString& t : TABLAS_PROGR)
            ASSERT_FALSE(antes.at(t).isEmpty()) << qPrintable(t);

        AbrePrograma();
        for (const char* v : {"frmAnx32", "frmAnx34", "frmAnx35", "frmAnx36", "frmAnx371", "frmAnx372", "frmAnx373", "frmAnx38"})
            ASSERT_NE(IU::VentanaPorNombre(QString::fromLatin1(v)), nullptr) << v;
        EXPECT_FALSE(clsDatSolic::HayControlCambiado());
        GuardaPrograma();
        const std::map<QString, QStringList> despues = Volcado();
        for (const QString& t : TABLAS_PROGR)
            EXPECT_EQ(despues.at(t), antes.at(t)) << qPrintable(t);

        // Saved a second time, still the same.
        GuardaPrograma();
        EXPECT_EQ(Volcado(), antes);
    }
}

// Two lines of the same name, each over both years: each keeps its own figures.
TEST_F(Anx3Secciones, LineasDelMismoNombreEnDosAniosNoSeMezclan)
{
    Expediente(QStringLiteral("101"), QStringLiteral("20130301"), 2);
    Inserta("profalprogr", {{"Monitor", "0001"}, {"Monitor", "0002"}});
    Inserta("profalprogr_pa", {{"0001", "2013", 1.0, 100.0, 1000.0, 300.0, 1300.0},
                               {"0001", "2014", 1.0, 110.0, 1100.0, 330.0, 1430.0},
                               {"0002", "2013", 2.0, 200.0, 2000.0, 600.0, 2600.0},
                               {"0002", "2014", 3.0, 220.0, 2200.0, 660.0, 2860.0}});
    Inserta("volprogr", {{"Voluntario", "0001"}, {"Voluntario", "0002"}});
    Inserta("volprogr_pa", {{"0001", "2013", 4.0, "Acompañar", 40.0},
                            {"0001", "2014", 5.0, "Acompañar", 50.0},
                            {"0002", "2013", 1.0, "Cocinar", 10.0},
                            {"0002", "2014", 2.0, "Cocinar", 20.0}});
    Inserta("activprogr", {{"20130101", "20131231", "Taller", "0001"}, {"20130101", "20131231", "Taller", "0002"}});
    Inserta("activprogr_pa", {{"0001", "2013", 7.0}, {"0001", "2014", 8.0}, {"0002", "2013", 1.0}, {"0002", "2014", 2.0}});
    // Two budget years: the rows after the first of a group show no parent.
    for (const char* anio : {"2013", "2014"})
        Ejecuta(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC) VALUES (?, '001', ?)"), {exp, anio});
    const std::map<QString, QStringList> antes = Volcado();

    AbrePrograma();
    auto* v371 = Ventana<frmAnx371>("frmAnx371");
    auto* v34 = Ventana<frmAnx34>("frmAnx34");
    ASSERT_NE(v371, nullptr);
    ASSERT_NE(v34, nullptr);
    EXPECT_EQ(Filas(Hijo<ctlGrd>(v371, QStringLiteral("grdProfalProgr"))), (QStringList{"* Monitor|2013|1|100|1.000,00|300,00|1.300,00",
                                                          "  |2014|1|110|1.100,00|330,00|1.430,00",
                                                          "* Monitor|2013|2|200|2.000,00|600,00|2.600,00",
                                                          "  |2014|3|220|2.200,00|660,00|2.860,00"}));
    EXPECT_EQ(Filas(Hijo<ctlGrd>(v371, QStringLiteral("grdVolProgr"))), (QStringList{"* Voluntario|2013|4|Acompañar|40", "  |2014|5|Acompañar|50",
                                                       "* Voluntario|2013|1|Cocinar|10", "  |2014|2|Cocinar|20"}));
    EXPECT_EQ(Filas(Hijo<ctlGrd>(v34, QStringLiteral("grdActivProgr"))), (QStringList{"* Taller|01/01/2013|31/12/2013|2013|7", "  |||2014|8",
                                                        "* Taller|01/01/2013|31/12/2013|2013|1", "  |||2014|2"}));
    EXPECT_EQ(Hijo<ctlTextBoxBloq>(v371, QStringLiteral("tbbNumTotal"))->Text().toString(), QStringLiteral("7"));
    EXPECT_EQ(Hijo<ctlTextBoxBloq>(v371, QStringLiteral("tbbTOTAL"))->Text().toString(), QStringLiteral("8.190,00"));

    GuardaPrograma();
    const std::map<QString, QStringList> despues = Volcado();
    for (const char* t : {"profalprogr", "profalprogr_pa", "volprogr", "volprogr_pa", "activprogr", "activprogr_pa"})
        EXPECT_EQ(despues.at(QString::fromLatin1(t)), antes.at(QString::fromLatin1(t))) << t;
}

// While the programme has projects, what they roll up is shown and cannot be edited; the
// programme's other grids stay editable.
TEST_F(Anx3Secciones, ConProyectosLasSeccionesAgregadasNoSeEditan)
{
    Expediente(QStringLiteral("101"), QStringLiteral("20130301"), 1, 0);
    for (const bool conProyectos : {false, true}) {
        SCOPED_TRACE(conProyectos ? "con proyectos" : "sin proyectos");
        IU::CierraVentanas();
        Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS"));
        if (conProyectos)
            Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY) VALUES (?, '001', '001', 'P')"), {exp});
        AbrePrograma();
        auto* v34 = Ventana<frmAnx34>("frmAnx34");
        auto* v371 = Ventana<frmAnx371>("frmAnx371");
        auto* v373 = Ventana<frmAnx373>("frmAnx373");
        ASSERT_NE(v34, nullptr);
        ASSERT_NE(v371, nullptr);
        ASSERT_NE(v373, nullptr);
        struct Caso {
            ctlGrd* g;
            bool agregada;
        } casos[] = {{Hijo<ctlGrd>(v34, QStringLiteral("grdActivProgr")), true},      {Hijo<ctlGrd>(v34, QStringLiteral("grdNumBenef")), true},
                     {Hijo<ctlGrd>(v371, QStringLiteral("grdProfalProgr")), true},    {Hijo<ctlGrd>(v371, QStringLiteral("grdVolProgr")), true},
                     {Hijo<ctlGrd>(v34, QStringLiteral("grdObj")), false},            {Hijo<ctlGrd>(v373, QStringLiteral("grdSubAntProgrKova")), false},
                     {Hijo<ctlGrd>(v373, QStringLiteral("grdSubAntProgrOtras")), false}};
        for (const Caso& c : casos) {
            SCOPED_TRACE(qPrintable(c.g->objectName()));
            const bool bloqueada = conProyectos && c.agregada;
            EXPECT_EQ(c.g->GuardaEnBD(), !bloqueada);
            EXPECT_EQ(c.g->MostrarFrmEditFil(), !bloqueada);
            EXPECT_EQ(c.g->OpcionHabilitada(ctlGrd::OPC_ABRIR), !bloqueada && c.g->NumFilas() > 0);
            // The beneficiaries' rows are the years: never added by hand.
            EXPECT_EQ(c.g->OpcionHabilitada(ctlGrd::OPC_NUEVO), !bloqueada && c.g != Hijo<ctlGrd>(v34, QStringLiteral("grdNumBenef")));
        }
    }
}

TEST_F(Anx3Secciones, FilasDeBeneficiariosPorAnioDeEjecucion)
{
    struct Caso {
        const char* nombre;
        int estPA;
        bool nuevo;
        QList<ListaVariantes> guardadas;
        QStringList esperadas;
    };
    const QList<Caso> casos = {
        {"nuevo plurianual de tres años", 1, true, {}, {"2012|0|0,00", "2013|0|0,00", "2014|0|0,00"}},
        {"nuevo de un año", 0, true, {}, {"2012|0|0,00"}},
        {"guardado sin filas", 1, false, {}, {"2012|0|0,00", "2013|0|0,00", "2014|0|0,00"}},
        {"guardado con sus filas", 1, false, {{"2012", 7.0, 10.5}, {"2013", 8.0, 0.0}}, {"2012|7|10,50", "2013|8|0,00"}},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        exp = CodExp(QStringLiteral("101"), QStringLiteral("20120301"));
        if (n++ == 0)
            Expediente(QStringLiteral("101"), QStringLiteral("20120301"), 3);
        Ejecuta(QStringLiteral("DELETE FROM BENEFPROGR_PA"));
        Inserta("benefprogr_pa", c.guardadas);
        IU::CierraVentanas();
        clsDatSolic& d = DatSolic();
        d.NIFEnt(NIF);
        d.CodExp(exp);
        d.EstApp(EST_EXP);
        d.CodProgr(QStringLiteral("001"));
        d.EstApp(EST_PROGR);
        d.TipOper(c.nuevo ? OPER_ALTA : OPER_MODIF);
        d.EstPA(c.estPA);
        d.ModoEdicion(MODO_EDITABLE);
        auto* v = qobject_cast<frmAnx34*>(IU::CargaVentana(QStringLiteral("frmAnx34")));
        ASSERT_NE(v, nullptr);
        QStringList filas;
        for (int f = 1; f <= Hijo<ctlGrd>(v, QStringLiteral("grdNumBenef"))->NumFilas(); ++f)
            filas << Hijo<ctlGrd>(v, QStringLiteral("grdNumBenef"))->TextXY(f, 1) + u'|' + Hijo<ctlGrd>(v, QStringLiteral("grdNumBenef"))->TextXY(f, 2) + u'|' + Hijo<ctlGrd>(v, QStringLiteral("grdNumBenef"))->TextXY(f, 3);
        EXPECT_EQ(filas, c.esperadas);
        EXPECT_EQ(Hijo<ctlGrd>(v, QStringLiteral("grdNumBenef"))->OpcMenu(), QStringLiteral("100"));
    }
}

// The caption of section 4.6 by call; in a special call the sections of the normal call are
// hidden and the numbers follow the special call's.
TEST_F(Anx3Secciones, TitulosYSeccionesSegunLaConvocatoria)
{
    struct Caso {
        const char* conv;
        QString titulo46;
        bool especial;
    };
    const QList<Caso> casos = {
        {"101", "4.6 Indicadores previstos para evaluar el programa", false},
        {"104", "4.6 Evaluación y seguimiento del programa: Relación de objetivos concretos e indicadores previstos", false},
        {"902", "4.5 Evaluación y seguimiento de la actuación: Relación de objetivos concretos e indicadores previstos", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conv);
        IU::CierraVentanas();
        Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS"));
        Expediente(QString::fromLatin1(c.conv), QStringLiteral("20130301"), 1, 0);
        AbrePrograma();
        ASSERT_EQ(AmbConv::EsConvEsp(), c.especial);
        auto* v34 = Ventana<frmAnx34>("frmAnx34");
        auto* v373 = Ventana<frmAnx373>("frmAnx373");
        ASSERT_NE(v34, nullptr);
        ASSERT_NE(v373, nullptr);
        principal->show();
        IU::MuestraVentana(QStringLiteral("frmAnx34"));
        IU::MuestraVentana(QStringLiteral("frmAnx373"));
        Procesa();
        EXPECT_EQ(Hijo<QGroupBox>(v34, QStringLiteral("fraIndicPrev"))->title(), c.titulo46);
        // The quality section keeps its number: its design data names 4.6, not 4.7.
        EXPECT_TRUE(Hijo<QGroupBox>(v34, QStringLiteral("fraSistCalidad"))->title().startsWith(QLatin1String("4.7 Sistemas de calidad")));
        EXPECT_EQ(Hijo<ctlFrameAmb>(v34, QStringLiteral("fraBenef"))->isVisible(), !c.especial);
        EXPECT_EQ(Hijo<ctlFrameAmb>(v373, QStringLiteral("fraConvIRPFNORM"))->isVisible(), !c.especial);
        EXPECT_TRUE(Hijo<QGroupBox>(v373, QStringLiteral("fraSubvAnt"))->title().startsWith(c.especial ? QLatin1String("6.4 ") : QLatin1String("7.4 ")));
        if (c.especial) {
            // Section 4.6 (shown as 4.5) follows the activities with no room for the hidden one.
            const int hueco = Hijo<QGroupBox>(v34, QStringLiteral("fraIndicPrev"))->y() - (Hijo<QGroupBox>(v34, QStringLiteral("fraActiv"))->y() + Hijo<QGroupBox>(v34, QStringLiteral("fraActiv"))->height());
            EXPECT_GE(hueco, 0);
            EXPECT_LE(hueco, 6);
        }
    }
}

// What the save stores that depends on the call: the ministry of the earlier income-tax grant,
// the criteria of a special call, and the special call's own distribution with the
// programme's beneficiaries of section 4.5.
TEST_F(Anx3Secciones, ValoresFijosYDistribucionDeLaConvocatoriaEspecial)
{
    struct Caso {
        const char* conv;
        const char* organismo;
        const char* criterio;
    };
    for (const Caso& c : {Caso{"104", "KOVA", "Renta baja"}, Caso{"902", "MTAS", "-"}}) {
        SCOPED_TRACE(c.conv);
        IU::CierraVentanas();
        Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS"));
        Expediente(QString::fromLatin1(c.conv), QStringLiteral("20130301"), 2);
        Ejecuta(QStringLiteral("UPDATE PROGR SET NOMORG='Otro', CRITBENEF='Renta baja', IMPTSUBV=5 WHERE CODEXP=?"), {exp});
        Inserta("benefprogr_pa", {{"2013", 7.0, 0.0}, {"2014", 5.0, 0.0}});
        AbrePrograma();
        GuardaPrograma();
        EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT NOMORG & '|' & CRITBENEF FROM PROGR WHERE CODEXP=?"), {exp}).aTexto(),
                  QString::fromLatin1(c.organismo) + u'|' + QString::fromUtf8(c.criterio));
        if (QLatin1String(c.conv) == QLatin1String("902")) {
            EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT BENEF FROM DISTRIB WHERE CODEXP=?"), {exp}).aDoble(), 12.0);
            // The earlier income-tax grant does not exist in a special call.
            EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT IMPTSUBV FROM PROGR WHERE CODEXP=?"), {exp}).aDoble(), 0.0);
        }
    }
}

// The total cost of a staff row is its pay plus its social security, whatever was stored; the
// save stores that sum.
TEST_F(Anx3Secciones, TotalDePersonalEsRetribucionMasSeguridadSocial)
{
    Expediente(QStringLiteral("101"), QStringLiteral("20130301"), 1, 0);
    Inserta("profalprogr", {{"Técnica", "0001"}});
    Inserta("profalprogr_pa", {{"0001", "2013", 2.0, 300.0, 1000.5, 250.25, 999.0}});
    AbrePrograma();
    auto* v = Ventana<frmAnx371>("frmAnx371");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Hijo<ctlGrd>(v, QStringLiteral("grdProfalProgr"))->TextXY(1, 7), QStringLiteral("1.250,75"));
    EXPECT_EQ(Hijo<ctlTextBoxBloq>(v, QStringLiteral("tbbTOTAL"))->Text().toString(), QStringLiteral("1.250,75"));
    EXPECT_EQ(Hijo<ctlTextBoxBloq>(v, QStringLiteral("tbbRetrib"))->Text().toString(), QStringLiteral("1.000,50"));
    GuardaPrograma();
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT TOTAL FROM PROFALPROGR_PA WHERE CODEXP=?"), {exp}).aDoble(), 1250.75);
}
