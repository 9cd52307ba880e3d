// The main window: its menu tree against the one the call's users know, the enabling table of
// every state, the caption, the close question, the stale locks of this machine, and the
// commands that work without the later subsystems.
#include "comun/Hijos.h"
#include "Raton.h"
#include "ShellPrueba.h"

#include "controls/RegistroVentanas.h"

#include "binding/CED.h"
#include "binding/clsTxtAmb.h"
#include "shell/AreaMdi.h"
#include "shell/frmList.h"

#include <QKeySequence>
#include <QtTest/QSignalSpy>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>

using namespace PruebasShell;

namespace {

// One menu item as the user sees it: name, caption, shortcut, enabled at design time, tag,
// and the items of its submenu.
struct Item {
    // Object name of the QAction; it is compared first and appears in the failure path.
    QString nombre;
    QString caption;
    // Shortcut in QKeySequence portable text, such as "Ctrl+E"; empty when the item has none.
    QString atajo;
    bool habilitado = true;
    // Value of the action's "Tag" property, compared verbatim.
    QString tag;
    QList<Item> hijos;
};

// Leaf item. Captions and tags are read as UTF-8 because they carry accented letters, while names
// and shortcuts are Latin-1.
Item I(const char* n, const char* c, const char* atajo = "", bool hab = true, const char* tag = "")
{
    return Item{QString::fromLatin1(n), QString::fromUtf8(c), QString::fromLatin1(atajo), hab, QString::fromUtf8(tag), {}};
}
// Item with a submenu. Its shortcut is always empty, and its children keep the order given.
Item M(const char* n, const char* c, QList<Item> hijos, bool hab = true, const char* tag = "")
{
    Item i = I(n, c, "", hab, tag);
    i.hijos = std::move(hijos);
    return i;
}

// The menu tree of the main window, in order, as the application's users know it.
QList<Item> ArbolEsperado()
{
    // Order matters: Compara matches items by position, so inserting or moving an item here or in
    // the window shifts every later comparison. ConvocatoriaEspecialReescribeLosMenusConSuTag
    // checks the captions these tags give in a special call.
    return {
        M("mnuArch", "&Archivo",
          {M("mnuEntidad", "En&tidad", {I("mnuSelEnt", "Seleccionar en&tidad"), I("mnuNuevaEnt", "&Nueva entidad")}),
           M("mnuExp", "&Expedientes",
             {I("mnuSelExp", "Seleccionar &expediente..."), I("mnuNuevoExp", "&Nuevo expediente", "Ctrl+E")}),
           M("mnuProgr", "&Programa",
             {I("mnuSelProgr", "Seleccionar &programa..."), I("mnuNuevoProgr", "&Nuevo programa", "Ctrl+P")}, false),
           M("mnuProy", "Pro&yecto",
             {I("mnuSelProy", "Seleccionar &proyecto..."), I("mnuNuevoProy", "&Nuevo proyecto", "Ctrl+Y")}, false),
           I("mnuGuardar", "&Guardar", "Ctrl+G", false), I("mnuEliminar", "Eliminar", "Ctrl+D", false),
           M("mnuImprimir", "&Imprimir",
             {I("mnuImprAnxI", "Anexo I"), I("mnuImprAnxII", "Anexo II"), I("mnuImprAnxIII", "Anexo III"),
              I("mnuImprAnxIV", "Anexo IV"), I("mnuImprMasiva", "Impresión &masiva")},
             false),
           I("mnuSalir", "&Salir")}),
        M("mnuAnxs", "Ane&xos",
          {I("mnuAnx1", "Anexo I", "", false),
           M("mnuAnx2", "Anexo II ",
             {I("mnuAnx22", "2 Miembros de la Junta Directiva/3.1 y 3.2"),
              I("mnuAnx233", "3.3 Ámbito territorial/3.4, 3.5, 3.6 y 3.7"), I("mnuAnx241", "4.1 y 4.2 Inmuebles"),
              I("mnuAnx243", "4.3 Personal retribuido"), I("mnuPerlVol", "4.4 Personal voluntario"),
              I("mnuAnx25", "5 Presupuesto y financiación del año anterior"),
              I("mnuAnx26", "6 Previsión de ingresos y gastos para el año en curso"),
              I("mnuAnx27", "7 Representatividad / 8 Especialización", "", true, "\\Representatividad \\/ 8 |"),
              I("mnuAnx29", "9 Voluntariado")},
             false),
           M("mnuAnx3", "Anexo III ",
             {I("mnuAnx32", "2 Denominación / 3 Colectivo / 4.1,4.2,4.3"),
              I("mnuAnx34", "4.4 Actividades/ 4.5 Beneficiarios /4.6 Evaluación/4.7 S.Calidad", "", true,
                "\\/.+$| / 4.5 Evaluación"),
              I("mnuAnx35", "5 Localización territorial"),
              I("mnuAnx36", "6 Presupuesto estimado del programa", "", true, "6|5"),
              M("mnuAnx37", "7 Gestión del programa",
                {I("mnuAnx371", "7.1 Medios personales", "", true, "7\\.1|6.1"),
                 I("mnuAnx372", "7.2 Medios técnicos / 7.3 Subcontratación", "", true, "7\\.2|6.2|7\\.3|6.3"),
                 I("mnuAnx373", "7.4 Subvenciones anteriores / 7.5,7.6", "", true, "7\\.4|6.4|7\\.5|6.5|7\\.6|6.6")},
                true, "7|6"),
              I("mnuAnx38", "8 Ayudas, colaboraciones y gastos prev. ejercicios anteriores", "", true, "8|7")},
             false),
           M("mnuAnx4", "Anexo IV ",
             {I("mnuAnx44", "4 Denominación / 5.1 Necesidad social / 5.2 Contenido / 5.3 Objetivos"),
              I("mnuAnx453", "5.4 Actividades / 5.5 Beneficiarios"), I("mnuAnx46", "6 Localización territorial"),
              I("mnuAnx47", "7 Presupuesto"),
              M("mnuAnx48", "8 Gestión del proyecto",
                {I("mnuAnx481", "8.1 Medios personales"),
                 I("mnuAnx482", "8.2 Medios técnicos / 8.3 Subcontratación / 8.4 Subv. anteriores")}),
              I("mnuAnx49", "9 Ayudas y colaboraciones / 10. Gastos prev. ejercicios posteriores")},
             false)}),
        M("mnuHerramientas", "&Herramientas",
          {I("mnuInstalConv", "Instalación &convocatoria"),
           I("mnuTransfDatES2EE", "Generación de expedientes y programas para entidades ejecutantes", "", false),
           I("mnuCargaExpEE", "Carga de expedientes y programas en entidad ejecutante"),
           I("mnuTransfDatEE2ES", "Generación de proyectos para la entidad solicitante", "", false),
           I("mnuIntegrProy", "Integración de &proyectos en entidad solicitante", "", false),
           I("mnuGenDiskKOVA", "&Generación del expediente para Ministerio"),
           I("mnuUbicarBD", "&Ubicar base de datos..."), I("mnuCopiasSeg", "&Copias de seguridad…"),
           I("mnuRenum", "&Renumerar programas y proyectos"),
           I("mnuReasignProy", "Reasi&gnar proyecto", "", false)}),
        I("mnuCloseFrms", "&Cierra formularios abiertos"),
        M("mnuAyuda", "Ay&uda",
          {I("mnuIndice", "Índice..."), I("mnuACercaDe", "Acerca de..."), I("mnuConvCurso", "Convocatoria en curso...")}),
    };
}

// The tree the window has, read from its menu bar; each submenu is opened on the screen and
// must show itself.
QList<Item> ArbolReal(const QList<QAction*>& acciones, QStringList& sinAbrir)
{
    QList<Item> l;
    for (QAction* a : acciones) {
        // Separators are left out so they do not count in the sizes Compara checks.
        if (a->isSeparator())
            continue;
        Item i;
        i.nombre = a->objectName();
        i.caption = a->text();
        i.atajo = a->shortcut().toString(QKeySequence::PortableText);
        i.habilitado = a->isEnabled();
        i.tag = a->property("Tag").toString();
        if (QMenu* m = a->menu()) {
            // Each submenu is shown at a fixed point and events are processed. A submenu still not
            // visible after that is recorded in sinAbrir by name.
            m->popup(QPoint(10, 10));
            QCoreApplication::processEvents();
            if (!m->isVisible())
                sinAbrir << i.nombre;
            // The children are read while their menu is still open, so nested submenus open over
            // their parent; the menu is hidden only afterwards.
            i.hijos = ArbolReal(m->actions(), sinAbrir);
            m->hide();
        }
        l << i;
    }
    return l;
}

void Compara(const QList<Item>& esperado, const QList<Item>& real, const QString& ruta)
{
    // An ASSERT in a void helper returns from this call only. A size mismatch at one level stops
    // that level, while the sibling branches of the caller are still compared.
    ASSERT_EQ(real.size(), esperado.size()) << qPrintable(ruta);
    for (int i = 0; i < esperado.size(); ++i) {
        const Item& e = esperado[i];
        const Item& r = real[i];
        // The path in each message reads like "menú > mnuArch > mnuEntidad", so a failure points
        // to the item.
        const QString aqui = ruta + QStringLiteral(" > ") + e.nombre;
        EXPECT_EQ(r.nombre, e.nombre) << qPrintable(aqui);
        EXPECT_EQ(r.caption, e.caption) << qPrintable(aqui);
        EXPECT_EQ(r.atajo, e.atajo) << qPrintable(aqui);
        EXPECT_EQ(r.habilitado, e.habilitado) << qPrintable(aqui);
        EXPECT_EQ(r.tag, e.tag) << qPrintable(aqui);
        Compara(e.hijos, r.hijos, aqui);
    }
}

// The enabling table, one row per item: the state of the item for EST_INI..EST_PROY; '1' on,
// '0' off, '-' kept, 'C' on only for the calls carried out through projects.
const QList<QPair<const char*, const char*>> TABLA = {
    {"mnuCargaExpEE", "10CC1"},     {"mnuIntegrProy", "00CC1"}, {"mnuTransfDatEE2ES", "00CC1"},
    {"mnuTransfDatES2EE", "00CC1"}, {"mnuReasignProy", "00001"}, {"mnuAnx1", "00100"},
    {"mnuAnx2", "00100"},           {"mnuAnx3", "00010"},        {"mnuAnx4", "00001"},
    {"mnuGuardar", "011--"},        {"mnuEliminar", "0----"},    {"mnuImprimir", "00111"},
    {"mnuImprAnxI", "00100"},       {"mnuImprAnxII", "00100"},   {"mnuImprAnxIII", "00010"},
    {"mnuImprAnxIV", "00001"},      {"mnuProgr", "001--"},       {"mnuProy", "000C1"},
};

} // namespace

TEST_F(Shell, ArbolDeMenusDeLaVentanaPrincipal)
{
    AbreConexion();
    Principal()->show();
    QStringList sinAbrir;
    const QList<Item> real = ArbolReal(Principal()->menuBar()->actions(), sinAbrir);
    Compara(ArbolEsperado(), real, QStringLiteral("menú"));
    EXPECT_TRUE(sinAbrir.isEmpty()) << qPrintable(sinAbrir.join(QLatin1Char(',')));
    // The client area has the window's background colour.
    EXPECT_EQ(Principal()->Area()->colorFondo(), QColor(0xFF, 0xFF, 0xDF));
}

TEST_F(Shell, TablaDeHabilitacionEnCadaEstado)
{
    AbreConexion();
    Principal();
    for (const QString& conv : {QStringLiteral("241"), QStringLiteral("901")}) {
        // 'C' entries expect the item on only for call 901.
        const bool conProyectos = conv == QLatin1String("901");
        for (int est = EST_INI; est <= EST_PROY; ++est) {
            // '-' keeps whatever the item had: try both.
            for (bool antes : {false, true}) {
                // Every item is first forced to the value "antes". An item whose entry is '-' must
                // then still show that value after ActMenus, and running with both false and true
                // proves ActMenus leaves it alone.
                for (const auto& fila : TABLA)
                    Menu(fila.first)->setEnabled(antes);
                IU::ActMenus(est, conv);
                for (const auto& fila : TABLA) {
                    // The default covers '-'.
                    bool esperado = antes;
                    switch (fila.second[est]) {
                    case '1': esperado = true; break;
                    case '0': esperado = false; break;
                    case 'C': esperado = conProyectos; break;
                    }
                    EXPECT_EQ(Menu(fila.first)->isEnabled(), esperado)
                        << fila.first << " estado " << est << " conv " << qPrintable(conv) << " antes " << antes;
                    // A submenu is drawn and opened by its own widget: it follows its item.
                    if (QMenu* sub = Principal()->Submenu(QString::fromLatin1(fila.first)))
                        EXPECT_EQ(sub->isEnabled(), esperado)
                            << fila.first << " (submenú) estado " << est << " conv " << qPrintable(conv) << " antes " << antes;
                }
            }
        }
    }
    // Only "Carga de expedientes..." of the transfer tools is on at start.
    IU::ActMenus(EST_INI, QString());
    // This matches the first column of TABLA: "10CC1" for mnuCargaExpEE, "00CC1" for
    // mnuTransfDatES2EE.
    EXPECT_TRUE(Menu("mnuCargaExpEE")->isEnabled());
    EXPECT_FALSE(Menu("mnuTransfDatES2EE")->isEnabled());
}

TEST_F(Shell, OrdenesSinSuVentanaOSuOperacionDicenQueNoEstanDisponibles)
{
    AbreConexion();
    Principal();
    const QString noDisponible = QStringLiteral("Esta opción no está disponible todavía.");
    // The commands that open a window, the annex items among them.
    QList<QPair<QString, QString>> ordenes = {
        {"mnuInstalConv", "frmInstConv"},     {"mnuTransfDatES2EE", "frmGenFicEnt"}, {"mnuTransfDatEE2ES", "frmGenFicEnt"},
        {"mnuIntegrProy", "frmIntegrProy"},   {"mnuGenDiskKOVA", "frmGenDiskKOVA"},  {"mnuImprMasiva", "frmSelElemExp"},
        {"mnuConvCurso", "frmConvCurso"},
    };
    // The annex items are added as (menu, window) pairs.
    ordenes << Principal()->VentanasAnexos();
    // What is available follows the registry: a window taken out of it is not available.
    RegistroVentanas::Quita(QStringLiteral("frmConvCurso"));
    // Counts the commands whose window is not registered. The EXPECT_GT below holds at least
    // because frmConvCurso was just removed.
    int faltan = 0;
    for (const auto& [menu, ventana] : ordenes) {
        // A registered window would simply open, so only the missing ones are triggered.
        if (RegistroVentanas::Existe(ventana))
            continue;
        SCOPED_TRACE(qPrintable(menu));
        ++faltan;
        guion->mostrados.clear();
        // The item is enabled first so the command runs whatever state turned it off.
        Menu(qPrintable(menu))->setEnabled(true);
        Menu(qPrintable(menu))->trigger();
        Procesa();
        EXPECT_EQ(guion->textos(), QStringList{noDisponible});
        // value(0) returns an empty entry when nothing was shown, so a silent command fails the
        // comparison instead of reading past the list.
        EXPECT_EQ(guion->mostrados.value(0).botones, Mensajes::Information);
        EXPECT_EQ(IU::VentanaPorNombre(ventana), nullptr);
    }
    EXPECT_GT(faltan, 0);
    // Registered again, it opens and nothing is said.
    General::RegistraVentanas();
    guion->mostrados.clear();
    Menu("mnuConvCurso")->trigger();
    Procesa();
    EXPECT_TRUE(guion->textos().isEmpty()) << qPrintable(guion->textos().join(u'|'));
    EXPECT_NE(IU::VentanaPorNombre(QStringLiteral("frmConvCurso")), nullptr);

    // Commands carried out by an operation of a later part: said too until it is there; the
    // file dialog of "Carga de expedientes..." is not even opened.
    bool renumerado = false;
    for (bool hay : {false, true}) {
        SCOPED_TRACE(hay);
        // With no operation installed, both commands must say they are unavailable. With one
        // installed, renumbering sets the flag and loading gets a no-op.
        General::Operaciones().renumProgrProy = hay ? std::function<void()>([&] { renumerado = true; }) : nullptr;
        General::Operaciones().cargaFicheroEE = hay ? std::function<void(const QString&)>([](const QString&) {}) : nullptr;
        guion->mostrados.clear();
        guion->peticiones.clear();
        Menu("mnuRenum")->trigger();
        Menu("mnuCargaExpEE")->setEnabled(true);
        Menu("mnuCargaExpEE")->trigger();
        Procesa();
        // Two messages, one for each command, when the operations are missing; none when they are
        // present.
        EXPECT_EQ(guion->textos(), hay ? QStringList() : (QStringList{noDisponible, noDisponible}));
        // Exactly one entry reaches guion->peticiones when the loading operation exists, and none
        // when it does not.
        EXPECT_EQ(guion->peticiones.size(), hay ? 1 : 0);
        EXPECT_EQ(renumerado, hay);
    }
}

TEST_F(Shell, SubmenusHabilitadosSeAbrenYSusOrdenesSePulsanConElRaton)
{
    AbreConexion();
    // A fixed size keeps the menu bar and its popups at known places for the pointer.
    Principal()->resize(1024, 768);
    Principal()->show();
    QApplication::setActiveWindow(principal);
    // At start the submenus of the later levels are drawn disabled, item and menu alike.
    for (const char* n : {"mnuProgr", "mnuProy", "mnuImprimir", "mnuAnx2", "mnuAnx3", "mnuAnx4"}) {
        EXPECT_FALSE(Menu(n)->isEnabled()) << n;
        EXPECT_FALSE(Principal()->Submenu(QString::fromLatin1(n))->isEnabled()) << n;
    }
    // With a dossier (not saved yet) they open with the pointer and their commands answer.
    DatSolic().EstApp(EST_EXP);
    DatSolic().TipOper(OPER_MODIF);
    const struct {
        QStringList ruta;
        QString dice;           // the message the command shows
        const char* ventana;    // or the window it opens
    } casos[] = {
        {{"mnuArch", "mnuProgr", "mnuNuevoProgr"},
         QStringLiteral("No se puede dar de alta un programa si no se ha guardado antes su expediente"), nullptr},
        {{"mnuArch", "mnuImprimir", "mnuImprAnxI"}, QString(), "frmDatFirma"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.ruta.join(u'>')));
        guion->mostrados.clear();
        // Counting the leaf's triggered signal proves the pointer reached that item and not just
        // its submenu.
        QSignalSpy pulsado(Menu(qPrintable(c.ruta.last())), &QAction::triggered);
        ASSERT_TRUE(Raton::Menu(Principal()->menuBar(), c.ruta));
        Procesa();
        EXPECT_EQ(pulsado.size(), 1);
        // No popup may remain open after the click.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // When the command opens a window instead, no message is expected, and value(0) gives the
        // empty string that "dice" holds.
        EXPECT_EQ(guion->textos().value(0), c.dice);
        if (c.ventana) {
            QWidget* v = IU::VentanaPorNombre(QString::fromLatin1(c.ventana));
            ASSERT_NE(v, nullptr);
            EXPECT_TRUE(v->isVisible());
            IU::Descarga(v);
            Procesa();
        }
    }
    // An Annex II window of a stored dossier, through its submenu.
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, NUMANIOSEJEC) "
                           "VALUES ('101G1234567820250301', 'G12345678', '101', '20250301', 'IRPF 2025', 1)"));
    // Points the context at the dossier row just inserted so the Annex II item has stored data to
    // open.
    DatSolic().CodExp(QStringLiteral("101G1234567820250301"));
    guion->mostrados.clear();
    ASSERT_TRUE(Raton::Menu(Principal()->menuBar(), {"mnuAnxs", "mnuAnx2", "mnuAnx22"}));
    Procesa();
    EXPECT_EQ(guion->textos(), QStringList{});
    QWidget* v = IU::VentanaPorNombre(QStringLiteral("frmAnx22"));
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
}

TEST_F(Shell, LosEstadosDelContextoMuevenLosMenus)
{
    AbreConexion();
    Principal();
    clsDatSolic& d = DatSolic();
    // A dossier of call 241 keeps the transfer tools and "Pro&yecto" off; one of call 901 turns them on.
    struct Caso {
        const char* exp;
        bool conProyectos;
    };
    // The same two calls that TablaDeHabilitacionEnCadaEstado passes straight to ActMenus, here
    // reached through the dossier code in the context.
    for (const Caso& c : {Caso{"241G1234567820250415", false}, Caso{"901G1234567820250415", true}}) {
        SCOPED_TRACE(c.exp);
        d.CodExp(QString::fromLatin1(c.exp));
        d.TipOper(OPER_MODIF);
        d.EstApp(EST_EXP);
        // Only the context is changed, with no ActMenus call: the menus must follow its state on
        // their own.
        EXPECT_EQ(Menu("mnuTransfDatES2EE")->isEnabled(), c.conProyectos);
        EXPECT_TRUE(Menu("mnuAnx1")->isEnabled());
        EXPECT_TRUE(Menu("mnuEliminar")->isEnabled());
        d.EstApp(EST_PROGR);
        EXPECT_EQ(Menu("mnuProy")->isEnabled(), c.conProyectos);
        EXPECT_EQ(Menu("mnuIntegrProy")->isEnabled(), c.conProyectos);
        EXPECT_TRUE(Menu("mnuAnx3")->isEnabled());
        EXPECT_FALSE(Menu("mnuAnx1")->isEnabled());
        // A new element cannot be deleted, whatever the level.
        d.TipOper(OPER_ALTA);
        EXPECT_FALSE(Menu("mnuEliminar")->isEnabled());
        // Back to the start state, so the next case begins where the first one did.
        d.EstApp(EST_INI);
    }
}

TEST_F(Shell, TituloConYSinSufijo)
{
    AbreConexion();
    Principal();
    clsDatSolic& d = DatSolic();
    // The version literal is part of the expected caption. The base ends in a space, so a suffix
    // appears as "- " plus its text.
    const QString base = QStringLiteral("Solicitud de Subvenciones 2.0.39/") + CED::VersionSent() + QStringLiteral(" - Conv. ")
                         + d.DescConv() + QStringLiteral(" (BOE ") + d.FecBOEConv() + QStringLiteral(") ");
    EXPECT_FALSE(d.DescConv().isEmpty());
    // Ten characters is the length of a date such as the "01/03/2025" shown in the dossier
    // chooser.
    EXPECT_EQ(d.FecBOEConv().size(), 10);
    // The window loads with an empty suffix.
    EXPECT_EQ(Principal()->windowTitle(), base);

    const QString antes = Principal()->windowTitle();
    IU::PonTitulo(AmbConv::TxtAmb(QStringLiteral("Anexo III. 6 Presupuesto estimado del programa")));
    EXPECT_EQ(Principal()->windowTitle(), base + QStringLiteral("- Anexo III. 6 Presupuesto estimado del programa"));
    // The title without a suffix is kept, so it can be put back later.
    EXPECT_EQ(IU::TituloRecordado(), antes);
    // A blank suffix adds nothing at all.
    IU::PonTitulo(AmbConv::TxtAmb(QStringLiteral("   ")));
    EXPECT_EQ(Principal()->windowTitle(), base);
    IU::PonTitulo(AmbConv::TxtAmb(QStringLiteral("Ayuda")));
    // Restoring returns to the remembered title, not to the one with "Ayuda".
    IU::RestauraTitulo();
    EXPECT_EQ(Principal()->windowTitle(), base);

    // In a special call the suffix is translated.
    QFile marca(Rutas::EnPrograma(QStringLiteral("ES_CONV_ESP")));
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    IU::PonTitulo(AmbConv::TxtAmb(QStringLiteral("Anexo III. 6 Presupuesto estimado del programa")));
    EXPECT_TRUE(Principal()->windowTitle().endsWith(QStringLiteral(") - Anexo III. 6 Presupuesto estimado de la actuación")))
        << qPrintable(Principal()->windowTitle());
    QFile::remove(marca.fileName());
}

TEST_F(Shell, PreguntaAlCerrarLaVentanaPrincipal)
{
    AbreConexion();
    Principal();
    clsDatSolic& d = DatSolic();

    // No pending changes: the process ends without a question.
    EXPECT_THROW(Principal()->Form_QueryUnload(), Errores::FinProceso);
    EXPECT_TRUE(guion->mostrados.isEmpty());

    struct Caso {
        const char* nombre;
        int respuesta;
        bool datOK;
        bool termina;
        bool guarda;
        // Defaults to a save that succeeds, so only the case that needs otherwise sets it.
        bool guardadoHecho = true;   // what the save answers
    };
    const Caso casos[] = {
        {"Cancelar", Mensajes::Cancel, true, false, false},
        {"Sí con datos válidos", Mensajes::Yes, true, true, true},
        {"Sí con un dato no válido", Mensajes::Yes, false, false, false},
        // A save that refuses (read-only data, an identifier another machine created) keeps
        // the program open.
        {"Sí y el guardado no se hace", Mensajes::Yes, true, false, true, false},
        {"No", Mensajes::No, true, true, false},
    };
    // A copy of the EST_ENT steps; each case replaces only datosOK, and the copy is put back at
    // the end.
    const clsDatSolic::PasosNivel pasosEnt = *d.Guardado().Pasos(EST_ENT);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A case that ends the program leaves gConexion null, as the last check shows, so each
        // case opens the connection again.
        AbreConexion();
        // A new entity never saved counts as changed.
        d.EstApp(EST_ENT);
        d.TipOper(OPER_ALTA);
        int guardados = 0;
        // The save counts its calls and answers what the case asks. A save is only attempted when
        // the answer is Yes and the data are valid.
        General::Operaciones().guardaBD = [&guardados, &c] {
            ++guardados;
            return c.guardadoHecho;
        };
        clsDatSolic::PasosNivel pasos = pasosEnt;
        pasos.datosOK = [&c] { return c.datOK; };
        d.PasosDeNivel(EST_ENT, pasos);
        guion->mostrados.clear();
        guion->respuestas = {c.respuesta};
        bool termino = false;
        bool cancelado = false;
        try {
            // True means the close was cancelled, so it must be the opposite of termina in every
            // case.
            cancelado = Principal()->Form_QueryUnload();
        } catch (const Errores::FinProceso& f) {
            termino = true;
            // Exit code 0: a normal end, not an error.
            EXPECT_EQ(f.codigo(), 0);
        }
        ASSERT_EQ(guion->mostrados.size(), 1);
        EXPECT_EQ(guion->mostrados[0].texto, QStringLiteral("¿Desea guardar los cambios?"));
        EXPECT_EQ(guion->mostrados[0].botones, Mensajes::YesNoCancel | Mensajes::Question);
        EXPECT_EQ(termino, c.termina);
        EXPECT_EQ(cancelado, !c.termina);
        EXPECT_EQ(guardados, c.guarda ? 1 : 0);
        EXPECT_EQ(gConexion == nullptr, c.termina);
    }
    d.PasosDeNivel(EST_ENT, pasosEnt);
}

TEST_F(Shell, AlCargarSeBorranLosBloqueosDeEstaMaquina)
{
    AbreConexion();
    // Only rows whose machine is exactly PC1 must go. 'pc1x' differs in case and length, so it
    // stays, and so does PC2's row.
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES ('101A', '', '', 'PC1')"));
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES ('101A', '001', '', 'PC1')"));
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES ('101B', '', '', 'PC2')"));
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES ('101C', '001', '002', 'pc1x')"));
    Principal();
    const ListaVariantes quedan = AccesoBD::ListaSQL(QStringLiteral("SELECT NOMMAQUINA FROM BLOQUEOS ORDER BY NOMMAQUINA"));
    QStringList l;
    for (const Variante& v : quedan)
        l << v.aTexto();
    // The list is sorted here case-sensitively, whatever the query's ORDER BY did. Upper-case
    // letters come first, so "PC2" sorts before "pc1x".
    l.sort();
    EXPECT_EQ(l, (QStringList{QStringLiteral("PC2"), QStringLiteral("pc1x")}));
}

TEST_F(Shell, RenumerarSeNiegaMientrasHayaBloqueos)
{
    AbreConexion();
    Principal();
    int renumerados = 0;
    General::Operaciones().renumProgrProy = [&renumerados] { ++renumerados; };
    // A lock of another machine, then one of this machine: both refuse.
    for (const char* maquina : {"PC2", "PC1"}) {
        Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS"));
        // The machine name is bound as a parameter, so both rows differ only in that column.
        Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES ('101A', '', '', ?)"), {Variante(maquina)});
        guion->mostrados.clear();
        Principal()->mnuRenum_Click();
        ASSERT_EQ(guion->mostrados.size(), 1);
        EXPECT_EQ(guion->mostrados[0].texto,
                  QStringLiteral("No se pueden renumerar programas y proyectos porque hay un expediente abierto, por Vd., o por "
                                 "otro usuario, ejecuten la opcion de  <<Cerrar Formularios Abiertos>> y vuelva a intentarlo "));
        EXPECT_EQ(guion->mostrados[0].botones, Mensajes::Information);
        EXPECT_EQ(renumerados, 0);
    }
    Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS"));
    guion->mostrados.clear();
    // With no locks, renumbering runs once and shows nothing.
    Principal()->mnuRenum_Click();
    EXPECT_TRUE(guion->mostrados.isEmpty());
    EXPECT_EQ(renumerados, 1);
}

TEST_F(Shell, AyudaYAcercaDeAbrenElVisorYRestauranElTitulo)
{
    AbreConexion();
    Principal()->show();
    const QString antes = Principal()->windowTitle();
    struct Caso {
        // Pointer to a member command, called below with ->* on the main window.
        void (frmMain::*orden)();
        const char* sufijo;
        const char* texto;
    };
    for (const Caso& c : {Caso{&frmMain::mnuIndice_Click, "Ayuda", "Ayuda de la Solicitud de Subvenciones"},
                          Caso{&frmMain::mnuACercaDe_Click, "Acerca de...", "Pulse Aceptar para continuar"}}) {
        SCOPED_TRACE(c.sufijo);
        (Principal()->*c.orden)();
        auto* visor = qobject_cast<frmList*>(IU::VentanaPorNombre(QStringLiteral("frmList")));
        ASSERT_NE(visor, nullptr);
        EXPECT_TRUE(visor->isVisible());
        // The viewer sets the caption suffix as PonTitulo does: the old title, then "- " and the
        // suffix.
        EXPECT_EQ(Principal()->windowTitle(), antes + QStringLiteral("- ") + QString::fromUtf8(c.sufijo));
        EXPECT_TRUE(Hijo<QTextBrowser>(visor, QStringLiteral("brwListado"))->toPlainText().contains(QString::fromUtf8(c.texto)));
        // Printing hides the menus while the document is shown; closing the viewer brings them back.
        IU::OcultaMenus();
        EXPECT_FALSE(Menu("mnuArch")->isVisible());
        visor->cmdCerrar_Click();
        Procesa();
        EXPECT_EQ(IU::VentanaPorNombre(QStringLiteral("frmList")), nullptr);
        // Closing the viewer puts back the title from before it opened.
        EXPECT_EQ(Principal()->windowTitle(), antes);
        // All five top-level items must come back, not only the one checked as hidden above.
        for (const char* m : {"mnuArch", "mnuAnxs", "mnuHerramientas", "mnuCloseFrms", "mnuAyuda"})
            EXPECT_TRUE(Menu(m)->isVisible()) << m;
    }
}

TEST_F(Shell, OrdenesDeVentanasNoRegistradasSoloLoDicen)
{
    AbreConexion();
    Principal()->show();
    // Every item whose window belongs to a later subsystem: it says it is not there yet and
    // nothing breaks.
    for (const auto& par : Principal()->VentanasAnexos())
        if (!RegistroVentanas::Existe(par.second))
            Principal()->mnuAnx_Click(par.second);
    if (!RegistroVentanas::Existe(QStringLiteral("frmInstConv")))
        Principal()->mnuInstalConv_Click();
    if (!RegistroVentanas::Existe(QStringLiteral("frmGenFicEnt"))) {
        Principal()->mnuTransfDatES2EE_Click();
        Principal()->mnuTransfDatEE2ES_Click();
    }
    if (!RegistroVentanas::Existe(QStringLiteral("frmIntegrProy")))
        Principal()->mnuIntegrProy_Click();
    if (!RegistroVentanas::Existe(QStringLiteral("frmGenDiskKOVA")))
        Principal()->mnuGenDiskKOVA_Click();
    // Each says so, once (none is left once every window of these items is built).
    for (const QString& t : guion->textos())
        EXPECT_EQ(t, QStringLiteral("Esta opción no está disponible todavía."));
    // Exactly one window is listed afterwards, so none of these commands left a window open.
    EXPECT_EQ(IU::Ventanas().size(), 1);
}

TEST_F(Shell, ElementosDeAnexoOcultanLaActivaYMuestranLaSuya)
{
    AbreConexion();
    Principal()->show();
    for (const char* n : {"frmAnx22", "frmAnx233"}) {
        const QString nombre = QString::fromLatin1(n);
        // Plain Ventana widgets under the two annex names give both items a window to show. The
        // registry is emptied and rebuilt at the end so later tests get the usual windows.
        RegistroVentanas::Registra(nombre, [nombre](QWidget* padre) -> Ventana* {
            auto* w = new Ventana(padre);
            w->setObjectName(nombre);
            return w;
        });
    }
    QWidget* a22 = IU::MuestraVentana(QStringLiteral("frmAnx22"));
    ASSERT_NE(a22, nullptr);
    EXPECT_EQ(IU::VentanaActiva(), a22);
    // Enabled by hand so the trigger runs without first moving the context to a dossier.
    Menu("mnuAnx233")->setEnabled(true);
    Menu("mnuAnx233")->trigger();
    QWidget* a233 = IU::VentanaPorNombre(QStringLiteral("frmAnx233"));
    ASSERT_NE(a233, nullptr);
    // The former window is hidden, not unloaded.
    EXPECT_FALSE(IU::MarcoDe(a22)->isVisible());
    EXPECT_EQ(IU::VentanaPorNombre(QStringLiteral("frmAnx22")), a22);
    EXPECT_TRUE(IU::MarcoDe(a233)->isVisible());
    EXPECT_EQ(IU::VentanaActiva(), a233);
    RegistroVentanas::Vacia();
    General::RegistraVentanas();
}

TEST_F(Shell, CierraFormulariosAbiertosVuelveAlInicio)
{
    AbreConexion();
    Principal()->show();
    // frmAnx1 is registered as a plain Ventana so it can be shown here; the registry is rebuilt at
    // the end.
    RegistroVentanas::Registra<Ventana>(QStringLiteral("frmAnx1"));
    clsDatSolic& d = DatSolic();
    d.CodExp(QStringLiteral("101G1234567820250301"));
    d.TipOper(OPER_MODIF);
    d.EstApp(EST_EXP);
    IU::MuestraVentana(QStringLiteral("frmAnx1"));
    IU::MuestraVentana(QStringLiteral("frmConvCurso"));
    // The two windows opened here plus one more.
    EXPECT_EQ(IU::Ventanas().size(), 3);
    Menu("mnuCloseFrms")->trigger();
    Procesa();
    EXPECT_EQ(d.EstApp(), int(EST_INI));
    EXPECT_EQ(IU::Ventanas().size(), 1);
    EXPECT_FALSE(Menu("mnuAnx1")->isEnabled());
    RegistroVentanas::Vacia();
    General::RegistraVentanas();
}

TEST_F(Shell, ConvocatoriaEspecialReescribeLosMenusConSuTag)
{
    AbreConexion();
    QFile marca(Rutas::EnPrograma(QStringLiteral("ES_CONV_ESP")));
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    Principal();
    // Captions the main window shows when it loads in a special call.
    const QPair<const char*, const char*> casos[] = {
        {"mnuAnx36", "5 Presupuesto estimado de la actuación"},
        {"mnuAnx34", "4.4 Actividades / 4.5 Evaluación"},
        {"mnuAnx27", "7 Especialización"},
        {"mnuAnx37", "6 Gestión de la actuación"},
        {"mnuAnx371", "6.1 Medios personales"},
        {"mnuNuevoProgr", "&Nueva actuación"},
        {"mnuAnx22", "2 Miembros de la Junta Directiva/3.1 y 3.2"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Menu(c.first)->text(), QString::fromUtf8(c.second)) << c.first;
    // Back in a normal call, the next translation of the main window restores the design captions.
    QFile::remove(marca.fileName());
    // Translating again rereads the call with the marker gone.
    AmbConv::TraduceVentana(Principal());
    EXPECT_EQ(Menu("mnuAnx36")->text(), QStringLiteral("6 Presupuesto estimado del programa"));
    EXPECT_EQ(Menu("mnuAnx37")->text(), QStringLiteral("7 Gestión del programa"));
}

TEST_F(Shell, ElContextoAvisaAlShellPorSenales)
{
    AbreConexion();
    Principal();
    int paginas = 0;
    // Counts how many times the page setup is restored.
    General::Impresion().restaurarConfigPag = [&paginas] { ++paginas; };
    // Connecting twice does not double the reactions.
    IU::InstalaGanchosContexto();
    clsDatSolic& d = DatSolic();
    d.EstApp(EST_ENT);
    // Entering the entity level does not restore the page setup.
    EXPECT_EQ(paginas, 0);
    EXPECT_TRUE(Menu("mnuGuardar")->isEnabled());
    d.EstApp(EST_EXP);
    // One restore for one move to EST_EXP, even though the hooks were installed twice.
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(Menu("mnuAnx1")->isEnabled());
    d.TipOper(OPER_MODIF);
    EXPECT_TRUE(Menu("mnuEliminar")->isEnabled());
    d.TipOper(OPER_ALTA);
    EXPECT_FALSE(Menu("mnuEliminar")->isEnabled());
    // A window sets the caption suffix through the context.
    d.PonTitulo(AmbConv::TxtAmb(QStringLiteral("Anexo II")));
    EXPECT_TRUE(Principal()->windowTitle().endsWith(QStringLiteral(") - Anexo II"))) << qPrintable(Principal()->windowTitle());
    // Puts back the default printing hooks so later tests do not call this lambda, whose counter
    // no longer exists.
    General::Impresion() = General::GanchosImpresion();
}
