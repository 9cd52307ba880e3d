// Programmes and projects through the context: codes, "Nuevo programa" / "Nuevo proyecto",
// opening with the lock, validation, and the save and delete sequences over a real database
// with budget windows bound by the form engine.
#include "../binding/MotorPrueba.h"
#include "ContextoPrueba.h"

#include "context/Consolidacion.h"
#include "controls/ctlPresup.h"
#include "controls/ctlTextBoxNum.h"
#include "util/Mensajes.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

using PruebasCED::CampoPrueba;
using PruebasCED::EXP;
using PruebasCED::NIF;

namespace {

// Joins n copies of s with ", ", so pares(3, "$C") gives "$C, $C, $C". The budget inserts use it
// to build lists of 21 column and 21 value placeholders that always have the same length, so the
// two lists pair up one to one.
QString pares(int n, const QString& s)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << s;
    return l.join(QStringLiteral(", "));
}

// Key conditions shared by the select and delete statements of the catalogue. The programme key
// has two placeholders and the project key adds $CODPROY, so each statement addresses exactly one
// programme or one project of the dossier.
const QString CLAVE_PROGR = QStringLiteral("CODEXP=$CODEXP AND CODPROGR=$CODPROGR");
const QString CLAVE_PROY = QStringLiteral("CODEXP=$CODEXP AND CODPROGR=$CODPROGR AND CODPROY=$CODPROY");

// The catalogue of the tests: a name per level and the yearly budgets.
QList<PruebasCED::Sent> Catalogo()
{
    // The yearly budget insert has three fixed key columns (four for projects) followed by 21 $C
    // columns and 21 $V values; both come from pares with the same count, so the column list and
    // the value list stay the same length.
    const QString insPresup = QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, ") + pares(21, QStringLiteral("$C"))
        + QStringLiteral(") VALUES ($CODEXP, $CODPROGR, $ANIOEJEC, ") + pares(21, QStringLiteral("$V")) + QStringLiteral(")");
    const QString insPresupProy = QStringLiteral("INSERT INTO PRESUPPROY (CODEXP, CODPROGR, CODPROY, ANIOEJEC, ")
        + pares(21, QStringLiteral("$C")) + QStringLiteral(") VALUES ($CODEXP, $CODPROGR, $CODPROY, $ANIOEJEC, ")
        + pares(21, QStringLiteral("$V")) + QStringLiteral(")");
    // Each entry gives a window or group name, the statement code that the bound fields and budget
    // controls refer to, the SQL and an empty last member. InsProgr and InsProy each group a row
    // insert with its budget insert, and each Del group deletes a level's row together with its
    // budgets.
    return {
        {QStringLiteral("frmAnx32"), QStringLiteral("S-A3-PROGR"), QStringLiteral("SELECT * FROM PROGR WHERE ") + CLAVE_PROGR, {}},
        {QStringLiteral("frmAnx36"), QStringLiteral("S-A36-PRESUP"),
         QStringLiteral("SELECT * FROM PRESUP WHERE ") + CLAVE_PROGR + QStringLiteral(" AND ANIOEJEC=$ANIOEJEC"), {}},
        {QStringLiteral("InsProgr"), QStringLiteral("I-PROGR"),
         QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, CODESTPA, $C) VALUES ($CODEXP, $CODPROGR, $CODESTPA, $V)"), {}},
        {QStringLiteral("InsProgr"), QStringLiteral("I-PRESUP"), insPresup, {}},
        {QStringLiteral("DelProgr"), QStringLiteral("D-PROGR"), QStringLiteral("DELETE FROM PROGR WHERE ") + CLAVE_PROGR, {}},
        {QStringLiteral("DelProgr"), QStringLiteral("D-PRESUP"), QStringLiteral("DELETE FROM PRESUP WHERE ") + CLAVE_PROGR, {}},
        {QStringLiteral("DelProyProgrIR"), QStringLiteral("DI-PROY"), QStringLiteral("DELETE FROM PROY WHERE ") + CLAVE_PROGR, {}},
        {QStringLiteral("DelProyProgrIR"), QStringLiteral("DI-PRESUPPROY"),
         QStringLiteral("DELETE FROM PRESUPPROY WHERE ") + CLAVE_PROGR, {}},
        {QStringLiteral("frmAnx42"), QStringLiteral("S-A42-PROY"), QStringLiteral("SELECT * FROM PROY WHERE ") + CLAVE_PROY, {}},
        {QStringLiteral("frmAnx46"), QStringLiteral("S-A46-PRESUPPROY"),
         QStringLiteral("SELECT * FROM PRESUPPROY WHERE ") + CLAVE_PROY + QStringLiteral(" AND ANIOEJEC=$ANIOEJEC"), {}},
        {QStringLiteral("InsProy"), QStringLiteral("I-A4-PROY"),
         QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, $C) VALUES ($CODEXP, $CODPROGR, $CODPROY, $V)"), {}},
        {QStringLiteral("InsProy"), QStringLiteral("I-A4-PRESUPPROY"), insPresupProy, {}},
        {QStringLiteral("DelProy"), QStringLiteral("D-PROY"), QStringLiteral("DELETE FROM PROY WHERE ") + CLAVE_PROY, {}},
        {QStringLiteral("DelProy"), QStringLiteral("D-PRESUPPROY"), QStringLiteral("DELETE FROM PRESUPPROY WHERE ") + CLAVE_PROY, {}},
    };
}

// Fixture over the form engine: the catalogue above, one entity and one saved three-year dossier,
// plus recorders for save messages and level loads. The helpers then build the programme or
// project windows, type amounts and read back the lock table.
class Programas : public PruebasCED::MotorCED {
protected:
    void SetUp() override
    {
        MotorCED::SetUp();
        // Locks this process takes are stored with this name. Tests insert BLOQUEOS rows under PC2
        // or PC3 to stand for other machines.
        PruebasContexto::FijaNombreEquipo(QStringLiteral("PC1"));
        // The global qualifier is needed because the fixture's own Catalogo member hides the free
        // function of the same name. The member is given the file's statement list.
        Catalogo(::Catalogo());
        // The installed call has 2 execution years; the dossier, of an earlier call, 3.
        Ejecuta(QStringLiteral("UPDATE CONV SET NUMANIOSEJEC=2"));
        // The dossier belongs to an earlier call and has 3 execution years while the installed
        // call has 2, so a test can tell which of the two a year count was taken from.
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Entidad de prueba')"), {NIF});
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, NUMANIOSEJEC) "
                               "VALUES (?, ?, '101', '20250301', 'IRPF 2025', 3)"),
                {EXP, NIF});
        // Every save message the context reports is appended to guardados, in order.
        dat().Ganchos().informaGuardado = [this](const QString& s) { guardados << s; };
        // Level-load requests are recorded as "text|mode". In these tests the mode is 0 for an
        // editable opening and 1 for a read-only one. The receptor object is the connection's
        // context, so the lambdas stop being called once the fixture is gone.
        QObject::connect(&dat(), &clsDatSolic::NivelProgrPedido, &receptor,
                         [this](const QString& s, int m) { cargas << QStringLiteral("%1|%2").arg(s).arg(m); });
        // Project loads go into the same list, so one comparison covers whichever level was asked
        // for.
        QObject::connect(&dat(), &clsDatSolic::NivelProyPedido, &receptor,
                         [this](const QString& s, int m) { cargas << QStringLiteral("%1|%2").arg(s).arg(m); });
    }

    // The dossier open editable, as the dossier dialog leaves it.
    void AbreExp()
    {
        // The entity's NIF has to be set before the dossier is opened for modification.
        dat().NIFEnt(NIF);
        // An ASSERT inside a helper returns only from the helper, so a failed opening is reported
        // but the calling test keeps running.
        ASSERT_TRUE(dat().EditExp(EXP, OPER_MODIF));
    }

    // The programme windows: the name, and the budgets of the years (the summary first for a
    // multi-year programme).
    void VentanasProgr(const QList<int>& anios, bool resumen)
    {
        // Starts from an empty set of windows before this level's windows are built.
        ventanas.clear();
        // The name field is bound to NOMPROGR, read with S-A3-PROGR and written by the I-PROGR
        // insert.
        QWidget* v32 = Ventana(QStringLiteral("frmAnx32"));
        nombre = new CampoPrueba(v32, QStringLiteral("tbaNomProgr"), CampoDatos::TipoCampo::Texto, QStringLiteral("NOMPROGR"),
                                 QStringLiteral("S-A3-PROGR"), QStringLiteral("I-PROGR"));
        presups.clear();
        // As frmAnx36: its yearly budgets' requested totals and management amounts.
        QWidget* v36 = Ventana(QStringLiteral("frmAnx36"), [this](DatosNivel& d) {
            for (ctlPresup* p : presups)
                if (p->AnioEjec() >= 0)
                    d.presupuestos.insert(p->AnioEjec(), {p->TotKOVA(), p->TotGastIRPFKOVA()});
        });
        // With a summary, -1 is put in front: {2025, 2026, 2027} becomes [-1, 2025, 2026, 2027].
        QList<int> todos = anios;
        if (resumen)
            todos.prepend(-1);
        int i = 0;
        for (int anio : todos) {
            auto* p = new ctlPresup(v36);
            // Names come from the position, not the year, so the summary control is preProgr_0 and
            // 2025 is preProgr_1.
            p->setObjectName(QStringLiteral("preProgr_%1").arg(i++));
            p->setTipo(ctlPresup::TIPO_PROGR);
            p->setCodSQLSel(QStringLiteral("S-A36-PRESUP"));
            p->setCodSQLIns(QStringLiteral("I-PRESUP"));
            p->setAnioEjec(anio);
            // Keyed by year, with -1 for the summary, so Teclea and the tests can find a year's
            // control directly.
            presups[anio] = p;
        }
        // Data is loaded only after every control exists, so each budget control is filled for its
        // own year.
        CED::BD2Frm(v32);
        CED::BD2Frm(v36);
    }

    // Same as the programme windows but with no summary control and no data callback. The controls
    // are named by year.
    void VentanasProy(const QList<int>& anios)
    {
        ventanas.clear();
        QWidget* v42 = Ventana(QStringLiteral("frmAnx42"));
        nombre = new CampoPrueba(v42, QStringLiteral("tbaNomProy"), CampoDatos::TipoCampo::Texto, QStringLiteral("NOMPROY"),
                                 QStringLiteral("S-A42-PROY"), QStringLiteral("I-A4-PROY"));
        // Unlike frmAnx36, frmAnx46 supplies no budget totals to the context.
        QWidget* v46 = Ventana(QStringLiteral("frmAnx46"));
        presups.clear();
        for (int anio : anios) {
            auto* p = new ctlPresup(v46);
            p->setObjectName(QStringLiteral("preProy_%1").arg(anio));
            p->setTipo(ctlPresup::TIPO_PROY);
            p->setCodSQLSel(QStringLiteral("S-A46-PRESUPPROY"));
            p->setCodSQLIns(QStringLiteral("I-A4-PRESUPPROY"));
            p->setAnioEjec(anio);
            presups[anio] = p;
        }
        CED::BD2Frm(v42);
        CED::BD2Frm(v46);
    }

    // Finds a numeric box by its control name inside one year's budget control and sets its value.
    // The ASSERT names the field if no numeric box has that name.
    void Teclea(int anio, const QString& campo, double v)
    {
        auto* n = qobject_cast<ctlTextBoxNum*>(presups.value(anio)->Controls(campo));
        ASSERT_NE(n, nullptr) << qPrintable(campo);
        n->setText(v);
    }

    // A saved multi-year programme "001" of the dossier with the given requested amounts.
    void ProgramaGuardado(const QString& sNombre, double kova2025, double kova2026)
    {
        AbreExp();
        guion->respuestas = {Mensajes::Yes};
        ASSERT_TRUE(dat().NuevoProgr());
        VentanasProgr({2025, 2026, 2027}, true);
        nombre->texto = sNombre;
        Teclea(2025, QStringLiteral("tbnPerlKova"), kova2025);
        Teclea(2026, QStringLiteral("tbnMantKova"), kova2026);
        ASSERT_TRUE(dat().GuardaBD());
    }

    // Short forms for a single numeric value or count from an SQL statement with optional
    // parameters.
    static double Num(const QString& sql, const ListaVariantes& p = {}) { return AccesoBD::ValorSQL(sql, p).aDoble(); }
    static int Cuenta(const QString& sql, const ListaVariantes& p = {}) { return int(AccesoBD::ValorSQL(sql, p).aLargo()); }
    // Lists the locks as "EXP/programme/project/machine", ordered by their codes, with the
    // fixture's dossier code shortened to EXP. For example "EXP/001//PC1" is programme 001, no
    // project, held by PC1.
    QStringList Bloqueos()
    {
        QStringList l;
        clsCursor c;
        c.SQL = QStringLiteral("SELECT CODEXP, CODPROGR, CODPROY, NOMMAQUINA FROM BLOQUEOS ORDER BY 1, 2, 3");
        c.Abrir();
        while (!c.EOF_()) {
            l << QStringLiteral("%1/%2/%3/%4")
                     .arg(c.Campo(0).aTexto() == EXP ? QStringLiteral("EXP") : c.Campo(0).aTexto(), c.Campo(1).aTexto(),
                          c.Campo(2).aTexto(), c.Campo(3).aTexto());
            c.MoverSiguiente();
        }
        c.Cerrar();
        return l;
    }

    // Scripts every message box while it exists: it answers from respuestas in order and records
    // each box shown in mostrados. It lives as long as the test.
    Mensajes::GuionPrueba guion;
    QObject receptor;
    // cargas holds the load requests as "text|mode"; guardados holds the save messages.
    QStringList cargas, guardados;
    CampoPrueba* nombre = nullptr;
    // The current level's budget controls by year; -1 is the programme summary.
    QMap<int, ctlPresup*> presups;
};

} // namespace

// A new code is the highest code among the dossier's programmes and the locked codes, plus one,
// padded to three digits. With 001 and 003 saved the next is 004; a lock on 005 makes it 006;
// after 999 it is 1000.
TEST_F(Programas, UnCodigoNuevoSigueAlMayorDelExpedienteOPrograma)
{
    AbreExp();
    EXPECT_EQ(dat().NuevoCodProgr(), QStringLiteral("001"));
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR) VALUES (?, '001')"), {EXP});
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR) VALUES (?, '003')"), {EXP});
    EXPECT_EQ(dat().NuevoCodProgr(), QStringLiteral("004"));
    // A code that some machine holds is not given again; past 999 codes keep counting.
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES (?, '005', '', 'PC2')"), {EXP});
    EXPECT_EQ(dat().NuevoCodProgr(), QStringLiteral("006"));
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR) VALUES (?, '999')"), {EXP});
    EXPECT_EQ(dat().NuevoCodProgr(), QStringLiteral("1000"));

    // Project codes count only within the current programme: 001 and 004 under programme 003 give
    // 005, and 009 under programme 001 is ignored.
    dat().CodProgr(QStringLiteral("003"));
    EXPECT_EQ(dat().NuevoCodProy(), QStringLiteral("001"));
    for (const char* c : {"001", "004"})
        Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY) VALUES (?, '003', ?)"), {EXP, QString::fromLatin1(c)});
    Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY) VALUES (?, '001', '009')"), {EXP});
    EXPECT_EQ(dat().NuevoCodProy(), QStringLiteral("005"));
}

TEST_F(Programas, LaPreguntaPlurianualSoloConDosAniosOMasDelExpediente)
{
    AbreExp();
    // Each case gives the dossier's years, the scripted answer, the expected result, the expected
    // multi-year state and how many questions are expected.
    const struct {
        int anios;
        int respuesta;
        bool seguir;
        int estPA;
        int preguntas;
    } casos[] = {
        {3, Mensajes::Yes, true, 1, 1}, {3, Mensajes::No, true, 0, 1}, {3, Mensajes::Cancel, false, 7, 1},
        {2, Mensajes::Yes, true, 1, 1}, {1, Mensajes::Yes, true, 0, 0},
    };
    // With 2 or more years the question is asked: Yes sets the state to 1, No sets it to 0, and
    // Cancel returns false. With 1 year nothing is asked and the state becomes 0.
    for (const auto& k : casos) {
        Ejecuta(QStringLiteral("UPDATE EXP SET NUMANIOSEJEC=?"), {k.anios});
        guion->mostrados.clear();
        guion->respuestas = {k.respuesta};
        // 7 is set first so that a case which leaves the state alone, Cancel, can be seen still
        // holding 7.
        dat().EstPA(7);
        EXPECT_EQ(dat().PreguntaPlurianual(), k.seguir) << k.anios << " " << k.respuesta;
        EXPECT_EQ(dat().EstPA(), k.estPA) << k.anios << " " << k.respuesta;
        ASSERT_EQ(guion->mostrados.size(), k.preguntas);
        if (k.preguntas) {
            EXPECT_EQ(guion->mostrados[0].texto, QStringLiteral("¿El programa va a ser plurianual?"));
            EXPECT_EQ(guion->mostrados[0].botones, Mensajes::YesNoCancel | Mensajes::Information);
        }
    }
}

TEST_F(Programas, NuevoProgramaNoEscribeNadaHastaGuardarYTomaLosAniosDelExpediente)
{
    AbreExp();
    guion->respuestas = {Mensajes::Yes};
    // A Yes answer to the multi-year question makes the new programme multi-year, which is why
    // EstPA is 1.
    ASSERT_TRUE(dat().NuevoProgr());
    EXPECT_EQ(dat().EstApp(), EST_PROGR);
    EXPECT_EQ(dat().TipOper(), OPER_ALTA);
    EXPECT_EQ(dat().CodProgr(), QStringLiteral("001"));
    EXPECT_EQ(dat().EstPA(), 1);
    EXPECT_EQ(cargas, QStringList{QStringLiteral("Cargando nuevo programa...|0")});
    // The new programme exists only in memory: no PROGR row is written until it is saved.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM PROGR")), 0);
    // The dossier's lock is still this machine's; the programme has none until it is saved.
    EXPECT_EQ(Bloqueos(), QStringList{QStringLiteral("EXP///PC1")});
    // The dossier's 3 years, not the installed call's 2.
    EXPECT_EQ(dat().NumAniosEjec(), 3);
    // The form engine's variables carry the same year count as the context.
    EXPECT_EQ(CED::Variables().NumAniosEjec(), 3);
}

TEST_F(Programas, NuevoProgramaRehusadoSinExpedienteGuardadoOConElExpedienteDeOtroEquipo)
{
    const QString sinGuardar = QStringLiteral("No se puede dar de alta un programa si no se ha guardado antes su expediente");
    // A new dossier never saved.
    dat().NIFEnt(NIF);
    // The dossier code here has never been saved, so it is opened as a new dossier.
    dat().EditExp(QStringLiteral("101G1234567820260301"), OPER_ALTA);
    EXPECT_FALSE(dat().NuevoProgr());
    EXPECT_EQ(guion->textos(), QStringList{sinGuardar});
    EXPECT_EQ(dat().EstApp(), EST_EXP);

    // The saved dossier while another machine holds it: opened read-only.
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES (?, '', '', 'PC2')"), {EXP});
    guion->mostrados.clear();
    // Opening a dossier another machine holds gives false and shows its own notice, so the refusal
    // of the new programme is the second message.
    EXPECT_FALSE(dat().EditExp(EXP, OPER_MODIF));
    EXPECT_FALSE(dat().NuevoProgr());
    ASSERT_EQ(guion->mostrados.size(), 2);
    EXPECT_EQ(guion->mostrados[1].texto,
              QStringLiteral("No se puede dar de alta un programa porque el expediente está abierto en el equipo PC2."));
    // Once the other machine has left, the dossier still open read-only here gets none either.
    Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS"));
    // The opening mode stays read-only after the other machine's lock is gone, so the refusal now
    // gives the read-only reason.
    EXPECT_FALSE(dat().NuevoProgr());
    EXPECT_EQ(guion->textos().last(),
              QStringLiteral("No se puede dar de alta un programa porque el expediente se ha abierto sólo para consulta."));
    EXPECT_EQ(dat().EstApp(), EST_EXP);
    EXPECT_TRUE(cargas.isEmpty());

    // Cancel in the multi-year question leaves everything as it was.
    ASSERT_TRUE(dat().EditExp(EXP, OPER_MODIF));
    // The state is set to 0 first so the test can show that Cancel leaves it unchanged.
    dat().EstPA(0);
    guion->respuestas = {Mensajes::Cancel};
    EXPECT_FALSE(dat().NuevoProgr());
    EXPECT_EQ(dat().EstApp(), EST_EXP);
    EXPECT_EQ(dat().EstPA(), 0);
    EXPECT_TRUE(cargas.isEmpty());
}

TEST_F(Programas, UnProgramaDeDosAniosSeGuardaConSuTotalYSeReabreConSusPresupuestos)
{
    // Three PRESUP rows are expected, one per real year; the summary control is not stored. The
    // total is 1000 + 250.5 = 1250.5.
    ProgramaGuardado(QStringLiteral("Programa de prueba"), 1000, 250.5);
    EXPECT_EQ(guardados, QStringList{QStringLiteral("Se han guardado los datos del programa")});
    EXPECT_EQ(dat().CodProgr(), QStringLiteral("001"));
    EXPECT_TRUE(dat().AltaGuardada());
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT NOMPROGR FROM PROGR WHERE CODEXP=? AND CODPROGR='001'"), {EXP}).aTexto(),
              QStringLiteral("Programa de prueba"));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT CODESTPA FROM PROGR WHERE CODEXP=?"), {EXP}), 1);
    EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT PRESTOT FROM PROGR WHERE CODEXP=?"), {EXP}), 1250.5);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM PRESUP WHERE CODEXP=?"), {EXP}), 3);
    // The programme's lock replaces the dossier's.
    EXPECT_EQ(Bloqueos(), QStringList{QStringLiteral("EXP/001//PC1")});

    // A second save keeps the code and writes the new total.
    Teclea(2027, QStringLiteral("tbnDietKOVA"), 100);
    ASSERT_TRUE(dat().GuardaBD());
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM PROGR")), 1);
    EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT PRESTOT FROM PROGR WHERE CODEXP=?"), {EXP}), 1350.5);

    // Reopened from the programme dialog: multi-year, editable, its budgets back.
    dat().Init();
    AbreExp();
    cargas.clear();
    // The state is cleared before reopening, so the 1 seen afterwards comes from the programme's
    // stored value.
    dat().EstPA(0);
    ASSERT_TRUE(dat().EditProgr(QStringLiteral("001")));
    EXPECT_EQ(cargas, QStringList{QStringLiteral("Cargando programa...|0")});
    EXPECT_EQ(dat().EstApp(), EST_PROGR);
    EXPECT_EQ(dat().TipOper(), OPER_MODIF);
    EXPECT_EQ(dat().EstPA(), 1);
    EXPECT_EQ(dat().NomProgr(), QStringLiteral("Programa de prueba"));
    EXPECT_EQ(Bloqueos(), QStringList{QStringLiteral("EXP/001//PC1")});
    VentanasProgr({2025, 2026, 2027}, true);
    EXPECT_EQ(nombre->texto, QStringLiteral("Programa de prueba"));
    EXPECT_DOUBLE_EQ(presups[2025]->Valor(QStringLiteral("PerlKova")), 1000);
    EXPECT_DOUBLE_EQ(presups[2026]->Valor(QStringLiteral("MantKova")), 250.5);
    // The summary adds up every year: 1000 + 250.5 + 100.
    EXPECT_DOUBLE_EQ(presups[-1]->TotKOVA(), 1350.5);
}

TEST_F(Programas, ElCodigoSeTomaAlGuardarSiOtroEquipoSeAdelanto)
{
    AbreExp();
    // No makes this a single-year programme, which is later checked as CODESTPA 0.
    guion->respuestas = {Mensajes::No};
    ASSERT_TRUE(dat().NuevoProgr());
    VentanasProgr({2025}, false);
    EXPECT_EQ(dat().CodProgr(), QStringLiteral("001"));
    // Meanwhile another machine saved its own new programme with the same code.
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR) VALUES (?, '001', 'Del otro equipo')"), {EXP});
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES (?, '001', '', 'PC2')"), {EXP});
    nombre->texto = QStringLiteral("Mío");
    // The save finds 001 taken and locked by PC2, so it takes the next free code, 002. Both
    // machines then hold their own programme.
    ASSERT_TRUE(dat().GuardaBD());
    EXPECT_EQ(dat().CodProgr(), QStringLiteral("002"));
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT NOMPROGR FROM PROGR WHERE CODEXP=? AND CODPROGR='001'"), {EXP}).aTexto(),
              QStringLiteral("Del otro equipo"));
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT NOMPROGR FROM PROGR WHERE CODEXP=? AND CODPROGR='002'"), {EXP}).aTexto(),
              QStringLiteral("Mío"));
    EXPECT_EQ(Bloqueos(), (QStringList{QStringLiteral("EXP/001//PC2"), QStringLiteral("EXP/002//PC1")}));
    // The single-year programme was stored as such.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT CODESTPA FROM PROGR WHERE CODEXP=? AND CODPROGR='002'"), {EXP}), 0);
}

TEST_F(Programas, UnaPrimeraGuardaQueNoTerminaDevuelveElCodigoYElBloqueo)
{
    AbreExp();
    guion->respuestas = {Mensajes::No};
    ASSERT_TRUE(dat().NuevoProgr());
    VentanasProgr({2025}, false);
    nombre->texto = QStringLiteral("Programa");

    // The dossier was deleted by another machine meanwhile: refused, nothing written.
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR) VALUES (?, '001')"), {EXP});
    Ejecuta(QStringLiteral("DELETE FROM EXP"));
    // With the dossier gone, the save is refused before anything is written, and the code and the
    // dossier lock stay as they were.
    EXPECT_FALSE(dat().GuardaBD());
    EXPECT_EQ(guion->textos().last(),
              QStringLiteral("No se puede dar de alta un programa si no se ha guardado antes su expediente"));
    EXPECT_EQ(dat().CodProgr(), QStringLiteral("001"));
    EXPECT_FALSE(dat().AltaGuardada());
    EXPECT_EQ(Bloqueos(), QStringList{QStringLiteral("EXP///PC1")});

    // A statement of the insert group that fails is fatal: the report unwinds the save, and the
    // code and the lock this machine remembers are those from before.
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) VALUES (?, ?, '101', '20250301', 3)"),
            {EXP, NIF});
    // Adds a statement on a table that does not exist to the programme's insert group, so the save
    // fails partway through.
    auto sents = ::Catalogo();
    sents << PruebasCED::Sent{QStringLiteral("InsProgr"), QStringLiteral("I-MAL"), QStringLiteral("INSERT INTO NOEXISTE VALUES (1)"), {}};
    Catalogo(sents);
    // Informe runs the save and collects the fatal report. The save would have moved to 002
    // because 001 is taken, so 001 being back afterwards shows the code was restored. The lock
    // goes back to the dossier alone, and only the test's own PROGR row remains.
    const QStringList informe = Informe([&] { dat().GuardaBD(); });
    EXPECT_FALSE(informe.isEmpty());
    EXPECT_EQ(dat().CodProgr(), QStringLiteral("001"));
    EXPECT_EQ(dat().CodExpBloq(), EXP);
    EXPECT_EQ(dat().CodProgrBloq(), QString());
    EXPECT_EQ(Bloqueos(), QStringList{QStringLiteral("EXP///PC1")});
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM PROGR WHERE CODEXP=?"), {EXP}), 1);
}

// Each year's management and administration amount may be at most 9% of that year's requested
// total, with the limit itself allowed. In 2026 the total is 100, so 9.01 fails and 9.00 passes;
// 2025 has 20 of 520, about 3.8%.
TEST_F(Programas, GestionYAdministracionHastaEl9PorCientoDeCadaAnio)
{
    AbreExp();
    guion->respuestas = {Mensajes::Yes};
    ASSERT_TRUE(dat().NuevoProgr());
    VentanasProgr({2025, 2026, 2027}, true);
    nombre->texto = QStringLiteral("P");
    const struct {
        double irpf2026;
        bool ok;
    } casos[] = {{9.01, false}, {9.00, true}, {0, true}};
    for (const auto& k : casos) {
        guion->mostrados.clear();
        // 91 + 9 = 100 requested in 2026; 2025 and 2027 well within.
        Teclea(2026, QStringLiteral("tbnPerlKova"), 100 - k.irpf2026);
        Teclea(2026, QStringLiteral("tbnIRPFKova"), k.irpf2026);
        Teclea(2025, QStringLiteral("tbnPerlKova"), 500);
        Teclea(2025, QStringLiteral("tbnIRPFKova"), 20);
        // Recomputes each control's totals so that the data callback hands DatOK the typed
        // amounts.
        for (ctlPresup* p : presups)
            p->ActCamposCalcCtl();
        EXPECT_EQ(dat().DatOK(), k.ok) << k.irpf2026;
        if (!k.ok) {
            ASSERT_EQ(guion->mostrados.size(), 1);
            EXPECT_EQ(guion->mostrados[0].texto,
                      QStringLiteral("Los gastos de gestión y administración \r\nsuperan el 9% del total para el año 2026"));
            EXPECT_EQ(guion->mostrados[0].botones, Mensajes::Information);
        } else {
            EXPECT_TRUE(guion->mostrados.isEmpty());
        }
    }
    // A single-year programme looks at its one year only.
    dat().EstPA(0);
    Teclea(2026, QStringLiteral("tbnIRPFKova"), 50);
    presups[2026]->ActCamposCalcCtl();
    EXPECT_TRUE(dat().DatProgrOK());
    Teclea(2025, QStringLiteral("tbnIRPFKova"), 60);
    presups[2025]->ActCamposCalcCtl();
    EXPECT_FALSE(dat().DatProgrOK());
    EXPECT_EQ(guion->textos().last().right(4), QStringLiteral("2025"));
}

TEST_F(Programas, ConvocatoriaEspecialEscribeSuDistribucionUnaVezPorGuardado)
{
    // An empty ES_CONV_ESP file in the program folder makes the call a special one for this test.
    // The file is removed at the end.
    QFile marca(carpeta.Dir() + QStringLiteral("/ES_CONV_ESP"));
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    AbreExp();
    guion->respuestas = {Mensajes::Yes};
    ASSERT_TRUE(dat().NuevoProgr());
    VentanasProgr({2025, 2026, 2027}, true);
    CampoPrueba* benef = nullptr;
    // The frmAnx34 callback hands the context the beneficiary count typed in its field, here 40.
    QWidget* v34 = Ventana(QStringLiteral("frmAnx34"), [&benef](DatosNivel& d) { d.benefProgr = benef->ValNum(); });
    benef = new CampoPrueba(v34, QStringLiteral("tbbBenef"), CampoDatos::TipoCampo::Numero, QStringLiteral("-"));
    benef->texto = QStringLiteral("40");
    nombre->texto = QStringLiteral("Actuación");
    Teclea(2025, QStringLiteral("tbnPerlKova"), 300);
    Teclea(2027, QStringLiteral("tbnObrasKova"), 20.25);
    // Saving twice must still leave exactly one DISTRIB row and one DISTRIB_PA row per year, each
    // with that year's requested amount: 300, 0 and 20.25.
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_TRUE(dat().GuardaBD());
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM DISTRIB WHERE CODEXP=? AND CODPROGR='001' AND CODCCAA='61' "
                                        "AND CODPROV='61' AND CODLOC='998' AND CODDISTRIB='0001' AND NIFENT=? "
                                        "AND DESCENT='Entidad de prueba' AND BENEF=40"),
                         {EXP, NIF}),
                  1);
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM DISTRIB")), 1);
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM DISTRIB_PA WHERE CODCA='61' AND CODPROV='61' AND CODLOC='998' "
                                        "AND CODDISTRIB='0001'")),
                  3);
        EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT IMPTSOLIC FROM DISTRIB_PA WHERE ANIOEJEC='2025'")), 300);
        EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT IMPTSOLIC FROM DISTRIB_PA WHERE ANIOEJEC='2026'")), 0);
        EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT IMPTSOLIC FROM DISTRIB_PA WHERE ANIOEJEC='2027'")), 20.25);
    }
    QFile::remove(marca.fileName());
}

TEST_F(Programas, UnProyectoSoloBajoUnProgramaGuardadoYSinOtroEquipo)
{
    AbreExp();
    guion->respuestas = {Mensajes::No};
    ASSERT_TRUE(dat().NuevoProgr());
    cargas.clear();
    // An unsaved programme has no code in the database, so a project cannot be added under it and
    // the context stays at programme level.
    EXPECT_FALSE(dat().NuevoProy());
    EXPECT_EQ(guion->textos().last(), QStringLiteral("No se puede dar de alta un proyecto si no se ha guardado antes su programa"));
    EXPECT_EQ(dat().EstApp(), EST_PROGR);

    VentanasProgr({2025}, false);
    nombre->texto = QStringLiteral("P");
    ASSERT_TRUE(dat().GuardaBD());
    // Another machine opens the programme while this one is at it.
    Ejecuta(QStringLiteral("UPDATE BLOQUEOS SET NOMMAQUINA='PC2'"));
    EXPECT_FALSE(dat().NuevoProy());
    EXPECT_EQ(guion->textos().last(),
              QStringLiteral("No se puede dar de alta un proyecto porque el programa está abierto en el equipo PC2."));
    EXPECT_TRUE(cargas.isEmpty());

    // Once the lock is this machine's again, the project is created with code 001.
    Ejecuta(QStringLiteral("UPDATE BLOQUEOS SET NOMMAQUINA='PC1'"));
    ASSERT_TRUE(dat().NuevoProy());
    EXPECT_EQ(cargas, QStringList{QStringLiteral("Cargando nuevo proyecto...|0")});
    EXPECT_EQ(dat().EstApp(), EST_PROY);
    EXPECT_EQ(dat().TipOper(), OPER_ALTA);
    EXPECT_EQ(dat().CodProy(), QStringLiteral("001"));
}

TEST_F(Programas, ProyectoGuardadoReabiertoYEliminadoConSuProgramaReconstruido)
{
    // A multi-year programme with zero amounts, so everything it later shows comes from the
    // project.
    ProgramaGuardado(QStringLiteral("Programa"), 0, 0);
    ASSERT_TRUE(dat().NuevoProy());
    VentanasProy({2025, 2026, 2027});
    nombre->texto = QStringLiteral("Proyecto uno");
    Teclea(2025, QStringLiteral("tbnPerlKova"), 700);
    Teclea(2026, QStringLiteral("tbnEquipKOVA"), 30);
    // Saving the project rolls its budgets into the programme's PRESUP rows and total: 700 in 2025
    // plus 30 in 2026 gives 730. The project's typed EquipKOVA shows up in the programme's
    // PROFALKOVA.
    ASSERT_TRUE(dat().GuardaBD());
    EXPECT_EQ(guardados.last(), QStringLiteral("Se han guardado los datos del proyecto"));
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT NOMPROY FROM PROY WHERE CODEXP=? AND CODPROGR='001' AND CODPROY='001'"),
                                 {EXP})
                  .aTexto(),
              QStringLiteral("Proyecto uno"));
    // The project's lock replaces the programme's.
    EXPECT_EQ(Bloqueos(), QStringList{QStringLiteral("EXP/001/001/PC1")});
    // Rolled up into the programme: its budget and its total.
    EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT PERLKOVA FROM PRESUP WHERE ANIOEJEC='2025'")), 700);
    EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT PROFALKOVA FROM PRESUP WHERE ANIOEJEC='2026'")), 30);
    EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT PRESTOT FROM PROGR")), 730);

    // Reopened from the project dialog.
    dat().Init();
    AbreExp();
    // The programme has to be open before one of its projects can be opened.
    ASSERT_TRUE(dat().EditProgr(QStringLiteral("001")));
    cargas.clear();
    ASSERT_TRUE(dat().EditProy(QStringLiteral("001")));
    EXPECT_EQ(cargas, QStringList{QStringLiteral("Cargando proyecto...|0")});
    EXPECT_EQ(dat().NomProy(), QStringLiteral("Proyecto uno"));
    EXPECT_EQ(Bloqueos(), QStringList{QStringLiteral("EXP/001/001/PC1")});
    VentanasProy({2025, 2026, 2027});
    EXPECT_DOUBLE_EQ(presups[2025]->Valor(QStringLiteral("PerlKova")), 700);

    // Deleted: its rows go and the programme is rolled up without it.
    guion->respuestas = {Mensajes::Yes};
    // Yes confirms the deletion. The project's rows go and the programme's budgets and total drop
    // back to 0.
    ASSERT_TRUE(dat().EliminarBD());
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM PROY")), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM PRESUPPROY")), 0);
    EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT PRESTOT FROM PROGR")), 0);
    EXPECT_DOUBLE_EQ(Num(QStringLiteral("SELECT PERLKOVA FROM PRESUP WHERE ANIOEJEC='2025'")), 0);
}

TEST_F(Programas, EliminarUnProgramaEliminaSusProyectosSalvoSiOtroEquipoTieneUnoAbierto)
{
    ProgramaGuardado(QStringLiteral("Programa"), 10, 0);
    for (const char* p : {"001", "002"}) {
        Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY) VALUES (?, '001', ?, 'x')"),
                {EXP, QString::fromLatin1(p)});
        Ejecuta(QStringLiteral("INSERT INTO LOCALIZ (CODEXP, CODPROGR, CODPROY, CODCCAA, NUMBENEF) VALUES (?, '001', ?, '01', 3)"),
                {EXP, QString::fromLatin1(p)});
    }
    Ejecuta(QStringLiteral("INSERT INTO DISTRIB (CODEXP, CODPROGR, CODDISTRIB) VALUES (?, '001', '0001')"), {EXP});
    // Puts the context in modification of the saved programme before the deletion is tried.
    dat().TipOper(OPER_MODIF);

    // A project of this programme held by PC2 blocks the deletion, and the programme and both
    // projects stay.
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES (?, '001', '002', 'PC2')"), {EXP});
    guion->respuestas = {Mensajes::Yes};
    EXPECT_FALSE(dat().EliminarBD());
    EXPECT_EQ(guion->textos().last(),
              QStringLiteral("No se puede eliminar el programa porque uno de sus proyectos está abierto en el equipo PC2."));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM PROY")), 2);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM PROGR")), 1);

    Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS WHERE NOMMAQUINA='PC2'"));
    guion->respuestas = {Mensajes::Yes};
    ASSERT_TRUE(dat().EliminarBD());
    // With the lock gone, the deletion reaches every table that refers to the programme, projects
    // and their locations included.
    for (const char* t : {"PROGR", "PRESUP", "PROY", "LOCALIZ", "DISTRIB"})
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)), 0) << t;
}

TEST_F(Programas, UnProgramaDeOtroEquipoSeAbreSoloLectura)
{
    ProgramaGuardado(QStringLiteral("Programa"), 10, 0);
    dat().Init();
    AbreExp();
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES (?, '001', '', 'PC2')"), {EXP});
    // A stored single-year state is read back even though the programme opens read-only.
    Ejecuta(QStringLiteral("UPDATE PROGR SET CODESTPA=0"));
    cargas.clear();
    guion->mostrados.clear();
    EXPECT_FALSE(dat().EditProgr(QStringLiteral("001")));
    EXPECT_EQ(dat().ModoEdicion(), MODO_SOLO_LECTURA);
    EXPECT_EQ(dat().EstPA(), 0);
    // Mode 1 marks the read-only load; the load text differs from the editable one.
    EXPECT_EQ(cargas, QStringList{QStringLiteral("Cargando programa|1")});
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Este programa está bloqueado por el equipo PC2.\r\n"
                                                          "Puede acceder a sus datos pero no podrá modificarlos.")});
    // Nothing of this machine stays locked, the dossier opened before included.
    EXPECT_EQ(Bloqueos(), QStringList{QStringLiteral("EXP/001//PC2")});
    EXPECT_FALSE(dat().NuevoProy());

    Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY) VALUES (?, '001', '003')"), {EXP});
    // A project held by PC3 likewise opens read-only with mode 1.
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES (?, '001', '003', 'PC3')"), {EXP});
    cargas.clear();
    EXPECT_FALSE(dat().EditProy(QStringLiteral("003")));
    EXPECT_EQ(cargas, QStringList{QStringLiteral("Cargando proyecto...|1")});
    EXPECT_EQ(guion->textos().last(), QStringLiteral("Este proyecto está bloqueado por el equipo PC3.\r\n"
                                                     "Puede acceder a sus datos pero no podrá modificarlos."));
}

#ifdef QUELMIRA_AYUDANTE_PROGRAMAS
// Two machines create a programme in the same dossier at the same moment: both begin it with the
// same code, both save at once, and both programmes are there with different codes.
TEST_F(Programas, DosEquiposCreanUnProgramaALaVezSinPisarse)
{
    // Path of the helper program that each child process runs.
    const QString ayudante = QStringLiteral(QUELMIRA_AYUDANTE_PROGRAMAS);
    // Each process is the machine its environment names.
    PruebasContexto::FijaNombreEquipo(QString());
    QProcess p[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("COMPUTERNAME"), QStringLiteral("MAQ%1").arg(i + 1));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p[i].setProcessEnvironment(env);
        p[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Each child gets the program folder, the dossier and its machine name. The lines it
        // prints on standard output make up the protocol read below.
        p[i].start(ayudante, {carpeta.Dir(), EXP, QStringLiteral("MAQ%1").arg(i + 1)});
    }
    // Reads one full line, waiting up to 20 seconds for each new piece of output, and returns an
    // empty string on timeout, so a silent child fails the ASSERT instead of hanging the test.
    auto linea = [](QProcess& q) {
        while (!q.canReadLine())
            if (!q.waitForReadyRead(20000))
                return QString();
        return QString::fromUtf8(q.readLine()).trimmed();
    };
    for (auto& q : p)
        ASSERT_EQ(linea(q), QStringLiteral("listo"));
    // Each machine works in a programme of its own, then begins a new one: the same code for
    // both until they save.
    for (int i = 0; i < 2; ++i) {
        // Programmes 001 and 002 exist and each machine opens one, so both compute 003 as the next
        // code.
        Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR) VALUES (?, ?, 'x')"),
                {EXP, QStringLiteral("00%1").arg(i + 1)});
        p[i].write(QStringLiteral("abre 00%1\n").arg(i + 1).toUtf8());
        ASSERT_EQ(linea(p[i]), QStringLiteral("editable"));
    }
    for (auto& q : p)
        q.write("nuevo\n");
    for (auto& q : p)
        EXPECT_EQ(linea(q), QStringLiteral("nuevo 003"));
    // Both children get the same instant, 300 ms ahead, to save at.
    const QByteArray momento = QByteArray::number(QDateTime::currentMSecsSinceEpoch() + 300);
    for (auto& q : p)
        q.write("guarda " + momento + "\n");
    QStringList codigos;
    for (auto& q : p) {
        const QString l = linea(q);
        ASSERT_TRUE(l.startsWith(QLatin1String("guardado "))) << qPrintable(l);
        // Drops the 9-character "guardado " prefix, leaving the code.
        codigos << l.mid(9);
    }
    for (auto& q : p) {
        q.write("fin\n");
        q.waitForFinished(20000);
    }
    codigos.sort();
    // One save keeps 003 and the other moves to 004.
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("003"), QStringLiteral("004")}));
    // Each machine's programme kept its own name and each machine holds its own programme.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM PROGR WHERE CODEXP=?"), {EXP}), 4);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM PROGR WHERE NOMPROGR IN ('De MAQ1', 'De MAQ2')")), 2);
    // Joins each programme to its lock: a match means the machine named in the programme's name is
    // the one holding it.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM PROGR p, BLOQUEOS b WHERE p.CODEXP=b.CODEXP AND "
                                    "p.CODPROGR=b.CODPROGR AND p.NOMPROGR = 'De ' & b.NOMMAQUINA")),
              2);
}
#endif

TEST_F(Programas, BeneficiariosDelProyectoYClasificacionDeLosProgramas)
{
    CampoPrueba* b551 = nullptr;
    CampoPrueba* b6 = nullptr;
    // The callbacks hand the context the two beneficiary counts read from their fields.
    QWidget* v44 = Ventana(QStringLiteral("frmAnx44"), [&b551](DatosNivel& d) { d.benefApdo551 = b551->ValNum(); });
    b551 = new CampoPrueba(v44, QStringLiteral("tbbNumBenef"), CampoDatos::TipoCampo::Numero, QStringLiteral("-"));
    QWidget* v45 = Ventana(QStringLiteral("frmAnx45"), [&b6](DatosNivel& d) { d.benefApdo6 = b6->ValNum(); });
    b6 = new CampoPrueba(v45, QStringLiteral("tbnNumBenef"), CampoDatos::TipoCampo::Numero, QStringLiteral("-"));
    dat().EstApp(EST_PROY);
    const struct {
        const char* sec551;
        const char* sec6;
        bool ok;
    } casos[] = {{"12", "12", true}, {"12", "13", false}, {"", "", true}, {"1.200", "1200", true}};
    for (const auto& k : casos) {
        b551->texto = QString::fromLatin1(k.sec551);
        b6->texto = QString::fromLatin1(k.sec6);
        guion->mostrados.clear();
        EXPECT_EQ(dat().DatOK(), k.ok) << k.sec551 << " " << k.sec6;
        if (!k.ok)
            EXPECT_EQ(guion->textos(),
                      QStringList{QStringLiteral("No coinciden los números de beneficiarios\r\nde los apartados 5.5.1 y 6.")});
    }

    // Every programme of the dossier needs a target group and a programme type.
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, CODCOLECT, CODTIPPROGR) VALUES (?, '001', '01', '1')"), {EXP});
    EXPECT_TRUE(clsDatSolic::ColectOK(EXP));
    EXPECT_TRUE(clsDatSolic::TipProgrOK(EXP));
    // A blank target group and a NULL type each make the dossier fail its check, although the
    // other programme is complete.
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, CODCOLECT, CODTIPPROGR) VALUES (?, '002', ' ', NULL)"), {EXP});
    EXPECT_FALSE(clsDatSolic::ColectOK(EXP));
    EXPECT_FALSE(clsDatSolic::TipProgrOK(EXP));
}
