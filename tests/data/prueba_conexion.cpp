// The named connection: opening from the settings file, its failures, transactions, schema
// changes, and two processes on one file.
#include "EntornoDatos.h"

#include "data/AccesoBD.h"
#include "data/clsConexion.h"
#include "data/clsCursor.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <optional>
#include <iostream>
#include <string>

using namespace PruebasDatos;

namespace {

// Table ent has five columns, so the five-value inserts of the tests below fill each one.
const QStringList ddlEnt{
    QStringLiteral("CREATE TABLE ent (nif TEXT(15), nom TEXT(100), tipo INTEGER, importe DOUBLE, activa YESNO)"),
};

int Filas(const QString& tabla)
{
    // The count runs through AccesoBD, not through a given connection object.
    return AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).aLargo();
}

// A file of 4 KB of text beside the database: not a database of any password. Empty when it
// could not be written.
QString FicheroQueNoEsBD(const EntornoDatos& ent)
{
    const QString ruta = ent.Dir() + QStringLiteral("/texto.db");
    QFile f(ruta);
    // A failed open and a short write both give the empty text, which the callers assert against.
    if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(4096, 'x')) != 4096)
        return QString();
    return ruta;
}

} // namespace

TEST(clsConexion, AbreDesdeElFicheroDeAjustes)
{
    EntornoDatos ent(ddlEnt);
    struct Caso {
        const char* audit;
        bool registrar;
    };
    // Audit "0" and "sí" do not turn registration on, while "1" does, even with spaces around it.
    const Caso casos[] = {{"0", false}, {"1", true}, {"sí", false}, {" 1 ", true}};
    for (const Caso& c : casos) {
        // The setting is rewritten before each connection object is made, so each case reads its
        // own value.
        FichIni::EscribeValorIni(QStringLiteral("ConexQUELMIRA"), QStringLiteral("Audit"), QString::fromUtf8(c.audit));
        clsConexion cx(QStringLiteral("ConexQUELMIRA"));
        // Making the object does not open it.
        EXPECT_FALSE(cx.Abierta());
        cx.Abrir(APERT_COMPARTIDA);
        EXPECT_TRUE(cx.Abierta());
        EXPECT_EQ(cx.RegistrarAudit(), c.registrar) << c.audit;
        int iError = -1;
        // Lookup ignores case. On success iError is 0; after Cerrar the lookup gives nullptr with
        // iError 1.
        EXPECT_EQ(AccesoBD::BuscaConexion(QStringLiteral("conexquelmira"), iError), &cx);
        EXPECT_EQ(iError, 0);
        cx.Cerrar();
        EXPECT_FALSE(cx.Abierta());
        EXPECT_EQ(AccesoBD::BuscaConexion(QStringLiteral("ConexQUELMIRA"), iError), nullptr);
        EXPECT_EQ(iError, 1);
    }
    // A closed connection opens again.
    clsConexion cx(QStringLiteral("ConexQUELMIRA"));
    cx.Abrir(APERT_EXCLUSIVA);
    cx.Cerrar();
    cx.Abrir(APERT_COMPARTIDA);
    EXPECT_TRUE(cx.Abierta());
}

TEST(clsConexion, FallosAlAbrir)
{
    EntornoDatos ent(ddlEnt);
    const QString ruta = ent.RutaBD();
    const QString noEsBD = FicheroQueNoEsBD(ent);
    ASSERT_FALSE(noEsBD.isEmpty());
    struct Caso {
        const char* nombre;
        QList<EntornoDatos::Entrada> ini;
        QStringList lineas;
        bool conErrorMotor;
    };
    // Each case gives the settings entries to write, the report lines Abrir must produce and
    // whether the message starts with an engine error. A wrong password and a file that is not a
    // database end in the same generic line.
    const QList<Caso> casos = {
        {"MDB en blanco", {{"ConexQUELMIRA", "MDB", "   "}, {"ConexQUELMIRA", "Audit", "0"}, {"ConexQUELMIRA", "PWD", Clave()}},
         {"INI - no encuentra MDB"}, false},
        {"sin MDB", {{"ConexQUELMIRA", "Audit", "0"}, {"ConexQUELMIRA", "PWD", Clave()}}, {"INI - no encuentra MDB"}, false},
        {"fichero inexistente", {{"ConexQUELMIRA", "MDB", ent.Dir() + "/no.db"}, {"ConexQUELMIRA", "Audit", "0"}, {"ConexQUELMIRA", "PWD", Clave()}},
         {"No existe el fichero " + ent.Dir() + "/no.db"}, false},
        {"Audit vacío", {{"ConexQUELMIRA", "MDB", ruta}, {"ConexQUELMIRA", "Audit", ""}, {"ConexQUELMIRA", "PWD", Clave()}},
         {"INI - no encuentra AUDIT"}, false},
        {"sin PWD", {{"ConexQUELMIRA", "MDB", ruta}, {"ConexQUELMIRA", "Audit", "0"}}, {"INI - no encuentra PWD"}, false},
        {"contraseña errónea", {{"ConexQUELMIRA", "MDB", ruta}, {"ConexQUELMIRA", "Audit", "0"}, {"ConexQUELMIRA", "PWD", "otra-clave"}},
         {"CONEX - genérico"}, true},
        {"no es una base de datos", {{"ConexQUELMIRA", "MDB", noEsBD}, {"ConexQUELMIRA", "Audit", "0"}, {"ConexQUELMIRA", "PWD", Clave()}},
         {"CONEX - genérico"}, true},
    };
    for (const Caso& c : casos) {
        // "sin PWD" expects no password right after "Audit vacío" wrote one, so each call must
        // leave only the entries it is given.
        ent.EscribeIni(c.ini);
        clsConexion cx(QStringLiteral("ConexQUELMIRA"));
        QString mensaje;
        // LineasInforme returns the lines of the fatal report that Abrir raises and puts the full
        // message in mensaje.
        EXPECT_EQ(LineasInforme([&] { cx.Abrir(APERT_COMPARTIDA); }, &mensaje), c.lineas) << c.nombre;
        // An engine failure shows its error first; the layer's own findings begin with an empty line.
        EXPECT_EQ(mensaje.startsWith(QStringLiteral("Error ")), c.conErrorMotor) << c.nombre << ": " << mensaje.toStdString();
        // A failed open leaves the object closed and no connection registered under the name.
        EXPECT_FALSE(cx.Abierta()) << c.nombre;
        EXPECT_EQ(AccesoBD::BuscaConexion(QStringLiteral("ConexQUELMIRA")), nullptr) << c.nombre;
    }

    // No settings file at all.
    QFile::remove(ent.RutaIni());
    clsConexion cx(QStringLiteral("ConexQUELMIRA"));
    EXPECT_EQ(LineasInforme([&] { cx.Abrir(APERT_COMPARTIDA); }), QStringList{"INI - no existe"});
}

// The open begun on a thread of its own ends as the direct one: the same condition or the same
// fatal report, told only when it is waited for, and nothing left open or locked when it fails.
TEST(clsConexion, AperturaEnOtroHiloAcabaComoLaDirecta)
{
    EntornoDatos ent(ddlEnt);
    const QString ruta = ent.RutaBD();
    const QString noEsBD = FicheroQueNoEsBD(ent);
    ASSERT_FALSE(noEsBD.isEmpty());
    using ErroresBD::Condicion;
    struct Caso {
        const char* nombre;
        QList<EntornoDatos::Entrada> ini;
        std::optional<Condicion> condicion;
        QStringList lineas;   // of the fatal report, when there is one
    };
    // Each case gives the expected condition when the open can end in one, or otherwise the lines
    // of the fatal report. Only "bien" sets Audit to 1 and opens.
    const QList<Caso> casos = {
        {"bien", {{"ConexQUELMIRA", "MDB", ruta}, {"ConexQUELMIRA", "Audit", "1"}, {"ConexQUELMIRA", "PWD", Clave()}}, {}, {}},
        {"contraseña errónea", {{"ConexQUELMIRA", "MDB", ruta}, {"ConexQUELMIRA", "Audit", "0"}, {"ConexQUELMIRA", "PWD", "otra-clave"}},
         Condicion::NoEsBD, {}},
        {"no es una base de datos", {{"ConexQUELMIRA", "MDB", noEsBD}, {"ConexQUELMIRA", "Audit", "0"}, {"ConexQUELMIRA", "PWD", Clave()}},
         Condicion::NoEsBD, {}},
        {"fichero inexistente", {{"ConexQUELMIRA", "MDB", ent.Dir() + "/no.db"}, {"ConexQUELMIRA", "Audit", "0"}, {"ConexQUELMIRA", "PWD", Clave()}},
         Condicion::NoExiste, {}},
        {"sin MDB", {{"ConexQUELMIRA", "Audit", "0"}, {"ConexQUELMIRA", "PWD", Clave()}}, {}, {"INI - no encuentra MDB"}},
        {"sin PWD", {{"ConexQUELMIRA", "MDB", ruta}, {"ConexQUELMIRA", "Audit", "0"}}, {}, {"INI - no encuentra PWD"}},
        // The file is keyed before the settings say that the audit flag is missing.
        {"Audit vacío", {{"ConexQUELMIRA", "MDB", ruta}, {"ConexQUELMIRA", "Audit", ""}, {"ConexQUELMIRA", "PWD", Clave()}}, {},
         {"INI - no encuentra AUDIT"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case's settings also carry a ConexOmision entry naming ConexQUELMIRA.
        ent.EscribeIni(QList<EntornoDatos::Entrada>{{"ConexOmision", "Nombre", "ConexQUELMIRA"}} + c.ini);
        clsConexion cx(QStringLiteral("ConexQUELMIRA"));
        // Beginning tells nothing, whatever is wrong.
        cx.IniciaApertura(APERT_COMPARTIDA);
        // While the open runs, the object counts as neither open nor registered.
        EXPECT_TRUE(cx.AperturaEnCurso());
        EXPECT_FALSE(cx.Abierta());
        EXPECT_EQ(AccesoBD::BuscaConexion(QStringLiteral("ConexQUELMIRA")), nullptr);
        // Missing settings raise their report only when TerminaApertura is waited on; the other
        // cases return a condition, which is empty on success.
        if (!c.lineas.isEmpty()) {
            EXPECT_EQ(LineasInforme([&] { cx.TerminaApertura(); }), c.lineas);
        } else {
            EXPECT_EQ(cx.TerminaApertura(), c.condicion);
            EXPECT_EQ(cx.Abierta(), !c.condicion.has_value());
        }
        // Whatever the outcome, waiting ends the open in progress.
        EXPECT_FALSE(cx.AperturaEnCurso());
        if (cx.Abierta()) {
            // Only "bien", with Audit 1, reaches this branch, so audit registration is on.
            EXPECT_TRUE(cx.RegistrarAudit());
            EXPECT_EQ(AccesoBD::BuscaConexion(QStringLiteral("conexquelmira")), &cx);
            // Used on this thread once handed over.
            AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO ent (nif, nom) VALUES ('A1', 'Ñandú')"));
            EXPECT_EQ(Filas(QStringLiteral("ent")), 1);
            cx.Cerrar();
        } else {
            EXPECT_EQ(AccesoBD::BuscaConexion(QStringLiteral("ConexQUELMIRA")), nullptr);
        }
        // Nothing of an open that met a condition keeps the file: it opens exclusively. (A fatal
        // report ends the process, which lets everything go.)
        if (c.lineas.isEmpty()) {
            ent.EscribeIni({{"ConexQUELMIRA", "MDB", ruta}, {"ConexQUELMIRA", "Audit", "0"}, {"ConexQUELMIRA", "PWD", Clave()}});
            clsConexion sola(QStringLiteral("ConexQUELMIRA"));
            // AbreOCondicion returns the condition met, empty when it opened; an exclusive open
            // succeeds only if nothing else holds the file.
            EXPECT_FALSE(sola.AbreOCondicion(APERT_EXCLUSIVA).has_value());
        }
    }
}

// An open begun again goes on only while the settings name what it was begun with: the file,
// the password and the mode the second call asks for are the ones the connection ends with.
TEST(clsConexion, AperturaIniciadaDeNuevoSigueLosAjustesDelMomento)
{
    EntornoDatos ent(ddlEnt);
    const QString ruta = ent.RutaBD();
    using ErroresBD::Condicion;
    // Settings that open the file with the right password.
    const QList<EntornoDatos::Entrada> bien{{"ConexQUELMIRA", "MDB", ruta}, {"ConexQUELMIRA", "Audit", "0"}, {"ConexQUELMIRA", "PWD", Clave()}};
    struct Caso {
        const char* nombre;
        QList<EntornoDatos::Entrada> primero, segundo;
        int modoPrimero, modoSegundo;
        std::optional<Condicion> condicion;
    };
    // The outcome follows the second call's settings. A good first password followed by a wrong
    // one gives NoEsBD, a wrong first one followed by the good one opens, and a first call with no
    // connection entries still opens once the second call has them.
    const QList<Caso> casos = {
        {"los mismos ajustes", bien, bien, APERT_COMPARTIDA, APERT_COMPARTIDA, {}},
        {"otra contraseña después",
         bien, {{"ConexQUELMIRA", "MDB", ruta}, {"ConexQUELMIRA", "Audit", "0"}, {"ConexQUELMIRA", "PWD", "otra-clave"}},
         APERT_COMPARTIDA, APERT_COMPARTIDA, Condicion::NoEsBD},
        {"la contraseña buena después",
         {{"ConexQUELMIRA", "MDB", ruta}, {"ConexQUELMIRA", "Audit", "0"}, {"ConexQUELMIRA", "PWD", "otra-clave"}}, bien,
         APERT_COMPARTIDA, APERT_COMPARTIDA, {}},
        {"otro fichero, que no existe",
         bien, {{"ConexQUELMIRA", "MDB", ent.Dir() + "/no.db"}, {"ConexQUELMIRA", "Audit", "0"}, {"ConexQUELMIRA", "PWD", Clave()}},
         APERT_COMPARTIDA, APERT_COMPARTIDA, Condicion::NoExiste},
        {"sin ajustes primero", {}, bien, APERT_COMPARTIDA, APERT_COMPARTIDA, {}},
        {"exclusiva y luego compartida", bien, bien, APERT_EXCLUSIVA, APERT_COMPARTIDA, {}},
        {"compartida y luego exclusiva", bien, bien, APERT_COMPARTIDA, APERT_EXCLUSIVA, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ent.EscribeIni(QList<EntornoDatos::Entrada>{{"ConexOmision", "Nombre", "ConexQUELMIRA"}} + c.primero);
        clsConexion cx(QStringLiteral("ConexQUELMIRA"));
        cx.IniciaApertura(c.modoPrimero);
        ent.EscribeIni(QList<EntornoDatos::Entrada>{{"ConexOmision", "Nombre", "ConexQUELMIRA"}} + c.segundo);
        // Begun again while the first open may still be running, with the settings rewritten in
        // between.
        cx.IniciaApertura(c.modoSegundo);
        EXPECT_TRUE(cx.AperturaEnCurso());
        EXPECT_EQ(cx.TerminaApertura(), c.condicion);
        EXPECT_EQ(cx.Abierta(), !c.condicion.has_value());
        // The mode is the second call's: another connection to the file opens beside a shared
        // open and not beside an exclusive one.
        ent.EscribeIni(QList<EntornoDatos::Entrada>{{"ConexOmision", "Nombre", "ConexQUELMIRA"}} + bien
                       + QList<EntornoDatos::Entrada>{{"Otra", "MDB", ruta}, {"Otra", "Audit", "0"}, {"Otra", "PWD", Clave()}});
        clsConexion otra(QStringLiteral("Otra"));
        const bool otraAbre = !otra.AbreOCondicion(APERT_COMPARTIDA).has_value();
        // The other connection opens unless cx is open exclusively by the second call: "compartida
        // y luego exclusiva" keeps it out, while "exclusiva y luego compartida" lets it in.
        EXPECT_EQ(otraAbre, !(cx.Abierta() && c.modoSegundo == APERT_EXCLUSIVA));
        otra.Cerrar();
        cx.Cerrar();
    }
}

// A connection closed or dropped while its open still runs waits for it and lets the file go;
// the connection opens again afterwards.
TEST(clsConexion, CerrarDuranteLaAperturaLaEsperaYSueltaElFichero)
{
    EntornoDatos ent(ddlEnt);
    // Two names point at the same file, so Otra can test whether ConexQUELMIRA still holds it.
    ent.EscribeIni({{"ConexQUELMIRA", "MDB", ent.RutaBD()}, {"ConexQUELMIRA", "Audit", "0"}, {"ConexQUELMIRA", "PWD", Clave()},
                    {"Otra", "MDB", ent.RutaBD()}, {"Otra", "Audit", "0"}, {"Otra", "PWD", Clave()}});
    {
        clsConexion cx(QStringLiteral("ConexQUELMIRA"));
        cx.IniciaApertura(APERT_EXCLUSIVA);
        // Cerrar waits for the exclusive open begun just before and closes what it opened.
        cx.Cerrar();
        EXPECT_FALSE(cx.AperturaEnCurso());
        EXPECT_FALSE(cx.Abierta());
        // After Cerrar there is nothing to wait for: no condition, and still not open.
        EXPECT_FALSE(cx.TerminaApertura().has_value());
        EXPECT_FALSE(cx.Abierta());
        clsConexion otra(QStringLiteral("Otra"));
        // Otra opens the file exclusively, so the first connection has let it go.
        EXPECT_FALSE(otra.AbreOCondicion(APERT_EXCLUSIVA).has_value());
        otra.Cerrar();
        // The same object can begin and end an open again.
        cx.IniciaApertura(APERT_EXCLUSIVA);
        ASSERT_FALSE(cx.TerminaApertura().has_value());
        EXPECT_TRUE(cx.Abierta());
    }
    {
        clsConexion cx(QStringLiteral("Otra"));
        // The object is destroyed at the end of this block with its open still running; the
        // exclusive open below shows the file was let go.
        cx.IniciaApertura(APERT_EXCLUSIVA);
    }
    clsConexion cx(QStringLiteral("Otra"));
    EXPECT_FALSE(cx.AbreOCondicion(APERT_EXCLUSIVA).has_value());
}

TEST(clsConexion, NombreYaRegistradoEsFalloGenerico)
{
    EntornoDatos ent(ddlEnt);
    clsConexion a(QStringLiteral("ConexQUELMIRA"));
    a.Abrir(APERT_COMPARTIDA);
    // The name differs only in case from the one already registered, so it counts as taken, and
    // the first connection stays the one found.
    clsConexion b(QStringLiteral("CONEXQUELMIRA"));
    EXPECT_EQ(LineasInforme([&] { b.Abrir(APERT_COMPARTIDA); }), QStringList{"CONEX - genérico"});
    EXPECT_EQ(AccesoBD::BuscaConexion(QStringLiteral("conexquelmira")), &a);
}

TEST(clsConexion, TransaccionesAnidadas)
{
    EntornoDatos ent(ddlEnt);
    clsConexion& cx = ent.AbreConexion();
    cx.BeginTrans();
    AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO ent VALUES ('A', 'uno', 1, 0, 0)"));
    cx.BeginTrans();
    AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO ent VALUES ('B', 'dos', 1, 0, 0)"));
    // Each BeginTrans adds one level.
    EXPECT_EQ(cx.NivelTrans(), 2);
    // Rolling back the inner level removes B and keeps A from the outer level.
    cx.RollbackTrans();
    EXPECT_EQ(Filas(QStringLiteral("ent")), 1);
    // A new inner level after the rollback, committed together with the outer one, so A and C
    // stay.
    cx.BeginTrans();
    AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO ent VALUES ('C', 'tres', 1, 0, 0)"));
    cx.CommitTrans();
    cx.CommitTrans();
    EXPECT_EQ(cx.NivelTrans(), 0);
    cx.Cerrar();
    // Reopening reads what reached the file after the last commit.
    ent.AbreConexion();
    EXPECT_EQ(AccesoBD::ListaSQL(QStringLiteral("SELECT nif FROM ent ORDER BY nif")), (ListaVariantes{Variante("A"), Variante("C")}));
}

TEST(clsConexion, CerrarDeshaceTodosLosNiveles)
{
    EntornoDatos ent(ddlEnt);
    clsConexion& cx = ent.AbreConexion();
    AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO ent VALUES ('0', 'antes', 1, 0, 0)"));
    for (int i = 1; i <= 3; ++i) {
        cx.BeginTrans();
        // Each level inserts its own number as nif, so with three levels the rows are 1, 2 and 3.
        AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO ent VALUES (?, 'dentro', 1, 0, 0)"), {Variante(qint16(i))});
    }
    EXPECT_EQ(cx.NivelTrans(), 3);
    EXPECT_EQ(Motor::Workspace::Nivel(), 3);
    // Closing with three levels open rolls all of them back and sets both the connection's count
    // and the workspace's to zero.
    cx.Cerrar();
    EXPECT_EQ(cx.NivelTrans(), 0);
    EXPECT_EQ(Motor::Workspace::Nivel(), 0);
    ent.AbreConexion();
    // Only the row written before any level survives.
    EXPECT_EQ(AccesoBD::ListaSQL(QStringLiteral("SELECT nif FROM ent")), ListaVariantes{Variante("0")});
}

TEST(clsConexion, TablasYColumnas)
{
    EntornoDatos ent({QStringLiteral("CREATE TABLE ent (nif TEXT(15), nom TEXT(100), obs MEMO, tipo INTEGER, importe DOUBLE, activa YESNO)"),
                      QStringLiteral("CREATE TABLE exp (codexp TEXT(20), nif TEXT(15))")});
    clsConexion& cx = ent.AbreConexion();
    // Tablas holds the user tables by name, and looking up "ENT" finds ent regardless of case.
    Diccionario<clsTbl> tablas = cx.Tablas();
    EXPECT_EQ(tablas.claves(), (QStringList{"ent", "exp"}));
    const clsTbl& t = tablas.item(QStringLiteral("ENT"));
    // Columns come in the order the table declares them.
    EXPECT_EQ(t.Campos.claves(), (QStringList{"nif", "nom", "obs", "tipo", "importe", "activa"}));
    struct Caso {
        const char* campo;
        qint16 tam;
        bool txt, booleano;
    };
    // Tam is the width for TEXT(15), 0 for a memo, 2 for INTEGER, 8 for DOUBLE and 1 for YESNO. A
    // memo still counts as text, and only YESNO counts as boolean.
    const Caso casos[] = {{"NIF", 15, true, false}, {"obs", 0, true, false}, {"tipo", 2, false, false},
                          {"importe", 8, false, false}, {"activa", 1, false, true}};
    for (const Caso& c : casos) {
        const clsCmp& cmp = t.Campos.item(QString::fromUtf8(c.campo));
        EXPECT_EQ(cmp.Tam, c.tam) << c.campo;
        EXPECT_EQ(cmp.EsTxt, c.txt) << c.campo;
        EXPECT_EQ(cmp.EsBoolean, c.booleano) << c.campo;
    }
    // The engine's own tables are there, and ExisteTabla sees them, but Tablas leaves them out.
    QStringList sistema;
    // TableDefs(true) also lists the engine's tables, taken here as those whose names begin with
    // MSys.
    for (const Motor::DefTabla& d : cx.ConexDB()->TableDefs(true))
        if (d.nombre.startsWith(QLatin1String("MSys")))
            sistema << d.nombre;
    // Asserted so that the loop below cannot pass by checking nothing.
    ASSERT_FALSE(sistema.isEmpty());
    for (const QString& s : sistema) {
        EXPECT_TRUE(AccesoBD::ExisteTabla(s.toLower(), cx)) << s.toStdString();
        EXPECT_FALSE(tablas.contiene(s)) << s.toStdString();
    }
    // ExisteCmp compares without case.
    EXPECT_TRUE(AccesoBD::ExisteTabla(QStringLiteral("EXP"), cx));
    EXPECT_FALSE(AccesoBD::ExisteTabla(QStringLiteral("progr"), cx));
    EXPECT_TRUE(cx.ExisteCmp(QStringLiteral("ENT"), QStringLiteral("Importe")));
    EXPECT_FALSE(cx.ExisteCmp(QStringLiteral("ent"), QStringLiteral("importes")));
    QString mensaje;
    // A missing table is a fatal report tagged with the method name, and its message begins with a
    // line break, as the layer's own findings do.
    EXPECT_EQ(LineasInforme([&] { cx.ExisteCmp(QStringLiteral("progr"), QStringLiteral("x")); }, &mensaje),
              (QStringList{"[clsConexion.ExisteCmp]", "No existe la tabla progr"}));
    EXPECT_TRUE(mensaje.startsWith(QStringLiteral("\r\n"))) << mensaje.toStdString();
}

TEST(clsConexion, CambiosDeColumnas)
{
    EntornoDatos ent({QStringLiteral("CREATE TABLE progr (codexp TEXT(20), codprogr TEXT(3), nom TEXT(10))")});
    clsConexion& cx = ent.AbreConexion();
    AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO progr VALUES ('E1', '001', 'corto')"));

    // An existing column, in any case, is left alone.
    cx.CreaCmpNuevo(QStringLiteral("progr"), QStringLiteral("NOM"), Motor::dbMemo);
    // NOM exists as nom, so CreaCmpNuevo leaves it a TEXT(10) instead of making a memo.
    EXPECT_EQ(cx.Tablas().item(QStringLiteral("progr")).Campos.item(QStringLiteral("nom")).Tam, 10);

    cx.CreaCmpNuevo(QStringLiteral("progr"), QStringLiteral("sistcalidad"), Motor::dbMemo, 0);
    // Only the text column is given a width here: 50.
    cx.CreaCmpNuevo(QStringLiteral("progr"), QStringLiteral("obs"), Motor::dbText, 50);
    cx.CreaCmpNuevo(QStringLiteral("progr"), QStringLiteral("hayaudit"), Motor::dbBoolean);
    cx.CreaCmpNuevo(QStringLiteral("progr"), QStringLiteral("numanios"), Motor::dbInteger);
    cx.CreaCmpNuevo(QStringLiteral("progr"), QStringLiteral("total"), Motor::dbDouble);
    // New rows take the defaults; a text column takes an empty text.
    AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO progr (codexp, codprogr, nom) VALUES ('E1', '002', 'otro')"));
    // The existing row gets an empty text bound as an empty QString, so both rows have obs = ''
    // and the count below is 2.
    AccesoBD::EjecutaSQL(QStringLiteral("UPDATE progr SET obs = ? WHERE codprogr = '001'"), {Variante(QString())});
    clsCursor c;
    c.SQL = QStringLiteral("SELECT obs, sistcalidad, hayaudit, numanios, total FROM progr WHERE codprogr = '002'");
    c.Abrir();
    // The new row gets defaults: empty text in the text and memo columns, and false, 0 and 0.0,
    // not Null, in the others.
    EXPECT_EQ(c.Campo("obs"), Variante(QString()));
    EXPECT_EQ(c.Campo("sistcalidad"), Variante(QString()));
    EXPECT_FALSE(c.Campo("hayaudit").aBooleano());
    EXPECT_FALSE(c.Campo("hayaudit").esNulo());
    EXPECT_EQ(c.Campo("numanios").aLargo(), 0);
    EXPECT_FALSE(c.Campo("numanios").esNulo());
    EXPECT_EQ(c.Campo("total").aDoble(), 0.0);
    c.Cerrar();
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM progr WHERE obs = ''")).aLargo(), 2);

    // Widening and memo conversion keep data and name.
    cx.BeginTrans();
    cx.CmbTamCmpTxt(QStringLiteral("progr"), QStringLiteral("nom"), 200);
    cx.ConvCmpTxt2Memo(QStringLiteral("progr"), QStringLiteral("obs"));
    cx.CommitTrans();
    const clsTbl t = cx.Tablas().item(QStringLiteral("progr"));
    EXPECT_EQ(t.Campos.item(QStringLiteral("nom")).Tam, 200);
    // No column named nom_AUX is left after the widening.
    EXPECT_FALSE(t.Campos.contiene(QStringLiteral("nom_AUX")));
    // The converted memo still counts as text.
    EXPECT_TRUE(t.Campos.item(QStringLiteral("obs")).EsTxt);
    // The check reads the last column of the definition, so it holds only if obs, once converted,
    // ends up after every other column.
    EXPECT_EQ(cx.ConexDB()->TableDef(QStringLiteral("progr")).campos.last().tipo, int(Motor::dbMemo));
    const QString largo(150, QLatin1Char('n'));
    // 150 characters fit only after the widening from 10 to 200.
    AccesoBD::EjecutaSQL(QStringLiteral("UPDATE progr SET nom = ? WHERE codprogr = '002'"), {Variante(largo)});
    EXPECT_EQ(AccesoBD::ListaSQL(QStringLiteral("SELECT nom FROM progr ORDER BY codprogr")), (ListaVariantes{Variante("corto"), Variante(largo)}));

    cx.EliminaCmp(QStringLiteral("progr"), QStringLiteral("TOTAL"));
    // A column that does not exist is skipped without a report, while a missing table, below,
    // raises one through ExisteCmp.
    cx.EliminaCmp(QStringLiteral("progr"), QStringLiteral("no_existe"));
    EXPECT_FALSE(cx.ExisteCmp(QStringLiteral("progr"), QStringLiteral("total")));
    EXPECT_EQ(LineasInforme([&] { cx.EliminaCmp(QStringLiteral("nada"), QStringLiteral("x")); }),
              (QStringList{"[clsConexion.ExisteCmp]", "No existe la tabla nada"}));
}

TEST(clsConexion, ElimFilasRepDejaUnaFila)
{
    EntornoDatos ent(ddlEnt);
    clsConexion& cx = ent.AbreConexion();
    // B1 has three rows, and O'D, with its quote, has two.
    const char* filas[][2] = {{"B1", "primera"}, {"B2", "otra"}, {"B1", "segunda"}, {"B1", "tercera"},
                              {"O'D", "a"}, {"O'D", "b"}};
    for (const auto& f : filas)
        AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO ent VALUES (?, ?, 1, 0, 0)"), {Variante(f[0]), Variante(f[1])});
    // One row per value stays, here the first inserted: "primera" for B1 and "a" for O'D.
    cx.ElimFilasRep(QStringLiteral("ENT"), QStringLiteral("NIF"), Variante("B1"));
    cx.ElimFilasRep(QStringLiteral("ENT"), QStringLiteral("NIF"), Variante("O'D"));
    // A value that would change the statement is only a value.
    cx.ElimFilasRep(QStringLiteral("ENT"), QStringLiteral("NIF"), Variante("x' OR 'a'='a"));
    // B2's "otra" is untouched, and the value with quotes matched no row.
    EXPECT_EQ(AccesoBD::ListaSQL(QStringLiteral("SELECT nom FROM ent ORDER BY nom")),
              (ListaVariantes{Variante("a"), Variante("otra"), Variante("primera")}));
    // ElimFilasRep leaves no transaction level open.
    EXPECT_EQ(cx.NivelTrans(), 0);
    // A failure rolls its own transaction back and is passed on.
    EXPECT_THROW(cx.ElimFilasRep(QStringLiteral("ENT"), QStringLiteral("no_existe"), Variante("B1")), ErrorEjecucion);
    EXPECT_EQ(cx.NivelTrans(), 0);
    EXPECT_EQ(Motor::Workspace::Nivel(), 0);
}

// ---- Two processes on one file -------------------------------------------------------------

// The second process: this test program run again with the helper below, which opens the
// connection of the program folder it is given, says so, and keeps it open until told.
TEST(DISABLED_AyudanteSegundoProceso, AbreYEspera)
{
    // Without the variable the test is skipped, so including disabled tests in a run does nothing
    // here unless SegundoProceso started it.
    const QString dir = qEnvironmentVariable("QUELMIRA_AYUDANTE_DIR");
    if (dir.isEmpty())
        GTEST_SKIP();
    // The paths point at the folder of the first process, so the helper uses the same settings and
    // file.
    Rutas::FijaDirPrograma(dir);
    Rutas::FijaNombrePrograma(QStringLiteral("quelmira"));
    clsConexion cx(QStringLiteral("ConexQUELMIRA"));
    try {
        // The mode comes as a number in the environment.
        cx.Abrir(qEnvironmentVariableIntValue("QUELMIRA_AYUDANTE_MODO"));
        // The leading line break keeps the marker at the start of a line, whatever gtest printed
        // before it.
        std::cout << "\nAYUDANTE ABIERTA" << std::endl;
    } catch (const Errores::InformeFatal& e) {
        // The report lines are joined with '|' on one line.
        std::cout << "\nAYUDANTE INFORME " << e.lineas().join(QLatin1Char('|')).toStdString() << std::endl;
        return;
    }
    std::string linea;
    // Holds the connection until a line arrives, which the destructor of SegundoProceso sends.
    std::getline(std::cin, linea);
    cx.Cerrar();
}

namespace {

// Starts this same test program as a second process running only the helper test, reads its
// verdict, and ends it on destruction.
class SegundoProceso {
public:
    SegundoProceso(const QString& dir, int modo)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUELMIRA_AYUDANTE_DIR"), dir);
        env.insert(QStringLiteral("QUELMIRA_AYUDANTE_MODO"), QString::number(modo));
        p_.setProcessEnvironment(env);
        p_.setProcessChannelMode(QProcess::SeparateChannels);
        // --gtest_also_run_disabled_tests together with the filter selects only the DISABLED_
        // helper.
        p_.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=DISABLED_AyudanteSegundoProceso.*")});
    }
    ~SegundoProceso()
    {
        // The newline lets the helper's getline return so it closes and exits; if it has not
        // finished after 30 s it is killed.
        p_.write("\n");
        p_.closeWriteChannel();
        if (!p_.waitForFinished(30000))
            p_.kill();
    }
    // "ABIERTA" or "INFORME <lines>", once the second process has tried.
    QString Resultado()
    {
        while (true) {
            // Looks for a complete marker line in what has been read so far.
            const int i = salida_.indexOf("\nAYUDANTE ");
            const int fin = i < 0 ? -1 : salida_.indexOf('\n', i + 1);
            if (fin > 0)
                return QString::fromUtf8(salida_.mid(i + 10, fin - i - 10));
            // Waits up to 30 s for more output; on timeout the answer includes both stdout and
            // stderr, so a failure can be read.
            if (!p_.waitForReadyRead(30000))
                return QStringLiteral("sin respuesta: ") + QString::fromUtf8(salida_ + p_.readAllStandardError());
            salida_ += p_.readAllStandardOutput();
        }
    }

private:
    QProcess p_;
    // Standard output gathered across calls to Resultado.
    QByteArray salida_;
};

} // namespace

TEST(clsConexion, DosProcesosExclusivoYCompartido)
{
    EntornoDatos ent(ddlEnt);
    struct Caso {
        int primero, segundo;
        bool segundoAbre;
    };
    // Only two shared opens may stand together; any exclusive open keeps the other process out
    // with the generic report.
    const Caso casos[] = {
        {APERT_COMPARTIDA, APERT_COMPARTIDA, true},
        {APERT_COMPARTIDA, APERT_EXCLUSIVA, false},
        {APERT_EXCLUSIVA, APERT_COMPARTIDA, false},
        {APERT_EXCLUSIVA, APERT_EXCLUSIVA, false},
    };
    for (const Caso& c : casos) {
        // The label uses the numeric mode values.
        const QString caso = QStringLiteral("%1 y luego %2").arg(c.primero).arg(c.segundo);
        // This process first, the other second.
        {
            clsConexion cx(QStringLiteral("ConexQUELMIRA"));
            cx.Abrir(c.primero);
            // Started while cx holds the file.
            SegundoProceso otro(ent.Dir(), c.segundo);
            EXPECT_EQ(otro.Resultado(), c.segundoAbre ? QStringLiteral("ABIERTA") : QStringLiteral("INFORME CONEX - genérico"))
                << caso.toStdString();
        }
        // The other first, this process second.
        {
            SegundoProceso otro(ent.Dir(), c.primero);
            // Asserted, since this half checks this process against a file the helper must already
            // hold.
            ASSERT_EQ(otro.Resultado(), QStringLiteral("ABIERTA")) << caso.toStdString();
            clsConexion cx(QStringLiteral("ConexQUELMIRA"));
            if (c.segundoAbre) {
                cx.Abrir(c.segundo);
                EXPECT_TRUE(cx.Abierta()) << caso.toStdString();
            } else {
                EXPECT_EQ(LineasInforme([&] { cx.Abrir(c.segundo); }), QStringList{"CONEX - genérico"}) << caso.toStdString();
            }
        }
    }
}
