// The libraries depend downward only: the graph CMake declares has no cycle and keeps the
// order util -> data -> interchange -> catalogo -> binding -> context -> controls -> shell; no
// source includes a header of a library that its own library does not link; and the session
// model includes no widget header.
#include "GrafoCapas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using Capas::Grafo;

// Both the dot reader and LeeFuentes keep only names starting with this prefix, so Qt and other
// outside libraries never enter the graph, and a cycle that passes through one of them is not
// reported.
const QString PREFIJO = QStringLiteral("quelmira_");

// --- The reader of the dot file and the cycle finder, on small graphs ---------------------------

QString Dot(const QList<std::pair<const char*, const char*>>& aristas)
{
    // Names are numbered in order of first appearance, and each edge uses those indexes. For
    // example, the edges c->b and b->a give node0=c, node1=b and node2=a, then the lines "node0"
    // -> "node1" and "node1" -> "node2".
    QStringList nombres;
    for (const auto& [a, b] : aristas)
        for (const char* n : {a, b})
            if (!nombres.contains(QString::fromLatin1(n)))
                nombres << QString::fromLatin1(n);
    // LeeDot reads only node and edge lines, so this header, the shape attribute, the trailing
    // name comments and the closing brace only make the text resemble cmake's output.
    QString t = QStringLiteral("digraph \"GG\" {\n");
    for (int i = 0; i < nombres.size(); ++i)
        t += QStringLiteral("    \"node%1\" [ label = \"%2\", shape = octagon ];\n").arg(i).arg(nombres[i]);
    for (const auto& [a, b] : aristas)
        t += QStringLiteral("    \"node%1\" -> \"node%2\"  // %3 -> %4\n")
                 .arg(nombres.indexOf(QString::fromLatin1(a)))
                 .arg(nombres.indexOf(QString::fromLatin1(b)))
                 .arg(QString::fromLatin1(a), QString::fromLatin1(b));
    return t + QStringLiteral("}\n");
}

// One small graph and the exact list Ciclos must return for it. An empty ciclos means no cycle is
// expected.
struct CasoGrafo {
    const char* nombre;
    QList<std::pair<const char*, const char*>> aristas;
    QList<QStringList> ciclos;
};

TEST(Capas, ElLectorDelGrafoEncuentraLosCiclos)
{
    const QList<CasoGrafo> casos = {
        {"cadena sin ciclo",
         {{"quelmira_ctx", "quelmira_bind"}, {"quelmira_bind", "quelmira_util"}, {"quelmira_ctx", "Qt6::Core"}},
         {}},
        {"tres que se enlazan en círculo",
         {{"quelmira_binding", "quelmira_context"}, {"quelmira_context", "quelmira_controls"},
          {"quelmira_controls", "quelmira_binding"}, {"quelmira_shell", "quelmira_controls"}},
         {{"quelmira_binding", "quelmira_context", "quelmira_controls"}}},
        {"dos que se enlazan entre sí y uno aparte",
         {{"quelmira_a", "quelmira_b"}, {"quelmira_b", "quelmira_a"}, {"quelmira_c", "quelmira_a"}},
         {{"quelmira_a", "quelmira_b"}}},
        {"un ciclo a través de una biblioteca ajena no cuenta",
         {{"quelmira_a", "Qt6::Widgets"}, {"Qt6::Widgets", "quelmira_a"}},
         {}},
        {"una que se enlaza a sí misma", {{"quelmira_a", "quelmira_a"}}, {{"quelmira_a"}}},
    };
    // Each case goes through Dot and then LeeDot, so this checks the reader and the cycle finder
    // together. The case name is attached to any failure.
    for (const CasoGrafo& c : casos) {
        const Grafo g = Capas::LeeDot(Dot(c.aristas), PREFIJO);
        EXPECT_EQ(g.Ciclos(), c.ciclos) << c.nombre;
    }
    // Alcanza follows links in one direction only: c reaches a through b, but a links nothing and
    // reaches nothing.
    const Grafo g = Capas::LeeDot(Dot({{"quelmira_c", "quelmira_b"}, {"quelmira_b", "quelmira_a"}}), PREFIJO);
    EXPECT_TRUE(g.Alcanza(QStringLiteral("quelmira_c"), QStringLiteral("quelmira_a")));
    EXPECT_FALSE(g.Alcanza(QStringLiteral("quelmira_a"), QStringLiteral("quelmira_c")));
}

// --- The project's own tree ----------------------------------------------------------------------

// The tree configured afresh into a temporary folder: CMake's graph and, through its file API,
// the sources of every target.
class ArbolConfigurado : public ::testing::Test {
protected:
    // This runs once for every test of the fixture, so the slow configure step is shared through
    // the static pointers. If an ASSERT fails here, the function returns early and the pointers it
    // had not yet set stay null.
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir();
        ASSERT_TRUE(dir_->isValid());
        const QString b = dir_->path() + QStringLiteral("/b");
        // CMake's file API writes a codemodel reply only when an empty query file with this name
        // exists before configuring, so it is created before the process starts.
        ASSERT_TRUE(QDir().mkpath(b + QStringLiteral("/.cmake/api/v1/query")));
        QFile q(b + QStringLiteral("/.cmake/api/v1/query/codemodel-v2"));
        ASSERT_TRUE(q.open(QIODevice::WriteOnly));
        q.close();
        QProcess p;
        // With the channels merged, a failed run reports both stdout and stderr in the message on
        // the exit-code assertion.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(QUELMIRA_CMAKE),
                {QStringLiteral("-S"), QStringLiteral(QUELMIRA_SOURCE_DIR), QStringLiteral("-B"), b, QStringLiteral("-G"),
                 QStringLiteral(QUELMIRA_GENERADOR), QStringLiteral("--graphviz=") + dir_->path() + QStringLiteral("/g.dot")});
        // The wait is 300000 ms, which is five minutes.
        ASSERT_TRUE(p.waitForFinished(300000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
        QFile f(dir_->path() + QStringLiteral("/g.dot"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        grafo_ = new Grafo(Capas::LeeDot(QString::fromUtf8(f.readAll()), PREFIJO));
        fuentes_ = new QHash<QString, QStringList>(LeeFuentes(b + QStringLiteral("/.cmake/api/v1/reply")));
    }
    // Deleting a null pointer does nothing, so teardown is harmless even after an early failure in
    // setup.
    static void TearDownTestSuite()
    {
        delete grafo_;
        delete fuentes_;
        delete dir_;
    }

    // An unreadable file gives an empty object. Later lookups on it then yield empty strings or
    // arrays, and LeeFuentes returns an empty map instead of failing.
    static QJsonObject Json(const QString& ruta)
    {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }

    // Library -> its sources under src/ (paths relative to the source folder).
    static QHash<QString, QStringList> LeeFuentes(const QString& sRespuesta)
    {
        QHash<QString, QStringList> r;
        // The last index file in the default name order is the one read. With no index file, the
        // result is empty.
        const QStringList indices = QDir(sRespuesta).entryList({QStringLiteral("index-*.json")});
        if (indices.isEmpty())
            return r;
        const QJsonObject indice = Json(sRespuesta + QLatin1Char('/') + indices.last());
        const QString modelo = indice[QStringLiteral("reply")][QStringLiteral("codemodel-v2")][QStringLiteral("jsonFile")].toString();
        const QJsonObject cm = Json(sRespuesta + QLatin1Char('/') + modelo);
        // Only the first configuration's target list is read.
        for (const QJsonValue t : cm[QStringLiteral("configurations")][0][QStringLiteral("targets")].toArray()) {
            const QJsonObject o = Json(sRespuesta + QLatin1Char('/') + t[QStringLiteral("jsonFile")].toString());
            const QString nombre = o[QStringLiteral("name")].toString();
            // Only static libraries with the project prefix count; executables and other targets
            // are skipped.
            if (!nombre.startsWith(PREFIJO) || o[QStringLiteral("type")].toString() != QLatin1String("STATIC_LIBRARY"))
                continue;
            for (const QJsonValue s : o[QStringLiteral("sources")].toArray()) {
                const QString ruta = s[QStringLiteral("path")].toString();
                // Source paths are relative to the source folder. Anything outside src/ is
                // dropped, which keeps the later mid(4) aligned.
                if (ruta.startsWith(QLatin1String("src/")))
                    r[nombre] << ruta;
            }
        }
        return r;
    }

    // The quoted and the angled includes of a source file.
    static QStringList Includes(const QString& sRuta, bool bAngulares)
    {
        // MultilineOption lets ^ match at every line start, so an indented include, or one with
        // spaces after #, is still found. A line commented out with // does not match.
        static const QRegularExpression reComillas(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                                   QRegularExpression::MultilineOption);
        static const QRegularExpression reAngulos(QStringLiteral(R"re(^\s*#\s*include\s*<([^>]+)>)re"),
                                                  QRegularExpression::MultilineOption);
        // A source that cannot be opened contributes no includes, rather than failing the test.
        QFile f(QStringLiteral(QUELMIRA_SOURCE_DIR "/") + sRuta);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString t = QString::fromUtf8(f.readAll());
        QStringList l;
        for (const auto& m : (bAngulares ? reAngulos : reComillas).globalMatch(t))
            l << m.captured(1);
        return l;
    }

    static QTemporaryDir* dir_;
    static Grafo* grafo_;
    static QHash<QString, QStringList>* fuentes_;
};

QTemporaryDir* ArbolConfigurado::dir_ = nullptr;
Grafo* ArbolConfigurado::grafo_ = nullptr;
QHash<QString, QStringList>* ArbolConfigurado::fuentes_ = nullptr;

TEST_F(ArbolConfigurado, LasBibliotecasNoFormanCiclos)
{
    // This stops the test, instead of crashing, when the suite setup left grafo_ null.
    ASSERT_TRUE(grafo_);
    // This confirms the graph actually holds the project's libraries, so an empty graph cannot
    // pass the cycle check trivially.
    ASSERT_TRUE(grafo_->Nodos().contains(QStringLiteral("quelmira_context")));
    EXPECT_EQ(grafo_->Ciclos(), QList<QStringList>());
}

TEST_F(ArbolConfigurado, NingunaBibliotecaEnlazaUnaDeCapaSuperior)
{
    ASSERT_TRUE(grafo_);
    // The layers are listed from bottom to top.
    const QStringList orden = {
        QStringLiteral("quelmira_util"),    QStringLiteral("quelmira_data"),     QStringLiteral("quelmira_interchange"),
        QStringLiteral("quelmira_catalogo"), QStringLiteral("quelmira_binding"),  QStringLiteral("quelmira_context"),
        QStringLiteral("quelmira_controls"), QStringLiteral("quelmira_shell"),
    };
    // Each library must not reach any library listed after it, and must reach the one just below,
    // directly or indirectly. For example, quelmira_data must reach quelmira_util, and must reach
    // none of quelmira_interchange through quelmira_shell.
    for (int i = 0; i < orden.size(); ++i) {
        ASSERT_TRUE(grafo_->Nodos().contains(orden[i])) << qPrintable(orden[i]);
        for (int j = i + 1; j < orden.size(); ++j)
            EXPECT_FALSE(grafo_->Alcanza(orden[i], orden[j])) << qPrintable(orden[i] + QStringLiteral(" -> ") + orden[j]);
        if (i > 0)
            EXPECT_TRUE(grafo_->Alcanza(orden[i], orden[i - 1])) << qPrintable(orden[i] + QStringLiteral(" -/-> ") + orden[i - 1]);
    }
}

TEST_F(ArbolConfigurado, NingunFuenteIncluyeUnaCabeceraDeBibliotecaNoEnlazada)
{
    ASSERT_TRUE(grafo_ && fuentes_);
    ASSERT_TRUE(fuentes_->contains(QStringLiteral("quelmira_context")));
    // Keys are source paths with the leading "src/" (four characters) removed, matching how quoted
    // includes are written. If a path is listed under two libraries, the later insert wins.
    QHash<QString, QString> duenio;   // "binding/CED.h" -> quelmira_catalogo
    for (auto it = fuentes_->cbegin(); it != fuentes_->cend(); ++it)
        for (const QString& r : it.value())
            duenio.insert(r.mid(4), it.key());
    QStringList faltas;
    for (auto it = fuentes_->cbegin(); it != fuentes_->cend(); ++it) {
        for (const QString& r : it.value()) {
            // Only quoted includes are checked. An include that is not a project library's source
            // (empty owner), or that belongs to the includer's own library, is skipped. Indirect
            // linking through Alcanza is accepted.
            for (const QString& inc : Includes(r, false)) {
                const QString b = duenio.value(inc);
                if (!b.isEmpty() && b != it.key() && !grafo_->Alcanza(it.key(), b))
                    faltas << it.key() + QStringLiteral(": ") + r + QStringLiteral(" incluye ") + inc + QStringLiteral(" (")
                            + b + QStringLiteral(")");
            }
        }
    }
    EXPECT_EQ(faltas, QStringList());
}

TEST_F(ArbolConfigurado, ElModeloDeSesionNoIncluyeCabecerasDeWidgets)
{
    ASSERT_TRUE(fuentes_);
    const QStringList fuentes = fuentes_->value(QStringLiteral("quelmira_context"));
    ASSERT_FALSE(fuentes.isEmpty());
    // This checks that the widgets header folder is real. Otherwise, every existence test below
    // would fail and the check would pass trivially.
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral(QUELMIRA_QTWIDGETS_DIR "/QWidget")));
    QStringList faltas;
    // An angled include counts as a widget header whenever a file of that exact name exists in the
    // Qt Widgets header folder, such as <QWidget>.
    for (const QString& r : fuentes)
        for (const QString& inc : Includes(r, true))
            if (QFileInfo::exists(QStringLiteral(QUELMIRA_QTWIDGETS_DIR "/") + inc))
                faltas << r + QStringLiteral(" incluye <") + inc + QLatin1Char('>');
    EXPECT_EQ(faltas, QStringList());
}

} // namespace
