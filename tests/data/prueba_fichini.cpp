// The settings file and the registry stand-ins kept in it.
#include "EntornoDatos.h"

#include "data/FichIni.h"
#include "data/Registry.h"

#include <QFile>
#include <QLocale>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

using namespace PruebasDatos;

namespace {

// Points the program directory at a fresh temporary folder for each test, so Rutas::FicheroIni()
// resolves inside it and tests never touch a real settings file; TearDown resets the directory to
// an empty path before the folder is removed with the fixture.
class CarpetaIni : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Both the directory and the program name are set before any test body asks
        // Rutas::FicheroIni() for the path it reads and writes.
        Rutas::FijaDirPrograma(dir_.path());
        Rutas::FijaNombrePrograma(QStringLiteral("quelmira"));
    }
    void TearDown() override { Rutas::FijaDirPrograma(QString()); }

    // Replaces the whole settings file with the given raw bytes, so a test controls line ends and
    // encoding exactly; WriteOnly truncates an existing file. The ASSERT only leaves this helper,
    // and the calling test keeps running.
    void Escribe(const QByteArray& contenido)
    {
        QFile f(Rutas::FicheroIni());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    // Returns the raw bytes, or an empty array when the file cannot be opened, so a missing file
    // compares equal to an empty one.
    QByteArray Lee()
    {
        QFile f(Rutas::FicheroIni());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(CarpetaIni, LecturaSinDistinguirMayusculasNiBlancos)
{
    // 300 characters are written, but the Largo row expects only the first 249 back, so reading
    // cuts long values to that length.
    const QByteArray largo(300, 'x');
    // The content mixes what reading must tolerate: leading bytes before the first comment, CRLF
    // line ends, blanks around the section brackets and around keys and values, an empty value, a
    // quoted value whose inner blanks survive, a value that contains '=', non-ASCII keys and
    // values, an over-long value, and a second section whose name differs only in case.
    Escribe("\xEF\xBB\xBF; configuración\r\n"
            "[ConexOmision]\r\n"
            "Nombre=ConexQUELMIRA\r\n"
            "  [ ConexQUELMIRA ]  \r\n"
            "  MDB  =  /datos/bd con blancos.db  \r\n"
            "Audit=\r\n"
            "Comillas=\"  entre comillas  \"\r\n"
            "Igual=a=b\r\n"
            "Año=señal ñ\r\n"
            "Largo=" + largo + "\r\n"
            "[NIF]\r\n"
            "Modificado=1\r\n"
            "[conexquelmira]\r\n"
            "Extra=de la segunda sección del mismo nombre\r\n");
    struct Caso {
        const char* seccion;
        const char* clave;
        QString esperado;
    };
    // Section and key are given in other case than the file in several rows. For example
    // "CONEXOMISION"/"nombre" matches "[ConexOmision]" and "Nombre=", and "  MDB  =  /datos/bd con
    // blancos.db  " yields the path with its outer blanks trimmed and its inner ones kept.
    const Caso casos[] = {
        {"CONEXOMISION", "nombre", "ConexQUELMIRA"},
        {"ConexQUELMIRA", "mdb", "/datos/bd con blancos.db"},
        {"ConexQUELMIRA", "Audit", ""},
        {"ConexQUELMIRA", "Comillas", "  entre comillas  "},
        {"ConexQUELMIRA", "Igual", "a=b"},
        {"ConexQUELMIRA", "año", "señal ñ"},
        {"ConexQUELMIRA", "Largo", QString(249, QLatin1Char('x'))},
        {"ConexQUELMIRA", "NoEsta", ""},
        {"NoEsta", "MDB", ""},
        {"nif", "MODIFICADO", "1"},
        // The first section of a name is the one read.
        {"ConexQUELMIRA", "Extra", ""},
    };
    // The streamed section/key pair names the failing row in the test output.
    for (const Caso& c : casos)
        EXPECT_EQ(FichIni::LeeValorIni(QString::fromUtf8(c.seccion), QString::fromUtf8(c.clave)), c.esperado)
            << c.seccion << "/" << c.clave;
}

TEST_F(CarpetaIni, SinFicheroSeInformaYNoSeCrea)
{
    // With no settings file the read reports exactly one line, gathered by LineasInforme while the
    // lambda runs, and it must not create the file as a side effect.
    EXPECT_EQ(LineasInforme([] { FichIni::LeeValorIni(QStringLiteral("ConexQUELMIRA"), QStringLiteral("MDB")); }),
              QStringList{QStringLiteral("INI - no existe")});
    EXPECT_FALSE(QFile::exists(Rutas::FicheroIni()));
}

TEST_F(CarpetaIni, EscrituraConservaElRestoDelFichero)
{
    // The file is written with mixed-case names so the writes below, which use other case, show
    // that matching ignores case and that the lines around each change are kept byte for byte.
    Escribe("; cabecera\r\n"
            "[ConexQUELMIRA]\r\n"
            "MDB=/viejo.db\r\n"
            "Audit=0\r\n"
            "\r\n"
            "[NIF]\r\n"
            "Modificado=0\r\n");
    // Owner read/write plus group read differs from the owner-only bits a new file gets, so a
    // rewrite that recreated the file with fresh bits would show in the final permissions check.
    const QFileDevice::Permissions permisos = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(Rutas::FicheroIni(), permisos));
    // Updating an existing key replaces the whole line, key spelling included: "MDB=/viejo.db"
    // becomes "mdb=/nuevo.db", as the expected bytes show.
    EXPECT_EQ(FichIni::EscribeValorIni(QStringLiteral("conexquelmira"), QStringLiteral("mdb"), QStringLiteral("/nuevo.db")), 1);
    // A new key in an existing section goes after that section's last key and before the blank
    // line that ends it, not at the end of the file.
    EXPECT_EQ(FichIni::EscribeValorIni(QStringLiteral("ConexQUELMIRA"), QStringLiteral("PWD"), QStringLiteral("1234")), 1);
    // A missing section is appended at the end of the file after a blank line, and the file's CRLF
    // line ends are kept for the added lines.
    EXPECT_EQ(FichIni::EscribeValorIni(QStringLiteral("Nueva"), QStringLiteral("Clave"), QStringLiteral("ñu")), 1);
    EXPECT_EQ(Lee(), QByteArray("; cabecera\r\n"
                                "[ConexQUELMIRA]\r\n"
                                "mdb=/nuevo.db\r\n"
                                "Audit=0\r\n"
                                "PWD=1234\r\n"
                                "\r\n"
                                "[NIF]\r\n"
                                "Modificado=0\r\n"
                                "\r\n"
                                "[Nueva]\r\n"
                                "Clave=\xC3\xB1u\r\n"));
    // An existing file keeps the permissions its owner gave it.
    EXPECT_EQ(QFile::permissions(Rutas::FicheroIni()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), permisos);
}

// A value written again as it already stands leaves the file as it is (no rewrite, no disk
// sync); any other change of the line rewrites it.
TEST_F(CarpetaIni, ElMismoValorNoReescribeElFichero)
{
    // Registry values under this key are stored in the settings file too; writing the footer
    // before the loop puts its line in the file, so the second row can write it again unchanged.
    const QString pag = QStringLiteral("Software\\Microsoft\\Internet Explorer\\PageSetup");
    Escribe("[ConexQUELMIRA]\nMDB=/bd.db\nAudit=0\n");
    Registry::EscribeValorReg(Registry::HKEY_CURRENT_USER, pag, QStringLiteral("footer"), Variante("&w&bPágina &p de &P"),
                              Registry::REG_SZ);
    // Returns the file's inode number, or 0 when stat fails. A changed inode means the path now
    // names another file, and the loop uses this to tell a rewrite from a file left untouched.
    const auto inodo = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(Rutas::FicheroIni()).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    struct Caso {
        const char* que;
        std::function<int()> escribe;
        bool reescribe;
        const char* linea;   // the line the file holds afterwards
    };
    // Only an identical line is left alone: "mdb" against a stored "MDB" counts as a change even
    // though lookup ignores case, and "/BD.db" against "/bd.db" is a change because values are
    // compared with case.
    const Caso casos[] = {
        {"same value", [] { return FichIni::EscribeValorIni(QStringLiteral("ConexQUELMIRA"), QStringLiteral("MDB"), QStringLiteral("/bd.db")); },
         false, "MDB=/bd.db"},
        {"same page value through the registry",
         [&] {
             // Returns 1 by hand so this row fits the loop's check on escribe().
             Registry::EscribeValorReg(Registry::HKEY_CURRENT_USER, pag, QStringLiteral("footer"), Variante("&w&bPágina &p de &P"),
                                       Registry::REG_SZ);
             return 1;
         },
         false, "footer=\"&w&bPágina &p de &P\""},
        {"key in other case", [] { return FichIni::EscribeValorIni(QStringLiteral("ConexQUELMIRA"), QStringLiteral("mdb"), QStringLiteral("/bd.db")); },
         true, "mdb=/bd.db"},
        {"another value", [] { return FichIni::EscribeValorIni(QStringLiteral("ConexQUELMIRA"), QStringLiteral("Audit"), QStringLiteral("1")); },
         true, "Audit=1"},
        {"value differing in case", [] { return FichIni::EscribeValorIni(QStringLiteral("ConexQUELMIRA"), QStringLiteral("mdb"), QStringLiteral("/BD.db")); },
         true, "mdb=/BD.db"},
    };
    // The rows run in order on the same file, and each starts from what the previous one left. For
    // example the last row expects "mdb=" because the "key in other case" row had already
    // rewritten the key.
    for (const Caso& c : casos) {
        const ino_t antes = inodo();
        // Stops the test if the file is missing, since an inode of 0 before and after would make
        // the comparison pass for the wrong reason.
        ASSERT_NE(antes, ino_t(0));
        EXPECT_EQ(c.escribe(), 1) << c.que;
        EXPECT_EQ(inodo() != antes, c.reescribe) << c.que;
        // Lines are split on LF only; the file was written with LF ends, so each element is a
        // whole line without a trailing CR.
        EXPECT_TRUE(QString::fromUtf8(Lee()).split(QLatin1Char('\n')).contains(QString::fromUtf8(c.linea))) << c.que << "\n"
                                                                                                          << Lee().toStdString();
    }
}

// With no file at all the write creates it; a created file grants read and write to the owner and
// nothing to group or others, and the value reads back through section and key names in other
// case.
TEST_F(CarpetaIni, FicheroNuevoSoloParaSuPropietario)
{
    EXPECT_EQ(FichIni::EscribeValorIni(QStringLiteral("ConexQUELMIRA"), QStringLiteral("PWD"), QStringLiteral("6495")), 1);
    const QFileDevice::Permissions p = QFile::permissions(Rutas::FicheroIni());
    EXPECT_TRUE(p & QFileDevice::ReadOwner);
    EXPECT_TRUE(p & QFileDevice::WriteOwner);
    EXPECT_FALSE(p & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
    EXPECT_EQ(FichIni::LeeValorIni(QStringLiteral("conexquelmira"), QStringLiteral("pwd")), QStringLiteral("6495"));
}

TEST_F(CarpetaIni, ValoresQueRomperianLasLineasSeRechazan)
{
    // Each rejected write must return 0 and leave the file exactly as it was, which the byte
    // comparison after the loop checks.
    Escribe("[ConexQUELMIRA]\nMDB=/bd.db\n");
    const QByteArray antes = Lee();
    // Rejected, in order: values that hold LF or CR (the first would add a forged section and
    // key), a key that holds '=', a section name that holds ']', an empty section name, and a key
    // made only of blanks.
    const QString malos[][3] = {
        {"ConexQUELMIRA", "MDB", "/otra.db\n[ConexQUELMIRA]\nMDB=/ajena.db"},
        {"ConexQUELMIRA", "MDB", "/otra.db\rX=1"},
        {"ConexQUELMIRA", "A=B", "1"},
        {"Conex]QUELMIRA", "MDB", "1"},
        {"", "MDB", "1"},
        {"ConexQUELMIRA", " ", "1"},
    };
    for (const auto& m : malos)
        EXPECT_EQ(FichIni::EscribeValorIni(m[0], m[1], m[2]), 0) << m[0].toStdString() << "/" << m[1].toStdString();
    EXPECT_EQ(Lee(), antes);
}

TEST_F(CarpetaIni, RegistroSeparadoresYNombreDeEquipoDelSistema)
{
    using namespace Registry;
    // No settings file at all: the values the platform provides are still there.
    const QString intl = QStringLiteral(".DEFAULT\\Control Panel\\International");
    // With no settings file, the separators come from the system locale and the computer name from
    // the host.
    EXPECT_EQ(LeeValorReg(HKEY_USERS, intl, QStringLiteral("sDecimal")), Variante(QLocale::system().decimalPoint()));
    EXPECT_EQ(LeeValorReg(HKEY_USERS, intl, QStringLiteral("sThousand")), Variante(QLocale::system().groupSeparator()));
    const QString equipo = QStringLiteral("System\\CurrentControlSet\\Control\\ComputerName\\ComputerName");
    EXPECT_EQ(LeeValorReg(HKEY_LOCAL_MACHINE, equipo, QStringLiteral("ComputerName")), Variante(QSysInfo::machineHostName()));
    // An unknown value under a provided key, and an unknown key, both read as an empty Variante.
    EXPECT_TRUE(LeeValorReg(HKEY_USERS, intl, QStringLiteral("sOtro")).esEmpty());
    EXPECT_TRUE(LeeValorReg(HKEY_CURRENT_USER, QStringLiteral("Software\\Nada"), QStringLiteral("x")).esEmpty());

    // A value written over the platform's one is what is read (an emptied computer name).
    EscribeValorReg(HKEY_LOCAL_MACHINE, equipo, QStringLiteral("ComputerName"), Variante(QString()), REG_SZ);
    // Once an empty computer name has been written, the stored value is read instead of the host
    // name. The write also creates the settings file, which must not be readable by others.
    EXPECT_EQ(LeeValorReg(HKEY_LOCAL_MACHINE, equipo, QStringLiteral("ComputerName")), Variante(QString()));
    EXPECT_FALSE(QFile::permissions(Rutas::FicheroIni()) & QFileDevice::ReadOther);
}

TEST_F(CarpetaIni, RegistroConfiguracionDePaginaEnElFicheroDeAjustes)
{
    using namespace Registry;
    Escribe("[ConexQUELMIRA]\nMDB=/bd.db\n");
    const QString pag = QStringLiteral("Software\\Microsoft\\Internet Explorer\\PageSetup");
    struct Caso {
        const char* nombre;
        Variante valor;
        int tipo;
        Variante leido;
    };
    // Text round-trips unchanged, including leading blanks, an empty string and embedded double
    // quotes; a REG_DWORD keeps its negative integer.
    const Caso casos[] = {
        {"footer", Variante("Página &p de &P&bCódigo de comprobación: 12AB"), REG_SZ,
         Variante("Página &p de &P&bCódigo de comprobación: 12AB")},
        {"header", Variante("&b" + QString(39, QLatin1Char(' ')) + "Exp. _______________/12&b"), REG_SZ,
         Variante("&b" + QString(39, QLatin1Char(' ')) + "Exp. _______________/12&b")},
        {"margin_top", Variante("0.800000"), REG_SZ, Variante("0.800000")},
        {"vacio", Variante(""), REG_SZ, Variante("")},
        {"comillas", Variante("\"dentro\""), REG_SZ, Variante("\"dentro\"")},
        {"contador", Variante(qint32(-2)), REG_DWORD, Variante(qint32(-2))},
        {"otro", Variante("x"), 3, Variante()},   // a binary value type writes nothing
    };
    for (const Caso& c : casos) {
        EscribeValorReg(HKEY_CURRENT_USER, pag, QString::fromUtf8(c.nombre), c.valor, c.tipo);
        EXPECT_EQ(LeeValorReg(HKEY_CURRENT_USER, pag, QString::fromUtf8(c.nombre)), c.leido) << c.nombre;
    }
    // The default value of a key, and a key that does not exist (nothing is created).
    EscribeValorReg(HKEY_CLASSES_ROOT, QStringLiteral("htmlfile\\shell\\print\\command"), QString(), Variante("imprime \"%1\""), REG_SZ);
    // An empty value name addresses the default value of the key.
    EXPECT_EQ(LeeValorReg(HKEY_CLASSES_ROOT, QStringLiteral("htmlfile\\shell\\print\\command"), QString()), Variante("imprime \"%1\""));
    EscribeValorReg(HKEY_CLASSES_ROOT, QStringLiteral("htmlfile\\shell\\Print\\ddeexec"), QString(), Variante("x"), REG_SZ);
    // The read is empty, and the settings file has no section for the one SeccionClave gives for
    // that root and path.
    EXPECT_TRUE(LeeValorReg(HKEY_CLASSES_ROOT, QStringLiteral("htmlfile\\shell\\Print\\ddeexec"), QString()).esEmpty());
    EXPECT_FALSE(FichIni::ExisteSeccion(Rutas::FicheroIni(), SeccionClave(HKEY_CLASSES_ROOT, QStringLiteral("htmlfile\\shell\\Print\\ddeexec"))));

    // Deleting a key removes its values and nothing else.
    EliminaClaveReg(HKEY_CURRENT_USER, pag);
    // Deleting the key empties its values, while the ConexQUELMIRA section in the same file keeps
    // its MDB.
    EXPECT_TRUE(LeeValorReg(HKEY_CURRENT_USER, pag, QStringLiteral("footer")).esEmpty());
    EXPECT_EQ(FichIni::LeeValorIni(QStringLiteral("ConexQUELMIRA"), QStringLiteral("MDB")), QStringLiteral("/bd.db"));
}

// Every step changes the file outside FichIni, and the next read must return the new value, so
// nothing can be reused from an earlier read.
TEST_F(CarpetaIni, CambiosDeOtroProgramaSeLeenEnSeguida)
{
    Escribe("[ConexOmision]\nNombre=ConexQUELMIRA\n");
    EXPECT_EQ(FichIni::LeeValorIni(QStringLiteral("ConexOmision"), QStringLiteral("Nombre")), QStringLiteral("ConexQUELMIRA"));
    // Rewritten in place with another length.
    Escribe("[ConexOmision]\nNombre=Otra\n");
    EXPECT_EQ(FichIni::LeeValorIni(QStringLiteral("ConexOmision"), QStringLiteral("Nombre")), QStringLiteral("Otra"));
    // Replaced by another file of the same length.
    {
        // "Otro" has the same length as "Otra", so the new file differs from the old one only in
        // identity and content, not in size.
        QFile f(Rutas::FicheroIni() + QStringLiteral(".nuevo"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[ConexOmision]\nNombre=Otro\n");
    }
    ASSERT_TRUE(QFile::remove(Rutas::FicheroIni()));
    ASSERT_TRUE(QFile::rename(Rutas::FicheroIni() + QStringLiteral(".nuevo"), Rutas::FicheroIni()));
    EXPECT_EQ(FichIni::LeeValorIni(QStringLiteral("ConexOmision"), QStringLiteral("Nombre")), QStringLiteral("Otro"));
    // Moved aside (as editors that keep a backup do) and written anew under its name.
    ASSERT_TRUE(QFile::rename(Rutas::FicheroIni(), Rutas::FicheroIni() + QStringLiteral(".bak")));
    Escribe("[ConexOmision]\nNombre=Nueva\n");
    EXPECT_EQ(FichIni::LeeValorIni(QStringLiteral("ConexOmision"), QStringLiteral("Nombre")), QStringLiteral("Nueva"));
    // Removed.
    ASSERT_TRUE(QFile::remove(Rutas::FicheroIni()));
    // Once the file is removed, the read reports the missing file again, just as when there was no
    // file at the start.
    EXPECT_EQ(LineasInforme([] { FichIni::LeeValorIni(QStringLiteral("ConexOmision"), QStringLiteral("Nombre")); }),
              QStringList{"INI - no existe"});
}
