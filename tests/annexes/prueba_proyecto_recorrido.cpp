// A project as a new user meets it: opened from the menus under a two-year programme, each
// Annex IV window reached by clicking its menu item, typed into (grid rows through their row
// dialog), saved from the menu, the program started again and every value found where it was
// typed; the programme then shows the project's place and beneficiaries rolled up.
#include "comun/Hijos.h"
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
#include "controls/ctlTextBoxNum.h"
#include "controls/frmEditFilGrd.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

using namespace PruebasShell;

namespace {

// The entity's NIF: it is inserted into ENT and EXP by SetUp, and AbreProgr sets it on the request
// data before opening the file.
const QString NIF = QStringLiteral("G12345678");
// The file code shared by every row SetUp inserts; Texto also binds it as the only parameter of
// each check query.
const QString EXP = QStringLiteral("101G1234567820250301");

// Each test starts from one entity, one file with a two-year execution, one programme '001' and
// its two budget years, and the main window shown with no project yet.
class RecorridoProyecto : public Shell {
protected:
    // The rows are inserted after the base setup and the connection, and before Inicia, so they
    // already exist when the main window and menus come up.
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
        // The two budget years are the ones the beneficiaries grid is expected to list, one row
        // each ("2025||", "2026||").
        for (const char* anio : {"2025", "2026"})
            Ejecuta(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC) VALUES (?, '001', ?)"), {EXP, anio});
        Inicia();
        // The discrepancy report is not shown; only the text of its lblMsj label is kept in
        // informes. This lets the save message be checked whichever way it reaches the user, and
        // keeps the earlier presenter for TearDown.
        anterior = Descuadres::InstalaPresentacion([this](frmInfoDescuadres& f) { informes << Hijo<QLabel>(f, QStringLiteral("lblMsj"))->text(); });
    }
    void TearDown() override
    {
        // The earlier presenter goes back before the base teardown, so no later code calls a
        // lambda that points at this destroyed fixture.
        Descuadres::InstalaPresentacion(anterior);
        Shell::TearDown();
    }
    // It shows the main window, makes it the active one and handles pending events, so menu clicks
    // and active-window checks see a settled screen.
    void Inicia()
    {
        Principal()->show();
        QApplication::setActiveWindow(principal);
        Procesa();
    }
    // This acts like starting the program again. It deletes the main window and handles the events
    // that deletion leaves behind, resets the shared request data, installs the context hooks
    // again, reopens the connection and shows a new main window. Nothing typed before can survive
    // except through the database.
    void Reinicia()
    {
        delete principal;
        Procesa();
        clsDatSolic::Reinicia();
        IU::InstalaGanchosContexto();
        AbreConexion();
        Inicia();
    }
    // The NIF has to be set before EditExp. The file is opened for modification and programme
    // '001' is then edited, so project menus act on that programme.
    void AbreProgr()
    {
        DatSolic().NIFEnt(NIF);
        ASSERT_TRUE(DatSolic().EditExp(EXP, OPER_MODIF));
        ASSERT_TRUE(DatSolic().EditProgr(QStringLiteral("001")));
        Procesa();
    }

    // Clicks a menu item as the user does: the menu bar's title, then each item down the
    // path, at its place on the screen (the items by their names).
    void PulsaMenu(const QStringList& ruta)
    {
        ASSERT_TRUE(Raton::Menu(principal->menuBar(), ruta));
        Procesa();
    }
    // The window an Annex IV item shows, reached from the menu; it is the active one.
    QWidget* Anexo4(const QStringList& items, const char* ventana)
    {
        // Every Annex IV path starts with the Annexes menu and its Annex IV submenu; items
        // supplies the rest of the path.
        PulsaMenu(QStringList{"mnuAnxs", "mnuAnx4"} + items);
        QWidget* v = IU::VentanaPorNombre(QString::fromLatin1(ventana));
        // These are EXPECTs rather than ASSERTs, so a missing window comes back as null and the
        // caller's ASSERT_NE stops the test.
        EXPECT_NE(v, nullptr) << ventana;
        EXPECT_EQ(IU::VentanaActiva(), v) << ventana;
        return v;
    }

    QWidget* Campo(QWidget* ventana, const QString& nombre)
    {
        // Fields are found by accessible name, which here is the visible label text, sometimes
        // with a section in parentheses. A null result fails the check with the name in the
        // message.
        QWidget* w = Accesibilidad::Campo(ventana, nombre);
        EXPECT_NE(w, nullptr) << "ningún campo o más de uno se llama " << qPrintable(nombre);
        return w;
    }
    void Teclea(QWidget* ventana, const QString& nombre, const QString& texto)
    {
        QWidget* w = Campo(ventana, nombre);
        ASSERT_NE(w, nullptr) << qPrintable(nombre);
        // The text is typed over the field's current content, as a user would.
        CamposPrueba::EscribeSobre(w, texto);
    }
    // It reads what the user sees in a field. The numeric box gives its inner box's text, the
    // locked box its plain text, a line edit its text and any other CampoDatos its Texto. The
    // first match wins. An unreadable field returns its own name in angle brackets, so a failed
    // comparison shows which field it was.
    QString Muestra(QWidget* ventana, const QString& nombre)
    {
        QWidget* w = Campo(ventana, nombre);
        if (auto* n = qobject_cast<ctlTextBoxNum*>(w))
            return n->Caja()->text();
        if (auto* b = qobject_cast<ctlTextBoxBloq*>(w))
            return b->Caja()->toPlainText();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        if (auto* c = dynamic_cast<CampoDatos*>(w))
            return c->Texto();
        return QStringLiteral("<%1>").arg(nombre);
    }
    // Null if the field is missing or is not a grid; Filas and FilaNueva accept that.
    ctlGrd* Rejilla(QWidget* ventana, const QString& nombre) { return qobject_cast<ctlGrd*>(Campo(ventana, nombre)); }
    QStringList Filas(ctlGrd* g)
    {
        QStringList l;
        // Rows and columns count from 1. A null grid gives an empty list. Each row is its cells
        // joined by '|', so a year row with two empty cells reads "2025||".
        for (int f = 1; g && f <= g->NumFilas(); ++f) {
            QStringList fila;
            for (int c = 1; c <= g->NumCols(); ++c)
                fila << g->TextXY(f, c);
            l << fila.join(u'|');
        }
        return l;
    }

    // The row dialog, shown, typed into column by column and accepted with its button.
    frmEditFilGrd::Presentacion Dialogo(const QList<QPair<int, QString>>& valores)
    {
        // valores is captured by value because the dialog is presented later, inside the grid's
        // handling of the click, after Dialogo has returned.
        return [valores](frmEditFilGrd& d) {
            d.show();
            // Only the listed columns are typed. Any other column keeps what the dialog shows,
            // such as the year of the row.
            for (const auto& [col, texto] : valores) {
                QWidget* w = d.Campo(col);
                ASSERT_NE(w, nullptr) << col;
                CamposPrueba::EscribeSobre(w, texto);
            }
            auto* aceptar = d.findChild<QPushButton*>(QStringLiteral("cmdAceptar"));
            ASSERT_NE(aceptar, nullptr);
            QTest::mouseClick(aceptar, Qt::LeftButton, {}, aceptar->rect().center());
        };
    }
    // A double click on row iFil opens it in the row dialog.
    void AbreFila(ctlGrd* g, int iFil, const QList<QPair<int, QString>>& valores)
    {
        ASSERT_NE(g, nullptr);
        // The typing presenter is installed only for this double click. The previous one is put
        // back afterwards, so other dialogs behave as before.
        const auto previa = frmEditFilGrd::InstalaPresentacion(Dialogo(valores));
        // The model's rows start at 0 while iFil starts at 1; the click lands in the middle of the
        // first cell.
        const QPoint p = g->visualRect(g->model()->index(iFil - 1, 0)).center();
        // A single click comes first, so the row is selected before the double click opens it.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
        frmEditFilGrd::InstalaPresentacion(previa);
    }
    // The grid's row menu (a right click on it), "Nuevo", and the row dialog typed into.
    void FilaNueva(ctlGrd* g, const QList<QPair<int, QString>>& valores)
    {
        ASSERT_NE(g, nullptr);
        const auto previa = frmEditFilGrd::InstalaPresentacion(Dialogo(valores));
        bool pulsado = false;
        // The zero-delay timer only runs once the event loop spins, which happens inside the
        // context menu's own loop. At that point it finds the open popup and clicks the item whose
        // text is "&Nuevo", mnemonic included. If no popup is open it does nothing and pulsado
        // stays false.
        QTimer::singleShot(0, [&] {
            auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!m)
                return;
            for (QAction* a : m->actions())
                if (a->text() == QStringLiteral("&Nuevo")) {
                    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
                    pulsado = true;
                }
        });
        // The right click, and the context-menu request a window system makes of it (the
        // offscreen platform makes none of a synthetic click).
        const QPoint p = g->viewport()->rect().center();
        QTest::mouseClick(g->viewport(), Qt::RightButton, {}, p);
        // The event is sent only if the click did not already open the menu. The pending timer
        // then fires inside the menu that this event opens.
        if (!pulsado) {
            QContextMenuEvent e(QContextMenuEvent::Mouse, p, g->viewport()->mapToGlobal(p));
            QApplication::sendEvent(g->viewport(), &e);
        }
        frmEditFilGrd::InstalaPresentacion(previa);
        EXPECT_TRUE(pulsado);
    }
    // It returns the first value of a query whose one parameter is EXP, as text. The queries below
    // join several columns with '|' into one value.
    QString Texto(const QString& sql) { return AccesoBD::ValorSQL(sql, {EXP}).aTexto(); }

    // Holds the discrepancy presenter that was active before SetUp, so TearDown can restore it.
    Descuadres::PresentaInforme anterior;
    // The lblMsj texts of the discrepancy reports raised during the test, in order.
    QStringList informes;
};

} // namespace

TEST_F(RecorridoProyecto, LasVentanasDelAnexoIVDesdeLosMenusGuardadasYTrasReiniciar)
{
    AbreProgr();
    // "Nuevo proyecto": its first window.
    PulsaMenu({"mnuArch", "mnuProy", "mnuNuevoProy"});
    // The new project's first window is looked up by name, since it is not reached through Anexo4.
    QWidget* a42 = IU::VentanaPorNombre(QStringLiteral("frmAnx42"));
    ASSERT_NE(a42, nullptr);
    Teclea(a42, QStringLiteral("Nombre: (4. Denominación del proyecto)"), QStringLiteral("Comidas a domicilio"));
    // The NIF is typed with a hyphen, as a user might write it.
    Teclea(a42, QStringLiteral("NIF: (2. ENTIDAD EJECUTANTE)"), QStringLiteral("G-12345678"));
    Teclea(a42, QStringLiteral("Nombre: (2. ENTIDAD EJECUTANTE)"), QStringLiteral("Vecinos del barrio"));

    // 5.4 and 5.5: one row per year given; an activity added from the row menu.
    QWidget* a44 = Anexo4({"mnuAnx453"}, "frmAnx44");
    ASSERT_NE(a44, nullptr);
    ctlGrd* benef = Rejilla(a44, QStringLiteral("5.5.1 Número de beneficiarios/as directos/as y cantidad que deberá aportar cada uno"));
    EXPECT_EQ(Filas(benef), (QStringList{"2025||", "2026||"}));
    AbreFila(benef, 1, {{2, QStringLiteral("12")}, {3, QStringLiteral("2,5")}});
    AbreFila(benef, 2, {{2, QStringLiteral("8")}});
    // The total adds up the two rows typed: 12 + 8 = 20.
    EXPECT_EQ(Muestra(a44, QStringLiteral("Total beneficiarios:")), QStringLiteral("20"));
    ctlGrd* activ = Rejilla(a44, QStringLiteral("5.4 Actividades que incluye el proyecto y calendario previsto"));
    // Columns 1, 2, 3 and 5 are typed. The row read back also shows 2025 in column 4, and the
    // dates typed as digits show up with slashes.
    FilaNueva(activ, {{1, QStringLiteral("Taller de cocina y nutrición")},
                      {2, QStringLiteral("01042025")},
                      {3, QStringLiteral("30062025")},
                      {5, QStringLiteral("12")}});
    // The new row is the first of two. After the restart the second reads "|||2026|0".
    ASSERT_EQ(activ->NumFilas(), 2);
    EXPECT_EQ(Filas(activ).value(0), QStringLiteral("Taller de cocina y nutrición|01/04/2025|30/06/2025|2025|12"));
    Teclea(a44, QStringLiteral("5.5.2 Criterios para la selección de los/as beneficiarios/as:"), QStringLiteral("Renta y soledad"));

    // 6: the place, one level after the other.
    QWidget* a45 = Anexo4({"mnuAnx46"}, "frmAnx45");
    ASSERT_NE(a45, nullptr);
    Teclea(a45, QStringLiteral("Comunidad autónoma: (código)"), QStringLiteral("13"));
    Teclea(a45, QStringLiteral("Provincia: (código)"), QStringLiteral("28"));
    Teclea(a45, QStringLiteral("Localidad: (código)"), QStringLiteral("079"));
    // The place's beneficiaries match the project's total of 20.
    Teclea(a45, QStringLiteral("Beneficiarios/as:"), QStringLiteral("20"));
    EXPECT_EQ(Muestra(a45, QStringLiteral("Localidad:")), QStringLiteral("079 - Madrid"));

    // 8.1: a category of staff and a kind of volunteer.
    QWidget* a471 = Anexo4({"mnuAnx48", "mnuAnx481"}, "frmAnx471");
    ASSERT_NE(a471, nullptr);
    ctlGrd* equipo = Rejilla(a471, QStringLiteral("8.1.1. Datos globales del equipo que realizará el proyecto"));
    FilaNueva(equipo, {{1, QStringLiteral("Educadora social")},
                       {3, QStringLiteral("2")},
                       {4, QStringLiteral("300")},
                       {5, QStringLiteral("9000")},
                       {6, QStringLiteral("2700,5")}});
    // The total is 9000 + 2700,5 = 11.700,50, with a dot for thousands and two decimals.
    EXPECT_EQ(Muestra(a471, QStringLiteral("Total gastos de personal")), QStringLiteral("11.700,50"));
    ctlGrd* vol = Rejilla(a471, QStringLiteral("8.1.2. Personal voluntario que colabora en el proyecto"));
    FilaNueva(vol, {{1, QStringLiteral("Estudiante")}, {3, QStringLiteral("4")}, {4, QStringLiteral("Apoyo en comedor")},
                    {5, QStringLiteral("120")}});
    EXPECT_EQ(Muestra(a471, QStringLiteral("Total horas de dedicación de voluntarios/as")), QStringLiteral("120"));

    // 8.2 to 8.4 and 9 to 10.
    QWidget* a472 = Anexo4({"mnuAnx48", "mnuAnx482"}, "frmAnx472");
    ASSERT_NE(a472, nullptr);
    Teclea(a472, QStringLiteral("8.2 Medios técnicos"), QStringLiteral("Cocina equipada y furgoneta"));
    // The text "1500,5" is stored as typed (see the query below) and is shown as 1500,50 after the
    // restart.
    Teclea(a472, QStringLiteral("8.3.1 Coste previsto de subcontratación."), QStringLiteral("1500,5"));
    QWidget* a48 = Anexo4({"mnuAnx49"}, "frmAnx48");
    ASSERT_NE(a48, nullptr);
    Teclea(a48, QStringLiteral("9.1 Acuerdos de colaboración con otras Administraciones Públicas"),
           QStringLiteral("Convenio con el Ayuntamiento de Móstoles"));

    // "Guardar" from the menu.
    guion->mostrados.clear();
    informes.clear();
    PulsaMenu({"mnuArch", "mnuGuardar"});
    const QString guardado = QStringLiteral("Se han guardado los datos del proyecto");
    EXPECT_TRUE(guion->textos().value(0).startsWith(guardado) || informes.value(0).startsWith(guardado))
        << qPrintable(guion->textos().join(u'\n') + informes.join(u'\n'));
    // If the check fails, the second query lists the same columns for every project of the file.
    EXPECT_EQ(Texto(QStringLiteral("SELECT nomproy & '|' & critbenef & '|' & medtecn & '|' & costsubcontr & '|' & acdocolab FROM proy "
                                   "WHERE codexp=? AND codprogr='001' AND codproy='001'")),
              QStringLiteral("Comidas a domicilio|Renta y soledad|Cocina equipada y furgoneta|1500,5|"
                             "Convenio con el Ayuntamiento de Móstoles"))
        << qPrintable(Texto(QStringLiteral("SELECT nomproy & '|' & critbenef & '|' & medtecn & '|' & costsubcontr & '|' & acdocolab "
                                           "FROM proy WHERE codexp=?")));

    // The program starts again; the project reopened shows everything where it was typed.
    Reinicia();
    AbreProgr();
    // The project has to be edited again after the restart; reopening the programme alone does not
    // bring it back.
    ASSERT_TRUE(DatSolic().EditProy(QStringLiteral("001")));
    Procesa();
    a44 = Anexo4({"mnuAnx453"}, "frmAnx44");
    ASSERT_NE(a44, nullptr);
    // The second year's amount was never typed, so it reads back as 0,00.
    EXPECT_EQ(Filas(Rejilla(a44, QStringLiteral("5.5.1 Número de beneficiarios/as directos/as y cantidad que deberá aportar cada uno"))),
              (QStringList{"2025|12|2,50", "2026|8|0,00"}));
    EXPECT_EQ(Filas(Rejilla(a44, QStringLiteral("5.4 Actividades que incluye el proyecto y calendario previsto"))),
              (QStringList{"Taller de cocina y nutrición|01/04/2025|30/06/2025|2025|12", "|||2026|0"}));
    EXPECT_EQ(Muestra(a44, QStringLiteral("5.5.2 Criterios para la selección de los/as beneficiarios/as:")), QStringLiteral("Renta y soledad"));
    a45 = Anexo4({"mnuAnx46"}, "frmAnx45");
    ASSERT_NE(a45, nullptr);
    // The code typed alone (13) comes back with its name.
    EXPECT_EQ(Muestra(a45, QStringLiteral("Comunidad autónoma:")), QStringLiteral("13 - Madrid, Comunidad de"));
    EXPECT_EQ(Muestra(a45, QStringLiteral("Localidad:")), QStringLiteral("079 - Madrid"));
    EXPECT_EQ(Muestra(a45, QStringLiteral("Beneficiarios/as:")), QStringLiteral("20"));
    a471 = Anexo4({"mnuAnx48", "mnuAnx481"}, "frmAnx471");
    ASSERT_NE(a471, nullptr);
    EXPECT_EQ(Filas(Rejilla(a471, QStringLiteral("8.1.1. Datos globales del equipo que realizará el proyecto"))).value(0),
              QStringLiteral("Educadora social|2025|2|300|9.000,00|2.700,50|11.700,50"));
    EXPECT_EQ(Filas(Rejilla(a471, QStringLiteral("8.1.2. Personal voluntario que colabora en el proyecto"))).value(0),
              QStringLiteral("Estudiante|2025|4|Apoyo en comedor|120"));
    a472 = Anexo4({"mnuAnx48", "mnuAnx482"}, "frmAnx472");
    ASSERT_NE(a472, nullptr);
    EXPECT_EQ(Muestra(a472, QStringLiteral("8.3.1 Coste previsto de subcontratación.")), QStringLiteral("1500,50"));
    a48 = Anexo4({"mnuAnx49"}, "frmAnx48");
    ASSERT_NE(a48, nullptr);
    EXPECT_EQ(Muestra(a48, QStringLiteral("9.1 Acuerdos de colaboración con otras Administraciones Públicas")),
              QStringLiteral("Convenio con el Ayuntamiento de Móstoles"));
    // Opening the windows and reading them must leave no control marked as changed.
    EXPECT_FALSE(clsDatSolic::HayControlCambiado());

    // The programme: the project's beneficiaries, staff, volunteers and place rolled up.
    EXPECT_EQ(Texto(QStringLiteral("SELECT numbenef & '|' & imptbenef FROM benefprogr_pa WHERE codexp=? AND codprogr='001' "
                                   "AND anioejec='2025'")),
              QStringLiteral("12|2,5"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT categ FROM profalprogr WHERE codexp=? AND codprogr='001'")), QStringLiteral("Educadora social"));
    // The staff totals are summed without formatting, so 11.700,50 on screen reads 11700,5 here.
    EXPECT_EQ(Texto(QStringLiteral("SELECT SUM(total) FROM profalprogr_pa WHERE codexp=? AND codprogr='001'")), QStringLiteral("11700,5"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT cualprof FROM volprogr WHERE codexp=? AND codprogr='001'")), QStringLiteral("Estudiante"));
    // The programme is opened again before the Annex III item, so its window shows the rolled-up
    // data.
    AbreProgr();
    PulsaMenu({"mnuAnxs", "mnuAnx3", "mnuAnx35"});
    QWidget* a35 = IU::VentanaPorNombre(QStringLiteral("frmAnx35"));
    ASSERT_NE(a35, nullptr);
    ctlGrd* lugares = Rejilla(a35, QStringLiteral("Ámbito territorial del programa"));
    ASSERT_NE(lugares, nullptr);
    ASSERT_GE(lugares->NumFilas(), 1);
    // In the programme's first place row, column 3 holds the locality as shown in the project and
    // column 6 holds its 20 beneficiaries.
    EXPECT_EQ(lugares->TextXY(1, 3), QStringLiteral("079 - Madrid"));
    EXPECT_EQ(lugares->TextXY(1, 6), QStringLiteral("20"));
}
