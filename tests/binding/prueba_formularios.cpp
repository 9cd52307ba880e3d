// The form engine over a real database: loading a window from its statements, the insert
// templates and their slots, the save walk, the delete group, validation, changes and the
// read-only mode.
#include "MotorPrueba.h"

#include "binding/CED.h"
#include "binding/CEDFormularios.h"
#include "context/clsDatSolic.h"
#include "data/AccesoBD.h"
#include "data/ErroresBD.h"
#include "data/clsConexion.h"
#include "data/esquema/CarpetaPrograma.h"
#include "util/Errores.h"
#include "util/Mensajes.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFrame>

#include <memory>

using TC = CampoDatos::TipoCampo;

namespace {

using namespace PruebasCED;
using Motor = MotorCED;

// --- Insert templates ---------------------------------------------------------------------------

TEST_F(Motor, PlantillaHuecosYTexto)
{
    // An empty catalogue is enough here, because the templates are built directly from their text
    // and not looked up. The dossier code set next is the value that $CODEXP binds.
    Catalogo({});
    dat().CodExp(EXP);
    // Each case gives a raw template, how many pairs to fill, the SQL text expected afterwards and
    // the values expected behind its "?" marks.
    struct Caso {
        const char* plantilla;
        int llenos;
        const char* texto;
        ListaVariantes valores;   // of the "?", in order
    } casos[] = {
        // Every pair filled, in order.
        {"INSERT INTO T ($C, $C) VALUES ($V, $V)", 2, "INSERT INTO T (A1, A2) VALUES (?, ?)", {Variante(1), Variante(2)}},
        // Unfilled pairs go with their commas.
        {"INSERT INTO T ($C, $C, $C) VALUES ($V, $V, $V)", 1, "INSERT INTO T (A1) VALUES (?)", {Variante(1)}},
        // The catalogue's variables are bound where they stand, among the slots.
        {"INSERT INTO T (CODEXP, $C,$C) VALUES ($CODEXP,$V , $V)", 1, "INSERT INTO T (CODEXP, A1) VALUES (?,?)",
         {Variante(EXP), Variante(1)}},
        // A pair before fixed columns keeps the comma that follows it only when it is filled.
        {"INSERT INTO T ($C, CODEXP) VALUES ($V, $CODEXP)", 0, "INSERT INTO T (CODEXP) VALUES (?)", {Variante(EXP)}},
        // Variables and quoted text are never slots; a variable's second occurrence stays text.
        {"INSERT INTO T ($C, X) VALUES ($V, '$C$V' & $CODEXP & $CODEXP) $CC", 1,
         "INSERT INTO T (A1, X) VALUES (?, '$C$V' & ? & $CODEXP) $CC", {Variante(1), Variante(EXP)}},
        // A slot at the very end of the text.
        {"VALUES $V", 0, "VALUES ", {}},
    };
    // Each case fills its first n pairs in order, with columns A1..An and values 1..n. In the
    // second case, n=1 gives "INSERT INTO T (A1) VALUES (?)" with the values {1}, and the two
    // unused pairs disappear along with their commas.
    for (const Caso& c : casos) {
        CED::PlantillaInsert p(QString::fromUtf8(c.plantilla));
        for (int i = 1; i <= c.llenos; ++i)
            ASSERT_TRUE(p.Llena(QStringLiteral("A%1").arg(i), Variante(i))) << c.plantilla;
        // Texto is the final statement: filled pairs become a column name and a "?", unfilled ones
        // are removed, and bound variables become "?" too.
        EXPECT_EQ(p.Texto(), QString::fromUtf8(c.texto)) << c.plantilla;
        // Valores lists the bound values in the order of the "?" marks in Texto. Catalogue
        // variables and slot values are interleaved as they appear in the text.
        EXPECT_EQ(p.Valores(), c.valores) << c.plantilla;
        // AlgunHuecoLleno reports whether at least one pair was filled. The cases with zero fills,
        // the fixed-column one and the trailing "VALUES $V", expect false.
        EXPECT_EQ(p.AlgunHuecoLleno(), c.llenos > 0) << c.plantilla;
    }
    // A template with a single pair takes exactly one fill. The second Llena returns false because
    // no free pair is left, and the first value is kept.
    CED::PlantillaInsert llena(QStringLiteral("INSERT INTO T ($C) VALUES ($V)"));
    EXPECT_TRUE(llena.Llena(QStringLiteral("A"), Variante(1)));
    EXPECT_FALSE(llena.Llena(QStringLiteral("B"), Variante(2)));
    // A template that holds only catalogue variables and no $C/$V pair has no slots to fill.
    EXPECT_FALSE(CED::PlantillaInsert(QStringLiteral("INSERT INTO T (A) VALUES ($CODEXP)")).TieneHuecos());
}

TEST_F(Motor, ValoresSeGuardanTalCual)
{
    // Values that look like variables, slots or quotes reach the row as typed: they are bound,
    // never pasted into the statement.
    Catalogo({{"InsEnt", "I-ENT", "INSERT INTO ENT ($C, $C, $C, $C, $C) VALUES ($V, $V, $V, $V, $V)", ""}});
    // The NIF is set before the window opens, just like the dossier code, so both variables are
    // ready when the save runs.
    dat().NIFEnt(NIF);
    dat().CodExp(EXP);
    QWidget* v = Ventana(QStringLiteral("frmDatEnt"));
    // These strings contain an apostrophe, variable names, a slot marker, SQL punctuation and
    // non-ASCII letters. Each must come back byte for byte, which shows it was bound as a value
    // and never substituted into the text.
    const QString raros[] = {QStringLiteral("O'Donnell $NIF"), QStringLiteral("$CODEXP, $V');--"), QStringLiteral("$C"),
                             QStringLiteral("Ñandú ¿Qué? àé")};
    // Four columns plus the NIF field make five fields, one for each of the template's five pairs.
    const char* cols[] = {"NOM", "DOM", "SIGLAS", "FIN"};
    (new CampoPrueba(v, QStringLiteral("tbaNIF"), TC::Texto, QStringLiteral("NIF"), {}, QStringLiteral("I-ENT")))->texto = NIF;
    // Fields c0..c3 are created in order, so they fill the pairs after the NIF field's pair.
    for (int i = 0; i < 4; ++i)
        (new CampoPrueba(v, QStringLiteral("c%1").arg(i), TC::Texto, QString::fromUtf8(cols[i]), {}, QStringLiteral("I-ENT")))
            ->texto = raros[i];
    // InsBD returns 0 when every statement of the group ran.
    ASSERT_EQ(CED::InsBD(QStringLiteral("InsEnt")), 0);
    // The row is read back through a bound NIF, and each column must equal the string it was
    // given.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Valor(QStringLiteral("SELECT %1 FROM ENT WHERE NIF=?").arg(QString::fromUtf8(cols[i])), {NIF}), raros[i]);
}

TEST_F(Motor, CodigoDeExpedienteConApostrofeGuardadoYEncontrado)
{
    // The catalogue's variables reach the database as bound values, never pasted into the SQL:
    // a dossier code holding an apostrophe is stored, found and deleted like any other.
    Catalogo({{"InsExp", "I-INV", "INSERT INTO INV (CODEXP, $C) VALUES ($CODEXP, $V)", ""},
              {"frmAnx24", "S-INV", "SELECT DESCINV FROM INV WHERE CODEXP=$CODEXP", ""},
              {"DelExp", "D-INV", "DELETE FROM INV WHERE CODEXP=$CODEXP", ""}});
    // The apostrophe splits the code into "101G" and a tail. If the value were pasted into the
    // SQL, the statement would break or match the wrong dossier.
    const QString exp = QStringLiteral("101G'234567820250301");
    dat().CodExp(exp);
    // The window takes the group name frmAnx24, so CargaCursores below picks up the S-INV select
    // from that group.
    QWidget* v = Ventana(QStringLiteral("frmAnx24"));
    (new CampoPrueba(v, QStringLiteral("tbaDescInv"), TC::Texto, QStringLiteral("DESCINV"), {}, QStringLiteral("I-INV")))
        ->texto = QStringLiteral("Local d'Alcalá");
    ASSERT_EQ(CED::InsBD(QStringLiteral("InsExp")), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT DESCINV FROM INV WHERE CODEXP=?"), {exp}), QStringLiteral("Local d'Alcalá"));

    // CargaCursores builds the window's cursors keyed by statement code, binding $CODEXP to the
    // dossier code.
    CED::ConjuntoCursores c = CED::CargaCursores(v);
    const auto cur = c.item(QStringLiteral("S-INV"));
    ASSERT_TRUE(cur->Abierto());
    // The cursor's parameter list holds the full code with its apostrophe, which shows the select
    // was bound rather than rewritten.
    EXPECT_EQ(cur->Parametros, ListaVariantes({Variante(exp)}));
    ASSERT_FALSE(cur->EOF_());
    EXPECT_EQ(cur->Campo(0).aTexto(), QStringLiteral("Local d'Alcalá"));
    // The cursor is closed before the table is changed further down.
    cur->Cerrar();

    // The code up to its apostrophe is another dossier, which the delete leaves alone.
    Ejecuta(QStringLiteral("INSERT INTO INV (CODEXP, DESCINV) VALUES ('101G', 'otro')"));
    // The delete binds $CODEXP too, so only rows with the full code match.
    EXPECT_EQ(CED::DelBD(QStringLiteral("DelExp")), 0);
    // No rows with the apostrophe code remain.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV WHERE CODEXP=?"), {exp}), QStringLiteral("0"));
    // The one remaining row is the "101G" row, which a pasted and truncated code would have hit.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV")), QStringLiteral("1"));
}

TEST_F(Motor, ValorPorClaseYModo)
{
    // Both templates begin with a bound variable followed by pairs. INM has three pairs and ENT
    // has seven.
    Catalogo({{"InsExp", "I-INM", "INSERT INTO INM (CODEXP, $C, $C, $C) VALUES ($CODEXP, $V, $V, $V)", ""},
              {"InsEnt", "I-ENT", "INSERT INTO ENT (NIF, $C, $C, $C, $C, $C, $C, $C) VALUES ($NIF, $V, $V, $V, $V, $V, $V, $V)", ""}});
    dat().NIFEnt(NIF);
    dat().CodExp(EXP);
    QWidget* v = Ventana(QStringLiteral("frmAnx24"));
    // A number shown the Spanish way goes in as a number, whatever the regional settings.
    (new CampoPrueba(v, QStringLiteral("tbnImpt"), TC::Numero, QStringLiteral("IMPT"), {}, QStringLiteral("I-INM")))->texto =
        QStringLiteral("1.234,50");
    // A selector contributes its code (cod), not any displayed text. That is why TIPINM is stored
    // as "A".
    auto* tip = new CampoPrueba(v, QStringLiteral("cddTip"), TC::Selector, QStringLiteral("TIPINM"), {}, QStringLiteral("I-INM"));
    tip->cod = QStringLiteral("A");
    (new CampoPrueba(v, QStringLiteral("tbaDir"), TC::Texto, QStringLiteral("DIR"), {}, QStringLiteral("I-INM")))->texto =
        QStringLiteral("Calle 'Mayor'");
    ASSERT_EQ(CED::InsBD(QStringLiteral("InsExp")), 0);
    // "1.234,50" uses a dot for thousands and a comma for decimals. It has to arrive as the double
    // 1234.5, not as text.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT IMPT FROM INM WHERE CODEXP=?"), {EXP}).aDoble(), 1234.5);
    // The apostrophes in "Calle 'Mayor'" are stored as typed, next to the selector's code.
    EXPECT_EQ(Valor(QStringLiteral("SELECT TIPINM & '|' & DIR FROM INM WHERE CODEXP=?"), {EXP}), QStringLiteral("A|Calle 'Mayor'"));

    // The second half starts from an empty window list, with frmDatEnt as the only window.
    ventanas.clear();
    QWidget* e = Ventana(QStringLiteral("frmDatEnt"));
    // This helper builds an I-ENT field with a storage mode, the shown text and a default, and
    // returns it so callers can set extra flags.
    auto campo = [&](const char* nom, TC tipo, const char* col, int modo, const QString& texto, const QString& omision) {
        auto* c = new CampoPrueba(e, QString::fromUtf8(nom), tipo, QString::fromUtf8(col), {}, QStringLiteral("I-ENT"));
        c->modo = modo;
        c->texto = texto;
        c->omision = omision;
        return c;
    };
    // In mode VALCED_BD a date field shown as 05/03/2020 is stored as 20200305, reversed into
    // yyyymmdd.
    campo("tbfConst", TC::Fecha, "FECCONST", VALCED_BD, QStringLiteral("05/03/2020"), {});
    // Mode 1 stores the default as it stands: a date default is already yyyymmdd.
    campo("tbfUtil", TC::Fecha, "FECUTIL", VALCED_OMISION, QStringLiteral("01/01/2000"), QStringLiteral("20191231"));
    // A text field flagged as a date in default mode stores its default 20181130. The shown "x" is
    // ignored.
    campo("tbaFecTxt", TC::Texto, "DOM", VALCED_OMISION, QStringLiteral("x"), QStringLiteral("20181130"))->fecha = true;
    // A text field flagged as a date in mode VALCED_BD converts 24/12/2017 to 20171224, like a
    // real date field.
    campo("tbaFecTxt0", TC::Texto, "TEL", VALCED_BD, QStringLiteral("24/12/2017"), {})->fecha = true;
    // In default mode a plain text field stores its default "-" instead of the typed "escrito".
    campo("tbaOmis", TC::Texto, "FAX", VALCED_OMISION, QStringLiteral("escrito"), QStringLiteral("-"));
    // Mode 2: neither stored nor given a slot; its pair is dropped.
    campo("tbaNinguno", TC::Texto, "WEB", VALCED_NINGUNO, QStringLiteral("no"), {});
    // An empty NOM leaves nothing after the last "|" in the joined result below.
    campo("tbaNom", TC::Texto, "NOM", VALCED_BD, QString(), {});
    // Six fields fill six of the seven pairs; the WEB field takes none, so the seventh pair is
    // removed from the statement.
    ASSERT_EQ(CED::InsBD(QStringLiteral("InsEnt")), 0);
    // The expected string lists, in column order, each stored value produced by the rules above.
    EXPECT_EQ(Valor(QStringLiteral("SELECT FECCONST & '|' & FECUTIL & '|' & DOM & '|' & TEL & '|' & FAX & '|' & NOM "
                                   "FROM ENT WHERE NIF=?"),
                    {NIF}),
              QStringLiteral("20200305|20191231|20181130|20171224|-|"));
    // WEB never appears in the statement, so the row keeps it NULL.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM ENT WHERE WEB IS NULL AND NIF=?"), {NIF}), QStringLiteral("1"));
}

TEST_F(Motor, OrdenDeLasSentenciasYPlantillasSinTocar)
{
    // Statements no control touched run first, in file order, with their variables substituted;
    // then the filled ones in the order of their last filling. A template whose slots no control
    // filled does not run.
    Catalogo({{"InsExp", "I-A", "INSERT INTO EVALUA (CODEXP, EMPRESA) VALUES ($CODEXP, 'fija')", ""},
              {"InsExp", "I-B", "INSERT INTO EVALUA (CODEXP, $C) VALUES ($CODEXP, $V)", ""},
              {"InsExp", "I-C", "INSERT INTO EVALUA (CODEXP, $C) VALUES ($CODEXP, $V)", ""},
              {"InsExp", "I-VACIA", "INSERT INTO INM (CODEXP, $C) VALUES ($CODEXP, $V)", ""},
              {"InsExp", "I-D", "INSERT INTO EVALUA (CODEXP, $C, $C) VALUES ($CODEXP, $V, $V)", ""}});
    // All five statements share the InsExp group. Only their codes and whether a field names them
    // differ.
    dat().CodExp(EXP);
    QWidget* v = Ventana(QStringLiteral("frmAnx24"));
    // Every field writes the same EMPRESA column, so the stored texts show which template ran and
    // in what order.
    auto campo = [&](const char* nom, const char* ins, const char* texto) {
        (new CampoPrueba(v, QString::fromUtf8(nom), TC::Texto, QStringLiteral("EMPRESA"), {}, QString::fromUtf8(ins)))->texto =
            QString::fromUtf8(texto);
    };
    // The fields are created in the order d, c, b. This is the opposite of file order, so the
    // filled templates are expected to run in filling order.
    campo("d1", "I-D", "d");
    campo("c1", "I-C", "c");
    campo("b1", "I-B", "b");
    // I-D has two pairs and one field: its second pair is dropped.
    ASSERT_EQ(CED::InsBD(QStringLiteral("InsExp")), 0);
    // ROWID order is insertion order. The untouched "fija" row comes first, then d, c, b as they
    // were filled; I-VACIA adds nothing.
    EXPECT_EQ(AccesoBD::ListaSQL(QStringLiteral("SELECT EMPRESA FROM EVALUA ORDER BY ROWID")),
              (ListaVariantes{QStringLiteral("fija"), QStringLiteral("d"), QStringLiteral("c"), QStringLiteral("b")}));
    // The INM template had no field, so it did not run and INM stays empty.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INM")), QStringLiteral("0"));
}

TEST_F(Motor, DosControlesLlenanUnaPlantillaEnOrden)
{
    Catalogo({{"InsExp", "I-INM", "INSERT INTO INM (CODEXP, $C, $C) VALUES ($CODEXP, $V, $V)", ""}});
    dat().CodExp(EXP);
    QWidget* v = Ventana(QStringLiteral("frmAnx24"));
    // The frame sits between the window and field "a", and the save still finds that field.
    auto* marco = new QFrame(v);   // controls inside plain containers are walked too
    (new CampoPrueba(marco, QStringLiteral("a"), TC::Texto, QStringLiteral("DIR"), {}, QStringLiteral("I-INM")))->texto =
        QStringLiteral("primero");
    (new CampoPrueba(v, QStringLiteral("b"), TC::Texto, QStringLiteral("TIPINM"), {}, QStringLiteral("I-INM")))->texto =
        QStringLiteral("P");
    // Field "a" was created before "b", so it fills the template's first pair even though it is
    // nested in the frame.
    ASSERT_EQ(CED::InsBD(QStringLiteral("InsExp")), 0);
    // "primero|P" shows that DIR came from the nested field and TIPINM from the direct child.
    EXPECT_EQ(Valor(QStringLiteral("SELECT DIR & '|' & TIPINM FROM INM WHERE CODEXP=?"), {EXP}), QStringLiteral("primero|P"));
}

TEST_F(Motor, RejillasYPresupuestosSeGuardanSolos)
{
    Catalogo({{"InsProgr", "I-PROGR", "INSERT INTO EVALUA (CODEXP, $C) VALUES ($CODEXP, $V)", ""},
              {"InsProgr", "I-OBJ", "INSERT INTO EVALUA (CODEXP, EMPRESA) VALUES ($CODEXP, 'rejilla')", ""},
              {"InsProgr", "I-PRESUP", "INSERT INTO EVALUA (CODEXP, EMPRESA) VALUES ($CODEXP, 'presup')", ""}});
    // EST_PROGR puts the application in the programme state that governs the budget control below.
    dat().CodExp(EXP);
    dat().EstApp(EST_PROGR);
    QWidget* v = Ventana(QStringLiteral("frmAnx34"));
    // Only this grid names an insert code (I-OBJ), so it is the flat grid the save asks to store
    // its rows.
    auto* plana = new RejillaPrueba(v, QStringLiteral("grdObj"), QStringLiteral("I-OBJ"));
    auto* sinIns = new RejillaPrueba(v, QStringLiteral("grdSinIns"));
    auto* jerarq = new RejillaPrueba(v, QStringLiteral("grdJerarq"));
    jerarq->jerarquico = true;
    auto* anual = new PresupPrueba(v, QStringLiteral("ctlPresup1"), 2025);
    // A year of -1 marks this as the total budget control, which the save leaves alone.
    auto* total = new PresupPrueba(v, QStringLiteral("ctlPresupTot"), -1);
    (new CampoPrueba(v, QStringLiteral("tbaNom"), TC::Texto, QStringLiteral("EMPRESA"), {}, QStringLiteral("I-PROGR")))->texto =
        QStringLiteral("campo");
    ASSERT_EQ(CED::InsBD(QStringLiteral("InsProgr")), 0);
    // Each grid or budget control counts how many times it was asked to store. The flat grid with
    // a code and the hierarchical grid are each asked once.
    EXPECT_EQ(plana->guardados, 1);
    // A flat grid with no insert code is never asked to store.
    EXPECT_EQ(sinIns->guardados, 0);
    EXPECT_EQ(jerarq->guardados, 1);
    // The yearly budget control is asked once, and the total is never asked.
    EXPECT_EQ(anual->guardados, 1);
    EXPECT_EQ(total->guardados, 0);
    // The grid's statement and, in a programme, the budget statement are not run by the engine.
    EXPECT_EQ(AccesoBD::ListaSQL(QStringLiteral("SELECT EMPRESA FROM EVALUA")), ListaVariantes{QStringLiteral("campo")});

    // A grid that cannot store its rows stops the save before any template runs.
    Ejecuta(QStringLiteral("DELETE FROM EVALUA"));
    // With respuesta set to 1, the flat grid reports a failed store. InsBD returns 1 and EVALUA
    // stays empty.
    plana->respuesta = 1;
    EXPECT_EQ(CED::InsBD(QStringLiteral("InsProgr")), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM EVALUA")), QStringLiteral("0"));
}

TEST_F(Motor, FallosDelGuardado)
{
    // I-MAL points at a table that does not exist, which is used for the data-layer case at the
    // end.
    Catalogo({{"InsExp", "I-INM", "INSERT INTO INM (CODEXP, $C) VALUES ($CODEXP, $V)", ""},
              {"InsExp", "I-MAL", "INSERT INTO NOEXISTE (A, $C) VALUES (1, $V)", ""}});
    dat().CodExp(EXP);
    QWidget* v = Ventana(QStringLiteral("frmAnx24"));
    // This grid names I-FALTA, which is not in the catalogue. The report gives the routine, form,
    // control, cause and a suggestion.
    auto* g = new RejillaPrueba(v, QStringLiteral("grdInm"), QStringLiteral("I-FALTA"));
    EXPECT_EQ(Informe([] { CED::InsBD(QStringLiteral("InsExp")); }),
              (QStringList{QStringLiteral("Rutina: CED.InsBD"), QStringLiteral("Formulario:frmAnx24"),
                           QStringLiteral("Control:grdInm"),
                           QStringLiteral("Causa: no se ha cargado la sentencia I-FALTA en la lista."),
                           QStringLiteral("Sugerencia: revise lista de sentencias.")}));
    // The grid is deleted so the next case sees only its own field.
    delete g;
    // A field naming I-NADA, which is absent from the group, gives a shorter report headed by the
    // routine in brackets, with the control named as form.field.
    auto* c = new CampoPrueba(v, QStringLiteral("tbaX"), TC::Texto, QStringLiteral("DIR"), {}, QStringLiteral("I-NADA"));
    EXPECT_EQ(Informe([] { CED::InsBD(QStringLiteral("InsExp")); }),
              (QStringList{QStringLiteral("[CED.ActInserts]"), QStringLiteral("No encuentro el Insert de código I-NADA"),
                           QStringLiteral("Control: frmAnx24.tbaX")}));
    delete c;
    // A template with fewer pairs than the controls naming it.
    new CampoPrueba(v, QStringLiteral("a"), TC::Texto, QStringLiteral("DIR"), {}, QStringLiteral("I-INM"));
    new CampoPrueba(v, QStringLiteral("b"), TC::Texto, QStringLiteral("TIPINM"), {}, QStringLiteral("I-INM"));
    const QStringList l = Informe([] { CED::InsBD(QStringLiteral("InsExp")); });
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l.first(), QStringLiteral("[CED.ActInserts]"));
    // The report must name the overfilled template.
    EXPECT_TRUE(l.join(QLatin1Char('\n')).contains(QLatin1String("I-INM")));
    // All fields are removed so that only I-MAL's field takes part in the last save.
    qDeleteAll(v->findChildren<CampoPrueba*>());
    // A statement the engine cannot run is reported by the data layer and ends the save.
    new CampoPrueba(v, QStringLiteral("m"), TC::Texto, QStringLiteral("B"), {}, QStringLiteral("I-MAL"));
    // A non-empty report is all that is checked here; its text comes from the data layer.
    EXPECT_FALSE(Informe([] { CED::InsBD(QStringLiteral("InsExp")); }).isEmpty());
}

// --- Delete group ---------------------------------------------------------------------------------

TEST_F(Motor, GrupoDeBorrado)
{
    // The fourth value is the scope ("norm", "esp" or empty). Both DelExp statements run whatever
    // their scope.
    Catalogo({{"DelExp", "D-1", "DELETE FROM INM WHERE CODEXP=$CODEXP", "norm"},
              {"DelExp", "D-2", "DELETE FROM INV WHERE CODEXP=$CODEXP", "esp"},
              {"DelMal", "D-3", "DELETE FROM NOEXISTE", ""}});
    dat().CodExp(EXP);
    Ejecuta(QStringLiteral("INSERT INTO INM (CODEXP) VALUES (?)"), {EXP});
    // The "otro" row belongs to another dossier and must survive the delete.
    Ejecuta(QStringLiteral("INSERT INTO INM (CODEXP) VALUES ('otro')"));
    Ejecuta(QStringLiteral("INSERT INTO INV (CODEXP) VALUES (?)"), {EXP});
    // Every scope runs.
    EXPECT_EQ(CED::DelBD(QStringLiteral("DelExp")), 0);
    // Only the row for EXP was removed from INM.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INM")), QStringLiteral("1"));
    // INV's only row belonged to EXP, so it is empty.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM INV")), QStringLiteral("0"));
    // A failing delete is fatal.
    EXPECT_FALSE(Informe([] { CED::DelBD(QStringLiteral("DelMal")); }).isEmpty());
}

// --- Loading ------------------------------------------------------------------------------------------

TEST_F(Motor, CargaCursoresTomaLosSelect)
{
    // This catalogue tests what counts as a select. Leading spaces, CR/LF or tabs, and lowercase
    // are accepted. "SELECTED" and an insert are not. A statement with an "esp" scope is left out.
    Catalogo({{"frmA", "S-1", "  select nom FROM ent", ""},
              {"frmA", "S-2", "\r\n\tSELECT 1", ""},
              {"frmA", "S-3", "SELECTED", ""},
              {"frmA", "I-1", "INSERT INTO ENT (NIF) VALUES ('x')", ""},
              {"frmA", "S-4", "SELECT * FROM PRESUP WHERE ANIOEJEC=$ANIOEJEC", ""},
              {"frmA", "S-5", "SELECT 2", "esp"},
              {"frmB", "S-1", "SELECT 1", ""},
              {"frmB", "s-1", "SELECT 2", ""}});
    // Only frmA's statements are considered; frmB's group is loaded separately below.
    QWidget* a = Ventana(QStringLiteral("frmA"));
    CED::ConjuntoCursores c = CED::CargaCursores(a);
    // The keys keep file order and include only the three accepted selects.
    EXPECT_EQ(c.claves(), (QStringList{QStringLiteral("S-1"), QStringLiteral("S-2"), QStringLiteral("S-4")}));
    EXPECT_TRUE(c.item(QStringLiteral("S-1"))->Abierto());
    // S-4, which uses $ANIOEJEC, is loaded but left closed.
    EXPECT_FALSE(c.item(QStringLiteral("S-4"))->Abierto());
    // "S-1" and "s-1" count as the same code in frmB, so loading that window raises a
    // repeated-code report naming the second one.
    EXPECT_EQ(Informe([this] { CED::CargaCursores(Ventana(QStringLiteral("frmB"))); }),
              (QStringList{QStringLiteral("[CED.CargaCursores]"), QStringLiteral("El código de sentencia s-1 está repetido.")}));
}

TEST_F(Motor, BD2FrmCargaLosControles)
{
    // S-A36 belongs to the same group but is meant for the budget control, which receives it as
    // text.
    Catalogo({{"frmDatEnt", "S-DATENT", "SELECT * FROM ENT WHERE NIF=$NIF", ""},
              {"frmDatEnt", "S-A36", "SELECT * FROM PRESUP WHERE ANIOEJEC=$ANIOEJEC", ""},
              {"frmVacia", "S-NADA", "SELECT 1", ""}});
    // The doubled apostrophe inside the SQL literal stores NOM as "Asociación 'Sol'"; the date is
    // stored as yyyymmdd.
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM, FECCONST, CODPROV) VALUES (?, 'Asociación ''Sol''', '20200305', '28')"),
            {NIF});
    dat().NIFEnt(NIF);
    QWidget* v = Ventana(QStringLiteral("frmDatEnt"));
    auto* nom = new CampoPrueba(v, QStringLiteral("tbaNom"), TC::Texto, QStringLiteral("NOM"), QStringLiteral("S-DATENT"));
    auto* fec = new CampoPrueba(v, QStringLiteral("tbfConst"), TC::Fecha, QStringLiteral("FECCONST"), QStringLiteral("S-DATENT"));
    auto* prov = new CampoPrueba(v, QStringLiteral("cddProv"), TC::Selector, QStringLiteral("CODPROV"), QStringLiteral("S-DATENT"));
    // A field whose statement is not in the group loads without a cursor: empty.
    auto* sin = new CampoPrueba(v, QStringLiteral("tbaSin"), TC::Texto, QStringLiteral("NOM"), QStringLiteral("S-OTRA"));
    // The field starts with "viejo" so that emptying it during the load can be seen.
    sin->texto = QStringLiteral("viejo");
    // A field without select code is left alone.
    auto* libre = new CampoPrueba(v, QStringLiteral("tbaLibre"), TC::Texto, QStringLiteral("NOM"));
    // A grid with no select code is still loaded once.
    auto* rej = new RejillaPrueba(v, QStringLiteral("grdJunta"));
    // The budget control names S-A36, which it receives as text below.
    auto* pre = new PresupPrueba(v, QStringLiteral("ctlPresup"), 2025, QStringLiteral("S-A36"));
    CED::BD2Frm(v);
    // Text arrives unescaped, the date is shown as dd/mm/yyyy and the selector receives its code.
    EXPECT_EQ(nom->texto, QStringLiteral("Asociación 'Sol'"));
    EXPECT_EQ(fec->texto, QStringLiteral("05/03/2020"));
    EXPECT_EQ(prov->cod, QStringLiteral("28"));
    // The field whose statement is not in the group is loaded once, with no cursor, which empties
    // it.
    EXPECT_EQ(sin->texto, QString());
    EXPECT_EQ(sin->cargas, 1);
    // The field with no select code is never loaded.
    EXPECT_EQ(libre->cargas, 0);
    EXPECT_EQ(rej->cargas, 1);
    // The budget control receives the statement's raw text with $ANIOEJEC still in it, no cursor
    // is opened for it, and it recalculates once.
    EXPECT_EQ(pre->sqlRecibida, QStringLiteral("SELECT * FROM PRESUP WHERE ANIOEJEC=$ANIOEJEC"));
    EXPECT_FALSE(pre->abiertoRecibido);
    EXPECT_EQ(pre->recalculos, 1);
    // In the default edit mode fields stay unlocked and the grid stays editable.
    EXPECT_FALSE(nom->Locked());
    EXPECT_TRUE(rej->editor);

    // A selector whose statement is missing is a configuration error.
    QWidget* vacia = Ventana(QStringLiteral("frmVacia"));
    // A selector in frmVacia names S-DATENT, which belongs to another group. BD2Frm treats this as
    // a configuration error and names both the code and the group.
    new CampoPrueba(vacia, QStringLiteral("cddX"), TC::Selector, QStringLiteral("A"), QStringLiteral("S-DATENT"));
    EXPECT_EQ(Informe([vacia] { CED::BD2Frm(vacia); }),
              (QStringList{QStringLiteral("[CED.BD2Frm]"),
                           QStringLiteral("¿Quizá no existe ninguna sentencia de código S-DATENT\r\ny grupo frmVacia?")}));
}

TEST_F(Motor, CargarUnaVentanaNoBorraLosCambiosDeOtra)
{
    // Two windows hold fields with the same name, "x", each bound to a select in its own group.
    Catalogo({{"frmA", "S-A", "SELECT 'a' AS X", ""}, {"frmB", "S-B", "SELECT 'b' AS X", ""}});
    QWidget* a = Ventana(QStringLiteral("frmA"));
    QWidget* b = Ventana(QStringLiteral("frmB"));
    auto* ca = new CampoPrueba(a, QStringLiteral("x"), TC::Texto, QStringLiteral("X"), QStringLiteral("S-A"));
    auto* cb = new CampoPrueba(b, QStringLiteral("x"), TC::Texto, QStringLiteral("X"), QStringLiteral("S-B"));
    // Right after a load the window's fields count as unchanged.
    CED::BD2Frm(a);
    EXPECT_FALSE(CED::HayCambios());
    ca->texto = QStringLiteral("editado");
    // Loading b must not reset what a's field records as its original, so a's edit still counts.
    CED::BD2Frm(b);
    EXPECT_EQ(cb->texto, QStringLiteral("b"));
    // Field a still differs from its loaded value after b's load.
    EXPECT_TRUE(ca->Cambiado());
    EXPECT_TRUE(CED::HayCambios());
    // ActContOrigTodos takes every window's current values as the new originals, so nothing counts
    // as changed afterwards.
    CED::ActContOrigTodos();
    EXPECT_FALSE(CED::HayCambios());
}

TEST_F(Motor, SoloLecturaBloqueaTodo)
{
    Catalogo({{"frmAnx22", "S-1", "SELECT 'x' AS X", ""}});
    // Read-only mode is set before the load, and BD2Frm applies it to every control of the window.
    dat().ModoEdicion(MODO_SOLO_LECTURA);
    QWidget* v = Ventana(QStringLiteral("frmAnx22"));
    auto* campo = new CampoPrueba(v, QStringLiteral("tbnX"), TC::Numero, QStringLiteral("X"), QStringLiteral("S-1"));
    auto* sel = new CampoPrueba(v, QStringLiteral("cddX"), TC::Selector, QStringLiteral("X"), QStringLiteral("S-1"));
    auto* rej = new RejillaPrueba(v, QStringLiteral("grdX"));
    // A plain check box inside a frame is not a data field, yet it is disabled too.
    auto* marco = new QFrame(v);
    auto* chk = new QCheckBox(marco);
    CED::BD2Frm(v);
    // Both the numeric field and the selector are locked, and the grid loses its editor.
    EXPECT_TRUE(campo->Locked());
    EXPECT_TRUE(sel->Locked());
    EXPECT_FALSE(rej->editor);
    EXPECT_FALSE(chk->isEnabled());
    // Nothing read-only counts as changed.
    campo->texto = QStringLiteral("5");
    // The field itself sees the new text as a change, but HayCambios ignores changes while in
    // read-only mode.
    EXPECT_TRUE(campo->Cambiado());
    EXPECT_FALSE(CED::HayCambios());
}

// --- Validation ----------------------------------------------------------------------------------

TEST_F(Motor, DatosOKMuestraElPrimerError)
{
    // No statements are needed: DatosOK only asks each field whether it is valid.
    Catalogo({});
    QWidget* v = Ventana(QStringLiteral("frmDatEnt"));
    auto* rej = new RejillaPrueba(v, QStringLiteral("grd"));
    (void)rej;
    // The name field is created before the NIF field, so it comes first when DatosOK checks fields
    // in order.
    auto* a = new CampoPrueba(v, QStringLiteral("tbaNom"), TC::Texto, QStringLiteral("NOM"));
    auto* nif = new CampoPrueba(v, QStringLiteral("tbaNIF"), TC::Texto, QStringLiteral("NIF"));
    // With the cif flag, the NIF field's error message gets the list of valid NIF formats
    // appended.
    nif->cif = true;
    nif->msjErr = QStringLiteral("El NIF de la entidad es incorrecto.");
    a->msjErr = QStringLiteral("No se ha escrito nombre de la entidad");
    // The guion captures each message shown from here on instead of displaying it.
    Mensajes::GuionPrueba guion;
    // With every field valid, DatosOK shows nothing and returns true.
    EXPECT_TRUE(CED::DatosOK());
    nif->valido = false;
    a->valido = false;
    // Both fields are invalid, and only the first one's message, the name's, is shown.
    EXPECT_FALSE(CED::DatosOK());
    nif->valido = true;
    // The name field is still invalid, so its message is shown a second time.
    EXPECT_FALSE(CED::DatosOK());
    a->valido = true;
    nif->valido = false;
    // Only the NIF field is invalid now, so the third message is its own, with the formats
    // appended.
    EXPECT_FALSE(CED::DatosOK());
    // Three failing calls gave exactly one message each.
    ASSERT_EQ(guion->mostrados.size(), 3);
    EXPECT_EQ(guion->mostrados[0].texto, QStringLiteral("No se ha escrito nombre de la entidad"));
    // Validation messages use the Exclamation buttons.
    EXPECT_EQ(guion->mostrados[0].botones, Mensajes::Exclamation);
    EXPECT_EQ(guion->mostrados[2].texto,
              QStringLiteral("El NIF de la entidad es incorrecto.\r\nLos formatos válidos para un NIF son:\r\n\r\n"
                             "* Letra + guión + 8 dígitos + guión + letra. Ejemplo: A-01234567-Z.\r\n"
                             "* Letra + guión + 8 dígitos. Ejemplo: A-01234567.\r\n"
                             "* 8 dígitos + guión + letra. Ejemplo: 01234567-Z."));
}

// --- A value that does not fit its column -----------------------------------------------------------

// A text longer than its column or a number outside it reaches the save: the user reads which
// field (by its label) and what it admits, once; nothing is stored, nothing ends, and the same
// save with a value that fits goes through.
TEST_F(Motor, ValorQueNoCabeSeDiceConLaEtiquetaDeSuCampo)
{
    // The template has two fixed values and two pairs, one for a text field and one for a numeric
    // field.
    Catalogo({{"InsProgr", "I-PROGR", "INSERT INTO PROGR (CODEXP, CODPROGR, $C, $C) VALUES ($CODEXP, '001', $V, $V)", ""}});
    dat().CodExp(EXP);
    QWidget* v = Ventana(QStringLiteral("frmAnx32"));
    auto* nec = new CampoPrueba(v, QStringLiteral("tbaNecSoc"), TC::Texto, QStringLiteral("NECSOC"), {}, QStringLiteral("I-PROGR"));
    // The label ends in ":" but appears in the message without it, quoted in « ».
    nec->setAccessibleName(QStringLiteral("Necesidades sociales:"));
    auto* est = new CampoPrueba(v, QStringLiteral("tbnEstPA"), TC::Numero, QStringLiteral("CODESTPA"), {}, QStringLiteral("I-PROGR"));
    est->setAccessibleName(QStringLiteral("Estado del programa"));
    // Each case sets one field out of range and keeps the other valid.
    const struct {
        const char* caso;
        QString necsoc;
        QString estado;
        QString mensaje;
    } casos[] = {
        {"texto de 300 caracteres", QString(300, QChar(u'ñ')), QStringLiteral("1"),
         QStringLiteral("El campo «Necesidades sociales» tiene un texto demasiado largo: admite como máximo 255 caracteres.\r\n"
                        "Acórtelo y vuelva a guardar.\r\nNo se ha guardado ni cambiado nada.")},
        {"número fuera de su columna", QStringLiteral("Atención a mayores"), QStringLiteral("40000"),
         QStringLiteral("El campo «Estado del programa» tiene un número fuera del intervalo que admite.\r\n"
                        "Corríjalo y vuelva a guardar.\r\nNo se ha guardado ni cambiado nada.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A fresh guion for each case makes its message list hold only that case's messages.
        Mensajes::GuionPrueba guion;
        nec->texto = c.necsoc;
        est->texto = c.estado;
        // r starts at -1 so the check below shows that Protege really assigned the result.
        int r = -1;
        // Told by the boundary of the save that runs the inserts.
        EXPECT_TRUE(Informe([&] { r = ErroresBD::Protege([] { return CED::InsBD(QStringLiteral("InsProgr")); }, 1); }).isEmpty());
        EXPECT_EQ(r, 1);
        EXPECT_EQ(guion->textos(), QStringList{c.mensaje});
        // The failed save leaves PROGR without a row for EXP.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PROGR WHERE CODEXP=?"), {EXP}), QStringLiteral("0"));
    }
    Mensajes::GuionPrueba guion;
    // Exactly 255 characters fits the column limit stated in the message, so this save succeeds.
    nec->texto = QString(255, QChar(u'ñ'));
    est->texto = QStringLiteral("2");
    EXPECT_EQ(CED::InsBD(QStringLiteral("InsProgr")), 0);
    EXPECT_TRUE(guion->textos().isEmpty());
    // LEN confirms that all 255 characters were stored, together with the status 2.
    EXPECT_EQ(Valor(QStringLiteral("SELECT LEN(NECSOC) & '/' & CODESTPA FROM PROGR WHERE CODEXP=?"), {EXP}), QStringLiteral("255/2"));
}

} // namespace
