// Annex II, sections 2 to 9: a dossier whose every table holds distinctive values survives a
// save that changes nothing (also once copied as last year's dossier); the nine windows reached
// from their menu items, typed into, saved and shown again after a restart; the
// special call's sections and vocabulary; and a dossier another machine holds, read-only.
#include "comun/Hijos.h"
#include "shell/Accesibilidad.h"
#include "shell/Raton.h"
#include "shell/ShellPrueba.h"

#include "annexes/frmAnx251.h"
#include "checks/Descuadres.h"
#include "checks/frmInfoDescuadres.h"
#include "binding/ControlDatos.h"
#include "controls/ctlFrameAmb.h"
#include "controls/ctlGrd.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxBloq.h"
#include "controls/ctlTextBoxNum.h"
#include "data/clsCursor.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QtTest/QTest>

using namespace PruebasShell;

namespace {

const QString NIF = QStringLiteral("G12345678");
// Last year's dossier of the installed call (101, BOE 17/02/2026), and the copy it makes.
const QString EXP_2025 = QStringLiteral("101G1234567820250301");
const QString EXP_2026 = QStringLiteral("101G1234567820260217");
// A dossier of a special call.
const QString EXP_241 = QStringLiteral("241G1234567820250415");

// The tables of the dossier level.
const QStringList TABLAS = {"EXP",  "ACTIVCCAA", "COLECTEXP", "CONFEDFED", "EVALUA",  "FEDINTEGR", "INM",           "INV",
                            "NUMSOC", "NUMVOL",  "OTRASFNT",  "PERL",      "PERLVOL", "PREVINV",   "PROGRCOLECTANT", "SUBVRECIB"};

// Every row of every dossier table, each as "COLUMN=value|..." (Null written apart from the
// empty text), sorted within its table.
QMap<QString, QStringList> Contenido(const QString& codExp)
{
    QMap<QString, QStringList> m;
    for (const QString& t : TABLAS) {
        clsCursor c;
        c.SQL = QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" WHERE codexp=?");
        c.Parametros << codExp;
        c.Abrir();
        QStringList filas;
        while (!c.EOF_()) {
            QStringList f;
            for (int i = 0; i < c.NumColumnas(); ++i) {
                const Variante v = c.Campo(i);
                f << c.NomCampo(i + 1).aTexto().toUpper() + QLatin1Char('=') + (v.esNulo() ? QStringLiteral("<Null>") : v.aTexto());
            }
            filas << f.join(QLatin1Char('|'));
            c.MoverSiguiente();
        }
        c.Cerrar();
        filas.sort();
        m.insert(t, filas);
    }
    return m;
}

// A dossier with a distinctive value in every column of its row and of each section table, of
// a normal call (every community) or of a special one (the statewide totals).
void RellenaExpediente(const QString& codExp, const QString& codConv, const QString& fecBOE, bool especial)
{
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, CENTDIRECTCONV, NUMANIOSEJEC, HAYAUDIT, "
                           "SITESP, NUMCURSVOL, TOTVOLFORMAC, DET, INGRSOC, INGROTROS, GASTPERL, GASTMANT, GASTACTIV, GASTOTROS, "
                           "INGRPROPIO, SUBV, OTROSINGR, PREVGASTPERL, PREVGASTMANT, PREVGASTACTIV, PREVOTROSGAST) VALUES "
                           "(?, ?, ?, ?, 'Convocatoria de ayudas', 'Dirección General de Acción Social', 1, ?, "
                           "'Dos trabajadoras con discapacidad', 3, 41, 'Acompañamiento a mayores en sus casas', 1500.25, 320.5, "
                           "2100.75, 410.1, 990, 12.34, 2200.5, 15000, 450.45, 9000.9, 1200.12, 3300.33, 44.44)"),
            {codExp, NIF, codConv, fecBOE, true});
    auto filas = [&codExp](const char* sql, const QList<ListaVariantes>& valores) {
        for (ListaVariantes v : valores) {
            v.prepend(codExp);
            Ejecuta(QString::fromUtf8(sql), v);
        }
    };
    filas("INSERT INTO ACTIVCCAA VALUES (?, ?)", {{"01"}, {"13"}});
    // Two collectives the window lists and one of a call that is not installed any more.
    filas("INSERT INTO COLECTEXP VALUES (?, ?, ?)", {{"01", "101"}, {"03", "101"}, {"05", "102"}});
    filas("INSERT INTO CONFEDFED VALUES (?, ?, ?)", {{"G11111111", "Federación Estatal de Vecinos"}, {"Q22222222", "Confederación de Mayores"}});
    filas("INSERT INTO EVALUA VALUES (?, ?)", {{"Calidad Social S.L."}});
    filas("INSERT INTO FEDINTEGR VALUES (?, ?, ?, ?, ?, ?)",
          {{"G33333333", "Asociación del Barrio de Arañuelo", "AB", "05", "19990615"}, {"G44444444", "Vecinos de Lugo", "VL", "03", "20010101"}});
    filas("INSERT INTO INM VALUES (?, ?, ?, ?)", {{"P", "Calle Mayor 1", 120000.5}, {"A", "Avenida de la Paz 3", 6000.75}});
    filas("INSERT INTO INV VALUES (?, ?, ?)", {{"Furgoneta", 12000.25}});
    filas("INSERT INTO OTRASFNT VALUES (?, ?, ?, ?)", {{"Donaciones", "Particulares", 800.8}});
    filas("INSERT INTO PERL VALUES (?, ?, ?, ?, ?)",
          {{"F", "Trabajadora social", 2.0, 3200.0}, {"E", "Monitor de ocio", 1.0, 800.0}, {"O", "Limpieza", 1.0, 400.0}});
    filas("INSERT INTO PERLVOL VALUES (?, ?, ?, ?, ?)", {{"Psicóloga", "Orientación familiar", 3.0, 150.0}});
    filas("INSERT INTO PREVINV VALUES (?, ?, ?)", {{"Ordenadores", 2500.5}});
    filas("INSERT INTO PROGRCOLECTANT VALUES (?, ?, ?, ?, ?, ?, ?, ?)", {{"Respiro familiar", "X", "2023", "01", "02", 35.0, 4500.5}});
    filas("INSERT INTO SUBVRECIB VALUES (?, ?, ?, ?)", {{"Ayuda al alquiler", "Ayuntamiento", 3000.5}});
    if (especial) {
        filas("INSERT INTO NUMSOC VALUES (?, '61', ?)", {{250.0}});
        filas("INSERT INTO NUMVOL VALUES (?, '61', ?)", {{75.0}});
    } else {
        for (int i = 1; i <= 19; ++i) {
            const QString ca = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            filas("INSERT INTO NUMSOC VALUES (?, ?, ?)", {{ca, double(10 + i)}});
            filas("INSERT INTO NUMVOL VALUES (?, ?, ?)", {{ca, double(100 + i)}});
        }
    }
}

class Anexo2 : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        AbreConexion();
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM, CODTIP, FIN, CODAMBTERRIT, FECCONST, FECUTIL) "
                               "VALUES (?, 'Asociación de Vecinos', '01', 'Ayuda mutua', '02', '19990615', '20050110')"),
                {NIF});
        Ejecuta(QStringLiteral("INSERT INTO JUNTA VALUES (?, 'Presidenta', 'Ana Pérez', '20200101', 'Asamblea')"), {NIF});
        Principal();
        principal->show();
        QApplication::setActiveWindow(principal);
        anterior = Descuadres::InstalaPresentacion([this](frmInfoDescuadres& f) { informes << Hijo<QLabel>(f, QStringLiteral("lblMsj"))->text(); });
    }
    void TearDown() override
    {
        Descuadres::InstalaPresentacion(anterior);
        Shell::TearDown();
    }

    QWidget* Ventana(const char* nombre) { return IU::VentanaPorNombre(QString::fromLatin1(nombre)); }
    template <class T> T* Control(const char* ventana, const char* nombre)
    {
        QWidget* v = Ventana(ventana);
        return v ? v->findChild<T*>(QString::fromLatin1(nombre)) : nullptr;
    }

    bool AbreExpediente(const QString& codExp)
    {
        DatSolic().NIFEnt(NIF);
        const bool ok = DatSolic().EditExp(codExp, OPER_MODIF);
        Procesa();
        return ok;
    }

    // The pointer moves over a menu to an item (a menu takes no click before the pointer has
    // moved over it), then the left button is pressed and released there.
    static void ClicEnMenu(QMenu* m, QAction* a)
    {
        const QRect r = m->actionGeometry(a);
        const QPoint p = r.center();
        auto envia = [m](QEvent::Type tipo, QPoint pos, Qt::MouseButton boton, Qt::MouseButtons botones) {
            QMouseEvent e(tipo, QPointF(pos), QPointF(m->mapToGlobal(pos)), boton, botones, Qt::NoModifier);
            QApplication::sendEvent(m, &e);
        };
        for (int i = 0; i <= 10; ++i)
            envia(QEvent::MouseMove, QPoint(r.left() + 2 + i * (p.x() - r.left() - 2) / 10, p.y()), Qt::NoButton, Qt::NoButton);
        envia(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        envia(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    static bool Espera(const std::function<bool()>& f)
    {
        QElapsedTimer t;
        t.start();
        while (!f() && t.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return f();
    }

    // Opens a menu of the menu bar and clicks, as the user does, one of its items where it shows.
    void ClicMenu(const char* menu, const char* elemento)
    {
        auto* m = principal->findChild<QMenu*>(QString::fromLatin1(menu));
        ASSERT_NE(m, nullptr) << menu;
        m->popup(principal->mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(Espera([m] { return m->isVisible(); })) << menu;
        QAction* a = Menu(elemento);
        ASSERT_TRUE(m->actions().contains(a)) << elemento;
        ASSERT_TRUE(a->isVisible() && a->isEnabled()) << elemento;
        ClicEnMenu(m, a);
        Procesa();
        EXPECT_FALSE(m->isVisible()) << elemento;
    }

    // The data control of a window with that accessible name (a field and its inner box share
    // the name: the outermost is the field).
    QWidget* PorNombre(QWidget* ventana, const QString& nombre)
    {
        QWidget* hallado = nullptr;
        std::function<void(QAccessibleInterface*)> busca = [&](QAccessibleInterface* a) {
            if (!a || hallado)
                return;
            auto* w = qobject_cast<QWidget*>(a->object());
            if (w && dynamic_cast<ControlDatos*>(w) && a->text(QAccessible::Name) == nombre) {
                hallado = w;
                return;
            }
            for (int i = 0; i < a->childCount(); ++i)
                busca(a->child(i));
        };
        busca(QAccessible::queryAccessibleInterface(ventana));
        return hallado;
    }
    // Types into the field named so, over what it shows.
    void Teclea(QWidget* ventana, const QString& nombre, const QString& texto)
    {
        QWidget* w = PorNombre(ventana, nombre);
        ASSERT_NE(w, nullptr) << qPrintable(nombre);
        QWidget* caja = w;
        if (auto* n = qobject_cast<ctlTextBoxNum*>(w))
            caja = n->Caja();
        else if (auto* a = qobject_cast<ctlTextBoxAlfaNum*>(w))
            caja = a->Caja();
        caja->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(caja))
            e->selectAll();
        // One key at a time, accented letters included (keyClicks takes ASCII only).
        for (const QChar ch : texto) {
            const int tecla = ch.unicode() < 128 ? int(ch.toUpper().unicode()) : int(Qt::Key_unknown);
            QKeyEvent pulsa(QEvent::KeyPress, tecla, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(caja, &pulsa);
            QKeyEvent suelta(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(caja, &suelta);
        }
    }
    QString Muestra(QWidget* ventana, const QString& nombre)
    {
        QWidget* w = PorNombre(ventana, nombre);
        if (auto* n = qobject_cast<ctlTextBoxNum*>(w))
            return n->Caja()->text();
        if (auto* b = qobject_cast<ctlTextBoxBloq*>(w))
            return b->Caja()->toPlainText();
        if (auto* c = dynamic_cast<CampoDatos*>(w))
            return c->Texto();
        return QStringLiteral("<no field named %1>").arg(nombre);
    }
    void Reinicia()
    {
        delete principal;
        Procesa();
        clsDatSolic::Reinicia();
        IU::InstalaGanchosContexto();
        AbreConexion();
        Principal();
        principal->show();
        QApplication::setActiveWindow(principal);
    }

    Descuadres::PresentaInforme anterior;
    QStringList informes;
};

} // namespace

// The dossier's every table, filled by hand, is what the windows load and what they store
// again: a save that changes nothing leaves every row and column as it was, for a normal and a
// special call, and for the copy of last year's dossier.
TEST_F(Anexo2, ElExpedienteSobreviveAUnGuardadoSinCambios)
{
    struct Caso {
        const char* nombre;
        QString codExp, codConv, fecBOE;
        bool especial;
        bool copia;  // saved once copied as last year's dossier of the installed call
    };
    const QList<Caso> casos = {
        {"convocatoria normal", EXP_2025, "101", "20250301", false, false},
        {"convocatoria especial", EXP_241, "241", "20250415", true, false},
        {"copia del expediente del año anterior", EXP_2025, "101", "20250301", false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const QString& t : TABLAS)
            Ejecuta(QStringLiteral("DELETE FROM ") + t);
        RellenaExpediente(c.codExp, c.codConv, c.fecBOE, c.especial);
        QString codExp = c.codExp;
        if (c.copia) {
            DatSolic().NIFEnt(NIF);
            ASSERT_TRUE(DatSolic().ExisteExpAnt());
            ASSERT_EQ(DatSolic().CopiaExpAnt(clsDatSolic::APROV_TODO), 0);
            codExp = EXP_2026;
        }
        const QMap<QString, QStringList> antes = Contenido(codExp);
        ASSERT_FALSE(antes.value("EXP").isEmpty());

        ASSERT_TRUE(AbreExpediente(codExp));
        for (const char* v : {"frmAnx22", "frmAnx233", "frmAnx24", "frmAnx243", "frmAnx244", "frmAnx251", "frmAnx26", "frmAnx27"})
            EXPECT_NE(Ventana(v), nullptr) << v;
        EXPECT_EQ(Ventana("frmAnx29") != nullptr, !c.especial);
        // Loading is no change.
        EXPECT_FALSE(clsDatSolic::HayControlCambiado());
        guion->mostrados.clear();
        informes.clear();
        try {
            ASSERT_TRUE(DatSolic().GuardaBD());
        } catch (const Errores::InformeFatal& e) {
            FAIL() << qPrintable(e.lineas().join(u'|'));
        }
        const QMap<QString, QStringList> despues = Contenido(codExp);
        for (const QString& t : TABLAS)
            EXPECT_EQ(despues.value(t), antes.value(t)) << qPrintable(t);
        DatSolic().Init();
        Procesa();
    }
}

// A new user's road: a normal dossier opened, each Annex II window shown from its menu item
// (the caption follows), typed into, saved by a click on "Guardar" and shown again, with the
// same values, after the program starts again.
TEST_F(Anexo2, CadaVentanaDesdeSuMenuSeEscribeSeGuardaYSeVeTrasReiniciar)
{
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, NUMANIOSEJEC) "
                           "VALUES (?, ?, '101', '20250301', 'IRPF 2025', 1)"),
            {EXP_2025, NIF});
    ASSERT_TRUE(AbreExpediente(EXP_2025));
    const QList<QPair<const char*, const char*>> elementos = {
        {"mnuAnx22", "frmAnx22"},   {"mnuAnx233", "frmAnx233"}, {"mnuAnx241", "frmAnx24"}, {"mnuAnx243", "frmAnx243"},
        {"mnuPerlVol", "frmAnx244"}, {"mnuAnx25", "frmAnx251"}, {"mnuAnx26", "frmAnx26"},  {"mnuAnx27", "frmAnx27"},
        {"mnuAnx29", "frmAnx29"},
    };
    for (const auto& [menu, ventana] : elementos) {
        SCOPED_TRACE(menu);
        // Ane&xos > Anexo II > the item, each clicked where it shows.
        ASSERT_TRUE(Raton::Menu(principal->menuBar(), {"mnuAnxs", "mnuAnx2", QString::fromLatin1(menu)}));
        Procesa();
        EXPECT_EQ(IU::VentanaActiva(), Ventana(ventana));
        const QString caption = Menu(menu)->text().remove(QLatin1Char('&'));
        EXPECT_TRUE(principal->windowTitle().endsWith(QStringLiteral("Anexo II. ") + caption)) << qPrintable(principal->windowTitle());
    }

    // What the entity window stores is shown, locked.
    QWidget* a22 = Ventana("frmAnx22");
    EXPECT_EQ(Muestra(a22, QStringLiteral("3.1 Fines de la entidad")), QStringLiteral("Ayuda mutua"));
    EXPECT_TRUE(dynamic_cast<ControlDatos*>(PorNombre(a22, QStringLiteral("3.1 Fines de la entidad")))->Locked());
    QWidget* a233 = Ventana("frmAnx233");
    EXPECT_EQ(Muestra(a233, QStringLiteral("3.3 Implantación de la entidad")), QStringLiteral("Autonómico"));
    EXPECT_EQ(Muestra(a233, QStringLiteral("3.5 Fecha de constitución legal de la entidad")), QStringLiteral("15/06/1999"));
    auto* junta = Control<ctlGrd>("frmAnx22", "grdJunta");
    ASSERT_NE(junta, nullptr);
    ASSERT_EQ(junta->NumFilas(), 1);
    EXPECT_EQ(junta->TextXY(1, 2), QStringLiteral("Ana Pérez"));

    // Section 3.4: two communities ticked with the keyboard.
    auto* ccaa = Control<ctlGrd>("frmAnx233", "grdCCAA");
    ASSERT_NE(ccaa, nullptr);
    ASSERT_EQ(ccaa->NumFilas(), 20);
    for (int f : {1, 13}) {
        ccaa->setCurrentCell(f - 1, 0);
        QTest::keyClick(ccaa, Qt::Key_Space);
    }
    EXPECT_EQ(ccaa->FilasChk(), (QList<int>{1, 13}));

    // Section 4.3: the special situations, typed.
    Teclea(Ventana("frmAnx243"), QStringLiteral("4.3.1 Situaciones especiales de fomento del empleo"),
           QStringLiteral("Dos personas con discapacidad"));

    // Section 5: own income and current expenses make the totals and the summary; the audit
    // question answered with the keyboard marks the dossier changed.
    QWidget* a251 = Ventana("frmAnx251");
    Teclea(a251, QStringLiteral("5.1.1.1 Cuotas Socios:"), QStringLiteral("1500,25"));
    Teclea(a251, QStringLiteral("5.1.1.2 Otros Ingresos:"), QStringLiteral("499,75"));
    Teclea(a251, QStringLiteral("Personal:"), QStringLiteral("1200"));
    EXPECT_EQ(Muestra(a251, QStringLiteral("Total(A):")), QStringLiteral("2.000,00"));
    EXPECT_EQ(Muestra(a251, QStringLiteral("Total ingresos(A + B + C):")), QStringLiteral("2.000,00"));
    EXPECT_EQ(Muestra(a251, QStringLiteral("Total gastos:")), QStringLiteral("1.200,00"));
    EXPECT_EQ(Muestra(a251, QStringLiteral("Diferencia: (5.3 Resumen de resultados del año anterior)")), QStringLiteral("800,00"));
    QCheckBox* audit = Hijo<QCheckBox>(qobject_cast<frmAnx251*>(a251), QStringLiteral("chkHayAudit"));
    EXPECT_FALSE(audit->isChecked());
    DatSolic().HayCambiosNoCED(false);
    audit->setFocus();
    QTest::keyClick(audit, Qt::Key_Space);
    EXPECT_TRUE(audit->isChecked());
    EXPECT_TRUE(DatSolic().HayCambiosNoCED());

    // Section 6.
    QWidget* a26 = Ventana("frmAnx26");
    Teclea(a26, QStringLiteral("Subvenciones"), QStringLiteral("15000"));
    Teclea(a26, QStringLiteral("Mantenimiento"), QStringLiteral("250,5"));
    EXPECT_EQ(Muestra(a26, QStringLiteral("Diferencia: (6.3 Resumen de resultados previstos para el año en curso)")),
              QStringLiteral("14.749,50"));

    // Sections 7 and 9: members and volunteers per community; the volunteers' total reaches the
    // locked field of section 4.4 at once.
    QWidget* a27 = Ventana("frmAnx27");
    Teclea(a27, QStringLiteral("Andalucía"), QStringLiteral("120"));
    Teclea(a27, QStringLiteral("Cataluña"), QStringLiteral("30"));
    EXPECT_EQ(Muestra(a27, QStringLiteral("Nº total de socios/as o afiliados/as:")), QStringLiteral("150"));
    QWidget* a29 = Ventana("frmAnx29");
    Teclea(a29, QStringLiteral("Cantabria"), QStringLiteral("12"));
    Teclea(a29, QStringLiteral("Melilla"), QStringLiteral("3"));
    EXPECT_EQ(Muestra(a29, QStringLiteral("Nº total de voluntarios")), QStringLiteral("15"));
    QWidget* a244 = Ventana("frmAnx244");
    EXPECT_EQ(Muestra(a244, QStringLiteral("Número total: (4.4.2 Participación de voluntarios en el desarrollo de los programas)")),
              QStringLiteral("15"));
    Teclea(a29, QStringLiteral("9.2 Detalle de las actividades en las que los voluntarios/as participan."),
           QStringLiteral("Acompañamiento en el hogar"));
    // Section 8.1: a collective ticked.
    auto* colect = Control<ctlGrd>("frmAnx27", "grdColect");
    ASSERT_NE(colect, nullptr);
    ASSERT_GE(colect->NumFilas(), 2);
    colect->setCurrentCell(1, 0);
    QTest::keyClick(colect, Qt::Key_Space);

    // "Guardar", clicked in its menu.
    guion->mostrados.clear();
    informes.clear();
    ClicMenu("mnuArch", "mnuGuardar");
    EXPECT_TRUE(guion->textos().contains(QStringLiteral("Se han guardado los datos del expediente"))
                || (informes.size() == 1 && informes[0].startsWith(QStringLiteral("Se han guardado los datos del expediente"))))
        << qPrintable(guion->textos().join(u'\n') + informes.join(u'\n'));
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT codca & '=' & numsoc FROM numsoc WHERE codexp=? AND codca='09'"), {EXP_2025})
                  .aTexto(),
              QStringLiteral("09=30"));
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM numsoc WHERE codexp=? AND codca='61'"), {EXP_2025}).aLargo(), 0);
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM numvol WHERE codexp=?"), {EXP_2025}).aLargo(), 19);

    // The program starts again; the dossier shows what was typed.
    Reinicia();
    ASSERT_TRUE(AbreExpediente(EXP_2025));
    a251 = Ventana("frmAnx251");
    ASSERT_NE(a251, nullptr);
    EXPECT_EQ(Muestra(a251, QStringLiteral("5.1.1.1 Cuotas Socios:")), QStringLiteral("1.500,25"));
    EXPECT_EQ(Muestra(a251, QStringLiteral("Diferencia: (5.3 Resumen de resultados del año anterior)")), QStringLiteral("800,00"));
    EXPECT_TRUE(Hijo<QCheckBox>(qobject_cast<frmAnx251*>(a251), QStringLiteral("chkHayAudit"))->isChecked());
    EXPECT_EQ(Muestra(Ventana("frmAnx243"), QStringLiteral("4.3.1 Situaciones especiales de fomento del empleo")),
              QStringLiteral("Dos personas con discapacidad"));
    EXPECT_EQ(Muestra(Ventana("frmAnx26"), QStringLiteral("Subvenciones")), QStringLiteral("15.000,00"));
    EXPECT_EQ(Muestra(Ventana("frmAnx27"), QStringLiteral("Nº total de socios/as o afiliados/as:")), QStringLiteral("150"));
    EXPECT_EQ(Muestra(Ventana("frmAnx29"), QStringLiteral("Melilla")), QStringLiteral("3"));
    EXPECT_EQ(Muestra(Ventana("frmAnx244"),
                      QStringLiteral("Número total: (4.4.2 Participación de voluntarios en el desarrollo de los programas)")),
              QStringLiteral("15"));
    EXPECT_EQ(Muestra(Ventana("frmAnx29"), QStringLiteral("9.2 Detalle de las actividades en las que los voluntarios/as participan.")),
              QStringLiteral("Acompañamiento en el hogar"));
    EXPECT_EQ(Control<ctlGrd>("frmAnx233", "grdCCAA")->FilasChk(), (QList<int>{1, 13}));
    EXPECT_EQ(Control<ctlGrd>("frmAnx27", "grdColect")->FilasChk(), QList<int>{2});
    EXPECT_FALSE(clsDatSolic::HayControlCambiado());
}

// A special call: no section 9 (neither its window nor its menu item), section 4.4 shows the
// special sections renumbered by their tags, and section 8 of frmAnx27 becomes section 7 right
// under the header. Its statewide totals are stored; a normal call never writes them.
TEST_F(Anexo2, ConvocatoriaEspecialCambiaSeccionesYVocabulario)
{
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, NUMANIOSEJEC) "
                           "VALUES (?, ?, '241', '20250415', 'Emergencias', 1)"),
            {EXP_241, NIF});
    ASSERT_TRUE(AbreExpediente(EXP_241));
    EXPECT_EQ(Ventana("frmAnx29"), nullptr);
    EXPECT_FALSE(Menu("mnuAnx29")->isVisible());

    ASSERT_TRUE(Raton::Menu(principal->menuBar(), {"mnuAnxs", "mnuAnx2", "mnuPerlVol"}));
    Procesa();
    QWidget* a244 = Ventana("frmAnx244");
    ASSERT_EQ(IU::VentanaActiva(), a244);
    auto visible = [a244](const char* marco) {
        auto* f = a244->findChild<ctlFrameAmb*>(QString::fromLatin1(marco));
        return f && f->isVisible();
    };
    EXPECT_TRUE(visible("fraNumSociosESP"));
    EXPECT_TRUE(visible("fraPartictVolESP"));
    EXPECT_TRUE(visible("fraActivESP"));
    EXPECT_TRUE(visible("fraFormVolESP"));
    EXPECT_FALSE(visible("fraParticpVolNORM"));
    EXPECT_EQ(a244->findChild<QGroupBox*>(QStringLiteral("fraPerlVol"))->title(), QStringLiteral("4.4.2 Personal voluntario"));
    EXPECT_EQ(a244->findChild<QGroupBox*>(QStringLiteral("fraPerlVolPerm"))->title(),
              QStringLiteral("4.4.2.1 Personal voluntario con participación permanente en la gestión de la entidad"));
    Teclea(a244, QStringLiteral("Nº de socios:"), QStringLiteral("250"));
    Teclea(a244, QStringLiteral("Número total: (4.4.2.2 Participación de voluntarios en el desarrollo de las actuaciones)"),
           QStringLiteral("75"));
    Teclea(a244, QStringLiteral("Nº de cursos:"), QStringLiteral("4"));

    ASSERT_TRUE(Raton::Menu(principal->menuBar(), {"mnuAnxs", "mnuAnx2", "mnuAnx27"}));
    Procesa();
    QWidget* a27 = Ventana("frmAnx27");
    ASSERT_EQ(IU::VentanaActiva(), a27);
    EXPECT_FALSE(a27->findChild<ctlFrameAmb*>(QStringLiteral("fraRepresentNORM"))->isVisible());
    auto* esp = a27->findChild<QGroupBox*>(QStringLiteral("fraEspecializacion"));
    EXPECT_EQ(esp->title(), QStringLiteral("7 Especialización"));
    EXPECT_TRUE(a27->findChild<QGroupBox*>(QStringLiteral("fraColect"))->title().startsWith(QStringLiteral("7.1 ")));
    EXPECT_TRUE(a27->findChild<QGroupBox*>(QStringLiteral("fraProgrColect"))->title().startsWith(QStringLiteral("7.2 ")));
    QWidget* cab = a27->findChild<QWidget*>(QStringLiteral("cabEnt"));
    EXPECT_LT(esp->mapTo(a27, QPoint(0, 0)).y() - cab->mapTo(a27, QPoint(0, cab->height())).y(), 20);
    EXPECT_FALSE(principal->windowTitle().contains(QStringLiteral("Representatividad"))) << qPrintable(principal->windowTitle());

    ASSERT_TRUE(DatSolic().GuardaBD());
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT codca & '=' & numsoc FROM numsoc WHERE codexp=?"), {EXP_241}).aTexto(),
              QStringLiteral("61=250"));
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT codca & '=' & numvol FROM numvol WHERE codexp=?"), {EXP_241}).aTexto(),
              QStringLiteral("61=75"));
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT numcursvol FROM exp WHERE codexp=?"), {EXP_241}).aLargo(), 4);
}

// Another machine holds the dossier: here it opens read-only, every field, grid and check list
// is locked (a check list takes no ticks), the audit box is disabled, "Guardar" is off and a
// save is refused with nothing written.
TEST_F(Anexo2, ExpedienteDeOtroEquipoSoloSeConsulta)
{
    RellenaExpediente(EXP_2025, QStringLiteral("101"), QStringLiteral("20250301"), false);
    const QMap<QString, QStringList> antes = Contenido(EXP_2025);
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES (?, '', '', 'PC2')"), {EXP_2025});
    guion->mostrados.clear();
    AbreExpediente(EXP_2025);
    EXPECT_EQ(DatSolic().ModoEdicion(), MODO_SOLO_LECTURA);
    EXPECT_FALSE(Menu("mnuGuardar")->isEnabled());

    for (const auto& [ventana, rejilla] : {std::pair{"frmAnx233", "grdCCAA"}, std::pair{"frmAnx27", "grdColect"}}) {
        auto* g = Control<ctlGrd>(ventana, rejilla);
        ASSERT_NE(g, nullptr) << rejilla;
        EXPECT_TRUE(g->Locked()) << rejilla;
        const QList<int> marcadas = g->FilasChk();
        EXPECT_FALSE(marcadas.isEmpty()) << rejilla;
        g->setCurrentCell(marcadas.first() - 1, 0);
        QTest::keyClick(g, Qt::Key_Space);
        g->setCurrentCell(marcadas.first(), 0);
        QTest::keyClick(g, Qt::Key_Space);
        EXPECT_EQ(g->FilasChk(), marcadas) << rejilla;
        EXPECT_FALSE(g->Cambiado()) << rejilla;
    }
    EXPECT_TRUE(Control<ctlTextBoxNum>("frmAnx27", "tbnNumSocAND")->Locked());
    EXPECT_TRUE(Control<ctlTextBoxNum>("frmAnx251", "tbnIngrSoc")->Locked());
    QCheckBox* audit = Control<QCheckBox>("frmAnx251", "chkHayAudit");
    EXPECT_TRUE(audit->isChecked());
    EXPECT_FALSE(audit->isEnabled());
    EXPECT_FALSE(clsDatSolic::HayControlCambiado());
    // Nor does a save reach the database.
    guion->mostrados.clear();
    EXPECT_FALSE(DatSolic().GuardaBD());
    EXPECT_EQ(Contenido(EXP_2025), antes);
}
