#include "checks/Descuadres.h"

#include "checks/frmInfoDescuadres.h"
#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "data/clsCursor.h"
#include "util/Formatos.h"
#include "util/Mensajes.h"
#include "util/Rutas.h"

#include <QFileInfo>
#include <QHash>

#include <cmath>

namespace Descuadres {

namespace {

const QString FIN_FRASE = QStringLiteral("\r\n\r\n");

QString& txt()
{
    static QString t;
    return t;
}

PresentaInforme& presentacion()
{
    static PresentaInforme p;
    return p;
}

// Two decimals, halves to even: the comparison of every check.
double Redondea2(double x) { return std::nearbyint(x * 100.0) / 100.0; }

QString Fmt(double x) { return Formatos::FormatoNumero(x, QStringLiteral("#,###,###,##0.00")); }

// A numeric column of the current row: Null when the database gives no value.
bool Numero(clsCursor& c, int i, double* valor)
{
    const Variante v = c.Campo(i);
    if (v.esNulo() || v.esEmpty() || (v.esTexto() && v.texto().isEmpty()))
        return false;
    *valor = v.aDoble();
    return true;
}

// Runs the statement with the dossier code and hands every row to fila.
template <class F> void RecorreFilas(const QString& sSQL, const QString& codExp, F&& fila)
{
    clsCursor c;
    c.SQL = sSQL;
    c.Parametros << codExp;
    c.Abrir();
    while (!c.EOF_()) {
        fila(c);
        c.MoverSiguiente();
    }
    c.Cerrar();
}

QString Clave(const QString& a, const QString& b) { return a + QChar(0x1f) + b; }
QString Clave(const QString& a, const QString& b, const QString& c) { return Clave(Clave(a, b), c); }

// A sum per key; a key with no row, or only Null values, has no sum.
using Sumas = QHash<QString, double>;

// Sums of the last column, keyed by the first nClave columns (a statement with GROUP BY).
Sumas LeeSumas(const QString& sSQL, const QString& codExp, int nClave)
{
    Sumas s;
    RecorreFilas(sSQL, codExp, [&](clsCursor& c) {
        QString k = c.Campo(0).aTexto();
        for (int i = 1; i < nClave; ++i)
            k += QChar(0x1f) + c.Campo(i).aTexto();
        double v = 0;
        if (Numero(c, nClave, &v))
            s.insert(k, v);
    });
    return s;
}

double Valor0(const Sumas& s, const QString& k) { return s.value(k, 0.0); }

// What the dossier's row and code say about its call.
struct DatosExp {
    int anio = 0;            // the call's year: first execution year
    int numAniosEjec = 1;    // execution years of a multi-year programme
    bool convEsp = false;    // special call: no beneficiary or amount checks, other section numbers
    bool conv101 = false;    // the call with the travel-cost limit
};

// A special call: the marker files of the program folder decide first, as for the
// vocabulary, then the call code at the start of the dossier code.
bool EsConvEspExp(const QString& codExp)
{
    if (QFileInfo::exists(Rutas::EnPrograma(AmbConv::MarcaConvEsp())))
        return true;
    if (QFileInfo::exists(Rutas::EnPrograma(AmbConv::MarcaConvNorm())))
        return false;
    return AmbConv::CodigosConvEsp().contains(codExp.left(3));
}

DatosExp LeeExp(const QString& codExp)
{
    DatosExp e;
    e.convEsp = EsConvEspExp(codExp);
    e.conv101 = codExp.startsWith(QLatin1String("101"));
    QString fec;
    Variante anios;
    RecorreFilas(QStringLiteral("SELECT fecboeconv, numaniosejec FROM exp WHERE codexp=?"), codExp, [&](clsCursor& c) {
        if (fec.isEmpty()) {
            fec = c.Campo(0).aTexto().trimmed();
            anios = c.Campo(1);
        }
    });
    // The bulletin date is stored yyyymmdd; the code ends with the same date.
    bool ok = false;
    e.anio = fec.left(4).toInt(&ok);
    if (!ok || fec.size() < 4)
        e.anio = codExp.right(8).left(4).toInt();
    const int n = anios.esNumero() || anios.esTexto() ? anios.aLargo() : 0;
    e.numAniosEjec = n > 0 ? n : 1;
    return e;
}

struct Programa {
    QString cod;
    bool plurianual = false;
};

// One budget row per programme and year is the rule; where there are more, the sums take them
// all and the amount requested takes the first, as a lookup of that row would.
struct PresupAnio {
    double dietas = 0;         // SUM(dietkova)
    double total = 0;          // SUM of the seven requested amounts
    double gastos = 0;         // the six current and investment amounts of the first row
    double personal = 0;       // SUM(perlkova + perlotras + perlprop)
    bool hayFila = false;
};

void Anota(const QString& s) { txt() += s; }

QString Frase(const QString& prefijo, const QString& s) { return prefijo + s + FIN_FRASE; }

} // namespace

bool HayDescuadres(const QString& codExp, bool InclPersonalProgr)
{
    txt().clear();

    QList<Programa> progrs;
    RecorreFilas(QStringLiteral("SELECT codprogr, codestpa FROM progr WHERE codexp=? ORDER BY codprogr"), codExp,
                 [&](clsCursor& c) {
                     Programa p;
                     p.cod = c.Campo(0).aTexto();
                     // Stored 0 is single-year; any other value, a missing one too, multi-year.
                     const Variante v = c.Campo(1);
                     p.plurianual = !(v.esNumero() && v.aDoble() == 0);
                     progrs << p;
                 });
    if (progrs.isEmpty())
        return false;

    const DatosExp e = LeeExp(codExp);

    Sumas benefDistrib, benefAnios, solicitado, personalProgr, personalProy;
    if (!e.convEsp) {
        benefDistrib = LeeSumas(QStringLiteral("SELECT codprogr, SUM(benef) FROM distrib WHERE codexp=? GROUP BY codprogr"),
                                codExp, 1);
        benefAnios = LeeSumas(
            QStringLiteral("SELECT codprogr, SUM(numbenef) FROM benefprogr_pa WHERE codexp=? GROUP BY codprogr"), codExp, 1);
        solicitado = LeeSumas(QStringLiteral("SELECT codprogr, anioejec, SUM(imptsolic) FROM distrib_pa WHERE codexp=? "
                                             "GROUP BY codprogr, anioejec"),
                              codExp, 2);
    }
    if (InclPersonalProgr)
        personalProgr = LeeSumas(QStringLiteral("SELECT codprogr, anioejec, SUM(retrib + ss) FROM profalprogr_pa "
                                                "WHERE codexp=? GROUP BY codprogr, anioejec"),
                                 codExp, 2);

    QHash<QString, PresupAnio> presup;
    RecorreFilas(QStringLiteral("SELECT codprogr, anioejec, dietkova, "
                                "perlkova + mantkova + dietkova + inmkova + obraskova + profalkova + irpfkova, "
                                "perlkova + mantkova + dietkova + inmkova + obraskova + profalkova, "
                                "perlkova + perlotras + perlprop FROM presup WHERE codexp=?"),
                 codExp, [&](clsCursor& c) {
                     PresupAnio& p = presup[Clave(c.Campo(0).aTexto(), c.Campo(1).aTexto())];
                     double v = 0;
                     if (Numero(c, 2, &v))
                         p.dietas += v;
                     if (Numero(c, 3, &v))
                         p.total += v;
                     if (!p.hayFila && Numero(c, 4, &v))
                         p.gastos = v;
                     if (Numero(c, 5, &v))
                         p.personal += v;
                     p.hayFila = true;
                 });

    // Projects of each programme in code order, their budget row of each year (the first one)
    // and their staff costs per year.
    QHash<QString, QStringList> proyectos;
    RecorreFilas(QStringLiteral("SELECT codprogr, codproy FROM proy WHERE codexp=? ORDER BY codprogr, codproy"), codExp,
                 [&](clsCursor& c) { proyectos[c.Campo(0).aTexto()] << c.Campo(1).aTexto(); });
    Sumas presupProy;
    QHash<QString, bool> vistaProy;
    if (!proyectos.isEmpty()) {
        RecorreFilas(QStringLiteral("SELECT codprogr, codproy, anioejec, perlkova + perlotrassubv + perlpropia "
                                    "FROM presupproy WHERE codexp=?"),
                     codExp, [&](clsCursor& c) {
                         const QString k = Clave(c.Campo(0).aTexto(), c.Campo(1).aTexto(), c.Campo(2).aTexto());
                         if (vistaProy.contains(k))
                             return;
                         vistaProy.insert(k, true);
                         double v = 0;
                         if (Numero(c, 3, &v))
                             presupProy.insert(k, v);
                     });
        personalProy = LeeSumas(QStringLiteral("SELECT codprogr, codproy, anioejec, SUM(retrib + ss) FROM profalproy_pa "
                                               "WHERE codexp=? GROUP BY codprogr, codproy, anioejec"),
                                codExp, 3);
    }

    for (const Programa& p : progrs) {
        const QString pref = QStringLiteral("Programa ") + p.cod + QStringLiteral(": ");

        // A: beneficiaries of the distribution and of the yearly table, over all years.
        if (!e.convEsp && benefDistrib.contains(p.cod) && benefAnios.contains(p.cod)
            && benefDistrib.value(p.cod) != benefAnios.value(p.cod))
            Anota(pref + QStringLiteral("No coinciden los números de beneficiarios de los apartados 4.5.1 y 5 ") + FIN_FRASE);

        const int nAnios = p.plurianual ? e.numAniosEjec : 1;
        for (int i = 0; i < nAnios; ++i) {
            const QString y = QString::number(e.anio + i);
            const QString kAnio = Clave(p.cod, y);
            const PresupAnio pa = presup.value(kAnio);

            // B: travel and subsistence within 3% of the year's requested total.
            if (e.conv101) {
                const double d = pa.dietas;
                const double t = pa.total;
                const double l = t * 3 / 100;
                if (Redondea2(d) > Redondea2(l))
                    Anota(Frase(pref, QStringLiteral("En el apartado 6, las dietas y gastos de viaje (") + Fmt(d)
                                          + QStringLiteral(") superan el 3% (") + Fmt(l)
                                          + QStringLiteral(") de la cuantía solicitada total (") + Fmt(t)
                                          + QStringLiteral(") para el año ") + y + QStringLiteral(".")));
            }

            // C: the distribution's amount requested against the budget row's requested total.
            if (!e.convEsp) {
                const double r = Valor0(solicitado, kAnio);
                const double g = pa.gastos;
                if (Redondea2(r) != Redondea2(g))
                    Anota(Frase(pref, QStringLiteral("no coinciden la cuantía total solicitada del apartado 5 (") + Fmt(r)
                                          + QStringLiteral(") y el total de gastos corrientes y de inversión (cuantía "
                                                           "solicitada al KOVA) del apartado 6 (")
                                          + Fmt(g) + QStringLiteral(") para el año ") + y + QStringLiteral(".")));
            }

            // D: personnel in the budget against the staff table. The section numbers are
            // renumbered in a special call; the figures go in after that, so that nothing in
            // an amount is taken for a section number.
            if (InclPersonalProgr) {
                const double b = pa.personal;
                const double s = Valor0(personalProgr, kAnio);
                if (Redondea2(b) != Redondea2(s)) {
                    QString plantilla = pref + QStringLiteral("no coinciden los costes totales de personal de los "
                                                              "apartados 6.1 (%1) y 7.1.1 (%2) para el año %3.");
                    if (e.convEsp)
                        plantilla = AmbConv::TxtAmb(plantilla, {QStringLiteral("6\\.1"), QStringLiteral("5.1"),
                                                                QStringLiteral("7\\.1\\.1"), QStringLiteral("6.1.1")})
                                        .TxtEsp();
                    Anota(plantilla.arg(Fmt(b), Fmt(s), y) + FIN_FRASE);
                }
            }

            // E: each project's budgeted personnel against its staff table.
            for (const QString& q : proyectos.value(p.cod)) {
                const QString k = Clave(p.cod, q, y);
                const double b = Valor0(presupProy, k);
                const double s = Valor0(personalProy, k);
                if (Redondea2(b) != Redondea2(s))
                    Anota(QStringLiteral("Programa ") + p.cod + QStringLiteral(", proyecto ") + q + QStringLiteral(": ")
                          + QStringLiteral("no coinciden los costes totales de personal de los apartados 7.1 (") + Fmt(b)
                          + QStringLiteral(") y 8.1.1 (") + Fmt(s) + QStringLiteral(") para el año ") + y
                          + QStringLiteral(".") + FIN_FRASE);
            }
        }
    }
    return !txt().isEmpty();
}

const QString& TxtDescuadres() { return txt(); }

PresentaInforme InstalaPresentacion(PresentaInforme f)
{
    PresentaInforme anterior = std::move(presentacion());
    presentacion() = std::move(f);
    return anterior;
}

void MostrarDescuadres(const QString& sLead)
{
    frmInfoDescuadres f;
    f.Muestra(AmbConv::TxtAmb(sLead).TxtSalida(), AmbConv::TxtAmb(txt()).TxtSalida());
    if (presentacion())
        presentacion()(f);
    else
        f.exec();
}

QString LeadGuardado(const QString& sMsjGuardado)
{
    return sMsjGuardado + QStringLiteral(" aunque existen los siguientes descuadres:");
}

bool InformaGuardado(const QString& sMsjGuardado)
{
    clsDatSolic& dat = DatSolic();
    // At entity level no dossier is being saved.
    const QString codExp = dat.EstApp() >= EST_EXP ? dat.CodExp() : QString();
    if (HayDescuadres(codExp, true)) {
        MostrarDescuadres(LeadGuardado(sMsjGuardado));
        return true;
    }
    AmbConv::MsgBoxAmb(AmbConv::TxtAmb(sMsjGuardado), Mensajes::Information);
    return false;
}

} // namespace Descuadres
