#pragma once
// What the sqlcipher command-line tool says of a database file: the answer to
// PRAGMA integrity_check under the file's password. Tests use it to show that outside tools
// can read, check and export the files the program writes.
//
//     if (!Pruebas::HayHerramientaSqlcipher()) GTEST_SKIP() << "...";
//     EXPECT_EQ(Pruebas::IntegridadExterna(ruta, clave), QStringLiteral("ok"));

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace Pruebas {

inline QString ProgramaSqlcipher() { return QStandardPaths::findExecutable(QStringLiteral("sqlcipher")); }

inline bool HayHerramientaSqlcipher() { return !ProgramaSqlcipher().isEmpty(); }

// The tool's answer, trimmed (errors included); "" when the tool is not installed.
inline QString IntegridadExterna(const QString& ruta, const QString& clave)
{
    const QString programa = ProgramaSqlcipher();
    if (programa.isEmpty())
        return QString();
    QProcess p;
    p.start(programa, {ruta});
    QString k = clave;
    k.replace(QLatin1Char('\''), QStringLiteral("''"));
    p.write(QStringLiteral("PRAGMA key = '%1';\nPRAGMA integrity_check;\n").arg(k).toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

} // namespace Pruebas
