// Roll-up of a programme's projects into the programme, on a real database.
#include "ContextoPrueba.h"

#include "context/Consolidacion.h"
#include "data/clsCursor.h"
#include "util/Errores.h"
#include "util/Mensajes.h"

#include <cmath>

using namespace PruebasContexto;
using AccesoBD::ValorSQL;

namespace {

// Returns NaN when the query gives Null or an empty value, which is what a SUM over no rows
// yields. Callers that want zero there, as the distribution check does, map NaN to 0 themselves,
// and an EXPECT_EQ against NaN can never pass.
double Valor(const QString& sql, const ListaVariantes& p)
{
    const Variante v = ValorSQL(sql, p);
    return v.esNulo() || v.esEmpty() ? std::nan("") : v.aDoble();
}

// The rows of a statement, each as its columns' texts joined by "|".
QStringList Filas(const QString& sql, const ListaVariantes& p)
{
    QStringList r;
    clsCursor c;
    c.SQL = sql;
    c.Parametros = p;
    c.Abrir();
    // Walks the cursor from its first row until EOF_, advancing with MoverSiguiente, so the list
    // keeps the statement's row order; every caller fixes that order with ORDER BY.
    while (!c.EOF_()) {
        QStringList f;
        for (int i = 0; i < c.NumColumnas(); ++i) {
            const Variante v = c.Campo(i);
            // Numbers print with two decimals, so 5 and 5.0 both read 5.00 and amounts compare by
            // their cents; text such as the code '001' keeps its leading zeros.
            f << (v.esNumero() ? QString::number(v.aDoble(), 'f', 2) : v.aTexto());
        }
        r << f.join(QLatin1Char('|'));
        c.MoverSiguiente();
    }
    c.Cerrar();
    return r;
}

// Programme 001 of the 2025 dossier (three execution years, multi-year) with three projects:
//  001 in two places, one of them given in two rows of 5 beneficiaries each;
//  002 in one place; 003 in three places without beneficiaries.
class Consolidar : public Contexto {
protected:
    void SetUp() override
    {
        // The base fixture runs first; the rows below are added on top of the data it leaves for
        // dossier EXP_101.
        Contexto::SetUp();
        // This runs before the inserts because it gives every project already in EXP_101 executor
        // B; placed after them, it would also overwrite executors A and C of projects 001 and 003.
        Ejecuta(QStringLiteral("UPDATE PROY SET NIFENTEJEC='B22222222', NOMENTEJEC='Ejecutora B' WHERE CODEXP=?"), {EXP_101});
        Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY, NIFENTEJEC, NOMENTEJEC) "
                               "VALUES (?, '001', '001', 'Proyecto uno', 'A11111111', 'Ejecutora A')"),
                {EXP_101});
        Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY, NIFENTEJEC, NOMENTEJEC) "
                               "VALUES (?, '001', '003', 'Proyecto tres', 'C33333333', 'Ejecutora C')"),
                {EXP_101});
        const QString loc = QStringLiteral("INSERT INTO LOCALIZ (CODEXP, CODPROGR, CODPROY, CODCCAA, CODPROV, CODLOC, NUMBENEF) "
                                           "VALUES (?, '001', ?, ?, ?, ?, ?)");
        // Project 001 has place 13/28/079 twice, with 5 beneficiaries each, so the roll-up shows
        // that place once with 10. With the 20 of the next row, this gives the 20 : 10 split of
        // the project's amount.
        Ejecuta(loc, {EXP_101, "001", "13", "28", "079", 5.0});
        Ejecuta(loc, {EXP_101, "001", "13", "28", "079", 5.0});
        Ejecuta(loc, {EXP_101, "001", "09", "08", "019", 20.0});
        Ejecuta(loc, {EXP_101, "002", "13", "28", "079", 3.0});
        // Project 003's three places have no beneficiaries, so its 100 of 2025 is shared evenly:
        // 33.33, 33.33 and 33.34.
        Ejecuta(loc, {EXP_101, "003", "01", "01", "001", 0.0});
        Ejecuta(loc, {EXP_101, "003", "01", "01", "002", 0.0});
        Ejecuta(loc, {EXP_101, "003", "01", "01", "003", 0.0});

        const QString pp = QStringLiteral("INSERT INTO PRESUPPROY (CODEXP, CODPROGR, CODPROY, ANIOEJEC, PERLKOVA, PERLOTRASSUBV, "
                                          "PERLPROPIA, MANTKOVA, DIETKOVA, INMPROPIO, OBRASKOVA, EQUIPKOVA, EQUIPOTRASSUBV) "
                                          "VALUES (?, '001', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        //                   proy  year    perlkova otras  propia mantkova dietkova inmprop obraskova equipkova equipotras
        Ejecuta(pp, {EXP_101, "001", "2025", 600.0, 50.0, 25.0, 300.0, 0.0, 7.0, 0.0, 100.0, 0.0});
        // In project 002's budget, 0.01 + 333.33 make a requested amount of 333.34, all going to
        // its one place. Its 4 in the last column lands in the programme's PROFALOTRAS, just as
        // the 100 in project 001's previous column lands in PROFALKOVA.
        Ejecuta(pp, {EXP_101, "002", "2025", 0.0, 0.0, 0.0, 0.0, 0.01, 0.0, 333.33, 0.0, 4.0});
        Ejecuta(pp, {EXP_101, "003", "2025", 100.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
        // Only project 001 has a 2026 budget and no project has a 2027 one, yet the programme is
        // expected to get rows for all three execution years.
        Ejecuta(pp, {EXP_101, "001", "2026", 90.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
        // A stale programme budget of 2025 with a withholding-tax line of its own.
        Ejecuta(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, PERLKOVA, IRPFKOVA) VALUES (?, '001', '2025', 999, 20)"),
                {EXP_101});

        const QString bp = QStringLiteral("INSERT INTO BENEFPROY_PA (CODEXP, CODPROGR, CODPROY, ANIOEJEC, NUMBENEF, IMPTBENEF) "
                                          "VALUES (?, '001', ?, ?, ?, ?)");
        // Project beneficiaries of 2025 add up to 23 people and 6.50; the programme's 2026 row
        // with 99 and 9 is stale and is expected back as zeros.
        Ejecuta(bp, {EXP_101, "001", "2025", 20.0, 5.5});
        Ejecuta(bp, {EXP_101, "002", "2025", 3.0, 1.0});
        Ejecuta(QStringLiteral("INSERT INTO BENEFPROGR_PA (CODEXP, CODPROGR, ANIOEJEC, NUMBENEF, IMPTBENEF) "
                               "VALUES (?, '001', '2026', 99, 9)"),
                {EXP_101});

        // Staff entries are inserted out of project order. Project 002's Monitor comes first here
        // but is expected last, coded 0003, after project 001's two entries.
        const QString pf = QStringLiteral("INSERT INTO PROFALPROY (CODEXP, CODPROGR, CODPROY, CATPROF, CODPROFAL) VALUES (?, '001', ?, ?, ?)");
        Ejecuta(pf, {EXP_101, "002", QStringLiteral("Monitor"), "0001"});
        Ejecuta(pf, {EXP_101, "001", QStringLiteral("Psicóloga"), "0001"});
        Ejecuta(pf, {EXP_101, "001", QStringLiteral("Educador"), "0002"});
        const QString pfa = QStringLiteral("INSERT INTO PROFALPROY_PA (CODEXP, CODPROGR, CODPROY, CODPROFAL, ANIOEJEC, NUM, NUMHORAS, "
                                           "RETRIB, SS, TOTAL) VALUES (?, '001', ?, ?, ?, 1, 100, ?, ?, ?)");
        // Yearly staff figures follow their entry to its new code: project 001's 0002 stays 0002,
        // while project 002's 0001 becomes 0003 in both of its years.
        Ejecuta(pfa, {EXP_101, "001", "0002", "2025", 1000.0, 300.0, 1300.0});
        Ejecuta(pfa, {EXP_101, "002", "0001", "2025", 500.0, 100.0, 600.0});
        Ejecuta(pfa, {EXP_101, "002", "0001", "2026", 510.0, 110.0, 620.0});
        // This programme staff entry has no project behind it, so the roll-up must remove it.
        Ejecuta(QStringLiteral("INSERT INTO PROFALPROGR (CODEXP, CODPROGR, CATEG, CODPROFAL) VALUES (?, '001', 'Viejo', '0009')"),
                {EXP_101});
        Ejecuta(QStringLiteral("INSERT INTO VOLPROY (CODEXP, CODPROGR, CODPROY, CUAL, CODVOL) VALUES (?, '001', '002', 'Voluntario', '0001')"),
                {EXP_101});
        Ejecuta(QStringLiteral("INSERT INTO VOLPROY_PA (CODEXP, CODPROGR, CODPROY, CODVOL, ANIOEJEC, NUM, FUNC, NUMHORAS) "
                               "VALUES (?, '001', '002', '0001', '2025', 4, 'Apoyo', 10)"),
                {EXP_101});
        // The context points elsewhere: the roll-up must not take its years from it.
        dat().CodExp(EXP_241);
        // The context's own kind is single-year, yet the tests expect three years; the roll-up
        // therefore reads the programme's kind and dossier, not these context values.
        dat().EstPA(0);
    }
};

} // namespace

TEST_F(Consolidar, PresupuestoSumaLosProyectosEnCadaAnioYRecalculaElTotal)
{
    // Returns 0 on success; the budget rows are then read back and compared column by column.
    ASSERT_EQ(Consolidacion::ReconstrProgr(EXP_101, QStringLiteral("001")), 0);
    const QString sel = QStringLiteral("SELECT ANIOEJEC, PERLKOVA, PERLOTRAS, PERLPROP, MANTKOVA, MANTOTRAS, MANTPROP, DIETKOVA, "
                                       "INMPROP, OBRASKOVA, PROFALKOVA, PROFALOTRAS, PROFALPROP, IRPFKOVA "
                                       "FROM PRESUP WHERE CODEXP=? AND CODPROGR='001' ORDER BY ANIOEJEC");
    // In the 2025 row, PERLKOVA is 600 from project 001 plus 100 from project 003. PERLOTRAS 50
    // and PERLPROP 25 come only from project 001. The stale 999 is replaced, while IRPFKOVA keeps
    // its 20.
    EXPECT_EQ(Filas(sel, {EXP_101}),
              (QStringList{
                  // The withholding tax is not a project figure: it stays; the other years get rows.
                  QStringLiteral("2025|700.00|50.00|25.00|300.00|0.00|0.00|0.01|7.00|333.33|100.00|4.00|0.00|20.00"),
                  QStringLiteral("2026|90.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00"),
                  QStringLiteral("2027|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00"),
              }));
    // Requested amount of every year, withholding tax included: 1433.34 + 20 + 90.
    EXPECT_NEAR(Valor(QStringLiteral("SELECT PRESTOT FROM PROGR WHERE CODEXP=? AND CODPROGR='001'"), {EXP_101}), 1543.34, 1e-9);
}

TEST_F(Consolidar, DistribucionPorLugarYProyectoSumaElImporteDeCadaProyecto)
{
    ASSERT_EQ(Consolidacion::ReconstrProgr(EXP_101, QStringLiteral("001")), 0);
    // One row per project and place; the two rows of one place add up (5 + 5).
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODDISTRIB, CODCCAA, CODPROV, CODLOC, NIFENT, DESCENT, BENEF FROM DISTRIB "
                                   "WHERE CODEXP=? AND CODPROGR='001' ORDER BY CODDISTRIB, CODCCAA, CODLOC"),
                    {EXP_101}),
              (QStringList{
                  QStringLiteral("0001|09|08|019|A11111111|Ejecutora A|20.00"),
                  QStringLiteral("0001|13|28|079|A11111111|Ejecutora A|10.00"),
                  QStringLiteral("0002|13|28|079|B22222222|Ejecutora B|3.00"),
                  QStringLiteral("0003|01|01|001|C33333333|Ejecutora C|0.00"),
                  QStringLiteral("0003|01|01|002|C33333333|Ejecutora C|0.00"),
                  QStringLiteral("0003|01|01|003|C33333333|Ejecutora C|0.00"),
              }));
    // Each project's amount of a year is shared among its places: by beneficiaries (20 : 10),
    // evenly when there are none, whole cents with the rest to the last place. A year without
    // a project budget gives that project no row.
    EXPECT_EQ(Filas(QStringLiteral("SELECT ANIOEJEC, CODDISTRIB, CODCA, CODLOC, NIFENT, IMPTSOLIC FROM DISTRIB_PA "
                                   "WHERE CODEXP=? AND CODPROGR='001' ORDER BY ANIOEJEC, CODDISTRIB, CODCA, CODLOC"),
                    {EXP_101}),
              (QStringList{
                  QStringLiteral("2025|0001|09|019|A11111111|666.66"),
                  QStringLiteral("2025|0001|13|079|A11111111|333.34"),
                  QStringLiteral("2025|0002|13|079|B22222222|333.34"),
                  QStringLiteral("2025|0003|01|001|C33333333|33.33"),
                  QStringLiteral("2025|0003|01|002|C33333333|33.33"),
                  QStringLiteral("2025|0003|01|003|C33333333|33.34"),
                  QStringLiteral("2026|0001|09|019|A11111111|60.00"),
                  QStringLiteral("2026|0001|13|079|A11111111|30.00"),
              }));
    // What the cross-check of the requested amount compares, year by year: the distribution
    // against the programme budget.
    for (const char* anio : {"2025", "2026", "2027"}) {
        // Sums one year of the distribution. For 2027 there are no rows, so Valor returns NaN,
        // which the comparison below counts as 0.
        const double r = Valor(QStringLiteral("SELECT SUM(imptsolic) FROM distrib_pa WHERE codexp=? AND codprogr='001' AND anioejec=?"),
                               {EXP_101, QString::fromLatin1(anio)});
        // The year's requested programme amount. For 2025 it is 700 + 300 + 0.01 + 0 + 333.33 +
        // 100 = 1433.34, which equals 666.66 + 333.34 + 333.34 + 100 in the distribution.
        const double g = Valor(QStringLiteral("SELECT perlkova + mantkova + dietkova + inmkova + obraskova + profalkova "
                                              "FROM presup WHERE codexp=? AND codprogr='001' AND anioejec=?"),
                               {EXP_101, QString::fromLatin1(anio)});
        // Both sides are rounded to whole cents before comparing, so floating-point noise in the
        // sums cannot fail the check.
        EXPECT_EQ(std::round((std::isnan(r) ? 0 : r) * 100), std::round(g * 100)) << anio;
    }
}

TEST_F(Consolidar, BeneficiariosYPersonalDeLosProyectos)
{
    // Programme beneficiaries per year are the projects' sums: 20 + 3 = 23 people and 5.5 + 1 =
    // 6.50 in 2025. Years without project rows read zero.
    ASSERT_EQ(Consolidacion::ReconstrProgr(EXP_101, QStringLiteral("001")), 0);
    EXPECT_EQ(Filas(QStringLiteral("SELECT ANIOEJEC, NUMBENEF, IMPTBENEF FROM BENEFPROGR_PA WHERE CODEXP=? AND CODPROGR='001' "
                                   "ORDER BY ANIOEJEC"),
                    {EXP_101}),
              (QStringList{QStringLiteral("2025|23.00|6.50"), QStringLiteral("2026|0.00|0.00"), QStringLiteral("2027|0.00|0.00")}));
    // Every entry of every project, in project order, with fresh codes; the old entry goes.
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODPROFAL, CATEG FROM PROFALPROGR WHERE CODEXP=? AND CODPROGR='001' ORDER BY CODPROFAL"),
                    {EXP_101}),
              (QStringList{QStringLiteral("0001|Psicóloga"), QStringLiteral("0002|Educador"), QStringLiteral("0003|Monitor")}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CODPROFAL, ANIOEJEC, RETRIB, SS, TOTAL FROM PROFALPROGR_PA WHERE CODEXP=? "
                                   "AND CODPROGR='001' ORDER BY CODPROFAL, ANIOEJEC"),
                    {EXP_101}),
              (QStringList{QStringLiteral("0002|2025|1000.00|300.00|1300.00"), QStringLiteral("0003|2025|500.00|100.00|600.00"),
                           QStringLiteral("0003|2026|510.00|110.00|620.00")}));
    // Joins each volunteer with its yearly rows, checking that project 002's single volunteer
    // keeps its code, qualification, function and hours.
    EXPECT_EQ(Filas(QStringLiteral("SELECT V.CODVOL, V.CUALPROF, P.ANIOEJEC, P.NUM, P.FUNC, P.NUMHORAS FROM VOLPROGR V, VOLPROGR_PA P "
                                   "WHERE V.CODEXP=? AND V.CODPROGR='001' AND P.CODEXP=V.CODEXP AND P.CODPROGR=V.CODPROGR "
                                   "AND P.CODVOL=V.CODVOL"),
                    {EXP_101}),
              (QStringList{QStringLiteral("0001|Voluntario|2025|4.00|Apoyo|10.00")}));
}

TEST_F(Consolidar, ProgramaSinProyectosQuedaACero)
{
    // A first roll-up fills the programme tables, so the second one must clear what the first
    // wrote once the projects are gone.
    ASSERT_EQ(Consolidacion::ReconstrProgr(EXP_101, QStringLiteral("001")), 0);
    Ejecuta(QStringLiteral("DELETE FROM PROY WHERE CODEXP=?"), {EXP_101});
    Ejecuta(QStringLiteral("DELETE FROM PRESUPPROY WHERE CODEXP=?"), {EXP_101});
    Ejecuta(QStringLiteral("DELETE FROM BENEFPROY_PA WHERE CODEXP=?"), {EXP_101});
    Ejecuta(QStringLiteral("DELETE FROM PROFALPROY WHERE CODEXP=?"), {EXP_101});
    Ejecuta(QStringLiteral("DELETE FROM VOLPROY WHERE CODEXP=?"), {EXP_101});

    ASSERT_EQ(Consolidacion::ReconstrProgr(EXP_101, QStringLiteral("001")), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT SUM(perlkova + mantkova + dietkova + inmkova + obraskova + profalkova + perlotras "
                                   "+ profalprop) FROM presup WHERE codexp=? AND codprogr='001'"),
                    {EXP_101}),
              0.0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM presup WHERE codexp=? AND codprogr='001'"), {EXP_101}), 3.0);
    // Only the withholding tax of 20, which comes from no project, is left in the total.
    EXPECT_EQ(Valor(QStringLiteral("SELECT PRESTOT FROM PROGR WHERE CODEXP=? AND CODPROGR='001'"), {EXP_101}), 20.0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT SUM(numbenef) + SUM(imptbenef) FROM benefprogr_pa WHERE codexp=?"), {EXP_101}), 0.0);
    // Every derived table must be emptied for the dossier, not just zeroed.
    for (const char* t : {"DISTRIB", "DISTRIB_PA", "PROFALPROGR", "PROFALPROGR_PA", "VOLPROGR", "VOLPROGR_PA"})
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODEXP=?").arg(QLatin1String(t)), {EXP_101}), 0.0) << t;
}

TEST_F(Consolidar, LosAniosSonLosDelProgramaYSuExpediente)
{
    struct Caso {
        Variante estPA, numAnios;
        const char* fecBOE;
        QStringList anios;
    };
    const QStringList tres{"2025", "2026", "2027"};
    // Kind 1 (multi-year) runs from the year of the BOE date for NUMANIOSEJEC years, so 20250301
    // with 3 gives 2025, 2026 and 2027. Kind 0 gets only the BOE year. A count of 0 or Null, or an
    // empty date, gives no years.
    const Caso casos[] = {
        {qint32(1), qint32(3), "20250301", tres},
        {qint32(0), qint32(3), "20250301", {"2025"}},
        {Variante::Nulo(), qint32(2), "20250301", {"2025", "2026"}},   // no kind: multi-year
        {qint32(0), Variante::Nulo(), "20250301", {"2025"}},          // single-year needs no count
        {qint32(1), qint32(0), "20250301", {}},
        {qint32(1), Variante::Nulo(), "20250301", {}},
        {qint32(1), qint32(3), "", {}},
    };
    // Both the programme and the dossier are updated in every case, so no case inherits a value
    // from the one before.
    for (const Caso& c : casos) {
        Ejecuta(QStringLiteral("UPDATE PROGR SET CODESTPA=? WHERE CODEXP=? AND CODPROGR='001'"), {c.estPA, EXP_101});
        Ejecuta(QStringLiteral("UPDATE EXP SET NUMANIOSEJEC=?, FECBOECONV=? WHERE CODEXP=?"),
                {c.numAnios, QString::fromLatin1(c.fecBOE), EXP_101});
        EXPECT_EQ(Consolidacion::AniosProgr(EXP_101, QStringLiteral("001")), c.anios)
            << c.estPA.aTexto().toStdString() << " " << c.numAnios.aTexto().toStdString() << " " << c.fecBOE;
    }
}

TEST_F(Consolidar, SinAniosNoSeConsolidaYSeDiceElMotivo)
{
    // Zero execution years on the multi-year programme leave no years, which stops the roll-up
    // before it writes anything.
    Ejecuta(QStringLiteral("UPDATE EXP SET NUMANIOSEJEC=0 WHERE CODEXP=?"), {EXP_101});
    Mensajes::GuionPrueba guion;
    // Returns 1 and shows exactly one warning naming the programme; PRESUP still holds the
    // fixture's stale 999.
    EXPECT_EQ(Consolidacion::ReconstrProgr(EXP_101, QStringLiteral("001")), 1);
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_TRUE(guion->mostrados[0].texto.startsWith(QStringLiteral("No se pueden calcular los datos del programa 001")));
    EXPECT_EQ(guion->mostrados[0].botones, Mensajes::Exclamation);
    EXPECT_EQ(Valor(QStringLiteral("SELECT PERLKOVA FROM PRESUP WHERE CODEXP=? AND ANIOEJEC='2025'"), {EXP_101}), 999.0);
}

TEST_F(Consolidar, UnFalloAMitadDeshaceLoYaEscrito)
{
    // The staff step is the last one: by then the budget and distribution have been written.
    Ejecuta(QStringLiteral("DROP TABLE VOLPROGR_PA"));
    // The failure surfaces as FinProceso. Afterwards no transaction is left open and the earlier
    // steps are undone: PRESUP is back to its single stale row and DISTRIB is empty.
    EXPECT_THROW(Consolidacion::ReconstrProgr(EXP_101, QStringLiteral("001")), Errores::FinProceso);
    ASSERT_EQ(gConexion->NivelTrans(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT PERLKOVA FROM PRESUP WHERE CODEXP=? AND ANIOEJEC='2025'"), {EXP_101}), 999.0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PRESUP WHERE CODEXP=?"), {EXP_101}), 1.0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM DISTRIB WHERE CODEXP=?"), {EXP_101}), 0.0);
}

TEST_F(Consolidar, GuardarOEliminarProyectoSeRechazaConElProgramaAbiertoEnOtroEquipo)
{
    Mensajes::GuionPrueba guion;
    // With no lock rows the action is allowed and nothing is shown.
    EXPECT_TRUE(Consolidacion::PermiteReconstr(EXP_101, QStringLiteral("001"), QStringLiteral("guardar el proyecto")));
    // Locks of this machine, of the dossier, of another programme or of a project do not count.
    const QString bloq = QStringLiteral("INSERT INTO BLOQUEOS VALUES (?, ?, ?, ?)");
    // Each of these four rows misses one condition: it is on this machine, has no programme, names
    // another programme, or names a project.
    Ejecuta(bloq, {EXP_101, "001", "", "PC1"});
    Ejecuta(bloq, {EXP_101, "", "", "PC2"});
    Ejecuta(bloq, {EXP_101, "002", "", "PC2"});
    Ejecuta(bloq, {EXP_101, "001", "003", "PC2"});
    EXPECT_TRUE(Consolidacion::PermiteReconstr(EXP_101, QStringLiteral("001"), QStringLiteral("guardar el proyecto")));
    EXPECT_TRUE(guion->mostrados.isEmpty());

    // Only a row for this dossier and programme, with no project and on another machine, blocks
    // the action. The message then quotes the action text passed in and that machine's name.
    Ejecuta(bloq, {EXP_101, "001", "", "PC2"});
    EXPECT_FALSE(Consolidacion::PermiteReconstr(EXP_101, QStringLiteral("001"), QStringLiteral("eliminar el proyecto")));
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].texto,
              QStringLiteral("No se puede eliminar el proyecto porque el programa 001 está abierto en el equipo PC2."));
    EXPECT_EQ(guion->mostrados[0].botones, Mensajes::Information);
}
