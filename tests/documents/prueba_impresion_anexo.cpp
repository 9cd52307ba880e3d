// Printing Annex I as a user does it, with the pointer: "Archivo > Imprimir > Anexo I", the
// signature, the mismatch report, the document window, "Guardar como PDF" and "Imprimir…",
// "Cerrar"; then the same after the mismatch is mended; Annex II from its menu item. And the
// page set-up after a start-up that followed a run ended while printing.
#include "comun/Hijos.h"
#include "DocumentosPrueba.h"

#include "annexes/frmDatFirma.h"
#include "checks/Descuadres.h"
#include "checks/frmInfoDescuadres.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "documents/Listados.h"
#include "documents/clsListExt.h"
#include "interchange/clsCodComprobSolic.h"
#include "shell/frmList.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest/QTest>

using namespace PruebasDocumentos;

namespace {

// Removes every '&' so that a menu text with a mnemonic, such as "&Archivo", compares equal to the
// plain label in the path.
QString SinMnemonico(QString s) { return s.remove(QLatin1Char('&')); }

// Reads one named value of the page set-up key under HKEY_CURRENT_USER as text.
QString LeeConfig(const char* valor)
{
    return Registry::LeeValorReg(Registry::HKEY_CURRENT_USER, Listados::CLAVE_CONFIG_PAG, QString::fromLatin1(valor)).aTexto();
}

// The fixture opens dossier EXP in a shown main window with 30 programmes and one mismatch, and
// records every mismatch report in informes instead of showing it.
class ImpresionAnexoI : public Documentos {
protected:
    void SetUp() override
    {
        Documentos::SetUp();
        // Enough programmes for Annex I to take more than one page.
        PonProgramas(30);
        PonDescuadre();
        // InstalaPresentacion replaces the way reports are presented and returns the previous
        // presenter, which is kept in anterior_ and put back in TearDown. Each report is stored as
        // the message label and the description text joined by '|', which the tests match with
        // startsWith.
        anterior_ = Descuadres::InstalaPresentacion([this](frmInfoDescuadres& f) {
            informes << Hijo<QLabel>(f, QStringLiteral("lblMsj"))->text() + QLatin1Char('|') + Hijo<QPlainTextEdit>(f, QStringLiteral("tbbDesc"))->toPlainText();
        });
        // The window is sized, shown and made active so that the menu geometry used by ClicMenu
        // belongs to a visible window.
        Principal()->resize(1100, 800);
        principal->show();
        QApplication::setActiveWindow(principal);
        DatSolic().NIFEnt(NIF);
        ASSERT_TRUE(DatSolic().EditExp(EXP, OPER_MODIF));
        Procesa();
    }
    void TearDown() override
    {
        // The previous presenter is reinstalled before the base teardown, and the common list file
        // is released last.
        Descuadres::InstalaPresentacion(anterior_);
        Documentos::TearDown();
        clsListExt::LiberaComun();
    }

    // Clicks the menu bar's item, then each item of the menus it opens, at their places.
    void ClicMenu(const QStringList& ruta)
    {
        // The loop does not stop at the first match, so if two top-level actions share a label the
        // last one is used.
        QMenuBar* barra = principal->menuBar();
        QAction* a = nullptr;
        for (QAction* x : barra->actions())
            if (SinMnemonico(x->text()) == ruta.at(0))
                a = x;
        ASSERT_NE(a, nullptr) << qPrintable(ruta.at(0));
        // A hidden or disabled top-level item fails the step with its label.
        ASSERT_TRUE(a->isVisible() && a->isEnabled()) << qPrintable(ruta.at(0));
        // Clicking the centre of the item's geometry opens its menu as a pointer would.
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(a).center());
        QMenu* menu = a->menu();
        for (qsizetype i = 1; i < ruta.size(); ++i) {
            // Waits up to 2000 ms for the current menu to be shown before searching it; on a
            // timeout the message names the item clicked just before.
            ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000)) << qPrintable(ruta.at(i - 1));
            QAction* item = nullptr;
            for (QAction* x : menu->actions())
                if (SinMnemonico(x->text()) == ruta.at(i))
                    item = x;
            ASSERT_NE(item, nullptr) << qPrintable(ruta.at(i));
            // Both the item and the menu holding it must be enabled, since a disabled one would be
            // drawn greyed out.
            ASSERT_TRUE(item->isEnabled() && menu->isEnabled()) << qPrintable(ruta.at(i)) << " drawn disabled";
            const QRect r = menu->actionGeometry(item);
            // An empty rectangle means the item has no place on screen, so there is nothing to
            // click.
            ASSERT_FALSE(r.isEmpty()) << qPrintable(ruta.at(i));
            // The pointer moves onto the item before the click, as a user's pointer would.
            QTest::mouseMove(menu, r.center());
            QTest::mouseClick(menu, Qt::LeftButton, {}, r.center());
            // When the item opens a submenu, the next path entry is searched there; a leaf item is
            // simply triggered by the click.
            if (item->menu())
                menu = item->menu();
        }
        Procesa();
    }

    // Sends a press and a release to the widget for each character. ASCII characters use the key
    // code of their upper-case form; any other character uses Key_unknown and carries the
    // character only in the event text. For example, 'á' is sent as Key_unknown with text "á".
    void Teclea(QWidget* caja, const QString& texto)
    {
        caja->setFocus();
        for (const QChar ch : texto) {
            QKeyEvent pulsa(QEvent::KeyPress, ch.unicode() < 128 ? int(ch.toUpper().unicode()) : int(Qt::Key_unknown), Qt::NoModifier,
                            QString(ch));
            QApplication::sendEvent(caja, &pulsa);
            QKeyEvent suelta(QEvent::KeyRelease, pulsa.key(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(caja, &suelta);
        }
    }

    // Finds the document window by object name; the result is null if there is none or if it is
    // not a frmList.
    frmList* Listado() { return qobject_cast<frmList*>(IU::VentanaPorNombre(QStringLiteral("frmList"))); }

    // The document window's "Guardar como PDF" into sPDF; the text of each page.
    QStringList GuardaPDF(const QString& sPDF)
    {
        frmList* l = Listado();
        if (!l)
            return {};
        guion->ficherosGuardar << sPDF;
        QTest::mouseClick(Hijo<QPushButton>(l, QStringLiteral("cmdGuardarPDF")), Qt::LeftButton);
        return PaginasPDF(sPDF);
    }

    // informes holds one entry per mismatch report, in the order the reports were presented.
    QStringList informes;
    Descuadres::PresentaInforme anterior_;
};

} // namespace

TEST_F(ImpresionAnexoI, BorradorConDescuadresYDefinitivoTrasArreglarlos)
{
    // The verification code is read before printing so it can be compared with the footer written
    // later.
    const QString codigo = DatSolic().CodComprob().Valor();
    ClicMenu({QStringLiteral("Archivo"), QStringLiteral("Imprimir"), QStringLiteral("Anexo I")});

    // The signature, typed and accepted with the pointer.
    auto* firma = qobject_cast<frmDatFirma*>(IU::VentanaPorNombre(QStringLiteral("frmDatFirma")));
    ASSERT_NE(firma, nullptr);
    auto* localidad = firma->findChild<ctlTextBoxAlfaNum*>(QStringLiteral("tbaLoc"));
    ASSERT_NE(localidad, nullptr);
    Teclea(localidad->Caja(), QStringLiteral("Alcalá de Henares"));
    QTest::mouseClick(firma->findChild<QPushButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
    Procesa();

    // The mismatches are told, and the document window shows a draft.
    ASSERT_EQ(informes.size(), 1);
    EXPECT_TRUE(informes.at(0).startsWith(
        QStringLiteral("Se va a imprimir el Anexo I en modo borrador porque existen los siguientes descuadres:|Programa 001")))
        << qPrintable(informes.at(0));
    frmList* l = Listado();
    ASSERT_NE(l, nullptr);
    auto* brwListado = Hijo<QTextBrowser>(l, QStringLiteral("brwListado"));
    auto* cmdImprimir = Hijo<QPushButton>(l, QStringLiteral("cmdImprimir"));
    EXPECT_TRUE(l->isVisible());
    EXPECT_TRUE(brwListado->toPlainText().contains(QStringLiteral("Anexo I - Solicitud de Subvenciones (Borrador)")));
    EXPECT_TRUE(brwListado->toPlainText().contains(NOM_ENT));
    EXPECT_TRUE(principal->windowTitle().endsWith(QStringLiteral("Impresión de anexo I")));
    // The File menu is hidden while the document window is open; the check after "Cerrar" shows it
    // again.
    EXPECT_FALSE(principal->Menu(QStringLiteral("mnuArch"))->isVisible());
    // The window's activation wrote the printing set-up.
    EXPECT_EQ(LeeConfig("footer"), QStringLiteral("Página &p de &P&bCódigo de comprobación: ") + codigo);
    EXPECT_EQ(LeeConfig("margin_top"), QStringLiteral("0.800000"));
    // URL is the generated HTML file; it exists now, and the test expects it to be deleted by
    // "Cerrar".
    const QString html = l->URL();
    EXPECT_TRUE(QFileInfo::exists(html));

    const QString pdf = carpeta.Dir() + QStringLiteral("/Anexo I.pdf");
    QStringList paginas = GuardaPDF(pdf);
    ASSERT_GE(paginas.size(), 2);
    for (qsizetype i = 0; i < paginas.size(); ++i) {
        const QString p = Simplifica(paginas.at(i));
        // Every page carries the draft header, the page count and the code.
        EXPECT_TRUE(p.contains(QStringLiteral("Exp. _______________/26 (Borrador)"))) << i;
        EXPECT_TRUE(p.contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(paginas.size()))) << i;
        EXPECT_TRUE(p.contains(QStringLiteral("Código de comprobación: ") + codigo)) << i;
    }
    const QString todo = Simplifica(paginas.join(QLatin1Char(' ')));
    EXPECT_TRUE(todo.contains(QStringLiteral("Anexo I - Solicitud de Subvenciones (Borrador)")));
    EXPECT_TRUE(todo.contains(NOM_ENT));
    EXPECT_TRUE(todo.contains(QStringLiteral("Programa de atención número 30")));
    EXPECT_TRUE(todo.contains(QStringLiteral("Don/Dña Ana Pérez Núñez, representante legal")));
    EXPECT_TRUE(todo.contains(QStringLiteral("Alcalá de Henares, a ")));
    EXPECT_TRUE(todo.contains(QStringLiteral("465.000,00"))) << "the total of the amounts requested";

    // "Imprimir…": the print dialog's choice, a PDF printer here; cancelled, nothing is printed.
    const QString impreso = carpeta.Dir() + QStringLiteral("/impreso.pdf");
    // guion->impresion is not set yet, so the scripted print dialog counts one call and no file
    // appears.
    QTest::mouseClick(cmdImprimir, Qt::LeftButton);
    EXPECT_EQ(guion->dialogosImpresion, 1);
    EXPECT_FALSE(QFileInfo::exists(impreso));
    // From now on the dialog is accepted, and the printer writes a PDF to impreso.
    guion->impresion = [impreso](QPrinter* p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(impreso);
        return true;
    };
    QTest::mouseClick(cmdImprimir, Qt::LeftButton);
    const QStringList impresas = PaginasPDF(impreso);
    // The printed copy must have as many pages as the PDF saved from the window.
    ASSERT_EQ(impresas.size(), paginas.size());
    // The last page reads "Página n de n", for example "Página 3 de 3".
    EXPECT_TRUE(Simplifica(impresas.last()).contains(QStringLiteral("Página %1 de %1").arg(impresas.size())));

    // "Cerrar": menus, caption and the standard set-up back; the document's file gone.
    QTest::mouseClick(Hijo<QPushButton>(l, QStringLiteral("cmdCerrar")), Qt::LeftButton);
    Procesa();
    EXPECT_EQ(Listado(), nullptr);
    EXPECT_TRUE(principal->Menu(QStringLiteral("mnuArch"))->isVisible());
    EXPECT_FALSE(principal->windowTitle().contains(QStringLiteral("Impresión de anexo I")));
    EXPECT_EQ(LeeConfig("footer"), QStringLiteral("&w&bPágina &p de &P"));
    EXPECT_EQ(LeeConfig("header"), QStringLiteral("&u&b&d"));
    EXPECT_EQ(LeeConfig("margin_top"), QStringLiteral("0.750000"));
    EXPECT_EQ(LeeConfig("margin_bottom"), QStringLiteral("0.750000"));
    // The document's HTML file is deleted on closing.
    EXPECT_FALSE(QFileInfo::exists(html));

    // Mended: printed again (the signature is not asked twice), definitive, into the same file.
    ArreglaDescuadre();
    // The same menu path again, now with the mismatch mended.
    ClicMenu({QStringLiteral("Archivo"), QStringLiteral("Imprimir"), QStringLiteral("Anexo I")});
    // The signature window is not shown this second time.
    EXPECT_EQ(IU::VentanaPorNombre(QStringLiteral("frmDatFirma")), nullptr);
    // No new report is added, so the count stays at the single report from the first print.
    EXPECT_EQ(informes.size(), 1);
    ASSERT_NE(Listado(), nullptr);
    guion->respuestas << Mensajes::Yes; // replace the PDF saved before
    paginas = GuardaPDF(pdf);
    ASSERT_GE(paginas.size(), 2);
    // The last scripted message is the warning that the file already exists, which is answered
    // with Yes.
    EXPECT_TRUE(guion->textos().last().contains(QStringLiteral("ya existe")));
    for (qsizetype i = 0; i < paginas.size(); ++i) {
        const QString p = Simplifica(paginas.at(i));
        // No page of the definitive print contains "Borrador".
        EXPECT_FALSE(p.contains(QStringLiteral("Borrador"))) << i;
        EXPECT_TRUE(p.contains(QStringLiteral("Exp. _______________/26"))) << i;
        EXPECT_TRUE(p.contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(paginas.size()))) << i;
        EXPECT_TRUE(p.contains(QStringLiteral("Código de comprobación: ") + codigo)) << i;
    }
    EXPECT_TRUE(Simplifica(paginas.join(QLatin1Char(' '))).contains(QStringLiteral("Anexo I - Solicitud de Subvenciones")));
    QTest::mouseClick(Hijo<QPushButton>(Listado(), QStringLiteral("cmdCerrar")), Qt::LeftButton);
    Procesa();
    EXPECT_EQ(LeeConfig("footer"), QStringLiteral("&w&bPágina &p de &P"));
}

TEST_F(ImpresionAnexoI, ElAnexoIIDesdeElMenuEnBorradorConSuCabecera)
{
    // The signature is marked as already asked before the menu is used.
    DatSolic().PedidaFirma(true);
    ClicMenu({QStringLiteral("Archivo"), QStringLiteral("Imprimir"), QStringLiteral("Anexo II")});
    // Annex II gives its own draft report, again naming programme 001 first.
    ASSERT_EQ(informes.size(), 1);
    EXPECT_TRUE(informes.at(0).startsWith(
        QStringLiteral("Se va a imprimir el Anexo II en modo borrador porque existen los siguientes descuadres:|Programa 001")))
        << qPrintable(informes.at(0));
    frmList* l = Listado();
    ASSERT_NE(l, nullptr);
    const QString texto = Hijo<QTextBrowser>(l, QStringLiteral("brwListado"))->toPlainText();
    EXPECT_TRUE(texto.contains(QStringLiteral("Anexo II (Borrador)")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Memoria explicativa de la Entidad")));
    EXPECT_TRUE(texto.contains(NOM_ENT));
    EXPECT_TRUE(principal->windowTitle().endsWith(QStringLiteral("Impresión de anexo II")));
    EXPECT_FALSE(principal->Menu(QStringLiteral("mnuArch"))->isVisible());
    // The header written for Annex II is the dossier's draft label, centred between two &b.
    EXPECT_EQ(LeeConfig("header"), QStringLiteral("&bExp. _______________/26 (Borrador)&b"));
    QTest::mouseClick(Hijo<QPushButton>(l, QStringLiteral("cmdCerrar")), Qt::LeftButton);
    Procesa();
    EXPECT_EQ(Listado(), nullptr);
    EXPECT_TRUE(principal->Menu(QStringLiteral("mnuArch"))->isVisible());
}

// Writes the four values that a print leaves while its window is open, then starts the program
// with General::Main. The start-up is expected to put the standard set-up back.
TEST_F(Shell, ElArranqueTrasUnaImpresionInterrumpidaDejaLaConfiguracionEstandar)
{
    // What a run that ended while the document window was open leaves in the settings.
    const quint32 raiz = Registry::HKEY_CURRENT_USER;
    Registry::EscribeValorReg(raiz, Listados::CLAVE_CONFIG_PAG, QStringLiteral("footer"), QStringLiteral("Página &p de &P&bCódigo de comprobación: X"),
                              Registry::REG_SZ);
    Registry::EscribeValorReg(raiz, Listados::CLAVE_CONFIG_PAG, QStringLiteral("header"), QStringLiteral("&bExp. _______________/26&b"),
                              Registry::REG_SZ);
    Registry::EscribeValorReg(raiz, Listados::CLAVE_CONFIG_PAG, QStringLiteral("margin_top"), QStringLiteral("0.800000"), Registry::REG_SZ);
    Registry::EscribeValorReg(raiz, Listados::CLAVE_CONFIG_PAG, QStringLiteral("margin_bottom"), QStringLiteral("0.800000"), Registry::REG_SZ);
    General::Main();
    EXPECT_EQ(LeeConfig("footer"), QStringLiteral("&w&bPágina &p de &P"));
    EXPECT_EQ(LeeConfig("header"), QStringLiteral("&u&b&d"));
    EXPECT_EQ(LeeConfig("margin_top"), QStringLiteral("0.750000"));
    EXPECT_EQ(LeeConfig("margin_bottom"), QStringLiteral("0.750000"));
}
