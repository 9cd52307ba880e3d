// Backups of the database: consistent copies with the password kept, the last ten, a copy
// taken while another process saves, and a damaged file told apart from a wrong password and
// brought back from its newest copy.
#include "EntornoDatos.h"

#include "data/CopiasSeguridad.h"
#include "data/ErroresBD.h"
#include "data/motor/Sentencia.h"   // sqlite3.h with the codec

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using ErroresBD::Condicion;
using PruebasDatos::Clave;
using PruebasDatos::EntornoDatos;

namespace {

// A raw connection with the key, as another program (or the standard tool) opens the file.
sqlite3* AbreCon(const QString& ruta, const QString& clave = Clave())
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray k = clave.toUtf8();
    sqlite3_key(db, k.constData(), int(k.size()));
    sqlite3_busy_timeout(db, 10000);
    return db;
}

// The first column of the first row as text; "ERROR: ..." when the statement fails.
QString Valor(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return QStringLiteral("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(db));
    QString r;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else if (rc != SQLITE_DONE)
        r = QStringLiteral("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return r;
}

QString ValorEn(const QString& ruta, const char* sql, const QString& clave = Clave())
{
    sqlite3* db = AbreCon(ruta, clave);
    const QString r = Valor(db, sql);
    sqlite3_close_v2(db);
    return r;
}

// A database of some 700 KB: rows enough that the middle of the file holds table pages.
void Llena(const QString& ruta)
{
    sqlite3* db = AbreCon(ruta);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE t (n INTEGER PRIMARY KEY, b TEXT); CREATE TABLE total (n INTEGER); "
                           "INSERT INTO total VALUES (0); "
                           "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3000) "
                           "INSERT INTO t SELECT x, printf('%0200d', x) FROM c; UPDATE total SET n = 3000;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close_v2(db);
}

// Overwrites 8 KiB in the middle of the file.
void Dania(const QString& ruta)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 n = f.size();
    f.seek(n / 2);
    f.write(QByteArray(8192, 'A'));
}

} // namespace

TEST(CopiasSeguridad, CopiaLegibleSoloConSuClaveYSeGuardanLasDiezUltimas)
{
    EntornoDatos ent;
    Llena(ent.RutaBD());
    ent.AbreConexion();   // the program has the file open while the copies are taken
    QStringList hechas;
    for (int i = 0; i < 12; ++i) {
        QString error;
        const QString c = CopiasSeguridad::Copia(ent.RutaBD(), Clave(), &error);
        ASSERT_FALSE(c.isEmpty()) << qPrintable(error);
        hechas << c;
    }
    // Named after the database with the date and time, in "copias" beside it.
    const QRegularExpression nombre(QStringLiteral("^prueba-\\d{8}-\\d{6}(-\\d+)?\\.db$"));
    for (const QString& c : hechas) {
        EXPECT_EQ(QFileInfo(c).absolutePath(), QFileInfo(ent.RutaBD()).absolutePath() + QStringLiteral("/copias"));
        EXPECT_TRUE(nombre.match(QFileInfo(c).fileName()).hasMatch()) << qPrintable(c);
        EXPECT_EQ(CopiasSeguridad::MomentoDe(c).date(), QDate::currentDate());
    }
    // The ten newest stay, newest first; nothing half-written is left beside them.
    const QStringList lista = CopiasSeguridad::Lista(ent.RutaBD());
    QStringList esperada = hechas.mid(2);
    std::reverse(esperada.begin(), esperada.end());
    EXPECT_EQ(lista, esperada);
    EXPECT_EQ(QDir(CopiasSeguridad::Carpeta(ent.RutaBD())).entryList(QDir::Files).size(), 10);
    EXPECT_EQ(CopiasSeguridad::MasReciente(ent.RutaBD()), hechas.last());

    // Each copy is the database, sound, and readable with its password only.
    EXPECT_EQ(ValorEn(lista.first(), "PRAGMA integrity_check"), QStringLiteral("ok"));
    EXPECT_EQ(ValorEn(lista.first(), "SELECT count(*) || '/' || (SELECT n FROM total) FROM t"), QStringLiteral("3000/3000"));
    EXPECT_TRUE(ValorEn(lista.first(), "SELECT count(*) FROM t", QStringLiteral("otra")).startsWith(QStringLiteral("ERROR")));
    QFile crudo(lista.first());
    ASSERT_TRUE(crudo.open(QIODevice::ReadOnly));
    EXPECT_NE(crudo.read(16), QByteArray("SQLite format 3\0", 16));
}

TEST(CopiasSeguridad, SinBaseDeDatosNoHayCopiaYSeDiceElMotivo)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_TRUE(CopiasSeguridad::Copia(dir.filePath(QStringLiteral("no.db")), Clave(), &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("la base de datos no existe"));
    EXPECT_TRUE(CopiasSeguridad::Lista(dir.filePath(QStringLiteral("no.db"))).isEmpty());
}

// Another machine saves in a loop, each save a transaction that adds rows and writes their
// count; every copy taken meanwhile opens with the key, passes integrity_check and holds the
// rows of whole saves only.
TEST(CopiasSeguridad, CopiaMientrasOtroProcesoGuardaEnBucle)
{
    EntornoDatos ent;
    Llena(ent.RutaBD());
    const QString parada = ent.Dir() + QStringLiteral("/parar");
    const QByteArray ruta = QFile::encodeName(ent.RutaBD());
    const QByteArray rutaParada = QFile::encodeName(parada);
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        // The other process: plain SQLite calls only, and _exit.
        sqlite3* db = nullptr;
        sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray k = Clave().toUtf8();
        sqlite3_key(db, k.constData(), int(k.size()));
        sqlite3_busy_timeout(db, 10000);
        for (int i = 0; i < 100000 && access(rutaParada.constData(), F_OK) != 0; ++i) {
            if (sqlite3_exec(db,
                             "BEGIN IMMEDIATE; "
                             "INSERT INTO t (b) SELECT b FROM t WHERE n <= 20; "
                             "UPDATE total SET n = (SELECT count(*) FROM t); COMMIT;",
                             nullptr, nullptr, nullptr)
                != SQLITE_OK)
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_close_v2(db);
        _exit(0);
    }
    // The saves have begun before the first copy.
    for (int i = 0; i < 500 && ValorEn(ent.RutaBD(), "SELECT n FROM total") == QStringLiteral("3000"); ++i)
        QThread::msleep(10);

    int buenas = 0;
    QSet<QString> cuentas;
    for (int i = 0; i < 50; ++i) {
        QString error;
        const QString c = CopiasSeguridad::Copia(ent.RutaBD(), Clave(), &error);
        if (c.isEmpty()) {
            ADD_FAILURE() << "copia " << i << ": " << qPrintable(error);
            continue;
        }
        // One connection per copy: each keyed open derives the key again, which takes a while.
        sqlite3* db = AbreCon(c);
        const QString integridad = Valor(db, "PRAGMA integrity_check");
        const QString filas = Valor(db, "SELECT count(*) || '/' || (SELECT n FROM total) FROM t");
        sqlite3_close_v2(db);
        const QStringList partes = filas.split(QLatin1Char('/'));
        if (integridad == QLatin1String("ok") && partes.size() == 2 && partes[0] == partes[1])
            ++buenas;
        else
            ADD_FAILURE() << "copia " << i << ": " << qPrintable(integridad) << " " << qPrintable(filas);
        cuentas.insert(partes.value(0));
    }
    QFile(parada).open(QIODevice::WriteOnly);
    int estado = 0;
    waitpid(hijo, &estado, 0);
    EXPECT_EQ(buenas, 50);
    // The other process was saving all along: the copies caught different moments.
    EXPECT_GT(cuentas.size(), 1);
    EXPECT_TRUE(WIFEXITED(estado));
}

// The password is right but pages in the middle are damaged: the open says "damaged" and names
// the newest copy; a wrong password is still a wrong password. The copy brings the data back.
TEST(CopiasSeguridad, DaniadaNoEsContrasenaEquivocadaYLaCopiaLaDevuelve)
{
    EntornoDatos ent;
    Llena(ent.RutaBD());
    const QString copia = CopiasSeguridad::Copia(ent.RutaBD(), Clave());
    ASSERT_FALSE(copia.isEmpty());
    Dania(ent.RutaBD());

    gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
    EXPECT_EQ(gConexion->AbreOCondicion(APERT_COMPARTIDA), Condicion::Danada);
    EXPECT_FALSE(gConexion->Abierta());
    const QString msj = ErroresBD::Causa(Condicion::Danada, ent.RutaBD());
    EXPECT_TRUE(msj.startsWith(QStringLiteral("La base de datos está dañada"))) << qPrintable(msj);
    EXPECT_TRUE(msj.contains(QFileInfo(copia).fileName())) << qPrintable(msj);

    ent.EscribeIni({{"ConexOmision", "Nombre", "ConexQUELMIRA"},
                    {"ConexQUELMIRA", "MDB", ent.RutaBD()},
                    {"ConexQUELMIRA", "Audit", "0"},
                    {"ConexQUELMIRA", "PWD", "otra"}});
    gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
    EXPECT_EQ(gConexion->AbreOCondicion(APERT_COMPARTIDA), Condicion::NoEsBD);

    QString error;
    ASSERT_TRUE(CopiasSeguridad::Restaura(copia, ent.RutaBD(), Clave(), &error)) << qPrintable(error);
    EXPECT_EQ(ValorEn(ent.RutaBD(), "PRAGMA integrity_check"), QStringLiteral("ok"));
    EXPECT_EQ(ValorEn(ent.RutaBD(), "SELECT count(*) FROM t"), QStringLiteral("3000"));
    // A copy read with another password is refused and the database stays as it was.
    EXPECT_FALSE(CopiasSeguridad::Restaura(copia, ent.RutaBD(), QStringLiteral("otra"), &error));
    EXPECT_EQ(ValorEn(ent.RutaBD(), "SELECT count(*) FROM t"), QStringLiteral("3000"));
}

// What each unusable file is taken for when the program opens it.
TEST(CopiasSeguridad, CondicionDeCadaFicheroInservible)
{
    const struct {
        const char* nombre;
        std::function<void(EntornoDatos&)> prepara;
        Condicion esperada;
    } casos[] = {
        {"páginas dañadas", [](EntornoDatos& e) { Dania(e.RutaBD()); }, Condicion::Danada},
        {"cortada en una página", [](EntornoDatos& e) { QFile(e.RutaBD()).resize(QFileInfo(e.RutaBD()).size() / 2 / 1024 * 1024); },
         Condicion::Danada},
        {"cortada a mitad de página", [](EntornoDatos& e) { QFile(e.RutaBD()).resize(QFileInfo(e.RutaBD()).size() / 2 + 7); },
         Condicion::Danada},
        {"vacía", [](EntornoDatos& e) { QFile(e.RutaBD()).resize(0); }, Condicion::NoEsBD},
        {"no existe", [](EntornoDatos& e) { QFile::remove(e.RutaBD()); }, Condicion::NoExiste},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EntornoDatos ent;
        Llena(ent.RutaBD());
        caso.prepara(ent);
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        EXPECT_EQ(gConexion->AbreOCondicion(APERT_COMPARTIDA), caso.esperada);
        EXPECT_FALSE(gConexion->Abierta());
        gConexion.reset();
    }
}
