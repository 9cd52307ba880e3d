// The submission file for the ministry: the file's bytes, what it holds (every row of the
// dossier, nothing of another dossier, no orphan rows) read back into an emptied database, its
// verification code, the refusals, and the window as a user works it from the menu.
#include "comun/Hijos.h"
#include "interchange/InterPrueba.h"
#include "interchange/MontajePrueba.h"

#include "checks/Descuadres.h"
#include "checks/frmInfoDescuadres.h"
#include "data/clsCursor.h"
#include "data/FichIni.h"
#include "data/TransaccionBD.h"
#include "interchange/HerramIU.h"
#include "interchange/XML.h"
#include "interchange/frmGenDiskKOVA.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <zlib.h>

using namespace PruebasShell;
using namespace PruebasIntercambio;

namespace {

// Two entities: the dossier that gets written, and another whose rows must stay out of the file.
const QString NIF = QStringLiteral("G12345678");
const QString NIF_OTRA = QStringLiteral("B87654321");
// The entity's name exercises the code page and every escape of the format.
const QString NOM_ENT = QStringLiteral("Asociación Peñalara & Cía <Norte> \"Sur\" 5 €\r\nsegunda línea");

// This year's dossier for the first entity. With the current year 2026 it would be
// "101G1234567820260217"; its EXP row carries the same date as FECBOECONV.
QString ExpActual() { return QStringLiteral("101") + NIF + AnioActual() + QStringLiteral("0217"); }
QString ExpOtra() { return QStringLiteral("101") + NIF_OTRA + AnioActual() + QStringLiteral("0217"); }
// A dossier dated 2020, used where a dossier must not count as being of the current year.
QString ExpAnterior() { return QStringLiteral("101") + NIF + QStringLiteral("20200301"); }

// Every table the file is expected to carry, in the order it is expected to carry them. The test
// compares the file's table names against this list, so inserting, removing or reordering a table
// here changes what the file must contain.
const QStringList TABLAS = {
    "ENT", "JUNTA", "PERL", "ACTIVCCAA", "CONFEDFED", "FEDINTEGR", "INM", "INV", "NUMSOC", "NUMVOL", "EVALUA",
    "OTRASFNT", "PERLVOL", "PREVINV", "PROGRCOLECTANT", "SUBVRECIB", "COLECTEXP", "EXP", "PROGR", "ACTIVPROGR",
    "ACTIVPROGR_PA", "BENEFPROGR_PA", "DISTRIB", "DISTRIB_PA", "OBJ", "PROFALPROGR", "PROFALPROGR_PA", "PRESUP",
    "SUBVANTPROGROTRAS", "SUBVANTPROGRKOVA", "VOLPROGR", "VOLPROGR_PA", "PROY", "ACTIVPROY", "ACTIVPROY_PA",
    "BENEFPROY_PA", "LOCALIZ", "PRESUPPROY", "PROFALPROY", "PROFALPROY_PA", "SUBVANTPROY", "VOLPROY", "VOLPROY_PA",
};

// Rows of one entity and one dossier, table by table. ENT is filtered by NIF, JUNTA by NIFENT, and
// every other table by CODEXP. The codes are spliced into the SQL between quotes, which the fixed
// codes used here allow.
QMap<QString, QStringList> VolcadoExp(const QString& nif, const QString& exp)
{
    QMap<QString, QStringList> r;
    for (const QString& t : TABLAS) {
        const QString filtro = t == QLatin1String("ENT")     ? QStringLiteral("NIF='") + nif + QLatin1Char('\'')
                               : t == QLatin1String("JUNTA") ? QStringLiteral("NIFENT='") + nif + QLatin1Char('\'')
                                                             : QStringLiteral("CODEXP='") + exp + QLatin1Char('\'');
        r.insert(t, Volcado(QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" WHERE ") + filtro));
    }
    return r;
}

// Whole tables with no filter, so rows from any other dossier, or orphan rows, would show up in
// the comparison.
QMap<QString, QStringList> VolcadoTodo()
{
    QMap<QString, QStringList> r;
    for (const QString& t : TABLAS)
        r.insert(t, Volcado(QStringLiteral("SELECT * FROM ") + t));
    return r;
}

// Returns an empty array when the file cannot be opened. A missing file and an empty file
// therefore compare equal, which lets the "bytes unchanged" checks also cover paths that did not
// exist.
QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// CRC-32 as zlib computes it, written as the verification code is (lower case, no zeros ahead).
QString CrcZlib(const QString& texto)
{
    const QByteArray b = texto.toLatin1();
    // crc32 starts from 0. QString::number in base 16 writes lower-case digits with no leading
    // zeros.
    return QString::number(quint32(crc32(0L, reinterpret_cast<const Bytef*>(b.constData()), uInt(b.size()))), 16);
}

// Built on the shell variant that collects reports into informes. Each test writes its output
// files into the private salida folder.
class Ministerio : public ShellConInformes {
protected:

    // An entity with its dossier of this year: two programmes with their rows, a project in
    // each, and a board member.
    void Expediente(const QString& nif, const QString& nom, const QString& exp)
    {
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, ?)"), {nif, nom});
        Ejecuta(QStringLiteral("INSERT INTO JUNTA (NIFENT, CARGO, NOM) VALUES (?, 'Presidenta', 'Ana Núñez')"), {nif});
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, NUMANIOSEJEC) "
                               "VALUES (?, ?, '101', ?, 'IRPF', 1)"),
                {exp, nif, AnioActual() + QStringLiteral("0217")});
        Ejecuta(QStringLiteral("INSERT INTO PERL (CODEXP) VALUES (?)"), {exp});
        for (const char* p : {"001", "002"}) {
            const QString progr = QString::fromLatin1(p);
            Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODCOLECT, CODTIPPROGR, CODESTPA) "
                                   "VALUES (?, ?, 'Programa ñ', '01', '01', 0)"),
                    {exp, progr});
            Ejecuta(QStringLiteral("INSERT INTO ACTIVPROGR (CODEXP, CODPROGR, NOMACTIV, CODACTIV) VALUES (?, ?, 'Talleres', '0001')"),
                    {exp, progr});
            Ejecuta(QStringLiteral("INSERT INTO ACTIVPROGR_PA (CODEXP, CODPROGR, CODACTIV, ANIOEJEC, NUMBENEF) "
                                   "VALUES (?, ?, '0001', ?, 10)"),
                    {exp, progr, AnioActual()});
            Ejecuta(QStringLiteral("INSERT INTO DISTRIB (CODEXP, CODPROGR, CODCCAA, CODPROV, CODLOC, NIFENT, DESCENT, BENEF, "
                                   "CODDISTRIB) VALUES (?, ?, '01', '04', '001', ?, 'Sede', 10, '0001')"),
                    {exp, progr, nif});
            Ejecuta(QStringLiteral("INSERT INTO BENEFPROGR_PA (CODEXP, CODPROGR, ANIOEJEC, NUMBENEF) VALUES (?, ?, ?, 10)"),
                    {exp, progr, AnioActual()});
            Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY) VALUES (?, ?, '001', 'Proyecto')"),
                    {exp, progr});
            Ejecuta(QStringLiteral("INSERT INTO PRESUPPROY (CODEXP, CODPROGR, CODPROY, ANIOEJEC, PERLKOVA) VALUES (?, ?, '001', ?, 5.5)"),
                    {exp, progr, AnioActual()});
            Ejecuta(QStringLiteral("INSERT INTO ACTIVPROY (CODEXP, CODPROGR, CODPROY, NOMACTIV, CODACTIV) "
                                   "VALUES (?, ?, '001', 'Charla', '0001')"),
                    {exp, progr});
            Ejecuta(QStringLiteral("INSERT INTO ACTIVPROY_PA (CODEXP, CODPROGR, CODPROY, CODACTIV, ANIOEJEC, NUMBENEF) "
                                   "VALUES (?, ?, '001', '0001', ?, 3)"),
                    {exp, progr, AnioActual()});
            Ejecuta(QStringLiteral("INSERT INTO BENEFPROY_PA (CODEXP, CODPROGR, CODPROY, ANIOEJEC, NUMBENEF) VALUES (?, ?, '001', ?, 3)"),
                    {exp, progr, AnioActual()});
        }
    }

    // Rows of a programme "009" and a project "001/007" that are not in the dossier: a deleted
    // programme's and a deleted project's rows left behind.
    void Huerfanas(const QString& exp)
    {
        Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY) VALUES (?, '009', '001', 'Huérfano')"), {exp});
        Ejecuta(QStringLiteral("INSERT INTO PRESUPPROY (CODEXP, CODPROGR, CODPROY, ANIOEJEC, PERLKOVA) VALUES (?, '009', '001', '2026', 1)"),
                {exp});
        Ejecuta(QStringLiteral("INSERT INTO ACTIVPROGR (CODEXP, CODPROGR, NOMACTIV, CODACTIV) VALUES (?, '009', 'Sin programa', '0001')"),
                {exp});
        Ejecuta(QStringLiteral("INSERT INTO ACTIVPROGR_PA (CODEXP, CODPROGR, CODACTIV, ANIOEJEC, NUMBENEF) VALUES (?, '009', '0001', '2026', 1)"),
                {exp});
        Ejecuta(QStringLiteral("INSERT INTO BENEFPROGR_PA (CODEXP, CODPROGR, ANIOEJEC, NUMBENEF) VALUES (?, '009', '2026', 1)"), {exp});
        // Programme 001 exists but project 007 does not, so these rows are orphans of a project,
        // not of a programme.
        Ejecuta(QStringLiteral("INSERT INTO BENEFPROY_PA (CODEXP, CODPROGR, CODPROY, ANIOEJEC, NUMBENEF) VALUES (?, '001', '007', '2026', 1)"),
                {exp});
        Ejecuta(QStringLiteral("INSERT INTO ACTIVPROY_PA (CODEXP, CODPROGR, CODPROY, CODACTIV, ANIOEJEC, NUMBENEF) "
                               "VALUES (?, '009', '001', '0001', '2026', 1)"),
                {exp});
        Ejecuta(QStringLiteral("INSERT INTO LOCALIZ (CODEXP, CODPROGR, CODPROY, CODCCAA, CODPROV, CODLOC, NUMBENEF) "
                               "VALUES (?, '001', '007', '01', '04', '001', 1)"),
                {exp});
    }

    // Null once the window has closed.
    frmGenDiskKOVA* Ventana() { return qobject_cast<frmGenDiskKOVA*>(IU::VentanaPorNombre(QStringLiteral("frmGenDiskKOVA"))); }

    // The main window is made active and exposed first, so the menu press reaches it.
    void AbreDesdeMenu()
    {
        Principal()->show();
        QApplication::setActiveWindow(principal);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(principal));
        PulsaMenu(principal, {QStringLiteral("mnuHerramientas"), QStringLiteral("mnuGenDiskKOVA")});
    }

    QTemporaryDir salida;
};

} // namespace

TEST_F(Ministerio, ElFicheroTieneElFormatoYSuCodigoYDevuelveElExpedienteSinNadaMas)
{
    Expediente(NIF, NOM_ENT, ExpActual());
    Expediente(NIF_OTRA, QStringLiteral("Otra entidad"), ExpOtra());
    // The modification counter for this dossier is 7. It feeds the verification code checked
    // below.
    Ejecuta(QStringLiteral("INSERT INTO CONFIG VALUES (?, '7')"), {QStringLiteral("NUM_MODIF_") + ExpActual()});
    // Snapshot taken before the orphan rows are added; this is what the file must bring back.
    const QMap<QString, QStringList> esperado = VolcadoExp(NIF, ExpActual());
    Huerfanas(ExpActual());
    // Another dossier is the open one: the file carries the code of the dossier written.
    DatSolic().CodExp(ExpOtra());

    const QString fichero = salida.filePath(QStringLiteral("ministerio.xml"));
    // The call returns true and reports the written path.
    ASSERT_TRUE(Herram::GenFicMinisterio(NIF, ExpActual(), fichero));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se ha generado el fichero ") + fichero});

    const QByteArray b = Lee(fichero);
    // CR LF line ends only, TAB indentation, the declaration and the root as the format has them.
    EXPECT_EQ(b.count('\n'), b.count("\r\n"));
    EXPECT_EQ(b.count('\r'), b.count("\r\n"));
    // Splitting on '\n' leaves a '\r' at the end of each line. The element after the final "\r\n"
    // is empty.
    const QList<QByteArray> lineas = b.split('\n');
    ASSERT_GT(lineas.size(), 4);
    EXPECT_EQ(lineas[0], QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r"));
    // The verification code is the CRC of the dossier code followed by the modification counter.
    const QString codigo = CrcZlib(ExpActual() + QStringLiteral("7"));
    EXPECT_EQ(lineas[1], (QStringLiteral("<DATA VERSION=\"") + XML::VersionAplicacion() + QStringLiteral("\" CODCOMPROB=\"") + codigo
                          + QStringLiteral("\">\r"))
                             .toLatin1());
    EXPECT_EQ(lineas[2], QByteArray("\t<CODOPER>ES2KOVA</CODOPER>\r"));
    QStringList tablas;
    // The prefix, a tab plus `<TBL NOM="`, is 11 bytes long, so the name runs from byte 11 up to
    // the next quote.
    for (const QByteArray& l : lineas) {
        if (l.startsWith("\t<TBL NOM=\""))
            tablas << QString::fromLatin1(l.mid(11, l.indexOf('"', 11) - 11));
        else
            EXPECT_TRUE(l.isEmpty() || l == "</DATA>\r" || l.startsWith("\t<") || l.startsWith("\t\t<") || l.startsWith("\t\t\t<")
                        || l.startsWith("<"))
                << l.toStdString();
    }
    // Tables with no rows in the dossier, such as ACTIVCCAA, must also appear, and in the listed
    // order.
    EXPECT_EQ(tablas, TABLAS);
    // Windows-1252 bytes and the escapes, in the entity's name.
    EXPECT_TRUE(b.contains("\t\t\t<NOM>Asociaci\xf3n Pe\xf1" "alara &amp; C\xed" "a &lt;Norte&gt; &quot;Sur&quot; 5 \x80&#10;segunda l\xed" "nea</NOM>\r\n"));

    // Read back into a database emptied of every table of the file: exactly the dossier's rows
    // come back, without the orphan rows and without the other entity's dossier.
    for (const QString& t : TABLAS)
        Ejecuta(QStringLiteral("DELETE FROM ") + t);
    {
        // The load runs inside a transaction that must commit; 0 is the load's success result.
        TransaccionBD t(*gConexion);
        ASSERT_EQ(XML::CargarXML(fichero, false, 0), 0);
        ASSERT_TRUE(t.Confirma());
    }
    const QMap<QString, QStringList> cargado = VolcadoTodo();
    for (const QString& t : TABLAS)
        EXPECT_EQ(cargado.value(t), esperado.value(t)) << qPrintable(t);
    // Guards the comparison: the expected dump really holds rows, so it is not two empty dumps
    // matching.
    EXPECT_EQ(esperado.value(QStringLiteral("PROY")).size(), 2);
}

TEST_F(Ministerio, SeNieganLosProgramasIncompletosYLosDestinosDelPrograma)
{
    Expediente(NIF, QStringLiteral("Entidad"), ExpActual());
    const QString fichero = salida.filePath(QStringLiteral("m.xml"));
    // A blank target group is found before a missing priority.
    Ejecuta(QStringLiteral("UPDATE PROGR SET CODCOLECT='  ', CODTIPPROGR=Null WHERE CODPROGR='002'"));
    EXPECT_FALSE(Herram::GenFicMinisterio(NIF, ExpActual(), fichero));
    Ejecuta(QStringLiteral("UPDATE PROGR SET CODCOLECT='01' WHERE CODPROGR='002'"));
    // With the group fixed, the missing priority is reported on the next attempt.
    EXPECT_FALSE(Herram::GenFicMinisterio(NIF, ExpActual(), fichero));
    EXPECT_EQ(guion->textos(),
              QStringList({QStringLiteral("No se puede generar el disco porque hay programas que no tienen colectivo.\r\n"
                                          "Por favor, introduzca el colectivo de todos los programas del expediente."),
                           QStringLiteral("No se puede generar el disco porque hay programas que no tienen prioridad.\r\n"
                                          "Por favor, introduzca la prioridad de todos los programas del expediente.")}));
    // Neither refusal creates the file.
    EXPECT_FALSE(QFile::exists(fichero));
    Ejecuta(QStringLiteral("UPDATE PROGR SET CODTIPPROGR='01'"));

    // The program's own files, however the path is spelt, and names ending like the
    // executable's or the database's; the bytes of each stay as they were.
    const QString bd = FichIni::LeeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB"));
    const QString enlace = salida.filePath(QStringLiteral("enlace.db"));
    // A link to the database and a link to the program folder, so the same files are reached under
    // different paths.
    ASSERT_TRUE(QFile::link(bd, enlace));
    const QString dirEnlace = salida.filePath(QStringLiteral("carpeta"));
    ASSERT_TRUE(QFile::link(carpeta.Dir(), dirEnlace));
    // Each path is one of the program's files reached some way: directly, through a link, through
    // "..", or by a name matching the executable's or the database's regardless of case.
    const QStringList propios = {
        bd,
        bd + QStringLiteral(".lck"),
        enlace,
        dirEnlace + QStringLiteral("/quelmira.ini"),
        carpeta.Dir() + QStringLiteral("/doc/../sent.dat"),
        carpeta.Dir() + QStringLiteral("/quelmira.log"),
        carpeta.Dir() + QStringLiteral("/doc/aviso.htm"),
        salida.filePath(QStringLiteral("QUELMIRA.MDB")),
        salida.filePath(QStringLiteral("copia de Quelmira.Exe")),
    };
    for (const QString& p : propios) {
        SCOPED_TRACE(p.toStdString());
        const QByteArray antes = Lee(p);
        guion->mostrados.clear();
        // Every one of them is refused with the same message, and the bytes are compared before
        // and after, so nothing was written or created.
        EXPECT_FALSE(Herram::GenFicMinisterio(NIF, ExpActual(), p));
        EXPECT_EQ(guion->textos(), QStringList{p + QStringLiteral(" no es un nombre de fichero válido")});
        EXPECT_EQ(Lee(p), antes);
    }
    // A name that only contains the database's is a name like any other.
    guion->mostrados.clear();
    // Contains the database's name but ends in .xml, so it is accepted.
    const QString valido = salida.filePath(QStringLiteral("quelmira.mdb.xml"));
    EXPECT_TRUE(Herram::GenFicMinisterio(NIF, ExpActual(), valido));
    EXPECT_TRUE(QFile::exists(valido));
}

TEST_F(Ministerio, DesdeElMenuConDescuadresSeNiegaYCorregidosSeGenera)
{
    Expediente(NIF, QStringLiteral("Asociación de Vecinos"), ExpActual());
    // A 2020 dossier of another entity, which must not be offered.
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES ('A11111111', 'Antigua')"));
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) VALUES (?, 'A11111111', '101', '20200301', 1)"),
            {ExpAnterior()});
    // Section 5 and the yearly table disagree on the beneficiaries of programme 002.
    Ejecuta(QStringLiteral("UPDATE BENEFPROGR_PA SET NUMBENEF=12 WHERE CODPROGR='002'"));
    // Precondition: the checker sees the mismatch before the window is used.
    ASSERT_TRUE(Descuadres::HayDescuadres(ExpActual(), true));

    AbreDesdeMenu();
    frmGenDiskKOVA* v = Ventana();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->isVisible());
    // Only this year's dossiers are offered.
    EXPECT_FALSE(Hijo<ctlSelExp>(v, QStringLiteral("expAnioAct"))->SeleccionaExp(ExpAnterior()));
    ClicExpediente(Hijo<ctlSelExp>(v, QStringLiteral("expAnioAct")), ExpActual());
    ASSERT_TRUE(Hijo<ctlSelExp>(v, QStringLiteral("expAnioAct"))->EstaSelExp());

    const QString fichero = salida.filePath(QStringLiteral("envío ministerio.xml"));
    // ficherosGuardar holds the scripted answers to the save dialog. This name has an accent and a
    // space.
    guion->ficherosGuardar << fichero;
    Clic(Hijo<QPushButton>(v, QStringLiteral("cmdGuardar")));
    EXPECT_EQ(Hijo<QLineEdit>(v, QStringLiteral("tbbFicKOVA"))->text(), fichero);

    Clic(Hijo<QPushButton>(v, QStringLiteral("cmdAceptar")));
    // A mismatch is reported through a report, not a message box, and no file is written.
    ASSERT_EQ(informes.size(), 1);
    EXPECT_TRUE(informes[0].startsWith(QStringLiteral("No se puede generar el disco para el Ministerio porque existen los "
                                                      "siguientes descuadres: | ")))
        << informes[0].toStdString();
    EXPECT_FALSE(QFile::exists(fichero));

    // Every yearly row is set back to 10, so the figures agree again.
    Ejecuta(QStringLiteral("UPDATE BENEFPROGR_PA SET NUMBENEF=10"));
    Clic(Hijo<QPushButton>(v, QStringLiteral("cmdAceptar")));
    // No new report, so the second attempt passed the mismatch check.
    EXPECT_EQ(informes.size(), 1);
    EXPECT_EQ(guion->textos().value(guion->textos().size() - 1), QStringLiteral("Se ha generado el fichero ") + fichero);
    EXPECT_TRUE(Lee(fichero).startsWith("<?xml"));
    // The window stays open for another file.
    EXPECT_EQ(Ventana(), v);
    EXPECT_TRUE(v->isVisible());
}

TEST_F(Ministerio, LaVentanaRechazaDestinosYAvisaDeLoQueNoSePuedeEscribir)
{
    Expediente(NIF, QStringLiteral("Entidad"), ExpActual());
    AbreDesdeMenu();
    frmGenDiskKOVA* v = Ventana();
    ASSERT_NE(v, nullptr);
    ClicExpediente(Hijo<ctlSelExp>(v, QStringLiteral("expAnioAct")), ExpActual());

    // Aceptar without a destination, then "Guardar como" onto the database: refused, the field
    // keeps what it had.
    Clic(Hijo<QPushButton>(v, QStringLiteral("cmdAceptar")));
    // Pressing Aceptar with no destination is refused before anything is written.
    EXPECT_EQ(guion->textos().value(0), QStringLiteral("Debe indicar el fichero de destino"));
    const QString bd = FichIni::LeeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB"));
    guion->ficherosGuardar << bd;
    Clic(Hijo<QPushButton>(v, QStringLiteral("cmdGuardar")));
    // The choice is checked as soon as it is made, with the same message the generator gives, and
    // the field stays empty.
    EXPECT_EQ(guion->textos().value(1), bd + QStringLiteral(" no es un nombre de fichero válido"));
    EXPECT_TRUE(Hijo<QLineEdit>(v, QStringLiteral("tbbFicKOVA"))->text().isEmpty());
    // A cancelled dialog changes nothing.
    guion->ficherosGuardar << QString();
    Clic(Hijo<QPushButton>(v, QStringLiteral("cmdGuardar")));
    EXPECT_TRUE(Hijo<QLineEdit>(v, QStringLiteral("tbbFicKOVA"))->text().isEmpty());

    // A full disk and a read-only folder: told, nothing left there, the window and its
    // connection still working.
    const QString lleno = salida.filePath(QStringLiteral("lleno"));
    const QString soloLectura = salida.filePath(QStringLiteral("ro"));
    QDir(salida.path()).mkpath(QStringLiteral("lleno"));
    QDir(salida.path()).mkpath(QStringLiteral("ro"));
    // Small mounts: one tiny, and one read-only. Without permission to mount, the rest of the test
    // is skipped.
    Pruebas::Montaje discoLleno(lleno, QStringLiteral("size=12k"));
    Pruebas::Montaje discoRO(soloLectura, QStringLiteral("ro,size=64k"));
    if (!discoLleno.montado() || !discoRO.montado())
        GTEST_SKIP() << "mounting a small file system needs root";
    // Enough rows for a file larger than the small disk.
    for (int i = 0; i < 300; ++i)
        Ejecuta(QStringLiteral("INSERT INTO JUNTA (NIFENT, CARGO, NOM) VALUES (?, 'Vocal', ?)"),
                {NIF, QStringLiteral("Vocal número %1 de la junta").arg(i)});
    // The database bytes are compared afterwards: failed writes must not touch them.
    const QByteArray antes = Lee(bd);
    for (const QString& destino : {lleno + QStringLiteral("/m.xml"), soloLectura + QStringLiteral("/m.xml")}) {
        SCOPED_TRACE(destino.toStdString());
        guion->mostrados.clear();
        guion->ficherosGuardar << destino;
        Clic(Hijo<QPushButton>(v, QStringLiteral("cmdGuardar")));
        // The field must hold the destination, since the next step writes there.
        ASSERT_EQ(Hijo<QLineEdit>(v, QStringLiteral("tbbFicKOVA"))->text(), destino);
        Clic(Hijo<QPushButton>(v, QStringLiteral("cmdAceptar")));
        ASSERT_EQ(guion->textos().size(), 1);
        EXPECT_TRUE(guion->textos()[0].startsWith(QStringLiteral("No se ha podido escribir el fichero ") + destino))
            << guion->textos()[0].toStdString();
        // The folder must be empty, hidden entries included, so no partial or temporary file is
        // left behind.
        EXPECT_TRUE(QDir(QFileInfo(destino).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_EQ(Ventana(), v);
    }
    EXPECT_EQ(Lee(bd), antes);
    // After both failures, an ordinary destination still works, showing the window and its
    // connection are usable.
    const QString bueno = salida.filePath(QStringLiteral("bueno.xml"));
    guion->ficherosGuardar << bueno;
    Clic(Hijo<QPushButton>(v, QStringLiteral("cmdGuardar")));
    Clic(Hijo<QPushButton>(v, QStringLiteral("cmdAceptar")));
    EXPECT_TRUE(QFile::exists(bueno));
}

TEST_F(Ministerio, SinExpedientesDelAnioLaVentanaSeCierra)
{
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Antigua')"), {NIF});
    // The only dossier is from 2020, so the current year has none.
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) VALUES (?, ?, '101', '20200301', 1)"),
            {ExpAnterior(), NIF});
    AbreDesdeMenu();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("No se puede generar el disco para el Ministerio\r\n"
                                                         "porque no hay expedientes para el año actual.")});
    // The window closes once pending events are processed.
    Procesa();
    EXPECT_EQ(Ventana(), nullptr);
}

TEST_F(Ministerio, LosCambiosSinGuardarDelExpedienteAbiertoSeOfrecenGuardarAntes)
{
    Expediente(NIF, QStringLiteral("Entidad"), ExpActual());
    // The open dossier is put directly into editing with unsaved changes.
    DatSolic().NIFEnt(NIF);
    DatSolic().CodExp(ExpActual());
    DatSolic().EstApp(EST_EXP);
    DatSolic().TipOper(OPER_MODIF);
    DatSolic().HayCambiosNoCED(true);
    AbreDesdeMenu();
    frmGenDiskKOVA* v = Ventana();
    ASSERT_NE(v, nullptr);
    ClicExpediente(Hijo<ctlSelExp>(v, QStringLiteral("expAnioAct")), ExpActual());
    const QString fichero = salida.filePath(QStringLiteral("m.xml"));
    guion->ficherosGuardar << fichero;
    Clic(Hijo<QPushButton>(v, QStringLiteral("cmdGuardar")));
    // Answering No to "continue" stops the generation, so no file appears.
    guion->respuestas << Mensajes::No;
    Clic(Hijo<QPushButton>(v, QStringLiteral("cmdAceptar")));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Antes de generar el fichero, se van a guardar los datos\r\n\r\n"
                                                         "¿Desea continuar?")});
    // The question offers Yes and No with the question icon.
    EXPECT_EQ(guion->mostrados[0].botones, int(Mensajes::YesNo | Mensajes::Question));
    EXPECT_FALSE(QFile::exists(fichero));
    // Without changes nothing is asked.
    DatSolic().HayCambiosNoCED(false);
    guion->mostrados.clear();
    Clic(Hijo<QPushButton>(v, QStringLiteral("cmdAceptar")));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se ha generado el fichero ") + fichero});
}
