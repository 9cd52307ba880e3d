// The entity board grid (four columns: text, text, date, text) with 500 members (times
// QUELMIRA_BENCH_ESCALA), loaded and saved through the grid control and its binding, against
// the same statements run raw on SQLCipher, each the data layer's translation
// (ComunBench::Traducida), prepared once and kept as the layer keeps its own:
//   - load: the catalogue's "S-JUNTA" into the grid (cells formatted, dates shown dd/mm/yyyy)
//     against the raw SELECT's rows shown in a plain QTableWidget (the class the grid is; one
//     item per cell, the date rewritten); and, without a ratio, against the raw rows read into
//     a list;
//   - save: the board's delete and the flat save through "I-JUNTA" (one INSERT per row, values
//     read from the grid's cells and bound) against the raw delete and INSERT, the values read
//     from the same grid's cells, both inside a savepoint rolled back each time, so that the
//     disk sync does not hide the cost (checked once, statement for statement, before the runs).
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
const int N = ComunBench::Escalado(500);

void LlenaBanco(Motor::BaseDatos& db)
{
    db.Execute(QStringLiteral("CREATE TABLE ENT (NIF TEXT(12), NOM TEXT(180))"));
    db.Execute(QStringLiteral("CREATE TABLE JUNTA (NIFENT TEXT(12), CARGO TEXT(40), NOM TEXT(40), FECNOMBRAM TEXT(8), "
                              "MODOELEC TEXT(12))"));
    db.Execute(QStringLiteral("INSERT INTO ENT VALUES ('A-01234567-Z', 'Asociación de prueba')"));
    ComunBench::InsertaFilas(db.Handle(), "INSERT INTO JUNTA VALUES ('A-01234567-Z', ?1, ?2, ?3, 'Asamblea')", N,
                             [](sqlite3_stmt* st, int i) {
                                 const QByteArray cargo = QStringLiteral("Vocal %1").arg(i).toUtf8();
                                 const QByteArray nom = QStringLiteral("Miembro O'Brien %1").arg(i).toUtf8();
                                 const QByteArray fecha = QByteArray::number(20000101 + (i % 28));
                                 sqlite3_bind_text(st, 1, cargo.constData(), int(cargo.size()), SQLITE_TRANSIENT);
                                 sqlite3_bind_text(st, 2, nom.constData(), int(nom.size()), SQLITE_TRANSIENT);
                                 sqlite3_bind_text(st, 3, fecha.constData(), int(fecha.size()), SQLITE_TRANSIENT);
                             });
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
// The grid's flat INSERT as its binding writes it ("$CC" the stored columns, "$V" each a "?").
const char* const INSERT = "INSERT INTO JUNTA (NIFENT, CARGO,NOM,FECNOMBRAM,MODOELEC) VALUES (?, ?, ?, ?, ?)";

// A statement of the baselines as the data layer translates it for the board's entity (the
// same collation and plan), prepared once.
std::unique_ptr<ComunBench::Preparada> Preparada(const char* sql, QList<Variante> valores = {Variante(nif)})
{
    return std::make_unique<ComunBench::Preparada>(banco().entorno.Handle(),
                                                   ComunBench::Traducida(QString::fromLatin1(sql), valores, ComunBench::ValorDeLaCapa));
}

struct Crudo {
    std::unique_ptr<ComunBench::Preparada> sel = Preparada(SELECT), del = Preparada(DELETE),
                                           ins = Preparada(INSERT, {Variante(nif), Variante(QString()), Variante(QString()),
                                                                    Variante(QString()), Variante(QString())});
};

// Kept with the environment, finalised before its connection closes.
std::unique_ptr<Crudo>& crudoUnico()
{
    static std::unique_ptr<Crudo> c;
    return c;
}
Crudo& crudo()
{
    if (!crudoUnico())
        crudoUnico() = std::make_unique<Crudo>();
    return *crudoUnico();
}

QString Texto(sqlite3_stmt* s, int c) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c))); }

// --- One run of each side, in functions of their own for callgrind's --toggle-collect --------

[[gnu::noipa]] void CargaGrd(ctlGrd& g) { g.BD2Ctl(); }

// The raw rows into a list.
[[gnu::noipa]] qsizetype CargaLista(Crudo& c)
{
    QList<QStringList> l;
    sqlite3_stmt* s = c.sel->get();
    ComunBench::Enlaza(s, {ComunBench::ValorDeLaCapa(Variante(nif))});
    while (sqlite3_step(s) == SQLITE_ROW) {
        QStringList fila;
        for (int k = 0; k < 4; ++k)
            fila << Texto(s, k);
        l << fila;
    }
    sqlite3_reset(s);
    return l.size();
}

// The raw rows shown in the table.
[[gnu::noipa]] int CargaTabla(Crudo& c, QTableWidget& t)
{
    t.setRowCount(0);
    sqlite3_stmt* s = c.sel->get();
    ComunBench::Enlaza(s, {ComunBench::ValorDeLaCapa(Variante(nif))});
    int fila = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        t.setRowCount(fila + 1);
        for (int k = 0; k < 4; ++k) {
            QString v = Texto(s, k);
            if (k == 2)
                v = Fechas::AMD2DMA(v);
            t.setItem(fila, k, new QTableWidgetItem(v));
        }
        ++fila;
    }
    sqlite3_reset(s);
    return fila;
}

[[gnu::noipa]] void GuardaGrd(ctlGrd& g)
{
    gConexion->BeginTrans();
    const CED::SentenciaConValores borra = CED::SustituyeVars(CED::SentPorCodigo(QStringLiteral("D-JUNTA")));
    AccesoBD::EjecutaSQL(borra.sql, borra.valores);
    g.Ctl2BD();
    gConexion->RollbackTrans();
}

[[gnu::noipa]] void GuardaCrudo(Crudo& c, const ctlGrd& g)
{
    sqlite3* h = banco().entorno.Handle();
    ComunBench::Directa(h, "SAVEPOINT MSysNivel2");
    c.del->Ejecuta();
    const TraductorJet::ValorEnlazado n = ComunBench::ValorDeLaCapa(Variante(nif));
    for (int f = 1; f <= g.NumFilas(); ++f) {
        QList<TraductorJet::ValorEnlazado> v{n};
        for (int k = 1; k <= 4; ++k)
            v << ComunBench::ValorDeLaCapa(Variante(k == 3 ? Fechas::DMA2AMD(g.TextXY(f, k)) : g.TextXY(f, k)));
        c.ins->Ejecuta(v);
    }
    ComunBench::Directa(h, "ROLLBACK TO MSysNivel2; RELEASE MSysNivel2");
}

// Both saves run the same statements (inside the outer transaction the runs hold).
void CompruebaGuardado()
{
    ctlGrd& g = banco().grid;
    Crudo& c = crudo();
    gConexion->BeginTrans();
    GuardaGrd(g);
    ComunBench::MismasSentencias(banco().entorno.Handle(), "guardar rejilla", [&] { GuardaGrd(g); }, [&] { GuardaCrudo(c, g); });
    gConexion->RollbackTrans();
}

void BM_CargarGrdControl(benchmark::State& st)
{
    ctlGrd& g = banco().grid;
    for (auto _ : st)
        CargaGrd(g);
    st.counters["filas"] = g.NumFilas();
}
BENCHMARK(BM_CargarGrdControl)->Unit(benchmark::kMicrosecond);

void BM_CargarGrdSQLite(benchmark::State& st)
{
    Crudo& c = crudo();
    qsizetype filas = 0;
    for (auto _ : st)
        filas = CargaLista(c);
    st.counters["filas"] = double(filas);
}
BENCHMARK(BM_CargarGrdSQLite)->Unit(benchmark::kMicrosecond);

void BM_CargarGrdSQLiteTabla(benchmark::State& st)
{
    Crudo& c = crudo();
    QTableWidget t;
    t.setColumnCount(4);
    for (auto _ : st)
        CargaTabla(c, t);
    st.counters["filas"] = t.rowCount();
}
BENCHMARK(BM_CargarGrdSQLiteTabla)->Unit(benchmark::kMicrosecond);

void BM_GuardarGrdControl(benchmark::State& st)
{
    ctlGrd& g = banco().grid;
    gConexion->BeginTrans();
    for (auto _ : st)
        GuardaGrd(g);
    gConexion->RollbackTrans();
}
BENCHMARK(BM_GuardarGrdControl)->Unit(benchmark::kMicrosecond);

void BM_GuardarGrdSQLite(benchmark::State& st)
{
    Crudo& c = crudo();
    const ctlGrd& g = banco().grid;
    gConexion->BeginTrans();
    for (auto _ : st)
        GuardaCrudo(c, g);
    gConexion->RollbackTrans();
}
BENCHMARK(BM_GuardarGrdSQLite)->Unit(benchmark::kMicrosecond);

RAZON(BM_CargarGrdControl, BM_CargarGrdSQLiteTabla);
RAZON(BM_GuardarGrdControl, BM_GuardarGrdSQLite);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    CompruebaGuardado();
    Razones::Ejecuta();
    benchmark::Shutdown();
    crudoUnico().reset();
    delete unico();
    return 0;
}
