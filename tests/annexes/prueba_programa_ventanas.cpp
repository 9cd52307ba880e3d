// The programme windows (Annex III: name, target group and priority, yearly budgets) and the
// project windows (Annex IV: executing entity and description, yearly budgets) loaded as the
// level loading loads them, typed into, stored through their statement groups and reopened.
#include "comun/Hijos.h"
#include "comun/Selectores.h"
#include "shell/Raton.h"
#include "shell/ShellPrueba.h"

#include "annexes/frmAnx32.h"
#include "annexes/frmAnx36.h"
#include "annexes/frmAnx42.h"
#include "annexes/frmAnx46.h"
#include "binding/CEDFormularios.h"
#include "controls/ctlCabEnt.h"
#include "controls/ctlCabNombre.h"
#include "controls/ctlCodDesc.h"
#include "controls/ctlPresup.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxBloq.h"
#include "controls/ctlTextBoxNum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QtTest/QTest>

using namespace PruebasShell;

namespace {

const QString NIF = QStringLiteral("G12345678");
const QString NOM_ENT = QStringLiteral("Asociación de Prueba");

// Dossier code built from the call, the shared NIF and the same date string that Expediente stores
// as the publication date. For example, CodExp("101") gives "101G1234567820130301". Every query on
// a dossier's rows goes through this.
QString CodExp(const QString& conv) { return conv + NIF + QStringLiteral("20130301"); }

// Looks the field up by name in the budget. qobject_cast gives null when the name is missing or
// the control is not a numeric box, so callers must check before use.
ctlTextBoxNum* Num(ctlPresup* p, const char* campo)
{
    return qobject_cast<ctlTextBoxNum*>(p->Controls(QString::fromLatin1(campo)));
}

// Types into a budget field key by key, as the user does (each key recalculates the window).
void Teclea(ctlPresup* p, const char* campo, const QString& texto)
{
    // A failing ASSERT here returns only from this helper, not from the test. The calling test
    // then goes on with the next step, and the failure is still recorded.
    ctlTextBoxNum* n = Num(p, campo);
    ASSERT_NE(n, nullptr) << campo;
    // The field shows 0,00: the user selects it and types over it.
    n->Caja()->setFocus();
    n->Caja()->selectAll();
    QTest::keyClicks(n->Caja(), texto);
}

// Unlike the budget overload, nothing is selected here, so the keys are added to whatever the box
// already holds.
void Teclea(ctlTextBoxAlfaNum* c, const QString& texto)
{
    ASSERT_NE(c, nullptr);
    c->Caja()->setFocus();
    QTest::keyClicks(c->Caja(), texto);
}

// Reads back what a budget field shows, whether it is an editable number box or a locked total
// box. Any other control gives "?", so a comparison fails with a readable value instead of a null
// dereference.
QString Mostrado(ctlPresup* p, const char* campo)
{
    QWidget* w = p->Controls(QString::fromLatin1(campo));
    if (auto* n = qobject_cast<ctlTextBoxNum*>(w))
        return n->Caja()->text();
    if (auto* b = qobject_cast<ctlTextBoxBloq*>(w))
        return b->Caja()->toPlainText();
    return QStringLiteral("?");
}

// Tab captions in display order, so one list comparison checks both the count and the order of
// years.
QStringList Pestanias(QTabBar* t)
{
    QStringList l;
    for (int i = 0; i < t->count(); ++i)
        l << t->tabText(i);
    return l;
}

// Doble and Texto read the single value a query returns. Filas wraps any SELECT as a subquery of
// SELECT COUNT(*), so it counts the rows of an arbitrary query. For example, the presup rows of
// one programme come back as 2 for a two-year programme.
double Doble(const QString& sql, const ListaVariantes& p = {}) { return AccesoBD::ValorSQL(sql, p).aDoble(); }
QString Texto(const QString& sql, const ListaVariantes& p = {}) { return AccesoBD::ValorSQL(sql, p).aTexto(); }
int Filas(const QString& sql, const ListaVariantes& p = {})
{
    return int(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(sql), p).aLargo());
}

// Fixture that drives the windows through the same state object the application uses. Each test
// sets the dossier, then the programme, then optionally the project, and only then loads windows,
// because loading reads that state.
class VentanasProgr : public Shell {
protected:
    void SetUp() override
    {
        // The base set-up runs first, then the connection is opened and the main window created.
        // Only after that is the entity row inserted that every dossier below refers to by NIF and
        // whose name the headers show.
        Shell::SetUp();
        AbreConexion();
        Principal();
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, ?)"), {NIF, NOM_ENT});
    }

    // A stored dossier of call sConv, published in 2013, with iAnios execution years, open.
    void Expediente(const QString& sConv, int iAnios)
    {
        // Open windows are closed before the state changes, so windows loaded afterwards are built
        // from the new dossier rather than reused.
        IU::CierraVentanas();
        const QString exp = CodExp(sConv);
        // The row is inserted only when missing, because one test can ask for the same call
        // several times. In the lock cases, "101" appears three times. iAnios therefore takes
        // effect only on the first call for a given call code.
        if (!AccesoBD::HayFilas(QStringLiteral("SELECT * FROM EXP WHERE CODEXP=?"), {exp}))
            Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) VALUES (?, ?, ?, '20130301', ?)"),
                    {exp, NIF, sConv, iAnios});
        clsDatSolic& d = DatSolic();
        d.NIFEnt(NIF);
        d.CodExp(exp);
        d.EstApp(EST_EXP);
        d.TipOper(OPER_MODIF);
        // The call is read back from the state after the dossier is set. The test stops here if it
        // differs from the call asked for, since every later expectation depends on it.
        ASSERT_EQ(d.CodConv(), sConv);
    }

    // Programme sCod of the open dossier as its level opens it (stored unless bNuevo).
    void Programa(const QString& sCod, int iEstPA, bool bNuevo = false, int eModo = MODO_EDITABLE)
    {
        IU::CierraVentanas();
        clsDatSolic& d = DatSolic();
        // The project code is cleared so windows open at programme level even after a previous
        // project was selected. bNuevo chooses between adding (OPER_ALTA) and modifying.
        d.CodProy(QString());
        d.CodProgr(sCod);
        d.EstApp(EST_PROGR);
        d.TipOper(bNuevo ? OPER_ALTA : OPER_MODIF);
        d.EstPA(iEstPA);
        d.ModoEdicion(eModo);
    }

    void Proyecto(const QString& sCod, bool bNuevo = false)
    {
        IU::CierraVentanas();
        clsDatSolic& d = DatSolic();
        d.CodProy(sCod);
        d.EstApp(EST_PROY);
        d.TipOper(bNuevo ? OPER_ALTA : OPER_MODIF);
        d.ModoEdicion(MODO_EDITABLE);
    }

    // Loads a window by its registered name and casts it. The result is null both when nothing
    // loads and when the window is of another type.
    template <class T>
    T* Abre(const char* nombre)
    {
        return qobject_cast<T*>(IU::CargaVentana(QString::fromLatin1(nombre)));
    }

    // The level's delete group and insert group, as the save runs them.
    void Guarda(const QString& sDel, const QString& sIns)
    {
        // The delete group runs before the insert group, so saving the same programme twice
        // replaces its rows. Both must return 0 and report nothing.
        const QStringList informe = Informe([&] {
            ASSERT_EQ(CED::DelBD(sDel), 0);
            ASSERT_EQ(CED::InsBD(sIns), 0);
        });
        ASSERT_TRUE(informe.isEmpty()) << qPrintable(informe.join(u'\n'));
        // Reached only when both groups succeeded and nothing was reported.
        CED::ActContOrigTodos();
    }

    // What InformaError reported while f ran (nothing when it did not report).
    static QStringList Informe(const std::function<void()>& f)
    {
        // Only InformeFatal is caught and turned into its lines; any other exception still fails
        // the test. A failing ASSERT inside f returns from f only, so Informe then returns an
        // empty list.
        try {
            f();
        } catch (const Errores::InformeFatal& e) {
            return e.lineas();
        }
        return {};
    }
};

} // namespace

// Call 104 with three years, on a dossier published in 2013: a summary tab plus the years 2013 to
// 2015.
TEST_F(VentanasProgr, PresupuestoPlurianualConResumenYTotalesAlTeclear)
{
    Expediente(QStringLiteral("104"), 3);
    Programa(QStringLiteral("001"), 1);
    auto* v = Abre<frmAnx36>("frmAnx36");
    ASSERT_NE(v, nullptr);
    auto* tabPresups = Hijo<QTabBar>(v, QStringLiteral("tabPresups"));
    EXPECT_EQ(Pestanias(tabPresups), (QStringList{"Resumen", "Año 2013", "Año 2014", "Año 2015"}));
    ASSERT_EQ(v->preProgr().size(), 4);
    // The summary sits at index 0 with year -1. The years follow in order from the dossier's
    // publication year.
    const QList<int> anios = {-1, 2013, 2014, 2015};
    for (int i = 0; i < 4; ++i) {
        ctlPresup* p = v->preProgr().at(i);
        EXPECT_EQ(p->AnioEjec(), anios[i]);
        EXPECT_EQ(p->Locked(), i == 0) << i;
        EXPECT_EQ(p->objectName(), QStringLiteral("preProgr_") + QString::number(i));
        EXPECT_EQ(p->CodSQLIns(), QStringLiteral("I-PRESUP"));
        // Only the selected tab's frame is shown, and the frames have no caption.
        EXPECT_EQ(Hijo<QGroupBox>(v, QStringLiteral("fraPresup_%1").arg(i))->isVisibleTo(v), i == 0) << i;
        EXPECT_TRUE(Hijo<QGroupBox>(v, QStringLiteral("fraPresup_%1").arg(i))->title().isEmpty());
        EXPECT_EQ(p->CaptionSeccion(1), QStringLiteral("6.1 GASTOS CORRIENTES"));
    }
    // PresupAnio counts years only, so year index 1 (2014) is budget index 2, one past the
    // summary.
    EXPECT_EQ(v->PresupAnio(1), v->preProgr().at(2));

    tabPresups->setCurrentIndex(2);
    EXPECT_FALSE(Hijo<QGroupBox>(v, QStringLiteral("fraPresup_0"))->isVisibleTo(v));
    EXPECT_TRUE(Hijo<QGroupBox>(v, QStringLiteral("fraPresup_2"))->isVisibleTo(v));
    // Switching tabs before typing checks that the hidden frames stay hidden while another year is
    // edited.
    Teclea(v->preProgr().at(2), "tbnPerlKova", QStringLiteral("100"));
    tabPresups->setCurrentIndex(3);
    EXPECT_FALSE(Hijo<QGroupBox>(v, QStringLiteral("fraPresup_2"))->isVisibleTo(v));
    Teclea(v->preProgr().at(3), "tbnPerlKova", QStringLiteral("50"));
    Teclea(v->preProgr().at(3), "tbnMantProp", QStringLiteral("7,5"));
    // The summary sums the years as they are typed, with its totals.
    ctlPresup* resumen = v->preProgr().at(0);
    // Worked numbers. The summary's personnel field is 100 (2014) + 50 (2015) = 150,00, and the
    // KOVA total matches it. The total cost adds the 7,5 typed in another column: 150 + 7,5 =
    // 157,50. The 2015 budget alone gives 50 + 7,5 = 57,50. Values show with a decimal comma.
    EXPECT_EQ(Mostrado(resumen, "tbnPerlKova"), QStringLiteral("150,00"));
    EXPECT_EQ(Mostrado(resumen, "tbbTotKOVA"), QStringLiteral("150,00"));
    EXPECT_EQ(Mostrado(resumen, "tbbTotCostTot"), QStringLiteral("157,50"));
    EXPECT_EQ(Mostrado(v->preProgr().at(3), "tbbTotCostTot"), QStringLiteral("57,50"));
    // The summary cannot be typed into.
    Teclea(resumen, "tbnDietKOVA", QStringLiteral("9"));
    EXPECT_EQ(Mostrado(resumen, "tbnDietKOVA"), QStringLiteral("0,00"));
    // The typed year values, not the rejected summary key, are what mark a control as changed.
    EXPECT_TRUE(clsDatSolic::HayControlCambiado());
}

TEST_F(VentanasProgr, UnProgramaDeUnAnioTieneUnaPestaniaYLaMuestraAlPulsarla)
{
    Expediente(QStringLiteral("104"), 3);
    // A multi-year programme left on its last tab...
    Programa(QStringLiteral("001"), 1);
    auto* v = Abre<frmAnx36>("frmAnx36");
    ASSERT_NE(v, nullptr);
    Hijo<QTabBar>(v, QStringLiteral("tabPresups"))->setCurrentIndex(3);
    // ...then a single-year one: one tab, its budget shown, also after clicking the tab.
    Programa(QStringLiteral("002"), 0);
    v = Abre<frmAnx36>("frmAnx36");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Pestanias(Hijo<QTabBar>(v, QStringLiteral("tabPresups"))), QStringList{"Año 2013"});
    ASSERT_EQ(v->preProgr().size(), 1);
    EXPECT_EQ(v->preProgr().at(0)->AnioEjec(), 2013);
    EXPECT_FALSE(v->preProgr().at(0)->Locked());
    // A real mouse click on the tab's centre, not setCurrentIndex, so the tab bar's own click
    // handling must show the frame.
    QTest::mouseClick(Hijo<QTabBar>(v, QStringLiteral("tabPresups")), Qt::LeftButton, {}, Hijo<QTabBar>(v, QStringLiteral("tabPresups"))->tabRect(0).center());
    EXPECT_TRUE(Hijo<QGroupBox>(v, QStringLiteral("fraPresup_0"))->isVisibleTo(v));
    EXPECT_EQ(v->PresupAnio(0), v->preProgr().at(0));
}

// Each case names the call, whether the programme has projects, the edit mode and the expected
// locks. The summary's fields are expected locked in every case.
TEST_F(VentanasProgr, BloqueosDelPresupuestoSegunConvocatoriaProyectosYModo)
{
    struct Caso {
        const char* nombre;
        const char* conv;
        bool proyectos;
        int modo;
        bool irpfBloqueado;   // the management fields of the years
        bool restoBloqueado;  // the other fields of the years
    } casos[] = {
        {"otra convocatoria", "104", false, MODO_EDITABLE, true, false},
        {"convocatoria 101", "101", false, MODO_EDITABLE, false, false},
        {"101 con proyectos: solo la gestión", "101", true, MODO_EDITABLE, false, true},
        {"otra con proyectos: todo", "104", true, MODO_EDITABLE, true, true},
        {"101 de solo lectura: nada", "101", false, MODO_SOLO_LECTURA, true, true},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Expediente(QString::fromLatin1(c.conv), 2);
        // Each case gets its own programme number, padded to three digits: case 1 is "001" and
        // case 5 is "005". Its project rows and locks therefore never mix with an earlier case's.
        const QString progr = QStringLiteral("%1").arg(++n, 3, 10, QLatin1Char('0'));
        // One PROY row under the programme is enough to make the window treat it as having
        // projects.
        if (c.proyectos)
            Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY) VALUES (?, ?, '001', 'P')"),
                    {CodExp(QString::fromLatin1(c.conv)), progr});
        Programa(progr, 1, false, c.modo);
        auto* v = Abre<frmAnx36>("frmAnx36");
        ASSERT_NE(v, nullptr);
        // Two years give three budgets: the summary plus 2013 and 2014.
        ASSERT_EQ(v->preProgr().size(), 3);
        for (ctlPresup* p : v->preProgr()) {
            const bool resumen = p->AnioEjec() == -1;
            for (ctlTextBoxNum* f : p->Campos()) {
                // A field counts as management when its name starts with tbnIRPF. All other fields
                // of a year follow restoBloqueado.
                const bool irpf = f->objectName().startsWith(QLatin1String("tbnIRPF"));
                const bool esperado = resumen || (irpf ? c.irpfBloqueado : c.restoBloqueado);
                EXPECT_EQ(f->Locked(), esperado) << p->AnioEjec() << ' ' << qPrintable(f->objectName());
            }
        }
    }
}

TEST_F(VentanasProgr, ConvocatoriaEspecialNumeraConCincoYSinGestion)
{
    Expediente(QStringLiteral("902"), 1);
    // The assert stops the test unless call 902 is treated as the special call by the state set up
    // above.
    ASSERT_TRUE(AmbConv::EsConvEsp());
    Programa(QStringLiteral("001"), 0);
    auto* v = Abre<frmAnx36>("frmAnx36");
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(Hijo<QGroupBox>(v, QStringLiteral("fraPresups"))->title().startsWith(QLatin1String("5. Presup. total estimado para ")));
    EXPECT_EQ(v->preProgr().at(0)->CaptionSeccion(2), QStringLiteral("5.2 GASTOS DE INVERSION"));
    // In the special call the budget hides its third section. For example, the caption of the
    // second section is numbered 5.2 rather than 6.2.
    EXPECT_FALSE(v->preProgr().at(0)->TerceraSeccionVisible());

    // The project's budget is numbered 7 in every call.
    Proyecto(QStringLiteral("001"), true);
    auto* vp = Abre<frmAnx46>("frmAnx46");
    ASSERT_NE(vp, nullptr);
    EXPECT_EQ(vp->preProy().at(0)->CaptionSeccion(1), QStringLiteral("7.1 GASTOS CORRIENTES"));
}

TEST_F(VentanasProgr, ProgramaDeDosAniosGuardadoYReabierto)
{
    // Every call is set to two execution years before the dossier is made, so the new programme's
    // tabs span 2013 and 2014.
    Ejecuta(QStringLiteral("UPDATE CONV SET NUMANIOSEJEC=2"));
    Expediente(QStringLiteral("101"), 2);
    Programa(QStringLiteral("001"), 1, true);
    auto* v32 = Abre<frmAnx32>("frmAnx32");
    auto* v36 = Abre<frmAnx36>("frmAnx36");
    ASSERT_NE(v32, nullptr);
    ASSERT_NE(v36, nullptr);
    // The headers show the entity and the new programme.
    EXPECT_EQ(Hijo<ctlCabEnt>(v32, QStringLiteral("cabEnt"))->Nom(), NOM_ENT);
    EXPECT_EQ(Hijo<ctlCabProgr>(v32, QStringLiteral("cabProgr"))->Num(), QStringLiteral("001"));
    // With two years the header marks the programme as multi-year.
    EXPECT_TRUE(Hijo<QCheckBox>(Hijo<ctlCabProgr>(v32, QStringLiteral("cabProgr")), QStringLiteral("chkPlurianual"))->isChecked());
    // The apostrophe, the accents and the double quotes must survive typing, the save's SQL and
    // reopening unchanged.
    const QString nombre = QStringLiteral("Programa de l'Àngel \"Ñ\"");
    QTest::keyClicks(Hijo<QLineEdit>(Hijo<ctlCabProgr>(v32, QStringLiteral("cabProgr")), QStringLiteral("tbaNom")), nombre);
    EXPECT_EQ(DatSolic().NomProgr(), nombre);

    // The target groups are those of the call; choosing one loads its priorities.
    EXPECT_EQ(Hijo<ctlCodDesc>(v32, QStringLiteral("cddColect"))->Entradas().size(), 12);
    Hijo<ctlCodDesc>(v32, QStringLiteral("cddColect"))->Act(QStringLiteral("02"));
    EXPECT_EQ(Hijo<ctlCodDesc>(v32, QStringLiteral("cddPrioridad"))->Entradas().value(1).first, QStringLiteral("01"));
    Hijo<ctlCodDesc>(v32, QStringLiteral("cddPrioridad"))->Act(QStringLiteral("02"));
    Teclea(Hijo<ctlTextBoxAlfaNum>(v32, QStringLiteral("tbaNecSoc")), QStringLiteral("Necesidad"));
    Teclea(Hijo<ctlTextBoxAlfaNum>(v32, QStringLiteral("tbaDescProgr")), QStringLiteral("Contenido con 'comillas'"));
    Teclea(Hijo<ctlTextBoxAlfaNum>(v32, QStringLiteral("tbaObjProgr")), QStringLiteral("Objetivos"));

    // Worked numbers for the KOVA total: 1000 + 90 (2013) + 300 (2014) = 1.390,00. The own-funds
    // field (12,25) and the other-funds field (200,5) are in other columns, so they do not count
    // toward KOVA.
    Teclea(v36->PresupAnio(0), "tbnPerlKova", QStringLiteral("1000"));
    Teclea(v36->PresupAnio(0), "tbnIRPFKova", QStringLiteral("90"));
    Teclea(v36->PresupAnio(0), "tbnEquipProp", QStringLiteral("12,25"));
    Teclea(v36->PresupAnio(1), "tbnMantOtras", QStringLiteral("200,5"));
    Teclea(v36->PresupAnio(1), "tbnPerlKova", QStringLiteral("300"));
    EXPECT_EQ(Mostrado(v36->preProgr().at(0), "tbbTotKOVA"), QStringLiteral("1.390,00"));
    EXPECT_TRUE(CED::DatosOK());
    Guarda(QStringLiteral("DelProgr"), QStringLiteral("InsProgr"));

    const QString exp = CodExp(QStringLiteral("101"));
    // The stored fields are joined with '|' into one string, so a single comparison checks the
    // name, EstPA 1, group 02, priority 02 and the three texts.
    EXPECT_EQ(Texto(QStringLiteral("SELECT nomprogr & '|' & codestpa & '|' & codcolect & '|' & codtipprogr & '|' & necsoc & '|' & "
                                   "descprogr & '|' & objprogr FROM progr WHERE codexp=? AND codprogr='001'"),
                    {exp}),
              nombre + QStringLiteral("|1|02|02|Necesidad|Contenido con 'comillas'|Objetivos"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM presup WHERE codexp=? AND codprogr='001'"), {exp}), 2);
    EXPECT_EQ(Doble(QStringLiteral("SELECT perlkova FROM presup WHERE codexp=? AND anioejec='2013'"), {exp}), 1000.0);
    EXPECT_EQ(Doble(QStringLiteral("SELECT irpfkova FROM presup WHERE codexp=? AND anioejec='2013'"), {exp}), 90.0);
    // The equipment own-funds field typed as tbnEquipProp is stored in the profalprop column.
    EXPECT_EQ(Doble(QStringLiteral("SELECT profalprop FROM presup WHERE codexp=? AND anioejec='2013'"), {exp}), 12.25);
    EXPECT_EQ(Doble(QStringLiteral("SELECT mantotras FROM presup WHERE codexp=? AND anioejec='2014'"), {exp}), 200.5);
    // The programme's requested amount over both years, as the save totals it.
    EXPECT_EQ(Doble(QStringLiteral("SELECT SUM(perlkova + mantkova + dietkova + inmkova + obraskova + profalkova + irpfkova) "
                                   "FROM presup WHERE codexp=? AND codprogr='001'"),
                    {exp}),
              1390.0);

    // Saving again replaces the rows instead of adding to them.
    Guarda(QStringLiteral("DelProgr"), QStringLiteral("InsProgr"));
    // After a second save there is still one programme row and one budget row per year.
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM progr WHERE codexp=?"), {exp}), 1);
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM presup WHERE codexp=?"), {exp}), 2);

    // Reopened: the same tabs and values, the stored priority, nothing changed.
    Programa(QStringLiteral("001"), 1);
    EXPECT_EQ(DatSolic().NomProgr(), nombre);
    v32 = Abre<frmAnx32>("frmAnx32");
    v36 = Abre<frmAnx36>("frmAnx36");
    ASSERT_NE(v32, nullptr);
    ASSERT_NE(v36, nullptr);
    EXPECT_EQ(Hijo<QLineEdit>(Hijo<ctlCabProgr>(v32, QStringLiteral("cabProgr")), QStringLiteral("tbaNom"))->text(), nombre);
    EXPECT_EQ(Hijo<ctlCodDesc>(v32, QStringLiteral("cddColect"))->Cod(), QStringLiteral("02"));
    EXPECT_EQ(Hijo<ctlCodDesc>(v32, QStringLiteral("cddPrioridad"))->Cod(), QStringLiteral("02"));
    EXPECT_EQ(Hijo<ctlTextBoxAlfaNum>(v32, QStringLiteral("tbaDescProgr"))->Texto(), QStringLiteral("Contenido con 'comillas'"));
    EXPECT_EQ(Pestanias(Hijo<QTabBar>(v36, QStringLiteral("tabPresups"))), (QStringList{"Resumen", "Año 2013", "Año 2014"}));
    EXPECT_EQ(Mostrado(v36->PresupAnio(0), "tbnEquipProp"), QStringLiteral("12,25"));
    EXPECT_EQ(Mostrado(v36->PresupAnio(1), "tbnMantOtras"), QStringLiteral("200,50"));
    // The summary recomputes from the stored years: 1000 + 300 = 1.300,00, shown with a thousands
    // dot.
    EXPECT_EQ(Mostrado(v36->preProgr().at(0), "tbnPerlKova"), QStringLiteral("1.300,00"));
    EXPECT_EQ(Mostrado(v36->preProgr().at(0), "tbbTotKOVA"), QStringLiteral("1.390,00"));
    EXPECT_FALSE(clsDatSolic::HayControlCambiado());
}

TEST_F(VentanasProgr, OtroColectivoVaciaLaPrioridadYLaPide)
{
    Expediente(QStringLiteral("101"), 1);
    // A stored programme with group 01. The CODTIPPROGR column holds the priority that the window
    // shows as 03.
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA, CODCOLECT, CODTIPPROGR) "
                           "VALUES (?, '001', 'Mayores', 0, '01', '03')"),
            {CodExp(QStringLiteral("101"))});
    Programa(QStringLiteral("001"), 0);
    auto* v = Abre<frmAnx32>("frmAnx32");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Hijo<ctlCodDesc>(v, QStringLiteral("cddColect"))->Cod(), QStringLiteral("01"));
    EXPECT_EQ(Hijo<ctlCodDesc>(v, QStringLiteral("cddPrioridad"))->Cod(), QStringLiteral("03"));
    EXPECT_FALSE(clsDatSolic::HayControlCambiado());
    EXPECT_TRUE(CED::DatosOK());

    // Choosing another group empties the priority and makes it mandatory. The validation then
    // fails, and the first message recorded in guion names the missing priority.
    Hijo<ctlCodDesc>(v, QStringLiteral("cddColect"))->Act(QStringLiteral("04"));
    EXPECT_TRUE(Hijo<ctlCodDesc>(v, QStringLiteral("cddPrioridad"))->Cod().isEmpty());
    EXPECT_TRUE(Hijo<ctlCodDesc>(v, QStringLiteral("cddPrioridad"))->Obligatorio());
    EXPECT_FALSE(CED::DatosOK());
    EXPECT_EQ(guion->textos().value(0), QStringLiteral("La prioridad del programa está sin completar y es un campo obligatorio"));

    // A read-only programme shows its priority locked.
    Programa(QStringLiteral("001"), 0, false, MODO_SOLO_LECTURA);
    v = Abre<frmAnx32>("frmAnx32");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Hijo<ctlCodDesc>(v, QStringLiteral("cddPrioridad"))->Cod(), QStringLiteral("03"));
    EXPECT_TRUE(Hijo<ctlCodDesc>(v, QStringLiteral("cddPrioridad"))->Locked());
    EXPECT_TRUE(Hijo<ctlCodDesc>(v, QStringLiteral("cddColect"))->Locked());
}

TEST_F(VentanasProgr, ProyectoGuardadoYReabiertoConSusCabeceras)
{
    Ejecuta(QStringLiteral("UPDATE CONV SET NUMANIOSEJEC=2"));
    Expediente(QStringLiteral("101"), 2);
    const QString exp = CodExp(QStringLiteral("101"));
    // The programme exists only as a row, with EstPA 1. The new project opens under programme 002.
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA) VALUES (?, '002', 'Programa dos', 1)"), {exp});
    Programa(QStringLiteral("002"), 1);
    Proyecto(QStringLiteral("001"), true);
    auto* v42 = Abre<frmAnx42>("frmAnx42");
    auto* v46 = Abre<frmAnx46>("frmAnx46");
    ASSERT_NE(v42, nullptr);
    ASSERT_NE(v46, nullptr);
    // The programme's name is shown locked; the project's is typed here.
    EXPECT_EQ(Hijo<ctlCabProgr>(v42, QStringLiteral("cabProgr"))->Num(), QStringLiteral("002"));
    EXPECT_EQ(Hijo<QLineEdit>(Hijo<ctlCabProgr>(v42, QStringLiteral("cabProgr")), QStringLiteral("tbaNom"))->text(), QStringLiteral("Programa dos"));
    EXPECT_TRUE(Hijo<QLineEdit>(Hijo<ctlCabProgr>(v42, QStringLiteral("cabProgr")), QStringLiteral("tbaNom"))->isReadOnly());
    EXPECT_EQ(Hijo<ctlCabProy>(v42, QStringLiteral("cabProy"))->Num(), QStringLiteral("001"));
    EXPECT_FALSE(Hijo<QLineEdit>(Hijo<ctlCabProy>(v42, QStringLiteral("cabProy")), QStringLiteral("tbaNom"))->isReadOnly());
    QTest::keyClicks(Hijo<QLineEdit>(Hijo<ctlCabProy>(v42, QStringLiteral("cabProy")), QStringLiteral("tbaNom")), QStringLiteral("Proyecto O'Neill"));
    // The lowercase NIF comes back uppercase both from the save and after reopening.
    Teclea(Hijo<ctlTextBoxAlfaNum>(v42, QStringLiteral("tbaNIFEntEjec")), QStringLiteral("b-12345678"));
    Teclea(Hijo<ctlTextBoxAlfaNum>(v42, QStringLiteral("tbaNomEntEjec")), QStringLiteral("Ejecutora"));
    Teclea(Hijo<ctlTextBoxAlfaNum>(v42, QStringLiteral("tbaNecSoc")), QStringLiteral("Necesidad"));
    Teclea(Hijo<ctlTextBoxAlfaNum>(v42, QStringLiteral("tbaDescrCont")), QStringLiteral("Contenido"));
    Teclea(Hijo<ctlTextBoxAlfaNum>(v42, QStringLiteral("tbaObj")), QStringLiteral("Objetivos"));

    // A project of a two-year programme: the summary and both years; no management rows.
    EXPECT_EQ(Pestanias(Hijo<QTabBar>(v46, QStringLiteral("tabPresups"))), (QStringList{"Resumen", "Año 2013", "Año 2014"}));
    for (ctlPresup* p : v46->preProy()) {
        EXPECT_EQ(p->Tipo(), ctlPresup::TIPO_PROY);
        EXPECT_FALSE(p->TerceraSeccionVisible());
        EXPECT_EQ(p->Locked(), p->AnioEjec() == -1);
    }
    // 40 is typed in 2013's KOVA equipment field and 5 in 2014's own-funds works field. The
    // summary's KOVA current-and-investment total shows only the 40.
    Teclea(v46->PresupAnio(0), "tbnEquipKOVA", QStringLiteral("40"));
    Teclea(v46->PresupAnio(1), "tbnObrasProp", QStringLiteral("5"));
    EXPECT_EQ(Mostrado(v46->preProy().at(0), "tbbTotCorrInvKOVA"), QStringLiteral("40,00"));
    EXPECT_TRUE(CED::DatosOK());
    Guarda(QStringLiteral("DelProy"), QStringLiteral("InsProy"));

    EXPECT_EQ(Texto(QStringLiteral("SELECT nomproy & '|' & nifentejec & '|' & nomentejec & '|' & necsoc & '|' & descproy & '|' & objproy "
                                   "FROM proy WHERE codexp=? AND codprogr='002' AND codproy='001'"),
                    {exp}),
              QStringLiteral("Proyecto O'Neill|B-12345678|Ejecutora|Necesidad|Contenido|Objetivos"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM presupproy WHERE codexp=? AND codprogr='002' AND codproy='001'"), {exp}), 2);
    EXPECT_EQ(Doble(QStringLiteral("SELECT equipkova FROM presupproy WHERE codexp=? AND anioejec='2013'"), {exp}), 40.0);
    // The own-funds works field typed as tbnObrasProp is stored in the obraspropia column.
    EXPECT_EQ(Doble(QStringLiteral("SELECT obraspropia FROM presupproy WHERE codexp=? AND anioejec='2014'"), {exp}), 5.0);
    // The programme's own rows are untouched by the project's save.
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM progr WHERE codexp=?"), {exp}), 1);

    // Reopened as a modification of project 001 under programme 002, still the selected programme.
    Proyecto(QStringLiteral("001"));
    EXPECT_EQ(DatSolic().NomProy(), QStringLiteral("Proyecto O'Neill"));
    v42 = Abre<frmAnx42>("frmAnx42");
    v46 = Abre<frmAnx46>("frmAnx46");
    ASSERT_NE(v42, nullptr);
    ASSERT_NE(v46, nullptr);
    EXPECT_EQ(Hijo<QLineEdit>(Hijo<ctlCabProy>(v42, QStringLiteral("cabProy")), QStringLiteral("tbaNom"))->text(), QStringLiteral("Proyecto O'Neill"));
    EXPECT_EQ(Hijo<ctlTextBoxAlfaNum>(v42, QStringLiteral("tbaNIFEntEjec"))->Texto(), QStringLiteral("B-12345678"));
    EXPECT_EQ(Mostrado(v46->PresupAnio(1), "tbnObrasProp"), QStringLiteral("5,00"));
    // The summary's overall current-and-investment total adds both years: 40 + 5 = 45,00.
    EXPECT_EQ(Mostrado(v46->preProy().at(0), "tbbTotTotalesCorrInv"), QStringLiteral("45,00"));
    EXPECT_FALSE(clsDatSolic::HayControlCambiado());
}

TEST_F(VentanasProgr, EliminarUnProgramaQuitaSusProyectosYNadaMas)
{
    Expediente(QStringLiteral("101"), 1);
    const QString exp = CodExp(QStringLiteral("101"));
    // Every table that holds project rows. Each table gets one row per project, for two projects
    // under each of two programmes.
    const QStringList tablasProy = {"proy", "presupproy", "localiz", "benefproy_pa", "activproy", "activproy_pa",
                                    "profalproy", "profalproy_pa", "volproy", "volproy_pa", "subvantproy"};
    for (const char* progr : {"001", "002"}) {
        Ejecuta(QStringLiteral("INSERT INTO progr (codexp, codprogr, nomprogr) VALUES (?, ?, 'P')"), {exp, progr});
        Ejecuta(QStringLiteral("INSERT INTO presup (codexp, codprogr, anioejec, perlkova) VALUES (?, ?, '2013', 1)"), {exp, progr});
        for (const char* proy : {"001", "002"})
            for (const QString& t : tablasProy)
                Ejecuta(QStringLiteral("INSERT INTO %1 (codexp, codprogr, codproy) VALUES (?, ?, ?)").arg(t), {exp, progr, proy});
    }
    Programa(QStringLiteral("001"), 0);
    // DelProgr removes the programme's own rows and DelProyProgrIR removes its projects' rows.
    // Both run for programme 001 only.
    const QStringList informe = Informe([] {
        ASSERT_EQ(CED::DelBD(QStringLiteral("DelProgr")), 0);
        ASSERT_EQ(CED::DelBD(QStringLiteral("DelProyProgrIR")), 0);
    });
    ASSERT_TRUE(informe.isEmpty()) << qPrintable(informe.join(u'\n'));
    // For each table, programme 001 must end with no rows while programme 002 keeps its own.
    for (const QString& t : QStringList{"progr", "presup"} + tablasProy) {
        EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM %1 WHERE codexp=? AND codprogr='001'").arg(t), {exp}), 0) << qPrintable(t);
        EXPECT_GT(Filas(QStringLiteral("SELECT * FROM %1 WHERE codexp=? AND codprogr='002'").arg(t), {exp}), 0) << qPrintable(t);
    }

    // Deleting one project leaves its sibling.
    Programa(QStringLiteral("002"), 0);
    // Project 001 under programme 002. Programme 001's projects are already gone.
    Proyecto(QStringLiteral("001"));
    ASSERT_EQ(CED::DelBD(QStringLiteral("DelProy")), 0);
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM proy WHERE codexp=? AND codprogr='002'"), {exp}), 1);
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM presupproy WHERE codexp=? AND codprogr='002' AND codproy='002'"), {exp}), 1);
    // No project 001 remains in any programme: programme 002's was removed by DelProy, and
    // programme 001's by the earlier programme deletion.
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM presupproy WHERE codexp=? AND codproy='001'"), {exp}), 0);
}

TEST_F(VentanasProgr, LosTextosLargosSeCortanAlAnchoDeSuColumnaAlTeclearYSeGuardan)
{
    // 300 characters with accents, typed key by key or pasted at once.
    QString largo;
    // The 16-character phrase is repeated until it reaches 300 characters, then cut to exactly
    // 300, past any 255 limit.
    while (largo.size() < 300)
        largo += QStringLiteral("Ñandú más allá, ");
    largo.truncate(300);
    Expediente(QStringLiteral("101"), 1);
    Programa(QStringLiteral("001"), 0, true);
    DatSolic().NomProgr(QStringLiteral("Programa largo"));
    auto* v32 = Abre<frmAnx32>("frmAnx32");
    ASSERT_NE(v32, nullptr);
    // Column widths of PROGR by column name. Each of the three text columns is expected to be 255
    // characters wide.
    const Diccionario<int> anchos = AccesoBD::AnchosCampos(QStringLiteral("PROGR"));
    const struct {
        ctlTextBoxAlfaNum* campo;
        const char* columna;
        bool pegado;
    } casos[] = {
        {Hijo<ctlTextBoxAlfaNum>(v32, QStringLiteral("tbaNecSoc")), "NECSOC", false},
        {Hijo<ctlTextBoxAlfaNum>(v32, QStringLiteral("tbaDescProgr")), "DESCPROGR", true},
        {Hijo<ctlTextBoxAlfaNum>(v32, QStringLiteral("tbaObjProgr")), "OBJPROGR", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.columna);
        ASSERT_NE(anchos.busca(QString::fromLatin1(c.columna)), nullptr);
        const int ancho = *anchos.busca(QString::fromLatin1(c.columna));
        EXPECT_EQ(ancho, 255);
        c.campo->Caja()->setFocus();
        // The second case pastes the whole text in one insert. The other two type it key by key,
        // so both paths must cut at the width.
        if (c.pegado)
            qobject_cast<QPlainTextEdit*>(c.campo->Caja())->insertPlainText(largo);
        else
            Raton::Teclea(c.campo->Caja(), largo);
        EXPECT_EQ(c.campo->Texto(), largo.left(ancho));
        // One more key changes nothing; taking one away frees room for one.
        QTest::keyClick(c.campo->Caja(), Qt::Key_A);
        EXPECT_EQ(c.campo->Texto(), largo.left(ancho));
        QTest::keyClick(c.campo->Caja(), Qt::Key_Backspace);
        Raton::Teclea(c.campo->Caja(), QStringLiteral("é"));
        EXPECT_EQ(c.campo->Texto(), largo.left(ancho - 1) + QStringLiteral("é"));
    }
    Guarda(QStringLiteral("DelProgr"), QStringLiteral("InsProgr"));
    const QString exp = CodExp(QStringLiteral("101"));
    // Each stored column holds exactly 255 characters: the first 254 of the long text plus é.
    for (const char* columna : {"necsoc", "descprogr", "objprogr"})
        EXPECT_EQ(Texto(QStringLiteral("SELECT %1 FROM progr WHERE codexp=? AND codprogr='001'").arg(QLatin1String(columna)), {exp}),
                  largo.left(254) + QStringLiteral("é"))
            << columna;

    // The project's texts: the column's width, or the design's own limit where it is smaller.
    Proyecto(QStringLiteral("001"), true);
    auto* v42 = Abre<frmAnx42>("frmAnx42");
    ASSERT_NE(v42, nullptr);
    auto* tbaNecSoc = Hijo<ctlTextBoxAlfaNum>(v42, QStringLiteral("tbaNecSoc"));
    const struct {
        ctlTextBoxAlfaNum* campo;
        int limite;
    } proy[] = {{tbaNecSoc, 255}, {Hijo<ctlTextBoxAlfaNum>(v42, QStringLiteral("tbaNomEntEjec")), 120}};
    for (const auto& c : proy) {
        SCOPED_TRACE(c.limite);
        c.campo->Caja()->setFocus();
        Raton::Teclea(c.campo->Caja(), largo);
        EXPECT_EQ(c.campo->Texto(), largo.left(c.limite));
    }
    // Text set by the program is never cut.
    tbaNecSoc->setText(largo);
    EXPECT_EQ(tbaNecSoc->Texto(), largo);
}

TEST_F(VentanasProgr, LasPestaniasDeLosAniosTienenAlturaSePulsanYElPresupuestoCabeEnSuVentana)
{
    Expediente(QStringLiteral("104"), 2);
    Programa(QStringLiteral("001"), 1, true);
    // The main window is sized and shown so tab heights and frame geometry are real rather than
    // unlaid-out zeros.
    Principal()->resize(1280, 1024);
    Principal()->show();
    const struct {
        const char* ventana;
        bool proyecto;
        const char* ultimaFila;  // the caption of the budget's last row
    } casos[] = {
        {"frmAnx36", false, "T O T A L :"},
        {"frmAnx46", true, "Total Gastos corrientes y de inversión:"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ventana);
        if (c.proyecto)
            Proyecto(QStringLiteral("001"), true);
        QWidget* v = IU::MuestraVentana(QString::fromLatin1(c.ventana));
        ASSERT_NE(v, nullptr);
        // Pending events are processed so the layout settles before any size is measured.
        Procesa();
        auto* t = v->findChild<QTabBar*>(QStringLiteral("tabPresups"));
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(Pestanias(t), (QStringList{"Resumen", "Año 2013", "Año 2014"}));
        EXPECT_TRUE(t->isVisible());
        // The tab bar must be at least as tall as it asks to be, so its captions are not clipped.
        EXPECT_GE(t->height(), t->sizeHint().height());
        QMdiSubWindow* marco = IU::MarcoDe(v);
        ASSERT_NE(marco, nullptr);
        const QList<ctlPresup*> presups = v->findChildren<ctlPresup*>();
        ASSERT_EQ(presups.size(), 3);
        for (int i = 0; i < t->count(); ++i) {
            SCOPED_TRACE(i);
            const QRect r = t->tabRect(i);
            EXPECT_GT(r.height(), 0);
            EXPECT_TRUE(t->rect().contains(r.center()));
            QTest::mouseClick(t, Qt::LeftButton, {}, r.center());
            EXPECT_EQ(t->currentIndex(), i);
            // The tab's budget is shown whole inside its window, down to its last row.
            ctlPresup* p = nullptr;
            // The first visible budget is taken, and a second visible one clears the choice, so
            // the assert below fails when two are shown at once.
            for (ctlPresup* x : presups)
                if (x->isVisible())
                    p = p ? nullptr : x;
            ASSERT_NE(p, nullptr);
            // Tab 0 is the summary (-1); tab i is year 2012 + i, so tab 1 is 2013 and tab 2 is
            // 2014.
            EXPECT_EQ(p->AnioEjec(), i == 0 ? -1 : 2012 + i);
            QLabel* ultima = nullptr;
            for (QLabel* l : p->findChildren<QLabel*>())
                if (l->text() == QString::fromUtf8(c.ultimaFila))
                    ultima = l;
            ASSERT_NE(ultima, nullptr);
            EXPECT_TRUE(ultima->isVisible());
            // The last row's label is mapped into the subwindow frame's coordinates. Its whole
            // rectangle must lie inside the frame, so the row is not cut off at the bottom.
            const QRect enMarco(ultima->mapTo(marco, QPoint(0, 0)), ultima->size());
            EXPECT_TRUE(marco->rect().contains(enMarco)) << enMarco.y() << "+" << enMarco.height() << " > " << marco->height();
        }
    }
}

TEST_F(VentanasProgr, ParrafosEnCajasDeVariasLineasYListasQueMuestranSusTextos)
{
    Expediente(QStringLiteral("101"), 1);
    Programa(QStringLiteral("001"), 0, true);
    Principal()->resize(1280, 1024);
    Principal()->show();
    auto* v32 = qobject_cast<frmAnx32*>(IU::MuestraVentana(QStringLiteral("frmAnx32")));
    ASSERT_NE(v32, nullptr);
    auto* cddColect = Hijo<ctlCodDesc>(v32, QStringLiteral("cddColect"));
    // Layout is settled before the lists are measured.
    Procesa();
    // The target groups and priorities read whole: each list as wide as its longest text.
    cddColect->Act(QStringLiteral("02"));
    for (ctlCodDesc* c : {cddColect, Hijo<ctlCodDesc>(v32, QStringLiteral("cddPrioridad"))}) {
        SCOPED_TRACE(qPrintable(c->objectName()));
        ASSERT_FALSE(c->Entradas().isEmpty());
        int largo = 0;
        // The widest description, in the list's own font, sets the minimum width the list must
        // have.
        for (const auto& e : c->Entradas())
            largo = qMax(largo, ListaDe(c)->fontMetrics().horizontalAdvance(e.second));
        EXPECT_GE(ListaDe(c)->width(), largo);
    }
    // The paragraphs of 4.1 to 4.3, and of the project's 5.1 to 5.3, are boxes of several
    // lines where Return starts a new line.
    auto parrafos = [](const QList<ctlTextBoxAlfaNum*>& campos) {
        for (ctlTextBoxAlfaNum* c : campos) {
            SCOPED_TRACE(qPrintable(c->NomCualif()));
            EXPECT_FALSE(c->EsDeUnaLinea());
            EXPECT_GE(c->height(), 3 * c->fontMetrics().lineSpacing());
            c->Caja()->setFocus();
            Raton::Teclea(c->Caja(), QStringLiteral("Primera línea"));
            QTest::keyClick(c->Caja(), Qt::Key_Return);
            QTest::keyClicks(c->Caja(), QStringLiteral("segunda"));
            EXPECT_EQ(c->Texto(), QStringLiteral("Primera línea\nsegunda"));
        }
    };
    parrafos({Hijo<ctlTextBoxAlfaNum>(v32, QStringLiteral("tbaNecSoc")), Hijo<ctlTextBoxAlfaNum>(v32, QStringLiteral("tbaDescProgr")), Hijo<ctlTextBoxAlfaNum>(v32, QStringLiteral("tbaObjProgr"))});
    // The project window under the same programme gets the same paragraph checks for its three
    // texts.
    Proyecto(QStringLiteral("001"), true);
    auto* v42 = qobject_cast<frmAnx42*>(IU::MuestraVentana(QStringLiteral("frmAnx42")));
    ASSERT_NE(v42, nullptr);
    Procesa();
    parrafos({Hijo<ctlTextBoxAlfaNum>(v42, QStringLiteral("tbaNecSoc")), Hijo<ctlTextBoxAlfaNum>(v42, QStringLiteral("tbaDescrCont")), Hijo<ctlTextBoxAlfaNum>(v42, QStringLiteral("tbaObj"))});
}
