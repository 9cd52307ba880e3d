// The indexes on the keys: a new database has them, the statements of the catalogue that look
// a dossier, programme or project up by its key are planned on them once translated, the
// file still passes the sqlcipher tool's integrity check, and a file made without them gets
// them once.
#include "ComprobacionExterna.h"
#include "PruebaBD.h"

#include "data/esquema/ConstructorBD.h"
#include "data/jet/TraductorJet.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace {

class EsquemaDe : public TraductorJet::Esquema {
public:
    explicit EsquemaDe(Motor::BaseDatos& bd)
    {
        for (const Motor::DefTabla& d : bd.TableDefs()) {
            QStringList cols;
            for (const Motor::DefCampo& c : d.campos) {
                cols << c.nombre;
                if (c.tipo == Motor::dbText || c.tipo == Motor::dbMemo)
                    textos_.insert(d.nombre.toUpper() + QLatin1Char('.') + c.nombre.toUpper());
            }
            columnas_.insert(d.nombre.toUpper(), cols);
        }
    }
    QStringList Columnas(const QString& tabla) const override { return columnas_.value(tabla.toUpper()); }
    bool ColumnaDeTexto(const QString& tabla, const QString& columna) const override
    {
        return textos_.contains(tabla.toUpper() + QLatin1Char('.') + columna.toUpper());
    }

private:
    QHash<QString, QStringList> columnas_;
    QSet<QString> textos_;
};

struct Sentencia {
    QString grupo, codigo, sql;
};

QList<Sentencia> Catalogo(const QString& ruta)
{
    QList<Sentencia> r;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    QXmlStreamReader x(&f);
    Sentencia s;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("GRP"))
            s.grupo = x.readElementText();
        else if (x.name() == QLatin1String("COD"))
            s.codigo = x.readElementText();
        else if (x.name() == QLatin1String("SENT")) {
            s.sql = x.readElementText();
            r << s;
        }
    }
    return r;
}

// The statement as the form engine runs it for one dossier, programme and project: each
// "$" variable written as a text literal, then lifted and translated as the engine does.
QString Traducida(const QString& sqlJet, const TraductorJet::Esquema& esquema)
{
    QString sql = sqlJet;
    static const QRegularExpression var(QStringLiteral("\\$([A-Z]+)"));
    sql.replace(var, QStringLiteral("'101G12345678\\1'"));
    TraductorJet::Forma forma;
    TraductorJet::Levanta(sql, {}, &forma);
    return TraductorJet::Traduce(forma.texto, esquema, forma.tipos).sql;
}

// The lines of EXPLAIN QUERY PLAN of a translated statement.
QStringList Plan(sqlite3* h, const QString& sql)
{
    QStringList r;
    sqlite3_stmt* st = nullptr;
    const QByteArray q = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
    if (sqlite3_prepare_v2(h, q.constData(), -1, &st, nullptr) != SQLITE_OK)
        return {QStringLiteral("ERROR ") + QString::fromUtf8(sqlite3_errmsg(h))};
    while (sqlite3_step(st) == SQLITE_ROW)
        r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    return r;
}

// Whether the plan reads the table by one of its indexes and never scans it whole.
bool BuscaPorIndice(const QStringList& plan, const QString& tabla)
{
    const QRegularExpression busca(QStringLiteral("^SEARCH (TABLE )?%1( AS \\S+)? USING (COVERING )?INDEX IX_").arg(tabla),
                                   QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression recorre(QStringLiteral("^SCAN (TABLE )?%1\\b").arg(tabla), QRegularExpression::CaseInsensitiveOption);
    bool hay = false;
    for (const QString& l : plan) {
        if (recorre.match(l).hasMatch())
            return false;
        hay = hay || busca.match(l).hasMatch();
    }
    return hay;
}

// The index a plan searches a table with, and the columns it seeks ("codexp=? and
// codprogr=?"), in lower case; "" when the plan does not search the table by an index.
QString ColumnasBuscadas(const QStringList& plan, const QString& tabla)
{
    const QRegularExpression busca(QStringLiteral("^SEARCH (TABLE )?%1( AS \\S+)? USING (COVERING )?INDEX IX_\\w+ \\((.*)\\)$").arg(tabla),
                                   QRegularExpression::CaseInsensitiveOption);
    for (const QString& l : plan) {
        const auto m = busca.match(l);
        if (m.hasMatch())
            return m.captured(4).toLower();
    }
    return QString();
}

class IndicesClaves : public Pruebas::PruebaBD {};

} // namespace

// Every statement of the catalogue that reads, deletes or changes the rows of one dossier
// (its load statements and the delete groups of the dossier, programme and project levels)
// searches its table by an index.
TEST_F(IndicesClaves, LasSentenciasDelCatalogoBuscanPorIndice)
{
    const QList<Sentencia> catalogo = Catalogo(QDir(carpeta_->Dir()).filePath(QStringLiteral("sent.dat")));
    ASSERT_FALSE(catalogo.isEmpty());
    const EsquemaDe esquema(*bd_);
    static const QRegularExpression tablaDe(QStringLiteral("^\\s*(?:SELECT\\b.*?\\bFROM|DELETE\\s+FROM|UPDATE)\\s+(\\w+)"),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression porClave(QStringLiteral("\\bWHERE\\b.*\\b(codexp\\s*=\\s*\\$CODEXP|nif(ent)?\\s*=\\s*\\$NIF)"),
                                             QRegularExpression::CaseInsensitiveOption
                                                 | QRegularExpression::DotMatchesEverythingOption);
    QMap<QString, int> porGrupo;
    for (const Sentencia& s : catalogo) {
        if (!porClave.match(s.sql).hasMatch())
            continue;
        const auto m = tablaDe.match(s.sql);
        if (!m.hasMatch())
            continue;
        const QString tabla = m.captured(1);
        const QStringList plan = Plan(bd_->Handle(), Traducida(s.sql, esquema));
        EXPECT_TRUE(BuscaPorIndice(plan, tabla)) << s.codigo.toStdString() << ": " << s.sql.toStdString() << "\n  "
                                                 << plan.join(QStringLiteral("\n  ")).toStdString();
        // The key columns the statement gives a value, from the first, are all sought by
        // equality (the dossier codes here are digits and plain letters).
        QStringList dadas;
        for (const char* clave : {"codexp", "codprogr", "codproy"}) {
            const QRegularExpression dada(QStringLiteral("\\bWHERE\\b.*\\b%1\\s*=\\s*\\$%2").arg(QLatin1String(clave), QString::fromLatin1(clave).toUpper()),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
            if (!dada.match(s.sql).hasMatch() || !esquema.Columnas(tabla).contains(QLatin1String(clave), Qt::CaseInsensitive))
                break;
            dadas << QLatin1String(clave) + QStringLiteral("=?");
        }
        EXPECT_TRUE(ColumnasBuscadas(plan, tabla).startsWith(dadas.join(QStringLiteral(" and "))))
            << s.codigo.toStdString() << ": " << s.sql.toStdString() << "\n  " << plan.join(QStringLiteral("\n  ")).toStdString();
        const QString clase = s.grupo.startsWith(QLatin1String("Del")) ? s.grupo : QStringLiteral("carga");
        ++porGrupo[clase];
    }
    // The load statements and the three levels' delete groups were all met.
    for (const char* g : {"carga", "DelExp", "DelProgr", "DelProy"})
        EXPECT_GT(porGrupo.value(QString::fromLatin1(g)), 0) << g;
}

// The statements the context runs by itself when it saves, deletes and renumbers, and the
// lookups of the selection dialogs: each seeks every key column it is given (a code of digits
// and plain letters is sought by equality on each column of the index).
TEST_F(IndicesClaves, LasSentenciasPropiasBuscanPorIndice)
{
    const EsquemaDe esquema(*bd_);
    const struct {
        const char* tabla;
        const char* sql;
        const char* columnas;   // what the plan seeks
    } casos[] = {
        {"EXP", "SELECT * FROM exp WHERE codexp = $CODEXP", "codexp=?"},
        {"EXP", "SELECT codexp FROM exp WHERE nifent = $NIF ORDER BY codexp", "nifent=?"},
        {"ENT", "SELECT * FROM ent WHERE nif = $NIF", "nif=?"},
        {"PROGR", "UPDATE progr SET prestot = 1 WHERE codexp = $CODEXP AND codprogr = $CODPROGR", "codexp=? and codprogr=?"},
        {"PROGR", "SELECT codprogr, nomprogr FROM progr WHERE codexp = $CODEXP ORDER BY codprogr", "codexp=?"},
        {"PROY", "SELECT * FROM proy WHERE codexp = $CODEXP AND codprogr = $CODPROGR AND codproy = $CODPROY",
         "codexp=? and codprogr=? and codproy=?"},
        {"PROY", "DELETE FROM proy WHERE codexp = $CODEXP AND codprogr = $CODPROGR AND codproy = $CODPROY",
         "codexp=? and codprogr=? and codproy=?"},
        {"PRESUPPROY", "SELECT anioejec, SUM(perlkova) FROM presupproy WHERE codexp = $CODEXP AND codprogr = $CODPROGR GROUP BY anioejec",
         "codexp=? and codprogr=?"},
        {"DISTRIB_PA", "DELETE FROM distrib_pa WHERE codexp = $CODEXP AND codprogr = $CODPROGR", "codexp=? and codprogr=?"},
        {"BLOQUEOS", "SELECT nommaquina FROM bloqueos WHERE codexp = $CODEXP AND codprogr = $CODPROGR", "codexp=? and codprogr=?"},
        {"LOC", "SELECT codloc, descloc FROM loc WHERE codprov = $CODPROV ORDER BY descloc", "codprov=?"},
        // the renumbering's move of a project's rows
        {"LOCALIZ", "UPDATE localiz SET codprogr = $CODPROGR, codproy = $CODPROY WHERE codexp = $CODEXP AND codprogr = $CODPROGR "
                    "AND codproy = $CODPROY",
         "codexp=? and codprogr=? and codproy=?"},
        // the renumbering's removal of rows whose project is gone: the project looked up by
        // the outer row's keys (columns of the same name: the range on the first)
        {"PROY", "DELETE FROM localiz WHERE codexp=$CODEXP AND NOT EXISTS (SELECT * FROM proy p WHERE p.codexp=localiz.codexp "
                 "AND p.codprogr=localiz.codprogr AND p.codproy=localiz.codproy)",
         "codexp>? and codexp<?"},
        // a code that may hold a character folded into ASCII (an "S" may be the long s): the range
        {"PROGR", "SELECT * FROM progr WHERE codexp = 'S12' AND codprogr = $CODPROGR", "codexp>? and codexp<?"},
    };
    for (const auto& c : casos) {
        const QStringList plan = Plan(bd_->Handle(), Traducida(QString::fromUtf8(c.sql), esquema));
        EXPECT_TRUE(BuscaPorIndice(plan, QString::fromLatin1(c.tabla))) << c.sql << "\n  " << plan.join(QStringLiteral("\n  ")).toStdString();
        EXPECT_EQ(ColumnasBuscadas(plan, QString::fromLatin1(c.tabla)).toStdString(), c.columnas)
            << c.sql << "\n  " << plan.join(QStringLiteral("\n  ")).toStdString();
    }
}

// The dossier tree joins dossiers and entities by the entity's NIF (two text columns of
// different names): one of the two is read by its index, not both whole.
TEST_F(IndicesClaves, ElArbolDeExpedientesBuscaPorIndice)
{
    const EsquemaDe esquema(*bd_);
    const QString sql = QStringLiteral("SELECT DISTINCTROW exp.fecboeconv, exp.nifent, ent.nom, exp.codconv, LEFT(exp.fecboeconv, 4) AS anio "
                                       "FROM exp, ent WHERE ent.nif = exp.nifent AND TRIM(nif)<>'' AND nif IS NOT NULL "
                                       "ORDER BY LEFT(fecboeconv,4), ent.nom, nifent, codconv");
    const QStringList plan = Plan(bd_->Handle(), Traducida(sql, esquema));
    const bool ent = ColumnasBuscadas(plan, QStringLiteral("ENT")) == u"nif>? and nif<?";
    const bool exp = ColumnasBuscadas(plan, QStringLiteral("EXP")) == u"nifent>? and nifent<?";
    EXPECT_TRUE(ent || exp) << plan.join(QStringLiteral("\n  ")).toStdString();
}

// The forms added beside each equality keep exactly the rows the equality keeps, on a key of
// two columns: letters in either case, accents, ñ, trailing blanks, the characters that fold
// into ASCII (the Kelvin sign is a "k", the long s an "s"), Nulls. Each search is compared
// with the same search written so that no form is added (each column joined with "").
TEST_F(IndicesClaves, LasFormasDeIndiceNoCambianLasFilas)
{
    sqlite3_exec(bd_->Handle(), "DROP TABLE IF EXISTS rango", nullptr, nullptr, nullptr);
    sqlite3_exec(bd_->Handle(), "DROP TABLE IF EXISTS otra", nullptr, nullptr, nullptr);
    bd_->Execute(QStringLiteral("CREATE TABLE rango (clave TEXT(20), sub TEXT(10), n DOUBLE)"));
    bd_->Execute(QStringLiteral("CREATE INDEX IX_RANGO ON rango (clave, sub)"));
    const QString nulo;
    const QStringList claves{QStringLiteral("101g12345678"), QStringLiteral("101G12345678"), QStringLiteral("PEÑA"),
                             QStringLiteral("peña"), QStringLiteral("Ávila"), QStringLiteral("ávila"), QStringLiteral("avila"),
                             QString::fromUtf8("\u212Aa"), QStringLiteral("ka"), QString::fromUtf8("\u017Fol"),
                             QStringLiteral("SOL"), QStringLiteral("10"), QStringLiteral("10 "), nulo};
    const QStringList subs{QStringLiteral("001"), QStringLiteral("A1"), QStringLiteral("a1"), nulo};
    int n = 0;
    for (const QString& c : claves)
        for (const QString& s : subs)
            bd_->Execute(QStringLiteral("INSERT INTO rango VALUES (?, ?, ?)"),
                         {c.isNull() ? Variante::Nulo() : Variante(c), s.isNull() ? Variante::Nulo() : Variante(s), Variante(double(n++))});
    const auto filas = [&](const QString& sql, const QList<Variante>& valores) {
        QSet<int> r;
        auto rs = bd_->OpenRecordset(sql, valores);
        for (; !rs->EOF_(); rs->MoveNext())
            r.insert(int(rs->Valor(0).aDoble()));
        return r;
    };
    const QSet<int> conNulo = filas(QStringLiteral("SELECT n FROM rango WHERE clave IS NULL OR sub IS NULL"), {});
    const struct {
        const char* clave;
        const char* sub;
    } buscadas[] = {
        {"101G12345678", "001"}, {"101g12345678", "a1"}, {"Peña", "A1"}, {"ÁVILA", "001"}, {"avila", "001"},
        {"KA", "001"}, {"sol", "a1"}, {"10", "001"}, {"10 ", "001"}, {"", "001"}, {"x", "001"}, {"10", ""},
    };
    int conFilas = 0;
    for (const auto& b : buscadas) {
        const QList<Variante> v{Variante(QString::fromUtf8(b.clave)), Variante(QString::fromUtf8(b.sub))};
        const std::string caso = std::string(b.clave) + " / " + b.sub;
        const QSet<int> esperadas =
            filas(QStringLiteral("SELECT n FROM rango WHERE clave & '' = ? AND sub & '' = ? AND clave IS NOT NULL AND sub IS NOT NULL"), v);
        const QSet<int> halladas = filas(QStringLiteral("SELECT n FROM rango WHERE clave = ? AND sub = ?"), v);
        EXPECT_EQ(halladas, esperadas) << caso;
        conFilas += int(!halladas.isEmpty());
        // NOT keeps the complement: the rows with a Null in the key are in neither.
        const QSet<int> otras = filas(QStringLiteral("SELECT n FROM rango WHERE NOT (clave = ? AND sub = ?)"), v);
        EXPECT_TRUE((otras & halladas).isEmpty()) << caso;
        EXPECT_EQ(otras.size() + halladas.size() + (conNulo - otras).size(), n) << caso;
    }
    EXPECT_GE(conFilas, 8);
    // A join of two text columns of different names: the same pairs as without the range.
    bd_->Execute(QStringLiteral("CREATE TABLE otra (ref TEXT(20), m DOUBLE)"));
    bd_->Execute(QStringLiteral("CREATE INDEX IX_OTRA ON otra (ref)"));
    for (int i = 0; i < claves.size(); ++i)
        bd_->Execute(QStringLiteral("INSERT INTO otra VALUES (?, ?)"),
                     {claves[i].isNull() ? Variante::Nulo() : Variante(claves[i]), Variante(double(i))});
    const auto pares = [&](const QString& sql) {
        QSet<QPair<int, int>> r;
        auto rs = bd_->OpenRecordset(sql);
        for (; !rs->EOF_(); rs->MoveNext())
            r.insert({int(rs->Valor(0).aDoble()), int(rs->Valor(1).aDoble())});
        return r;
    };
    const auto conRango = pares(QStringLiteral("SELECT a.n, b.m FROM rango a, otra b WHERE a.clave = b.ref"));
    EXPECT_EQ(conRango, pares(QStringLiteral("SELECT a.n, b.m FROM rango a, otra b WHERE a.clave & '' = b.ref & '' "
                                             "AND a.clave IS NOT NULL AND b.ref IS NOT NULL")));
    EXPECT_TRUE(conRango.contains({7 * 4, 8}));   // Kelvin sign and "k"
    bd_->DeleteTableDef(QStringLiteral("otra"));
    bd_->DeleteTableDef(QStringLiteral("rango"));
}

// The stored schema, indexes included, passes the integrity check of the sqlcipher tool,
// which knows none of the program's collations.
TEST_F(IndicesClaves, ElFicheroPasaLaComprobacionExterna)
{
    EXPECT_TRUE(ConstructorBD::IndicesClavesQueFaltan(*bd_).isEmpty());
    if (!Pruebas::HayHerramientaSqlcipher())
        GTEST_SKIP() << "sqlcipher no está instalado";
    bd_->Close();
    bd_.reset();
    EXPECT_EQ(Pruebas::IntegridadExterna(carpeta_->RutaBD(), Pruebas::CarpetaPrograma::Clave()), QStringLiteral("ok"));
}

// A file made before the indexes gets them all once; the second time there is nothing to do.
TEST_F(IndicesClaves, UnFicheroSinIndicesLosRecibeUnaVez)
{
    QStringList nombres;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(bd_->Handle(), "SELECT name FROM sqlite_master WHERE type='index' AND name LIKE 'IX\\_%' ESCAPE '\\'", -1, &st,
                           nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            nombres << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    ASSERT_GT(nombres.size(), 40);
    for (const QString& n : nombres)
        ASSERT_EQ(sqlite3_exec(bd_->Handle(), ("DROP INDEX " + n.toStdString()).c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(ConstructorBD::IndicesClavesQueFaltan(*bd_).size(), nombres.size());
    EXPECT_EQ(ConstructorBD::CreaIndicesClaves(*bd_), nombres.size());
    EXPECT_TRUE(ConstructorBD::IndicesClavesQueFaltan(*bd_).isEmpty());
    EXPECT_EQ(ConstructorBD::CreaIndicesClaves(*bd_), 0);
}

// The key columns a table has decide its index, whatever the case they were written in: the
// keys in order as far as they go (a project key without the programme key stops at the
// dossier), tables of the engine and tables without CODEXP get none.
TEST_F(IndicesClaves, LasColumnasDeCadaTablaDecidenSuIndice)
{
    for (const char* s : {"CREATE TABLE zmin (codexp TEXT, CodProgr TEXT, x REAL)", "CREATE TABLE zsaltada (CODEXP TEXT, CODPROY TEXT)",
                          "CREATE TABLE zsinexp (CODPROGR TEXT, CODPROY TEXT)", "CREATE TABLE MSysZ (CODEXP TEXT)"})
        ASSERT_EQ(sqlite3_exec(bd_->Handle(), s, nullptr, nullptr, nullptr), SQLITE_OK) << s;
    const QStringList faltan = ConstructorBD::IndicesClavesQueFaltan(*bd_);
    EXPECT_EQ(faltan, (QStringList{QStringLiteral("CREATE INDEX IX_ZMIN ON zmin (CODEXP, CODPROGR)"),
                                   QStringLiteral("CREATE INDEX IX_ZSALTADA ON zsaltada (CODEXP)")}));
    EXPECT_EQ(ConstructorBD::CreaIndicesClaves(*bd_), 2);
    EXPECT_TRUE(ConstructorBD::IndicesClavesQueFaltan(*bd_).isEmpty());
}
