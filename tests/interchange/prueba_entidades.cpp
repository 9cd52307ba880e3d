// The transfer files between an applicant and its executing entities: loading an applicant's
// file in the executing entity (what it refuses, leaving the database as it was and the
// program running; the entity and board it already has), the window that writes both files,
// and the integration of the projects sent back (the tree, the new codes, what is never
// inserted, the refusals).
#include "comun/Hijos.h"
#include "interchange/EntidadesPrueba.h"

#include "annexes/CamposPrueba.h"
#include "shell/Accesibilidad.h"

#include "checks/Descuadres.h"
#include "checks/frmInfoDescuadres.h"
#include "controls/ctlGrd.h"
#include "data/FicherosPropios.h"
#include "data/motor/Sentencia.h"
#include "interchange/HerramIU.h"
#include "interchange/IntegrProyIU.h"
#include "interchange/XML.h"
#include "interchange/frmGenFicEnt.h"
#include "interchange/frmIntegrProy.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace PruebasShell;
using namespace PruebasIntercambio;
using namespace PruebasEntidades;

namespace {

using Fila = QList<QPair<QString, QString>>;

// The applicant's file as the applicant's installation writes it: entity, board, dossier and
// a programme.
QList<Tabla> TablasES2EE(const QString& exp = EXP, const QString& nomEnt = NOM_ENT)
{
    // The tables come in the order JUNTA, ENT, EXP, PROGR. Tests below reach them by position ([0]
    // for JUNTA, [3] for PROGR), so this order must be kept.
    return {
        {QStringLiteral("JUNTA"),
         {Fila{{"NIFENT", NIF}, {"CARGO", "Presidenta"}, {"NOM", "Ana Núñez"}, {"FECNOMBRAM", "Null"}, {"MODOELEC", "Null"}},
          Fila{{"NIFENT", NIF}, {"CARGO", "Tesorero"}, {"NOM", "Luis Pérez"}, {"FECNOMBRAM", "Null"}, {"MODOELEC", "Null"}}}},
        {QStringLiteral("ENT"), {Fila{{"NIF", NIF}, {"NOM", nomEnt}}}},
        {QStringLiteral("EXP"),
         {Fila{{"CODEXP", exp}, {"NIFENT", NIF}, {"CODCONV", "101"}, {"FECBOECONV", "20260217"}, {"NUMANIOSEJEC", "1"}}}},
        {QStringLiteral("PROGR"),
         {Fila{{"CODEXP", exp}, {"CODPROGR", "001"}, {"NOMPROGR", "Mayores en casa"}, {"CODESTPA", "0"}}}},
    };
}

class Entidades : public ShellConInformes {
protected:
    void TearDown() override
    {
        // The integration state is dropped before the shell's own teardown, so a document read in
        // one test cannot reach the next.
        IntegrProy::Descarta();
        ShellConInformes::TearDown();
    }

    QString Ruta(const QString& nombre) { return dir.filePath(nombre); }
    QString Fichero(const QString& nombre, const QString& texto)
    {
        const QString r = Ruta(nombre);
        Escribe(r, texto);
        return r;
    }

    // The main window shown, the applicant's dossier open as the dossier dialog opens it.
    void AbreExpediente()
    {
        // The window is sized and exposed first. The entity's NIF is then set before EditExp opens
        // the dossier for modification, as the dossier dialog does.
        Principal()->resize(1280, 1024);
        Principal()->show();
        QApplication::setActiveWindow(principal);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(principal));
        DatSolic().NIFEnt(NIF);
        ASSERT_TRUE(DatSolic().EditExp(EXP, OPER_MODIF));
        Procesa();
    }

    QTemporaryDir dir;
};

// --- Loading the applicant's file in the executing entity ---------------------------------

TEST_F(Entidades, UnFicheroRechazadoNoCambiaLaBaseDeDatosYElProgramaSigue)
{
    // Adds a PROGR row carrying another dossier's code to an otherwise sound file.
    QList<Tabla> otroExp = TablasES2EE();
    otroExp[3].filas.append(Fila{{"CODEXP", "101B8765432120260217"}, {"CODPROGR", "002"}, {"NOMPROGR", "Ajeno"}});
    // Adds a JUNTA row carrying another entity's NIF.
    QList<Tabla> otraJunta = TablasES2EE();
    otraJunta[0].filas.append(Fila{{"NIFENT", "B87654321"}, {"CARGO", "Vocal"}, {"NOM", "Intrusa"}});
    struct Caso {
        const char* nombre;
        QString texto;
        QString mensaje;   // a part of the one message shown
    };
    // Each case must give exactly one message containing the given part and return false. The
    // CONFIG case writes the table name in lower case but is still named CONFIG, so table names
    // are matched without regard to case.
    const QList<Caso> casos = {
        {"no es XML", QStringLiteral("esto no es XML <DATA"), QStringLiteral("no es XML o es XML no válido")},
        {"versión antigua", TextoFichero(QStringLiteral("ES2EE"), TablasES2EE(), QStringLiteral("1.3.22")),
         QStringLiteral("con una versión antigua de la aplicación")},
        {"fichero de proyectos", TextoFichero(QStringLiteral("EE2ES"), TablasES2EE()),
         QStringLiteral("no contiene\r\nexpedientes y programas procedentes de una entidad solicitante")},
        {"tabla BLOQUEOS",
         TextoFichero(QStringLiteral("ES2EE"),
                      TablasES2EE() << Tabla{QStringLiteral("BLOQUEOS"), {Fila{{"NOMMAQUINA", "PC9"}, {"CODEXP", EXP}}}}),
         QStringLiteral("contiene la tabla BLOQUEOS")},
        {"tabla CONV", TextoFichero(QStringLiteral("ES2EE"), TablasES2EE() << Tabla{QStringLiteral("CONV"), {Fila{{"CODCONV", "999"}}}}),
         QStringLiteral("contiene la tabla CONV")},
        {"tabla CONFIG",
         TextoFichero(QStringLiteral("ES2EE"),
                      TablasES2EE() << Tabla{QStringLiteral("config"), {Fila{{"CLAVE", "NUM_MODIF_X"}, {"VALOR", "7"}}}}),
         QStringLiteral("contiene la tabla CONFIG")},
        {"programa de otro expediente", TextoFichero(QStringLiteral("ES2EE"), otroExp),
         QStringLiteral("la tabla PROGR del fichero contiene datos de otro expediente")},
        {"junta de otra entidad", TextoFichero(QStringLiteral("ES2EE"), otraJunta),
         QStringLiteral("la tabla JUNTA del fichero contiene datos de otro expediente o de otra entidad")},
    };
    // One snapshot is taken before all the cases. Each refusal is compared with it, so a partial
    // load by any case would show as a difference.
    const auto antes = VolcadoBD();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        guion->mostrados.clear();
        const QString f = Fichero(QStringLiteral("es2ee.xml"), c.texto);
        bool cargado = true;
        // A refusal comes back as false plus a message, never as an exception.
        EXPECT_NO_THROW(cargado = Herram::CargarFicES2EE(f));
        EXPECT_FALSE(cargado);
        ASSERT_EQ(guion->textos().size(), 1) << qPrintable(guion->textos().join(u'|'));
        EXPECT_TRUE(guion->textos().first().contains(c.mensaje)) << qPrintable(guion->textos().first());
        EXPECT_EQ(VolcadoBD(), antes);
    }
    // The program goes on: a sound file loads afterwards.
    guion->mostrados.clear();
    // After eight refusals a sound file still loads, and its single programme is present.
    EXPECT_TRUE(Herram::CargarFicES2EE(Fichero(QStringLiteral("bueno.xml"), TextoFichero(QStringLiteral("ES2EE"), TablasES2EE()))));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PROGR WHERE CODEXP=?"), {EXP}), QStringLiteral("1"));
}

TEST_F(Entidades, UnaEntidadYaInstaladaConservaSuFilaYSuJuntaSinRepetirse)
{
    // The entity came with an earlier dossier: its row and its president are here.
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Nombre local')"), {NIF});
    Ejecuta(QStringLiteral("INSERT INTO JUNTA (NIFENT, CARGO, NOM) VALUES (?, 'Presidenta', 'Ana Núñez')"), {NIF});
    // An earlier dossier of the same entity makes the installation already hold the entity's row
    // and its president.
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV) VALUES ('101G1234567820250301', ?, '101')"), {NIF});
    const QString f = Fichero(QStringLiteral("es2ee.xml"), TextoFichero(QStringLiteral("ES2EE"), TablasES2EE()));

    // The success message is the only text shown.
    ASSERT_TRUE(Herram::CargarFicES2EE(f));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se han cargado los datos del fichero ") + f});
    // The entity's name in the database is kept, although the file brings another one.
    EXPECT_EQ(Valor(QStringLiteral("SELECT NOM FROM ENT WHERE NIF=?"), {NIF}), QStringLiteral("Nombre local"));
    // The count of two shows that the president already here was not added again, while the
    // treasurer from the file was.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM JUNTA WHERE NIFENT=?"), {NIF}), QStringLiteral("2"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT NOMPROGR FROM PROGR WHERE CODEXP=? AND CODPROGR='001'"), {EXP}),
              QStringLiteral("Mayores en casa"));

    // The same file again, and with the dossier code in other letters: the dossier is here.
    const auto antes = VolcadoBD();
    // The second file differs only in the letter case of the dossier code. It is still recognised
    // as the dossier just loaded.
    QString minusculas = EXP;
    minusculas.replace(u'G', u'g');
    for (const QString& texto : {TextoFichero(QStringLiteral("ES2EE"), TablasES2EE()),
                                 TextoFichero(QStringLiteral("ES2EE"), TablasES2EE(minusculas))}) {
        guion->mostrados.clear();
        const QString g = Fichero(QStringLiteral("otra.xml"), texto);
        // Both files are refused with a single message, and the database stays as it was after the
        // first load.
        EXPECT_FALSE(Herram::CargarFicES2EE(g));
        ASSERT_EQ(guion->textos().size(), 1);
        EXPECT_TRUE(guion->textos().first().endsWith(QStringLiteral(" ya existe en esta instalación"))) << qPrintable(guion->textos().first());
        EXPECT_EQ(VolcadoBD(), antes);
    }
}

TEST_F(Entidades, OtroEquipoEscribiendoSinFinNoTerminaElProgramaNiDejaNadaAMedias)
{
    const QString f = Fichero(QStringLiteral("es2ee.xml"), TextoFichero(QStringLiteral("ES2EE"), TablasES2EE()));
    // Another machine holds the write lock past the wait.
    sqlite3* otra = nullptr;
    // A second SQLite connection is opened on the same database file.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(carpeta.RutaBD()).constData(), &otra, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QByteArray clave = Pruebas::CarpetaPrograma::Clave().toUtf8();
    // The database is keyed, so this connection needs the folder's key before it can run any
    // statement.
    sqlite3_key(otra, clave.constData(), int(clave.size()));
    // BEGIN IMMEDIATE takes the write lock at once and holds it until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(otra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto antes = VolcadoBD();
    guion->mostrados.clear();
    bool cargado = true;
    // While the lock is held, the load ends with false and one busy message, without throwing and
    // without changing anything.
    EXPECT_NO_THROW(cargado = Herram::CargarFicES2EE(f));
    EXPECT_FALSE(cargado);
    EXPECT_EQ(guion->textos().size(), 1) << qPrintable(guion->textos().join(u'|'));
    EXPECT_TRUE(guion->textos().value(0).startsWith(QStringLiteral("La base de datos está ocupada por otro equipo")))
        << qPrintable(guion->textos().value(0));
    // The lock is released and the connection closed before the database is compared and the file
    // loaded again.
    sqlite3_exec(otra, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(otra);
    EXPECT_EQ(VolcadoBD(), antes);

    // The other machine done, the same file loads.
    guion->mostrados.clear();
    EXPECT_TRUE(Herram::CargarFicES2EE(f)) << qPrintable(guion->textos().join(u'|'));
}

// --- The window that writes the files ---------------------------------------------------

class GenFicEnt : public Entidades {
protected:
    // The window is found by object name, so this returns null once the window has closed.
    frmGenFicEnt* Ventana() { return qobject_cast<frmGenFicEnt*>(IU::VentanaPorNombre(QStringLiteral("frmGenFicEnt"))); }
    void Abre(const char* menu)
    {
        // The menu is opened through Herramientas, as a user would open it.
        PulsaMenu(principal, {QStringLiteral("mnuHerramientas"), QString::fromLatin1(menu)});
    }
    // "Guardar como..." with the dialog answered, then "Aceptar".
    void GuardaYAcepta(const QString& ruta)
    {
        ASSERT_NE(Ventana(), nullptr);
        // The queued path answers the save dialog that cmdGuardarComo opens.
        guion->ficherosGuardar << ruta;
        Clic(Hijo<QPushButton>(Ventana(), QStringLiteral("cmdGuardarComo")));
        // Aceptar is pressed only if the window still exists and the field took the path. A
        // refused destination leaves the field empty, and the tests then check the message alone.
        if (Ventana() && !Hijo<QLineEdit>(Ventana(), QStringLiteral("tbbFic"))->text().isEmpty())
            Clic(Hijo<QPushButton>(Ventana(), QStringLiteral("cmdAceptar")));
    }
};

TEST_F(GenFicEnt, ElFicheroDeExpedientesLlevaSusTablasEnOrdenYLaVentanaSeCierra)
{
    Solicitante();
    AbreExpediente();
    Abre("mnuTransfDatES2EE");
    ASSERT_NE(Ventana(), nullptr);
    EXPECT_EQ(Ventana()->windowTitle(), QStringLiteral("Generación de expedientes y programas para entidades ejecutantes"));
    // The tools option is 0 for the applicant's file, 1 for the projects file and 2 for
    // integration, as the tests below expect.
    EXPECT_EQ(DatSolic().OpcMnuHerr(), 0);
    // The grid lists the open dossier, with the entity's name in its third column.
    EXPECT_EQ(Hijo<ctlGrd>(Ventana(), QStringLiteral("grdExp"))->Text(), EXP);
    EXPECT_EQ(Hijo<ctlGrd>(Ventana(), QStringLiteral("grdExp"))->Text(3), NOM_ENT);
    guion->mostrados.clear();
    const QString f = Ruta(QStringLiteral("es2ee.xml"));
    GuardaYAcepta(f);
    // The expected message has two spaces before the path.
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se ha generado el fichero  ") + f + QStringLiteral(" correctamente")})
        << qPrintable(informes.join(u'|'));
    // After a successful write the window closes by itself.
    EXPECT_EQ(Ventana(), nullptr);

    DocumentoXML doc;
    ASSERT_TRUE(doc.load(f));
    EXPECT_EQ(doc.selectSingleNode(QStringLiteral("/DATA/CODOPER")).text(), QStringLiteral("ES2EE"));
    QStringList tablas;
    for (const NodoXML& t : doc.selectNodes(QStringLiteral("/DATA/TBL")))
        tablas << *t.atributo(QStringLiteral("NOM"));
    // The file holds exactly the 31 tables of Herram::TablasES2EE, in that order.
    EXPECT_EQ(tablas, Herram::TablasES2EE());
    EXPECT_EQ(tablas.size(), 31);
    EXPECT_EQ(XML::ValoresColXML(doc, QStringLiteral("PROGR"), QStringLiteral("CODPROGR"), 1), (QStringList{"001", "002"}));
    // One JUNTA name shows that only the open dossier's board was written.
    EXPECT_EQ(XML::ValoresColXML(doc, QStringLiteral("JUNTA"), QStringLiteral("NOM"), 1), QStringList{"Ana Núñez"});
}

TEST_F(GenFicEnt, SinProyectosNoSeEscribeElFicheroDeProyectos)
{
    Solicitante();
    // With every project deleted, the projects file has nothing to carry.
    Ejecuta(QStringLiteral("DELETE FROM PROY"));
    AbreExpediente();
    Abre("mnuTransfDatEE2ES");
    ASSERT_NE(Ventana(), nullptr);
    EXPECT_EQ(Ventana()->windowTitle(), QStringLiteral("Generación de proyectos para la entidad solicitante"));
    EXPECT_EQ(DatSolic().OpcMnuHerr(), 1);
    guion->mostrados.clear();
    const QString f = Ruta(QStringLiteral("ee2es.xml"));
    GuardaYAcepta(f);
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Operación no permitida, no hay proyectos dados de alta")});
    // No file is created and the window closes.
    EXPECT_FALSE(QFile::exists(f));
    EXPECT_EQ(Ventana(), nullptr);
}

TEST_F(GenFicEnt, RechazosDelDestinoYDelExpedienteNoEscribenNadaYLaVentanaSigue)
{
    Solicitante();
    AbreExpediente();
    Abre("mnuTransfDatES2EE");
    ASSERT_NE(Ventana(), nullptr);

    // No file chosen yet.
    guion->mostrados.clear();
    // Aceptar with no destination gives the message and leaves the window open.
    Clic(Hijo<QPushButton>(Ventana(), QStringLiteral("cmdAceptar")));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Debe seleccionar un fichero")});

    // The program's own files are not destinations: the database, its settings.
    for (const QString& propio : {carpeta.RutaBD(), carpeta.RutaIni()}) {
        guion->mostrados.clear();
        // The file's current content is read, to show afterwards that the refusal did not touch
        // it.
        const QByteArray contenido = [&] {
            QFile x(propio);
            return x.open(QIODevice::ReadOnly) ? x.readAll() : QByteArray();
        }();
        GuardaYAcepta(propio);
        EXPECT_EQ(guion->textos(), QStringList{propio + QStringLiteral(" no es un nombre de fichero válido")});
        // The path is not kept, so GuardaYAcepta does not press Aceptar.
        EXPECT_TRUE(Hijo<QLineEdit>(Ventana(), QStringLiteral("tbbFic"))->text().isEmpty());
        QFile x(propio);
        ASSERT_TRUE(x.open(QIODevice::ReadOnly));
        EXPECT_EQ(x.readAll(), contenido);
    }

    // A folder that does not exist: the writer says why, no success is claimed, the window stays.
    guion->mostrados.clear();
    // The folder does not exist, so the write must fail.
    const QString f = Ruta(QStringLiteral("no/existe/es2ee.xml"));
    GuardaYAcepta(f);
    ASSERT_EQ(guion->textos().size(), 1) << qPrintable(guion->textos().join(u'|'));
    EXPECT_TRUE(guion->textos().first().startsWith(QStringLiteral("No se ha podido escribir el fichero ") + f));
    // A failed write leaves no file behind, and no success message is shown.
    EXPECT_FALSE(QFile::exists(f));
    ASSERT_NE(Ventana(), nullptr);
}

TEST_F(GenFicEnt, UnExpedienteNuncaGuardadoNoSeEnvia)
{
    Solicitante();
    Principal()->show();
    QApplication::setActiveWindow(principal);
    // A new dossier, not yet saved: the context names it, the database does not have it.
    DatSolic().NIFEnt(NIF);
    DatSolic().IniciaNuevoExp();
    // The context now names a dossier code that the database does not hold.
    DatSolic().CodExp(QStringLiteral("101G1234567820990101"));
    Procesa();
    // The menu handler is called directly, without the dossier dialog.
    Principal()->mnuTransfDatES2EE_Click();
    ASSERT_NE(Ventana(), nullptr);
    // The grid reads dossiers from the database, so the unsaved dossier does not appear.
    EXPECT_EQ(Hijo<ctlGrd>(Ventana(), QStringLiteral("grdExp"))->NumFilas(), 0);
    guion->mostrados.clear();
    const QString f = Ruta(QStringLiteral("vacio.xml"));
    GuardaYAcepta(f);
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Debe seleccionar un expediente")});
    EXPECT_FALSE(QFile::exists(f));
    EXPECT_NE(Ventana(), nullptr);
}

// --- Integration of the projects sent back ------------------------------------------------

Fila Proy(const QString& progr, const QString& proy, const QString& nom)
{
    // Every project carries the same executing entity's NIF and name, which the window shows after
    // reading the file.
    return {{"CODEXP", EXP}, {"CODPROGR", progr}, {"CODPROY", proy}, {"NOMPROY", nom},
            {"NIFENTEJEC", "B87654321"}, {"NOMENTEJEC", "Vecinos de Chamberí"}};
}
Fila DeProy(const QString& progr, const QString& proy, const Fila& resto)
{
    // The dossier, programme and project key comes first, followed by the given columns.
    return Fila{{"CODEXP", EXP}, {"CODPROGR", progr}, {"CODPROY", proy}} + resto;
}
// A project's budget of 2026: the amount requested for staff, the other requested amounts 0.
Fila Presup(const QString& progr, const QString& proy, const QString& perl)
{
    // Only the staff amount varies. The six other requested amounts are 0, so each project's total
    // equals its staff amount.
    return DeProy(progr, proy, {{"ANIOEJEC", "2026"}, {"PERLKOVA", perl}, {"MANTKOVA", "0"}, {"DIETKOVA", "0"},
                                {"INMKOVA", "0"}, {"OBRASKOVA", "0"}, {"EQUIPKOVA", "0"}});
}

// The executing entity's projects file: programme 002 with projects 001, 002 and 005 (each
// with a budget; 001 with every kind of row), a row of a project 009 that is not in PROY,
// and projects of a programme 007 and of a programme whose code reads like a condition, which
// the applicant does not have.
QList<Tabla> TablasEE2ES(const QString& estPA002 = QStringLiteral("0"))
{
    // A programme code that reads like a condition. It must be handled as a plain code and appears
    // as its own grey folder in the tree.
    const QString raro = QStringLiteral("1 or 1=1");
    // Positions matter here too: [1] is PROY, and other tests rewrite its rows by position.
    return {
        {QStringLiteral("PROGR"),
         {Fila{{"CODEXP", EXP}, {"CODPROGR", "002"}, {"NOMPROGR", "Nombre del ejecutante"}, {"CODESTPA", estPA002}},
          // Multi-year where the applicant has no such programme: not compared, never integrated.
          Fila{{"CODEXP", EXP}, {"CODPROGR", "007"}, {"NOMPROGR", "Propio del ejecutante"}, {"CODESTPA", "1"}}}},
        {QStringLiteral("PROY"),
         {Proy("002", "001", "Comidas á domicilio"), Proy("002", "002", "Respiro"), Proy("002", "005", "Ocio"),
          Proy("007", "001", "Nuevo"), Proy(raro, "001", "Raro")}},
        {QStringLiteral("ACTIVPROY"), {DeProy("002", "001", {{"NOMACTIV", "Charla"}, {"CODACTIV", "0001"}})}},
        {QStringLiteral("BENEFPROY_PA"), {DeProy("002", "001", {{"ANIOEJEC", "2026"}, {"NUMBENEF", "12"}})}},
        {QStringLiteral("PRESUPPROY"),
         {Presup("002", "001", "10,5"), Presup("002", "002", "20"), Presup("002", "005", "30"), Presup("007", "001", "99"),
          Presup(raro, "001", "77")}},
        {QStringLiteral("LOCALIZ"),
         {DeProy("002", "001", {{"CODCCAA", "13"}, {"CODPROV", "28"}, {"CODLOC", "079"}, {"NUMBENEF", "12"}}),
          DeProy("002", "009", {{"CODCCAA", "13"}, {"CODPROV", "28"}, {"CODLOC", "079"}, {"NUMBENEF", "5"}})}},
    };
}

class Integracion : public Entidades {
protected:
    // Every integration test starts with the applicant's data in place and the dossier open.
    void SetUp() override
    {
        Entidades::SetUp();
        Solicitante();
        AbreExpediente();
    }
    frmIntegrProy* Ventana() { return qobject_cast<frmIntegrProy*>(IU::VentanaPorNombre(QStringLiteral("frmIntegrProy"))); }
    void Abre() { PulsaMenu(principal, {QStringLiteral("mnuHerramientas"), QStringLiteral("mnuIntegrProy")}); }
    void Elige(const QString& ruta)
    {
        ASSERT_NE(Ventana(), nullptr);
        guion->ficherosAbrir << ruta;
        Clic(Hijo<QPushButton>(Ventana(), QStringLiteral("cmdSelFic")));
    }
    QTreeWidgetItem* Nodo(const QString& clave)
    {
        // The whole tree is walked depth-first. Node keys join a prefix with the codes, such as
        // "PROGR-002" for a programme and "PROY-002001" for project 001 of programme 002.
        for (QTreeWidgetItemIterator it(Hijo<QTreeWidget>(Ventana(), QStringLiteral("tvwProy"))); *it; ++it)
            if (IntegrProy::ClaveNodo(*it) == clave)
                return *it;
        return nullptr;
    }
    void ClicNodo(const QString& clave)
    {
        QTreeWidgetItem* n = Nodo(clave);
        ASSERT_NE(n, nullptr) << qPrintable(clave);
        QTreeWidget* t = Hijo<QTreeWidget>(Ventana(), QStringLiteral("tvwProy"));
        t->scrollToItem(n);
        // The item is scrolled into view first, so the click at the centre of its rectangle falls
        // on it.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(n).center());
    }
    // The tree as lines: depth, text, image.
    QStringList Arbol()
    {
        QStringList l;
        for (QTreeWidgetItemIterator it(Hijo<QTreeWidget>(Ventana(), QStringLiteral("tvwProy"))); *it; ++it) {
            // Depth is the number of parents: 0 for the top node, 1 for a programme, 2 for a
            // project.
            int d = 0;
            for (auto* p = (*it)->parent(); p; p = p->parent())
                ++d;
            // Each line is the depth in spaces, then the text and the image name, such as "  001 -
            // Ocio [marca_descart]".
            l << QString(d, u' ') + (*it)->text(0) + QStringLiteral(" [") + IntegrProy::ImagenNodo(*it) + u']';
        }
        return l;
    }
    QStringList Proyectos()
    {
        QStringList l;
        // The rows come in programme and project order, each as code/code followed by the
        // project's name.
        for (const Variante& v : AccesoBD::ListaSQL(QStringLiteral("SELECT codprogr & '/' & codproy & ' ' & nomproy FROM proy "
                                                                   "WHERE codexp=? ORDER BY codprogr, codproy"),
                                                    {EXP}))
            l << v.aTexto();
        return l;
    }
};

TEST_F(Integracion, LosProyectosMarcadosSiguenALosDelSolicitanteConTodasSusFilas)
{
    const QString f = Fichero(QStringLiteral("ee2es.xml"), TextoFichero(QStringLiteral("EE2ES"), TablasEE2ES()));
    Abre();
    ASSERT_NE(Ventana(), nullptr);
    EXPECT_EQ(Ventana()->windowTitle(), QStringLiteral("Integración de proyectos en entidad solicitante"));
    EXPECT_EQ(DatSolic().OpcMnuHerr(), 2);
    EXPECT_EQ(Hijo<QLineEdit>(Ventana(), QStringLiteral("tbbExp"))->text(), EXP);
    EXPECT_EQ(Hijo<QLineEdit>(Ventana(), QStringLiteral("tbbConv"))->text(), QStringLiteral("101"));
    EXPECT_EQ(Hijo<QLineEdit>(Ventana(), QStringLiteral("tbbAnio"))->text(), QStringLiteral("2026"));
    // Aceptar stays disabled until a file has been read.
    EXPECT_FALSE(Hijo<QPushButton>(Ventana(), QStringLiteral("cmdAceptar"))->isEnabled());

    guion->mostrados.clear();
    Elige(f);
    // Told once that the projects of programmes the applicant does not have stay out.
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Algunos proyectos contenidos en el fichero seleccionado\r\n"
                                                          "no se pueden integrar porque pertenecen a programas\r\n"
                                                          "dados de alta en la entidad ejecutante.")});
    // The executing entity's NIF and name are taken from the file's PROY rows.
    EXPECT_EQ(Hijo<QLineEdit>(Ventana(), QStringLiteral("tbbNifEE"))->text(), QStringLiteral("B87654321"));
    EXPECT_EQ(Hijo<QLineEdit>(Ventana(), QStringLiteral("tbbNomEE"))->text(), QStringLiteral("Vecinos de Chamberí"));
    EXPECT_TRUE(Hijo<QPushButton>(Ventana(), QStringLiteral("cmdAceptar"))->isEnabled());
    // Programmes the applicant has appear under its own name, with their projects unmarked.
    // Programmes it lacks appear grey as a new programme. Project 009, present only in LOCALIZ,
    // gets no node.
    EXPECT_EQ(Arbol(), (QStringList{"Programas [disco]",
                                    " 002 - Jóvenes [carpeta]",
                                    "  001 - Comidas á domicilio [marca_descart]",
                                    "  002 - Respiro [marca_descart]",
                                    "  005 - Ocio [marca_descart]",
                                    " 007 -  <Programa nuevo> [carpeta_gris]",
                                    "  001 - Nuevo [marca_descart_gris]",
                                    " 1 or 1=1 -  <Programa nuevo> [carpeta_gris]",
                                    "  001 - Raro [marca_descart_gris]"}));
    // The grey programme's text is drawn in RGB 192, 192, 192.
    EXPECT_EQ(Nodo(QStringLiteral("PROGR-007"))->foreground(0).color(), QColor(192, 192, 192));

    // A click marks a project and a second one unmarks it; grey projects and folders do not change.
    ClicNodo(QStringLiteral("PROY-002002"));
    // The first click marks the project.
    EXPECT_EQ(IntegrProy::ImagenNodo(Nodo(QStringLiteral("PROY-002002"))), QStringLiteral("marca_sel"));
    ClicNodo(QStringLiteral("PROY-002002"));
    EXPECT_EQ(IntegrProy::ImagenNodo(Nodo(QStringLiteral("PROY-002002"))), QStringLiteral("marca_descart"));
    // A click on a grey project and one on a programme folder must leave both images as they were.
    ClicNodo(QStringLiteral("PROY-007001"));
    ClicNodo(QStringLiteral("PROGR-002"));
    EXPECT_EQ(IntegrProy::ImagenNodo(Nodo(QStringLiteral("PROY-007001"))), QStringLiteral("marca_descart_gris"));
    EXPECT_EQ(IntegrProy::ImagenNodo(Nodo(QStringLiteral("PROGR-002"))), QStringLiteral("carpeta"));

    // Nothing marked yet.
    guion->mostrados.clear();
    // With nothing marked, Aceptar only shows the message.
    Clic(Hijo<QPushButton>(Ventana(), QStringLiteral("cmdAceptar")));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Debe seleccionar al menos un proyecto.")});

    // 001 and 005 marked; the file goes from the disk before the acceptance: what was read is used.
    ClicNodo(QStringLiteral("PROY-002001"));
    // 001 and 005 are both marked now.
    ClicNodo(QStringLiteral("PROY-002005"));
    // The file is deleted before Aceptar, so the integration can only use the document read when
    // the file was chosen.
    ASSERT_TRUE(QFile::remove(f));
    guion->mostrados.clear();
    Clic(Hijo<QPushButton>(Ventana(), QStringLiteral("cmdAceptar")));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se han integrado los proyectos del fichero \r\n") + f})
        << qPrintable(informes.join(u'|'));
    EXPECT_EQ(Ventana(), nullptr);
    // The programme list of Annex I shows the programme's new amount.
    auto* anx1 = IU::VentanaPorNombre(QStringLiteral("frmAnx1"));
    ASSERT_NE(anx1, nullptr);
    auto* grdProgr = anx1->findChild<ctlGrd*>(QStringLiteral("grdProgr"));
    ASSERT_NE(grdProgr, nullptr);
    ASSERT_EQ(grdProgr->NumFilas(), 2);
    // The second programme's amount column starts with the rolled-up total.
    EXPECT_TRUE(grdProgr->TextXY(2, 4).startsWith(QStringLiteral("240,5"))) << qPrintable(grdProgr->TextXY(2, 4));

    // The marked projects take the next codes after the applicant's last project, 004. The file's
    // 001 becomes 005 and its 005 becomes 006, each keeping its name.
    EXPECT_EQ(Proyectos(), (QStringList{"002/001 Propio", "002/004 Propio", "002/005 Comidas á domicilio", "002/006 Ocio"}));
    // Every row of the file's 001 under 005; the row of a project not in the file stays out.
    EXPECT_EQ(Valor(QStringLiteral("SELECT codproy FROM activproy WHERE codexp=?"), {EXP}), QStringLiteral("005"));
    // The BENEFPROY_PA row of the file's 001 is now under 005, with its 12 beneficiaries.
    EXPECT_EQ(Valor(QStringLiteral("SELECT codproy & '/' & numbenef FROM benefproy_pa WHERE codexp=?"), {EXP}), QStringLiteral("005/12"));
    // Only one localisation row exists: the one for 009, a project not in PROY, was not inserted.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM localiz WHERE codexp=?"), {EXP}), QStringLiteral("1"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT codproy FROM localiz WHERE codexp=?"), {EXP}), QStringLiteral("005"));
    // No budget came in for the unmarked 002 or for 009.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM presupproy WHERE codexp=? AND codproy IN ('002','009')"), {EXP}),
              QStringLiteral("0"));
    // The programme rows stay the applicant's; the programme is rolled up from its four projects.
    EXPECT_EQ(Valor(QStringLiteral("SELECT nomprogr FROM progr WHERE codexp=? AND codprogr='002'"), {EXP}), QStringLiteral("Jóvenes"));
    // The file's PROGR rows add no programme: the applicant keeps its own two.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM progr WHERE codexp=?"), {EXP}), QStringLiteral("2"));
    // The programme's staff budget is recomputed from its four projects.
    EXPECT_EQ(Valor(QStringLiteral("SELECT perlkova FROM presup WHERE codexp=? AND codprogr='002' AND anioejec='2026'"), {EXP}),
              QStringLiteral("240,5"));
    // No project of programme 007 or of the condition-like code was inserted.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM proy WHERE codprogr<>'002'")), QStringLiteral("0"));
}

TEST_F(Integracion, LosRechazosDejanLaBaseDeDatosIgualYLaVentanaAbierta)
{
    const QString es2ee = Fichero(QStringLiteral("es2ee.xml"), TextoFichero(QStringLiteral("ES2EE"), TablasES2EE()));
    // [1] is PROY. The loop gives every project another dossier's code.
    QList<Tabla> ajenas = TablasEE2ES();
    for (auto& fila : ajenas[1].filas)
        fila[0].second = QStringLiteral("101B8765432120260217");
    const QString otroExp = Fichero(QStringLiteral("otro.xml"), TextoFichero(QStringLiteral("EE2ES"), ajenas));
    // A sound projects file with a BLOQUEOS table added.
    const QString conBloqueos = Fichero(
        QStringLiteral("bloq.xml"), TextoFichero(QStringLiteral("EE2ES"), TablasEE2ES() << Tabla{QStringLiteral("BLOQUEOS"),
                                                                                              {Fila{{"NOMMAQUINA", "PC9"}}}}));
    // This file does not parse.
    const QString noXML = Fichero(QStringLiteral("roto.xml"), QStringLiteral("<DATA><TBL>"));
    struct Caso {
        const char* nombre;
        QString fichero;
        QString mensaje;
    };
    const QList<Caso> casos = {
        {"fichero de expedientes", es2ee, QStringLiteral("no contiene datos\r\nprocedentes de una entidad ejecutante.")},
        {"otro expediente", otroExp, QStringLiteral("no pertenece al\r\nexpediente abierto.")},
        {"tabla BLOQUEOS", conBloqueos, QStringLiteral("contiene la tabla BLOQUEOS")},
        {"no es XML", noXML, QStringLiteral("Error en carga de datos de entidad ejecutante\r\n\r\nerrorCode: ")},
    };
    // The window is opened once and every case runs in it, so each refusal must also clear what
    // the previous file left.
    Abre();
    // One snapshot covers all the cases; it is compared once at the end.
    const auto antes = VolcadoBD();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        guion->mostrados.clear();
        EXPECT_NO_THROW(Elige(c.fichero));
        ASSERT_NE(Ventana(), nullptr);
        ASSERT_EQ(guion->textos().size(), 1) << qPrintable(guion->textos().join(u'|'));
        EXPECT_TRUE(guion->textos().first().contains(c.mensaje)) << qPrintable(guion->textos().first());
        // A refusal clears the file field, the entity's NIF and the tree, and disables Aceptar.
        EXPECT_TRUE(Hijo<QLineEdit>(Ventana(), QStringLiteral("tbbFicXML"))->text().isEmpty());
        EXPECT_TRUE(Hijo<QLineEdit>(Ventana(), QStringLiteral("tbbNifEE"))->text().isEmpty());
        EXPECT_EQ(Hijo<QTreeWidget>(Ventana(), QStringLiteral("tvwProy"))->topLevelItemCount(), 0);
        EXPECT_FALSE(Hijo<QPushButton>(Ventana(), QStringLiteral("cmdAceptar"))->isEnabled());
    }
    EXPECT_EQ(VolcadoBD(), antes);
}

TEST_F(Integracion, ConDistintaPlurianualidadOElProgramaAbiertoEnOtroEquipoNoSeIntegra)
{
    struct Caso {
        const char* nombre;
        QString estPA;        // the file's CODESTPA of programme 002
        bool bloqueo;         // another machine has programme 002 open
        QString mensaje;
    };
    const QList<Caso> casos = {
        {"plurianualidad", QStringLiteral("1"), false, QStringLiteral("No se pueden integrar los proyectos porque la plurianualidad")},
        {"otro equipo", QStringLiteral("0"), true,
         QStringLiteral("No se puede integrar los proyectos porque el programa 002 está abierto en el equipo PC2.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // PC2's lock is cleared at the start of every case, so only the case that asks for it runs
        // with programme 002 held.
        Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS WHERE NOMMAQUINA='PC2'"));
        if (c.bloqueo)
            Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS (NOMMAQUINA, CODEXP, CODPROGR, CODPROY) VALUES ('PC2', ?, '002', '')"), {EXP});
        const QString f = Fichero(QStringLiteral("ee2es.xml"), TextoFichero(QStringLiteral("EE2ES"), TablasEE2ES(c.estPA)));
        // The window stays open after a refusal, so it is opened only for the first case.
        if (!Ventana())
            Abre();
        Elige(f);
        // The same project is marked in each case, after the new file has been read.
        ClicNodo(QStringLiteral("PROY-002001"));
        // The snapshot is taken after the file is chosen and the project marked, so only Aceptar's
        // effects are compared.
        const auto antes = VolcadoBD();
        guion->mostrados.clear();
        Clic(Hijo<QPushButton>(Ventana(), QStringLiteral("cmdAceptar")));
        ASSERT_NE(Ventana(), nullptr);
        ASSERT_EQ(guion->textos().size(), 1) << qPrintable(guion->textos().join(u'|'));
        EXPECT_TRUE(guion->textos().first().startsWith(c.mensaje)) << qPrintable(guion->textos().first());
        EXPECT_EQ(VolcadoBD(), antes);
        // Accepting again after the refusal changes nothing either (the same document each time).
        guion->mostrados.clear();
        // A second Aceptar on the same document is refused again and changes nothing.
        Clic(Hijo<QPushButton>(Ventana(), QStringLiteral("cmdAceptar")));
        EXPECT_EQ(VolcadoBD(), antes);
    }
    // Once the other machine has closed the programme, the marked project goes in as 005.
    Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS WHERE NOMMAQUINA='PC2'"));
    // The last file read, whose CODESTPA is 0, is still in the window. With the lock gone, the
    // marked 001 goes in as 005.
    guion->mostrados.clear();
    Clic(Hijo<QPushButton>(Ventana(), QStringLiteral("cmdAceptar")));
    EXPECT_EQ(Proyectos(), (QStringList{"002/001 Propio", "002/004 Propio", "002/005 Comidas á domicilio"}));
}

TEST_F(Integracion, EnUnProgramaAbiertoSePreguntaSiGuardarYSeVuelveACargarElPrograma)
{
    const QString f = Fichero(QStringLiteral("ee2es.xml"), TextoFichero(QStringLiteral("EE2ES"), TablasEE2ES()));
    // Programme 002 is opened and a field is edited, so the context reports unsaved changes.
    ASSERT_TRUE(DatSolic().EditProgr(QStringLiteral("002")));
    Procesa();
    QPointer<QWidget> anx32 = IU::VentanaPorNombre(QStringLiteral("frmAnx32"));
    ASSERT_NE(anx32, nullptr);
    // The field is found by its accessible name.
    QWidget* necSoc = Accesibilidad::Campo(
        anx32, QStringLiteral("4.1 Justificación de la necesidad social detectada y de la cobertura pública o privada"));
    ASSERT_NE(necSoc, nullptr);
    CamposPrueba::EscribeSobre(necSoc, QStringLiteral("Jóvenes sin ocio en el barrio"));
    ASSERT_TRUE(DatSolic().Cambiado());

    // Cancel: nothing saved, nothing integrated, the window stays.
    Abre();
    // The chosen project is the file's 002.
    Elige(f);
    ClicNodo(QStringLiteral("PROY-002002"));
    const auto antes = VolcadoBD();
    guion->mostrados.clear();
    // The queued answer is Cancel to the save question.
    guion->respuestas << Mensajes::Cancel;
    Clic(Hijo<QPushButton>(Ventana(), QStringLiteral("cmdAceptar")));
    // After Cancel, only the question was shown: nothing was saved and nothing integrated.
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("¿Desea guardar los cambios?")});
    EXPECT_EQ(VolcadoBD(), antes);
    ASSERT_NE(Ventana(), nullptr);

    // Yes: the programme is saved, the project integrated, and the programme's windows loaded
    // again from the database.
    guion->mostrados.clear();
    // This time the answer is Yes.
    guion->respuestas << Mensajes::Yes;
    Clic(Hijo<QPushButton>(Ventana(), QStringLiteral("cmdAceptar")));
    // Pending events are processed so the rebuilt windows exist before the checks.
    Procesa();
    EXPECT_EQ(guion->textos().first(), QStringLiteral("¿Desea guardar los cambios?"));
    EXPECT_EQ(guion->textos().last(), QStringLiteral("Se han integrado los proyectos del fichero \r\n") + f);
    // The edited field was saved before the integration.
    EXPECT_EQ(Valor(QStringLiteral("SELECT necsoc FROM progr WHERE codexp=? AND codprogr='002'"), {EXP}),
              QStringLiteral("Jóvenes sin ocio en el barrio"));
    // The file's 002 takes code 005, after the applicant's 004.
    EXPECT_EQ(Proyectos(), (QStringList{"002/001 Propio", "002/004 Propio", "002/005 Respiro"}));
    // The application returns to the programme state.
    EXPECT_EQ(DatSolic().EstApp(), EST_PROGR);
    // The QPointer went null when the old Annex window was deleted, so the programme's windows
    // were rebuilt from the database.
    EXPECT_EQ(anx32, nullptr);
    QWidget* nuevo = IU::VentanaPorNombre(QStringLiteral("frmAnx32"));
    ASSERT_NE(nuevo, nullptr);
    // Loaded again from the database, the programme has no unsaved changes.
    EXPECT_FALSE(DatSolic().Cambiado());
}

TEST_F(Integracion, LaPlurianualidadDeUnFicheroLeidoDeNuevo)
{
    // Programme 002 is single-year here: the file says multi-year, or single-year, or is no XML.
    EXPECT_TRUE(Herram::HayDifPlurianual(Fichero(QStringLiteral("pa1.xml"), TextoFichero(QStringLiteral("EE2ES"), TablasEE2ES("1")))));
    // Programme 002 is single-year in the applicant's data. A file saying single-year gives no
    // difference and shows no message.
    EXPECT_FALSE(Herram::HayDifPlurianual(Fichero(QStringLiteral("pa0.xml"), TextoFichero(QStringLiteral("EE2ES"), TablasEE2ES("0")))));
    EXPECT_TRUE(guion->textos().isEmpty());
    // A file that cannot be read gives false, plus a single message that starts with the parse
    // error report.
    EXPECT_FALSE(Herram::HayDifPlurianual(Fichero(QStringLiteral("roto.xml"), QStringLiteral("<DATA>"))));
    ASSERT_EQ(guion->textos().size(), 1);
    EXPECT_TRUE(guion->textos().first().startsWith(QStringLiteral("No se puede leer el fichero \r\nerrorCode: ")))
        << qPrintable(guion->textos().first());
}

TEST_F(Integracion, LaVersionAntiguaSeRechazaAlAceptar)
{
    // The old version does not stop the file from being chosen. It is refused only on Aceptar.
    const QString f = Fichero(QStringLiteral("ee2es.xml"), TextoFichero(QStringLiteral("EE2ES"), TablasEE2ES(), QStringLiteral("1.3.22")));
    Abre();
    Elige(f);
    ClicNodo(QStringLiteral("PROY-002005"));
    const auto antes = VolcadoBD();
    guion->mostrados.clear();
    Clic(Hijo<QPushButton>(Ventana(), QStringLiteral("cmdAceptar")));
    ASSERT_EQ(guion->textos().size(), 1);
    EXPECT_TRUE(guion->textos().first().startsWith(QStringLiteral("No se pueden integrar los proyectos porque los datos han sido\r\n"
                                                                  "generados con una versión antigua")));
    // The refusal changes nothing, and the window stays open.
    EXPECT_EQ(VolcadoBD(), antes);
    EXPECT_NE(Ventana(), nullptr);
}

} // namespace
