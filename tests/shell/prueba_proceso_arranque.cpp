// The real program, started from a copy of the built program folder: it reaches its
// presentation window and, cancelled there, ends normally with its database closed, the file
// still whole for the standard sqlcipher tool and no entry in its log.
#include "data/esquema/ComprobacionExterna.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

// Copies files and subfolders recursively, skipping .log and .lck files so leftovers in the build
// folder cannot fail the log check or stand as a lock. It stops at the first failed mkpath or
// copy; QFile::copy does not overwrite, so the destination must start empty.
bool CopiaCarpeta(const QDir& origen, const QDir& destino)
{
    for (const QFileInfo& fi : origen.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fi.suffix() == QLatin1String("log") || fi.suffix() == QLatin1String("lck"))
            continue;
        const QString a = destino.filePath(fi.fileName());
        if (fi.isDir()) {
            if (!destino.mkpath(fi.fileName()) || !CopiaCarpeta(QDir(fi.filePath()), QDir(a)))
                return false;
        } else if (!QFile::copy(fi.filePath(), a)) {
            return false;
        }
    }
    return true;
}

// Returns the PWD= value, matched without regard to case, or "" when the file is unreadable or has
// no such key. The result is the key given to the integrity check.
QString LeeClave(const QString& ini)
{
    QFile f(ini);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (l.startsWith(QLatin1String("PWD="), Qt::CaseInsensitive))
            return l.mid(4).trimmed();
    return QString();
}

} // namespace

TEST(ProcesoArranque, CanceladoEnLaPresentacionTerminaSinFalloYLaBaseQuedaEntera)
{
    QTemporaryDir dir;
    const QDir destino(dir.path());
    ASSERT_TRUE(CopiaCarpeta(QDir(QStringLiteral(QUELMIRA_PROGRAM_DIR)), destino));
    const QString ini = destino.filePath(QStringLiteral("quelmira.ini"));
    const QString bd = destino.filePath(QStringLiteral("quelmira.db"));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        f.close();
        for (QString& l : lineas)
            if (l.startsWith(QLatin1String("MDB="), Qt::CaseInsensitive))
                l = QStringLiteral("MDB=") + bd;
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        f.write(lineas.join(QLatin1Char('\n')).toUtf8());
    }

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("es_ES.UTF-8"));   // no regional warnings
    env.insert(QStringLiteral("QUELMIRA_MEDIR_ARRANQUE"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(destino.filePath(QStringLiteral("quelmira")), {});
    // The process output is read only after the process has ended, and it is shown with each
    // failed expectation.
    ASSERT_TRUE(p.waitForFinished(120000)) << "the program did not end";
    const QString salida = QString::fromLocal8Bit(p.readAll());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << salida.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << salida.toStdString();
    EXPECT_FALSE(QFile::exists(destino.filePath(QStringLiteral("quelmira.log"))));

    // The skip comes after the exit and log checks, so those still count on machines without the
    // sqlcipher tool.
    if (!Pruebas::HayHerramientaSqlcipher())
        GTEST_SKIP() << "sqlcipher command-line tool not installed";
    EXPECT_EQ(Pruebas::IntegridadExterna(bd, LeeClave(ini)), QStringLiteral("ok"));
}
