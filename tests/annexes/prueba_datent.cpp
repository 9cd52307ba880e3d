// The entity window as the user meets it: opened by "Nueva entidad" or for a stored entity,
// every field found by its label through the accessibility tree, the provinces driving the
// localities and the tax identifier followed by the context.
#include "comun/Hijos.h"
#include "comun/Selectores.h"
#include "shell/ShellPrueba.h"

#include "annexes/frmDatEnt.h"
#include "controls/ctlGrd.h"
#include "binding/CEDFormularios.h"
#include "controls/Campos.h"
#include "binding/ControlDatos.h"
#include "controls/ctlCodDesc.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxFec.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QtTest/QTest>

using namespace PruebasShell;

namespace {

// Every data control under an accessible object, by its accessible name.
void controlesAccesibles(QAccessibleInterface* a, QMultiMap<QString, QWidget*>& porNombre)
{
    // QAccessibleInterface::child can return null, so each recursive call handles a missing node
    // here rather than at the call site.
    if (!a)
        return;
    auto* w = qobject_cast<QWidget*>(a->object());
    // Only data controls are recorded, but recursion below still runs for every node, so fields
    // inside frames and group boxes are reached. The multimap keeps duplicate names, which lets
    // the test count and reject two fields sharing one label.
    if (w && dynamic_cast<ControlDatos*>(w))
        porNombre.insert(a->text(QAccessible::Name), w);
    for (int i = 0; i < a->childCount(); ++i)
        controlesAccesibles(a->child(i), porNombre);
}

int filas(const QString& sql, const ListaVariantes& p = {})
{
    // The statement is wrapped as a subquery, so "SELECT CODTIP FROM TIPENT" becomes "SELECT
    // COUNT(*) FROM (SELECT CODTIP FROM TIPENT)" and any statement can give its row count; the
    // parameters pass through to it unchanged.
    return AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(sql), p).aLargo();
}

class Entidad : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        AbreConexion();
        Principal();
    }
    // Opens the window the way the menu does and finds it by object name; the result is null when
    // no window of that name exists.
    frmDatEnt* NuevaEntidad()
    {
        Menu("mnuNuevaEnt")->trigger();
        return qobject_cast<frmDatEnt*>(IU::VentanaPorNombre(QStringLiteral("frmDatEnt")));
    }
};

} // namespace

// A new entity from the menu: every data control is collected by accessible name, so a field
// counts as labelled only if the tree gives it the label's text.
TEST_F(Entidad, NuevaEntidadMuestraCadaCampoPorSuEtiqueta)
{
    frmDatEnt* v = NuevaEntidad();
    ASSERT_NE(v, nullptr);
    auto* grdJunta = Hijo<ctlGrd>(v, QStringLiteral("grdJunta"));
    auto* tbaNIF = Hijo<ctlTextBoxAlfaNum>(v, QStringLiteral("tbaNIF"));
    EXPECT_TRUE(v->isVisibleTo(principal));
    EXPECT_EQ(IU::VentanaActiva(), v);
    QMultiMap<QString, QWidget*> porNombre;
    controlesAccesibles(QAccessible::queryAccessibleInterface(v), porNombre);

    // One row per field: its label text, object name, database column, whether it is mandatory,
    // the expected length and its error message.
    struct Campo {
        const char* etiqueta;
        const char* control;
        const char* columna;
        bool obligatorio;
        int maxLength;  // -1: a selector
        const char* msjErr;
    };
    const Campo campos[] = {
        {"Tipo de entidad:", "cddTipEnt", "CODTIP", true, -1, "Debe introducir el tipo de entidad"},
        {"NIF", "tbaNIF", "NIF", true, 12, "El NIF de la entidad es incorrecto."},
        {"Nombre: (Datos de la entidad)", "tbaNom", "NOM", true, 180, "No se ha escrito nombre de la entidad"},
        {"Siglas:", "tbaSiglas", "SIGLAS", false, 12, ""},
        {"Domicilio:", "tbaDomicilio", "DOM", true, 40, "Debe introducir el domicilio de la entidad"},
        {"Provincia:", "cddProv", "CODPROV", true, -1, "Debe introducir la provincia"},
        {"Teléfono:", "tbaTel", "TEL", true, 10, "Debe introducir el teléfono de la entidad"},
        {"Localidad:", "cddLoc", "CODLOC", false, -1, "Debe introducir la localidad"},
        {"Fax:", "tbaFax", "FAX", false, 10, ""},
        {"Ámbito:", "cddAmb", "CODAMB", true, -1, "Debe introducir el Ambito de la entidad"},
        {"C.P.:", "tbaCP", "CP", true, 5, "Debe introducir el código postal"},
        {"E-Mail:", "tbaEmail", "EMAIL", false, 40, ""},
        {"Web:", "tbsWeb", "WEB", false, 40, ""},
        {"D.N.I.:", "tbaDNIRepres", "DNIREPRES", true, 10, "Debe introducir el DNI del representante"},
        {"Nombre: (Datos del representante)", "tbaNomRepres", "NOMREPRES", true, 40,
         "Debe introducir el nombre del representante"},
        {"Cargo:", "tbaCargoRepres", "CARGOREPRES", true, 40, "Debe introducir el cargo del representante"},
        {"Fines de la entidad", "tbaFin", "FIN", true, 0, "Debe introducir los fines de la Entidad"},
        {"Fecha de declaración de Utilidad Pública:", "tbfFecUtil", "FECUTIL", false, 0,
         "La fecha de declaración de utilidad pública no es correcta"},
        {"Fecha de Constitución:", "tbfFecConst", "FECCONST", true, 0, "La fecha de constitución no es correcta"},
        {"Ámbito territorial según sus estatutos:", "cddAmbTerrit", "CODAMBTERRIT", true, -1,
         "Debe introducir el ámbito territorial"},
    };
    // The fields, and the board grid named by its section.
    EXPECT_EQ(porNombre.size(), int(std::size(campos)) + 1);
    // The board grid is the only data control that is not a field of the table, hence the +1 above
    // and its own check here.
    ASSERT_EQ(porNombre.count(QStringLiteral("Junta")), 1);
    EXPECT_EQ(porNombre.value(QStringLiteral("Junta")), static_cast<QWidget*>(grdJunta));
    EXPECT_EQ(grdJunta->NumFilas(), 0);
    for (const Campo& c : campos) {
        const QString etiqueta = QString::fromUtf8(c.etiqueta);
        SCOPED_TRACE(c.control);
        // A count of 0 means the label is not reaching the field; 2 means two fields share a name.
        // Either way the ASSERT stops this row, since value() below would be meaningless.
        ASSERT_EQ(porNombre.count(etiqueta), 1) << "no field, or more than one, is named " << c.etiqueta;
        QWidget* w = porNombre.value(etiqueta);
        EXPECT_EQ(w->objectName(), QString::fromLatin1(c.control));
        auto* d = dynamic_cast<CampoDatos*>(w);
        ASSERT_NE(d, nullptr);
        // Every field reads through the same select statement and writes through the same insert,
        // whatever its column.
        EXPECT_EQ(d->CodSQLSel(), QStringLiteral("S-DATENT"));
        EXPECT_EQ(d->CodSQLIns(), QStringLiteral("I-ENT"));
        EXPECT_EQ(d->CampoBD(), QString::fromLatin1(c.columna));
        EXPECT_EQ(w->property("Obligatorio").toBool(), c.obligatorio);
        EXPECT_EQ(d->MsjErr(), QString::fromUtf8(c.msjErr));
        // -1 marks selectors, which have no length, and controls with no MaxLength property are
        // skipped too. So the 0 given for the aims and dates is only checked where the control
        // exposes the property.
        if (c.maxLength >= 0 && w->property("MaxLength").isValid())
            EXPECT_EQ(w->property("MaxLength").toInt(), c.maxLength);
        // Nothing is locked in a new entity: the tax identifier can be typed.
        EXPECT_FALSE(d->Locked());
    }
    // The four lists come from their own statements; the localities wait for a province.
    auto* tip = v->findChild<ctlCodDesc*>(QStringLiteral("cddTipEnt"));
    EXPECT_EQ(ListaDe(tip)->count(), filas(QStringLiteral("SELECT CODTIP FROM TIPENT")));
    // An address takes a real province: the national and regional levels that the base data
    // keeps among the provinces for the territorial distribution ("ESTATAL", "AUTONOMICO",
    // codes from 61) are left out.
    auto* provs = ListaDe(v->findChild<ctlCodDesc*>(QStringLiteral("cddProv")));
    EXPECT_EQ(provs->count(), filas(QStringLiteral("SELECT CODPROV FROM PROV WHERE CODPROV < '61'")));
    // The excluded codes must exist in the base data, or the count above would match the whole
    // table and prove nothing about the filter.
    EXPECT_GT(filas(QStringLiteral("SELECT CODPROV FROM PROV WHERE CODPROV >= '61'")), 0);
    // Checked by description as well as by code, so a national or regional row stored under a low
    // code would still be caught.
    for (int i = 0; i < provs->count(); ++i)
        EXPECT_FALSE(provs->itemText(i).contains(QStringLiteral("ESTATAL")) || provs->itemText(i).contains(QStringLiteral("AUTONOMICO")))
            << qPrintable(provs->itemText(i));
    EXPECT_EQ(ListaDe(v->findChild<ctlCodDesc*>(QStringLiteral("cddAmbTerrit")))->count(),
              filas(QStringLiteral("SELECT CODAMB FROM AMB")));
    // Empty until a province is chosen; the next test fills it.
    EXPECT_EQ(ListaDe(Hijo<ctlCodDesc>(v, QStringLiteral("cddLoc")))->count(), 0);
    EXPECT_TRUE(tbaNIF->EsCIF());
    // Mandatory fields start yellow.
    EXPECT_EQ(Campos::Fondo(tbaNIF->Caja()), Campos::ColorOblig());
    // CodDe gives the selector's code box, the one named "(código)" in the next test; colour is
    // checked on the box the user types into.
    EXPECT_EQ(Campos::Fondo(CodDe(Hijo<ctlCodDesc>(v, QStringLiteral("cddProv")))), Campos::ColorOblig());
    // The suffix goes on the main window's title, not on the entity window's.
    EXPECT_TRUE(principal->windowTitle().endsWith(QStringLiteral("- Nueva entidad"))) << qPrintable(principal->windowTitle());
}

TEST_F(Entidad, LasCajasInterioresSeNombranSinMostrarLaVentana)
{
    // Built on the stack and never shown: the inner boxes already carry their accessible names
    // once construction ends.
    frmDatEnt v;
    EXPECT_EQ(Hijo<ctlTextBoxAlfaNum>(v, QStringLiteral("tbaNIF"))->Caja()->accessibleName(), QStringLiteral("NIF"));
    EXPECT_EQ(CodDe(Hijo<ctlCodDesc>(v, QStringLiteral("cddProv")))->accessibleName(), QStringLiteral("Provincia: (código)"));
    EXPECT_EQ(ListaDe(Hijo<ctlCodDesc>(v, QStringLiteral("cddProv")))->accessibleName(), QStringLiteral("Provincia: (descripción)"));
    auto* fin = v.findChild<ctlTextBoxAlfaNum*>(QStringLiteral("tbaFin"));
    EXPECT_EQ(fin->Caja()->accessibleName(), QStringLiteral("Fines de la entidad"));
}

TEST_F(Entidad, LaProvinciaRecargaLasLocalidades)
{
    frmDatEnt* v = NuevaEntidad();
    ASSERT_NE(v, nullptr);
    auto* prov = Hijo<ctlCodDesc>(v, QStringLiteral("cddProv"));
    auto* loc = Hijo<ctlCodDesc>(v, QStringLiteral("cddLoc"));
    // Focus set in an inactive window is only recorded for later, so the main window is made
    // active before the keys are sent.
    QApplication::setActiveWindow(principal);
    prov->setFocus();
    // Typing "28" into the code box resolves the description and reloads the localities, with no
    // separate step.
    QTest::keyClicks(CodDe(prov), QStringLiteral("28"));
    EXPECT_EQ(prov->Desc(), QStringLiteral("Madrid"));
    const int madrid = filas(QStringLiteral("SELECT CODLOC FROM LOC WHERE CODPROV='28'"));
    // A floor on the row count, so the equality below is not met trivially by a near-empty table.
    ASSERT_GT(madrid, 100);
    EXPECT_EQ(ListaDe(loc)->count(), madrid);
    // In alphabetical order.
    EXPECT_LT(ListaDe(loc)->itemText(0).localeAwareCompare(ListaDe(loc)->itemText(madrid - 1)), 0);
    // A locality can be set by code only after the province has loaded the list holding that code.
    loc->Act(QStringLiteral("079"));
    EXPECT_EQ(loc->Desc(), QStringLiteral("Madrid"));

    // Another province empties the locality and offers only its own.
    const int i = ListaDe(prov)->findText(QStringLiteral("Barcelona"));
    ASSERT_GE(i, 0);
    ListaDe(prov)->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, the signal of a user's pick, so it is emitted by
    // hand to run the same reload.
    emit ListaDe(prov)->activated(i);
    EXPECT_EQ(prov->Cod(), QStringLiteral("08"));
    // Both the stored code and the text in the code box are cleared, so no locality of the old
    // province stays visible.
    EXPECT_EQ(loc->Cod(), QString());
    EXPECT_EQ(CodDe(loc)->text(), QString());
    EXPECT_EQ(ListaDe(loc)->count(), filas(QStringLiteral("SELECT CODLOC FROM LOC WHERE CODPROV='08'")));
    // A Madrid locality is gone from the list, so the list was replaced, not extended.
    EXPECT_EQ(ListaDe(loc)->findText(QStringLiteral("Alcalá de Henares")), -1);
    // Locality 079 of Barcelona is another town.
    loc->Act(QStringLiteral("079"));
    EXPECT_EQ(loc->Desc(),
              AccesoBD::ValorSQL(QStringLiteral("SELECT DESCLOC FROM LOC WHERE CODPROV='08' AND CODLOC='079'")).aTexto());
    EXPECT_NE(loc->Desc(), QStringLiteral("Madrid"));
}

TEST_F(Entidad, ElNIFPasaAlContextoConCadaCambio)
{
    frmDatEnt* v = NuevaEntidad();
    ASSERT_NE(v, nullptr);
    auto* tbaNIF = Hijo<ctlTextBoxAlfaNum>(v, QStringLiteral("tbaNIF"));
    QApplication::setActiveWindow(principal);
    QStringList vistos;
    // Change fires on every keystroke; the lambda reads the context at that moment, so the list
    // shows what the context held after each key.
    QObject::connect(tbaNIF, &ctlTextBoxAlfaNum::Change, [&] { vistos << DatSolic().NIFEnt(); });
    tbaNIF->setFocus();
    QTest::keyClicks(tbaNIF->Caja(), QStringLiteral("g-123"));
    // Typed "g-123" arrives as "G…", so the box uppercases, and the context already has the new
    // text when Change is handled.
    EXPECT_EQ(vistos, (QStringList{"G", "G-", "G-1", "G-12", "G-123"}));
    EXPECT_EQ(DatSolic().NIFEnt(), QStringLiteral("G-123"));
    // "G-123" is too short to be accepted; eight digits after the letter, "G-12345678", is
    // accepted.
    EXPECT_FALSE(tbaNIF->DatOK());
    QTest::keyClicks(tbaNIF->Caja(), QStringLiteral("45678"));
    EXPECT_EQ(DatSolic().NIFEnt(), QStringLiteral("G-12345678"));
    EXPECT_TRUE(tbaNIF->DatOK());
}

TEST_F(Entidad, UnaEntidadGuardadaSeMuestraConSuLocalidadYSinEditarElNIF)
{
    const QString nif = QStringLiteral("G-12345678");
    // FECCONST is stored as "19990315" and FECUTIL as empty text; they are expected back as
    // "15/03/1999" and as an empty box.
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM, CODTIP, CODPROV, CODLOC, CODAMB, CODAMBTERRIT, FECCONST, FECUTIL, DOM) "
                           "VALUES (?, 'Asociación de prueba', '01', '28', '079', '01', '01', '19990315', '', 'Calle Mayor 1')"),
            {nif});
    DatSolic().EditEnt(nif);
    auto* v = qobject_cast<frmDatEnt*>(IU::VentanaPorNombre(QStringLiteral("frmDatEnt")));
    ASSERT_NE(v, nullptr);
    auto* tbaNIF = Hijo<ctlTextBoxAlfaNum>(v, QStringLiteral("tbaNIF"));
    auto* cddLoc = Hijo<ctlCodDesc>(v, QStringLiteral("cddLoc"));
    EXPECT_EQ(tbaNIF->Text().toString(), nif);
    // A stored entity's tax identifier is shown but cannot be edited, unlike in a new one.
    EXPECT_TRUE(tbaNIF->Locked());
    EXPECT_EQ(Hijo<ctlCodDesc>(v, QStringLiteral("cddProv"))->Desc(), QStringLiteral("Madrid"));
    // The stored province loaded its localities before the stored locality was shown.
    EXPECT_EQ(cddLoc->Cod(), QStringLiteral("079"));
    // Code "079" resolves to "Madrid" only if the province's list was loaded first; loaded in the
    // other order, the code would find no entry.
    EXPECT_EQ(cddLoc->Desc(), QStringLiteral("Madrid"));
    EXPECT_EQ(v->findChild<ctlTextBoxFec*>(QStringLiteral("tbfFecConst"))->Text().toString(), QStringLiteral("15/03/1999"));
    EXPECT_EQ(v->findChild<ctlTextBoxFec*>(QStringLiteral("tbfFecUtil"))->Text().toString(), QString());
    EXPECT_EQ(v->findChild<ctlTextBoxAlfaNum*>(QStringLiteral("tbaNom"))->Text().toString(),
              QStringLiteral("Asociación de prueba"));
    // Nothing changed by loading.
    for (ControlDatos* c : CED::ControlesDe(v))
        EXPECT_FALSE(c->Cambiado()) << qPrintable(c->NomCualif());
    EXPECT_TRUE(principal->windowTitle().endsWith(QStringLiteral("- Datos de entidad"))) << qPrintable(principal->windowTitle());
}
