// The mismatch report window and the message that ends every save.
#include "comun/Hijos.h"
#include "ComprobPrueba.h"

#include "checks/Descuadres.h"
#include "checks/VentanasComprob.h"
#include "checks/frmInfoDescuadres.h"
#include "util/Mensajes.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace PruebasComprob;

namespace {

// What the report window showed, read when it would have been shown modally.
struct Visto {
    int veces = 0;
    QString lead, texto, titulo;
    Qt::WindowModality modalidad = Qt::NonModal;
};

class InformeDescuadres : public Contexto {
protected:
    void SetUp() override
    {
        Contexto::SetUp();
        // InstalaPresentacion hands back the presenter it replaces, which is kept in anterior_ for
        // TearDown; the lambda only reads the window's fields in place of showing it, so no test
        // waits on a modal dialog.
        anterior_ = Descuadres::InstalaPresentacion([this](frmInfoDescuadres& f) {
            // veces counts how many times a report would have been shown: the tests expect 1 when
            // mismatches exist and 0 when the plain saved message is given instead.
            ++visto.veces;
            visto.lead = Hijo<QLabel>(f, QStringLiteral("lblMsj"))->text();
            visto.texto = Hijo<QPlainTextEdit>(f, QStringLiteral("tbbDesc"))->toPlainText();
            visto.titulo = f.windowTitle();
            visto.modalidad = f.windowModality();
        });
        // Programme 001 of the 101 dossier: a personnel mismatch in 2025.
        PonPresup(EXP_101, QStringLiteral("001"), QStringLiteral("2025"), Presup{});
        // The 100 and 0 passed here come back as the 100,00 and 0,00 figures in the expected
        // report text below.
        PonPersonalProgr(EXP_101, QStringLiteral("001"), QStringLiteral("2025"), 100, 0);
    }
    void TearDown() override
    {
        // Putting the earlier presenter back keeps this fixture's lambda, which captures this,
        // from outliving the test.
        Descuadres::InstalaPresentacion(anterior_);
        Contexto::TearDown();
    }
    void Abre(int estApp, const QString& codExp)
    {
        // The dossier is opened first, as the program does: that is when the call is read.
        dat().CodExp(codExp);
        dat().EstApp(EST_EXP);
        dat().TipOper(OPER_MODIF);
        // CodConv is called while the state is still EST_EXP, before the level under test is set.
        dat().CodConv();
        dat().EstApp(estApp);
    }

    Visto visto;
    // guion records every message box shown through Mensajes in mostrados, so a test can check
    // which messages appeared and in what order.
    Mensajes::GuionPrueba guion;
    Descuadres::PresentaInforme anterior_;
};

// Used both as the saved message on its own and as the start of the report's lead, which adds "
// aunque existen los siguientes descuadres:".
const QString GUARDADO_PROGR = QStringLiteral("Se han guardado los datos del programa");

} // namespace

TEST_F(InformeDescuadres, GuardarConDescuadresLosListaBajoElMensajeDelNivel)
{
    Abre(EST_PROGR, EXP_101);
    // InformaGuardado returns true when the mismatch report took the place of the saved message,
    // and false when the message was shown alone.
    EXPECT_TRUE(Descuadres::InformaGuardado(GUARDADO_PROGR));
    EXPECT_EQ(visto.veces, 1);
    EXPECT_EQ(visto.titulo, QStringLiteral("Información de descuadres"));
    EXPECT_EQ(visto.modalidad, Qt::ApplicationModal);
    EXPECT_EQ(visto.lead, QStringLiteral("Se han guardado los datos del programa aunque existen los siguientes descuadres:"));
    EXPECT_EQ(visto.texto, QStringLiteral("Programa 001: no coinciden los costes totales de personal de los apartados 6.1 "
                                          "(0,00) y 7.1.1 (100,00) para el año 2025.\n\n"));
    // While the report is shown, no separate saved message is given.
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

TEST_F(InformeDescuadres, GuardarSinDescuadresDaElMensajeSolo)
{
    // With this table emptied, no mismatch is found for the dossier.
    Ejecuta(QStringLiteral("DELETE FROM PROFALPROGR_PA"));
    Abre(EST_PROGR, EXP_101);
    EXPECT_FALSE(Descuadres::InformaGuardado(GUARDADO_PROGR));
    EXPECT_EQ(visto.veces, 0);
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].texto, GUARDADO_PROGR);
    EXPECT_EQ(guion->mostrados[0].botones, int(Mensajes::Information));
    EXPECT_EQ(guion->mostrados[0].titulo, QStringLiteral("Solicitud de subvenciones"));
}

TEST_F(InformeDescuadres, GuardarLaEntidadNoMiraElUltimoExpediente)
{
    // The 101 dossier still has its mismatch, but a save at entity level does not report it.
    Abre(EST_ENT, EXP_101);
    EXPECT_FALSE(Descuadres::InformaGuardado(QStringLiteral("Se han guardado los datos de la entidad")));
    EXPECT_EQ(visto.veces, 0);
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].texto, QStringLiteral("Se han guardado los datos de la entidad"));
}

TEST_F(InformeDescuadres, EnLlamadaEspecialAmbosTextosSeTraducen)
{
    // In the 241 call the lead says "actuación" instead of "programa", and the sections compared
    // are 5.1 and 6.1.1 instead of 6.1 and 7.1.1.
    PonProgr(EXP_241, QStringLiteral("001"), 0);
    PonPresup(EXP_241, QStringLiteral("001"), QStringLiteral("2025"), Presup{});
    PonPersonalProgr(EXP_241, QStringLiteral("001"), QStringLiteral("2025"), 100, 0);
    Abre(EST_PROGR, EXP_241);
    EXPECT_TRUE(Descuadres::InformaGuardado(GUARDADO_PROGR));
    EXPECT_EQ(visto.lead,
              QStringLiteral("Se han guardado los datos de la actuación aunque existen los siguientes descuadres:"));
    // Only the start is compared; on failure the whole text is printed.
    EXPECT_TRUE(visto.texto.startsWith(QStringLiteral("Actuación 001: no coinciden los costes totales de personal de "
                                                      "los apartados 5.1 (0,00) y 6.1.1 (100,00)")))
        << qPrintable(visto.texto);
}

TEST_F(InformeDescuadres, LaVentanaSeCierraConSuBotonYConEscape)
{
    frmInfoDescuadres f;
    // The \r\n line ends given to Muestra come out as \n in the text box.
    f.Muestra(QStringLiteral("Cabecera"), QStringLiteral("Uno.\r\n\r\nDos.\r\n\r\n"));
    EXPECT_EQ(Hijo<QPlainTextEdit>(f, QStringLiteral("tbbDesc"))->toPlainText(), QStringLiteral("Uno.\n\nDos.\n\n"));
    EXPECT_TRUE(Hijo<QPlainTextEdit>(f, QStringLiteral("tbbDesc"))->isReadOnly());
    EXPECT_TRUE(Hijo<QPushButton>(f, QStringLiteral("cmdAceptar"))->isDefault());
    EXPECT_EQ(Hijo<QPushButton>(f, QStringLiteral("cmdAceptar"))->text(), QStringLiteral("&Aceptar"));
    EXPECT_FALSE(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(Hijo<QLabel>(f, QStringLiteral("imgIcono"))->pixmap().isNull());

    f.show();
    // Escape closes the window as rejected, and the Aceptar button closes it as accepted.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), int(QDialog::Rejected));

    f.show();
    QTest::mouseClick(Hijo<QPushButton>(f, QStringLiteral("cmdAceptar")), Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
}

TEST_F(InformeDescuadres, ElGuardadoComunTerminaConLaListaDeDescuadres)
{
    // The start-up of the checks puts the report at the end of the context's save.
    RegistraVentanasComprob();
    bool guardado = false;
    clsDatSolic::PasosNivel pasos;
    // The level's save step returns 0; guardado shows that the step ran before the report was
    // given.
    pasos.guarda = [&] {
        guardado = true;
        return 0;
    };
    pasos.msjGuardado = GUARDADO_PROGR;
    // The steps are registered for the EST_PROGR level, the one that Abre sets last.
    dat().PasosDeNivel(EST_PROGR, pasos);
    Abre(EST_PROGR, EXP_101);
    dat().CodProgr(QStringLiteral("001"));

    EXPECT_TRUE(dat().GuardaBD());
    EXPECT_TRUE(guardado);
    EXPECT_EQ(visto.veces, 1);
    EXPECT_EQ(visto.lead, QStringLiteral("Se han guardado los datos del programa aunque existen los siguientes descuadres:"));
    EXPECT_TRUE(guion->mostrados.isEmpty());

    // With the figures agreeing, the same save ends with the saved message alone.
    Ejecuta(QStringLiteral("DELETE FROM PROFALPROGR_PA WHERE CODEXP=?"), {EXP_101});
    EXPECT_TRUE(dat().GuardaBD());
    // veces stays at 1: the second save gives no report, only the saved message.
    EXPECT_EQ(visto.veces, 1);
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].texto, GUARDADO_PROGR);
}
