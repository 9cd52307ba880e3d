// The Annex I window as the user meets it when a dossier opens: its three sections found by
// their labels through the accessibility tree, the call data of the dossier, the entity and its
// representative, the notices chosen by the call, and the dossier's row written when it is saved.
#include "comun/Hijos.h"
#include "shell/Accesibilidad.h"
#include "shell/ShellPrueba.h"

#include "annexes/frmAnx1.h"
#include "checks/Descuadres.h"
#include "checks/frmInfoDescuadres.h"
#include "binding/ControlDatos.h"
#include "controls/ctlGrd.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxBloq.h"
#include "shell/frmSelEnt.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>

using namespace PruebasShell;

namespace {

// NIF of the one entity the fixture inserts. Every dossier code below embeds it.
const QString NIF = QStringLiteral("G12345678");
// Dossier code built as call code + NIF + BOE date: "101" + "G12345678" + "20250301". The
// new-dossier tests build their expected codes the same way.
const QString EXP_2025 = QStringLiteral("101G1234567820250301");
// Same pattern for call 241 dated 2025-04-15. Only the special-call test inserts this dossier.
const QString EXP_241 = QStringLiteral("241G1234567820250415");

// Every data control under an accessible object, by its accessible name.
void controlesAccesibles(QAccessibleInterface* a, QMultiMap<QString, QWidget*>& porNombre)
{
    // Both queryAccessibleInterface and child() can give null, and this check ends that branch of
    // the walk.
    if (!a)
        return;
    auto* w = qobject_cast<QWidget*>(a->object());
    // Only data controls are recorded. Labels, group boxes and other containers are walked through
    // but not kept. A multimap keeps repeated names, so callers can count them and catch two
    // fields that share one accessible name.
    if (w && dynamic_cast<ControlDatos*>(w))
        porNombre.insert(a->text(QAccessible::Name), w);
    // Depth-first over the whole subtree, so fields nested inside the section frames are reached
    // too.
    for (int i = 0; i < a->childCount(); ++i)
        controlesAccesibles(a->child(i), porNombre);
}

// Fixture that seeds one entity and one call-101 dossier for it, then brings up the main window.
// Each test then opens a dossier either through the dossier path (AbreExpediente) or through the
// new-dossier menu (NuevoExpediente).
class Anexo1 : public Shell {
protected:
    void SetUp() override
    {
        // Base setup runs first, so the connection and inserts below work on whatever the shell
        // prepares.
        Shell::SetUp();
        AbreConexion();
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM, SIGLAS, DOM, TEL, FAX, CODAMB, CP, CODPROV, CODLOC, EMAIL, WEB, CODTIP, "
                               "NOMREPRES, DNIREPRES, CARGOREPRES) VALUES (?, ?, 'AV', 'Calle Mayor 1', '915550000', '915550001', "
                               "'01', '28001', '28', '079', 'av@example.org', 'example.org', '01', 'Ana Pérez', '12345678Z', "
                               "'Presidenta')"),
                {NIF, QStringLiteral("Asociación Vecinal d'Aravaca")});
        // A dossier with its own call data and no programmes. The tests that need programmes or
        // budgets add rows to it themselves.
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, CENTDIRECTCONV, NUMANIOSEJEC) "
                               "VALUES (?, ?, '101', '20250301', 'IRPF 2025', 'Centro 2025', 1)"),
                {EXP_2025, NIF});
        // The main window is opened only after both rows exist.
        Principal();
    }

    // Found by object name. It is null when no such window is open or the window is not a frmAnx1,
    // which each test checks with ASSERT_NE.
    frmAnx1* Ventana() { return qobject_cast<frmAnx1*>(IU::VentanaPorNombre(QStringLiteral("frmAnx1"))); }

    // "Nuevo expediente" and the entity accepted in the entity chooser.
    void NuevoExpediente()
    {
        // The menu action opens the entity chooser, which must list exactly the one seeded entity.
        Menu("mnuNuevoExp")->trigger();
        auto* d = qobject_cast<frmSelEnt*>(IU::VentanaPorNombre(QStringLiteral("frmSelEnt")));
        ASSERT_NE(d, nullptr);
        // An ASSERT inside this helper returns only from the helper, so callers detect failure by
        // Ventana() staying null.
        ASSERT_EQ(d->Lista()->NumFilas(), 1);
        // Grid rows are numbered from 1, so row 1 is the only entity.
        d->Lista()->setFilSel(1);
        // Pressed through its accessible name, as assistive technology would press it.
        ASSERT_TRUE(Accesibilidad::Pulsa(Accesibilidad::Busca(d, QAccessible::Button, QStringLiteral("Aceptar"))));
        Procesa();
    }

    // The dossier opened as the dossier chooser opens it.
    frmAnx1* AbreExpediente(const QString& cod)
    {
        // The entity is set before the dossier is opened in modify mode, in the same order the
        // dossier chooser uses.
        DatSolic().NIFEnt(NIF);
        DatSolic().EditExp(cod, OPER_MODIF);
        return Ventana();
    }

    // A fresh map on each call, built from the window as it stands at that moment, so it reflects
    // labels a call has changed.
    QMultiMap<QString, QWidget*> PorNombre(QWidget* v)
    {
        QMultiMap<QString, QWidget*> m;
        controlesAccesibles(QAccessible::queryAccessibleInterface(v), m);
        return m;
    }
};

} // namespace

TEST_F(Anexo1, SeccionesYCamposPorSuEtiqueta)
{
    frmAnx1* v = AbreExpediente(EXP_2025);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(IU::VentanaActiva(), v);
    EXPECT_TRUE(principal->windowTitle().endsWith(QStringLiteral("- Anexo I. Registro de presentación")))
        << qPrintable(principal->windowTitle());

    // One expected field: its accessible label, object name, bound column, select and insert
    // codes, length limit and shown text.
    struct Campo {
        const char* etiqueta;
        const char* control;
        const char* columna;  // "" unbound
        const char* sel;
        const char* ins;
        int maxLength;
        const char* valor;
    };
    // The call fields are written with the "I-EXP" insert code and have no select code. The entity
    // fields are read with "S-A1-ENT" and have no insert code. The locality field has neither. A
    // maxLength of 0 covers both an unset limit and a missing property, because toInt on an
    // invalid QVariant gives 0.
    const Campo campos[] = {
        // 1.- Datos de la convocatoria: the dossier's own call data.
        {"Fecha B.O.E.", "tbaFecBOEConv", "FECBOECONV", "", "I-EXP", 0, "01/03/2025"},
        {"Cod. EXP.:", "tbaCodExp", "CODEXP", "", "I-EXP", 0, "101G1234567820250301"},
        {"Centro Directivo:", "tbaCentDirectConv", "CENTDIRECTCONV", "", "I-EXP", 60, "Centro 2025"},
        {"Denominación:", "tbaDescConv", "DESCCONV", "", "I-EXP", 0, "IRPF 2025"},
        // 2.- The entity and its legal representative.
        {"NIF:", "tbaNIFEnt", "NIF", "S-A1-ENT", "", 12, "G12345678"},
        {"Siglas", "tbaSiglas", "SIGLAS", "S-A1-ENT", "", 12, "AV"},
        {"Nombre o razón social:", "tbaNomEnt", "NOM", "S-A1-ENT", "", 0, "Asociación Vecinal d'Aravaca"},
        {"Domicilio:", "tbaDomEnt", "DOM", "S-A1-ENT", "", 40, "Calle Mayor 1"},
        {"Teléf.:", "tbaTel", "TEL", "S-A1-ENT", "", 10, "915550000"},
        {"Fax.:", "tbaFaxEnt", "FAX", "S-A1-ENT", "", 10, "915550001"},
        {"Ámbito:", "tbaAmb", "DESCAMB", "S-A1-ENT", "", 0, "Estatal"},
        {"Prov.:", "tbaProv", "DESCPROV", "S-A1-ENT", "", 0, "Madrid"},
        {"C.P.-Local.:", "tbaCPEnt", "CP", "S-A1-ENT", "", 0, "28001"},
        {"Localidad", "tbaLocEnt", "", "", "", 0, "Madrid"},
        {"E-mail:", "tbaEmail", "EMAIL", "S-A1-ENT", "", 40, "av@example.org"},
        {"Web:", "tbaWeb", "WEB", "S-A1-ENT", "", 40, "example.org"},
        {"Tipo:", "tbaTipEnt", "DESCTIP", "S-A1-ENT", "", 0, "Asociación"},
        {"Nombre:", "tbaNomRepres", "NOMREPRES", "S-A1-ENT", "", 40, "Ana Pérez"},
        {"D.N.I..:", "tbaDNIRepres", "DNIREPRES", "S-A1-ENT", "", 40, "12345678Z"},
        {"Cargo:", "tbaCargoRepres", "CARGOREPRES", "S-A1-ENT", "", 40, "Presidenta"},
    };
    // Built once: opening the dossier is the only thing that sets these labels.
    const QMultiMap<QString, QWidget*> porNombre = PorNombre(v);
    for (const Campo& c : campos) {
        const QString etiqueta = QString::fromUtf8(c.etiqueta);
        // Each failure below reports which control it came from.
        SCOPED_TRACE(c.control);
        // Exactly one: zero means the label is missing, and two means the name is ambiguous.
        ASSERT_EQ(porNombre.count(etiqueta), 1) << "no field, or more than one, is named " << c.etiqueta;
        // Safe to take a single value, since the count is known to be one.
        QWidget* w = porNombre.value(etiqueta);
        EXPECT_EQ(w->objectName(), QString::fromLatin1(c.control));
        auto* d = dynamic_cast<CampoDatos*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->CampoBD(), QString::fromLatin1(c.columna));
        EXPECT_EQ(d->CodSQLSel(), QString::fromLatin1(c.sel));
        EXPECT_EQ(d->CodSQLIns(), QString::fromLatin1(c.ins));
        // MaxLength is read as a dynamic property by name.
        EXPECT_EQ(w->property("MaxLength").toInt(), c.maxLength);
        // The shown text, so codes appear as their descriptions and the stored date as
        // "01/03/2025".
        EXPECT_EQ(d->Texto(), QString::fromUtf8(c.valor));
        // Nothing of Annex I is typed here: every field is locked, none mandatory.
        EXPECT_TRUE(d->Locked());
        // Read as a property, so a control that lacks it counts as not mandatory.
        EXPECT_FALSE(w->property("Obligatorio").toBool());
    }
    // The BOE date field is a date field, which is why the stored "20250301" reads as "01/03/2025"
    // in the table.
    EXPECT_TRUE(v->Campo("tbaFecBOEConv")->EsFecha());
    // The total of the requested amounts, named by its caption.
    ASSERT_EQ(porNombre.count(QStringLiteral("IMPORTE TOTAL DE LA SUBVENCION SOLICITADA")), 1);
    // Found by caption in the accessibility tree, and it must be the same widget that the object
    // name gives.
    EXPECT_EQ(porNombre.value(QStringLiteral("IMPORTE TOTAL DE LA SUBVENCION SOLICITADA")), Hijo<ctlTextBoxBloq>(v, QStringLiteral("tbbProgr")));

    // Section captions as the printed annex takes them.
    const QMap<QString, QString> titulos = {
        {"fraDatConv", "1.- Datos de la convocatoria"},
        {"fraDatEnt", "2.- Datos de identificación de la entidad y del/de la representante legal"},
        {"fraSubvSolic", "3.- Cuantía de la subvención solicitada"},
    };
    // An ASSERT here stops at the first section frame that is missing.
    for (auto it = titulos.begin(); it != titulos.end(); ++it) {
        auto* g = v->findChild<QGroupBox*>(it.key());
        ASSERT_NE(g, nullptr) << qPrintable(it.key());
        EXPECT_EQ(g->title(), it.value());
    }
    // Labels checked by object name, because they are not data controls and so are not in the map.
    EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("lblDatEntSolic"))->text(), QStringLiteral("Datos de la entidad solicitante"));
    EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("lblDatRepres"))->text(),
              QStringLiteral("Datos del/de la representante legal o apoderado/a"));
    // Opening Annex I changes nothing a save would have to keep.
    EXPECT_FALSE(DatSolic().Cambiado());
}

TEST_F(Anexo1, ConvocatoriaEspecialCambiaLasEtiquetasConSuTag)
{
    // A call-241 dossier with its own name for the managing body.
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, CENTDIRECTCONV, NUMANIOSEJEC) "
                           "VALUES (?, ?, '241', '20250415', 'Emergencias 2025', 'Organo 2025', 1)"),
            {EXP_241, NIF});
    // Opening this dossier must change the labels: "Centro Directivo:" becomes "Órgano Convoc.:"
    // and "Ámbito:" becomes "Implant.:".
    frmAnx1* v = AbreExpediente(EXP_241);
    ASSERT_NE(v, nullptr);
    const QMultiMap<QString, QWidget*> porNombre = PorNombre(v);
    ASSERT_EQ(porNombre.count(QStringLiteral("Órgano Convoc.:")), 1);
    // The renamed label still belongs to the same control.
    EXPECT_EQ(porNombre.value(QStringLiteral("Órgano Convoc.:"))->objectName(), QStringLiteral("tbaCentDirectConv"));
    ASSERT_EQ(porNombre.count(QStringLiteral("Implant.:")), 1);
    EXPECT_EQ(porNombre.value(QStringLiteral("Implant.:"))->objectName(), QStringLiteral("tbaAmb"));
    // The value still comes from this dossier's own CENTDIRECTCONV.
    EXPECT_EQ(v->Campo("tbaCentDirectConv")->Texto(), QStringLiteral("Organo 2025"));
}

TEST_F(Anexo1, EntidadSinLocalidad)
{
    // An empty locality code leaves the postcode shown and the locality blank.
    Ejecuta(QStringLiteral("UPDATE ENT SET CODLOC='' WHERE NIF=?"), {NIF});
    frmAnx1* v = AbreExpediente(EXP_2025);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Campo("tbaCPEnt")->Texto(), QStringLiteral("28001"));
    EXPECT_EQ(v->Campo("tbaLocEnt")->Texto(), QString());
    // A locality code that the province does not have shows nothing either.
    Ejecuta(QStringLiteral("UPDATE ENT SET CODLOC='999' WHERE NIF=?"), {NIF});
    // CargaLocalidad reads the entity row again without reopening the window, so the UPDATE just
    // made is seen.
    v->CargaLocalidad();
    EXPECT_EQ(v->Campo("tbaLocEnt")->Texto(), QString());
    // Restoring code 079 brings "Madrid" back, which shows each call replaces the earlier result
    // rather than keeping it.
    Ejecuta(QStringLiteral("UPDATE ENT SET CODLOC='079' WHERE NIF=?"), {NIF});
    v->CargaLocalidad();
    EXPECT_EQ(v->Campo("tbaLocEnt")->Texto(), QStringLiteral("Madrid"));
}

// A plain test with no fixture: the footer texts come from a static function, with no window
// opened.
TEST(Anexo1Pies, AvisosSegunLaConvocatoria)
{
    using P = frmAnx1::TextosPie;
    // References used for comparison: 101 stands for the general group.
    const P general = frmAnx1::PiesDeConvocatoria(QStringLiteral("101"));
    const P c811 = frmAnx1::PiesDeConvocatoria(QStringLiteral("811"));
    const P c821 = frmAnx1::PiesDeConvocatoria(QStringLiteral("821"));
    const P c901 = frmAnx1::PiesDeConvocatoria(QStringLiteral("901"));
    const P c906 = frmAnx1::PiesDeConvocatoria(QStringLiteral("906"));

    // The ten calls of the general group share both notices and have no rights notice.
    for (const char* c : {"101", "102", "241", "242", "243", "244", "871", "873", "902", "905"}) {
        SCOPED_TRACE(c);
        const P p = frmAnx1::PiesDeConvocatoria(QString::fromLatin1(c));
        EXPECT_EQ(p.plazo, general.plazo);
        EXPECT_EQ(p.autorizacion, general.autorizacion);
        EXPECT_TRUE(p.derechos.isEmpty());
    }
    // 811 verifies identity instead of the deadline and is the one call with a rights notice.
    EXPECT_TRUE(c811.plazo.contains(QStringLiteral("identidad")));
    EXPECT_FALSE(c811.derechos.isEmpty());
    // 821 has wordings of its own.
    EXPECT_NE(c821.plazo, general.plazo);
    // 821 differs from the general group in both notices but still has no rights notice.
    EXPECT_NE(c821.autorizacion, general.autorizacion);
    EXPECT_TRUE(c821.derechos.isEmpty());
    // Every other call: the publication clause by call, the design wording of the other two.
    EXPECT_TRUE(c906.plazo.endsWith(QStringLiteral("publicación de la Resolución de convocatoria. ")));
    EXPECT_TRUE(frmAnx1::PiesDeConvocatoria(QStringLiteral("904")).plazo.endsWith(
        QStringLiteral("publicación de la Resolución de convocatoria. ")));
    // 901 ends with the plural clause instead, yet shares its authorisation wording with 906.
    EXPECT_TRUE(c901.plazo.endsWith(QStringLiteral("publicación de las correspondientes Resoluciones (Régimen General). ")));
    EXPECT_EQ(c901.autorizacion, c906.autorizacion);
    EXPECT_TRUE(c901.derechos.isEmpty());
    // The first two notices are never empty for any of these calls.
    for (const P* p : {&general, &c811, &c821, &c901}) {
        EXPECT_FALSE(p->plazo.isEmpty());
        EXPECT_FALSE(p->autorizacion.isEmpty());
    }
    // Five different deadline notices in all.
    const QSet<QString> plazos = {general.plazo, c811.plazo, c821.plazo, c901.plazo, c906.plazo};
    EXPECT_EQ(plazos.size(), 5);
}

TEST_F(Anexo1, LosAvisosDelPieSonLosDeLaConvocatoriaDelExpediente)
{
    // Same code pattern as the constants: call "906" + NIF + BOE date.
    const QString exp906 = QStringLiteral("906") + NIF + QStringLiteral("20250510");
    // Only the columns the footer needs. The description and managing body stay null.
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, NUMANIOSEJEC) VALUES (?, ?, '906', '20250510', 1)"),
            {exp906, NIF});
    frmAnx1* v = AbreExpediente(exp906);
    ASSERT_NE(v, nullptr);
    const frmAnx1::TextosPie p = frmAnx1::PiesDeConvocatoria(QStringLiteral("906"));
    // lblPie holds the deadline notice and LblPie2 the authorisation notice.
    EXPECT_EQ(Hijo<QLabel>(v, QStringLiteral("lblPie"))->text(), p.plazo);
    EXPECT_EQ(Hijo<QLabel>(v, QStringLiteral("LblPie2"))->text(), p.autorizacion);
    // isVisibleTo checks against the window itself, so the result does not depend on whether the
    // window is on screen.
    EXPECT_FALSE(Hijo<QLabel>(v, QStringLiteral("LblPie3"))->isVisibleTo(v));

    // Reopening on another dossier must refresh the footer to that dossier's call, here 101.
    v = AbreExpediente(EXP_2025);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Hijo<QLabel>(v, QStringLiteral("lblPie"))->text(), frmAnx1::PiesDeConvocatoria(QStringLiteral("101")).plazo);
}

// A new dossier shows the installed call's data and, saved, writes them into its row.
TEST_F(Anexo1, ExpedienteNuevoGuardaLosDatosDeLaConvocatoriaInstalada)
{
    // With no dossier left, the new-dossier path has no earlier one to offer for reuse, unlike the
    // last test.
    Ejecuta(QStringLiteral("DELETE FROM EXP"));
    NuevoExpediente();
    frmAnx1* v = Ventana();
    ASSERT_NE(v, nullptr);
    // Code from the installed call "101", the NIF and the installed BOE date 20260217, which the
    // date field shows as "17/02/2026".
    const QString cod = QStringLiteral("101") + NIF + QStringLiteral("20260217");
    EXPECT_EQ(v->Campo("tbaCodExp")->Texto(), cod);
    EXPECT_EQ(v->Campo("tbaFecBOEConv")->Texto(), QStringLiteral("17/02/2026"));
    EXPECT_EQ(v->Campo("tbaDescConv")->Texto(), QStringLiteral("Programas de interés general con cargo al IRPF 2026"));
    EXPECT_EQ(v->Campo("tbaCentDirectConv")->Texto(), QStringLiteral("Dirección General de Acción Social y Voluntariado"));
    // Nothing is written until the dossier is saved.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM EXP")).aLargo(), 0);

    // Cleared so textos() holds only what the save shows.
    guion->mostrados.clear();
    Menu("mnuGuardar")->trigger();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se han guardado los datos del expediente")});
    // Access-style & concatenation joins the columns into one text for a single comparison.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT NIFENT & '|' & CODCONV & '|' & FECBOECONV & '|' & DESCCONV & '|' & "
                                                "CENTDIRECTCONV & '|' & NUMANIOSEJEC FROM EXP WHERE CODEXP=?"),
                                 {cod})
                  .aTexto(),
              NIF + QStringLiteral("|101|20260217|Programas de interés general con cargo al IRPF 2026|"
                                   "Dirección General de Acción Social y Voluntariado|1"));
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM EXP")).aLargo(), 1);
    // Saved again: still one row.
    Menu("mnuGuardar")->trigger();
    // A second save updates the row instead of inserting another one.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM EXP")).aLargo(), 1);
}

// Section 3: the dossier's programmes with their target group, the amount requested and an X
// when the budget rows hold a non-zero total; the total below. A read-only list: saving the
// dossier leaves the programmes as they are.
TEST_F(Anexo1, ListaDeProgramasConSuTotal)
{
    // Three programmes cover the cases: 001 has collective 01 and a budget row with a non-zero
    // MANTPROP, 002 has an empty collective and no budget row, and 003 has no collective and a
    // budget row whose figures are all zero.
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODCOLECT, PRESTOT) VALUES (?, '001', 'Mayores', '01', 1500.5)"),
            {EXP_2025});
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODCOLECT, PRESTOT) VALUES (?, '002', 'Sin presupuesto', '', 250)"),
            {EXP_2025});
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, PRESTOT) VALUES (?, '003', 'Presupuesto a cero', 1000000)"),
            {EXP_2025});
    Ejecuta(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, MANTPROP) VALUES (?, '001', '2025', 10)"), {EXP_2025});
    Ejecuta(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, PERLKOVA, PERLOTRAS) VALUES (?, '003', '2025', 0, 0)"),
            {EXP_2025});
    frmAnx1* v = AbreExpediente(EXP_2025);
    ASSERT_NE(v, nullptr);
    ctlGrd* g = Hijo<ctlGrd>(v, QStringLiteral("grdProgr"));
    ASSERT_NE(g, nullptr);
    QStringList titulos;
    for (int c = 0; c < g->columnCount(); ++c)
        titulos << g->horizontalHeaderItem(c)->text().replace(u'\n', u' ');   // long titles shown on two lines
    EXPECT_EQ(titulos, (QStringList{"Nº", "3.1. Denominación de los programas para los que se solicita subvención",
                                    "3.2. Colectivo de atención", "3.3. Cuantía solicitada", "3.4. Presupuesto"}));
    QStringList filas;
    for (int f = 1; f <= g->NumFilas(); ++f) {
        QStringList celdas;
        for (int c = 1; c <= g->NumCols(); ++c)
            celdas << g->TextXY(f, c);
        filas << celdas.join(u'|');
    }
    // The collective shows as code plus description, and amounts show with two decimals and dot
    // grouping. Only 001 gets the X, because 003's budget totals zero.
    EXPECT_EQ(filas, (QStringList{QStringLiteral("001|Mayores|01 - Personas mayores|1.500,50|X"),
                                  QStringLiteral("002|Sin presupuesto||250,00|"),
                                  QStringLiteral("003|Presupuesto a cero||1.000.000,00|")}));
    // 1500,5 + 250 + 1000000 = 1001750,5, shown as "1.001.750,50".
    EXPECT_EQ(Hijo<ctlTextBoxBloq>(v, QStringLiteral("tbbProgr"))->Text().toString(), QStringLiteral("1.001.750,50"));
    // A list to look at: no row menu, no row dialog.
    EXPECT_EQ(g->OpcMenu(), QStringLiteral("000"));
    EXPECT_FALSE(g->MostrarFrmEditFil());
    EXPECT_TRUE(g->CodSQLIns().isEmpty());

    guion->mostrados.clear();
    // The save is called directly, without the menu, so it runs even though nothing was typed.
    EXPECT_TRUE(DatSolic().GuardaBD());
    // The programmes come back unchanged: three rows with the same sum as inserted.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) & '|' & SUM(PRESTOT) FROM PROGR WHERE CODEXP=?"), {EXP_2025}).aTexto(),
              QStringLiteral("3|1001750,5"));
    // Both budget rows are still there.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM PRESUP WHERE CODEXP=?"), {EXP_2025}).aLargo(), 2);
}

TEST_F(Anexo1, SinProgramasElTotalEsCero)
{
    frmAnx1* v = AbreExpediente(EXP_2025);
    ASSERT_NE(v, nullptr);
    // An empty list still shows a formatted zero total rather than a blank.
    EXPECT_EQ(Hijo<ctlGrd>(v, QStringLiteral("grdProgr"))->NumFilas(), 0);
    EXPECT_EQ(Hijo<ctlTextBoxBloq>(v, QStringLiteral("tbbProgr"))->Text().toString(), QStringLiteral("0,00"));
}

// Last year's dossier reused: Annex I shows the installed call and the copied programmes;
// saving it writes the call's data and keeps what was copied (the Annex II columns and rows,
// stored again by their windows, and the programmes with their budgets).
TEST_F(Anexo1, ExpedienteAprovechadoSeGuardaSinPerderLoCopiado)
{
    // Last year's dossier gets data that a reuse must carry over: a site, an audit flag passed as
    // a bool parameter, income, one INV row and one programme with its budget.
    Ejecuta(QStringLiteral("UPDATE EXP SET SITESP='Sede propia', HAYAUDIT=?, INGRSOC=5 WHERE CODEXP=?"), {true, EXP_2025});
    Ejecuta(QStringLiteral("INSERT INTO INV (CODEXP, DESCINV, IMPT) VALUES (?, 'Furgoneta', 12.25)"), {EXP_2025});
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODCOLECT, PRESTOT) VALUES (?, '001', 'Mayores', '01', 300)"),
            {EXP_2025});
    Ejecuta(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, PERLKOVA) VALUES (?, '001', '2025', 300)"), {EXP_2025});
    // The scripted answer accepts the reuse question, and that question is the only message shown.
    guion->respuestas = {Mensajes::Yes};
    NuevoExpediente();
    EXPECT_EQ(guion->textos().size(), 1);
    const QString nuevo = QStringLiteral("101") + NIF + QStringLiteral("20260217");
    // The dossier is now being copied rather than created or modified.
    EXPECT_EQ(DatSolic().TipOper(), OPER_COPIA_EXP_ANT);
    frmAnx1* v = Ventana();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Campo("tbaCodExp")->Texto(), nuevo);
    EXPECT_EQ(v->Campo("tbaFecBOEConv")->Texto(), QStringLiteral("17/02/2026"));
    EXPECT_EQ(v->Campo("tbaDescConv")->Texto(), QStringLiteral("Programas de interés general con cargo al IRPF 2026"));
    ASSERT_EQ(Hijo<ctlGrd>(v, QStringLiteral("grdProgr"))->NumFilas(), 1);
    // Column 5 holds the X, because the copied budget has PERLKOVA 300.
    EXPECT_EQ(Hijo<ctlGrd>(v, QStringLiteral("grdProgr"))->TextXY(1, 5), QStringLiteral("X"));
    EXPECT_EQ(Hijo<ctlTextBoxBloq>(v, QStringLiteral("tbbProgr"))->Text().toString(), QStringLiteral("300,00"));

    // Nothing typed yet: "&Guardar" has nothing to save; the save sequence itself runs as it
    // does once something changes.
    guion->mostrados.clear();
    // With no changes, the menu save shows nothing.
    Menu("mnuGuardar")->trigger();
    EXPECT_TRUE(guion->textos().isEmpty());
    QStringList informes;
    // The installed presenter records the report's heading and description instead of showing the
    // dialog. The previous presenter is kept so it can be put back after the save.
    const Descuadres::PresentaInforme anterior = Descuadres::InstalaPresentacion([&informes](frmInfoDescuadres& f) {
        informes << Hijo<QLabel>(f, QStringLiteral("lblMsj"))->text() + QStringLiteral(" | ") + Hijo<QPlainTextEdit>(f, QStringLiteral("tbbDesc"))->toPlainText();
    });
    // A direct save writes even without changes, and it reports the budget mismatch through the
    // presenter.
    EXPECT_TRUE(DatSolic().GuardaBD());
    // Put back so that later code gets the earlier presentation.
    Descuadres::InstalaPresentacion(anterior);
    // The copied programme's budget has no Annex III figures to match yet: the saved-message
    // heads the mismatch report.
    EXPECT_TRUE(guion->textos().isEmpty());
    // Exactly one report, with the saved-message as its heading.
    ASSERT_EQ(informes.size(), 1);
    EXPECT_TRUE(informes[0].startsWith(QStringLiteral("Se han guardado los datos del expediente aunque existen los siguientes "
                                                      "descuadres: | Programa 001:")))
        << qPrintable(informes[0]);
    // The new row combines the installed call's data with the site and income copied from last
    // year.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT FECBOECONV & '|' & DESCCONV & '|' & SITESP & '|' & INGRSOC FROM EXP "
                                                "WHERE CODEXP=?"),
                                 {nuevo})
                  .aTexto(),
              QStringLiteral("20260217|Programas de interés general con cargo al IRPF 2026|Sede propia|5"));
    // The copied audit flag is read back through aBooleano.
    EXPECT_TRUE(AccesoBD::ValorSQL(QStringLiteral("SELECT HAYAUDIT FROM EXP WHERE CODEXP=?"), {nuevo}).aBooleano());
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM EXP WHERE CODEXP=?"), {nuevo}).aLargo(), 1);
    // The one investment row was copied to the new dossier.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM INV WHERE CODEXP=?"), {nuevo}).aLargo(), 1);
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT CODPROGR & '|' & PRESTOT FROM PROGR WHERE CODEXP=?"), {nuevo}).aTexto(),
              QStringLiteral("001|300"));
    // The budget year moves from 2025 to 2026, while its amount of 300 is kept.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT ANIOEJEC & '|' & PERLKOVA FROM PRESUP WHERE CODEXP=?"), {nuevo}).aTexto(),
              QStringLiteral("2026|300"));
}
