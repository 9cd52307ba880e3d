// Reading of CREATE TABLE, ALTER TABLE and DROP TABLE into table definitions.
#include "data/jet/TraductorJet.h"

#include <gtest/gtest.h>

using namespace TraductorJet;

namespace {

// Schema that knows no tables: Columnas answers an empty list for any name, so these tests see
// only what Traduce reads from the statement text.
class SinTablas : public Esquema {
public:
    QStringList Columnas(const QString&) const override { return {}; }
};

// Passes a fresh SinTablas on each call; an ErrorEjecucion thrown by Traduce reaches the caller,
// as ErroresDeLectura needs.
Traduccion T(const QString& sql)
{
    return Traduce(sql, SinTablas());
}

// "name:type:size:auto:notnull:default" for each column.
QStringList Resumen(const Traduccion& t)
{
    // One entry per column, in the order of t.columnas. For example, CLAVE TEXT(50) NOT NULL with
    // no default gives "CLAVE:10:50:0:1:", the empty last field being the absent default.
    QStringList r;
    for (const Columna& c : t.columnas)
        r << QStringLiteral("%1:%2:%3:%4:%5:%6")
                 .arg(c.nombre)
                 .arg(c.tipo)
                 .arg(c.tam)
                 .arg(c.autoIncremento ? 1 : 0)
                 .arg(c.noNulo ? 1 : 0)
                 .arg(c.porOmision);
    return r;
}

} // namespace

TEST(DDL, CrearTablaConClaveNombrada)
{
    // A named table-level constraint: its key columns go to clavePrimaria and its name to
    // nombreRestriccion.
    const Traduccion t = T(QStringLiteral(
        "CREATE TABLE CONFIG(CLAVE TEXT(50) NOT NULL, VALOR MEMO NOT NULL, CONSTRAINT CONFIG_PK PRIMARY KEY(CLAVE))"));
    EXPECT_EQ(t.clase, Clase::CrearTabla);
    EXPECT_EQ(t.tabla, QStringLiteral("CONFIG"));
    EXPECT_EQ(Resumen(t), (QStringList{"CLAVE:10:50:0:1:", "VALOR:12:0:0:1:"}));
    EXPECT_EQ(t.clavePrimaria, QStringList{"CLAVE"});
    EXPECT_EQ(t.nombreRestriccion, QStringLiteral("CONFIG_PK"));
}

TEST(DDL, TiposDeColumna)
{
    struct Caso {
        const char* tipo;
        const char* esperado;
    };
    // Each type is read alone in CREATE TABLE X (C ...). Bare TEXT takes size 255, COUNTER and
    // AUTOINCREMENT set the auto field, NULL after the type leaves notnull at 0, and a default
    // keeps its literal text, quotes and sign included.
    const Caso casos[] = {
        {"TEXT(23)", "C:10:23:0:0:"},       {"Text(4)", "C:10:4:0:0:"},
        {"TEXT", "C:10:255:0:0:"},          {"MEMO", "C:12:0:0:0:"},
        {"INTEGER", "C:3:2:0:0:"},          {"LONG", "C:4:4:0:0:"},
        {"DOUBLE", "C:7:8:0:0:"},           {"BIT", "C:1:1:0:0:"},
        {"YESNO", "C:1:1:0:0:"},            {"LOGICAL", "C:1:1:0:0:"},
        {"COUNTER", "C:4:4:1:0:"},          {"AUTOINCREMENT", "C:4:4:1:0:"},
        {"CHAR(9)", "C:18:9:0:0:"},         {"TEXT(10) NOT NULL", "C:10:10:0:1:"},
        {"DOUBLE DEFAULT 0", "C:7:8:0:0:0"}, {"BIT DEFAULT False NOT NULL", "C:1:1:0:1:False"},
        {"TEXT(5) DEFAULT \"\"", "C:10:5:0:0:\"\""}, {"DOUBLE DEFAULT -1.5", "C:7:8:0:0:-1.5"},
        {"TEXT(5) DEFAULT 'a,b'", "C:10:5:0:0:'a,b'"}, {"INTEGER NULL", "C:3:2:0:0:"},
    };
    for (const Caso& c : casos) {
        const Traduccion t = T(QStringLiteral("CREATE TABLE X (C %1)").arg(QLatin1String(c.tipo)));
        EXPECT_EQ(Resumen(t), QStringList{QLatin1String(c.esperado)}) << c.tipo;
    }
}

TEST(DDL, VariasColumnasYNombresEntreCorchetes)
{
    // Brackets are removed, keeping spaces and keywords such as SELECT as plain names; the
    // trailing semicolon is accepted.
    const Traduccion t = T(QStringLiteral(
        "CREATE TABLE [MI TABLA] ([COD EXP] TEXT(23), IMPTSOLIC DOUBLE, [SELECT] INTEGER PRIMARY KEY);"));
    EXPECT_EQ(t.tabla, QStringLiteral("MI TABLA"));
    EXPECT_EQ(Resumen(t), (QStringList{"COD EXP:10:23:0:0:", "IMPTSOLIC:7:8:0:0:", "SELECT:3:2:0:0:"}));
    // A column-level PRIMARY KEY fills clavePrimaria but, with no CONSTRAINT clause, leaves
    // nombreRestriccion empty.
    EXPECT_EQ(t.clavePrimaria, QStringList{"SELECT"});
    EXPECT_TRUE(t.nombreRestriccion.isEmpty());
}

TEST(DDL, ClaveCompuesta)
{
    const Traduccion t =
        T(QStringLiteral("CREATE TABLE P (A TEXT(3), B TEXT(3), CONSTRAINT P_PK PRIMARY KEY (A, B))"));
    EXPECT_EQ(t.clavePrimaria, (QStringList{"A", "B"}));
}

TEST(DDL, AlterYDrop)
{
    // The word COLUMN is optional after both ADD and DROP; t is reassigned for each statement.
    Traduccion t = T(QStringLiteral("ALTER TABLE distrib ADD COLUMN ID AUTOINCREMENT;"));
    EXPECT_EQ(t.clase, Clase::AgregarColumna);
    EXPECT_EQ(t.tabla, QStringLiteral("distrib"));
    EXPECT_EQ(Resumen(t), QStringList{"ID:4:4:1:0:"});

    t = T(QStringLiteral("ALTER TABLE progr ADD aux Text(120)"));
    EXPECT_EQ(t.clase, Clase::AgregarColumna);
    EXPECT_EQ(Resumen(t), QStringList{"aux:10:120:0:0:"});

    t = T(QStringLiteral("ALTER TABLE progr DROP COLUMN nomprogr"));
    EXPECT_EQ(t.clase, Clase::EliminarColumna);
    EXPECT_EQ(t.tabla, QStringLiteral("progr"));
    EXPECT_EQ(t.columna, QStringLiteral("nomprogr"));

    t = T(QStringLiteral("ALTER TABLE progr DROP [nom progr]"));
    EXPECT_EQ(t.columna, QStringLiteral("nom progr"));

    t = T(QStringLiteral("DROP TABLE SENTSQL"));
    EXPECT_EQ(t.clase, Clase::EliminarTabla);
    EXPECT_EQ(t.tabla, QStringLiteral("SENTSQL"));
}

TEST(DDL, ErroresDeLectura)
{
    // Each must throw ErrorEjecucion 3000. The cases are sizes 0 and 256, an unknown type, an
    // unclosed parenthesis, a missing type, two names equal but for case, a key on an unknown
    // column, two column keys and trailing text. Also rejected are other ALTER forms, a missing
    // name, a second statement, DROP of anything but a table, and DEFAULT with no value.
    const char* malos[] = {
        "CREATE TABLE X (C TEXT(0))",
        "CREATE TABLE X (C TEXT(256))",
        "CREATE TABLE X (C CURRENCY)",
        "CREATE TABLE X (C TEXT(5)",
        "CREATE TABLE X (C)",
        "CREATE TABLE X (C TEXT, c MEMO)",
        "CREATE TABLE X (C TEXT, CONSTRAINT PK PRIMARY KEY (D))",
        "CREATE TABLE X (C TEXT PRIMARY KEY, D TEXT PRIMARY KEY)",
        "CREATE TABLE X (C TEXT) garbage",
        "ALTER TABLE X RENAME C TO D",
        "ALTER TABLE X ADD CONSTRAINT PK PRIMARY KEY (C)",
        "DROP TABLE",
        "DROP TABLE X; DROP TABLE Y",
        "DROP VIEW X",
        "CREATE TABLE X (C TEXT(5) DEFAULT)",
    };
    for (const char* sql : malos) {
        try {
            T(QLatin1String(sql));
            // Reached only when T returned, meaning the statement was accepted; the loop then goes
            // on to the next one.
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const ErrorEjecucion& e) {
            EXPECT_EQ(e.numero(), 3000) << sql;
            EXPECT_FALSE(e.descripcion().isEmpty());
        }
    }
}
