// The statement catalogue: lookups, scope rule, variables, version and its failures.
#include "binding/CED.h"
#include "util/Cp1252.h"
#include "util/Errores.h"
#include "util/Rutas.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// Supplies the values the catalogue engine substitutes for its $ variables, and through EsConvEsp
// the kind of call. Tests change the fields between calls without reloading, and the results
// follow, so the engine asks for these values at each lookup.
class VariablesPrueba : public CED::FuenteVariables {
public:
    QString nif = QStringLiteral("G12345678");
    QString codExp = QStringLiteral("061G1234567820240601");
    QString codProgr = QStringLiteral("001");
    QString codProy = QStringLiteral("002");
    QString nomProy = QStringLiteral("Proyecto");
    QString codConv = QStringLiteral("061");
    QString nomProgr = QStringLiteral("Programa");
    int codEstPA = 1;
    int numAnios = 3;
    bool esp = false;

    QString NIF() const override { return nif; }
    QString CodExp() const override { return codExp; }
    QString CodProgr() const override { return codProgr; }
    QString CodProy() const override { return codProy; }
    QString NomProy() const override { return nomProy; }
    QString CodConv() const override { return codConv; }
    QString NomProgr() const override { return nomProgr; }
    int CodEstPA() const override { return codEstPA; }
    int NumAniosEjec() const override { return numAnios; }
    bool EsConvEsp() const override { return esp; }
};

// One SENTSQL row for catalogo(). When amb is null, the FIL is written without the attribute,
// which the engine treats as every call.
struct Fila {
    const char* grp;
    const char* cod;
    const char* sent;
    const char* amb;   // nullptr: no attribute
};

// Builds a sent.dat text with CR LF line ends. The first table, OTRA, holds a row S-OTRA that
// lookups must not find. The XML declaration names iso-8859-1, while escribe encodes the text as
// Windows-1252.
QString catalogo(const QString& version, const QList<Fila>& filas)
{
    QString t = QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<DATA VERSION=\"%1\" CODCOMPROB=\"\">\r\n"
                               "\t<CODOPER>SENT</CODOPER>\r\n\t<TBL NOM=\"OTRA\">\r\n\t\t<FIL>\r\n\t\t\t<GRP>frmA</GRP>\r\n"
                               "\t\t\t<COD>S-OTRA</COD>\r\n\t\t\t<SENT>SELECT 0</SENT>\r\n\t\t</FIL>\r\n\t</TBL>\r\n"
                               "\t<TBL NOM=\"SENTSQL\">\r\n").arg(version);
    for (const Fila& f : filas) {
        t += f.amb ? QStringLiteral("\t\t<FIL amb=\"%1\">\r\n").arg(QString::fromUtf8(f.amb)) : QStringLiteral("\t\t<FIL>\r\n");
        // Text goes in unescaped, so a row that needs "<" must already be written as "&lt;", as
        // S-A34-OBJ-ESP is.
        t += QStringLiteral("\t\t\t<GRP>%1</GRP>\r\n\t\t\t<COD>%2</COD>\r\n\t\t\t<SENT>%3</SENT>\r\n\t\t</FIL>\r\n")
                 .arg(QString::fromUtf8(f.grp), QString::fromUtf8(f.cod), QString::fromUtf8(f.sent));
    }
    return t + QStringLiteral("\t</TBL>\r\n</DATA>\r\n");
}

// Each row exercises one path. It covers a plain SELECT, a line feed inside a statement, a decoded
// entity, non-ASCII text in the code and the statement, an invalid scope "ambos", and a second
// I-PROGR that lookups must skip.
const QList<Fila> kFilas = {
    {"frmAnx34", "S-A34-PROGR", "SELECT * FROM progr WHERE codexp=$CODEXP AND codprogr=$CODPROGR", nullptr},
    {"frmAnx34", "S-A34-OBJ", "SELECT * FROM obj\nWHERE codexp=$CODEXP", "norm"},
    {"frmAnx34", "S-A34-OBJ-ESP", "SELECT objesp FROM obj WHERE a &lt; 3", "esp"},
    {"InsProgr", "I-PROGR", "INSERT INTO progr ($C) VALUES ($V)", nullptr},
    {"frmAnx34", "S-A34-ÑU", "SELECT 'año' FROM progr", nullptr},
    {"frmMalo", "S-MALO", "SELECT 1", "ambos"},
    {"InsProgr", "I-PROGR", "INSERT INTO duplicado", nullptr},
};

class Catalogo : public ::testing::Test {
protected:
    // Points the program folder at the temporary folder and writes the catalogue there. The cached
    // catalogue is then discarded so that the next lookup reads this file and not one loaded by an
    // earlier test.
    void SetUp() override
    {
        Rutas::FijaDirPrograma(dir.path());
        escribe(catalogo(QStringLiteral("3.1.4"), kFilas));
        CED::DescartaCatalogo();
        CED::FijaFuenteVariables(&vars);
    }
    void TearDown() override
    {
        // The source is cleared before vars, a member of the fixture, is destroyed with it. This
        // keeps the engine from holding a pointer to it afterwards.
        CED::FijaFuenteVariables(nullptr);
        CED::DescartaCatalogo();
        Rutas::FijaDirPrograma(QString());
    }
    // Opening with WriteOnly replaces any earlier sent.dat. Windows-1252 encoding stores
    // characters such as Ñ and ñ as single bytes. The ASSERT inside this void helper returns only
    // from the helper.
    void escribe(const QString& texto)
    {
        QFile f(dir.filePath(QStringLiteral("sent.dat")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Cp1252::Codifica(texto));
    }

    QTemporaryDir dir;
    VariablesPrueba vars;
};

// Keeps the engine's order, so comparisons also check that file order is preserved.
QStringList codigos(const QList<CED::SentCod>& l)
{
    QStringList c;
    for (const auto& s : l)
        c << s.cod;
    return c;
}

} // namespace

TEST_F(Catalogo, BusquedasPorCodigoYGrupo)
{
    EXPECT_EQ(CED::SentPorCodigo(QStringLiteral("S-A34-PROGR")),
              QStringLiteral("SELECT * FROM progr WHERE codexp=$CODEXP AND codprogr=$CODPROGR"));
    // Line feeds come back as CR LF, entities decoded, Windows-1252 text read right.
    EXPECT_EQ(CED::SentPorCodigo(QStringLiteral("S-A34-OBJ")), QStringLiteral("SELECT * FROM obj\r\nWHERE codexp=$CODEXP"));
    // A statement of the other kind of call is not found.
    EXPECT_EQ(CED::SentPorCodigo(QStringLiteral("S-A34-OBJ-ESP")), QString());
    // The same loaded catalogue now answers the esp row, so the scope is chosen at each lookup
    // from EsConvEsp.
    vars.esp = true;
    EXPECT_EQ(CED::SentPorCodigo(QStringLiteral("S-A34-OBJ-ESP")), QStringLiteral("SELECT objesp FROM obj WHERE a < 3"));
    vars.esp = false;
    EXPECT_EQ(CED::SentPorCodigo(QStringLiteral("S-A34-ÑU")), QStringLiteral("SELECT 'año' FROM progr"));
    // The first of two with one code; other TBL elements are not statements; case matters.
    EXPECT_EQ(CED::SentPorCodigo(QStringLiteral("I-PROGR")), QStringLiteral("INSERT INTO progr ($C) VALUES ($V)"));
    // S-OTRA exists in the file but under the OTRA table, so only rows of SENTSQL count.
    EXPECT_EQ(CED::SentPorCodigo(QStringLiteral("S-OTRA")), QString());
    EXPECT_EQ(CED::SentPorCodigo(QStringLiteral("s-a34-progr")), QString());
    // A code followed by extra text is simply not found, because only an exact match is returned.
    EXPECT_EQ(CED::SentPorCodigo(QStringLiteral("S-A34-PROGR' or '1'='1")), QString());

    // Every scope, in file order.
    EXPECT_EQ(CED::SentsDeGrupo(QStringLiteral("frmAnx34")).size(), 4);
    // Listing a group returns every row's text, including the second I-PROGR that SentPorCodigo
    // skips. It also returns both scoped rows, which is why frmAnx34 counts 4.
    EXPECT_EQ(CED::SentsDeGrupo(QStringLiteral("InsProgr")),
              (QStringList{QStringLiteral("INSERT INTO progr ($C) VALUES ($V)"), QStringLiteral("INSERT INTO duplicado")}));
    // An unknown group gives an empty list, not an error.
    EXPECT_TRUE(CED::SentsDeGrupo(QStringLiteral("frmNada")).isEmpty());
}

// The scoped listing keeps unscoped rows for both kinds of call. For a normal call it keeps the
// norm row and drops the esp row, and the reverse for a special call, in file order.
TEST_F(Catalogo, AmbitoSegunTipoDeConvocatoria)
{
    vars.esp = false;
    EXPECT_EQ(codigos(CED::SentsDeGrupoAmb(QStringLiteral("frmAnx34"))),
              (QStringList{QStringLiteral("S-A34-PROGR"), QStringLiteral("S-A34-OBJ"), QStringLiteral("S-A34-ÑU")}));
    vars.esp = true;
    EXPECT_EQ(codigos(CED::SentsDeGrupoAmb(QStringLiteral("frmAnx34"))),
              (QStringList{QStringLiteral("S-A34-PROGR"), QStringLiteral("S-A34-OBJ-ESP"), QStringLiteral("S-A34-ÑU")}));
    const auto l = CED::SentsDeGrupoAmb(QStringLiteral("frmAnx34"));
    // Index 1 is the esp row, whose "&lt;" comes back decoded.
    EXPECT_EQ(l[1].sent, QStringLiteral("SELECT objesp FROM obj WHERE a < 3"));

    struct Caso {
        std::optional<QString> amb;
        bool norm;
        bool esp;
    };
    // Truth table: no scope means the row is used for both kinds of call, "norm" only for normal
    // calls, and "esp" only for special calls.
    const Caso casos[] = {{std::nullopt, true, true}, {QStringLiteral("norm"), true, false}, {QStringLiteral("esp"), false, true}};
    for (const Caso& c : casos) {
        vars.esp = false;
        EXPECT_EQ(CED::HayQueUsarSent(c.amb), c.norm) << c.amb.value_or(QStringLiteral("(sin)")).toStdString();
        vars.esp = true;
        EXPECT_EQ(CED::HayQueUsarSent(c.amb), c.esp) << c.amb.value_or(QStringLiteral("(sin)")).toStdString();
    }
}

TEST_F(Catalogo, UnCodigoPorAmbitoYBusquedaSegunLaConvocatoria)
{
    escribe(catalogo(QStringLiteral("1"), {{"InsExp", "I-EXP", "INSERT INTO exp ($C, $C) VALUES ($V, $V)", "norm"},
                                           {"InsExp", "I-EXP", "INSERT INTO exp ($C) VALUES ($V)", "esp"},
                                           {"frmAnx1", "S-A1-ENT", "SELECT 1", "esp"}}));
    CED::DescartaCatalogo();
    vars.esp = false;
    EXPECT_EQ(CED::SentPorCodigo(QStringLiteral("I-EXP")), QStringLiteral("INSERT INTO exp ($C, $C) VALUES ($V, $V)"));
    EXPECT_EQ(CED::SentPorCodigo(QStringLiteral("S-A1-ENT")), QString());
    EXPECT_EQ(CED::SentsDeGrupoAmb(QStringLiteral("InsExp")).size(), 1);
    vars.esp = true;
    EXPECT_EQ(CED::SentPorCodigo(QStringLiteral("I-EXP")), QStringLiteral("INSERT INTO exp ($C) VALUES ($V)"));
    EXPECT_EQ(CED::SentPorCodigo(QStringLiteral("S-A1-ENT")), QStringLiteral("SELECT 1"));
    const auto l = CED::SentsDeGrupoAmb(QStringLiteral("InsExp"));
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].sent, QStringLiteral("INSERT INTO exp ($C) VALUES ($V)"));
}

// "NORM" fails because the comparison is case-sensitive. An empty string fails because an
// attribute that is present but empty differs from an absent one (nullopt). Each failure throws
// InformeFatal with the function tag and the scope in the message.
TEST_F(Catalogo, AmbitoNoValidoSeInforma)
{
    const std::optional<QString> valores[] = {QStringLiteral("ambos"), QStringLiteral("NORM"), QString()};
    for (const auto& v : valores) {
        try {
            CED::HayQueUsarSent(v);
            ADD_FAILURE() << "scope " << v->toStdString() << " must be reported";
        } catch (const Errores::InformeFatal& e) {
            EXPECT_EQ(e.lineas(), (QStringList{QStringLiteral("[CED.HayQueUsarSent]"),
                                               QStringLiteral("Ámbito de una sentencia no válido: ") + *v}));
        }
    }
    // frmMalo holds only S-MALO with scope "ambos", so filtering the group throws instead of
    // dropping the row.
    EXPECT_THROW(CED::SentsDeGrupoAmb(QStringLiteral("frmMalo")), Errores::InformeFatal);
}

// Statements are cached on first use, so rewriting sent.dat changes neither I-PROGR nor I-NUEVO
// until DescartaCatalogo runs. VersionSent, by contrast, reads the file again on each call and
// sees 3.1.5.
TEST_F(Catalogo, SeLeeUnaVezPeroLaVersionSiempre)
{
    EXPECT_EQ(CED::VersionSent(), QStringLiteral("3.1.4"));
    EXPECT_FALSE(CED::SentPorCodigo(QStringLiteral("I-PROGR")).isEmpty());
    escribe(catalogo(QStringLiteral("3.1.5"), {{"InsProgr", "I-NUEVO", "INSERT INTO nuevo", nullptr}}));
    EXPECT_FALSE(CED::SentPorCodigo(QStringLiteral("I-PROGR")).isEmpty());
    EXPECT_TRUE(CED::SentPorCodigo(QStringLiteral("I-NUEVO")).isEmpty());
    EXPECT_EQ(CED::VersionSent(), QStringLiteral("3.1.5"));
}

TEST_F(Catalogo, FicheroAusenteOIlegible)
{
    // The cache was cleared in SetUp and nothing has been looked up yet, so the next lookup finds
    // the file gone.
    QFile::remove(dir.filePath(QStringLiteral("sent.dat")));
    EXPECT_EQ(CED::VersionSent(), QString());
    try {
        CED::SentPorCodigo(QStringLiteral("I-PROGR"));
        FAIL() << "a missing catalogue must be reported";
    } catch (const Errores::InformeFatal& e) {
        // The report has two lines: the message and the path from RutaCatalogo.
        EXPECT_EQ(e.lineas(), (QStringList{QStringLiteral("No existe el fichero de sentencias."), CED::RutaCatalogo()}));
        // The log entry carries "?" where the catalogue's version goes.
        EXPECT_TRUE(e.entradaLog().contains(QStringLiteral("/?\r\n"))) << e.entradaLog().toStdString();
    }

    // The TBL element is never closed, so the file does not parse. VersionSent then returns empty
    // even though DATA carries VERSION="1".
    escribe(QStringLiteral("<DATA VERSION=\"1\">\r\n\t<TBL NOM=\"SENTSQL\">\r\n</DATA>\r\n"));
    EXPECT_EQ(CED::VersionSent(), QString());
    try {
        CED::SentsDeGrupo(QStringLiteral("InsProgr"));
        FAIL() << "a catalogue that does not parse must be reported";
    } catch (const Errores::InformeFatal& e) {
        ASSERT_EQ(e.lineas().size(), 2);
        EXPECT_EQ(e.lineas()[0], QStringLiteral("No se pueden cargar sentencias SQL"));
        // The second line is a seven-part description joined with CR LF. It starts with errorCode
        // and ends with the catalogue's url.
        const QStringList desc = e.lineas()[1].split(QStringLiteral("\r\n"));
        ASSERT_EQ(desc.size(), 7);
        EXPECT_TRUE(desc[0].startsWith(QStringLiteral("errorCode: ")));
        EXPECT_EQ(desc[6], QStringLiteral("url: ") + CED::RutaCatalogo());
    }
}

// InformaError never returns; it throws. Its log entry carries the version from the fixture's
// catalogue, 3.1.4, in the place where a missing file puts "?".
TEST_F(Catalogo, VersionEnElRegistroDeErrores)
{
    try {
        Errores::InformaError({QStringLiteral("[Prueba.Version]")});
        FAIL() << "InformaError returned";
    } catch (const Errores::InformeFatal& e) {
        EXPECT_TRUE(e.entradaLog().contains(QStringLiteral("/3.1.4\r\n"))) << e.entradaLog().toStdString();
    }
}

// SustituyeVars turns each known variable into "?" and appends its value, in the order the
// variables appear. CODESTPA and NUMANIOSEJEC bind as qint32, names bind as text with apostrophes
// untouched, and FECSOLIC binds as an empty QString.
TEST_F(Catalogo, SustituyeVariables)
{
    vars.nomProgr = QStringLiteral("Mayores d'Alcalá");
    vars.nomProy = QStringLiteral("O'Donnell");
    const QString exp = QStringLiteral("061G1234567820240601");
    struct Caso {
        QString plantilla;
        QString sql;
        ListaVariantes valores;
    };
    // The cases also show what is left in place: a second use of a variable, wrong case, longer
    // names, names not filled here ($ANIOEJEC, $V), and text inside quotes or brackets.
    const Caso casos[] = {
        {QStringLiteral("WHERE nifent=$NIF AND codexp=$CODEXP AND codprogr=$CODPROGR AND codproy=$CODPROY"),
         QStringLiteral("WHERE nifent=? AND codexp=? AND codprogr=? AND codproy=?"),
         {Variante("G12345678"), Variante(exp), Variante("001"), Variante("002")}},
        // Texts as they are, apostrophes included; numbers as numbers; $FECSOLIC the empty text.
        {QStringLiteral("VALUES ($NOMPROGR, $NOMPROY, $CODCONV, $CODESTPA, $NUMANIOSEJEC, $FECSOLIC)"),
         QStringLiteral("VALUES (?, ?, ?, ?, ?, ?)"),
         {Variante(QStringLiteral("Mayores d'Alcalá")), Variante("O'Donnell"), Variante("061"), Variante(qint32(1)),
          Variante(qint32(3)), Variante(QString())}},
        // Only the first occurrence of each variable.
        {QStringLiteral("codexp=$CODEXP OR codexp=$CODEXP"), QStringLiteral("codexp=? OR codexp=$CODEXP"), {Variante(exp)}},
        // Whole names, case-sensitive; other variables stay for their own substitution.
        {QStringLiteral("$codexp $CODEXPX $ANIOEJEC $V"), QStringLiteral("$codexp $CODEXPX $ANIOEJEC $V"), {}},
        // Inside a literal or a bracketed name a variable is text.
        {QStringLiteral("a='$CODEXP' AND [$NIF]=\"$NIF\" AND b=$NIF"), QStringLiteral("a='$CODEXP' AND [$NIF]=\"$NIF\" AND b=?"),
         {Variante("G12345678")}},
        {QStringLiteral("SELECT 1"), QStringLiteral("SELECT 1"), {}},
    };
    for (const Caso& c : casos) {
        const CED::SentenciaConValores r = CED::SustituyeVars(c.plantilla);
        EXPECT_EQ(r.sql, c.sql) << c.plantilla.toStdString();
        EXPECT_EQ(r.valores, c.valores) << c.plantilla.toStdString();
    }
}

// Values follow the "?" positions in the rewritten text. In the example, a=? takes "uno", NOMPROY
// its name, b=? takes 2 and CODCONV "061". The list stays at four entries although the text has
// five "?". The value "Plan $CODCONV y $FECSOLIC" is bound as it is and is not scanned again.
TEST_F(Catalogo, SustituyeVariablesEntreParametros)
{
    // The statement's own "?" keep their values, in order among the variables' values; a
    // value holding a variable's name is never read as one.
    vars.nomProy = QStringLiteral("Plan $CODCONV y $FECSOLIC");
    const CED::SentenciaConValores r =
        CED::SustituyeVars(QStringLiteral("a=? AND nomproy=$NOMPROY AND b=? AND codconv=$CODCONV AND c=?"),
                           {Variante("uno"), Variante(qint32(2))});
    EXPECT_EQ(r.sql, QStringLiteral("a=? AND nomproy=? AND b=? AND codconv=? AND c=?"));
    EXPECT_EQ(r.valores, ListaVariantes({Variante("uno"), Variante(QStringLiteral("Plan $CODCONV y $FECSOLIC")),
                                         Variante(qint32(2)), Variante("061")}));
    // Variables of the caller's own, bound in the same reading.
    const CED::SentenciaConValores a = CED::SustituyeVars(
        QStringLiteral("anio=$ANIOEJEC AND codexp=$CODEXP"), {}, [](QStringView n) -> std::optional<Variante> {
            return n == QLatin1String("$ANIOEJEC") ? std::optional<Variante>(Variante("2025")) : std::nullopt;
        });
    EXPECT_EQ(a.sql, QStringLiteral("anio=? AND codexp=?"));
    EXPECT_EQ(a.valores, ListaVariantes({Variante("2025"), Variante(QStringLiteral("061G1234567820240601"))}));
}

// Against the shipped catalogue, each selection-list group must give exactly one row for a normal
// call. That row must be a SELECT with every $ variable filled.
TEST(CatalogoDistribuido, TieneLasListasDeSeleccion)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUELMIRA_PROGRAM_DIR "/sent.dat"), dir.filePath(QStringLiteral("sent.dat"))));
    Rutas::FijaDirPrograma(dir.path());
    CED::DescartaCatalogo();
    VariablesPrueba vars;
    CED::FijaFuenteVariables(&vars);
    EXPECT_FALSE(CED::VersionSent().isEmpty());
    const struct {
        const char* grupo;
        const char* codigo;
    } listas[] = {{"frmSelEnt", "S-SELENT"}, {"frmSelProgr", "S-PROGR"}, {"frmSelProy", "S-PROY"}};
    for (const auto& l : listas) {
        const auto sents = CED::SentsDeGrupoAmb(QString::fromUtf8(l.grupo));
        ASSERT_EQ(sents.size(), 1) << l.grupo;
        EXPECT_EQ(sents[0].cod, QString::fromUtf8(l.codigo));
        EXPECT_TRUE(sents[0].sent.startsWith(QStringLiteral("SELECT "))) << l.codigo;
        EXPECT_FALSE(CED::SustituyeVars(sents[0].sent).sql.contains(QLatin1Char('$'))) << l.codigo;
    }
    // The program folder, variable source and cache are reset so that later tests do not see the
    // shipped catalogue.
    CED::FijaFuenteVariables(nullptr);
    CED::DescartaCatalogo();
    Rutas::FijaDirPrograma(QString());
}

// Checks the shipped file with its own XML pass instead of the engine's. Each COD is keyed as
// code|scope. This pass reads FIL and COD in every table, not only SENTSQL.
TEST(CatalogoDistribuido, CadaCodigoUnaVezPorAmbito)
{
    QFile f(QStringLiteral(QUELMIRA_PROGRAM_DIR "/sent.dat"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    QSet<QString> vistos;
    QStringList repetidos;
    QString amb;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("FIL")) {
            // The scope of the latest FIL applies to the COD read after it.
            amb = xml.attributes().value(QLatin1String("amb")).toString();
        } else if (xml.name() == QLatin1String("COD")) {
            const QString cod = xml.readElementText();
            // A statement for every call clashes with either scope.
            const QStringList claves = amb.isEmpty() ? QStringList{cod + QStringLiteral("|norm"), cod + QStringLiteral("|esp")} : QStringList{cod + u'|' + amb};
            for (const QString& c : claves) {
                if (vistos.contains(c))
                    repetidos << c;
                vistos.insert(c);
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(repetidos.isEmpty()) << repetidos.join(u',').toStdString();
    // I-EXP must exist in both scopes.
    EXPECT_TRUE(vistos.contains(QStringLiteral("I-EXP|norm")) && vistos.contains(QStringLiteral("I-EXP|esp")));
}
