// Saving a multi-year programme of 3 execution years through the context's save sequence
// (clsDatSolic::GuardaBD: transaction, delete group "DelProgr", insert group "InsProgr" filled
// from 8 open windows, of which the budget window holds the summary and 3 yearly budgets, the
// programme total, the dossier's modification counter, commit), against the same statements
// run raw on SQLCipher, each prepared, bound, stepped and finalised, in one transaction.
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

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

const QString EXP = QStringLiteral("101G1234567820250301");
const QStringList ANIOS = {QStringLiteral("2025"), QStringLiteral("2026"), QStringLiteral("2027")};

// The programme's text columns and the window that holds each field.
const struct {
    const char* ventana;
    const char* columna;
} CAMPOS[] = {
    {"frmAnx32", "NOMPROGR"},     {"frmAnx32", "OBJPROGR"},     {"frmAnx34", "DESCPROGR"},
    {"frmAnx35", "NECSOC"},       {"frmAnx371", "CRITBENEF"},   {"frmAnx372", "DESCSUBCONTR"},
    {"frmAnx372", "DESCMEDTECN"}, {"frmAnx373", "PROGRSIMIL"},  {"frmAnx38", "GASTPREV"},
    {"frmAnx38", "CRITIMPTBENEF"},
};
const char* const VENTANAS[] = {"frmAnx32", "frmAnx34", "frmAnx35", "frmAnx36", "frmAnx371", "frmAnx372", "frmAnx373", "frmAnx38"};

// The 21 budget columns of the programme table, in the budget control's field order.
const char* const COLS_PRESUP[] = {"PERLKOVA",  "PERLOTRAS",  "PERLPROP",  "MANTKOVA",   "MANTOTRAS",   "MANTPROP",  "DIETKOVA",
                                   "DIETOTRAS", "DIETPROP",   "INMKOVA",   "INMOTRAS",   "INMPROP",     "OBRASKOVA", "OBRASOTRAS",
                                   "OBRASPROP", "PROFALKOVA", "PROFALOTRAS", "PROFALPROP", "IRPFKOVA",  "IRPFOTRAS", "IRPFPROP"};

QString repite(int n, const char* s)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QString::fromLatin1(s);
    return l.join(QStringLiteral(", "));
}

void EscribeCatalogo(const QString& sDir)
{
    const int n = int(std::size(CAMPOS));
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
    QFile fic(sDir + QStringLiteral("/sent.dat"));
    if (!fic.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("sent.dat");
    fic.write(t.toUtf8());
}

// The program folder, the dossier and its programme "001" open editable with its 8 windows
// loaded and filled.
struct Entorno {
    Pruebas::CarpetaPrograma carpeta;
    std::vector<std::unique_ptr<QWidget>> ventanas;

    Entorno()
    {
        if (!carpeta.Valida())
            qFatal("%s", qPrintable(carpeta.Error()));
        EscribeCatalogo(carpeta.Dir());
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
        Mensajes::Instala(std::make_unique<Mensajes::PresentadorGuionado>());
        AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES ('G12345678', 'Entidad')"));
        AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) "
                                            "VALUES (?, 'G12345678', '101', '20250301', 3)"),
                             {EXP});
        AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA) VALUES (?, '001', 'P', 1)"),
                             {EXP});

        for (const char* n : VENTANAS) {
            ventanas.push_back(std::make_unique<QWidget>());
            ventanas.back()->setObjectName(QString::fromLatin1(n));
        }
        auto ventana = [this](const char* n) {
            for (auto& v : ventanas)
                if (v->objectName() == QLatin1String(n))
                    return v.get();
            return static_cast<QWidget*>(nullptr);
        };
        for (const auto& c : CAMPOS) {
            auto* f = new PruebasCED::CampoPrueba(ventana(c.ventana), QStringLiteral("tba") + QLatin1String(c.columna),
                                                  CampoDatos::TipoCampo::Texto, QString::fromLatin1(c.columna), QString(),
                                                  QStringLiteral("I-PROGR"));
            f->texto = QStringLiteral("Texto de ") + QLatin1String(c.columna) + QStringLiteral(" con O'Brien");
        }
        QWidget* v36 = ventana("frmAnx36");
        int i = 0;
        for (int anio : {-1, 2025, 2026, 2027}) {
            auto* p = new ctlPresup(v36);
            p->setObjectName(QStringLiteral("preProgr_%1").arg(i++));
            p->setCodSQLSel(QStringLiteral("S-A36-PRESUP"));
            p->setCodSQLIns(QStringLiteral("I-PRESUP"));
            p->setAnioEjec(anio);
        }
        CED::FijaVentanasAbiertas([this] {
            QList<QWidget*> l;
            for (auto& v : ventanas)
                l << v.get();
            return l;
        });

        clsDatSolic& d = DatSolic();
        d.Ganchos().informaGuardado = [](const QString&) {};
        d.NIFEnt(QStringLiteral("G12345678"));
        d.EditExp(EXP, OPER_MODIF);
        d.EditProgr(QStringLiteral("001"));
        CED::BD2Frm(v36);
        double v = 1;
        for (ctlPresup* p : v36->findChildren<ctlPresup*>())
            if (p->AnioEjec() != -1)
                for (ctlTextBoxNum* n : p->Campos())
                    n->setText(v++ * 10.25);
        // Stored once, so that every save measured replaces the same rows.
        d.GuardaBD();
    }
    sqlite3* Handle() { return gConexion->ConexDB()->Handle(); }
};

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

// --- Raw statements --------------------------------------------------------------------------------

struct Sent {
    sqlite3_stmt* st = nullptr;
    std::vector<QByteArray> textos;
    int n = 0;
    Sent(sqlite3* h, const QByteArray& sql)
    {
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql.constData(), sqlite3_errmsg(h));
        textos.reserve(64);
    }
    ~Sent() { sqlite3_finalize(st); }
    Sent& t(const QString& s)
    {
        textos.push_back(s.toUtf8());
        sqlite3_bind_text(st, ++n, textos.back().constData(), int(textos.back().size()), SQLITE_STATIC);
        return *this;
    }
    Sent& d(double v)
    {
        sqlite3_bind_double(st, ++n, v);
        return *this;
    }
    void paso() { sqlite3_step(st); }
};

struct Crudo {
    QByteArray insProgr, insPresup;
    QStringList textos;
    std::vector<std::vector<double>> importes;

    Crudo()
    {
        QStringList cols;
        for (const auto& c : CAMPOS) {
            cols << QString::fromLatin1(c.columna);
            textos << QStringLiteral("Texto de ") + QLatin1String(c.columna) + QStringLiteral(" con O'Brien");
        }
        insProgr = (QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, CODESTPA, ") + cols.join(QStringLiteral(", "))
                    + QStringLiteral(") VALUES (?, ?, ?, ") + repite(int(cols.size()), "?") + QStringLiteral(")"))
                       .toUtf8();
        QStringList cp;
        for (const char* c : COLS_PRESUP)
            cp << QString::fromLatin1(c);
        insPresup = (QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, ") + cp.join(QStringLiteral(", "))
                     + QStringLiteral(") VALUES (?, ?, ?, ") + repite(21, "?") + QStringLiteral(")"))
                        .toUtf8();
        double v = 1;
        for (int a = 0; a < 3; ++a) {
            importes.emplace_back();
            for (int k = 0; k < 21; ++k)
                importes.back().push_back(v++ * 10.25);
        }
    }

    void guarda(sqlite3* h) const
    {
        const QString progr = QStringLiteral("001");
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        Sent(h, "DELETE FROM PROGR WHERE CODEXP=? AND CODPROGR=?").t(EXP).t(progr).paso();
        Sent(h, "DELETE FROM PRESUP WHERE CODEXP=? AND CODPROGR=?").t(EXP).t(progr).paso();
        for (int a = 0; a < 3; ++a) {
            Sent s(h, insPresup);
            s.t(EXP).t(progr).t(ANIOS[a]);
            for (double d : importes[size_t(a)])
                s.d(d);
            s.paso();
        }
        {
            Sent s(h, insProgr);
            s.t(EXP).t(progr).d(1);
            for (const QString& t : textos)
                s.t(t);
            s.paso();
        }
        double tot = 0;
        {
            Sent s(h, "SELECT SUM(perlkova + mantkova + dietkova + inmkova + obraskova + profalkova + irpfkova) FROM presup "
                      "WHERE codexp=? AND codprogr=?");
            s.t(EXP).t(progr).paso();
            tot = sqlite3_column_double(s.st, 0);
        }
        Sent(h, "UPDATE progr SET prestot=? WHERE codexp=? AND codprogr=?").d(tot).t(EXP).t(progr).paso();
        Sent(h, "SELECT * FROM config WHERE clave=?").t(QStringLiteral("banco")).paso();
        Sent(h, "UPDATE config SET valor = CAST(CAST(valor AS INTEGER) + 1 AS TEXT) WHERE clave=?").t(QStringLiteral("banco")).paso();
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
};

void BM_GuardarProgramaMotor(benchmark::State& st)
{
    entorno();
    for (auto _ : st)
        if (!DatSolic().GuardaBD())
            st.SkipWithError("no guardado");
}
BENCHMARK(BM_GuardarProgramaMotor)->Unit(benchmark::kMicrosecond);

void BM_GuardarProgramaSQLite(benchmark::State& st)
{
    sqlite3* h = entorno().Handle();
    sqlite3_exec(h, "INSERT INTO config VALUES ('banco', '0')", nullptr, nullptr, nullptr);
    const Crudo c;
    for (auto _ : st)
        c.guarda(h);
}
BENCHMARK(BM_GuardarProgramaSQLite)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gConexion)
        gConexion->Cerrar();
    delete unico();
    unico() = nullptr;
    gConexion.reset();
    return 0;
}
