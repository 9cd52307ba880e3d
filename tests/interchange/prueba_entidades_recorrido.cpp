// The road of a dossier through two installations, with the pointer on the menus, buttons and
// tree nodes: the applicant sends its dossier and programmes ("ES2EE"); the executing entity
// loads them, adds a project to each of two programmes (typed into the Annex IV windows and
// saved from the menu) and sends them back ("EE2ES"); the applicant integrates both, one into
// a programme that already has projects and one into a programme that had none yet, and the
// programmes' budgets show the projects' amounts. Both database files pass the engine's
// integrity check afterwards. File dialogs are answered through the message seam.
#include "comun/Hijos.h"
#include "interchange/EntidadesPrueba.h"

#include "annexes/CamposPrueba.h"
#include "data/esquema/ComprobacionExterna.h"
#include "shell/Accesibilidad.h"
#include "shell/Raton.h"

#include "checks/Descuadres.h"
#include "checks/frmInfoDescuadres.h"
#include "data/FichIni.h"
#include "interchange/IntegrProyIU.h"
#include "interchange/frmGenFicEnt.h"
#include "interchange/frmIntegrProy.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace PruebasShell;
using namespace PruebasEntidades;

namespace {

class RecorridoEntidades : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        // The executing entity's installation starts from the same fresh database.
        rutaEE = dir.filePath(QStringLiteral("ejecutante.db"));
        ASSERT_TRUE(QFile::copy(carpeta.RutaBD(), rutaEE));
        AbreConexion();
        anterior = Descuadres::InstalaPresentacion([this](frmInfoDescuadres& f) {
            informes << Hijo<QLabel>(f, QStringLiteral("lblMsj"))->text() + QStringLiteral(" | ") + Hijo<QPlainTextEdit>(f, QStringLiteral("tbbDesc"))->toPlainText();
        });
    }
    void TearDown() override
    {
        Raton::CierraMenus();
        Descuadres::InstalaPresentacion(anterior);
        IntegrProy::Descarta();
        Shell::TearDown();
    }

    // The program started on the database at sRuta, its main window shown.
    void Instalacion(const QString& sRuta)
    {
        delete principal;
        Procesa();
        clsDatSolic::Reinicia();
        IU::InstalaGanchosContexto();
        FichIni::EscribeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB"), sRuta);
        AbreConexion();
        Principal()->resize(1280, 1024);
        Principal()->show();
        QApplication::setActiveWindow(principal);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(principal));
    }

    void Menu(const QStringList& ruta)
    {
        ASSERT_TRUE(Raton::Menu(Principal()->menuBar(), ruta)) << qPrintable(ruta.join(u'>'));
        Procesa();
    }
    void Pulsa(QWidget* boton)
    {
        ASSERT_TRUE(Raton::Clic(boton)) << qPrintable(Raton::Nombre(boton));
        Procesa();
    }
    QWidget* Ventana(const char* nombre) { return IU::VentanaPorNombre(QString::fromLatin1(nombre)); }
    void Escribe(QWidget* ventana, const QString& nombre, const QString& texto)
    {
        QWidget* w = Accesibilidad::Campo(ventana, nombre);
        ASSERT_NE(w, nullptr) << qPrintable(nombre);
        ASSERT_TRUE(Raton::Clic(CamposPrueba::CajaDe(w)));
        CamposPrueba::EscribeSobre(w, texto);
    }

    void AbreExpediente()
    {
        DatSolic().NIFEnt(NIF);
        ASSERT_TRUE(DatSolic().EditExp(EXP, OPER_MODIF));
        Procesa();
    }

    // "Archivo > Proyecto > Nuevo proyecto" in programme sCodProgr: its name and executing
    // entity, its amount for upkeep and activities, its place; saved from the menu.
    void NuevoProyecto(const QString& sCodProgr, const QString& sNombre, const QString& sImporte)
    {
        ASSERT_TRUE(DatSolic().EditProgr(sCodProgr));
        Procesa();
        Menu({"mnuArch", "mnuProy", "mnuNuevoProy"});
        QWidget* a42 = Ventana("frmAnx42");
        ASSERT_NE(a42, nullptr);
        Escribe(a42, QStringLiteral("Nombre: (4. Denominación del proyecto)"), sNombre);
        Escribe(a42, QStringLiteral("NIF: (2. ENTIDAD EJECUTANTE)"), QStringLiteral("B-87654321"));
        Escribe(a42, QStringLiteral("Nombre: (2. ENTIDAD EJECUTANTE)"), QStringLiteral("Vecinos de Chamberí"));
        Menu({"mnuAnxs", "mnuAnx4", "mnuAnx47"});
        QWidget* a46 = Ventana("frmAnx46");
        ASSERT_NE(a46, nullptr);
        auto* pestanias = a46->findChild<QTabBar*>(QStringLiteral("tabPresups"));
        ASSERT_NE(pestanias, nullptr);
        ASSERT_TRUE(Raton::Clic(pestanias, pestanias->tabRect(1).center()));
        Escribe(a46, QStringLiteral("Mantenimiento y Actividades: Cuantía solicitada (Año 2026)"), sImporte);
        Menu({"mnuAnxs", "mnuAnx4", "mnuAnx46"});
        QWidget* a45 = Ventana("frmAnx45");
        ASSERT_NE(a45, nullptr);
        Escribe(a45, QStringLiteral("Comunidad autónoma: (código)"), QStringLiteral("13"));
        Escribe(a45, QStringLiteral("Provincia: (código)"), QStringLiteral("28"));
        Escribe(a45, QStringLiteral("Localidad: (código)"), QStringLiteral("079"));
        Escribe(a45, QStringLiteral("Beneficiarios/as:"), QStringLiteral("0"));
        guion->mostrados.clear();
        Menu({"mnuArch", "mnuGuardar"});
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PROY WHERE CODEXP=? AND CODPROGR=? AND NOMPROY=?"), {EXP, sCodProgr, sNombre}),
                  QStringLiteral("1"))
            << qPrintable(guion->textos().join(u'|') + informes.join(u'|'));
    }

    // A transfer file written from its menu item: "Guardar como..." answered, "Aceptar".
    void GeneraFichero(const char* menu, const QString& ruta)
    {
        Menu({"mnuHerramientas", QString::fromLatin1(menu)});
        auto* v = qobject_cast<frmGenFicEnt*>(Ventana("frmGenFicEnt"));
        ASSERT_NE(v, nullptr);
        guion->ficherosGuardar << ruta;
        Pulsa(Hijo<QPushButton>(v, QStringLiteral("cmdGuardarComo")));
        EXPECT_EQ(Hijo<QLineEdit>(v, QStringLiteral("tbbFic"))->text(), ruta);
        guion->mostrados.clear();
        informes.clear();
        Pulsa(Hijo<QPushButton>(v, QStringLiteral("cmdAceptar")));
        EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se ha generado el fichero  ") + ruta + QStringLiteral(" correctamente")})
            << qPrintable(informes.join(u'|'));
        EXPECT_TRUE(QFile::exists(ruta));
    }

    QTemporaryDir dir;
    QString rutaEE;
    QStringList informes;
    Descuadres::PresentaInforme anterior;
};

TEST_F(RecorridoEntidades, ExpedienteAlEjecutanteYProyectosDeVueltaIntegradosEnSusProgramas)
{
    const QString es2ee = dir.filePath(QStringLiteral("expediente para el ejecutante.xml"));
    const QString ee2es = dir.filePath(QStringLiteral("proyectos del ejecutante.xml"));

    // 1. The applicant: dossier with programme 001 (no projects) and 002 (projects 001, 004).
    Solicitante();
    Instalacion(carpeta.RutaBD());
    AbreExpediente();
    GeneraFichero("mnuTransfDatES2EE", es2ee);

    // 2. The executing entity: "Carga de expedientes y programas en entidad ejecutante".
    Instalacion(rutaEE);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM EXP")), QStringLiteral("0"));
    guion->ficherosAbrir << es2ee;
    guion->mostrados.clear();
    Menu({"mnuHerramientas", "mnuCargaExpEE"});
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se han cargado los datos del fichero ") + es2ee});
    EXPECT_EQ(Valor(QStringLiteral("SELECT NOM FROM ENT WHERE NIF=?"), {NIF}), NOM_ENT);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PROGR WHERE CODEXP=?"), {EXP}), QStringLiteral("2"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PROY")), QStringLiteral("0"));

    // 3. Two projects, one in each programme, and the file back.
    AbreExpediente();
    NuevoProyecto(QStringLiteral("001"), QStringLiteral("Comidas a domicilio en Chamberí"), QStringLiteral("300"));
    NuevoProyecto(QStringLiteral("002"), QStringLiteral("Taller de música"), QStringLiteral("250"));
    GeneraFichero("mnuTransfDatEE2ES", ee2es);

    // 4. The applicant integrates both.
    Instalacion(carpeta.RutaBD());
    AbreExpediente();
    Menu({"mnuHerramientas", "mnuIntegrProy"});
    auto* v = qobject_cast<frmIntegrProy*>(Ventana("frmIntegrProy"));
    ASSERT_NE(v, nullptr);
    guion->ficherosAbrir << ee2es;
    guion->mostrados.clear();
    Pulsa(Hijo<QPushButton>(v, QStringLiteral("cmdSelFic")));
    EXPECT_TRUE(guion->textos().isEmpty()) << qPrintable(guion->textos().join(u'|'));
    EXPECT_EQ(Hijo<QLineEdit>(v, QStringLiteral("tbbNomEE"))->text(), QStringLiteral("Vecinos de Chamberí"));
    QTreeWidget* arbol = Hijo<QTreeWidget>(v, QStringLiteral("tvwProy"));
    for (const QString& clave : {QStringLiteral("PROY-001001"), QStringLiteral("PROY-002001")}) {
        QTreeWidgetItem* nodo = nullptr;
        for (QTreeWidgetItemIterator it(arbol); *it; ++it)
            if (IntegrProy::ClaveNodo(*it) == clave)
                nodo = *it;
        ASSERT_NE(nodo, nullptr) << qPrintable(clave);
        arbol->scrollToItem(nodo);
        ASSERT_TRUE(Raton::Clic(arbol->viewport(), arbol->visualItemRect(nodo).center()));
        EXPECT_EQ(IntegrProy::ImagenNodo(nodo), QStringLiteral("marca_sel"));
    }
    guion->mostrados.clear();
    informes.clear();
    Pulsa(Hijo<QPushButton>(v, QStringLiteral("cmdAceptar")));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se han integrado los proyectos del fichero \r\n") + ee2es})
        << qPrintable(informes.join(u'|'));
    EXPECT_EQ(Ventana("frmIntegrProy"), nullptr);

    QStringList proyectos;
    for (const Variante& p : AccesoBD::ListaSQL(QStringLiteral("SELECT codprogr & '/' & codproy & ' ' & nomproy FROM proy "
                                                               "WHERE codexp=? ORDER BY codprogr, codproy"),
                                                {EXP}))
        proyectos << p.aTexto();
    EXPECT_EQ(proyectos, (QStringList{"001/001 Comidas a domicilio en Chamberí", "002/001 Propio", "002/004 Propio",
                                      "002/005 Taller de música"}));
    // The programmes' budgets: their projects' amounts rolled up.
    EXPECT_EQ(Valor(QStringLiteral("SELECT mantkova FROM presup WHERE codexp=? AND codprogr='001' AND anioejec='2026'"), {EXP}),
              QStringLiteral("300"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT perlkova & '|' & mantkova FROM presup WHERE codexp=? AND codprogr='002' "
                                   "AND anioejec='2026'"),
                    {EXP}),
              QStringLiteral("200|250"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT nifentejec FROM proy WHERE codexp=? AND codprogr='001'"), {EXP}), QStringLiteral("B-87654321"));

    // 5. Both files are sound for the engine's own tool.
    gConexion->Cerrar();
    if (!Pruebas::HayHerramientaSqlcipher())
        GTEST_SKIP() << "sqlcipher is not installed";
    EXPECT_EQ(Pruebas::IntegridadExterna(carpeta.RutaBD(), Pruebas::CarpetaPrograma::Clave()), QStringLiteral("ok"));
    EXPECT_EQ(Pruebas::IntegridadExterna(rutaEE, Pruebas::CarpetaPrograma::Clave()), QStringLiteral("ok"));
}

} // namespace
