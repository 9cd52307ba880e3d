// Annex I of a dossier with 30 programmes (times QUELMIRA_BENCH_ESCALA, at most 999): generated
// from its open window into the document file and laid out on A4 pages with room for the
// printed header and footer, against Qt laying out the same HTML, already in a string, on pages
// of the same size. The baseline is the layout alone: the ratio is what generating the annex
// from its window and reading its file add to laying it out.
#include "DocumentosBench.h"
#include "HTMLCrudo.h"

#include "context/clsDatSolic.h"
#include "documents/Listados.h"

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
struct Entorno : DocumentosBench::Base {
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
        if (!IU::CargaVentana(QStringLiteral("frmAnx1")))
            qFatal("sin frmAnx1");
        if (!Listados::GenAnexoI(clsListExt::POS_SOLO, true))
            qFatal("sin anexo");
        html = ImpresionListado::LeeHTML(clsListExt::RutaComun());
        cfg.margenSup = cfg.margenInf = 0.8;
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

// Baseline: the same HTML laid out by Qt alone.
void BM_AnexoIQt(benchmark::State& st) { DocumentosBench::DisposicionQt(st, *entorno()); }

RAZON(BM_AnexoI, BM_AnexoIQt);

} // namespace

int main(int argc, char** argv)
{
    return DocumentosBench::Main(argc, argv, entorno(), "BM_AnexoI", BM_AnexoI, "BM_AnexoIQt", BM_AnexoIQt);
}
