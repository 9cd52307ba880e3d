// The statement layer (clsQuery / clsCursor / AccesoBD) against raw prepared SQLCipher
// statements doing the same work on the same encrypted file:
//   - an INSERT of 20 values (inside one open transaction, so that the disk sync of each
//     commit does not hide the cost of the layer);
//   - a SELECT of 1,000 rows read by column name, by a cursor that reads every row when it
//     opens and by a forward-only one.
#include "ComunBench.h"

#include "data/AccesoBD.h"
#include "data/clsCursor.h"
#include "data/clsQuery.h"
#include "util/Cadenas.h"

namespace {

const QString clave = QStringLiteral("clave-de-banco");
constexpr int NumColumnas = 20;
// 1,000 rows, times QUELMIRA_BENCH_ESCALA.
const int FilasLectura = ComunBench::Escalado(1000);
// Every INSERT bench runs the same number of inserts into the same table, so that each one
// pays for the same growth of the table and its pages (20,000 times QUELMIRA_BENCH_ESCALA).
const int Inserciones = ComunBench::Escalado(20000);
constexpr int FilasDistintas = 64;

// A database of two tables: "ancha" of 20 columns for inserts and "lectura" with 1,000 rows.
void LlenaBanco(Motor::BaseDatos& db)
{
    QString ddl = QStringLiteral("CREATE TABLE ancha (");
    for (int i = 0; i < NumColumnas; ++i) {
        if (i) ddl += QStringLiteral(", ");
        ddl += (i % 2 == 0) ? QStringLiteral("t%1 TEXT(50)").arg(i) : QStringLiteral("n%1 DOUBLE").arg(i);
    }
    db.Execute(ddl + QLatin1Char(')'));
    db.Execute(QStringLiteral("CREATE TABLE lectura (codexp TEXT(20), codprogr TEXT(3), nomprogr TEXT(100), total DOUBLE, numanios INTEGER)"));
    db.Execute(QStringLiteral("CREATE TABLE banco_base (codexp TEXT(20), codprogr TEXT(3), nomprogr TEXT(100), total DOUBLE, numanios INTEGER)"));
    ComunBench::InsertaFilas(db.Handle(), "INSERT INTO lectura VALUES (?1, ?2, ?3, ?4, ?5)", FilasLectura, [](sqlite3_stmt* st, int i) {
        const QByteArray exp = QStringLiteral("101G12345678%1").arg(i / 10, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray progr = QStringLiteral("%1").arg(i % 10 + 1, 3, 10, QLatin1Char('0')).toUtf8();
        const QByteArray nom = QStringLiteral("Programa de atención número %1").arg(i).toUtf8();
        sqlite3_bind_text(st, 1, exp.constData(), exp.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, progr.constData(), progr.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, nom.constData(), nom.size(), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 4, 1000.5 * i);
        sqlite3_bind_int(st, 5, 1 + i % 3);
    });
}

using Entorno = ComunBench::EntornoBanco;

Entorno& entorno()
{
    static Entorno e(clave, LlenaBanco);
    return e;
}

ListaVariantes valoresFila(int i)
{
    ListaVariantes v;
    for (int c = 0; c < NumColumnas; ++c)
        v << ((c % 2 == 0) ? Variante(QStringLiteral("texto %1 de la fila %2").arg(c).arg(i)) : Variante(i * 1.25 + c));
    return v;
}

QList<ListaVariantes> filasDistintas()
{
    QList<ListaVariantes> filas;
    for (int i = 0; i < FilasDistintas; ++i)
        filas << valoresFila(i);
    return filas;
}

QString sentenciaInsercion()
{
    return QStringLiteral("INSERT INTO ancha VALUES (") + Cadenas::RepiteTexto(QStringLiteral("?"), NumColumnas, QLatin1Char(',')) + QLatin1Char(')');
}

// The raw binding of a row of valoresFila: texts in the even columns, doubles in the odd.
void enlazaFila(sqlite3_stmt* s, const ListaVariantes& valores)
{
    for (int c = 0; c < NumColumnas; ++c) {
        if (c % 2 == 0) {
            const QByteArray t = valores[c].texto().toUtf8();
            sqlite3_bind_text(s, c + 1, t.constData(), t.size(), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_double(s, c + 1, valores[c].aDoble());
        }
    }
}

} // namespace

// ---- INSERT of 20 values ---------------------------------------------------------------------

namespace {

// One insert of each side, in functions of their own for callgrind's --toggle-collect, one
// instance per benchmark (Marca) so that one callgrind run tells them apart.
template <int Marca> [[gnu::noipa]] int InsertaCapa(const QString& sql, const ListaVariantes& valores)
{
    return AccesoBD::EjecutaSQL(sql, valores);
}
template <int Marca> [[gnu::noipa]] int InsertaCruda(sqlite3_stmt* s, const ListaVariantes& valores)
{
    enlazaFila(s, valores);
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc;
}

} // namespace

static void BM_InsertarCapaDatos(benchmark::State& st)
{
    Entorno& e = entorno();
    const QString sql = sentenciaInsercion();
    const ListaVariantes valores = valoresFila(1);
    gConexion->BeginTrans();
    for (auto _ : st)
        benchmark::DoNotOptimize(InsertaCapa<1>(sql, valores));
    gConexion->RollbackTrans();
    (void)e;
}
BENCHMARK(BM_InsertarCapaDatos)->Iterations(ComunBench::Iteraciones(Inserciones));

// The same, with other values each time (FilasDistintas rows in turn). The values travel as
// bound parameters, so the statement is found prepared whatever they are; its fair
// baseline is BM_InsertarSQLitePreparadaUnaVezValoresDistintos.
static void BM_InsertarCapaDatosValoresDistintos(benchmark::State& st)
{
    Entorno& e = entorno();
    const QString sql = sentenciaInsercion();
    const QList<ListaVariantes> filas = filasDistintas();
    gConexion->BeginTrans();
    int i = 0;
    for (auto _ : st)
        benchmark::DoNotOptimize(InsertaCapa<2>(sql, filas[i++ % filas.size()]));
    gConexion->RollbackTrans();
    (void)e;
}
BENCHMARK(BM_InsertarCapaDatosValoresDistintos)->Iterations(ComunBench::Iteraciones(Inserciones));

// The same rows with their values written into the statement, as the catalogue's INSERT
// templates give them: the values are lifted out and bound, so the statement is found
// prepared whatever the values.
static void BM_InsertarCapaDatosLiteralesDistintos(benchmark::State& st)
{
    Entorno& e = entorno();
    QStringList sentencias;
    for (int i = 0; i < FilasDistintas; ++i) {
        QStringList lits;
        for (const Variante& v : valoresFila(i))
            lits << AccesoBD::LiteralSQL(v);
        sentencias << QStringLiteral("INSERT INTO ancha VALUES (") + lits.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    gConexion->BeginTrans();
    int i = 0;
    for (auto _ : st)
        benchmark::DoNotOptimize(InsertaCapa<3>(sentencias[i++ % sentencias.size()], {}));
    gConexion->RollbackTrans();
    (void)e;
}
BENCHMARK(BM_InsertarCapaDatosLiteralesDistintos)->Iterations(ComunBench::Iteraciones(Inserciones));

namespace {

// Raw: the statement prepared once and reused, 20 values bound each time from the rows in turn.
template <int Marca> void insertaPreparadaUnaVez(benchmark::State& st, const QList<ListaVariantes>& filas)
{
    sqlite3* h = entorno().Handle();
    const QString sql = sentenciaInsercion();
    sqlite3_stmt* s = nullptr;
    sqlite3_exec(h, "SAVEPOINT banco", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &s, nullptr);
    int i = 0;
    for (auto _ : st)
        benchmark::DoNotOptimize(InsertaCruda<Marca>(s, filas[i++ % filas.size()]));
    sqlite3_finalize(s);
    sqlite3_exec(h, "ROLLBACK TO banco; RELEASE banco", nullptr, nullptr, nullptr);
}

} // namespace

// Raw, the same row every time.
static void BM_InsertarSQLitePreparadaUnaVez(benchmark::State& st) { insertaPreparadaUnaVez<1>(st, {valoresFila(1)}); }
BENCHMARK(BM_InsertarSQLitePreparadaUnaVez)->Iterations(ComunBench::Iteraciones(Inserciones));

// Raw, the same FilasDistintas rows in turn as the layer's "other values" benches.
static void BM_InsertarSQLitePreparadaUnaVezValoresDistintos(benchmark::State& st)
{
    insertaPreparadaUnaVez<2>(st, filasDistintas());
}
BENCHMARK(BM_InsertarSQLitePreparadaUnaVezValoresDistintos)->Iterations(ComunBench::Iteraciones(Inserciones));

// Raw: prepared, bound, run and finalised for each row (a statement compiled per execution,
// as the layer does).
static void BM_InsertarSQLitePreparadaCadaVez(benchmark::State& st)
{
    sqlite3* h = entorno().Handle();
    const QByteArray sql = sentenciaInsercion().toUtf8();
    sqlite3_exec(h, "SAVEPOINT banco", nullptr, nullptr, nullptr);
    const ListaVariantes valores = valoresFila(1);
    for (auto _ : st) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, sql.constData(), -1, &s, nullptr);
        enlazaFila(s, valores);
        benchmark::DoNotOptimize(sqlite3_step(s));
        sqlite3_finalize(s);
    }
    sqlite3_exec(h, "ROLLBACK TO banco; RELEASE banco", nullptr, nullptr, nullptr);
}
BENCHMARK(BM_InsertarSQLitePreparadaCadaVez)->Iterations(ComunBench::Iteraciones(Inserciones));

// ---- SELECT of 1,000 rows read by column name ----------------------------------------------
// Each side's reading of the rows is a function of its own, so that callgrind can count it
// alone (--toggle-collect='*LeeCapaDatos<false>*', '*LeeCapaDatos<true>*' or '*LeeSQLite*').

namespace {

const QString kLectura = QStringLiteral("SELECT * FROM lectura WHERE codexp >= ? ORDER BY codexp, codprogr");

// The data layer: a cursor, the values read by name.
template <bool soloAvance> [[gnu::noipa]] void LeeCapaDatos()
{
    clsCursor c;
    c.SQL = kLectura;
    c.Parametros << Variante(QStringLiteral("101"));
    c.SoloAvance = soloAvance;
    c.Abrir();
    double suma = 0;
    int n = 0;
    while (!c.EOF_()) {
        benchmark::DoNotOptimize(c.Campo("codexp"));
        benchmark::DoNotOptimize(c.Campo("codprogr"));
        benchmark::DoNotOptimize(c.Campo("nomprogr"));
        suma += c.Campo("total").aDoble();
        n += c.Campo("numanios").aLargo();
        c.MoverSiguiente();
    }
    c.Cerrar();
    benchmark::DoNotOptimize(suma);
    benchmark::DoNotOptimize(n);
}

// Raw: the same translated statement (the same text collation and plan), prepared once and
// kept as the data layer keeps its own; the column names looked up at each read, each row's
// values turned into Qt values.
[[gnu::noipa]] void LeeSQLite(sqlite3_stmt* s, const ComunBench::Traduccion& t)
{
    ComunBench::Enlaza(s, t.valores);
    int idx[5];
    const char* nombres[5] = {"codexp", "codprogr", "nomprogr", "total", "numanios"};
    for (int k = 0; k < 5; ++k) {
        idx[k] = -1;
        for (int i = 0; i < sqlite3_column_count(s); ++i)
            if (sqlite3_stricmp(sqlite3_column_name(s, i), nombres[k]) == 0)
                idx[k] = i;
    }
    double suma = 0;
    int n = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int k = 0; k < 3; ++k)
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, idx[k])),
                                                       sqlite3_column_bytes(s, idx[k])));
        suma += sqlite3_column_double(s, idx[3]);
        n += sqlite3_column_int(s, idx[4]);
    }
    sqlite3_reset(s);
    benchmark::DoNotOptimize(suma);
    benchmark::DoNotOptimize(n);
}

} // namespace

// A cursor that reads every row when it opens (one that may move back or count its rows).
static void BM_LeerCapaDatos(benchmark::State& st)
{
    entorno();
    for (auto _ : st)
        LeeCapaDatos<false>();
}
BENCHMARK(BM_LeerCapaDatos);

// A forward-only cursor, as the readers that go through their rows once use it: each row read
// from the statement as the cursor moves.
static void BM_LeerCapaDatosSoloAvance(benchmark::State& st)
{
    entorno();
    for (auto _ : st)
        LeeCapaDatos<true>();
}
BENCHMARK(BM_LeerCapaDatosSoloAvance);

static void BM_LeerSQLite(benchmark::State& st)
{
    sqlite3* h = entorno().Handle();
    const ComunBench::Traduccion t = ComunBench::Traducida(kLectura, {Variante(QStringLiteral("101"))}, ComunBench::ValorDeLaCapa);
    ComunBench::Preparada p(h, t);
    for (auto _ : st)
        LeeSQLite(p.get(), t);
}
BENCHMARK(BM_LeerSQLite);

RAZON(BM_InsertarCapaDatosValoresDistintos, BM_InsertarSQLitePreparadaUnaVezValoresDistintos);
RAZON(BM_InsertarCapaDatos, BM_InsertarSQLitePreparadaUnaVez);
RAZON(BM_InsertarCapaDatosLiteralesDistintos, BM_InsertarSQLitePreparadaUnaVezValoresDistintos);
RAZON(BM_LeerCapaDatos, BM_LeerSQLite);
RAZON(BM_LeerCapaDatosSoloAvance, BM_LeerSQLite);

int main(int argc, char** argv)
{
    return ComunBench::Ejecuta(argc, argv);
}
