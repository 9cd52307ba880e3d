// The command line of the program, run as an office's script runs it: the real executable in a
// program folder of its own, no display, Spanish messages and exit statuses; each sub-command
// on a real database, with its refusals (a dossier another machine holds, mismatches, a bad
// file, the program's own files) and a backup taken while another process saves.
#include "data/AccesoBD.h"
#include "data/FichIni.h"
#include "data/Registry.h"
#include "data/clsConexion.h"
#include "data/esquema/CarpetaPrograma.h"
#include "data/esquema/ComprobacionExterna.h"
#include "data/motor/Motor.h"
#include "interchange/CRC.h"
#include "interchange/XML.h"
#include "interchange/clsCodComprobSolic.h"
#include "util/Rutas.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>

namespace {

// Tax code of the single seeded entity; every seeded row and the dossier code below are built from
// it.
const QString NIF = QStringLiteral("G12345678");

QString Anio() { return QString::number(QDate::currentDate().year()); }
// Dossier code joined from four pieces: "101", NIF, the current year and "0217", e.g. in 2025
// "101G1234567820250217", 20 characters; the current year is also used for FECBOECONV and
// ANIOEJEC, so the seeded rows agree with each other whenever the tests run.
QString Exp() { return QStringLiteral("101") + NIF + Anio() + QStringLiteral("0217"); }

// What one run of the program left: its exit status and both streams as UTF-8 text.
struct Salida {
    // Stays -1 when the program timed out or did not exit normally, so a crash is never read as
    // status 0, 1 or 2.
    int codigo = -1;
    QString out, err;
};

// Each test gets its own program folder (carpeta) and a temporary output folder (salida); SetUp
// puts the executable and the call files into the first and seeds the database with one dossier.
class LineaOrdenes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp stops the test before its body runs, so no test works on a
        // folder that failed to build.
        ASSERT_TRUE(carpeta.Valida()) << qPrintable(carpeta.Error());
        const QDir programa(QStringLiteral(QUELMIRA_PROGRAM_DIR));
        // The executable built at QUELMIRA_PROGRAM_DIR is copied into the test's folder, so it
        // runs beside this test's own settings and database.
        ASSERT_TRUE(QFile::copy(programa.filePath(QStringLiteral("quelmira")), carpeta.Dir() + QStringLiteral("/quelmira")));
        // The call files are copied as well; InstalarConvocatoria installs conv241.xml from this
        // copy.
        QDir(carpeta.Dir()).mkpath(QStringLiteral("convocatorias"));
        for (const QString& f : QDir(programa.filePath(QStringLiteral("convocatorias"))).entryList(QDir::Files))
            QFile::copy(programa.filePath(QStringLiteral("convocatorias/") + f), carpeta.Dir() + QStringLiteral("/convocatorias/") + f);
        // This machine is PC1 for the program too (the settings file stands in for the registry).
        Registry::EscribeValorReg(Registry::HKEY_LOCAL_MACHINE,
                                  QStringLiteral("System\\CurrentControlSet\\Control\\ComputerName\\ComputerName"),
                                  QStringLiteral("ComputerName"), QStringLiteral("PC1"), Registry::REG_SZ);
        // The test keeps its own connection open in shared mode while the child program opens the
        // same database, which the lock tests and the concurrent backup depend on.
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
        ASSERT_TRUE(gConexion->Abierta());
        // Seeds one entity, one dossier with one programme, a distribution with BENEF 10 and the
        // programme's year with NUMBENEF 12; the 12 against 10 is the beneficiary mismatch that
        // comprobar and anexos-pdf report until a test sets NUMBENEF to 10.
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Asociación Peñalara')"), {NIF});
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, NUMANIOSEJEC) "
                               "VALUES (?, ?, '101', ?, 'IRPF', 1)"),
                {Exp(), NIF, Anio() + QStringLiteral("0217")});
        Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODCOLECT, CODTIPPROGR, CODESTPA) "
                               "VALUES (?, '001', 'Programa', '01', '01', 0)"),
                {Exp()});
        Ejecuta(QStringLiteral("INSERT INTO DISTRIB (CODEXP, CODPROGR, CODCCAA, CODPROV, CODLOC, NIFENT, DESCENT, BENEF, "
                               "CODDISTRIB) VALUES (?, '001', '01', '04', '001', ?, 'Sede', 10, '0001')"),
                {Exp(), NIF});
        Ejecuta(QStringLiteral("INSERT INTO BENEFPROGR_PA (CODEXP, CODPROGR, ANIOEJEC, NUMBENEF) VALUES (?, '001', ?, 12)"),
                {Exp(), Anio()});
    }
    void TearDown() override
    {
        // Null-checked because a failed SetUp can stop before the connection is created.
        if (gConexion)
            gConexion->Cerrar();
        gConexion.reset();
    }

    static void Ejecuta(const QString& sql, const ListaVariantes& p = {})
    {
        // Any non-zero result from EjecutaSQL fails the test, and the SQL text is printed with the
        // failure.
        ASSERT_EQ(AccesoBD::EjecutaSQL(sql, p), 0) << qPrintable(sql);
    }

    // The program with those arguments: no display and no platform named, a Spanish locale.
    QProcessEnvironment Entorno() const
    {
        // Starts from this process's environment and drops every display variable, so the program
        // has to do its work with no window system; the Spanish locale makes the messages match
        // the Spanish text the tests compare.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("es_ES.UTF-8"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("es_ES.UTF-8"));
        return env;
    }
    Salida Corre(const QStringList& args)
    {
        QProcess p;
        p.setProcessEnvironment(Entorno());
        // Always the copy in the test's folder, never the built executable.
        p.start(carpeta.Dir() + QStringLiteral("/quelmira"), args);
        Salida s;
        // Waits at most 120000 ms; on a timeout the process is killed and reaped, the test is
        // marked failed and the empty Salida with status -1 is returned.
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the program did not end";
            return s;
        }
        s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        // Read only after the process has ended, so each stream comes back whole from QProcess's
        // buffer.
        s.out = QString::fromUtf8(p.readAllStandardOutput());
        s.err = QString::fromUtf8(p.readAllStandardError());
        return s;
    }

    // Paths under the temporary output folder, outside the program folder.
    QString Ruta(const QString& nombre) const { return salida.filePath(nombre); }

    Pruebas::CarpetaPrograma carpeta;
    QTemporaryDir salida;
};

// Puts the status and both streams into a failure message, so a failed check shows what the
// program said.
#define MUESTRA(s) "status " << (s).codigo << "\nstdout: " << (s).out.toStdString() << "\nstderr: " << (s).err.toStdString()

} // namespace

TEST_F(LineaOrdenes, AyudaUsoYOrdenesDesconocidas)
{
    // The help exits 0 and lists each sub-command with its arguments, plus a section on exit
    // statuses.
    const Salida ayuda = Corre({QStringLiteral("--help")});
    EXPECT_EQ(ayuda.codigo, 0) << MUESTRA(ayuda);
    for (const char* orden : {"instalar-convocatoria FICHERO", "fichero-ministerio CODEXP FICHERO", "anexos-pdf CODEXP CARPETA",
                              "comprobar CODEXP", "copia-seguridad DESTINO", "Estado de salida"})
        EXPECT_TRUE(ayuda.out.contains(QString::fromUtf8(orden))) << orden;

    // One refusal: the arguments, the expected exit status and a text that standard error must
    // contain.
    struct Caso {
        QStringList args;
        int codigo;
        const char* error;
    };
    // Status 2 for wrong usage (unknown sub-command, missing argument) and 1 for refusals at run
    // time: a missing folder, an unknown dossier, or a code with quotes that must be refused as
    // not valid.
    const QList<Caso> casos = {
        {{"exportar-todo"}, 2, "Orden desconocida: exportar-todo"},
        {{"comprobar"}, 2, "Uso: quelmira comprobar CODEXP"},
        {{"fichero-ministerio", Exp()}, 2, "Uso: quelmira fichero-ministerio CODEXP FICHERO"},
        {{"anexos-pdf", Exp(), salida.filePath("no-existe")}, 1, "no existe o no se puede escribir en ella"},
        {{"anexos-pdf", "101B0000000020260101", salida.path()}, 1, "No existe el expediente 101B0000000020260101."},
        {{"comprobar", "101' OR 'a'='a"}, 1, "no es válido"},
        {{"comprobar", "101B0000000020260101"}, 1, "No existe el expediente 101B0000000020260101."},
    };
    for (const Caso& c : casos) {
        const Salida s = Corre(c.args);
        EXPECT_EQ(s.codigo, c.codigo) << MUESTRA(s);
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.error))) << MUESTRA(s);
        // No refusal writes anything to standard output.
        EXPECT_TRUE(s.out.isEmpty()) << MUESTRA(s);
    }
}

TEST_F(LineaOrdenes, ComprobarYFicheroMinisterioConDescuadresYBloqueos)
{
    // Mismatches: one line each on standard output, status 1; the file is refused with them.
    const Salida c1 = Corre({QStringLiteral("comprobar"), Exp()});
    EXPECT_EQ(c1.codigo, 1) << MUESTRA(c1);
    // Empty pieces are skipped; with NUMBENEF 12 against BENEF 10 at least one mismatch line is
    // expected.
    const QStringList lineas = c1.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lineas.size(), 1) << MUESTRA(c1);
    EXPECT_TRUE(c1.out.contains(QStringLiteral("beneficiarios"))) << MUESTRA(c1);
    const QString fichero = Ruta(QStringLiteral("ministerio.xml"));
    const Salida f1 = Corre({QStringLiteral("fichero-ministerio"), Exp(), fichero});
    EXPECT_EQ(f1.codigo, 1) << MUESTRA(f1);
    // The refusal has to carry exactly the lines comprobar printed, joined by newlines, so both
    // sub-commands report the same mismatches.
    EXPECT_TRUE(f1.err.contains(QStringLiteral("No se puede generar el disco para el Ministerio porque existen los siguientes "
                                                 "descuadres:\n")
                                  + lineas.join(QLatin1Char('\n'))))
        << MUESTRA(f1);
    EXPECT_FALSE(QFile::exists(fichero));

    // Mended: no output and status 0; the file is written with the dossier's own code.
    Ejecuta(QStringLiteral("UPDATE BENEFPROGR_PA SET NUMBENEF=10"));
    const Salida c2 = Corre({QStringLiteral("comprobar"), Exp()});
    EXPECT_EQ(c2.codigo, 0) << MUESTRA(c2);
    EXPECT_TRUE(c2.out.isEmpty()) << MUESTRA(c2);
    const Salida f2 = Corre({QStringLiteral("fichero-ministerio"), Exp(), fichero});
    EXPECT_EQ(f2.codigo, 0) << MUESTRA(f2);
    EXPECT_EQ(f2.out.trimmed(), QStringLiteral("Se ha generado el fichero ") + fichero) << MUESTRA(f2);
    // The file's CODCOMPROB attribute has to equal the hexadecimal CRC32 of the dossier code.
    EXPECT_EQ(XML::LeerNodoXML(fichero, QStringLiteral("/DATA/@CODCOMPROB")), CRC::CRC32Hex(Exp()));
    // Reading the accented name back checks that text reaches the file unaltered.
    EXPECT_EQ(XML::LeerNodoXML(fichero, QStringLiteral("/DATA/TBL[@NOM='ENT']/FIL/NOM")), QStringLiteral("Asociación Peñalara"));

    // The database itself is no destination; the file stays as the last good run left it.
    const QString bd = FichIni::LeeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB"));
    const Salida f3 = Corre({QStringLiteral("fichero-ministerio"), Exp(), bd});
    EXPECT_EQ(f3.codigo, 1) << MUESTRA(f3);
    // Naming the database as the output file is refused; the file written by the run before is
    // left as it was.
    EXPECT_TRUE(f3.err.contains(QStringLiteral(" no es un nombre de fichero válido"))) << MUESTRA(f3);

    // Another machine has a programme of the dossier open: both refused, naming it; a stale
    // lock row of this machine (no program open here) does not count.
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS (CODEXP, CODPROGR, CODPROY, NOMMAQUINA) VALUES (?, '001', '', 'PC2')"), {Exp()});
    // A lock of PC1, the name SetUp gave this machine, with no programme; the expectations after
    // the loop require that it neither blocks the runs nor survives them.
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS (CODEXP, CODPROGR, CODPROY, NOMMAQUINA) VALUES (?, '', '', 'PC1')"), {Exp()});
    for (const QStringList& args : {QStringList{QStringLiteral("comprobar"), Exp()},
                                    QStringList{QStringLiteral("fichero-ministerio"), Exp(), Ruta(QStringLiteral("otro.xml"))}}) {
        const Salida s = Corre(args);
        EXPECT_EQ(s.codigo, 1) << MUESTRA(s);
        EXPECT_TRUE(s.err.contains(QStringLiteral("porque el expediente ") + Exp() + QStringLiteral(" está abierto en el equipo PC2.")))
            << MUESTRA(s);
    }
    EXPECT_FALSE(QFile::exists(Ruta(QStringLiteral("otro.xml"))));
    // After the runs no lock row of PC1 is left.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM BLOQUEOS WHERE NOMMAQUINA='PC1'")).aLargo(), 0);
}

// The whole dossier into one PDF without windows: Annexes I, II and III in order, every page
// with the verification code; drafts, with the mismatches on standard error, until they are
// mended; refused while another machine has the dossier open.
TEST_F(LineaOrdenes, AnexosPdfDelExpedienteEntero)
{
    // The file name the program is expected to write: "Anexos ", the dossier code and ".pdf",
    // inside the given folder.
    const QString pdf = salida.filePath(QStringLiteral("Anexos ") + Exp() + QStringLiteral(".pdf"));
    // Extracts the PDF's text with pdftotext and splits it at the form feeds that tool puts
    // between pages, so each element holds one page; if the tool fails the list is empty and the
    // size checks fail.
    auto texto = [&] {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                              QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    };
    const Salida b = Corre({QStringLiteral("anexos-pdf"), Exp(), salida.path()});
    ASSERT_EQ(b.codigo, 0) << MUESTRA(b);
    // Computed in this process from the same dossier code, so every page's printed code can be
    // compared with it.
    const QString codigo = clsCodComprobSolic::ValorDe(Exp());
    EXPECT_TRUE(b.err.contains(QStringLiteral("modo borrador"))) << MUESTRA(b);
    EXPECT_TRUE(b.err.contains(QStringLiteral("beneficiarios"))) << MUESTRA(b);
    EXPECT_TRUE(b.out.startsWith(QStringLiteral("Se han guardado los anexos del expediente ") + Exp() + QStringLiteral(" en ") + pdf))
        << MUESTRA(b);
    QStringList paginas = texto();
    ASSERT_GE(paginas.size(), 3);
    // Pages are joined and whitespace collapsed, so titles laid out over several spaces or lines
    // still match.
    const QString todo = paginas.join(QLatin1Char(' ')).simplified();
    const qsizetype i1 = todo.indexOf(QStringLiteral("Anexo I - Solicitud de Subvenciones (Borrador)"));
    const qsizetype i2 = todo.indexOf(QStringLiteral("Anexo II (Borrador)"));
    const qsizetype i3 = todo.indexOf(QStringLiteral("Anexo III (Borrador)"));
    // i1 >= 0 together with i1 < i2 < i3 proves that all three titles are present and in that
    // order.
    EXPECT_TRUE(i1 >= 0 && i1 < i2 && i2 < i3) << i1 << " " << i2 << " " << i3;
    EXPECT_TRUE(todo.contains(QStringLiteral("Asociación Peñalara")));
    // Each page on its own has to carry the verification code; the match ignores case.
    for (const QString& p : paginas)
        EXPECT_TRUE(p.simplified().contains(QStringLiteral("Código de comprobación: ") + codigo, Qt::CaseInsensitive))
            << qPrintable(p.simplified().right(200));

    Ejecuta(QStringLiteral("UPDATE BENEFPROGR_PA SET NUMBENEF=10"));
    const Salida d = Corre({QStringLiteral("anexos-pdf"), Exp(), salida.path()});
    ASSERT_EQ(d.codigo, 0) << MUESTRA(d);
    // With no mismatch left, nothing on standard error may mention a draft.
    EXPECT_FALSE(d.err.contains(QStringLiteral("borrador"))) << MUESTRA(d);
    paginas = texto();
    ASSERT_GE(paginas.size(), 3);
    EXPECT_FALSE(paginas.join(QLatin1Char(' ')).contains(QStringLiteral("Borrador")));
    // No lock row is left behind.
    EXPECT_FALSE(AccesoBD::HayFilas(QStringLiteral("SELECT * FROM BLOQUEOS")));

    // PC2 holds the whole dossier (empty programme and project), which has to block anexos-pdf.
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS (NOMMAQUINA, CODEXP, CODPROGR, CODPROY) VALUES ('PC2', ?, '', '')"), {Exp()});
    const Salida r = Corre({QStringLiteral("anexos-pdf"), Exp(), salida.path()});
    EXPECT_EQ(r.codigo, 1) << MUESTRA(r);
    EXPECT_TRUE(r.err.contains(QStringLiteral("está abierto en el equipo PC2"))) << MUESTRA(r);
}

TEST_F(LineaOrdenes, InstalarConvocatoria)
{
    // The call file from the copy made in SetUp.
    const QString conv241 = carpeta.Dir() + QStringLiteral("/convocatorias/conv241.xml");
    // A file that is not XML, and one that is not a call: told, nothing changed.
    const QString basura = Ruta(QStringLiteral("basura.xml"));
    {
        QFile f(basura);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Unclosed markup that cannot be read as XML.
        f.write("esto no es <XML");
    }
    const Salida s1 = Corre({QStringLiteral("instalar-convocatoria"), basura});
    EXPECT_EQ(s1.codigo, 1) << MUESTRA(s1);
    EXPECT_TRUE(s1.err.contains(QStringLiteral("no es XML o es XML no válido"))) << MUESTRA(s1);

    // Another machine holds a lock: refused, naming it.
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS (CODEXP, CODPROGR, CODPROY, NOMMAQUINA) VALUES (?, '', '', 'PC2')"), {Exp()});
    const Salida s2 = Corre({QStringLiteral("instalar-convocatoria"), conv241});
    EXPECT_EQ(s2.codigo, 1) << MUESTRA(s2);
    EXPECT_TRUE(s2.err.contains(QStringLiteral("hay elementos abiertos en estos equipos: PC2"))) << MUESTRA(s2);
    EXPECT_TRUE(s2.out.isEmpty()) << MUESTRA(s2);
    // The refused install leaves the installed call at "101".
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT CODCONV FROM CONV")).aTexto(), QStringLiteral("101"));

    // With the locks gone, the same install has to succeed.
    Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS"));
    const Salida s3 = Corre({QStringLiteral("instalar-convocatoria"), conv241});
    EXPECT_EQ(s3.codigo, 0) << MUESTRA(s3);
    EXPECT_EQ(s3.out.trimmed(), QStringLiteral("Se ha instalado la convocatoria satisfactoriamente")) << MUESTRA(s3);
    // After the install, 241 is the only call.
    EXPECT_EQ(AccesoBD::ListaSQL(QStringLiteral("SELECT CODCONV FROM CONV")), ListaVariantes{Variante(QStringLiteral("241"))});
    // The install leaves no COLECT row of any other call, and TIPPROGR has rows for 241.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM COLECT WHERE CODCONV<>'241'")).aLargo(), 0);
    EXPECT_GT(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM TIPPROGR WHERE CODCONV='241'")).aLargo(), 0);
}

TEST_F(LineaOrdenes, CopiaDeSeguridadMientrasOtroProcesoGuarda)
{
    const QString copia = Ruta(QStringLiteral("copia.db"));
    // The program's own files are no destination.
    const QString bd = FichIni::LeeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB"));
    // A backup over the database itself is refused with status 1.
    const Salida s0 = Corre({QStringLiteral("copia-seguridad"), bd});
    EXPECT_EQ(s0.codigo, 1) << MUESTRA(s0);
    EXPECT_TRUE(s0.err.contains(QStringLiteral("no es un nombre de fichero válido"))) << MUESTRA(s0);

    // This process saves two board members per transaction, again and again, while the
    // program copies the database: the copy holds whole saves only.
    QProcess p;
    p.setProcessEnvironment(Entorno());
    // Started without waiting, unlike Corre, so this process can keep writing while the copy is
    // made.
    p.start(carpeta.Dir() + QStringLiteral("/quelmira"), {QStringLiteral("copia-seguridad"), copia});
    ASSERT_TRUE(p.waitForStarted());
    int guardados = 0;
    // Each pass commits two rows in one transaction, so every committed state has an even JUNTA
    // count; waitForFinished(5) waits at most 5 ms and updates the state the loop checks.
    while (p.state() != QProcess::NotRunning) {
        gConexion->BeginTrans();
        Ejecuta(QStringLiteral("INSERT INTO JUNTA (NIFENT, CARGO, NOM) VALUES (?, 'Vocal', 'a')"), {NIF});
        Ejecuta(QStringLiteral("INSERT INTO JUNTA (NIFENT, CARGO, NOM) VALUES (?, 'Vocal', 'b')"), {NIF});
        gConexion->CommitTrans();
        ++guardados;
        p.waitForFinished(5);
    }
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // At least one save has to be committed while the backup runs.
    EXPECT_GT(guardados, 0);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("Se ha guardado la copia de seguridad en ") + copia));

    // Nothing but the copy is left beside it. It opens with the database's password, is
    // whole, and holds pairs only.
    EXPECT_EQ(QDir(salida.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("copia.db")});
    {
        // The copy is opened directly, with the same password as the program's database.
        auto db = Motor::BaseDatos::Abrir(copia, false, Pruebas::CarpetaPrograma::Clave());
        auto rs = db->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM JUNTA"));
        // An odd count would mean the copy caught a save half done.
        EXPECT_EQ(rs->Valor(0).aLargo() % 2, 0);
        auto ent = db->OpenRecordset(QStringLiteral("SELECT NOM FROM ENT"));
        // Rows from before the backup are present in the copy.
        EXPECT_EQ(ent->Valor(0).aTexto(), QStringLiteral("Asociación Peñalara"));
        // The recordsets are closed before the database they came from.
        rs->Close();
        ent->Close();
        db->Close();
    }
    // The external integrity check runs only when the sqlcipher tool is present, and it has to
    // report "ok".
    if (Pruebas::HayHerramientaSqlcipher()) {
        EXPECT_EQ(Pruebas::IntegridadExterna(copia, Pruebas::CarpetaPrograma::Clave()), QStringLiteral("ok"));
    }
}
