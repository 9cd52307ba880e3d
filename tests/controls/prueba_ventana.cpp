// The window base class and the window registry: hooks, frame, terminology pass, lookup by name.
#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "binding/ControlDatos.h"
#include "controls/RegistroVentanas.h"
#include "controls/Ventana.h"
#include "util/Rutas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

class VentanaPrueba : public Ventana {
public:
    using Ventana::Ventana;
    bool permiteCerrar = true;
    int descargas = 0;
    bool Descarga() override
    {
        ++descargas;
        return permiteCerrar;
    }
};

class DialogoPrueba : public VentanaModal {
public:
    using VentanaModal::VentanaModal;
    bool permiteCerrar = true;
    int descargas = 0;
    int cargas = 0;
    void Carga() override { ++cargas; }
    bool Descarga() override
    {
        ++descargas;
        return permiteCerrar;
    }
};

// A window whose design names itself differently from its registration.
class VentanaConNombre : public Ventana {
public:
    explicit VentanaConNombre(QWidget* padre = nullptr) : Ventana(padre) { setObjectName(QStringLiteral("frmPropio")); }
};

// A header control as the frame finds it among a window's children.
class CabeceraPrueba : public QLabel, public ControlDatos {
public:
    using QLabel::QLabel;
    ClaseControlDatos Clase() const override { return ClaseControlDatos::Cabecera; }
    bool Cambiado() const override { return false; }
};

class Registro : public ::testing::Test {
protected:
    void TearDown() override { RegistroVentanas::Vacia(); }
};

} // namespace

TEST_F(Registro, NombreDesconocidoNoCreaNada)
{
    EXPECT_FALSE(RegistroVentanas::Existe(QStringLiteral("frmNoExiste")));
    EXPECT_EQ(RegistroVentanas::Crea(QStringLiteral("frmNoExiste"), nullptr), nullptr);
    // Names compare exactly: a registered window under another case is another name.
    RegistroVentanas::Registra<VentanaPrueba>(QStringLiteral("frmAnx22"));
    EXPECT_EQ(RegistroVentanas::Crea(QStringLiteral("frmanx22"), nullptr), nullptr);
}

TEST_F(Registro, CreaPorTipoConNombreYPadre)
{
    RegistroVentanas::Registra<VentanaPrueba>(QStringLiteral("frmB"));
    RegistroVentanas::Registra<VentanaConNombre>(QStringLiteral("frmA"));
    EXPECT_EQ(RegistroVentanas::Nombres(), (QStringList{QStringLiteral("frmA"), QStringLiteral("frmB")}));

    QWidget padre;
    QWidget* b = RegistroVentanas::Crea(QStringLiteral("frmB"), &padre);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(dynamic_cast<VentanaPrueba*>(b), nullptr);
    EXPECT_EQ(b->objectName(), QStringLiteral("frmB"));
    EXPECT_EQ(b->parentWidget(), &padre);
    // Each call makes a new window.
    QWidget* b2 = RegistroVentanas::Crea(QStringLiteral("frmB"), &padre);
    EXPECT_NE(b2, b);

    // A name given by the window's own design is kept.
    std::unique_ptr<QWidget> a(RegistroVentanas::Crea(QStringLiteral("frmA"), nullptr));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->objectName(), QStringLiteral("frmPropio"));
}

TEST_F(Registro, SegundoRegistroReemplazaYFabricaVaciaSeRechaza)
{
    RegistroVentanas::Registra<VentanaPrueba>(QStringLiteral("frmX"));
    RegistroVentanas::Registra<VentanaConNombre>(QStringLiteral("frmX"));
    std::unique_ptr<QWidget> x(RegistroVentanas::Crea(QStringLiteral("frmX"), nullptr));
    EXPECT_NE(dynamic_cast<VentanaConNombre*>(x.get()), nullptr);

    RegistroVentanas::Registra(QStringLiteral("frmVacia"), RegistroVentanas::Fabrica());
    RegistroVentanas::Registra(QString(), [](QWidget* p) -> Ventana* { return new Ventana(p); });
    EXPECT_FALSE(RegistroVentanas::Existe(QStringLiteral("frmVacia")));
    EXPECT_FALSE(RegistroVentanas::Existe(QString()));

    // A factory that makes nothing gives nothing, and no crash.
    RegistroVentanas::Registra(QStringLiteral("frmNula"), [](QWidget*) -> Ventana* { return nullptr; });
    EXPECT_EQ(RegistroVentanas::Crea(QStringLiteral("frmNula"), nullptr), nullptr);
}

TEST(Ventana, DescargaDecideElCierre)
{
    VentanaPrueba v;
    v.show();
    v.permiteCerrar = false;
    EXPECT_FALSE(v.close());
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.descargas, 1);
    v.permiteCerrar = true;
    EXPECT_TRUE(v.close());
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.descargas, 2);
}

TEST(Ventana, DialogoModalCierraConEscapeSiSuDescargaLoPermite)
{
    // Escape is the toolkit's (reject); it closes the dialog as its close button does, through
    // Descarga, which may keep it open.
    DialogoPrueba d;
    EXPECT_EQ(d.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(d.property("VentanaPropia").toBool());
    EXPECT_TRUE(d.windowFlags() & Qt::WindowTitleHint);
    d.show();
    d.permiteCerrar = false;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.descargas, 1);
    d.permiteCerrar = true;
    QApplication::sendEvent(&d, &escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.descargas, 2);
    // Made by the registry, the shell's load reaches its Carga.
    RegistroVentanas::Registra<DialogoPrueba>(QStringLiteral("dlgPrueba"));
    std::unique_ptr<QWidget> r(RegistroVentanas::Crea(QStringLiteral("dlgPrueba"), nullptr));
    ASSERT_NE(qobject_cast<VentanaModal*>(r.get()), nullptr);
    RegistroVentanas::CargaDe(r.get());
    EXPECT_EQ(static_cast<DialogoPrueba*>(r.get())->cargas, 1);
    RegistroVentanas::Vacia();
}

TEST(Ventana, DeBuscaElAncestroVentana)
{
    Ventana v;
    auto* marco = new QWidget(&v);
    auto* campo = new QLineEdit(marco);
    EXPECT_EQ(Ventana::De(campo), &v);
    EXPECT_EQ(Ventana::De(&v), &v);
    QWidget suelto;
    auto* otro = new QLineEdit(&suelto);
    EXPECT_EQ(Ventana::De(otro), nullptr);
    EXPECT_EQ(Ventana::De(nullptr), nullptr);
}

namespace {

// A program folder holding the logo picture.
class CarpetaConLogo {
public:
    CarpetaConLogo()
    {
        QDir().mkpath(dir_.filePath(QStringLiteral("ico")));
        QFile::copy(QStringLiteral(QUELMIRA_SOURCE_DIR "/resources/ico/espania.gif"), dir_.filePath(QStringLiteral("ico/espania.gif")));
        Rutas::FijaDirPrograma(dir_.path());
    }
    ~CarpetaConLogo() { Rutas::FijaDirPrograma(QString()); }

private:
    QTemporaryDir dir_;
};

} // namespace

TEST(Ventana, MarcoSobreVentanaConRejilla)
{
    CarpetaConLogo carpeta;
    Ventana v;
    auto* rejilla = new QGridLayout(&v);
    auto* campo = new QLineEdit(&v);
    rejilla->addWidget(new QLabel(QStringLiteral("Nombre:"), &v), 0, 0);
    rejilla->addWidget(campo, 0, 1);
    auto* cab = new CabeceraPrueba(QStringLiteral("Entidad"), &v);
    rejilla->addWidget(cab, 1, 0, 1, 2);

    v.AplicaMarco(true);
    v.AplicaMarco(true);  // a second call changes nothing

    EXPECT_TRUE(v.MarcoAplicado());
    EXPECT_TRUE(v.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(v.autoFillBackground());
    EXPECT_EQ(v.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(v.findChildren<QLabel*>(QStringLiteral("imgLogo")).size(), 1);
    auto* logo = v.findChild<QLabel*>(QStringLiteral("imgLogo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->pixmap().isNull());
    // The header control has moved into the band beside the logo.
    EXPECT_EQ(v.Cabecera(), cab);
    auto* banda = v.findChild<QWidget*>(QStringLiteral("marcoCabecera"));
    ASSERT_NE(banda, nullptr);
    EXPECT_EQ(cab->parentWidget(), banda);

    v.resize(400, 300);
    v.show();
    // The logo is at the window's top left corner and the fields are below the band.
    EXPECT_EQ(logo->mapTo(&v, QPoint(0, 0)), QPoint(0, 0));
    EXPECT_GE(campo->mapTo(&v, QPoint(0, 0)).y(), logo->height());
    EXPECT_EQ(Ventana::De(campo), &v);
}

TEST(Ventana, MarcoSobreColumnaSinCabeceraYSinLogo)
{
    // Without the picture in the program folder the logo stays empty: no failure.
    QTemporaryDir vacia;
    Rutas::FijaDirPrograma(vacia.path());
    Ventana v;
    auto* columna = new QVBoxLayout(&v);
    auto* campo = new QLineEdit(&v);
    columna->addWidget(campo);
    v.AplicaMarco(false);
    Rutas::FijaDirPrograma(QString());

    EXPECT_EQ(v.findChild<QWidget*>(QStringLiteral("marcoCabecera")), nullptr);
    EXPECT_EQ(v.Cabecera(), nullptr);
    auto* logo = v.findChild<QLabel*>(QStringLiteral("imgLogo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->pixmap().isNull());
    // The band is the column's first item; the window's own layout is kept.
    EXPECT_EQ(v.layout(), columna);
    ASSERT_GT(columna->count(), 1);
    EXPECT_EQ(columna->itemAt(0)->widget(), logo->parentWidget());
    EXPECT_EQ(columna->itemAt(1)->widget(), campo);
}

namespace {

class VentanaConCarga : public Ventana {
public:
    using Ventana::Ventana;
    void Carga() override { CargaFormulario(); }
};

} // namespace

TEST(Ventana, CargaTraduceYLuegoLlamaAlMotorYActivaPoneElTitulo)
{
    clsDatSolic::Reinicia();
    QStringList sucesos;
    Ventana::FijaCargaFormulario([&](QWidget* w) {
        // The terminology ran first: the caption is already translated.
        sucesos << QStringLiteral("motor ") + w->objectName() + QStringLiteral(" ") + w->windowTitle();
    });
    VentanaConCarga v;
    v.setObjectName(QStringLiteral("frmAnx36"));
    v.setWindowTitle(QStringLiteral("Presupuesto del programa"));
    v.setProperty("Tag", QStringLiteral("programa|actuación"));
    QTemporaryDir dir;
    Rutas::FijaDirPrograma(dir.path());
    {
        QFile m(Rutas::EnPrograma(QStringLiteral("ES_CONV_ESP")));
        ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    }
    v.Carga();

    QObject::connect(&DatSolic(), &clsDatSolic::TituloCambiado,
                     [&](const clsTxtAmb& t) { sucesos << QStringLiteral("titulo ") + t.TxtSalida(); });
    // Without a caption suffix, activation leaves the caption alone.
    v.Activa();
    const QString sufijo = QStringLiteral("Anexo III. 6 Presupuesto estimado del programa");
    v.FijaSufijoTitulo(sufijo);
    v.Activa();
    const QString sufijoEsp = AmbConv::TxtAmb(sufijo).TxtSalida();
    Rutas::FijaDirPrograma(QString());
    Ventana::FijaCargaFormulario(nullptr);
    clsDatSolic::Reinicia();

    // The special call's vocabulary applies to both: the caption (by its tag) before the engine
    // ran, and the suffix when it is shown.
    ASSERT_NE(sufijoEsp, sufijo);
    EXPECT_EQ(sucesos, (QStringList{"motor frmAnx36 Presupuesto del actuación", "titulo " + sufijoEsp}));
}
