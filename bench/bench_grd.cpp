// The entity board grid (four columns: text, text, date, text) with 500 members, loaded and
// saved through the grid control and its binding, against the same statements run raw on
// SQLCipher:
//   - load: the catalogue's "S-JUNTA" into the grid (cells formatted, dates shown dd/mm/yyyy)
//     against the SELECT prepared, stepped and its texts read into a list of rows, and against
//     the same rows shown in a plain table (one item per cell, the date rewritten);
//   - save: the board's delete and the flat save through "I-JUNTA" (one INSERT per row, values
//     bound) against the delete and the INSERT prepared once and bound per row, both inside a
//     savepoint rolled back each time, so that the disk sync does not hide the cost.
// The raw SELECT and DELETE are the data layer's translations of the same statements (the same
// collation and plan).
#include "ComunBench.h"

#include "binding/CED.h"
#include "context/clsDatSolic.h"
#include "controls/ctlGrd.h"
#include "data/AccesoBD.h"
#include "util/Fechas.h"

#include <QApplication>
#include <QFile>
#include <QTableWidget>

namespace {

const QString clave = QStringLiteral("clave-de-banco");
const QString nif = QStringLiteral("A-01234567-Z");
constexpr int N = 500;

void LlenaBanco(Motor::BaseDatos& db)
{
    db.Execute(QStringLiteral("CREATE TABLE ENT (NIF TEXT(12), NOM TEXT(180))"));
    db.Execute(QStringLiteral("CREATE TABLE JUNTA (NIFENT TEXT(12), CARGO TEXT(40), NOM TEXT(40), FECNOMBRAM TEXT(8), "
                              "MODOELEC TEXT(12))"));
    db.Execute(QStringLiteral("INSERT INTO ENT VALUES ('A-01234567-Z', 'Asociación de prueba')"));
    for (int i = 0; i < N; ++i)
        db.Execute(QStringLiteral("INSERT INTO JUNTA VALUES ('A-01234567-Z', 'Vocal %1', 'Miembro O''Brien %1', '%2', 'Asamblea')")
                       .arg(i)
                       .arg(20000101 + (i % 28)));
}

// The program folder with the board's statements as the catalogue, the context on the entity
// and a grid designed as the entity window's board.
struct Banco {
    ComunBench::EntornoBanco entorno{clave, LlenaBanco};
    ctlGrd grid;

    Banco()
    {
        QFile::copy(QStringLiteral(QUELMIRA_SOURCE_DIR "/resources/sentencias/frmDatEnt.xml"),
                    entorno.Dir() + QStringLiteral("/sent.dat"));
        CED::DescartaCatalogo();
        clsDatSolic& d = DatSolic();
        d.EstApp(EST_ENT);
        d.TipOper(OPER_MODIF);
        d.NIFEnt(nif);
        grid.setObjectName(QStringLiteral("grdJunta"));
        grid.setCamposBD(QStringLiteral("CARGO,NOM,FECNOMBRAM,MODOELEC"));
        grid.setTitulos(QStringLiteral("Cargo,Nombre,Fecha nombramiento,Modo de elección"));
        grid.setAnchos(QStringLiteral("2500,2500,1500,2500"));
        grid.setFormatos(QStringLiteral("T,T,F,T"));
        grid.setCodSQLSel(QStringLiteral("S-JUNTA"));
        grid.setCodSQLIns(QStringLiteral("I-JUNTA"));
        grid.BD2Ctl();
    }
};

Banco*& unico()
{
    static Banco* b = nullptr;
    return b;
}

// Made at first use, deleted before the application object goes.
Banco& banco()
{
    if (!unico())
        unico() = new Banco;
    return *unico();
}

const char* const SELECT = "SELECT CARGO, NOM, FECNOMBRAM, MODOELEC FROM JUNTA WHERE NIFENT=?";
const char* const DELETE = "DELETE FROM JUNTA WHERE NIFENT=?";

// A statement of the baselines as the data layer translates it for the board's entity (the
// same collation and plan), with its values to bind.
ComunBench::Traduccion Traducida(const char* sql)
{
    banco();
    return ComunBench::Traducida(QString::fromLatin1(sql), {Variante(nif)});
}

void BM_CargarGrdControl(benchmark::State& st)
{
    ctlGrd& g = banco().grid;
    for (auto _ : st)
        g.BD2Ctl();
    st.counters["filas"] = g.NumFilas();
}
BENCHMARK(BM_CargarGrdControl)->Unit(benchmark::kMicrosecond);

void BM_CargarGrdSQLite(benchmark::State& st)
{
    sqlite3* h = banco().entorno.Handle();
    const ComunBench::Traduccion sel = Traducida(SELECT);
    qsizetype filas = 0;
    for (auto _ : st) {
        QList<QStringList> l;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, sel.sql.constData(), -1, &s, nullptr);
        ComunBench::Enlaza(s, sel.valores);
        while (sqlite3_step(s) == SQLITE_ROW) {
            QStringList fila;
            for (int c = 0; c < 4; ++c)
                fila << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
            l << fila;
        }
        sqlite3_finalize(s);
        filas = l.size();
        benchmark::DoNotOptimize(l);
    }
    st.counters["filas"] = double(filas);
}
BENCHMARK(BM_CargarGrdSQLite)->Unit(benchmark::kMicrosecond);

// The same rows shown in a plain table: the raw SELECT, the date rewritten dd/mm/yyyy, one
// item per cell.
void BM_CargarGrdSQLiteTabla(benchmark::State& st)
{
    sqlite3* h = banco().entorno.Handle();
    const ComunBench::Traduccion sel = Traducida(SELECT);
    QTableWidget t;
    t.setColumnCount(4);
    for (auto _ : st) {
        t.setRowCount(0);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, sel.sql.constData(), -1, &s, nullptr);
        ComunBench::Enlaza(s, sel.valores);
        int fila = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            t.setRowCount(fila + 1);
            for (int c = 0; c < 4; ++c) {
                QString v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
                if (c == 2)
                    v = Fechas::AMD2DMA(v);
                t.setItem(fila, c, new QTableWidgetItem(v));
            }
            ++fila;
        }
        sqlite3_finalize(s);
    }
    st.counters["filas"] = t.rowCount();
}
BENCHMARK(BM_CargarGrdSQLiteTabla)->Unit(benchmark::kMicrosecond);

void BM_GuardarGrdControl(benchmark::State& st)
{
    ctlGrd& g = banco().grid;
    gConexion->BeginTrans();
    for (auto _ : st) {
        gConexion->BeginTrans();
        const CED::SentenciaConValores borra = CED::SustituyeVars(CED::SentPorCodigo(QStringLiteral("D-JUNTA")));
        AccesoBD::EjecutaSQL(borra.sql, borra.valores);
        g.Ctl2BD();
        gConexion->RollbackTrans();
    }
    gConexion->RollbackTrans();
}
BENCHMARK(BM_GuardarGrdControl)->Unit(benchmark::kMicrosecond);

void BM_GuardarGrdSQLite(benchmark::State& st)
{
    sqlite3* h = banco().entorno.Handle();
    ctlGrd& g = banco().grid;
    // The rows as the grid shows them.
    QList<QStringList> filas;
    for (int f = 1; f <= g.NumFilas(); ++f)
        filas << QStringList{g.TextXY(f, 1), g.TextXY(f, 2), g.TextXY(f, 3), g.TextXY(f, 4)};
    const QByteArray n = nif.toUtf8();
    const ComunBench::Traduccion del = Traducida(DELETE);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    for (auto _ : st) {
        sqlite3_exec(h, "SAVEPOINT banco", nullptr, nullptr, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, del.sql.constData(), -1, &s, nullptr);
        ComunBench::Enlaza(s, del.valores);
        sqlite3_step(s);
        sqlite3_finalize(s);
        sqlite3_prepare_v2(h, "INSERT INTO JUNTA (NIFENT, CARGO, NOM, FECNOMBRAM, MODOELEC) VALUES (?, ?, ?, ?, ?)", -1, &s, nullptr);
        for (const QStringList& f : filas) {
            const QByteArray v[4] = {f[0].toUtf8(), f[1].toUtf8(), Fechas::DMA2AMD(f[2]).toUtf8(), f[3].toUtf8()};
            sqlite3_bind_text(s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
            for (int c = 0; c < 4; ++c)
                sqlite3_bind_text(s, c + 2, v[c].constData(), int(v[c].size()), SQLITE_TRANSIENT);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_exec(h, "ROLLBACK TO banco; RELEASE banco", nullptr, nullptr, nullptr);
    }
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
}
BENCHMARK(BM_GuardarGrdSQLite)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete unico();
    return 0;
}
