// Moving a project to another programme, and renumbering programmes and projects.
#include "ContextoPrueba.h"

#include "context/Consolidacion.h"
#include "data/clsCursor.h"
#include "util/Mensajes.h"

#include <QMap>
#include <QSet>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

using namespace PruebasContexto;
using AccesoBD::ListaSQL;
using AccesoBD::ValorSQL;

namespace {

double Valor(const QString& sql, const ListaVariantes& p = {}) { return ValorSQL(sql, p).aDoble(); }

// The rows of a statement, each as its columns' texts joined by "|", sorted.
QStringList Filas(const QString& sql, const ListaVariantes& p = {})
{
    QStringList r;
    clsCursor c;
    c.SQL = sql;
    c.Parametros = p;
    c.Abrir();
    while (!c.EOF_()) {
        QStringList f;
        for (int i = 0; i < c.NumColumnas(); ++i)
            f << c.Campo(i).aTexto();
        r << f.join(QLatin1Char('|'));
        c.MoverSiguiente();
    }
    c.Cerrar();
    r.sort();
    return r;
}

// One row of a project in every project table: budget, place, beneficiaries and staff carry
// figures; the others only the key.
void CreaProyecto(const QString& exp, const QString& progr, const QString& proy, double importe, double benef)
{
    Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY, NIFENTEJEC, NOMENTEJEC) VALUES (?, ?, ?, ?, ?, ?)"),
            {exp, progr, proy, QStringLiteral("P") + progr + QStringLiteral("-") + proy, QStringLiteral("A11111111"),
             QStringLiteral("Ejecutora")});
    Ejecuta(QStringLiteral("INSERT INTO PRESUPPROY (CODEXP, CODPROGR, CODPROY, ANIOEJEC, PERLKOVA) VALUES (?, ?, ?, '2025', ?)"),
            {exp, progr, proy, importe});
    Ejecuta(QStringLiteral("INSERT INTO LOCALIZ (CODEXP, CODPROGR, CODPROY, CODCCAA, CODPROV, CODLOC, NUMBENEF) "
                           "VALUES (?, ?, ?, '13', '28', '079', ?)"),
            {exp, progr, proy, benef});
    Ejecuta(QStringLiteral("INSERT INTO BENEFPROY_PA (CODEXP, CODPROGR, CODPROY, ANIOEJEC, NUMBENEF, IMPTBENEF) "
                           "VALUES (?, ?, ?, '2025', ?, 1)"),
            {exp, progr, proy, benef});
    Ejecuta(QStringLiteral("INSERT INTO PROFALPROY (CODEXP, CODPROGR, CODPROY, CATPROF, CODPROFAL) VALUES (?, ?, ?, 'Monitor', '0001')"),
            {exp, progr, proy});
    Ejecuta(QStringLiteral("INSERT INTO PROFALPROY_PA (CODEXP, CODPROGR, CODPROY, CODPROFAL, ANIOEJEC, RETRIB, SS) "
                           "VALUES (?, ?, ?, '0001', '2025', ?, 0)"),
            {exp, progr, proy, importe});
    Ejecuta(QStringLiteral("INSERT INTO VOLPROY (CODEXP, CODPROGR, CODPROY, CUAL, CODVOL) VALUES (?, ?, ?, 'Apoyo', '0001')"),
            {exp, progr, proy});
    Ejecuta(QStringLiteral("INSERT INTO VOLPROY_PA (CODEXP, CODPROGR, CODPROY, CODVOL, ANIOEJEC, NUM) VALUES (?, ?, ?, '0001', '2025', 2)"),
            {exp, progr, proy});
    Ejecuta(QStringLiteral("INSERT INTO ACTIVPROY (CODEXP, CODPROGR, CODPROY, NOMACTIV, CODACTIV) VALUES (?, ?, ?, 'Taller', '0001')"),
            {exp, progr, proy});
    Ejecuta(QStringLiteral("INSERT INTO ACTIVPROY_PA (CODEXP, CODPROGR, CODPROY, CODACTIV, ANIOEJEC, NUMBENEF) VALUES (?, ?, ?, '0001', '2025', 1)"),
            {exp, progr, proy});
    Ejecuta(QStringLiteral("INSERT INTO SUBVANTPROY (CODEXP, CODPROGR, CODPROY, ANIO) VALUES (?, ?, ?, '2024')"), {exp, progr, proy});
}

// Single-year programmes: the roll-up covers 2025 only.
void CreaPrograma(const QString& exp, const QString& progr, int estPA = 0)
{
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA) VALUES (?, ?, ?, ?)"),
            {exp, progr, QStringLiteral("Programa ") + progr, qint32(estPA)});
}

// Key of every row of a project table for a dossier, "programme-project", sorted.
QStringList ClavesProy(const QString& tabla, const QString& exp)
{
    return Filas(QStringLiteral("SELECT codprogr, codproy FROM ") + tabla + QStringLiteral(" WHERE codexp=?"), {exp});
}

// Programme 001 holds projects 001 (100) and 002 (500, 10 beneficiaries); programme 003 holds
// 001 and 004. Project 001/002 is open on this machine, PC1.
class Reasignar : public Contexto {
protected:
    void SetUp() override
    {
        Contexto::SetUp();
        Ejecuta(QStringLiteral("DELETE FROM PROGR"));
        Ejecuta(QStringLiteral("DELETE FROM PROY"));
        CreaPrograma(EXP_101, QStringLiteral("001"));
        CreaPrograma(EXP_101, QStringLiteral("003"));
        CreaProyecto(EXP_101, QStringLiteral("001"), QStringLiteral("001"), 100, 4);
        CreaProyecto(EXP_101, QStringLiteral("001"), QStringLiteral("002"), 500, 10);
        CreaProyecto(EXP_101, QStringLiteral("003"), QStringLiteral("001"), 30, 1);
        CreaProyecto(EXP_101, QStringLiteral("003"), QStringLiteral("004"), 40, 2);
        ASSERT_EQ(Consolidacion::ReconstrProgr(EXP_101, QStringLiteral("001")), 0);
        ASSERT_EQ(Consolidacion::ReconstrProgr(EXP_101, QStringLiteral("003")), 0);

        dat().CodExp(EXP_101);
        dat().CodProgr(QStringLiteral("001"));
        dat().CodProy(QStringLiteral("002"));
        dat().EstApp(EST_PROY);
        dat().TipOper(OPER_MODIF);
        ASSERT_TRUE(dat().Bloquear());
        antes = Instantanea();
    }

    // Everything a refused move must leave as it was.
    QStringList Instantanea()
    {
        QStringList r;
        for (const QString& t : clsDatSolic::TablasProy())
            r << ClavesProy(t, EXP_101);
        r << Filas(QStringLiteral("SELECT * FROM BLOQUEOS"));
        r << Filas(QStringLiteral("SELECT codprogr, anioejec, perlkova FROM presup"));
        r << Filas(QStringLiteral("SELECT codprogr, coddistrib, imptsolic FROM distrib_pa"));
        r << dat().CodProgr() << dat().CodProy() << dat().CodProgrBloq() << dat().CodProyBloq();
        return r;
    }

    QStringList antes;
};

} // namespace

TEST_F(Reasignar, ElProyectoPasaAlSiguienteCodigoDelDestinoYAmbosProgramasSeRecalculan)
{
    Mensajes::GuionPrueba guion;
    ASSERT_EQ(dat().ReasignProy(QStringLiteral("003")), 0);
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se ha reasignado el proyecto al nuevo programa")});

    // Every project table: the project's rows now carry 003/005, nothing is left under 001/002.
    for (const QString& t : clsDatSolic::TablasProy())
        EXPECT_EQ(ClavesProy(t, EXP_101), (QStringList{"001|001", "003|001", "003|004", "003|005"})) << qPrintable(t);
    // The context and this machine's lock follow the project.
    EXPECT_EQ(dat().CodProgr(), QStringLiteral("003"));
    EXPECT_EQ(dat().NomProgr(), QStringLiteral("Programa 003"));
    EXPECT_EQ(dat().CodProy(), QStringLiteral("005"));
    EXPECT_EQ(dat().NomProy(), QStringLiteral("P001-002"));
    EXPECT_EQ(dat().EstPA(), 0);
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM BLOQUEOS")), QStringList{EXP_101 + QStringLiteral("|003|005|PC1")});
    EXPECT_EQ(dat().CodProgrBloq(), QStringLiteral("003"));
    EXPECT_EQ(dat().CodProyBloq(), QStringLiteral("005"));
    EXPECT_FALSE(dat().Bloqueado());

    // Both programmes' figures.
    EXPECT_EQ(Filas(QStringLiteral("SELECT codprogr, anioejec, perlkova FROM presup WHERE codexp=?"), {EXP_101}),
              (QStringList{"001|2025|100", "003|2025|570"}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT prestot FROM progr WHERE codexp=? AND codprogr='003'"), {EXP_101}), 570.0);
    EXPECT_EQ(Filas(QStringLiteral("SELECT codprogr, coddistrib, benef FROM distrib WHERE codexp=?"), {EXP_101}),
              (QStringList{"001|0001|4", "003|0001|1", "003|0004|2", "003|0005|10"}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT codprogr, coddistrib, imptsolic FROM distrib_pa WHERE codexp=?"), {EXP_101}),
              (QStringList{"001|0001|100", "003|0001|30", "003|0004|40", "003|0005|500"}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT codprogr, numbenef FROM benefprogr_pa WHERE codexp=?"), {EXP_101}),
              (QStringList{"001|4", "003|13"}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT codprogr, codprofal FROM profalprogr WHERE codexp=?"), {EXP_101}),
              (QStringList{"001|0001", "003|0001", "003|0002", "003|0003"}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT SUM(retrib) FROM profalprogr_pa WHERE codexp=? AND codprogr='003'"), {EXP_101}), 570.0);
}

TEST_F(Reasignar, SeRechazaSinCambiarNada)
{
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        const char* destino;
        QString mensaje;
    };
    const QString bloq = QStringLiteral("INSERT INTO BLOQUEOS VALUES (?, ?, ?, ?)");
    const Caso casos[] = {
        {"proyecto sin guardar", [this] { dat().CodProy(QStringLiteral("009")); }, "003",
         QStringLiteral("No se puede reasignar el proyecto porque todavía no se ha guardado.")},
        {"destino de otra clase", [] { Ejecuta(QStringLiteral("UPDATE PROGR SET CODESTPA=1 WHERE CODPROGR='003'")); }, "003",
         QStringLiteral("No se puede reasignar el proyecto de un programa anual a uno plurianual.")},
        {"programa actual abierto en otro equipo", [&] { Ejecuta(bloq, {EXP_101, "001", "", "PC2"}); }, "003",
         QStringLiteral("No se puede reasignar el proyecto porque el programa 001 está abierto en el equipo PC2.")},
        {"destino abierto en otro equipo", [&] { Ejecuta(bloq, {EXP_101, "003", "", "PC2"}); }, "003",
         QStringLiteral("No se puede reasignar el proyecto porque el programa 003 está abierto en el equipo PC2.")},
        {"proyecto abierto en otro equipo",
         [&] {
             Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS"));
             Ejecuta(bloq, {EXP_101, "001", "002", "PC2"});
             dat().ModoEdicion(MODO_SOLO_LECTURA);
         },
         "003", QStringLiteral("No se puede reasignar el proyecto porque está abierto en el equipo PC2.")},
        {"abierto para consulta, ya sin otro equipo",
         [&] {
             Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS"));
             dat().ModoEdicion(MODO_SOLO_LECTURA);
         },
         "003", QStringLiteral("No se puede reasignar el proyecto porque se ha abierto sólo para consulta.")},
        {"el mismo programa", [] {}, "001", QStringLiteral("Debe seleccionar un programa")},
        {"programa inexistente", [] {}, "007", QStringLiteral("Debe seleccionar un programa")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        gConexion->BeginTrans();
        c.prepara();
        const QStringList preparado = Instantanea();
        Mensajes::GuionPrueba guion;
        EXPECT_EQ(dat().ReasignProy(QString::fromLatin1(c.destino)), 1);
        EXPECT_EQ(guion->textos(), QStringList{c.mensaje});
        EXPECT_EQ(Instantanea(), preparado);
        EXPECT_EQ(gConexion->NivelTrans(), 1);
        // Back to the fixture for the next case.
        gConexion->RollbackTrans();
        dat().CodProy(QStringLiteral("002"));
        dat().ModoEdicion(MODO_EDITABLE);
        ASSERT_EQ(Instantanea(), antes);
    }
}

namespace {

// Dossier 101: programmes 002 (projects 001, 004) and 005 (projects 003, 007), plus rows left
// behind by a deleted programme 004 and a deleted project 002/009. Dossier 241: programme 003
// (project 002). Every programme and project has a row in each of its tables.
class Renumerar : public Contexto {
protected:
    void SetUp() override
    {
        Contexto::SetUp();
        Ejecuta(QStringLiteral("DELETE FROM PROGR"));
        Ejecuta(QStringLiteral("DELETE FROM PROY"));
        const struct {
            QString exp;
            const char* progr;
            QStringList proys;
        } arbol[] = {
            {EXP_101, "002", {"001", "004"}},
            {EXP_101, "005", {"003", "007"}},
            {EXP_241, "003", {"002"}},
        };
        for (const auto& p : arbol) {
            const QString progr = QString::fromLatin1(p.progr);
            CreaPrograma(p.exp, progr);
            for (const QString& proy : p.proys)
                CreaProyecto(p.exp, progr, proy, proy.toInt() * 10, proy.toInt());
            ASSERT_EQ(Consolidacion::ReconstrProgr(p.exp, progr), 0);
            // The tables the roll-up does not write.
            for (const char* t : {"activprogr", "activprogr_pa", "subvantprogrkova", "subvantprogrotras", "obj"})
                Ejecuta(QStringLiteral("INSERT INTO %1 (codexp, codprogr) VALUES (?, ?)").arg(QLatin1String(t)), {p.exp, progr});
        }
        Ejecuta(QStringLiteral("INSERT INTO OBJ (CODEXP, CODPROGR, OBJ) VALUES (?, '004', 'resto')"), {EXP_101});
        Ejecuta(QStringLiteral("INSERT INTO LOCALIZ (CODEXP, CODPROGR, CODPROY, NUMBENEF) VALUES (?, '002', '009', 99)"), {EXP_101});
    }
};

} // namespace

TEST_F(Renumerar, CodigosConsecutivosEnTodasLasTablasYNadaHuerfano)
{
    Mensajes::GuionPrueba guion;
    ASSERT_EQ(dat().RenumProgrProy(), 0);
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Proceso de renumeración terminado")});

    // Names tell where each element came from.
    EXPECT_EQ(Filas(QStringLiteral("SELECT codexp, codprogr, nomprogr FROM progr")),
              (QStringList{EXP_101 + "|001|Programa 002", EXP_101 + "|002|Programa 005", EXP_241 + "|001|Programa 003"}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT codexp, codprogr, codproy, nomproy FROM proy")),
              (QStringList{EXP_101 + "|001|001|P002-001", EXP_101 + "|001|002|P002-004", EXP_101 + "|002|001|P005-003",
                           EXP_101 + "|002|002|P005-007", EXP_241 + "|001|001|P003-002"}));
    // Every project table holds exactly one row per project, under its new codes; the figures
    // travelled with them (the budget is 10 x the old project code).
    for (const QString& t : clsDatSolic::TablasProy()) {
        SCOPED_TRACE(qPrintable(t));
        EXPECT_EQ(ClavesProy(t, EXP_101), (QStringList{"001|001", "001|002", "002|001", "002|002"}));
        EXPECT_EQ(ClavesProy(t, EXP_241), QStringList{"001|001"});
    }
    EXPECT_EQ(Filas(QStringLiteral("SELECT codprogr, codproy, perlkova FROM presupproy WHERE codexp=?"), {EXP_101}),
              (QStringList{"001|001|10", "001|002|40", "002|001|30", "002|002|70"}));
    // Every programme table holds rows of existing programmes only, and of each of them.
    for (const QString& t : clsDatSolic::TablasProgr()) {
        SCOPED_TRACE(qPrintable(t));
        EXPECT_EQ(Filas(QStringLiteral("SELECT DISTINCT codexp, codprogr FROM ") + t),
                  (QStringList{EXP_101 + "|001", EXP_101 + "|002", EXP_241 + "|001"}));
    }
    // Distribution codes follow the projects: 0003 and 0007 of programme 005 are 0001 and 0002
    // of programme 002, with their amounts.
    EXPECT_EQ(Filas(QStringLiteral("SELECT codprogr, coddistrib, imptsolic FROM distrib_pa WHERE codexp=?"), {EXP_101}),
              (QStringList{"001|0001|10", "001|0002|40", "002|0001|30", "002|0002|70"}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT codprogr, coddistrib, benef FROM distrib WHERE codexp=?"), {EXP_101}),
              (QStringList{"001|0001|1", "001|0002|4", "002|0001|3", "002|0002|7"}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM localiz WHERE numbenef=99")), 0.0);

    // A second run finds nothing to change.
    const QStringList despues = Filas(QStringLiteral("SELECT codexp, codprogr, codproy FROM localiz"));
    ASSERT_EQ(dat().RenumProgrProy(), 0);
    EXPECT_EQ(Filas(QStringLiteral("SELECT codexp, codprogr, codproy FROM localiz")), despues);
}

TEST_F(Renumerar, SeRechazaMientrasAlguienTengaAlgoAbierto)
{
    for (const char* equipo : {"PC1", "PC2"}) {
        SCOPED_TRACE(equipo);
        Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS"));
        Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES (?, '', '', ?)"), {EXP_241, QString::fromLatin1(equipo)});
        Mensajes::GuionPrueba guion;
        EXPECT_EQ(dat().RenumProgrProy(), 1);
        EXPECT_EQ(guion->textos(), QStringList{clsDatSolic::MsjRenumConBloqueos()});
        EXPECT_EQ(Filas(QStringLiteral("SELECT codprogr FROM progr")), (QStringList{"002", "003", "005"}));
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM localiz WHERE numbenef=99")), 1.0);
        EXPECT_EQ(gConexion->NivelTrans(), 0);
    }
}

TEST_F(Renumerar, CadaTablaConCodigoDeProgramaOProyectoEstaEnSuLista)
{
    // Every table of the delivered schema that holds a programme code is renumbered (the lock
    // table only holds codes while renumbering is refused).
    QStringList conProgr, conProy;
    for (const auto& [nom, tbl] : gConexion->Tablas()) {
        if (tbl.Campos.busca(QStringLiteral("CODPROY")))
            conProy << tbl.Nom.toLower();
        else if (tbl.Campos.busca(QStringLiteral("CODPROGR")))
            conProgr << tbl.Nom.toLower();
    }
    conProgr.sort();
    conProy.sort();
    QStringList progr = clsDatSolic::TablasProgr(), proy = clsDatSolic::TablasProy() << QStringLiteral("bloqueos");
    progr.sort();
    proy.sort();
    EXPECT_EQ(conProgr, progr);
    EXPECT_EQ(conProy, proy);
}

namespace {

// Runs a statement on the connection's own SQLite handle, past the translator: the triggers
// that make a write fail.
void EjecutaNativa(const char* sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(gConexion->ConexDB()->Handle(), sql, nullptr, nullptr, &err);
    ASSERT_EQ(rc, SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
}

} // namespace

// A row of a project table stays when its dossier has a project whose codes equal the row's in
// the text collation (case ignored, accents and trailing characters counted, the Kelvin sign a
// "k"), and is renumbered with it; any other row goes.
TEST_F(Renumerar, FilasSinProyectoSegunLaColacionDeTextos)
{
    for (const char* p : {"AB", "K1", "Ñ1"})
        Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY) VALUES (?, '002', ?, 'x')"),
                {EXP_101, QString::fromUtf8(p)});
    // The other dossier has a project "AB " whose row must stay there.
    Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY) VALUES (?, '003', 'AB ', 'x')"), {EXP_241});
    Ejecuta(QStringLiteral("INSERT INTO LOCALIZ (CODEXP, CODPROGR, CODPROY, NUMBENEF) VALUES (?, '003', 'AB ', 300)"), {EXP_241});
    const struct {
        const char* proy;
        bool queda;
    } casos[] = {
        {"AB", true},  {"ab", true},    {"AB ", false}, {"ÁB", false},     {"ABC", false},
        {"k1", true},  {"\u212A1", true}, {"K1 ", false}, {"ñ1", true},      {"N1", false},
        {"", false},   {"004", true},   {"04", false},  {"4", false},
    };
    QStringList quedan;
    int marca = 200;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.proy);
        ++marca;   // also the place, as the stored key ignores case
        Ejecuta(QStringLiteral("INSERT INTO LOCALIZ (CODEXP, CODPROGR, CODPROY, CODLOC, NUMBENEF) VALUES (?, '002', ?, ?, ?)"),
                {EXP_101, QString::fromUtf8(c.proy), QString::number(marca), qint32(marca)});
        if (c.queda)
            quedan << QString::number(marca);
    }
    Ejecuta(QStringLiteral("INSERT INTO LOCALIZ (CODEXP, CODPROGR, CODPROY, CODLOC, NUMBENEF) VALUES (?, '002', NULL, '299', 299)"),
            {EXP_101});
    // In every other project table, a row of project "ab" stays and one of "ABC" goes.
    QMap<QString, double> filas;
    for (const QString& t : clsDatSolic::TablasProy().mid(1)) {
        if (t == QLatin1String("localiz"))
            continue;
        for (const char* p : {"ab", "ABC"})
            Ejecuta(QStringLiteral("INSERT INTO %1 (CODEXP, CODPROGR, CODPROY) VALUES (?, '002', ?)").arg(t), {EXP_101, QString::fromLatin1(p)});
        filas[t] = Valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t));
    }

    Mensajes::GuionPrueba guion;
    ASSERT_EQ(dat().RenumProgrProy(), 0);

    quedan << QStringLiteral("300");
    EXPECT_EQ(Filas(QStringLiteral("SELECT numbenef FROM localiz WHERE numbenef >= 200")), quedan);
    // Programme 002 became 001, its projects 001, 004, AB, K1, Ñ1 became 001 to 005; the rows
    // that stayed moved with their project.
    EXPECT_EQ(Filas(QStringLiteral("SELECT codproy, numbenef FROM localiz WHERE codexp=? AND numbenef >= 200"), {EXP_101}),
              (QStringList{"002|212", "003|201", "003|202", "004|206", "004|207", "005|209"}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT codprogr, codproy FROM localiz WHERE numbenef=300")), QStringList{"001|002"});
    for (auto it = filas.cbegin(); it != filas.cend(); ++it) {
        SCOPED_TRACE(qPrintable(it.key()));
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(it.key())), it.value() - 1);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE codexp=? AND codprogr='001' AND codproy='003'").arg(it.key()),
                        {EXP_101}),
                  1.0);
    }
}

// A write that fails after the removals and some of the updates leaves every table as it was.
TEST_F(Renumerar, UnFalloAMitadNoDejaNadaHecho)
{
    Ejecuta(QStringLiteral("INSERT INTO VOLPROY_PA (CODEXP, CODPROGR, CODPROY, CODVOL, ANIOEJEC) VALUES (?, '002', '008', '0001', '2025')"),
            {EXP_101});
    auto todo = [] {
        QStringList r;
        for (const QString& t : clsDatSolic::TablasProgr() + clsDatSolic::TablasProy())
            r << t << Filas(QStringLiteral("SELECT * FROM ") + t);
        return r;
    };
    const QStringList antes = todo();
    // The last table the renumbering writes refuses its updates, as a value too long does.
    EjecutaNativa("CREATE TEMP TRIGGER falla BEFORE UPDATE ON volproy_pa BEGIN "
                  "SELECT RAISE(ABORT, '3163|El campo es demasiado pequeño'); END");

    Mensajes::GuionPrueba guion;
    EXPECT_EQ(dat().RenumProgrProy(), 1);
    EXPECT_FALSE(guion->textos().isEmpty());
    EXPECT_EQ(gConexion->NivelTrans(), 0);
    EjecutaNativa("DROP TRIGGER temp.falla");
    EXPECT_EQ(todo(), antes);
}
