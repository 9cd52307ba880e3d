// The page set-up written around printing and the pages laid out from a document: header and
// footer on every page, the browser's codes, the margins, and the PDF file's text.
#include "DocumentosPrueba.h"

#include "documents/ImpresionListado.h"
#include "documents/Listados.h"
#include "documents/clsListExt.h"
#include "interchange/clsCodComprobSolic.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

using namespace PruebasDocumentos;
using ImpresionListado::PartesLinea;

namespace {

// LeeConfig reads one named value of the page set-up key under HKEY_CURRENT_USER and returns it as
// text; the tests compare these values as strings, so margins are checked in their written form
// such as "0.800000".
QString LeeConfig(const char* valor)
{
    return Registry::LeeValorReg(Registry::HKEY_CURRENT_USER, Listados::CLAVE_CONFIG_PAG, QString::fromLatin1(valor)).aTexto();
}

// Config gathers the four page set-up values in a fixed order: footer, header, top margin, bottom
// margin. ESTANDAR and every expected list in these tests follow the same order.
QStringList Config() { return {LeeConfig("footer"), LeeConfig("header"), LeeConfig("margin_top"), LeeConfig("margin_bottom")}; }

const QStringList ESTANDAR = {QStringLiteral("&w&bPágina &p de &P"), QStringLiteral("&u&b&d"), QStringLiteral("0.750000"),
                              QStringLiteral("0.750000")};

class Impresion : public Documentos {
protected:
    // Builds a path inside the fixture's folder by joining carpeta.Dir() and the plain file name
    // with a slash.
    QString Fichero(const char* nombre) { return carpeta.Dir() + QLatin1Char('/') + QString::fromLatin1(nombre); }
    // Opens the main window, sets the entity's NIF and opens dossier EXP for modification. A
    // failing ASSERT_TRUE inside this void helper returns only from the helper, so the calling
    // test carries on after it.
    void AbreExpediente()
    {
        Principal();
        DatSolic().NIFEnt(NIF);
        ASSERT_TRUE(DatSolic().EditExp(EXP, OPER_MODIF));
    }
};

} // namespace

// PartesLinea splits a header or footer line into left, centre and right parts, with page 2 of 7,
// title "Título" and address "/tmp/x.htm". Text before the first &b goes left. With a single &b
// the rest goes right; with two, the text between them is centred. For "a&bb&bc&bd" a third &b
// opens no new part, so "c" and "d" join on the right. "&&" yields one literal '&', a lone
// trailing '&' stays as typed, and an empty line gives three empty parts.
TEST(PartesCabecera, CodigosDelNavegador)
{
    // &d is expected to expand to the current date in this dd/MM/yyyy form, so the expected value
    // is computed when the test runs.
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    struct Caso {
        QString linea;
        QStringList partes;
    };
    const QList<Caso> casos = {
        {QStringLiteral("&w&bPágina &p de &P"), {QStringLiteral("Título"), QString(), QStringLiteral("Página 2 de 7")}},
        {QStringLiteral("&u&b&d"), {QStringLiteral("/tmp/x.htm"), QString(), hoy}},
        {QStringLiteral("&bExp. ___/26&b"), {QString(), QStringLiteral("Exp. ___/26"), QString()}},
        {QStringLiteral("&bExp. ___/26&bProgr. - 003"), {QString(), QStringLiteral("Exp. ___/26"), QStringLiteral("Progr. - 003")}},
        {QStringLiteral("Página &p de &P&bCódigo de comprobación: AB12"),
         {QStringLiteral("Página 2 de 7"), QString(), QStringLiteral("Código de comprobación: AB12")}},
        {QStringLiteral("Sólo a la izquierda && más"), {QStringLiteral("Sólo a la izquierda & más"), QString(), QString()}},
        {QStringLiteral("a&bb&bc&bd"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("cd")}},
        {QString(), {QString(), QString(), QString()}},
        {QStringLiteral("fin &"), {QStringLiteral("fin &"), QString(), QString()}},
    };
    // Each failure is labelled with the line that produced it.
    for (const Caso& c : casos)
        EXPECT_EQ(PartesLinea(c.linea, 2, 7, QStringLiteral("Título"), QStringLiteral("/tmp/x.htm")), c.partes) << qPrintable(c.linea);
}

// CabeceraImpresion builds the header line from the print type, the dossier code, the programme
// code and the project code. Types 0 and 1 centre only the dossier label between two &b. Type 2
// adds "Progr. - 003" on the right, and type 3 adds "Proy. - 004" as well. Type 4 pads the label
// with 39 spaces, and type 5 gives an empty header.
TEST_F(Impresion, CabeceraPorTipoDeImpreso)
{
    const QString exp = QStringLiteral("101G1234567820120301");
    const QString raya = QStringLiteral("Exp. _______________/12");
    struct Caso {
        int tipo;
        QString cabecera;
    };
    const QList<Caso> casos = {
        {0, QStringLiteral("&b") + raya + QStringLiteral("&b")},
        {1, QStringLiteral("&b") + raya + QStringLiteral("&b")},
        {2, QStringLiteral("&b") + raya + QStringLiteral("&bProgr. - 003")},
        {3, QStringLiteral("&b") + raya + QStringLiteral("&bProgr. - 003 Proy. - 004")},
        {4, QStringLiteral("&b") + QString(39, QLatin1Char(' ')) + raya + QStringLiteral("&b")},
        {5, QString()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Listados::CabeceraImpresion(c.tipo, exp, QStringLiteral("003"), QStringLiteral("004")), c.cabecera) << c.tipo;
    // The fifth argument set to true appends " (Borrador)" to the centred label, inside the
    // closing &b.
    EXPECT_EQ(Listados::CabeceraImpresion(0, exp, QString(), QString(), true), QStringLiteral("&b") + raya + QStringLiteral(" (Borrador)&b"));

    // A special call says "Act." for "Progr.".
    QFile marca(carpeta.Dir() + QLatin1Char('/') + AmbConv::MarcaConvEsp());
    // An empty file with the name from AmbConv::MarcaConvEsp, placed in the fixture folder, is
    // enough to switch the wording; it is only created and closed, never written to.
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    EXPECT_EQ(Listados::CabeceraImpresion(2, exp, QStringLiteral("003"), QString()), QStringLiteral("&b") + raya + QStringLiteral("&bAct. - 003"));
    // The marker is removed once the special wording has been checked.
    marca.remove();
}

TEST_F(Impresion, ConfiguracionDeImpresionYEstandar)
{
    // Restoring first makes the starting state ESTANDAR, whatever an earlier test left in the
    // settings.
    Listados::RestaurarConfigPag();
    ASSERT_EQ(Config(), ESTANDAR);
    // At entity level nothing changes.
    DatSolic().TipoImpreso(0);
    // With no dossier open, ConfigPagImpresion leaves all four values as they were.
    Listados::ConfigPagImpresion();
    EXPECT_EQ(Config(), ESTANDAR);

    // With dossier EXP open, the same call writes the dossier's header, a footer with the
    // verification code, and 0.800000 margins.
    AbreExpediente();
    DatSolic().TipoImpreso(0);
    Listados::ConfigPagImpresion();
    // The code is read after ConfigPagImpresion and must be non-empty, so the footer comparison
    // below really checks a code.
    const QString codigo = DatSolic().CodComprob().Valor();
    ASSERT_FALSE(codigo.isEmpty());
    EXPECT_EQ(Config(), (QStringList{QStringLiteral("Página &p de &P&bCódigo de comprobación: ") + codigo,
                                     QStringLiteral("&bExp. _______________/26&b"), QStringLiteral("0.800000"), QStringLiteral("0.800000")}));
    // ConfigActual reads the margins back as numbers: "0.800000" becomes 0.8.
    const ImpresionListado::ConfigPagina cfg = ImpresionListado::ConfigActual();
    EXPECT_DOUBLE_EQ(cfg.margenSup, 0.8);
    EXPECT_DOUBLE_EQ(cfg.margenInf, 0.8);

    Listados::RestaurarConfigPag();
    EXPECT_EQ(Config(), ESTANDAR);
    // Kept in the settings file, where a later run finds it.
    QFile ini(Rutas::FicheroIni());
    // The registry values are kept in the settings file named by Rutas::FicheroIni, under a
    // section named after the page set-up key path.
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("[Registro HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\PageSetup]")));
}

TEST_F(Impresion, CadaPaginaLlevaCabeceraYPieConElCodigo)
{
    AbreExpediente();
    // The printing set-up is written before the HTML is built and converted, because the header
    // and footer checked below come from it.
    DatSolic().TipoImpreso(0);
    Listados::ConfigPagImpresion();
    const QString codigo = DatSolic().CodComprob().Valor();

    const QString html = Fichero("largo.htm");
    clsListExt o(html);
    o.InsertaTit1Centr(QStringLiteral("Documento de prueba"));
    o.InsertaFilRecuadr({60, 40}, {NOM_ENT, QStringLiteral("1.234,50 €")});
    // The title and 91 boxed rows make the document run over several pages; the test asserts at
    // least 3.
    for (int i = 1; i <= 90; ++i)
        o.InsertaFilRecuadr({60, 40}, {QStringLiteral("Fila %1").arg(i), QStringLiteral("%1,00").arg(i)});
    // A forced page break puts "Tras el salto" on a page of its own; the check after the loop
    // confirms that row 90 is not on that page.
    o.InsertaSaltoPag();
    o.InsertaTxt(QStringLiteral("Tras el salto"));
    // POS_SOLO makes the file a single document, with both its head and its tail written.
    ASSERT_TRUE(o.GenFic(clsListExt::POS_SOLO));

    const QString pdf = Fichero("largo.pdf");
    QString error;
    // GuardaPDF returns the number of pages written, or 0 on failure with the reason in error; the
    // reason is printed if the assertion fails.
    const int n = ImpresionListado::GuardaPDF(html, pdf, &error);
    ASSERT_GE(n, 3) << qPrintable(error);
    const QStringList paginas = PaginasPDF(pdf);
    // The text read back must have exactly as many pages as GuardaPDF reported.
    ASSERT_EQ(paginas.size(), n);
    for (int i = 0; i < n; ++i) {
        const QString p = Simplifica(paginas.at(i));
        EXPECT_TRUE(p.contains(QStringLiteral("Exp. _______________/26"))) << i;
        // Page i, counted from zero, must read "Página i+1 de n"; for example, the first of 3
        // pages reads "Página 1 de 3".
        EXPECT_TRUE(p.contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(n))) << i;
        EXPECT_TRUE(p.contains(QStringLiteral("Código de comprobación: ") + codigo)) << i;
    }
    // The data text as typed, the rows in order, the page break before the last paragraph.
    EXPECT_TRUE(Simplifica(paginas.at(0)).contains(NOM_ENT));
    EXPECT_TRUE(Simplifica(paginas.at(0)).contains(QStringLiteral("1.234,50 €")));
    EXPECT_TRUE(Simplifica(paginas.join(QString())).contains(QStringLiteral("Fila 90")));
    EXPECT_TRUE(Simplifica(paginas.last()).contains(QStringLiteral("Tras el salto")));
    EXPECT_FALSE(Simplifica(paginas.last()).contains(QStringLiteral("Fila 90")));

    // With the standard set-up: the title at the left, the page at the right.
    Listados::RestaurarConfigPag();
    // The same HTML, converted after the restore, gives the same page count but different margins
    // text. This shows that the header and footer are applied during conversion and are not stored
    // in the HTML.
    ASSERT_EQ(ImpresionListado::GuardaPDF(html, pdf, &error), n);
    const QStringList estandar = PaginasPDF(pdf);
    ASSERT_EQ(estandar.size(), n);
    // The standard footer "&w&bPágina &p de &P" puts the window title on the left and the page
    // count on the right, so the page text reads "Solicitud de Subvenciones Página 1 de n".
    EXPECT_TRUE(Simplifica(estandar.at(0)).contains(QStringLiteral("Solicitud de Subvenciones Página 1 de %1").arg(n)));
    EXPECT_FALSE(Simplifica(estandar.at(0)).contains(QStringLiteral("Código de comprobación")));
}

TEST_F(Impresion, UnPDFQueNoSePuedeEscribirNoDejaNada)
{
    const QString html = Fichero("corto.htm");
    clsListExt o(html);
    o.InsertaTxt(QStringLiteral("Corto"));
    ASSERT_TRUE(o.GenFic(clsListExt::POS_SOLO));
    QString error;
    // A target inside a folder that does not exist makes GuardaPDF return 0 and fill in error.
    EXPECT_EQ(ImpresionListado::GuardaPDF(html, carpeta.Dir() + QStringLiteral("/no/hay/carpeta.pdf"), &error), 0);
    EXPECT_FALSE(error.isEmpty());
    // An existing file is replaced whole.
    const QString pdf = Fichero("corto.pdf");
    ASSERT_GT(ImpresionListado::GuardaPDF(html, pdf, &error), 0);
    // The body text "Corto" must appear in the replacement file.
    EXPECT_TRUE(PaginasPDF(pdf).join(QString()).contains(QStringLiteral("Corto")));
}
