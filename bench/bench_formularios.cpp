// Saving the entity window through the form engine (the delete group "DelEnt", entity and
// board, and the insert group "InsEnt" filled from the window's 20 controls; the window has
// no board grid here) against the same three statements run raw on SQLCipher, prepared and bound, in one transaction:
//   - committed each time, as a save is;
//   - inside a savepoint rolled back each time, so that the disk sync does not hide the cost
//     of the engine.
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

void LlenaBanco(Motor::BaseDatos& db)
{
    db.Execute(QStringLiteral("CREATE TABLE ENT (NIF TEXT(12), NOM TEXT(180), SIGLAS TEXT(12), DOM TEXT(40), CP TEXT(5), "
                              "CODPROV TEXT(2), CODLOC TEXT(3), TEL TEXT(10), FAX TEXT(10), EMAIL TEXT(40), "
                              "WEB TEXT(50), CODTIP TEXT(2), CODAMB TEXT(2), CODAMBTERRIT TEXT(2), FIN TEXT(255), "
                              "FECCONST TEXT(8), FECUTIL TEXT(8), NOMREPRES TEXT(40), CARGOREPRES TEXT(40), "
                              "DNIREPRES TEXT(10))"));
    db.Execute(QStringLiteral("CREATE TABLE JUNTA (NIFENT TEXT(12), CARGO TEXT(40), NOM TEXT(40), FECNOMBRAM TEXT(8), "
                              "MODOELEC TEXT(12))"));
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

void guardaMotor()
{
    CED::DelBD(QStringLiteral("DelEnt"));
    CED::InsBD(QStringLiteral("InsEnt"));
}

// The same two statements, their texts and values prepared once.
struct Crudo {
    QByteArray del = QByteArrayLiteral("DELETE FROM ENT WHERE NIF=?");
    QByteArray delJunta = QByteArrayLiteral("DELETE FROM JUNTA WHERE NIFENT=?");
    QByteArray ins;
    QByteArray n = nif.toUtf8();
    QList<QByteArray> valores;

    Crudo()
    {
        QByteArray cols, vals;
        for (const PruebasCED::CampoEnt& c : PruebasCED::CamposEnt()) {
            if (!cols.isEmpty()) {
                cols += ", ";
                vals += ", ";
            }
            cols += c.columna;
            vals += "?";
            QString v = banco().ventana.Lee(c.columna);
            if (c.tipo == CampoDatos::TipoCampo::Fecha)
                v = Fechas::DMA2AMD(v);
            valores << v.toUtf8();
        }
        ins = "INSERT INTO ENT (" + cols + ") VALUES (" + vals + ")";
    }
};

// Prepared, bound, run and finalised each time, as a save compiles its statements.
void guardaCrudo(sqlite3* h, const Crudo& c)
{
    sqlite3_stmt* s = nullptr;
    for (const QByteArray* d : {&c.del, &c.delJunta}) {
        sqlite3_prepare_v2(h, d->constData(), -1, &s, nullptr);
        sqlite3_bind_text(s, 1, c.n.constData(), int(c.n.size()), SQLITE_TRANSIENT);
        sqlite3_step(s);
        sqlite3_finalize(s);
    }
    sqlite3_prepare_v2(h, c.ins.constData(), -1, &s, nullptr);
    for (int i = 0; i < c.valores.size(); ++i)
        sqlite3_bind_text(s, i + 1, c.valores[i].constData(), int(c.valores[i].size()), SQLITE_TRANSIENT);
    sqlite3_step(s);
    sqlite3_finalize(s);
}

void BM_GuardarEntidadMotor(benchmark::State& st)
{
    Banco& b = banco();
    (void)b;
    for (auto _ : st) {
        gConexion->BeginTrans();
        guardaMotor();
        gConexion->CommitTrans();
    }
}
BENCHMARK(BM_GuardarEntidadMotor);

void BM_GuardarEntidadSQLite(benchmark::State& st)
{
    sqlite3* h = banco().entorno.Handle();
    const Crudo c;
    for (auto _ : st) {
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        guardaCrudo(h, c);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
}
BENCHMARK(BM_GuardarEntidadSQLite);

void BM_GuardarEntidadMotorSinConfirmar(benchmark::State& st)
{
    Banco& b = banco();
    (void)b;
    gConexion->BeginTrans();
    for (auto _ : st) {
        gConexion->BeginTrans();
        guardaMotor();
        gConexion->RollbackTrans();
    }
    gConexion->RollbackTrans();
}
BENCHMARK(BM_GuardarEntidadMotorSinConfirmar);

void BM_GuardarEntidadSQLiteSinConfirmar(benchmark::State& st)
{
    sqlite3* h = banco().entorno.Handle();
    const Crudo c;
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    for (auto _ : st) {
        sqlite3_exec(h, "SAVEPOINT banco", nullptr, nullptr, nullptr);
        guardaCrudo(h, c);
        sqlite3_exec(h, "ROLLBACK TO banco; RELEASE banco", nullptr, nullptr, nullptr);
    }
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
}
BENCHMARK(BM_GuardarEntidadSQLiteSinConfirmar);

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
