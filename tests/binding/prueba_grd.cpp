// The grid binding over a real database: cells shown and stored by format, the statements of
// the three kinds of grid, and the flat, hierarchical and check saves.
#include "MotorPrueba.h"
#include "RejillaGrdPrueba.h"

#include "binding/Grd.h"
#include "binding/GrdChk.h"
#include "binding/GrdJerarq.h"
#include "binding/GrdPlano.h"
#include "controls/ctlGrd.h"
#include "data/ErroresBD.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxFec.h"
#include "controls/ctlTextBoxNum.h"
#include "controls/frmEditFilGrd.h"
#include "util/Mensajes.h"

// Defining SQLITE_HAS_CODEC before the header is included exposes the declaration of sqlite3_key,
// which the busy-database test needs to open the keyed database file through a second, independent
// connection.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

using namespace PruebasCED;

namespace {

// Hierarchical design for activities: numColsTblPadre 3 gives grid columns 1 to 3 (name, start,
// end) to the parent table activprogr and the rest to the per-year table activprogr_pa. Each $n is
// a 1-based grid column and $SEQ is the parent's sequence code, which each child row repeats. The
// parent insert lists $2, $3, $1 because the table holds its dates before its name, as the direct
// inserts further down show.
const QString ACTIV = QStringLiteral(
    "<config><numColsTblPadre>3</numColsTblPadre><sql>"
    "<select>SELECT a.nomactiv, a.fecini, a.fecfin, p.anioejec, p.numbenef FROM activprogr a INNER JOIN activprogr_pa p "
    "ON a.codexp=p.codexp AND a.codprogr=p.codprogr AND a.codactiv=p.codactiv "
    "WHERE a.codexp=$CODEXP AND a.codprogr=$CODPROGR ORDER BY a.codactiv, p.anioejec</select>"
    "<insertPadre>INSERT INTO activprogr VALUES($CODEXP, $CODPROGR, $2, $3, $1,$SEQ)</insertPadre>"
    "<insertHija>INSERT INTO activprogr_pa VALUES($CODEXP, $CODPROGR, $SEQ, $4, $5)</insertHija>"
    "</sql></config>");

// Single parent column (the category). The child insert names its columns and writes $5+$6 into
// TOTAL, so the database does the addition and the grid's seventh column, the SUM-5+6 cell, is
// never bound.
const QString PROFAL = QStringLiteral(
    "<config><numColsTblPadre>1</numColsTblPadre><sql>"
    "<select>SELECT a.categ, p.anioejec, p.num, p.numhoras, p.retrib, p.ss, p.total FROM profalprogr a INNER JOIN "
    "profalprogr_pa p ON a.codexp=p.codexp AND a.codprogr=p.codprogr AND a.codprofal=p.codprofal "
    "WHERE a.codexp=$CODEXP AND a.codprogr=$CODPROGR ORDER BY a.codprofal, p.anioejec</select>"
    "<insertPadre>INSERT INTO profalprogr VALUES($CODEXP, $CODPROGR, $1, $SEQ)</insertPadre>"
    "<insertHija>INSERT INTO profalprogr_pa (codexp, codprogr, codprofal, anioejec, num, numhoras, retrib, ss, total) "
    "VALUES ($CODEXP, $CODPROGR, $SEQ, $2, $3, $4, $5, $6, $5+$6)</insertHija>"
    "</sql></config>");

// Check-grid design: select1 lists every community as "code - description", joined with the &
// operator; select2 and insert take $1 from a row's cell, against the dossier code.
const QString CCAA = QStringLiteral(
    "<config><sql>"
    "<select1>SELECT codccaa & \" - \" & descccaa AS coddescccaa FROM ccaa ORDER BY 1</select1>"
    "<select2>SELECT * FROM activccaa WHERE codexp=$CODEXP AND codccaa=$1</select2>"
    "<insert>INSERT INTO activccaa VALUES($CODEXP, $1)</insert>"
    "</sql></config>");

// Each test starts from a fresh database from MotorCED, plus the dossier row EXP that the $CODEXP
// of every statement below points at.
class GrdBD : public MotorCED {
protected:
    void SetUp() override
    {
        MotorCED::SetUp();
        // Values are bound rather than spliced, and the base class's SetUp must run first because
        // it opens the database this insert writes to.
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) VALUES (?, ?, ?, ?, ?)"),
                {Variante(EXP), Variante(NIF), Variante("101"), Variante("20250301"), Variante(qint16(3))});
    }

    // The programme 001 of the dossier open, multi-year or not.
    void Programa(int iEstPA)
    {
        // Puts the shared application data in the state of editing programme 001 of EXP. Callers
        // pass 1 for a multi-year programme and 0 for a single-year one, in which every row is its
        // own parent.
        dat().CodExp(EXP);
        dat().EstApp(EST_PROGR);
        dat().TipOper(OPER_MODIF);
        dat().CodProgr(QStringLiteral("001"));
        dat().EstPA(iEstPA);
    }

    // The five fields match the five columns of ACTIV's select, in order. ANIOEJEC has format TB,
    // so year cells hold text and are shown as stored.
    static RejillaGrdPrueba Actividades()
    {
        RejillaGrdPrueba g;
        g.jerarq = ACTIV;
        g.campos = QStringLiteral("NOMACTIV,FECINI,FECFIN,ANIOEJEC,NUMBENEF");
        g.formatos = QStringLiteral("T,F,F,TB,N");
        g.titulos = QStringLiteral("Actividad,Inicio,Fin,Año,Beneficiarios");
        g.anchos = QStringLiteral("3000,1200,1200,800,1200");
        return g;
    }

    // Runs a query and returns each value as text. The tests join the columns of a stored row with
    // & '|' so that a whole row can be compared as a single string.
    static QStringList Filas(const QString& sql)
    {
        QStringList r;
        for (const Variante& v : AccesoBD::ListaSQL(sql))
            r << v.aTexto();
        return r;
    }
};

} // namespace

// --- Cells -----------------------------------------------------------------------------------------

TEST(GrdCeldas, ValorQueSeGuardaSegunFormato)
{
    // Each case pairs the text typed into a cell with the value bound when it is saved. "1.234,56"
    // as D gives 1234.56 (dot for thousands, comma for decimals), an empty N gives 0.0, C-COLECT
    // keeps only the code before " - ", and F turns 15/06/1999 into 19990615.
    const struct {
        const char* formato;
        const char* texto;
        Variante esperado;
    } casos[] = {
        {"D", "1.234,56", Variante(1234.56)},
        {"N", "", Variante(0.0)},
        {"N", "1.234", Variante(1234.0)},
        {"C-COLECT", "03 - Mayores de 65 años", Variante("03")},
        // An optional code left empty is stored as an empty code, never a fatal report.
        {"C-COLECT", "", Variante("")},
        {"T", "O'Brien", Variante("O'Brien")},
        {"CIF", "A-01234567-Z", Variante("A-01234567-Z")},
        {"X", "X", Variante("X")},
        {"F", "15/06/1999", Variante("19990615")},
        {"F", "", Variante("")},
        // A locked text is a text like any other: it goes in as a value, never as SQL.
        {"TB", "2025", Variante("2025")},
        {"TB", "1); DROP TABLE ENT; --", Variante("1); DROP TABLE ENT; --")},
        {"SUM-2+3", "1.234,50", Variante(1234.5)},
    };
    // The format and the text go into the failure message so that a failing case can be told apart
    // from the others.
    for (const auto& c : casos)
        EXPECT_EQ(Grd::ValorSQLCelda(c.formato, c.texto), c.esperado) << c.formato << " " << c.texto;
}

TEST(GrdCeldas, DatoMostradoSegunFormato)
{
    // The reverse direction, from a stored value to the text shown. A null shows as empty text for
    // N, D and T alike, and D always shows two decimals, so 1234.5 becomes "1.234,50".
    const struct {
        const char* formato;
        Variante valor;
        const char* esperado;
    } casos[] = {
        {"N", Variante(1234.0), "1.234"},     {"N", Variante::Nulo(), ""},
        {"D", Variante(1234.5), "1.234,50"},  {"D", Variante::Nulo(), ""},
        {"F", Variante("19990615"), "15/06/1999"}, {"F", Variante(""), ""},
        {"T", Variante::Nulo(), ""},          {"TB", Variante("2025"), "2025"},
        {"C-CCAA", Variante("01 - Andalucía"), "01 - Andalucía"}, {"X", Variante("X"), "X"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Grd::DatoMostrado(c.valor, c.formato), QString::fromUtf8(c.esperado)) << c.formato;
    // A sum shows decimals when an added cell has them.
    EXPECT_EQ(Grd::DatoMostrado(Variante(), "SUM-1+2", {"1.000,00", "234,00"}), "1.234,00");
    // With whole operands, 5 and 7, the sum is shown as 12 with no decimal part.
    EXPECT_EQ(Grd::DatoMostrado(Variante(), "SUM-1+2", {"5", "7"}), "12");
}

TEST(GrdCeldas, ListasDeDisenio)
{
    // Elementos splits a comma list and drops empty items, but keeps the spaces around the items
    // that remain, so " T " stays as it is.
    EXPECT_EQ(Grd::Elementos("T,D,"), QStringList({"T", "D"}));
    EXPECT_EQ(Grd::Elementos(" T , ,D"), QStringList({" T ", "D"}));
    // ColumnasSuma reads the 1-based column numbers written after "SUM-".
    EXPECT_EQ(Grd::ColumnasSuma("SUM-5+6"), QList<int>({5, 6}));
    RejillaGrdPrueba g;
    g.formatos = "T,N,D,SUM-2+3,F,C-COLECT";
    // Initial cell values by format: text, code and date cells start empty, N starts at "0", and D
    // and sum cells start at "0,00".
    const QStringList iniciales = {"", "0", "0,00", "0,00", "", ""};
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(Grd::ValorInicialCelda(g, c), iniciales[c - 1]) << c;
    // The fourth cell is left empty for RecalculaSumas to fill. Row 1 gives 5+7 = "12"; row 2
    // gives 1000+234 = "1.234,00", with decimals because "234,00" has them.
    g.Fila({"a", "5", "7", ""});
    g.Fila({"b", "1.000", "234,00", ""});
    Grd::RecalculaSumas(g);
    EXPECT_EQ(g.TextXY(1, 4), "12");
    EXPECT_EQ(g.TextXY(2, 4), "1.234,00");
}

TEST_F(GrdBD, FormatoDesconocidoSeInforma)
{
    // An unknown format is reported as two lines, the message and the offending format.
    EXPECT_EQ(Informe([] { Grd::DatoMostrado(Variante("x"), "Z"); }),
              QStringList({QString::fromUtf8("Error en Grd.DatoMostrado: formato no válido"), "Formato=Z"}));
}

TEST_F(GrdBD, SustituyeCeldasEnlazaLosValores)
{
    dat().CodExp(EXP);
    RejillaGrdPrueba g;
    // Twelve columns, so that "$12" can name a real column. Column 2 is N ("1.500") and column 12
    // is D ("2,5").
    g.formatos = "T,N,T,T,T,T,T,T,T,T,T,D";
    g.Fila({"val $2 '", "1.500", "c", "d", "e", "f", "g", "h", "i", "j", "k", "2,5"});
    const Grd::SentenciaGrd s =
        Grd::SustituyeCeldas("INSERT INTO t VALUES($CODEXP, $1, '$2', $12, $SEQ, $2)", g, 1, "0007");
    // "$12" is column 12; "$2" inside quotes stays; a value holding "$2" is never read again;
    // the catalogue's variable is bound in its place among the cells.
    EXPECT_EQ(s.sql, "INSERT INTO t VALUES(?, ?, '$2', ?, ?, ?)");
    // Values follow the order of the placeholders: $CODEXP gives EXP, $1 the raw text, $12 gives
    // 2.5, $SEQ the sequence argument "0007", and the final $2 gives 1500.0, the N cell converted.
    EXPECT_EQ(s.valores,
              ListaVariantes({Variante(EXP), Variante("val $2 '"), Variante(2.5), Variante("0007"), Variante(1500.0)}));
}

TEST_F(GrdBD, ConfiguracionXML)
{
    RejillaGrdPrueba g = Actividades();
    // NumColsPadre comes from numColsTblPadre; ColAnio is the 1-based position of ANIOEJEC, the
    // fourth field.
    EXPECT_EQ(Grd::NumColsPadre(g), 3);
    EXPECT_EQ(GrdJerarq::ColAnio(g), 4);
    // "&" is written bare in the statements.
    RejillaGrdPrueba c;
    c.chk = CCAA;
    // DatConfig hands back the element's text with the entities already resolved, so the statement
    // can run as it is.
    EXPECT_TRUE(Grd::DatConfig(c, "sql/select1").contains(QLatin1String("codccaa & \" - \"")));

    // A grid with neither a hierarchical nor a check design has no XML to read, which is reported.
    RejillaGrdPrueba plano;
    EXPECT_EQ(Informe([&] { Grd::DatConfig(plano, "sql/select"); }),
              QStringList({QString::fromUtf8("No se puede usar configuración XML en este grid.")}));
    // A path that is missing from well-formed XML is reported together with that path.
    EXPECT_EQ(Informe([&] { Grd::DatConfig(g, "sql/nada"); }),
              QStringList({QString::fromUtf8("Grd.DatConfig: configuración no encontrada"), "Path=sql/nada"}));
    // The unclosed <sql> makes parsing fail. The report carries four lines: the message, the
    // parser's cause, the XML text and the line and column where parsing stopped.
    RejillaGrdPrueba mal;
    mal.jerarq = "<config><sql></config>";
    const QStringList l = Informe([&] { Grd::DatConfig(mal, "sql/select"); });
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0], QString::fromUtf8("grd.DatConfig: no se puede cargar configuración."));
    EXPECT_TRUE(l[1].startsWith("Causa: "));
    EXPECT_EQ(l[2], "XML: <config><sql></config>");
    EXPECT_TRUE(l[3].startsWith("(Lin,Col)=(1,"));
}

TEST_F(GrdBD, SQLDeLaRejilla)
{
    // Registers statement S-PRUEBA under the form frmPrueba. SQLGrd replaces $CODEXP with a ?
    // bound to the dossier code.
    Catalogo({{"frmPrueba", "S-PRUEBA", "SELECT nif, nom FROM confedfed WHERE codexp=$CODEXP"}});
    dat().CodExp(EXP);
    RejillaGrdPrueba g;
    g.codSel = "S-PRUEBA";
    EXPECT_EQ(Grd::SQLGrd(g).sql, "SELECT nif, nom FROM confedfed WHERE codexp=?");
    EXPECT_EQ(Grd::SQLGrd(g).valores, ListaVariantes({Variante(EXP)}));
    g.codSel = "S-NOEXISTE";
    // The grid's own "?" take the grid's parameters, in their place among the variables.
    g.sql = "SELECT nom FROM ent WHERE tipo=? AND nif=$NIF AND cod=?";
    // codSel now names no statement, so the grid's own sql is used. $NIF takes the shared data's
    // NIF, which this test never sets and so binds as an empty QString. It sits between the two ?
    // markers, giving the values A, empty, B.
    const Grd::SentenciaGrd propia = Grd::SQLGrd(g, {Variante("A"), Variante("B")});
    EXPECT_EQ(propia.sql, "SELECT nom FROM ent WHERE tipo=? AND nif=? AND cod=?");
    EXPECT_EQ(propia.valores, ListaVariantes({Variante("A"), Variante(QString()), Variante("B")}));
    // With neither a code nor its own SQL, the grid has an empty statement.
    g.codSel.clear();
    g.sql.clear();
    EXPECT_EQ(Grd::SQLGrd(g).sql, "");
    // A check grid reads its rows through select1.
    RejillaGrdPrueba c;
    c.chk = CCAA;
    EXPECT_TRUE(Grd::SQLGrd(c).sql.startsWith("SELECT codccaa"));
}

// --- Flat save -----------------------------------------------------------------------------------------

TEST_F(GrdBD, GuardadoPlano)
{
    // One table column per stored grid field, plus the dossier code.
    Ejecuta("CREATE TABLE PRUEBAGRD (CODEXP TEXT(23), NOM TEXT(40), A DOUBLE, B DOUBLE, CODCOLECT TEXT(2), FEC TEXT(8))");
    // $CC stands for the list of stored columns and each $V for one value slot; there are five
    // slots here, one per stored field.
    Catalogo({{"InsPrueba", "I-PRUEBA", "INSERT INTO PRUEBAGRD (CODEXP, $CC) VALUES ($CODEXP, $V, $V, $V, $V, $V)"}});
    dat().CodExp(EXP);
    RejillaGrdPrueba g;
    g.codIns = "I-PRUEBA";
    // The sum column sits between the stored ones: it takes neither a column nor a slot.
    g.campos = "NOM,A,B,TOTAL,CODDESCCOLECT,FEC";
    g.formatos = "T,D,D,SUM-2+3,C-COLECT,F";
    g.Fila({"O'Brien", "1.234,56", "10,00", "1.244,56", "03 - Mayores", "15/06/1999"});
    // An optional code left empty and an empty date.
    g.Fila({"Sin colectivo", "", "2,00", "2,00", "", ""});

    QList<int> cols;
    // The template expands $CC to the stored field names with TOTAL left out, binds $CODEXP at
    // once, and fills cols with the grid columns 1, 2, 3, 5 and 6, whose cells go into the $V
    // slots in that order.
    const Grd::SentenciaGrd plantilla = GrdPlano::Plantilla(g, &cols);
    EXPECT_EQ(plantilla.sql, "INSERT INTO PRUEBAGRD (CODEXP, NOM,A,B,CODCOLECT,FEC) VALUES (?, $V, $V, $V, $V, $V)");
    EXPECT_EQ(plantilla.valores, ListaVariantes({Variante(EXP)}));
    EXPECT_EQ(cols, QList<int>({1, 2, 3, 5, 6}));
    // Ctl2BD returns 0 when every row is stored. In the second row the empty D becomes 0, while
    // the empty code and the empty date are stored as empty text.
    ASSERT_EQ(GrdPlano::Ctl2BD(g), 0);
    EXPECT_EQ(Filas("SELECT nom & '|' & a & '|' & b & '|' & codcolect & '|' & fec FROM pruebagrd ORDER BY nom"),
              QStringList({"O'Brien|1234,56|10|03|19990615", "Sin colectivo|0|2||"}));
    // Both rows carry the dossier code bound by the template.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM pruebagrd WHERE codexp=?", {Variante(EXP)}), "2");
}

TEST_F(GrdBD, GuardadoPlanoConCodigoInexistenteSeInforma)
{
    // An empty catalogue means I-NADA cannot be found; the report names the grid as form.grid and
    // quotes the missing code.
    Catalogo({});
    RejillaGrdPrueba g;
    g.codIns = "I-NADA";
    g.campos = "NOM";
    g.formatos = "T";
    g.Fila({"x"});
    EXPECT_EQ(Informe([&] { GrdPlano::Ctl2BD(g); }),
              QStringList({"[GrdPlano.Ctl2BD] frmPrueba.grdPrueba", QString::fromUtf8("No existe la sentencia de código I-NADA")}));
}

// --- Hierarchical save ---------------------------------------------------------------------------------

TEST_F(GrdBD, GuardadoJerarquicoNumeraPadresEHijas)
{
    // Multi-year, so rows group under their parent.
    Programa(1);
    RejillaGrdPrueba g = Actividades();
    g.Fila({"Talleres", "01/03/2025", "31/12/2027", "2025", "10"});
    // Rows added with false continue the group of the row above and leave the parent cells empty.
    g.Fila({"", "", "", "2026", "11"}, false);
    g.Fila({"", "", "", "2027", "1.200"}, false);
    g.Fila({"Charlas", "01/04/2025", "30/06/2027", "2025", "5"});
    g.Fila({"", "", "", "2026", "6"}, false);
    g.Fila({"", "", "", "2027", "7"}, false);
    // Parents are numbered 0001 and 0002 in grid order through $SEQ, and each child row repeats
    // its parent's code. The N text "1.200" is stored as 1200.
    ASSERT_EQ(GrdJerarq::Ctl2BD(g), 0);
    EXPECT_EQ(Filas("SELECT codactiv & '|' & nomactiv & '|' & fecini & '|' & fecfin FROM activprogr ORDER BY codactiv"),
              QStringList({"0001|Talleres|20250301|20271231", "0002|Charlas|20250401|20270630"}));
    EXPECT_EQ(Filas("SELECT codactiv & '|' & anioejec & '|' & numbenef FROM activprogr_pa ORDER BY codactiv, anioejec"),
              QStringList({"0001|2025|10", "0001|2026|11", "0001|2027|1200", "0002|2025|5", "0002|2026|6", "0002|2027|7"}));
}

TEST_F(GrdBD, GruposPorPadreYNoPorBloquesFijos)
{
    // Three execution years, but the first activity was stored with two: counting blocks of
    // three rows would put the second activity's first year under the first one.
    Programa(1);
    // Talleres is stored with two years and Charlas with three, and the presup rows make three
    // years available to the programme.
    Ejecuta("INSERT INTO activprogr VALUES(?, '001', '20250101', '20261231', 'Talleres', '0001')", {Variante(EXP)});
    Ejecuta("INSERT INTO activprogr VALUES(?, '001', '20250101', '20271231', 'Charlas', '0002')", {Variante(EXP)});
    for (const auto& [act, anio, n] : QList<std::tuple<QString, QString, int>>{
             {"0001", "2025", 1}, {"0001", "2026", 2}, {"0002", "2025", 3}, {"0002", "2026", 4}, {"0002", "2027", 5}})
        Ejecuta("INSERT INTO activprogr_pa VALUES(?, '001', ?, ?, ?)", {Variante(EXP), Variante(act), Variante(anio), Variante(double(n))});
    for (const char* anio : {"2025", "2026", "2027"})
        Ejecuta("INSERT INTO presup (codexp, codprogr, anioejec) VALUES (?, '001', ?)", {Variante(EXP), Variante(anio)});

    RejillaGrdPrueba g = Actividades();
    // LeeFilas follows the select's ORDER BY codactiv, anioejec, which yields groups of two rows
    // and then three.
    const Grd::FilasGrd f = Grd::LeeFilas(g);
    EXPECT_EQ(f.inicioGrupo, QList<bool>({true, false, true, false, false}));
    // The parent columns show on the first row of each group only.
    ASSERT_EQ(f.celdas.size(), 5);
    EXPECT_EQ(f.celdas[1], QStringList({"", "", "", "2026", "2"}));
    EXPECT_EQ(f.celdas[2], QStringList({"Charlas", "01/01/2025", "31/12/2027", "2025", "3"}));
    // After Carga, rows 2 and 5 belong to the groups starting at rows 1 and 3, and the group that
    // starts at row 3 spans three rows.
    g.Carga(f);
    EXPECT_EQ(GrdJerarq::PrimeraFilaGrupo(g, 2), 1);
    EXPECT_EQ(GrdJerarq::PrimeraFilaGrupo(g, 5), 3);
    EXPECT_EQ(GrdJerarq::NumFilasGrupo(g, 3), 3);
    // A parent column of row 5 is read from its group's first row, giving "Charlas", while a child
    // column is read from row 5 itself; the stored 5.0 shows as "5" under format N.
    EXPECT_EQ(Grd::DatoCtlDin(g, 5, 1), "Charlas");
    EXPECT_EQ(Grd::DatoCtlDin(g, 5, 5), "5");

    // Saved again after the level's delete: every year stays under its own activity.
    Ejecuta("DELETE FROM activprogr_pa");
    Ejecuta("DELETE FROM activprogr");
    // The saved rows are compared through a join on codactiv, so each year must land under the
    // code of its own activity.
    ASSERT_EQ(GrdJerarq::Ctl2BD(g), 0);
    EXPECT_EQ(Filas("SELECT a.nomactiv & '|' & p.anioejec & '|' & p.numbenef FROM activprogr a INNER JOIN activprogr_pa p "
                    "ON a.codactiv=p.codactiv ORDER BY p.codactiv, p.anioejec"),
              QStringList({"Talleres|2025|1", "Talleres|2026|2", "Charlas|2025|3", "Charlas|2026|4", "Charlas|2027|5"}));
}

TEST_F(GrdBD, DosPadresConLosMismosDatosSonDosGrupos)
{
    // The third row opens a new group even though its parent cell "A" equals that of the first
    // group.
    EXPECT_EQ(Grd::IniciosGrupo({{"A", "2025"}, {"A", "2026"}, {"A", "2025"}, {"A", "2026"}}, 1),
              QList<bool>({true, false, true, false}));
    // Differing parent cells make each row a group of its own, and no rows give no flags.
    EXPECT_EQ(Grd::IniciosGrupo({{"A", "2025"}, {"B", "2026"}}, 1), QList<bool>({true, true}));
    EXPECT_EQ(Grd::IniciosGrupo({}, 1), QList<bool>());
}

TEST_F(GrdBD, GuardadoJerarquicoDeUnSoloAnioYSumaEnLaBase)
{
    // A single-year programme: every row is its own parent.
    Programa(0);
    RejillaGrdPrueba g;
    g.jerarq = PROFAL;
    g.formatos = "T,TB,N,N,D,D,SUM-5+6";
    g.Fila({"Psicólogo", "2025", "2", "1.500", "1.234,50", "100,00", "1.334,50"});
    g.Fila({"Monitor", "2025", "1", "800", "900,00", "50,00", "950,00"});
    // Each row is a parent numbered in order. TOTAL comes out as 1234.5+100 = 1334.5 and 900+50 =
    // 950; "1.500" hours is stored as 1500.
    ASSERT_EQ(GrdJerarq::Ctl2BD(g), 0);
    EXPECT_EQ(Filas("SELECT codprofal & '|' & categ FROM profalprogr ORDER BY codprofal"),
              QStringList({QString::fromUtf8("0001|Psicólogo"), "0002|Monitor"}));
    // TOTAL is $5+$6, added by the database.
    EXPECT_EQ(Filas("SELECT codprofal & '|' & anioejec & '|' & numhoras & '|' & total FROM profalprogr_pa ORDER BY codprofal"),
              QStringList({"0001|2025|1500|1334,5", "0002|2025|800|950"}));
}

TEST_F(GrdBD, AniadeFilasAnios)
{
    // Only the first year of the activity is typed in.
    Programa(1);
    RejillaGrdPrueba g = Actividades();
    g.Fila({"Talleres", "01/03/2025", "31/12/2027", "2025", "10"});
    // AniadeFilasAnios appends a row for each of the following years, 2026 and 2027, with empty
    // parent cells and "0" in the N column, so that all three rows form one group.
    GrdJerarq::AniadeFilasAnios(g);
    ASSERT_EQ(g.NumFilas(), 3);
    EXPECT_EQ(g.filas[1], QStringList({"", "", "", "2026", "0"}));
    EXPECT_EQ(g.filas[2], QStringList({"", "", "", "2027", "0"}));
    EXPECT_EQ(GrdJerarq::PrimeraFilaGrupo(g, 3), 1);
    EXPECT_TRUE(GrdJerarq::EsPrimeraFilaGrupo(g, 1));
    EXPECT_FALSE(GrdJerarq::EsPrimeraFilaGrupo(g, 2));
}

TEST_F(GrdBD, FalloDeUnaSentenciaNoSeDaPorGuardado)
{
    // Another machine writing: a statement given up after the engine's wait reaches the save's
    // boundary from each kind of grid, which answers 1 and tells it, so that the caller rolls
    // back; it is never taken for a stored grid.
    Programa(0);
    // The flat grid stores into CONFEDFED through a catalogue template with two value slots.
    Catalogo({{"InsPrueba", "I-CONFEDFED", "INSERT INTO CONFEDFED (CODEXP, $CC) VALUES ($CODEXP, $V, $V)"}});
    RejillaGrdPrueba jer = Actividades();
    jer.Fila({"Talleres", "", "", "2025", "1"});
    RejillaGrdPrueba chk;
    chk.chk = CCAA;
    chk.formatos = "C-CCAA";
    chk.Fila({"01 - x"});
    // marcadas holds 1-based row numbers; row 1 is marked so the check save has a row to insert.
    chk.marcadas = {1};
    RejillaGrdPrueba plano;
    plano.codIns = "I-CONFEDFED";
    plano.campos = "NIF,NOM";
    plano.formatos = "CIF,T";
    plano.Fila({"A-01234567-Z", "Fed"});

    // Captures the messages shown, which are counted at the end.
    Mensajes::GuionPrueba guion;
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(carpeta.RutaBD()).constData(), &otra, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QByteArray clave = Pruebas::CarpetaPrograma::Clave().toUtf8();
    ASSERT_EQ(sqlite3_key(otra, clave.constData(), int(clave.size())), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock on the second connection, so every write from the
    // grids' connection meets a busy database.
    ASSERT_EQ(sqlite3_exec(otra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // No need to sit through the engine's wait here.
    sqlite3_busy_timeout(gConexion->ConexDB()->Handle(), 0);
    // Each told by the boundary of the save that stores the grid.
    EXPECT_EQ(ErroresBD::Protege([&] { return GrdJerarq::Ctl2BD(jer); }, 1), 1);
    EXPECT_EQ(ErroresBD::Protege([&] { return GrdChk::Ctl2BD(chk); }, 1), 1);
    EXPECT_EQ(ErroresBD::Protege([&] { return GrdPlano::Ctl2BD(plano); }, 1), 1);
    // The lock is released and the second connection closed before the fixture tears down the
    // database.
    sqlite3_exec(otra, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(otra);
    // One message per save, three in all.
    EXPECT_EQ(guion->textos().size(), 3);
}

// --- Check save -------------------------------------------------------------------------------------------

TEST_F(GrdBD, GuardadoChk)
{
    dat().CodExp(EXP);
    dat().EstApp(EST_EXP);
    dat().TipOper(OPER_MODIF);
    // Community 02 is already stored, so the second row reads as marked.
    Ejecuta("INSERT INTO activccaa VALUES(?, '02')", {Variante(EXP)});
    RejillaGrdPrueba g;
    g.chk = CCAA;
    g.campos = "CODDESCCCAA";
    g.formatos = "C-CCAA";
    g.titulos = "Comunidad";
    g.anchos = "5000";
    // Rows come from select1 in code order; at least three are needed for the checks below.
    const Grd::FilasGrd f = Grd::LeeFilas(g);
    ASSERT_GE(f.celdas.size(), 3);
    EXPECT_EQ(f.celdas[0], QStringList({QString::fromUtf8("01 - Andalucía")}));
    EXPECT_EQ(f.marcadas.mid(0, 3), QList<bool>({false, true, false}));
    g.Carga(f);
    // Replaces the marks read from the database with rows 1 and 3; row 2 is no longer marked.
    g.marcadas = {1, 3};
    Ejecuta("DELETE FROM activccaa");
    // Only the marked rows are inserted, each keeping just the code before " - ": 01 and 03.
    ASSERT_EQ(GrdChk::Ctl2BD(g), 0);
    EXPECT_EQ(Filas("SELECT codexp & '|' & codccaa FROM activccaa ORDER BY codccaa"), QStringList({EXP + "|01", EXP + "|03"}));
    // Marcada finds a row by its cells and tells whether it is marked.
    EXPECT_TRUE(GrdChk::Marcada(g, {QString::fromUtf8("01 - Andalucía")}));
}

// --- Loading ------------------------------------------------------------------------------------------------

TEST_F(GrdBD, CargaConColumnasQueNoCoincidenSeInforma)
{
    RejillaGrdPrueba g;
    // The SELECT has two columns against one field, which is reported with both counts.
    g.sql = "SELECT nif, nom FROM ent";
    g.campos = "NIF";
    g.formatos = "T";
    g.anchos = "1500";
    g.titulos = "NIF";
    EXPECT_EQ(Informe([&] { Grd::LeeFilas(g); }),
              QStringList({"[ctlGrd.BD2Ctl] frmPrueba.grdPrueba",
                           QString::fromUtf8("No coincide número de columnas del SELECT con número de campos en ctlGrd.CamposBD"),
                           QString::fromUtf8("Nº de columnas del SELECT: 2"), QString::fromUtf8("Nº de campos en CamposBD: 1")}));
    // The counts now agree, but anchos and titulos still hold one item against two fields, so a
    // four-line report follows.
    g.campos = "NIF,NOM";
    g.formatos = "T,T";
    const QStringList l = Informe([&] { Grd::LeeFilas(g); });
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[1], QString::fromUtf8("No coinciden números de elementos de colecciones"));
    EXPECT_EQ(l[2], QString::fromUtf8("Nº de anchos: 1"));
}

TEST_F(GrdBD, CargaPlanaConParametros)
{
    Ejecuta("INSERT INTO junta VALUES(?, 'Presidente', 'Ana', '20200115', 'Asamblea')", {Variante(NIF)});
    Ejecuta("INSERT INTO junta VALUES(?, 'Tesorero', 'Luis', NULL, 'Asamblea')", {Variante(NIF)});
    // A member of another entity, left out by nifent=? bound to NIF.
    Ejecuta("INSERT INTO junta VALUES('OTRO', 'Vocal', 'Eva', NULL, '')");
    RejillaGrdPrueba g;
    g.sql = "SELECT cargo, nom, fecnombram, modoelec FROM junta WHERE nifent=? ORDER BY cargo";
    g.campos = "CARGO,NOM,FECNOMBRAM,MODOELEC";
    g.formatos = "T,T,F,T";
    g.anchos = "1,2,3,4";
    g.titulos = "a,b,c,d";
    // The parameters fill the ?. The NULL date shows as empty, and a plain grid leaves both the
    // group starts and the marks empty.
    const Grd::FilasGrd f = Grd::LeeFilas(g, {Variante(NIF)});
    EXPECT_EQ(f.celdas, QList<QStringList>({{"Presidente", "Ana", "15/01/2020", "Asamblea"}, {"Tesorero", "Luis", "", "Asamblea"}}));
    EXPECT_TRUE(f.inicioGrupo.isEmpty());
    EXPECT_TRUE(f.marcadas.isEmpty());
}

// --- Through the grid control -----------------------------------------------------------------------------

TEST_F(GrdBD, RejillaJerarquicaEliminaYGuardaGruposEnteros)
{
    // Three execution years; the first activity was stored with two.
    Programa(1);
    Ejecuta("INSERT INTO activprogr VALUES(?, '001', '20250101', '20261231', 'Talleres', '0001')", {Variante(EXP)});
    Ejecuta("INSERT INTO activprogr VALUES(?, '001', '20250101', '20271231', 'Charlas', '0002')", {Variante(EXP)});
    for (const auto& [act, anio, n] : QList<std::tuple<QString, QString, int>>{
             {"0001", "2025", 1}, {"0001", "2026", 2}, {"0002", "2025", 3}, {"0002", "2026", 4}, {"0002", "2027", 5}})
        Ejecuta("INSERT INTO activprogr_pa VALUES(?, '001', ?, ?, ?)", {Variante(EXP), Variante(act), Variante(anio), Variante(double(n))});
    for (const char* anio : {"2025", "2026", "2027"})
        Ejecuta("INSERT INTO presup (codexp, codprogr, anioejec) VALUES (?, '001', ?)", {Variante(EXP), Variante(anio)});

    // The same design as Actividades, set through the control's properties.
    ctlGrd g;
    g.setObjectName("grdActiv");
    g.setConfigJerarq(ACTIV);
    g.setCamposBD("NOMACTIV,FECINI,FECFIN,ANIOEJEC,NUMBENEF");
    g.setFormatos("T,F,F,TB,N");
    g.setTitulos("Actividad,Inicio,Fin,Año,Beneficiarios");
    g.setAnchos("3000,1200,1200,800,1200");
    // Five rows, in which row 2 continues Talleres and so shows an empty name.
    ASSERT_EQ(g.BD2Ctl(), 0);
    ASSERT_EQ(g.NumFilas(), 5);
    EXPECT_TRUE(g.EsPrimeraFilaGrupo(3));
    EXPECT_EQ(g.TextXY(2, 1), "");
    EXPECT_EQ(g.TextXY(3, 1), "Charlas");

    // Deleting from the second year of the first activity removes its two rows only.
    Mensajes::GuionPrueba guion;
    // Answers Yes to the confirmation that the delete asks for.
    guion->respuestas = {Mensajes::Yes};
    // Row 2 lies inside the first group, so rows 1 and 2 both go and Charlas moves up to row 1.
    g.setFilSel(2);
    g.MenuEliminar();
    ASSERT_EQ(g.NumFilas(), 3);
    EXPECT_EQ(g.TextXY(1, 1), "Charlas");
    EXPECT_TRUE(g.Cambiado());

    // A new activity through the row dialog: its first year, then its other two added.
    const frmEditFilGrd::Presentacion anterior = frmEditFilGrd::InstalaPresentacion([](frmEditFilGrd& d) {
        qobject_cast<ctlTextBoxAlfaNum*>(d.Campo(1))->setText(QStringLiteral("Cursos"));
        qobject_cast<ctlTextBoxFec*>(d.Campo(2))->setText(QStringLiteral("01/09/2025"));
        qobject_cast<ctlTextBoxNum*>(d.Campo(5))->setText(QStringLiteral("8"));
        EXPECT_TRUE(d.Aceptar());
    });
    // The new group takes rows 4 to 6: 2025 with 8 beneficiaries, and 2026 and 2027 added with 0.
    g.MenuNuevo();
    frmEditFilGrd::InstalaPresentacion(anterior);
    ASSERT_EQ(g.NumFilas(), 6);
    EXPECT_TRUE(g.EsPrimeraFilaGrupo(4));
    EXPECT_EQ(g.TextXY(4, 4), "2025");
    EXPECT_EQ(g.TextXY(6, 4), "2027");

    Ejecuta("DELETE FROM activprogr_pa");
    Ejecuta("DELETE FROM activprogr");
    // Codes are numbered again from grid order, so Charlas becomes 0001 and Cursos 0002.
    ASSERT_EQ(g.Ctl2BD(), 0);
    EXPECT_EQ(Filas("SELECT codactiv & '|' & nomactiv & '|' & fecini FROM activprogr ORDER BY codactiv"),
              QStringList({"0001|Charlas|20250101", "0002|Cursos|20250901"}));
    EXPECT_EQ(Filas("SELECT codactiv & '|' & anioejec & '|' & numbenef FROM activprogr_pa ORDER BY codactiv, anioejec"),
              QStringList({"0001|2025|3", "0001|2026|4", "0001|2027|5", "0002|2025|8", "0002|2026|0", "0002|2027|0"}));
}

TEST_F(GrdBD, RejillaChkGuardaLasMarcadas)
{
    dat().CodExp(EXP);
    dat().EstApp(EST_EXP);
    dat().TipOper(OPER_MODIF);
    Ejecuta("INSERT INTO activccaa VALUES(?, '02')", {Variante(EXP)});
    ctlGrd g;
    g.setObjectName("grdCCAA");
    // A check grid with the CCAA design, configured through the control.
    g.setConfigChk(CCAA);
    g.setCamposBD("CODDESCCCAA");
    g.setFormatos("C-CCAA");
    g.setTitulos("Comunidad");
    g.setAnchos("5000");
    ASSERT_EQ(g.BD2Ctl(), 0);
    // FilasChk lists the marked row numbers; only row 2, code 02, is stored.
    EXPECT_EQ(g.FilasChk(), QList<int>{2});
    // Marking row 5 sets the control as changed; the save then stores 02 and 05.
    g.setFilaChk(5, true);
    EXPECT_TRUE(g.Cambiado());
    Ejecuta("DELETE FROM activccaa");
    ASSERT_EQ(g.Ctl2BD(), 0);
    EXPECT_EQ(Filas("SELECT codccaa FROM activccaa ORDER BY codccaa"), QStringList({"02", "05"}));
}
