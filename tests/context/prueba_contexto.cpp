// The application context: selection fields, state and operation with their side effects,
// call data in each state, unsaved changes, validation dispatch, Init and the lock rows.
#include "ContextoPrueba.h"

#include "binding/CED.h"
#include "binding/clsSeq.h"
#include "controls/AmbConv.h"
#include "binding/ControlDatos.h"
#include "binding/clsTxtAmb.h"
#include "interchange/clsCodComprobSolic.h"
#include "util/Debug_.h"
#include "util/Errores.h"
#include "util/Mensajes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

using namespace PruebasContexto;

namespace {

// Puts the context in a state without going through the hooks' callers.
void Estado(clsDatSolic& d, int estApp, int tipOper, const QString& codExp = QString())
{
    // Sets CodExp first, then EstApp and TipOper; the empty default clears the dossier.
    d.CodExp(codExp);
    d.EstApp(estApp);
    d.TipOper(tipOper);
}

} // namespace

TEST_F(Contexto, CamposQueLeenSuNombre)
{
    // Each name is read from the database for the code just set; an unknown code gives an empty
    // name rather than an error.
    dat().NIFEnt(NIF);
    EXPECT_EQ(dat().NomEnt(), QStringLiteral("Entidad de prueba"));
    dat().NIFEnt(QStringLiteral("B00000000"));
    EXPECT_EQ(dat().NomEnt(), QString());

    dat().CodExp(EXP_101);
    dat().CodProgr(QStringLiteral("001"));
    EXPECT_EQ(dat().NomProgr(), QStringLiteral("Programa uno"));
    dat().CodProy(QStringLiteral("002"));
    EXPECT_EQ(dat().NomProy(), QStringLiteral("Proyecto dos"));
    // The project is looked up under the current programme.
    dat().CodProgr(QStringLiteral("009"));
    EXPECT_EQ(dat().NomProgr(), QString());
    dat().CodProy(QStringLiteral("002"));
    EXPECT_EQ(dat().NomProy(), QString());
    // Quotes in a code are a value, not SQL.
    dat().CodProgr(QStringLiteral("0' OR '1'='1"));
    EXPECT_EQ(dat().NomProgr(), QString());

    // FecFirma takes dd/MM/yyyy and returns the long Spanish form, keeping the day's leading zero:
    // 05/03/2026 reads 05 de Marzo de 2026.
    dat().FecFirma(QStringLiteral("05/03/2026"));
    EXPECT_EQ(dat().FecFirma(), QStringLiteral("05 de Marzo de 2026"));
    dat().FecFirma(QStringLiteral("31/12/2025"));
    EXPECT_EQ(dat().FecFirma(), QStringLiteral("31 de Diciembre de 2025"));
}

TEST_F(Contexto, ValoresAlCrearse)
{
    // A fresh context starts in the initial state, with a new-record operation, kind 0, editable
    // mode and no pending changes.
    EXPECT_EQ(dat().EstApp(), EST_INI);
    EXPECT_EQ(dat().TipOper(), OPER_ALTA);
    EXPECT_EQ(dat().EstPA(), 0);
    EXPECT_FALSE(dat().PedidaFirma());
    EXPECT_FALSE(dat().HayCambiosNoCED());
    EXPECT_EQ(dat().ModoEdicion(), MODO_EDITABLE);
}

TEST_F(Contexto, DatosDeConvocatoriaPorEstadoYOperacion)
{
    struct Caso {
        int estApp;
        int tipOper;
        QString codExp;
        QString codConv;
        QString fecBOE;
        int numAnios;
        QString descLarga;
        QString centDirect;
    };
    const QString conv = QStringLiteral("Programas de interés general con cargo al IRPF 2026");
    const QString centConv = QStringLiteral("Dirección General de Acción Social y Voluntariado");
    // In order: later rows rely on the CodConv remembered by earlier ones.
    const Caso casos[] = {
        {EST_INI, OPER_ALTA, QString(), "101", "17/02/2026", 1, conv, centConv},
        // A new dossier takes the installed call, whatever CodExp holds.
        {EST_EXP, OPER_ALTA, EXP_241, "101", "17/02/2026", 1, conv, centConv},
        {EST_EXP, OPER_MODIF, EXP_241, "241", "15/04/2025", 2, "Emergencias 2025", "Organo 2025"},
        // Programme and project levels keep the call last computed and read the dossier.
        {EST_PROGR, OPER_MODIF, EXP_241, "241", "15/04/2025", 2, "Emergencias 2025", "Organo 2025"},
        // A new project (or programme) belongs to a saved dossier: its execution years are the
        // dossier's, not the installed call's.
        {EST_PROY, OPER_ALTA, EXP_241, "241", "15/04/2025", 2, conv, centConv},
        // A dossier copied from the previous year: its call code, the installed call's data.
        {EST_EXP, OPER_COPIA_EXP_ANT, EXP_101, "101", "17/02/2026", 1, "IRPF 2025", "Centro 2025"},
        {EST_EXP, OPER_MODIF, EXP_101, "101", "01/03/2025", 3, "IRPF 2025", "Centro 2025"},
        {EST_ENT, OPER_MODIF, QString(), "101", "17/02/2026", 0, QString(), QString()},
    };
    // Cases run in array order because the call code remembered by one case feeds the next; each
    // case sets dossier, state and operation afresh.
    for (const Caso& k : casos) {
        Estado(dat(), k.estApp, k.tipOper, k.codExp);
        SCOPED_TRACE(qPrintable(QStringLiteral("EstApp %1 TipOper %2 %3").arg(k.estApp).arg(k.tipOper).arg(k.codExp)));
        EXPECT_EQ(dat().CodConv(), k.codConv);
        EXPECT_EQ(dat().FecBOEConv(), k.fecBOE);
        // The year is the last four characters of the BOE date, so 15/04/2025 gives 2025.
        EXPECT_EQ(dat().Anio(), k.fecBOE.right(4).toInt());
        // A count of zero marks the entity-level case, where years, long description and centre
        // are left unchecked.
        if (k.numAnios != 0) {
            EXPECT_EQ(dat().NumAniosEjec(), k.numAnios);
            EXPECT_EQ(dat().DescLargaConv(), k.descLarga);
            EXPECT_EQ(dat().CentDirectConv(), k.centDirect);
        }
    }
    // This is the installed call's year, which matches its BOE date of 17/02/2026.
    EXPECT_EQ(dat().AnioConvInst(), QStringLiteral("2026"));

    Estado(dat(), EST_EXP, OPER_MODIF, EXP_241);
    EXPECT_EQ(dat().DescConv(), QStringLiteral("Actuaciones de atención a emergencias sociales"));
    EXPECT_EQ(dat().NomUnidad(), QStringLiteral("Dirección General de Acción Social y Voluntariado"));
}

TEST_F(Contexto, ConvocatoriaEspecialSegunElExpedienteAbierto)
{
    EXPECT_FALSE(AmbConv::EsConvEsp());
    Estado(dat(), EST_EXP, OPER_MODIF, EXP_241);
    // Dossier EXP_241 belongs to a special call, and there the text filter turns 'Nuevo programa'
    // into 'Nueva actuación'.
    EXPECT_TRUE(AmbConv::EsConvEsp());
    EXPECT_EQ(AmbConv::TxtAmb(QStringLiteral("Nuevo programa")).TxtSalida(), QStringLiteral("Nueva actuación"));
    Estado(dat(), EST_EXP, OPER_MODIF, EXP_101);
    EXPECT_FALSE(AmbConv::EsConvEsp());
    // The marker file wins over the call.
    QFile f(Rutas::EnPrograma(QStringLiteral("ES_CONV_NORM")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Estado(dat(), EST_EXP, OPER_MODIF, EXP_241);
    EXPECT_FALSE(AmbConv::EsConvEsp());
}

TEST_F(Contexto, FallosDeLosDatosDeConvocatoria)
{
    Mensajes::GuionPrueba guion;
    // A state outside 0..4.
    dat().EstApp(7);
    // One critical message naming the method is shown, and then FinProceso ends the process.
    EXPECT_THROW(dat().FecBOEConv(), Errores::FinProceso);
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].texto, QStringLiteral("clsDatSolic.FecBOEConv: caso no previsto"));
    EXPECT_EQ(guion->mostrados[0].botones, Mensajes::Critical);

    // An empty BOE date.
    Ejecuta(QStringLiteral("UPDATE EXP SET FECBOECONV='' WHERE CODEXP=?"), {EXP_101});
    Estado(dat(), EST_PROGR, OPER_MODIF, EXP_101);
    // An empty BOE date is reported through InformeFatal, whose lines carry the reason.
    try {
        dat().FecBOEConv();
        FAIL() << "no se informó";
    } catch (const Errores::InformeFatal& e) {
        EXPECT_TRUE(e.lineas().contains(QStringLiteral("Dato no válido: la fecha de BOE no puede estar vacía")));
    }

    // Execution years: 0 or Null fall back to the last non-zero value read ...
    Ejecuta(QStringLiteral("UPDATE EXP SET NUMANIOSEJEC=0 WHERE CODEXP=?"), {EXP_101});
    Ejecuta(QStringLiteral("UPDATE EXP SET NUMANIOSEJEC=Null WHERE CODEXP=?"), {EXP_241});
    // EXP_101 now has 0 years and EXP_241 has Null. With no earlier non-zero value read, each one
    // throws with its own wording.
    Estado(dat(), EST_EXP, OPER_MODIF, EXP_101);
    try {
        dat().NumAniosEjec();
        FAIL() << "no se informó";
    } catch (const Errores::InformeFatal& e) {
        EXPECT_TRUE(e.lineas().contains(QStringLiteral("Dato no válido: el número de años de ejecución no puede ser 0")));
    }
    dat().CodExp(EXP_241);
    try {
        dat().NumAniosEjec();
        FAIL() << "no se informó";
    } catch (const Errores::InformeFatal& e) {
        EXPECT_TRUE(e.lineas().contains(QStringLiteral("Dato no válido: el número de años de ejecución no puede ser Null")));
    }
    // ... once there is one.
    dat().TipOper(OPER_ALTA);
    EXPECT_EQ(dat().NumAniosEjec(), 1);
    dat().TipOper(OPER_MODIF);
    EXPECT_EQ(dat().NumAniosEjec(), 1);
    dat().CodExp(EXP_101);
    EXPECT_EQ(dat().NumAniosEjec(), 1);
}

TEST_F(Contexto, SenalesDeEstadoOperacionYSeleccion)
{
    QStringList sucesos;
    clsDatSolic& d = dat();
    // Each lambda prints the signalled value next to the stored one; equal pairs such as 1/1 show
    // the value is already stored when the signal arrives.
    QObject::connect(&d, &clsDatSolic::EstadoCambiado, [&](int e) {
        // The signal comes after the value is stored.
        sucesos << QStringLiteral("estado %1/%2").arg(e).arg(d.EstApp());
    });
    QObject::connect(&d, &clsDatSolic::OperacionCambiada, [&](int e) {
        // AltaGuardada is read inside the signal. It is still 1 when switching back to OPER_ALTA
        // and is cleared only after the signal, as the check after it shows.
        sucesos << QStringLiteral("operacion %1/%2 alta guardada %3").arg(e).arg(d.TipOper()).arg(d.AltaGuardada());
    });
    QObject::connect(&d, &clsDatSolic::SeleccionCambiada, [&] { sucesos << QStringLiteral("seleccion"); });

    d.EstApp(EST_ENT);
    d.EstApp(EST_EXP);
    d.EstApp(EST_PROGR);
    d.AltaGuardada(true);
    d.TipOper(OPER_MODIF);
    EXPECT_TRUE(d.AltaGuardada());
    d.TipOper(OPER_ALTA);
    EXPECT_FALSE(d.AltaGuardada());
    d.NIFEnt(NIF);
    d.CodExp(EXP_101);
    d.CodProgr(QStringLiteral("001"));
    d.CodProy(QStringLiteral("002"));
    // Setters without side effects do not signal.
    d.EstPA(1);
    d.NomProgr(QStringLiteral("otro"));
    EXPECT_EQ(sucesos, (QStringList{"estado 1/1", "estado 2/2", "estado 3/3", "operacion 1/1 alta guardada 1",
                                    "operacion 0/0 alta guardada 1", "seleccion", "seleccion", "seleccion", "seleccion"}));

    // Reinicia leaves no connection behind.
    clsDatSolic::Reinicia();
    sucesos.clear();
    d.EstApp(EST_ENT);
    EXPECT_TRUE(sucesos.isEmpty());
}

TEST_F(Contexto, TrazaConElFicheroMarca)
{
    QTemporaryDir casa;
    const QByteArray homeAnterior = qgetenv("HOME");
    // HOME points at a temporary folder, so the marker file that the trace looks for belongs to
    // this test.
    qputenv("HOME", casa.path().toLocal8Bit());
    Mensajes::GuionPrueba guion;
    dat().TipOper(OPER_MODIF);
    EXPECT_TRUE(guion->mostrados.isEmpty());

    // A folder of that name does not count.
    QDir().mkpath(Debug_::FicheroMarca());
    dat().EstApp(EST_ENT);
    EXPECT_TRUE(guion->mostrados.isEmpty());
    QDir().rmdir(Debug_::FicheroMarca());

    // A real file turns tracing on: each state or operation change shows an information message
    // with both current values.
    QFile f(Debug_::FicheroMarca());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // "&Nueva entidad": state, then operation.
    QStringList sucesos;
    // Records how many traces had been shown when EstadoCambiado arrives; the expected count of 1
    // shows the trace comes before the signal.
    QObject::connect(&dat(), &clsDatSolic::EstadoCambiado,
                     [&] { sucesos << QStringLiteral("menus tras %1 trazas").arg(guion->mostrados.size()); });
    dat().EstApp(EST_ENT);
    dat().TipOper(OPER_ALTA);
    // HOME is restored before the first ASSERT, which would otherwise return early and leave it
    // changed.
    qputenv("HOME", homeAnterior);

    ASSERT_EQ(guion->mostrados.size(), 2);
    EXPECT_EQ(guion->mostrados[0].texto,
              QStringLiteral("Cambio de EstApp: \r\n\r\nEstApp = EST_ENT\r\nTipOper = OPER_MODIF"));
    EXPECT_EQ(guion->mostrados[1].texto,
              QStringLiteral("Cambio de TipOper:\r\n\r\nEstApp = EST_ENT\r\nTipOper = OPER_ALTA"));
    EXPECT_EQ(guion->mostrados[0].botones, Mensajes::Information);
    EXPECT_EQ(guion->mostrados[0].titulo, QStringLiteral("Solicitud de subvenciones"));
    EXPECT_EQ(sucesos, QStringList{QStringLiteral("menus tras 1 trazas")});
}

namespace {

class CampoPrueba : public QWidget, public ControlDatos {
public:
    using QWidget::QWidget;
    // The test sets both answers directly, so the context's search over child widgets can be
    // driven case by case.
    bool Cambiado() const override { return cambiado; }
    bool EsCalculado() const override { return calculado; }
    bool cambiado = false;
    bool calculado = false;
};

} // namespace

TEST_F(Contexto, CambiadoRegistroNuevoYGuardado)
{
    // A hidden window, as the level loading leaves them, with one field inside a frame.
    QWidget ventana;
    // The field sits in a frame inside the window, so the search must look below direct children;
    // the window stays hidden.
    auto marco = new QWidget(&ventana);
    auto campo = new CampoPrueba(marco);
    auto calculado = new CampoPrueba(&ventana);
    calculado->calculado = true;
    calculado->cambiado = true;   // computed fields are not asked

    struct Caso {
        int estApp;
        int tipOper;
        bool altaGuardada;
        bool campoCambiado;
        bool noCED;
        bool esperado;
    };
    const Caso casos[] = {
        {EST_INI, OPER_ALTA, false, true, true, false},
        // New and never saved: changed before anything is typed.
        {EST_ENT, OPER_ALTA, false, false, false, true},
        // After its first save only real edits count.
        {EST_ENT, OPER_ALTA, true, false, false, false},
        {EST_ENT, OPER_ALTA, true, true, false, true},
        {EST_EXP, OPER_MODIF, false, false, false, false},
        {EST_EXP, OPER_MODIF, false, true, false, true},
        {EST_EXP, OPER_COPIA_EXP_ANT, false, false, false, false},
        {EST_PROGR, OPER_MODIF, false, false, true, true},
        {EST_PROY, OPER_ALTA, true, false, true, true},
    };
    // Each case sets state, operation, saved-new flag and non-CED flag, then the field's answer.
    // For example, EST_ENT with OPER_ALTA and no save yet counts as changed with nothing typed,
    // while EST_INI is never changed, even with both flags on.
    for (const Caso& k : casos) {
        dat().EstApp(k.estApp);
        dat().TipOper(k.tipOper);
        dat().AltaGuardada(k.altaGuardada);
        dat().HayCambiosNoCED(k.noCED);
        campo->cambiado = k.campoCambiado;
        EXPECT_EQ(dat().Cambiado(), k.esperado)
            << k.estApp << " " << k.tipOper << " " << k.altaGuardada << " " << k.campoCambiado << " " << k.noCED;
    }
    campo->cambiado = false;
    // Only the computed field still reports a change, and computed fields are ignored.
    EXPECT_FALSE(clsDatSolic::HayControlCambiado());
}

TEST_F(Contexto, DatOKPorNivel)
{
    // Each level's validation is its own steps' datosOK.
    QStringList llamados;
    const auto valida = [&](int eEstApp, const char* nombre, bool ok) {
        // Copies the level's registered steps and replaces only datosOK, leaving the other steps
        // as they were.
        clsDatSolic::PasosNivel p = *dat().Guardado().Pasos(eEstApp);
        p.datosOK = [&llamados, nombre, ok] {
            llamados << QString::fromLatin1(nombre);
            return ok;
        };
        dat().PasosDeNivel(eEstApp, p);
    };
    valida(EST_ENT, "ent", true);
    valida(EST_EXP, "exp", false);
    valida(EST_PROGR, "progr", true);
    valida(EST_PROY, "proy", false);
    const struct {
        int estApp;
        bool esperado;
    } casos[] = {{EST_INI, false}, {EST_ENT, true}, {EST_EXP, false}, {EST_PROGR, true}, {EST_PROY, false}};
    // EST_INI returns false without calling any step. Each other level calls only its own step,
    // once, so the calls follow the order of the cases.
    for (const auto& k : casos) {
        dat().EstApp(k.estApp);
        EXPECT_EQ(dat().DatOK(), k.esperado) << k.estApp;
    }
    EXPECT_EQ(llamados, (QStringList{"ent", "exp", "progr", "proy"}));
}

TEST_F(Contexto, CEDTomaSusVariablesDelContexto)
{
    Estado(dat(), EST_PROGR, OPER_MODIF, EXP_101);
    dat().NIFEnt(NIF);
    dat().CodProgr(QStringLiteral("001"));
    dat().EstPA(1);
    // The CED variable source reads the same context fields that were just set.
    CED::FuenteVariables& v = CED::Variables();
    EXPECT_EQ(v.NIF(), NIF);
    EXPECT_EQ(v.CodExp(), EXP_101);
    EXPECT_EQ(v.CodProgr(), QStringLiteral("001"));
    EXPECT_EQ(v.NomProgr(), QStringLiteral("Programa uno"));
    EXPECT_EQ(v.CodEstPA(), 1);
    EXPECT_EQ(v.NumAniosEjec(), 3);   // an existing dossier's own number of years
    EXPECT_FALSE(v.EsConvEsp());
    // Each $name becomes a ? placeholder and its value is appended in order, so the codes' text
    // never enters the SQL statement.
    const CED::SentenciaConValores s =
        CED::SustituyeVars(QStringLiteral("SELECT * FROM PROGR WHERE CODEXP=$CODEXP AND CODPROGR=$CODPROGR"));
    EXPECT_EQ(s.sql, QStringLiteral("SELECT * FROM PROGR WHERE CODEXP=? AND CODPROGR=?"));
    EXPECT_EQ(s.valores, ListaVariantes({Variante(EXP_101), Variante(QStringLiteral("001"))}));
}

TEST_F(Contexto, CodigoDeComprobacionDelExpedienteActual)
{
    dat().CodExp(EXP_101);
    clsCodComprobSolic& c = dat().CodComprob();
    const QString v101 = c.Valor();
    EXPECT_FALSE(v101.isEmpty());
    // One object, which always reads the current dossier.
    dat().CodExp(EXP_241);
    // The accessor returns the same object each time, and its value follows CodExp rather than
    // staying fixed when the object was obtained.
    EXPECT_EQ(&dat().CodComprob(), &c);
    EXPECT_NE(c.Valor(), v101);
    dat().CodExp(EXP_101);
    EXPECT_EQ(c.Valor(), v101);
}

TEST(ClsSeq, ValoresConAncho)
{
    const struct {
        int ancho;
        int valor;
        const char* texto;
    } casos[] = {{3, 7, "007"}, {3, 0, "000"}, {3, 1234, "1234"}, {4, 12, "0012"}, {1, 5, "5"}, {0, 5, "5"}};
    // Each case uses a fresh sequence. The value is padded with zeros to the width, a wider value
    // is not cut (1234 at width 3), and widths 0 and 1 add no padding to 5.
    for (const auto& k : casos) {
        clsSeq s;
        s.Ancho(k.ancho);
        s.ValIni(k.valor);
        EXPECT_EQ(s.ValAct(), QString::fromLatin1(k.texto)) << k.ancho << " " << k.valor;
    }
    clsSeq s;
    // Defaults are width 3 and value 0. Incr adds one and returns the new text, which grows past
    // the width at 1000.
    EXPECT_EQ(s.Ancho(), 3);
    EXPECT_EQ(s.ValAct(), QStringLiteral("000"));
    EXPECT_EQ(s.Incr(), QStringLiteral("001"));
    s.ValIni(998);
    EXPECT_EQ(s.Incr(), QStringLiteral("999"));
    EXPECT_EQ(s.Incr(), QStringLiteral("1000"));
}
