// Call-type terminology: the special forms of texts, the marker files, the failure reports,
// the message box and the translation of whole windows.
#include "comun/Hijos.h"
#include "controls/AmbConv.h"
#include "binding/ControlDatos.h"
#include "controls/Traducible.h"
#include "controls/ctlFrameAmb.h"
#include "controls/ctlLabel.h"
#include "util/Errores.h"
#include "util/Mensajes.h"
#include "util/Rutas.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace AmbConv;

namespace {

// A program folder of its own, with or without the marker files.
class CarpetaMarcas {
public:
    // Points the program folder at a fresh temporary directory, so marker files from one test
    // never reach another. The destructor sets the folder back to an empty path before the
    // directory itself is removed.
    CarpetaMarcas() { Rutas::FijaDirPrograma(dir_.path()); }
    ~CarpetaMarcas() { Rutas::FijaDirPrograma(QString()); }
    void pon(const QString& nombre, bool existe = true)
    {
        // The path is resolved through Rutas, so the file lands in the temporary folder set by the
        // constructor.
        const QString ruta = Rutas::EnPrograma(nombre);
        if (existe) {
            QFile f(ruta);
            // Opening for writing creates an empty file. Only the file's existence is read, so
            // nothing is written to it.
            f.open(QIODevice::WriteOnly);
        } else {
            // Removing a missing file just fails quietly, so pon(nombre, false) works whether or
            // not the marker was there.
            QFile::remove(ruta);
        }
    }
    // Each helper removes the other marker before creating its own. That leaves exactly one
    // marker, so a test can switch between the call types as often as it needs.
    void especial() { pon(MarcaConvNorm(), false); pon(MarcaConvEsp()); }
    void normal() { pon(MarcaConvEsp(), false); pon(MarcaConvNorm()); }

private:
    // Members are destroyed after the destructor body runs, so the folder and its markers go away
    // only after the folder setting has been cleared.
    QTemporaryDir dir_;
};

// Runs a text through the output form, with the manual changes taken from a tag. For example, the
// tag "6|5" becomes the single pair "6" to "5".
QString salida(const QString& txt, const QString& tag)
{
    return TxtAmb(txt, clsTxtAmb::CambiosDeTag(tag)).TxtSalida();
}

} // namespace

TEST(Terminologia, MarcasDeficheroDecidenElTipoDeConvocatoria)
{
    // EsConvEsp follows the files as they are at the moment of the call, so each change below is
    // seen by the next check.
    CarpetaMarcas c;
    // No marker and no open connection: normal.
    EXPECT_FALSE(EsConvEsp());
    c.pon(MarcaConvNorm());
    EXPECT_FALSE(EsConvEsp());
    // The special marker wins over the normal one.
    c.pon(MarcaConvEsp());
    EXPECT_TRUE(EsConvEsp());
    c.pon(MarcaConvNorm(), false);
    EXPECT_TRUE(EsConvEsp());
    // Only a file counts by its existence; the marker's name is exact.
    c.pon(MarcaConvEsp(), false);
    // A file whose name only adds an extension does not count. With the special marker removed,
    // the result goes back to normal.
    c.pon(QStringLiteral("ES_CONV_ESP.txt"));
    EXPECT_FALSE(EsConvEsp());
}

TEST(Terminologia, FormasEspecialesConCambiosManuales)
{
    // The cases need a special call; in a normal one every text comes back unchanged.
    CarpetaMarcas c;
    c.especial();
    // Each case holds the normal text, the tag with its manual changes, and the expected special
    // text.
    struct Caso {
        const char* normal;
        const char* tag;
        const char* especial;
    };
    const Caso casos[] = {
        // Manual change first, then pair 18.
        {"6 Presupuesto estimado del programa", "6|5", "5 Presupuesto estimado de la actuación"},
        {"4.4 Actividades/ 4.5 Beneficiarios /4.6 Evaluación/4.7 S.Calidad", "\\/.+$| / 4.5 Evaluación",
         "4.4 Actividades / 4.5 Evaluación"},
        // "\R" is a plain R, not a line break.
        {"7 Representatividad / 8 Especialización", "\\Representatividad \\/ 8 |", "7 Especialización"},
        {"7.1 Medios personales", "7\\.1|6.1", "6.1 Medios personales"},
        {"7.2 Medios técnicos / 7.3 Subcontratación", "7\\.2|6.2|7\\.3|6.3", "6.2 Medios técnicos / 6.3 Subcontratación"},
        {"7 Gestión del programa", "7|6", "6 Gestión de la actuación"},
        {"3.3 Implantación de la entidad según sus estatutos", "según sus estatutos|", "3.3 Implantación de la entidad "},
        {"7.4 Indique si este programa ha sido subvencionado por este Ministerio en el año anterior",
         "7\\.4|6.4|subvencionado|subvencionada",
         "6.4 Indique si esta actuación ha sido subvencionada por este Ministerio en el año anterior"},
        // The tag rewrites "Ámbito:" before pair 36 could.
        {"Ámbito:", "Ámbito:|Implant.:", "Implant.:"},
        {"Ámbito:", "", "Implantación:"},
        // Patterns ignore case, accented capitals included.
        {"ÁMBITO: nacional", "ámbito:|Implant.:", "Implant.: nacional"},
        // The replacement is literal text.
        {"x", "x|$&$1\\n", "$&$1\\n"},
        // "." is any character, "\." a period.
        {"a.b", "\\.|,", "a,b"},
        {"a.b", ".|-", "---"},
        // "$" is the end of the text only.
        {"dos", "s$|S", "doS"},
        {"dos\n", "s$|S", "dos\n"},
    };
    // Each tag is split into pattern and replacement pairs, applied in turn before the fixed
    // pairs. For example, "7\.2|6.2|7\.3|6.3" turns "7.2 ... / 7.3 ..." into "6.2 ... / 6.3 ...".
    for (const Caso& k : casos) {
        // The normal text and the tag are streamed into the failure message, so a broken case can
        // be found in the table.
        EXPECT_EQ(salida(QString::fromUtf8(k.normal), QString::fromUtf8(k.tag)), QString::fromUtf8(k.especial))
            << k.normal << " / " << k.tag;
    }
}

TEST(Terminologia, ParesFijosEnOrdenYConMayusculas)
{
    // Without a tag, only the fixed pairs apply, and they are tried in list order. A longer phrase
    // must therefore come before the shorter pairs it contains.
    CarpetaMarcas c;
    c.especial();
    struct Caso {
        const char* normal;
        const char* especial;
    };
    const Caso casos[] = {
        // Pair 13 before the shorter 28 and 29.
        {"Programas enviados", "Actuaciones enviadas"},
        {"ámbito territorial", "implantación"},
        {"Ámbito territorial de la comunidad autónoma", "Implantación del lugar"},
        {"Este programa está bloqueado por el equipo ", "Esta actuación está bloqueada por el equipo "},
        {"No hay ningún programa dado de alta", "No hay ninguna actuación dada de alta"},
        {"Nuevo programa y nuevo programa", "Nueva actuación y nueva actuación"},
        {"DATOS DEL PROGRAMA", "DATOS DE LA ACTUACION"},
        // Case counts: no pair for "PROGRAMA" alone or "PROGRAMAS".
        {"PROGRAMAS", "PROGRAMAS"},
        {"Centro directivo / centro directivo / Centro Directivo",
         "Órgano Convocante / Órgano Convocante / Órgano Convocante"},
        {"Código de CCAA", "Código de lugar"},
        {"progr. y Progr.", "act. y Act."},
        {"Sin cambios", "Sin cambios"},
        {"", ""},
    };
    // TxtAmb with no changes applies only the fixed pairs, so every difference in these cases
    // comes from that list.
    for (const Caso& k : casos)
        EXPECT_EQ(TxtAmb(QString::fromUtf8(k.normal)).TxtSalida(), QString::fromUtf8(k.especial)) << k.normal;
    // The table holds 46 fixed pairs; adding or removing a pair means changing this count.
    EXPECT_EQ(clsTxtAmb::ParesFijos().size(), 46);
}

TEST(Terminologia, ConvocatoriaNormalNoCambiaNada)
{
    CarpetaMarcas c;
    c.normal();
    const QString t = QStringLiteral("6 Presupuesto estimado del programa");
    // In a normal call the tag is not applied at all, so "6" stays "6".
    EXPECT_EQ(salida(t, QStringLiteral("6|5")), t);
    // Not even an odd number of changes is looked at.
    EXPECT_EQ(salida(t, QStringLiteral("6|5|7")), t);
    // TxtEsp gives the special form whatever the call.
    EXPECT_EQ(TxtAmb(t, {QStringLiteral("6"), QStringLiteral("5")}).TxtEsp(),
              QStringLiteral("5 Presupuesto estimado de la actuación"));
}

// CambiosDeTag splits on "|" and needs no call type. An empty tag gives no changes, a trailing bar
// gives an empty replacement, and a lone bar gives two empty strings. Backslashes are kept for the
// patterns.
TEST(Terminologia, CambiosDelTag)
{
    struct Caso {
        const char* tag;
        QStringList cambios;
    };
    const Caso casos[] = {
        {"", {}},
        {"6|5", {"6", "5"}},
        {"según sus estatutos|", {"según sus estatutos", ""}},
        {"|", {"", ""}},
        {"7\\.2|6.2|7\\.3|6.3", {"7\\.2", "6.2", "7\\.3", "6.3"}},
        {"solo", {"solo"}},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(clsTxtAmb::CambiosDeTag(QString::fromUtf8(k.tag)), k.cambios) << k.tag;
}

TEST(Terminologia, NumeroImparDeCambiosSeInforma)
{
    // The odd count is only checked when changes are applied, which happens only in a special
    // call.
    CarpetaMarcas c;
    c.especial();
    // The scripted box records every message and answers from a queue, so a report shows no real
    // dialog.
    Mensajes::GuionPrueba guion;
    try {
        // A report ends in an InformeFatal exception, so reaching the next line means nothing was
        // reported.
        salida(QStringLiteral("7 Gestión del programa"), QStringLiteral("7|6|8"));
        FAIL() << "no se informó";
    } catch (const Errores::InformeFatal& e) {
        // The report's lines are the source in brackets, then the message, then the changes as a
        // quoted list.
        EXPECT_EQ(e.lineas(), (QStringList{QStringLiteral("[AmbConv.TxtSalida]"),
                                           QStringLiteral("El número de cambios manuales debe ser par"),
                                           QStringLiteral("[\"7\", \"6\", \"8\"]")}));
    }
}

TEST(Terminologia, PatronNoValidoSeInforma)
{
    CarpetaMarcas c;
    c.especial();
    Mensajes::GuionPrueba guion;
    try {
        // "(7" has an unclosed group, so the pattern cannot be compiled.
        salida(QStringLiteral("7 Gestión"), QStringLiteral("(7|6"));
        FAIL() << "no se informó";
    } catch (const Errores::InformeFatal& e) {
        ASSERT_FALSE(e.lineas().isEmpty());
        // Only the first line is fixed here. A bad pattern is reported under clsTxtAmb, while an
        // odd count is reported under AmbConv.
        EXPECT_EQ(e.lineas().first(), QStringLiteral("[clsTxtAmb.TxtSalida]"));
    }
}

TEST(Terminologia, MsgBoxAmbTraduceYTitula)
{
    CarpetaMarcas c;
    c.especial();
    Mensajes::GuionPrueba guion;
    // Queued answers are used in order; this one is what MsgBoxAmb returns.
    guion->respuestas << Mensajes::No;
    // The text goes through the terminology, the button code 68 passes through unchanged, and
    // MsgBoxAmb adds the title.
    EXPECT_EQ(MsgBoxAmb(TxtAmb(QStringLiteral("¿Desea borrar el programa?")), 68), Mensajes::No);
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].texto, QStringLiteral("¿Desea borrar la actuación?"));
    EXPECT_EQ(guion->mostrados[0].botones, 68);
    EXPECT_EQ(guion->mostrados[0].titulo, QStringLiteral("Solicitud de subvenciones"));

    // The error reporter shows its message through it too.
    InstalaEnInformeErrores();
    EXPECT_THROW(Errores::InformaError({QStringLiteral("[X.Y]"), QStringLiteral("Falta el programa")}),
                 Errores::InformeFatal);
    ASSERT_EQ(guion->mostrados.size(), 2);
    // Each report line is preceded by a carriage return and a line feed, and the box gets the
    // exclamation style.
    EXPECT_EQ(guion->mostrados[1].texto, QStringLiteral("\r\n[X.Y]\r\nFalta la actuación"));
    EXPECT_EQ(guion->mostrados[1].botones, Mensajes::Exclamation);
    EXPECT_EQ(guion->mostrados[1].titulo, QStringLiteral("Solicitud de subvenciones"));
}

// --- Windows -----------------------------------------------------------------------------

namespace {

// A control that translates itself: TraduceVentana calls its Traduce once and leaves its child
// widgets alone.
class ControlTraducible : public QWidget, public Traducible {
public:
    using QWidget::QWidget;
    void Traduce() override { ++llamadas; }
    int llamadas = 0;
};

// A data control whose children the window translation skips, as the test below checks.
class ControlConDatos : public QWidget, public ControlDatos {
public:
    using QWidget::QWidget;
    bool Cambiado() const override { return false; }
};

// The Tag property is set only when a tag is given, so untagged items get just the fixed pairs.
QAction* accion(QMenu* m, QMainWindow* w, const QString& nombre, const QString& texto, const QString& tag = QString())
{
    auto a = new QAction(texto, w);
    a->setObjectName(nombre);
    if (!tag.isEmpty())
        a->setProperty("Tag", tag);
    m->addAction(a);
    return a;
}

// A main window with the tagged menu items of the real one.
struct VentanaPrincipal {
    QMainWindow w;
    QMenu* anx3 = nullptr;
    QAction* anx34 = nullptr;
    QAction* anx36 = nullptr;
    QAction* anx371 = nullptr;
    QAction* nuevoProgr = nullptr;
    // The window is named frmMain. Its menus hold an untagged item, tagged items, a tagged submenu
    // and a menu title that no pair changes.
    VentanaPrincipal()
    {
        w.setObjectName(QStringLiteral("frmMain"));
        w.setWindowTitle(QStringLiteral("Solicitud de Subvenciones"));
        auto arch = new QMenu(QStringLiteral("&Archivo"), w.menuBar());
        arch->setObjectName(QStringLiteral("mnuArch"));
        w.menuBar()->addMenu(arch);
        nuevoProgr = accion(arch, &w, QStringLiteral("mnuNuevoProgr"), QStringLiteral("&Nuevo programa"));
        arch->addSeparator();
        anx3 = new QMenu(QStringLiteral("Anexo III "), w.menuBar());
        anx3->setObjectName(QStringLiteral("mnuAnx3"));
        w.menuBar()->addMenu(anx3);
        anx34 = accion(anx3, &w, QStringLiteral("mnuAnx34"),
                       QStringLiteral("4.4 Actividades/ 4.5 Beneficiarios /4.6 Evaluación/4.7 S.Calidad"),
                       QStringLiteral("\\/.+$| / 4.5 Evaluación"));
        anx36 = accion(anx3, &w, QStringLiteral("mnuAnx36"), QStringLiteral("6 Presupuesto estimado del programa"),
                       QStringLiteral("6|5"));
        // A submenu carries its tag as a property, like an action does, and is recorded under its
        // object name.
        auto g = new QMenu(QStringLiteral("7 Gestión del programa"), anx3);
        g->setObjectName(QStringLiteral("mnuAnx37"));
        g->setProperty("Tag", QStringLiteral("7|6"));
        anx3->addMenu(g);
        anx371 = accion(g, &w, QStringLiteral("mnuAnx371"), QStringLiteral("7.1 Medios personales"), QStringLiteral("7\\.1|6.1"));
    }
};

} // namespace

TEST(TraduceVentana, MenusPrincipalesSiguenALaConvocatoria)
{
    CarpetaMarcas c;
    // The record of menu captions is kept across windows. It is cleared before and after this test
    // so other tests stay independent.
    DescartaCambiosMenu();
    VentanaPrincipal p;

    // First translation in a special call records both captions and shows the special ones.
    c.especial();
    // Translating in a special call records each menu caption's normal and special forms under the
    // item's object name.
    TraduceVentana(&p.w);
    ASSERT_TRUE(HayCambiosMenu());
    EXPECT_EQ(p.anx34->text(), QStringLiteral("4.4 Actividades / 4.5 Evaluación"));
    EXPECT_EQ(p.anx36->text(), QStringLiteral("5 Presupuesto estimado de la actuación"));
    EXPECT_EQ(p.anx371->text(), QStringLiteral("6.1 Medios personales"));
    EXPECT_EQ(p.anx3->title(), QStringLiteral("Anexo III "));
    EXPECT_EQ(p.nuevoProgr->text(), QStringLiteral("&Nueva actuación"));
    EXPECT_EQ(CambioMenu(QStringLiteral("mnuAnx37")),
              ParCaptions(QStringLiteral("7 Gestión del programa"), QStringLiteral("6 Gestión de la actuación")));

    // Another window loading in a normal call puts the normal captions back.
    c.normal();
    // Translating any other window in a normal call puts the recorded normal captions back on the
    // main window's menus.
    QWidget otra;
    otra.setObjectName(QStringLiteral("frmAnx32"));
    TraduceVentana(&otra);
    EXPECT_EQ(p.anx36->text(), QStringLiteral("6 Presupuesto estimado del programa"));
    EXPECT_EQ(p.anx34->text(), QStringLiteral("4.4 Actividades/ 4.5 Beneficiarios /4.6 Evaluación/4.7 S.Calidad"));
    EXPECT_EQ(p.nuevoProgr->text(), QStringLiteral("&Nuevo programa"));
    EXPECT_EQ(p.w.findChild<QMenu*>(QStringLiteral("mnuAnx37"))->title(), QStringLiteral("7 Gestión del programa"));

    // And special again: the captions are not translated twice.
    c.especial();
    TraduceVentana(&p.w);
    // The second pass leaves the same captions as the first.
    TraduceVentana(&p.w);
    EXPECT_EQ(p.anx36->text(), QStringLiteral("5 Presupuesto estimado de la actuación"));
    EXPECT_EQ(p.anx371->text(), QStringLiteral("6.1 Medios personales"));
    DescartaCambiosMenu();
}

TEST(TraduceVentana, CaptionEtiquetasMarcosYControles)
{
    CarpetaMarcas c;
    c.especial();
    QWidget v;
    v.setObjectName(QStringLiteral("frmAnx36"));
    v.setWindowTitle(QStringLiteral("Presupuesto del programa"));
    auto lay = new QVBoxLayout(&v);
    auto marco = new QGroupBox(QStringLiteral("3.3 Implantación de la entidad según sus estatutos"), &v);
    marco->setProperty("Tag", QStringLiteral("según sus estatutos|"));
    lay->addWidget(marco);
    auto lblMarco = new QLabel(QStringLiteral("Ámbito:"), marco);
    lblMarco->setProperty("Tag", QStringLiteral("Ámbito:|Implant.:"));
    auto etiq = new ctlLabel(&v);
    etiq->setProperty("Tag", QStringLiteral("programa|nada"));   // ctlLabel applies no manual changes
    etiq->setText(QStringLiteral("Nombre del programa"));
    lay->addWidget(etiq);
    auto trad = new ControlTraducible(&v);
    // Not translated: the Traducible control handles its own children.
    auto dentroTrad = new QLabel(QStringLiteral("el programa"), trad);
    auto datos = new ControlConDatos(&v);
    auto dentroDatos = new QLabel(QStringLiteral("el programa"), datos);
    // The frame's own caption is left as set, but the widgets inside it are translated, here
    // through the capitalized pair.
    auto fa = new ctlFrameAmb(&v);
    fa->setCaption(QStringLiteral("Convocatoria del programa"));
    auto dentroFa = new QLabel(QStringLiteral("Programa"), fa);

    TraduceVentana(&v);
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Presupuesto de la actuación"));
    // Deleting "según sus estatutos" leaves the trailing space in the title.
    EXPECT_EQ(marco->title(), QStringLiteral("3.3 Implantación de la entidad "));
    EXPECT_EQ(lblMarco->text(), QStringLiteral("Implant.:"));
    EXPECT_EQ(etiq->Text().toString(), QStringLiteral("Nombre de la actuación"));
    EXPECT_EQ(trad->llamadas, 1);
    EXPECT_EQ(dentroTrad->text(), QStringLiteral("el programa"));
    EXPECT_EQ(dentroDatos->text(), QStringLiteral("el programa"));
    EXPECT_EQ(fa->Caption(), QStringLiteral("Convocatoria del programa"));
    EXPECT_EQ(dentroFa->text(), QStringLiteral("Actuación"));
}

TEST(TraduceVentana, LaPrincipalNoTraduceSusVentanasHijas)
{
    CarpetaMarcas c;
    c.especial();
    DescartaCambiosMenu();
    QMainWindow w;
    w.setObjectName(QStringLiteral("frmMain"));
    auto area = new QMdiArea(&w);
    w.setCentralWidget(area);
    auto hija = new QWidget;
    auto lbl = new QLabel(QStringLiteral("7 Gestión del programa"), hija);
    lbl->setProperty("Tag", QStringLiteral("7|6"));
    area->addSubWindow(hija);
    // The main window's pass stops at its MDI area. The child keeps its text until it is
    // translated as a window of its own.
    TraduceVentana(&w);
    EXPECT_EQ(lbl->text(), QStringLiteral("7 Gestión del programa"));
    TraduceVentana(hija);
    EXPECT_EQ(lbl->text(), QStringLiteral("6 Gestión de la actuación"));
    DescartaCambiosMenu();
}

// --- Controls ----------------------------------------------------------------------------

TEST(CtlFrameAmb, VisibleSoloEnSuTipoDeConvocatoria)
{
    CarpetaMarcas c;
    struct Caso {
        int amb;
        bool esp;
        bool visible;
    };
    // Amb 2 matches neither call type, so a frame with it shows in both.
    const Caso casos[] = {
        {AMB_CONV_ESP, true, true}, {AMB_CONV_ESP, false, false},
        {AMB_CONV_NORM, true, false}, {AMB_CONV_NORM, false, true},
        {2, true, true}, {2, false, true},
    };
    for (const Caso& k : casos) {
        // The marker is set before the frame is built, so the frame's visibility reflects that
        // call type.
        if (k.esp)
            c.especial();
        else
            c.normal();
        QWidget v;
        auto f = new ctlFrameAmb(&v);
        f->setAmb(k.amb);
        auto dentro = new QLabel(QStringLiteral("x"), f);
        // Visibility is read after the parent is shown, and the label inside follows its frame.
        v.show();
        EXPECT_EQ(f->isVisible(), k.visible) << k.amb << " " << k.esp;
        EXPECT_EQ(dentro->isVisible(), k.visible) << k.amb << " " << k.esp;
    }
}

TEST(CtlFrameAmb, ValoresPorOmisionYMarcoInterior)
{
    ctlFrameAmb f;
    EXPECT_EQ(f.Caption(), QStringLiteral("ctlFrameAmb"));
    EXPECT_EQ(f.Amb(), AMB_CONV_NORM);
    f.resize(300, 200);
    f.show();
    // The inner group box named fraAmb fills the frame less 3 pixels each way: a 300x200 frame
    // gives 297x197 at the origin.
    EXPECT_EQ(Hijo<QGroupBox>(f, QStringLiteral("fraAmb"))->geometry(), QRect(0, 0, 297, 197));

    // Designer: red caption for special-call frames, blue for normal ones.
    ctlFrameAmb::FijaModoDisenio(true);
    ctlFrameAmb esp;
    esp.setAmb(AMB_CONV_ESP);
    ctlFrameAmb norm;
    ctlFrameAmb::FijaModoDisenio(false);
    EXPECT_EQ(Hijo<QGroupBox>(esp, QStringLiteral("fraAmb"))->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(Hijo<QGroupBox>(norm, QStringLiteral("fraAmb"))->palette().color(QPalette::WindowText), QColor(Qt::blue));
    // f was built before designer mode was turned on, so its box keeps the frame's own text
    // colour.
    EXPECT_EQ(Hijo<QGroupBox>(f, QStringLiteral("fraAmb"))->palette().color(QPalette::WindowText), f.palette().color(QPalette::WindowText));
}

TEST(CtlLabel, PropiedadesYTraduccion)
{
    CarpetaMarcas c;
    ctlLabel l;
    // Defaults.
    EXPECT_EQ(l.Text().toString(), QString());
    EXPECT_EQ(l.MaxLength(), 0);
    EXPECT_TRUE(l.Enabled());
    EXPECT_FALSE(l.Negrita());
    EXPECT_EQ(l.Borde(), 0);
    EXPECT_EQ(l.Alineado(), 0);
    // The text sits in a read-only plain text box.
    EXPECT_TRUE(l.Caja()->isReadOnly());

    // Null is taken as "".
    l.setText(QStringLiteral("algo"));
    // A null QVariant clears both the property and the box.
    l.setText(QVariant());
    EXPECT_EQ(l.Text().toString(), QString());
    EXPECT_EQ(l.Caja()->toPlainText(), QString());

    // Through the property system, as a .ui file sets them.
    l.setProperty("Text", QStringLiteral("Datos del programa"));
    l.setProperty("Negrita", true);
    // The values are given as qint16; 2 gives centred text and 1 gives a box border.
    l.setProperty("Alineado", qint16(2));
    l.setProperty("Borde", qint16(1));
    EXPECT_EQ(l.Caja()->toPlainText(), QStringLiteral("Datos del programa"));
    EXPECT_TRUE(l.Caja()->font().bold());
    EXPECT_EQ(l.Caja()->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(l.Caja()->frameShape(), QFrame::Box);
    // The limit is for typing: a caption set by the program is shown whole.
    l.setProperty("MaxLength", 5);
    EXPECT_EQ(l.MaxLength(), 5);
    EXPECT_EQ(l.Caja()->toPlainText(), QStringLiteral("Datos del programa"));

    c.normal();
    // Traduce applies the fixed pairs only in a special call; in a normal one the text stays as it
    // is.
    l.Traduce();
    EXPECT_EQ(l.Text().toString(), QStringLiteral("Datos del programa"));
    c.especial();
    l.Traduce();
    EXPECT_EQ(l.Text().toString(), QStringLiteral("Datos de la actuación"));
}
