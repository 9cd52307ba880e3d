// Dossier look-ups and the reuse of an earlier year's dossier for the installed call.
#include "ContextoPrueba.h"

#include "data/clsCursor.h"
#include "util/Errores.h"
#include "util/Mensajes.h"

using namespace PruebasContexto;
using AccesoBD::ValorSQL;

namespace {

// The installed call of the base data: 101, BOE 17/02/2026.
const QString EXP_NUEVO = QStringLiteral("101G1234567820260217");

int Cuenta(const QString& tabla, const QString& codExp)
{
    return ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE codexp=?"), {codExp}).aLargo();
}

// Every value of one column of a table for a dossier, sorted.
QStringList Columna(const QString& tabla, const QString& columna, const QString& codExp)
{
    QStringList l;
    for (const Variante& v : AccesoBD::ListaSQL(QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM ") + tabla
                                                    + QStringLiteral(" WHERE codexp=?"),
                                                {codExp}))
        l << v.aTexto();
    l.sort();
    return l;
}

class Expedientes : public Contexto {
protected:
    void SetUp() override
    {
        Contexto::SetUp();
        // The 2025 dossier becomes a two-year one with a budget per year, two programmes
        // (one of a target group the installed call knows, one it does not) and Annex II rows.
        Ejecuta(QStringLiteral("UPDATE EXP SET NUMANIOSEJEC=2, HAYAUDIT=? WHERE CODEXP=?"), {true, EXP_101});
        Ejecuta(QStringLiteral("UPDATE PROGR SET CODCOLECT='01', CODTIPPROGR='02', NOMPROGR=? WHERE CODEXP=?"),
                {QStringLiteral("Programa d'Àvila"), EXP_101});
        Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODCOLECT, CODTIPPROGR, CODESTPA) "
                               "VALUES (?, '002', 'Otro', '99', '01', 0)"),
                {EXP_101});
        for (const char* anio : {"2025", "2026"})
            Ejecuta(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, PERLKOVA) VALUES (?, '001', ?, 1000.5)"),
                    {EXP_101, QString::fromLatin1(anio)});
        Ejecuta(QStringLiteral("INSERT INTO INV (CODEXP, DESCINV, IMPT) VALUES (?, ?, 12.25)"), {EXP_101, QStringLiteral("Furgoneta")});
        dat().NIFEnt(NIF);
    }
    void ConvDeAnios(int n) { Ejecuta(QStringLiteral("UPDATE CONV SET NUMANIOSEJEC=?"), {qint32(n)}); }
};

} // namespace

TEST_F(Expedientes, BusquedasDelExpedienteDeLaEntidad)
{
    EXPECT_TRUE(clsDatSolic::HayDatEnt());
    EXPECT_TRUE(clsDatSolic::HayDatExp());
    EXPECT_EQ(dat().NuevoCodExp(), EXP_NUEVO);
    EXPECT_FALSE(dat().ExisteExp());
    ASSERT_TRUE(dat().ExisteExpAnt());
    EXPECT_EQ(dat().CodExpAnt(), EXP_101);
    EXPECT_EQ(dat().AnioExpAnt(), QStringLiteral("2025"));
    EXPECT_EQ(dat().NumAniosEjecExpAnt(), QStringLiteral("2"));

    // Of two earlier dossiers the latest is offered; one of this year's call is "existing".
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV) VALUES ('101G1234567820240301', ?, '101', '20240301')"),
            {NIF});
    ASSERT_TRUE(dat().ExisteExpAnt());
    EXPECT_EQ(dat().CodExpAnt(), EXP_101);
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV) VALUES (?, ?, '101', '20260217')"),
            {EXP_NUEVO, NIF});
    ASSERT_TRUE(dat().ExisteExp());
    EXPECT_EQ(dat().CodExpAct(), EXP_NUEVO);

    // Another entity has neither.
    dat().NIFEnt(QStringLiteral("B00000000"));
    EXPECT_FALSE(dat().ExisteExp());
    EXPECT_FALSE(dat().ExisteExpAnt());
}

TEST_F(Expedientes, CopiaEnteraDesplazaLosAniosDeEjecucion)
{
    ConvDeAnios(2);
    ASSERT_TRUE(dat().ExisteExpAnt());
    try {
        ASSERT_EQ(dat().CopiaExpAnt(clsDatSolic::APROV_TODO), 0);
    } catch (const Errores::InformeFatal& e) {
        FAIL() << qPrintable(e.lineas().join(QLatin1Char('|')));
    }

    // Every table of the list has the same rows under the new code.
    for (const QString& t : clsDatSolic::TablasCopiaExp(clsDatSolic::APROV_TODO))
        EXPECT_EQ(Cuenta(t, EXP_NUEVO), Cuenta(t, EXP_101)) << qPrintable(t);
    // 2025 and 2026 become 2026 and 2027: no year collapses onto another.
    EXPECT_EQ(Columna(QStringLiteral("PRESUP"), QStringLiteral("ANIOEJEC"), EXP_NUEVO),
              (QStringList{"2026", "2027"}));
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT SUM(PERLKOVA) FROM PRESUP WHERE CODEXP=?"), {EXP_NUEVO}).aDoble(), 2001.0);

    // The dossier row takes the installed call's data; the rest is kept.
    clsCursor c;
    c.SQL = QStringLiteral("SELECT CODCONV, FECBOECONV, NUMANIOSEJEC, NIFENT, HAYAUDIT FROM EXP WHERE CODEXP=?");
    c.Parametros << EXP_NUEVO;
    c.Abrir();
    ASSERT_FALSE(c.EOF_());
    EXPECT_EQ(c.Campo(0).aTexto(), QStringLiteral("101"));
    EXPECT_EQ(c.Campo(1).aTexto(), QStringLiteral("20260217"));
    EXPECT_EQ(c.Campo(2).aLargo(), 2);
    EXPECT_EQ(c.Campo(3).aTexto(), NIF);
    EXPECT_TRUE(c.Campo(4).aBooleano());
    c.Cerrar();

    // A target group the call knows is kept with its type; an unknown one is blanked with its type.
    EXPECT_EQ(Columna(QStringLiteral("PROGR"), QStringLiteral("CODCOLECT & '/' & CODTIPPROGR"), EXP_NUEVO),
              (QStringList{"/", "01/02"}));
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT NOMPROGR FROM PROGR WHERE CODEXP=? AND CODPROGR='001'"), {EXP_NUEVO}).aTexto(),
              QStringLiteral("Programa d'Àvila"));
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT IMPT FROM INV WHERE CODEXP=?"), {EXP_NUEVO}).aDoble(), 12.25);
    // The old dossier is untouched.
    EXPECT_EQ(Columna(QStringLiteral("PRESUP"), QStringLiteral("ANIOEJEC"), EXP_101), (QStringList{"2025", "2026"}));
}

TEST_F(Expedientes, CopiaDeLosAnexosIYIISolo)
{
    ASSERT_TRUE(dat().ExisteExpAnt());
    ASSERT_EQ(dat().CopiaExpAnt(clsDatSolic::APROV_ANEXOS_I_II), 0);
    EXPECT_EQ(clsDatSolic::TablasCopiaExp(clsDatSolic::APROV_ANEXOS_I_II).size(), 15);
    EXPECT_EQ(clsDatSolic::TablasCopiaExp(clsDatSolic::APROV_TODO).size(), 40);
    EXPECT_EQ(Cuenta(QStringLiteral("EXP"), EXP_NUEVO), 1);
    EXPECT_EQ(Cuenta(QStringLiteral("INV"), EXP_NUEVO), 1);
    for (const char* t : {"PROGR", "PRESUP", "PROY"})
        EXPECT_EQ(Cuenta(QString::fromLatin1(t), EXP_NUEVO), 0) << t;
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT NUMANIOSEJEC FROM EXP WHERE CODEXP=?"), {EXP_NUEVO}).aLargo(), 1);
}

// "Nuevo expediente" for the entity of the two-year 2025 dossier, reused: under a one-year call
// only Annexes I and II come over, after the message that says so; under a two-year call the
// whole dossier, each execution year moved by one, the unknown target group blanked.
TEST_F(Expedientes, AprovecharSegunLosAniosDeLaConvocatoria)
{
    const QString aviso = QStringLiteral("Únicamente se pueden aprovechar los anexos I y II debido a que los años de \r\n"
                                         " ejecución del expediente a aprovechar son mayores a los años de ejecución de la \r\n"
                                         "convocatoria actual.");
    struct Caso {
        int aniosConv;
        bool conAviso;
        int tablas;
        QStringList aniosPresup;
    };
    for (const Caso& c : {Caso{1, true, 15, {}}, Caso{2, false, 40, {"2026", "2027"}}}) {
        SCOPED_TRACE(c.aniosConv);
        Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS"));
        for (const QString& t : clsDatSolic::TablasCopiaExp(clsDatSolic::APROV_TODO))
            Ejecuta(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE codexp=?"), {EXP_NUEVO});
        ConvDeAnios(c.aniosConv);
        Mensajes::GuionPrueba guion;
        guion->respuestas = {Mensajes::Yes, Mensajes::OK};
        dat().IniciaNuevoExp();
        ASSERT_TRUE(dat().NuevoExpDeEntidad(NIF));
        const QStringList textos = guion->textos();
        ASSERT_EQ(textos.size(), c.conAviso ? 2 : 1);
        if (c.conAviso) {
            EXPECT_EQ(textos[1], aviso);
            EXPECT_EQ(guion->mostrados[1].botones, int(Mensajes::Exclamation));
        }
        EXPECT_EQ(dat().CodExp(), EXP_NUEVO);
        EXPECT_EQ(dat().TipOper(), OPER_COPIA_EXP_ANT);

        // The tables copied are those of the reuse mode, each with all its rows.
        const QStringList copiadas = clsDatSolic::TablasCopiaExp(c.tablas == 40 ? clsDatSolic::APROV_TODO
                                                                                  : clsDatSolic::APROV_ANEXOS_I_II);
        EXPECT_EQ(copiadas.size(), c.tablas);
        for (const QString& t : clsDatSolic::TablasCopiaExp(clsDatSolic::APROV_TODO))
            EXPECT_EQ(Cuenta(t, EXP_NUEVO), copiadas.contains(t) ? Cuenta(t, EXP_101) : 0) << qPrintable(t);
        EXPECT_EQ(Columna(QStringLiteral("PRESUP"), QStringLiteral("ANIOEJEC"), EXP_NUEVO), c.aniosPresup);
        EXPECT_EQ(Cuenta(QStringLiteral("INV"), EXP_NUEVO), 1);
        if (c.tablas == 40)
            EXPECT_EQ(Columna(QStringLiteral("PROGR"), QStringLiteral("CODPROGR & ':' & CODCOLECT & '/' & CODTIPPROGR"), EXP_NUEVO),
                      (QStringList{"001:01/02", "002:/"}));
        EXPECT_EQ(ValorSQL(QStringLiteral("SELECT NUMANIOSEJEC FROM EXP WHERE CODEXP=?"), {EXP_NUEVO}).aLargo(), c.aniosConv);
        dat().Init();
    }
}
