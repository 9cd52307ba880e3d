/*
 * Rebuilds a programme's derived tables from its projects' rows: per-year budget sums into PRESUP
 * and then PROGR.PRESTOT, places and per-year amounts into DISTRIB and DISTRIB_PA, beneficiary
 * sums into BENEFPROGR_PA, and renumbered staff and volunteer entries. AniosProgr supplies the
 * years that every per-year step loops over. ReconstrProgr runs the four steps inside one
 * TransaccionBD under ErroresBD::Protege, and confirms only when all of them return 0. Rows are
 * written either through ActualizaOInserta (update, then insert when nothing changed) or after
 * deleting the programme's old rows. The lock queries at the end let PermiteReconstr refuse a
 * rebuild while another machine has the programme open.
 */
#include "context/Consolidacion.h"

#include "data/TransaccionBD.h"
#include "data/clsConexion.h"
#include "context/clsDatSolic.h"
#include "binding/clsSeq.h"
#include "binding/AmbConvTexto.h"
#include "data/AccesoBD.h"
#include "data/ErroresBD.h"
#include "data/clsCursor.h"
#include "data/clsQuery.h"
#include "util/Mensajes.h"

#include <QHash>

#include <cmath>
#include <vector>

using AccesoBD::EjecutaSQL;
using AccesoBD::ValorSQL;

namespace {

// A sum or a column read from the database: Null and Empty count as 0.
double Num(const Variante& v)
{
    // Null and Empty are tested before conversion, so a SUM over no rows, which SQL gives as Null,
    // yields 0 rather than a failed conversion.
    if (v.esNulo() || v.esEmpty())
        return 0.0;
    bool ok = false;
    // A value that does not convert, such as non-numeric text, leaves ok false and also counts as
    // 0.
    const double d = v.aDoble(&ok);
    return ok ? d : 0.0;
}

// Runs an UPDATE; when it changed no row, runs the INSERT that creates the row. 0 done, 1 not.
int ActualizaOInserta(const QString& sUpd, const ListaVariantes& pUpd, const QString& sIns, const ListaVariantes& pIns)
{
    clsQuery q;
    q.SQL = sUpd;
    q.Parametros = pUpd;
    // A failing UPDATE answers 1 at once and the INSERT is not tried.
    if (q.Ejecutar() != 0)
        return 1;
    const int n = q.NumFilAfect();
    q.Cerrar();
    // Zero affected rows means no row with this key exists yet, so the INSERT creates it, and the
    // INSERT's own result (0 or 1) becomes the answer.
    if (n > 0)
        return 0;
    return EjecutaSQL(sIns, pIns);
}

// Project budget columns and the programme columns they feed, in table order.
struct ColPresup {
    const char* progr;
    const char* proy;
};
// Each pair maps a PRESUP column (progr) to the PRESUPPROY column (proy) summed into it. The order
// fixes the SELECT's column positions and the parameter order of the UPDATE and the INSERT. The 18
// entries match the 18 reads in ReconstrPresupAnios and the 18 placeholders of the INSERT. The
// last three pair the programme's profal columns with the project's equip columns.
constexpr ColPresup COLS_PRESUP[] = {
    {"perlkova", "perlkova"},     {"perlotras", "perlotrassubv"},   {"perlprop", "perlpropia"},
    {"mantkova", "mantkova"},     {"mantotras", "mantotrassubv"},   {"mantprop", "mantpropio"},
    {"dietkova", "dietkova"},     {"dietotras", "dietotrassubv"},   {"dietprop", "dietpropia"},
    {"inmkova", "inmkova"},       {"inmotras", "inmotrassubv"},     {"inmprop", "inmpropio"},
    {"obraskova", "obraskova"},   {"obrasotras", "obrasotrassubv"}, {"obrasprop", "obraspropia"},
    {"profalkova", "equipkova"},  {"profalotras", "equipotrassubv"}, {"profalprop", "equippropia"},
};

// The three statements built from COLS_PRESUP: the per-year sums, the UPDATE of an existing PRESUP
// row and the INSERT of a new one.
struct SentPresup {
    QString sumas, upd, ins;
};

const SentPresup& SentenciasPresup()
{
    // A function-local static, so the strings are built once on first use and every later call
    // returns the same ones.
    static const SentPresup s = [] {
        SentPresup r;
        QStringList sumas, sets, cols;
        for (const ColPresup& c : COLS_PRESUP) {
            sumas << QStringLiteral("SUM(%1)").arg(QLatin1String(c.proy));
            sets << QStringLiteral("%1=?").arg(QLatin1String(c.progr));
            cols << QLatin1String(c.progr);
        }
        r.sumas = QStringLiteral("SELECT ") + sumas.join(QStringLiteral(", "))
            + QStringLiteral(" FROM presupproy WHERE codexp=? AND codprogr=? AND anioejec=?");
        // The 18 SET placeholders come before the three key placeholders, which is why pUpd
        // appends the key after the values.
        r.upd = QStringLiteral("UPDATE presup SET ") + sets.join(QStringLiteral(", "))
            + QStringLiteral(" WHERE codexp=? AND codprogr=? AND anioejec=?");
        // A new year's row starts with no withholding tax.
        r.ins = QStringLiteral("INSERT INTO presup (codexp, codprogr, anioejec, ") + cols.join(QStringLiteral(", "))
            + QStringLiteral(", irpfkova, irpfotras, irpfprop) VALUES (?, ?, ?") + QStringLiteral(", ?").repeated(18)
            + QStringLiteral(", 0, 0, 0)");
        return r;
    }();
    return s;
}

// One place of a project in the distribution.
struct Lugar {
    // Project code; region, province and locality codes; the executing entity's identifier and
    // name; and benef, the place's summed beneficiaries.
    QString codProy, ccaa, prov, loc, nif, nom;
    double benef = 0;
};

// The shares of dImporte among places with these beneficiaries: in proportion to them (evenly
// when they add up to nothing or one is negative), whole cents rounded down, the remainder to
// the last place. The shares add up to dImporte.
std::vector<double> Reparto(double dImporte, const std::vector<double>& benef)
{
    const size_t n = benef.size();
    std::vector<double> cuotas(n, 0.0);
    if (n == 0)
        return cuotas;
    double total = 0;
    bool proporcional = true;
    for (double b : benef) {
        total += b;
        if (b < 0)
            proporcional = false;
    }
    // A negative beneficiary or a zero total switches to equal shares, which also avoids dividing
    // by a zero total.
    proporcional = proporcional && total > 0;
    const double signo = dImporte < 0 ? -1.0 : 1.0;
    // Shares are computed on whole cents of the absolute amount and the sign is applied
    // afterwards; for example, -10.00 gives 1000 cents with signo -1.
    const double centimos = std::round(std::fabs(dImporte) * 100.0);
    double repartido = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        // Each place but the last gets the floor of its share. For example, 1000 cents over
        // beneficiaries 1, 1, 1 gives 333 and 333, so 3.33 and 3.33.
        const double c = std::floor(proporcional ? centimos * benef[i] / total : centimos / double(n));
        cuotas[i] = signo * c / 100.0;
        repartido += cuotas[i];
    }
    // The last share is the difference from dImporte rather than a floored count, so it takes
    // every rounding remainder: 10.00 - 6.66 = 3.34 in the example above. With a single place, it
    // is dImporte itself.
    cuotas[n - 1] = dImporte - repartido;
    return cuotas;
}

// Only ReconstrProgr shows this warning; ReconstrPresup, ReconstrLocaliz and ReconstrBenef answer
// 1 without a message when there are no years.
void AvisaSinAnios(const QString& sCodProgr)
{
    AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("No se pueden calcular los datos del programa ") + sCodProgr
                                       + QStringLiteral(" porque faltan la fecha de la convocatoria o el número de años "
                                                        "de ejecución de su expediente.")),
                       Mensajes::Exclamation);
}

} // namespace

namespace Consolidacion {

int EstPAProgr(const QString& sCodExp, const QString& sCodProgr)
{
    const Variante v = ValorSQL(QStringLiteral("SELECT codestpa FROM progr WHERE codexp=? AND codprogr=?"), {sCodExp, sCodProgr});
    bool ok = false;
    // A Null or Empty codestpa leaves ok false, so it gives 1 like any non-zero or non-numeric
    // value.
    const double d = v.esNulo() || v.esEmpty() ? 1.0 : v.aDoble(&ok);
    return ok && d == 0.0 ? 0 : 1;
}

QStringList AniosProgr(const QString& sCodExp, const QString& sCodProgr)
{
    clsCursor c;
    // When the dossier has no row, hay is false and both values stay empty, which ends in an empty
    // list below.
    c.SQL = QStringLiteral("SELECT fecboeconv, numaniosejec FROM exp WHERE codexp=?");
    c.Parametros << sCodExp;
    c.Abrir();
    const bool hay = !c.EOF_();
    const QString fec = hay ? c.Campo(0).aTexto().trimmed() : QString();
    const Variante vNum = hay ? c.Campo(1) : Variante();
    c.Cerrar();

    bool okAnio = false;
    // The year is the first four characters of the trimmed date text. A shorter or non-numeric
    // start gives no years at all.
    const int anio = fec.left(4).toInt(&okAnio);
    if (fec.size() < 4 || !okAnio)
        return {};
    int n = 1;
    // Only a multi-year programme reads NUMANIOSEJEC; a single-year one keeps n = 1 even when that
    // field is missing. With call year Y and 3 years, the list is Y, Y+1, Y+2 as text.
    if (EstPAProgr(sCodExp, sCodProgr) == 1) {
        bool okNum = false;
        n = vNum.esNulo() || vNum.esEmpty() ? 0 : vNum.aLargo(&okNum);
        if (!okNum || n < 1)
            return {};
    }
    QStringList anios;
    for (int i = 0; i < n; ++i)
        anios << QString::number(anio + i);
    return anios;
}

int ReconstrProgr(const QString& sCodExp, const QString& sCodProgr)
{
    return ErroresBD::Protege([&]() -> int {
        // The years are read before the transaction opens; with none, the user is warned and
        // nothing is written.
        const QStringList anios = AniosProgr(sCodExp, sCodProgr);
        if (anios.isEmpty()) {
            AvisaSinAnios(sCodProgr);
            return 1;
        }
        TransaccionBD t(*gConexion);
        // The four steps share this transaction. The || short-circuits, so a step answering 1
        // stops the later steps and skips Confirma.
        if (ReconstrPresupAnios(sCodExp, sCodProgr, anios) != 0 || ReconstrLocalizAnios(sCodExp, sCodProgr, anios) != 0
            || ReconstrBenefAnios(sCodExp, sCodProgr, anios) != 0 || ReconstrMediosPers(sCodExp, sCodProgr) != 0)
            return 1;
        return t.Confirma() ? 0 : 1;
    }, 1);
}

int ReconstrPresup(const QString& sCodExp, const QString& sCodProgr)
{
    const QStringList anios = AniosProgr(sCodExp, sCodProgr);
    return anios.isEmpty() ? 1 : ReconstrPresupAnios(sCodExp, sCodProgr, anios);
}

int ReconstrPresupAnios(const QString& sCodExp, const QString& sCodProgr, const QStringList& anios)
{
    // For each year, the project budget columns are summed and the programme's PRESUP row of that
    // year is updated or created. PRESTOT is recomputed only after all years are done.
    const SentPresup& s = SentenciasPresup();
    for (const QString& anio : anios) {
        ListaVariantes valores;
        clsCursor c;
        c.SQL = s.sumas;
        c.Parametros << sCodExp << sCodProgr << anio;
        c.Abrir();
        // The 18 sums follow COLS_PRESUP order. When there is no result row each one is 0, and a
        // Null SUM from no matching projects also becomes 0 through Num.
        for (int i = 0; i < 18; ++i)
            valores << Variante(c.EOF_() ? 0.0 : Num(c.Campo(i)));
        c.Cerrar();

        // The UPDATE takes the values and then the key; the INSERT takes the key and then the
        // values, matching the placeholder order of SentenciasPresup.
        ListaVariantes pUpd = valores;
        pUpd << sCodExp << sCodProgr << anio;
        ListaVariantes pIns{sCodExp, sCodProgr, anio};
        pIns << valores;
        if (ActualizaOInserta(s.upd, pUpd, s.ins, pIns) != 0)
            return 1;
    }
    return ActPresTot(sCodExp, sCodProgr);
}

int ActPresTot(const QString& sCodExp, const QString& sCodProgr)
{
    // Adds the seven kova columns of every PRESUP row of the programme, over all years, irpfkova
    // included. A programme without rows gives Null, which is stored as 0.
    const Variante tot = ValorSQL(QStringLiteral("SELECT SUM(perlkova + mantkova + dietkova + inmkova + "
                                                 " obraskova + profalkova + irpfkova) FROM presup WHERE codexp=? AND codprogr=?"),
                                  {sCodExp, sCodProgr});
    return EjecutaSQL(QStringLiteral("UPDATE progr SET prestot=? WHERE codexp=? AND codprogr=?"),
                      {Variante(Num(tot)), sCodExp, sCodProgr});
}

int ReconstrLocaliz(const QString& sCodExp, const QString& sCodProgr)
{
    const QStringList anios = AniosProgr(sCodExp, sCodProgr);
    return anios.isEmpty() ? 1 : ReconstrLocalizAnios(sCodExp, sCodProgr, anios);
}

int ReconstrLocalizAnios(const QString& sCodExp, const QString& sCodProgr, const QStringList& anios)
{
    const ListaVariantes clave{sCodExp, sCodProgr};
    // Both deletes run even when the first fails, and either failure ends the step before anything
    // is inserted.
    const int r1 = EjecutaSQL(QStringLiteral("DELETE FROM distrib WHERE codexp=? AND codprogr=?"), clave);
    const int r2 = EjecutaSQL(QStringLiteral("DELETE FROM distrib_pa WHERE codexp=? AND codprogr=?"), clave);
    if (r1 != 0 || r2 != 0)
        return 1;

    // The places of every project, each place once with its localisation rows added up.
    std::vector<Lugar> lugares;
    {
        clsCursor c;
        // Localisation rows of the same project and place are grouped and their beneficiaries
        // summed. Ordering by project keeps each project's places adjacent, which the per-year
        // loop relies on.
        c.SQL = QStringLiteral("SELECT l.codproy, l.codccaa, l.codprov, l.codloc, p.nifentejec, p.nomentejec, "
                               "SUM(l.numbenef) AS benef "
                               "FROM proy p, localiz l "
                               "WHERE p.codexp=? AND p.codprogr=? "
                               "AND l.codexp=p.codexp AND l.codprogr=p.codprogr AND l.codproy=p.codproy "
                               "GROUP BY l.codproy, l.codccaa, l.codprov, l.codloc, p.nifentejec, p.nomentejec "
                               "ORDER BY l.codproy, l.codccaa, l.codprov, l.codloc");
        c.Parametros = clave;
        c.Abrir();
        while (!c.EOF_()) {
            Lugar l;
            l.codProy = c.Campo(0).aTexto();
            l.ccaa = c.Campo(1).aTexto();
            l.prov = c.Campo(2).aTexto();
            l.loc = c.Campo(3).aTexto();
            l.nif = c.Campo(4).aTexto();
            l.nom = c.Campo(5).aTexto();
            l.benef = Num(c.Campo(6));
            lugares.push_back(l);
            c.MoverSiguiente();
        }
        c.Cerrar();
    }
    // Left-pads the project code with zeros to four characters: "12" becomes "0012", and a code of
    // four or more characters is unchanged.
    auto codDistrib = [](const QString& codProy) { return codProy.rightJustified(4, QLatin1Char('0')); };

    // One DISTRIB row per place, written once and independent of the years.
    for (const Lugar& l : lugares) {
        if (EjecutaSQL(QStringLiteral("INSERT INTO distrib "
                                      "(codexp, codprogr, codccaa, codprov, codloc, nifent, descent, benef, coddistrib) "
                                      "VALUES (?,?,?,?,?,?,?,?,?)"),
                       {sCodExp, sCodProgr, l.ccaa, l.prov, l.loc, l.nif, l.nom, Variante(l.benef), codDistrib(l.codProy)})
            != 0)
            return 1;
    }

    // Per year, each project's requested amount shared among its places.
    for (const QString& anio : anios) {
        // Per project, the year's requested amount is the sum of its six kova columns in
        // PRESUPPROY.
        QHash<QString, double> importes;
        clsCursor c;
        c.SQL = QStringLiteral("SELECT codproy, SUM(perlkova), SUM(mantkova), SUM(dietkova), SUM(inmkova), "
                               "SUM(obraskova), SUM(equipkova) "
                               "FROM presupproy WHERE codexp=? AND codprogr=? AND anioejec=? GROUP BY codproy");
        c.Parametros << sCodExp << sCodProgr << anio;
        c.Abrir();
        while (!c.EOF_()) {
            double a = 0;
            for (int i = 1; i <= 6; ++i)
                a += Num(c.Campo(i));
            importes.insert(c.Campo(0).aTexto(), a);
            c.MoverSiguiente();
        }
        c.Cerrar();

        // Walks runs of places that share a project code. fin moves past the run, so each
        // project's beneficiaries reach Reparto together and cuotas[k - i] is the share of place
        // k.
        for (size_t i = 0; i < lugares.size();) {
            size_t fin = i;
            std::vector<double> benef;
            while (fin < lugares.size() && lugares[fin].codProy == lugares[i].codProy)
                benef.push_back(lugares[fin++].benef);
            const auto imp = importes.constFind(lugares[i].codProy);
            // A project with places but no PRESUPPROY row for this year gets no DISTRIB_PA rows
            // that year.
            if (imp != importes.constEnd()) {
                const std::vector<double> cuotas = Reparto(*imp, benef);
                for (size_t k = i; k < fin; ++k) {
                    const Lugar& l = lugares[k];
                    if (EjecutaSQL(QStringLiteral("INSERT INTO distrib_pa "
                                                  "(codexp, codprogr, codca, codprov, codloc, "
                                                  " nifent, coddistrib, anioejec, imptsolic) "
                                                  " VALUES (?,?,?,?,?,?,?,?,?)"),
                                   {sCodExp, sCodProgr, l.ccaa, l.prov, l.loc, l.nif, codDistrib(l.codProy), anio,
                                    Variante(cuotas[k - i])})
                        != 0)
                        return 1;
                }
            }
            i = fin;
        }
    }
    return 0;
}

int ReconstrBenef(const QString& sCodExp, const QString& sCodProgr)
{
    const QStringList anios = AniosProgr(sCodExp, sCodProgr);
    return anios.isEmpty() ? 1 : ReconstrBenefAnios(sCodExp, sCodProgr, anios);
}

int ReconstrBenefAnios(const QString& sCodExp, const QString& sCodProgr, const QStringList& anios)
{
    // Each year's count and amount are sums over all projects' BENEFPROY_PA rows, or 0 when there
    // are none. They are written into the programme's row of that year, which is created if
    // missing.
    for (const QString& anio : anios) {
        clsCursor c;
        c.SQL = QStringLiteral("SELECT SUM(numbenef), SUM(imptbenef) FROM benefproy_pa "
                               "WHERE codexp=? AND codprogr=? AND anioejec=?");
        c.Parametros << sCodExp << sCodProgr << anio;
        c.Abrir();
        const double num = c.EOF_() ? 0.0 : Num(c.Campo(0));
        const double impt = c.EOF_() ? 0.0 : Num(c.Campo(1));
        c.Cerrar();
        if (ActualizaOInserta(QStringLiteral("UPDATE benefprogr_pa SET numbenef=?, imptbenef=? "
                                             "WHERE codexp=? AND codprogr=? AND anioejec=?"),
                              {Variante(num), Variante(impt), sCodExp, sCodProgr, anio},
                              QStringLiteral("INSERT INTO benefprogr_pa (codexp, codprogr, anioejec, numbenef, imptbenef) "
                                             "VALUES (?, ?, ?, ?, ?)"),
                              {sCodExp, sCodProgr, anio, Variante(num), Variante(impt)})
            != 0)
            return 1;
    }
    return 0;
}

namespace {

// The entries of one kind of project staff, in project order, each with its row key.
struct EntradaPers {
    QString codProy, desc, cod;
};

// Expects a query whose first three columns are the project code, the description and the
// project's entry code, with the dossier and the programme as its two parameters. The rows are
// kept in query order.
std::vector<EntradaPers> LeeEntradas(const QString& sql, const QString& sCodExp, const QString& sCodProgr)
{
    std::vector<EntradaPers> r;
    clsCursor c;
    c.SQL = sql;
    c.Parametros << sCodExp << sCodProgr;
    c.Abrir();
    while (!c.EOF_()) {
        r.push_back({c.Campo(0).aTexto(), c.Campo(1).aTexto(), c.Campo(2).aTexto()});
        c.MoverSiguiente();
    }
    c.Cerrar();
    return r;
}

} // namespace

int ReconstrMediosPers(const QString& sCodExp, const QString& sCodProgr)
{
    // Both entry lists are read before the programme tables are deleted.
    const std::vector<EntradaPers> profal
        = LeeEntradas(QStringLiteral("SELECT CODPROY, CATPROF, CODPROFAL FROM PROFALPROY "
                                     "WHERE CODEXP = ? AND CODPROGR = ? ORDER BY CODPROY, CODPROFAL"),
                      sCodExp, sCodProgr);
    const std::vector<EntradaPers> vol
        = LeeEntradas(QStringLiteral("SELECT CODPROY, CUAL, CODVOL FROM VOLPROY "
                                     "WHERE CODEXP = ? AND CODPROGR = ? ORDER BY CODPROY, CODVOL"),
                      sCodExp, sCodProgr);

    const ListaVariantes clave{sCodExp, sCodProgr};
    int r = 0;
    // The results are OR-ed, so all four deletes run and any failure answers 1 before anything is
    // inserted.
    for (const char* t : {"PROFALPROGR", "PROFALPROGR_PA", "VOLPROGR", "VOLPROGR_PA"})
        r |= EjecutaSQL(QStringLiteral("DELETE FROM %1 WHERE CODEXP=? AND CODPROGR=?").arg(QLatin1String(t)), clave);
    if (r != 0)
        return 1;

    // New programme codes come from the sequence at width 4. Each staff entry becomes one
    // PROFALPROGR row plus copies of its PROFALPROY_PA yearly rows under the new code.
    clsSeq seq;
    seq.Ancho(4);
    for (const EntradaPers& e : profal) {
        const QString cod = seq.Incr();
        // The INSERT ... SELECT copies every year's row of the project entry and puts the new
        // programme code, passed as the first parameter, in place of the project's code.
        if (EjecutaSQL(QStringLiteral("INSERT INTO PROFALPROGR (CODEXP, CODPROGR, CATEG, CODPROFAL) VALUES (?, ?, ?, ?) "),
                       {sCodExp, sCodProgr, e.desc, cod})
                != 0
            || EjecutaSQL(QStringLiteral("INSERT INTO PROFALPROGR_PA "
                                         " (CODEXP, CODPROGR, CODPROFAL, ANIOEJEC, NUM, NUMHORAS, RETRIB, SS, TOTAL) "
                                         "SELECT CODEXP, CODPROGR, ?, ANIOEJEC, NUM, NUMHORAS, RETRIB, SS, TOTAL "
                                         "  FROM PROFALPROY_PA "
                                         " WHERE CODEXP = ? AND CODPROGR = ? AND CODPROY = ? AND CODPROFAL = ? "),
                          {cod, sCodExp, sCodProgr, e.codProy, e.cod})
                != 0)
            return 1;
    }
    // ValIni(0) resets the sequence before the volunteer entries, so their codes start again
    // instead of continuing after the staff codes.
    seq.ValIni(0);
    for (const EntradaPers& e : vol) {
        const QString cod = seq.Incr();
        if (EjecutaSQL(QStringLiteral("INSERT INTO VOLPROGR (CODEXP, CODPROGR, CUALPROF, CODVOL) VALUES (?, ?, ?, ?) "),
                       {sCodExp, sCodProgr, e.desc, cod})
                != 0
            || EjecutaSQL(QStringLiteral("INSERT INTO VOLPROGR_PA "
                                         " (CODEXP, CODPROGR, CODVOL, ANIOEJEC, NUM, FUNC, NUMHORAS) "
                                         "SELECT CODEXP, CODPROGR, ?, ANIOEJEC, NUM, FUNC, NUMHORAS "
                                         "  FROM VOLPROY_PA "
                                         " WHERE CODEXP = ? AND CODPROGR = ? AND CODPROY = ? AND CODVOL = ? "),
                          {cod, sCodExp, sCodProgr, e.codProy, e.cod})
                != 0)
            return 1;
    }
    return 0;
}

QString EquipoConProgr(const QString& sCodExp, const QString& sCodProgr, const QString& sNomMaquina)
{
    // A programme's lock row has an empty project code, so this is the project query with CODPROY
    // empty.
    return EquipoConProy(sCodExp, sCodProgr, QString(), sNomMaquina);
}

QString EquipoConProy(const QString& sCodExp, const QString& sCodProgr, const QString& sCodProy, const QString& sNomMaquina)
{
    // Rows of sNomMaquina are excluded, so this machine's own lock never counts; with no other
    // row, the answer is empty text.
    return ValorSQL(QStringLiteral("SELECT NOMMAQUINA FROM BLOQUEOS WHERE CODEXP=? AND CODPROGR=? AND CODPROY=? "
                                   "AND NOMMAQUINA<>?"),
                    {sCodExp, sCodProgr, sCodProy, sNomMaquina})
        .aTexto();
}

QString MsjProgrAbierto(const QString& sAccion, const QString& sCodProgr, const QString& sEquipo)
{
    return QStringLiteral("No se puede ") + sAccion + QStringLiteral(" porque el programa ") + sCodProgr
        + QStringLiteral(" está abierto en el equipo ") + sEquipo + QStringLiteral(".");
}

bool PermiteReconstr(const QString& sCodExp, const QString& sCodProgr, const QString& sAccion)
{
    // The check uses the context's machine name, so only another machine's lock on the programme
    // blocks. The caller gets false after an information message.
    const QString equipo = EquipoConProgr(sCodExp, sCodProgr, DatSolic().NomMaquina());
    if (equipo.isEmpty())
        return true;
    AmbConv::MsgBoxAmb(AmbConv::TxtAmb(MsjProgrAbierto(sAccion, sCodProgr, equipo)), Mensajes::Information);
    return false;
}

} // namespace Consolidacion
