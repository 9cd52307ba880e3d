// Building a new database from the schema and the base data (56 tables, some 8,400 rows)
// through the engine layer, against raw SQLCipher doing the same work: the same files read,
// the same DDL text run as it stands (SQLite accepts its type names), the same rows inserted
// with one prepared statement per table, in one transaction, into a file keyed with the same
// password. Its size is the delivered schema and data: QUELMIRA_BENCH_ESCALA does not apply.
#include "Razones.h"

#include "data/esquema/ConstructorBD.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The delivered schema and data of the sources.
const QString kRecursos = QStringLiteral(QUELMIRA_SOURCE_DIR "/resources/base");
const QString kClave = QStringLiteral("clave-del-banco");

// One database of each side, in functions of their own for callgrind's --toggle-collect.
[[gnu::noipa]] void Construye(const QString& ruta) { ConstructorBD::CreaBaseDatos(ruta, kClave, kRecursos); }
void ConstruyeCrudo(const QString& ruta);

void ConstruyeBD(benchmark::State& estado)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("q.db"));
    for (auto _ : estado) {
        Construye(ruta);
        estado.PauseTiming();
        QFile::remove(ruta);
        estado.ResumeTiming();
    }
}
BENCHMARK(ConstruyeBD)->Unit(benchmark::kMillisecond);

void Ejecuta(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

[[gnu::noipa]] void ConstruyeCrudo(const QString& ruta)
{
    {
        QFile f(kRecursos + QStringLiteral("/esquema.sql"));
        f.open(QIODevice::ReadOnly);
        const QStringList ddl = ConstructorBD::SentenciasDDL(QString::fromUtf8(f.readAll()));
        const QDir datos(kRecursos + QStringLiteral("/datos"));
        QList<ConstructorBD::DatosTabla> tablas;
        for (const QString& n : datos.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name))
            tablas.append(ConstructorBD::LeeDatos(datos.filePath(n)));

        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const QByteArray k = kClave.toUtf8();
        sqlite3_key(db, k.constData(), int(k.size()));
        Ejecuta(db, "BEGIN");
        for (const QString& s : ddl)
            Ejecuta(db, s.toUtf8().constData());
        for (const auto& t : tablas) {
            QStringList marcas;
            for (qsizetype i = 0; i < t.columnas.size(); ++i)
                marcas.append(QStringLiteral("?"));
            const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(t.tabla, t.columnas.join(u','), marcas.join(u','))
                                       .toUtf8();
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(db));
            for (const QStringList& fila : t.filas) {
                for (qsizetype i = 0; i < fila.size(); ++i) {
                    const QByteArray v = fila[i].toUtf8();
                    sqlite3_bind_text(st, int(i + 1), v.constData(), int(v.size()), SQLITE_TRANSIENT);
                }
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
        }
        Ejecuta(db, "COMMIT");
        sqlite3_close_v2(db);
    }
}

void BaseSQLite(benchmark::State& estado)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("q.db"));
    for (auto _ : estado) {
        ConstruyeCrudo(ruta);
        estado.PauseTiming();
        QFile::remove(ruta);
        estado.ResumeTiming();
    }
}
BENCHMARK(BaseSQLite)->Unit(benchmark::kMillisecond);

RAZON(ConstruyeBD, BaseSQLite);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Razones::Ejecuta();
    benchmark::Shutdown();
    return 0;
}
