// The verification code of the current dossier reaches the files written.
#include "ContextoPrueba.h"

#include "interchange/CRC.h"
#include "interchange/XML.h"
#include "interchange/clsCodComprobSolic.h"

#include <QTemporaryDir>

using namespace PruebasContexto;

TEST_F(Contexto, FicheroLlevaElCodigoDeComprobacion)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("exp.xml"));
    // No dossier: the attribute is empty.
    XML::GenFicXML(ruta, QStringLiteral("ES2EE"), {QStringLiteral("SELECT * FROM ENT WHERE NIF='") + NIF + QLatin1Char('\'')});
    EXPECT_EQ(XML::LeerNodoXML(ruta, QStringLiteral("/DATA/@CODCOMPROB")), QString());

    dat().CodExp(EXP_101);
    XML::GenFicXML(ruta, QStringLiteral("ES2EE"), {QStringLiteral("SELECT * FROM EXP WHERE CODEXP='") + EXP_101 + QLatin1Char('\'')});
    const QString codigo = XML::LeerNodoXML(ruta, QStringLiteral("/DATA/@CODCOMPROB"));
    EXPECT_FALSE(codigo.isEmpty());
    EXPECT_EQ(codigo, CRC::CRC32Hex(EXP_101 + QStringLiteral("0")));

    // A save of another dossier counts for that dossier, and its file shows it.
    dat().CodExp(EXP_241);
    ASSERT_EQ(dat().CodComprob().GuardaBD(), 0);
    XML::GenFicXML(ruta, QStringLiteral("ES2EE"), {QStringLiteral("SELECT * FROM EXP WHERE CODEXP='") + EXP_241 + QLatin1Char('\'')});
    EXPECT_EQ(XML::LeerNodoXML(ruta, QStringLiteral("/DATA/@CODCOMPROB")), CRC::CRC32Hex(EXP_241 + QStringLiteral("1")));
}
