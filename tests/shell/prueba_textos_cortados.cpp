// Nothing a user must read is cut off: every caption of every registered window, and every
// column title of its grids, fits the room it is given (measured with the font it is drawn
// with), with the main window at 1280x1024 and at 1024x768; a window taller or wider than the
// main window's work area can be scrolled to its end.
#include "ShellPrueba.h"

#include "controls/RegistroVentanas.h"
#include "shell/AreaMdi.h"

#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextDocument>
#include <QtTest/QTest>

using namespace PruebasShell;

namespace {

// The text a label draws: mnemonic ampersands go, "&&" is one "&".
QString TextoVisible(const QString& t)
{
    // A '&' followed by any character is dropped and that character is kept. "&Total" gives
    // "Total" and "A&&B" gives "A&B"; a lone '&' at the very end stays, since nothing follows it.
    QString r;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u'&' && i + 1 < t.size()) {
            ++i;
        }
        r += t[i];
    }
    return r;
}

// Reports name the widget by objectName, or by class name when it has none, and quote at most 60
// characters of its text so each line stays short.
QString Describe(const QWidget* w, const QString& texto)
{
    return QStringLiteral("%1 \"%2\"").arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(),
                                          texto.left(60));
}

// "name "text": needs N px, has M" for every label or column title of the window cut off.
QStringList Cortados(QWidget* ventana)
{
    QStringList r;
    for (QLabel* l : ventana->findChildren<QLabel*>()) {
        // Hidden labels, blank ones and labels that show a pixmap have no text to cut off.
        if (!l->isVisibleTo(ventana) || l->text().trimmed().isEmpty() || !l->pixmap().isNull())
            continue;
        // The room for text is the contents rectangle less the label's margin on each of the four
        // sides.
        const QRect cr = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const QFontMetrics fm(l->font());
        QString texto = l->text();
        // Rich text is reduced to its plain text so tags are not measured. Any other text loses
        // its mnemonic ampersands, as the label draws it.
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(texto))) {
            QTextDocument doc;
            doc.setDefaultFont(l->font());
            doc.setHtml(texto);
            texto = doc.toPlainText();
        } else {
            texto = TextoVisible(texto);
        }
        // A wrapping label breaks its lines to its width, so only its height can fall short. The
        // height it needs at its current width is compared with the height it has.
        if (l->wordWrap()) {
            const int alto = l->heightForWidth(l->width());
            if (alto > l->height())
                r << Describe(l, texto) + QStringLiteral(": needs %1 px high, has %2").arg(alto).arg(l->height());
            continue;
        }
        // Each line of the text is measured on its own: the widest line must fit the width, and
        // the line count times the font height must fit the height.
        const QStringList lineas = texto.split(u'\n');
        int ancho = 0;
        for (const QString& linea : lineas)
            ancho = qMax(ancho, fm.horizontalAdvance(linea));
        const int alto = int(lineas.size()) * fm.height();
        // Width has no tolerance. Height allows one extra pixel, so a text that overshoots by a
        // single pixel is not reported.
        if (ancho > cr.width())
            r << Describe(l, texto) + QStringLiteral(": needs %1 px, has %2").arg(ancho).arg(cr.width());
        else if (alto > cr.height() + 1)
            r << Describe(l, texto) + QStringLiteral(": needs %1 px high, has %2").arg(alto).arg(cr.height());
    }
    for (QTableView* t : ventana->findChildren<QTableView*>()) {
        QHeaderView* h = t->horizontalHeader();
        if (!t->isVisibleTo(ventana) || !h->isVisible() || !t->model())
            continue;
        const QFontMetrics fm(h->font());
        // The header margin is counted on both sides of the title.
        const int margen = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int c = 0; c < t->model()->columnCount(); ++c) {
            // Hidden and zero-width columns show no title, so there is nothing to measure.
            if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                continue;
            const QString titulo = t->model()->headerData(c, Qt::Horizontal).toString();
            int ancho = 0;
            for (const QString& linea : titulo.split(u'\n'))
                ancho = qMax(ancho, fm.horizontalAdvance(linea));
            // "Cuantía solicitada" plus both margins needs more than the 40 px given to column 0
            // in LaMedidaVeLoQueNoCabe, while "A" fits its 100 px.
            if (ancho + margen > h->sectionSize(c))
                r << QStringLiteral("%1 column %2 \"%3\": needs %4 px, has %5")
                         .arg(t->objectName())
                         .arg(c + 1)
                         .arg(titulo)
                         .arg(ancho + margen)
                         .arg(h->sectionSize(c));
        }
    }
    return r;
}

} // namespace

TEST(TextosCortados, LaMedidaVeLoQueNoCabe)
{
    QWidget v;
    v.resize(400, 200);
    // The mnemonic '&' is stripped before the text is reported. That is why the filter below looks
    // for the text without it.
    auto* corto = new QLabel(QStringLiteral("&Total Gastos corrientes y de inversión:"), &v);
    corto->setGeometry(0, 0, 60, 20);
    auto* cabe = new QLabel(QStringLiteral("Obras:"), &v);
    cabe->setGeometry(0, 30, 200, 20);
    // Two lines at the font's height need more than 10 px plus the one-pixel tolerance.
    auto* bajo = new QLabel(QStringLiteral("Dos\nlíneas"), &v);
    bajo->setGeometry(0, 60, 200, 10);
    auto* ajustado = new QLabel(QStringLiteral("Un texto largo que se parte en varias líneas dentro de su sitio"), &v);
    ajustado->setWordWrap(true);
    ajustado->setGeometry(0, 80, 120, 15);
    auto* oculto = new QLabel(QStringLiteral("Oculto y muy largo, no se mide"), &v);
    // Far too narrow, but hidden, so it must not be reported.
    oculto->setGeometry(0, 100, 10, 10);
    oculto->hide();
    auto* t = new QTableView(&v);
    t->setObjectName(QStringLiteral("grd"));
    t->setGeometry(0, 120, 300, 80);
    QStandardItemModel m(1, 2);
    m.setHorizontalHeaderLabels({QStringLiteral("Cuantía solicitada"), QStringLiteral("A")});
    t->setModel(&m);
    t->setColumnWidth(0, 40);
    t->setColumnWidth(1, 100);
    v.show();
    const QStringList r = Cortados(&v);
    // The four reports are the short label, the two-line label, the wrapping label and the first
    // column title. "Obras:", the hidden label and column "A" give none.
    EXPECT_EQ(r.size(), 4) << qPrintable(r.join(u'\n'));
    EXPECT_TRUE(r.filter(QStringLiteral("\"Total Gastos corrientes y de inversión:\": needs")).size() == 1) << qPrintable(r.join(u'\n'));
    EXPECT_TRUE(r.filter(QStringLiteral("\"Dos\nlíneas\": needs")).size() == 1) << qPrintable(r.join(u'\n'));
    EXPECT_TRUE(r.filter(QStringLiteral("\"Un texto largo")).size() == 1) << qPrintable(r.join(u'\n'));
    // Columns are reported counting from 1, so model column 0 appears as "column 1".
    EXPECT_TRUE(r.filter(QStringLiteral("grd column 1 \"Cuantía solicitada\"")).size() == 1) << qPrintable(r.join(u'\n'));
}

TEST_F(Shell, NingunaVentanaRegistradaCortaSusTextos)
{
    AbreConexion();
    Principal();
    principal->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principal));
    const QStringList nombres = RegistroVentanas::Nombres();
    ASSERT_FALSE(nombres.isEmpty());
    // Every registered window is measured with the main window at each of the two sizes, since a
    // window laid out against the work area can cut texts at the smaller one only.
    for (const QSize pantalla : {QSize(1280, 1024), QSize(1024, 768)}) {
        principal->setGeometry(QRect(QPoint(0, 0), pantalla));
        Procesa();
        for (const QString& n : nombres) {
            SCOPED_TRACE(qPrintable(QStringLiteral("%1 at %2x%3").arg(n).arg(pantalla.width()).arg(pantalla.height())));
            // Created with no parent; the QPointer turns null if the window is deleted during
            // unloading.
            QPointer<QWidget> v = RegistroVentanas::Crea(n, nullptr);
            ASSERT_NE(v, nullptr);
            IU::Carga(v);
            IU::Muestra(v);
            Procesa();
            const QStringList r = Cortados(v);
            EXPECT_TRUE(r.isEmpty()) << qPrintable(r.join(u'\n'));
            // A child window bigger than the work area can be scrolled to its end.
            if (QMdiSubWindow* marco = qobject_cast<QMdiSubWindow*>(v->parentWidget())) {
                QMdiArea* area = marco->mdiArea();
                const QSize vista = area->viewport()->size();
                // The scroll range must cover the overflow. A frame 900 px high in a 700 px
                // viewport needs a vertical maximum of at least 200.
                if (marco->height() > vista.height()) {
                    EXPECT_GE(area->verticalScrollBar()->maximum(), marco->height() - vista.height())
                        << "window " << marco->height() << " px high in " << vista.height();
                }
                if (marco->width() > vista.width()) {
                    EXPECT_GE(area->horizontalScrollBar()->maximum(), marco->width() - vista.width())
                        << "window " << marco->width() << " px wide in " << vista.width();
                }
            }
            IU::Descarga(v);
            Procesa();
            // If unloading already deleted the window, the QPointer gives nullptr and the delete
            // does nothing.
            delete v.data();
            Procesa();
        }
    }
}
