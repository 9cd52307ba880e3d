// Annex I of a dossier with 30 programmes (times QUELMIRA_BENCH_ESCALA, at most 999), from its
// loaded window (some 25 controls and the programme grid) into the document file, the file read
// back and laid out on A4 pages with room for the printed header and footer.
//   - BM_AnexoI (ours): Listados::GenAnexoI reads the window through Listados::Lectura, builds
//     the document's elements in clsListExt and writes the file (clsListExt::GenFic);
//     ImpresionListado::LeeHTML reads it and ImpresionListado::ComponePaginas lays it out.
//   - BM_AnexoICrudo (baseline): the same annex written by hand (AnexoICrudo.h, HTMLCrudo.h):
//     the same controls read straight from their widgets, the managing unit read with the same
//     statement on the raw handle, the UTF-8 bytes appended to a QByteArray; the file written
//     whole with the same permissions, read back and laid out with the plain Qt calls
//     ComponePaginas makes (base URL, HTML, page body of the same size).
//   - BM_AnexoIQt (a floor, no pair): the annex's HTML, already in a string, laid out by Qt.
// Before the runs the program stops unless the plain writer writes what the document builder
// writes (every element kind, awkward texts), both sides run the same statements, write the
// same bytes and lay out the same number of pages.
#include "AnexoICrudo.h"
#include "DocumentosBench.h"
#include "HTMLCrudo.h"

#include "context/clsDatSolic.h"
#include "documents/LecturaVentanas.h"
#include "documents/Listados.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>
#include <QUrl>

namespace {

const QString NIF = QStringLiteral("G12345678");
const QString EXP = QStringLiteral("101G1234567820260217");
const int NumProgr = std::min(999, ComunBench::Escalado(30));

using DocumentosBench::Ejecuta;

// The first byte where two texts differ, with some of each around it.
QByteArray Diferencia(const QByteArray& a, const QByteArray& b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    const qsizetype desde = std::max<qsizetype>(0, i - 60);
    return "byte " + QByteArray::number(i) + " of " + QByteArray::number(a.size()) + " / " + QByteArray::number(b.size())
           + "\n  ours:     " + a.mid(desde, 120).toPercentEncoding(" <>=\"/&;:.,-_#") + "\n  baseline: "
           + b.mid(desde, 120).toPercentEncoding(" <>=\"/&;:.,-_#");
}

// The plain writer against the document builder, on the open dossier's header: every element
// kind with awkward texts (markup, no-break spaces, CR LF, bare CR or LF, characters beyond
// the BMP, unpaired surrogates) and cell values on both sides of the number check, at each
// position of the file, with and without the optional line and the page header. Stops the
// program on the first difference.
void CompruebaEscritor()
{
    const QString raros[] = {QString(),
                             QStringLiteral("Texto sencillo"),
                             QStringLiteral("<b>Tom & \"Jerry\"</b> 'x'"),
                             QStringLiteral("línea 1\r\nlínea 2\r\n"),
                             QStringLiteral("\r\n"),
                             QStringLiteral("solo\rCR y solo\nLF\n\r"),
                             QString(QChar(0x00A0)),
                             QStringLiteral("a\u00A0b ñ € ") + QString::fromUcs4(U"\U0001D11E"),
                             QString(QChar(0xD834)) + QStringLiteral("x") + QString(QChar(0xDD1E)),
                             QStringLiteral("1.234,50")};
    const QString celdas[] = {QString(),
                              QStringLiteral("   "),
                              QString(QChar(0x00A0)),
                              QStringLiteral("1.234,50"),
                              QStringLiteral(" -7 "),
                              QStringLiteral("+0,5"),
                              QStringLiteral(",5"),
                              QStringLiteral("1.234,"),
                              QStringLiteral("999.999.999"),
                              QStringLiteral("1234567"),
                              QStringLiteral("1,2,3"),
                              QStringLiteral("12a"),
                              QStringLiteral("1.23.4"),
                              QStringLiteral("1234.567"),
                              QStringLiteral("1."),
                              QStringLiteral(".5"),
                              QStringLiteral("-"),
                              QStringLiteral(","),
                              QStringLiteral("1 2"),
                              QStringLiteral("912345678\u00A0"),
                              QString::fromUtf8("\u0661\u0662"),
                              QStringLiteral("5\r\n"),
                              QStringLiteral("\r\n5"),
                              QStringLiteral("a\r\nb<c>"),
                              QString(400, QLatin1Char('9')),
                              QStringLiteral("0,") + QString(400, QLatin1Char('0')) + QLatin1Char('1'),
                              QStringLiteral("Programa de atención & \"apoyo\"")};
    const ListaCeldas vacia;
    struct Caso {
        int tamTipo;
        QString titulo, logo, opcional, cabecera;
    };
    const Caso casos[] = {{11, QStringLiteral("Solicitud de Subvenciones"), clsListExt().RutaLogo(), QString(), QString()},
                          {9, QStringLiteral("T<í>tulo & \"más\""), QStringLiteral("/r a/ñ&<x>.gif"), QStringLiteral("Opción <3> & \"b\"\r\nz"),
                           QStringLiteral("&bExp. <1> \"x\"&b")}};
    for (const Caso& c : casos) {
        clsListExt o(QStringLiteral("sin-fichero.htm"));
        o.TamTipoBas(c.tamTipo);
        o.Titulo(c.titulo);
        o.RutaLogo(c.logo);
        o.TxtOpcIni(c.opcional);
        o.CabeceraPag(c.cabecera);
        QByteArray cuerpo;
        for (const QString& t : raros) {
            o.InsertaTit1(t);
            o.InsertaTit1Centr(t);
            o.InsertaTit2(t);
            o.InsertaTit3(t);
            o.InsertaTxt(t);
            o.InsertaTxtDcha(t);
            o.InsertaTxtTopo(t);
            for (int k = HTMLCrudo::TIT1; k <= HTMLCrudo::TXT_TOPO; ++k)
                HTMLCrudo::Parrafo(cuerpo, k, t);
        }
        for (const QString& v : celdas) {
            o.InsertaFilNorm({v});
            o.InsertaFilNorm({v, QStringLiteral("x"), v});
            o.InsertaFilRecuadr({30, 70}, {v, v});
            o.InsertaFilResalt({30, 70}, {v, v});
            HTMLCrudo::Fila(cuerpo, HTMLCrudo::FIL_NORM, {}, {v});
            HTMLCrudo::Fila(cuerpo, HTMLCrudo::FIL_NORM, {}, {v, u"x", v});
            HTMLCrudo::Fila(cuerpo, HTMLCrudo::FIL_RECUADR, {30, 70}, {v, v});
            HTMLCrudo::Fila(cuerpo, HTMLCrudo::FIL_RESALT, {30, 70}, {v, v});
            // A value followed by a no-break space, cell by cell.
            const QString sinNumero = v + QChar(0x00A0);
            for (int k = HTMLCrudo::FIL_NORM; k <= HTMLCrudo::FIL_RESALT; ++k) {
                if (k == HTMLCrudo::FIL_NORM)
                    o.InsertaFilNorm({sinNumero, sinNumero});
                else if (k == HTMLCrudo::FIL_RECUADR)
                    o.InsertaFilRecuadr({30, 70}, {sinNumero, sinNumero});
                else
                    o.InsertaFilResalt({30, 70}, {sinNumero, sinNumero});
                HTMLCrudo::AbreFila(cuerpo);
                HTMLCrudo::CeldaSinNumero(cuerpo, k, k == HTMLCrudo::FIL_NORM ? 50 : 30, v);
                HTMLCrudo::CeldaSinNumero(cuerpo, k, k == HTMLCrudo::FIL_NORM ? 50 : 70, v);
                HTMLCrudo::CierraFila(cuerpo);
            }
        }
        o.InsertaFilNorm(vacia);
        HTMLCrudo::Fila(cuerpo, HTMLCrudo::FIL_NORM, {}, {});
        o.InsertaSaltoPag();
        HTMLCrudo::Salto(cuerpo);
        clsDatSolic& oDat = DatSolic();
        for (int pos = clsListExt::POS_SOLO; pos <= clsListExt::POS_ULTIMO; ++pos) {
            QByteArray b;
            if (HTMLCrudo::ConCabeza(pos))
                HTMLCrudo::Cabeza(b, c.tamTipo, c.titulo);
            HTMLCrudo::Bloque(b, c.logo, HTMLCrudo::Ministerio(oDat.CodConv()), oDat.NomUnidad(), c.opcional, c.cabecera);
            b += cuerpo;
            if (HTMLCrudo::ConCola(pos))
                HTMLCrudo::Cola(b);
            const QByteArray nuestro = o.TextoHTML(pos).toUtf8();
            if (b != nuestro)
                qFatal("the plain writer differs from the document builder at position %d, %s", pos, Diferencia(nuestro, b).constData());
        }
    }
    for (const char* cod : {"101", "102", "241", "242", "243", "244", "811", "821", "871", "873", "902", "905", "100", "", "1011", "903"})
        if (HTMLCrudo::Ministerio(QString::fromLatin1(cod)) != clsListExt::NomMinisterio(QString::fromLatin1(cod)))
            qFatal("the plain writer names another ministry for the call %s", cod);
}

// The program folder with the dossier, the context on it and its Annex I window loaded.
struct Entorno;
void CompruebaPareja(Entorno& e);

struct Entorno : DocumentosBench::Base {
    QWidget* ventana = nullptr;                      // the loaded Annex I window
    std::unique_ptr<AnexoICrudo::Fijos> fijos;       // the baseline's constants (gone before the connection)
    QString ficheroCrudo;                            // the baseline's file, beside ours

    Entorno()
    {
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM, SIGLAS, NOMREPRES, DNIREPRES, CARGOREPRES, TEL, FAX) VALUES "
                               "(?, 'Asociación de Ayuda a Domicilio', 'AAD', 'Ana Pérez', '12345678Z', 'Presidenta', '912345678', "
                               "'917654321')"),
                {NIF});
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, CENTDIRECTCONV, NUMANIOSEJEC) "
                               "VALUES (?, ?, '101', '20260217', 'Convocatoria del IRPF 2026', 'Dirección General', 1)"),
                {EXP, NIF});
        for (int i = 1; i <= NumProgr; ++i)
            Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA, PRESTOT) VALUES (?, ?, ?, 0, ?)"),
                    {EXP, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
                     QStringLiteral("Programa de atención a personas mayores número %1").arg(i), double(1000 * i)});
        clsDatSolic& oDat = DatSolic();
        oDat.NIFEnt(NIF);
        if (!oDat.EditExp(EXP, OPER_MODIF))
            qFatal("no se abre el expediente");
        oDat.NomFirma(QStringLiteral("Ana Pérez"));
        oDat.LocFirma(QStringLiteral("Alcalá de Henares"));
        oDat.FecFirma(QStringLiteral("05/03/2026"));
        CompruebaEscritor();
        ventana = IU::CargaVentana(QStringLiteral("frmAnx1"));
        if (!ventana)
            qFatal("sin frmAnx1");
        if (!Listados::GenAnexoI(clsListExt::POS_SOLO, true))
            qFatal("sin anexo");
        html = ImpresionListado::LeeHTML(clsListExt::RutaComun());
        cfg.margenSup = cfg.margenInf = 0.8;
        fijos = std::make_unique<AnexoICrudo::Fijos>(ventana, gConexion->ConexDB()->Handle());
        ficheroCrudo = QFileInfo(clsListExt::RutaComun()).dir().filePath(QStringLiteral("crudo.htm"));
        CompruebaPareja(*this);
    }
};

Entorno*& entorno()
{
    static Entorno* e = nullptr;
    return e;
}

// One run of ours: the generator reads the window, writes the file; the file is read and laid
// out.
[[gnu::noipa]] int AnexoI(const Entorno& e, const QString& fichero)
{
    Listados::GenAnexoI(clsListExt::POS_SOLO, true);
    QTextDocument doc;
    return ImpresionListado::ComponePaginas(doc, ImpresionListado::LeeHTML(fichero), fichero, e.papel, e.cfg);
}

// The baseline's annex, written whole into its file as the builder writes its own (truncated,
// readable and writable by the owner only); false when it could not be written.
bool EscribeCrudo(const QString& fichero, const QByteArray& b)
{
    QFile f(fichero);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    bool ok = f.write(b) == b.size();
    ok = f.flush() && ok;
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}

// One run of the baseline: the annex written raw from the window into its file, the file read
// back and laid out on the page body ComponePaginas computes (A4 less the side margins of 0.75
// inch, the vertical ones of the set-up and a band of two 8-point Arial lines above and below).
[[gnu::noipa]] int GeneraCrudo(Entorno& e)
{
    QByteArray b;
    AnexoICrudo::Escribe(b, *e.fijos, e.ventana, HTMLCrudo::POS_SOLO, true, QString());
    if (!EscribeCrudo(e.ficheroCrudo, b))
        return 0;
    QFile f(e.ficheroCrudo);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QString html = QString::fromUtf8(f.readAll());
    QTextDocument doc;
    doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(e.ficheroCrudo).absoluteFilePath()));
    doc.setHtml(html);
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    const double dpi = pantalla ? pantalla->logicalDotsPerInchY() : 96;
    QFont letra(QStringLiteral("Arial"));
    letra.setPixelSize(qRound(dpi * 8 / 72));
    const double banda = 2 * QFontMetricsF(letra).height();
    doc.setPageSize(QSizeF(e.papel.width() - 2 * 0.75 * dpi, e.papel.height() - (e.cfg.margenSup + e.cfg.margenInf) * dpi - 2 * banda));
    return doc.pageCount();
}

// Before the first runs: the two sides run the same statements, write the same bytes and lay
// out the same number of pages; the program stops otherwise.
void CompruebaPareja(Entorno& e)
{
    const QString fichero = clsListExt::RutaComun();
    sqlite3* h = gConexion->ConexDB()->Handle();
    ComunBench::MismasSentencias(
        h, "anexo I", [&] { Listados::GenAnexoI(clsListExt::POS_SOLO, true); },
        [&] {
            QByteArray b;
            AnexoICrudo::Escribe(b, *e.fijos, e.ventana, HTMLCrudo::POS_SOLO, true, QString());
        });
    // Every position in the file, final and draft, with and without a page header (the bytes of
    // this document alone: the file starts empty).
    QString& cabecera = Listados::Lectura::CabeceraPagDocumento();
    for (const QString& cab : {QString(), QStringLiteral("&bExp. _____/26 <\"&\">&bProgr. - 001")})
        for (int pos = clsListExt::POS_SOLO; pos <= clsListExt::POS_ULTIMO; ++pos)
            for (const bool definitivo : {true, false}) {
                QFile::remove(fichero);
                cabecera = cab;
                if (!Listados::GenAnexoI(pos, definitivo))
                    qFatal("anexo I: GenAnexoI no escribe el fichero");
                cabecera.clear();
                QFile a(fichero);
                if (!a.open(QIODevice::ReadOnly))
                    qFatal("anexo I: no se lee %s", qPrintable(fichero));
                const QByteArray nuestro = a.readAll();
                QByteArray b;
                AnexoICrudo::Escribe(b, *e.fijos, e.ventana, pos, definitivo, cab);
                if (b != nuestro)
                    qFatal("anexo I at position %d%s%s: the baseline does not write the bytes GenAnexoI writes, %s", pos,
                           definitivo ? "" : ", draft", cab.isEmpty() ? "" : ", with a page header", Diferencia(nuestro, b).constData());
            }
    const int nuestras = AnexoI(e, fichero);
    const int crudas = GeneraCrudo(e);
    QFile a(fichero), b(e.ficheroCrudo);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        qFatal("anexo I: no se leen los ficheros %s y %s", qPrintable(fichero), qPrintable(e.ficheroCrudo));
    const QByteArray bytesNuestros = a.readAll(), bytesCrudos = b.readAll();
    if (bytesNuestros != bytesCrudos)
        qFatal("anexo I: the baseline does not write the bytes GenAnexoI writes, %s", Diferencia(bytesNuestros, bytesCrudos).constData());
    if (a.permissions() != b.permissions())
        qFatal("anexo I: the files have different permissions");
    if (nuestras <= 0 || nuestras != crudas)
        qFatal("anexo I: %d pages laid out by ours, %d by the baseline", nuestras, crudas);
}

void BM_AnexoI(benchmark::State& st)
{
    Entorno& e = *entorno();
    const QString fichero = clsListExt::RutaComun();
    int paginas = 0;
    for (auto _ : st) {
        paginas = AnexoI(e, fichero);
        benchmark::DoNotOptimize(paginas);
    }
    st.counters["paginas"] = paginas;
}

// Baseline: the same annex, file and layout, by hand.
void BM_AnexoICrudo(benchmark::State& st)
{
    Entorno& e = *entorno();
    int paginas = 0;
    for (auto _ : st) {
        paginas = GeneraCrudo(e);
        benchmark::DoNotOptimize(paginas);
    }
    st.counters["paginas"] = paginas;
}

// A floor, not a pair: the annex's HTML, already in a string, laid out by Qt alone.
void BM_AnexoIQt(benchmark::State& st) { DocumentosBench::DisposicionQt(st, *entorno()); }

RAZON(BM_AnexoI, BM_AnexoICrudo);

} // namespace

int main(int argc, char** argv)
{
    return DocumentosBench::Main(argc, argv, entorno(),
                                 {{"BM_AnexoI", BM_AnexoI}, {"BM_AnexoICrudo", BM_AnexoICrudo}, {"BM_AnexoIQt", BM_AnexoIQt}});
}
