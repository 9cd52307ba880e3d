// Lock rows of each level, this machine's name, and two processes opening the same dossier
// at the same moment.
#include "ContextoPrueba.h"

#include "binding/clsTxtAmb.h"
#include "data/clsCursor.h"

#include <QDateTime>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

using namespace PruebasContexto;

namespace {

// Every lock row as "exp|progr|proy|machine", sorted.
QStringList Filas()
{
    QStringList l;
    clsCursor c;
    c.SQL = QStringLiteral("SELECT CODEXP, CODPROGR, CODPROY, NOMMAQUINA FROM BLOQUEOS");
    c.Abrir();
    while (!c.EOF_()) {
        l << c.Campo(0).aTexto() + QLatin1Char('|') + c.Campo(1).aTexto() + QLatin1Char('|') + c.Campo(2).aTexto()
                + QLatin1Char('|') + c.Campo(3).aTexto();
        c.MoverSiguiente();
    }
    c.Cerrar();
    l.sort();
    return l;
}

void Abre(clsDatSolic& d, int estApp, const QString& progr = QString(), const QString& proy = QString())
{
    d.CodExp(EXP_101);
    d.CodProgr(progr);
    d.CodProy(proy);
    d.EstApp(estApp);
    d.TipOper(OPER_MODIF);
}

} // namespace

TEST_F(Contexto, FilasDeBloqueoDeCadaNivel)
{
    const QString e = EXP_101;
    struct Caso {
        int estApp;
        QString progr, proy;
        QString fila;
    };
    // A dossier is locked as (dossier, "", ""), whatever programme the context last held.
    const Caso casos[] = {
        {EST_EXP, "001", "002", e + "|||PC1"},
        {EST_PROGR, "001", "002", e + "|001||PC1"},
        {EST_PROY, "001", "002", e + "|001|002|PC1"},
    };
    for (const Caso& k : casos) {
        Abre(dat(), k.estApp, k.progr, k.proy);
        EXPECT_FALSE(dat().Bloqueado());
        EXPECT_TRUE(dat().Bloquear());
        // Locking another element releases the one held before: one row per machine.
        EXPECT_EQ(Filas(), QStringList{k.fila});
        EXPECT_EQ(dat().MaquinaBloq(), QStringLiteral("PC1"));
        // This machine's own row does not make the element locked.
        EXPECT_FALSE(dat().Bloqueado());
    }
    // Locking the same element again keeps one row.
    EXPECT_TRUE(dat().Bloquear());
    EXPECT_EQ(Filas(), QStringList{e + "|001|002|PC1"});
    EXPECT_TRUE(dat().HayAlguien());
    dat().Desbloquear();
    EXPECT_TRUE(Filas().isEmpty());
    EXPECT_FALSE(dat().HayAlguien());

    // Outside the elements nothing is locked or released.
    Abre(dat(), EST_EXP);
    ASSERT_TRUE(dat().Bloquear());
    dat().EstApp(EST_INI);
    EXPECT_TRUE(dat().Bloquear());
    EXPECT_FALSE(dat().Bloqueado());
    dat().Desbloquear();
    EXPECT_EQ(Filas(), QStringList{e + "|||PC1"});
    // An entity is locked by its tax identifier; taking it releases the dossier.
    dat().NIFEnt(NIF);
    dat().EstApp(EST_ENT);
    EXPECT_TRUE(dat().Bloquear());
    EXPECT_EQ(Filas(), QStringList{NIF + "|ENT||PC1"});
    dat().Desbloquear();
    EXPECT_TRUE(Filas().isEmpty());
}

TEST_F(Contexto, ElementoDeOtraMaquinaSoloSeLee)
{
    // This machine holds a programme; PC2 has the dossier open.
    Abre(dat(), EST_PROGR, QStringLiteral("001"));
    ASSERT_TRUE(dat().Bloquear());
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES(?,?,?,?)"), {EXP_101, QString(), QString(), QStringLiteral("PC2")});

    Abre(dat(), EST_EXP);
    EXPECT_TRUE(dat().Bloqueado());
    EXPECT_EQ(dat().MaquinaBloq(), QStringLiteral("PC2"));
    // Refused: nothing taken, and the lock held before is kept.
    EXPECT_FALSE(dat().Bloquear());
    EXPECT_EQ(Filas(), (QStringList{EXP_101 + "|001||PC1", EXP_101 + "|||PC2"}));
    EXPECT_EQ(dat().CodProgrBloq(), QStringLiteral("001"));

    // A dossier lock of another machine does not stop this one opening its programme or project.
    Abre(dat(), EST_PROY, QStringLiteral("001"), QStringLiteral("002"));
    EXPECT_FALSE(dat().Bloqueado());
    EXPECT_TRUE(dat().Bloquear());
    EXPECT_EQ(Filas(), (QStringList{EXP_101 + "|001|002|PC1", EXP_101 + "|||PC2"}));

    // Init releases this machine's lock, never another's, and goes back to EST_INI.
    QStringList sucesos;
    QObject::connect(&dat(), &clsDatSolic::CierreVentanasPedido, [&] { sucesos << "cierra"; });
    QObject::connect(&dat(), &clsDatSolic::EstadoCambiado, [&](int e) { sucesos << QStringLiteral("estado %1").arg(e); });
    QObject::connect(&dat(), &clsDatSolic::TituloCambiado, [&](const clsTxtAmb& t) { sucesos << "titulo[" + t.TxtSalida() + "]"; });
    dat().Init();
    EXPECT_EQ(sucesos, (QStringList{"cierra", "estado 0", "titulo[]"}));
    EXPECT_EQ(dat().EstApp(), EST_INI);
    EXPECT_EQ(Filas(), QStringList{EXP_101 + "|||PC2"});
    EXPECT_TRUE(dat().HayAlguien());

    // The stale rows of a machine go at its next start.
    FijaNombreEquipo(QStringLiteral("PC2"));
    dat().EliminaBloqueosMaquina();
    EXPECT_TRUE(Filas().isEmpty());
}

TEST_F(Contexto, NombreDeMaquina)
{
    EXPECT_EQ(dat().NomMaquina(), QStringLiteral("PC1"));
    const QByteArray anterior = qgetenv("COMPUTERNAME");
    qputenv("COMPUTERNAME", "EQUIPO-ENV");
    // A blank registry value falls back to the environment variable.
    FijaNombreEquipo(QString());
    EXPECT_EQ(dat().NomMaquina(), QStringLiteral("EQUIPO-ENV"));
    FijaNombreEquipo(QStringLiteral("   "));
    EXPECT_EQ(dat().NomMaquina(), QStringLiteral("EQUIPO-ENV"));
    qputenv("COMPUTERNAME", anterior);
}

// Two processes on one database file, each with its own machine name, open the same dossier
// at the same moment, round after round: exactly one is editable and the other sees the first
// one's machine name.
TEST_F(Contexto, DosProcesosAbrenElMismoExpediente)
{
    // Both take their name from COMPUTERNAME.
    FijaNombreEquipo(QString());
    const QString ayudante = QStringLiteral(QUELMIRA_AYUDANTE_BLOQUEOS);
    QProcess p[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("COMPUTERNAME"), QStringLiteral("MAQ%1").arg(i + 1));
        p[i].setProcessEnvironment(env);
        p[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p[i].start(ayudante, {carpeta.Dir()});
    }
    for (auto& q : p) {
        ASSERT_TRUE(q.waitForStarted(30000));
        ASSERT_TRUE(q.waitForReadyRead(30000));
        ASSERT_EQ(q.readLine().trimmed(), QByteArray("listo"));
    }

    const int rondas = 50;
    int ganadas[2] = {0, 0};
    for (int r = 0; r < rondas; ++r) {
        // Both open at the same moment, a little after both have the order.
        const qint64 momento = QDateTime::currentMSecsSinceEpoch() + 30;
        const QByteArray orden = "abre " + EXP_101.toLatin1() + " " + QByteArray::number(momento) + "\n";
        for (auto& q : p) {
            q.write(orden);
            ASSERT_TRUE(q.waitForBytesWritten(30000));
        }
        QByteArray resp[2];
        for (int i = 0; i < 2; ++i) {
            while (!p[i].canReadLine())
                ASSERT_TRUE(p[i].waitForReadyRead(30000)) << "ronda " << r << " proceso " << i;
            resp[i] = p[i].readLine().trimmed();
        }
        const bool ed0 = resp[0] == "editable";
        const bool ed1 = resp[1] == "editable";
        ASSERT_NE(ed0, ed1) << "ronda " << r << ": " << resp[0].constData() << " / " << resp[1].constData();
        const int g = ed0 ? 0 : 1;
        ++ganadas[g];
        EXPECT_EQ(resp[1 - g], QByteArray("lectura MAQ") + QByteArray::number(g + 1)) << "ronda " << r;
        EXPECT_EQ(Filas(), QStringList{EXP_101 + "|||MAQ" + QString::number(g + 1)}) << "ronda " << r;
        for (auto& q : p) {
            q.write("cierra\n");
            ASSERT_TRUE(q.waitForBytesWritten(30000));
        }
        for (auto& q : p) {
            while (!q.canReadLine())
                ASSERT_TRUE(q.waitForReadyRead(30000));
            ASSERT_EQ(q.readLine().trimmed(), QByteArray("cerrado"));
        }
    }
    for (auto& q : p) {
        q.write("fin\n");
        q.closeWriteChannel();
        EXPECT_TRUE(q.waitForFinished(30000));
        EXPECT_EQ(q.exitCode(), 0);
    }
    EXPECT_EQ(ganadas[0] + ganadas[1], rondas);
    EXPECT_TRUE(Filas().isEmpty());
    std::printf("Editable: MAQ1 %d veces, MAQ2 %d veces\n", ganadas[0], ganadas[1]);
}
