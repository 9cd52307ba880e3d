// The program's own schema file read by the DDL translator, and the system's statements
// translated and prepared against the tables it describes (every name and the syntax checked
// by SQLite itself), a few of them run on rows.
#include "BasePrueba.h"
#include "data/jet/LexicoJet.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace TraductorJet;

namespace {

// The statements of a script, split at ";" outside literals and comments.
QStringList Sentencias(const QString& guion)
{
    QStringList r;
    QString actual;
    for (const Token& t : Tokeniza(guion)) {
        // The Fin token flushes the last statement even when the script does not end with ";".
        if (t.esSimbolo(";") || t.tipo == TipoToken::Fin) {
            // Empty pieces, such as those from ";;" or trailing blank space, are dropped rather
            // than returned as statements.
            if (!actual.trimmed().isEmpty())
                r << actual.trimmed();
            actual.clear();
        } else if (t.tipo != TipoToken::Comentario) {
            actual += t.texto;
        }
    }
    return r;
}

// What the engine does with a table definition, in the fewest words.
QString CreaTablaSQLite(const Traduccion& t)
{
    QStringList cols;
    for (const Columna& c : t.columnas) {
        QString tipo;
        // Codes 10, 12 and 18 become text with the JETTEXTO collation, 7 becomes REAL, and every
        // other code becomes INTEGER; for example, a column "x" with code 7 and noNulo set gives
        // "[x] REAL NOT NULL".
        switch (c.tipo) {
        case 10:
        case 12:
        case 18:
            tipo = QStringLiteral("TEXT COLLATE JETTEXTO");
            break;
        case 7:
            tipo = QStringLiteral("REAL");
            break;
        default:
            tipo = QStringLiteral("INTEGER");
        }
        cols << QStringLiteral("[%1] %2%3").arg(c.nombre, tipo, c.noNulo ? QStringLiteral(" NOT NULL") : QString());
    }
    // A key of two columns a and b gives "PRIMARY KEY ([a], [b])"; a table without a key gets no
    // key clause.
    if (!t.clavePrimaria.isEmpty())
        cols << QStringLiteral("PRIMARY KEY ([%1])").arg(t.clavePrimaria.join(QStringLiteral("], [")));
    return QStringLiteral("CREATE TABLE [%1] (%2)").arg(t.tabla, cols.join(QStringLiteral(", ")));
}

// gtest builds a new fixture for each test, so each test starts with a fresh BasePrueba holding
// only the schema tables and no rows.
class Esquema_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The schema file is read from the source tree via the compile-time QUELMIRA_SOURCE_DIR
        // path, so the test checks the same file the program ships.
        QFile f(QStringLiteral(QUELMIRA_SOURCE_DIR "/resources/base/esquema.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList sentencias = Sentencias(QString::fromUtf8(f.readAll()));
        // More than 40 statements guards against a file that was split wrongly or cut short, which
        // would otherwise leave later tests with missing tables.
        ASSERT_GT(sentencias.size(), 40);
        for (const QString& s : sentencias) {
            // Each statement is translated against b itself, so any table already created earlier
            // in the file is visible to the next one.
            const Traduccion t = Traduce(s, b);
            // An ASSERT here leaves SetUp at the first statement that is not a table definition,
            // and the streamed text names that statement.
            ASSERT_EQ(t.clase, Clase::CrearTabla) << s.toStdString();
            // The simplified definition is executed on b's database, so the tests that follow
            // translate and prepare against these tables.
            b.Ejecuta(CreaTablaSQLite(t));
        }
    }

    // Translates and prepares; the failure names the statement.
    void Prepara(const QString& sql)
    {
        QString traducida;
        try {
            // A translation error is reported as a non-fatal failure and the helper returns, so
            // the remaining statements of a test are still checked.
            traducida = TraduceSQL(sql, b);
        } catch (const ErrorEjecucion& e) {
            ADD_FAILURE() << e.descripcion().toStdString();
            return;
        }
        sqlite3_stmt* st = nullptr;
        // The statement is only prepared, never stepped, so SQLite checks every name and the
        // syntax without changing any row; -1 reads the text up to its terminating NUL.
        const int rc = sqlite3_prepare_v2(b.db(), traducida.toUtf8().constData(), -1, &st, nullptr);
        // The message carries SQLite's error, the original statement and its translation, so a
        // failure shows which side went wrong.
        EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(b.db()) << "\n  " << sql.toStdString() << "\n  "
                                 << traducida.toStdString();
        // Finalize runs whether or not the prepare succeeded; SQLite treats a null statement as a
        // no-op.
        sqlite3_finalize(st);
    }

    // b is shared by SetUp, Prepara and the test bodies.
    BasePrueba b;
};

} // namespace

TEST_F(Esquema_, TiposDelFicheroDeEsquema)
{
    const Traduccion exp = Traduce(QStringLiteral("SELECT 1 FROM EXP"), b);
    EXPECT_EQ(exp.clase, Clase::Consulta);
    const QStringList cols = b.Columnas(QStringLiteral("CONFIG"));
    EXPECT_EQ(cols, (QStringList{"CLAVE", "VALOR"}));
    // The key of CONFIG ignores case, as its text column does.
    b.Accion(QStringLiteral("INSERT INTO config VALUES('Clave','1')"));
    // 'CLAVE' equals 'Clave' under the key's collation, so the second insert repeats the key and
    // Accion throws.
    EXPECT_THROW(b.Accion(QStringLiteral("INSERT INTO config VALUES('CLAVE','2')")), std::runtime_error);
}

TEST_F(Esquema_, SentenciasDelSistemaSePreparan)
{
    const char* sentencias[] = {
        "SELECT NIF FROM ENT GROUP BY NIF HAVING COUNT(*)>1",
        "INSERT INTO COLECTEXP SELECT e.CODEXP, c.CODCOLECT, c.CODCONV  FROM EXP e, COLECT c WHERE e.codconv=c.codconv",
        "SELECT CODEXP, CODPROGR, CODPROY, Right(CODEXP,8) AS ANIOEJEC, NUMBENEF, IMPTBENEF FROM BENEFPROY_PA",
        "UPDATE [SELECT TOP 1 * FROM distrib  WHERE codexp = 'X' AND codprogr = '001' AND codccaa = '01' "
        "   AND codprov = '02' AND codloc = '003' AND nifent = 'G1'    AND (coddistrib = '' OR coddistrib IS NULL) ]. dist "
        "   SET coddistrib = '0001', benef = 3 ",
        "INSERT INTO distrib_pa SELECT * FROM distrib_pa_aux",
        "SELECT LEFT(fecboe,4) FROM conv",
        "SELECT * FROM exp WHERE NIFENT='G1' AND codconv='ABC' AND LEFT(fecboeconv,4)<'2024' ORDER BY fecboeconv DESC",
        "SELECT COUNT(*) FROM progr WHERE codexp='X' AND (TRIM(codcolect)='' OR codcolect IS NULL)",
        "SELECT MAX(CODPROGR) FROM PROGR WHERE CODEXP='X'",
        "SELECT SUM(perlkova + mantkova + dietkova + inmkova + obraskova + profalkova + irpfkova) FROM presup "
        "WHERE codexp='X' AND codprogr='001'",
        "SELECT p.codprogr, p.codproy, codccaa, codprov, codloc, p.nifentejec, y.anioejec,"
        "SUM(perlkova + mantkova  + dietkova  + inmkova  + obraskova + equipkova) AS IMPTSOLIC,"
        "SUM(numbenef) AS benef  FROM proy p, presupproy y, localiz l WHERE p.codexp='X'    AND p.codprogr='001' "
        "   AND p.codexp=y.codexp   AND p.codprogr=y.codprogr   AND p.codproy=y.codproy   AND y.codexp=l.codexp"
        "   AND y.codprogr=l.codprogr   AND y.codproy=l.codproy GROUP BY p.codprogr, p.codproy, codccaa, codprov, "
        "codloc, p.nifentejec, y.anioejec",
        "SELECT COUNT(anioejec)From presup WHERE codexp='X' AND codprogr='001'",
        "SELECT codccaa & \" - \" & descccaa AS coddescccaa FROM ccaa ORDER BY 1",
        "SELECT c.codccaa & \" - \" & c.descccaa AS coddescccaa, p.codprov & \" - \" & p.descprov AS coddescprov, "
        "l.codloc & \" - \" & l.descloc AS coddescloc, d.nifent, d.descent, d.benef, da.anioejec, da.imptsolic "
        "FROM ccaa AS c, prov AS p, loc AS l, distrib AS d, distrib_pa AS da WHERE d.codexp='X' AND "
        "d.codprogr='001' AND d.codccaa=c.codccaa AND d.codprov=p.codprov AND d.codloc=l.codloc AND "
        "d.codprov=l.codprov AND d.codccaa = p.codca AND d.codexp=da.codexp AND d.codprogr=da.codprogr AND "
        "d.codccaa=da.codca AND d.codprov=da.codprov AND d.codloc=da.codloc AND d.nifent=da.nifent AND "
        "d.coddistrib=da.coddistrib ORDER BY d.coddistrib, c.codccaa, p.codprov, l.codloc, d.nifent, "
        "d.coddistrib, da.anioejec",
        "SELECT colect.codconv, descconv, codcolect & \" - \" & desccolect AS coddesccolect FROM descconv, colect "
        "WHERE descconv.codconv = colect.codconv ORDER BY colect.codconv, colect.codcolect",
        "SELECT nomactiv, fecini, fecfin, anioejec, numbenef FROM activprogr a, activprogr_pa p WHERE "
        "a.codexp='X' and a.codprogr='001' and a.codexp = p.codexp AND a.codprogr = p.codprogr AND "
        "a.codactiv = p.codactiv ORDER by p.codactiv,4",
        "INSERT INTO profalprogr_pa (codexp, codprogr, codprofal, anioejec, num, numhoras, retrib, ss, total) "
        "VALUES ('X', '001', '0001', '2024', 1, 2, 3, 4, 3+4)",
        "INSERT INTO activprogr VALUES('X', '001', '20240101', '20241231', 'Talleres','0001')",
        "SELECT * FROM activprogr_pa WHERE codexp='X' AND codprogr & codactiv IN "
        "(SELECT codprogr & codactiv FROM activprogr WHERE codexp='X') ORDER BY codprogr",
        "SELECT * FROM activproy_pa WHERE codexp='X' AND codprogr & codproy & codactiv IN "
        "(SELECT codprogr & codproy & codactiv FROM activproy WHERE codexp='X') ORDER BY codprogr, codproy",
        "SELECT DISTINCTROW exp.fecboeconv, exp.nifent, ent.nom, exp.codconv, LEFT(exp.fecboeconv, 4) AS anio "
        "FROM exp, ent WHERE ent.nif = exp.nifent AND TRIM(nif)<>'' AND nif IS NOT NULL  AND "
        "LEFT(fecboeconv,4)='2024' ORDER BY LEFT(fecboeconv,4), ent.nom, nifent, codconv",
        "UPDATE config SET valor = CSTR(VAL(valor) + 1) WHERE clave = 'X'",
        "INSERT INTO config VALUES('X','0')",
        "UPDATE presup SET perlkova=1, perlotras=2 WHERE codexp='X' AND codprogr='001' AND anioejec='2024'",
        "DELETE FROM distrib WHERE codexp='X' AND codprogr='001'",
    };
    // DISTRIB_PA_AUX is not defined in the schema file, but one of the statements above inserts
    // from it, so it is translated and created first.
    const Traduccion aux = Traduce(QStringLiteral(
        "CREATE TABLE DISTRIB_PA_AUX (CODEXP TEXT(23), CODPROGR TEXT(3),  CODCA TEXT(2), CODPROV TEXT(2), "
        "CODLOC TEXT(3), CODDISTRIB TEXT(4),  NIFENT TEXT(12), ANIOEJEC TEXT(4), IMPTSOLIC DOUBLE);"), b);
    b.Ejecuta(CreaTablaSQLite(aux));
    // Each statement is prepared on its own, so a single failure does not hide the others.
    for (const char* s : sentencias)
        Prepara(QString::fromUtf8(s));
}

// The roll-up's counter and the distribution fix on real tables.
TEST_F(Esquema_, ContadorDeModificacionesYJoinsConTexto)
{
    // The key is inserted as 'CODEXP1', while the updates below match it as 'codexp1'.
    b.Accion(QStringLiteral("INSERT INTO config VALUES('CODEXP1','0')"));
    // Eleven rounds of VAL, +1 and CSTR take the value from '0' to '11'; because CSTR turns it
    // back into text, the row shows the quoted text '11' rather than a number.
    for (int i = 0; i < 11; ++i)
        b.Accion(QStringLiteral("UPDATE config SET valor = CSTR(VAL(valor) + 1) WHERE clave = 'codexp1'"));
    // A single row shows that the updates changed the existing key and never added a second one.
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT valor FROM config")), QStringList{"'11'"});

    b.Accion(QStringLiteral("INSERT INTO ccaa VALUES ('01', 'Andalucía')"));
    // A Null description tests how & handles a missing operand.
    b.Accion(QStringLiteral("INSERT INTO ccaa VALUES ('02', Null)"));
    // & treats Null as an empty text, so row '02' yields '02 - ' rather than NULL; ORDER BY 1
    // fixes the row order for the comparison.
    EXPECT_EQ(b.Filas(QStringLiteral("SELECT codccaa & \" - \" & descccaa AS coddescccaa FROM ccaa ORDER BY 1")),
              (QStringList{"'01 - Andalucía'", "'02 - '"}));
}
