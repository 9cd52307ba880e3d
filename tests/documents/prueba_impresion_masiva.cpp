// Mass printing as a user does it, with the pointer: "Archivo > Imprimir > Impresión masiva",
// the element tree, "Guardar como PDF…" (the signature, the mismatch report, the file dialog)
// and "&Imprimir" (the print dialog once); the one PDF of the dossier read back with pdftotext.
// And the file positions of the documents of one file.
#include "comun/Hijos.h"
#include "DocumentosPrueba.h"

#include "shell/Raton.h"

#include "annexes/frmDatFirma.h"
#include "checks/Descuadres.h"
#include "checks/frmInfoDescuadres.h"
#include "controls/ctlElemsExp.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "documents/ImpresionListado.h"
#include "documents/Listados.h"
#include "documents/clsListExt.h"
#include "documents/frmSelElemExp.h"
#include "interchange/clsCodComprobSolic.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QtTest/QTest>

using namespace PruebasDocumentos;

namespace {

// Reads one named value of the page set-up key under HKEY_CURRENT_USER as text.
QString LeeConfig(const char* valor)
{
    return Registry::LeeValorReg(Registry::HKEY_CURRENT_USER, Listados::CLAVE_CONFIG_PAG, QString::fromLatin1(valor)).aTexto();
}

// The fixture opens dossier EXP in a shown main window with two programmes, one project under
// programme 002 and one mismatch. It records reports, wait notices and what each loaded level
// looked like.
class ImpresionMasiva : public Documentos {
protected:
    void SetUp() override
    {
        Documentos::SetUp();
        // With the project, the element tree holds four elements: the dossier, programmes 001 and
        // 002, and the project.
        PonProgramas(2);
        // The project name with «» and ñ is checked later in a notice, so its text must come
        // through unchanged.
        Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY, NIFENTEJEC, NOMENTEJEC) "
                               "VALUES (?, '002', '001', 'Comedor «Peñas»', 'B12345678', 'Ejecutora del comedor')"),
                {EXP});
        PonDescuadre();
        // Each report is recorded as the message label and the description text joined by '|'; the
        // previous presenter is restored in TearDown.
        anterior_ = Descuadres::InstalaPresentacion([this](frmInfoDescuadres& f) {
            informes << Hijo<QLabel>(f, QStringLiteral("lblMsj"))->text() + QLatin1Char('|') + Hijo<QPlainTextEdit>(f, QStringLiteral("tbbDesc"))->toPlainText();
        });
        // The wait notices, as the shell shows them.
        avisoShell_ = Listados::ganchos().muestraAviso;
        nivelShell_ = Listados::ganchos().cargaNivelSoloLectura;
        Listados::ganchos().muestraAviso = [this](const QString& s, qint16 p) {
            avisos << QStringLiteral("%1|%2").arg(s).arg(p);
            avisoShell_(s, p);
        };
        // For each level loaded, this counts the level. It records the notice text if the context
        // was not read-only at that moment, and it records the name of any visible frmAnx window.
        // The test expects both lists to stay empty.
        Listados::ganchos().cargaNivelSoloLectura = [this](int n, const QString& s, qint16 p) {
            avisos << QStringLiteral("%1|%2").arg(s).arg(p);
            nivelShell_(n, s, p);
            // The level's windows: loaded read-only, none of them shown.
            ++niveles;
            if (DatSolic().ModoEdicion() != MODO_SOLO_LECTURA)
                editables << s;
            for (QWidget* w : IU::Ventanas())
                if (w->objectName().startsWith(QLatin1String("frmAnx")) && w->isVisible())
                    mostradas << w->objectName();
        };
        Principal()->resize(1100, 800);
        principal->show();
        QApplication::setActiveWindow(principal);
        DatSolic().NIFEnt(NIF);
        ASSERT_TRUE(DatSolic().EditExp(EXP, OPER_MODIF));
        Procesa();
    }
    void TearDown() override
    {
        Descuadres::InstalaPresentacion(anterior_);
        Listados::ganchos().muestraAviso = avisoShell_;
        Listados::ganchos().cargaNivelSoloLectura = nivelShell_;
        Documentos::TearDown();
        clsListExt::LiberaComun();
    }

    // Returns the element selection window, or null when it is not open.
    frmSelElemExp* Seleccion() { return qobject_cast<frmSelElemExp*>(IU::VentanaPorNombre(QStringLiteral("frmSelElemExp"))); }

    // Clicks the check box of a node of the element tree where it is drawn.
    void MarcaNodo(frmSelElemExp* f, const QString& sClave)
    {
        QTreeWidget* arbol = Hijo<QTreeWidget>(Hijo<ctlElemsExp>(f, QStringLiteral("elmExpAct")), QStringLiteral("tvwElems"));
        QTreeWidgetItem* it = Hijo<ctlElemsExp>(f, QStringLiteral("elmExpAct"))->Nodo(sClave);
        ASSERT_NE(it, nullptr) << qPrintable(sClave);
        const Qt::CheckState antes = it->checkState(0);
        QStyleOptionViewItem opt;
        opt.initFrom(arbol->viewport());
        opt.rect = arbol->visualItemRect(it);
        opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
        opt.text = it->text(0);
        opt.icon = it->icon(0);
        opt.decorationSize = arbol->iconSize().isValid() ? arbol->iconSize() : QSize(16, 16);
        const QRect r = arbol->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, arbol);
        ASSERT_TRUE(Raton::Clic(arbol->viewport(), r.center()));
        Procesa();
        ASSERT_NE(it->checkState(0), antes) << "the click did not reach the check box of " << qPrintable(sClave);
    }

    // The first page whose text holds s, or -1.
    static int Pagina(const QStringList& paginas, const QString& s)
    {
        for (int i = 0; i < paginas.size(); ++i)
            if (Simplifica(paginas.at(i)).contains(s))
                return i;
        return -1;
    }

    QStringList informes;
    QStringList avisos;
    // niveles counts the calls to cargaNivelSoloLectura: one for each element generated.
    int niveles = 0;
    QStringList editables;
    QStringList mostradas;
    Descuadres::PresentaInforme anterior_;
    std::function<void(const QString&, qint16)> avisoShell_;
    std::function<void(int, const QString&, qint16)> nivelShell_;
};

} // namespace

TEST_F(ImpresionMasiva, ExpedienteEnteroAUnPdfConCabecerasPiesYBorrador)
{
    const QString codigo = DatSolic().CodComprob().Valor();
    // Raton::Menu follows the menu path by object names.
    ASSERT_TRUE(Raton::Menu(principal->menuBar(), {"mnuArch", "mnuImprimir", "mnuImprMasiva"}));
    Procesa();
    frmSelElemExp* f = Seleccion();
    ASSERT_NE(f, nullptr);
    auto* cmdGuardarPDF = Hijo<QPushButton>(f, QStringLiteral("cmdGuardarPDF"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Seleccionar elementos del expediente"));
    // Opening the selection window sets the print type to 4.
    EXPECT_EQ(DatSolic().TipoImpreso(), 4);

    // Nothing chosen: told, nothing asked.
    ASSERT_TRUE(Raton::Clic(cmdGuardarPDF));
    EXPECT_EQ(guion->textos().last(), QStringLiteral("Debe seleccionar al menos un elemento del expediente"));
    EXPECT_EQ(guion->peticiones.size(), 0);

    // The dossier's node ticks every element.
    MarcaNodo(f, QStringLiteral("ROOT"));
    ASSERT_EQ(Hijo<ctlElemsExp>(f, QStringLiteral("elmExpAct"))->ElemsSel().size(), 4);

    const QString pdf = carpeta.Dir() + QStringLiteral("/Expediente entero.pdf");
    // The file name the scripted save dialog will answer with.
    guion->ficherosGuardar << pdf;
    ASSERT_TRUE(Raton::Clic(cmdGuardarPDF));
    Procesa();
    // The signatory first, typed and accepted.
    auto* firma = qobject_cast<frmDatFirma*>(IU::VentanaPorNombre(QStringLiteral("frmDatFirma")));
    ASSERT_NE(firma, nullptr);
    auto* localidad = firma->findChild<ctlTextBoxAlfaNum*>(QStringLiteral("tbaLoc"));
    ASSERT_NE(localidad, nullptr);
    localidad->Caja()->setFocus();
    Raton::Teclea(localidad->Caja(), QStringLiteral("Alcalá de Henares"));
    ASSERT_TRUE(Raton::Clic(firma->findChild<QPushButton*>(QStringLiteral("cmdAceptar"))));
    // Waits up to 120000 ms until the PDF exists and the context is back to EST_INI, which marks
    // the end of generation.
    ASSERT_TRUE(Raton::Espera([&] { return QFileInfo::exists(pdf) && DatSolic().EstApp() == EST_INI; }, 120000));
    Procesa();

    // Exactly one file request for the whole dossier.
    EXPECT_EQ(guion->peticiones.size(), 1);
    ASSERT_EQ(informes.size(), 1);
    EXPECT_TRUE(informes.at(0).startsWith(QStringLiteral(
        "Se va a generar el listado masivo en modo borrador porque existen los siguientes descuadres:|Programa 001")))
        << qPrintable(informes.at(0));
    // The notices, each element with its share of the work.
    EXPECT_EQ(avisos, (QStringList{QStringLiteral("Generando listado masivo...|-1"), QStringLiteral("Generando anexo I...|25"),
                                   QStringLiteral("Generando anexo II...|25"),
                                   QStringLiteral("Generando anexo III del programa Programa de atención número 1...|50"),
                                   QStringLiteral("Generando anexo III del programa Programa de atención número 2...|75"),
                                   QStringLiteral("Generando anexo IV del proyecto Comedor «Peñas»...|100")}));
    // Four levels are loaded, one per element; none is editable and no frmAnx window is shown.
    EXPECT_EQ(niveles, 4);
    EXPECT_TRUE(editables.isEmpty()) << qPrintable(editables.join(QLatin1Char(',')));
    EXPECT_TRUE(mostradas.isEmpty()) << qPrintable(mostradas.join(QLatin1Char(',')));

    // In painting order: each page's header, its body, its footer.
    const QStringList paginas = PaginasPDF(pdf, true);
    ASSERT_GE(paginas.size(), 5);
    EXPECT_TRUE(guion->textos().last().startsWith(QStringLiteral("Se ha guardado el listado en el fichero ") + pdf));

    // Annex I, II, III of 001 and of 002, IV: in this order, each from a new page.
    const int a1 = Pagina(paginas, QStringLiteral("Anexo I - Solicitud de Subvenciones (Borrador)"));
    const int a2 = Pagina(paginas, QStringLiteral("Anexo II (Borrador)"));
    const int a31 = Pagina(paginas, QStringLiteral("Memoria explicativa del programa: 001"));
    const int a32 = Pagina(paginas, QStringLiteral("Memoria explicativa del programa: 002"));
    const int a4 = Pagina(paginas, QStringLiteral("Memoria explicativa del Proyecto: 001"));
    EXPECT_EQ(a1, 0);
    // The annexes appear in the order dossier, programme 001, programme 002, project, each
    // starting on a later page than the one before.
    EXPECT_TRUE(a1 < a2 && a2 < a31 && a31 < a32 && a32 < a4) << a1 << " " << a2 << " " << a31 << " " << a32 << " " << a4;
    EXPECT_TRUE(Simplifica(paginas.at(a31)).contains(QStringLiteral("Anexo III (Borrador)")));
    EXPECT_TRUE(Simplifica(paginas.at(a4)).contains(QStringLiteral("Anexo IV (Borrador)")));
    EXPECT_TRUE(Simplifica(paginas.at(a4)).contains(QStringLiteral("Programa 002"))) << "the third header line of Annex IV";
    EXPECT_TRUE(Simplifica(paginas.at(a4)).contains(QStringLiteral("Ejecutora del comedor")));
    EXPECT_TRUE(Simplifica(paginas.at(a2)).contains(NOM_ENT));

    // Every page: its own header, the page count and the verification code.
    for (int i = 0; i < paginas.size(); ++i) {
        const QString p = Simplifica(paginas.at(i));
        EXPECT_TRUE(p.contains(QStringLiteral("Exp. _______________/26 (Borrador)"))) << i;
        EXPECT_TRUE(p.contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(paginas.size()))) << i;
        EXPECT_TRUE(p.contains(QStringLiteral("Código de comprobación: ") + codigo)) << i;
        QString progr;
        if (i >= a31 && i < a32)
            progr = QStringLiteral("Progr. - 001");
        else if (i >= a32 && i < a4)
            progr = QStringLiteral("Progr. - 002");
        else if (i >= a4)
            progr = QStringLiteral("Progr. - 002 Proy. - 001");
        if (progr.isEmpty())
            EXPECT_FALSE(p.contains(QStringLiteral("Progr. -"))) << i;
        else
            EXPECT_TRUE(p.contains(progr)) << i << ": " << qPrintable(p.left(200));
    }
    const QString todo = Simplifica(paginas.join(QLatin1Char(' ')));
    // Five signature lines, one for each document: Annex I, Annex II, the two Annex III and Annex
    // IV.
    EXPECT_EQ(todo.count(QStringLiteral("Alcalá de Henares, a ")), 5);

    // Afterwards: the context reset, the standard page set-up, the window gone.
    EXPECT_EQ(DatSolic().EstApp(), EST_INI);
    EXPECT_EQ(Seleccion(), nullptr);
    EXPECT_EQ(LeeConfig("header"), QStringLiteral("&u&b&d"));
    EXPECT_EQ(LeeConfig("footer"), QStringLiteral("&w&bPágina &p de &P"));
    // The common file used while generating is gone afterwards.
    EXPECT_FALSE(QFileInfo::exists(clsListExt::RutaComun()));
}

TEST_F(ImpresionMasiva, ImprimirPideLaImpresoraUnaVezYSinDescuadresEsDefinitivo)
{
    // With the mismatch mended, no report is expected and nothing should be marked as a draft.
    ArreglaDescuadre();
    clsDatSolic& oDat = DatSolic();
    // The signatory and place are set in the context beforehand; the printed text is later checked
    // for "Don/Dña Luis Ibáñez".
    oDat.PedidaFirma(true);
    oDat.NomFirma(QStringLiteral("Luis Ibáñez"));
    oDat.LocFirma(QStringLiteral("Cuenca"));
    ASSERT_TRUE(Raton::Menu(principal->menuBar(), {"mnuArch", "mnuImprimir", "mnuImprMasiva"}));
    Procesa();
    frmSelElemExp* f = Seleccion();
    ASSERT_NE(f, nullptr);
    auto* cmdImprimir = Hijo<QPushButton>(f, QStringLiteral("cmdImprimir"));
    // Programme 002 ticks its project too.
    MarcaNodo(f, QStringLiteral("K002"));
    ASSERT_EQ(Hijo<ctlElemsExp>(f, QStringLiteral("elmExpAct"))->ElemsSel().size(), 2);

    // The print dialog cancelled: nothing printed, the window stays.
    ASSERT_TRUE(Raton::Clic(cmdImprimir));
    EXPECT_EQ(guion->dialogosImpresion, 1);
    EXPECT_NE(Seleccion(), nullptr);

    const QString impreso = carpeta.Dir() + QStringLiteral("/impreso.pdf");
    guion->impresion = [impreso](QPrinter* p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(impreso);
        return true;
    };
    ASSERT_TRUE(Raton::Clic(cmdImprimir));
    ASSERT_TRUE(Raton::Espera([&] { return DatSolic().EstApp() == EST_INI; }, 120000));
    Procesa();
    // Two dialogs for two clicks: a single print dialog for each mass print.
    EXPECT_EQ(guion->dialogosImpresion, 2);
    EXPECT_TRUE(informes.isEmpty());

    const QStringList paginas = PaginasPDF(impreso, true);
    ASSERT_GE(paginas.size(), 2);
    const QString todo = Simplifica(paginas.join(QLatin1Char(' ')));
    EXPECT_FALSE(todo.contains(QStringLiteral("Borrador")));
    EXPECT_FALSE(todo.contains(QStringLiteral("Anexo I - Solicitud")));
    // The output starts with programme 002's Annex III, and its header reads "Progr. - 002".
    EXPECT_TRUE(Simplifica(paginas.at(0)).contains(QStringLiteral("Memoria explicativa del programa: 002")));
    EXPECT_TRUE(Simplifica(paginas.at(0)).contains(QStringLiteral("Progr. - 002")));
    const int a4 = Pagina(paginas, QStringLiteral("Memoria explicativa del Proyecto: 001"));
    // The project's Annex IV starts on a later page than the first.
    ASSERT_GT(a4, 0);
    EXPECT_TRUE(Simplifica(paginas.at(a4)).contains(QStringLiteral("Progr. - 002 Proy. - 001")));
    EXPECT_TRUE(todo.contains(QStringLiteral("Don/Dña Luis Ibáñez")));
}

// One file of several documents: one head, one tail, a page break after each but the last;
// the dossier alone is two documents, so Annex II starts on a page of its own.
TEST(PosicionesDocumentos, PrimeroIntermediosYUltimo)
{
    using L = clsListExt;
    // Entry n holds the expected positions for n documents; the case n = 5 is looked up at index
    // 4.
    const QList<QList<int>> esperadas = {
        {},
        {L::POS_SOLO},
        {L::POS_PRIMERO, L::POS_ULTIMO},
        {L::POS_PRIMERO, L::POS_INTERMEDIO, L::POS_ULTIMO},
        {L::POS_PRIMERO, L::POS_INTERMEDIO, L::POS_INTERMEDIO, L::POS_INTERMEDIO, L::POS_ULTIMO},
    };
    // 0 documents give an empty list and 1 gives POS_SOLO. With 5 documents, three intermediate
    // positions sit between the first and the last.
    for (int n : {0, 1, 2, 3, 5})
        EXPECT_EQ(Listados::PosicionesDocumentos(n), esperadas.at(n == 5 ? 4 : n)) << n;
}

// The dossier alone is Annexes I and II in one file that opens and closes once, Annex II from a
// page of its own; a programme whose stored kind is neither 0 nor 1 prints as it opens, as a
// multi-year programme with a budget table per year; the context's own kind comes back.
TEST_F(ImpresionMasiva, ElExpedienteSoloYElTipoDelProgramaComoAlAbrirlo)
{
    // The signature is marked as already asked before calling GenListadoMasivo directly, without
    // any window.
    DatSolic().PedidaFirma(true);
    // A default-constructed clsElemExp is used here as the dossier element.
    clsElemExp exp;
    // GenListadoMasivo writes the listing into the common file at clsListExt::RutaComun, which is
    // read back as HTML.
    ASSERT_TRUE(Listados::GenListadoMasivo({exp}));
    QString html = ImpresionListado::LeeHTML(clsListExt::RutaComun());
    // A single <html> and a single </html>: the dossier's two annexes share one opening and one
    // closing.
    EXPECT_EQ(html.count(QStringLiteral("<html>")), 1);
    EXPECT_EQ(html.count(QStringLiteral("</html>")), 1);
    // The one page break lies after Annex I's title and before Annex II's text.
    EXPECT_EQ(html.count(QStringLiteral("page-break-before:always")), 1);
    const qsizetype salto = html.indexOf(QStringLiteral("page-break-before:always"));
    EXPECT_LT(html.indexOf(QStringLiteral("Anexo I - Solicitud de Subvenciones")), salto);
    EXPECT_GT(html.indexOf(QStringLiteral("Memoria explicativa de la Entidad")), salto);

    // Two execution years and a stored programme kind of 2, while the context's own kind is set to
    // 0.
    Ejecuta(QStringLiteral("UPDATE EXP SET NUMANIOSEJEC=2 WHERE CODEXP=?"), {EXP});
    Ejecuta(QStringLiteral("UPDATE PROGR SET CODESTPA=2 WHERE CODEXP=? AND CODPROGR='001'"), {EXP});
    DatSolic().EstPA(0);
    clsElemExp progr;
    progr.TipoElem = clsElemExp::ELEM_PROGR;
    progr.CodProgr = QStringLiteral("001");
    ASSERT_TRUE(Listados::GenListadoMasivo({progr}));
    html = ImpresionListado::LeeHTML(clsListExt::RutaComun());
    EXPECT_TRUE(html.contains(QStringLiteral("Programa plurianual.")));
    // "Cuantía solicitada" appears twice, once for each of the two years.
    EXPECT_EQ(html.count(QStringLiteral("Cuantía solicitada")), 2);
    // After printing, the context's kind is back to 0 and no programme code is left set.
    EXPECT_EQ(DatSolic().EstPA(), 0);
    EXPECT_TRUE(DatSolic().CodProgr().isEmpty());
}
