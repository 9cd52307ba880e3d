// Building a new database from the schema and the base data (55 tables, some 8,300 rows)
// through the engine layer, against raw SQLCipher building the same file: the same schema and
// data files read and split, then, on a file keyed with the same password and in one
// transaction, the statements the engine leaves in its schema (tables with their collations,
// the triggers that check each written row, the schema's indexes; read once from a database
// the engine built) run in the order it ran them, the rows of its own catalogue, the data rows
// bound as the engine binds them (one prepared statement per table, each value converted by its
// column's type) and the key indexes after the rows. After its runs the baseline compares both
// files, schema and every row, and stops with an error when they differ. Its size is the
// delivered schema and data: QUELMIRA_BENCH_ESCALA does not apply.
#include "Razones.h"

#include "data/esquema/ConstructorBD.h"
#include "data/motor/Motor.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <stdexcept>

namespace {

// The delivered schema and data of the sources.
const QString kRecursos = QStringLiteral(QUELMIRA_SOURCE_DIR "/resources/base");
const QString kClave = QStringLiteral("clave-del-banco");

// One database of each side, in functions of their own for callgrind's --toggle-collect.
[[gnu::noipa]] void Construye(const QString& ruta) { ConstructorBD::CreaBaseDatos(ruta, kClave, kRecursos); }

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

sqlite3* AbreCrudo(const QString& ruta, int flags)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, flags, nullptr) != SQLITE_OK)
        throw std::runtime_error("no se abre " + ruta.toStdString());
    const QByteArray k = kClave.toUtf8();
    sqlite3_key(db, k.constData(), int(k.size()));
    return db;
}

// Every row of a statement, each value written with its storage class, as text.
QStringList Filas(sqlite3* db, const QByteArray& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    QStringList r;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QString fila;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            fila += QString::number(sqlite3_column_type(st, i)) + QLatin1Char(':')
                    + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))) + QLatin1Char('\t');
        r.append(fila);
    }
    sqlite3_finalize(st);
    return r;
}

// A value of the engine's catalogue, as it is stored.
struct Valor {
    int tipo = SQLITE_NULL;
    qint64 entero = 0;
    double real = 0;
    QByteArray texto;
};

// What the engine's build leaves in the file, read from a database it built.
struct Referencia {
    QList<QByteArray> antes;     // tables, triggers and the schema's indexes, in the order made
    QList<QByteArray> despues;   // the key indexes, made after the rows
    // The rows of the engine's catalogue tables, with the statement that inserts them.
    QList<std::pair<QByteArray, QList<QList<Valor>>>> catalogo;
    QHash<QString, int> tipos;   // "TABLE.COLUMN" in upper case: the column's type
    QHash<QString, int> tams;    // the same: its size
};

Referencia LeeReferencia(const QString& ruta)
{
    Referencia r;
    sqlite3* db = AbreCrudo(ruta, SQLITE_OPEN_READONLY);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid", -1, &st, nullptr);
    QList<std::pair<QByteArray, QByteArray>> todas;
    while (sqlite3_step(st) == SQLITE_ROW)
        todas.append(std::make_pair(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                                    QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)))));
    sqlite3_finalize(st);
    // The key indexes are the last ones made: the indexes after the last table or trigger.
    qsizetype ultima = 0;
    for (qsizetype i = 0; i < todas.size(); ++i)
        if (todas[i].first != "index")
            ultima = i;
    for (qsizetype i = 0; i < todas.size(); ++i)
        (i <= ultima ? r.antes : r.despues).append(todas[i].second);

    for (const char* t : {"MSysTablas", "MSysCampos"}) {
        QList<QList<Valor>> filas;
        sqlite3_prepare_v2(db, (QByteArray("SELECT * FROM ") + t + " ORDER BY rowid").constData(), -1, &st, nullptr);
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QList<Valor> fila;
            for (int i = 0; i < n; ++i) {
                Valor v;
                v.tipo = sqlite3_column_type(st, i);
                v.entero = sqlite3_column_int64(st, i);
                v.real = sqlite3_column_double(st, i);
                v.texto = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
                fila.append(v);
            }
            filas.append(fila);
        }
        sqlite3_finalize(st);
        QByteArray marcas;
        for (int i = 0; i < n; ++i)
            marcas += i ? ",?" : "?";
        r.catalogo.append(std::make_pair(QByteArray("INSERT INTO ") + t + " VALUES (" + marcas + ")", filas));
    }
    sqlite3_prepare_v2(db, "SELECT upper(TABLA) || '.' || upper(NOMBRE), TIPO, TAM FROM MSysCampos", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString clave = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        r.tipos.insert(clave, sqlite3_column_int(st, 1));
        r.tams.insert(clave, sqlite3_column_int(st, 2));
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return r;
}

// Binds a field of a data file as its column holds it: the text in text columns, a number, a
// boolean (-1/0) or Null in the others; what does not fit is refused.
void EnlazaCrudo(sqlite3_stmt* st, int i, int tipo, int tam, const QString& valor)
{
    switch (tipo) {
    case Motor::dbText:
    case Motor::dbMemo:
    case Motor::dbChar: {
        if (tam > 0 && tipo != Motor::dbMemo && valor.size() > tam)
            throw std::runtime_error("no cabe");
        const QByteArray b = valor.toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        break;
    }
    if (valor.isEmpty()) {
        sqlite3_bind_null(st, i);
        return;
    }
    bool ok = false;
    if (tipo == Motor::dbBoolean) {
        const QString v = valor.toLower();
        const bool verdadero = v == u"-1" || v == u"1" || v == u"true" || v == u"verdadero";
        ok = verdadero || v == u"0" || v == u"false" || v == u"falso";
        sqlite3_bind_int(st, i, verdadero ? -1 : 0);
    } else if (tipo == Motor::dbInteger || tipo == Motor::dbLong) {
        const qlonglong n = valor.toLongLong(&ok);
        ok = ok && (tipo != Motor::dbInteger || (n >= -32768 && n <= 32767));
        sqlite3_bind_int64(st, i, n);
    } else {
        const double d = valor.toDouble(&ok);
        sqlite3_bind_double(st, i, d);
    }
    if (!ok)
        throw std::runtime_error("valor no válido");
}

[[gnu::noipa]] void ConstruyeCrudo(const QString& ruta, const Referencia& ref)
{
    QFile f(kRecursos + QStringLiteral("/esquema.sql"));
    f.open(QIODevice::ReadOnly);
    const QStringList ddl = ConstructorBD::SentenciasDDL(QString::fromUtf8(f.readAll()));
    benchmark::DoNotOptimize(ddl);
    const QDir datos(kRecursos + QStringLiteral("/datos"));
    QList<ConstructorBD::DatosTabla> tablas;
    for (const QString& n : datos.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name))
        tablas.append(ConstructorBD::LeeDatos(datos.filePath(n)));

    sqlite3* db = AbreCrudo(ruta, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    Ejecuta(db, "BEGIN");
    for (const QByteArray& s : ref.antes)
        Ejecuta(db, s.constData());
    for (const auto& [sql, filas] : ref.catalogo) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        for (const QList<Valor>& fila : filas) {
            for (int i = 0; i < fila.size(); ++i) {
                const Valor& v = fila[i];
                if (v.tipo == SQLITE_INTEGER)
                    sqlite3_bind_int64(st, i + 1, v.entero);
                else if (v.tipo == SQLITE_FLOAT)
                    sqlite3_bind_double(st, i + 1, v.real);
                else if (v.tipo == SQLITE_NULL)
                    sqlite3_bind_null(st, i + 1);
                else
                    sqlite3_bind_text(st, i + 1, v.texto.constData(), int(v.texto.size()), SQLITE_STATIC);
            }
            if (sqlite3_step(st) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(db));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    for (const auto& t : tablas) {
        QStringList ids, marcas;
        QList<int> tipos, tams;
        for (const QString& c : t.columnas) {
            ids.append(QLatin1Char('"') + c + QLatin1Char('"'));
            marcas.append(QStringLiteral("?"));
            const QString clave = t.tabla.toUpper() + QLatin1Char('.') + c.toUpper();
            tipos.append(ref.tipos.value(clave, Motor::dbText));
            tams.append(ref.tams.value(clave));
        }
        const QByteArray sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                   .arg(t.tabla, ids.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")))
                                   .toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        for (const QStringList& fila : t.filas) {
            for (qsizetype i = 0; i < fila.size(); ++i)
                EnlazaCrudo(st, int(i + 1), tipos[i], tams[i], fila[i]);
            if (sqlite3_step(st) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(db));
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
        sqlite3_finalize(st);
    }
    for (const QByteArray& s : ref.despues)
        Ejecuta(db, s.constData());
    Ejecuta(db, "COMMIT");
    sqlite3_close_v2(db);
}

// What a file holds: its schema and every row of every table, sorted.
QStringList Contenido(const QString& ruta)
{
    sqlite3* db = AbreCrudo(ruta, SQLITE_OPEN_READONLY);
    QStringList r = Filas(db, "SELECT type, name, tbl_name, sql FROM sqlite_master");
    for (const QString& fila : Filas(db, "SELECT name FROM sqlite_master WHERE type = 'table'")) {
        const QString nombre = fila.section(QLatin1Char(':'), 1).chopped(1);
        QStringList filas = Filas(db, ("SELECT * FROM \"" + nombre + "\"").toUtf8());
        for (QString& x : filas)
            x.prepend(nombre + QLatin1Char('|'));
        r += filas;
    }
    sqlite3_close_v2(db);
    std::sort(r.begin(), r.end());
    return r;
}

void BaseSQLite(benchmark::State& estado)
{
    QTemporaryDir dir;
    const QString delMotor = dir.filePath(QStringLiteral("motor.db"));
    Construye(delMotor);
    const Referencia ref = LeeReferencia(delMotor);
    const QString ruta = dir.filePath(QStringLiteral("q.db"));
    for (auto _ : estado) {
        estado.PauseTiming();
        QFile::remove(ruta);
        estado.ResumeTiming();
        ConstruyeCrudo(ruta, ref);
    }
    // Only a fair pair when both sides built the same file.
    if (Contenido(ruta) != Contenido(delMotor))
        estado.SkipWithError("la base cruda no tiene el mismo esquema y las mismas filas que la del motor");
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
