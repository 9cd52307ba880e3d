// The merged statement catalogue against the windows' designs: every code a .ui names has its
// statement, no code is repeated within one scope, the statements that load a window are
// SELECTs, and every "$" variable is one the catalogue or the engine fills. Each rule is first
// shown failing on a small catalogue, then run over the program's sent.dat and the .ui files.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// One row of the SENTSQL table. amb is the FIL element's attribute, and an empty value means the
// row applies to every call. origen is the name passed to LeeCatalogo, so that messages about
// repeated codes can name both source files.
struct Sentencia {
    QString grp, cod, sent, amb;  // amb: "" (every call), "norm" or "esp"
    QString origen;               // where it was read, for the messages
};

// A parsed catalogue. version comes from the DATA element's VERSION attribute, sentencias keeps
// the rows in file order, and error stays empty unless the XML failed to parse.
struct Catalogo {
    QString version;
    QList<Sentencia> sentencias;
    QString error;
};

// Streams through the XML and builds one Sentencia per FIL, but only for FIL elements inside a TBL
// whose NOM is SENTSQL. Each TBL start sets the flag again, so rows of any other table are passed
// over. A FIL start clears the row in progress, GRP, COD and SENT fill it, and the FIL end stores
// it.
Catalogo LeeCatalogo(const QByteArray& xml, const QString& origen)
{
    Catalogo c;
    QXmlStreamReader r(xml);
    Sentencia actual;
    bool enSentsql = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QStringView n = r.name();
            if (n == QLatin1String("DATA"))
                c.version = r.attributes().value(QLatin1String("VERSION")).toString();
            else if (n == QLatin1String("TBL"))
                enSentsql = r.attributes().value(QLatin1String("NOM")) == QLatin1String("SENTSQL");
            else if (n == QLatin1String("FIL") && enSentsql)
                actual = Sentencia{{}, {}, {}, r.attributes().value(QLatin1String("amb")).toString(), origen};
            else if (enSentsql && n == QLatin1String("GRP"))
                actual.grp = r.readElementText();
            else if (enSentsql && n == QLatin1String("COD"))
                actual.cod = r.readElementText();
            else if (enSentsql && n == QLatin1String("SENT"))
                actual.sent = r.readElementText();
        } else if (r.isEndElement() && r.name() == QLatin1String("FIL") && enSentsql) {
            // A row is stored only when its closing tag is read, so a FIL cut short by a parse
            // error never reaches the list.
            c.sentencias << actual;
        }
    }
    // The reader stops at its first error. Rows read before that point stay in sentencias, and the
    // message is prefixed with the origin.
    if (r.hasError())
        c.error = origen + QStringLiteral(": ") + r.errorString();
    return c;
}

// A code a window's design names: the window, the control and which property.
struct UsoCodigo {
    QString ventana, control, propiedad, cod;
};

// The CodSQLSel and CodSQLIns properties of every widget of a .ui.
QList<UsoCodigo> LeeUsos(const QByteArray& ui)
{
    // controles is a stack holding the names of the widget elements currently open. ventana is the
    // name of the first widget in the file, which is the form itself in a .ui.
    QList<UsoCodigo> usos;
    QXmlStreamReader r(ui);
    QString ventana;
    QStringList controles;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("widget")) {
            controles << r.attributes().value(QLatin1String("name")).toString();
            // Only the first widget names the window. Nested widgets only push their names onto
            // the stack.
            if (ventana.isEmpty())
                ventana = controles.last();
        } else if (r.isEndElement() && r.name() == QLatin1String("widget")) {
            // Pops on each closing widget tag, so a property that follows a nested widget's end is
            // credited to the enclosing widget again, as grdJunta is in the test below.
            controles.removeLast();
        } else if (r.isStartElement() && r.name() == QLatin1String("property")) {
            const QString prop = r.attributes().value(QLatin1String("name")).toString();
            // Skipping other properties leaves their children to the outer loop. Since those
            // children are not widgets, they do not affect the stack.
            if (prop != QLatin1String("CodSQLSel") && prop != QLatin1String("CodSQLIns"))
                continue;
            // <property name="CodSQLSel"><string>S-XXX</string></property>
            while (!(r.isEndElement() && r.name() == QLatin1String("property")) && !r.atEnd()) {
                r.readNext();
                if (r.isStartElement() && r.name() == QLatin1String("string")) {
                    const QString cod = r.readElementText().trimmed();
                    if (!cod.isEmpty())
                        usos.append({ventana, controles.value(controles.size() - 1), prop, cod});
                }
            }
        }
    }
    return usos;
}

// The variables the catalogue fills, and those the form engine, the budget control and the
// grids fill themselves.
const QStringList VARIABLES = {"NIF", "CODEXP", "CODPROGR", "CODPROY", "NOMPROY", "CODCONV", "NOMPROGR",
                               "CODESTPA", "NUMANIOSEJEC", "FECSOLIC", "ANIOEJEC", "C", "V", "SEQ", "CC"};

// An empty scope covers every call, so it clashes with any scope. Two scoped rows clash only when
// their scopes are equal. For example, "" and "esp" clash, "norm" and "esp" do not, and "esp" and
// "esp" do.
bool AmbitosSeSolapan(const QString& a, const QString& b)
{
    return a.isEmpty() || b.isEmpty() || a == b;
}

// Window groups are recognised only by a case-sensitive "frm" prefix. That covers frmDatEnt but
// not InsEnt or DelEnt.
bool EsGrupoDeVentana(const QString& grp)
{
    return grp.startsWith(QLatin1String("frm"));
}

// Every problem of the catalogue and of the designs' codes, one line each.
QStringList Problemas(const Catalogo& c, const QList<UsoCodigo>& usos)
{
    // Collects every problem rather than stopping at the first. The order is parse error, then
    // missing version, then each statement's checks in file order, then each design use.
    QStringList p;
    if (!c.error.isEmpty())
        p << c.error;
    if (c.version.trimmed().isEmpty())
        p << QStringLiteral("catalogue without VERSION");

    // A code is unique within each scope: the same code may only exist once for normal calls
    // and once for special calls.
    QHash<QString, QList<const Sentencia*>> porCodigo;
    for (const Sentencia& s : c.sentencias) {
        // Each row is compared with the earlier rows of its code before being added itself, so
        // each clashing pair is reported once, with the earlier origin named first. Three unscoped
        // copies of one code give 1 + 2 = 3 messages.
        for (const Sentencia* otra : porCodigo.value(s.cod)) {
            if (AmbitosSeSolapan(otra->amb, s.amb))
                p << QStringLiteral("code %1 repeated (%2 and %3)").arg(s.cod, otra->origen, s.origen);
        }
        // A row with an empty code is still indexed under the empty string, so two code-less rows
        // also report a repeat in addition to the missing code.
        porCodigo[s.cod] << &s;
        if (s.cod.isEmpty())
            p << QStringLiteral("statement without code in group %1 (%2)").arg(s.grp, s.origen);
        // A scope other than "norm" or "esp" is reported here. It has already taken part in the
        // overlap check above, where it clashes only with unscoped rows or rows of the same scope.
        if (!s.amb.isEmpty() && s.amb != QLatin1String("norm") && s.amb != QLatin1String("esp"))
            p << QStringLiteral("code %1: scope \"%2\"").arg(s.cod, s.amb);

        // A window group loads the window: SELECTs only.
        if (EsGrupoDeVentana(s.grp) && !s.sent.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
            p << QStringLiteral("code %1 of window group %2 is not a SELECT").arg(s.cod, s.grp);

        // A name is letters and underscores only, or digits only. "$CODEXPE" is captured whole, so
        // it cannot pass as CODEXP, and in "$C1" only "C" is checked.
        static const QRegularExpression variable(QStringLiteral("\\$([A-Za-z_]+|[0-9]+)"));
        for (auto it = variable.globalMatch(s.sent); it.hasNext();) {
            const QString v = it.next().captured(1);
            bool esNumero = false;
            v.toInt(&esNumero);
            // An all-digit capture such as "$1" converts, so it is accepted as a grid parameter.
            // Named variables must appear in VARIABLES, and the comparison is case-sensitive.
            if (!esNumero && !VARIABLES.contains(v))
                p << QStringLiteral("code %1: unknown variable $%2").arg(s.cod, v);
        }
    }

    for (const UsoCodigo& u : usos) {
        const QString donde = u.ventana + QLatin1Char('.') + u.control + QLatin1Char('.') + u.propiedad;
        const QList<const Sentencia*> ss = porCodigo.value(u.cod);
        // The code has no row in any scope or group. The later group check is skipped so that one
        // missing code gives one line.
        if (ss.isEmpty()) {
            p << QStringLiteral("%1 names %2, which has no statement").arg(donde, u.cod);
            continue;
        }
        // A select code is looked up among the statements of its own window's group.
        if (u.propiedad == QLatin1String("CodSQLSel") && EsGrupoDeVentana(u.ventana)) {
            const bool enSuGrupo = std::any_of(ss.begin(), ss.end(), [&](const Sentencia* s) { return s->grp == u.ventana; });
            if (!enSuGrupo)
                p << QStringLiteral("%1 names %2, which is not in group %3").arg(donde, u.cod, u.ventana);
        }
    }
    return p;
}

// Wraps the rows in a DATA element with VERSION 1.0 and a single SENTSQL table, so only the rows
// under test decide the problems.
QByteArray Catalogo1(const QString& filas)
{
    return (QStringLiteral("<DATA VERSION=\"1.0\"><TBL NOM=\"SENTSQL\">") + filas + QStringLiteral("</TBL></DATA>")).toUtf8();
}

// The amb attribute is written only when non-empty, which is what LeeCatalogo reads as "every
// call". The text is inserted as is, so the arguments must not contain XML markup characters.
QString Fil(const QString& grp, const QString& cod, const QString& sent, const QString& amb = QString())
{
    return QStringLiteral("<FIL%1><GRP>%2</GRP><COD>%3</COD><SENT>%4</SENT></FIL>")
        .arg(amb.isEmpty() ? QString() : QStringLiteral(" amb=\"%1\"").arg(amb), grp, cod, sent);
}

} // namespace

// Each case is built to break one rule only. It must yield no problem or exactly one problem
// containing esperado, so a rule that fires wrongly on another case also fails the test.
TEST(CatalogoFragmentos, CadaReglaDetectaSuFallo)
{
    // Both statements use only variables that are in VARIABLES ($NIF, $C and $V), so the
    // well-formed rows raise no variable problem.
    const QString sel = QStringLiteral("SELECT nom FROM ent WHERE nif=$NIF");
    const QString ins = QStringLiteral("INSERT INTO ENT ($C, $C) VALUES ($V, $V)");
    struct Caso {
        const char* nombre;
        QString filas;
        QList<UsoCodigo> usos;
        QString esperado;  // a part of the one problem expected; "" for none
    };
    // The "normal y especial" case shows that norm and esp under one code do not overlap. The
    // following case shows that an unscoped row clashes with an esp row of the same code.
    const QList<Caso> casos = {
        {"bien formado", Fil("frmDatEnt", "S-DATENT", sel) + Fil("InsEnt", "I-ENT", ins),
         {{"frmDatEnt", "tbaNom", "CodSQLSel", "S-DATENT"}, {"frmDatEnt", "tbaNom", "CodSQLIns", "I-ENT"}}, ""},
        {"normal y especial con un código", Fil("frmA", "S-A", sel, "norm") + Fil("frmA", "S-A", sel, "esp"), {}, ""},
        {"código repetido", Fil("frmA", "S-A", sel) + Fil("frmB", "S-A", sel), {}, "code S-A repeated"},
        {"repetido en el ámbito de todas las convocatorias", Fil("frmA", "S-A", sel) + Fil("frmA", "S-A", sel, "esp"), {},
         "code S-A repeated"},
        {"ámbito desconocido", Fil("frmA", "S-A", sel, "todas"), {}, "scope \"todas\""},
        {"selección sin sentencia", Fil("frmA", "S-A", sel), {{"frmA", "tbaX", "CodSQLSel", "S-B"}}, "names S-B, which has no statement"},
        {"inserción sin sentencia", Fil("InsEnt", "I-ENT", ins), {{"frmA", "tbaX", "CodSQLIns", "I-EXP"}}, "names I-EXP, which has no statement"},
        {"selección de otra ventana", Fil("frmB", "S-B", sel), {{"frmA", "tbaX", "CodSQLSel", "S-B"}}, "not in group frmA"},
        {"grupo de ventana que no selecciona", Fil("frmA", "S-A", "  DELETE FROM ent"), {}, "is not a SELECT"},
        {"grupo de ventana con SELECT en minúsculas", Fil("frmA", "S-A", "\n select nom from ent"), {}, ""},
        {"variable desconocida", Fil("frmA", "S-A", "SELECT * FROM exp WHERE codexp=$CODEXPE"), {}, "unknown variable $CODEXPE"},
        {"variables de la rejilla y del presupuesto", Fil("InsX", "I-X", "INSERT INTO x VALUES ($1, $SEQ, $ANIOEJEC, $FECSOLIC)"), {}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QStringList p = Problemas(LeeCatalogo(Catalogo1(c.filas), QStringLiteral("prueba")), c.usos);
        if (c.esperado.isEmpty()) {
            EXPECT_TRUE(p.isEmpty()) << qPrintable(p.join(QLatin1Char('\n')));
        } else {
            // ASSERT ends the test here, so p.first() is never read from an empty list.
            ASSERT_EQ(p.size(), 1) << qPrintable(p.join(QLatin1Char('\n')));
            EXPECT_TRUE(p.first().contains(c.esperado)) << qPrintable(p.first());
        }
    }
    // Without VERSION the merged file is not valid either.
    EXPECT_EQ(Problemas(LeeCatalogo("<DATA><TBL NOM=\"SENTSQL\"/></DATA>", QStringLiteral("prueba")), {}),
              QStringList{QStringLiteral("catalogue without VERSION")});
}

// The CampoBD property is ignored, and grdJunta's empty CodSQLIns is skipped. The notr attribute
// on a string does not matter. This gives exactly three uses: two on tbaNom and one on grdJunta.
TEST(CatalogoFragmentos, LosUsosSeLeenDelDisenio)
{
    const QByteArray ui = R"(<ui version="4.0"><class>frmX</class>
<widget class="Ventana" name="frmX">
 <widget class="QGroupBox" name="fraDatos">
  <widget class="ctlTextBoxAlfaNum" name="tbaNom">
   <property name="CodSQLSel"><string>S-X</string></property>
   <property name="CodSQLIns"><string>I-X</string></property>
   <property name="CampoBD"><string>NOM</string></property>
  </widget>
 </widget>
 <widget class="ctlGrd" name="grdJunta">
  <property name="CodSQLSel"><string notr="true">S-JUNTA</string></property>
  <property name="CodSQLIns"><string></string></property>
 </widget>
</widget></ui>)";
    const QList<UsoCodigo> usos = LeeUsos(ui);
    ASSERT_EQ(usos.size(), 3);
    EXPECT_EQ(usos[0].ventana, QStringLiteral("frmX"));
    EXPECT_EQ(usos[0].control, QStringLiteral("tbaNom"));
    EXPECT_EQ(usos[1].cod, QStringLiteral("I-X"));
    // grdJunta follows the end of fraDatos, so this checks that the stack was popped back to the
    // form before it was pushed.
    EXPECT_EQ(usos[2].control, QStringLiteral("grdJunta"));
    EXPECT_EQ(usos[2].cod, QStringLiteral("S-JUNTA"));
}

TEST(CatalogoFragmentos, ElCatalogoDelProgramaYLosDiseniosCuadran)
{
    // The merged catalogue, as the build wrote it into the program folder.
    QFile f(QStringLiteral(QUELMIRA_PROGRAM_DIR "/sent.dat"));
    // The merged file must already exist in the program folder. The test does not build it.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(f.fileName());
    const Catalogo c = LeeCatalogo(f.readAll(), QStringLiteral("sent.dat"));
    ASSERT_FALSE(c.sentencias.isEmpty());

    // The fragments carry no version of their own: the merged file has the one of VERSION.
    QFile v(QStringLiteral(QUELMIRA_SOURCE_DIR "/resources/sentencias/VERSION"));
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    // Only the first line of VERSION is compared, with whitespace trimmed.
    EXPECT_EQ(c.version, QString::fromUtf8(v.readLine()).trimmed());
    int filasFragmentos = 0;
    // Lists only the .xml files directly in the fragments folder, without subfolders.
    for (QDirIterator it(QStringLiteral(QUELMIRA_SOURCE_DIR "/resources/sentencias"), {QStringLiteral("*.xml")}); it.hasNext();) {
        QFile frag(it.next());
        ASSERT_TRUE(frag.open(QIODevice::ReadOnly));
        // The fragment's file name becomes the origin, so a parse error points at the fragment
        // that failed.
        const Catalogo cf = LeeCatalogo(frag.readAll(), it.fileName());
        EXPECT_TRUE(cf.error.isEmpty()) << qPrintable(cf.error);
        EXPECT_TRUE(cf.version.isEmpty()) << qPrintable(it.fileName()) << " has a VERSION of its own";
        filasFragmentos += int(cf.sentencias.size());
    }
    // Only the row count is compared. Each fragment's rows must all appear in sent.dat, and no
    // other rows may be added.
    EXPECT_EQ(filasFragmentos, c.sentencias.size()) << "sent.dat is not the merge of the fragments";

    QList<UsoCodigo> usos;
    // Unlike the fragments, the designs are gathered from every subfolder of src.
    for (QDirIterator it(QStringLiteral(QUELMIRA_SOURCE_DIR "/src"), {QStringLiteral("*.ui")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile ui(it.next());
        ASSERT_TRUE(ui.open(QIODevice::ReadOnly));
        usos += LeeUsos(ui.readAll());
    }
    // Every use from every window is checked against the one merged catalogue, so a code defined
    // in any fragment satisfies a design in any folder.
    const QStringList p = Problemas(c, usos);
    EXPECT_TRUE(p.isEmpty()) << qPrintable(p.join(QLatin1Char('\n')));
}
