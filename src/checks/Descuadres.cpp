#include "checks/Descuadres.h"

#include "checks/frmInfoDescuadres.h"
#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "data/clsCursor.h"
#include "util/CodigoExp.h"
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
    return AmbConv::CodigosConvEsp().contains(CodigoExp::Lee(codExp).CodConv());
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
        e.anio = CodigoExp::Lee(codExp).Anio();
    const int n = anios.esNumero() || anios.esTexto() ? anios.aLargo() : 0;
    e.numAniosEjec = n > 0 ? n : 1;
    return e;
}

// One budget row per programme and year is the rule; where there are more, the sums take them
// all and the amount requested takes the first, as a lookup of that row would.
struct AnioProgr {
    double dietas = 0;          // SUM(dietkova)
    double total = 0;           // SUM of the seven requested amounts
    double gastos = 0;          // the six current and investment amounts of the first row
    double personal = 0;        // SUM(perlkova + perlotras + perlprop)
    bool hayFila = false;
    double solicitado = 0;      // SUM(imptsolic) of the places
    double personalTabla = 0;   // SUM(retrib + ss) of the staff table
};

struct AnioProy {
    double personal = 0;        // perlkova + perlotrassubv + perlpropia of the first budget row
    bool hayFila = false;
    double personalTabla = 0;   // SUM(retrib + ss)
};

struct Proyecto {
    QString cod;
    int figuras = 0;            // index of the first project of its code: the one whose figures count
    QList<AnioProy> anios;
};

// The figures of one programme code, for the years of the dossier (index 0 = the call's year).
struct DatosProgr {
    bool hayBenefDistrib = false, hayBenefAnios = false;
    double benefDistrib = 0, benefAnios = 0;
    QList<AnioProgr> anios;
    QList<Proyecto> proyectos;          // in code order
    QHash<QString, int> idxProy;
};

struct Programa {
    QString cod;
    bool plurianual = false;
    int datos = 0;                      // index into the figures of its code
};

void Anota(const QString& s) { txt() += s; }

QString Frase(const QString& prefijo, const QString& s) { return prefijo + s + FIN_FRASE; }

// Where the rows of a statement go: the programme and year of its first columns, or nothing
// when the row belongs to no programme or year that is checked. The rows of one programme (and
// of one project) mostly follow each other, so the last code looked up is answered again
// without a lookup.
class Figuras {
public:
    Figuras(const QString& codExp, const DatosExp& e) : codExp_(codExp)
    {
        for (int i = 0; i < e.numAniosEjec; ++i)
            aniosTxt_ << QString::number(e.anio + i);
    }

    QList<Programa> progrs;
    QList<DatosProgr> datos;
    QHash<QString, int> idxProgr;

    DatosProgr* Progr(clsCursor& c, int iCol)
    {
        const Variante v = c.Campo(iCol);
        const QString cod = v.aTexto();
        if (!hayUltimoProgr_ || cod != ultimoProgr_) {
            const auto it = idxProgr.constFind(cod);
            ultimoIdxProgr_ = it == idxProgr.constEnd() ? -1 : *it;
            ultimoProgr_ = cod;
            hayUltimoProgr_ = true;
            hayUltimoProy_ = false;
        }
        return ultimoIdxProgr_ < 0 ? nullptr : &datos[ultimoIdxProgr_];
    }
    // The year's index, or -1 outside the dossier's years. The year is compared as the text
    // it is stored as: one of the dossier's years written as a plain number.
    int Anio(clsCursor& c, int iCol) const
    {
        const Variante v = c.Campo(iCol);
        const QString t = v.aTexto();
        for (int i = 0; i < aniosTxt_.size(); ++i)
            if (t == aniosTxt_[i])
                return i;
        return -1;
    }
    AnioProgr* AnioDeProgr(clsCursor& c)
    {
        DatosProgr* d = Progr(c, 0);
        const int i = d ? Anio(c, 1) : -1;
        return i < 0 ? nullptr : &d->anios[i];
    }
    AnioProy* AnioDeProy(clsCursor& c)
    {
        DatosProgr* d = Progr(c, 0);
        if (!d)
            return nullptr;
        const QString cod = c.Campo(1).aTexto();
        if (!hayUltimoProy_ || cod != ultimoProy_) {
            const auto it = d->idxProy.constFind(cod);
            ultimoIdxProy_ = it == d->idxProy.constEnd() ? -1 : *it;
            ultimoProy_ = cod;
            hayUltimoProy_ = true;
        }
        const int i = ultimoIdxProy_ < 0 ? -1 : Anio(c, 2);
        return i < 0 ? nullptr : &d->proyectos[ultimoIdxProy_].anios[i];
    }
    template <class F> void Recorre(const QString& sSQL, F&& fila)
    {
        hayUltimoProgr_ = hayUltimoProy_ = false;
        RecorreFilas(sSQL, codExp_, fila);
    }

private:
    QString codExp_;
    QStringList aniosTxt_;            // the dossier's years as text, from the call's year on
    bool hayUltimoProgr_ = false, hayUltimoProy_ = false;
    QString ultimoProgr_, ultimoProy_;
    int ultimoIdxProgr_ = -1, ultimoIdxProy_ = -1;
};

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
    Figuras f(codExp, e);
    for (Programa& p : progrs) {
        auto it = f.idxProgr.constFind(p.cod);
        if (it == f.idxProgr.constEnd()) {
            it = f.idxProgr.insert(p.cod, int(f.datos.size()));
            f.datos.append(DatosProgr());
            f.datos.last().anios.resize(e.numAniosEjec);
        }
        p.datos = *it;
    }

    double v = 0;
    if (!e.convEsp) {
        f.Recorre(QStringLiteral("SELECT codprogr, SUM(benef) FROM distrib WHERE codexp=? GROUP BY codprogr"),
                  [&](clsCursor& c) {
                      if (DatosProgr* d = f.Progr(c, 0); d && Numero(c, 1, &v)) {
                          d->hayBenefDistrib = true;
                          d->benefDistrib = v;
                      }
                  });
        f.Recorre(QStringLiteral("SELECT codprogr, SUM(numbenef) FROM benefprogr_pa WHERE codexp=? GROUP BY codprogr"),
                  [&](clsCursor& c) {
                      if (DatosProgr* d = f.Progr(c, 0); d && Numero(c, 1, &v)) {
                          d->hayBenefAnios = true;
                          d->benefAnios = v;
                      }
                  });
        f.Recorre(QStringLiteral("SELECT codprogr, anioejec, SUM(imptsolic) FROM distrib_pa WHERE codexp=? "
                                 "GROUP BY codprogr, anioejec"),
                  [&](clsCursor& c) {
                      if (AnioProgr* a = f.AnioDeProgr(c); a && Numero(c, 2, &v))
                          a->solicitado = v;
                  });
    }
    if (InclPersonalProgr)
        f.Recorre(QStringLiteral("SELECT codprogr, anioejec, SUM(retrib + ss) FROM profalprogr_pa WHERE codexp=? "
                                 "GROUP BY codprogr, anioejec"),
                  [&](clsCursor& c) {
                      if (AnioProgr* a = f.AnioDeProgr(c); a && Numero(c, 2, &v))
                          a->personalTabla = v;
                  });
    f.Recorre(QStringLiteral("SELECT codprogr, anioejec, dietkova, "
                             "perlkova + mantkova + dietkova + inmkova + obraskova + profalkova + irpfkova, "
                             "perlkova + mantkova + dietkova + inmkova + obraskova + profalkova, "
                             "perlkova + perlotras + perlprop FROM presup WHERE codexp=?"),
              [&](clsCursor& c) {
                  AnioProgr* a = f.AnioDeProgr(c);
                  if (!a)
                      return;
                  if (Numero(c, 2, &v))
                      a->dietas += v;
                  if (Numero(c, 3, &v))
                      a->total += v;
                  if (!a->hayFila && Numero(c, 4, &v))
                      a->gastos = v;
                  if (Numero(c, 5, &v))
                      a->personal += v;
                  a->hayFila = true;
              });

    // Projects of each programme in code order, their budget row of each year (the first one)
    // and their staff costs per year.
    bool hayProyectos = false;
    f.Recorre(QStringLiteral("SELECT codprogr, codproy FROM proy WHERE codexp=? ORDER BY codprogr, codproy"),
              [&](clsCursor& c) {
                  DatosProgr* d = f.Progr(c, 0);
                  if (!d)
                      return;
                  Proyecto q;
                  q.cod = c.Campo(1).aTexto();
                  q.anios.resize(e.numAniosEjec);
                  auto it = d->idxProy.constFind(q.cod);
                  if (it == d->idxProy.constEnd())
                      it = d->idxProy.insert(q.cod, int(d->proyectos.size()));
                  q.figuras = *it;
                  d->proyectos << q;
                  hayProyectos = true;
              });
    if (hayProyectos) {
        f.Recorre(QStringLiteral("SELECT codprogr, codproy, anioejec, perlkova + perlotrassubv + perlpropia "
                                 "FROM presupproy WHERE codexp=?"),
                  [&](clsCursor& c) {
                      AnioProy* a = f.AnioDeProy(c);
                      if (!a || a->hayFila)
                          return;
                      a->hayFila = true;
                      if (Numero(c, 3, &v))
                          a->personal = v;
                  });
        f.Recorre(QStringLiteral("SELECT codprogr, codproy, anioejec, SUM(retrib + ss) FROM profalproy_pa "
                                 "WHERE codexp=? GROUP BY codprogr, codproy, anioejec"),
                  [&](clsCursor& c) {
                      if (AnioProy* a = f.AnioDeProy(c); a && Numero(c, 3, &v))
                          a->personalTabla = v;
                  });
    }

    for (const Programa& p : progrs) {
        const DatosProgr& d = f.datos[p.datos];
        const QString pref = QStringLiteral("Programa ") + p.cod + QStringLiteral(": ");

        // A: beneficiaries of the distribution and of the yearly table, over all years.
        if (!e.convEsp && d.hayBenefDistrib && d.hayBenefAnios && d.benefDistrib != d.benefAnios)
            Anota(pref + QStringLiteral("No coinciden los números de beneficiarios de los apartados 4.5.1 y 5 ") + FIN_FRASE);

        const int nAnios = p.plurianual ? e.numAniosEjec : 1;
        for (int i = 0; i < nAnios; ++i) {
            const QString y = QString::number(e.anio + i);
            const AnioProgr& pa = d.anios[i];

            // B: travel and subsistence within 3% of the year's requested total.
            if (e.conv101) {
                const double l = pa.total * 3 / 100;
                if (Redondea2(pa.dietas) > Redondea2(l))
                    Anota(Frase(pref, QStringLiteral("En el apartado 6, las dietas y gastos de viaje (") + Fmt(pa.dietas)
                                          + QStringLiteral(") superan el 3% (") + Fmt(l)
                                          + QStringLiteral(") de la cuantía solicitada total (") + Fmt(pa.total)
                                          + QStringLiteral(") para el año ") + y + QStringLiteral(".")));
            }

            // C: the distribution's amount requested against the budget row's requested total.
            if (!e.convEsp && Redondea2(pa.solicitado) != Redondea2(pa.gastos))
                Anota(Frase(pref, QStringLiteral("no coinciden la cuantía total solicitada del apartado 5 (")
                                      + Fmt(pa.solicitado)
                                      + QStringLiteral(") y el total de gastos corrientes y de inversión (cuantía "
                                                       "solicitada al KOVA) del apartado 6 (")
                                      + Fmt(pa.gastos) + QStringLiteral(") para el año ") + y + QStringLiteral(".")));

            // D: personnel in the budget against the staff table. The section numbers are
            // renumbered in a special call; the figures go in after that, so that nothing in
            // an amount is taken for a section number.
            if (InclPersonalProgr && Redondea2(pa.personal) != Redondea2(pa.personalTabla)) {
                QString plantilla = pref + QStringLiteral("no coinciden los costes totales de personal de los "
                                                          "apartados 6.1 (%1) y 7.1.1 (%2) para el año %3.");
                if (e.convEsp)
                    plantilla = AmbConv::TxtAmb(plantilla, {QStringLiteral("6\\.1"), QStringLiteral("5.1"),
                                                            QStringLiteral("7\\.1\\.1"), QStringLiteral("6.1.1")})
                                    .TxtEsp();
                Anota(plantilla.arg(Fmt(pa.personal), Fmt(pa.personalTabla), y) + FIN_FRASE);
            }

            // E: each project's budgeted personnel against its staff table.
            for (const Proyecto& q : d.proyectos) {
                const AnioProy& a = d.proyectos[q.figuras].anios[i];
                if (Redondea2(a.personal) != Redondea2(a.personalTabla))
                    Anota(QStringLiteral("Programa ") + p.cod + QStringLiteral(", proyecto ") + q.cod
                          + QStringLiteral(": no coinciden los costes totales de personal de los apartados 7.1 (")
                          + Fmt(a.personal) + QStringLiteral(") y 8.1.1 (") + Fmt(a.personalTabla)
                          + QStringLiteral(") para el año ") + y + QStringLiteral(".") + FIN_FRASE);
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
