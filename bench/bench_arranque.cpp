// Start-up of the program up to its presentation window, painted, against two baselines, each a
// new process: a minimal Qt dialog (the application created, one window shown, painted, the
// end) and the raw keyed open of the program's own database file with SQLCipher (opened, keyed,
// its first page read, closed). All run on the offscreen platform, under a Spanish locale (no
// regional warnings). Each side is timed twice over, from the spawn: to the end of the process
// (real time), and to the point it reaches, which the child writes on its standard output from
// the system's monotonic clock (manual time): the program's presentation window painted, the
// dialog painted, the raw open's first page read. The work is the child's, so the measure is the
// real time (the benchmark's own CPU time is only the spawn and the wait). The child's CPU time
// (user + system, every thread) is the counter cpu_hijo_ms. The program keys its file on a
// second thread while it builds its window: measure it with two cores free (taskset -c 0,1),
// not one. The program runs from a copy of the built program folder, so its database is a fresh
// one at every run of this benchmark.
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

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

QString gEsteEjecutable;

long long AhoraNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// What a child writes when it reaches the point measured.
void Hito(const char* nombre)
{
    std::printf("%s_ns=%lld\n", nombre, AhoraNs());
    std::fflush(stdout);
}

// Runs a program with the measuring environment and waits for it; false when it did not end
// with status 0. *cpuMs, when given, gets the child's CPU time added; *hitoMs, when given, the
// time from just before the spawn to the moment the child wrote on its standard output as
// "<name>_ns=<CLOCK_MONOTONIC nanoseconds>" (false when it wrote none).
bool EjecutaYEspera(const QString& programa, const std::vector<std::string>& args, double* cpuMs = nullptr,
                    double* hitoMs = nullptr)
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

    // The child's standard output into a pipe, read to its end.
    int tubo[2];
    if (::pipe(tubo) != 0)
        return false;
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&acciones, tubo[0]);
    posix_spawn_file_actions_addclose(&acciones, tubo[1]);

    pid_t pid = 0;
    const long long t0 = AhoraNs();
    const int rc = posix_spawn(&pid, ruta.constData(), &acciones, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&acciones);
    ::close(tubo[1]);
    if (rc != 0) {
        ::close(tubo[0]);
        return false;
    }
    std::string salida;
    char buf[512];
    for (ssize_t n; (n = ::read(tubo[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        salida.append(buf, size_t(n));
    }
    ::close(tubo[0]);
    int estado = 0;
    struct rusage uso {};
    if (wait4(pid, &estado, 0, &uso) != pid)
        return false;
    if (cpuMs)
        *cpuMs += (uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1e3 + (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e3;
    if (hitoMs) {
        const size_t i = salida.find("_ns=");
        if (i == std::string::npos)
            return false;
        *hitoMs = double(std::strtoll(salida.c_str() + i + 4, nullptr, 10) - t0) / 1e6;
    }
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
    QString BaseDatos() const { return QDir(dir_.path()).filePath(QStringLiteral("quelmira.db")); }
    // The database password of the settings file.
    QString Clave() const
    {
        QFile ini(QDir(dir_.path()).filePath(QStringLiteral("quelmira.ini")));
        if (!ini.open(QIODevice::ReadOnly | QIODevice::Text))
            return QString();
        for (const QString& l : QString::fromUtf8(ini.readAll()).split(QLatin1Char('\n')))
            if (l.startsWith(QLatin1String("PWD="), Qt::CaseInsensitive))
                return l.mid(4).trimmed();
        return QString();
    }

private:
    QTemporaryDir dir_;
    bool ok_ = false;
};

CarpetaCopiada& carpeta()
{
    static CarpetaCopiada c;
    return c;
}

// One side: the program started 20 times. To the end of each process (real time), or, with
// alHito, to the point the child says it reached (manual time): for the program its
// presentation window painted, for the baselines theirs.
void Lanza(benchmark::State& st, const QString& programa, const std::vector<std::string>& args, bool alHito, const char* error)
{
    double cpu = 0;
    for (auto _ : st) {
        double hito = 0;
        if (!EjecutaYEspera(programa, args, &cpu, alHito ? &hito : nullptr)) {
            st.SkipWithError(error);
            return;
        }
        if (alHito)
            st.SetIterationTime(hito / 1e3);
    }
    st.counters["cpu_hijo_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

// The program, from a copy of its folder, up to its presentation window painted.
void Programa(benchmark::State& st, bool alHito)
{
    if (!carpeta().Ok()) {
        st.SkipWithError("no se pudo copiar la carpeta del programa");
        return;
    }
    Lanza(st, carpeta().Programa(), {}, alHito, "el programa no terminó bien");
}

// Baseline: this same program started again as a minimal Qt dialog.
void Dialogo(benchmark::State& st, bool alHito)
{
    Lanza(st, gEsteEjecutable, {"--dialogo-minimo"}, alHito, "el diálogo mínimo no terminó bien");
}

// Baseline: this same program started again to open the program's database file raw.
void Apertura(benchmark::State& st, bool alHito)
{
    if (!carpeta().Ok()) {
        st.SkipWithError("no se pudo copiar la carpeta del programa");
        return;
    }
    const std::string bd = QFile::encodeName(carpeta().BaseDatos()).toStdString();
    const std::string clave = carpeta().Clave().toStdString();
    Lanza(st, gEsteEjecutable, {"--apertura-cruda", bd, clave}, alHito, "la apertura cruda no terminó bien");
}

// To the end of each process.
void BM_ArranqueHastaPresentacion(benchmark::State& st) { Programa(st, false); }
void BM_DialogoMinimo(benchmark::State& st) { Dialogo(st, false); }
void BM_AperturaCruda(benchmark::State& st) { Apertura(st, false); }
// To the point reached: the presentation window painted; the dialog painted; the raw open's
// first page read (before it closes: the baseline's shorter reading).
void BM_ArranquePintada(benchmark::State& st) { Programa(st, true); }
void BM_DialogoMinimoPintado(benchmark::State& st) { Dialogo(st, true); }
void BM_AperturaCrudaLeida(benchmark::State& st) { Apertura(st, true); }

BENCHMARK(BM_ArranqueHastaPresentacion)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_DialogoMinimo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_AperturaCruda)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_ArranquePintada)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_DialogoMinimoPintado)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_AperturaCrudaLeida)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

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
    Hito("pintado");
    std::fflush(nullptr);
    std::exit(0);
}

// The baseline's process: the file opened read-write, keyed (the key derived from the password),
// its first page read by the query every open runs, closed, the end. Status 1 when the file
// cannot be read with that password.
int AperturaCruda(const char* ruta, const char* clave)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(ruta, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_key(db, clave, int(std::strlen(clave)));
    sqlite3_stmt* stmt = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt) == SQLITE_ROW ? SQLITE_OK : SQLITE_ERROR;
    if (rc == SQLITE_OK)
        Hito("leida");
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return rc == SQLITE_OK ? 0 : 1;
}

} // namespace

// The goal is the ratio to the longer baseline: the smaller of each two (real times), to the end
// of the processes and to the points reached.
RAZON(BM_ArranqueHastaPresentacion, BM_DialogoMinimo);
RAZON(BM_ArranqueHastaPresentacion, BM_AperturaCruda);
RAZON(BM_ArranquePintada, BM_DialogoMinimoPintado);
RAZON(BM_ArranquePintada, BM_AperturaCrudaLeida);

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--dialogo-minimo") == 0)
        return DialogoMinimo(argc, argv);
    if (argc > 3 && std::strcmp(argv[1], "--apertura-cruda") == 0)
        return AperturaCruda(argv[2], argv[3]);
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    gEsteEjecutable = n > 0 ? QString::fromLocal8Bit(buf, int(n)) : QString::fromLocal8Bit(argv[0]);
    benchmark::Initialize(&argc, argv);
    Razones::Ejecuta();
    benchmark::Shutdown();
    return 0;
}
