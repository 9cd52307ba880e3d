// An entity saved, reopened, validated, locked and deleted through the context's common
// sequences and the catalogue's entity statements, and a save killed half-way.
#include "MotorPrueba.h"
#include "VentanaEntPrueba.h"

#include "util/Mensajes.h"
#include "util/Rutas.h"
#include "data/Registry.h"

// Defined before the header so that sqlite3.h declares sqlite3_key. The test uses it to open the
// encrypted database over a second connection.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

namespace {

using namespace PruebasCED;

class Entidad : public MotorCED {
protected:
    void SetUp() override
    {
        // The base fixture's setup runs first, and the catalogue lookups below depend on it.
        MotorCED::SetUp();
        // The entity statements as the program ships them; the load statement when its
        // window's fragment has none yet.
        const QString ins = CED::SentPorCodigo(QStringLiteral("I-ENT"));
        ASSERT_FALSE(ins.isEmpty());
        QString sel = CED::SentPorCodigo(QStringLiteral("S-DATENT"));
        if (sel.isEmpty())
            sel = QStringLiteral("SELECT * FROM ENT WHERE NIF=$NIF");
        QList<Sent> l{{QStringLiteral("frmDatEnt"), QStringLiteral("S-DATENT"), sel, {}},
                      {QStringLiteral("InsEnt"), QStringLiteral("I-ENT"), ins, {}}};
        int i = 0;
        // SentsDeGrupo returns only texts, so the delete rows are given the codes D-1, D-2 and so
        // on, in file order.
        for (const QString& d : CED::SentsDeGrupo(QStringLiteral("DelEnt")))
            l.append({QStringLiteral("DelEnt"), QStringLiteral("D-%1").arg(++i), d, {}});
        // The entity must have at least one delete statement, or the delete test would have
        // nothing to run.
        ASSERT_GT(i, 0);
        Catalogo(l);
        // Names this machine PC1. The lock rows the tests read back carry PC1 for this process, as
        // opposed to PC2 for the stored foreign lock.
        Registry::EscribeValorReg(Registry::HKEY_LOCAL_MACHINE,
                                  QStringLiteral("System\\CurrentControlSet\\Control\\ComputerName\\ComputerName"),
                                  QStringLiteral("ComputerName"), QStringLiteral("PC1"), Registry::REG_SZ);
    }

    // A new entity in its window, as "Nueva entidad" leaves it, with every field filled.
    VentanaEnt* NuevaEntidad(const QString& nif, const QString& nom)
    {
        // The application state is set as for a new entity before the window is built, and the
        // window is filled through BD2Frm before any field is typed. The NIF is given to the data
        // object only after it is typed.
        dat().NIFEnt(QString());
        dat().EstApp(EST_ENT);
        dat().TipOper(OPER_ALTA);
        dat().ModoEdicion(MODO_EDITABLE);
        auto* v = new VentanaEnt;
        ventanas.emplace_back(v);
        CED::BD2Frm(v);
        v->Pon("NIF", nif);
        dat().NIFEnt(nif);
        v->Pon("NOM", nom);
        v->Pon("CODTIP", QStringLiteral("01"));
        v->Pon("SIGLAS", QStringLiteral("ASB"));
        v->Pon("DOM", QStringLiteral("Calle del Olmo, 3"));
        v->Pon("CODPROV", QStringLiteral("28"));
        v->Pon("TEL", QStringLiteral("915550000"));
        v->Pon("CODLOC", QStringLiteral("079"));
        v->Pon("FAX", QStringLiteral("915550001"));
        v->Pon("CODAMB", QStringLiteral("02"));
        v->Pon("CP", QStringLiteral("28001"));
        v->Pon("EMAIL", QStringLiteral("a@b.es"));
        v->Pon("WEB", QStringLiteral("www.b.es"));
        v->Pon("DNIREPRES", QStringLiteral("12345678Z"));
        // The values include accents, both kinds of quote and a semicolon, so the save and reload
        // must keep text exactly as typed.
        v->Pon("NOMREPRES", QStringLiteral("José Núñez"));
        v->Pon("CARGOREPRES", QStringLiteral("Presidente"));
        v->Pon("FIN", QStringLiteral("Ayuda mutua; \"fines\" y 'objetivos'"));
        // Dates are typed as dd/mm/yyyy. The save stores them as yyyymmdd, as checked against
        // FECCONST below.
        v->Pon("FECUTIL", QStringLiteral("01/02/2010"));
        v->Pon("FECCONST", QStringLiteral("15/06/1999"));
        v->Pon("CODAMBTERRIT", QStringLiteral("03"));
        return v;
    }
    // The entity window opened on a stored entity.
    VentanaEnt* AbreEntidad(const QString& nif)
    {
        // Earlier windows are dropped before the stored entity is opened in a new one.
        ventanas.clear();
        dat().EditEnt(nif);
        auto* v = new VentanaEnt;
        ventanas.emplace_back(v);
        CED::BD2Frm(v);
        return v;
    }
    // Counts rows of ENT with that NIF, so duplicates and deletes can be checked directly.
    static int Entidades(const QString& nif)
    {
        return AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ENT WHERE NIF=?"), {nif}).aLargo();
    }
};

// A NIF with hyphens, which must be stored and matched exactly.
const QString NIF_NUEVO = QStringLiteral("A-01234567-Z");

TEST_F(Entidad, AltaGuardaYReabreCadaValor)
{
    Mensajes::GuionPrueba guion;
    VentanaEnt* v = NuevaEntidad(NIF_NUEVO, QStringLiteral("Asociación O'Brien — Ñandú"));
    QMap<QString, QString> escrito;
    // Records each column's text as the window shows it after typing, for comparison after the
    // reload.
    for (const CampoEnt& c : CamposEnt())
        escrito.insert(QString::fromUtf8(c.columna), v->Lee(c.columna));
    // A new entity counts as changed before anything is saved.
    EXPECT_TRUE(dat().Cambiado());
    ASSERT_TRUE(dat().DatEntOK());
    ASSERT_TRUE(dat().GuardaBD());
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se han guardado los datos de la entidad")});
    EXPECT_EQ(guion->mostrados.last().botones, Mensajes::Information);
    EXPECT_TRUE((*v)["NIF"]->Locked());
    EXPECT_TRUE(dat().AltaGuardada());
    EXPECT_FALSE(dat().Cambiado());
    // 15/06/1999 typed in the window is stored as 19990615.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT FECCONST FROM ENT WHERE NIF=?"), {NIF_NUEVO}).aTexto(),
              QStringLiteral("19990615"));

    // The program ends and starts again: the connection is closed and opened anew.
    gConexion->Cerrar();
    gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
    gConexion->Abrir(APERT_COMPARTIDA);
    clsDatSolic::Reinicia();
    VentanaEnt* r = AbreEntidad(NIF_NUEVO);
    for (const CampoEnt& c : CamposEnt())
        EXPECT_EQ(r->Lee(c.columna), escrito.value(QString::fromUtf8(c.columna))) << c.columna;
    EXPECT_EQ(dat().ModoEdicion(), MODO_EDITABLE);
    EXPECT_FALSE(dat().Cambiado());
}

// After the first save, the entity is no longer new. The second save updates the same row without
// the duplicate check, leaving one row named "Segunda" and two save messages.
TEST_F(Entidad, SegundoGuardadoDeLaAltaNoBuscaDuplicado)
{
    Mensajes::GuionPrueba guion;
    VentanaEnt* v = NuevaEntidad(NIF_NUEVO, QStringLiteral("Primera"));
    ASSERT_TRUE(dat().DatEntOK());
    ASSERT_TRUE(dat().GuardaBD());
    v->Pon("NOM", QStringLiteral("Segunda"));
    EXPECT_TRUE(dat().Cambiado());
    ASSERT_TRUE(dat().DatEntOK());
    ASSERT_TRUE(dat().GuardaBD());
    EXPECT_EQ(Entidades(NIF_NUEVO), 1);
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT NOM FROM ENT WHERE NIF=?"), {NIF_NUEVO}).aTexto(),
              QStringLiteral("Segunda"));
    EXPECT_EQ(guion->textos().size(), 2);
}

// The row is inserted directly with the same NIF first. Validation refuses the entity with an
// Exclamation message, and a save attempted anyway must refuse too.
TEST_F(Entidad, NIFRepetidoSeRechaza)
{
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'La de antes')"), {NIF_NUEVO});
    Mensajes::GuionPrueba guion;
    NuevaEntidad(NIF_NUEVO, QStringLiteral("Intrusa"));
    const QString msj = QStringLiteral("No se pueden guardar los datos porque ya\r\nexiste una entidad con el NIF ") + NIF_NUEVO;
    EXPECT_FALSE(dat().DatEntOK());
    ASSERT_EQ(guion->textos(), QStringList{msj});
    EXPECT_EQ(guion->mostrados.last().botones, Mensajes::Exclamation);

    // Another machine creates the identifier after the validation: the save refuses it too, and
    // leaves nothing of its own behind.
    EXPECT_FALSE(dat().GuardaBD());
    EXPECT_EQ(guion->textos().last(), msj);
    EXPECT_EQ(Entidades(NIF_NUEVO), 1);
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT NOM FROM ENT WHERE NIF=?"), {NIF_NUEVO}).aTexto(),
              QStringLiteral("La de antes"));
    // A refused save leaves no lock row behind.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM BLOQUEOS")).aLargo(), 0);
}

// A second connection holding an open read transaction on the same file keeps the save's commit
// from finishing. The save must report failure and keep the entity unsaved.
TEST_F(Entidad, GuardadoQueNoPuedeConfirmarseNoSeDaPorHecho)
{
    Mensajes::GuionPrueba guion;
    NuevaEntidad(NIF_NUEVO, QStringLiteral("Pendiente"));
    ASSERT_TRUE(dat().DatEntOK());

    // Another machine reading the file keeps the commit from finishing.
    sqlite3* otra = nullptr;
    // The file is opened read-write and the key is applied before any statement, because the
    // encrypted database cannot be read without it.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(carpeta.RutaBD()).constData(), &otra, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    const QByteArray clave = Pruebas::CarpetaPrograma::Clave().toUtf8();
    ASSERT_EQ(sqlite3_key(otra, clave.constData(), int(clave.size())), SQLITE_OK);
    // The transaction is left open, so the shared lock from the SELECT stays held until the COMMIT
    // below.
    ASSERT_EQ(sqlite3_exec(otra, "BEGIN; SELECT COUNT(*) FROM ENT;", nullptr, nullptr, nullptr), SQLITE_OK);

    // The save is told as failed, not as saved, and the entity stays pending.
    EXPECT_FALSE(dat().GuardaBD());
    EXPECT_FALSE(guion->textos().contains(QStringLiteral("Se han guardado los datos de la entidad")));
    EXPECT_FALSE(guion->textos().isEmpty());
    EXPECT_TRUE(dat().Cambiado());
    EXPECT_FALSE(dat().AltaGuardada());

    // Committing and closing release the lock. A count of 0 shows that the failed save left no
    // row.
    sqlite3_exec(otra, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(otra);
    EXPECT_EQ(Entidades(NIF_NUEVO), 0);

    // Once the reader is gone the same save goes through.
    ASSERT_TRUE(dat().GuardaBD());
    EXPECT_EQ(Entidades(NIF_NUEVO), 1);
}

// The public-utility date must be on or after the constitution date, and an empty date on either
// side skips the check. For example, 02/01/1999 against 01/02/1999 compares 19990102 with 19990201
// and is refused, even though "02" sorts after "01" as shown text.
TEST_F(Entidad, FechaDeUtilidadPublicaNoAnteriorALaConstitucion)
{
    Mensajes::GuionPrueba guion;
    VentanaEnt* v = NuevaEntidad(NIF_NUEVO, QStringLiteral("Fechas"));
    struct Caso {
        const char* util;
        const char* constit;
        bool ok;
    } casos[] = {
        {"14/06/1999", "15/06/1999", false},
        {"15/06/1999", "15/06/1999", true},
        {"01/01/2000", "31/12/1999", true},
        // Compared as yyyymmdd, not as the text shown.
        {"02/01/1999", "01/02/1999", false},
        {"", "15/06/1999", true},
        {"14/06/1999", "", true},
    };
    for (const Caso& c : casos) {
        v->Pon("FECUTIL", QString::fromUtf8(c.util));
        v->Pon("FECCONST", QString::fromUtf8(c.constit));
        // Clearing the shown messages means each case compares only its own messages.
        guion->mostrados.clear();
        EXPECT_EQ(dat().DatEntOK(), c.ok) << c.util << " " << c.constit;
        if (!c.ok) {
            EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("La fecha de declaración de utilidad pública debe\r\n"
                                                                  "ser igual o posterior a la fecha de constitución")});
        }
    }
}

// An entity linked from EXP cannot be deleted even when the answer is Yes. The entity without one
// stays after a No answer and goes after a Yes answer.
TEST_F(Entidad, EliminarSoloSinExpedientes)
{
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Con expediente')"), {NIF});
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT) VALUES (?, ?)"), {EXP, NIF});
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Sin expediente')"), {NIF_NUEVO});
    Mensajes::GuionPrueba guion;

    AbreEntidad(NIF);
    // The scripted answer to the confirmation question.
    guion->respuestas = {Mensajes::Yes};
    EXPECT_FALSE(dat().EliminarBD());
    EXPECT_EQ(Entidades(NIF), 1);
    EXPECT_EQ(guion->textos().last(), QStringLiteral("No se puede eliminar esta entidad porque tiene expedientes asociados"));

    AbreEntidad(NIF_NUEVO);
    guion->mostrados.clear();
    guion->respuestas = {Mensajes::No};
    EXPECT_FALSE(dat().EliminarBD());
    EXPECT_EQ(Entidades(NIF_NUEVO), 1);
    guion->respuestas = {Mensajes::Yes};
    EXPECT_TRUE(dat().EliminarBD());
    EXPECT_EQ(Entidades(NIF_NUEVO), 0);
    EXPECT_EQ(guion->textos(), (QStringList{QStringLiteral("¿Desea eliminar los datos?"), QStringLiteral("¿Desea eliminar los datos?")}));
    EXPECT_EQ(guion->mostrados.first().botones, Mensajes::YesNo | Mensajes::Information);
}

TEST_F(Entidad, EntidadDeOtraMaquinaSeAbreSoloLectura)
{
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Ajena')"), {NIF});
    // The lock row values are NIF, "ENT", empty and "PC2". The check further down reads these
    // columns as CODEXP, CODPROGR and NOMMAQUINA, so an entity lock stores its NIF in CODEXP.
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES(?,?,?,?)"), {NIF, QStringLiteral("ENT"), QString(), QStringLiteral("PC2")});
    Mensajes::GuionPrueba guion;
    VentanaEnt* v = AbreEntidad(NIF);
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Esta entidad está bloqueada por el equipo PC2.\r\n"
                                                          "Puede acceder a sus datos pero no podrá modificarlos.")});
    EXPECT_EQ(dat().ModoEdicion(), MODO_SOLO_LECTURA);
    EXPECT_EQ(dat().ModoEdicionEnt(), MODO_SOLO_LECTURA);
    EXPECT_TRUE((*v)["NOM"]->Locked());
    // In read-only mode a typed change does not mark the entity as changed. Save and delete both
    // refuse, and SIGLAS stays empty in the database.
    v->Pon("SIGLAS", QStringLiteral("X"));
    EXPECT_FALSE(dat().Cambiado());
    EXPECT_FALSE(dat().GuardaBD());
    EXPECT_FALSE(dat().EliminarBD());
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT SIGLAS FROM ENT WHERE NIF=?"), {NIF}).aTexto(), QString());
    // Opening a foreign-locked entity takes no lock for this machine.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM BLOQUEOS WHERE NOMMAQUINA='PC1'")).aLargo(), 0);

    // Its own machine opens it editable and holds its lock until another element is taken.
    Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS"));
    AbreEntidad(NIF);
    EXPECT_EQ(dat().ModoEdicion(), MODO_EDITABLE);
    // The lock row reads as NIF|ENT|PC1, meaning the entity was locked by this machine.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT CODEXP & '|' & CODPROGR & '|' & NOMMAQUINA FROM BLOQUEOS")).aTexto(),
              NIF + QStringLiteral("|ENT|PC1"));
}

// An entity saved for the first time is locked at once by this machine, under its NIF with ENT as
// the kind.
TEST_F(Entidad, AltaGuardadaQuedaBloqueada)
{
    Mensajes::GuionPrueba guion;
    NuevaEntidad(NIF_NUEVO, QStringLiteral("Nueva"));
    ASSERT_TRUE(dat().GuardaBD());
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT NOMMAQUINA FROM BLOQUEOS WHERE CODEXP=? AND CODPROGR='ENT'"), {NIF_NUEVO})
                  .aTexto(),
              QStringLiteral("PC1"));
}

#ifdef QUELMIRA_AYUDANTE_GUARDADO
// A second program saves the same entity over and over, each save writing one generation
// number into every field; killed at some moment, it leaves one whole generation.
TEST_F(Entidad, MatarDuranteElGuardadoDejaUnaVersionEntera)
{
    Mensajes::GuionPrueba guion;
    NuevaEntidad(NIF_NUEVO, QStringLiteral("g0"));
    ASSERT_TRUE(dat().GuardaBD());
    // The lock is released and the connection closed so that the helper process can open and save
    // the same entity.
    dat().Desbloquear();
    gConexion->Cerrar();
    // How many kills fell inside a transaction (a journal left behind), for the record.
    int interrumpidas = 0;
    for (int vuelta = 0; vuelta < 4; ++vuelta) {
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the helper start without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUELMIRA_AYUDANTE_GUARDADO), {carpeta.Dir(), NIF_NUEVO});
        ASSERT_TRUE(p.waitForStarted(10000));
        // Some saves go through first, then the kill falls at a random moment.
        int guardados = 0;
        // The loop waits for three "guardado" lines, allowing up to 20 s for each read. A kill
        // before any save could leave generation g0 and would prove nothing about interruption.
        while (guardados < 3 && p.waitForReadyRead(20000))
            while (p.canReadLine())
                if (p.readLine().startsWith("guardado"))
                    ++guardados;
        ASSERT_GE(guardados, 3) << p.readAllStandardError().toStdString();
        // bounded(1, 40) gives a pause of 1 to 39 ms, so kills fall at varied points of a save.
        QThread::msleep(QRandomGenerator::global()->bounded(1, 40));
        p.kill();
        ASSERT_TRUE(p.waitForFinished(10000));
        // A leftover journal file means the kill fell inside a transaction.
        if (QFile::exists(carpeta.RutaBD() + QStringLiteral("-journal")))
            ++interrumpidas;

        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
        // After reopening there must still be exactly one row. Its NOM gives the generation, and
        // every listed column must hold that same generation, so no save survives half-written.
        ASSERT_EQ(Entidades(NIF_NUEVO), 1);
        clsCursor c;
        c.SQL = QStringLiteral("SELECT * FROM ENT WHERE NIF=?");
        c.Parametros << NIF_NUEVO;
        c.Abrir();
        const QString gen = c.Campo(QStringLiteral("NOM")).aTexto();
        EXPECT_TRUE(gen.startsWith(QLatin1Char('g'))) << qPrintable(gen);
        for (const char* col : {"SIGLAS", "DOM", "TEL", "FAX", "EMAIL", "WEB", "NOMREPRES", "CARGOREPRES", "FIN"})
            EXPECT_EQ(c.Campo(QString::fromUtf8(col)).aTexto(), gen) << col;
        c.Cerrar();
        gConexion->Cerrar();
    }
    // The interruption count is written into the test report and does not decide the result.
    RecordProperty("transacciones_interrumpidas", interrumpidas);
    // Each pass ends with the connection closed, so one is opened again before the test ends.
    gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
    gConexion->Abrir(APERT_COMPARTIDA);
}
#endif

} // namespace
