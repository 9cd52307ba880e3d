// Saving the entity window through the form engine (the delete group "DelEnt", entity and
// board, and the insert group "InsEnt" filled from the window's 20 controls; the window has
// no board grid here) against the same three statements run raw on SQLCipher: the data layer's
// translations (ComunBench::Traducida), prepared once and kept as the layer keeps its own, the
// values read from the same window's controls and bound at each save, in a transaction of the
// same shape (checked once, statement for statement, before the runs):
//   - committed each time, as a save is;
//   - inside a savepoint rolled back each time, so that the disk sync does not hide the cost
//     of the engine.
// The file holds 100 other entities with 5 board members each (times QUELMIRA_BENCH_ESCALA):
// the deletes read the whole of both tables.
#include "ComunBench.h"

#include "binding/VentanaEntPrueba.h"

#include "binding/CED.h"
#include "binding/CEDFormularios.h"
#include "context/clsDatSolic.h"
#include "util/Fechas.h"

#include <QApplication>
#include <QFile>

namespace {

const QString clave = QStringLiteral("clave-de-banco");
const QString nif = QStringLiteral("A-01234567-Z");
const int OtrasEntidades = ComunBench::Escalado(100);
constexpr int MiembrosPorEntidad = 5;

void LlenaBanco(Motor::BaseDatos& db)
{
    db.Execute(QStringLiteral("CREATE TABLE ENT (NIF TEXT(12), NOM TEXT(180), SIGLAS TEXT(12), DOM TEXT(40), CP TEXT(5), "
                              "CODPROV TEXT(2), CODLOC TEXT(3), TEL TEXT(10), FAX TEXT(10), EMAIL TEXT(40), "
                              "WEB TEXT(50), CODTIP TEXT(2), CODAMB TEXT(2), CODAMBTERRIT TEXT(2), FIN TEXT(255), "
                              "FECCONST TEXT(8), FECUTIL TEXT(8), NOMREPRES TEXT(40), CARGOREPRES TEXT(40), "
                              "DNIREPRES TEXT(10))"));
    db.Execute(QStringLiteral("CREATE TABLE JUNTA (NIFENT TEXT(12), CARGO TEXT(40), NOM TEXT(40), FECNOMBRAM TEXT(8), "
                              "MODOELEC TEXT(12))"));
    auto nifDe = [](int i) { return QStringLiteral("B-%1-Z").arg(i, 8, 10, QLatin1Char('0')).toUtf8(); };
    ComunBench::InsertaFilas(db.Handle(), "INSERT INTO ENT (NIF, NOM, FECCONST) VALUES (?1, 'Otra entidad', '19990615')",
                             OtrasEntidades, [&](sqlite3_stmt* st, int i) {
                                 const QByteArray n = nifDe(i);
                                 sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
                             });
    ComunBench::InsertaFilas(db.Handle(), "INSERT INTO JUNTA VALUES (?1, 'Vocal', 'Miembro', '20000101', 'Asamblea')",
                             OtrasEntidades * MiembrosPorEntidad, [&](sqlite3_stmt* st, int i) {
                                 const QByteArray n = nifDe(i / MiembrosPorEntidad);
                                 sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
                             });
}

// The program folder with the database, the shipped entity statements as the catalogue, the
// context on a stored entity and its window filled.
struct Banco {
    ComunBench::EntornoBanco entorno{clave, LlenaBanco};
    PruebasCED::VentanaEnt ventana;

    Banco()
    {
        QFile::copy(QStringLiteral(QUELMIRA_SOURCE_DIR "/resources/sentencias/frmDatEnt.xml"),
                    entorno.Dir() + QStringLiteral("/sent.dat"));
        CED::DescartaCatalogo();
        CED::FijaVentanasAbiertas([this] { return QList<QWidget*>{&ventana}; });
        clsDatSolic& d = DatSolic();
        d.EstApp(EST_ENT);
        d.TipOper(OPER_MODIF);
        d.NIFEnt(nif);
        for (const PruebasCED::CampoEnt& c : PruebasCED::CamposEnt())
            ventana.Pon(c.columna, QStringLiteral("x"));
        ventana.Pon("NIF", nif);
        ventana.Pon("NOM", QStringLiteral("Asociación de prueba O'Brien"));
        ventana.Pon("FECCONST", QStringLiteral("15/06/1999"));
        ventana.Pon("FECUTIL", QStringLiteral("01/02/2010"));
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

// --- The form engine ---------------------------------------------------------------------------

void grupos()
{
    if (CED::DelBD(QStringLiteral("DelEnt")) != 0 || CED::InsBD(QStringLiteral("InsEnt")) != 0)
        qFatal("guardado rechazado");
}

// One save, committed.
[[gnu::noipa]] void GuardaMotor()
{
    gConexion->BeginTrans();
    grupos();
    gConexion->CommitTrans();
}

// One save inside a level rolled back (the caller holds the outer transaction).
[[gnu::noipa]] void GuardaMotorDeshecho()
{
    gConexion->BeginTrans();
    grupos();
    gConexion->RollbackTrans();
}

// --- Raw SQLCipher -----------------------------------------------------------------------------

// The same statements as the data layer translates them, each prepared once.
struct Crudo {
    sqlite3* h;
    ComunBench::Preparada del, delJunta, ins;

    explicit Crudo(sqlite3* h_)
        : h(h_),
          del(h, ComunBench::Traducida(QStringLiteral("DELETE FROM ENT WHERE NIF=?"), {Variante(nif)}, ComunBench::ValorDeLaCapa)),
          delJunta(h, ComunBench::Traducida(QStringLiteral("DELETE FROM JUNTA WHERE NIFENT=?"), {Variante(nif)}, ComunBench::ValorDeLaCapa)),
          ins(h, ComunBench::Traducida(Insercion(), Valores(), ComunBench::ValorDeLaCapa))
    {
    }

    // The INSERT of the window's columns, in the order of its controls.
    static QString Insercion()
    {
        QStringList cols, marcas;
        for (const PruebasCED::CampoEnt& c : PruebasCED::CamposEnt()) {
            cols << QString::fromUtf8(c.columna);
            marcas << QStringLiteral("?");
        }
        return QStringLiteral("INSERT INTO ENT (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
               + marcas.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    // The window's values now, as they are stored (dates as yyyymmdd).
    static QList<Variante> Valores()
    {
        QList<Variante> v;
        for (const PruebasCED::CampoEnt& c : PruebasCED::CamposEnt()) {
            const QString t = banco().ventana.Lee(c.columna);
            v << Variante(c.tipo == CampoDatos::TipoCampo::Fecha ? Fechas::DMA2AMD(t) : t);
        }
        return v;
    }

    // The three statements, the INSERT with the values read from the window.
    void Sentencias()
    {
        del.Ejecuta();
        delJunta.Ejecuta();
        QList<TraductorJet::ValorEnlazado> valores;
        for (const Variante& v : Valores())
            valores << ComunBench::ValorDeLaCapa(v);
        ins.Ejecuta(valores);
    }
};

[[gnu::noipa]] void GuardaCrudo(Crudo& c)
{
    ComunBench::Directa(c.h, "BEGIN IMMEDIATE");
    c.Sentencias();
    ComunBench::Directa(c.h, "COMMIT");
}

[[gnu::noipa]] void GuardaCrudoDeshecho(Crudo& c)
{
    ComunBench::Directa(c.h, "SAVEPOINT MSysNivel2");
    c.Sentencias();
    ComunBench::Directa(c.h, "ROLLBACK TO MSysNivel2; RELEASE MSysNivel2");
}

// Kept with the environment, finalised before its connection closes.
std::unique_ptr<Crudo>& crudoUnico()
{
    static std::unique_ptr<Crudo> c;
    return c;
}
Crudo& crudo()
{
    if (!crudoUnico())
        crudoUnico() = std::make_unique<Crudo>(banco().entorno.Handle());
    return *crudoUnico();
}

// Both sides run the same statements, in a committed save and in one rolled back.
void CompruebaPares()
{
    sqlite3* h = banco().entorno.Handle();
    Crudo& c = crudo();
    GuardaMotor();   // the layer's caches filled, as in the runs
    ComunBench::MismasSentencias(h, "guardar entidad", GuardaMotor, [&] { GuardaCrudo(c); });
    gConexion->BeginTrans();
    ComunBench::MismasSentencias(h, "guardar entidad deshecho", GuardaMotorDeshecho, [&] { GuardaCrudoDeshecho(c); });
    gConexion->RollbackTrans();
}

void BM_GuardarEntidadMotor(benchmark::State& st)
{
    banco();
    for (auto _ : st)
        GuardaMotor();
}
BENCHMARK(BM_GuardarEntidadMotor)->Unit(benchmark::kMicrosecond);

void BM_GuardarEntidadSQLite(benchmark::State& st)
{
    Crudo& c = crudo();
    for (auto _ : st)
        GuardaCrudo(c);
}
BENCHMARK(BM_GuardarEntidadSQLite)->Unit(benchmark::kMicrosecond);

void BM_GuardarEntidadMotorSinConfirmar(benchmark::State& st)
{
    banco();
    gConexion->BeginTrans();
    for (auto _ : st)
        GuardaMotorDeshecho();
    gConexion->RollbackTrans();
}
BENCHMARK(BM_GuardarEntidadMotorSinConfirmar)->Unit(benchmark::kMicrosecond);

void BM_GuardarEntidadSQLiteSinConfirmar(benchmark::State& st)
{
    Crudo& c = crudo();
    gConexion->BeginTrans();
    for (auto _ : st)
        GuardaCrudoDeshecho(c);
    gConexion->RollbackTrans();
}
BENCHMARK(BM_GuardarEntidadSQLiteSinConfirmar)->Unit(benchmark::kMicrosecond);

RAZON(BM_GuardarEntidadMotor, BM_GuardarEntidadSQLite);
RAZON(BM_GuardarEntidadMotorSinConfirmar, BM_GuardarEntidadSQLiteSinConfirmar);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    CompruebaPares();
    Razones::Ejecuta();
    benchmark::Shutdown();
    crudoUnico().reset();
    delete unico();
    return 0;
}
