// The call files shipped with the program load through the exchange-file loader into a
// database of the delivered schema.
#include "data/AccesoBD.h"
#include "data/clsConexion.h"
#include "data/esquema/CarpetaPrograma.h"
#include "data/motor/Motor.h"
#include "interchange/Herram.h"
#include "interchange/XML.h"
#include "interchange/ReferenciaXML.h"
#include "util/Mensajes.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Builds the path of a call file inside the source tree's resources folder. The directory macro is
// a string literal joined to the rest at compile time.
QString FicheroConvocatoria(const QString& nombre)
{
    return QDir(QStringLiteral(QUELMIRA_SOURCE_DIR "/resources/convocatorias")).filePath(nombre);
}

// Each case gets a fresh program folder and connection. It empties the three tables a call fills,
// loads the file inside a transaction and checks the rows it gave. It then writes those tables out
// again and compares the result byte for byte with the line-by-line reference writer.
TEST(ConvocatoriasEntregadas, CarganEnUnaBaseSinConvocatoria)
{
    struct Caso { const char* fichero; const char* codConv; int aniosEjec; };
    const Caso casos[] = {{"conv101.xml", "101", 1}, {"conv241.xml", "241", 1}, {"conv901.xml", "901", 2}};
    for (const Caso& c : casos) {
        Pruebas::CarpetaPrograma carpeta;
        ASSERT_TRUE(carpeta.Valida()) << carpeta.Error().toStdString();
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
        // The tables are emptied first, so the queries below without a WHERE clause read only the
        // single call row from this file.
        for (const char* tabla : {"CONV", "COLECT", "TIPPROGR"})
            ASSERT_EQ(AccesoBD::EjecutaSQL(QStringLiteral("DELETE FROM ") + QLatin1String(tabla), {}), 0);

        const QString fichero = FicheroConvocatoria(QString::fromLatin1(c.fichero));
        // The script captures messages instead of showing them. It must stay empty for a load to
        // count as clean, and its texts are printed when a check fails.
        Mensajes::GuionPrueba guion;
        EXPECT_TRUE(Herram::VersionFicOK(fichero)) << c.fichero;
        gConexion->BeginTrans();
        // CargarXML returns 0 on success. It runs between BeginTrans and CommitTrans, so the rows
        // are committed before the queries below read them.
        EXPECT_EQ(XML::CargarXML(fichero, false, 0), 0) << c.fichero << ": " << guion->textos().join(QStringLiteral(" | ")).toStdString();
        gConexion->CommitTrans();
        EXPECT_TRUE(guion->mostrados.isEmpty()) << guion->textos().join(QStringLiteral(" | ")).toStdString();

        EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT CODCONV FROM CONV"), {}).aTexto(), QString::fromLatin1(c.codConv));
        // The number of execution years differs by call: conv901 has two, the others one.
        EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT NUMANIOSEJEC FROM CONV"), {}).aLargo(), c.aniosEjec);
        EXPECT_GT(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM COLECT WHERE CODCONV=?"), {QString::fromLatin1(c.codConv)}).aLargo(), 0);
        EXPECT_GT(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM TIPPROGR WHERE CODCONV=?"), {QString::fromLatin1(c.codConv)}).aLargo(), 0);
        // Accented texts arrive decoded from Windows-1252.
        EXPECT_FALSE(AccesoBD::ValorSQL(QStringLiteral("SELECT DESCCONV FROM CONV"), {}).aTexto().contains(QChar(0xFFFD)));

        // Written out again, the call's tables give the bytes of the line-by-line writer.
        const QStringList sentencias = {QStringLiteral("SELECT * FROM CONV"), QStringLiteral("SELECT * FROM COLECT ORDER BY 1, 2"),
                                        QStringLiteral("SELECT * FROM TIPPROGR ORDER BY 1, 2")};
        const QString salida = QDir(carpeta.Dir()).filePath(QStringLiteral("salida.xml"));
        // GenFicXML returns 0 once the file is written. Here "CONV" is the operation code and
        // "c0d" the check code in the DATA element, both passed to the reference as well.
        ASSERT_EQ(XML::GenFicXML(salida, QStringLiteral("CONV"), sentencias, QStringLiteral("c0d")), 0) << c.fichero;
        QFile f(salida);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray escrito = f.readAll();
        EXPECT_TRUE(escrito == ReferenciaXML::Fichero(QStringLiteral("CONV"), sentencias, QStringLiteral("c0d"))) << c.fichero;
        // At least three rows are required, so the comparison is not between two files that are
        // nearly empty.
        EXPECT_GT(escrito.count("<FIL>"), 2) << c.fichero;

        // The connection is closed and released before the folder goes out of scope at the end of
        // each case.
        gConexion->Cerrar();
        gConexion.reset();
    }
}

} // namespace
