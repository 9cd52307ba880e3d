// The window descriptors against what the program does with them: each window is made by its
// registered factory under its class name, its annex item is reachable exactly in the state of
// its level and opens it, loading a level loads the windows of that level in the table's order,
// and the statements of each window delete through the group its descriptor names. Nothing here
// repeats a window's name: the descriptors are the only list.
#include "Raton.h"
#include "ShellPrueba.h"

#include "controls/RegistroVentanas.h"
#include "shell/DescriptoresVentanas.h"

#include <QFile>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QXmlStreamReader>

using namespace PruebasShell;
using DescriptoresVentanas::Descriptor;
using DescriptoresVentanas::Nivel;

namespace {

QAction* itemDe(frmMain* m, const Descriptor& d)
{
    return m->Disenio().*d.menu;
}

// The menu that holds an item, or nullptr for a title of the menu bar (which the bar's own
// overflow menu may hold too).
QMenu* contenedor(const QAction* a)
{
    QMenu* m = nullptr;
    for (QObject* o : a->associatedObjects()) {
        if (qobject_cast<QMenuBar*>(o))
            return nullptr;
        if (!m)
            m = qobject_cast<QMenu*>(o);
    }
    return m;
}

// The path a user follows to an item: the menu-bar title, each submenu, the item.
QStringList ruta(QAction* a)
{
    QStringList r{a->objectName()};
    for (QMenu* m = contenedor(a); m; m = contenedor(m->menuAction()))
        r.prepend(m->menuAction()->objectName());
    return r;
}

// Whether a user can choose the item: it and every menu that leads to it are enabled.
bool alcanzable(QAction* a)
{
    if (!a->isEnabled())
        return false;
    for (QMenu* m = contenedor(a); m; m = contenedor(m->menuAction()))
        if (!m->isEnabled() || !m->menuAction()->isEnabled())
            return false;
    return true;
}

// Stand-ins for every window of the table that record the order in which they are made.
void registraSuplentes(QStringList& creadas)
{
    for (const Descriptor& d : DescriptoresVentanas::Todos()) {
        const QString n = d.Nombre();
        RegistroVentanas::Registra(n, [n, &creadas](QWidget* padre) -> Ventana* {
            creadas << n;
            auto* w = new Ventana(padre);
            w->setObjectName(n);
            return w;
        });
    }
}

// The statement groups a window's fragment of the catalogue adds to.
QSet<QString> gruposDelFragmento(const QString& sVentana)
{
    QSet<QString> grupos;
    QFile f(QStringLiteral(QUELMIRA_SOURCE_DIR "/resources/sentencias/") + sVentana + QStringLiteral(".xml"));
    if (!f.open(QIODevice::ReadOnly))
        return grupos;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("GRP"))
            grupos << xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(sVentana) << ": " << qPrintable(xml.errorString());
    return grupos;
}

class NombresVentanas : public Shell {
protected:
    void TearDown() override
    {
        RegistroVentanas::Vacia();
        General::RegistraVentanas();
        Shell::TearDown();
    }
};

} // namespace

TEST_F(NombresVentanas, CadaDescriptorCreaSuVentanaConElNombreDeSuClase)
{
    QSet<QString> vistos;
    for (const Descriptor& d : DescriptoresVentanas::Todos()) {
        const QString n = d.Nombre();
        SCOPED_TRACE(qPrintable(n));
        EXPECT_FALSE(vistos.contains(n)) << "two descriptors of one window";
        vistos << n;
        EXPECT_EQ(DescriptoresVentanas::De(n), &d);
        // The factory itself, before the registry names anything: the design names the window
        // after its class.
        std::unique_ptr<QWidget> hecha(d.fabrica(nullptr));
        ASSERT_NE(hecha, nullptr);
        EXPECT_EQ(QString::fromLatin1(hecha->metaObject()->className()), n);
        EXPECT_EQ(hecha->objectName(), n);
        // And the registry makes the same class under that name.
        ASSERT_TRUE(RegistroVentanas::Existe(n));
        std::unique_ptr<QWidget> registrada(RegistroVentanas::Crea(n, nullptr));
        ASSERT_NE(registrada, nullptr);
        EXPECT_EQ(registrada->metaObject(), d.clase);
    }
    EXPECT_EQ(DescriptoresVentanas::De(QStringLiteral("frmNoExiste")), nullptr);
}

TEST_F(NombresVentanas, NingunaVentanaRegistradaSinDescriptor)
{
    const QStringList nombres = RegistroVentanas::Nombres();
    EXPECT_EQ(nombres.size(), DescriptoresVentanas::Todos().size());
    for (const QString& n : nombres)
        EXPECT_NE(DescriptoresVentanas::De(n), nullptr) << qPrintable(n) << " is registered without a descriptor";
}

TEST_F(NombresVentanas, CadaElementoDeAnexoSeHabilitaEnSuNivelYAbreSuVentana)
{
    AbreConexion();
    frmMain* m = Principal();
    m->show();
    QStringList creadas;
    registraSuplentes(creadas);
    int elementos = 0;
    for (int est = EST_INI; est <= EST_PROY; ++est) {
        IU::ActMenus(est, QString());
        for (const Descriptor& d : DescriptoresVentanas::Todos()) {
            if (!d.menu)
                continue;
            QAction* a = itemDe(m, d);
            ASSERT_NE(a, nullptr) << qPrintable(d.Nombre());
            EXPECT_EQ(alcanzable(a), est == DescriptoresVentanas::EstadoDe(d.nivel))
                << qPrintable(ruta(a).join(QStringLiteral(" > "))) << " in state " << est;
            EXPECT_NE(m->EntradaAnexos(a), nullptr) << qPrintable(d.Nombre());
        }
    }
    // Chosen with the pointer in its level's state, each item shows its own window.
    for (const Descriptor& d : DescriptoresVentanas::Todos()) {
        if (!d.menu)
            continue;
        ++elementos;
        SCOPED_TRACE(qPrintable(d.Nombre()));
        IU::ActMenus(DescriptoresVentanas::EstadoDe(d.nivel), QString());
        ASSERT_TRUE(Raton::Menu(m->menuBar(), ruta(itemDe(m, d))));
        QWidget* activa = IU::VentanaActiva();
        ASSERT_NE(activa, nullptr);
        EXPECT_EQ(activa->objectName(), d.Nombre());
    }
    EXPECT_EQ(elementos, m->VentanasAnexos().size());
    EXPECT_GT(elementos, 0);
}

TEST_F(NombresVentanas, CargarUnNivelCargaSusVentanasEnElOrdenDeLaTablaYMuestraLaPrimera)
{
    AbreConexion();
    frmMain* m = Principal();
    m->show();
    QStringList creadas;
    registraSuplentes(creadas);
    struct Caso {
        Nivel nivel;
        void (*carga)(const QString&, int, bool, qint16);
    };
    for (const Caso& c : {Caso{Nivel::Exp, &IU::CargaNivelExp}, Caso{Nivel::Progr, &IU::CargaNivelProgr},
                          Caso{Nivel::Proy, &IU::CargaNivelProy}}) {
        for (const bool esp : {false, true}) {
            SCOPED_TRACE(testing::Message() << "level " << int(c.nivel) << (esp ? " special call" : " normal call"));
            QFile marca(Rutas::EnPrograma(QStringLiteral("ES_CONV_ESP")));
            if (esp)
                ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
            else
                marca.remove();
            marca.close();
            ASSERT_EQ(AmbConv::EsConvEsp(), esp);

            // What the table says the level loads: its windows in order, then the first one
            // shown when that was not among them.
            QStringList esperadas;
            QStringList ocultas;
            const Descriptor* primera = nullptr;
            for (const Descriptor& d : DescriptoresVentanas::Todos()) {
                if (d.nivel != c.nivel)
                    continue;
                const bool fuera = esp && (d.carga & DescriptoresVentanas::SoloConvNormal);
                if ((d.carga & DescriptoresVentanas::ConNivel) && !fuera)
                    esperadas << d.Nombre();
                if (d.carga & DescriptoresVentanas::Primera)
                    primera = &d;
                if (fuera)
                    ocultas << d.Nombre();
            }
            ASSERT_NE(primera, nullptr);
            if (!esperadas.contains(primera->Nombre()))
                esperadas << primera->Nombre();

            creadas.clear();
            c.carga(QStringLiteral("Cargando..."), MODO_EDITABLE, false, -1);
            Procesa();
            EXPECT_EQ(creadas, esperadas);
            ASSERT_NE(IU::VentanaActiva(), nullptr);
            EXPECT_EQ(IU::VentanaActiva()->objectName(), primera->Nombre());
            // The items of the windows the special call leaves out are hidden under it.
            for (const Descriptor& d : DescriptoresVentanas::Todos()) {
                if (d.nivel == c.nivel && d.menu)
                    EXPECT_EQ(itemDe(m, d)->isVisible(), !ocultas.contains(d.Nombre())) << qPrintable(d.Nombre());
            }
        }
    }
    QFile::remove(Rutas::EnPrograma(QStringLiteral("ES_CONV_ESP")));

    // The entity's window, the one of its level.
    creadas.clear();
    IU::AbreVentanaEnt();
    Procesa();
    const Descriptor* ent = DescriptoresVentanas::VentanaInicial(Nivel::Ent);
    ASSERT_NE(ent, nullptr);
    EXPECT_EQ(creadas, QStringList{ent->Nombre()});
    ASSERT_NE(IU::VentanaActiva(), nullptr);
    EXPECT_EQ(IU::VentanaActiva()->objectName(), ent->Nombre());
}

TEST_F(NombresVentanas, CadaVentanaBorraPorElGrupoDeSuDescriptor)
{
    // A window whose statements delete through another level's group would lose or keep rows
    // when the wrong level is saved. The whole-dossier and whole-programme removals (…IR)
    // belong to the level's first window and are not a level's save.
    QSet<QString> usados;
    for (const Descriptor& d : DescriptoresVentanas::Todos()) {
        const QSet<QString> grupos = gruposDelFragmento(d.Nombre());
        for (const QString& g : grupos) {
            if (!g.startsWith(QLatin1String("Del")) || g.endsWith(QLatin1String("IR")))
                continue;
            EXPECT_EQ(g, QString::fromLatin1(d.grupoBorrado ? d.grupoBorrado : "")) << qPrintable(d.Nombre());
            usados << g;
        }
    }
    // Every group a descriptor names is the one its level's windows fill.
    for (const Descriptor& d : DescriptoresVentanas::Todos()) {
        if (d.grupoBorrado)
            EXPECT_TRUE(usados.contains(QString::fromLatin1(d.grupoBorrado))) << qPrintable(d.Nombre());
    }
}

TEST_F(Shell, NombreDesconocidoNoAbreNada)
{
    AbreConexion();
    Principal();
    EXPECT_EQ(IU::MuestraVentana(QStringLiteral("frmNoExiste")), nullptr);
    EXPECT_EQ(IU::Ventanas().size(), 1);
}
