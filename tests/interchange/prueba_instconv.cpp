// Installing a call: the checks a call file passes before anything is deleted, the one
// transaction, the refusal while a machine holds a lock, and the window as a user works it
// from the menu: the special call installed changes the caption and the vocabulary, a new
// dossier belongs to it, and installing the normal call brings the normal vocabulary back.
#include "comun/Hijos.h"
#include "interchange/InterPrueba.h"

#include "controls/AmbConv.h"
#include "data/clsCursor.h"
#include "interchange/HerramIU.h"
#include "interchange/frmInstConv.h"

#include <QLineEdit>
#include <QTemporaryDir>

using namespace PruebasShell;
using namespace PruebasIntercambio;

namespace {

// Folder of the call files kept in the source tree. The trailing slash lets a file name such as
// conv241.xml be appended directly.
const QString CONVOCATORIAS = QStringLiteral(QUELMIRA_SOURCE_DIR "/resources/convocatorias/");

// The three tables of the installed call, row by row, every column.
QStringList Instalada()
{
    // One string per row, with the values joined by '|', and a "--" after each of the three
    // tables. An empty table therefore adds only its "--". For example, a call 555 with one group
    // and no programme types gives "555||20260601|Prueba|2", "--", "555|01|Uno", "--", "--".
    // Comparing two such lists shows whether an install changed anything.
    QStringList r;
    for (const char* sql : {"SELECT * FROM CONV", "SELECT * FROM COLECT ORDER BY CODCONV, CODCOLECT",
                            "SELECT * FROM TIPPROGR ORDER BY CODCONV, CODCOLECT, CODTIPPROGR"}) {
        clsCursor c;
        c.SQL = QString::fromLatin1(sql);
        c.Abrir();
        while (!c.EOF_()) {
            QStringList f;
            // Every column is taken in the cursor's order and turned into text with aTexto, so a
            // column absent from the file still takes a place, as the empty second field above
            // does.
            for (int i = 0; i < c.NumColumnas(); ++i)
                f << c.CursorDAO()->Valor(i).aTexto();
            r << f.join(QLatin1Char('|'));
            c.MoverSiguiente();
        }
        c.Cerrar();
        r << QStringLiteral("--");
    }
    return r;
}

// Each test gets the shell set up with an open database connection, plus a private temporary
// folder for the call files it writes.
class InstConv : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        // The connection is opened only after Shell::SetUp, so the tests run against the shell's
        // prepared environment.
        AbreConexion();
    }

    // A call file with these tables (each "NOM|<FIL>...</FIL>...").
    QString Fichero(const QString& nombre, const QString& cuerpo, const QString& oper = QStringLiteral("CONV"))
    {
        // The file goes into the fixture's temporary folder. A failed open is reported with
        // EXPECT, so the test goes on and the path is still returned.
        const QString ruta = dir.filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The text is encoded as Latin-1 to match the iso-8859-1 declaration. The operation code
        // defaults to CONV; passing another one, such as ES2EE, makes a file from some other
        // operation, which the installer must refuse.
        f.write((QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<DATA VERSION=\"2.0.39\" CODCOMPROB=\"\">"
                                "<CODOPER>")
                 + oper + QStringLiteral("</CODOPER>") + cuerpo + QStringLiteral("</DATA>"))
                    .toLatin1());
        return ruta;
    }
    // One CONV row with a fixed publication date and description. The years are inserted verbatim,
    // so passing "Null" writes a row with no years of execution.
    static QString FilaConv(const QString& cod, const QString& anios = QStringLiteral("2"))
    {
        return QStringLiteral("<FIL><CODCONV>") + cod + QStringLiteral("</CODCONV><FECBOE>20260601</FECBOE><DESCCONV>Prueba</DESCCONV>"
                                                                         "<NUMANIOSEJEC>")
               + anios + QStringLiteral("</NUMANIOSEJEC></FIL>");
    }

    // Looks the window up by object name. It returns null once the window has closed, which is how
    // the tests check that a successful install closed it.
    frmInstConv* Ventana() { return qobject_cast<frmInstConv*>(IU::VentanaPorNombre(QStringLiteral("frmInstConv"))); }

    // The main window is shown, made active and confirmed exposed before the menu is pressed. A
    // failed ASSERT here returns only from this helper, not from the test.
    void AbreDesdeMenu()
    {
        Principal()->show();
        QApplication::setActiveWindow(principal);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(principal));
        PulsaMenu(principal, {QStringLiteral("mnuHerramientas"), QStringLiteral("mnuInstalConv")});
    }

    // Removed together with its files when the fixture is destroyed.
    QTemporaryDir dir;
};

} // namespace

// Each malformed file must give a result of 1 and exactly one message containing the expected
// text, and it must leave the three call tables exactly as they were.
TEST_F(InstConv, LosFicherosQueNoSonUnaConvocatoriaSeNieganSinTocarNada)
{
    // Snapshot taken once; every case is compared against it.
    const QStringList antes = Instalada();
    // A COLECT table with no CONV table: the row count check reports 0 rows.
    const QString colect = QStringLiteral("<TBL NOM=\"COLECT\"><FIL><CODCONV>555</CODCONV><CODCOLECT>01</CODCOLECT>"
                                          "<DESCCOLECT>Uno</DESCCOLECT></FIL></TBL>");
    struct Caso {
        const char* nombre;
        QString fichero;
        const char* mensaje;
    };
    // A file whose bytes are not XML at all, to exercise the parser's refusal rather than the
    // content checks.
    QString noXml = dir.filePath(QStringLiteral("no.xml"));
    {
        QFile f(noXml);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK\x03\x04 esto es un zip");
    }
    const QList<Caso> casos = {
        {"no es XML", noXml, "no es XML o es XML no válido"},
        {"no existe", dir.filePath(QStringLiteral("nada.xml")), "No se encuentra el fichero "},
        {"otra operación", Fichero("ee.xml", QStringLiteral("<TBL NOM=\"CONV\">") + FilaConv("555") + "</TBL>", "ES2EE"),
         "El fichero no contiene datos procedentes de una convocatoria"},
        {"otra tabla", Fichero("ent.xml", QStringLiteral("<TBL NOM=\"CONV\">") + FilaConv("555") + "</TBL><TBL NOM=\"ENT\"><FIL>"
                                          "<NIF>G1</NIF></FIL></TBL>"),
         "contiene la tabla ENT"},
        {"sin CONV", Fichero("sin.xml", colect), "exactamente una fila en la tabla CONV y tiene 0"},
        {"dos CONV", Fichero("dos.xml", QStringLiteral("<TBL NOM=\"CONV\">") + FilaConv("555") + FilaConv("556") + "</TBL>"),
         "exactamente una fila en la tabla CONV y tiene 2"},
        {"sin años", Fichero("anios.xml", QStringLiteral("<TBL NOM=\"CONV\">") + FilaConv("555", "Null") + "</TBL>"),
         "años de ejecución"},
        // Checked as a whole, then refused by the database's own rules: the deletions made in
        // the transaction are undone.
        {"columna desconocida", Fichero("col.xml", QStringLiteral("<TBL NOM=\"CONV\">") + FilaConv("555") + "</TBL>"
                                                   "<TBL NOM=\"COLECT\"><FIL><CODCONV>555</CODCONV><NOEXISTE>1</NOEXISTE></FIL></TBL>"),
         "NOEXISTE"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Clearing the shown messages makes textos() hold only this case's messages.
        guion->mostrados.clear();
        // 1 is the refusal result; the next test shows that 0 means installed.
        EXPECT_EQ(Herram::InstalarConv(c.fichero), 1);
        ASSERT_EQ(guion->textos().size(), 1) << guion->textos().join(QStringLiteral(" // ")).toStdString();
        // The expected text is read as UTF-8 because several messages carry accented letters.
        EXPECT_TRUE(guion->textos()[0].contains(QString::fromUtf8(c.mensaje))) << guion->textos()[0].toStdString();
        EXPECT_EQ(Instalada(), antes);
    }
    // After every refusal, including the one rejected by the database after the deletions, no
    // transaction may be left open.
    EXPECT_EQ(gConexion->NivelTrans(), 0);
}

TEST_F(InstConv, UnaConvocatoriaConUnaFilaSeInstalaEnteraYNoConBloqueos)
{
    const QStringList antes = Instalada();
    const QString f = Fichero("ok.xml", QStringLiteral("<TBL NOM=\"CONV\">") + FilaConv("555")
                                            + QStringLiteral("</TBL><TBL NOM=\"COLECT\"><FIL><CODCONV>555</CODCONV><CODCOLECT>01</CODCOLECT>"
                                                             "<DESCCOLECT>Uno</DESCCOLECT></FIL></TBL>"));
    // Locks held by two other machines. Either one on its own must block the install.
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS (CODEXP, CODPROGR, CODPROY, NOMMAQUINA) VALUES ('X', '', '', 'PC2')"));
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS (CODEXP, CODPROGR, CODPROY, NOMMAQUINA) VALUES ('Y', '', '', 'PC3')"));
    EXPECT_EQ(Herram::InstalarConv(f), 1);
    // The message is built by the same function the installer uses. The next line shows that the
    // machine names are listed, separated by ", ".
    EXPECT_EQ(guion->textos(), QStringList{Herram::MsjInstalConvConBloqueos({QStringLiteral("PC2"), QStringLiteral("PC3")})});
    EXPECT_TRUE(guion->textos()[0].contains(QStringLiteral("PC2, PC3")));
    // A refusal because of locks must leave the tables untouched.
    EXPECT_EQ(Instalada(), antes);

    // With the locks gone, the same file installs.
    Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS"));
    guion->mostrados.clear();
    EXPECT_EQ(Herram::InstalarConv(f), 0);
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se ha instalado la convocatoria satisfactoriamente")});
    // The file has no TIPPROGR table, so that table comes back empty and contributes only its
    // "--".
    EXPECT_EQ(Instalada(), QStringList({"555||20260601|Prueba|2", "--", "555|01|Uno", "--", "--"}));
    // The solicitation data picks up the installed call's 2 years of execution.
    EXPECT_EQ(DatSolic().NumAniosEjec(), 2);
}

TEST_F(InstConv, DesdeLaVentanaLaConvocatoriaEspecialCambiaElVocabularioYVuelve)
{
    AbreDesdeMenu();
    frmInstConv* v = Ventana();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->isVisible());
    // The window opens showing the call currently installed, 101.
    EXPECT_EQ(Hijo<QLineEdit>(v, QStringLiteral("tbbCodConvAct"))->text(), QStringLiteral("101"));
    EXPECT_FALSE(AmbConv::EsConvEsp());

    // Aceptar without a file; then a file of the wrong kind leaves the right-hand side empty.
    Clic(Hijo<QPushButton>(v, QStringLiteral("cmdAceptar")));
    // value(0) yields an empty string if no message was shown, so a missing message fails here
    // instead of crashing.
    EXPECT_EQ(guion->textos().value(0), QStringLiteral("Debe seleccionar un fichero"));
    // ficherosAbrir holds the scripted answers to the open-file dialog, consumed in order.
    guion->ficherosAbrir << Fichero("ee.xml", QStringLiteral("<TBL NOM=\"CONV\">") + FilaConv("555") + "</TBL>", "ES2EE");
    Clic(Hijo<QPushButton>(v, QStringLiteral("cmdSelFicXML")));
    // The index is 1 because the earlier message was not cleared.
    EXPECT_EQ(guion->textos().value(1), QStringLiteral("El fichero no contiene datos procedentes de una convocatoria"));
    EXPECT_TRUE(Hijo<QLineEdit>(v, QStringLiteral("tbbFicXML"))->text().isEmpty());
    EXPECT_TRUE(Hijo<QLineEdit>(v, QStringLiteral("tbbCodConv"))->text().isEmpty());

    // The dialog opens in the folder of the calls delivered with the program.
    ASSERT_TRUE(QDir(carpeta.Dir()).mkpath(QStringLiteral("convocatorias")));
    guion->ficherosAbrir << CONVOCATORIAS + QStringLiteral("conv241.xml");
    Clic(Hijo<QPushButton>(v, QStringLiteral("cmdSelFicXML")));
    EXPECT_EQ(guion->peticiones.last().carpetaInicial, carpeta.Dir() + QStringLiteral("/convocatorias"));
    // The fields are filled from the chosen file: the code, the publication date shown as
    // dd/mm/yyyy, and the years of execution.
    EXPECT_EQ(Hijo<QLineEdit>(v, QStringLiteral("tbbCodConv"))->text(), QStringLiteral("241"));
    EXPECT_EQ(Hijo<QLineEdit>(v, QStringLiteral("tbbFecBOE"))->text(), QStringLiteral("20/05/2026"));
    EXPECT_EQ(Hijo<QLineEdit>(v, QStringLiteral("tbbAniosEjec"))->text(), QStringLiteral("1"));

    guion->mostrados.clear();
    Clic(Hijo<QPushButton>(v, QStringLiteral("cmdAceptar")));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se ha instalado la convocatoria satisfactoriamente")});
    // Pending events are processed so the window's closing completes before it is looked up again.
    Procesa();
    EXPECT_EQ(Ventana(), nullptr);
    EXPECT_TRUE(AmbConv::EsConvEsp());
    EXPECT_TRUE(principal->windowTitle().contains(QStringLiteral("Actuaciones de atención a emergencias sociales (BOE 20/05/2026)")))
        << principal->windowTitle().toStdString();
    // Under the special call, the vocabulary maps "programa" to "actuación".
    EXPECT_EQ(AmbConv::TxtAmb(QStringLiteral("programa")).TxtSalida(), QStringLiteral("actuación"));
    // A dossier created now belongs to the installed call.
    DatSolic().NIFEnt(QStringLiteral("G12345678"));
    // A new dossier code begins with the installed call's code followed by the entity's NIF, here
    // "241" + "G12345678".
    EXPECT_TRUE(DatSolic().NuevoCodExp().startsWith(QStringLiteral("241G12345678")));

    AbreDesdeMenu();
    v = Ventana();
    ASSERT_NE(v, nullptr);
    // The reopened window shows 241 as the current call, confirming the install was persisted.
    EXPECT_EQ(Hijo<QLineEdit>(v, QStringLiteral("tbbCodConvAct"))->text(), QStringLiteral("241"));
    guion->ficherosAbrir << CONVOCATORIAS + QStringLiteral("conv101.xml");
    Clic(Hijo<QPushButton>(v, QStringLiteral("cmdSelFicXML")));
    guion->mostrados.clear();
    Clic(Hijo<QPushButton>(v, QStringLiteral("cmdAceptar")));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se ha instalado la convocatoria satisfactoriamente")});
    EXPECT_FALSE(AmbConv::EsConvEsp());
    // Installing call 101 brings back the normal vocabulary and caption.
    EXPECT_EQ(AmbConv::TxtAmb(QStringLiteral("programa")).TxtSalida(), QStringLiteral("programa"));
    EXPECT_FALSE(principal->windowTitle().contains(QStringLiteral("emergencias")));
}

TEST_F(InstConv, ConAlgoAbiertoSeOfreceGuardarSeCierraTodoYOtrasMaquinasLoImpiden)
{
    // The dossier code is the call, then the NIF, then the publication date, so this dossier
    // belongs to call 101.
    const QString exp = QStringLiteral("101G1234567820260217");
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES ('G12345678', 'Entidad')"));
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) VALUES (?, 'G12345678', '101', '20260217', 1)"),
            {exp});
    // This machine has the dossier open with unsaved changes.
    Principal();
    DatSolic().NIFEnt(QStringLiteral("G12345678"));
    // Editing with OPER_MODIF takes this machine's lock, which the check below confirms is held by
    // PC1.
    ASSERT_TRUE(DatSolic().EditExp(exp, OPER_MODIF));
    Procesa();
    // Marks unsaved changes, which is what triggers the save question later.
    DatSolic().HayCambiosNoCED(true);
    ASSERT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT NOMMAQUINA FROM BLOQUEOS WHERE CODEXP=?"), {exp}).aTexto(), QStringLiteral("PC1"));

    AbreDesdeMenu();
    frmInstConv* v = Ventana();
    ASSERT_NE(v, nullptr);
    auto* cmdAceptar = Hijo<QPushButton>(v, QStringLiteral("cmdAceptar"));
    guion->ficherosAbrir << CONVOCATORIAS + QStringLiteral("conv241.xml");
    Clic(Hijo<QPushButton>(v, QStringLiteral("cmdSelFicXML")));

    // Another machine has something open: refused before anything here is touched.
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS (CODEXP, CODPROGR, CODPROY, NOMMAQUINA) VALUES ('Z', '', '', 'PC2')"));
    guion->mostrados.clear();
    Clic(cmdAceptar);
    // Only PC2 is listed. This machine's own lock on the open dossier does not block the install.
    EXPECT_EQ(guion->textos(), QStringList{Herram::MsjInstalConvConBloqueos({QStringLiteral("PC2")})});
    // The refusal leaves the dossier open and the window in place.
    EXPECT_EQ(DatSolic().EstApp(), EST_EXP);
    EXPECT_EQ(Ventana(), v);
    Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS WHERE NOMMAQUINA='PC2'"));

    // The save question: Cancel stops everything.
    guion->mostrados.clear();
    // respuestas holds the scripted answer to the next question box.
    guion->respuestas << Mensajes::Cancel;
    Clic(cmdAceptar);
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("¿Desea guardar los cambios?")});
    EXPECT_EQ(DatSolic().EstApp(), EST_EXP);
    // After Cancel, the call in CONV is still 101.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT CODCONV FROM CONV")).aTexto(), QStringLiteral("101"));

    // No: everything is closed, this machine's lock released, and the call installed.
    guion->mostrados.clear();
    // Answering No discards the changes and lets the install go on.
    guion->respuestas << Mensajes::No;
    Clic(cmdAceptar);
    EXPECT_EQ(guion->textos(), QStringList({QStringLiteral("¿Desea guardar los cambios?"),
                                             QStringLiteral("Se ha instalado la convocatoria satisfactoriamente")}));
    Procesa();
    // The application returns to its initial state, with at most the main window left.
    EXPECT_EQ(DatSolic().EstApp(), EST_INI);
    EXPECT_TRUE(IU::Ventanas().isEmpty() || (IU::Ventanas().size() == 1 && IU::Ventanas()[0] == principal));
    // Closing the dossier released PC1's lock, so no lock rows remain.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM BLOQUEOS")).aLargo(), 0);
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT CODCONV FROM CONV")).aTexto(), QStringLiteral("241"));
}
