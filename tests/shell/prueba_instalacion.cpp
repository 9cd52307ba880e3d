// The program installed as a desktop user gets it: cmake --install into a fresh prefix puts
// the executable, its files and a launcher with its icon there; started by a user who cannot
// write in the program folder, it makes its settings and database in the user's folders from
// the shipped ones and opens its main window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

namespace {

// Reads the whole file as UTF-8. An unreadable or missing file gives an empty string, so the later
// Valor checks on it fail by comparison instead of stopping the test.
QString Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The value of a key of an INI text ("" when missing).
QString Valor(const QString& texto, const QString& clave)
{
    // The first line that starts with the key and '=' wins, whatever its INI section, and the key
    // is matched without regard to case. For example, "exec=/p/bin/quelmira " with key "Exec"
    // gives "/p/bin/quelmira", since trimmed() also drops a trailing '\r'.
    for (const QString& l : texto.split(u'\n'))
        if (l.startsWith(clave + u'=', Qt::CaseInsensitive))
            return l.mid(clave.size() + 1).trimmed();
    return QString();
}

// codigo stays -1 unless the process ended normally. salida holds the merged stdout and stderr,
// prefixed by "(did not end) " after a timeout.
struct Resultado {
    int codigo = -1;
    QString salida;
};

// Starts the installed program as far as its main window, as the user the test gives it:
// as root, the unprivileged user "nobody" (root may write anywhere).
Resultado Arranca(const QString& programa, const QString& home)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the XDG variables gone, Qt's standard locations fall back to HOME. That puts the
    // program's files under home/.config and home/.local/share, where the test later looks for
    // them.
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("HOME"), home);
    // The offscreen platform lets the main window open without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("es_ES.UTF-8"));
    env.insert(QStringLiteral("QUELMIRA_MEDIR_ARRANQUE"), QStringLiteral("principal"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // As root, setpriv drops the run to nobody/nogroup with no supplementary groups, so the
    // program runs as a user who is not the owner of the installed folder. setpriv must be on
    // PATH.
    if (geteuid() == 0)
        p.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                            QStringLiteral("--clear-groups"), QStringLiteral("--"), programa});
    else
        p.start(programa, {});
    Resultado r;
    // Two-minute limit. On timeout the process is killed and awaited so readAll still gets its
    // output, and it is no longer a normal exit, so codigo keeps -1.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.salida = QStringLiteral("(did not end) ");
    }
    r.salida += QString::fromLocal8Bit(p.readAll());
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

} // namespace

TEST(Instalacion, InstaladoYArrancadoPorUnUsuarioSinPermisoEnLaCarpetaDelPrograma)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // QTemporaryDir creates an owner-only folder. Opening it to group and others lets nobody reach
    // the prefix and the home made beneath it.
    QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther);
    const QDir raiz(tmp.path());
    const QString prefijo = raiz.filePath(QStringLiteral("prefijo"));

    QProcess instala;
    instala.setProcessChannelMode(QProcess::MergedChannels);
    // Installs the build tree into a fresh prefix below the temporary folder, with a five-minute
    // limit. The install output is shown only if the exit code is not 0.
    instala.start(QStringLiteral(QUELMIRA_CMAKE), {QStringLiteral("--install"), QStringLiteral(QUELMIRA_BUILD_DIR),
                                                   QStringLiteral("--prefix"), prefijo});
    ASSERT_TRUE(instala.waitForFinished(300000));
    ASSERT_EQ(instala.exitCode(), 0) << instala.readAll().toStdString();

    const QDir p(prefijo);
    for (const char* f : {"bin/quelmira", "lib/quelmira/quelmira", "lib/quelmira/sent.dat", "lib/quelmira/quelmira.db",
                          "lib/quelmira/quelmira.ini", "lib/quelmira/doc/aviso.htm", "lib/quelmira/doc/indice.htm",
                          "lib/quelmira/ico/espania.gif", "lib/quelmira/ico/quelmira-256.png",
                          "lib/quelmira/convocatorias/conv101.xml", "share/applications/quelmira.desktop",
                          "share/icons/hicolor/256x256/apps/quelmira.png", "share/icons/hicolor/48x48/apps/quelmira.png",
                          "share/icons/hicolor/scalable/apps/quelmira.svg"})
        EXPECT_TRUE(QFileInfo::exists(p.filePath(QString::fromLatin1(f)))) << f;
    EXPECT_TRUE(QFileInfo(p.filePath(QStringLiteral("bin/quelmira"))).isExecutable());
    const QString lanzador = Lee(p.filePath(QStringLiteral("share/applications/quelmira.desktop")));
    // The launcher's Exec must be the absolute path of the installed executable inside this
    // prefix.
    EXPECT_EQ(Valor(lanzador, QStringLiteral("Exec")), p.filePath(QStringLiteral("bin/quelmira")));
    EXPECT_EQ(Valor(lanzador, QStringLiteral("Icon")), QStringLiteral("quelmira"));
    EXPECT_EQ(Valor(lanzador, QStringLiteral("Type")), QStringLiteral("Application"));
    const QString iniBase = Lee(p.filePath(QStringLiteral("lib/quelmira/quelmira.ini")));
    // The shipped settings point at the shipped database. The user's copy must instead point at
    // the user's own database, as the later check on the user's settings requires.
    EXPECT_EQ(Valor(iniBase, QStringLiteral("MDB")), p.filePath(QStringLiteral("lib/quelmira/quelmira.db")));

    // The program folder is the system's: not writable by the user who starts it.
    const QString carpeta = p.filePath(QStringLiteral("lib/quelmira"));
    // Only a non-root run needs the write bits removed. As root the folder is root's, and the
    // program runs as nobody.
    if (geteuid() != 0)
        QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                           | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // The file list is taken before any run, so the later comparison shows that nothing, such as a
    // log or lock, was created in the program folder.
    const QStringList antes = QDir(carpeta).entryList(QDir::Files);
    const QString home = raiz.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    // Under root the home folder must belong to nobody, or the dropped process could not create
    // its settings and database there.
    if (geteuid() == 0) {
        const passwd* nadie = getpwnam("nobody");
        ASSERT_NE(nadie, nullptr);
        ASSERT_EQ(chown(QFile::encodeName(home).constData(), nadie->pw_uid, nadie->pw_gid), 0);
    }

    // The first run creates the user's settings and database from the shipped ones. The second
    // must also succeed with both already present.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        const Resultado r = Arranca(p.filePath(QStringLiteral("bin/quelmira")), home);
        EXPECT_EQ(r.codigo, 0) << r.salida.toStdString();
        const QString ini = QDir(home).filePath(QStringLiteral(".config/quelmira/quelmira.ini"));
        const QString bd = QDir(home).filePath(QStringLiteral(".local/share/quelmira/quelmira.db"));
        ASSERT_TRUE(QFileInfo::exists(ini));
        EXPECT_TRUE(QFileInfo::exists(bd));
        EXPECT_EQ(Valor(Lee(ini), QStringLiteral("MDB")), bd);
        // Group and other read bits must both be clear, so neither file is readable by other
        // users.
        EXPECT_EQ(QFileInfo(ini).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        EXPECT_EQ(QFileInfo(bd).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        // A log file means the program recorded an error. Its text is printed as the failure
        // message.
        EXPECT_FALSE(QFileInfo::exists(QDir(home).filePath(QStringLiteral(".local/share/quelmira/quelmira.log"))))
            << Lee(QDir(home).filePath(QStringLiteral(".local/share/quelmira/quelmira.log"))).toStdString();
        EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), antes);
    }
}
