// The XML document services and the lookups of the exchange format on loaded documents.
#include "interchange/DocumentoXML.h"
#include "interchange/Herram.h"
#include "interchange/XML.h"
#include "util/Cp1252.h"
#include "util/Errores.h"
#include "util/Mensajes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// An exchange file as this program writes them: Windows-1252, CR LF.
QString escribe(const QTemporaryDir& dir, const QString& nombre, const QString& texto)
{
    const QString ruta = dir.filePath(nombre);
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    QString t = texto;
    // Every LF becomes CR LF before encoding. The text is then written in Windows-1252, with '?'
    // for characters the code page lacks.
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    f.write(Cp1252::Codifica(t));
    return ruta;
}

// Writes the bytes exactly as given, for files whose encoding must not go through the code page.
QString escribeBytes(const QTemporaryDir& dir, const QString& nombre, const QByteArray& bytes)
{
    const QString ruta = dir.filePath(nombre);
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return ruta;
}

// The declaration names iso-8859-1 while escribe writes Windows-1252 bytes. The load test still
// expects the euro sign back from byte 0x80, so the loader reads this label as Windows-1252.
const char* const kCabecera = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n";

// A document with two tables; PROGR rows 001, 002 and 001 again (another dossier).
const QString kFichero = QString::fromUtf8(kCabecera) + QStringLiteral(
    "<DATA VERSION=\"2.0.39\" CODCOMPROB=\"1a2b\">\n"
    "\t<CODOPER>EE2ES</CODOPER>\n"
    "\t<TBL NOM=\"PROGR\">\n"
    "\t\t<FIL>\n\t\t\t<CODEXP>E1</CODEXP>\n\t\t\t<CODPROGR>001</CODPROGR>\n\t\t\t<NOMPROGR>Mayores &amp; \"solos\"</NOMPROGR>\n\t\t\t<CODESTPA>1</CODESTPA>\n\t\t</FIL>\n"
    "\t\t<FIL>\n\t\t\t<CODEXP>E1</CODEXP>\n\t\t\t<CODPROGR>002</CODPROGR>\n\t\t\t<NOMPROGR>O'Donnell&#10;segunda línea</NOMPROGR>\n\t\t\t<CODESTPA>Null</CODESTPA>\n\t\t</FIL>\n"
    "\t\t<FIL>\n\t\t\t<CODEXP>E2</CODEXP>\n\t\t\t<CODPROGR>001</CODPROGR>\n\t\t\t<NOMPROGR>Otro 1,5 €</NOMPROGR>\n\t\t\t<CODESTPA>0</CODESTPA>\n\t\t</FIL>\n"
    "\t</TBL>\n"
    "\t<TBL NOM=\"PROY\">\n\t</TBL>\n"
    "</DATA>\n");

// Each test gets its own temporary folder, removed together with the fixture.
class Documento : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

} // namespace

TEST_F(Documento, FicheroDeIntercambioSeLeeDecodificado)
{
    DocumentoXML doc;
    // If the load fails, the parse error report is printed with the assertion.
    ASSERT_TRUE(doc.load(escribe(dir, QStringLiteral("f.xml"), kFichero))) << XML::TxtErrorXML(doc.parseError()).toStdString();
    EXPECT_EQ(doc.selectSingleNode(QStringLiteral("/DATA/@VERSION")).text(), QStringLiteral("2.0.39"));
    EXPECT_EQ(doc.selectSingleNode(QStringLiteral("/DATA/CODOPER")).text(), QStringLiteral("EE2ES"));
    // Two TBL elements are found; the second one, PROY, has no rows.
    const QList<NodoXML> tablas = doc.selectNodes(QStringLiteral("/DATA/TBL"));
    ASSERT_EQ(tablas.size(), 2);
    EXPECT_EQ(tablas[0].atributo(QStringLiteral("NOM")), QStringLiteral("PROGR"));
    // A path passed to a node's selectNodes is resolved relative to that node.
    EXPECT_EQ(tablas[1].selectNodes(QStringLiteral("FIL")).size(), 0);
    const QList<NodoXML> filas = doc.selectNodes(QStringLiteral("/DATA/TBL[@NOM='PROGR']/FIL"));
    ASSERT_EQ(filas.size(), 3);
    // Entity references decoded, CR LF of the file not part of any text, € from byte 0x80.
    EXPECT_EQ(filas[0].hijo(QStringLiteral("NOMPROGR")).text(), QStringLiteral("Mayores & \"solos\""));
    EXPECT_EQ(filas[1].hijo(QStringLiteral("NOMPROGR")).text(), QStringLiteral("O'Donnell\nsegunda línea"));
    EXPECT_EQ(filas[2].hijo(QStringLiteral("NOMPROGR")).text(), QStringLiteral("Otro 1,5 €"));
    // Four element children: CODEXP, CODPROGR, NOMPROGR and CODESTPA. The white space text nodes
    // between them are not counted.
    EXPECT_EQ(filas[0].hijosElemento().size(), 4);
    // A node from another query compares equal to the row's parent, so NodoXML equality refers to
    // the same node of the document.
    EXPECT_EQ(filas[0].parentNode(), tablas[0]);
    // The text of an element includes that of its descendants, without the white space between them.
    EXPECT_EQ(filas[0].text(), QStringLiteral("E1001Mayores & \"solos\"1"));
}

TEST_F(Documento, PatronesDeSeleccion)
{
    DocumentoXML doc;
    // loadXML parses the text directly, with no file or code page involved.
    ASSERT_TRUE(doc.loadXML(kFichero));
    // The != predicate leaves out the PROY table, which has no rows in any case, so all three
    // CODPROGR of PROGR match.
    EXPECT_EQ(doc.selectNodes(QStringLiteral("/DATA/TBL[@NOM!='PROY']/FIL/CODPROGR")).size(), 3);
    // The quoted '001' is compared as a string, matching the first and third rows.
    EXPECT_EQ(doc.selectNodes(QStringLiteral("/DATA/TBL[@NOM='PROGR']/FIL[CODPROGR/text()='001']")).size(), 2);
    // Without quotes the element's text is compared as a number: "001" equals 1.
    EXPECT_EQ(doc.selectNodes(QStringLiteral("//FIL[CODPROGR/text()=1]")).size(), 2);
    // A path that matches nothing gives a null node and does not throw.
    EXPECT_TRUE(doc.selectSingleNode(QStringLiteral("/DATA/TBL[@NOM='NADA']")).esNulo());
    // A value with a quote goes in as a variable, never as part of the path.
    const VariablesXPath vars{{QStringLiteral("v"), QStringLiteral("O'Donnell\nsegunda línea")}};
    // The variable holds a newline and an apostrophe and matches only the second row. Neither
    // character needs escaping, because the value never becomes part of the path.
    EXPECT_EQ(doc.selectNodes(QStringLiteral("//FIL[NOMPROGR/text()=$v]"), vars).size(), 1);
    const VariablesXPath malicioso{{QStringLiteral("v"), QStringLiteral("x' or '1'='1")}};
    // The whole value is taken as one string, so the quotes inside it cannot close the literal,
    // and no CODPROGR equals it.
    EXPECT_EQ(doc.selectNodes(QStringLiteral("//FIL[CODPROGR/text()=$v]"), malicioso).size(), 0);
    // A malformed path throws ErrorEjecucion instead of giving an empty list.
    EXPECT_THROW(doc.selectNodes(QStringLiteral("/DATA/TBL[")), ErrorEjecucion);
}

TEST_F(Documento, QuitarNodoYVolverATexto)
{
    DocumentoXML doc;
    ASSERT_TRUE(doc.loadXML(kFichero));
    // This removes the first and third rows, whose CODPROGR equals 1 as a number, each from its
    // own parent. removeChild reports true for each.
    for (const NodoXML& fil : doc.selectNodes(QStringLiteral("//FIL[CODPROGR/text()=1]")))
        EXPECT_TRUE(fil.parentNode().removeChild(fil));
    // A '<' in the text must be escaped by xml() for the document to parse again below.
    doc.selectSingleNode(QStringLiteral("/DATA/CODOPER")).setText(QStringLiteral("A<B"));
    DocumentoXML otro;
    // Serialising and parsing again shows that both the removal and the escaping survive as text.
    ASSERT_TRUE(otro.loadXML(doc.xml())) << doc.xml().toStdString();
    const QList<NodoXML> filas = otro.selectNodes(QStringLiteral("/DATA/TBL/FIL"));
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0].hijo(QStringLiteral("CODPROGR")).text(), QStringLiteral("002"));
    // The newline inside NOMPROGR survives the round trip through xml().
    EXPECT_EQ(filas[0].hijo(QStringLiteral("NOMPROGR")).text(), QStringLiteral("O'Donnell\nsegunda línea"));
    EXPECT_EQ(otro.selectSingleNode(QStringLiteral("/DATA/CODOPER")).text(), QStringLiteral("A<B"));
    // A node that is not a child is not removed.
    EXPECT_FALSE(otro.documentElement().removeChild(filas[0]));
}

TEST_F(Documento, FicherosQueNoSeCargan)
{
    // DATA with 50 nested A elements reaches depth 51. That is above the limit of 20 set below and
    // within the restored limit of 256.
    QString profundo = QStringLiteral("<DATA>");
    for (int i = 0; i < 50; ++i)
        profundo += QStringLiteral("<A>");
    for (int i = 0; i < 50; ++i)
        profundo += QStringLiteral("</A>");
    profundo += QStringLiteral("</DATA>");
    // The declaration, the tags and 5000 spaces go beyond the 4000-byte limit set below.
    QByteArray grande = QByteArray(kCabecera) + "<DATA>" + QByteArray(5000, ' ') + "</DATA>";

    // The limits are static and shared by every DocumentoXML. They stay in force until they are
    // restored after the loop.
    DocumentoXML::FijaProfundidadMaxima(20);
    DocumentoXML::FijaTamanoMaximo(4000);
    struct Caso {
        const char* nombre;
        QString ruta;
        int codigo;
    };
    // A code of -1 means the case only requires some non-zero code. In the encoding cases, byte
    // 0xF1 alone is not valid UTF-8, whether UTF-8 is declared or assumed with no declaration.
    const Caso casos[] = {
        {"no existe", dir.filePath(QStringLiteral("falta.xml")), DocumentoXML::ErrFicheroNoEncontrado},
        {"no es XML", escribe(dir, QStringLiteral("a.xml"), QStringLiteral("esto no es XML\n")), -1},
        {"vacío", escribeBytes(dir, QStringLiteral("b.xml"), QByteArray()), -1},
        {"cortado", escribe(dir, QStringLiteral("c.xml"), kFichero.left(kFichero.size() / 2)), -1},
        {"dos raíces", escribe(dir, QStringLiteral("d.xml"), QStringLiteral("<DATA/><DATA/>")), -1},
        {"UTF-8 declarado, bytes de 1252",
         escribeBytes(dir, QStringLiteral("e.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\"?><DATA>A\xF1o</DATA>"),
         DocumentoXML::ErrCodificacion},
        {"sin declaración, bytes de 1252", escribeBytes(dir, QStringLiteral("f.xml"), "<DATA>A\xF1o</DATA>"),
         DocumentoXML::ErrCodificacion},
        {"codificación desconocida",
         escribeBytes(dir, QStringLiteral("g.xml"), "<?xml version=\"1.0\" encoding=\"koi8-r\"?><DATA/>"),
         DocumentoXML::ErrCodificacion},
        {"anidado en exceso", escribe(dir, QStringLiteral("h.xml"), profundo), DocumentoXML::ErrAnidamiento},
        {"demasiado grande", escribeBytes(dir, QStringLiteral("i.xml"), grande), DocumentoXML::ErrDemasiadoGrande},
    };
    for (const Caso& c : casos) {
        DocumentoXML doc;
        // Every failure leaves a non-zero code, a reason, the file's path as url and a null
        // document element.
        EXPECT_FALSE(doc.load(c.ruta)) << c.nombre;
        EXPECT_NE(doc.parseError().errorCode, 0) << c.nombre;
        if (c.codigo > 0) {
            EXPECT_EQ(doc.parseError().errorCode, c.codigo) << c.nombre;
        }
        EXPECT_FALSE(doc.parseError().reason.isEmpty()) << c.nombre;
        EXPECT_EQ(doc.parseError().url, c.ruta) << c.nombre;
        EXPECT_TRUE(doc.documentElement().esNulo()) << c.nombre;
    }
    // The default limits are restored so that later tests load normally.
    DocumentoXML::FijaProfundidadMaxima(256);
    DocumentoXML::FijaTamanoMaximo(qint64(256) * 1024 * 1024);

    // Within the limits the same shapes load.
    DocumentoXML doc;
    // The same document is reused. Each successful load replaces the earlier content.
    EXPECT_TRUE(doc.load(escribe(dir, QStringLiteral("h2.xml"), profundo)));
    EXPECT_TRUE(doc.load(escribeBytes(dir, QStringLiteral("i2.xml"), grande)));
    // A UTF-8 byte order mark followed by UTF-8 bytes loads with no declaration, and the two-byte
    // sequence decodes to 'ñ'.
    EXPECT_TRUE(doc.load(escribeBytes(dir, QStringLiteral("j.xml"), "\xEF\xBB\xBF<DATA>A\xC3\xB1o</DATA>")));
    EXPECT_EQ(doc.documentElement().text(), QStringLiteral("Año"));
}

TEST_F(Documento, TextoDelErrorDeAnalisis)
{
    DocumentoXML doc;
    // The mismatched end tag sits on the fourth line, counting the declaration line that escribe
    // ends with CR LF.
    const QString ruta = escribe(dir, QStringLiteral("mal.xml"),
                                 QString::fromUtf8(kCabecera) + QStringLiteral("<DATA>\n\t<TBL NOM=\"A\">\n\t</TBX>\n</DATA>\n"));
    ASSERT_FALSE(doc.load(ruta));
    // TxtErrorXML gives seven fields separated by CR LF, in the fixed order checked below.
    const QStringList lineas = XML::TxtErrorXML(doc.parseError()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lineas.size(), 7);
    const char* const prefijos[] = {"errorCode: ", "filepos: ", "line: ", "linepos: ", "reason: ", "srcText: ", "url: "};
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(lineas[i].startsWith(QString::fromUtf8(prefijos[i]))) << lineas[i].toStdString();
    EXPECT_EQ(lineas[2], QStringLiteral("line: 4"));
    // srcText is the offending line as written, its leading tab included.
    EXPECT_EQ(lineas[5], QStringLiteral("srcText: \t</TBX>"));
    EXPECT_EQ(lineas[6], QStringLiteral("url: ") + ruta);
    EXPECT_NE(lineas[0], QStringLiteral("errorCode: 0"));
}

TEST_F(Documento, LeerNodoXML)
{
    const QString ruta = escribe(dir, QStringLiteral("f.xml"), kFichero);
    Mensajes::GuionPrueba guion;
    bool error = false;
    // The text of the first matching node is returned: "E1" from the first row, with no message
    // shown.
    EXPECT_EQ(XML::LeerNodoXML(ruta, QStringLiteral("/DATA/TBL[@NOM='PROGR']/FIL/CODEXP"), &error), QStringLiteral("E1"));
    EXPECT_FALSE(error);
    EXPECT_TRUE(guion->mostrados.isEmpty());

    // A path with no match gives an empty text, sets the error flag and shows one exclamation
    // message. The message is the fixed text followed directly by the path, with no separator.
    EXPECT_EQ(XML::LeerNodoXML(ruta, QStringLiteral("/DATA/TBL[@NOM='EXP']/FIL/CODEXP"), &error), QString());
    EXPECT_TRUE(error);
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].texto, QStringLiteral("Nodo no encontrado/DATA/TBL[@NOM='EXP']/FIL/CODEXP"));
    EXPECT_EQ(guion->mostrados[0].botones & Mensajes::Exclamation, Mensajes::Exclamation);

    // A file that does not parse is not reported through the error flag. It is thrown as
    // InformeFatal with a single line naming the file.
    const QString malo = escribe(dir, QStringLiteral("malo.xml"), QStringLiteral("<DATA>"));
    try {
        XML::LeerNodoXML(malo, QStringLiteral("/DATA/CODOPER"));
        FAIL() << "a file that is not XML must be reported";
    } catch (const Errores::InformeFatal& e) {
        EXPECT_EQ(e.lineas(), QStringList{QStringLiteral("El fichero ") + malo + QStringLiteral(" no es XML o es XML no válido")});
    }
}

TEST_F(Documento, VersionFicOK)
{
    Mensajes::GuionPrueba guion;
    struct Caso {
        const char* version;
        bool ok;
    };
    // The cut is at 1.3.23, compared after normalising. "1.3.9" is refused although it sorts after
    // "1.3.23" as plain text, and "1.10.0" is accepted.
    const Caso casos[] = {{"1.3.9", false}, {"1.3.22", false}, {"1.3.23", true}, {"1.10.0", true}, {"2.0.39", true}};
    for (const Caso& c : casos) {
        // Every case overwrites the same file, so each check reads only its own version.
        const QString ruta = escribe(dir, QStringLiteral("v.xml"),
                                     QString::fromUtf8(kCabecera) + QStringLiteral("<DATA VERSION=\"%1\" CODCOMPROB=\"0\"/>").arg(QString::fromUtf8(c.version)));
        EXPECT_EQ(Herram::VersionFicOK(ruta), c.ok) << c.version;
    }
    EXPECT_TRUE(guion->mostrados.isEmpty());
    // Without VERSION the lookup says so and the file fails the test.
    EXPECT_FALSE(Herram::VersionFicOK(escribe(dir, QStringLiteral("sin.xml"), QStringLiteral("<DATA/>"))));
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].texto, QStringLiteral("Nodo no encontrado/DATA/@VERSION"));
}

TEST_F(Documento, BusquedasEnTablas)
{
    DocumentoXML doc;
    ASSERT_TRUE(doc.loadXML(kFichero));
    const QString P = QStringLiteral("PROGR");
    // With 1 as the last argument, repeats are kept in file order. With 0, each value is kept
    // once, at its first occurrence.
    EXPECT_EQ(XML::ValoresColXML(doc, P, QStringLiteral("CODPROGR"), 1),
              (QStringList{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("001")}));
    EXPECT_EQ(XML::ValoresColXML(doc, P, QStringLiteral("CODPROGR"), 0), (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
    // A table with no rows gives an empty list.
    EXPECT_TRUE(XML::ValoresColXML(doc, QStringLiteral("PROY"), QStringLiteral("CODPROGR"), 1).isEmpty());

    // An empty text as the default makes the result come back as text.
    const Variante texto(QString{});
    // Line feeds come back as CR LF; the key value is compared as it stands, quotes included.
    EXPECT_EQ(XML::BuscarValorXML(doc, P, QStringLiteral("CODPROGR"), QStringLiteral("002"), QStringLiteral("NOMPROGR"), texto),
              QStringLiteral("O'Donnell\r\nsegunda línea"));
    EXPECT_EQ(XML::BuscarValorXML(doc, P, QStringLiteral("NOMPROGR"), QStringLiteral("O'Donnell\nsegunda línea"),
                                  QStringLiteral("CODPROGR"), texto),
              QStringLiteral("002"));
    // A key containing quotes matches no row, and the default's text is returned.
    EXPECT_EQ(XML::BuscarValorXML(doc, P, QStringLiteral("CODPROGR"), QStringLiteral("x' or '1'='1"), QStringLiteral("CODEXP"),
                                  Variante(QStringLiteral("nada"))),
              QStringLiteral("nada"));
    // A numeric default: the found text goes through a number; "Null" gives the default.
    EXPECT_EQ(XML::BuscarValorXML(doc, P, QStringLiteral("CODPROGR"), QStringLiteral("001"), QStringLiteral("CODESTPA"), Variante(qint32(0))),
              QStringLiteral("1"));
    // Row 002 holds "Null" in CODESTPA, which counts as no value, so the numeric default 0 is
    // returned.
    EXPECT_EQ(XML::BuscarValorXML(doc, P, QStringLiteral("CODPROGR"), QStringLiteral("002"), QStringLiteral("CODESTPA"), Variante(qint32(0))),
              QStringLiteral("0"));
    // No row has key 009, so the default 7 comes back as text.
    EXPECT_EQ(XML::BuscarValorXML(doc, P, QStringLiteral("CODPROGR"), QStringLiteral("009"), QStringLiteral("CODESTPA"), Variante(qint32(7))),
              QStringLiteral("7"));

    // The CODEXP of every row whose CODPROGR is "001" is returned, in file order.
    EXPECT_EQ(XML::BuscarValoresXML(doc, P, QStringLiteral("CODPROGR"), QStringLiteral("001"), QStringLiteral("CODEXP")),
              (QStringList{QStringLiteral("E1"), QStringLiteral("E2")}));
    // The key is compared as text here, so "1" does not match "001". This differs from the
    // unquoted XPath comparison in PatronesDeSeleccion.
    EXPECT_TRUE(XML::BuscarValoresXML(doc, P, QStringLiteral("CODPROGR"), QStringLiteral("1"), QStringLiteral("CODEXP")).isEmpty());
}
