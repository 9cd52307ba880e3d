// Creating and opening dossiers: the three paths of "Nuevo expediente" after the entity is
// chosen, cancelling it, and the lock taken when a dossier opens.
#include "ContextoPrueba.h"

#include "binding/CED.h"
#include "data/clsCursor.h"
#include "util/Errores.h"
#include "util/Mensajes.h"

#include <QProcess>
#include <QProcessEnvironment>

using namespace PruebasContexto;
using AccesoBD::ValorSQL;

namespace {

// The installed call of the base data: 101, BOE 17/02/2026, one execution year.
const QString EXP_NUEVO = QStringLiteral("101G1234567820260217");

class AbrirExpediente : public Contexto {
protected:
    void SetUp() override
    {
        Contexto::SetUp();
        QObject::connect(&dat(), &clsDatSolic::NivelExpPedido, &receptor, [this](const QString& sTexto, int) { cargas << sTexto; });
        QObject::connect(&dat(), &clsDatSolic::AvisoPedido, &receptor, [this](const QString& sTexto) { avisos << sTexto; });
        QObject::connect(&dat(), &clsDatSolic::ModoEdicionRepuesto, &receptor, [this](int eModo) { modosMenus << eModo; });
    }

    QStringList Bloqueos()
    {
        QStringList l;
        for (const Variante& v :
             AccesoBD::ListaSQL(QStringLiteral("SELECT CODEXP & '/' & CODPROGR & '/' & NOMMAQUINA FROM BLOQUEOS ORDER BY 1")))
            l << v.aTexto();
        return l;
    }
    int FilasExp(const QString& cod)
    {
        return ValorSQL(QStringLiteral("SELECT COUNT(*) FROM EXP WHERE CODEXP=?"), {cod}).aLargo();
    }

    Mensajes::GuionPrueba guion;
    // What the test hears from the context; disconnected when the test ends.
    QObject receptor;
    QStringList cargas, avisos;
    QList<int> modosMenus;
};

} // namespace

TEST_F(AbrirExpediente, ExpedienteDeLaConvocatoriaInstaladaSeOfreceAbrir)
{
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) VALUES (?, ?, '101', '20260217', 1)"),
            {EXP_NUEVO, NIF});
    dat().IniciaNuevoExp();

    // No: nothing opens, nothing is locked, the dialog stays.
    guion->respuestas = {Mensajes::No};
    EXPECT_FALSE(dat().NuevoExpDeEntidad(NIF));
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].texto,
              QStringLiteral("Ya existe un expediente para la convocatoria 101 del año 2026\r\nde la entidad Entidad de prueba.\r\n\r\n"
                             "¿Desea abrirlo para seguir trabajando con él?"));
    EXPECT_EQ(guion->mostrados[0].botones, Mensajes::YesNo | Mensajes::Question);
    EXPECT_TRUE(cargas.isEmpty());
    EXPECT_TRUE(Bloqueos().isEmpty());
    EXPECT_EQ(dat().EstApp(), EST_EXP);
    EXPECT_EQ(dat().TipOper(), OPER_ALTA);

    // Yes: the existing dossier opens for modification, locked by this machine.
    guion->respuestas = {Mensajes::Yes};
    EXPECT_TRUE(dat().NuevoExpDeEntidad(NIF));
    EXPECT_EQ(dat().CodExp(), EXP_NUEVO);
    EXPECT_EQ(dat().TipOper(), OPER_MODIF);
    EXPECT_EQ(cargas, QStringList{QStringLiteral("Cargando expediente...")});
    EXPECT_EQ(dat().ModoEdicion(), MODO_EDITABLE);
    EXPECT_EQ(Bloqueos(), QStringList{EXP_NUEVO + QStringLiteral("//PC1")});
    EXPECT_FALSE(dat().HayNuevoExpPendiente());
}

TEST_F(AbrirExpediente, ExpedienteAnteriorSeAprovechaOSeEmpiezaUnoNuevo)
{
    // The 2025 dossier has 3 execution years; the installed call 1: Annexes I and II only.
    Ejecuta(QStringLiteral("INSERT INTO INV (CODEXP, DESCINV, IMPT) VALUES (?, 'Furgoneta', 12.25)"), {EXP_101});
    dat().IniciaNuevoExp();
    guion->respuestas = {Mensajes::Yes, Mensajes::OK};
    EXPECT_TRUE(dat().NuevoExpDeEntidad(NIF));
    QStringList textos = guion->textos();
    ASSERT_EQ(textos.size(), 2);
    EXPECT_EQ(textos[0], QStringLiteral("Ya existe un expediente para la convocatoria 101 del año 2025 de la entidad Entidad de prueba."
                                        "\r\n\r\n¿Desea aprovechar sus datos para el nuevo expediente?"));
    EXPECT_EQ(textos[1], QStringLiteral("Únicamente se pueden aprovechar los anexos I y II debido a que los años de \r\n"
                                        " ejecución del expediente a aprovechar son mayores a los años de ejecución de la \r\n"
                                        "convocatoria actual."));
    EXPECT_EQ(guion->mostrados[1].botones, int(Mensajes::Exclamation));
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Generando nuevo expediente...")});
    EXPECT_EQ(dat().CodExp(), EXP_NUEVO);
    EXPECT_EQ(dat().TipOper(), OPER_COPIA_EXP_ANT);
    EXPECT_EQ(FilasExp(EXP_NUEVO), 1);
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT COUNT(*) FROM INV WHERE CODEXP=?"), {EXP_NUEVO}).aLargo(), 1);
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT COUNT(*) FROM PROGR WHERE CODEXP=?"), {EXP_NUEVO}).aLargo(), 0);
    EXPECT_EQ(Bloqueos(), QStringList{EXP_NUEVO + QStringLiteral("//PC1")});
}

TEST_F(AbrirExpediente, SinAprovecharSeAbreUnExpedienteNuevoSinEscribirNada)
{
    dat().IniciaNuevoExp();
    guion->respuestas = {Mensajes::No};
    EXPECT_TRUE(dat().NuevoExpDeEntidad(NIF));
    EXPECT_EQ(guion->textos().size(), 1);
    EXPECT_EQ(dat().CodExp(), EXP_NUEVO);
    EXPECT_EQ(dat().TipOper(), OPER_ALTA);
    EXPECT_EQ(FilasExp(EXP_NUEVO), 0);
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(cargas, QStringList{QStringLiteral("Cargando expediente...")});
}

TEST_F(AbrirExpediente, ExpedienteBloqueadoPorOtroEquipoSeAbreDeSoloLecturaYSueltaElBloqueoAnterior)
{
    // This machine has the 241 dossier open; PC2 has the 101 one.
    EXPECT_TRUE(dat().EditExp(EXP_241, OPER_MODIF));
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES (?, '', '', 'PC2')"), {EXP_101});
    ASSERT_EQ(Bloqueos().size(), 2);

    EXPECT_FALSE(dat().EditExp(EXP_101, OPER_MODIF));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Este expediente está bloqueado por el equipo PC2.\r\n"
                                                          "Puede acceder a sus datos pero no podrá modificarlos.")});
    EXPECT_EQ(cargas.last(), QStringLiteral("Cargando expediente"));
    EXPECT_EQ(dat().ModoEdicion(), MODO_SOLO_LECTURA);
    EXPECT_EQ(dat().CodExp(), EXP_101);
    // Nothing of this machine is left locked: the 241 dossier is no longer open here.
    EXPECT_EQ(Bloqueos(), QStringList{EXP_101 + QStringLiteral("//PC2")});

    // Once PC2 lets go, opening it again is editable.
    Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS"));
    EXPECT_TRUE(dat().EditExp(EXP_101, OPER_MODIF));
    EXPECT_EQ(Bloqueos(), QStringList{EXP_101 + QStringLiteral("//PC1")});
}

TEST_F(AbrirExpediente, CancelarVuelveAlExpedienteQueEstabaAbierto)
{
    EXPECT_TRUE(dat().EditExp(EXP_241, OPER_MODIF));
    dat().IniciaNuevoExp();
    EXPECT_EQ(dat().TipOper(), OPER_ALTA);
    dat().NIFEnt(NIF);
    dat().CancelaNuevoExp();
    EXPECT_EQ(dat().EstApp(), EST_EXP);
    EXPECT_EQ(dat().TipOper(), OPER_MODIF);
    EXPECT_EQ(dat().CodExp(), EXP_241);
    // Its lock is still held, so what is typed next can be saved.
    EXPECT_EQ(Bloqueos(), QStringList{EXP_241 + QStringLiteral("//PC1")});
    EXPECT_TRUE(modosMenus.isEmpty());

    // A read-only dossier keeps its commands off after the cancel.
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES (?, '', '', 'PC2')"), {EXP_101});
    EXPECT_FALSE(dat().EditExp(EXP_101, OPER_MODIF));
    dat().IniciaNuevoExp();
    dat().CancelaNuevoExp();
    EXPECT_EQ(dat().CodExp(), EXP_101);
    EXPECT_EQ(modosMenus, QList<int>{MODO_SOLO_LECTURA});
}

TEST_F(AbrirExpediente, CancelarSinNadaAbiertoVuelveAlEstadoInicial)
{
    dat().IniciaNuevoExp();
    dat().CancelaNuevoExp();
    EXPECT_EQ(dat().EstApp(), EST_INI);
    // Without anything remembered, cancelling closes everything.
    dat().EstApp(EST_EXP);
    dat().CancelaNuevoExp();
    EXPECT_EQ(dat().EstApp(), EST_INI);
}

namespace {

// A statement of the shipped catalogue, its variables taken from the context, read whole:
// one line per row, columns joined by "|".
QStringList Filas(const QString& sCod)
{
    clsCursor c;
    const CED::SentenciaConValores s = CED::SustituyeVars(CED::SentPorCodigo(sCod));
    c.SQL = s.sql;
    c.Parametros = s.valores;
    c.Abrir();
    QStringList l;
    while (!c.EOF_()) {
        QStringList cols;
        for (int i = 0; i < c.NumColumnas(); ++i)
            cols << c.Campo(i).aTexto();
        l << cols.join(u'|');
        c.MoverSiguiente();
    }
    c.Cerrar();
    return l;
}

} // namespace

TEST_F(AbrirExpediente, SentenciasDelAnexoI)
{
    CED::DescartaCatalogo();
    Ejecuta(QStringLiteral("UPDATE ENT SET SIGLAS='EP', CODAMB=?, CODPROV='28', CP='28001', CODTIP=?, NOMREPRES='Ana', "
                           "DNIREPRES='1', CARGOREPRES='Presidenta' WHERE NIF=?"),
            {ValorSQL(QStringLiteral("SELECT MIN(CODAMB) FROM AMB")), ValorSQL(QStringLiteral("SELECT MIN(CODTIP) FROM TIPENT")), NIF});
    dat().NIFEnt(NIF);
    ASSERT_TRUE(dat().EditExp(EXP_101, OPER_MODIF));
    const QStringList ent = Filas(QStringLiteral("S-A1-ENT"));
    ASSERT_EQ(ent.size(), 1);
    const QStringList c = ent[0].split(u'|');
    ASSERT_EQ(c.size(), 15);
    EXPECT_EQ(c[0], NIF);
    EXPECT_EQ(c[2], QStringLiteral("EP"));
    EXPECT_FALSE(c[6].isEmpty());   // the scope's description
    EXPECT_EQ(c[8], ValorSQL(QStringLiteral("SELECT DESCPROV FROM PROV WHERE CODPROV='28'")).aTexto());
    EXPECT_FALSE(c[11].isEmpty());  // the entity type's description
    EXPECT_EQ(c[14], QStringLiteral("Presidenta"));

    // Programmes: number, name, target group as code and description, amount, and an X when
    // the budget rows hold a non-zero total.
    Ejecuta(QStringLiteral("UPDATE PROGR SET CODCOLECT='02', PRESTOT=1500.5 WHERE CODEXP=?"), {EXP_101});
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODCOLECT) VALUES (?, '002', 'Sin presupuesto', '')"), {EXP_101});
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR) VALUES (?, '003', 'Presupuesto a cero')"), {EXP_101});
    Ejecuta(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, PERLKOVA) VALUES (?, '001', '2025', 1000)"), {EXP_101});
    Ejecuta(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, MANTPROP) VALUES (?, '001', '2026', 500.5)"), {EXP_101});
    Ejecuta(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, PERLKOVA, PERLOTRAS) VALUES (?, '003', '2025', 0, 0)"),
            {EXP_101});
    EXPECT_EQ(Filas(QStringLiteral("S-A1-PROGR")),
              (QStringList{QStringLiteral("001|Programa uno|02 - Personas con discapacidad|1500,5|X"),
                           QStringLiteral("002|Sin presupuesto|||"), QStringLiteral("003|Presupuesto a cero|||")}));
}

TEST_F(AbrirExpediente, GruposDeBorradoDelExpediente)
{
    CED::DescartaCatalogo();
    // Saving runs DelExp: the dossier's row and the rows of every Annex II section, each
    // stored again by the dossier's windows.
    QStringList tablas;
    for (const QString& d : CED::SentsDeGrupo(QStringLiteral("DelExp"))) {
        EXPECT_TRUE(d.startsWith(QStringLiteral("DELETE FROM "))) << qPrintable(d);
        tablas << d.section(QLatin1Char(' '), 2, 2).toUpper();
    }
    tablas.sort();
    EXPECT_EQ(tablas, (QStringList{"ACTIVCCAA", "COLECTEXP", "CONFEDFED", "EVALUA", "EXP", "FEDINTEGR", "INM", "INV", "NUMSOC",
                                   "NUMVOL", "OTRASFNT", "PERL", "PERLVOL", "PREVINV", "PROGRCOLECTANT", "SUBVRECIB"}));
    // Deleting a dossier removes its programmes and projects from every table that holds them.
    dat().EditExp(EXP_101, OPER_MODIF);
    for (const char* g : {"DelProgrExpIR", "DelProyExpIR"})
        for (const QString& s : CED::SentsDeGrupo(QString::fromLatin1(g))) {
            const CED::SentenciaConValores sv = CED::SustituyeVars(s);
            Ejecuta(sv.sql, sv.valores);
        }
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT COUNT(*) FROM PROGR WHERE CODEXP=?"), {EXP_101}).aLargo(), 0);
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT COUNT(*) FROM PROY WHERE CODEXP=?"), {EXP_101}).aLargo(), 0);
    EXPECT_EQ(CED::SentsDeGrupo(QStringLiteral("DelProgrExpIR")).size(), 14);
    EXPECT_EQ(CED::SentsDeGrupo(QStringLiteral("DelProyExpIR")).size(), 11);
}

// A second machine (another process with another host name on the same database file) opens
// the dossier this machine has open: it is told who holds it and gets it read-only; once this
// machine closes it, the second one gets it editable. While read-only it cannot save.
TEST_F(AbrirExpediente, SegundoEquipoSobreElMismoFichero)
{
    FijaNombreEquipo(QString());
    const QByteArray anterior = qgetenv("COMPUTERNAME");
    qputenv("COMPUTERNAME", "PC1");
    ASSERT_TRUE(dat().EditExp(EXP_101, OPER_MODIF));

    QProcess otro;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("COMPUTERNAME"), QStringLiteral("PC2"));
    otro.setProcessEnvironment(env);
    otro.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    otro.start(QStringLiteral(QUELMIRA_AYUDANTE_BLOQUEOS), {carpeta.Dir()});
    ASSERT_TRUE(otro.waitForStarted(30000));
    auto linea = [&otro] {
        while (!otro.canReadLine())
            if (!otro.waitForReadyRead(30000))
                return QString();
        return QString::fromUtf8(otro.readLine()).trimmed();
    };
    EXPECT_EQ(linea(), QStringLiteral("listo"));
    otro.write("edita " + EXP_101.toLatin1() + "\n");
    EXPECT_EQ(linea(), QStringLiteral("lectura Este expediente está bloqueado por el equipo PC1. | "
                                      "Puede acceder a sus datos pero no podrá modificarlos."));
    EXPECT_EQ(Bloqueos(), QStringList{EXP_101 + QStringLiteral("//PC1")});
    // Nor can it save what it sees: the dossier's row stays as this machine left it,
    // and no modification counter moves.
    auto estado = [] {
        QStringList l{ValorSQL(QStringLiteral("SELECT DESCCONV & '|' & NUMANIOSEJEC FROM EXP WHERE CODEXP=?"), {EXP_101}).aTexto()};
        for (const Variante& v : AccesoBD::ListaSQL(QStringLiteral("SELECT clave & '=' & valor FROM config ORDER BY clave")))
            l << v.aTexto();
        return l;
    };
    const QStringList antes = estado();
    otro.write("guarda\n");
    EXPECT_EQ(linea(), QStringLiteral("rechazado Los datos están abiertos sólo para consulta: no se pueden guardar."));
    EXPECT_EQ(estado(), antes);

    dat().Init();
    otro.write("edita " + EXP_101.toLatin1() + "\n");
    EXPECT_EQ(linea(), QStringLiteral("editable"));
    EXPECT_EQ(Bloqueos(), QStringList{EXP_101 + QStringLiteral("//PC2")});
    otro.write("fin\n");
    otro.closeWriteChannel();
    EXPECT_TRUE(otro.waitForFinished(30000));
    qputenv("COMPUTERNAME", anterior);
}

// Deleting a dossier removes it with its programmes, projects and every Annex II section,
// the collectives of calls no longer installed included.
TEST_F(AbrirExpediente, EliminarBorraElExpedienteConTodasSusSecciones)
{
    Ejecuta(QStringLiteral("INSERT INTO INV (CODEXP, DESCINV, IMPT) VALUES (?, 'Furgoneta', 12.25)"), {EXP_101});
    Ejecuta(QStringLiteral("INSERT INTO NUMSOC VALUES (?, '61', 40)"), {EXP_101});
    Ejecuta(QStringLiteral("INSERT INTO COLECTEXP VALUES (?, '01', '101')"), {EXP_101});
    Ejecuta(QStringLiteral("INSERT INTO COLECTEXP VALUES (?, '05', '999')"), {EXP_101});
    Ejecuta(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, PERLKOVA) VALUES (?, '001', '2025', 1000)"), {EXP_101});
    dat().NIFEnt(NIF);
    ASSERT_TRUE(dat().EditExp(EXP_101, OPER_MODIF));

    guion->respuestas = {Mensajes::Yes};
    EXPECT_TRUE(dat().EliminarBD());
    EXPECT_EQ(guion->textos().last(), QStringLiteral("¿Desea eliminar los datos?"));
    for (const char* t : {"EXP", "PROGR", "PROY", "PRESUP", "INV", "NUMSOC", "COLECTEXP"})
        EXPECT_EQ(ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t) + QStringLiteral(" WHERE CODEXP=?"), {EXP_101})
                      .aLargo(),
                  0)
            << t;
    // The other dossier is untouched.
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT COUNT(*) FROM EXP WHERE CODEXP=?"), {EXP_241}).aLargo(), 1);
}
