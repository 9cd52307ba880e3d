// The project windows of Annex IV beyond the first and the budget (activities and
// beneficiaries, place, staff and volunteers, technical means and earlier grants, help and
// later expenses): loaded as the project level loads them, checked, stored through the
// project's groups, rolled up into the programme, and a stored project saved again untouched.
#include "comun/Hijos.h"
#include "shell/ShellPrueba.h"

#include "annexes/frmAnx35.h"
#include "annexes/frmAnx42.h"
#include "annexes/frmAnx44.h"
#include "annexes/frmAnx45.h"
#include "annexes/frmAnx471.h"
#include "annexes/frmAnx472.h"
#include "annexes/frmAnx48.h"
#include "binding/CEDFormularios.h"
#include "checks/Descuadres.h"
#include "checks/frmInfoDescuadres.h"
#include "data/clsCursor.h"
#include "controls/ctlCabNombre.h"
#include "controls/ctlCodDesc.h"
#include "controls/ctlGrd.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxBloq.h"
#include "controls/ctlTextBoxNum.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest/QTest>

#include <algorithm>

using namespace PruebasShell;

namespace {

// The entity and dossier keys every test shares. Every helper query filters by EXP, so rows of
// another dossier are never seen.
const QString NIF = QStringLiteral("G12345678");
const QString EXP = QStringLiteral("101G1234567820130301");

// Every project table, with the rows of one project.
const QStringList TABLAS_PROY = {"proy",         "presupproy", "localiz",       "benefproy_pa", "activproy",  "activproy_pa",
                                 "profalproy",   "profalproy_pa", "volproy",    "volproy_pa",   "subvantproy"};

// The rows of a table for one project, each as its columns' texts joined by "|", sorted (the
// order of rows in a table means nothing; their codes are among the columns).
QStringList Filas(const QString& tabla, const QString& progr = QStringLiteral("001"), const QString& proy = QStringLiteral("001"))
{
    QStringList l;
    clsCursor c;
    // Only the table name is spliced into the text. The three keys are bound as parameters, so
    // each table passed here must have codexp, codprogr and codproy columns.
    c.SQL = QStringLiteral("SELECT * FROM %1 WHERE codexp=? AND codprogr=? AND codproy=?").arg(tabla);
    c.Parametros << EXP << progr << proy;
    c.Abrir();
    while (!c.EOF_()) {
        QStringList f;
        // Null cells become the marker <nulo>, so a null cell and an empty text give different row
        // strings.
        for (int i = 0; i < c.NumColumnas(); ++i)
            f << (c.Campo(i).esNulo() ? QStringLiteral("<nulo>") : c.Campo(i).aTexto());
        l << f.join(u'|');
        c.MoverSiguiente();
    }
    c.Cerrar();
    // Sorting makes the comparison ignore the order the database returns. Rows for codes 0002 and
    // 0001 compare equal whichever comes first.
    std::sort(l.begin(), l.end());
    return l;
}

// Types text key by key as a Spanish keyboard does: plain characters as their keys, accented
// letters as a key event carrying the letter.
void Escribe(QWidget* w, const QString& texto)
{
    for (QChar c : texto) {
        // Characters below 0x80 go through keyClick as their Latin-1 char. A letter such as "ó" is
        // sent as one event whose key is the upper-case letter's code and whose text is the letter
        // itself.
        if (c.unicode() < 0x80)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

// Returns the first value of the query as text. The default parameters hold only EXP, so a query
// relying on them must have exactly one placeholder.
QString Texto(const QString& sql, const ListaVariantes& p = {EXP}) { return AccesoBD::ValorSQL(sql, p).aTexto(); }

// The rows a grid shows, one "a|b|c" per row.
QStringList Rejilla(const ctlGrd* g)
{
    QStringList l;
    // ctlGrd counts rows and columns from 1. A grid of 2 rows and 3 columns gives two strings with
    // two "|" each; an empty cell leaves two bars side by side, as in "2013||".
    for (int f = 1; f <= g->NumFilas(); ++f) {
        QStringList fila;
        for (int c = 1; c <= g->NumCols(); ++c)
            fila << g->TextXY(f, c);
        l << fila.join(u'|');
    }
    return l;
}

// Each test starts from a fresh shell with an open connection, the main window and the entity row.
// Mismatch reports are captured as text instead of being shown.
class VentanasProy : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        AbreConexion();
        Principal();
        QApplication::setActiveWindow(principal);
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Asociación de Prueba')"), {NIF});
        // The installed presenter records each report's lblMsj text in informes. The previous
        // presenter is kept in anterior so TearDown can put it back.
        anterior = Descuadres::InstalaPresentacion([this](frmInfoDescuadres& f) { informes << Hijo<QLabel>(f, QStringLiteral("lblMsj"))->text(); });
    }
    void TearDown() override
    {
        // Restored before Shell::TearDown, so no later test sees this fixture's presenter.
        Descuadres::InstalaPresentacion(anterior);
        Shell::TearDown();
    }

    // The dossier of call 101 published in 2013 with iAnios execution years (none when 0),
    // and programme 001 of kind iEstPA with a budget row per year.
    void Expediente(int iAnios, int iEstPA)
    {
        // When iAnios is 0 the years column is stored as null. This is the "sin número de años"
        // case of the beneficiaries test.
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) VALUES (?, ?, '101', '20130301', ?)"),
                {EXP, NIF, iAnios == 0 ? Variante::Nulo() : Variante(iAnios)});
        Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA) VALUES (?, '001', 'Programa', ?)"),
                {EXP, iEstPA});
        // A programme with iEstPA 0 gets one budget row whatever iAnios says; otherwise it gets
        // iAnios rows from 2013 up. Expediente(3, 1) gives 2013, 2014 and 2015; Expediente(0, 1)
        // gives none.
        const int anios = iEstPA == 0 ? 1 : iAnios;
        for (int i = 0; i < anios; ++i)
            Ejecuta(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC) VALUES (?, '001', ?)"),
                    {EXP, QString::number(2013 + i)});
        // The context is set to the rows just inserted, so the windows loaded next read this
        // dossier and programme.
        clsDatSolic& d = DatSolic();
        d.NIFEnt(NIF);
        d.CodExp(EXP);
        d.CodProgr(QStringLiteral("001"));
        d.EstPA(iEstPA);
    }

    // Project 001 of the programme as its level opens it, its windows loaded in level order.
    void Proyecto(bool bNuevo)
    {
        // Windows are closed and pending events processed before the context changes, so no window
        // of the previous project survives into this one.
        IU::CierraVentanas();
        Procesa();
        clsDatSolic& d = DatSolic();
        d.CodProy(QStringLiteral("001"));
        d.EstApp(EST_PROY);
        d.TipOper(bNuevo ? OPER_ALTA : OPER_MODIF);
        d.ModoEdicion(MODO_EDITABLE);
        // Each window of the project level is loaded in that order. An ASSERT here only leaves
        // Proyecto, so callers check the window they use again.
        for (const QString& v : IU::VentanasNivelProy())
            ASSERT_NE(IU::CargaVentana(v), nullptr) << qPrintable(v);
    }

    template <class T>
    T* V(const char* nombre)
    {
        // Gives nullptr when no window of that name is loaded or when it is not of type T.
        return qobject_cast<T*>(IU::VentanaPorNombre(QString::fromLatin1(nombre)));
    }

    // A stored two-year project with every table filled, its activities, staff and volunteers
    // two by two under the same name.
    void ProyectoCompleto()
    {
        // A two-year programme, so every per-year table below has rows for 2013 and 2014.
        Expediente(2, 1);
        const ListaVariantes k{EXP};
        // Positional inserts: the values must follow the column order of PROY, and of each table
        // below.
        Ejecuta(QStringLiteral("INSERT INTO PROY VALUES (?, '001', '001', 'Comedor', 'B-12345678', 'Ejecutora', 'Objetivos', "
                               "'Descripción', 'Necesidad', 'Por renta', 'Según ingresos', 'Limpieza', 'Cocina', 1200.5, "
                               "'Gastos de luz', 'Ayuda municipal', 'Convenio con el Ayuntamiento')"),
                k);
        for (const char* anio : {"2013", "2014"})
            Ejecuta(QStringLiteral("INSERT INTO PRESUPPROY VALUES (?, '001', '001', ?, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                                   "0, 0, 0, 0, 0, 25.75)"),
                    {EXP, anio});
        // Section 6 stores 30 beneficiaries, equal to 20 + 10 of the two rows of BENEFPROY_PA
        // below. The 5.5.1 and 6 test breaks this equality by typing 31.
        Ejecuta(QStringLiteral("INSERT INTO LOCALIZ VALUES (?, '001', '001', '13', '28', '079', 30)"), k);
        // The 2013 row holds 20 and 15.5, the 2014 row 10 and 0. Once a second project adds 5 and
        // 1 in 2014, the rollup expects 20|15,5 for 2013 and 15|1 for 2014.
        Ejecuta(QStringLiteral("INSERT INTO BENEFPROY_PA VALUES (?, '001', '001', '2013', 20, 15.5)"), k);
        Ejecuta(QStringLiteral("INSERT INTO BENEFPROY_PA VALUES (?, '001', '001', '2014', 10, 0)"), k);
        for (const char* cod : {"0001", "0002"}) {
            const ListaVariantes p{EXP, cod};
            Ejecuta(QStringLiteral("INSERT INTO ACTIVPROY VALUES (?, '001', '001', '20130401', '20130630', 'Taller', ?)"), p);
            Ejecuta(QStringLiteral("INSERT INTO PROFALPROY VALUES (?, '001', '001', 'Psicóloga', ?)"), p);
            Ejecuta(QStringLiteral("INSERT INTO VOLPROY VALUES (?, '001', '001', 'Monitor', ?)"), p);
            for (const char* anio : {"2013", "2014"}) {
                // Code 0001 gives 10 in 2013 and 11 in 2014; code 0002 gives 20 and 21. The sum 10
                // + 11 + 20 + 21 = 62 is the total checked for staff and volunteers.
                const int n = QByteArray(cod).toInt() * 10 + (QByteArray(anio) == "2014" ? 1 : 0);
                const ListaVariantes q{EXP, cod, anio, n};
                Ejecuta(QStringLiteral("INSERT INTO ACTIVPROY_PA VALUES (?, '001', '001', ?, ?, ?)"), q);
                // Each staff row has 100 hours, 500.25 pay and 650.75 expense, and each volunteer
                // row 40 hours. Four rows give the totals 400, 2001, 2603 and 160 checked later.
                Ejecuta(QStringLiteral("INSERT INTO PROFALPROY_PA VALUES (?, '001', '001', ?, ?, ?, 100, 500.25, 150.5, 650.75)"), q);
                Ejecuta(QStringLiteral("INSERT INTO VOLPROY_PA VALUES (?, '001', '001', ?, ?, ?, 'Acompañar', 40)"), q);
            }
        }
        // Two earlier grants, so subvantproy is not empty for the save and delete tests.
        Ejecuta(QStringLiteral("INSERT INTO SUBVANTPROY VALUES (?, '001', '001', '2011', 'Ministerio', 3000)"), k);
        Ejecuta(QStringLiteral("INSERT INTO SUBVANTPROY VALUES (?, '001', '001', '2012', 'Comunidad de Madrid', 1500.25)"), k);
    }

    // Opens the stored project through the context, as the project dialog does.
    void AbreProyecto()
    {
        clsDatSolic& d = DatSolic();
        d.NIFEnt(NIF);
        // Each step must succeed. An ASSERT here only returns from AbreProyecto, and the caller
        // carries on.
        ASSERT_TRUE(d.EditExp(EXP, OPER_MODIF));
        ASSERT_TRUE(d.EditProgr(QStringLiteral("001")));
        ASSERT_TRUE(d.EditProy(QStringLiteral("001")));
        // Lets the windows opened by the context finish loading before the test reads them.
        Procesa();
    }

    // What the save showed: its message, or the mismatch report that took its place.
    QStringList Mostrado() { return guion->textos() + informes; }

    // The presenter in place before SetUp, restored by TearDown.
    Descuadres::PresentaInforme anterior;
    // The text of every mismatch report presented during the test, in order.
    QStringList informes;
};

} // namespace

TEST_F(VentanasProy, BeneficiariosDeUnProyectoNuevoUnoPorAnio)
{
    struct Caso {
        const char* nombre;
        int aniosExp;  // dossier's execution years (0: none stored)
        int estPA;
        QStringList anios;
    } casos[] = {
        {"programa anual", 3, 0, {"2013"}},
        {"programa plurianual de tres años", 3, 1, {"2013", "2014", "2015"}},
        {"expediente sin número de años", 0, 1, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The entity row from SetUp stays. The dossier, programme and budget are cleared so each
        // case can insert them again under the same key.
        Ejecuta(QStringLiteral("DELETE FROM EXP"));
        Ejecuta(QStringLiteral("DELETE FROM PROGR"));
        Ejecuta(QStringLiteral("DELETE FROM PRESUP"));
        Expediente(c.aniosExp, c.estPA);
        Proyecto(true);
        auto* v = V<frmAnx44>("frmAnx44");
        ASSERT_NE(v, nullptr);
        ctlGrd* g = Hijo<ctlGrd>(v, QStringLiteral("grdNumBenef"));
        // The grid has exactly one row per year of the case; the dossier with no years gives an
        // empty grid.
        ASSERT_EQ(g->NumFilas(), c.anios.size());
        for (int i = 0; i < c.anios.size(); ++i) {
            EXPECT_EQ(g->TextXY(i + 1, 1), c.anios[i]);
            EXPECT_TRUE(g->TextXY(i + 1, 2).isEmpty());
        }
        // Only Abrir: the user fills the years, never adds or removes one.
        EXPECT_EQ(g->OpcMenu(), QStringLiteral("100"));
        // With every count blank, the locked total shows 0.
        EXPECT_EQ(Hijo<ctlTextBoxBloq>(v, QStringLiteral("tbbNumBenef"))->Caja()->toPlainText(), QStringLiteral("0"));
    }
}

TEST_F(VentanasProy, UnProyectoGuardadoSinBeneficiariosRecibeSusAnios)
{
    // Two budget years, 2013 and 2014. Project 001 has no beneficiary rows, and project 002 has
    // only a 2014 row.
    Expediente(2, 1);
    Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY) VALUES (?, '001', '001', 'Sin filas')"), {EXP});
    Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY) VALUES (?, '001', '002', 'Con filas')"), {EXP});
    Ejecuta(QStringLiteral("INSERT INTO BENEFPROY_PA VALUES (?, '001', '002', '2014', 7, 2.5)"), {EXP});

    Proyecto(false);
    auto* v = V<frmAnx44>("frmAnx44");
    ASSERT_NE(v, nullptr);
    // Each year of the programme arrives as a row with a blank number and amount.
    EXPECT_EQ(Rejilla(Hijo<ctlGrd>(v, QStringLiteral("grdNumBenef"))), (QStringList{"2013||", "2014||"}));
    // Given, not typed: opening the project changes nothing.
    EXPECT_FALSE(clsDatSolic::HayControlCambiado());

    // A project with rows keeps exactly those.
    IU::CierraVentanas();
    // Only the project code of the context changes, and only the beneficiaries window is loaded
    // again for project 002.
    DatSolic().CodProy(QStringLiteral("002"));
    ASSERT_NE(IU::CargaVentana(QStringLiteral("frmAnx44")), nullptr);
    v = V<frmAnx44>("frmAnx44");
    // The stored 2.5 is shown with a decimal comma and two decimals. Project 002 keeps its lone
    // 2014 row and gets no 2013 row; the total, 7, is that row's number.
    EXPECT_EQ(Rejilla(Hijo<ctlGrd>(v, QStringLiteral("grdNumBenef"))), QStringList{"2014|7|2,50"});
    EXPECT_EQ(Hijo<ctlTextBoxBloq>(v, QStringLiteral("tbbNumBenef"))->Caja()->toPlainText(), QStringLiteral("7"));
}

TEST_F(VentanasProy, ComunidadProvinciaYLocalidadEnCadenaYObligatorias)
{
    Expediente(1, 0);
    Proyecto(true);
    auto* v = V<frmAnx45>("frmAnx45");
    ASSERT_NE(v, nullptr);
    auto* cddCCAA = Hijo<ctlCodDesc>(v, QStringLiteral("cddCCAA"));
    auto* cddProv = Hijo<ctlCodDesc>(v, QStringLiteral("cddProv"));
    auto* cddLoc = Hijo<ctlCodDesc>(v, QStringLiteral("cddLoc"));
    auto* tbnNumBenef = Hijo<ctlTextBoxNum>(v, QStringLiteral("tbnNumBenef"));
    // The community list is filled on load, with 20 entries. Provinces stay empty until a
    // community is chosen.
    EXPECT_EQ(cddCCAA->Entradas().size(), 20);
    EXPECT_TRUE(cddProv->Entradas().isEmpty());

    cddCCAA->Act(QStringLiteral("13"));
    EXPECT_TRUE(cddProv->Entradas().contains(QPair<QString, QString>("28", "Madrid")));
    cddProv->Act(QStringLiteral("28"));
    EXPECT_GT(cddLoc->Entradas().size(), 100);
    cddLoc->Act(QStringLiteral("079"));
    EXPECT_EQ(cddLoc->Desc(), QStringLiteral("Madrid"));

    // Another province empties only the locality; another community both.
    cddCCAA->Act(QStringLiteral("07"));
    // Province 47, locality 001, then province 05. Changing the province must clear the locality
    // and refill its list for the new province.
    cddProv->Act(QStringLiteral("47"));
    cddLoc->Act(QStringLiteral("001"));
    cddProv->Act(QStringLiteral("05"));
    EXPECT_EQ(cddCCAA->Cod(), QStringLiteral("07"));
    EXPECT_TRUE(cddLoc->Cod().isEmpty());
    EXPECT_EQ(cddLoc->Entradas().value(0).second, QStringLiteral("Adanero"));
    cddLoc->Act(QStringLiteral("001"));
    // Changing the community clears both the province and the locality, and leaves the locality
    // list empty.
    cddCCAA->Act(QStringLiteral("13"));
    EXPECT_TRUE(cddProv->Cod().isEmpty());
    EXPECT_TRUE(cddLoc->Cod().isEmpty());
    EXPECT_TRUE(cddLoc->Entradas().isEmpty());

    // Each piece is mandatory, in screen order (the other windows' mandatory fields filled).
    auto* v42 = V<frmAnx42>("frmAnx42");
    ASSERT_NE(v42, nullptr);
    // The project name goes in key by key, accented letters included. The other fields of the
    // window are set directly.
    Escribe(Hijo<QLineEdit>(Hijo<ctlCabProy>(v42, QStringLiteral("cabProy")), QStringLiteral("tbaNom")), QStringLiteral("Atención en el barrio"));
    Hijo<ctlTextBoxAlfaNum>(v42, QStringLiteral("tbaNIFEntEjec"))->setText(QStringLiteral("B-12345678"));
    Hijo<ctlTextBoxAlfaNum>(v42, QStringLiteral("tbaNomEntEjec"))->setText(QStringLiteral("Ejecutora"));
    struct Caso {
        const char* ccaa;
        const char* prov;
        const char* loc;
        const char* benef;
        const char* mensaje;
    } casos[] = {
        {"", "", "", "5", "La comunidad autónoma del apartado 6 es obligatoria"},
        {"13", "", "", "5", "La provincia del apartado 6 es obligatoria"},
        {"13", "28", "", "5", "La localidad del apartado 6 es obligatoria"},
        {"13", "28", "079", "", "El número de beneficiarios del apartado 6 es obligatorio"},
        {"13", "28", "079", "5", nullptr},
    };
    // An empty code clears its box. The count is cleared by select-all and backspace before
    // typing, and an empty benef types nothing. DatosOK passes only for the full case, and the
    // first message shown must be the case's own.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje ? c.mensaje : "completo");
        cddCCAA->Act(QString::fromLatin1(c.ccaa));
        cddProv->Act(QString::fromLatin1(c.prov));
        cddLoc->Act(QString::fromLatin1(c.loc));
        tbnNumBenef->Caja()->setFocus();
        tbnNumBenef->Caja()->selectAll();
        QTest::keyClick(tbnNumBenef->Caja(), Qt::Key_Backspace);
        QTest::keyClicks(tbnNumBenef->Caja(), QString::fromLatin1(c.benef));
        // Cleared so value(0) is this check's message. For the full case value(0) of an empty list
        // is an empty QString, which is what is expected.
        guion->mostrados.clear();
        EXPECT_EQ(CED::DatosOK(), c.mensaje == nullptr);
        EXPECT_EQ(guion->textos().value(0), c.mensaje ? QString::fromUtf8(c.mensaje) : QString());
    }
}

TEST_F(VentanasProy, ElLugarGuardadoSeMuestraConSusListasYSinCambios)
{
    Expediente(1, 0);
    Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY) VALUES (?, '001', '001', 'P')"), {EXP});
    Ejecuta(QStringLiteral("INSERT INTO LOCALIZ VALUES (?, '001', '001', '07', '47', '002', 12)"), {EXP});
    Proyecto(false);
    auto* v = V<frmAnx45>("frmAnx45");
    ASSERT_NE(v, nullptr);
    auto* cddProv = Hijo<ctlCodDesc>(v, QStringLiteral("cddProv"));
    auto* cddLoc = Hijo<ctlCodDesc>(v, QStringLiteral("cddLoc"));
    EXPECT_EQ(Hijo<ctlCodDesc>(v, QStringLiteral("cddCCAA"))->Text(), QStringLiteral("07 - Castilla y León"));
    EXPECT_EQ(cddProv->Text(), QStringLiteral("47 - Valladolid"));
    EXPECT_EQ(cddLoc->Text(), QStringLiteral("002 - Aguasal"));
    EXPECT_EQ(cddProv->Entradas().size(), 10);  // the nine provinces and the community itself
    EXPECT_EQ(cddLoc->Entradas().value(0).second, QStringLiteral("Adalia"));
    EXPECT_EQ(Hijo<ctlTextBoxNum>(v, QStringLiteral("tbnNumBenef"))->Caja()->text(), QStringLiteral("12"));
    // Showing the stored codes and their lists counts as no change.
    EXPECT_FALSE(clsDatSolic::HayControlCambiado());
}

TEST_F(VentanasProy, UnaComunidadDesconocidaSeAvisaYElLugarQuedaVacio)
{
    Expediente(1, 0);
    Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY, NIFENTEJEC, NOMENTEJEC) "
                           "VALUES (?, '001', '001', 'P', 'B-12345678', 'E')"),
            {EXP});
    // The community code is not in the list; the province and locality codes exist.
    Ejecuta(QStringLiteral("INSERT INTO LOCALIZ VALUES (?, '001', '001', '99', '28', '079', 12)"), {EXP});
    // Cleared so only what the load shows is counted.
    guion->mostrados.clear();
    Proyecto(false);
    // Told once, and the project is open: nothing ended the program.
    ASSERT_EQ(guion->textos().size(), 1);
    EXPECT_TRUE(guion->textos()[0].startsWith(QStringLiteral("Este proyecto es de la comunidad autónoma 99, que no existe.")))
        << qPrintable(guion->textos()[0]);
    auto* v = V<frmAnx45>("frmAnx45");
    ASSERT_NE(v, nullptr);
    auto* cddCCAA = Hijo<ctlCodDesc>(v, QStringLiteral("cddCCAA"));
    auto* cddProv = Hijo<ctlCodDesc>(v, QStringLiteral("cddProv"));
    EXPECT_TRUE(cddCCAA->Cod().isEmpty());
    EXPECT_TRUE(cddProv->Cod().isEmpty());
    EXPECT_TRUE(Hijo<ctlCodDesc>(v, QStringLiteral("cddLoc"))->Cod().isEmpty());
    // The count of section 6 is still loaded although all three codes are empty.
    EXPECT_EQ(Hijo<ctlTextBoxNum>(v, QStringLiteral("tbnNumBenef"))->Caja()->text(), QStringLiteral("12"));
    // The save asks for the community; once chosen the place can be completed.
    guion->mostrados.clear();
    // The emptied community is what the save check stops at first.
    EXPECT_FALSE(CED::DatosOK());
    EXPECT_EQ(guion->textos().value(0), QStringLiteral("La comunidad autónoma del apartado 6 es obligatoria"));
    cddCCAA->Act(QStringLiteral("13"));
    EXPECT_TRUE(cddProv->Entradas().contains(QPair<QString, QString>("28", "Madrid")));

    // A project with no place stored is no unknown community.
    Ejecuta(QStringLiteral("DELETE FROM LOCALIZ"));
    guion->mostrados.clear();
    // Loading a project with no place must show nothing at all.
    Proyecto(false);
    EXPECT_TRUE(guion->textos().isEmpty()) << qPrintable(guion->textos().join(u'\n'));
}

TEST_F(VentanasProy, LineasDelMismoNombreEnDosAniosNoSeMezclan)
{
    ProyectoCompleto();
    Proyecto(false);
    auto* v44 = V<frmAnx44>("frmAnx44");
    auto* v471 = V<frmAnx471>("frmAnx471");
    ASSERT_NE(v44, nullptr);
    auto* grdActiv = Hijo<ctlGrd>(v44, QStringLiteral("grdActiv"));
    ASSERT_NE(v471, nullptr);
    auto* grdDatGlobEquip = Hijo<ctlGrd>(v471, QStringLiteral("grdDatGlobEquip"));
    auto* grdPerlVol = Hijo<ctlGrd>(v471, QStringLiteral("grdPerlVol"));
    // Two activities of the same name and dates: two groups of two years; the group's other
    // year shows the parent's cells blank.
    EXPECT_EQ(Rejilla(grdActiv), (QStringList{"Taller|01/04/2013|30/06/2013|2013|10", "|||2014|11",
                                                     "Taller|01/04/2013|30/06/2013|2013|20", "|||2014|21"}));
    // Every grid groups rows the same way: row 2 belongs to the group starting at row 1, and rows
    // 3 and 4 to the group starting at row 3. The same names never merge into one group of four.
    for (ctlGrd* g : {grdActiv, grdDatGlobEquip, grdPerlVol}) {
        SCOPED_TRACE(qPrintable(g->objectName()));
        ASSERT_EQ(g->NumFilas(), 4);
        EXPECT_EQ(g->PrimeraFilaGrupo(2), 1);
        EXPECT_EQ(g->PrimeraFilaGrupo(3), 3);
        EXPECT_EQ(g->PrimeraFilaGrupo(4), 3);
    }
    EXPECT_EQ(Rejilla(grdDatGlobEquip),
              (QStringList{"Psicóloga|2013|10|100|500,25|150,50|650,75", "|2014|11|100|500,25|150,50|650,75",
                           "Psicóloga|2013|20|100|500,25|150,50|650,75", "|2014|21|100|500,25|150,50|650,75"}));
    EXPECT_EQ(Rejilla(grdPerlVol), (QStringList{"Monitor|2013|10|Acompañar|40", "|2014|11|Acompañar|40",
                                                        "Monitor|2013|20|Acompañar|40", "|2014|21|Acompañar|40"}));
    // The totals of section 8.1.
    EXPECT_EQ(Hijo<ctlTextBoxBloq>(v471, QStringLiteral("tbbTotNum"))->Caja()->toPlainText(), QStringLiteral("62"));
    // Totals over the four rows: the count 10 + 11 + 20 + 21 = 62 (for volunteers too). Hours are
    // 4 × 100 = 400, pay 4 × 500,25 = 2.001,00, expense 4 × 650,75 = 2.603,00, and volunteer hours
    // 4 × 40 = 160.
    EXPECT_EQ(Hijo<ctlTextBoxBloq>(v471, QStringLiteral("tbbTotNumHoras"))->Caja()->toPlainText(), QStringLiteral("400"));
    EXPECT_EQ(Hijo<ctlTextBoxBloq>(v471, QStringLiteral("tbbTotRetrib"))->Caja()->toPlainText(), QStringLiteral("2.001,00"));
    EXPECT_EQ(Hijo<ctlTextBoxBloq>(v471, QStringLiteral("tbbTotGast"))->Caja()->toPlainText(), QStringLiteral("2.603,00"));
    EXPECT_EQ(Hijo<ctlTextBoxBloq>(v471, QStringLiteral("tbbTotNumVol"))->Caja()->toPlainText(), QStringLiteral("62"));
    EXPECT_EQ(Hijo<ctlTextBoxBloq>(v471, QStringLiteral("tbbTotNumHorasVol"))->Caja()->toPlainText(), QStringLiteral("160"));
}

TEST_F(VentanasProy, UnProyectoSobreviveIntactoAUnGuardado)
{
    ProyectoCompleto();
    QMap<QString, QStringList> antes;
    // Each table must have rows, or an unchanged empty table would pass the comparison without
    // proving anything.
    for (const QString& t : TABLAS_PROY) {
        antes[t] = Filas(t);
        ASSERT_FALSE(antes[t].isEmpty()) << qPrintable(t);
    }
    AbreProyecto();
    EXPECT_FALSE(clsDatSolic::HayControlCambiado());
    guion->mostrados.clear();
    // The pre-save check must pass first. If it fails, the messages it showed are printed.
    ASSERT_TRUE(DatSolic().DatOK()) << qPrintable(guion->textos().join(u'\n'));
    ASSERT_TRUE(DatSolic().GuardaBD());
    // The save shows exactly one thing: its message, or a mismatch report captured in informes.
    ASSERT_EQ(Mostrado().size(), 1);
    EXPECT_TRUE(Mostrado()[0].startsWith(QStringLiteral("Se han guardado los datos del proyecto"))) << qPrintable(Mostrado()[0]);
    // After the save every table holds the same rows as before, null cells included.
    for (const QString& t : TABLAS_PROY)
        EXPECT_EQ(Filas(t), antes[t]) << qPrintable(t);

    // Saved twice, and reopened: still the same, and nothing counts as changed.
    ASSERT_TRUE(DatSolic().GuardaBD());
    // Reopened after a second save. Loading it again must still mark nothing as changed.
    AbreProyecto();
    EXPECT_FALSE(clsDatSolic::HayControlCambiado());
    for (const QString& t : TABLAS_PROY)
        EXPECT_EQ(Filas(t), antes[t]) << qPrintable(t);
}

TEST_F(VentanasProy, ElGuardadoConsolidaBeneficiariosPersonalYLugarEnElPrograma)
{
    ProyectoCompleto();
    // A second project of the programme, with beneficiaries in 2014 only.
    Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY, NIFENTEJEC, NOMENTEJEC) "
                           "VALUES (?, '001', '002', 'Otro', 'B87654321', 'Otra')"),
            {EXP});
    // Project 002 adds only 2014: 5 beneficiaries and 1 amount.
    Ejecuta(QStringLiteral("INSERT INTO BENEFPROY_PA VALUES (?, '001', '002', '2014', 5, 1)"), {EXP});
    // A third volunteer entry, so the programme has 2 + 1 = 3 entries and 160 + 8 = 168 hours.
    Ejecuta(QStringLiteral("INSERT INTO VOLPROY VALUES (?, '001', '002', 'Conductor', '0001')"), {EXP});
    Ejecuta(QStringLiteral("INSERT INTO VOLPROY_PA VALUES (?, '001', '002', '0001', '2013', 3, 'Transporte', 8)"), {EXP});
    AbreProyecto();
    ASSERT_TRUE(DatSolic().GuardaBD());

    // One programme row per year, 2013 and 2014, for the two projects together.
    EXPECT_EQ(AccesoBD::ListaSQL(QStringLiteral("SELECT anioejec & '|' & numbenef & '|' & imptbenef FROM benefprogr_pa "
                                                "WHERE codexp=? AND codprogr='001' ORDER BY anioejec"),
                                 {EXP})
                  .size(),
              2);
    EXPECT_EQ(Texto(QStringLiteral("SELECT numbenef & '|' & imptbenef FROM benefprogr_pa WHERE codexp=? AND anioejec='2013'")),
              QStringLiteral("20|15,5"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT numbenef & '|' & imptbenef FROM benefprogr_pa WHERE codexp=? AND anioejec='2014'")),
              QStringLiteral("15|1"));
    // Each project entry becomes a programme entry, same-named ones too.
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM profalprogr WHERE codexp=? AND categ='Psicóloga'")), QStringLiteral("2"));
    // The programme's staff count equals the project's 62, since project 002 has no staff.
    EXPECT_EQ(Texto(QStringLiteral("SELECT SUM(num) FROM profalprogr_pa WHERE codexp=?")), QStringLiteral("62"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM volprogr WHERE codexp=?")), QStringLiteral("3"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT SUM(numhoras) FROM volprogr_pa WHERE codexp=?")), QStringLiteral("168"));
    // The place of the project in the programme's distribution, shown by its Annex III window.
    ASSERT_NE(IU::CargaVentana(QStringLiteral("frmAnx35")), nullptr);
    auto* v35 = V<frmAnx35>("frmAnx35");
    ASSERT_NE(v35, nullptr);
    auto* grdLocaliz = Hijo<ctlGrd>(v35, QStringLiteral("grdLocaliz"));
    ASSERT_GE(grdLocaliz->NumFilas(), 1);
    // Column 3 shows the locality as code and name, and column 6 the 30 beneficiaries stored in
    // LOCALIZ.
    EXPECT_EQ(grdLocaliz->TextXY(1, 3), QStringLiteral("079 - Madrid"));
    EXPECT_EQ(grdLocaliz->TextXY(1, 6), QStringLiteral("30"));
}

TEST_F(VentanasProy, LosBeneficiariosDeLosApartados551Y6DebenCoincidir)
{
    ProyectoCompleto();
    AbreProyecto();
    auto* v45 = V<frmAnx45>("frmAnx45");
    ASSERT_NE(v45, nullptr);
    auto* tbnNumBenef = Hijo<ctlTextBoxNum>(v45, QStringLiteral("tbnNumBenef"));
    // As stored, the 30 of section 6 equals 20 + 10 of section 5.5.1, so the project check passes.
    EXPECT_TRUE(DatSolic().DatProyOK());
    tbnNumBenef->Caja()->setFocus();
    tbnNumBenef->Caja()->selectAll();
    // Typing over the selection leaves 31, one more than section 5.5.1 adds up to.
    QTest::keyClicks(tbnNumBenef->Caja(), QStringLiteral("31"));
    guion->mostrados.clear();
    EXPECT_FALSE(DatSolic().DatProyOK());
    // Exactly one message, with a CR LF line break inside it.
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("No coinciden los números de beneficiarios\r\nde los apartados 5.5.1 y 6.")});
    // The check before a save refuses it too.
    guion->mostrados.clear();
    // The save check runs the same comparison and shows one message.
    EXPECT_FALSE(DatSolic().DatOK());
    EXPECT_EQ(guion->textos().size(), 1);
}

TEST_F(VentanasProy, EliminarUnProyectoQuitaTodasSusFilasYNadaDeSuHermano)
{
    ProyectoCompleto();
    // A sibling project 002 with only its keys in every table, to show the delete is scoped to
    // project 001.
    for (const QString& t : TABLAS_PROY)
        Ejecuta(QStringLiteral("INSERT INTO %1 (codexp, codprogr, codproy) VALUES (?, '001', '002')").arg(t), {EXP});
    Proyecto(false);
    // The delete of the loaded project is expected to return 0.
    ASSERT_EQ(CED::DelBD(QStringLiteral("DelProy")), 0);
    for (const QString& t : TABLAS_PROY) {
        EXPECT_TRUE(Filas(t).isEmpty()) << qPrintable(t);
        // Each table keeps exactly its one sibling row.
        EXPECT_EQ(Filas(t, QStringLiteral("001"), QStringLiteral("002")).size(), 1) << qPrintable(t);
    }
}

TEST_F(VentanasProy, TextosDeLasVentanasDeGestionYAyudasSeGuardanYVuelven)
{
    Expediente(1, 0);
    Proyecto(true);
    auto* v472 = V<frmAnx472>("frmAnx472");
    auto* v48 = V<frmAnx48>("frmAnx48");
    auto* v44 = V<frmAnx44>("frmAnx44");
    ASSERT_NE(v472, nullptr);
    ASSERT_NE(v48, nullptr);
    ASSERT_NE(v44, nullptr);
    Hijo<ctlTextBoxAlfaNum>(v472, QStringLiteral("tbaMedTecn"))->setText(QStringLiteral("Furgoneta"));
    Hijo<ctlTextBoxAlfaNum>(v472, QStringLiteral("tbaActivSubcontr"))->setText(QStringLiteral("Catering, por falta de cocina"));
    Hijo<ctlTextBoxNum>(v472, QStringLiteral("tbnCostSubcontr"))->Caja()->setFocus();
    // The amount is typed with a decimal comma. It is stored as 1234,5 and shown back as 1234,50.
    QTest::keyClicks(Hijo<ctlTextBoxNum>(v472, QStringLiteral("tbnCostSubcontr"))->Caja(), QStringLiteral("1234,5"));
    // The row is added to the grid directly; the apostrophe and the accented letter must survive
    // the round trip.
    Hijo<ctlGrd>(v472, QStringLiteral("grdSubvAnioAnt"))->AddDat({QStringLiteral("2012"), QStringLiteral("Diputación d'Àvila"), QStringLiteral("100,25")});
    Hijo<ctlTextBoxAlfaNum>(v48, QStringLiteral("tbaAcdoColab"))->setText(QStringLiteral("Convenio"));
    Hijo<ctlTextBoxAlfaNum>(v48, QStringLiteral("tbaOtrasAyd"))->setText(QStringLiteral("Voluntariado"));
    Hijo<ctlTextBoxAlfaNum>(v48, QStringLiteral("tbaGastPrev"))->setText(QStringLiteral("Mantenimiento"));
    Hijo<ctlTextBoxAlfaNum>(v44, QStringLiteral("tbaCritSelBenef"))->setText(QStringLiteral("Renta"));
    Hijo<ctlTextBoxAlfaNum>(v44, QStringLiteral("tbaCritDetAport"))->setText(QStringLiteral("Ninguna"));
    // Delete then insert, as a save of the project does. An InformeFatal thrown by either becomes
    // the failure text instead of ending the test.
    const QStringList informe = [&] {
        try {
            EXPECT_EQ(CED::DelBD(QStringLiteral("DelProy")), 0);
            EXPECT_EQ(CED::InsBD(QStringLiteral("InsProy")), 0);
        } catch (const Errores::InformeFatal& e) {
            return e.lineas();
        }
        return QStringList();
    }();
    ASSERT_TRUE(informe.isEmpty()) << qPrintable(informe.join(u'\n'));
    EXPECT_EQ(Texto(QStringLiteral("SELECT critbenef & '|' & critimptbenef & '|' & medtecn & '|' & subcontr & '|' & costsubcontr & '|' "
                                   "& acdocolab & '|' & otrasayd & '|' & gastprev FROM proy WHERE codexp=?")),
              QStringLiteral("Renta|Ninguna|Furgoneta|Catering, por falta de cocina|1234,5|Convenio|Voluntariado|Mantenimiento"));
    EXPECT_EQ(Filas(QStringLiteral("subvantproy")), QStringList{EXP + QStringLiteral("|001|001|2012|Diputación d'Àvila|100,25")});
    // The single programme year 2013 is stored with zero number and amount, although nothing was
    // typed in that grid.
    EXPECT_EQ(Filas(QStringLiteral("benefproy_pa")), QStringList{EXP + QStringLiteral("|001|001|2013|0|0")});

    // Loaded again as a stored project, so every window reads back what was inserted.
    Proyecto(false);
    v472 = V<frmAnx472>("frmAnx472");
    EXPECT_EQ(Hijo<ctlTextBoxNum>(v472, QStringLiteral("tbnCostSubcontr"))->Caja()->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(Rejilla(Hijo<ctlGrd>(v472, QStringLiteral("grdSubvAnioAnt"))), QStringList{"2012|Diputación d'Àvila|100,25"});
    EXPECT_EQ(Hijo<ctlTextBoxAlfaNum>(V<frmAnx48>("frmAnx48"), QStringLiteral("tbaGastPrev"))->Texto(), QStringLiteral("Mantenimiento"));
    // The reloaded values count as no change.
    EXPECT_FALSE(clsDatSolic::HayControlCambiado());
    EXPECT_FALSE(clsDatSolic::HayControlCambiado());
}
