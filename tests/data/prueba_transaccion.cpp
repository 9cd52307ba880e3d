// The transaction guard: rolled back unless committed, whatever way the scope is left.
#include "EntornoDatos.h"

#include "data/AccesoBD.h"
#include "data/ErroresBD.h"
#include "data/TransaccionBD.h"
#include "data/clsConexion.h"
#include "data/motor/ErrorMotor.h"

#include "util/Mensajes.h"

// Defined before the header so that sqlite3.h declares sqlite3_key, which the busy test needs to
// open the same keyed file on a second handle.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QFile>

#include <stdexcept>

using namespace PruebasDatos;

namespace {

// Schema for each EntornoDatos: one text column, so a row is known by its value alone and the
// sorted list compares directly.
const QStringList ddl{QStringLiteral("CREATE TABLE t (c TEXT(10))")};

// Inserts through the program's data layer so the row joins whatever transaction level is open on
// gConexion, and expects EjecutaSQL to return 0.
void Inserta(const char* valor)
{
    ASSERT_EQ(AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO t VALUES (?)"), {Variante(QString::fromLatin1(valor))}), 0);
}

// The rows as another opening of the file sees them, sorted.
QStringList Guardadas(EntornoDatos& ent)
{
    // Closing and reopening before the query means it sees only what reached the file, not
    // uncommitted work still pending on the old connection.
    gConexion->Cerrar();
    ent.AbreConexion();
    QStringList l;
    for (const Variante& v : AccesoBD::ListaSQL(QStringLiteral("SELECT c FROM t ORDER BY c")))
        l << v.aTexto();
    return l;
}

} // namespace

TEST(TransaccionBD, SoloLoConfirmadoQueda)
{
    struct Caso {
        const char* nombre;
        std::function<void()> obra;
        QStringList quedan;
    };
    const Caso casos[] = {
        {"sin Confirma", [] { TransaccionBD t(*gConexion); Inserta("a"); }, {}},
        {"con Confirma", [] { TransaccionBD t(*gConexion); Inserta("a"); EXPECT_TRUE(t.Confirma()); EXPECT_FALSE(t.Activa()); }, {"a"}},
        {"Deshace y luego Confirma",
         [] {
             TransaccionBD t(*gConexion);
             Inserta("a");
             // After Deshace the guard is no longer active, so the later Confirma returns false
             // and commits nothing.
             t.Deshace();
             EXPECT_FALSE(t.Confirma());
         },
         {}},
        {"excepción antes de Confirma",
         [] {
             try {
                 // Stack unwinding runs the guard's destructor before the catch, and the
                 // destructor rolls the level back.
                 TransaccionBD t(*gConexion);
                 Inserta("a");
                 throw std::runtime_error("fallo");
             } catch (const std::runtime_error&) {
             }
         },
         {}},
        {"interior confirmado, exterior no",
         [] {
             TransaccionBD exterior(*gConexion);
             Inserta("a");
             {
                 // An inner Confirma only closes its own level: when the outer guard is destroyed
                 // without Confirma, "a" and "b" are both rolled back.
                 TransaccionBD interior(*gConexion);
                 Inserta("b");
                 EXPECT_TRUE(interior.Confirma());
             }
         },
         {}},
        {"interior sin confirmar, exterior confirmado",
         [] {
             TransaccionBD exterior(*gConexion);
             Inserta("a");
             {
                 // The inner guard's destructor rolls back only level 2, taking "b" with it, so
                 // the outer Confirma keeps just "a".
                 TransaccionBD interior(*gConexion);
                 Inserta("b");
                 EXPECT_EQ(gConexion->NivelTrans(), 2);
             }
             EXPECT_EQ(gConexion->NivelTrans(), 1);
             EXPECT_TRUE(exterior.Confirma());
         },
         {"a"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new environment for each case, so rows from one case cannot leak into the next.
        EntornoDatos ent(ddl);
        ent.AbreConexion();
        c.obra();
        EXPECT_EQ(gConexion->NivelTrans(), 0);
        EXPECT_EQ(Guardadas(ent), c.quedan);
    }
}

TEST(TransaccionBD, ConexionCerradaEntretanto)
{
    EntornoDatos ent(ddl);
    ent.AbreConexion();
    {
        TransaccionBD t(*gConexion);
        Inserta("a");
        // Closing rolls back every open level: the guard neither commits nor fails.
        gConexion->Cerrar();
        EXPECT_FALSE(t.Confirma());
    }
    EXPECT_EQ(Guardadas(ent), QStringList());
    // The engine's workspace level is back at 0 too, not just the connection's own count.
    EXPECT_EQ(Motor::Workspace::Nivel(), 0);
}

TEST(TransaccionBD, ConfirmacionQueNoPuedeTerminarSeDeshaceYPasaSuCodigo)
{
    EntornoDatos ent(ddl);
    ent.AbreConexion();
    Inserta("antes");
    Mensajes::GuionPrueba guion;

    // Another machine reading the file: its open read keeps the commit from finishing.
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(ent.RutaBD()).constData(), &otra, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QByteArray clave = Clave().toUtf8();
    // The second handle must be given the same key before it can read the file.
    ASSERT_EQ(sqlite3_key(otra, clave.constData(), int(clave.size())), SQLITE_OK);
    // The read inside BEGIN holds its lock until the COMMIT further down, and that lock is what
    // makes the program's commit report busy.
    ASSERT_EQ(sqlite3_exec(otra, "BEGIN; SELECT COUNT(*) FROM t;", nullptr, nullptr, nullptr), SQLITE_OK);

    // The guard tells nothing: the level is rolled back and the engine's error, with SQLite's
    // code, reaches the caller.
    {
        TransaccionBD t(*gConexion);
        Inserta("a");
        try {
            (void)t.Confirma();
            ADD_FAILURE() << "Confirma no pasó el error";
        } catch (const ErrorEjecucion& e) {
            // Only the low byte is compared: it holds the primary SQLite result code, and extended
            // codes add bits above it.
            EXPECT_EQ(Motor::CodigoSQLite(e) & 0xff, SQLITE_BUSY);
            EXPECT_EQ(ErroresBD::CondicionDe(e), ErroresBD::Condicion::Ocupada);
        }
        EXPECT_FALSE(t.Activa());
    }
    // The guard itself showed no message.
    EXPECT_TRUE(guion->textos().isEmpty());
    EXPECT_EQ(gConexion->NivelTrans(), 0);
    EXPECT_EQ(Motor::Workspace::Nivel(), 0);

    // The caller tells it, once: nothing committed, the program still running.
    {
        TransaccionBD t(*gConexion);
        Inserta("a");
        Inserta("b");
        // Protege takes the error, shows its message and returns the fallback false instead of
        // letting the error reach the test.
        EXPECT_FALSE(ErroresBD::Protege([&] { return t.Confirma(); }, false));
        EXPECT_FALSE(t.Activa());
    }
    ASSERT_EQ(guion->textos().size(), 1);
    EXPECT_EQ(guion->textos()[0], ErroresBD::Mensaje(ErroresBD::Condicion::Ocupada));
    EXPECT_EQ(gConexion->NivelTrans(), 0);
    EXPECT_EQ(Motor::Workspace::Nivel(), 0);
    EXPECT_TRUE(gConexion->Abierta());

    // Ending the reader's transaction and closing its handle removes the lock.
    sqlite3_exec(otra, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(otra);
    // Only "antes" remains: both failed commits were rolled back.
    EXPECT_EQ(Guardadas(ent), QStringList{QStringLiteral("antes")});

    // With the reader gone the same work commits.
    {
        TransaccionBD t(*gConexion);
        Inserta("a");
        EXPECT_TRUE(t.Confirma());
    }
    EXPECT_EQ(Guardadas(ent), (QStringList{QStringLiteral("a"), QStringLiteral("antes")}));
}
