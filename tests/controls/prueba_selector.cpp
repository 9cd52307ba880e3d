// The code-description selector on the delivered lookup tables: loading, typing a code,
// picking a description, the lock, the colours and the Click that dependent lists hang on.
#include "comun/Selectores.h"
#include "VentanaPrueba.h"

#include "controls/Campos.h"
#include "controls/ctlCodDesc.h"
#include "data/clsConexion.h"
#include "data/clsCursor.h"
#include "data/esquema/CarpetaPrograma.h"
#include "util/Mensajes.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace PruebasControles;

namespace {

class Selector : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.Valida()) << qPrintable(carpeta.Error());
        gConexion = std::make_unique<clsConexion>(NombreConexionAplicacion());
        gConexion->Abrir(APERT_COMPARTIDA);
        ASSERT_TRUE(gConexion->Abierta());
    }
    void TearDown() override
    {
        if (gConexion)
            gConexion->Cerrar();
        gConexion.reset();
    }

    // Localities of a province, as the entity window loads them.
    ctlCodDesc* localidades(const QString& sProv)
    {
        auto* c = v.pon<ctlCodDesc>(QStringLiteral("cddLoc"));
        c->setPrimeraFilaVacia(false);
        c->setSQL(QStringLiteral("SELECT CODLOC, DESCLOC FROM LOC WHERE CODPROV=? ORDER BY DESCLOC"));
        c->Parametros() << sProv;
        EXPECT_EQ(c->Cargar(), 0);
        return c;
    }

    Pruebas::CarpetaPrograma carpeta;
    VentanaPrueba v{QStringLiteral("frmDatEnt")};
};

} // namespace

TEST_F(Selector, CargarLlenaLaListaEnElOrdenDeLaSentencia)
{
    auto* c = v.pon<ctlCodDesc>(QStringLiteral("cddProv"));
    c->setPrimeraFilaVacia(false);
    c->setSQL(QStringLiteral("SELECT CODPROV, DESCPROV FROM PROV ORDER BY CODPROV"));
    ASSERT_EQ(c->Cargar(), 0);
    ASSERT_GT(ListaDe(c)->count(), 50);
    EXPECT_EQ(c->Entradas().first().first, QStringLiteral("01"));
    EXPECT_EQ(ListaDe(c)->itemText(0), QStringLiteral("Araba/Álava"));
    EXPECT_EQ(ListaDe(c)->currentIndex(), -1);
    EXPECT_TRUE(c->Vacio());
    EXPECT_EQ(c->Cod(), QString());

    // An empty first entry whose code is "".
    c->setPrimeraFilaVacia(true);
    ASSERT_EQ(c->Cargar(), 0);
    EXPECT_EQ(c->Entradas().first(), (QPair<QString, QString>{QString(), QString()}));
    c->Act(QString());
    EXPECT_EQ(c->Cod(), QString());
    ListaDe(c)->setCurrentIndex(0);
    EXPECT_EQ(c->Cod(), QString());
    EXPECT_TRUE(c->Vacio());
}

TEST_F(Selector, SinSentenciaSeAvisaYNoSeCarga)
{
    Mensajes::GuionPrueba guion;
    auto* c = v.pon<ctlCodDesc>(QStringLiteral("cddTipEnt"));
    EXPECT_EQ(c->Cargar(), 1);
    auto& p = dynamic_cast<Mensajes::PresentadorGuionado&>(Mensajes::Actual());
    ASSERT_EQ(p.mostrados.size(), 1);
    EXPECT_EQ(p.mostrados.first().texto, QStringLiteral("No se puede cargar el control frmDatEnt.cddTipEnt: falta sentencia SQL"));
    EXPECT_EQ(p.mostrados.first().botones, Mensajes::Exclamation);
}

TEST_F(Selector, TeclearUnCodigoEligeSuDescripcion)
{
    auto* c = localidades(QStringLiteral("28"));
    v.muestra();
    QSignalSpy clicks(c, &ctlCodDesc::Click);
    c->setFocus();
    // Codes of three characters: a fourth cannot be typed.
    QTest::keyClicks(CodDe(c), QStringLiteral("0790"));
    EXPECT_EQ(CodDe(c)->text(), QStringLiteral("079"));
    EXPECT_EQ(c->Desc(), QStringLiteral("Madrid"));
    EXPECT_EQ(c->Cod(), QStringLiteral("079"));
    EXPECT_EQ(c->Text(), QStringLiteral("079 - Madrid"));
    EXPECT_EQ(clicks.count(), 1);
    // One character less: a code not in the list, no description, no code.
    QTest::keyClick(CodDe(c), Qt::Key_Backspace);
    EXPECT_TRUE(c->Vacio());
    EXPECT_EQ(c->Cod(), QString());
    EXPECT_EQ(CodDe(c)->text(), QStringLiteral("07"));
    EXPECT_EQ(ListaDe(c)->currentIndex(), -1);
}

TEST_F(Selector, ElegirUnaDescripcionPoneSuCodigo)
{
    auto* c = localidades(QStringLiteral("28"));
    c->setObligatorio(true);
    EXPECT_EQ(Campos::Fondo(CodDe(c)), Campos::ColorOblig());
    QSignalSpy clicks(c, &ctlCodDesc::Click);
    const int i = ListaDe(c)->findText(QStringLiteral("Alcalá de Henares"));
    ASSERT_GE(i, 0);
    ListaDe(c)->setCurrentIndex(i);
    emit ListaDe(c)->activated(i);
    EXPECT_EQ(CodDe(c)->text(), QStringLiteral("005"));
    EXPECT_EQ(c->Cod(), QStringLiteral("005"));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(Campos::Fondo(CodDe(c)), Campos::ColorBlanco());
    EXPECT_TRUE(c->DatOK());
    EXPECT_TRUE(c->Cambiado());
    c->ActContOrig();
    EXPECT_FALSE(c->Cambiado());
}

TEST_F(Selector, BloqueadoVuelveASuEntrada)
{
    auto* c = localidades(QStringLiteral("28"));
    c->Act(QStringLiteral("079"));
    c->ActContOrig();
    c->setLocked(true);
    EXPECT_EQ(Campos::Fondo(CodDe(c)), Campos::Color3DLuz());
    EXPECT_EQ(Campos::Fondo(ListaDe(c)), Campos::Color3DLuz());
    QSignalSpy clicks(c, &ctlCodDesc::Click);
    ListaDe(c)->setCurrentIndex(0);
    emit ListaDe(c)->activated(0);
    EXPECT_EQ(c->Desc(), QStringLiteral("Madrid"));
    EXPECT_EQ(c->Cod(), QStringLiteral("079"));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(c->Cambiado());
    v.muestra();
    c->setFocus();
    QTest::keyClicks(CodDe(c), QStringLiteral("1"));
    EXPECT_EQ(CodDe(c)->text(), QStringLiteral("079"));
    c->setLocked(false);
    c->setEnabled(false);
    EXPECT_EQ(Campos::Fondo(ListaDe(c)), Campos::Color3DLuz());
}

TEST_F(Selector, CodigosRepetidosEnOtrasProvinciasYMayusculas)
{
    // The same locality code in every province, and codes that differ only by case: the
    // pairs are kept by position and compared exactly.
    auto* c = v.pon<ctlCodDesc>(QStringLiteral("cddLoc"));
    c->setPrimeraFilaVacia(false);
    c->setSQL(QStringLiteral("SELECT CODLOC, DESCLOC FROM LOC WHERE CODLOC='001' ORDER BY CODPROV"));
    ASSERT_EQ(c->Cargar(), 0);
    EXPECT_GT(ListaDe(c)->count(), 40);
    c->Act(QStringLiteral("001"));
    EXPECT_EQ(ListaDe(c)->currentIndex(), 0);
    EXPECT_EQ(c->Desc(), QStringLiteral("Alegría-Dulantzi"));

    c->setSQL(QStringLiteral("SELECT 'ab', 'minúsculas' UNION ALL SELECT 'AB', 'mayúsculas'"));
    ASSERT_EQ(c->Cargar(), 0);
    c->Act(QStringLiteral("AB"));
    EXPECT_EQ(c->Desc(), QStringLiteral("mayúsculas"));
    c->Act(QStringLiteral("ab"));
    EXPECT_EQ(c->Desc(), QStringLiteral("minúsculas"));
    // Cod is the code of the list, not the box's untrimmed text.
    v.muestra();
    c->Limpiar();
    c->setFocus();
    QTest::keyClicks(CodDe(c), QStringLiteral(" AB"));
    EXPECT_EQ(c->Desc(), QString());
}

TEST_F(Selector, ActYCargaDesdeLaBase)
{
    auto* c = localidades(QStringLiteral("28"));
    c->setCodSQLSel(QStringLiteral("S-DATENT"));
    c->setCampoBD(QStringLiteral("CODLOC"));
    QSignalSpy clicks(c, &ctlCodDesc::Click);
    clsCursor cur;
    cur.SQL = QStringLiteral("SELECT '079' AS CODLOC");
    cur.Abrir();
    c->BD2Ctl(&cur);
    cur.Cerrar();
    EXPECT_EQ(c->Desc(), QStringLiteral("Madrid"));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(c->Cambiado());
    // A code that is not in the list shows no description: a mandatory selector is not valid.
    c->setObligatorio(true);
    c->Act(QStringLiteral("999"));
    EXPECT_EQ(CodDe(c)->text(), QStringLiteral("999"));
    EXPECT_EQ(c->Cod(), QString());
    EXPECT_FALSE(c->DatOK());
    EXPECT_TRUE(c->Cambiado());
    EXPECT_EQ(clicks.count(), 2);
    // A code longer than the list's codes, set by the program, is not cut.
    c->Act(QStringLiteral("07900"));
    EXPECT_EQ(CodDe(c)->text(), QStringLiteral("07900"));
}

TEST_F(Selector, UnClickQueVuelveAFijarElSelectorNoSeRepite)
{
    auto* c = localidades(QStringLiteral("28"));
    int n = 0;
    QObject::connect(c, &ctlCodDesc::Click, [&] {
        ++n;
        c->Act(QStringLiteral("079"));
    });
    c->Act(QStringLiteral("005"));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(c->Cod(), QStringLiteral("079"));
}

TEST_F(Selector, DimensionesDeLasPartes)
{
    auto* c = v.pon<ctlCodDesc>(QStringLiteral("cddAmb"), 40, 300);
    v.muestra();
    EXPECT_EQ(c->height(), Campos::Twips(315));
    EXPECT_EQ(CodDe(c)->geometry(), QRect(0, 0, Campos::Twips(775), Campos::Twips(315)));
    EXPECT_EQ(ListaDe(c)->x(), Campos::Twips(840));
    EXPECT_EQ(ListaDe(c)->width(), 300 - Campos::Twips(825));
}

// Reloading with another province (as choosing a province does) and emptying the list drop
// the shown entry without a Click; a letter typed on the open list finds its description.
TEST_F(Selector, RecargarVaciarYBuscarEnLaLista)
{
    auto* c = localidades(QStringLiteral("28"));
    c->Act(QStringLiteral("079"));
    ASSERT_EQ(c->Desc(), QStringLiteral("Madrid"));
    QSignalSpy clicks(c, &ctlCodDesc::Click);

    c->Parametros() << QStringLiteral("08");
    ASSERT_EQ(c->Cargar(), 0);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(ListaDe(c)->currentIndex(), -1);
    EXPECT_EQ(c->Cod(), QString());
    EXPECT_EQ(ListaDe(c)->count(), c->Entradas().size());
    EXPECT_EQ(ListaDe(c)->findText(QStringLiteral("Madrid")), -1);
    const int i = ListaDe(c)->findText(QStringLiteral("Barcelona"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(ListaDe(c)->itemText(i), c->Entradas().at(i).second);

    ListaDe(c)->setFocus();
    QTest::keyClicks(ListaDe(c), QStringLiteral("Barcelona"));
    EXPECT_EQ(c->Desc(), QStringLiteral("Barcelona"));
    EXPECT_EQ(CodDe(c)->text(), c->Entradas().at(i).first);
    // One Click for each entry the typed letters reach on the way.
    const int nClicks = int(clicks.count());
    EXPECT_GE(nClicks, 1);

    c->Vaciar();
    EXPECT_EQ(ListaDe(c)->count(), 0);
    EXPECT_EQ(ListaDe(c)->currentIndex(), -1);
    EXPECT_EQ(c->Desc(), QString());
    EXPECT_EQ(clicks.count(), nClicks);
}
