// Start-up and shut-down: the order of Main, its fatal ends with their report and log entry,
// the start-up maintenance on the shipped database, the presentation window, and the
// shut-down sequence.
#include "comun/Hijos.h"
#include "ShellPrueba.h"

#include "binding/CED.h"
#include "data/CopiasSeguridad.h"
#include "data/FichIni.h"
#include "data/esquema/CarpetaPrograma.h"
#include "data/esquema/ConstructorBD.h"
#include "shell/Actualizacion.h"
#include "shell/frmPresent.h"

#include "data/motor/Motor.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QLabel>
#include <QTextBrowser>
#include <QTextStream>

using namespace PruebasShell;

namespace {

const QString AVISO_DECIMAL = QStringLiteral("El separador de decimales de su equipo no es la coma.\r\nPor favor, modifique la configuración.");
const QString AVISO_MILES = QStringLiteral("El separador de miles de su equipo no es el punto.\r\nPor favor, modifique la configuración.");

frmPresent* Presentacion()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<frmPresent*>(w))
            return p;
    }
    return nullptr;
}

QString LeeLog()
{
    QFile f(Rutas::FicheroLog());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST_F(Shell, ArranqueConAmbosAvisosRegionalesYPresentacion)
{
    FijaRegional(QStringLiteral("."), QStringLiteral(","));
    General::Main();

    // Both warnings, one after the other, with the exclamation icon and OK only, before anything else.
    ASSERT_EQ(guion->mostrados.size(), 2);
    EXPECT_EQ(guion->mostrados[0].texto, AVISO_DECIMAL);
    EXPECT_EQ(guion->mostrados[1].texto, AVISO_MILES);
    for (const auto& m : guion->mostrados) {
        EXPECT_EQ(m.botones, Mensajes::Exclamation | Mensajes::OKOnly);
        EXPECT_EQ(m.titulo, QStringLiteral("Solicitud de subvenciones"));
    }
    // The connection is open shared and the presentation window shows its texts and the notice.
    ASSERT_TRUE(gConexion && gConexion->Abierta());
    frmPresent* p = Presentacion();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(Hijo<QLabel>(p, QStringLiteral("lblversion"))->text(), QStringLiteral("Versión 2.0.39/") + CED::VersionSent());
    EXPECT_FALSE(CED::VersionSent().isEmpty());
    EXPECT_EQ(Hijo<QLabel>(p, QStringLiteral("lblProductName"))->text(), QStringLiteral("Toma de datos de Subvenciones"));
    EXPECT_TRUE(Hijo<QTextBrowser>(p, QStringLiteral("brwAviso"))->toPlainText().contains(QStringLiteral("Toma de datos de Subvenciones")));
    EXPECT_EQ(DatSolic().EstApp(), int(EST_INI));

    // "&Aceptar": the main window, then the presentation window goes.
    p->cmdAceptar_Click();
    Procesa();
    EXPECT_EQ(Presentacion(), nullptr);
    ASSERT_NE(IU::VentanaPrincipal(), nullptr);
    principal = IU::VentanaPrincipal();
    EXPECT_TRUE(principal->isVisible());
    EXPECT_TRUE(principal->windowTitle().startsWith(QStringLiteral("Solicitud de Subvenciones 2.0.39/")));
}

TEST_F(Shell, SeparadoresCorrectosNoAvisanYUnValorIlegibleSi)
{
    General::AvisosRegionales();
    EXPECT_TRUE(guion->mostrados.isEmpty());
    // A value that is no text cannot be read as a separator: it counts as not matching.
    Registry::EscribeValorReg(Registry::HKEY_USERS, CLAVE_INTERNACIONAL, QStringLiteral("sThousand"), qint32(46),
                              Registry::REG_DWORD);
    General::AvisosRegionales();
    EXPECT_EQ(guion->textos(), QStringList{AVISO_MILES});
}

TEST_F(Shell, CancelarEnLaPresentacionTerminaElProceso)
{
    General::Main();
    frmPresent* p = Presentacion();
    ASSERT_NE(p, nullptr);
    try {
        p->cmdCancelar_Click();
        FAIL() << "the process should have ended";
    } catch (const Errores::InformeFatal&) {
        FAIL() << "cancelling is no error";
    } catch (const Errores::FinProceso& f) {
        EXPECT_EQ(f.codigo(), 0);
    }
    // Nothing was locked or saved: the connection was left as it was.
    EXPECT_EQ(IU::VentanaPrincipal(), nullptr);
}

// Each way the database cannot be opened ends the process with its report and log entry,
// after the regional warnings and through the shut-down sequence.
TEST_F(Shell, ArranquesQueTerminanConUnInforme)
{
    struct Caso {
        const char* nombre;
        std::function<void(Pruebas::CarpetaPrograma&)> prepara;
        QString primeraLinea;
    };
    const QString sec = NombreConexionAplicacion();
    const QList<Caso> casos = {
        {"sin fichero de configuración",
         [](Pruebas::CarpetaPrograma& c) { QFile::remove(c.RutaIni()); }, QStringLiteral("INI - no existe")},
        {"sin MDB",
         [sec](Pruebas::CarpetaPrograma& c) { FichIni::EscribeValor(c.RutaIni(), sec, QStringLiteral("MDB"), QStringLiteral("  ")); },
         QStringLiteral("INI - no encuentra MDB")},
        // A database that cannot be used (missing, another password) is no report: the start-up
        // offers its ways out (prueba_arranque_sin_bd.cpp).
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Pruebas::CarpetaPrograma c;
        ASSERT_TRUE(c.Valida());
        // Warnings first: a machine with "." and "," is told before the database is looked for.
        FijaRegional(QStringLiteral("."), QStringLiteral(","));
        caso.prepara(c);
        guion->mostrados.clear();
        QFile::remove(Rutas::FicheroLog());
        try {
            General::Main();
            FAIL() << "the start-up should have ended";
        } catch (const Errores::InformeFatal& e) {
            ASSERT_FALSE(e.lineas().isEmpty());
            EXPECT_TRUE(e.lineas().first().startsWith(caso.primeraLinea)) << qPrintable(e.lineas().first());
            // The two warnings (the first case has no settings file, so nothing can override the
            // machine's own separators: there the warnings depend on the machine), then the report.
            ASSERT_FALSE(guion->mostrados.isEmpty());
            EXPECT_EQ(guion->mostrados.last().texto, e.mensaje());
            EXPECT_EQ(guion->mostrados.last().botones, Mensajes::Exclamation | Mensajes::OKOnly);
            if (QString::fromLatin1(caso.nombre) != QLatin1String("sin fichero de configuración")) {
                ASSERT_EQ(guion->mostrados.size(), 3);
                EXPECT_EQ(guion->mostrados[0].texto, AVISO_DECIMAL);
                EXPECT_EQ(guion->mostrados[1].texto, AVISO_MILES);
            }
            // The log beside the program holds the entry.
            EXPECT_TRUE(LeeLog().contains(e.entradaLog())) << qPrintable(LeeLog());
            EXPECT_TRUE(e.entradaLog().contains(caso.primeraLinea));
        }
        // The shut-down sequence ran: the connection object is gone, no window was shown.
        EXPECT_EQ(gConexion, nullptr);
        EXPECT_EQ(Presentacion(), nullptr);
    }
}

TEST_F(Shell, MantenimientoInicialSobreLaBaseActual)
{
    AbreConexion();
    // Old values that every start corrects, and a call table that every start rebuilds.
    Ejecuta(QStringLiteral("INSERT INTO ACTIVCCAA (CODEXP, CODCCAA) VALUES ('X', '20')"));
    Ejecuta(QStringLiteral("INSERT INTO ACTIVCCAA (CODEXP, CODCCAA) VALUES ('X', '21')"));
    Ejecuta(QStringLiteral("INSERT INTO LOCALIZ (CODEXP, CODCCAA) VALUES ('X', '20')"));
    Ejecuta(QStringLiteral("INSERT INTO DISTRIB (CODEXP, CODCCAA) VALUES ('X', '20')"));
    Ejecuta(QStringLiteral("INSERT INTO DISTRIB_PA (CODEXP, CODCA) VALUES ('X', '20')"));
    Ejecuta(QStringLiteral("INSERT INTO NUMSOC (CODEXP, CODCA) VALUES ('X', '20')"));
    Ejecuta(QStringLiteral("INSERT INTO NUMVOL (CODEXP, CODCA) VALUES ('X', '20')"));
    Ejecuta(QStringLiteral("DELETE FROM DESCCONV"));
    Ejecuta(QStringLiteral("INSERT INTO DESCCONV VALUES ('999', 'Sobrante', '')"));
    Ejecuta(QStringLiteral("DROP TABLE CONFIG"));

    General::MantenimientoInicial();

    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ACTIVCCAA WHERE CODCCAA='61'")).aLargo(), 1);
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ACTIVCCAA WHERE CODCCAA='21'")).aLargo(), 1);
    const char* const tablas[][2] = {{"LOCALIZ", "CODCCAA"}, {"DISTRIB", "CODCCAA"}, {"DISTRIB_PA", "CODCA"},
                                     {"NUMSOC", "CODCA"}, {"NUMVOL", "CODCA"}};
    for (const auto& t : tablas) {
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE CODEXP='X'").arg(QLatin1String(t[1]), QLatin1String(t[0]));
        EXPECT_EQ(AccesoBD::ValorSQL(sql).aTexto(), QStringLiteral("61")) << t[0];
    }
    const ListaVariantes codigos = AccesoBD::ListaSQL(QStringLiteral("SELECT CODCONV FROM DESCCONV"));
    QStringList lista;
    for (const Variante& v : codigos)
        lista << v.aTexto();
    EXPECT_EQ(lista, (QStringList{"101", "102", "241", "242", "243", "244", "811", "821", "871", "873", "901", "902", "903",
                                  "904", "905", "906", "10F"}));
    EXPECT_TRUE(AccesoBD::ExisteTabla(QStringLiteral("CONFIG"), *gConexion));
    Ejecuta(QStringLiteral("INSERT INTO CONFIG (CLAVE, VALOR) VALUES ('k', 'v')"));
    // A second start changes nothing more.
    General::MantenimientoInicial();
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM DESCCONV")).aLargo(), 17);
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT VALOR FROM CONFIG WHERE CLAVE='k'")).aTexto(), QStringLiteral("v"));
}

// The call table is written only when it differs from the program's list: a start on a
// database that already has it writes nothing; any row out of place brings the list back.
TEST_F(Shell, LaTablaDeConvocatoriasSoloSeEscribeSiDifiere)
{
    AbreConexion();
    sqlite3* h = gConexion->ConexDB()->Handle();
    Actualizacion::RecargaDescConv();
    const auto lista = [] {
        QStringList l;
        for (const Variante& v : AccesoBD::ListaSQL(QStringLiteral("SELECT CODCONV & '|' & DESCCONV & '|' & NOMUNIDAD FROM DESCCONV")))
            l << v.aTexto();
        return l;
    };
    const QStringList buena = lista();
    ASSERT_EQ(buena.size(), Actualizacion::ConvocatoriasConocidas().size());
    const int cambios = sqlite3_total_changes(h);
    Actualizacion::RecargaDescConv();
    EXPECT_EQ(sqlite3_total_changes(h), cambios);

    const char* const estropeos[] = {
        "UPDATE DESCCONV SET DESCCONV = 'Otra' WHERE CODCONV = '102'",
        "UPDATE DESCCONV SET NOMUNIDAD = NULL WHERE CODCONV = '10F'",
        "UPDATE DESCCONV SET CODCONV = '101' WHERE CODCONV = '102'",
        "DELETE FROM DESCCONV WHERE CODCONV = '10F'",
        "INSERT INTO DESCCONV VALUES ('999', 'Sobrante', '')",
    };
    for (const char* e : estropeos) {
        Ejecuta(QString::fromLatin1(e));
        Actualizacion::RecargaDescConv();
        EXPECT_EQ(lista(), buena) << e;
    }
}

TEST_F(Shell, LasConvocatoriasDelProgramaSonLasDeLosDatosBase)
{
    QFile f(QStringLiteral(QUELMIRA_SOURCE_DIR "/resources/base/datos/descconv.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&f);
    in.readLine();
    QList<QStringList> filas;
    while (!in.atEnd()) {
        const QString l = in.readLine();
        if (!l.isEmpty())
            filas << l.split(QLatin1Char('\t'));
    }
    const auto& conocidas = Actualizacion::ConvocatoriasConocidas();
    ASSERT_EQ(filas.size(), conocidas.size());
    for (int i = 0; i < filas.size(); ++i) {
        EXPECT_EQ(filas[i].value(0), QString::fromUtf16(conocidas[i].codConv));
        EXPECT_EQ(filas[i].value(1), QString::fromUtf16(conocidas[i].descConv));
        EXPECT_EQ(filas[i].value(2), QString::fromUtf16(conocidas[i].nomUnidad));
    }
}

TEST_F(Shell, MarcasDeVersionAnteriorLlevanALaActualizacion)
{
    AbreConexion();
    // Without COLECTEXP the database is of an earlier version: the upgrade is asked for (this
    // version refuses it with a report), after the descriptions and SISTCALIDAD.
    Ejecuta(QStringLiteral("DROP TABLE COLECTEXP"));
    Ejecuta(QStringLiteral("DELETE FROM DESCCONV"));
    try {
        General::MantenimientoInicial();
        FAIL() << "the old-version upgrade should have been asked for";
    } catch (const Errores::InformeFatal& e) {
        EXPECT_EQ(e.lineas().value(0), QStringLiteral("[AccesoBD.ActualizaVersionAnt]"));
    }
}

TEST_F(Shell, SinCodDistribSeRenumeraLaDistribucion)
{
    AbreConexion();
    gConexion->EliminaCmp(QStringLiteral("DISTRIB"), QStringLiteral("CODDISTRIB"));
    try {
        General::MantenimientoInicial();
        FAIL() << "the distribution upgrade should have been asked for";
    } catch (const Errores::InformeFatal& e) {
        EXPECT_EQ(e.lineas().value(0), QStringLiteral("[AccesoBD.RenumeraDistrib]"));
    }
}

TEST_F(Shell, FinAplicacionLiberaElBloqueoYCierraLaConexion)
{
    AbreConexion();
    clsDatSolic& d = DatSolic();
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES ('G12345678', 'Entidad')"));
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) "
                           "VALUES ('101G1234567820250301', 'G12345678', '101', '20250301', 1)"));
    d.CodExp(QStringLiteral("101G1234567820250301"));
    d.TipOper(OPER_MODIF);
    d.EstApp(EST_EXP);
    ASSERT_TRUE(d.Bloquear());
    ASSERT_TRUE(AccesoBD::HayFilas(QStringLiteral("SELECT * FROM BLOQUEOS")));
    int paginas = 0;
    General::Impresion().restaurarConfigPag = [&paginas] { ++paginas; };
    const QString ruta = carpeta.RutaBD();
    EXPECT_THROW(General::FinAplicacion(), Errores::FinProceso);
    General::Impresion().restaurarConfigPag = nullptr;
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(gConexion, nullptr);
    // The lock row is gone from the file.
    AbreConexion();
    EXPECT_FALSE(AccesoBD::HayFilas(QStringLiteral("SELECT * FROM BLOQUEOS")));
}

TEST_F(Shell, UnInformeFatalTerminaPorFinAplicacion)
{
    AbreConexion();
    Errores::ganchos().finAplicacion = [] { General::FinAplicacion(1); };
    try {
        Errores::InformaError({QStringLiteral("[Prueba.Informe]")});
    } catch (const Errores::InformeFatal& e) {
        EXPECT_EQ(e.lineas(), QStringList{QStringLiteral("[Prueba.Informe]")});
    }
    EXPECT_EQ(gConexion, nullptr);
}

// A database made before the key indexes gets them at the start: a backup copy of the file as
// it was first, then every index; later starts find them and neither copy nor write.
TEST_F(Shell, LosIndicesDeLasClavesSeCreanUnaVezTrasUnaCopia)
{
    AbreConexion();
    sqlite3* h = gConexion->ConexDB()->Handle();
    QStringList indices;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type='index' AND name LIKE 'IX\\_%' ESCAPE '\\'", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            indices << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    ASSERT_TRUE(indices.contains(QStringLiteral("IX_PROY")));
    for (const QString& n : indices)
        ASSERT_EQ(sqlite3_exec(h, ("DROP INDEX " + n.toStdString()).c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    const QString rutaBD = gConexion->ConexDB()->Ruta();
    const int copiasAntes = int(CopiasSeguridad::Lista(rutaBD).size());

    General::MantenimientoInicial();

    EXPECT_TRUE(ConstructorBD::IndicesClavesQueFaltan(*gConexion->ConexDB()).isEmpty());
    EXPECT_EQ(CopiasSeguridad::Lista(rutaBD).size(), copiasAntes + 1);
    // The copy is the file as it was: without the indexes.
    {
        auto copia = Motor::BaseDatos::Abrir(CopiasSeguridad::MasReciente(rutaBD), false, Pruebas::CarpetaPrograma::Clave());
        EXPECT_EQ(ConstructorBD::IndicesClavesQueFaltan(*copia).size(), indices.size());
        copia->Close();
    }
    const int cambios = sqlite3_total_changes(h);
    General::MantenimientoInicial();
    EXPECT_EQ(CopiasSeguridad::Lista(rutaBD).size(), copiasAntes + 1);
    EXPECT_EQ(sqlite3_total_changes(h), cambios);
}
