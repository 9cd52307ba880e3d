// One copy of the program per computer and database: the second copy finds this machine's
// lock taken; other machines and other databases do not.
#include "context/CopiaUnica.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

TEST(CopiaUnica, SegundaCopiaEnElMismoEquipo)
{
    QTemporaryDir dir;
    const QString bd = dir.filePath(QStringLiteral("quelmira.db"));
    QFile(bd).open(QIODevice::WriteOnly);
    const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
    if (flock.isEmpty())
        GTEST_SKIP() << "flock not installed";

    // Another copy on this machine holds the lock: this one may not start.
    const QString fichero = CopiaUnica::FicheroBloqueo(bd, QStringLiteral("PC1"));
    QProcess otra;
    otra.start(flock, {QStringLiteral("-n"), QStringLiteral("-o"), fichero, QStringLiteral("-c"), QStringLiteral("echo tomado; sleep 5")});
    ASSERT_TRUE(otra.waitForReadyRead(5000));
    EXPECT_FALSE(CopiaUnica::Toma(bd, QStringLiteral("PC1")));
    // Another machine's copy, or the same machine on another database, is no obstacle.
    EXPECT_TRUE(CopiaUnica::Toma(bd, QStringLiteral("PC2")));
    otra.kill();
    otra.waitForFinished();

    // Once taken, this process holds it for its life: another process cannot take it.
    EXPECT_TRUE(CopiaUnica::Toma(bd, QStringLiteral("PC1")));
    EXPECT_TRUE(CopiaUnica::Toma(bd, QStringLiteral("PC1")));
    QProcess segunda;
    segunda.start(flock, {QStringLiteral("-n"), fichero, QStringLiteral("-c"), QStringLiteral("true")});
    segunda.waitForFinished(5000);
    EXPECT_NE(segunda.exitCode(), 0);
    CopiaUnica::Suelta();
    segunda.start(flock, {QStringLiteral("-n"), fichero, QStringLiteral("-c"), QStringLiteral("true")});
    segunda.waitForFinished(5000);
    EXPECT_EQ(segunda.exitCode(), 0);
}
