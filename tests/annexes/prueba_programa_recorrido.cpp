// A programme and its project as a new user meets them through the menus and the accessibility
// tree: a two-year programme typed into the Annex III windows and saved, its requested amount in
// Annex I, the program started again and the programme reopened with both year tabs, a project
// typed, saved and reopened under it, and the programme deleted with its projects.
#include "comun/Hijos.h"
#include "shell/Accesibilidad.h"
#include "shell/ShellPrueba.h"

#include "annexes/frmAnx1.h"
#include "checks/Descuadres.h"
#include "checks/frmInfoDescuadres.h"
#include "binding/ControlDatos.h"
#include "controls/ctlCodDesc.h"
#include "controls/ctlGrd.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxBloq.h"
#include "controls/ctlTextBoxNum.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QtTest/QTest>

#include <clocale>
#include <string>

using namespace PruebasShell;

namespace {

// EXP is "101" + NIF + "20250301", the same convocation code and date inserted with it in SetUp.
const QString NIF = QStringLiteral("G12345678");
const QString EXP = QStringLiteral("101G1234567820250301");

// Every widget but the captions under a window with that accessible name, in tree order.
void Busca(QAccessibleInterface* a, const QString& nombre, QList<QWidget*>& l)
{
    if (!a)
        return;
    auto* w = qobject_cast<QWidget*>(a->object());
    // Captions are skipped because a label's accessible name is its own text, the same text the
    // field it labels is named by.
    if (w && !qobject_cast<QLabel*>(w) && a->text(QAccessible::Name) == nombre)
        l << w;
    for (int i = 0; i < a->childCount(); ++i)
        Busca(a->child(i), nombre, l);
}

class RecorridoProgramas : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        AbreConexion();
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Asociación de Vecinos')"), {NIF});
        // NUMANIOSEJEC 2 gives the dossier two years of execution, and the tests expect one tab
        // per year, "Año 2025" and "Año 2026".
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, NUMANIOSEJEC) "
                               "VALUES (?, ?, '101', '20250301', 'IRPF 2025', 2)"),
                {EXP, NIF});
        Principal();
        QApplication::setActiveWindow(principal);
        // Cross-check reports are captured as "message | description" instead of shown; the
        // previous presenter is put back in TearDown.
        anterior = Descuadres::InstalaPresentacion([this](frmInfoDescuadres& f) {
            informes << Hijo<QLabel>(f, QStringLiteral("lblMsj"))->text() + QStringLiteral(" | ") + Hijo<QPlainTextEdit>(f, QStringLiteral("tbbDesc"))->toPlainText();
        });
    }
    void TearDown() override
    {
        Descuadres::InstalaPresentacion(anterior);
        Shell::TearDown();
    }

    QWidget* Ventana(const char* nombre) { return IU::VentanaPorNombre(QString::fromLatin1(nombre)); }

    void AbreExpediente()
    {
        // The entity goes into the context before the dossier is opened for modification.
        DatSolic().NIFEnt(NIF);
        ASSERT_TRUE(DatSolic().EditExp(EXP, OPER_MODIF));
        Procesa();
    }

    // The one field of a window with that accessible name (a data control and its edit box
    // share the name: the outermost is the field).
    QWidget* Campo(QWidget* ventana, const QString& nombre)
    {
        QList<QWidget*> l;
        Busca(QAccessible::queryAccessibleInterface(ventana), nombre, l);
        QList<QWidget*> campos;
        // A match whose parent also matched is an inner box of a field, so only the outermost
        // widget of each match is kept.
        for (QWidget* w : l)
            if (!w->parentWidget() || !l.contains(w->parentWidget()))
                campos << w;
        // EXPECT rather than ASSERT, so value(0) returns null when nothing matched and the
        // caller's own check reports it.
        EXPECT_EQ(campos.size(), 1) << qPrintable(nombre);
        return campos.value(0);
    }
    // Types into the edit box named so, as the user does (over what it shows).
    void Teclea(QWidget* ventana, const QString& nombre, const QString& texto)
    {
        QWidget* w = Campo(ventana, nombre);
        ASSERT_NE(w, nullptr) << qPrintable(nombre);
        // Data controls are replaced by their inner edit box, which holds the focus and receives
        // the keys.
        if (auto* n = qobject_cast<ctlTextBoxNum*>(w))
            w = n->Caja();
        else if (auto* a = qobject_cast<ctlTextBoxAlfaNum*>(w))
            w = a->Caja();
        w->setFocus();
        // The whole text is selected first, so typing replaces what the box shows, such as "0,00",
        // instead of appending to it.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
        // Letters beyond ASCII (accents) come as the text of a key the keyboard has.
        for (QChar c : texto) {
            if (c.unicode() < 128) {
                QTest::keyClick(w, char(c.unicode()));
            } else {
                // A non-ASCII letter has no key code of its own, so it is sent as Key_unknown with
                // the letter as the event text.
                QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
    }
    QString Muestra(QWidget* ventana, const QString& nombre)
    {
        QWidget* w = Campo(ventana, nombre);
        // Numeric boxes are read from the edit box, so the result is the formatted display such as
        // "1.500,50", not the stored value.
        if (auto* n = qobject_cast<ctlTextBoxNum*>(w))
            return n->Caja()->text();
        if (auto* b = qobject_cast<ctlTextBoxBloq*>(w))
            return b->Caja()->toPlainText();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        if (auto* c = dynamic_cast<CampoDatos*>(w))
            return c->Texto();
        // A field of an unknown kind yields "<name>", so a mismatch names the field that could not
        // be read.
        return QStringLiteral("<%1>").arg(nombre);
    }
    QStringList Pestanias(QWidget* ventana)
    {
        QStringList l;
        // A window without the tab bar, or a null window, gives an empty list instead of failing.
        if (auto* t = ventana ? ventana->findChild<QTabBar*>(QStringLiteral("tabPresups")) : nullptr)
            for (int i = 0; i < t->count(); ++i)
                l << t->tabText(i);
        return l;
    }
    void Pestania(QWidget* ventana, int i)
    {
        auto* t = ventana->findChild<QTabBar*>(QStringLiteral("tabPresups"));
        ASSERT_NE(t, nullptr);
        // Clicked at the tab's centre, so the tab changes the way a user's click changes it.
        QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(i).center());
    }
    int Filas(const char* tabla, const QString& donde = QString())
    {
        // donde is appended after the dossier filter, so callers pass text like " AND
        // CODPROGR='001'".
        return int(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla)
                                          + QStringLiteral(" WHERE CODEXP=?") + donde,
                                      {EXP})
                       .aLargo());
    }
    void Reinicia()
    {
        delete principal;
        Procesa();
        clsDatSolic::Reinicia();
        IU::InstalaGanchosContexto();
        AbreConexion();
        Principal();
        QApplication::setActiveWindow(principal);
    }

    Descuadres::PresentaInforme anterior;
    QStringList informes;
};

} // namespace

TEST_F(RecorridoProgramas, ProgramaDeDosAniosYSuProyectoDesdeLosMenus)
{
    // Step 1 runs on an opened dossier, as the programme menus need.
    AbreExpediente();
    // 1. "Nuevo programa": multi-year.
    guion->mostrados.clear();
    // The scripted "Yes" answers the multi-year question, which decides that both year tabs
    // appear.
    guion->respuestas = {Mensajes::Yes};
    Menu("mnuNuevoProgr")->trigger();
    Procesa();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("¿El programa va a ser plurianual?")});
    QWidget* a32 = Ventana("frmAnx32");
    QWidget* a36 = Ventana("frmAnx36");
    ASSERT_NE(a32, nullptr);
    ASSERT_NE(a36, nullptr);
    // The first programme of the dossier is proposed number "001".
    EXPECT_EQ(Muestra(a32, QStringLiteral("Núm.: (2. Denominación del programa)")), QStringLiteral("001"));
    Teclea(a32, QStringLiteral("Nombre: (2. Denominación del programa)"), QStringLiteral("Mayores en casa"));
    Teclea(a32, QStringLiteral("Colectivo de atención: (código)"), QStringLiteral("02"));
    Teclea(a32, QStringLiteral("Prioridad: (código)"), QStringLiteral("01"));
    Teclea(a32, QStringLiteral("4.1 Justificación de la necesidad social detectada y de la cobertura pública o privada"),
           QStringLiteral("Soledad"));
    EXPECT_EQ(Pestanias(a36), (QStringList{"Resumen", "Año 2025", "Año 2026"}));
    Pestania(a36, 1);
    Teclea(a36, QStringLiteral("Personal: Cuantía solicitada (Año 2025)"), QStringLiteral("1000"));
    Pestania(a36, 2);
    Teclea(a36, QStringLiteral("Personal: Cuantía solicitada (Año 2026)"), QStringLiteral("500,5"));
    // The summary tab adds the years: 1000 + 500,5 = 1.500,50, with a dot for thousands and a
    // comma for decimals.
    EXPECT_EQ(Muestra(a36, QStringLiteral("Personal: Cuantía solicitada (Resumen)")), QStringLiteral("1.500,50"));

    // 2. "&Guardar": the cross-check report closes the save.
    guion->mostrados.clear();
    informes.clear();
    Menu("mnuGuardar")->trigger();
    Procesa();
    EXPECT_EQ(Filas("PROGR", QStringLiteral(" AND CODPROGR='001'")), 1);
    // One budget row per year of execution.
    EXPECT_EQ(Filas("PRESUP", QStringLiteral(" AND CODPROGR='001'")), 2);
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT NOMPROGR & '|' & CODCOLECT & '|' & CODTIPPROGR & '|' & PRESTOT FROM PROGR "
                                                "WHERE CODEXP=?"),
                                 {EXP})
                  .aTexto(),
              QStringLiteral("Mayores en casa|02|01|1500,5"));
    // The budget has no Annex III figures to match yet: the saved-message heads the report.
    EXPECT_TRUE(guion->textos().isEmpty()) << qPrintable(guion->textos().join(u'\n'));
    ASSERT_EQ(informes.size(), 1);
    EXPECT_TRUE(informes[0].startsWith(QStringLiteral("Se han guardado los datos del programa aunque existen los siguientes "
                                                      "descuadres: | Programa 001:")))
        << qPrintable(informes[0]);

    // 3. The requested total in Annex I's programme list, the dossier opened again.
    AbreExpediente();
    auto* a1 = qobject_cast<frmAnx1*>(Ventana("frmAnx1"));
    ASSERT_NE(a1, nullptr);
    auto* grdProgr = Hijo<ctlGrd>(a1, QStringLiteral("grdProgr"));
    ASSERT_EQ(grdProgr->NumFilas(), 1);
    EXPECT_EQ(grdProgr->TextXY(1, 2), QStringLiteral("Mayores en casa"));
    // Column 4 of Annex I's programme list shows the requested total, the same figure as the sum
    // on the summary tab.
    EXPECT_EQ(grdProgr->TextXY(1, 4), QStringLiteral("1.500,50"));
    EXPECT_EQ(Muestra(a1, QStringLiteral("IMPORTE TOTAL DE LA SUBVENCION SOLICITADA")), QStringLiteral("1.500,50"));

    // 4. The program starts again; the programme reopened with its values and both years.
    Reinicia();
    AbreExpediente();
    ASSERT_TRUE(DatSolic().EditProgr(QStringLiteral("001")));
    Procesa();
    a32 = Ventana("frmAnx32");
    a36 = Ventana("frmAnx36");
    ASSERT_NE(a32, nullptr);
    ASSERT_NE(a36, nullptr);
    EXPECT_EQ(Muestra(a32, QStringLiteral("Nombre: (2. Denominación del programa)")),
              QStringLiteral("Mayores en casa"));
    EXPECT_EQ(Muestra(a32, QStringLiteral("Colectivo de atención: (código)")), QStringLiteral("02"));
    EXPECT_EQ(Muestra(a32, QStringLiteral("Prioridad: (código)")), QStringLiteral("01"));
    EXPECT_EQ(Pestanias(a36), (QStringList{"Resumen", "Año 2025", "Año 2026"}));
    EXPECT_EQ(Muestra(a36, QStringLiteral("Personal: Cuantía solicitada (Año 2025)")), QStringLiteral("1.000,00"));
    EXPECT_EQ(Muestra(a36, QStringLiteral("Personal: Cuantía solicitada (Año 2026)")), QStringLiteral("500,50"));
    EXPECT_EQ(Muestra(a36, QStringLiteral("Personal: Cuantía solicitada (Resumen)")), QStringLiteral("1.500,50"));
    // Loading a programme must not count as a change, or leaving it would prompt to save.
    EXPECT_FALSE(clsDatSolic::HayControlCambiado());

    // 5. "Nuevo proyecto" under it, typed, saved and reopened.
    guion->mostrados.clear();
    Menu("mnuNuevoProy")->trigger();
    Procesa();
    QWidget* a42 = Ventana("frmAnx42");
    QWidget* a46 = Ventana("frmAnx46");
    ASSERT_NE(a42, nullptr);
    ASSERT_NE(a46, nullptr);
    Teclea(a42, QStringLiteral("Nombre: (4. Denominación del proyecto)"), QStringLiteral("Comidas a domicilio"));
    Teclea(a42, QStringLiteral("NIF: (2. ENTIDAD EJECUTANTE)"), QStringLiteral("G-12345678"));
    Teclea(a42, QStringLiteral("Nombre: (2. ENTIDAD EJECUTANTE)"), QStringLiteral("Vecinos del barrio"));
    EXPECT_EQ(Pestanias(a46), (QStringList{"Resumen", "Año 2025", "Año 2026"}));
    Pestania(a46, 1);
    Teclea(a46, QStringLiteral("Personal: Cuantía solicitada (Año 2025)"), QStringLiteral("300"));
    // The place of section 6 is mandatory; no beneficiaries typed in 5.5.1, none here either.
    QWidget* a45 = Ventana("frmAnx45");
    ASSERT_NE(a45, nullptr);
    // Community, province and locality are typed in that order, since each code is looked up
    // within the one before it.
    Teclea(a45, QStringLiteral("Comunidad autónoma: (código)"), QStringLiteral("13"));
    Teclea(a45, QStringLiteral("Provincia: (código)"), QStringLiteral("28"));
    Teclea(a45, QStringLiteral("Localidad: (código)"), QStringLiteral("079"));
    Teclea(a45, QStringLiteral("Beneficiarios/as:"), QStringLiteral("0"));
    guion->mostrados.clear();
    informes.clear();
    Menu("mnuGuardar")->trigger();
    Procesa();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se han guardado los datos del proyecto")});
    EXPECT_TRUE(informes.isEmpty()) << qPrintable(informes.join(u'\n'));
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT CODPROY & '|' & NOMPROY FROM PROY WHERE CODEXP=? AND CODPROGR='001'"), {EXP})
                  .aTexto(),
              QStringLiteral("001|Comidas a domicilio"));
    // The project also gets one budget row per year of execution, 2025 and 2026.
    EXPECT_EQ(Filas("PRESUPPROY", QStringLiteral(" AND CODPROGR='001' AND CODPROY='001'")), 2);
    ASSERT_TRUE(DatSolic().EditProy(QStringLiteral("001")));
    Procesa();
    a46 = Ventana("frmAnx46");
    ASSERT_NE(a46, nullptr);
    EXPECT_EQ(Pestanias(a46), (QStringList{"Resumen", "Año 2025", "Año 2026"}));
    EXPECT_EQ(Muestra(a46, QStringLiteral("Personal: Cuantía solicitada (Año 2025)")), QStringLiteral("300,00"));
    EXPECT_EQ(DatSolic().NomProy(), QStringLiteral("Comidas a domicilio"));

    // 6. The programme deleted: its projects go with it.
    ASSERT_TRUE(DatSolic().EditProgr(QStringLiteral("001")));
    Procesa();
    guion->mostrados.clear();
    guion->respuestas = {Mensajes::Yes};
    Menu("mnuEliminar")->trigger();
    Procesa();
    EXPECT_EQ(guion->textos().value(0), QStringLiteral("¿Desea eliminar los datos?"));
    // Deleting the programme removes its budgets, projects and project budgets, while the dossier
    // row stays.
    for (const char* tabla : {"PROGR", "PRESUP", "PROY", "PRESUPPROY"})
        EXPECT_EQ(Filas(tabla), 0) << tabla;
    EXPECT_EQ(Filas("EXP"), 1);
}

namespace {

// The same budget walked under the C library's locale of a Spanish desktop and under C: the
// program's formats are its own, so the texts shown and the values stored are the same.
class PresupuestoSegunLocale : public RecorridoProgramas, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        // setlocale's returned text can be overwritten by later calls, so the current locale name
        // is copied before it is changed.
        antes = std::setlocale(LC_ALL, nullptr);
        // A locale that is not installed makes setlocale return null, and SetUp stops here before
        // any window is built.
        ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr) << "locale no generado: " << GetParam();
        RecorridoProgramas::SetUp();
    }
    void TearDown() override
    {
        RecorridoProgramas::TearDown();
        std::setlocale(LC_ALL, antes.c_str());
    }
    // Types into a field and leaves it with Tab, as a user does.
    void TecleaYSale(QWidget* ventana, const QString& nombre, const QString& texto)
    {
        // The wait notices of loading take the activation away from the main window.
        if (!principal->isActiveWindow()) {
            QApplication::setActiveWindow(principal);
            ASSERT_TRUE(QTest::qWaitForWindowActive(principal));
        }
        Teclea(ventana, nombre, texto);
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr) << "nothing has the focus after typing into " << qPrintable(nombre);
        // Tab leaves the field, so whatever the field runs on losing focus happens before the next
        // field is typed.
        QTest::keyClick(f, Qt::Key_Tab);
    }
    // Opens a menu of the menu bar and picks one of its items with the pointer.
    void ClicMenu(const char* menu, const char* item)
    {
        QMenuBar* barra = principal->menuBar();
        auto* m = principal->findChild<QMenu*>(QString::fromLatin1(menu));
        ASSERT_NE(m, nullptr) << menu;
        // An empty rectangle means the menu is not on the bar, so there is no point to click.
        const QRect r = barra->actionGeometry(m->menuAction());
        ASSERT_FALSE(r.isEmpty()) << menu;
        QTest::mouseClick(barra, Qt::LeftButton, {}, r.center());
        // The popup opens asynchronously, so the test waits up to 2000 ms for it before clicking
        // an item.
        ASSERT_TRUE(QTest::qWaitFor([m] { return m->isVisible(); }, 2000)) << menu;
        QAction* a = Menu(item);
        ASSERT_TRUE(a && a->isEnabled() && a->isVisible()) << item;
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
        Procesa();
    }
    double Valor(const QString& sql)
    {
        return AccesoBD::ValorSQL(sql, {EXP}).aDoble();
    }

    std::string antes;
};

} // namespace

TEST_P(PresupuestoSegunLocale, ImportesMostradosSumadosYGuardadosIgual)
{
    // Shown and activated for real, because the menu bar is clicked with the pointer later on.
    principal->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principal));
    QApplication::setActiveWindow(principal);
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal));
    AbreExpediente();
    guion->respuestas = {Mensajes::Yes};   // multi-year
    // The programme is created by a direct call, not from the menu; the scripted "Yes" still
    // answers the multi-year question.
    ASSERT_TRUE(DatSolic().NuevoProgr());
    Procesa();
    QWidget* a32 = Ventana("frmAnx32");
    QWidget* a36 = Ventana("frmAnx36");
    ASSERT_NE(a32, nullptr);
    ASSERT_NE(a36, nullptr);
    Teclea(a32, QStringLiteral("Nombre: (2. Denominación del programa)"), QStringLiteral("Atención a mayores en Cáceres"));
    Teclea(a32, QStringLiteral("Colectivo de atención: (código)"), QStringLiteral("02"));
    Teclea(a32, QStringLiteral("Prioridad: (código)"), QStringLiteral("01"));
    IU::Muestra(a36);
    Procesa();

    // Empty amounts and totals.
    EXPECT_EQ(Muestra(a36, QStringLiteral("Obras: Cuantía solicitada (Año 2025)")), QStringLiteral("0,00"));
    EXPECT_EQ(Muestra(a36, QStringLiteral("Total Gastos Corrientes: Cuantía solicitada (Año 2025)")), QStringLiteral("0,00"));

    Pestania(a36, 1);
    TecleaYSale(a36, QStringLiteral("Personal: Cuantía solicitada (Año 2025)"), QStringLiteral("1234,56"));
    TecleaYSale(a36, QStringLiteral("Mantenimiento y Actividades: Otras Subv. (Año 2025)"), QStringLiteral("1000"));
    TecleaYSale(a36, QStringLiteral("Dietas y gastos de viaje: Financ.Propia (Año 2025)"), QStringLiteral("0,5"));
    Pestania(a36, 2);
    TecleaYSale(a36, QStringLiteral("Personal: Cuantía solicitada (Año 2026)"), QStringLiteral("1234,56"));

    struct Visto { const char* nombre; const char* texto; };
    // Worked totals: the 2025 cost is 1.234,56 + 1.000,00 + 0,50 = 2.235,06; the summary request
    // is 1.234,56 × 2 = 2.469,12; and the summary cost is 2.235,06 + 1.234,56 = 3.469,62.
    const Visto vistos[] = {
        {"Personal: Cuantía solicitada (Año 2025)", "1.234,56"},
        {"Mantenimiento y Actividades: Otras Subv. (Año 2025)", "1.000,00"},
        {"Dietas y gastos de viaje: Financ.Propia (Año 2025)", "0,50"},
        {"Personal: Coste Total (Año 2025)", "1.234,56"},
        {"Total Gastos Corrientes: Cuantía solicitada (Año 2025)", "1.234,56"},
        {"Total Gastos Corrientes: Coste Total (Año 2025)", "2.235,06"},
        {"T O T A L : Coste Total (Año 2025)", "2.235,06"},
        {"Personal: Cuantía solicitada (Año 2026)", "1.234,56"},
        {"Personal: Cuantía solicitada (Resumen)", "2.469,12"},
        {"Total Gastos corrientes y de inversión: Cuantía solicitada (Resumen)", "2.469,12"},
        {"T O T A L : Coste Total (Resumen)", "3.469,62"},
    };
    for (const Visto& v : vistos)
        EXPECT_EQ(Muestra(a36, QString::fromUtf8(v.nombre)), QString::fromUtf8(v.texto)) << v.nombre;

    // "Archivo > Guardar" with the pointer: every value stored as typed.
    guion->mostrados.clear();
    ClicMenu("mnuArch", "mnuGuardar");
    EXPECT_EQ(Filas("PRESUP", QStringLiteral(" AND CODPROGR='001'")), 2);
    // The stored values equal the typed ones in both locales, so no figure was read with the C
    // library's decimal separator.
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT PERLKOVA FROM PRESUP WHERE CODEXP=? AND ANIOEJEC='2025'")), 1234.56);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT PERLKOVA FROM PRESUP WHERE CODEXP=? AND ANIOEJEC='2026'")), 1234.56);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT MANTOTRAS FROM PRESUP WHERE CODEXP=? AND ANIOEJEC='2025'")), 1000);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT DIETPROP FROM PRESUP WHERE CODEXP=? AND ANIOEJEC='2025'")), 0.5);
    // PRESTOT holds the programme's requested total, 2.469,12, the sum of both years' requests.
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT PRESTOT FROM PROGR WHERE CODEXP=?")), 2469.12);

    // Annex I: the programme's requested amount and the total of the application.
    AbreExpediente();
    auto* a1 = qobject_cast<frmAnx1*>(Ventana("frmAnx1"));
    ASSERT_NE(a1, nullptr);
    auto* grdProgr = Hijo<ctlGrd>(a1, QStringLiteral("grdProgr"));
    ASSERT_EQ(grdProgr->NumFilas(), 1);
    EXPECT_EQ(grdProgr->TextXY(1, 4), QStringLiteral("2.469,12"));
    EXPECT_EQ(Muestra(a1, QStringLiteral("IMPORTE TOTAL DE LA SUBVENCION SOLICITADA")), QStringLiteral("2.469,12"));

    // Reopened: the stored values shown the same way.
    ASSERT_TRUE(DatSolic().EditProgr(QStringLiteral("001")));
    Procesa();
    a36 = Ventana("frmAnx36");
    ASSERT_NE(a36, nullptr);
    // After reopening, the stored values are shown with the same texts as when they were typed.
    for (const Visto& v : vistos)
        EXPECT_EQ(Muestra(a36, QString::fromUtf8(v.nombre)), QString::fromUtf8(v.texto)) << v.nombre;
}

INSTANTIATE_TEST_SUITE_P(Locales, PresupuestoSegunLocale, ::testing::Values("es_ES.UTF-8", "C"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             // Test names may hold only letters, digits and underscores, so
                             // "es_ES.UTF-8" is reduced to "es_ES" and "C" stays as it is.
                             return std::string(i.param).substr(0, 5) == "es_ES" ? std::string("es_ES") : std::string("C");
                         });
