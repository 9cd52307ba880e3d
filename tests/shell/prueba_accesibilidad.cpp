// Every data-entry control of every registered window has an accessible name, unique in its
// window, as a screen reader or a GUI robot reads it through the accessibility tree.
#include "ShellPrueba.h"

#include "binding/ControlDatos.h"
#include "controls/RegistroVentanas.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

using namespace PruebasShell;

namespace {

// A control the user types or chooses data in: our data-bound controls and Qt's editors.
bool EsControlDeDatos(QObject* o)
{
    // Data-bound controls are matched with dynamic_cast and Qt's editors with qobject_cast; any
    // spin box counts through QAbstractSpinBox.
    return dynamic_cast<ControlDatos*>(o) || qobject_cast<QLineEdit*>(o) || qobject_cast<QPlainTextEdit*>(o)
           || qobject_cast<QTextEdit*>(o) || qobject_cast<QComboBox*>(o) || qobject_cast<QAbstractSpinBox*>(o);
}

// Walks the accessibility tree under iface; a data-entry control is one entry (what is inside
// it belongs to it).
void Recorre(QAccessibleInterface* iface, QList<QPair<QString, QString>>& controles)
{
    // Children with no interface or no QObject behind them are skipped, and the rest are walked in
    // index order.
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* hijo = iface->child(i);
        if (!hijo || !hijo->object())
            continue;
        // The control is recorded as (objectName, trimmed accessible name) and its inner parts are
        // not walked, so a combo box's own line edit, for example, is not counted a second time.
        if (EsControlDeDatos(hijo->object())) {
            controles.append({hijo->object()->objectName(), hijo->text(QAccessible::Name).trimmed()});
            // A header (entity, programme, project) holds fields of its own, each read aloud.
            auto* c = dynamic_cast<ControlDatos*>(hijo->object());
            // Only a header is walked further, so the header and each of its fields appear as
            // separate entries.
            if (c && c->Clase() == ClaseControlDatos::Cabecera)
                Recorre(hijo, controles);
        } else {
            Recorre(hijo, controles);
        }
    }
}

// "control: problem" for every unnamed or repeated name among the window's data controls.
QStringList ProblemasAccesibilidad(QWidget* ventana)
{
    // Pairs of (objectName, accessible name) in tree order; the order decides which control a
    // repeat is reported against.
    QList<QPair<QString, QString>> controles;
    QAccessibleInterface* raiz = QAccessible::queryAccessibleInterface(ventana);
    if (!raiz)
        return {QStringLiteral("no accessibility interface")};
    Recorre(raiz, controles);
    QStringList p;
    // Maps each name to the first control that used it, so a later control with that name is
    // reported against that first one. Empty names are never inserted, so two unnamed fields give
    // two "no accessible name" lines rather than a repeat.
    QHash<QString, QString> vistos;
    for (const auto& [control, nombre] : controles) {
        if (nombre.isEmpty()) {
            p << control + QStringLiteral(": no accessible name");
        } else if (vistos.contains(nombre)) {
            p << control + QStringLiteral(": name \"") + nombre + QStringLiteral("\" also used by ") + vistos.value(nombre);
        } else {
            vistos.insert(nombre, control);
        }
    }
    return p;
}

} // namespace

TEST(Accesibilidad, LaComprobacionVeNombresQueFaltanORepetidos)
{
    struct Caso {
        const char* nombre;
        std::function<void(QWidget*, QGridLayout*)> construye;
        QStringList esperado;
    };
    // Makes a line edit in row fila, with an optional buddy label in column 0; the cases show that
    // the label's text, colon included, becomes the field's name.
    auto campo = [](QWidget* v, QGridLayout* l, const char* nombre, const char* etiqueta, int fila) {
        auto* e = new QLineEdit(v);
        e->setObjectName(QString::fromLatin1(nombre));
        if (etiqueta) {
            auto* lbl = new QLabel(QString::fromUtf8(etiqueta), v);
            lbl->setBuddy(e);
            l->addWidget(lbl, fila, 0);
        }
        l->addWidget(e, fila, 1);
        return e;
    };
    const QList<Caso> casos = {
        {"etiquetas como buddy", [&](QWidget* v, QGridLayout* l) { campo(v, l, "tbaNom", "Nombre:", 0); campo(v, l, "tbaCP", "C.P.:", 1); }, {}},
        {"sin etiqueta", [&](QWidget* v, QGridLayout* l) { campo(v, l, "tbaNom", nullptr, 0); }, {"tbaNom: no accessible name"}},
        {"nombre propio sin etiqueta",
         [&](QWidget* v, QGridLayout* l) { campo(v, l, "tbaNom", nullptr, 0)->setAccessibleName(QStringLiteral("Nombre")); }, {}},
        {"dos campos con la misma etiqueta",
         [&](QWidget* v, QGridLayout* l) { campo(v, l, "tbaNom", "Nombre:", 0); campo(v, l, "tbaNomRepres", "Nombre:", 1); },
         {"tbaNomRepres: name \"Nombre:\" also used by tbaNom"}},
        {"dentro de secciones, con el título de la sección",
         [&](QWidget* v, QGridLayout* l) {
             // Both sections hold a field named tbaNombre with the label "Nombre:". The section
             // title in each accessible name is what keeps the two names apart, so no problem is
             // expected.
             for (const char* seccion : {"Datos de la entidad", "Datos del representante"}) {
                 auto* g = new QGroupBox(QString::fromUtf8(seccion), v);
                 auto* lg = new QGridLayout(g);
                 QLineEdit* e = campo(g, lg, "tbaNombre", "Nombre:", 0);
                 e->setAccessibleName(QStringLiteral("Nombre (") + QString::fromUtf8(seccion) + QLatin1Char(')'));
                 l->addWidget(g, l->rowCount(), 0, 1, 2);
             }
         },
         {}},
    };
    // Each case builds a fresh window on the stack, so names from one case never meet another; the
    // layout and widgets belong to v and go with it.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QWidget v;
        auto* l = new QGridLayout(&v);
        c.construye(&v, l);
        EXPECT_EQ(ProblemasAccesibilidad(&v), c.esperado);
    }
}

TEST_F(Shell, CadaVentanaRegistradaNombraSusControlesDeDatos)
{
    // The connection is opened and the main window made before any registered window is created.
    AbreConexion();
    Principal();
    const QStringList nombres = RegistroVentanas::Nombres();
    ASSERT_FALSE(nombres.isEmpty());
    for (const QString& n : nombres) {
        // Each window is made without a parent and deleted at the end of its turn. An assertion
        // here stops the whole test at the first name the registry cannot create.
        std::unique_ptr<QWidget> v(RegistroVentanas::Crea(n, nullptr));
        ASSERT_NE(v, nullptr) << qPrintable(n);
        const QStringList p = ProblemasAccesibilidad(v.get());
        // The report gives the window's name, then one problem per line.
        EXPECT_TRUE(p.isEmpty()) << qPrintable(n) << ":\n" << qPrintable(p.join(QLatin1Char('\n')));
    }
}

TEST_F(Shell, CamposDeLasVentanasDeLaConvocatoriaYLaUbicacion)
{
    // The names a screen reader announces for the two shell windows with fields.
    const struct {
        const char* ventana;
        const char* control;
        const char* nombre;
    } casos[] = {
        {"frmConvCurso", "tbbCodConv", "Código:"},          {"frmConvCurso", "tbbDescCorta", "Descripción corta"},
        {"frmConvCurso", "tbbDescConv", "Descripción:"},    {"frmConvCurso", "tbbFecBOE", "Fecha de B.O.E.:"},
        {"frmConvCurso", "tbbCentrDirect", "Centro directivo:"}, {"frmConvCurso", "tbbNumAniosejec", "Años de ejecución:"},
        {"frmUbicarBD", "tbbUbicacionAct", "Actual:"},      {"frmUbicarBD", "tbbUbicacionNueva", "Nueva:"},
    };
    // The expected names are the texts as read aloud; "Descripción corta" has no colon, unlike the
    // others.
    for (const auto& c : casos) {
        std::unique_ptr<QWidget> v(RegistroVentanas::Crea(QString::fromLatin1(c.ventana), nullptr));
        ASSERT_NE(v, nullptr);
        auto* w = v->findChild<QWidget*>(QString::fromLatin1(c.control));
        ASSERT_NE(w, nullptr) << c.control;
        // The name is read through the control's accessibility interface, not accessibleName(), so
        // a name that comes from a buddy label also counts.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.nombre)) << c.control;
    }
}
