// Renumbering a dossier of 50 programmes and 1,000 projects with gaps in every code (times the
// scale, in more dossiers of the same shape), and the roll-up of a programme of 100 projects,
// each against a baseline that runs the same translated statements as raw SQLCipher statements
// (each prepared once and kept, as the data layer keeps its own; bound, stepped, reset) on the
// same file, inside the same transaction; the renumbering's raw side also makes the copy of
// the file the renumbering makes before it writes, raw. The ratios of the two pairs are printed after the
// report; QUELMIRA_BENCH_ESCALA=F multiplies the programmes renumbered (in dossiers of 50).
#include "ComunBench.h"
#include "Razones.h"

#include "context/Consolidacion.h"
#include "context/clsDatSolic.h"
#include "data/clsConexion.h"
#include "data/jet/FuncionesJet.h"
#include "data/esquema/CarpetaPrograma.h"
#include "util/Mensajes.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace {

const char* const EXP_C = "101B8765432120250301";   // the dossier of the rolled-up programme
// 50 programmes of 20 projects, times QUELMIRA_BENCH_ESCALA, in dossiers of at most 50
// programmes (a programme code has three digits).
const int NumProgr = ComunBench::Escalado(50);
constexpr int ProgrPorExp = 50;
const int NumExpR = (NumProgr + ProgrPorExp - 1) / ProgrPorExp;
constexpr int ProyPorProgr = 20;

// The i-th dossier that is renumbered: 101G12345678 + i, 1 March 2025.
QString ExpR(int i) { return QStringLiteral("101G%1%2").arg(12345678 + i).arg(QLatin1String("20250301")); }
constexpr int ProyConsolidados = 100;
constexpr int NumAnios = 3;

void Exec(sqlite3* h, const QString& sql)
{
    const QByteArray s = sql.toUtf8();
    char* err = nullptr;
    if (sqlite3_exec(h, s.constData(), nullptr, nullptr, &err) != SQLITE_OK)
        qFatal("%s: %s", s.constData(), err);
}

QString Cod(int n, int ancho = 3) { return QString::number(n).rightJustified(ancho, QLatin1Char('0')); }

const char* const TABLAS_PROGR[] = {"progr",         "activprogr",       "activprogr_pa",     "benefprogr_pa", "presup",
                                    "profalprogr",   "profalprogr_pa",   "subvantprogrkova",  "subvantprogrotras",
                                    "volprogr",      "volprogr_pa",      "obj",               "distrib",       "distrib_pa"};
const char* const TABLAS_PROY[] = {"proy",       "activproy",     "activproy_pa", "benefproy_pa", "localiz", "presupproy",
                                   "profalproy", "profalproy_pa", "subvantproy",  "volproy",      "volproy_pa"};

// Dossiers ExpR(i): programmes 002, 004, ... 100, each with projects 001, 003, ... 039 (every
// other one deleted), one row per programme or project in each of its tables. Dossier EXP_C: one
// multi-year programme of 100 projects, each in two places, with a budget, beneficiaries,
// two paid-staff and one volunteer entries for each of the three years.
void Llena(sqlite3* h)
{
    Exec(h, QStringLiteral("BEGIN"));
    QStringList exps;
    for (int i = 0; i < NumExpR; ++i)
        exps << ExpR(i);
    exps << QLatin1String(EXP_C);
    for (const QString& exp : exps)
        Exec(h, QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) VALUES ('%1', 'G1', '101', "
                               "'20250301', %2)")
                    .arg(exp)
                    .arg(NumAnios));
    for (int n = 0; n < NumProgr; ++n) {
        const int p = n % ProgrPorExp + 1;
        const QString base = QStringLiteral("'%1', '%2'").arg(ExpR(n / ProgrPorExp), Cod(2 * p));
        for (const char* t : TABLAS_PROGR)
            if (QLatin1String(t) != QLatin1String("distrib") && QLatin1String(t) != QLatin1String("distrib_pa"))
                Exec(h, QStringLiteral("INSERT INTO %1 (codexp, codprogr) VALUES (%2)").arg(QLatin1String(t), base));
        for (int q = 1; q <= ProyPorProgr; ++q) {
            const QString cq = Cod(2 * q - 1);
            for (const char* t : TABLAS_PROY)
                Exec(h, QStringLiteral("INSERT INTO %1 (codexp, codprogr, codproy) VALUES (%2, '%3')").arg(QLatin1String(t), base, cq));
            for (const char* t : {"distrib", "distrib_pa"})
                Exec(h, QStringLiteral("INSERT INTO %1 (codexp, codprogr, coddistrib) VALUES (%2, '0%3')")
                            .arg(QLatin1String(t), base, cq));
        }
    }
    const QString base = QStringLiteral("'%1', '001'").arg(QLatin1String(EXP_C));
    Exec(h, QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA) VALUES (%1, 'P', 1)").arg(base));
    for (int q = 1; q <= ProyConsolidados; ++q) {
        const QString cq = Cod(q);
        Exec(h, QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY, NIFENTEJEC, NOMENTEJEC) VALUES (%1, '%2', "
                               "'Q', 'A1', 'E')")
                    .arg(base, cq));
        for (int l = 1; l <= 2; ++l)
            Exec(h, QStringLiteral("INSERT INTO LOCALIZ (CODEXP, CODPROGR, CODPROY, CODCCAA, CODPROV, CODLOC, NUMBENEF) "
                                   "VALUES (%1, '%2', '13', '28', '%3', %4)")
                        .arg(base, cq, Cod(l))
                        .arg(10 * l));
        for (int s = 1; s <= 2; ++s)
            Exec(h, QStringLiteral("INSERT INTO PROFALPROY (CODEXP, CODPROGR, CODPROY, CATPROF, CODPROFAL) VALUES (%1, '%2', 'C', '%3')")
                        .arg(base, cq, Cod(s, 4)));
        Exec(h, QStringLiteral("INSERT INTO VOLPROY (CODEXP, CODPROGR, CODPROY, CUAL, CODVOL) VALUES (%1, '%2', 'V', '0001')")
                    .arg(base, cq));
        for (int a = 0; a < NumAnios; ++a) {
            const QString anio = QString::number(2025 + a);
            Exec(h, QStringLiteral("INSERT INTO PRESUPPROY (CODEXP, CODPROGR, CODPROY, ANIOEJEC, PERLKOVA, MANTKOVA, EQUIPKOVA, "
                                   "PERLOTRASSUBV) VALUES (%1, '%2', '%3', 1000, 200.5, 33.33, 10)")
                        .arg(base, cq, anio));
            Exec(h, QStringLiteral("INSERT INTO BENEFPROY_PA (CODEXP, CODPROGR, CODPROY, ANIOEJEC, NUMBENEF, IMPTBENEF) VALUES "
                                   "(%1, '%2', '%3', 30, 2)")
                        .arg(base, cq, anio));
            for (int s = 1; s <= 2; ++s)
                Exec(h, QStringLiteral("INSERT INTO PROFALPROY_PA (CODEXP, CODPROGR, CODPROY, CODPROFAL, ANIOEJEC, NUM, NUMHORAS, "
                                       "RETRIB, SS, TOTAL) VALUES (%1, '%2', '%3', '%4', 1, 100, 500, 100, 600)")
                            .arg(base, cq, Cod(s, 4), anio));
            Exec(h, QStringLiteral("INSERT INTO VOLPROY_PA (CODEXP, CODPROGR, CODPROY, CODVOL, ANIOEJEC, NUM, FUNC, NUMHORAS) "
                                   "VALUES (%1, '%2', '0001', '%3', 2, 'F', 10)")
                        .arg(base, cq, anio));
        }
    }
    Exec(h, QStringLiteral("COMMIT"));
}

struct Entorno {
    Pruebas::CarpetaPrograma carpeta;
    Entorno()
    {
        if (!carpeta.Valida())
            qFatal("%s", qPrintable(carpeta.Error()));
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
        Llena(Handle());
        // The closing messages are recorded, not printed.
        Mensajes::Instala(std::make_unique<Mensajes::PresentadorGuionado>());
    }
    sqlite3* Handle() { return gConexion->ConexDB()->Handle(); }
};

Entorno& entorno()
{
    static Entorno e;
    return e;
}

// --- Raw statements --------------------------------------------------------------------------

using Valor = std::variant<QString, double>;

// Binds, steps to the end handing each row to fila, resets.
// The statement as the data layer translates it (the same text collation and plan), kept by
// its text as the layer keeps its translations. The statements here write no values into
// their text: every value is a "?", bound in order.
// conFila: a read of one table's rows, which the layer's recordset runs with the rowid after
// its own columns.
const QByteArray& Traducida(const QString& sql, const std::vector<Valor>& valores, bool conFila = false)
{
    static QHash<QString, QByteArray> hechas;
    const QString clave = conFila ? sql + QChar(1) : sql;
    auto it = hechas.find(clave);
    if (it == hechas.end() && (sql.startsWith(QLatin1String("SAVEPOINT")) || sql.startsWith(QLatin1String("RELEASE"))))
        it = hechas.insert(clave, sql.toUtf8());
    if (it == hechas.end()) {
        QList<Variante> v;
        for (const Valor& x : valores)
            v << (std::holds_alternative<QString>(x) ? Variante(std::get<QString>(x)) : Variante(std::get<double>(x)));
        const ComunBench::Traduccion t = ComunBench::Traducida(sql, v);
        if (t.valores.size() != qsizetype(valores.size()))
            qFatal("valores escritos en la sentencia: %s", qPrintable(sql));
        QByteArray texto = t.sql;
        if (conFila) {
            const qsizetype desde = texto.indexOf(" FROM ") + 1;
            texto = texto.left(desde) + ", _rowid_ " + texto.mid(desde);
        }
        it = hechas.insert(clave, texto);
    }
    return *it;
}

// The statement of a translation, prepared the first time and kept, as the data layer keeps
// its own prepared statements.
sqlite3_stmt* Preparada(sqlite3* h, const QByteArray& s)
{
    static QHash<QByteArray, sqlite3_stmt*> hechas;
    sqlite3_stmt*& st = hechas[s];
    if (!st && sqlite3_prepare_v2(h, s.constData(), -1, &st, nullptr) != SQLITE_OK)
        qFatal("%s: %s", s.constData(), sqlite3_errmsg(h));
    return st;
}

template <class F> void Crudo(sqlite3* h, const QString& sql, const std::vector<Valor>& valores, F&& fila, bool conFila = false)
{
    const QByteArray& s = Traducida(sql, valores, conFila);
    sqlite3_stmt* st = Preparada(h, s);
    std::vector<QByteArray> textos;
    textos.reserve(valores.size());
    for (size_t i = 0; i < valores.size(); ++i) {
        if (const QString* t = std::get_if<QString>(&valores[i])) {
            textos.push_back(t->toUtf8());
            sqlite3_bind_text(st, int(i + 1), textos.back().constData(), int(textos.back().size()), SQLITE_STATIC);
        } else {
            sqlite3_bind_double(st, int(i + 1), std::get<double>(valores[i]));
        }
    }
    int r;
    while ((r = sqlite3_step(st)) == SQLITE_ROW)
        fila(st);
    if (r != SQLITE_DONE)
        qFatal("%s: %s", s.constData(), sqlite3_errmsg(h));
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}
void Crudo(sqlite3* h, const QString& sql, const std::vector<Valor>& valores)
{
    Crudo(h, sql, valores, [](sqlite3_stmt*) {});
}
QString Texto(sqlite3_stmt* st, int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))); }
QStringList Columna(sqlite3* h, const QString& sql, const std::vector<Valor>& valores, int i)
{
    QStringList r;
    Crudo(h, sql, valores, [&](sqlite3_stmt* st) { r << Texto(st, i); }, true);
    return r;
}

// The codes of a table's rows of a dossier, each pair once; *nulos when a row lacks one.
using Clave = std::pair<QString, QString>;
QList<Clave> ClavesCrudas(sqlite3* h, const QString& tabla, const QString& exp, bool* nulos)
{
    QList<Clave> r;
    QSet<Clave> vistas;
    *nulos = false;
    Crudo(h, QStringLiteral("SELECT codprogr, codproy, codprogr IS NULL OR codproy IS NULL FROM ") + tabla + QStringLiteral(" WHERE codexp=?"),
          {exp}, [&](sqlite3_stmt* st) {
              if (sqlite3_column_int(st, 2) != 0) {
                  *nulos = true;
                  return;
              }
              Clave k{Texto(st, 0), Texto(st, 1)};
              if (!vistas.contains(k)) {
                  vistas.insert(k);
                  r << std::move(k);
              }
          },
          true);
    return r;
}

QString MinusculasAscii(QString s)
{
    for (QChar& c : s)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return s;
}

// The rows of the project tables whose project is gone, as the layer finds them: the dossier's
// projects read once, each table's code pairs looked up among them (a pair of codes that are
// not plain ASCII asked of the database), the rows of a pair without project removed by its
// values.
void EliminaSinProyectoCrudo(sqlite3* h, const QString& exp)
{
    bool nulos = false;
    QSet<Clave> vivos;
    for (const Clave& k : ClavesCrudas(h, QStringLiteral("proy"), exp, &nulos)) {
        const auto ascii = [](const QString& s) {
            return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x80; });
        };
        if (ascii(k.first) && ascii(k.second))
            vivos.insert({MinusculasAscii(k.first), MinusculasAscii(k.second)});
    }
    for (size_t i = 1; i < std::size(TABLAS_PROY); ++i) {
        const QString t = QLatin1String(TABLAS_PROY[i]);
        const QList<Clave> claves = ClavesCrudas(h, t, exp, &nulos);
        if (nulos)
            Crudo(h, QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE codexp=? AND (codprogr IS NULL OR codproy IS NULL)"),
                  {exp});
        for (const Clave& k : claves) {
            const bool vivo = FuncionesJet::IgualSoloSinMayusculas(k.first) && FuncionesJet::IgualSoloSinMayusculas(k.second)
                ? vivos.contains({MinusculasAscii(k.first), MinusculasAscii(k.second)})
                : !Columna(h, QStringLiteral("SELECT codproy FROM proy WHERE codexp=? AND codprogr=? AND codproy=?"),
                           {exp, k.first, k.second}, 0)
                       .isEmpty();
            if (!vivo)
                Crudo(h, QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE codexp=? AND codprogr=? AND codproy=?"),
                      {exp, k.first, k.second});
        }
    }
}

// The renumbering's statements: the lock checks, the removal of left-behind rows, and the
// updates of every code that moves.
void RenumeraCrudo(sqlite3* h)
{
    Crudo(h, QStringLiteral("SELECT COUNT(*) FROM BLOQUEOS"), {});
    for (const QString& exp : Columna(h, QStringLiteral("SELECT codexp FROM exp"), {}, 0)) {
        for (size_t i = 1; i < std::size(TABLAS_PROGR); ++i)
            Crudo(h, QStringLiteral("DELETE FROM %1 WHERE codexp=? AND codprogr NOT IN (SELECT codprogr FROM progr WHERE codexp=?)")
                         .arg(QLatin1String(TABLAS_PROGR[i])),
                  {exp, exp});
        Crudo(h, QStringLiteral("DELETE FROM proy WHERE codexp=? AND codprogr NOT IN (SELECT codprogr FROM progr WHERE codexp=?)"),
              {exp, exp});
        EliminaSinProyectoCrudo(h, exp);
        int n = 0;
        for (const QString& progr :
             Columna(h, QStringLiteral("SELECT codexp,codprogr FROM progr WHERE codexp=? ORDER BY codprogr"), {exp}, 1)) {
            const QString np = Cod(++n);
            if (np != progr)
                for (const char* t : TABLAS_PROGR)
                    Crudo(h, QStringLiteral("UPDATE %1 SET codprogr=? WHERE codexp=? AND codprogr=?").arg(QLatin1String(t)),
                          {np, exp, progr});
            int m = 0;
            for (const QString& proy : Columna(
                     h, QStringLiteral("SELECT codprogr, codproy FROM proy WHERE codexp=? AND codprogr=? ORDER BY codproy"),
                     {exp, progr}, 1)) {
                const QString nq = Cod(++m);
                if (nq != proy)
                    for (const char* t : {"distrib", "distrib_pa"})
                        Crudo(h,
                              QStringLiteral("UPDATE %1 SET coddistrib=? WHERE codexp=? AND codprogr=? AND coddistrib=?")
                                  .arg(QLatin1String(t)),
                              {QStringLiteral("0") + nq, exp, np, QStringLiteral("0") + proy});
                if (nq != proy || np != progr)
                    for (const char* t : TABLAS_PROY)
                        Crudo(h,
                              QStringLiteral("UPDATE %1 SET codprogr=?, codproy=? WHERE codexp=? AND codprogr=? AND codproy=?")
                                  .arg(QLatin1String(t)),
                              {np, nq, exp, progr, proy});
            }
        }
    }
    Crudo(h, QStringLiteral("SELECT COUNT(*) FROM BLOQUEOS"), {});
}

// Each iteration renumbers inside an outer transaction that is rolled back untimed, so that
// every iteration finds the same gaps.
template <class F> void Renumerar(benchmark::State& st, F&& renumera)
{
    entorno();
    for (auto _ : st) {
        st.PauseTiming();
        gConexion->BeginTrans();
        st.ResumeTiming();
        renumera();
        st.PauseTiming();
        gConexion->RollbackTrans();
        st.ResumeTiming();
    }
}

} // namespace

namespace {
void RenumeraMotor();
void CompruebaRenumeracion();
} // namespace

static void BM_Renumerar(benchmark::State& st)
{
    CompruebaRenumeracion();
    Renumerar(st, RenumeraMotor);
}
BENCHMARK(BM_Renumerar)->Unit(benchmark::kMillisecond);

namespace {

void RenumeraMotor()
{
    if (clsDatSolic::Instancia().RenumProgrProy() != 0)
        qFatal("renumeración rechazada");
}

// The copy of the file the renumbering makes before it writes, done raw as the layer does it:
// the file opened and keyed again and read under a read transaction, a new file keyed with the
// same password filled by SQLite's backup API, checked, closed and put in place by its name;
// the copy before it removed, as the layer keeps only its latest ones.
void CopiaCruda()
{
    static int n = 0;
    const QByteArray clave = Pruebas::CarpetaPrograma::Clave().toUtf8();
    const QString dir = entorno().carpeta.Dir() + QStringLiteral("/copias-crudas");
    static const bool hecho = QDir().mkpath(dir);
    (void)hecho;
    const QString destino = dir + QStringLiteral("/copia-%1.db").arg(++n);
    const QString temporal = destino + QStringLiteral(".tmp");
    sqlite3* origen = nullptr;
    sqlite3* copia = nullptr;
    sqlite3_open_v2(QFile::encodeName(entorno().carpeta.RutaBD()).constData(), &origen, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_key(origen, clave.constData(), int(clave.size()));
    sqlite3_exec(origen, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(origen, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_open_v2(QFile::encodeName(temporal).constData(), &copia, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_key(copia, clave.constData(), int(clave.size()));
    sqlite3_backup* b = sqlite3_backup_init(copia, "main", origen, "main");
    const int rc = b ? sqlite3_backup_step(b, -1) : SQLITE_ERROR;
    sqlite3_backup_finish(b);
    sqlite3_exec(origen, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(origen);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(copia, "PRAGMA quick_check(1)", -1, &st, nullptr);
    const bool sana = sqlite3_step(st) == SQLITE_ROW
        && qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
    sqlite3_finalize(st);
    sqlite3_close(copia);
    if (rc != SQLITE_DONE || !sana || !QFile::rename(temporal, destino))
        qFatal("la copia cruda no se hizo");
    QFile::remove(dir + QStringLiteral("/copia-%1.db").arg(n - 1));
}

// The raw side: the copy, then the statements inside the savepoint the layer's transaction
// opens within the outer one.
void RenumeraCrudoEnNivel()
{
    CopiaCruda();
    sqlite3* h = entorno().Handle();
    Crudo(h, QStringLiteral("SAVEPOINT MSysNivel2"), {});
    RenumeraCrudo(h);
    Crudo(h, QStringLiteral("RELEASE MSysNivel2"), {});
    // The closing message names the call, which the layer reads again at each message.
    (void)Columna(h, QStringLiteral("SELECT CODCONV FROM CONV"), {}, 0);
}

// Both sides run the same statements, each inside its own outer transaction, rolled back.
void CompruebaRenumeracion()
{
    static const bool hecho = [] {
        auto enTransaccion = [](void (*f)()) {
            return [f] {
                gConexion->BeginTrans();
                f();
                gConexion->RollbackTrans();
            };
        };
        sqlite3* h = entorno().Handle();
        // Once each first: the layer reads each table's definition at its first use.
        enTransaccion(RenumeraMotor)();
        enTransaccion(RenumeraCrudoEnNivel)();
        ComunBench::MismasSentencias(h, "renumerar", enTransaccion(RenumeraMotor), enTransaccion(RenumeraCrudoEnNivel));
        return true;
    }();
    (void)hecho;
}

} // namespace

static void BM_RenumerarCrudo(benchmark::State& st)
{
    CompruebaRenumeracion();
    Renumerar(st, RenumeraCrudoEnNivel);
}
BENCHMARK(BM_RenumerarCrudo)->Unit(benchmark::kMillisecond);

namespace {

// The roll-up's statements for programme 001 of EXP_C, with the same reads and writes.
void ConsolidaCrudo(sqlite3* h)
{
    const QString exp = QLatin1String(EXP_C), progr = QStringLiteral("001");
    const std::vector<Valor> clave{exp, progr};
    Crudo(h, QStringLiteral("SAVEPOINT consolida"), {});
    Crudo(h, QStringLiteral("SELECT fecboeconv, numaniosejec FROM exp WHERE codexp=?"), {exp});
    Crudo(h, QStringLiteral("SELECT codestpa FROM progr WHERE codexp=? AND codprogr=?"), clave);
    const char* const cols[][2] = {{"perlkova", "perlkova"},   {"perlotras", "perlotrassubv"},   {"perlprop", "perlpropia"},
                                   {"mantkova", "mantkova"},   {"mantotras", "mantotrassubv"},   {"mantprop", "mantpropio"},
                                   {"dietkova", "dietkova"},   {"dietotras", "dietotrassubv"},   {"dietprop", "dietpropia"},
                                   {"inmkova", "inmkova"},     {"inmotras", "inmotrassubv"},     {"inmprop", "inmpropio"},
                                   {"obraskova", "obraskova"}, {"obrasotras", "obrasotrassubv"}, {"obrasprop", "obraspropia"},
                                   {"profalkova", "equipkova"}, {"profalotras", "equipotrassubv"}, {"profalprop", "equippropia"}};
    QStringList sumas, sets, nombres;
    for (const auto& c : cols) {
        sumas << QStringLiteral("SUM(%1)").arg(QLatin1String(c[1]));
        sets << QStringLiteral("%1=?").arg(QLatin1String(c[0]));
        nombres << QLatin1String(c[0]);
    }
    const QStringList anios{QStringLiteral("2025"), QStringLiteral("2026"), QStringLiteral("2027")};
    for (const QString& anio : anios) {
        std::vector<Valor> v;
        Crudo(h, QStringLiteral("SELECT ") + sumas.join(QStringLiteral(", ")) + QStringLiteral(" FROM presupproy WHERE codexp=? AND codprogr=? AND anioejec=?"),
              {exp, progr, anio}, [&](sqlite3_stmt* st) {
                  for (int i = 0; i < 18; ++i)
                      v.push_back(sqlite3_column_double(st, i));
              });
        v.insert(v.end(), {exp, progr, anio});
        Crudo(h, QStringLiteral("UPDATE presup SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE codexp=? AND codprogr=? AND anioejec=?"), v);
        if (sqlite3_changes(h) == 0) {
            std::vector<Valor> w{exp, progr, anio};
            w.insert(w.end(), v.begin(), v.begin() + 18);
            w.insert(w.end(), {0.0, 0.0, 0.0});   // the withholding columns, bound as the layer binds them
            Crudo(h, QStringLiteral("INSERT INTO presup (codexp, codprogr, anioejec, ") + nombres.join(QStringLiteral(", "))
                         + QStringLiteral(", irpfkova, irpfotras, irpfprop) VALUES (?, ?, ?") + QStringLiteral(", ?").repeated(21)
                         + QStringLiteral(")"),
                  w);
        }
    }
    double tot = 0;
    Crudo(h, QStringLiteral("SELECT SUM(perlkova + mantkova + dietkova + inmkova +  obraskova + profalkova + irpfkova) FROM presup WHERE codexp=? AND codprogr=?"),
          clave, [&](sqlite3_stmt* st) { tot = sqlite3_column_double(st, 0); });
    Crudo(h, QStringLiteral("UPDATE progr SET prestot=? WHERE codexp=? AND codprogr=?"), {tot, exp, progr});

    Crudo(h, QStringLiteral("DELETE FROM distrib WHERE codexp=? AND codprogr=?"), clave);
    Crudo(h, QStringLiteral("DELETE FROM distrib_pa WHERE codexp=? AND codprogr=?"), clave);
    struct Lugar {
        QString proy, ccaa, prov, loc, nif, nom;
        double benef;
    };
    std::vector<Lugar> lugares;
    Crudo(h, QStringLiteral("SELECT l.codproy, l.codccaa, l.codprov, l.codloc, p.nifentejec, p.nomentejec, SUM(l.numbenef) AS benef "
                            "FROM proy p, localiz l WHERE p.codexp=? AND p.codprogr=? AND l.codexp=p.codexp AND "
                            "l.codprogr=p.codprogr AND l.codproy=p.codproy GROUP BY l.codproy, l.codccaa, l.codprov, l.codloc, "
                            "p.nifentejec, p.nomentejec ORDER BY l.codproy, l.codccaa, l.codprov, l.codloc"),
          clave, [&](sqlite3_stmt* st) {
              lugares.push_back({Texto(st, 0), Texto(st, 1), Texto(st, 2), Texto(st, 3), Texto(st, 4), Texto(st, 5),
                                 sqlite3_column_double(st, 6)});
          });
    for (const Lugar& l : lugares)
        Crudo(h, QStringLiteral("INSERT INTO distrib (codexp, codprogr, codccaa, codprov, codloc, nifent, descent, benef, coddistrib) "
                                "VALUES (?,?,?,?,?,?,?,?,?)"),
              {exp, progr, l.ccaa, l.prov, l.loc, l.nif, l.nom, l.benef, QStringLiteral("0") + l.proy});
    for (const QString& anio : anios) {
        QHash<QString, double> imp;
        Crudo(h, QStringLiteral("SELECT codproy, SUM(perlkova), SUM(mantkova), SUM(dietkova), SUM(inmkova), SUM(obraskova), "
                                "SUM(equipkova) FROM presupproy WHERE codexp=? AND codprogr=? AND anioejec=? GROUP BY codproy"),
              {exp, progr, anio}, [&](sqlite3_stmt* st) {
                  double a = 0;
                  for (int i = 1; i <= 6; ++i)
                      a += sqlite3_column_double(st, i);
                  imp.insert(Texto(st, 0), a);
              });
        for (size_t i = 0; i < lugares.size(); ++i)
            Crudo(h, QStringLiteral("INSERT INTO distrib_pa (codexp, codprogr, codca, codprov, codloc,  nifent, coddistrib, anioejec, "
                                    "imptsolic)  VALUES (?,?,?,?,?,?,?,?,?)"),
                  {exp, progr, lugares[i].ccaa, lugares[i].prov, lugares[i].loc, lugares[i].nif, QStringLiteral("0") + lugares[i].proy,
                   anio, imp.value(lugares[i].proy) / 2});
    }
    for (const QString& anio : anios) {
        double n = 0, im = 0;
        Crudo(h, QStringLiteral("SELECT SUM(numbenef), SUM(imptbenef) FROM benefproy_pa WHERE codexp=? AND codprogr=? AND anioejec=?"),
              {exp, progr, anio}, [&](sqlite3_stmt* st) {
                  n = sqlite3_column_double(st, 0);
                  im = sqlite3_column_double(st, 1);
              });
        Crudo(h, QStringLiteral("UPDATE benefprogr_pa SET numbenef=?, imptbenef=? WHERE codexp=? AND codprogr=? AND anioejec=?"),
              {n, im, exp, progr, anio});
        if (sqlite3_changes(h) == 0)
            Crudo(h, QStringLiteral("INSERT INTO benefprogr_pa (codexp, codprogr, anioejec, numbenef, imptbenef) VALUES (?, ?, ?, ?, ?)"),
                  {exp, progr, anio, n, im});
    }
    struct Entrada {
        QString proy, desc, cod;
    };
    std::vector<Entrada> profal, vol;
    Crudo(h, QStringLiteral("SELECT CODPROY, CATPROF, CODPROFAL FROM PROFALPROY WHERE CODEXP = ? AND CODPROGR = ? ORDER BY CODPROY, CODPROFAL"),
          clave, [&](sqlite3_stmt* st) { profal.push_back({Texto(st, 0), Texto(st, 1), Texto(st, 2)}); });
    Crudo(h, QStringLiteral("SELECT CODPROY, CUAL, CODVOL FROM VOLPROY WHERE CODEXP = ? AND CODPROGR = ? ORDER BY CODPROY, CODVOL"), clave,
          [&](sqlite3_stmt* st) { vol.push_back({Texto(st, 0), Texto(st, 1), Texto(st, 2)}); });
    for (const char* t : {"PROFALPROGR", "PROFALPROGR_PA", "VOLPROGR", "VOLPROGR_PA"})
        Crudo(h, QStringLiteral("DELETE FROM %1 WHERE CODEXP=? AND CODPROGR=?").arg(QLatin1String(t)), clave);
    int k = 0;
    for (const Entrada& e : profal) {
        const QString cod = Cod(++k, 4);
        Crudo(h, QStringLiteral("INSERT INTO PROFALPROGR (CODEXP, CODPROGR, CATEG, CODPROFAL) VALUES (?, ?, ?, ?) "), {exp, progr, e.desc, cod});
        Crudo(h, QStringLiteral("INSERT INTO PROFALPROGR_PA  (CODEXP, CODPROGR, CODPROFAL, ANIOEJEC, NUM, NUMHORAS, RETRIB, SS, TOTAL) "
                                "SELECT CODEXP, CODPROGR, ?, ANIOEJEC, NUM, NUMHORAS, RETRIB, SS, TOTAL   FROM PROFALPROY_PA  WHERE "
                                "CODEXP = ? AND CODPROGR = ? AND CODPROY = ? AND CODPROFAL = ? "),
              {cod, exp, progr, e.proy, e.cod});
    }
    k = 0;
    for (const Entrada& e : vol) {
        const QString cod = Cod(++k, 4);
        Crudo(h, QStringLiteral("INSERT INTO VOLPROGR (CODEXP, CODPROGR, CUALPROF, CODVOL) VALUES (?, ?, ?, ?) "), {exp, progr, e.desc, cod});
        Crudo(h, QStringLiteral("INSERT INTO VOLPROGR_PA  (CODEXP, CODPROGR, CODVOL, ANIOEJEC, NUM, FUNC, NUMHORAS) SELECT CODEXP, "
                                "CODPROGR, ?, ANIOEJEC, NUM, FUNC, NUMHORAS   FROM VOLPROY_PA  WHERE CODEXP = ? AND CODPROGR = ? "
                                "AND CODPROY = ? AND CODVOL = ? "),
              {cod, exp, progr, e.proy, e.cod});
    }
    Crudo(h, QStringLiteral("RELEASE consolida"), {});
}

} // namespace

static void BM_Consolidar(benchmark::State& st)
{
    entorno();
    for (auto _ : st)
        if (Consolidacion::ReconstrProgr(QLatin1String(EXP_C), QStringLiteral("001")) != 0)
            qFatal("consolidación fallida");
}
BENCHMARK(BM_Consolidar)->Unit(benchmark::kMillisecond);

static void BM_ConsolidarCrudo(benchmark::State& st)
{
    sqlite3* h = entorno().Handle();
    for (auto _ : st)
        ConsolidaCrudo(h);
}
BENCHMARK(BM_ConsolidarCrudo)->Unit(benchmark::kMillisecond);

RAZON(BM_Renumerar, BM_RenumerarCrudo);
RAZON(BM_Consolidar, BM_ConsolidarCrudo);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Razones::Ejecuta();
    benchmark::Shutdown();
    gConexion.reset();
    return 0;
}
