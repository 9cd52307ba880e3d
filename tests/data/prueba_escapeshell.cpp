// Running the program associated with a document and waiting for it.
#include "data/EscapeShell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Sets the print action's program for the life of one scope and clears it again on destruction, so
// a later test or an early return from a failed assertion does not run a script left behind by an
// earlier one.
struct ProgramaDePrueba {
    explicit ProgramaDePrueba(const QString& guion)
    {
        // sh -c script file: the file arrives as $0.
        EscapeShell::FijaPrograma(EscapeShell::ACCION_IMPRIMIR, {QStringLiteral("/bin/sh"), QStringLiteral("-c"), guion});
    }
    ~ProgramaDePrueba() { EscapeShell::FijaPrograma(EscapeShell::ACCION_IMPRIMIR, {}); }
};

} // namespace

TEST(EscapeShell, EsperaAlProgramaYAtiendeEventos)
{
    QTemporaryDir dir;
    const QString fichero = QDir(dir.path()).filePath(QStringLiteral("-listado con blancos.htm"));
    {
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
    }
    // The script sleeps before it copies, so the copy can exist at the check below only if the
    // call waited for the program to end, not merely started it.
    ProgramaDePrueba p(QStringLiteral("sleep 0.3; cp \"$0\" \"$0.impreso\""));
    bool atendido = false;
    // A zero-delay single-shot timer fires only when an event loop runs, so atendido turning true
    // shows the call kept processing events while it waited.
    QTimer::singleShot(0, [&] { atendido = true; });
    EXPECT_TRUE(EscapeShell::EjecutaYEspera(fichero, EscapeShell::ACCION_IMPRIMIR));
    // The copy exists: the call returned after the program had ended.
    EXPECT_TRUE(QFile::exists(fichero + QStringLiteral(".impreso")));
    EXPECT_TRUE(atendido);
}

TEST(EscapeShell, FallosDelPrograma)
{
    {
        ProgramaDePrueba p(QStringLiteral("exit 3"));
        EXPECT_FALSE(EscapeShell::EjecutaYEspera(QStringLiteral("/tmp/x.htm"), EscapeShell::ACCION_IMPRIMIR));
    }
    // A non-zero exit status, a program that cannot be started, an emptied program list and an
    // action number with no program set each make EjecutaYEspera return false.
    EscapeShell::FijaPrograma(EscapeShell::ACCION_IMPRIMIR, {QStringLiteral("/no/existe/programa")});
    EXPECT_FALSE(EscapeShell::EjecutaYEspera(QStringLiteral("/tmp/x.htm"), EscapeShell::ACCION_IMPRIMIR));
    EscapeShell::FijaPrograma(EscapeShell::ACCION_IMPRIMIR, {});
    EXPECT_FALSE(EscapeShell::EjecutaYEspera(QStringLiteral("/tmp/x.htm"), 7));
}
