// Start-up of the program up to its presentation window, painted, against a minimal Qt dialog
// doing the same: a new process that creates the application, shows one window, paints it and
// ends. Both run on the offscreen platform, under a Spanish locale (no regional warnings), and
// are timed from the spawn to the end of the process. The program runs from a copy of the built
// program folder, so its database is a fresh one at every run of this benchmark.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

#include "Razones.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

QString gEsteEjecutable;

// Runs a program with the measuring environment and waits for it; false when it did not end
// with status 0.
bool EjecutaYEspera(const QString& programa, const std::vector<std::string>& args)
{
    std::vector<std::string> entorno;
    for (char** e = environ; *e; ++e) {
        const std::string v(*e);
        if (v.rfind("QT_QPA_PLATFORM=", 0) == 0 || v.rfind("LC_ALL=", 0) == 0 || v.rfind("QUELMIRA_MEDIR_ARRANQUE=", 0) == 0)
            continue;
        entorno.push_back(v);
    }
    entorno.push_back("QT_QPA_PLATFORM=offscreen");
    entorno.push_back("LC_ALL=es_ES.UTF-8");
    entorno.push_back("QUELMIRA_MEDIR_ARRANQUE=1");
    std::vector<char*> envp;
    for (std::string& v : entorno)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    const QByteArray ruta = QFile::encodeName(programa);
    std::vector<std::string> a{ruta.toStdString()};
    a.insert(a.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : a)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawn(&pid, ruta.constData(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return false;
    int estado = 0;
    if (waitpid(pid, &estado, 0) != pid)
        return false;
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

bool CopiaCarpeta(const QDir& origen, const QDir& destino)
{
    for (const QFileInfo& fi : origen.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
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

// A copy of the built program folder whose settings file points at its own database.
class CarpetaCopiada {
public:
    CarpetaCopiada()
    {
        const QDir origen(QStringLiteral(QUELMIRA_PROGRAM_DIR));
        const QDir destino(dir_.path());
        ok_ = CopiaCarpeta(origen, destino);
        QFile ini(destino.filePath(QStringLiteral("quelmira.ini")));
        if (ok_ && ini.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QStringList lineas = QString::fromUtf8(ini.readAll()).split(QLatin1Char('\n'));
            ini.close();
            for (QString& l : lineas)
                if (l.startsWith(QLatin1String("MDB="), Qt::CaseInsensitive))
                    l = QStringLiteral("MDB=") + destino.filePath(QStringLiteral("quelmira.db"));
            ok_ = ini.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)
                  && ini.write(lineas.join(QLatin1Char('\n')).toUtf8()) > 0;
        } else {
            ok_ = false;
        }
    }
    bool Ok() const { return ok_; }
    QString Programa() const { return QDir(dir_.path()).filePath(QStringLiteral("quelmira")); }

private:
    QTemporaryDir dir_;
    bool ok_ = false;
};

CarpetaCopiada& carpeta()
{
    static CarpetaCopiada c;
    return c;
}

void BM_ArranqueHastaPresentacion(benchmark::State& st)
{
    if (!carpeta().Ok()) {
        st.SkipWithError("no se pudo copiar la carpeta del programa");
        return;
    }
    for (auto _ : st)
        if (!EjecutaYEspera(carpeta().Programa(), {})) {
            st.SkipWithError("el programa no terminó bien");
            return;
        }
}
BENCHMARK(BM_ArranqueHastaPresentacion)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// Baseline: this same program started again as a minimal Qt dialog.
void BM_DialogoMinimo(benchmark::State& st)
{
    for (auto _ : st)
        if (!EjecutaYEspera(gEsteEjecutable, {"--dialogo-minimo"})) {
            st.SkipWithError("el diálogo mínimo no terminó bien");
            return;
        }
}
BENCHMARK(BM_DialogoMinimo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// The baseline's process: an application, a dialog with a label and a button, shown and
// painted, then the end, as the program ends when measured.
int DialogoMinimo(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog d;
    auto* capa = new QVBoxLayout(&d);
    capa->addWidget(new QLabel(QStringLiteral("Toma de datos de Subvenciones")));
    capa->addWidget(new QPushButton(QStringLiteral("&Aceptar")));
    d.show();
    QApplication::processEvents();
    std::fflush(nullptr);
    std::exit(0);
}

} // namespace

RAZON(BM_ArranqueHastaPresentacion, BM_DialogoMinimo);

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--dialogo-minimo") == 0)
        return DialogoMinimo(argc, argv);
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    gEsteEjecutable = n > 0 ? QString::fromLocal8Bit(buf, int(n)) : QString::fromLocal8Bit(argv[0]);
    benchmark::Initialize(&argc, argv);
    Razones::Ejecuta();
    benchmark::Shutdown();
    return 0;
}
