// The signature dialog of the print commands, driven through the accessibility tree.
#include "Accesibilidad.h"
#include "ShellPrueba.h"

#include "annexes/frmDatFirma.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxFec.h"
#include "util/Fechas.h"

#include <QLineEdit>
#include <QtTest/QTest>

using namespace PruebasShell;

namespace {

// Keys of the one entity and the one dossier that SetUp inserts; the dossier code is the one
// EditExp opens for modification.
const QString NIF = QStringLiteral("G12345678");
const QString EXP = QStringLiteral("101G1234567820260217");

// Fixture with one entity whose representative is "Ana Pérez" and one dossier of it, opened for
// modification, with printing replaced by a recorder.
class Firma : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        AbreConexion();
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM, NOMREPRES) VALUES (?, 'Asociación Vecinal', 'Ana Pérez')"), {NIF});
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) VALUES (?, ?, '101', '20260217', 1)"),
                {EXP, NIF});
        Principal();
        General::Operaciones().imprimeAnexo = [this] { impresos << DatSolic().TipoImpreso(); };
        DatSolic().NIFEnt(NIF);
        // Every test needs the dossier open before any print menu, because the signature is asked
        // once per opened dossier.
        ASSERT_TRUE(DatSolic().EditExp(EXP, OPER_MODIF));
    }
    // The dialog's fields by their designed names.
    static ctlTextBoxAlfaNum* Nom(frmDatFirma* d) { return d->findChild<ctlTextBoxAlfaNum*>(QStringLiteral("tbaNom")); }
    static ctlTextBoxAlfaNum* Loc(frmDatFirma* d) { return d->findChild<ctlTextBoxAlfaNum*>(QStringLiteral("tbaLoc")); }
    static ctlTextBoxFec* Fec(frmDatFirma* d) { return d->findChild<ctlTextBoxFec*>(QStringLiteral("tbfFec")); }
    // nullptr means the dialog is closed or was never opened, and the tests read it that way after
    // Accept, Cancel and the keys.
    frmDatFirma* Dialogo() { return qobject_cast<frmDatFirma*>(IU::VentanaPorNombre(QStringLiteral("frmDatFirma"))); }
    // True only says the button was found and pressed, not that the signature was taken: the first
    // Accept with no place returns true and is refused.
    bool Acepta(frmDatFirma* d) { return Accesibilidad::Pulsa(Accesibilidad::Busca(d, QAccessible::Button, QStringLiteral("Aceptar"))); }

    // Print types in call order; empty means nothing was printed.
    QList<int> impresos;
};

} // namespace

TEST_F(Firma, SePideUnaVezYLuegoSeImprimeDirectamente)
{
    // No signature has been asked for this dossier yet, so the print command opens the dialog
    // instead of printing.
    Menu("mnuImprAnxII")->trigger();
    frmDatFirma* d = Dialogo();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(Nom(d) && Loc(d) && Fec(d));
    EXPECT_TRUE(d->isWindow());
    EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Datos del/de la firmante del listado"));
    // The name comes from NOMREPRES as inserted by SetUp and is locked, so the user cannot change
    // it.
    EXPECT_EQ(Nom(d)->Text().toString(), QStringLiteral("Ana Pérez"));
    EXPECT_TRUE(Nom(d)->Locked());
    EXPECT_EQ(Fec(d)->Text().toString(), Fechas::HoyDMA());
    // Each field is reached by its caption.
    QStringList nombres;
    Accesibilidad::Nombres(QAccessible::queryAccessibleInterface(d), QAccessible::EditableText, nombres);
    for (const char* c : {"Nombre:", "Localidad:", "Fecha:"})
        EXPECT_TRUE(nombres.contains(QString::fromUtf8(c))) << c << " in " << nombres.join(u'|').toStdString();

    // Without a place the signature is refused and nothing is printed.
    ASSERT_TRUE(Acepta(d));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Debe introducir la localidad")});
    // The buttons value is exactly Exclamation, with no other bits set.
    EXPECT_EQ(guion->mostrados[0].botones, int(Mensajes::Exclamation));
    EXPECT_TRUE(impresos.isEmpty());
    EXPECT_FALSE(DatSolic().PedidaFirma());

    Loc(d)->setText(QStringLiteral("Toledo"));
    // The date is typed as day/month/year and is stored spelled out, as "05 de Marzo de 2026".
    Fec(d)->setText(QStringLiteral("05/03/2026"));
    ASSERT_TRUE(Acepta(d));
    Procesa();
    EXPECT_EQ(Dialogo(), nullptr);
    // The single entry 1 is the annex II command, printed once only after the dialog accepted.
    EXPECT_EQ(impresos, QList<int>{1});
    clsDatSolic& oDat = DatSolic();
    EXPECT_TRUE(oDat.PedidaFirma());
    EXPECT_EQ(oDat.NomFirma(), QStringLiteral("Ana Pérez"));
    EXPECT_EQ(oDat.LocFirma(), QStringLiteral("Toledo"));
    EXPECT_EQ(oDat.FecFirma(), QStringLiteral("05 de Marzo de 2026"));

    // Asked once per opened dossier.
    Menu("mnuImprAnxI")->trigger();
    EXPECT_EQ(Dialogo(), nullptr);
    EXPECT_EQ(impresos, (QList<int>{1, 0}));
    // Reopening the same dossier clears the taken signature, so the next print asks for it again.
    ASSERT_TRUE(DatSolic().EditExp(EXP, OPER_MODIF));
    Menu("mnuImprAnxI")->trigger();
    ASSERT_NE(Dialogo(), nullptr);
    // Opening the dialog is no change of the dossier.
    EXPECT_FALSE(DatSolic().Cambiado());
    ASSERT_TRUE(Accesibilidad::Pulsa(Accesibilidad::Busca(Dialogo(), QAccessible::Button, QStringLiteral("Cancelar"))));
    Procesa();
    EXPECT_EQ(Dialogo(), nullptr);
    EXPECT_EQ(impresos, (QList<int>{1, 0}));
}

TEST_F(Firma, SinNombreDelRepresentanteNoSeAcepta)
{
    // A name of only spaces counts as missing, and the locked field leaves the user no way to fill
    // it.
    Ejecuta(QStringLiteral("UPDATE ENT SET NOMREPRES='  ' WHERE NIF=?"), {NIF});
    Menu("mnuImprAnxI")->trigger();
    frmDatFirma* d = Dialogo();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(Loc(d), nullptr);
    Loc(d)->setText(QStringLiteral("Toledo"));
    ASSERT_TRUE(Acepta(d));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Debe introducir el nombre del/de la firmante")});
    EXPECT_FALSE(DatSolic().PedidaFirma());
    EXPECT_TRUE(impresos.isEmpty());
    // Cancelling prints nothing.
    ASSERT_TRUE(Accesibilidad::Pulsa(Accesibilidad::Busca(d, QAccessible::Button, QStringLiteral("Cancelar"))));
    Procesa();
    EXPECT_EQ(Dialogo(), nullptr);
    EXPECT_TRUE(impresos.isEmpty());
}

TEST_F(Firma, IntroDesdeLaFechaAceptaYEscapeCancela)
{
    // The keys of any dialog: Enter in a field that does not keep it presses the default
    // button, Escape cancels.
    const struct {
        Qt::Key tecla;
        bool desdeFecha;
        bool aceptada;
    } casos[] = {{Qt::Key_Return, true, true}, {Qt::Key_Enter, true, true}, {Qt::Key_Escape, false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "key " << int(c.tecla));
        // The dossier is reopened each round so the dialog appears again after an earlier round
        // accepted.
        ASSERT_TRUE(DatSolic().EditExp(EXP, OPER_MODIF));
        impresos.clear();
        Menu("mnuImprAnxII")->trigger();
        frmDatFirma* d = Dialogo();
        ASSERT_NE(d, nullptr);
        // The dialog is made active first so the key click goes to it.
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        ASSERT_TRUE(Loc(d) && Fec(d));
        Loc(d)->setText(QStringLiteral("Ávila"));
        if (c.desdeFecha)
            Fec(d)->Caja()->setFocus();
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        ASSERT_TRUE(d->isAncestorOf(foco));
        QTest::keyClick(foco, c.tecla);
        Procesa();
        EXPECT_EQ(Dialogo(), nullptr);
        // With the place filled and the name from SetUp, Enter accepts without any message, and
        // Escape shows none either.
        EXPECT_TRUE(guion->textos().isEmpty()) << qPrintable(guion->textos().join(u'|'));
        EXPECT_EQ(DatSolic().PedidaFirma(), c.aceptada);
        EXPECT_EQ(impresos, c.aceptada ? QList<int>{1} : QList<int>{});
        if (c.aceptada) {
            EXPECT_EQ(DatSolic().LocFirma(), QStringLiteral("Ávila"));
        }
    }
}
