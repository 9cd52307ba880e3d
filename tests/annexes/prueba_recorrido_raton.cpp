// A new user's road with the pointer only, as the mouse reaches it on the screen: the menus
// opened by clicking their title and then each item at its place, the fields clicked before
// typing into them, the year tabs clicked at their tab, the places of a programme added from
// the grid's right-button menu. Entity, dossier, a two-year programme with its budget and two
// places, saved; a project with both years of its budget, saved; the dossier opened again and
// Annex I printed as far as the signature dialog. Every step fails when what the user needs is
// not visible, has no size or is drawn disabled; every value typed is read back from the
// database as typed. (ctest runs it again under es_ES.UTF-8; the amounts typed are whole.)
#include "comun/Hijos.h"
#include "comun/Selectores.h"
#include "shell/Raton.h"
#include "shell/ShellPrueba.h"

#include "checks/Descuadres.h"
#include "checks/frmDatLocalizProgr.h"
#include "checks/frmInfoDescuadres.h"
#include "binding/ControlDatos.h"
#include "controls/ctlCodDesc.h"
#include "controls/ctlGrd.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxBloq.h"
#include "controls/ctlTextBoxFec.h"
#include "controls/ctlTextBoxNum.h"
#include "shell/frmSelEnt.h"
#include "shell/frmSelExp.h"
#include "controls/ctlSelExp.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QTreeView>
#include <QtTest/QTest>

using namespace PruebasShell;

namespace {

const QString NIF = QStringLiteral("G-12345678");
const QString EXP = QStringLiteral("101G-1234567820260217");

void Busca(QAccessibleInterface* a, const QString& nombre, QList<QWidget*>& l)
{
    if (!a)
        return;
    auto* w = qobject_cast<QWidget*>(a->object());
    if (w && !qobject_cast<QLabel*>(w) && a->text(QAccessible::Name) == nombre)
        l << w;
    for (int i = 0; i < a->childCount(); ++i)
        Busca(a->child(i), nombre, l);
}

// The box a user types into for the field of the window with that accessible name.
QWidget* Caja(QWidget* ventana, const QString& nombre)
{
    QList<QWidget*> l;
    Busca(QAccessible::queryAccessibleInterface(ventana), nombre, l);
    // The fields among them (a section may bear the caption too), the outermost of each.
    QList<QWidget*> campos;
    for (QWidget* x : l)
        if (dynamic_cast<ControlDatos*>(x) || qobject_cast<QLineEdit*>(x) || qobject_cast<QPlainTextEdit*>(x))
            campos << x;
    QWidget* w = nullptr;
    for (QWidget* x : campos)
        if (!x->parentWidget() || !campos.contains(x->parentWidget()))
            w = w ? nullptr : x;  // exactly one field
    if (auto* a = qobject_cast<ctlTextBoxAlfaNum*>(w))
        return a->Caja();
    if (auto* n = qobject_cast<ctlTextBoxNum*>(w))
        return n->Caja();
    if (auto* f = qobject_cast<ctlTextBoxFec*>(w))
        return f->Caja();
    if (auto* c = qobject_cast<ctlCodDesc*>(w))
        return CodDe(c);
    return w;
}

// Clicks the box and types: at its start, or over what it shows (an amount's 0,00).
void Escribe(QWidget* caja, const QString& texto, bool bSobre = false)
{
    ASSERT_TRUE(Raton::Clic(caja));
    QTest::keyClick(caja, Qt::Key_Home);
    if (bSobre)
        QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    Raton::Teclea(caja, texto);
}

void Escribe(QWidget* ventana, const QString& nombre, const QString& texto, bool bSobre = false)
{
    QWidget* c = Caja(ventana, nombre);
    ASSERT_NE(c, nullptr) << qPrintable(nombre);
    Escribe(c, texto, bSobre);
}

QString Valor(const QString& sql) { return AccesoBD::ValorSQL(sql, {EXP}).aTexto(); }

class RecorridoRaton : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        AbreConexion();
        // The installed call runs over two years.
        Ejecuta(QStringLiteral("UPDATE CONV SET NUMANIOSEJEC=2"));
        Principal()->resize(1280, 1024);
        Principal()->show();
        QApplication::setActiveWindow(principal);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(principal));
        anteriorDesc = Descuadres::InstalaPresentacion(
            [this](frmInfoDescuadres& f) { informes << Hijo<QLabel>(f, QStringLiteral("lblMsj"))->text() + QStringLiteral(" | ") + Hijo<QPlainTextEdit>(f, QStringLiteral("tbbDesc"))->toPlainText(); });
        anteriorLoc = frmDatLocalizProgr::InstalaPresentacion([this](frmDatLocalizProgr& d) { lugar(d); });
    }
    void TearDown() override
    {
        Raton::CierraMenus();
        frmDatLocalizProgr::InstalaPresentacion(anteriorLoc);
        Descuadres::InstalaPresentacion(anteriorDesc);
        Shell::TearDown();
    }

    QWidget* Ventana(const char* nombre) { return IU::VentanaPorNombre(QString::fromLatin1(nombre)); }

    void Menu(const QStringList& ruta)
    {
        ASSERT_TRUE(Raton::Menu(Principal()->menuBar(), ruta));
        Procesa();
    }

    // Clicks tab i of the budget window's strip at the tab's place.
    void Pestania(QWidget* ventana, int i)
    {
        auto* t = ventana->findChild<QTabBar*>(QStringLiteral("tabPresups"));
        ASSERT_NE(t, nullptr);
        ASSERT_GT(t->tabRect(i).height(), 0) << "la pestaña " << i << " no tiene altura";
        ASSERT_TRUE(Raton::Clic(t, t->tabRect(i).center()));
        EXPECT_EQ(t->currentIndex(), i);
    }

    // A new place from the grid's row menu, opened with the right button on the grid and
    // "Nuevo" clicked in it; the dialog is filled and accepted with the pointer.
    void NuevoLugar(ctlGrd* g, const QStringList& datos)
    {
        datosLugar = datos;
        bool elegido = false;
        const QPoint donde(20, g->viewport()->height() - 10);
        QTimer::singleShot(50, [&] {
            auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!m)
                return;
            // Then "Nuevo" is clicked.
            // The right button comes up where it went down.
            Raton::Suelta(g->viewport(), Qt::RightButton, donde);
            for (QAction* a : m->actions())
                if (a->text() == QStringLiteral("&Nuevo"))
                    elegido = a->isEnabled() && Raton::Clic(m, m->actionGeometry(a).center());
            Raton::CierraMenus();
        });
        ASSERT_TRUE(Raton::Presiona(g->viewport(), donde, Qt::RightButton));
        QTest::qWait(100);
        Procesa();
        EXPECT_TRUE(elegido) << "el menú de la fila no se abrió con \"Nuevo\" habilitado";
    }
    void lugar(frmDatLocalizProgr& d)
    {
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        Escribe(CodDe(d.cddCCAA()), datosLugar.value(0));
        Escribe(CodDe(d.cddProv()), datosLugar.value(1));
        Escribe(CodDe(d.cddLoc()), datosLugar.value(2));
        Escribe(d.tbaNIF()->Caja(), datosLugar.value(3));
        Escribe(d.tbaEnt()->Caja(), datosLugar.value(4));
        Escribe(d.tbnNumBenef()->Caja(), datosLugar.value(5), true);
        Escribe(d.tbnCuant()->Caja(), datosLugar.value(6), true);
        ASSERT_TRUE(Raton::Clic(Hijo<QPushButton>(d, QStringLiteral("cmdAceptar"))));
        EXPECT_FALSE(d.isVisible()) << qPrintable(guion->textos().join(u'|'));
    }

    QStringList datosLugar;
    QStringList informes;
    Descuadres::PresentaInforme anteriorDesc;
    frmDatLocalizProgr::Presentacion anteriorLoc;
};

} // namespace

TEST_F(RecorridoRaton, EntidadExpedienteProgramaYProyectoConElRatonHastaLaFirma)
{
    // 1. The entity: "Archivo > Entidad > Nueva entidad", typed and saved.
    Menu({"mnuArch", "mnuEntidad", "mnuNuevaEnt"});
    QWidget* ent = Ventana("frmDatEnt");
    ASSERT_NE(ent, nullptr);
    const QList<QPair<const char*, QString>> entidad = {
        {"Tipo de entidad: (código)", "01"},
        {"NIF", NIF},
        {"Nombre: (Datos de la entidad)", "Asociación Vecinal «El Ñandú»"},
        {"Domicilio:", "Plaza de España, 1, 2.º"},
        {"Provincia: (código)", "28"},
        {"Localidad: (código)", "079"},
        {"Teléfono:", "915550000"},
        {"Ámbito: (código)", "01"},
        {"C.P.:", "28001"},
        {"D.N.I.:", "12345678Z"},
        {"Nombre: (Datos del representante)", "Ana Pérez Núñez"},
        {"Cargo:", "Presidenta"},
        {"Fines de la entidad", "Ayuda mutua y acción social"},
        {"Fecha de Constitución:", "15061999"},
        {"Ámbito territorial según sus estatutos: (código)", "01"},
    };
    for (const auto& [campo, texto] : entidad)
        Escribe(ent, QString::fromUtf8(campo), texto);
    guion->mostrados.clear();
    Menu({"mnuArch", "mnuGuardar"});
    ASSERT_EQ(guion->textos(), QStringList{QStringLiteral("Se han guardado los datos de la entidad")});
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT NOM & '|' & DOM & '|' & NOMREPRES & '|' & FIN & '|' & FECCONST & '|' & "
                                                "CODPROV & '|' & CODLOC FROM ENT WHERE NIF=?"),
                                 {NIF})
                  .aTexto(),
              QStringLiteral("Asociación Vecinal «El Ñandú»|Plaza de España, 1, 2.º|Ana Pérez Núñez|Ayuda mutua y acción social|"
                             "19990615|28|079"));

    // 2. Its dossier: "Archivo > Expedientes > Nuevo expediente", the entity chosen in the
    // list and accepted, then saved from Annex I.
    Menu({"mnuArch", "mnuExp", "mnuNuevoExp"});
    auto* selEnt = qobject_cast<frmSelEnt*>(Ventana("frmSelEnt"));
    ASSERT_NE(selEnt, nullptr);
    ctlGrd* lista = selEnt->Lista();
    ASSERT_EQ(lista->NumFilas(), 1);
    EXPECT_EQ(lista->palette().color(QPalette::Base), QColor(Qt::white)) << "la lista se dibuja como deshabilitada";
    ASSERT_TRUE(Raton::Clic(lista->viewport(), lista->visualRect(lista->model()->index(0, 1)).center()));
    ASSERT_TRUE(Raton::Clic(selEnt->findChild<QPushButton*>(QStringLiteral("cmdAceptar"))));
    Procesa();
    ASSERT_NE(Ventana("frmAnx1"), nullptr);
    guion->mostrados.clear();
    Menu({"mnuArch", "mnuGuardar"});
    ASSERT_EQ(guion->textos(), QStringList{QStringLiteral("Se han guardado los datos del expediente")});
    ASSERT_EQ(Valor(QStringLiteral("SELECT CODEXP FROM EXP WHERE CODEXP=?")), EXP);

    // 3. "Archivo > Programa > Nuevo programa", multi-year: name, target group, priority and
    // the social need in 3.2.
    guion->mostrados.clear();
    guion->respuestas = {Mensajes::Yes};
    Menu({"mnuArch", "mnuProgr", "mnuNuevoProgr"});
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("¿El programa va a ser plurianual?")});
    QWidget* a32 = Ventana("frmAnx32");
    ASSERT_NE(a32, nullptr);
    Escribe(a32, QStringLiteral("Nombre: (2. Denominación del programa)"), QStringLiteral("Mayores en casa: compañía y cuidados"));
    Escribe(a32, QStringLiteral("Colectivo de atención: (código)"), QStringLiteral("02"));
    Escribe(a32, QStringLiteral("Prioridad: (código)"), QStringLiteral("01"));
    Escribe(a32, QStringLiteral("4.1 Justificación de la necesidad social detectada y de la cobertura pública o privada"),
            QStringLiteral("Soledad no deseada en zonas rurales; atención diaria."));

    // 4. "Anexos > Anexo III > 6 Presupuesto...": both year tabs clicked and typed into.
    Menu({"mnuAnxs", "mnuAnx3", "mnuAnx36"});
    QWidget* a36 = Ventana("frmAnx36");
    ASSERT_NE(a36, nullptr);
    ASSERT_TRUE(a36->isVisible());
    Pestania(a36, 1);
    Escribe(a36, QStringLiteral("Personal: Cuantía solicitada (Año 2026)"), QStringLiteral("1000"), true);
    Pestania(a36, 2);
    Escribe(a36, QStringLiteral("Personal: Cuantía solicitada (Año 2027)"), QStringLiteral("500"), true);
    Pestania(a36, 0);

    // 5. "Anexos > Anexo III > 5 Localización territorial": two places from the row menu.
    Menu({"mnuAnxs", "mnuAnx3", "mnuAnx35"});
    QWidget* a35 = Ventana("frmAnx35");
    ASSERT_NE(a35, nullptr);
    auto* grd = a35->findChild<ctlGrd*>(QStringLiteral("grdLocaliz"));
    ASSERT_NE(grd, nullptr);
    NuevoLugar(grd, {"13", "28", "079", "G-87654321", "Vecinos de Chamberí", "12", "600"});
    NuevoLugar(grd, {"01", "04", "001", "G-11223344", "Amigos de Abla", "8", "400"});
    EXPECT_EQ(grd->NumFilas(), 4);

    // 6. "Archivo > Guardar": the programme is stored as typed.
    guion->mostrados.clear();
    informes.clear();
    Menu({"mnuArch", "mnuGuardar"});
    EXPECT_EQ(Valor(QStringLiteral("SELECT NOMPROGR & '|' & CODESTPA & '|' & CODCOLECT & '|' & CODTIPPROGR & '|' & NECSOC FROM PROGR "
                                   "WHERE CODEXP=? AND CODPROGR='001'")),
              QStringLiteral("Mayores en casa: compañía y cuidados|1|02|01|Soledad no deseada en zonas rurales; atención diaria."))
        << qPrintable(guion->textos().join(u'|')) << qPrintable(informes.join(u'|'));
    EXPECT_EQ(Valor(QStringLiteral("SELECT PERLKOVA FROM PRESUP WHERE CODEXP=? AND CODPROGR='001' AND ANIOEJEC='2026'")),
              QStringLiteral("1000"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT PERLKOVA FROM PRESUP WHERE CODEXP=? AND CODPROGR='001' AND ANIOEJEC='2027'")),
              QStringLiteral("500"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM DISTRIB WHERE CODEXP=? AND CODPROGR='001'")), QStringLiteral("2"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT NIFENT & '|' & DESCENT & '|' & BENEF FROM DISTRIB WHERE CODEXP=? AND CODPROV='28'")),
              QStringLiteral("G-87654321|Vecinos de Chamberí|12"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT SUM(IMPTSOLIC) FROM DISTRIB_PA WHERE CODEXP=? AND ANIOEJEC='2026'")),
              QStringLiteral("1000"));

    // 7. "Archivo > Proyecto > Nuevo proyecto": 4.2 typed, both years of 4.6, saved.
    guion->mostrados.clear();
    Menu({"mnuArch", "mnuProy", "mnuNuevoProy"});
    QWidget* a42 = Ventana("frmAnx42");
    ASSERT_NE(a42, nullptr);
    Escribe(a42, QStringLiteral("Nombre: (4. Denominación del proyecto)"), QStringLiteral("Comidas a domicilio en Chamberí"));
    Escribe(a42, QStringLiteral("NIF: (2. ENTIDAD EJECUTANTE)"), QStringLiteral("G-87654321"));
    Escribe(a42, QStringLiteral("Nombre: (2. ENTIDAD EJECUTANTE)"), QStringLiteral("Vecinos de Chamberí"));
    Escribe(a42, QStringLiteral("5.1 Justificación de la necesidad social detectada y de la cobertura pública o privada"),
            QStringLiteral("Personas mayores que viven solas."));
    Menu({"mnuAnxs", "mnuAnx4", "mnuAnx47"});
    QWidget* a46 = Ventana("frmAnx46");
    ASSERT_NE(a46, nullptr);
    Pestania(a46, 1);
    Escribe(a46, QStringLiteral("Personal: Cuantía solicitada (Año 2026)"), QStringLiteral("300"), true);
    Pestania(a46, 2);
    Escribe(a46, QStringLiteral("Personal: Cuantía solicitada (Año 2027)"), QStringLiteral("200"), true);
    // The place of section 6, which a project must have.
    Menu({"mnuAnxs", "mnuAnx4", "mnuAnx46"});
    QWidget* a45 = Ventana("frmAnx45");
    ASSERT_NE(a45, nullptr);
    Escribe(a45, QStringLiteral("Comunidad autónoma: (código)"), QStringLiteral("13"));
    Escribe(a45, QStringLiteral("Provincia: (código)"), QStringLiteral("28"));
    Escribe(a45, QStringLiteral("Localidad: (código)"), QStringLiteral("079"));
    Escribe(a45, QStringLiteral("Beneficiarios/as:"), QStringLiteral("0"), true);
    guion->mostrados.clear();
    informes.clear();
    Menu({"mnuArch", "mnuGuardar"});
    EXPECT_EQ(Valor(QStringLiteral("SELECT NOMPROY & '|' & NIFENTEJEC & '|' & NOMENTEJEC & '|' & NECSOC FROM PROY "
                                   "WHERE CODEXP=? AND CODPROGR='001' AND CODPROY='001'")),
              QStringLiteral("Comidas a domicilio en Chamberí|G-87654321|Vecinos de Chamberí|Personas mayores que viven solas."))
        << qPrintable(guion->textos().join(u'|')) << qPrintable(informes.join(u'|'));
    EXPECT_EQ(Valor(QStringLiteral("SELECT PERLKOVA FROM PRESUPPROY WHERE CODEXP=? AND CODPROY='001' AND ANIOEJEC='2026'")),
              QStringLiteral("300"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT PERLKOVA FROM PRESUPPROY WHERE CODEXP=? AND CODPROY='001' AND ANIOEJEC='2027'")),
              QStringLiteral("200"));

    // 8. The dossier opened again from the dossier tree, and "Archivo > Imprimir > Anexo I"
    // reaches the signature dialog.
    guion->mostrados.clear();
    Menu({"mnuArch", "mnuExp", "mnuSelExp"});
    auto* selExp = qobject_cast<frmSelExp*>(Ventana("frmSelExp"));
    ASSERT_NE(selExp, nullptr);
    auto* expedientes = selExp->findChild<ctlSelExp*>(QStringLiteral("expTodos"));
    ASSERT_NE(expedientes, nullptr);
    QTreeView* arbol = expedientes->Arbol();
    QModelIndex nodo = arbol->model()->index(0, 0);
    while (nodo.isValid() && arbol->model()->hasChildren(nodo)) {
        arbol->expand(nodo);
        nodo = arbol->model()->index(0, 0, nodo);
    }
    ASSERT_TRUE(nodo.isValid());
    arbol->scrollTo(nodo);
    ASSERT_TRUE(Raton::Clic(arbol->viewport(), arbol->visualRect(nodo).center()));
    ASSERT_TRUE(Raton::Clic(selExp->findChild<QPushButton*>(QStringLiteral("cmdAceptar"))));
    Procesa();
    ASSERT_EQ(DatSolic().CodExp(), EXP);
    ASSERT_EQ(DatSolic().EstApp(), EST_EXP);
    Menu({"mnuArch", "mnuImprimir", "mnuImprAnxI"});
    QWidget* firma = Ventana("frmDatFirma");
    ASSERT_NE(firma, nullptr);
    EXPECT_TRUE(firma->isVisible());
    auto* nom = firma->findChild<ctlTextBoxAlfaNum*>(QStringLiteral("tbaNom"));
    ASSERT_NE(nom, nullptr);
    EXPECT_EQ(nom->Texto(), QStringLiteral("Ana Pérez Núñez"));
    ASSERT_TRUE(Raton::Clic(firma->findChild<QPushButton*>(QStringLiteral("cmdCancelar"))));
    Procesa();
    EXPECT_EQ(Ventana("frmDatFirma"), nullptr);
}
