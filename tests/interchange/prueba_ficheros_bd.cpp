// Exchange files against a database: the writer's bytes, the loader, its checks on names
// and values, and the verification code.
#include "data/AccesoBD.h"
#include "data/ErroresBD.h"
#include "data/FichIni.h"
#include "data/clsConexion.h"
#include "data/clsCursor.h"
#include "data/motor/Motor.h"
#include "interchange/CRC.h"
#include "interchange/XML.h"
#include "interchange/MontajePrueba.h"
#include "interchange/ReferenciaXML.h"
#include "interchange/clsCodComprobSolic.h"
#include "util/Errores.h"
#include "util/Mensajes.h"
#include "util/Rutas.h"

#include <gtest/gtest.h>

#include <limits>

// Defined before the header is included, because sqlite3.h reads the macro when it is processed
// and it decides which codec declarations are visible.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Later tests depend on these definitions: CODEXP admits 23 characters, CODESTPA is a SHORT that
// rejects 40000, HAYAUDIT is a BIT written as -1 or 0, and the primary key on CONFIG.CLAVE is what
// makes keys collide.
const QStringList kEsquema = {
    QStringLiteral("CREATE TABLE ENT (NIF TEXT(12), NOM TEXT(180))"),
    QStringLiteral("CREATE TABLE PROGR (CODEXP TEXT(23), CODPROGR TEXT(3), NOMPROGR TEXT(255), CODESTPA SHORT, "
                   "PRESTOT DOUBLE, HAYAUDIT BIT, DESCPROGR MEMO)"),
    QStringLiteral("CREATE TABLE CONFIG(CLAVE TEXT(50) NOT NULL, VALOR MEMO NOT NULL, CONSTRAINT CONFIG_PK PRIMARY KEY(CLAVE))"),
};

// A program folder with a settings file and a small database of the tables above, opened as
// the application's connection.
class BaseDePrueba {
public:
    // The order matters. First the program folder is pointed at the temporary directory, so the
    // settings file is created there. Next the database is built and closed. Last, the settings
    // that name it are written, and then the global connection reads them and opens it.
    BaseDePrueba()
    {
        Rutas::FijaDirPrograma(dir_.path());
        Rutas::FijaNombrePrograma(QStringLiteral("quelmira"));
        const QString ruta = dir_.filePath(QStringLiteral("prueba.db"));
        {
            // The database is created with the same key that is later written as PWD, so the
            // connection can open it.
            auto db = Motor::BaseDatos::Crear(ruta, Clave());
            for (const QString& s : kEsquema)
                db->Execute(s);
            // Closed here so that the only open handle is the one the global connection opens
            // below.
            db->Close();
        }
        // Because the program folder was set above, this path lies inside the temporary directory.
        const QString ini = Rutas::FicheroIni();
        // The default connection is named here, and its section gives the file, the audit switch
        // and the key.
        FichIni::EscribeValor(ini, QStringLiteral("ConexOmision"), QStringLiteral("Nombre"), NombreConexionAplicacion());
        FichIni::EscribeValor(ini, NombreConexionAplicacion(), QStringLiteral("MDB"), ruta);
        FichIni::EscribeValor(ini, NombreConexionAplicacion(), QStringLiteral("Audit"), QStringLiteral("0"));
        FichIni::EscribeValor(ini, NombreConexionAplicacion(), QStringLiteral("PWD"), Clave());
        // This replaces any earlier global connection. Every helper below and the code under test
        // go through gConexion.
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
    }
    // Any workspace transaction a test left open is rolled back, level by level. The program
    // folder is then cleared, and the temporary directory goes once the destructor body has run.
    ~BaseDePrueba()
    {
        if (gConexion) {
            gConexion->Cerrar();
            gConexion.reset();
        }
        while (Motor::Workspace::Nivel() > 0)
            Motor::Workspace::Rollback();
        Rutas::FijaDirPrograma(QString());
    }
    // The key is used both to create the database and as the PWD setting, so the two always match.
    static QString Clave() { return QStringLiteral("clave-de-prueba"); }
    QString Ruta(const QString& nombre) const { return dir_.filePath(nombre); }

private:
    // This is the only member. It is destroyed after the destructor body has closed the
    // connection, so the folder is removed once nothing holds its files.
    QTemporaryDir dir_;
};

// Every row of a query with the stored values (Null as Null, whatever the column's type).
QList<ListaVariantes> Filas(const QString& sql)
{
    QList<ListaVariantes> filas;
    // The values are read through the underlying cursor by position, so each one comes back as
    // stored, in the order of the query's columns.
    clsCursor c;
    c.SQL = sql;
    c.Abrir();
    while (!c.EOF_()) {
        ListaVariantes f;
        for (int i = 0; i < c.NumColumnas(); ++i)
            f << c.CursorDAO()->Valor(i);
        filas << f;
        c.MoverSiguiente();
    }
    c.Cerrar();
    return filas;
}

// Returns COUNT(*) converted to an integer. The table name is pasted into the SQL as it is given.
int Cuenta(const QString& tabla)
{
    return AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).aLargo();
}

// The ASSERT here only returns from this helper, so a failed insert is reported but the calling
// test goes on.
void Inserta(const QString& sql, const ListaVariantes& p)
{
    ASSERT_EQ(AccesoBD::EjecutaSQL(sql, p), 0) << sql.toStdString();
}

// The open is not checked. A file that cannot be opened reads as an empty array, which fails the
// byte comparisons that follow.
QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Seven parameters in the schema's column order: CODEXP, CODPROGR, NOMPROGR, CODESTPA, PRESTOT,
// HAYAUDIT, DESCPROGR.
const QString kInsProgr = QStringLiteral("INSERT INTO progr VALUES (?,?,?,?,?,?,?)");

// One entity and four programmes. The three E1 rows cover escaped characters, a CR LF pair, Null
// in every nullable column, text outside Latin-1 and an empty memo. The E2 row is there only to be
// left out by the WHERE in kSentencias.
void FilasDeEjemplo()
{
    Inserta(QStringLiteral("INSERT INTO ent VALUES (?,?)"), {QStringLiteral("G1"), QStringLiteral("Entidad & \"cía\"")});
    Inserta(kInsProgr, {QStringLiteral("E1"), QStringLiteral("001"), QStringLiteral("A & B < C > D\r\nsegunda"),
                        qint16(1), 1234.5, true, QStringLiteral("memo con &lt; escrito así\r\ny 'comillas'")});
    // This row is all Null except for its key and HAYAUDIT, which is false.
    Inserta(kInsProgr, {QStringLiteral("E1"), QStringLiteral("002"), Variante::Nulo(), Variante::Nulo(), Variante::Nulo(),
                        false, Variante::Nulo()});
    // This row pairs an empty QString with a non-null string, so the file must write an empty
    // element here and "Null" for the row before.
    Inserta(kInsProgr, {QStringLiteral("E1"), QStringLiteral("003"), QStringLiteral("Łódź 1 € – ñ"), qint16(0), -0.25,
                        false, QString()});
    Inserta(kInsProgr, {QStringLiteral("E2"), QStringLiteral("001"), QStringLiteral("otro expediente"), qint16(0), 1.0,
                        false, QString()});
}

// The third query matches no row, which yields the empty CONFIG table element in the expected
// bytes.
const QStringList kSentencias = {
    QStringLiteral("SELECT * FROM ent WHERE nif='G1'"),
    QStringLiteral("SELECT * FROM progr WHERE codexp='E1' ORDER BY codprogr"),
    QStringLiteral("SELECT * FROM config WHERE clave='ninguna'"),
};

} // namespace

TEST(FicherosBD, EscribeLosBytesDelFormato)
{
    QTemporaryDir salida;
    const QString fichero = salida.filePath(QStringLiteral("ES2EE.xml"));
    {
        BaseDePrueba bd;
        FilasDeEjemplo();
        // A fixed check code makes the CODCOMPROB attribute predictable. The source is reset to
        // nullptr inside the same scope so that later tests do not see it.
        XML::FijaFuenteCodComprob([] { return QStringLiteral("9f3a"); });
        XML::GenFicXML(fichero, QStringLiteral("ES2EE"), kSentencias);
        XML::FijaFuenteCodComprob(nullptr);
    }
    // The file is read only after the database scope has closed.
    const QByteArray b = Lee(fichero);
    // The bytes the format requires: a CR LF after every line, tabs for nesting, a comma as the
    // decimal separator, -1 and 0 for a BIT, and the word Null for Null. A CR LF inside a value
    // becomes a single &#10;. Characters outside the code page become decimal references, and an
    // "&lt;" already in the data is escaped again.
    const QByteArray esperado =
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
        "<DATA VERSION=\"" + XML::VersionAplicacion().toLatin1() + "\" CODCOMPROB=\"9f3a\">\r\n"
        "\t<CODOPER>ES2EE</CODOPER>\r\n"
        "\t<TBL NOM=\"ENT\">\r\n"
        "\t\t<FIL>\r\n"
        "\t\t\t<NIF>G1</NIF>\r\n"
        "\t\t\t<NOM>Entidad &amp; &quot;c\xED" "a&quot;</NOM>\r\n"
        "\t\t</FIL>\r\n"
        "\t</TBL>\r\n"
        "\t<TBL NOM=\"PROGR\">\r\n"
        "\t\t<FIL>\r\n"
        "\t\t\t<CODEXP>E1</CODEXP>\r\n"
        "\t\t\t<CODPROGR>001</CODPROGR>\r\n"
        "\t\t\t<NOMPROGR>A &amp; B &lt; C &gt; D&#10;segunda</NOMPROGR>\r\n"
        "\t\t\t<CODESTPA>1</CODESTPA>\r\n"
        "\t\t\t<PRESTOT>1234,5</PRESTOT>\r\n"
        "\t\t\t<HAYAUDIT>-1</HAYAUDIT>\r\n"
        "\t\t\t<DESCPROGR>memo con &amp;lt; escrito as\xED&#10;y 'comillas'</DESCPROGR>\r\n"
        "\t\t</FIL>\r\n"
        "\t\t<FIL>\r\n"
        "\t\t\t<CODEXP>E1</CODEXP>\r\n"
        "\t\t\t<CODPROGR>002</CODPROGR>\r\n"
        "\t\t\t<NOMPROGR>Null</NOMPROGR>\r\n"
        "\t\t\t<CODESTPA>Null</CODESTPA>\r\n"
        "\t\t\t<PRESTOT>Null</PRESTOT>\r\n"
        "\t\t\t<HAYAUDIT>0</HAYAUDIT>\r\n"
        "\t\t\t<DESCPROGR>Null</DESCPROGR>\r\n"
        "\t\t</FIL>\r\n"
        "\t\t<FIL>\r\n"
        "\t\t\t<CODEXP>E1</CODEXP>\r\n"
        "\t\t\t<CODPROGR>003</CODPROGR>\r\n"
        "\t\t\t<NOMPROGR>&#321;\xF3" "d&#378; 1 \x80 \x96 \xF1</NOMPROGR>\r\n"
        "\t\t\t<CODESTPA>0</CODESTPA>\r\n"
        "\t\t\t<PRESTOT>-0,25</PRESTOT>\r\n"
        "\t\t\t<HAYAUDIT>0</HAYAUDIT>\r\n"
        "\t\t\t<DESCPROGR></DESCPROGR>\r\n"
        "\t\t</FIL>\r\n"
        "\t</TBL>\r\n"
        "\t<TBL NOM=\"CONFIG\">\r\n"
        "\t</TBL>\r\n"
        "</DATA>\r\n";
    EXPECT_EQ(b, esperado);

    // The check against xmllint runs only where that tool is installed, and it waits up to 30
    // seconds. A non-zero exit code prints the tool's error output.
    if (QFile::exists(QStringLiteral("/usr/bin/xmllint"))) {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/xmllint"), {QStringLiteral("--noout"), fichero});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
}

// A dossier of awkward values gives the same bytes as the line-by-line writer did: every
// escaped character, texts in and out of Windows-1252 (also beyond the 16-bit plane), a lone
// CR and a lone LF, Null in each type, empty texts, negative, fractional and large numbers,
// dates, and enough rows for the output to cross the writer's buffer many times.
TEST(FicherosBD, LosBytesSonLosDelEscritorPorLineas)
{
    // The output is compared whole against ReferenciaXML::Fichero, which the test takes as the
    // reference writer, for the same queries and check code.
    QTemporaryDir salida;
    const QString fichero = salida.filePath(QStringLiteral("exp.xml"));
    BaseDePrueba bd;
    // DOSS adds LONG and a date kept in a DOUBLE to the column types used in PROGR.
    ASSERT_EQ(AccesoBD::EjecutaSQL(QStringLiteral("CREATE TABLE DOSS (CODEXP TEXT(23), NUM LONG, IMP DOUBLE, FEC DOUBLE, "
                                                  "SI BIT, COD SHORT, NOM TEXT(255), OBS MEMO)"), {}), 0);
    const QStringList textos = {
        QStringLiteral("Asociación Ñandú & Cía. <\"dos\"> 'una' > 3 €"),
        QStringLiteral("línea 1\r\nlínea 2\rsolo CR\nsolo LF\r\n"),
        QStringLiteral("Łódź – “comillas” ‰ Œ ÿ 😀 中文 \t tab"),
        QStringLiteral("&amp; ya escrito &#10; y &lt;"),
        QString(),
        QStringLiteral("Null"),
        QStringLiteral("\u00A0espacio duro\u00ADguion\u0081\u009D"),
    };
    const QList<Variante> numeros = {Variante(0.0), Variante(-1234.5678), Variante(1e20), Variante(0.1 + 0.2), Variante(3.0),
                                     Variante::Nulo()};
    // Dates as the program keeps them: a day number with the time as its fraction.
    const QList<Variante> fechas = {Variante(46053.0), Variante(36525.999976851854), Variante::Nulo()};
    // Each nullable column uses its own modulus: 11, 5, 4, 9 and 13. For i = 7: NUM is 7 × 7919 −
    // 100000 = −44567, IMP is −1234.5678, SI is false, COD is −143, NOM is textos[0] and OBS is
    // that text eight times. At i = 0 every nullable column except IMP and FEC is Null.
    const int filas = 3000;
    for (int i = 0; i < filas; ++i) {
        const QString t = textos[i % textos.size()];
        // CODEXP is zero-padded to six digits, so ORDER BY CODEXP follows the insertion order.
        Inserta(QStringLiteral("INSERT INTO DOSS VALUES (?,?,?,?,?,?,?,?)"),
                {QStringLiteral("101G%1").arg(i, 6, 10, QLatin1Char('0')), i % 11 == 0 ? Variante::Nulo() : Variante(qint32(i * 7919 - 100000)),
                 numeros[i % numeros.size()], fechas[i % fechas.size()], i % 5 == 0 ? Variante::Nulo() : Variante(i % 2 == 0),
                 i % 4 == 0 ? Variante::Nulo() : Variante(qint16(i % 300 - 150)), i % 9 == 0 ? Variante::Nulo() : Variante(t),
                 i % 13 == 0 ? Variante::Nulo() : Variante(t.repeated(1 + i % 40))});
    }
    const QStringList sentencias = {QStringLiteral("SELECT * FROM DOSS ORDER BY CODEXP"),
                                    QStringLiteral("SELECT CODEXP, NOM AS [Nombre&<x>], IMP*2 FROM DOSS WHERE NUM>0 ORDER BY NUM"),
                                    QStringLiteral("SELECT * FROM DOSS WHERE CODEXP='ninguno'")};
    // The check code holds a quote, an ampersand, a less-than sign, a non-ASCII letter and a
    // character beyond the 16-bit plane, to test how the writer escapes attributes.
    const QString codComprob = QStringLiteral("a\"&<é€😀");
    // A fatal report from the writer is turned into a gtest failure that carries its message,
    // instead of ending the run.
    try {
        ASSERT_EQ(XML::GenFicXML(fichero, QStringLiteral("ES<2>EE & ñ"), sentencias, codComprob), 0);
    } catch (const Errores::InformeFatal& e) {
        FAIL() << e.mensaje().toStdString();
    }
    const QByteArray esperado = ReferenciaXML::Fichero(QStringLiteral("ES<2>EE & ñ"), sentencias, codComprob);
    // 2 << 20 is 2,097,152 bytes, so the output goes past the 1 MB flush point at least twice.
    ASSERT_GT(esperado.size(), 2 << 20);   // the writer empties its buffer at every 1 MB
    const QByteArray b = Lee(fichero);
    // Sizes are compared first. EXPECT_TRUE then compares the contents so that a failure does not
    // print two multi-megabyte arrays.
    ASSERT_EQ(b.size(), esperado.size());
    EXPECT_TRUE(b == esperado);
    // The emoji must appear as one reference to its code point, not as two surrogate halves.
    EXPECT_TRUE(b.contains("&#128512;"));
    EXPECT_TRUE(b.contains("\x80"));
}

// Texts another tool stored as bytes that are not well-formed UTF-8 (cut short, overlong, a
// surrogate, a byte of another code page), beside characters the file writes as references
// (beyond the 16-bit plane, a noncharacter, a byte-order mark): each is written as the writer's
// text of the value as Qt decodes it.
TEST(FicherosBD, TextosQueNoSonUtf8BienFormadoSeEscribenComoLosLeeQt)
{
    QTemporaryDir salida;
    const QString fichero = salida.filePath(QStringLiteral("raros.xml"));
    BaseDePrueba bd;
    // The array mixes malformed UTF-8 sequences with well-formed ones that the writer turns into
    // references. The last element is built with an explicit length of 13 so that the embedded NUL
    // stays part of the value.
    const QByteArray textos[] = {
        "corto \xC3",       "a medias \xE2\x82 y", "largo \xC0\xAF", "sustituto \xED\xA0\x80!",
        "latin1 \xE9t\xE9",  "emoji \xF0\x9F\x98\x80", "no es \xEF\xBF\xBE", "\xEF\xBB\xBFmarca",
        "euro \xE2\x82\xAC & <b>", "largo de tres \xE0\x83\xA9", "C1 \xC2\x81\xC2\x80", "\x80\xBF suelto",
        QByteArray("cero \0 dentro", 13),
    };
    // The texts are bound through the SQLite handle itself, so the stored bytes are exactly those
    // above and no Qt text conversion comes first.
    sqlite3* h = gConexion->ConexDB()->Handle();
    sqlite3_stmt* st = nullptr;
    // ?2 appears twice, so NOMPROGR and DESCPROGR both receive the same bytes.
    ASSERT_EQ(sqlite3_prepare_v2(h, "INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, DESCPROGR) VALUES ('E9', ?1, ?2, ?2)", -1, &st,
                                 nullptr),
              SQLITE_OK);
    int i = 0;
    for (const QByteArray& t : textos) {
        const QByteArray cod = QByteArray::number(100 + i++);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which matters because cod is destroyed at
        // the end of each pass. The codes start at 100, so ordering them as text keeps the array's
        // order.
        sqlite3_bind_text(st, 1, cod.constData(), int(cod.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
        // The reset lets the prepared statement run again with the next pair of bindings.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    const QStringList sentencias{QStringLiteral("SELECT CODPROGR, NOMPROGR, DESCPROGR FROM PROGR WHERE CODEXP='E9' ORDER BY CODPROGR")};
    // An empty check code is passed both here and to the reference writer.
    ASSERT_EQ(XML::GenFicXML(fichero, QStringLiteral("ES2EE"), sentencias, QString()), 0);
    const QByteArray b = Lee(fichero);
    EXPECT_EQ(b, ReferenciaXML::Fichero(QStringLiteral("ES2EE"), sentencias, QString()));
    EXPECT_TRUE(b.contains("<NOMPROGR>euro \x80 &amp; &lt;b&gt;</NOMPROGR>"));
    // Latin-1 bytes that are not valid UTF-8 are decoded by Qt as the replacement character, and
    // the file writes that character as a reference.
    EXPECT_TRUE(b.contains("latin1 &#65533;t&#65533;"));
}

// A page that cannot be read half-way through the rows: the file is not made and the
// destination keeps its bytes, with nothing left beside it; inside a protected zone the caller
// gets the condition, untold, and the boundary that opened the zone tells the damaged-file
// message once; outside any zone the failure is reported as a cursor's failure to read.
TEST(FicherosBD, UnaPaginaDanadaAMitadDeLasFilasNoDejaFichero)
{
    // Three thousand rows of about 250 bytes each fill many pages, so some of them lie near the
    // end of the file, where the damage is written.
    BaseDePrueba bd;
    sqlite3* h = gConexion->ConexDB()->Handle();
    // A single explicit transaction makes the 3000 inserts one commit.
    ASSERT_EQ(sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int k = 0; k < 3000; ++k) {
        const QByteArray sql = "INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR) VALUES ('E1', '" + QByteArray::number(k % 1000) + "', '"
                               + QByteArray(250, char('a' + k % 26)) + "')";
        ASSERT_EQ(sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ASSERT_EQ(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    // The connection keeps few pages, so that the damaged ones are read from the file.
    ASSERT_EQ(sqlite3_exec(h, "PRAGMA cache_size = 4", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        QFile f(gConexion->ConexDB()->Ruta());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Overwrites 4096 bytes starting 8192 bytes before the end of the file. The QFile closes
        // at the end of the block, which flushes the write before any read.
        f.seek(f.size() - 8192);
        f.write(QByteArray(4096, 'X'));
    }
    QTemporaryDir salida;
    const QString fichero = salida.filePath(QStringLiteral("destino.xml"));
    {
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The destination already exists with known bytes, so each attempt below can show that it
        // was left alone.
        f.write("anterior");
    }
    const QString sql = QStringLiteral("SELECT * FROM progr WHERE codexp='E1'");
    {
        // Inside a protected zone the writer passes the condition up without telling the user. The
        // empty message script checks that nothing was shown.
        ErroresBD::ZonaProtegida zona;
        Mensajes::GuionPrueba guion;
        EXPECT_THROW(XML::GenFicXML(fichero, QStringLiteral("ES2EE"), {sql}), ErroresBD::CondicionBD);
        EXPECT_TRUE(guion->textos().isEmpty());
    }
    {
        // Protege returns the fallback value, -1, and its boundary shows exactly one message: the
        // one for a damaged database.
        Mensajes::GuionPrueba guion;
        EXPECT_EQ(ErroresBD::Protege([&] { return XML::GenFicXML(fichero, QStringLiteral("ES2EE"), {sql}); }, -1), -1);
        ASSERT_EQ(guion->textos().size(), 1);
        EXPECT_EQ(guion->textos()[0], ErroresBD::Mensaje(ErroresBD::Condicion::Danada));
    }
    // The folder check includes hidden files, so a temporary file left beside the destination
    // would also fail the test.
    EXPECT_EQ(Lee(fichero), QByteArray("anterior"));
    EXPECT_EQ(QDir(salida.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("destino.xml")});
    // Outside any zone, the same failure must come up as a fatal report. Reaching the next line
    // means no report was thrown.
    try {
        XML::GenFicXML(fichero, QStringLiteral("ES2EE"), {sql});
        ADD_FAILURE() << "no fatal report";
    } catch (const Errores::InformeFatal& e) {
        // The report's lines name the cursor's opening and the query. Only the start of the
        // message is checked.
        EXPECT_EQ(e.lineas(), (QStringList{QStringLiteral("clsCursor.Abrir"), sql}));
        EXPECT_TRUE(e.mensaje().startsWith(QStringLiteral("Error 3049 ("))) << e.mensaje().toStdString();
    }
    EXPECT_EQ(Lee(fichero), QByteArray("anterior"));
    EXPECT_EQ(QDir(salida.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("destino.xml")});
}

// The rows are written from one database and loaded into a new one, and what is read back must
// equal what was captured from the source.
TEST(FicherosBD, ReleidoDaLasMismasFilas)
{
    QTemporaryDir salida;
    const QString fichero = salida.filePath(QStringLiteral("ida.xml"));
    QList<ListaVariantes> ent, progr;
    {
        BaseDePrueba origen;
        FilasDeEjemplo();
        XML::GenFicXML(fichero, QStringLiteral("ES2EE"), kSentencias);
        ent = Filas(QStringLiteral("SELECT * FROM ent WHERE nif='G1'"));
        progr = Filas(QStringLiteral("SELECT * FROM progr WHERE codexp='E1' ORDER BY codprogr"));
    }
    ASSERT_EQ(progr.size(), 3);
    // The destination fixture is built only after the source scope has ended and its connection
    // has been closed, because each fixture replaces the global connection.
    BaseDePrueba destino;
    Mensajes::GuionPrueba guion;
    // As in the other calls, 0 goes with a path to a file and 1 with the text of a document. false
    // means the entity table is loaded as well.
    EXPECT_EQ(XML::CargarXML(fichero, false, 0), 0);
    EXPECT_TRUE(guion->mostrados.isEmpty());
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM ent")), ent);
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM progr ORDER BY codprogr")), progr);
    // The text of one value, read back exactly: entities, the line break and the literal "&lt;".
    EXPECT_EQ(progr[0][2], Variante(QStringLiteral("A & B < C > D\r\nsegunda")));
    EXPECT_EQ(progr[0][6], Variante(QStringLiteral("memo con &lt; escrito así\r\ny 'comillas'")));
    EXPECT_TRUE(progr[1][2].esNulo());
    EXPECT_TRUE(progr[1][3].esNulo());
}

// The largest doubles a column holds go out and come back as themselves: written with the
// digits they need, never as a text that reads back as infinity.
TEST(FicherosBD, LosNumerosExtremosVuelvenIguales)
{
    QTemporaryDir salida;
    const QString fichero = salida.filePath(QStringLiteral("extremos.xml"));
    // The values are the largest double, its negative, that value cut to fourteen significant
    // digits, and the smallest subnormal. Codes 000 to 003 keep them in that order.
    const double max = std::numeric_limits<double>::max();
    const QList<double> valores = {max, -max, 1.7976931348623e308, std::numeric_limits<double>::denorm_min()};
    {
        BaseDePrueba origen;
        for (int i = 0; i < valores.size(); ++i)
            Inserta(kInsProgr, {QStringLiteral("E1"), QStringLiteral("00%1").arg(i), QStringLiteral("x"), qint16(0), valores[i],
                                false, QString()});
        XML::GenFicXML(fichero, QStringLiteral("ES2EE"), {QStringLiteral("SELECT * FROM progr WHERE codexp='E1' ORDER BY codprogr")});
    }
    const QByteArray bytes = Lee(fichero);
    // Seventeen significant digits are needed. The largest double rounded to fifteen digits,
    // 1.79769313486232E+308, lies above the largest double and would read back as infinity.
    EXPECT_TRUE(bytes.contains("<PRESTOT>1,7976931348623157E+308</PRESTOT>")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("inf"));
    BaseDePrueba destino;
    Mensajes::GuionPrueba guion;
    // On failure the first message shown by the loader is printed, if there is one.
    ASSERT_EQ(XML::CargarXML(fichero, false, 0), 0) << (guion->mostrados.isEmpty() ? std::string() : guion->mostrados[0].texto.toStdString());
    const ListaVariantes leidos = AccesoBD::ListaSQL(QStringLiteral("SELECT prestot FROM progr ORDER BY codprogr"));
    ASSERT_EQ(leidos.size(), valores.size());
    // Exact equality is required, not closeness, so every written value must parse back to the
    // same double.
    for (int i = 0; i < valores.size(); ++i)
        EXPECT_EQ(leidos[i].aDoble(), valores[i]) << i;
}

// Table and column names are matched without regard to case. Columns may come in any order, and a
// column that is absent is stored as Null.
TEST(FicherosBD, SaltaLaEntidadYAdmiteCualquierOrdenDeColumnas)
{
    BaseDePrueba bd;
    // The entity table is named in lower case, "ent", and is still the one the flag skips.
    // NOMPROGR holds only spaces, and the spaces must be kept as they are.
    const QString texto = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<DATA VERSION=\"2.0.39\" CODCOMPROB=\"1\">\r\n"
        "\t<CODOPER>ES2EE</CODOPER>\r\n"
        "\t<TBL NOM=\"ent\">\r\n\t\t<FIL>\r\n\t\t\t<NIF>G9</NIF>\r\n\t\t</FIL>\r\n\t</TBL>\r\n"
        "\t<TBL NOM=\"PROGR\">\r\n\t\t<FIL>\r\n"
        "\t\t\t<PRESTOT>1234,5</PRESTOT>\r\n\t\t\t<hayaudit>-1</hayaudit>\r\n\t\t\t<CODPROGR>007</CODPROGR>\r\n"
        "\t\t\t<CODESTPA>Null</CODESTPA>\r\n\t\t\t<NOMPROGR>   </NOMPROGR>\r\n\t\t\t<CODEXP>E7</CODEXP>\r\n"
        "\t\t</FIL>\r\n\t</TBL>\r\n</DATA>\r\n");
    Mensajes::GuionPrueba guion;
    // The second argument, true, leaves ENT out. The third argument, 1, says that the first
    // argument is document text.
    ASSERT_EQ(XML::CargarXML(texto, true, 1), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("ent")), 0);
    const auto filas = Filas(QStringLiteral("SELECT codexp, codprogr, nomprogr, codestpa, prestot, hayaudit, descprogr FROM progr"));
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0][0], Variante(QStringLiteral("E7")));
    EXPECT_EQ(filas[0][1], Variante(QStringLiteral("007")));
    // The blank text is neither trimmed nor turned into Null.
    EXPECT_EQ(filas[0][2], Variante(QStringLiteral("   ")));
    EXPECT_TRUE(filas[0][3].esNulo());
    EXPECT_DOUBLE_EQ(filas[0][4].aDoble(), 1234.5);
    EXPECT_TRUE(filas[0][5].aBooleano());
    EXPECT_TRUE(filas[0][6].esNulo());

    // Without the flag the entity goes in too.
    ASSERT_EQ(AccesoBD::EjecutaSQL(QStringLiteral("DELETE FROM progr")), 0);
    // PROGR has just been emptied, so this load starts from the same state as the first. Now ENT
    // receives its row.
    ASSERT_EQ(XML::CargarXML(texto, false, 1), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("ent")), 1);
}

// Every document here must be refused as a whole. The loader answers 1, shows one exclamation
// message naming the offending part, and leaves PROGR empty and ENT with only its earlier row.
TEST(FicherosBD, NombresYValoresAjenosNoLleganAlSQL)
{
    // The header has no CODCOMPROB, so a missing check code is not what makes these documents
    // fail.
    const QString cabecera = QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<DATA VERSION=\"2.0.39\">\r\n");
    const QString filaBuena = QStringLiteral("<FIL><CODEXP>E1</CODEXP><CODPROGR>001</CODPROGR></FIL>");
    auto tbl = [](const QString& nom, const QString& filas) {
        return QStringLiteral("<TBL NOM=\"") + nom + QStringLiteral("\">") + filas + QStringLiteral("</TBL>");
    };
    // enMensaje is a piece of text that must appear in the message, not the whole message.
    struct Caso {
        const char* nombre;
        QString documento;
        QString enMensaje;   // what the message must name
    };
    const QString P = QStringLiteral("PROGR");
    // The cases cover names and values that do not match the schema, values that break a column's
    // type or width, elements the format does not know, a table with no row, text that is not XML,
    // and a document cut to 150 characters.
    const Caso casos[] = {
        {"tabla desconocida", cabecera + tbl(QStringLiteral("NOEXISTE"), filaBuena) + QStringLiteral("</DATA>"), QStringLiteral("NOEXISTE")},
        {"SQL en el nombre de la tabla",
         cabecera + tbl(QStringLiteral("ENT (NIF) VALUES ('x'); DELETE FROM ENT; --"), filaBuena) + QStringLiteral("</DATA>"),
         QStringLiteral("ENT (NIF) VALUES")},
        {"columna desconocida", cabecera + tbl(P, QStringLiteral("<FIL><CODEXP>E1</CODEXP><NOEXISTE>1</NOEXISTE></FIL>")) + QStringLiteral("</DATA>"),
         QStringLiteral("NOEXISTE")},
        {"comentario SQL en el nombre de una columna",
         cabecera + tbl(P, QStringLiteral("<FIL><CODEXP>E1</CODEXP><CODPROGR-->x</CODPROGR--></FIL>")) + QStringLiteral("</DATA>"),
         QStringLiteral("CODPROGR--")},
        {"columna repetida",
         cabecera + tbl(P, QStringLiteral("<FIL><CODEXP>E1</CODEXP><codexp>E2</codexp></FIL>")) + QStringLiteral("</DATA>"),
         QStringLiteral("CODEXP")},
        {"fila sin columnas", cabecera + tbl(P, QStringLiteral("<FIL></FIL>")) + QStringLiteral("</DATA>"), P},
        {"SQL en un valor numérico",
         cabecera + tbl(P, QStringLiteral("<FIL><CODEXP>E1</CODEXP><CODESTPA>1); DELETE FROM ENT; --</CODESTPA></FIL>")) + QStringLiteral("</DATA>"),
         QStringLiteral("CODESTPA")},
        {"número vacío", cabecera + tbl(P, QStringLiteral("<FIL><CODEXP>E1</CODEXP><PRESTOT></PRESTOT></FIL>")) + QStringLiteral("</DATA>"),
         QStringLiteral("PRESTOT")},
        // A good table before a bad one: nothing of the good one stays.
        {"tabla buena y después una mala",
         cabecera + tbl(P, filaBuena) + tbl(QStringLiteral("MALA"), filaBuena) + QStringLiteral("</DATA>"), QStringLiteral("MALA")},
        // Types and widths of the columns hold before anything goes in.
        {"texto más largo que su columna",
         cabecera + tbl(P, QStringLiteral("<FIL><CODEXP>") + QString(30, u'E') + QStringLiteral("</CODEXP></FIL>")) + QStringLiteral("</DATA>"),
         QStringLiteral("admite 23")},
        {"entero fuera de su intervalo",
         cabecera + tbl(P, QStringLiteral("<FIL><CODEXP>E1</CODEXP><CODESTPA>40000</CODESTPA></FIL>")) + QStringLiteral("</DATA>"),
         QStringLiteral("CODESTPA")},
        {"número infinito", cabecera + tbl(P, QStringLiteral("<FIL><CODEXP>E1</CODEXP><PRESTOT>1E+400</PRESTOT></FIL>")) + QStringLiteral("</DATA>"),
         QStringLiteral("PRESTOT")},
        // What the format does not know is named, not skipped.
        {"raíz en minúsculas", QStringLiteral("<data>") + tbl(P, filaBuena) + QStringLiteral("</data>"), QStringLiteral("<data>")},
        {"tabla en minúsculas", cabecera + QStringLiteral("<tbl NOM=\"PROGR\">") + filaBuena + QStringLiteral("</tbl></DATA>"),
         QStringLiteral("<tbl>")},
        {"atributo desconocido", cabecera + QStringLiteral("<TBL NOM=\"PROGR\" MODO=\"x\">") + filaBuena + QStringLiteral("</TBL></DATA>"),
         QStringLiteral("MODO")},
        {"fila con otro nombre", cabecera + tbl(P, QStringLiteral("<fil><CODEXP>E1</CODEXP></fil>")) + QStringLiteral("</DATA>"),
         QStringLiteral("<fil>")},
        {"elemento dentro de un valor", cabecera + tbl(P, QStringLiteral("<FIL><CODEXP><B>E1</B></CODEXP></FIL>")) + QStringLiteral("</DATA>"),
         QStringLiteral("<B>")},
        {"ninguna fila", cabecera + tbl(P, QString()) + QStringLiteral("</DATA>"), QStringLiteral("ninguna fila")},
        {"no es XML", QStringLiteral("INSERT INTO ent VALUES ('x','y')"), QStringLiteral("errorCode: ")},
        {"cortado", (cabecera + tbl(P, filaBuena + filaBuena) + QStringLiteral("</DATA>")).left(150), QStringLiteral("line: ")},
    };
    // The fixture is built after the documents, which need no database.
    BaseDePrueba bd;
    // This row is the witness. If any injected DELETE ran, or any ENT row was added, the count of
    // 1 in ENT would change.
    Inserta(QStringLiteral("INSERT INTO ent VALUES (?,?)"), {QStringLiteral("G0"), QStringLiteral("ya estaba")});
    for (const Caso& c : casos) {
        Mensajes::GuionPrueba guion;
        // Each case gets its own message script, so the count of messages is per document.
        EXPECT_EQ(XML::CargarXML(c.documento, false, 1), 1) << c.nombre;
        ASSERT_EQ(guion->mostrados.size(), 1) << c.nombre;
        EXPECT_TRUE(guion->mostrados[0].texto.contains(c.enMensaje)) << c.nombre << ": " << guion->mostrados[0].texto.toStdString();
        EXPECT_EQ(guion->mostrados[0].botones & Mensajes::Exclamation, Mensajes::Exclamation) << c.nombre;
        EXPECT_EQ(Cuenta(QStringLiteral("progr")), 0) << c.nombre;
        EXPECT_EQ(Cuenta(QStringLiteral("ent")), 1) << c.nombre;
    }

    // Files: another encoding than declared, a nesting too deep, a file too large.
    QTemporaryDir dir;
    // The lambda writes the bytes and returns the path. The QFile closes when the lambda returns,
    // so the file is complete before it is loaded.
    auto fichero = [&](const char* nombre, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromUtf8(nombre)));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    const QByteArray fila = "<TBL NOM=\"PROGR\"><FIL><CODEXP>E1</CODEXP><NOMPROGR>A\xF1o</NOMPROGR></FIL></TBL>";
    // The document declares UTF-8 but holds a lone 0xF1 byte, which is not valid UTF-8.
    const QString codificacion = fichero("utf8.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?><DATA>" + fila + "</DATA>");
    // Three hundred nested A elements inside a table.
    const QString profundo = fichero("profundo.xml", "<DATA>" + fila + QByteArray("<A>").repeated(300)
                                                         + QByteArray("</A>").repeated(300) + "</DATA>");
    // Each copy of fila is 77 bytes, so 200 copies plus the DATA tags make 15,413 bytes, above the
    // limit of 10,000 set below. The other two files are well under that limit.
    const QString grande = fichero("grande.xml", "<DATA>" + fila.repeated(200) + "</DATA>");
    const qint64 limite = DocumentoXML::TamanoMaximo();
    // The size limit is global, so its earlier value is kept and put back after the loop.
    DocumentoXML::FijaTamanoMaximo(10000);
    for (const QString& ruta : {codificacion, profundo, grande}) {
        Mensajes::GuionPrueba guion;
        EXPECT_EQ(XML::CargarXML(ruta, false, 0), 1) << ruta.toStdString();
        ASSERT_EQ(guion->mostrados.size(), 1);
        EXPECT_TRUE(guion->mostrados[0].texto.contains(QStringLiteral("url: ") + ruta));
        EXPECT_EQ(Cuenta(QStringLiteral("progr")), 0);
    }
    DocumentoXML::FijaTamanoMaximo(limite);
    // The same rows in the declared encoding load.
    const QString bueno = fichero("bueno.xml", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><DATA>" + fila + "</DATA>");
    EXPECT_EQ(XML::CargarXML(bueno, false, 0), 0);
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT nomprogr FROM progr")), Variante(QStringLiteral("Año")));
}

// Rows whose keys collide, in the file or with the stored rows, are refused before the first
// insert: a message, nothing loaded, and the program goes on.
TEST(FicherosBD, ClavesRepetidasSeRechazanAntesDeInsertar)
{
    BaseDePrueba bd;
    // The stored key is in upper case, so a key from the file that differs only in case collides
    // with it.
    Inserta(QStringLiteral("INSERT INTO config VALUES (?,?)"), {QStringLiteral("YA"), QStringLiteral("0")});
    struct Caso {
        const char* nombre;
        QString filas;
    };
    // Keys are compared without regard to case, both within the file (K and k) and against stored
    // rows (ya and YA). A Null key is refused too.
    const Caso casos[] = {
        {"en el fichero", QStringLiteral("<FIL><CLAVE>K</CLAVE><VALOR>1</VALOR></FIL><FIL><CLAVE>k</CLAVE><VALOR>2</VALOR></FIL>")},
        {"con la base", QStringLiteral("<FIL><CLAVE>A</CLAVE><VALOR>1</VALOR></FIL><FIL><CLAVE>ya</CLAVE><VALOR>2</VALOR></FIL>")},
        {"clave nula", QStringLiteral("<FIL><CLAVE>Null</CLAVE><VALOR>1</VALOR></FIL>")},
    };
    for (const Caso& c : casos) {
        Mensajes::GuionPrueba guion;
        // The whole load runs inside an outer transaction. The count is checked before the
        // rollback, so it shows the loader itself inserted nothing.
        gConexion->BeginTrans();
        EXPECT_EQ(XML::CargarXML(QStringLiteral("<DATA><TBL NOM=\"CONFIG\">") + c.filas + QStringLiteral("</TBL></DATA>"), false, 1), 1)
            << c.nombre;
        EXPECT_EQ(Cuenta(QStringLiteral("config")), 1) << c.nombre;
        // Rolled back before the next case, so every case starts from the single YA row.
        gConexion->RollbackTrans();
        ASSERT_EQ(guion->mostrados.size(), 1) << c.nombre;
        EXPECT_TRUE(guion->mostrados[0].texto.contains(QStringLiteral("CONFIG"))) << guion->mostrados[0].texto.toStdString();
    }
    // A fraction bound for an integer column is converted as the dialect converts it.
    EXPECT_EQ(XML::CargarXML(QStringLiteral("<DATA><TBL NOM=\"PROGR\"><FIL><CODEXP>E1</CODEXP><CODESTPA>2,5</CODESTPA></FIL>"
                                            "<FIL><CODEXP>E2</CODEXP><CODESTPA>3,5</CODESTPA></FIL></TBL></DATA>"),
                             false, 1),
              0);
    // 2,5 becomes 2 and 3,5 becomes 4: halves are rounded to the even neighbour.
    EXPECT_EQ(AccesoBD::ListaSQL(QStringLiteral("SELECT CODESTPA FROM PROGR ORDER BY CODEXP")),
              ListaVariantes({Variante(qint16(2)), Variante(qint16(4))}));
}

// The first query is valid and yields rows before the second one fails. Even so, the destination
// keeps its bytes and no other file is left in the folder.
TEST(FicherosBD, UnFalloAlEscribirNoTocaElDestino)
{
    BaseDePrueba bd;
    FilasDeEjemplo();
    QTemporaryDir salida;
    const QString fichero = salida.filePath(QStringLiteral("destino.xml"));
    {
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    // A statement that fails is a fault of the program: reported, and the destination untouched.
    EXPECT_THROW(XML::GenFicXML(fichero, QStringLiteral("ES2EE"),
                                {kSentencias[1], QStringLiteral("SELECT * FROM noexiste WHERE a='b'")}),
                 Errores::InformeFatal);
    EXPECT_EQ(Lee(fichero), QByteArray("anterior"));
    EXPECT_EQ(QDir(salida.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("destino.xml")});
}

// Conditions of the machine: the user reads why, the writer answers 1, the destination is as
// it was and no temporary file is left; the program goes on.
TEST(FicherosBD, UnDestinoQueNoSePuedeEscribirSeDiceYNoDejaNada)
{
    // The 400 extra rows of 200 and 300 characters give about 200,000 characters, far more than
    // the 64k disk can hold.
    BaseDePrueba bd;
    FilasDeEjemplo();
    // Enough rows for a file far larger than the small disk below.
    for (int i = 0; i < 400; ++i)
        Inserta(kInsProgr, {QStringLiteral("E1"), QString::number(100 + i),
                            QString(200, QLatin1Char('x')), qint16(0), 1.0, false, QString(300, QLatin1Char('y'))});
    // The folders are created before they are mounted on. carpeta.xml is a folder that takes the
    // place of the destination file.
    QTemporaryDir salida;
    const QString lleno = salida.filePath(QStringLiteral("lleno"));
    const QString soloLectura = salida.filePath(QStringLiteral("solo_lectura"));
    QDir(salida.path()).mkpath(QStringLiteral("lleno"));
    QDir(salida.path()).mkpath(QStringLiteral("solo_lectura"));
    QDir(salida.path()).mkpath(QStringLiteral("carpeta.xml"));
    // Each Montaje mounts a small file system with the given options. montado() tells whether the
    // mount took effect.
    Pruebas::Montaje discoLleno(lleno, QStringLiteral("size=64k"));
    Pruebas::Montaje discoSoloLectura(soloLectura, QStringLiteral("ro,size=64k"));

    struct Caso {
        const char* nombre;
        QString destino;
        bool necesitaMontaje;
        bool montado;
        const char* motivo;
        bool conAnterior;   // a file is there before and must keep its bytes
    };
    const QList<Caso> casos = {
        {"sin carpeta", salida.filePath(QStringLiteral("no/hay/carpeta.xml")), false, true, "no existe", false},
        {"una carpeta como fichero", salida.filePath(QStringLiteral("carpeta.xml")), false, true, "es una carpeta", false},
        {"disco lleno", lleno + QStringLiteral("/destino.xml"), true, discoLleno.montado(), "el disco está lleno", true},
        {"carpeta de solo lectura", soloLectura + QStringLiteral("/destino.xml"), true, discoSoloLectura.montado(),
         "no se puede escribir en la carpeta", false},
    };
    int probados = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases that need a mount are skipped when mounting failed. The two that need none
        // always run.
        if (c.necesitaMontaje && !c.montado)
            continue;   // mounting needs root
        ++probados;
        // Only the full disk has an earlier file, which must keep its bytes after a failed write.
        if (c.conAnterior) {
            QFile f(c.destino);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("anterior");
        }
        // The folder is listed before the attempt so that any file left behind by it, hidden ones
        // included, shows as a difference.
        const QStringList antes = QDir(QFileInfo(c.destino).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        Mensajes::GuionPrueba guion;
        EXPECT_EQ(XML::GenFicXML(c.destino, QStringLiteral("ES2EE"), {kSentencias[1]}, QStringLiteral("abc")), 1);
        ASSERT_EQ(guion->mostrados.size(), 1);
        const QString texto = guion->mostrados[0].texto;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("No se ha podido escribir el fichero ") + c.destino)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.motivo))) << texto.toStdString();
        // The bits under 0x70 must hold Exclamation and no other value.
        EXPECT_EQ(guion->mostrados[0].botones & 0x70, int(Mensajes::Exclamation));
        EXPECT_EQ(QDir(QFileInfo(c.destino).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), antes);
        if (c.conAnterior) {
            EXPECT_EQ(Lee(c.destino), QByteArray("anterior"));
        }
    }
    // At least the two cases that need no mount must have run.
    EXPECT_GE(probados, 2);
    // The same writer writes again once the destination is usable.
    const QString bueno = salida.filePath(QStringLiteral("bueno.xml"));
    // The writer itself has no state that blocks a new file once the destination can be written.
    EXPECT_EQ(XML::GenFicXML(bueno, QStringLiteral("ES2EE"), {kSentencias[1]}, QStringLiteral("abc")), 0);
    EXPECT_TRUE(Lee(bueno).endsWith("</DATA>\r\n"));
}

// The check code is the CRC of the dossier code followed by its counter. The counter is kept in
// CONFIG under NUM_MODIF_ plus the dossier code.
TEST(FicherosBD, CodigoDeComprobacion)
{
    BaseDePrueba bd;
    QString codExp = QStringLiteral("061G1234567820240601");
    // The dossier code is read through the lambda at each call, so changing codExp below changes
    // the current dossier.
    clsCodComprobSolic cod([&] { return codExp; });
    auto contador = [&] {
        return AccesoBD::ValorSQL(QStringLiteral("SELECT valor FROM config WHERE clave=?"),
                                  {QStringLiteral("NUM_MODIF_") + codExp});
    };
    // The row already holds "0" right after construction. With two saves it goes from "0" to "2",
    // and the code is the CRC of the dossier code followed by "2".
    EXPECT_EQ(contador(), Variante(QStringLiteral("0")));
    EXPECT_EQ(cod.Valor(), CRC::CRC32Hex(codExp + QStringLiteral("0")));
    EXPECT_EQ(cod.GuardaBD(), 0);
    EXPECT_EQ(cod.GuardaBD(), 0);
    EXPECT_EQ(contador(), Variante(QStringLiteral("2")));
    EXPECT_EQ(cod.Valor(), CRC::CRC32Hex(codExp + QStringLiteral("2")));
    // A second instance keeps the counter.
    clsCodComprobSolic otro([&] { return codExp; });
    EXPECT_EQ(contador(), Variante(QStringLiteral("2")));

    // A dossier that became current later has no counter row until its first save, which
    // creates it and counts: every saved change yields a new code.
    codExp = QStringLiteral("061B8765432120240601");
    // With no counter row, the CRC is taken of the dossier code alone, with no digit after it.
    EXPECT_EQ(cod.Valor(), CRC::CRC32Hex(codExp));
    gConexion->BeginTrans();
    EXPECT_EQ(cod.GuardaBD(), 0);
    gConexion->CommitTrans();
    EXPECT_EQ(contador(), Variante(QStringLiteral("1")));
    EXPECT_EQ(cod.Valor(), CRC::CRC32Hex(codExp + QStringLiteral("1")));
    // Inside a save that is rolled back, the new row goes too.
    codExp = QStringLiteral("061C0000000020240601");
    gConexion->BeginTrans();
    EXPECT_EQ(cod.GuardaBD(), 0);
    gConexion->RollbackTrans();
    // The rolled-back save takes the new counter row with it, so the query finds no value at all.
    EXPECT_TRUE(contador().esEmpty());
}
