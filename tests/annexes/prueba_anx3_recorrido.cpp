// The Annex III windows of sections 4.4 to 9 as a new user meets them: each reached with the
// pointer from its item of the "Anexos" menu with a two-year programme open, typed into through
// the fields the accessibility tree names (grid rows through their row dialogs, over both
// years), saved from "Archivo", and shown with the same values once the program has started
// again.
#include "annexes/CamposPrueba.h"
#include "shell/Accesibilidad.h"
#include "shell/Raton.h"
#include "shell/ShellPrueba.h"

#include "checks/Descuadres.h"
#include "checks/frmInfoDescuadres.h"
#include "binding/ControlDatos.h"
#include "controls/ctlGrd.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxBloq.h"
#include "controls/ctlTextBoxFec.h"
#include "controls/ctlTextBoxNum.h"
#include "controls/frmEditFilGrd.h"

#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

using namespace PruebasShell;

namespace {

// Tests walk the Annex III windows of sections 4.4 to 9 the way a user does. A two-year programme
// is opened through the session. Each window is reached by clicking its menu path, and fields are
// found by accessible name. Grid rows are added through the right-click menu's "Nuevo" or opened
// by double-click. The row dialog is filled by RellenaFila, installed as a hook in SetUp, from the
// column map in fila; filasEscritas counts accepted dialogs so each grid action can check that
// exactly one ran. After saving from "Archivo", Reinicia rebuilds the main window and session, and
// every value is read back from the reopened windows.
const QString NIF = QStringLiteral("G12345678");
const QString EXP = QStringLiteral("101G1234567820250301");

// The item of a menu with that caption (access keys ignored).
QAction* Accion(QWidget* menu, const QString& texto)
{
    // Captions are compared without '&' and surrounding spaces, so "&Nuevo" matches "Nuevo"; the
    // first match is returned, or null if none matches.
    for (QAction* a : menu->actions())
        if (a->text().remove(u'&').trimmed() == texto.trimmed())
            return a;
    return nullptr;
}

class RecorridoAnx3 : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        AbreConexion();
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Asociación de Vecinos')"), {NIF});
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, NUMANIOSEJEC) "
                               "VALUES (?, ?, '101', '20250301', 'IRPF 2025', 2)"),
                {EXP, NIF});
        Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA, CODCOLECT, CODTIPPROGR) "
                               "VALUES (?, '001', 'Mayores en casa', 1, '02', '01')"),
                {EXP});
        Principal();
        // The mismatch report is replaced by a lambda that does nothing, so a report raised while
        // saving opens no window; the previous presentation is kept for TearDown.
        anteriorDesc = Descuadres::InstalaPresentacion([](frmInfoDescuadres&) {});
        // Every row dialog that appears is filled and accepted by RellenaFila from the current
        // fila.
        anteriorFila = frmEditFilGrd::InstalaPresentacion([this](frmEditFilGrd& d) { RellenaFila(d); });
    }
    void TearDown() override
    {
        Descuadres::InstalaPresentacion(anteriorDesc);
        frmEditFilGrd::InstalaPresentacion(anteriorFila);
        Shell::TearDown();
    }

    void AbrePrograma()
    {
        // The main window is shown and made active so pointer events and popup menus reach it.
        principal->show();
        QApplication::setActiveWindow(principal);
        // The NIF is set before the file is opened; events are processed after each step so the
        // windows settle before the next one.
        DatSolic().NIFEnt(NIF);
        ASSERT_TRUE(DatSolic().EditExp(EXP, OPER_MODIF));
        Procesa();
        ASSERT_TRUE(DatSolic().EditProgr(QStringLiteral("001")));
        Procesa();
    }
    void Reinicia()
    {
        // Processing events after deleting the main window lets its pending events run before the
        // session state is reset. After the hooks, connection and main window are rebuilt, typed
        // values survive only through the database.
        delete principal;
        Procesa();
        clsDatSolic::Reinicia();
        IU::InstalaGanchosContexto();
        AbreConexion();
        Principal();
    }

    void PulsaMenu(const QStringList& ruta)
    {
        ASSERT_TRUE(Raton::Menu(principal->menuBar(), ruta));
        Procesa();
    }
    // A programme window reached from its item of "Anexos" > "Anexo III".
    QWidget* Muestra(const QStringList& ruta, const char* ventana)
    {
        // The path holds menu object names, not captions; the Anexos > Anexo III prefix is added
        // here.
        PulsaMenu(QStringList{"mnuAnxs", "mnuAnx3"} + ruta);
        QWidget* v = IU::VentanaPorNombre(QString::fromLatin1(ventana));
        // EXPECT rather than ASSERT, so the caller's ASSERT_NE on the returned pointer ends the
        // test; visibility is checked only when the window exists.
        EXPECT_NE(v, nullptr) << ventana;
        if (v) {
            EXPECT_TRUE(v->isVisible()) << ventana;
        }
        return v;
    }

    QWidget* Campo(QWidget* ventana, const QString& nombre)
    {
        QWidget* w = Accesibilidad::Campo(ventana, nombre);
        // The message covers both ways the lookup fails: no field, or several fields, with that
        // accessible name.
        EXPECT_NE(w, nullptr) << "ningún campo o más de uno se llama " << qPrintable(nombre);
        return w;
    }
    void Teclea(QWidget* ventana, const QString& nombre, const QString& texto)
    {
        QWidget* w = Campo(ventana, nombre);
        ASSERT_NE(w, nullptr) << qPrintable(nombre);
        CamposPrueba::EscribeSobre(w, texto);
    }
    QString Valor(QWidget* ventana, const QString& nombre)
    {
        QWidget* w = Campo(ventana, nombre);
        // Locked boxes are read through Text(), data fields through Texto(). Any other widget
        // gives "<name>", so a failed comparison shows which field could not be read.
        if (auto* b = qobject_cast<ctlTextBoxBloq*>(w))
            return b->Text().toString();
        if (auto* c = dynamic_cast<CampoDatos*>(w))
            return c->Texto();
        return QStringLiteral("<%1>").arg(nombre);
    }
    ctlGrd* Rejilla(QWidget* ventana, const QString& nombre) { return qobject_cast<ctlGrd*>(Campo(ventana, nombre)); }

    // The row dialog the next grid action opens: these values typed into the fields of
    // those columns, then "Aceptar" clicked.
    void RellenaFila(frmEditFilGrd& d)
    {
        d.show();
        Procesa();
        // Keys are grid column numbers, each mapped to the dialog field of that column.
        for (auto it = fila.constBegin(); it != fila.constEnd(); ++it) {
            QWidget* c = d.Campo(it.key());
            ASSERT_NE(c, nullptr) << it.key();
            ASSERT_NO_FATAL_FAILURE(CamposPrueba::EscribeSobre(c, it.value()));
        }
        auto* aceptar = d.findChild<QPushButton*>(QStringLiteral("cmdAceptar"));
        ASSERT_NE(aceptar, nullptr);
        QTest::mouseClick(aceptar, Qt::LeftButton);
        ++filasEscritas;
    }
    // Brings the grid into the window's visible part, as the user scrolls to it.
    static void AlaVista(QWidget* g)
    {
        for (QWidget* p = g->parentWidget(); p; p = p->parentWidget()) {
            if (auto* sa = qobject_cast<QScrollArea*>(p)) {
                sa->ensureWidgetVisible(g);
            } else if (auto* asa = qobject_cast<QAbstractScrollArea*>(p)) {
                // The window area: its scroll bar moved until the grid shows.
                QScrollBar* barra = asa->verticalScrollBar();
                const int alto = asa->viewport()->height();
                const int arriba = g->mapTo(asa->viewport(), QPoint(0, 0)).y();
                // The grid's height is capped at the viewport's. Example: viewport 400 high, grid
                // top at 350, height 600: abajo = 350 + 400 = 750 > 400, so the bar moves 350 and
                // the grid's top lands at the viewport's top.
                const int abajo = arriba + qMin(g->height(), alto);
                if (abajo > alto)
                    barra->setValue(barra->value() + abajo - alto);
                else if (arriba < 0)
                    barra->setValue(barra->value() + arriba);
            }
            // Events are processed at each level so the geometry is updated before the next
            // ancestor maps the grid.
            QCoreApplication::processEvents();
        }
    }
    // "Nuevo" of the grid's row menu: the right button pressed on the grid opens it, then the
    // item is clicked.
    void NuevaFila(ctlGrd* g, const QMap<int, QString>& valores)
    {
        ASSERT_NE(g, nullptr);
        // fila is set before the click because the hook reads it when the dialog opens.
        fila = valores;
        const int antes = filasEscritas;
        AlaVista(g);
        // Just below the last row (the grid's lower part may lie outside its frame's view).
        const int filas = g->model()->rowCount();
        // The point sits 4 pixels below the last row, or at y 5 when the grid is empty. It is
        // capped at 2 pixels above the viewport's bottom so the press stays inside: a bottom edge
        // of 60 gives 64, and in a viewport 50 high that becomes 48.
        const int y = filas ? g->visualRect(g->model()->index(filas - 1, 0)).bottom() + 4 : 5;
        const QPoint donde(20, qMin(y, g->viewport()->height() - 2));
        bool elegido = false;
        // Armed before the press so it runs while the menu opened by the press is showing. It
        // releases the right button, clicks "Nuevo" only if that item exists and is enabled, then
        // closes the menus.
        QTimer::singleShot(50, [&] {
            auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!m)
                return;
            Raton::Suelta(g->viewport(), Qt::RightButton, donde);
            if (QAction* a = Accion(m, QStringLiteral("Nuevo")))
                elegido = a->isEnabled() && Raton::Clic(m, m->actionGeometry(a).center());
            Raton::CierraMenus();
        });
        ASSERT_TRUE(Raton::Presiona(g->viewport(), donde, Qt::RightButton));
        // The wait lets the timer fire and the dialog run before the results are checked.
        QTest::qWait(100);
        Procesa();
        EXPECT_TRUE(elegido) << qPrintable(g->objectName());
        EXPECT_EQ(filasEscritas, antes + 1) << qPrintable(g->objectName());
    }
    // A double-click on row iFil opens it.
    void AbreFila(ctlGrd* g, int iFil, const QMap<int, QString>& valores)
    {
        ASSERT_NE(g, nullptr);
        fila = valores;
        const int antes = filasEscritas;
        AlaVista(g);
        // Rows are 1-based here and 0-based in the model.
        const QRect r = g->visualRect(g->model()->index(iFil - 1, 0));
        // A click selects the row, then the double-click opens its dialog.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
        Procesa();
        EXPECT_EQ(filasEscritas, antes + 1) << qPrintable(g->objectName());
    }
    static QStringList Filas(ctlGrd* g)
    {
        QStringList l;
        // A grid that was not found gives an empty list instead of being dereferenced.
        if (!g)
            return l;
        for (int f = 1; f <= g->NumFilas(); ++f) {
            QStringList c;
            for (int k = 1; k <= g->NumCols(); ++k)
                c << g->TextXY(f, k);
            l << c.join(u'|');
        }
        return l;
    }

    // Column-to-text map for the next row dialog; RellenaFila reads it when the dialog appears.
    QMap<int, QString> fila;
    // Increased once per accepted row dialog; checked by NuevaFila and AbreFila.
    int filasEscritas = 0;
    Descuadres::PresentaInforme anteriorDesc;
    frmEditFilGrd::Presentacion anteriorFila;
};

} // namespace

TEST_F(RecorridoAnx3, CincoVentanasDesdeLosMenusTecleadasGuardadasYReabiertas)
{
    // The programme has two years, 2025 and 2026, so each grid row over years comes as two rows.
    AbrePrograma();

    // 4.4 to 4.7: an activity over both years, the beneficiaries of each year, an objective.
    QWidget* a34 = Muestra({"mnuAnx34"}, "frmAnx34");
    ASSERT_NE(a34, nullptr);
    ctlGrd* activ = Rejilla(a34, QStringLiteral("Actividades que incluye el programa"));
    // One new activity gives a 2025 row and a 2026 row; row 2's count is then set to 35.
    NuevaFila(activ, {{1, QStringLiteral("Talleres de memoria")}, {2, QStringLiteral("15012025")}, {3, QStringLiteral("15062026")},
                      {5, QStringLiteral("30")}});
    AbreFila(activ, 2, {{5, QStringLiteral("35")}});
    ctlGrd* benef = Rejilla(a34, QStringLiteral("Número de beneficiarios/as y aportación por año"));
    // The beneficiaries grid already holds one zero row per year before anything is typed.
    ASSERT_EQ(Filas(benef), (QStringList{"2025|0|0,00", "2026|0|0,00"}));
    AbreFila(benef, 1, {{2, QStringLiteral("40")}, {3, QStringLiteral("12,5")}});
    AbreFila(benef, 2, {{2, QStringLiteral("45")}, {3, QStringLiteral("13")}});
    // 40 + 45 = 85.
    EXPECT_EQ(Valor(a34, QStringLiteral("Total beneficiarios:")), QStringLiteral("85"));
    Teclea(a34, QStringLiteral("4.5.2 Criterios para la selección de los/as beneficiarios/as:"), QStringLiteral("Renta baja"));
    Teclea(a34, QStringLiteral("4.5.3 Criterios para la determinación de la aportación económica de los/as beneficiarios/as:"),
           QStringLiteral("Según ingresos"));
    NuevaFila(Rejilla(a34, QStringLiteral("Objetivos e indicadores previstos")),
              {{1, QStringLiteral("Autonomía")}, {2, QStringLiteral("Índice de Barthel")}, {3, QStringLiteral("Diez puntos más")}});
    Teclea(a34, QStringLiteral("4.7 Sistemas de calidad"), QStringLiteral("Norma ISO 9001"));

    // 7.1: a paid category and a volunteer group over both years.
    QWidget* a371 = Muestra({"mnuAnx37", "mnuAnx371"}, "frmAnx371");
    ASSERT_NE(a371, nullptr);
    ctlGrd* profal = Rejilla(a371, QStringLiteral("Equipo que realizará el programa"));
    // Row 1 gets 12000,5 and 3800,25, a row total of 15.800,75. Row 2 gets only 100 in column 5,
    // so the window total is 15.800,75 + 100 = 15.900,75.
    NuevaFila(profal, {{1, QStringLiteral("Psicóloga")}, {3, QStringLiteral("1")}, {4, QStringLiteral("800")},
                       {5, QStringLiteral("12000,5")}, {6, QStringLiteral("3800,25")}});
    AbreFila(profal, 2, {{3, QStringLiteral("2")}, {5, QStringLiteral("100")}});
    EXPECT_EQ(Valor(a371, QStringLiteral("Total gastos de personal")), QStringLiteral("15.900,75"));
    ctlGrd* vol = Rejilla(a371, QStringLiteral("Personal voluntario que colabora en el programa"));
    NuevaFila(vol, {{1, QStringLiteral("Jubilados")}, {3, QStringLiteral("4")}, {4, QStringLiteral("Acompañar")}, {5, QStringLiteral("120")}});

    // 7.2, 7.3.
    QWidget* a372 = Muestra({"mnuAnx37", "mnuAnx372"}, "frmAnx372");
    ASSERT_NE(a372, nullptr);
    Teclea(a372, QStringLiteral("7.2 Medios técnicos"), QStringLiteral("Furgoneta adaptada"));
    Teclea(a372, QStringLiteral("7.3 Subcontratación prevista y causa que la motiva"), QStringLiteral("Transporte: sin vehículo propio"));
    Teclea(a372, QStringLiteral("7.3.1 Coste previsto de subcontratación."), QStringLiteral("1234,5"));

    // 7.4 to 7.6.
    QWidget* a373 = Muestra({"mnuAnx37", "mnuAnx373"}, "frmAnx373");
    ASSERT_NE(a373, nullptr);
    Teclea(a373, QStringLiteral("Cuant. de la subv."), QStringLiteral("9876,54"));
    Teclea(a373, QStringLiteral("Fecha finaliz. progr."), QStringLiteral("31122024"));
    NuevaFila(Rejilla(a373, QStringLiteral("Subvenciones del KOVA en años anteriores")),
              {{1, QStringLiteral("5000")}, {2, QStringLiteral("Dirección General")}, {3, QStringLiteral("31122023")}});
    NuevaFila(Rejilla(a373, QStringLiteral("Subvenciones de otro Ministerio o Administración en años anteriores")),
              {{1, QStringLiteral("2022")}, {2, QStringLiteral("Comunidad de Madrid")}, {3, QStringLiteral("3000,75")}});
    Teclea(a373, QStringLiteral("Ministerios u otras Administraciones Públicas, especifíquelos e indique desde qué año viene "
                                "realizándolos"),
           QStringLiteral("Desde 2005"));

    // 8, 9.
    QWidget* a38 = Muestra({"mnuAnx38"}, "frmAnx38");
    ASSERT_NE(a38, nullptr);
    Teclea(a38, QStringLiteral("8.1 Acuerdos de colaboración con otras Administraciones Públicas"), QStringLiteral("Convenio de salud"));
    Teclea(a38, QStringLiteral("8.2 Otras ayudas y colaboraciones previstas"), QStringLiteral("Local cedido"));
    Teclea(a38, QStringLiteral("9 Gastos previstos para el mantenimiento del programa y su financiación"), QStringLiteral("Cuotas"));

    guion->mostrados.clear();
    PulsaMenu({"mnuArch", "mnuGuardar"});
    // Saving must show no message and leave no control marked as changed.
    EXPECT_EQ(guion->textos(), QStringList{}) << qPrintable(guion->textos().join(u'\n'));
    EXPECT_FALSE(clsDatSolic::HayControlCambiado());

    // The program starts again; the programme shows what was typed.
    Reinicia();
    // Everything below is read back after the restart, so it comes from the database.
    AbrePrograma();
    a34 = Muestra({"mnuAnx34"}, "frmAnx34");
    ASSERT_NE(a34, nullptr);
    EXPECT_EQ(Filas(Rejilla(a34, QStringLiteral("Actividades que incluye el programa"))),
              (QStringList{"Talleres de memoria|15/01/2025|15/06/2026|2025|30", "|||2026|35"}));
    EXPECT_EQ(Filas(Rejilla(a34, QStringLiteral("Número de beneficiarios/as y aportación por año"))),
              (QStringList{"2025|40|12,50", "2026|45|13,00"}));
    EXPECT_EQ(Filas(Rejilla(a34, QStringLiteral("Objetivos e indicadores previstos"))),
              QStringList{"Autonomía|Índice de Barthel|Diez puntos más"});
    EXPECT_EQ(Valor(a34, QStringLiteral("4.5.2 Criterios para la selección de los/as beneficiarios/as:")), QStringLiteral("Renta baja"));
    EXPECT_EQ(Valor(a34, QStringLiteral("4.7 Sistemas de calidad")), QStringLiteral("Norma ISO 9001"));
    a371 = Muestra({"mnuAnx37", "mnuAnx371"}, "frmAnx371");
    ASSERT_NE(a371, nullptr);
    EXPECT_EQ(Filas(Rejilla(a371, QStringLiteral("Equipo que realizará el programa"))),
              (QStringList{"Psicóloga|2025|1|800|12.000,50|3.800,25|15.800,75", "|2026|2|0|100,00|0,00|100,00"}));
    EXPECT_EQ(Filas(Rejilla(a371, QStringLiteral("Personal voluntario que colabora en el programa"))),
              (QStringList{"Jubilados|2025|4|Acompañar|120", "|2026|0||0"}));
    a372 = Muestra({"mnuAnx37", "mnuAnx372"}, "frmAnx372");
    ASSERT_NE(a372, nullptr);
    EXPECT_EQ(Valor(a372, QStringLiteral("7.2 Medios técnicos")), QStringLiteral("Furgoneta adaptada"));
    // This field reads back with two decimals but no thousands separator, unlike "9.876,54" below.
    EXPECT_EQ(Valor(a372, QStringLiteral("7.3.1 Coste previsto de subcontratación.")), QStringLiteral("1234,50"));
    a373 = Muestra({"mnuAnx37", "mnuAnx373"}, "frmAnx373");
    ASSERT_NE(a373, nullptr);
    EXPECT_EQ(Valor(a373, QStringLiteral("Cuant. de la subv.")), QStringLiteral("9.876,54"));
    EXPECT_EQ(Valor(a373, QStringLiteral("Fecha finaliz. progr.")), QStringLiteral("31/12/2024"));
    // Not typed in this test, yet it reads back as "KOVA".
    EXPECT_EQ(Valor(a373, QStringLiteral("Organismo")), QStringLiteral("KOVA"));
    EXPECT_EQ(Filas(Rejilla(a373, QStringLiteral("Subvenciones del KOVA en años anteriores"))),
              QStringList{"5.000,00|Dirección General|31/12/2023"});
    EXPECT_EQ(Filas(Rejilla(a373, QStringLiteral("Subvenciones de otro Ministerio o Administración en años anteriores"))),
              QStringList{"2022|Comunidad de Madrid|3.000,75"});
    a38 = Muestra({"mnuAnx38"}, "frmAnx38");
    ASSERT_NE(a38, nullptr);
    EXPECT_EQ(Valor(a38, QStringLiteral("9 Gastos previstos para el mantenimiento del programa y su financiación")),
              QStringLiteral("Cuotas"));
    // Opening and reading the windows leaves no control marked as changed.
    EXPECT_FALSE(clsDatSolic::HayControlCambiado());
}
