// The user's actions on a database of an office after some years: 200 entities, 5 calls,
// 1,000 dossiers (five per entity), 20,000 programmes (twenty per dossier, two execution years
// each) and 100,000 projects (five per programme) with their budgets, places and paid staff,
// written through the data layer. Scaled by --escala=F (or QUELMIRA_BENCH_ESCALA): 0.1 gives
// 20 entities, 100 dossiers, 2,000 programmes and 10,000 projects; every dossier keeps the
// same shape, so an action touches the same rows at every scale and only the size of the
// file changes.
//
// The database is generated once per scale into QUELMIRA_OFICINA_DIR (default: the system's
// temporary folder), "oficina-<escala>.db", and reused by later runs.
//
// The actions, on a dossier in the middle of the file:
//   AbrirExpediente    the load statements of the dossier's windows (Annexes I and II and the
//                      entity), every field of every row read through the cursor
//   AbrirPrograma      the load statements of the programme's Annex III windows, with the
//                      budget of each execution year, and the list of its projects
//   GuardarPrograma    the programme's delete group and its rows written again (programme,
//                      budget, places, staff, objectives), the dossier's counter, committed
//   GuardarProyecto    the project's delete group, its rows written again, the roll-up of its
//                      programme, committed
//   Descuadres         the cross-checks of the dossier
//   Renumerar          the renumbering (every dossier, as the menu command does), rolled back;
//                      the first dossier has gaps in its codes
//   ArbolExpedientes   the dossier tree of every period
#include "checks/Descuadres.h"
#include "binding/CED.h"
#include "context/Consolidacion.h"
#include "context/clsDatSolic.h"
#include "controls/ctlSelExp.h"
#include "data/AccesoBD.h"
#include "data/FichIni.h"
#include "data/clsConexion.h"
#include "data/clsCursor.h"
#include "data/esquema/CarpetaPrograma.h"
#include "util/Mensajes.h"

#include "Razones.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

double gEscala = 1.0;

constexpr int ConvPorEntidad = 5;    // one dossier per call
constexpr int ProgrPorExp = 20;
constexpr int ProyPorProgr = 5;
const char* const CONVS[] = {"101", "102", "241", "901", "906"};
const QStringList ANIOS{QStringLiteral("2025"), QStringLiteral("2026")};

int Entidades() { return std::max(1, int(200 * gEscala + 0.5)); }
int Expedientes() { return Entidades() * ConvPorEntidad; }

QString Cod(int n, int ancho = 3) { return QString::number(n).rightJustified(ancho, QLatin1Char('0')); }
QString Nif(int e) { return QStringLiteral("G%1").arg(e, 8, 10, QLatin1Char('0')); }
QString CodExp(int i)
{
    const int e = i / ConvPorEntidad, c = i % ConvPorEntidad;
    return QLatin1String(CONVS[c]) + Nif(e) + QStringLiteral("%1%2").arg(2022 + c).arg(QStringLiteral("0310"));
}

void Ejecuta(const QString& sql, const ListaVariantes& v = {})
{
    if (AccesoBD::EjecutaSQL(sql, v) != 0)
        qFatal("falló: %s", qPrintable(sql));
}

// A programme's rows, its code progr in dossier exp. The places, beneficiaries and staff of a
// programme with projects are its projects' roll-up: its delete group keeps them, and a save
// writes only the programme, its objectives and its budget (bConsolidadas false).
void InsertaPrograma(const QString& exp, const QString& progr, bool bConsolidadas = true)
{
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODCOLECT, CODTIPPROGR, CODESTPA, PRESTOT, OBJPROGR, "
                           "DESCPROGR) VALUES (?, ?, ?, '01', '001', 1, 30000, ?, ?)"),
            {exp, progr, QStringLiteral("Programa de atención %1 de %2").arg(progr, exp), QStringLiteral("Objetivos del programa"),
             QStringLiteral("Descripción del programa con acentos: ñandú, pingüino")});
    Ejecuta(QStringLiteral("INSERT INTO OBJ (CODEXP, CODPROGR, OBJ, INDIC, RESULT) VALUES (?, ?, 'Objetivo', 'Indicador', 'Resultado')"),
            {exp, progr});
    for (const QString& a : ANIOS) {
        ListaVariantes v{exp, progr, a};
        for (int i = 0; i < 21; ++i)
            v << Variante(i % 3 == 0 ? 1000.0 + i : 0.0);
        Ejecuta(QStringLiteral("INSERT INTO PRESUP VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), v);
    }
    if (!bConsolidadas)
        return;
    for (int l = 1; l <= 2; ++l)
        Ejecuta(QStringLiteral("INSERT INTO DISTRIB (CODEXP, CODPROGR, CODCCAA, CODPROV, CODLOC, NIFENT, DESCENT, BENEF, CODDISTRIB) "
                               "VALUES (?, ?, '13', '28', ?, ?, 'Entidad', 30, ?)"),
                {exp, progr, Cod(l), exp.mid(3, 9), QStringLiteral("0%1").arg(Cod(l))});
    Ejecuta(QStringLiteral("INSERT INTO PROFALPROGR (CODEXP, CODPROGR, CATEG, CODPROFAL) VALUES (?, ?, 'Técnico', '0001')"), {exp, progr});
    for (const QString& a : ANIOS) {
        Ejecuta(QStringLiteral("INSERT INTO BENEFPROGR_PA (CODEXP, CODPROGR, ANIOEJEC, NUMBENEF, IMPTBENEF) VALUES (?, ?, ?, 60, 500)"),
                {exp, progr, a});
        Ejecuta(QStringLiteral("INSERT INTO PROFALPROGR_PA (CODEXP, CODPROGR, CODPROFAL, ANIOEJEC, NUM, NUMHORAS, RETRIB, SS, TOTAL) "
                               "VALUES (?, ?, '0001', ?, 1, 1600, 1500, 500, 2000)"),
                {exp, progr, a});
        for (int l = 1; l <= 2; ++l)
            Ejecuta(QStringLiteral("INSERT INTO DISTRIB_PA (CODEXP, CODPROGR, CODCA, CODPROV, CODLOC, NIFENT, ANIOEJEC, IMPTSOLIC, "
                                   "CODDISTRIB) VALUES (?, ?, '13', '28', ?, ?, ?, 5000, ?)"),
                    {exp, progr, Cod(l), exp.mid(3, 9), a, QStringLiteral("0%1").arg(Cod(l))});
    }
}

// A project's own rows: the project, its budget and beneficiaries of each year, two places,
// a paid-staff category with its yearly figures.
void InsertaProyecto(const QString& exp, const QString& progr, const QString& proy)
{
    Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY, NIFENTEJEC, NOMENTEJEC, OBJPROY, DESCPROY) "
                           "VALUES (?, ?, ?, ?, ?, 'Entidad ejecutante', 'Objetivo', 'Descripción del proyecto')"),
            {exp, progr, proy, QStringLiteral("Proyecto %1 del programa %2").arg(proy, progr), exp.mid(3, 9)});
    for (int l = 1; l <= 2; ++l)
        Ejecuta(QStringLiteral("INSERT INTO LOCALIZ (CODEXP, CODPROGR, CODPROY, CODCCAA, CODPROV, CODLOC, NUMBENEF) "
                               "VALUES (?, ?, ?, '13', '28', ?, 6)"),
                {exp, progr, proy, Cod(l)});
    Ejecuta(QStringLiteral("INSERT INTO PROFALPROY (CODEXP, CODPROGR, CODPROY, CATPROF, CODPROFAL) VALUES (?, ?, ?, 'Técnico', '0001')"),
            {exp, progr, proy});
    for (const QString& a : ANIOS) {
        Ejecuta(QStringLiteral("INSERT INTO PRESUPPROY (CODEXP, CODPROGR, CODPROY, ANIOEJEC, PERLKOVA, MANTKOVA, DIETKOVA, INMKOVA, "
                               "OBRASKOVA, EQUIPKOVA, PERLOTRASSUBV, PERLPROPIA) VALUES (?, ?, ?, ?, 200, 40.5, 10, 0, 0, 5, 20, 2)"),
                {exp, progr, proy, a});
        Ejecuta(QStringLiteral("INSERT INTO BENEFPROY_PA (CODEXP, CODPROGR, CODPROY, ANIOEJEC, NUMBENEF, IMPTBENEF) "
                               "VALUES (?, ?, ?, ?, 12, 100)"),
                {exp, progr, proy, a});
        Ejecuta(QStringLiteral("INSERT INTO PROFALPROY_PA (CODEXP, CODPROGR, CODPROY, CODPROFAL, ANIOEJEC, NUM, NUMHORAS, RETRIB, SS, "
                               "TOTAL) VALUES (?, ?, ?, '0001', ?, 1, 320, 300, 100, 400)"),
                {exp, progr, proy, a});
    }
}

// Fills the open database. The first dossier's programmes and projects are numbered with gaps
// (002, 004…), so that the renumbering has codes to rewrite.
void Genera()
{
    gConexion->BeginTrans();
    for (int e = 0; e < Entidades(); ++e)
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM, SIGLAS, DOM, CP, CODPROV, CODLOC, CODTIP, CODAMB) "
                               "VALUES (?, ?, 'ASOC', 'Calle Mayor 1', '28001', '28', '079', '01', '01')"),
                {Nif(e), QStringLiteral("Asociación número %1").arg((e * 37) % Entidades())});
    for (int i = 0; i < Expedientes(); ++i) {
        const QString exp = CodExp(i);
        const int c = i % ConvPorEntidad;
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, NUMANIOSEJEC, HAYAUDIT) "
                               "VALUES (?, ?, ?, ?, 'Convocatoria', 2, 0)"),
                {exp, Nif(i / ConvPorEntidad), QString::fromLatin1(CONVS[c]), exp.right(8)});
        const int paso = i == 0 ? 2 : 1;
        for (int p = 1; p <= ProgrPorExp; ++p) {
            const QString progr = Cod(p * paso);
            InsertaPrograma(exp, progr);
            for (int q = 1; q <= ProyPorProgr; ++q)
                InsertaProyecto(exp, progr, Cod(q * paso));
        }
    }
    gConexion->CommitTrans();
}

// The "$" variables of the catalogue for one selection.
struct Seleccion : CED::FuenteVariables {
    QString exp, progr, proy;
    QString NIF() const override { return exp.mid(3, 9); }
    QString CodExp() const override { return exp; }
    QString CodProgr() const override { return progr; }
    QString CodProy() const override { return proy; }
    QString NomProy() const override { return QString(); }
    QString CodConv() const override { return exp.left(3); }
    QString NomProgr() const override { return QString(); }
    int CodEstPA() const override { return 1; }
    int NumAniosEjec() const override { return 2; }
    bool EsConvEsp() const override { return false; }
};

struct Entorno {
    Pruebas::CarpetaPrograma carpeta;
    Seleccion sel;
    QString rutaBD;
    double segundosGenerando = 0;

    Entorno()
    {
        if (!carpeta.Valida())
            qFatal("%s", qPrintable(carpeta.Error()));
        Mensajes::Instala(std::make_unique<Mensajes::PresentadorGuionado>());
        const QString dir = qEnvironmentVariableIsSet("QUELMIRA_OFICINA_DIR") ? qEnvironmentVariable("QUELMIRA_OFICINA_DIR")
                                                                                : QDir::tempPath();
        rutaBD = QDir(dir).filePath(QStringLiteral("oficina-%1.db").arg(gEscala));
        const bool nueva = !QFile::exists(rutaBD);
        if (nueva && !QFile::copy(carpeta.RutaBD(), rutaBD + QStringLiteral(".nueva")))
            qFatal("no se puede copiar la base en %s", qPrintable(rutaBD));
        FichIni::EscribeValorIni(QStringLiteral("ConexQUELMIRA"), QStringLiteral("MDB"), nueva ? rutaBD + QStringLiteral(".nueva") : rutaBD);
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
        if (nueva) {
            QElapsedTimer t;
            t.start();
            Genera();
            segundosGenerando = t.elapsed() / 1000.0;
            gConexion->Cerrar();
            QFile::rename(rutaBD + QStringLiteral(".nueva"), rutaBD);
            FichIni::EscribeValorIni(QStringLiteral("ConexQUELMIRA"), QStringLiteral("MDB"), rutaBD);
            gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
            gConexion->Abrir(APERT_COMPARTIDA);
            std::fprintf(stderr, "generated %s in %.1f s\n", qPrintable(rutaBD), segundosGenerando);
        }
        sel.exp = CodExp(Expedientes() / 2);
        sel.progr = QStringLiteral("010");
        sel.proy = QStringLiteral("003");
        // The context installs itself as the source of the variables when it is made: made
        // first, so that the catalogue's statements take this selection.
        DatSolic().Ganchos().informaGuardado = [](const QString&) {};
        CED::FijaFuenteVariables(&sel);
        // QUELMIRA_BENCH_TRAZA=<ms>: every statement that takes longer is written to the error
        // stream with its time (to find the one that does not use an index).
        if (qEnvironmentVariableIsSet("QUELMIRA_BENCH_TRAZA")) {
            static const qint64 umbral = qEnvironmentVariable("QUELMIRA_BENCH_TRAZA").toLongLong() * 1000000;
            sqlite3_trace_v2(gConexion->ConexDB()->Handle(), SQLITE_TRACE_PROFILE,
                             [](unsigned, void*, void* p, void* x) {
                                 const qint64 ns = *static_cast<qint64*>(x);
                                 if (ns >= umbral)
                                     std::fprintf(stderr, "%.1f ms  scan=%d vm=%d  %s\n", ns / 1e6,
                                                  sqlite3_stmt_status(static_cast<sqlite3_stmt*>(p), SQLITE_STMTSTATUS_FULLSCAN_STEP, 0),
                                                  sqlite3_stmt_status(static_cast<sqlite3_stmt*>(p), SQLITE_STMTSTATUS_VM_STEP, 0),
                                                  sqlite3_sql(static_cast<sqlite3_stmt*>(p)));
                                 if (ns >= umbral && qEnvironmentVariableIsSet("QUELMIRA_BENCH_PLAN")) {
                                     const QByteArray q = QByteArray("EXPLAIN QUERY PLAN ") + sqlite3_sql(static_cast<sqlite3_stmt*>(p));
                                     sqlite3_stmt* e = nullptr;
                                     if (sqlite3_prepare_v2(sqlite3_db_handle(static_cast<sqlite3_stmt*>(p)), q.constData(), -1, &e, nullptr) == SQLITE_OK)
                                         while (sqlite3_step(e) == SQLITE_ROW)
                                             std::fprintf(stderr, "    %s\n", reinterpret_cast<const char*>(sqlite3_column_text(e, 3)));
                                     sqlite3_finalize(e);
                                 }
                                 return 0;
                             },
                             nullptr);
        }
    }
};

Entorno& entorno()
{
    static Entorno e;
    return e;
}

// Runs every load statement of the groups through the cursor, every field of every row read.
void CargaGrupos(const QStringList& grupos, const QStringList& anios = {})
{
    for (const QString& g : grupos)
        for (const QString& s : CED::SentsDeGrupo(g)) {
            if (!s.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
                continue;
            const QStringList valores = s.contains(QLatin1String("$ANIOEJEC")) ? anios : QStringList{QString()};
            for (const QString& a : valores) {
                clsCursor c;
                CED::SentenciaConValores sv = CED::SustituyeVars(QString(s).replace(QLatin1String("$ANIOEJEC"), QLatin1Char('\'') + a + QLatin1Char('\'')));
                c.SQL = std::move(sv.sql);
                c.Parametros = std::move(sv.valores);
                c.Abrir();
                while (!c.EOF_()) {
                    for (int i = 0, n = c.NumColumnas(); i < n; ++i)
                        benchmark::DoNotOptimize(c.Campo(i));
                    c.MoverSiguiente();
                }
                c.Cerrar();
            }
        }
}

void BorraGrupo(const QString& grupo)
{
    for (const QString& s : CED::SentsDeGrupo(grupo)) {
        const CED::SentenciaConValores sv = CED::SustituyeVars(s);
        Ejecuta(sv.sql, sv.valores);
    }
}

} // namespace

static void BM_AbrirExpediente(benchmark::State& st)
{
    entorno();
    const QStringList grupos{QStringLiteral("frmDatEnt"), QStringLiteral("frmAnx1"),   QStringLiteral("frmAnx22"),
                             QStringLiteral("frmAnx233"), QStringLiteral("frmAnx24"),  QStringLiteral("frmAnx243"),
                             QStringLiteral("frmAnx244"), QStringLiteral("frmAnx251"), QStringLiteral("frmAnx26"),
                             QStringLiteral("frmAnx27"),  QStringLiteral("frmAnx29"),  QStringLiteral("frmSelProgr")};
    for (auto _ : st)
        CargaGrupos(grupos);
}
BENCHMARK(BM_AbrirExpediente)->Unit(benchmark::kMillisecond);

static void BM_AbrirPrograma(benchmark::State& st)
{
    entorno();
    const QStringList grupos{QStringLiteral("frmAnx32"),  QStringLiteral("frmAnx34"),  QStringLiteral("frmAnx35"),
                             QStringLiteral("frmAnx36"),  QStringLiteral("frmAnx371"), QStringLiteral("frmAnx372"),
                             QStringLiteral("frmAnx373"), QStringLiteral("frmAnx38"),  QStringLiteral("frmSelProy")};
    for (auto _ : st)
        CargaGrupos(grupos, ANIOS);
}
BENCHMARK(BM_AbrirPrograma)->Unit(benchmark::kMillisecond);

static void BM_GuardarPrograma(benchmark::State& st)
{
    Entorno& e = entorno();
    for (auto _ : st) {
        gConexion->BeginTrans();
        BorraGrupo(QStringLiteral("DelProgr"));
        InsertaPrograma(e.sel.exp, e.sel.progr, false);
        Ejecuta(QStringLiteral("UPDATE EXP SET NUMCURSVOL = NUMCURSVOL WHERE CODEXP = ?"), {e.sel.exp});
        gConexion->CommitTrans();
    }
}
BENCHMARK(BM_GuardarPrograma)->Unit(benchmark::kMillisecond);

static void BM_GuardarProyecto(benchmark::State& st)
{
    Entorno& e = entorno();
    for (auto _ : st) {
        gConexion->BeginTrans();
        BorraGrupo(QStringLiteral("DelProy"));
        InsertaProyecto(e.sel.exp, e.sel.progr, e.sel.proy);
        if (Consolidacion::ReconstrProgr(e.sel.exp, e.sel.progr) != 0)
            qFatal("consolidación rechazada");
        gConexion->CommitTrans();
    }
}
BENCHMARK(BM_GuardarProyecto)->Unit(benchmark::kMillisecond);

static void BM_Descuadres(benchmark::State& st)
{
    Entorno& e = entorno();
    for (auto _ : st)
        benchmark::DoNotOptimize(Descuadres::HayDescuadres(e.sel.exp, true));
}
BENCHMARK(BM_Descuadres)->Unit(benchmark::kMillisecond);

static void BM_Renumerar(benchmark::State& st)
{
    entorno();
    for (auto _ : st) {
        gConexion->BeginTrans();
        if (DatSolic().RenumProgrProy() != 0)
            qFatal("renumeración rechazada");
        st.PauseTiming();
        gConexion->RollbackTrans();
        st.ResumeTiming();
    }
    st.counters["expedientes"] = Expedientes();
}
BENCHMARK(BM_Renumerar)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_ArbolExpedientes(benchmark::State& st)
{
    entorno();
    ctlSelExp arbol;
    for (auto _ : st) {
        if (arbol.Cargar(ctlSelExp::PERIODO_TODOS) != 0)
            st.SkipWithError("sin expedientes");
        benchmark::DoNotOptimize(arbol.Arbol()->model()->rowCount());
    }
}
BENCHMARK(BM_ArbolExpedientes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("QUELMIRA_BENCH_ESCALA"))
        gEscala = qEnvironmentVariable("QUELMIRA_BENCH_ESCALA").toDouble();
    // --escala=F is ours; the rest go to Google Benchmark.
    int n = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--escala=", 9) == 0)
            gEscala = std::atof(argv[i] + 9);
        else
            argv[n++] = argv[i];
    }
    argc = n;
    if (gEscala <= 0)
        gEscala = 1;
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("escala", std::to_string(gEscala));
    Razones::Ejecuta();
    benchmark::Shutdown();
    gConexion.reset();
    return 0;
}
