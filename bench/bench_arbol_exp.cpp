// The dossier tree (ctlSelExp::Cargar: the grouped query through the data layer, one call
// description per call, and the tree's nodes) against the same query read raw from SQLCipher,
// every column of every row: 1,000 dossiers of 200 entities over five years.
#include "ComunBench.h"

#include "controls/ctlSelExp.h"
#include "data/clsCursor.h"

#include <QApplication>
#include <QTreeWidget>

namespace {

const QString clave = QStringLiteral("clave-de-banco");
// 200 entities and 1,000 dossiers, times QUELMIRA_BENCH_ESCALA.
const int Entidades = ComunBench::Escalado(200);
const int Expedientes = Entidades * 5;

void LlenaBanco(Motor::BaseDatos& db)
{
    db.Execute(QStringLiteral("CREATE TABLE ENT (NIF TEXT(12), NOM TEXT(180))"));
    db.Execute(QStringLiteral("CREATE TABLE EXP (CODEXP TEXT(23), NIFENT TEXT(12), CODCONV TEXT(3), FECBOECONV TEXT(8), "
                              "DESCCONV TEXT(255), NUMANIOSEJEC SMALLINT)"));
    db.Execute(QStringLiteral("CREATE TABLE DESCCONV (CODCONV TEXT(3), DESCCONV TEXT(255), NOMUNIDAD TEXT(255))"));
    ComunBench::InsertaFilas(db.Handle(), "INSERT INTO ENT VALUES (?1, ?2)", Entidades, [](sqlite3_stmt* st, int i) {
        const QByteArray nif = QStringLiteral("G%1").arg(i, 8, 10, QLatin1Char('0')).toUtf8();
        const QByteArray nom = QStringLiteral("Asociación número %1").arg((i * 37) % Entidades).toUtf8();
        sqlite3_bind_text(st, 1, nif.constData(), nif.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, nom.constData(), nom.size(), SQLITE_TRANSIENT);
    });
    const char* const convs[] = {"101", "102", "241", "901", "906"};
    ComunBench::InsertaFilas(db.Handle(), "INSERT INTO DESCCONV VALUES (?1, ?2, '')", 5, [&](sqlite3_stmt* st, int i) {
        const QByteArray d = QStringLiteral("Convocatoria %1").arg(QString::fromLatin1(convs[i])).toUtf8();
        sqlite3_bind_text(st, 1, convs[i], 3, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, d.constData(), d.size(), SQLITE_TRANSIENT);
    });
    // Each entity: five dossiers, one per year 2022-2026, of one of the five calls.
    ComunBench::InsertaFilas(db.Handle(), "INSERT INTO EXP VALUES (?1, ?2, ?3, ?4, '', 1)", Expedientes, [&](sqlite3_stmt* st, int i) {
        const int ent = i % Entidades;
        const int anio = 2022 + i / Entidades;
        const QByteArray nif = QStringLiteral("G%1").arg(ent, 8, 10, QLatin1Char('0')).toUtf8();
        const QByteArray conv(convs[(ent + i / Entidades) % 5]);
        const QByteArray fec = QStringLiteral("%1%2%3").arg(anio).arg(1 + ent % 12, 2, 10, QLatin1Char('0')).arg(10).toUtf8();
        const QByteArray cod = conv + nif + fec;
        sqlite3_bind_text(st, 1, cod.constData(), cod.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, nif.constData(), nif.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, conv.constData(), conv.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, fec.constData(), fec.size(), SQLITE_TRANSIENT);
    });
}

ComunBench::EntornoBanco& entorno()
{
    static ComunBench::EntornoBanco e(clave, LlenaBanco);
    return e;
}

} // namespace

static void BM_ArbolExpedientes(benchmark::State& st)
{
    entorno();
    ctlSelExp arbol;
    for (auto _ : st) {
        if (arbol.Cargar(ctlSelExp::PERIODO_TODOS) != 0)
            st.SkipWithError("sin expedientes");
        benchmark::DoNotOptimize(arbol.Arbol()->topLevelItemCount());
    }
}
BENCHMARK(BM_ArbolExpedientes)->Unit(benchmark::kMillisecond);

// The tree's query alone through the data layer, every column of every row (where the time of
// the tree goes).
static void BM_ArbolExpedientesSoloConsulta(benchmark::State& st)
{
    entorno();
    for (auto _ : st) {
        clsCursor c;
        c.SQL = QStringLiteral("SELECT DISTINCTROW exp.fecboeconv, exp.nifent, ent.nom, exp.codconv, "
                               "LEFT(exp.fecboeconv, 4) AS anio FROM exp, ent "
                               "WHERE ent.nif = exp.nifent AND TRIM(nif)<>'' AND nif IS NOT NULL "
                               "ORDER BY LEFT(fecboeconv,4), ent.nom, nifent, codconv");
        c.Abrir();
        while (!c.EOF_()) {
            for (int i = 0; i < 5; ++i)
                benchmark::DoNotOptimize(c.Campo(i).aTexto());
            c.MoverSiguiente();
        }
        c.Cerrar();
    }
}
BENCHMARK(BM_ArbolExpedientesSoloConsulta)->Unit(benchmark::kMillisecond);

// Baseline: the tree's query as SQLite reads it, every column of every row taken as text.
static void BM_ArbolExpedientesBase(benchmark::State& st)
{
    sqlite3* h = entorno().Handle();
    const char* sql = "SELECT DISTINCT exp.fecboeconv, exp.nifent, ent.nom, exp.codconv, substr(exp.fecboeconv, 1, 4) AS anio "
                      "FROM exp, ent WHERE ent.nif = exp.nifent AND trim(nif) <> '' AND nif IS NOT NULL "
                      "ORDER BY substr(fecboeconv, 1, 4), ent.nom, nifent, codconv";
    for (auto _ : st) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &s, nullptr);
        int filas = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < 5; ++c)
                benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c))));
            ++filas;
        }
        sqlite3_finalize(s);
        if (filas != Expedientes)
            st.SkipWithError("filas inesperadas");
    }
}
BENCHMARK(BM_ArbolExpedientesBase)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
