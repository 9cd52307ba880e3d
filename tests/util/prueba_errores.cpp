/*
 * Exercises the fatal error report and the debug trace against throwaway folders. The fixture
 * points the program folder and HOME at temporary directories and resets the error hooks, so each
 * test writes its own log, and TearDown puts the process state back. Each report test expects
 * InformaError to throw InformeFatal rather than return, after showing one box through the
 * scripted Mensajes::GuionPrueba and appending an entry that the tests read back through
 * Rutas::FicheroLog. The trace test shows that boxes appear only while a plain file debug_quelmira
 * sits in the home folder.
 */
#include "util/Debug_.h"
#include "util/Errores.h"
#include "util/Mensajes.h"
#include "util/Rutas.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A temporary program folder and home folder for the duration of a test.
class CarpetasTemporales : public ::testing::Test {
protected:
    // ASSERT here stops the test before any log is written if a temporary folder could not be
    // created.
    void SetUp() override
    {
        ASSERT_TRUE(programa_.isValid());
        ASSERT_TRUE(casa_.isValid());
        Rutas::FijaDirPrograma(programa_.path());
        Rutas::FijaNombrePrograma(QStringLiteral("quelmira"));
        // The old HOME is saved before it is overwritten so that TearDown can restore it for later
        // tests.
        casaAnterior_ = qgetenv("HOME");
        qputenv("HOME", casa_.path().toUtf8());
        // Resetting the hooks keeps a lambda installed by an earlier test from running in this
        // one.
        Errores::ganchos() = Errores::Ganchos();
    }
    void TearDown() override
    {
        // Clearing the folder and name keeps later tests from using a temporary directory that is
        // about to be deleted.
        Rutas::FijaDirPrograma(QString());
        Rutas::FijaNombrePrograma(QString());
        qputenv("HOME", casaAnterior_);
        Errores::ganchos() = Errores::Ganchos();
    }
    // Returns an empty string when the log cannot be opened, for instance when nothing has written
    // it yet.
    QString leeLog() const
    {
        QFile f(Rutas::FicheroLog());
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readAll());
    }

    // QTemporaryDir deletes its folder when destroyed, after TearDown has run.
    QTemporaryDir programa_;
    QTemporaryDir casa_;
    QByteArray casaAnterior_;
};

using InformaErrorPrueba = CarpetasTemporales;

// With no pending error the message starts with a line break and joins the lines with CRLF. The
// log entry is a 70-dash line, "Version: <build>/<hook value>", then the date line. That date line
// ends in a blank because the message written after it begins with the line break.
TEST_F(InformaErrorPrueba, SinErrorPendienteEmpiezaConLineaVacia)
{
    Mensajes::GuionPrueba guion;
    // The hook supplies the part of the version line after the slash.
    Errores::ganchos().versionSent = [] { return QStringLiteral("1.3.23"); };
    const QStringList lineas = {QStringLiteral("[clsCursor.Campo]"), QStringLiteral("No existe el campo NOMBRE"),
                                QStringLiteral("SQL: SELECT * FROM ENT")};
    try {
        Errores::InformaError(lineas);
        FAIL() << "InformaError volvió";
    } catch (const Errores::InformeFatal& e) {
        const QString esperado = QStringLiteral("\r\n[clsCursor.Campo]\r\nNo existe el campo NOMBRE\r\nSQL: SELECT * FROM ENT");
        EXPECT_EQ(e.mensaje(), esperado);
        EXPECT_EQ(e.lineas(), lineas);
        ASSERT_EQ(guion->mostrados.size(), 1);
        EXPECT_EQ(guion->mostrados[0].texto, esperado);
        EXPECT_EQ(guion->mostrados[0].botones, Mensajes::Exclamation | Mensajes::OKOnly);
        EXPECT_EQ(guion->mostrados[0].titulo, QStringLiteral("Solicitud de subvenciones"));

        const QString log = leeLog();
        // The whole log equals one entry plus CRLF, which shows the file held nothing before.
        EXPECT_EQ(log, e.entradaLog() + QStringLiteral("\r\n"));
        const QStringList partes = log.split(QStringLiteral("\r\n"));
        ASSERT_GE(partes.size(), 3);
        EXPECT_EQ(partes[0], QString(70, QLatin1Char('-')));
        EXPECT_EQ(partes[1], QStringLiteral("Version: %1/1.3.23").arg(QStringLiteral(QUELMIRA_VERSION)));
        const QRegularExpression fecha(QStringLiteral("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d $"));
        EXPECT_TRUE(fecha.match(partes[2]).hasMatch()) << partes[2].toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral(" ") + esperado + QStringLiteral("\r\n")));
    }
}

// The log is made read-only for its owner beforehand. The report still throws, the old content
// stays first, and the message, prefixed "Error 3021 (text)" in place of the blank first line, is
// expected in the log.
TEST_F(InformaErrorPrueba, ConErrorPendienteYLogDeSoloLectura)
{
    Mensajes::GuionPrueba guion;
    {
        QFile f(Rutas::FicheroLog());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior\r\n");
        f.close();
        ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner));
    }
    try {
        Errores::InformaError({QStringLiteral("CURSOR - EOF"), QStringLiteral("SELECT 1")},
                              Errores::ErrorPendiente(3021, QStringLiteral("No hay registro activo.")));
        FAIL();
    } catch (const Errores::InformeFatal& e) {
        EXPECT_TRUE(e.mensaje().startsWith(QStringLiteral("Error 3021 (No hay registro activo.)\r\nCURSOR - EOF")));
        const QString log = leeLog();
        EXPECT_TRUE(log.startsWith(QStringLiteral("anterior\r\n")));
        EXPECT_TRUE(log.contains(e.mensaje()));
    }
}

// When reading the version throws, the log writes "?" after the slash, no second report follows,
// the closing hook runs exactly once and one box is shown.
TEST_F(InformaErrorPrueba, VersionIlegibleNoVuelveAInformarYEjecutaElCierre)
{
    Mensajes::GuionPrueba guion;
    int cierres = 0;
    Errores::ganchos().versionSent = []() -> QString { throw ErrorEjecucion(53, QStringLiteral("No se encontró el archivo")); };
    Errores::ganchos().finAplicacion = [&] { ++cierres; };
    EXPECT_THROW(Errores::InformaError({QStringLiteral("[X.Y]")}), Errores::InformeFatal);
    EXPECT_EQ(cierres, 1);
    EXPECT_EQ(guion->mostrados.size(), 1);
    EXPECT_TRUE(leeLog().contains(QStringLiteral("/?\r\n")));
}

// A report raised from inside the closing hook ends without a second box or log entry: one dash
// line counts one entry, and the caught exception carries the first report's lines.
TEST_F(InformaErrorPrueba, FalloDentroDelCierreTerminaSinSegundoInforme)
{
    Mensajes::GuionPrueba guion;
    Errores::ganchos().finAplicacion = [] { Errores::InformaError({QStringLiteral("[General.FinAplicacion]")}); };
    try {
        Errores::InformaError({QStringLiteral("[Primero]")});
        FAIL();
    } catch (const Errores::InformeFatal& e) {
        EXPECT_EQ(e.lineas(), QStringList{QStringLiteral("[Primero]")});
    }
    EXPECT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(leeLog().count(QString(70, QLatin1Char('-'))), 1);
}

using TrazaPrueba = CarpetasTemporales;

TEST_F(TrazaPrueba, SoloConFicheroMarca)
{
    Mensajes::GuionPrueba guion;
    // The two numbers are expected to become the "EstApp = EST_PROGR" and "TipOper = OPER_MODIF"
    // lines checked below.
    Debug_::MuestraTraza(QStringLiteral("Cambio de EstApp: "), 3, 1);
    EXPECT_TRUE(guion->mostrados.isEmpty());

    // A folder of that name does not count.
    ASSERT_TRUE(QDir(casa_.path()).mkdir(QStringLiteral("debug_quelmira")));
    Debug_::MuestraTraza(QStringLiteral("x"));
    EXPECT_TRUE(guion->mostrados.isEmpty());
    ASSERT_TRUE(QDir(casa_.path()).rmdir(QStringLiteral("debug_quelmira")));

    QFile marca(QDir(casa_.path()).filePath(QStringLiteral("debug_quelmira")));
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    Debug_::MuestraTraza(QStringLiteral("Cambio de EstApp: "), 3, 1);
    Debug_::MuestraTraza(QStringLiteral("Se va a ejecutar AccesoBD.gfModifNIFs"));
    ASSERT_EQ(guion->mostrados.size(), 2);
    EXPECT_TRUE(guion->mostrados[0].texto.endsWith(QStringLiteral("EstApp = EST_PROGR\r\nTipOper = OPER_MODIF")));
    EXPECT_EQ(guion->mostrados[0].texto,
              QStringLiteral("Cambio de EstApp: \r\n\r\nEstApp = EST_PROGR\r\nTipOper = OPER_MODIF"));
    // Trace boxes use the information icon with an OK button only.
    EXPECT_EQ(guion->mostrados[0].botones, Mensajes::Information | Mensajes::OKOnly);
    EXPECT_EQ(guion->mostrados[1].texto, QStringLiteral("Se va a ejecutar AccesoBD.gfModifNIFs"));
}

} // namespace
