// The dossier tree (ctlSelExp::Cargar: the grouped query through the data layer, one call
// description per call, the tree's nodes shown expanded in its view) against the same work done
// on raw SQLCipher: the same translated statements, the same nodes filled into the same kind of
// control. 1,000 dossiers of 200 entities over five years (times QUELMIRA_BENCH_ESCALA).
#include "ComunBench.h"

#include "controls/ctlSelExp.h"
#include "data/clsCursor.h"

#include <QApplication>
#include <QHash>
#include <QTreeView>

#include <cstdio>
#include <utility>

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
    // The key indexes a program's file has on these tables.
    db.Execute(QStringLiteral("CREATE INDEX IX_EXP ON EXP (CODEXP)"));
    db.Execute(QStringLiteral("CREATE INDEX IX_ENT_NIF ON ENT (NIF)"));
    db.Execute(QStringLiteral("CREATE INDEX IX_EXP_NIF ON EXP (NIFENT)"));
}

ComunBench::EntornoBanco& entorno()
{
    static ComunBench::EntornoBanco e(clave, LlenaBanco);
    return e;
}

// The tree's statements, as ctlSelExp::Cargar writes them.
const char* const SQL_ARBOL = "SELECT DISTINCTROW exp.fecboeconv, exp.nifent, ent.nom, exp.codconv, "
                              "LEFT(exp.fecboeconv, 4) AS anio "
                              "FROM exp, ent "
                              "WHERE ent.nif = exp.nifent AND TRIM(nif)<>'' AND nif IS NOT NULL "
                              "ORDER BY LEFT(fecboeconv,4), ent.nom, nifent, codconv";
const char* const SQL_DESC = "SELECT descconv FROM descconv WHERE codconv=?";

QString Texto(sqlite3_stmt* s, int i)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
}

// One load of each side, in functions of their own so that callgrind can count them alone.
[[gnu::noinline]] int CargaArbol(ctlSelExp& arbol) { return arbol.Cargar(ctlSelExp::PERIODO_TODOS); }

// The raw side: the translated tree statement stepped through, each call's description read
// once with its translated statement, the same nodes added and shown in a control of its own.
[[gnu::noinline]] int CargaCruda(sqlite3* h, const ComunBench::Traduccion& arbolSql, const QByteArray& sqlDesc, ctlSelExp& arbol)
{
    QHash<QString, QString> descConv;
    auto descripcion = [&](const QString& codConv) {
        const auto it = descConv.constFind(codConv);
        if (it != descConv.constEnd())
            return *it;
        sqlite3_stmt* d = nullptr;
        sqlite3_prepare_v2(h, sqlDesc.constData(), int(sqlDesc.size()), &d, nullptr);
        const QByteArray c = codConv.toUtf8();
        sqlite3_bind_text(d, 1, c.constData(), int(c.size()), SQLITE_TRANSIENT);
        const QString desc = sqlite3_step(d) == SQLITE_ROW ? Texto(d, 0) : QString();
        sqlite3_finalize(d);
        descConv.insert(codConv, desc);
        return desc;
    };
    NodosSelExp nodos;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, arbolSql.sql.constData(), int(arbolSql.sql.size()), &s, nullptr);
    ComunBench::Enlaza(s, arbolSql.valores);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const QString codConv = Texto(s, 3);
        if (!nodos.Agrega(Texto(s, 4), Texto(s, 1), Texto(s, 2), codConv, Texto(s, 0), descripcion(codConv)))
            break;
    }
    sqlite3_finalize(s);
    const int n = nodos.NumExpedientes();
    arbol.Muestra(std::move(nodos));
    return n;
}

} // namespace

static void BM_ArbolExpedientes(benchmark::State& st)
{
    entorno();
    ctlSelExp arbol;
    for (auto _ : st) {
        if (CargaArbol(arbol) != 0)
            st.SkipWithError("sin expedientes");
        benchmark::DoNotOptimize(arbol.Arbol()->model()->rowCount());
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
        c.SQL = QString::fromLatin1(SQL_ARBOL);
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

// Baseline: the same statements as the data layer translates them, run on raw SQLCipher, and
// the same nodes shown in the same control.
static void BM_ArbolExpedientesBase(benchmark::State& st)
{
    entorno();
    sqlite3* h = entorno().Handle();
    const ComunBench::Traduccion sqlArbol = ComunBench::Traducida(QString::fromLatin1(SQL_ARBOL));
    // The description's statement has one value, the call code, bound on each read.
    const ComunBench::Traduccion desc = ComunBench::Traducida(QString::fromLatin1(SQL_DESC), {Variante(QStringLiteral("101"))});
    if (desc.valores.size() != 1)
        qFatal("valores inesperados: %s", desc.sql.constData());
    const QByteArray sqlDesc = desc.sql;
    // QUELMIRA_BENCH_PLAN=1: the plan of the tree's statement, once.
    static bool planEscrito = false;
    if (qEnvironmentVariableIsSet("QUELMIRA_BENCH_PLAN") && !std::exchange(planEscrito, true)) {
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(h, ("EXPLAIN QUERY PLAN " + sqlArbol.sql).constData(), -1, &p, nullptr);
        while (sqlite3_step(p) == SQLITE_ROW)
            std::fprintf(stderr, "plan: %s\n", reinterpret_cast<const char*>(sqlite3_column_text(p, 3)));
        sqlite3_finalize(p);
    }
    ctlSelExp arbol;
    for (auto _ : st) {
        if (CargaCruda(h, sqlArbol, sqlDesc, arbol) != Expedientes)
            st.SkipWithError("filas inesperadas");
        benchmark::DoNotOptimize(arbol.Arbol()->model()->rowCount());
    }
}
BENCHMARK(BM_ArbolExpedientesBase)->Unit(benchmark::kMillisecond);

RAZON(BM_ArbolExpedientes, BM_ArbolExpedientesBase);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Razones::Ejecuta();
    benchmark::Shutdown();
    return 0;
}
