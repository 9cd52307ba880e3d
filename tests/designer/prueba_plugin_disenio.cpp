// The Designer plugin as Designer sees it: loaded from its file, never linked. The controls
// it creates are its own copies, so they are checked by class name and Qt properties.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFileInfo>
#include <QGroupBox>
#include <QMetaProperty>
#include <QPalette>
#include <QPluginLoader>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <QXmlStreamReader>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#ifdef QUELMIRA_CON_DESIGNER
#include <QAction>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionManager>
#endif

#ifdef QUELMIRA_CON_UITOOLS
#include <QBuffer>
#include <QUiLoader>
#endif

#include <memory>

namespace {

// Path of the plugin file, a string literal supplied at build time through
// QUELMIRA_PLUGIN_DISENIO.
QString ficheroPlugin() { return QStringLiteral(QUELMIRA_PLUGIN_DISENIO); }

// The plugin stays loaded for the whole run, as in Designer: widgets it created must not
// outlive its code.
QDesignerCustomWidgetCollectionInterface* coleccion()
{
    // Created on first use and never deleted or unloaded, so the plugin's code stays in memory
    // while widgets it created are alive. A load failure is reported only on that first call;
    // instance() then gives null, and so does the cast.
    static QPluginLoader* cargador = nullptr;
    if (!cargador) {
        cargador = new QPluginLoader(ficheroPlugin());
        if (!cargador->load())
            ADD_FAILURE() << cargador->errorString().toStdString();
    }
    // qobject_cast gives null if the plugin's root object is not a collection, and callers treat
    // that as "offers nothing".
    return qobject_cast<QDesignerCustomWidgetCollectionInterface*>(cargador->instance());
}

// Linear search by the class name the plugin reports. It returns null when there is no collection
// or no matching name, and with duplicate names the first would win, which the first test rules
// out.
QDesignerCustomWidgetInterface* control(const QString& clase)
{
    auto* c = coleccion();
    if (!c)
        return nullptr;
    for (QDesignerCustomWidgetInterface* w : c->customWidgets())
        if (w->name() == clase)
            return w;
    return nullptr;
}

// The caller owns the widget; null when no interface matches. When padre is given, the unique_ptr
// must be destroyed before the parent, as the tests do by declaring it after the parent, or the
// widget would be deleted twice.
std::unique_ptr<QWidget> crea(const QString& clase, QWidget* padre = nullptr)
{
    QDesignerCustomWidgetInterface* w = control(clase);
    if (!w)
        return nullptr;
    return std::unique_ptr<QWidget>(w->createWidget(padre));
}

// The caption colour as "#rrggbb", empty without a caption frame.
QString colorCaption(QWidget* marco)
{
    // The caption is drawn by a QGroupBox child; name() gives the "#rrggbb" form that the tests
    // compare with QColor::name().
    auto* g = marco->findChild<QGroupBox*>();
    return g ? g->palette().color(QPalette::WindowText).name() : QString();
}

// One control the plugin must offer: its class name, the header uic must include for it, and
// whether Designer treats it as a container.
struct ControlOfrecido {
    const char* clase;
    const char* cabecera;
    bool contenedor;
};

// Of these rows only ctlFrameAmb is a container, so it alone may take dropped child widgets.
const ControlOfrecido CONTROLES[] = {
    {"ctlLabel", "controls/ctlLabel.h", false},
    {"ctlFrameAmb", "controls/ctlFrameAmb.h", true},
    {"ctlCabEnt", "controls/ctlCabEnt.h", false},
    {"ctlCabProgr", "controls/ctlCabProgr.h", false},
    {"ctlCabProy", "controls/ctlCabProy.h", false},
    {"ctlSelExp", "controls/ctlSelExp.h", false},
    {"ctlElemsExp", "controls/ctlElemsExp.h", false},
    {"ctlTextBoxNum", "controls/ctlTextBoxNum.h", false},
    {"ctlTextBoxAlfaNum", "controls/ctlTextBoxAlfaNum.h", false},
    {"ctlTextBoxFec", "controls/ctlTextBoxFec.h", false},
    {"ctlTextBoxBloq", "controls/ctlTextBoxBloq.h", false},
    {"ctlCodDesc", "controls/ctlCodDesc.h", false},
    {"ctlPresup", "controls/ctlPresup.h", false},
    {"ctlGrd", "controls/ctlGrd.h", false},
};

// What a control dropped in Designer starts with where it differs from what a window gets
// for a property its .ui file leaves out (the constructor's value).
struct PropiedadInicial {
    const char* clase;
    const char* propiedad;
    const char* valor;
};
// These rows, with geometry, are the only properties the domXml test accepts. For example
// ctlTextBoxNum's NumDec is 0 after the constructor but 2 in a newly dropped control, and
// ctlTextBoxAlfaNum's MsjErr gains a final period.
const PropiedadInicial INICIALES[] = {
    {"ctlTextBoxNum", "NumDec", "2"},
    {"ctlTextBoxAlfaNum", "MsjErr", "Hay un campo incorrecto."},
};

} // namespace

TEST(PluginDisenio, LaColeccionOfreceCadaControlEnElGrupoQuelmira)
{
    auto* c = coleccion();
    ASSERT_NE(c, nullptr) << "the plugin gives no control collection";
    QStringList nombres;
    for (QDesignerCustomWidgetInterface* w : c->customWidgets())
        nombres << w->name();
    // A list whose size differs from that of its set holds a duplicate name, which would leave
    // control() finding only the first.
    EXPECT_EQ(nombres.size(), QSet<QString>(nombres.begin(), nombres.end()).size()) << nombres.join(u',').toStdString();

    for (const ControlOfrecido& e : CONTROLES) {
        SCOPED_TRACE(e.clase);
        QDesignerCustomWidgetInterface* w = control(QString::fromLatin1(e.clase));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->group(), QStringLiteral("Quelmira"));
        EXPECT_EQ(w->includeFile(), QString::fromLatin1(e.cabecera));
        // uic writes #include "<includeFile>" with src/ on the include path.
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(QUELMIRA_SOURCE_DIR "/src/") + w->includeFile()));
        EXPECT_EQ(w->isContainer(), e.contenedor);
        EXPECT_FALSE(w->toolTip().isEmpty());

        // The parent given to createWidget must become the widget's parent, so deleting padre at
        // the end of each pass also deletes hijo.
        std::unique_ptr<QWidget> padre(new QWidget);
        QWidget* hijo = w->createWidget(padre.get());
        ASSERT_NE(hijo, nullptr);
        EXPECT_STREQ(hijo->metaObject()->className(), e.clase);
        EXPECT_EQ(hijo->parentWidget(), padre.get());

        // Designer initialises each control once, with or without a form editor.
        w->initialize(nullptr);
        // initialize must accept a null form editor and leave the interface reporting that it is
        // initialised.
        EXPECT_TRUE(w->isInitialized());
    }
}

TEST(PluginDisenio, LosControlesCreadosTienenSusPropiedadesPorOmision)
{
    struct Caso {
        const char* clase;
        const char* propiedad;
        QMetaType::Type tipo;
        QVariant valor;
    };
    // Rows typed QMetaType::QVariant are properties declared as QVariant; for example
    // ctlTextBoxNum's Text is declared that way but holds the string "0".
    const Caso casos[] = {
        {"ctlLabel", "Text", QMetaType::QVariant, QString()},
        {"ctlPresup", "Tipo", QMetaType::Int, 0},
        {"ctlPresup", "CodSQLSel", QMetaType::QString, QString()},
        {"ctlPresup", "CodSQLIns", QMetaType::QString, QString()},
        {"ctlPresup", "Locked", QMetaType::Bool, false},
        {"ctlLabel", "MaxLength", QMetaType::Int, 0},
        {"ctlLabel", "Enabled", QMetaType::Bool, true},
        {"ctlLabel", "Negrita", QMetaType::Bool, false},
        {"ctlLabel", "Borde", QMetaType::Int, 0},
        {"ctlLabel", "Alineado", QMetaType::Int, 0},
        {"ctlFrameAmb", "Caption", QMetaType::QString, QStringLiteral("ctlFrameAmb")},
        {"ctlFrameAmb", "Amb", QMetaType::Int, 1},
        {"ctlCabProgr", "Locked", QMetaType::Bool, false},
        {"ctlCabProgr", "MsjErr", QMetaType::QString, QStringLiteral("El nombre del programa es obligatorio")},
        {"ctlCabProy", "MsjErr", QMetaType::QString, QStringLiteral("El nombre del proyecto es obligatorio")},
        {"ctlTextBoxNum", "Text", QMetaType::QVariant, QStringLiteral("0")},
        {"ctlTextBoxNum", "MaxLength", QMetaType::Int, 0},
        {"ctlTextBoxNum", "NumDec", QMetaType::Int, 0},
        {"ctlTextBoxNum", "Obligatorio", QMetaType::Bool, false},
        {"ctlTextBoxNum", "MostrarPuntos", QMetaType::Bool, true},
        {"ctlTextBoxNum", "Locked", QMetaType::Bool, false},
        {"ctlTextBoxNum", "Enabled", QMetaType::Bool, true},
        {"ctlTextBoxNum", "MsjErr", QMetaType::QString, QStringLiteral("Hay un campo numérico obligatorio sin cumplimentar")},
        {"ctlTextBoxNum", "CodSQLSel", QMetaType::QString, QString()},
        {"ctlTextBoxNum", "CodSQLIns", QMetaType::QString, QString()},
        {"ctlTextBoxNum", "CampoBD", QMetaType::QString, QString()},
        {"ctlTextBoxNum", "NomCtlAsoc", QMetaType::QString, QString()},
        {"ctlTextBoxNum", "NomGrdSum", QMetaType::QString, QString()},
        {"ctlTextBoxNum", "NumColGrdSum", QMetaType::Int, 0},
        {"ctlTextBoxNum", "ValCEDConvNorm", QMetaType::Int, 0},
        {"ctlTextBoxNum", "ValCEDConvEsp", QMetaType::Int, 0},
        {"ctlTextBoxNum", "ValCEDOmision", QMetaType::Double, 0.0},
        {"ctlTextBoxAlfaNum", "Text", QMetaType::QVariant, QString()},
        {"ctlTextBoxAlfaNum", "MaxLength", QMetaType::Int, 0},
        {"ctlTextBoxAlfaNum", "Obligatorio", QMetaType::Bool, false},
        {"ctlTextBoxAlfaNum", "Locked", QMetaType::Bool, false},
        {"ctlTextBoxAlfaNum", "Enabled", QMetaType::Bool, true},
        {"ctlTextBoxAlfaNum", "EsFecha", QMetaType::Bool, false},
        {"ctlTextBoxAlfaNum", "EsPassword", QMetaType::Bool, false},
        {"ctlTextBoxAlfaNum", "ForzarMay", QMetaType::Bool, false},
        {"ctlTextBoxAlfaNum", "EsCIF", QMetaType::Bool, false},
        {"ctlTextBoxAlfaNum", "MsjErr", QMetaType::QString, QStringLiteral("Hay un campo incorrecto")},
        {"ctlTextBoxAlfaNum", "ValCEDOmision", QMetaType::QString, QString()},
        {"ctlTextBoxFec", "Text", QMetaType::QVariant, QString()},
        {"ctlTextBoxFec", "Obligatorio", QMetaType::Bool, false},
        {"ctlTextBoxFec", "Locked", QMetaType::Bool, false},
        {"ctlTextBoxFec", "MsjErr", QMetaType::QString, QStringLiteral("Hay una fecha incorrecta")},
        {"ctlTextBoxFec", "ValCEDOmision", QMetaType::QString, QString()},
        {"ctlTextBoxBloq", "Text", QMetaType::QVariant, QString()},
        {"ctlTextBoxBloq", "NumDec", QMetaType::Int, 0},
        {"ctlTextBoxBloq", "MostrarPuntos", QMetaType::Bool, true},
        {"ctlTextBoxBloq", "IntroAvanza", QMetaType::Bool, true},
        {"ctlTextBoxBloq", "NomGrdSum", QMetaType::QString, QString()},
        {"ctlTextBoxBloq", "NumColGrdSum", QMetaType::Int, 0},
        {"ctlTextBoxBloq", "NomTextBoxsSum", QMetaType::QString, QString()},
        {"ctlTextBoxBloq", "NomTextBoxsRest", QMetaType::QString, QString()},
        {"ctlTextBoxBloq", "NomCtlAsoc", QMetaType::QString, QString()},
        {"ctlCodDesc", "SQL", QMetaType::QString, QString()},
        {"ctlCodDesc", "PrimeraFilaVacia", QMetaType::Bool, true},
        {"ctlCodDesc", "AnchoCodFijo", QMetaType::Bool, true},
        {"ctlCodDesc", "Obligatorio", QMetaType::Bool, false},
        {"ctlCodDesc", "Enabled", QMetaType::Bool, true},
        {"ctlCodDesc", "Locked", QMetaType::Bool, false},
        {"ctlCodDesc", "CodSQLSel", QMetaType::QString, QString()},
        {"ctlCodDesc", "MsjErr", QMetaType::QString, QStringLiteral("Hay un campo obligatorio no cumplimentado")},
        {"ctlGrd", "CamposBD", QMetaType::QString, QString()},
        {"ctlGrd", "Titulos", QMetaType::QString, QString()},
        {"ctlGrd", "Anchos", QMetaType::QString, QString()},
        {"ctlGrd", "Formatos", QMetaType::QString, QString()},
        {"ctlGrd", "MaxLengths", QMetaType::QString, QString()},
        {"ctlGrd", "ColsClave", QMetaType::QString, QString()},
        {"ctlGrd", "ColsOblig", QMetaType::QString, QString()},
        {"ctlGrd", "OpcMenu", QMetaType::QString, QStringLiteral("111")},
        {"ctlGrd", "TitFrmEditFil", QMetaType::QString, QString()},
        {"ctlGrd", "MostrarFrmEditFil", QMetaType::Bool, true},
        {"ctlGrd", "CodSQLSel", QMetaType::QString, QString()},
        {"ctlGrd", "CodSQLIns", QMetaType::QString, QString()},
        {"ctlGrd", "SQL", QMetaType::QString, QString()},
        {"ctlGrd", "ConfigJerarq", QMetaType::QString, QString()},
        {"ctlGrd", "ConfigChk", QMetaType::QString, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.clase) + "." + c.propiedad);
        // A fresh widget without a parent for each row, so every property is read in its
        // constructor state.
        auto w = crea(QString::fromLatin1(c.clase));
        ASSERT_NE(w, nullptr);
        const QMetaObject* mo = w->metaObject();
        int i = mo->indexOfProperty(c.propiedad);
        ASSERT_GE(i, 0) << "no such property";
        QMetaProperty p = mo->property(i);
        // Designer shows and stores only designable, writable properties.
        EXPECT_TRUE(p.isWritable());
        EXPECT_TRUE(p.isDesignable());
        // The declared type is compared by id; typeName() names the actual type on failure.
        EXPECT_EQ(p.metaType().id(), int(c.tipo)) << p.typeName();
        QVariant v = w->property(c.propiedad);
        if (c.tipo == QMetaType::QVariant) {
            // A variant property holds the value itself: the empty caption is text.
            EXPECT_EQ(v.metaType().id(), int(QMetaType::QString)) << v.typeName();
            EXPECT_EQ(v.toString(), c.valor.toString());
        } else {
            // Other types compare the whole QVariant, so the held value must match the expected
            // one, such as Amb 1 for ctlFrameAmb.
            EXPECT_EQ(v, c.valor) << v.toString().toStdString();
        }
    }
}

TEST(PluginDisenio, DomXmlEsXmlQueNombraLaClaseYNoFijaPropiedadesDelControl)
{
    for (const ControlOfrecido& e : CONTROLES) {
        SCOPED_TRACE(e.clase);
        QDesignerCustomWidgetInterface* w = control(QString::fromLatin1(e.clase));
        ASSERT_NE(w, nullptr);
        // domXml is read as a stream while element depth is tracked, so the root can be told from
        // nested elements; depth 1 must be <ui>.
        QXmlStreamReader xml(w->domXml());
        QString clase, nombre;
        QStringList propiedades;
        bool raizUi = false;
        int profundidad = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                ++profundidad;
                if (profundidad == 1)
                    raizUi = xml.name() == QStringLiteral("ui");
                // Only the first <widget>, the control itself, is recorded: once clase is set,
                // nested widgets are ignored.
                if (xml.name() == QStringLiteral("widget") && clase.isEmpty()) {
                    clase = xml.attributes().value(QStringLiteral("class")).toString();
                    nombre = xml.attributes().value(QStringLiteral("name")).toString();
                }
                // Every <property> at any depth is collected in document order, so the expected
                // list must match in order too: geometry first, then the INICIALES entries.
                if (xml.name() == QStringLiteral("property"))
                    propiedades << xml.attributes().value(QStringLiteral("name")).toString();
            } else if (xml.isEndElement()) {
                --profundidad;
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_TRUE(raizUi);
        EXPECT_EQ(clase, QString::fromLatin1(e.clase));
        EXPECT_FALSE(nombre.isEmpty());
        // A new control starts with the control's own defaults, which a .ui file omits, except
        // where its starting value differs.
        QStringList esperadas{QStringLiteral("geometry")};
        // For example ctlTextBoxNum expects {geometry, NumDec}, and ctlLabel expects only
        // {geometry}.
        for (const PropiedadInicial& p : INICIALES)
            if (QString::fromLatin1(p.clase) == clase)
                esperadas << QString::fromLatin1(p.propiedad);
        EXPECT_EQ(propiedades, esperadas);
    }
}

TEST(PluginDisenio, LosValoresInicialesDeUnControlNuevo)
{
    for (const PropiedadInicial& p : INICIALES) {
        SCOPED_TRACE(std::string(p.clase) + "." + p.propiedad);
        QDesignerCustomWidgetInterface* w = control(QString::fromLatin1(p.clase));
        ASSERT_NE(w, nullptr);
        QXmlStreamReader xml(w->domXml());
        QString valor;
        bool dentro = false;
        while (!xml.atEnd()) {
            xml.readNext();
            // dentro follows the last <property> start seen, so only non-blank text read after the
            // named property opens is kept, such as "2" for NumDec.
            if (xml.isStartElement() && xml.name() == QStringLiteral("property"))
                dentro = xml.attributes().value(QStringLiteral("name")) == QString::fromLatin1(p.propiedad);
            else if (dentro && xml.isCharacters() && !xml.isWhitespace())
                valor = xml.text().toString();
        }
        EXPECT_EQ(valor, QString::fromUtf8(p.valor));
        // The value is a different one from the constructor's.
        auto c = crea(QString::fromLatin1(p.clase));
        ASSERT_NE(c, nullptr);
        // If a fresh control already had this value, the entry would be a default the .ui file
        // could leave out, and it would not belong in INICIALES.
        EXPECT_NE(c->property(p.propiedad).toString(), valor);
    }
}

TEST(PluginDisenio, ElMarcoCreadoPorElPluginEstaEnModoDisenio)
{
    // Without a special call (no marker file, no database) a shown Amb 0 frame hides itself
    // at run time; in the designer every frame stays visible and its caption tells the two
    // kinds apart.
    QWidget ventana;
    // Declared after ventana so it is destroyed first, and ventana does not delete it a second
    // time.
    auto marco = crea(QStringLiteral("ctlFrameAmb"), &ventana);
    ASSERT_NE(marco, nullptr);
    // The palette's normal text colour is the expected caption colour for an Amb other than 0 or
    // 1.
    const QColor normal = ventana.palette().color(QPalette::WindowText);

    struct Caso {
        int amb;
        QColor color;
    };
    // Amb 0 is checked again after 1 and 2, so going back to 0 must restore red rather than keep
    // the previous colour.
    const Caso casos[] = {{0, QColor(Qt::red)}, {1, QColor(Qt::blue)}, {2, normal}, {0, QColor(Qt::red)}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.amb);
        // Each change is followed by a fresh show of the window, the moment at which a run-time
        // frame with Amb 0 would hide itself.
        ventana.hide();
        ASSERT_TRUE(marco->setProperty("Amb", c.amb));
        ventana.show();
        EXPECT_TRUE(marco->isVisible());
        EXPECT_EQ(colorCaption(marco.get()), c.color.name());
    }
    // These checks make sure the three colours differ here; if the normal text were red, the Amb 2
    // row could not tell the kinds apart.
    EXPECT_NE(normal, QColor(Qt::red));
    EXPECT_NE(normal, QColor(Qt::blue));

    // As a container it takes the widgets dropped on it, which stay visible with it.
    QDesignerCustomWidgetInterface* w = control(QStringLiteral("ctlFrameAmb"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isContainer());
    auto etiqueta = crea(QStringLiteral("ctlLabel"), marco.get());
    ASSERT_NE(etiqueta, nullptr);
    // The label is shown explicitly and must stay visible after the frame goes back to Amb 0 and
    // the window is shown again.
    etiqueta->show();
    ventana.hide();
    marco->setProperty("Amb", 0);
    ventana.show();
    EXPECT_TRUE(etiqueta->isVisible());
}

#ifdef QUELMIRA_CON_UITOOLS
TEST(PluginDisenio, UnUiConLosControlesSeCargaConQUiLoader)
{
    // Stops early if the plugin cannot be loaded at all, before the loader is tried.
    ASSERT_NE(coleccion(), nullptr);
    // The form nests a ctlLabel inside the ctlFrameAmb, gives the label a Tag property marked
    // stdset="0", and adds a second label with no properties so defaults can be checked.
    const QByteArray ui = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>frmPrueba</class>
 <widget class="QWidget" name="frmPrueba">
  <property name="geometry"><rect><x>0</x><y>0</y><width>400</width><height>300</height></rect></property>
  <widget class="ctlFrameAmb" name="fraRepresentatividad">
   <property name="geometry"><rect><x>10</x><y>10</y><width>300</width><height>200</height></rect></property>
   <property name="Caption"><string>7. Representatividad</string></property>
   <property name="Amb"><number>0</number></property>
   <widget class="ctlLabel" name="lblAmbito">
    <property name="geometry"><rect><x>10</x><y>20</y><width>120</width><height>40</height></rect></property>
    <property name="Text"><string>Ámbito:</string></property>
    <property name="Negrita"><bool>true</bool></property>
    <property name="Alineado"><number>2</number></property>
    <property name="Tag" stdset="0"><string>Ámbito:|Implant.:</string></property>
   </widget>
  </widget>
  <widget class="ctlLabel" name="lblVacia"/>
 </widget>
 <customwidgets>
  <customwidget><class>ctlFrameAmb</class><extends>QWidget</extends><header>controls/ctlFrameAmb.h</header><container>1</container></customwidget>
  <customwidget><class>ctlLabel</class><extends>QWidget</extends><header>controls/ctlLabel.h</header></customwidget>
 </customwidgets>
</ui>
)";
    QUiLoader cargador;
    // Only the plugin's own folder is searched, so the controls can come only from the plugin this
    // test points at.
    cargador.clearPluginPaths();
    cargador.addPluginPath(QFileInfo(ficheroPlugin()).absolutePath());
    const QStringList disponibles = cargador.availableWidgets();
    for (const ControlOfrecido& e : CONTROLES)
        EXPECT_TRUE(disponibles.contains(QString::fromLatin1(e.clase))) << e.clase;

    QBuffer b;
    b.setData(ui);
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // load gives a top-level widget that the caller owns, or null with errorString set.
    std::unique_ptr<QWidget> ventana(cargador.load(&b));
    ASSERT_NE(ventana, nullptr) << cargador.errorString().toStdString();

    QWidget* marco = ventana->findChild<QWidget*>(QStringLiteral("fraRepresentatividad"));
    ASSERT_NE(marco, nullptr);
    EXPECT_STREQ(marco->metaObject()->className(), "ctlFrameAmb");
    EXPECT_EQ(marco->property("Caption").toString(), QStringLiteral("7. Representatividad"));
    EXPECT_EQ(marco->property("Amb").toInt(), 0);
    // The geometry from the .ui file is applied exactly as given.
    EXPECT_EQ(marco->geometry(), QRect(10, 10, 300, 200));

    QWidget* etiqueta = ventana->findChild<QWidget*>(QStringLiteral("lblAmbito"));
    ASSERT_NE(etiqueta, nullptr);
    EXPECT_STREQ(etiqueta->metaObject()->className(), "ctlLabel");
    EXPECT_EQ(etiqueta->parentWidget(), marco);
    EXPECT_EQ(etiqueta->property("Text").toString(), QStringLiteral("Ámbito:"));
    EXPECT_EQ(etiqueta->property("Negrita").toBool(), true);
    EXPECT_EQ(etiqueta->property("Alineado").toInt(), 2);
    // Tag, marked stdset="0" in the file, reads back through property() like the declared
    // properties.
    EXPECT_EQ(etiqueta->property("Tag").toString(), QStringLiteral("Ámbito:|Implant.:"));

    // What the file leaves out keeps the control's default.
    QWidget* vacia = ventana->findChild<QWidget*>(QStringLiteral("lblVacia"));
    ASSERT_NE(vacia, nullptr);
    EXPECT_STREQ(vacia->metaObject()->className(), "ctlLabel");
    EXPECT_EQ(vacia->property("Text").toString(), QString());
    EXPECT_EQ(vacia->property("Alineado").toInt(), 0);

    // Loaded through the plugin, the frame is drawn as in the designer.
    ventana->show();
    EXPECT_TRUE(marco->isVisible());
    // A visible frame with a red caption shows that the frame created through QUiLoader behaves as
    // in the designer test above.
    EXPECT_EQ(colorCaption(marco), QColor(Qt::red).name());
}
#else
// Same test name without UiTools, so it is reported as skipped rather than silently absent.
TEST(PluginDisenio, UnUiConLosControlesSeCargaConQUiLoader)
{
    GTEST_SKIP() << "Qt UiTools is not installed";
}
#endif

#ifdef QUELMIRA_CON_DESIGNER
namespace {
// A form editor with an extension manager, as Designer hands one to the plugin.
class EditorPrueba : public QDesignerFormEditorInterface {
public:
    // gestor is a member, constructed before this body runs, so its address is valid when it is
    // handed over.
    EditorPrueba() { setExtensionManager(&gestor); }
    QExtensionManager gestor;
};
} // namespace

TEST(PluginDisenio, ElGridOfreceSusCuatroPaginasEnSuMenuDeTareas)
{
    QDesignerCustomWidgetInterface* w = control(QStringLiteral("ctlGrd"));
    ASSERT_NE(w, nullptr);
    // Static, so the editor and its extension manager outlive the test, as the loaded plugin does;
    // initialising the grid's interface with this editor is what makes the task menu available
    // below.
    static EditorPrueba editor;
    w->initialize(&editor);
    auto grd = crea(QStringLiteral("ctlGrd"));
    ASSERT_NE(grd, nullptr);
    // qt_extension asks the editor's manager for this widget's task-menu extension, and null means
    // none was provided.
    auto* tareas = qt_extension<QDesignerTaskMenuExtension*>(&editor.gestor, grd.get());
    ASSERT_NE(tareas, nullptr);
    QStringList textos;
    for (QAction* a : tareas->taskActions())
        textos << a->text();
    // The four actions must come in this order; each "&" marks the following letter as a shortcut.
    EXPECT_EQ(textos, (QStringList{QStringLiteral("Configuración de columnas"), QStringLiteral("Menú emergente"),
                                   QStringLiteral("Configuración &jerárquica"), QStringLiteral("Configuración de chec&ks")}));
    // The preferred edit action must be the first one, column configuration.
    EXPECT_EQ(tareas->preferredEditAction(), tareas->taskActions().first());
    // Other controls have no task menu of ours.
    auto otro = crea(QStringLiteral("ctlLabel"));
    EXPECT_EQ(qt_extension<QDesignerTaskMenuExtension*>(&editor.gestor, otro.get()), nullptr);
}
#endif
