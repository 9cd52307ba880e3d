// Saving a multi-year programme of 3 execution years through the context's save sequence
// (clsDatSolic::GuardaBD: transaction, delete group "DelProgr", insert group "InsProgr" filled
// from 8 open windows, of which the budget window holds the summary and 3 yearly budgets, the
// programme total, the dossier's modification counter, commit), against the same statements
// run raw on SQLCipher: the data layer's translations (ComunBench::Traducida), each prepared once
// and kept as the layer keeps its own, the values read from the same controls and bound at each
// save, in a transaction of the same shape. Before the runs both sides are checked to run the
// same statements in the same order and to leave the same rows.
// The dossier holds 50 other programmes with their yearly budgets (times QUELMIRA_BENCH_ESCALA).
#include "ComunBench.h"

#include "binding/ControlesPrueba.h"

#include "binding/CED.h"
#include "binding/CEDFormularios.h"
#include "context/clsDatSolic.h"
#include "controls/ctlPresup.h"
#include "controls/ctlTextBoxNum.h"
#include "data/AccesoBD.h"
#include "data/clsConexion.h"
#include "data/esquema/CarpetaPrograma.h"
#include "util/Mensajes.h"

// Defined before the header is included, so that the SQLite header exposes its codec declarations;
// defining it after the include would have no effect.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Filas repeats this code and programme "001" as literal text in its queries, so changing it here
// means changing them there too.
const QString EXP = QStringLiteral("101G1234567820250301");
// Three years, matching NUMANIOSEJEC 3 in the dossier row, the three yearly budget controls and
// the count of three that Crudo insists on.
const QStringList ANIOS = {QStringLiteral("2025"), QStringLiteral("2026"), QStringLiteral("2027")};

// The programme's text columns and the window that holds each field.
const struct {
    // Object name of the window that owns the field, looked up by name among the windows built
    // from VENTANAS.
    const char* ventana;
    // Column of PROGR the field is bound to; it also names the control as "tba" followed by the
    // column.
    const char* columna;
} CAMPOS[] = {
    {"frmAnx32", "NOMPROGR"},     {"frmAnx32", "OBJPROGR"},     {"frmAnx34", "DESCPROGR"},
    {"frmAnx35", "NECSOC"},       {"frmAnx371", "CRITBENEF"},   {"frmAnx372", "DESCSUBCONTR"},
    {"frmAnx372", "DESCMEDTECN"}, {"frmAnx373", "PROGRSIMIL"},  {"frmAnx38", "GASTPREV"},
    {"frmAnx38", "CRITIMPTBENEF"},
};
// Filler programmes that only make PROGR and PRESUP larger. The count is computed once, at static
// initialisation.
const int OtrosProgramas = ComunBench::Escalado(50);
// Plain widgets given these object names stand in as the open windows. Every window named in
// CAMPOS must appear here, or the field gets a null parent.
const char* const VENTANAS[] = {"frmAnx32", "frmAnx34", "frmAnx35", "frmAnx36", "frmAnx371", "frmAnx372", "frmAnx373", "frmAnx38"};

// The 21 budget columns of the programme table, in the budget control's field order.
const char* const COLS_PRESUP[] = {"PERLKOVA",  "PERLOTRAS",  "PERLPROP",  "MANTKOVA",   "MANTOTRAS",   "MANTPROP",  "DIETKOVA",
                                   "DIETOTRAS", "DIETPROP",   "INMKOVA",   "INMOTRAS",   "INMPROP",     "OBRASKOVA", "OBRASOTRAS",
                                   "OBRASPROP", "PROFALKOVA", "PROFALOTRAS", "PROFALPROP", "IRPFKOVA",  "IRPFOTRAS", "IRPFPROP"};

// Joins n copies of s with ", ". For example, repite(3, "?") gives "?, ?, ?", and n of 0 gives an
// empty string.
QString repite(int n, const char* s)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QString::fromLatin1(s);
    return l.join(QStringLiteral(", "));
}

// Replaces the folder's sent.dat with five statements in three groups: one budget load for
// frmAnx36, the two inserts of InsProgr and the two deletes of DelProgr. It is called before the
// connection is opened.
void EscribeCatalogo(const QString& sDir)
{
    // Ten text fields, so I-PROGR gets ten $C/$V pairs after its three key columns.
    const int n = int(std::size(CAMPOS));
    // Each row holds a group, a statement code and a statement. The $C and $V placeholders number
    // one per bound field: 10 text fields for I-PROGR and 21 budget fields for I-PRESUP.
    const QString filas[][3] = {
        {QStringLiteral("frmAnx36"), QStringLiteral("S-A36-PRESUP"),
         QStringLiteral("SELECT * FROM PRESUP WHERE CODEXP=$CODEXP AND CODPROGR=$CODPROGR AND ANIOEJEC=$ANIOEJEC")},
        {QStringLiteral("InsProgr"), QStringLiteral("I-PROGR"),
         QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, CODESTPA, ") + repite(n, "$C")
             + QStringLiteral(") VALUES ($CODEXP, $CODPROGR, $CODESTPA, ") + repite(n, "$V") + QStringLiteral(")")},
        {QStringLiteral("InsProgr"), QStringLiteral("I-PRESUP"),
         QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, ") + repite(21, "$C")
             + QStringLiteral(") VALUES ($CODEXP, $CODPROGR, $ANIOEJEC, ") + repite(21, "$V") + QStringLiteral(")")},
        {QStringLiteral("DelProgr"), QStringLiteral("D-PROGR"), QStringLiteral("DELETE FROM PROGR WHERE CODEXP=$CODEXP AND CODPROGR=$CODPROGR")},
        {QStringLiteral("DelProgr"), QStringLiteral("D-PRESUP"), QStringLiteral("DELETE FROM PRESUP WHERE CODEXP=$CODEXP AND CODPROGR=$CODPROGR")},
    };
    QString t = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DATA VERSION=\"1\">\n<TBL NOM=\"SENTSQL\">\n");
    for (const auto& f : filas)
        t += QStringLiteral("<FIL><GRP>%1</GRP><COD>%2</COD><SENT>%3</SENT></FIL>\n").arg(f[0], f[1], f[2]);
    t += QStringLiteral("</TBL>\n</DATA>\n");
    // The file is truncated and written whole. It is closed when fic leaves scope, and a failure
    // to open it stops the run.
    QFile fic(sDir + QStringLiteral("/sent.dat"));
    if (!fic.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("sent.dat");
    fic.write(t.toUtf8());
}

// The program folder, the dossier and its programme "001" open editable with its 8 windows
// loaded and filled.
struct Entorno {
    Pruebas::CarpetaPrograma carpeta;
    // Owns the windows. The fields and budget controls are created with a window as parent, so
    // they go when their window does.
    std::vector<std::unique_ptr<QWidget>> ventanas;

    Entorno()
    {
        if (!carpeta.Valida())
            qFatal("%s", qPrintable(carpeta.Error()));
        // Written first, so the catalogue on disk holds only these statements before the
        // connection and the context are set up.
        EscribeCatalogo(carpeta.Dir());
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
        Mensajes::Instala(std::make_unique<Mensajes::PresentadorGuionado>());
        // The entity's NIF is the one later given to the context with NIFEnt.
        AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES ('G12345678', 'Entidad')"));
        AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) "
                                            "VALUES (?, 'G12345678', '101', '20250301', 3)"),
                             {EXP});
        // Programme 001 exists before the first save, so every save deletes and rewrites it rather
        // than creating it.
        AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA) VALUES (?, '001', 'P', 1)"),
                             {EXP});

        // The filler rows are written straight through SQLite in one transaction, bypassing the
        // data layer.
        sqlite3* h = Handle();
        ComunBench::Directa(h, "BEGIN");
        for (int i = 0; i < OtrosProgramas; ++i) {
            // Codes 002 on, in further dossiers past 999.
            const QString exp = EXP.left(EXP.size() - 1) + QString::number(1 + (i + 1) / 999);
            const QString progr = QStringLiteral("%1").arg(2 + i % 998, 3, 10, QLatin1Char('0'));
            const QByteArray sql = QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA) VALUES ('%1', '%2', 'Otro', 1)")
                                       .arg(exp, progr)
                                       .toUtf8();
            ComunBench::Directa(h, sql.constData());
            // Each filler programme gets one PRESUP row per year with only PERLKOVA set.
            for (const QString& a : ANIOS) {
                const QByteArray p = QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, PERLKOVA) VALUES ('%1', '%2', '%3', 10)")
                                         .arg(exp, progr, a)
                                         .toUtf8();
                ComunBench::Directa(h, p.constData());
            }
        }
        ComunBench::Directa(h, "COMMIT");

        for (const char* n : VENTANAS) {
            ventanas.push_back(std::make_unique<QWidget>());
            ventanas.back()->setObjectName(QString::fromLatin1(n));
        }
        // Finds a window by object name and returns null when none matches.
        auto ventana = [this](const char* n) {
            for (auto& v : ventanas)
                if (v->objectName() == QLatin1String(n))
                    return v.get();
            return static_cast<QWidget*>(nullptr);
        };
        // One test field per CAMPOS entry, bound to statement I-PROGR. Each value carries a single
        // quote, so both sides must bind or escape it correctly for their rows to compare equal.
        for (const auto& c : CAMPOS) {
            auto* f = new PruebasCED::CampoPrueba(ventana(c.ventana), QStringLiteral("tba") + QLatin1String(c.columna),
                                                  CampoDatos::TipoCampo::Texto, QString::fromLatin1(c.columna), QString(),
                                                  QStringLiteral("I-PROGR"));
            f->texto = QStringLiteral("Texto de ") + QLatin1String(c.columna) + QStringLiteral(" con O'Brien");
        }
        QWidget* v36 = ventana("frmAnx36");
        int i = 0;
        // Year -1 is the summary control and 2025 to 2027 are the yearly budgets. All four read
        // through S-A36-PRESUP and write through I-PRESUP; they are named preProgr_0 to
        // preProgr_3.
        for (int anio : {-1, 2025, 2026, 2027}) {
            auto* p = new ctlPresup(v36);
            p->setObjectName(QStringLiteral("preProgr_%1").arg(i++));
            p->setCodSQLSel(QStringLiteral("S-A36-PRESUP"));
            p->setCodSQLIns(QStringLiteral("I-PRESUP"));
            p->setAnioEjec(anio);
        }
        // The context sees these eight widgets as the open windows, which are the ones a save
        // collects its values from.
        CED::FijaVentanasAbiertas([this] {
            QList<QWidget*> l;
            for (auto& v : ventanas)
                l << v.get();
            return l;
        });

        // The saved-notification hook is replaced with a no-op. The context is then pointed at the
        // entity, at the dossier in modify mode and at programme 001, in that order.
        clsDatSolic& d = DatSolic();
        d.Ganchos().informaGuardado = [](const QString&) {};
        d.NIFEnt(QStringLiteral("G12345678"));
        d.EditExp(EXP, OPER_MODIF);
        d.EditProgr(QStringLiteral("001"));
        // Loads the budget controls from the database before their fields are overwritten.
        CED::BD2Frm(v36);
        // The yearly fields, taken in findChildren order and skipping the summary, receive 10.25,
        // 20.5, 30.75 and so on. With 21 fields per year, the last gets 63 × 10.25 = 645.75.
        double v = 1;
        for (ctlPresup* p : v36->findChildren<ctlPresup*>())
            if (p->AnioEjec() != -1)
                for (ctlTextBoxNum* n : p->Campos())
                    n->setText(v++ * 10.25);
        // Stored once, so that every save measured replaces the same rows.
        d.GuardaBD();
    }
    // The raw SQLite handle under the application connection, used by both sides and by Filas.
    sqlite3* Handle() { return gConexion->ConexDB()->Handle(); }
};

// A raw pointer rather than a static object, so that main can delete the environment after the
// connection closes and before main returns.
Entorno*& unico()
{
    static Entorno* e = nullptr;
    return e;
}

Entorno& entorno()
{
    if (!unico())
        unico() = new Entorno;
    return *unico();
}

// --- The save sequence ------------------------------------------------------------------------

[[gnu::noipa]] bool GuardaMotor() { return DatSolic().GuardaBD(); }

// --- Raw statements -----------------------------------------------------------------------------

// The same statements as the data layer translates them, each prepared once; the values read
// from the windows' controls at each save.
struct Crudo {
    sqlite3* h;
    QList<PruebasCED::CampoPrueba*> campos;   // in the order of CAMPOS
    QList<ctlPresup*> anios;                  // the three yearly budgets
    // Each statement is prepared once, in the constructor. They are finalised when Crudo is
    // destroyed, which main does before closing the connection.
    std::unique_ptr<ComunBench::Preparada> delProgr, delPresup, insPresup, insProgr, suma, actTotal, contador, incremento;
    QString progr = QStringLiteral("001");
    // Key of the dossier's modification counter row in config.
    QString clave = QStringLiteral("NUM_MODIF_") + EXP;

    // Collects the same controls the context reads. It stops the run if any field is missing or if
    // the yearly budget controls do not number exactly three.
    explicit Crudo(Entorno& e) : h(e.Handle())
    {
        for (const auto& c : CAMPOS)
            for (auto& v : e.ventanas)
                if (v->objectName() == QLatin1String(c.ventana))
                    campos << v->findChild<PruebasCED::CampoPrueba*>(QStringLiteral("tba") + QLatin1String(c.columna));
        for (auto& v : e.ventanas)
            for (ctlPresup* p : v->findChildren<ctlPresup*>())
                if (p->AnioEjec() != -1)
                    anios << p;
        if (campos.contains(nullptr) || anios.size() != 3)
            qFatal("controles");

        const QList<Variante> clave2{Variante(EXP), Variante(progr)};
        // Translates each statement with sample values the way the data layer would, then prepares
        // the translation on the raw handle.
        auto prepara = [&](const QString& sql, const QList<Variante>& v) {
            return std::make_unique<ComunBench::Preparada>(h, ComunBench::Traducida(sql, v, ComunBench::ValorDeLaCapa));
        };
        delProgr = prepara(QStringLiteral("DELETE FROM PROGR WHERE CODEXP=? AND CODPROGR=?"), clave2);
        delPresup = prepara(QStringLiteral("DELETE FROM PRESUP WHERE CODEXP=? AND CODPROGR=?"), clave2);
        QStringList cp;
        for (const char* c : COLS_PRESUP)
            cp << QString::fromLatin1(c);
        // Uses ValoresPresup(0) as sample values, so anios must already be filled in by this
        // point.
        insPresup = prepara(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, ") + cp.join(QStringLiteral(", "))
                                + QStringLiteral(") VALUES (?, ?, ?, ") + repite(21, "?") + QStringLiteral(")"),
                            ValoresPresup(0));
        QStringList cols;
        for (const auto& c : CAMPOS)
            cols << QString::fromLatin1(c.columna);
        insProgr = prepara(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, CODESTPA, ") + cols.join(QStringLiteral(", "))
                               + QStringLiteral(") VALUES (?, ?, ?, ") + repite(int(cols.size()), "?") + QStringLiteral(")"),
                           ValoresProgr());
        // Sums the seven KOVA columns over all of the programme's PRESUP rows, that is, every
        // execution year.
        suma = prepara(QStringLiteral("SELECT SUM(perlkova + mantkova + dietkova + inmkova +  obraskova + profalkova + irpfkova) "
                                      "FROM presup WHERE codexp=? AND codprogr=?"),
                       clave2);
        actTotal = prepara(QStringLiteral("UPDATE progr SET prestot=? WHERE codexp=? AND codprogr=?"), {Variante(0.0), EXP, progr});
        {
            // The layer's recordset reads a single table's rows with their rowid after its own
            // columns (Motor's CreaRecordset): the same statement here.
            ComunBench::Traduccion t =
                ComunBench::Traducida(QStringLiteral("SELECT * FROM config WHERE clave=?"), {Variante(clave)}, ComunBench::ValorDeLaCapa);
            // Puts ", _rowid_ " just before FROM. For example, "SELECT * FROM config WHERE
            // clave=?" becomes "SELECT * , _rowid_ FROM config WHERE clave=?". This relies on the
            // translation keeping " FROM " in upper case.
            const qsizetype desde = t.sql.indexOf(" FROM ");
            t.sql = t.sql.left(desde + 1) + ", _rowid_ " + t.sql.mid(desde + 1);
            contador = std::make_unique<ComunBench::Preparada>(h, t);
        }
        // CSTR and VAL are Jet functions; the translation supplies what SQLite runs in their
        // place.
        incremento = prepara(QStringLiteral("UPDATE config SET valor = CSTR(VAL(valor) + 1) WHERE clave = ?"), {Variante(clave)});
    }

    // Values for yearly control a (0 to 2): the key, the year as text, then each field's numeric
    // value in the control's field order.
    QList<Variante> ValoresPresup(int a) const
    {
        QList<Variante> v{Variante(EXP), Variante(progr), Variante(QString::number(anios[a]->AnioEjec()))};
        for (ctlTextBoxNum* n : anios[a]->Campos())
            v << Variante(n->ValNum());
        return v;
    }
    QList<Variante> ValoresProgr() const
    {
        // CodEstPA comes from the variable source that the catalogue's statements use, bound as a
        // 32-bit integer. The field texts follow in CAMPOS order.
        QList<Variante> v{Variante(EXP), Variante(progr), Variante(qint32(CED::Variables().CodEstPA()))};
        for (PruebasCED::CampoPrueba* c : campos)
            v << Variante(c->Texto());
        return v;
    }
    static QList<TraductorJet::ValorEnlazado> Enlazados(const QList<Variante>& v)
    {
        QList<TraductorJet::ValorEnlazado> r;
        for (const Variante& x : v)
            r << ComunBench::ValorDeLaCapa(x);
        return r;
    }

    // The same steps in the same order as the layer's save. BEGIN IMMEDIATE takes the write lock
    // at the start rather than at the first write.
    void guarda()
    {
        ComunBench::Directa(h, "BEGIN IMMEDIATE");
        delProgr->Ejecuta();
        delPresup->Ejecuta();
        for (int a = 0; a < 3; ++a)
            insPresup->Ejecuta(Enlazados(ValoresPresup(a)));
        insProgr->Ejecuta(Enlazados(ValoresProgr()));
        // The total query returns a row, so it is stepped by hand and then reset for the next
        // save. With no rows, SUM yields NULL, which reads as 0.
        sqlite3_stmt* s = suma->get();
        ComunBench::Enlaza(s, Enlazados({Variante(EXP), Variante(progr)}));
        double tot = 0;
        if (sqlite3_step(s) == SQLITE_ROW)
            tot = sqlite3_column_double(s, 0);
        sqlite3_reset(s);
        actTotal->Ejecuta(Enlazados({Variante(tot), Variante(EXP), Variante(progr)}));
        // A zero result is taken to mean that no counter row was read, and the run stops.
        if (contador->Ejecuta() == 0)
            qFatal("sin contador");
        incremento->Ejecuta();
        ComunBench::Directa(h, "COMMIT");
    }
};

// Keeps the call from being inlined or analysed across, matching GuardaMotor.
[[gnu::noipa]] void GuardaCrudo(Crudo& c) { c.guarda(); }

// Kept with the environment, finalised before its connection closes.
std::unique_ptr<Crudo>& crudoUnico()
{
    static std::unique_ptr<Crudo> c;
    return c;
}
Crudo& crudo()
{
    // The first call also builds the environment, because the constructor takes entorno().
    if (!crudoUnico())
        crudoUnico() = std::make_unique<Crudo>(entorno());
    return *crudoUnico();
}

// The programme's rows and its dossier's counter, as text.
QByteArray Filas(sqlite3* h)
{
    // Each column's text is followed by '|' and each query's rows by a newline. A NULL column
    // gives an empty field.
    QByteArray r;
    for (const char* sql : {"SELECT * FROM PROGR WHERE CODEXP='101G1234567820250301' AND CODPROGR='001'",
                            "SELECT * FROM PRESUP WHERE CODEXP='101G1234567820250301' AND CODPROGR='001' ORDER BY ANIOEJEC"}) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(s); ++i)
                r += QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, i))) + '|';
        sqlite3_finalize(s);
        r += '\n';
    }
    return r;
}

// Both sides run the same statements and leave the same rows.
void CompruebaPar()
{
    sqlite3* h = entorno().Handle();
    Crudo& c = crudo();
    // First checks that both sides issue the same statements in the same order.
    ComunBench::MismasSentencias(h, "guardar programa", [] { GuardaMotor(); }, [&] { GuardaCrudo(c); });
    GuardaMotor();
    const QByteArray motor = Filas(h);
    GuardaCrudo(c);
    const QByteArray crudas = Filas(h);
    // The minimum count of '|' stops two empty or missing results from passing as equal.
    if (motor != crudas || motor.count('|') < 30)
        qFatal("filas distintas:\n%s\n%s", motor.constData(), crudas.constData());
}

void BM_GuardarProgramaMotor(benchmark::State& st)
{
    entorno();
    // A false return marks the run as skipped instead of timing failed saves.
    for (auto _ : st)
        if (!GuardaMotor())
            st.SkipWithError("no guardado");
}
BENCHMARK(BM_GuardarProgramaMotor)->Unit(benchmark::kMicrosecond);

void BM_GuardarProgramaSQLite(benchmark::State& st)
{
    // On the first call this builds both Crudo and the environment, before the loop starts timing.
    Crudo& c = crudo();
    for (auto _ : st)
        GuardaCrudo(c);
}
BENCHMARK(BM_GuardarProgramaSQLite)->Unit(benchmark::kMicrosecond);

RAZON(BM_GuardarProgramaMotor, BM_GuardarProgramaSQLite);

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is created, so the widgets need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Runs before any benchmark, so every measured save replaces rows that both sides have already
    // written identically.
    CompruebaPar();
    Razones::Ejecuta();
    benchmark::Shutdown();
    // Teardown order: the prepared statements first, then the connection is closed, then the
    // environment and its widgets are deleted, and finally the connection object is released.
    crudoUnico().reset();
    if (gConexion)
        gConexion->Cerrar();
    delete unico();
    unico() = nullptr;
    gConexion.reset();
    return 0;
}
