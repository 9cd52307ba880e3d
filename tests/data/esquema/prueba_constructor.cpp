// The database builder, the settings file it writes, the test fixture, and the program folder
// that the build fills.

#include "data/esquema/CarpetaPrograma.h"
#include "data/esquema/ConstructorBD.h"
#include "data/motor/Motor.h"
#include "util/Rutas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace {

// The base resources in the source tree, which these tests pass straight to the builder.
const QString kRecursosBase = QStringLiteral(QUELMIRA_SOURCE_DIR "/resources/base");

// A missing or unreadable file gives an empty array, so a comparison with expected content fails
// instead of throwing.
QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE inside a void helper only leaves this helper on failure; the calling test goes on
// with its next statement.
void Escribe(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
}

// True only when the owner can read and write and no group or other bit, read, write or execute,
// is set; owner execute is not looked at.
bool SoloPropietario(const QString& ruta)
{
    const auto p = QFileInfo(ruta).permissions();
    const auto otros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                       | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (p & QFileDevice::ReadOwner) && (p & QFileDevice::WriteOwner) && !(p & otros);
}

// A copy of resources/base in a temporary folder, to break one file at a time.
class RecursosCopiados {
public:
    // Copies esquema.sql and every .tsv of datos/, so the builder sees the same inputs as
    // resources/base until a case overwrites one file.
    RecursosCopiados()
    {
        QDir().mkpath(dir_.filePath(QStringLiteral("datos")));
        QFile::copy(kRecursosBase + QStringLiteral("/esquema.sql"), dir_.filePath(QStringLiteral("esquema.sql")));
        const QDir datos(kRecursosBase + QStringLiteral("/datos"));
        for (const QString& f : datos.entryList({QStringLiteral("*.tsv")}, QDir::Files))
            QFile::copy(datos.filePath(f), dir_.filePath(QStringLiteral("datos/") + f));
    }
    QString Dir() const { return dir_.path(); }
    QString Fichero(const QString& nombre) const { return dir_.filePath(nombre); }

private:
    QTemporaryDir dir_;
};

// Each case pairs a script with the statements expected from it. Empty pieces between semicolons
// and comment-only text give none, and the final ";" is dropped. A comment is cut up to its line
// end but the newline stays, so "CREATE TABLE B -- the second\n (Y MEMO);" gives "CREATE TABLE B
// \n (Y MEMO)".
TEST(ConstructorBD, SentenciasDDL)
{
    struct Caso {
        const char* texto;
        QStringList esperadas;
    };
    const Caso casos[] = {
        {"", {}},
        {"-- sólo un comentario\n;;\n", {}},
        {"CREATE TABLE A (X TEXT(2));CREATE TABLE B (Y MEMO)",
         {"CREATE TABLE A (X TEXT(2))", "CREATE TABLE B (Y MEMO)"}},
        // A ";" inside a quoted text or a bracketed name does not end the statement; "--"
        // inside them is not a comment.
        {"INSERT INTO A VALUES ('a;b--c');\nCREATE TABLE [x;y] ([z--w] TEXT(1));",
         {"INSERT INTO A VALUES ('a;b--c')", "CREATE TABLE [x;y] ([z--w] TEXT(1))"}},
        // A comment at the end of a line with code, and one holding a ";".
        {"CREATE TABLE A (X TEXT(2)); -- one; two\nCREATE TABLE B -- the second\n (Y MEMO);",
         {"CREATE TABLE A (X TEXT(2))", "CREATE TABLE B \n (Y MEMO)"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ConstructorBD::SentenciasDDL(QString::fromUtf8(c.texto)), c.esperadas) << c.texto;
}

// The table name comes from the file name in upper case, so tipent.tsv gives TIPENT. The first
// line gives the columns and each later line one row.
TEST(ConstructorBD, LeeDatos)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("tipent.tsv"));
    // A byte-order mark, CR LF line ends, an empty field, no line end after the last row.
    Escribe(ruta, "\xEF\xBB\xBF" "CODTIP\tDESCTIP\r\n01\tAsociaci\xC3\xB3n\r\n02\t");
    const ConstructorBD::DatosTabla d = ConstructorBD::LeeDatos(ruta);
    EXPECT_EQ(d.tabla, QStringLiteral("TIPENT"));
    EXPECT_EQ(d.columnas, (QStringList{"CODTIP", "DESCTIP"}));
    ASSERT_EQ(d.filas.size(), 2);
    EXPECT_EQ(d.filas[0], (QStringList{"01", QStringLiteral("Asociación")}));
    EXPECT_EQ(d.filas[1], (QStringList{"02", ""}));

    // A row with fields missing or to spare is refused, naming the file and the line.
    for (const QByteArray& malo : {QByteArray("A\tB\n1\t2\n3\n"), QByteArray("A\tB\n1\t2\n3\t4\t5\n"),
                                   QByteArray("A\tB\n1\t2\n\n3\t4\n")}) {
        Escribe(ruta, malo);
        try {
            ConstructorBD::LeeDatos(ruta);
            ADD_FAILURE() << "aceptado: " << malo.toStdString();
        } catch (const ErrorEjecucion& e) {
            EXPECT_TRUE(e.descripcion().contains(QStringLiteral("tipent.tsv, línea 3"))) << e.descripcion().toStdString();
        }
    }
}

TEST(ConstructorBD, LaBaseDeDatosSoloSeAbreConSuClave)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("q.db"));
    ConstructorBD::CreaBaseDatos(ruta, QStringLiteral("clave-de-prueba"), kRecursosBase);
    EXPECT_TRUE(SoloPropietario(ruta));
    // Nothing is left beside it but the file itself (no temporary file, no lock file).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("q.db")});
    // Encrypted: the file does not even begin like an SQLite file, and no text of the data
    // shows in it.
    const QByteArray bytes = Lee(ruta);
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("AUTONOMICO"));

    // An empty password, one with a trailing space and one in other case must each throw, so only
    // the exact key opens the file.
    for (const QString& clave : {QString(), QStringLiteral("clave-de-prueba "), QStringLiteral("CLAVE-DE-PRUEBA")})
        EXPECT_THROW(Motor::BaseDatos::Abrir(ruta, false, clave), ErrorEjecucion) << clave.toStdString();
    auto bd = Motor::BaseDatos::Abrir(ruta, false, QStringLiteral("clave-de-prueba"));
    auto rs = bd->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM loc"));
    // 8150 is the row count of loc after building from resources/base; the installed folder is
    // checked for the same count further down.
    EXPECT_EQ(rs->Valor(0).aTexto(), QStringLiteral("8150"));
    rs->Close();
    bd->Close();
}

// Each case breaks one file of a fresh copy of the resources. The build must then throw with a
// description holding a given part: the unknown column or table name, the file and line of a value
// that does not fit, the overflowing column, or the type word the engine refused. For example,
// 40000 is above 32767, the top of a signed 16-bit integer.
TEST(ConstructorBD, DatosErroneosNoDejanNadaAMedias)
{
    struct Caso {
        const char* nombre;
        const char* fichero;      // under the copied resources
        QByteArray contenido;
        const char* mensaje;      // part of the description
    };
    const Caso casos[] = {
        {"columna desconocida", "datos/amb.tsv", "CODAMB\tDESCRIPCION\n01\tEstatal\n", "DESCRIPCION"},
        {"tabla desconocida", "datos/ambitos.tsv", "CODAMB\tDESCAMB\n01\tEstatal\n", "AMBITOS"},
        {"texto demasiado largo", "datos/amb.tsv", "CODAMB\tDESCAMB\n001\tEstatal\n", "amb.tsv, línea 2"},
        {"número no válido", "datos/conv.tsv",
         "CODCONV\tCENTDIRECTCONV\tFECBOE\tDESCCONV\tNUMANIOSEJEC\n101\tX\t20260101\tY\tdos\n", "conv.tsv, línea 2"},
        {"entero de 16 bits desbordado", "datos/conv.tsv",
         "CODCONV\tCENTDIRECTCONV\tFECBOE\tDESCCONV\tNUMANIOSEJEC\n101\tX\t20260101\tY\t40000\n", "NUMANIOSEJEC"},
        {"sentencia rechazada", "esquema.sql", "CREATE TABLE A (X TEXT(2));\nCREATE TABLE B (Y NOEXISTE);\n",
         "NOEXISTE"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new copy for each case, so one case's broken file never reaches the next.
        RecursosCopiados recursos;
        Escribe(recursos.Fichero(QString::fromLatin1(c.fichero)), c.contenido);

        // The destination holds an earlier database: a failed build leaves it as it was.
        QTemporaryDir dir;
        const QString destino = dir.filePath(QStringLiteral("quelmira.db"));
        // The destination starts with known bytes, so the test can tell whether the failed build
        // touched it.
        Escribe(destino, "base de datos anterior");
        try {
            ConstructorBD::CreaBaseDatos(destino, QStringLiteral("clave-de-prueba"), recursos.Dir());
            ADD_FAILURE() << "construida";
        } catch (const ErrorEjecucion& e) {
            EXPECT_TRUE(e.descripcion().contains(QString::fromUtf8(c.mensaje))) << e.descripcion().toStdString();
        }
        EXPECT_EQ(Lee(destino), QByteArray("base de datos anterior"));
        // Only quelmira.db remains: the failed build leaves no temporary or partial file beside
        // it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("quelmira.db")});
    }
}

// The database path is given with a datos/.. detour, and the expected MDB value is the plain
// absolute path, so EscribeIni writes it normalised. The earlier content is replaced, not appended
// to. The expected text fixes the exact layout: section order, key order, LF line ends and one
// blank line between sections.
TEST(ConstructorBD, FicheroIni)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("quelmira.ini"));
    Escribe(ini, "contenido anterior\n");
    ConstructorBD::EscribeIni(ini, dir.filePath(QStringLiteral("datos/../quelmira.db")), QStringLiteral("clave-de-prueba"));
    EXPECT_TRUE(SoloPropietario(ini));
    const QString esperado = QStringLiteral("[ConexOmision]\nNombre=ConexQUELMIRA\n\n[ConexQUELMIRA]\nMDB=%1\nAudit=0\nPWD=clave-de-prueba\n")
                                 .arg(QDir(dir.path()).absoluteFilePath(QStringLiteral("quelmira.db")));
    EXPECT_EQ(QString::fromUtf8(Lee(ini)), esperado);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("quelmira.ini")});
}

// sent.dat comes from a file of the test, so its copied content can be checked. The loop shows
// that a second fill over an existing folder succeeds and leaves the same three files.
TEST(ConstructorBD, CreaCarpetaPrograma)
{
    QTemporaryDir dir;
    Escribe(dir.filePath(QStringLiteral("mi_sent.dat")), "<DATA/>");
    const QString carpeta = dir.filePath(QStringLiteral("programa"));
    // Twice: the second fills the folder again over what the first left.
    for (int vez = 0; vez < 2; ++vez) {
        ConstructorBD::CreaCarpetaPrograma(carpeta, QStringLiteral("clave-de-prueba"), kRecursosBase,
                                           dir.filePath(QStringLiteral("mi_sent.dat")));
        EXPECT_EQ(QDir(carpeta).entryList(QDir::Files, QDir::Name),
                  (QStringList{"quelmira.db", "quelmira.ini", "sent.dat"}));
    }
    EXPECT_EQ(Lee(carpeta + QStringLiteral("/sent.dat")), QByteArray("<DATA/>"));
    EXPECT_TRUE(QString::fromUtf8(Lee(carpeta + QStringLiteral("/quelmira.ini")))
                    .contains(QStringLiteral("\nMDB=") + QDir(carpeta).absoluteFilePath(QStringLiteral("quelmira.db")) + u'\n'));
    // Opening with the password shows that the folder's database was built with that key.
    auto bd = Motor::BaseDatos::Abrir(carpeta + QStringLiteral("/quelmira.db"), false, QStringLiteral("clave-de-prueba"));
    bd->Close();

    // Without a statement file there is none in the folder.
    const QString otra = dir.filePath(QStringLiteral("otra"));
    // A statement file that does not exist is not an error; the folder just gets the database and
    // the settings file.
    ConstructorBD::CreaCarpetaPrograma(otra, QStringLiteral("clave-de-prueba"), kRecursosBase, dir.filePath(QStringLiteral("no_existe.dat")));
    EXPECT_EQ(QDir(otra).entryList(QDir::Files, QDir::Name), (QStringList{"quelmira.db", "quelmira.ini"}));
}

TEST(CarpetaPrograma, CarpetasIndependientesComoLaDelPrograma)
{
    const QString dirAntes = Rutas::DirPrograma();
    // a is held in a unique_ptr so it can be destroyed before the test ends, to check that Rutas
    // goes back to dirAntes.
    auto a_ = std::make_unique<Pruebas::CarpetaPrograma>();
    Pruebas::CarpetaPrograma& a = *a_;
    ASSERT_TRUE(a.Valida()) << a.Error().toStdString();
    EXPECT_EQ(Rutas::DirPrograma(), a.Dir());
    EXPECT_EQ(Rutas::FicheroIni(), a.RutaIni());
    EXPECT_TRUE(QFile::exists(a.RutaBD()));
    EXPECT_TRUE(SoloPropietario(a.RutaBD()));
    EXPECT_TRUE(QString::fromUtf8(Lee(a.RutaIni())).contains(QStringLiteral("MDB=") + a.RutaBD() + u'\n'));
    EXPECT_TRUE(QString::fromUtf8(Lee(a.RutaIni())).contains(QStringLiteral("PWD=") + Pruebas::CarpetaPrograma::Clave() + u'\n'));
    // The folder is expected to hold sent.dat exactly when the program folder of the build holds
    // one.
    EXPECT_EQ(QFile::exists(a.Dir() + QStringLiteral("/sent.dat")),
              QFile::exists(QStringLiteral(QUELMIRA_PROGRAM_DIR "/sent.dat")));

    // A change in one folder's database does not reach another's.
    Pruebas::CarpetaPrograma b(false);
    ASSERT_TRUE(b.Valida());
    EXPECT_EQ(Rutas::DirPrograma(), a.Dir());
    {
        auto bd = Motor::BaseDatos::Abrir(a.RutaBD(), true, Pruebas::CarpetaPrograma::Clave());
        // Execute gives the number of rows it deleted: ccaa has 20 rows in a new database. They
        // are all gone from a's copy, while b's keeps them.
        EXPECT_EQ(bd->Execute(QStringLiteral("DELETE FROM ccaa")), 20);
        bd->Close();
    }
    auto bd = Motor::BaseDatos::Abrir(b.RutaBD(), true, Pruebas::CarpetaPrograma::Clave());
    auto rs = bd->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM ccaa"));
    EXPECT_EQ(rs->Valor(0).aTexto(), QStringLiteral("20"));
    rs->Close();
    bd->Close();

    // The folder goes with its object.
    auto c = std::make_unique<Pruebas::CarpetaPrograma>(false);
    ASSERT_TRUE(c->Valida());
    const QString dirC = c->Dir();
    EXPECT_TRUE(QFileInfo::exists(dirC + QStringLiteral("/quelmira.db")));
    // Resetting c destroys its QTemporaryDir, which removes the folder together with its files.
    c.reset();
    EXPECT_FALSE(QFileInfo::exists(dirC));

    // The program folder goes back to what it was when its folder goes.
    EXPECT_EQ(Rutas::DirPrograma(), a.Dir());
    a_.reset();
    EXPECT_EQ(Rutas::DirPrograma(), dirAntes);
}

// The program folder of this build, made by the tool construye_bd.
TEST(CarpetaDelPrograma, BaseDeDatosYFicheroIni)
{
    // Unlike the tests above, this one reads the program folder of the build itself, so it fails
    // when that folder has not been made.
    const QDir programa(QStringLiteral(QUELMIRA_PROGRAM_DIR));
    const QString rutaBD = programa.filePath(QStringLiteral("quelmira.db"));
    const QString rutaIni = programa.filePath(QStringLiteral("quelmira.ini"));
    ASSERT_TRUE(QFile::exists(rutaBD));
    ASSERT_TRUE(QFile::exists(rutaIni));
    EXPECT_TRUE(SoloPropietario(rutaIni));
    EXPECT_TRUE(SoloPropietario(rutaBD));

    // The settings name the connection and the database; the password is a setting.
    const QString ini = QString::fromUtf8(Lee(rutaIni));
    // The settings are compared as line positions, so each key only has to come after its section
    // header. indexOf gives -1 for a missing line, and -1 fails every GT check against a found
    // header.
    const QStringList lineas = ini.split(u'\n');
    const auto posicion = [&](const QString& l) { return lineas.indexOf(l); };
    ASSERT_GE(posicion(QStringLiteral("[ConexOmision]")), 0);
    ASSERT_GE(posicion(QStringLiteral("[ConexQUELMIRA]")), 0);
    EXPECT_GT(posicion(QStringLiteral("Nombre=ConexQUELMIRA")), posicion(QStringLiteral("[ConexOmision]")));
    const int conex = posicion(QStringLiteral("[ConexQUELMIRA]"));
    EXPECT_GT(posicion(QStringLiteral("MDB=") + QFileInfo(rutaBD).absoluteFilePath()), conex);
    EXPECT_GT(posicion(QStringLiteral("Audit=0")), conex);
    QString clave;
    // The password is taken from the PWD line between the [ConexQUELMIRA] header and the next
    // section, as the text after the four characters of "PWD=".
    for (qsizetype i = conex + 1; i < lineas.size() && !lineas[i].startsWith(u'['); ++i)
        if (lineas[i].startsWith(QStringLiteral("PWD=")))
            clave = lineas[i].mid(4);
    ASSERT_FALSE(clave.isEmpty());

    // An empty key, a fixed wrong one and the right one with an extra character must all be
    // refused.
    for (const QString& otra : {QString(), QStringLiteral("0000"), clave + u'x'})
        EXPECT_THROW(Motor::BaseDatos::Abrir(rutaBD, false, otra), ErrorEjecucion) << otra.toStdString();
    auto bd = Motor::BaseDatos::Abrir(rutaBD, false, clave);
    const struct {
        const char* tabla;
        int filas;
    } cuentas[] = {{"CCAA", 20}, {"PROV", 72}, {"LOC", 8150}, {"DESCCONV", 17}, {"ESTPROGRPA", 2}, {"CONV", 1}};
    for (const auto& c : cuentas) {
        auto rs = bd->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(c.tabla));
        EXPECT_EQ(rs->Valor(0).aTexto(), QString::number(c.filas)) << c.tabla;
        rs->Close();
    }
    for (const char* t : {"AMB", "TIPENT", "COLECT", "TIPPROGR"}) {
        auto rs = bd->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(t));
        EXPECT_GT(rs->Valor(0).aLargo(), 0) << t;
        rs->Close();
    }
    bd->Close();
}

} // namespace
