// The submission file of one dossier with 50 programmes and 1,000 projects (rows in most of
// the file's tables; QUELMIRA_BENCH_ESCALA multiplies both, up to 999 programmes), against the
// exchange-file writer alone over the same rows: the same 43 tables in the same order read
// with plain "codexp=" statements, without the checks and the filters that keep orphan rows
// out. The baseline does less than ours: the ratio is what the checks and filters add to the
// writing of the same rows.
#include "ComunBench.h"
#include "Razones.h"

#include "data/AccesoBD.h"
#include "data/clsConexion.h"
#include "data/esquema/CarpetaPrograma.h"
#include "interchange/HerramIU.h"
#include "interchange/XML.h"
#include "util/Mensajes.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString EXP = QStringLiteral("101G1234567820260217");
const QString NIF = QStringLiteral("G12345678");
const int NumProgr = std::min(999, ComunBench::Escalado(50));
const int ProyPorProgr = std::clamp(ComunBench::Escalado(1000) / NumProgr, 1, 999);
// 10 files per side at 1×, fewer at larger sizes.
const int Iteraciones = std::max(2, int(10 / ComunBench::Escala()));

void Exec(sqlite3* h, const QString& sql)
{
    const QByteArray s = sql.toUtf8();
    if (sqlite3_exec(h, s.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("%s: %s", s.constData(), sqlite3_errmsg(h));
}

void Llena(sqlite3* h)
{
    Exec(h, QStringLiteral("BEGIN"));
    Exec(h, QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES ('%1', 'Asociación de prueba')").arg(NIF));
    Exec(h, QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) VALUES ('%1', '%2', '101', "
                           "'20260217', 1)")
                .arg(EXP, NIF));
    for (int j = 0; j < 10; ++j)
        Exec(h, QStringLiteral("INSERT INTO JUNTA (NIFENT, CARGO, NOM) VALUES ('%1', 'Vocal', 'Persona %2')").arg(NIF).arg(j));
    for (int p = 1; p <= NumProgr; ++p) {
        const QString base = QStringLiteral("'%1', '%2'").arg(EXP).arg(p, 3, 10, QLatin1Char('0'));
        Exec(h, QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODCOLECT, CODTIPPROGR, CODESTPA, DESCPROGR) "
                               "VALUES (%1, 'Programa de atención & apoyo', '01', '01', 0, 'Descripción larga del programa')")
                    .arg(base));
        for (int a = 1; a <= 3; ++a) {
            Exec(h, QStringLiteral("INSERT INTO ACTIVPROGR (CODEXP, CODPROGR, NOMACTIV, CODACTIV) VALUES (%1, 'Actividad', '000%2')")
                        .arg(base)
                        .arg(a));
            Exec(h, QStringLiteral("INSERT INTO ACTIVPROGR_PA (CODEXP, CODPROGR, CODACTIV, ANIOEJEC, NUMBENEF) "
                                   "VALUES (%1, '000%2', '2026', 10)")
                        .arg(base)
                        .arg(a));
            Exec(h, QStringLiteral("INSERT INTO DISTRIB (CODEXP, CODPROGR, CODCCAA, CODPROV, CODLOC, NIFENT, DESCENT, BENEF, "
                                   "CODDISTRIB) VALUES (%1, '01', '04', '001', '%2', 'Sede', 10, '000%3')")
                        .arg(base, NIF)
                        .arg(a));
            Exec(h, QStringLiteral("INSERT INTO DISTRIB_PA (CODEXP, CODPROGR, CODCA, CODPROV, CODLOC, NIFENT, ANIOEJEC, IMPTSOLIC, "
                                   "CODDISTRIB) VALUES (%1, '01', '04', '001', '%2', '2026', 1000.5, '000%3')")
                        .arg(base, NIF)
                        .arg(a));
        }
        Exec(h, QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, PERLKOVA, MANTKOVA) VALUES (%1, '2026', 4000, 5000)")
                    .arg(base));
        Exec(h, QStringLiteral("INSERT INTO BENEFPROGR_PA (CODEXP, CODPROGR, ANIOEJEC, NUMBENEF) VALUES (%1, '2026', 30)").arg(base));
        for (int q = 1; q <= ProyPorProgr; ++q) {
            const QString bq = base + QStringLiteral(", '%1'").arg(q, 3, 10, QLatin1Char('0'));
            Exec(h, QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY, DESCPROY) VALUES (%1, 'Proyecto', "
                                   "'Descripción del proyecto')")
                        .arg(bq));
            Exec(h, QStringLiteral("INSERT INTO PRESUPPROY (CODEXP, CODPROGR, CODPROY, ANIOEJEC, PERLKOVA, MANTKOVA) "
                                   "VALUES (%1, '2026', 200, 250)")
                        .arg(bq));
            Exec(h, QStringLiteral("INSERT INTO ACTIVPROY (CODEXP, CODPROGR, CODPROY, NOMACTIV, CODACTIV) VALUES (%1, 'Charla', '0001')")
                        .arg(bq));
            Exec(h, QStringLiteral("INSERT INTO ACTIVPROY_PA (CODEXP, CODPROGR, CODPROY, CODACTIV, ANIOEJEC, NUMBENEF) "
                                   "VALUES (%1, '0001', '2026', 3)")
                        .arg(bq));
            Exec(h, QStringLiteral("INSERT INTO BENEFPROY_PA (CODEXP, CODPROGR, CODPROY, ANIOEJEC, NUMBENEF) VALUES (%1, '2026', 3)")
                        .arg(bq));
            Exec(h, QStringLiteral("INSERT INTO LOCALIZ (CODEXP, CODPROGR, CODPROY, CODCCAA, CODPROV, CODLOC, NUMBENEF) "
                                   "VALUES (%1, '01', '04', '001', 3)")
                        .arg(bq));
        }
    }
    Exec(h, QStringLiteral("COMMIT"));
}

struct Entorno {
    Pruebas::CarpetaPrograma carpeta;
    Mensajes::GuionPrueba silencio;   // the outcome message is recorded, not shown
    Entorno()
    {
        if (!carpeta.Valida())
            qFatal("%s", qPrintable(carpeta.Error()));
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
        Llena(gConexion->ConexDB()->Handle());
    }
    QString Salida() const { return QDir(carpeta.Dir()).filePath(QStringLiteral("salida.xml")); }
};

Entorno& entorno()
{
    static Entorno e;
    return e;
}

// One file of each side, in functions of their own for callgrind's --toggle-collect.
[[gnu::noipa]] bool GeneraMinisterio(Entorno& e)
{
    e.silencio->mostrados.clear();
    return Herram::GenFicMinisterio(NIF, EXP, e.Salida());
}
[[gnu::noipa]] void GeneraMismasFilas(const Entorno& e, const QStringList& sentencias)
{
    XML::GenFicXML(e.Salida(), QStringLiteral("ES2KOVA"), sentencias, QStringLiteral("0"));
}

void BM_GenFicMinisterio(benchmark::State& st)
{
    Entorno& e = entorno();
    for (auto _ : st)
        if (!GeneraMinisterio(e))
            st.SkipWithError("no se generó el fichero");
}
BENCHMARK(BM_GenFicMinisterio)->Unit(benchmark::kMillisecond)->Iterations(ComunBench::Iteraciones(Iteraciones));

// Baseline: the writer alone, one plain statement per table over the same rows.
void BM_GenFicXMLMismasFilas(benchmark::State& st)
{
    Entorno& e = entorno();
    QStringList sentencias;
    for (const QString& s : Herram::SentenciasMinisterio(NIF, EXP)) {
        const QString tabla = AccesoBD::TablaDeSQL(s);
        const QString filtro = tabla == QLatin1String("ent")     ? QStringLiteral("nif='") + NIF + QLatin1Char('\'')
                               : tabla == QLatin1String("junta") ? QStringLiteral("nifent='") + NIF + QLatin1Char('\'')
                                                                 : QStringLiteral("codexp='") + EXP + QLatin1Char('\'');
        const qsizetype orden = s.indexOf(QLatin1String(" ORDER BY "));
        sentencias << QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE ") + filtro + (orden >= 0 ? s.mid(orden) : QString());
    }
    for (auto _ : st)
        GeneraMismasFilas(e, sentencias);
}
BENCHMARK(BM_GenFicXMLMismasFilas)->Unit(benchmark::kMillisecond)->Iterations(ComunBench::Iteraciones(Iteraciones));

} // namespace

RAZON(BM_GenFicMinisterio, BM_GenFicXMLMismasFilas);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The dossier is made before any measurement, so that neither benchmark counts it.
    entorno();
    Razones::Ejecuta();
    benchmark::Shutdown();
    gConexion.reset();
    return 0;
}
