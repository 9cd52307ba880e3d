// Which engine failures a user meets in normal work, and what the user reads for each.
#include "EntornoDatos.h"

#include "data/AccesoBD.h"
#include "data/ErroresBD.h"
#include "data/clsQuery.h"
#include "data/motor/Sentencia.h"   // the engine's error numbers, and sqlite3.h with the codec
#include "util/Mensajes.h"

#include <gtest/gtest.h>

#include <QSet>

using ErroresBD::Condicion;
namespace Num = Motor::Interno::Num;

TEST(ErroresBD, CondicionesDelUsuarioYFallosInesperados)
{
    // The condition comes from the engine's number and SQLite's extended result code; the
    // words of the message play no part (a message saying "full" of a plain I/O error is one).
    const struct {
        int numero;
        int codigo;
        const char* descripcion;
        std::optional<Condicion> esperada;
    } casos[] = {
        {Num::Bloqueado, SQLITE_BUSY, "No se pudo actualizar; la base de datos está bloqueada por otro usuario", Condicion::Ocupada},
        {Num::SoloLectura, SQLITE_READONLY, "No se puede actualizar; la base de datos es de solo lectura", Condicion::SoloLectura},
        {Num::ErrorDisco, SQLITE_FULL, "Error de disco o de red: database or disk is full", Condicion::DiscoLleno},
        {Num::ErrorDisco, SQLITE_IOERR_WRITE, "Error de disco o de red: disk I/O error", Condicion::ErrorDisco},
        {Num::ErrorDisco, SQLITE_IOERR_FSYNC, "Error de disco o de red: the disk is full", Condicion::ErrorDisco},
        {Num::ErrorDisco, 0, "Error de disco o de red: no se puede copiar", Condicion::ErrorDisco},
        {Num::FicheroNoEncontrado, 0, "No se encuentra el fichero '/x.db'", Condicion::NoExiste},
        {Num::NoSePuedeAbrir, SQLITE_LOCKED, "No se puede abrir el fichero: está abierto por otro usuario", Condicion::EnUso},
        {Num::NoSePuedeAbrir, SQLITE_BUSY, "No se puede abrir el fichero: está bloqueado por otro usuario", Condicion::Ocupada},
        {Num::NoSePuedeAbrir, SQLITE_NOTADB, "No se puede abrir el fichero: contraseña no válida", Condicion::NoEsBD},
        {Num::NoSePuedeAbrir, SQLITE_CORRUPT, "No se puede abrir el fichero: la base de datos está dañada", Condicion::Danada},
        {Num::NoSePuedeAbrir, SQLITE_READONLY, "No se puede abrir el fichero: no se puede crear el fichero de bloqueo",
         Condicion::SoloLectura},
        {Num::NoSePuedeAbrir, SQLITE_CANTOPEN, "No se puede abrir el fichero: unable to open database file", Condicion::NoExiste},
        {Num::FormatoNoReconocido, SQLITE_NOTADB, "Formato de base de datos no reconocido", Condicion::NoEsBD},
        {Num::BaseDatosDanada, SQLITE_CORRUPT, "La base de datos está dañada: database disk image is malformed", Condicion::Danada},
        {Num::CampoPequeno, SQLITE_CONSTRAINT_TRIGGER, "El campo es demasiado pequeño para aceptar la cantidad de datos que "
                            "intentó agregar: admite 255 caracteres (campo 'PROGR.NECSOC')", Condicion::ValorNoCabe},
        {Num::Desbordamiento, 0, "Desbordamiento del campo numérico (campo 'PROGR.CODESTPA')", Condicion::ValorNoCabe},
        // Faults of the program stay unexpected (fatal report), whatever their words say.
        {Num::ClaveDuplicada, SQLITE_CONSTRAINT_UNIQUE, "No se realizaron los cambios porque crearían valores duplicados", std::nullopt},
        {Num::Generico, SQLITE_ERROR, "Error en la sentencia SQL: no such table: X", std::nullopt},
        {Num::NoSePuedeAbrir, SQLITE_NOMEM, "No se puede abrir el fichero: out of memory", std::nullopt},
        {Num::NoSePuedeAbrir, 0, "No se puede abrir el fichero: está abierto por otro usuario, contraseña", std::nullopt},
        {Num::NoHayTransaccion, 0, "No hay transacción", std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descripcion);
        EXPECT_EQ(ErroresBD::CondicionDe(Motor::ErrorMotor(c.numero, QString::fromUtf8(c.descripcion), c.codigo)), c.esperada);
    }
    // A failure that did not come from the engine carries no code.
    EXPECT_EQ(ErroresBD::CondicionDe(ErrorEjecucion(Num::NoSePuedeAbrir, QStringLiteral("está bloqueado por otro usuario"))),
              std::nullopt);
}

TEST(ErroresBD, CadaCondicionTieneSuMensaje)
{
    QSet<QString> vistos;
    for (Condicion c : {Condicion::EnUso, Condicion::Ocupada, Condicion::NoExiste, Condicion::SoloLectura,
                        Condicion::DiscoLleno, Condicion::ErrorDisco, Condicion::NoEsBD, Condicion::Danada}) {
        const QString m = ErroresBD::Mensaje(c, QStringLiteral("/datos/quelmira.db"));
        EXPECT_FALSE(m.isEmpty());
        // Every message says that nothing was lost.
        EXPECT_TRUE(m.contains(QStringLiteral("No se ha guardado ni cambiado nada"))) << qPrintable(m);
        EXPECT_FALSE(vistos.contains(m));
        vistos << m;
    }
    EXPECT_TRUE(ErroresBD::Mensaje(Condicion::EnUso, QStringLiteral("/datos/q.db")).startsWith(QStringLiteral("La base de datos /datos/q.db ")));
}

// --- A write while another connection holds the file -------------------------------------------

TEST(ErroresBD, EscrituraConLaBaseDeDatosOcupadaAvisaYSigue)
{
    PruebasDatos::EntornoDatos ent({QStringLiteral("CREATE TABLE t (c TEXT(10))")});
    ent.AbreConexion();
    Mensajes::GuionPrueba guion;

    // Another machine writing: a connection of its own with a write transaction open.
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(ent.RutaBD()).constData(), &otra, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QByteArray clave = PruebasDatos::Clave().toUtf8();
    ASSERT_EQ(sqlite3_key(otra, clave.constData(), int(clave.size())), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // After the engine's wait the statement is given up: 1, a message from the caller's
    // boundary, no fatal report.
    const auto inserta = [] { return AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO t VALUES ('a')")); };
    EXPECT_EQ(ErroresBD::Protege(inserta, 1), 1);
    ASSERT_EQ(guion->textos().size(), 1);
    EXPECT_EQ(guion->textos()[0], ErroresBD::Mensaje(Condicion::Ocupada));
    EXPECT_TRUE(gConexion->Abierta());

    // Once the other machine is done, the same statement goes through.
    sqlite3_exec(otra, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(otra);
    EXPECT_EQ(ErroresBD::Protege(inserta, 1), 0);
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM t")).aLargo(), 1);
}

// However many statements or windows meet one condition inside one operation, the user reads
// it once; the next operation tells it again.
TEST(ErroresBD, UnaCondicionSeDiceUnaVezPorOperacion)
{
    Mensajes::GuionPrueba guion;
    {
        ErroresBD::AmbitoAvisos operacion;
        for (int i = 0; i < 6; ++i) {
            ErroresBD::AmbitoAvisos ventana;   // scopes nest: the outer one counts
            ErroresBD::Informa(Condicion::SoloLectura);
        }
        ErroresBD::Informa(Condicion::DiscoLleno);
    }
    EXPECT_EQ(guion->textos(), (QStringList{ErroresBD::Mensaje(Condicion::SoloLectura), ErroresBD::Mensaje(Condicion::DiscoLleno)}));
    ErroresBD::Informa(Condicion::SoloLectura);
    ErroresBD::Informa(Condicion::SoloLectura);
    EXPECT_EQ(guion->textos().size(), 4);
}

// A text longer than its column is told by the column's name when no window names it, and the
// engine's statement never reaches the user.
TEST(ErroresBD, ValorQueNoCabeSinVentanas)
{
    PruebasDatos::EntornoDatos ent({QStringLiteral("CREATE TABLE t (c TEXT(10), n SMALLINT)")});
    ent.AbreConexion();
    Mensajes::GuionPrueba guion;
    const auto ejecuta = [](const QString& sql, const ListaVariantes& valores) {
        return ErroresBD::Protege([&] { return AccesoBD::EjecutaSQL(sql, valores); }, 1);
    };
    EXPECT_EQ(ejecuta(QStringLiteral("INSERT INTO t (c) VALUES (?)"), {QStringLiteral("once letras")}), 1);
    EXPECT_EQ(ejecuta(QStringLiteral("INSERT INTO t (n) VALUES (?)"), {Variante(40000.0)}), 1);
    ASSERT_EQ(guion->textos().size(), 2);
    EXPECT_EQ(guion->textos()[0], QStringLiteral("El campo «c» tiene un texto demasiado largo: admite como máximo 10 caracteres.\r\n"
                                                 "Acórtelo y vuelva a guardar.\r\nNo se ha guardado ni cambiado nada."));
    EXPECT_TRUE(guion->textos()[1].startsWith(QStringLiteral("El campo «n» tiene un número fuera del intervalo")));
    for (const QString& t : guion->textos())
        EXPECT_FALSE(t.contains(QLatin1String("INSERT"))) << qPrintable(t);
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM t")).aLargo(), 0);
}

// --- Who tells: the statement carries, the boundary tells ----------------------------------------

// A statement that meets a condition tells nothing itself: outside any protected zone it answers
// 1 and keeps the condition with SQLite's extended result code; inside one it throws them; the
// code that opened the zone (Protege) tells the user, once, and nothing is written.
TEST(ErroresBD, LaSentenciaLlevaLaCondicionYElLimiteLaDice)
{
    PruebasDatos::EntornoDatos ent({QStringLiteral("CREATE TABLE t (c TEXT(10), n SMALLINT)")});
    ent.AbreConexion();
    sqlite3* h = gConexion->ConexDB()->Handle();
    // No wait for the other machine: the busy case fails at once.
    sqlite3_busy_timeout(h, 0);

    // Another machine writing, for the busy case.
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(ent.RutaBD()).constData(), &otra, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QByteArray clave = PruebasDatos::Clave().toUtf8();
    ASSERT_EQ(sqlite3_key(otra, clave.constData(), int(clave.size())), SQLITE_OK);
    auto exec = [](sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); };

    const struct {
        const char* caso;
        const char* antes;   // on the other connection (o:) or on this one
        const char* despues;
        QString sql;
        ListaVariantes valores;
        Condicion condicion;
        int codigo;          // SQLite's extended result code
        QString mensaje;
    } casos[] = {
        {"otro equipo escribiendo", "o:BEGIN IMMEDIATE", "o:ROLLBACK", QStringLiteral("INSERT INTO t (c) VALUES ('a')"), {},
         Condicion::Ocupada, SQLITE_BUSY, ErroresBD::Mensaje(Condicion::Ocupada)},
        {"fichero que no se puede escribir", "PRAGMA query_only = 1", "PRAGMA query_only = 0",
         QStringLiteral("INSERT INTO t (c) VALUES ('a')"), {}, Condicion::SoloLectura, SQLITE_READONLY,
         ErroresBD::Mensaje(Condicion::SoloLectura)},
        {"texto más largo que su columna", nullptr, nullptr, QStringLiteral("INSERT INTO t (c) VALUES (?)"),
         {QStringLiteral("once letras")}, Condicion::ValorNoCabe, SQLITE_CONSTRAINT_TRIGGER,
         QStringLiteral("El campo «c» tiene un texto demasiado largo: admite como máximo 10 caracteres.\r\n"
                        "Acórtelo y vuelva a guardar.\r\nNo se ha guardado ni cambiado nada.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        auto paso = [&](const char* sql) {
            if (!sql)
                return;
            const bool enOtra = QByteArray(sql).startsWith("o:");
            ASSERT_EQ(exec(enOtra ? otra : h, enOtra ? sql + 2 : sql), SQLITE_OK) << sql;
        };
        paso(c.antes);
        Mensajes::GuionPrueba guion;

        // Outside any zone: 1, the condition kept, nothing told.
        clsQuery q;
        q.SQL = c.sql;
        q.Parametros = c.valores;
        EXPECT_EQ(q.Ejecutar(), 1);
        ASSERT_TRUE(q.Fallo().has_value());
        EXPECT_EQ(q.Fallo()->condicion(), c.condicion);
        EXPECT_EQ(q.Fallo()->codigoSQLite(), c.codigo);
        EXPECT_EQ(ErroresBD::CondicionDe(q.Fallo()->error()), c.condicion);

        // Inside a zone: thrown with its code, nothing told.
        {
            ErroresBD::ZonaProtegida zona;
            try {
                AccesoBD::EjecutaSQL(c.sql, c.valores);
                ADD_FAILURE() << "la sentencia no pasó la condición";
            } catch (const ErroresBD::CondicionBD& e) {
                EXPECT_EQ(e.condicion(), c.condicion);
                EXPECT_EQ(e.codigoSQLite(), c.codigo);
            }
        }
        EXPECT_TRUE(guion->textos().isEmpty()) << qPrintable(guion->textos().join(QStringLiteral(" | ")));

        // The boundary tells it, once, however many statements of its work meet it.
        {
            ErroresBD::AmbitoAvisos operacion;
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(ErroresBD::Protege([&] { return AccesoBD::EjecutaSQL(c.sql, c.valores); }, 1), 1);
        }
        EXPECT_EQ(guion->textos(), QStringList{c.mensaje});
        paso(c.despues);
        EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM t")).aLargo(), 0);
    }

    // A statement that goes through keeps no condition of an earlier run.
    clsQuery q;
    q.SQL = QStringLiteral("INSERT INTO t (c) VALUES (?)");
    q.Parametros = {QStringLiteral("once letras")};
    EXPECT_EQ(q.Ejecutar(), 1);
    q.Parametros = {QStringLiteral("diez letr")};
    q.SQL = QStringLiteral("INSERT INTO t (c) VALUES (?)");
    EXPECT_EQ(q.Ejecutar(), 0);
    EXPECT_FALSE(q.Fallo().has_value());
    sqlite3_close_v2(otra);
}
