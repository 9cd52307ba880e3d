// Field controls driven as a user drives them: keys typed into the real boxes, focus moved
// between fields, text pasted; and the totals, mirrors and checks the windows rely on.
#include "VentanaPrueba.h"

#include "controls/Campos.h"
#include "binding/ControlDatos.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxBloq.h"
#include "controls/ctlTextBoxFec.h"
#include "controls/ctlTextBoxNum.h"
#include "util/Mensajes.h"
#include "util/Errores.h"
#include "util/Mensajes.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace PruebasControles;

namespace {

// Reads what the inner box shows, which can differ from Text(): a blank box shows "" while Text()
// reads "0", and a locked or unfocused amount shows its thousands points.
QString caja(ctlTextBoxNum* c) { return c->Caja()->text(); }

// A grid as the fields' totals see it: rows of cell texts, columns numbered from 1.
class RejillaPrueba : public QWidget, public RejillaDatos {
public:
    // The parent window owns the grid, so the tests create it with new and never delete it.
    explicit RejillaPrueba(QWidget* padre) : QWidget(padre) {}
    // Each inner list is one row of cell texts, in column order; the tests fill this directly
    // before recalculating.
    QList<QStringList> filas;
    int NumFilas() const override { return int(filas.size()); }
    // Rows and columns count from 1, so TextXY(1, 2) reads filas[0][1]; a cell the list doesn't
    // hold is never asked for in these tests.
    QString TextXY(int iFil, int iCol) const override { return filas.at(iFil - 1).at(iCol - 1); }
    // Always reports no change, so the grid never counts as edited data.
    bool Cambiado() const override { return false; }
    // The qualified name comes from Campos::NomCualif on this widget, which is how a report can
    // name it "frmAnx1.grdProgr".
    QString NomCualif() const override { return Campos::NomCualif(this); }
};

} // namespace

// Each case types into an empty amount field and checks both the text left and where the caret
// ends. A refused key must leave the caret where it was, not move it.
TEST(CampoNumerico, TeclasAceptadasYRechazadas)
{
    struct Caso {
        int numDec;
        int maxLength;
        const char* teclas;
        const char* queda;
        int cursor;
    };
    // In the first case "12,34" is accepted and the caret sits at 5; the 5 would be a third
    // decimal, so it is undone and the caret stays at 5. A limit of 0 stops nothing in these
    // cases, while a limit of 4 stops "123456" at "1234".
    const Caso casos[] = {
        {2, 0, "12,345", "12,34", 5},   // a third decimal is undone, caret after the 4
        {2, 0, "1,2,3", "1,23", 4},     // a second comma is undone
        {0, 0, "12,5", "125", 3},       // a count has no comma
        {2, 0, "1a.-2 x", "12", 2},     // letters, period, minus and blanks never enter (the last two with a message)
        {2, 4, "123456", "1234", 4},    // the limit stops typing
        {2, 0, ",5", ",5", 2},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.teclas);
        // A fresh window for every case, so no text, focus or setting carries over from the case
        // before.
        VentanaPrueba v;
        auto* n = v.pon<ctlTextBoxNum>(QStringLiteral("tbnImporte"));
        n->setNumDec(k.numDec);
        n->setMaxLength(k.maxLength);
        v.muestra();
        n->setFocus();
        // The box is emptied after focus is given, so the expected text depends only on the keys
        // typed.
        n->Caja()->clear();
        QTest::keyClicks(n->Caja(), QString::fromLatin1(k.teclas));
        EXPECT_EQ(caja(n), QString::fromLatin1(k.queda));
        // A refused key must not move the caret; the caret counts characters from the start of the
        // box.
        EXPECT_EQ(n->Caja()->cursorPosition(), k.cursor);
    }
}

// A period or a minus typed or pasted would change the value a hundredfold or its sign if it
// were dropped: the field keeps its value and says how to write the number.
TEST(CampoNumerico, PuntoYMenosSeRechazanAvisando)
{
    // These texts must match the shown messages exactly, including the "\r\n" line break, because
    // textos() is compared as a whole list.
    const QString avisoDecimales = QStringLiteral("Los decimales se escriben tras una coma: por ejemplo 1234,56.\r\n"
                                                  "El punto no se admite (los puntos de miles se ponen solos).");
    const QString avisoEnteros = QStringLiteral("Este campo admite sólo números enteros, sin puntos ni comas: por ejemplo 1234.\r\n"
                                                "Los puntos de miles se ponen solos.");
    const QString avisoNegativo = QStringLiteral("Este campo no admite números negativos.");
    struct Caso {
        int numDec;
        const char* teclas;   // typed into an empty field
        const char* pegado;   // then pasted over the whole text ("" none)
        const char* queda;
        QStringList avisos;
    };
    const Caso casos[] = {
        {2, "1234.", "", "1234", {avisoDecimales}},
        {2, "-5", "", "5", {avisoNegativo}},          // the 5 typed after the refused minus
        {0, "1.", "", "1", {avisoEnteros}},
        {2, "7", "1234.56", "7", {avisoDecimales}},
        {2, "7", "-5", "7", {avisoNegativo}},
        {2, "7", "1.234,56", "7", {avisoDecimales}},
        {2, "7", "12a", "7", {}},                    // letters are dropped without a word
        {2, "7", "1234,56", "1234,56", {}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.teclas) + " / " + k.pegado);
        // Made inside the loop, so each case sees only the messages its own keys or paste
        // produced.
        Mensajes::GuionPrueba guion;
        VentanaPrueba v;
        auto* n = v.pon<ctlTextBoxNum>(QStringLiteral("tbnImporte"));
        n->setNumDec(k.numDec);
        v.muestra();
        n->setFocus();
        n->Caja()->clear();
        QTest::keyClicks(n->Caja(), QString::fromLatin1(k.teclas));
        // An empty pegado means the case only types.
        if (*k.pegado) {
            // Selecting everything first makes the paste replace the whole text. That is why
            // "1234,56" pasted over "7" leaves "1234,56", while a refused paste leaves the "7".
            n->Caja()->selectAll();
            QApplication::clipboard()->setText(QString::fromLatin1(k.pegado));
            QTest::keyClick(n->Caja(), Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(caja(n), QString::fromLatin1(k.queda));
        // An empty avisos list means no message at all may appear; dropped letters are silent.
        EXPECT_EQ(guion->textos(), k.avisos);
        // Every message shown must carry the Exclamation style in the bits that are compared.
        for (const auto& m : guion->mostrados)
            EXPECT_EQ(m.botones & 0x70, Mensajes::Exclamation);
    }
}

// The keypad's decimal key (Key_Period with KeypadModifier) is sent to both a two-decimal and a
// no-decimal field. Unlike a typed period, it must not produce any message.
TEST(CampoNumerico, LaTeclaDecimalDelTecladoNumericoEscribeLaComa)
{
    Mensajes::GuionPrueba guion;
    VentanaPrueba v;
    auto* importe = v.pon<ctlTextBoxNum>(QStringLiteral("tbnImporte"));
    auto* cuenta = v.pon<ctlTextBoxNum>(QStringLiteral("tbnCuenta"));
    importe->setNumDec(2);
    cuenta->setNumDec(0);
    v.muestra();
    // Moving focus to the second field makes the first one leave, so its "12,5" is formatted to
    // "12,50" before the check.
    for (ctlTextBoxNum* n : {importe, cuenta}) {
        n->setFocus();
        n->Caja()->clear();
        QTest::keyClicks(n->Caja(), QStringLiteral("12"));
        QTest::keyClick(n->Caja(), Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClicks(n->Caja(), QStringLiteral("5"));
    }
    EXPECT_EQ(caja(importe), QStringLiteral("12,50"));   // formatted when the focus went on
    // The count field drops the keypad decimal silently, and "12" then "5" gives "125".
    EXPECT_EQ(caja(cuenta), QStringLiteral("125"));      // a count has no decimals, as with the comma key
    // On failure, every message text joined with "|" is printed to show what was said.
    EXPECT_TRUE(guion->textos().isEmpty()) << qPrintable(guion->textos().join(u'|'));
}

// Return and keypad Enter must leave "123" alone. Then Backspace removes the 3, Home moves the
// caret to 0 and Delete removes the 1, leaving "2"; a keypad 7 then goes in at the caret, giving
// "72".
TEST(CampoNumerico, IntroYTeclasDeControlNoCambianNada)
{
    VentanaPrueba v;
    auto* n = v.pon<ctlTextBoxNum>(QStringLiteral("tbnImporte"));
    n->setNumDec(2);
    v.muestra();
    n->setFocus();
    n->Caja()->clear();
    QTest::keyClicks(n->Caja(), QStringLiteral("123"));
    QTest::keyClick(n->Caja(), Qt::Key_Return);
    QTest::keyClick(n->Caja(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(caja(n), QStringLiteral("123"));
    QTest::keyClick(n->Caja(), Qt::Key_Backspace);
    QTest::keyClick(n->Caja(), Qt::Key_Home);
    QTest::keyClick(n->Caja(), Qt::Key_Delete);
    EXPECT_EQ(caja(n), QStringLiteral("2"));
    // Keypad digits are digits.
    QTest::keyClick(n->Caja(), Qt::Key_7, Qt::KeypadModifier);
    EXPECT_EQ(caja(n), QStringLiteral("72"));
}

// fuera is what the box shows after focus leaves, and dentro what it shows once focus comes back.
// On entering, the whole text must be selected so the next key replaces it.
TEST(CampoNumerico, FormatoAlSalirYSinPuntosAlEntrar)
{
    struct Caso {
        int numDec;
        bool puntos;
        const char* teclas;
        const char* fuera;
        const char* dentro;
    };
    // With points, "1234,5" leaves as "1.234,50" and comes back as "1234,50": the points are
    // dropped on entry but the padded decimals stay. An empty box or a lone comma becomes 0 or
    // 0,00.
    const Caso casos[] = {
        {2, true, "1234,5", "1.234,50", "1234,50"},
        {2, false, "1234,5", "1234,50", "1234,50"},
        {0, true, "1234567", "1.234.567", "1234567"},
        {0, false, "1234567", "1234567", "1234567"},
        {2, true, "", "0,00", "0,00"},
        {0, true, "", "0", "0"},
        {2, true, ",", "0,00", "0,00"},
        {2, true, "12345678901234", "12.345.678.901.234,00", "12345678901234,00"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.teclas);
        VentanaPrueba v;
        auto* n = v.pon<ctlTextBoxNum>(QStringLiteral("tbnImporte"));
        auto* otro = v.pon<ctlTextBoxNum>(QStringLiteral("tbnOtro"));
        n->setNumDec(k.numDec);
        n->setMostrarPuntos(k.puntos);
        v.muestra();
        n->setFocus();
        n->Caja()->clear();
        QTest::keyClicks(n->Caja(), QString::fromLatin1(k.teclas));
        // Focus goes to a second field so the first one goes through its leave step.
        otro->setFocus();
        EXPECT_EQ(caja(n), QString::fromUtf8(k.fuera));
        n->setFocus();
        EXPECT_EQ(caja(n), QString::fromUtf8(k.dentro));
        EXPECT_EQ(n->Caja()->selectedText(), QString::fromUtf8(k.dentro));
    }
}

// Values set by the program go through the same formatting as typed ones, and a length limit of 14
// doesn't cut them.
TEST(CampoNumerico, ElTextoFijadoPorProgramaNoSeCortaYSeFormatea)
{
    VentanaPrueba v;
    auto* n = v.pon<ctlTextBoxNum>(QStringLiteral("tbnImporte"));
    n->setNumDec(2);
    n->setMaxLength(14);
    // A 14-digit amount shows 17 characters with its points and comma and more.
    n->setText(12345678901234.5);
    EXPECT_EQ(caja(n), QStringLiteral("12.345.678.901.234,50"));
    // The stored value keeps the half unit; the display isn't the source of ValNum here.
    EXPECT_DOUBLE_EQ(n->ValNum(), 12345678901234.5);
    struct Caso {
        QVariant valor;
        const char* muestra;
    };
    // A null variant and an empty string both show zero. Text with more decimals is rounded to the
    // field's two: 1234,567 shows 1.234,57 and 0,005 shows 0,01.
    const Caso casos[] = {
        {QVariant(), "0,00"},
        {QString(), "0,00"},
        {QStringLiteral("1234,567"), "1.234,57"},
        {QStringLiteral("0,005"), "0,01"},
        {QStringLiteral("-"), "-"},   // no number: shown unchanged
        {1234.5, "1.234,50"},
    };
    for (const Caso& k : casos) {
        n->setText(k.valor);
        EXPECT_EQ(caja(n), QString::fromLatin1(k.muestra)) << k.valor.toString().toStdString();
    }
    // Text reads "0" for a blank box.
    n->Caja()->clear();
    EXPECT_EQ(n->Text().toString(), QStringLiteral("0"));
    EXPECT_EQ(n->ValNum(), 0);
}

// The box holds "5" with the caret at its end and no selection, so a paste is inserted after the
// 5. "67,25" makes "567,25" and is accepted. "0,123" would make "50,123", with three decimals, and
// "1,2,3" would add two commas, so both are refused whole.
TEST(CampoNumerico, PegarTextoNoNumericoSeRechaza)
{
    struct Caso {
        const char* pegado;
        const char* queda;
    };
    const Caso casos[] = {
        {"12a", "5"}, {"1.234", "5"}, {"-3", "5"}, {"1\n2", "5"}, {"0,123", "5"}, {"1,2,3", "5"},
        {"67,25", "567,25"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.pegado);
        VentanaPrueba v;
        auto* n = v.pon<ctlTextBoxNum>(QStringLiteral("tbnA"));
        // A locked total that sums the field named tbnA on the same window.
        auto* total = v.pon<ctlTextBoxBloq>(QStringLiteral("tbbTotal"));
        n->setNumDec(2);
        total->setNumDec(2);
        total->setNomTextBoxsSum(QStringLiteral("tbnA"));
        v.muestra();
        n->setFocus();
        n->Caja()->clear();
        QTest::keyClicks(n->Caja(), QStringLiteral("5"));
        // The total already follows the typed digit, before any focus change.
        EXPECT_EQ(total->Text().toString(), QStringLiteral("5,00"));
        QApplication::clipboard()->setText(QString::fromLatin1(k.pegado));
        QTest::keyClick(n->Caja(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(caja(n), QString::fromLatin1(k.queda));
        // The total follows the accepted text, whatever way it came.
        EXPECT_EQ(total->ValNum(), n->ValNum());
    }
}

// With no setNumDec call, both fields show no decimals here, so 1234 reads "1.234" in the total.
TEST(CampoNumerico, CortarRecalculaElTotal)
{
    VentanaPrueba v;
    auto* n = v.pon<ctlTextBoxNum>(QStringLiteral("tbnA"));
    auto* total = v.pon<ctlTextBoxBloq>(QStringLiteral("tbbTotal"));
    total->setNomTextBoxsSum(QStringLiteral("tbnA"));
    v.muestra();
    n->setFocus();
    n->Caja()->clear();
    QTest::keyClicks(n->Caja(), QStringLiteral("1234"));
    EXPECT_EQ(total->Text().toString(), QStringLiteral("1.234"));
    n->Caja()->selectAll();
    // Ctrl+X over the whole text empties the field, and the total must drop to 0 at once.
    QTest::keyClick(n->Caja(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(total->Text().toString(), QStringLiteral("0"));
}

TEST(CampoNumerico, CargaCambiadoYObligatorio)
{
    VentanaPrueba v;
    auto* n = v.pon<ctlTextBoxNum>(QStringLiteral("tbnImporte"));
    auto* otro = v.pon<ctlTextBoxNum>(QStringLiteral("tbnOtro"));
    n->setNumDec(2);
    // BD2Ctl is used further down, and this test always sets a select code on the field before
    // calling it.
    n->setCodSQLSel(QStringLiteral("S-X"));
    v.muestra();

    // Never loaded nor visited: a mandatory field is not valid and is yellow.
    n->setObligatorio(true);
    EXPECT_FALSE(n->DatOK());
    EXPECT_EQ(Campos::Fondo(n->Caja()), Campos::ColorOblig());

    // Loaded from no row: 0,00, unchanged, valid and white.
    n->BD2Ctl(nullptr);
    EXPECT_EQ(caja(n), QStringLiteral("0,00"));
    EXPECT_FALSE(n->Cambiado());
    EXPECT_TRUE(n->DatOK());
    EXPECT_EQ(Campos::Fondo(n->Caja()), Campos::ColorBlanco());

    // Typing 0 and leaving still equals 0.
    n->setFocus();
    n->Caja()->selectAll();
    QTest::keyClicks(n->Caja(), QStringLiteral("0"));
    otro->setFocus();
    EXPECT_FALSE(n->Cambiado());

    // Emptying the box turns it yellow at once; a digit turns it white.
    n->setFocus();
    n->Caja()->selectAll();
    QTest::keyClick(n->Caja(), Qt::Key_Backspace);
    EXPECT_EQ(Campos::Fondo(n->Caja()), Campos::ColorOblig());
    QTest::keyClicks(n->Caja(), QStringLiteral("7"));
    EXPECT_EQ(Campos::Fondo(n->Caja()), Campos::ColorBlanco());
    EXPECT_TRUE(n->Cambiado());
    // ActContOrig takes the current content as the new original, so the same 7 no longer counts as
    // a change.
    n->ActContOrig();
    EXPECT_FALSE(n->Cambiado());
}

// In omission mode, loading from no row puts the default 12.5 in the field, shown "12,50", and it
// does not count as a change. In the "ninguno" mode, loading from no row leaves the 3 already
// there.
TEST(CampoNumerico, ModoOmisionYModoNinguno)
{
    VentanaPrueba v;
    auto* n = v.pon<ctlTextBoxNum>(QStringLiteral("tbnImporte"));
    n->setNumDec(2);
    n->setCodSQLSel(QStringLiteral("S-X"));
    n->setValCEDConvNorm(VALCED_OMISION);
    n->setValCEDOmision(12.5);
    n->BD2Ctl(nullptr);
    EXPECT_EQ(caja(n), QStringLiteral("12,50"));
    EXPECT_FALSE(n->Cambiado());
    n->setValCEDConvNorm(VALCED_NINGUNO);
    n->setText(3);
    n->BD2Ctl(nullptr);
    EXPECT_EQ(caja(n), QStringLiteral("3,00"));
}

// A locked field gets the Color3DLuz background even before the window is shown.
TEST(CampoNumerico, BloqueadoNoAdmiteTeclasNiQuitaPuntos)
{
    VentanaPrueba v;
    auto* n = v.pon<ctlTextBoxNum>(QStringLiteral("tbnImporte"));
    n->setNumDec(2);
    n->setText(1234);
    n->setLocked(true);
    EXPECT_EQ(Campos::Fondo(n->Caja()), Campos::Color3DLuz());
    v.muestra();
    n->setFocus();
    // Unlike an editable field, a locked one keeps its thousands points when it takes focus.
    EXPECT_EQ(caja(n), QStringLiteral("1.234,00"));
    QTest::keyClicks(n->Caja(), QStringLiteral("9"));
    EXPECT_EQ(caja(n), QStringLiteral("1.234,00"));
    n->setLocked(false);
    EXPECT_EQ(Campos::Fondo(n->Caja()), Campos::ColorBlanco());
}

// The mirror named in setNomCtlAsoc is written as window name dot control name, so the two windows
// are built with those object names. The target window is shown with w.show().
TEST(CampoNumerico, KeyUpAntesDelRecalculoYEspejoEnOtraVentana)
{
    VentanaPrueba v(QStringLiteral("frmAnx243"));
    VentanaPrueba destino(QStringLiteral("frmAnx244"));
    auto* n = v.pon<ctlTextBoxNum>(QStringLiteral("tbnVol"));
    auto* total = v.pon<ctlTextBoxBloq>(QStringLiteral("tbbTot"));
    auto* espejo = destino.pon<ctlTextBoxNum>(QStringLiteral("tbnNumVolNorm"));
    n->setNumDec(0);
    total->setNomTextBoxsSum(QStringLiteral("tbnVol"));
    n->setNomCtlAsoc(QStringLiteral("frmAnx244.tbnNumVolNorm"));
    destino.w.show();
    v.muestra();
    QStringList vistos;
    // Records the total's text at every KeyUp. Only the count is checked: four digits give four
    // entries.
    QObject::connect(n, &ctlTextBoxNum::KeyUp, [&] { vistos << total->Text().toString(); });
    n->setFocus();
    n->Caja()->clear();
    QTest::keyClicks(n->Caja(), QStringLiteral("1234"));
    EXPECT_EQ(vistos.size(), 4);
    EXPECT_EQ(total->Text().toString(), QStringLiteral("1.234"));
    // The mirror shows the value with its thousands points even though the source field still has
    // focus and shows "1234".
    EXPECT_EQ(espejo->Caja()->text(), QStringLiteral("1.234"));
    // A pasted value reaches the mirror too.
    n->Caja()->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("77"));
    // paste() is called on the box directly, without a key, and the mirror must still follow.
    n->Caja()->paste();
    EXPECT_EQ(espejo->Caja()->text(), QStringLiteral("77"));

    // With the other window closed nothing is copied, and nothing fails.
    destino.w.hide();
    // The mirror control is destroyed while its name is still set on the source field; typing must
    // carry on without it.
    delete espejo;
    QTest::keyClicks(n->Caja(), QStringLiteral("8"));
    // The paste of 77 replaced the selection and left the caret at the end, so the 8 is appended.
    EXPECT_EQ(caja(n), QStringLiteral("778"));
}

TEST(CampoBloqueado, TextoFormatoVaciarEIntro)
{
    VentanaPrueba v;
    auto* a = v.pon<ctlTextBoxNum>(QStringLiteral("tbnA"));
    auto* b = v.pon<ctlTextBoxBloq>(QStringLiteral("tbbB"));
    auto* c = v.pon<ctlTextBoxNum>(QStringLiteral("tbnC"));
    (void)a;
    b->setNumDec(2);
    // An empty string and a null variant both show zero with the field's two decimals.
    b->setText(QString());
    EXPECT_EQ(b->Text().toString(), QStringLiteral("0,00"));
    b->setText(QVariant());
    EXPECT_EQ(b->Text().toString(), QStringLiteral("0,00"));
    // Vaciar leaves the text truly empty, not "0,00", yet ValNum still reads 0.
    b->Vaciar();
    EXPECT_EQ(b->Text().toString(), QString());
    EXPECT_EQ(b->ValNum(), 0);
    b->setMostrarPuntos(false);
    b->setNumDec(0);
    // With no decimals and no points, text that is no number is kept exactly as given.
    b->setText(QStringLiteral("C:\\datos\\quelmira.db"));
    EXPECT_EQ(b->Text().toString(), QStringLiteral("C:\\datos\\quelmira.db"));
    EXPECT_EQ(Campos::Fondo(b->Caja()), Campos::Color3DLuz());
    EXPECT_FALSE(b->Cambiado());

    v.muestra();
    b->setFocus();
    QTest::keyClicks(b->Caja(), QStringLiteral("x"));
    EXPECT_EQ(b->Text().toString(), QStringLiteral("C:\\datos\\quelmira.db"));
    // Return moves the focus on to c, the control placed after b, even though b takes no typing.
    QTest::keyClick(b->Caja(), Qt::Key_Return);
    EXPECT_TRUE(c->Caja()->hasFocus());
    // With setIntroAvanza(false), Return leaves the focus on the locked field.
    b->setIntroAvanza(false);
    b->setFocus();
    QTest::keyClick(b->Caja(), Qt::Key_Return);
    EXPECT_TRUE(b->Caja()->hasFocus());
}

// tbbTotGast is created either before or after everything it depends on, to check that the figures
// don't depend on creation order.
TEST(CampoBloqueado, SumasYRestaSinImportarElOrden)
{
    // The total comes before its parts and the investment total before its grid: every
    // order of visiting the window's controls gives the same figures.
    for (bool totalPrimero : {true, false}) {
        SCOPED_TRACE(totalPrimero);
        VentanaPrueba v;
        ctlTextBoxBloq* tot = nullptr;
        if (totalPrimero)
            tot = v.pon<ctlTextBoxBloq>(QStringLiteral("tbbTotGast"));
        auto* inv = v.pon<ctlTextBoxBloq>(QStringLiteral("tbbTotGastInv"));
        auto* corr = v.pon<ctlTextBoxBloq>(QStringLiteral("tbbTotGastCorr"));
        auto* perl = v.pon<ctlTextBoxNum>(QStringLiteral("tbnGastPerl"));
        auto* mant = v.pon<ctlTextBoxNum>(QStringLiteral("tbnGastMant"));
        auto* ingr = v.pon<ctlTextBoxNum>(QStringLiteral("tbnTotIngr"));
        auto* saldo = v.pon<ctlTextBoxBloq>(QStringLiteral("tbbSaldo"));
        // The grid is found by its object name, grdInv, which setNomGrdSum names below.
        auto* grd = new RejillaPrueba(&v.w);
        grd->setObjectName(QStringLiteral("grdInv"));
        if (!totalPrimero)
            tot = v.pon<ctlTextBoxBloq>(QStringLiteral("tbbTotGast"));
        for (auto* b : {tot, inv, corr, saldo})
            b->setNumDec(2);
        for (auto* n : {perl, mant, ingr})
            n->setNumDec(2);
        // Names are separated by commas, and a total can add other locked totals. Here tot = corr
        // + inv.
        tot->setNomTextBoxsSum(QStringLiteral("tbbTotGastCorr,tbbTotGastInv"));
        corr->setNomTextBoxsSum(QStringLiteral("tbnGastPerl,tbnGastMant"));
        inv->setNomGrdSum(QStringLiteral("grdInv"));
        // Column numbers count from 1, as in TextXY, so 2 is the amounts column.
        inv->setNumColGrdSum(2);
        // From the checked figures, the later names are taken away from the first: 5000 - 3400,25
        // = 1599,75.
        saldo->setNomTextBoxsRest(QStringLiteral("tbnTotIngr,tbbTotGast"));
        // The grid sums 1.000,50 + 99,50 = 1100,00. The blank cell adds nothing, and is checked
        // for no other effect.
        grd->filas = {{QStringLiteral("Ordenador"), QStringLiteral("1.000,50")},
                      {QStringLiteral("Mesa"), QStringLiteral("  ")},
                      {QStringLiteral("Silla"), QStringLiteral("99,50")}};
        perl->setText(QStringLiteral("2000"));
        mant->setText(QStringLiteral("300,25"));
        ingr->setText(QStringLiteral("5000"));
        // One call recalculates every calculated field on the window. This gives 2000 + 300,25 =
        // 2300,25 for corr, and 2300,25 + 1100,00 = 3400,25 for tot.
        Campos::ActCamposCalc(&v.w);
        EXPECT_EQ(inv->Text().toString(), QStringLiteral("1.100,00"));
        EXPECT_EQ(corr->Text().toString(), QStringLiteral("2.300,25"));
        EXPECT_EQ(tot->Text().toString(), QStringLiteral("3.400,25"));
        EXPECT_EQ(saldo->Text().toString(), QStringLiteral("1.599,75"));
        // SumTextBoxs returns the sum as a number, not as shown text.
        EXPECT_DOUBLE_EQ(tot->SumTextBoxs(), 3400.25);
    }
}

TEST(CampoBloqueado, SumaDeRejillaConCeldaNoNumericaAvisaUnaVezYNoLaCuenta)
{
    // The window name frmAnx1 appears in the message and in the report as part of each qualified
    // name.
    VentanaPrueba v(QStringLiteral("frmAnx1"));
    auto* tot = v.pon<ctlTextBoxBloq>(QStringLiteral("tbbProgr"));
    auto* grd = new RejillaPrueba(&v.w);
    grd->setObjectName(QStringLiteral("grdProgr"));
    tot->setNomGrdSum(QStringLiteral("grdProgr"));
    tot->setNumColGrdSum(4);
    grd->filas = {{QStringLiteral("001"), QStringLiteral("P"), QStringLiteral("C"), QStringLiteral("abc")},
                  {QStringLiteral("002"), QStringLiteral("Q"), QStringLiteral("C"), QStringLiteral("1.234,50")}};
    // The cell that is no number is told to the user and adds nothing; the program goes on.
    Mensajes::GuionPrueba guion;
    // Only 1234,5 from the second row counts; "abc" adds nothing.
    EXPECT_EQ(tot->SumGrd(), 1234.5);
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("No puedo sumar la columna 4 del grid frmAnx1.grdProgr\r\n"
                                                          "(probablemente no sean datos numéricos): \"abc\".")});
    // value(0) is used so that the check fails without a crash if no message was shown.
    EXPECT_EQ(guion->mostrados.value(0).botones, Mensajes::Exclamation);
    // Recalculated again with the same cell: not told again.
    EXPECT_EQ(tot->SumGrd(), 1234.5);
    // The second recalculation with the same bad cell must not show a second message.
    EXPECT_EQ(guion->mostrados.size(), 1);
    // A grid that is not on the window.
    tot->setNomGrdSum(QStringLiteral("grdNoHay"));
    // A grid name with no grid on the window must throw an Errores::InformeFatal. Returning
    // normally is a failure.
    try {
        tot->SumGrd();
        FAIL() << "no report";
    } catch (const Errores::InformeFatal& e) {
        // The report line names the method in brackets followed by the total's qualified name.
        EXPECT_EQ(e.lineas(), QStringList{QStringLiteral("[ctlTextBoxBloq.SumGrd] frmAnx1.tbbProgr")});
    }
}

// Each setText on a locked field copies the formatted value to its associated control, here an
// alphanumeric field on the same window.
TEST(CampoBloqueado, EspejoTrasCadaAsignacion)
{
    VentanaPrueba v(QStringLiteral("frmAnx243"));
    auto* b = v.pon<ctlTextBoxBloq>(QStringLiteral("tbbTot"));
    auto* destino = v.pon<ctlTextBoxAlfaNum>(QStringLiteral("tbaCopia"));
    b->setNumDec(0);
    b->setNomCtlAsoc(QStringLiteral("frmAnx243.tbaCopia"));
    v.w.show();
    b->setText(1234);
    EXPECT_EQ(destino->Text().toString(), QStringLiteral("1.234"));
}

TEST(CampoTexto, MayusculasLineasYLimite)
{
    VentanaPrueba v;
    // The second argument to pon decides here whether the box is single-line: 21 gives one line
    // and 80 gives several, as EsDeUnaLinea shows.
    auto* uno = v.pon<ctlTextBoxAlfaNum>(QStringLiteral("tbaUno"), 21);
    auto* alto = v.pon<ctlTextBoxAlfaNum>(QStringLiteral("tbaAlto"), 80);
    v.muestra();
    EXPECT_TRUE(uno->EsDeUnaLinea());
    EXPECT_FALSE(alto->EsDeUnaLinea());

    uno->setForzarMay(true);
    uno->setMaxLength(5);
    uno->setFocus();
    QTest::keyClicks(uno->Caja(), QStringLiteral("ab"));
    // Ñ is sent as a key with its text, since keyClicks on a non-Latin-1 text could not be relied
    // on. Forced capitals must turn it into upper case too.
    QTest::sendKeyEvent(QTest::Click, uno->Caja(), Qt::Key_Ntilde, QStringLiteral("ñ"), Qt::NoModifier);
    QTest::keyClick(uno->Caja(), Qt::Key_Return);
    // The single-line box ignores Return, and with a limit of 5 only c and d of "cdefg" fit after
    // "ABÑ".
    QTest::keyClicks(uno->Caja(), QStringLiteral("cdefg"));
    EXPECT_EQ(uno->Text().toString(), QStringLiteral("ABÑCD"));

    alto->setFocus();
    QTest::keyClicks(alto->Caja(), QStringLiteral("ab"));
    QTest::keyClick(alto->Caja(), Qt::Key_Return);
    QTest::keyClicks(alto->Caja(), QStringLiteral("c"));
    // The multi-line box turns Return into a newline in its text.
    EXPECT_EQ(alto->Text().toString(), QStringLiteral("ab\nc"));

    // Pasting past the limit is refused; text set by the program is not cut, and can shrink.
    QApplication::clipboard()->setText(QStringLiteral("XYZ"));
    uno->setFocus();
    QTest::keyClick(uno->Caja(), Qt::Key_End);
    // The pasted "XYZ" would take the text past 5 characters, so the whole paste is refused rather
    // than cut.
    QTest::keyClick(uno->Caja(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(uno->Text().toString(), QStringLiteral("ABÑCD"));
    // A program-set text of 8 characters stays whole despite the limit of 5; the user can still
    // delete from it, and the Backspace below takes it to 7.
    uno->setText(QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(uno->Text().toString(), QStringLiteral("ABCDEFGH"));
    QTest::keyClick(uno->Caja(), Qt::Key_End);
    QTest::keyClick(uno->Caja(), Qt::Key_Backspace);
    EXPECT_EQ(uno->Text().toString(), QStringLiteral("ABCDEFG"));
}

TEST(CampoTexto, FormatosDeNIF)
{
    VentanaPrueba v;
    auto* nif = v.pon<ctlTextBoxAlfaNum>(QStringLiteral("tbaNIF"));
    // Turning on the identifier format sets its own length of 12, forced capitals and a format
    // tooltip.
    nif->setEsCIF(true);
    EXPECT_EQ(nif->MaxLength(), 12);
    EXPECT_TRUE(nif->ForzarMay());
    EXPECT_EQ(nif->toolTip(), QStringLiteral("Formato: Letra + guión + 8 dígitos + guión + letra"));
    struct Caso {
        const char* texto;
        bool valido;
    };
    // A valid text has a letter, a hyphen and 8 digits, then optionally a hyphen and a letter; the
    // letter can also stand alone before the digits. Missing hyphens, 7 digits, lower case set by
    // the program, a trailing hyphen or a trailing blank all fail.
    const Caso casos[] = {
        {"A-01234567-Z", true}, {"A-01234567", true}, {"01234567-Z", true},
        {"A01234567Z", false},  {"A-0123456-Z", false}, {"", false},
        {"a-01234567-z", false}, {"A-01234567-", false}, {"01234567", false},
        {"A-01234567-Z ", false}, {"\xd1-01234567", false},
    };
    for (const Caso& k : casos) {
        nif->setText(QString::fromLatin1(k.texto));
        EXPECT_EQ(nif->DatOK(), k.valido) << k.texto;
    }
    // Typed letters are upper-cased, so a typed identifier passes.
    v.muestra();
    nif->setText(QString());
    nif->setFocus();
    QTest::keyClicks(nif->Caja(), QStringLiteral("b-12345678-x"));
    EXPECT_EQ(nif->Text().toString(), QStringLiteral("B-12345678-X"));
    EXPECT_TRUE(nif->DatOK());
    // A 13th character goes past the length of 12 and is refused.
    QTest::keyClicks(nif->Caja(), QStringLiteral("9"));
    EXPECT_EQ(nif->Text().toString(), QStringLiteral("B-12345678-X"));
}

TEST(CampoTexto, ColoresCambioYBloqueo)
{
    VentanaPrueba v;
    auto* t = v.pon<ctlTextBoxAlfaNum>(QStringLiteral("tbaNom"));
    // Counts each Change signal the field emits.
    QSignalSpy cambios(t, &ctlTextBoxAlfaNum::Change);
    t->setObligatorio(true);
    EXPECT_EQ(Campos::Fondo(t->Caja()), Campos::ColorOblig());
    EXPECT_FALSE(t->DatOK());
    v.muestra();
    t->setFocus();
    // Two blanks count as empty for a mandatory field, so it stays yellow and invalid.
    QTest::keyClicks(t->Caja(), QStringLiteral("  "));
    EXPECT_EQ(Campos::Fondo(t->Caja()), Campos::ColorOblig());
    EXPECT_FALSE(t->DatOK());
    QTest::keyClicks(t->Caja(), QStringLiteral("a"));
    EXPECT_EQ(Campos::Fondo(t->Caja()), Campos::ColorBlanco());
    EXPECT_TRUE(t->DatOK());
    // Three emissions, one for each typed character including the blanks; a program setText adds a
    // fourth.
    EXPECT_EQ(cambios.count(), 3);
    t->setText(QStringLiteral("otro"));
    EXPECT_EQ(cambios.count(), 4);

    EXPECT_TRUE(t->Cambiado());
    t->setLocked(true);
    EXPECT_EQ(Campos::Fondo(t->Caja()), Campos::Color3DLuz());
    EXPECT_FALSE(t->Cambiado());  // a locked field never reports a change
    QTest::keyClicks(t->Caja(), QStringLiteral("x"));
    EXPECT_EQ(t->Text().toString(), QStringLiteral("otro"));
    t->setLocked(false);
    t->setEnabled(false);
    // Once unlocked but disabled, the mandatory field shows the mandatory colour again, and
    // PonFondoOblig keeps it so.
    EXPECT_EQ(Campos::Fondo(t->Caja()), Campos::ColorOblig());
    t->PonFondoOblig();
    EXPECT_EQ(Campos::Fondo(t->Caja()), Campos::ColorOblig());
}

TEST(CampoTexto, OmisionFechaYClave)
{
    VentanaPrueba v;
    auto* t = v.pon<ctlTextBoxAlfaNum>(QStringLiteral("tbaX"));
    t->setCodSQLSel(QStringLiteral("S-X"));
    // In omission mode, loading from no row fills in the default "-", and that does not count as a
    // change.
    t->setValCEDConvNorm(VALCED_OMISION);
    t->setValCEDOmision(QStringLiteral("-"));
    t->BD2Ctl(nullptr);
    EXPECT_EQ(t->Text().toString(), QStringLiteral("-"));
    EXPECT_FALSE(t->Cambiado());
    t->setEsFecha(true);
    // In date mode, the default is given as year, month and day and shown as day/month/year.
    t->setValCEDOmision(QStringLiteral("20100305"));
    t->BD2Ctl(nullptr);
    EXPECT_EQ(t->Text().toString(), QStringLiteral("05/03/2010"));
    // In the database mode, loading from no row leaves the field empty.
    t->setValCEDConvNorm(VALCED_BD);
    t->BD2Ctl(nullptr);
    EXPECT_EQ(t->Text().toString(), QString());

    auto* clave = v.pon<ctlTextBoxAlfaNum>(QStringLiteral("tbaClave"));
    clave->setEsPassword(true);
    v.muestra();
    clave->setFocus();
    QTest::keyClicks(clave->Caja(), QStringLiteral("abc"));
    EXPECT_EQ(clave->Text().toString(), QStringLiteral("abc"));
    // The password box is expected to be a QLineEdit; the ASSERT stops the test before a null is
    // used.
    auto* linea = qobject_cast<QLineEdit*>(clave->Caja());
    ASSERT_NE(linea, nullptr);
    // Text() returns the typed characters, while the box shows one asterisk for each.
    EXPECT_EQ(linea->displayText(), QStringLiteral("***"));
}

// Each case types into an empty date and checks the mask left behind, where _ marks an empty
// position. A digit that could never lead to a valid date is undone at once.
TEST(CampoFecha, TecleoPorPartes)
{
    struct Caso {
        const char* teclas;
        const char* queda;
    };
    // "35": the 3 stays and the 5 would make day 35. "3104": April has 30 days, so the 4 is
    // refused. "29022023": 2023 is not a leap year, while 2024 and 2000 are and 1900 isn't. Year
    // 0000 is refused at its last digit.
    const Caso casos[] = {
        {"35", "3_/__/____"},            // day 35 never
        {"4", "__/__/____"},             // a day cannot start with 4
        {"00", "0_/__/____"},
        {"012", "01/__/____"},           // a month starting with 2 is refused at once
        {"0113", "01/1_/____"},
        {"0100", "01/0_/____"},
        {"29022023", "29/02/202_"},      // 2023 is not a leap year: the last digit is undone
        {"29022024", "29/02/2024"},
        {"29021900", "29/02/190_"},
        {"29022000", "29/02/2000"},
        {"3002", "30/0_/____"},          // 30/02 can never be completed
        {"3104", "31/0_/____"},
        {"30042024", "30/04/2024"},
        {"01010000", "01/01/000_"},
        {"31122099", "31/12/2099"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.teclas);
        VentanaPrueba v;
        auto* f = v.pon<ctlTextBoxFec>(QStringLiteral("tbfFec"));
        v.muestra();
        f->setFocus();
        QTest::keyClicks(f->Caja(), QString::fromLatin1(k.teclas));
        EXPECT_EQ(f->Caja()->displayText(), QString::fromLatin1(k.queda));
    }
}

TEST(CampoFecha, ElCursorVuelveAlUltimoEstadoAceptado)
{
    VentanaPrueba v;
    auto* f = v.pon<ctlTextBoxFec>(QStringLiteral("tbfFec"));
    v.muestra();
    f->setFocus();
    QTest::keyClicks(f->Caja(), QStringLiteral("2902202"));
    // The caret position after the seven accepted digits; the refused 3 must not move it.
    const int cursor = f->Caja()->cursorPosition();
    QTest::keyClicks(f->Caja(), QStringLiteral("3"));
    EXPECT_EQ(f->Caja()->cursorPosition(), cursor);
    QTest::keyClicks(f->Caja(), QStringLiteral("4"));
    EXPECT_EQ(f->Text().toString(), QStringLiteral("29/02/2024"));
}

TEST(CampoFecha, UnaFechaCargadaNoSePierdeAlRechazarUnaTecla)
{
    VentanaPrueba v;
    auto* f = v.pon<ctlTextBoxFec>(QStringLiteral("tbfFec"));
    f->setText(QStringLiteral("15/06/2020"));
    v.muestra();
    f->setFocus();
    // The caret goes to the first position of a loaded date, and the 9 typed there is refused, so
    // the loaded date must remain whole.
    f->Caja()->setCursorPosition(0);
    QTest::keyClicks(f->Caja(), QStringLiteral("9"));
    EXPECT_EQ(f->Text().toString(), QStringLiteral("15/06/2020"));
}

TEST(CampoFecha, ValidezVacioLlenoYColores)
{
    struct Caso {
        const char* texto;
        bool obligatorio;
        bool activo;
        bool valida;
    };
    // A partly typed date is invalid even when the field is optional, and an empty mandatory date
    // counts as valid while the field is disabled.
    const Caso casos[] = {
        {"", false, true, true},
        {"", true, true, false},
        {"12/05/____", false, true, false},   // day and month without a year
        {"12/05/____", true, true, false},
        {"12/05/2020", true, true, true},
        {"", true, false, true},              // a disabled mandatory date
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto);
        VentanaPrueba v;
        auto* f = v.pon<ctlTextBoxFec>(QStringLiteral("tbfFec"));
        f->setText(QString::fromLatin1(k.texto));
        f->setObligatorio(k.obligatorio);
        f->setEnabled(k.activo);
        EXPECT_EQ(f->DatOK(), k.valida);
    }
    VentanaPrueba v;
    auto* f = v.pon<ctlTextBoxFec>(QStringLiteral("tbfFec"));
    // An empty date field shows the bare mask, while Text() and TextAMD() read empty.
    EXPECT_EQ(f->Caja()->displayText(), QStringLiteral("__/__/____"));
    EXPECT_EQ(f->Text().toString(), QString());
    EXPECT_TRUE(f->Vacio());
    EXPECT_EQ(f->TextAMD(), QString());
    f->setObligatorio(true);
    EXPECT_EQ(Campos::Fondo(f->Caja()), Campos::ColorOblig());
    v.muestra();
    f->setFocus();
    // After seven digits the date is neither empty nor full, so the mandatory field stays yellow.
    QTest::keyClicks(f->Caja(), QStringLiteral("0503201"));
    EXPECT_FALSE(f->Vacio());
    EXPECT_FALSE(f->Lleno());
    EXPECT_EQ(Campos::Fondo(f->Caja()), Campos::ColorOblig());
    QTest::keyClicks(f->Caja(), QStringLiteral("0"));
    EXPECT_TRUE(f->Lleno());
    EXPECT_EQ(Campos::Fondo(f->Caja()), Campos::ColorBlanco());
    // TextAMD gives the full date as year, month and day with no separators: 05/03/2010 becomes
    // 20100305.
    EXPECT_EQ(f->TextAMD(), QStringLiteral("20100305"));
    f->setLocked(true);
    EXPECT_EQ(Campos::Fondo(f->Caja()), Campos::Color3DLuz());
    // A locked date ignores Backspace and keeps its value.
    QTest::keyClick(f->Caja(), Qt::Key_Backspace);
    EXPECT_EQ(f->Text().toString(), QStringLiteral("05/03/2010"));
}

TEST(CampoFecha, CargaCambiadoYOmision)
{
    VentanaPrueba v;
    auto* f = v.pon<ctlTextBoxFec>(QStringLiteral("tbfFec"));
    f->setCodSQLSel(QStringLiteral("S-X"));
    // Loading from no row shows the bare mask and is not a change; a later setText is.
    f->BD2Ctl(nullptr);
    EXPECT_EQ(f->Caja()->displayText(), QStringLiteral("__/__/____"));
    EXPECT_FALSE(f->Cambiado());
    f->setText(QStringLiteral("01/01/2001"));
    EXPECT_TRUE(f->Cambiado());
    f->ActContOrig();
    EXPECT_FALSE(f->Cambiado());
    f->setValCEDConvNorm(VALCED_OMISION);
    f->setValCEDOmision(QStringLiteral("20240229"));
    f->BD2Ctl(nullptr);
    EXPECT_EQ(f->Text().toString(), QStringLiteral("29/02/2024"));
    // ValCEDOmisionTexto gives back the default exactly as set, not as shown.
    EXPECT_EQ(f->ValCEDOmisionTexto(), QStringLiteral("20240229"));
}

// Entering an empty date selects only its first position, one character at 0. Entering a filled
// date selects all of it.
TEST(CampoFecha, AlEntrarSeleccionaLaPrimeraPosicionOTodo)
{
    VentanaPrueba v;
    auto* otro = v.pon<ctlTextBoxNum>(QStringLiteral("tbnOtro"));
    auto* f = v.pon<ctlTextBoxFec>(QStringLiteral("tbfFec"));
    v.muestra();
    otro->setFocus();
    f->setFocus();
    EXPECT_EQ(f->Caja()->selectionStart(), 0);
    EXPECT_EQ(f->Caja()->selectedText().size(), 1);
    f->setText(QStringLiteral("01/02/2003"));
    otro->setFocus();
    f->setFocus();
    EXPECT_EQ(f->Caja()->selectedText(), QStringLiteral("01/02/2003"));
}

TEST(Campos, LaCajaInteriorLlevaElNombreDeSuEtiqueta)
{
    VentanaPrueba v;
    auto* n = v.pon<ctlTextBoxNum>(QStringLiteral("tbnImporte"));
    auto* t = v.pon<ctlTextBoxAlfaNum>(QStringLiteral("tbaNom"));
    auto* b = v.pon<ctlTextBoxBloq>(QStringLiteral("tbbTotal"));
    auto* f = v.pon<ctlTextBoxFec>(QStringLiteral("tbfFec"));
    auto* etiqueta = new QLabel(QStringLiteral("&Importe:"), &v.w);
    // The label is the buddy of the control, not of its inner box. Its & mnemonic marker must not
    // appear in the box's name.
    etiqueta->setBuddy(n);
    // A name set on the control itself passes to its inner box.
    t->setAccessibleName(QStringLiteral("Nombre"));
    auto* otra = new QLabel(QStringLiteral("Total:"), &v.w);
    otra->setBuddy(b);
    f->Caja()->setAccessibleName(QStringLiteral("Fecha propia"));
    v.muestra();
    // Campos::NombreAccesible gives the buddy label's text without the &, and the inner box gets
    // that same name.
    EXPECT_EQ(Campos::NombreAccesible(n), QStringLiteral("Importe:"));
    EXPECT_EQ(n->Caja()->accessibleName(), QStringLiteral("Importe:"));
    EXPECT_EQ(t->Caja()->accessibleName(), QStringLiteral("Nombre"));
    EXPECT_EQ(b->Caja()->accessibleName(), QStringLiteral("Total:"));
    // A name given to the box itself is kept.
    EXPECT_EQ(f->Caja()->accessibleName(), QStringLiteral("Fecha propia"));
}
