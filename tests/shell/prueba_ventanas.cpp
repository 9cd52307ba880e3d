// The shell's small windows (database location, installed call, wait notice), the window
// collection of the layout module, the re-stacking of sections, and the real message box's
// mapping of the platform's flags.
#include "comun/Hijos.h"
#include "ShellPrueba.h"

#include "controls/RegistroVentanas.h"

#include "data/FichIni.h"
#include "data/motor/Motor.h"
#include "shell/PresentadorQt.h"
#include "shell/frmConvCurso.h"
#include "shell/frmSplash.h"
#include "shell/frmUbicarBD.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

using namespace PruebasShell;

namespace {

// Test window whose close request is accepted or ignored according to permite, so the collection
// test can make a loaded window refuse CierraVentanas and later let it close.
class VentanaConCierre : public QWidget {
public:
    // Starts true, so the window closes normally until a test sets it to false.
    bool permite = true;

protected:
    // Ignoring the event leaves the widget open, which is how the collection sees a refusal to
    // close.
    void closeEvent(QCloseEvent* ev) override
    {
        if (permite)
            ev->accept();
        else
            ev->ignore();
    }
};

} // namespace

// --- Database location ------------------------------------------------------------------------------

TEST_F(Shell, UbicarBDEnUnFicheroQueNoSePuedeUsarConservaLaBaseDeDatos)
{
    AbreConexion();
    Principal()->show();
    // The lock row is written to the program's database before any attempt, so finding it again
    // later proves the connection never moved.
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES ('101A', '', '', 'PC1')"));
    Principal()->mnuUbicarBD_Click();
    // The dialog is found by object name in the window collection; the test stops here if the menu
    // did not load it.
    auto* u = qobject_cast<frmUbicarBD*>(IU::VentanaPorNombre(QStringLiteral("frmUbicarBD")));
    ASSERT_NE(u, nullptr);

    // A file that is not a database, and a copy of the database that another machine holds
    // exclusively: the user is told, and the program stays on the database it had.
    QTemporaryDir otra;
    // A file with a .db name that holds only text: it exists, but it is not a database.
    const QString texto = otra.filePath(QStringLiteral("notas.db"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("esto no es una base de datos\n");
    }
    const QString copia = otra.filePath(QStringLiteral("copia.db"));
    // Copied before the loop; the copy is then opened here and kept open until the end of the
    // test, while the dialog is pointed at it.
    ASSERT_TRUE(QFile::copy(carpeta.RutaBD(), copia));
    // The password comes from the PWD key of the application's settings, the same one the program
    // uses.
    auto ajena = Motor::BaseDatos::Abrir(copia, true, FichIni::LeeValorIni(NombreConexionAplicacion(), QStringLiteral("PWD")));

    // Each case pairs a path for the dialog with a fragment that the single message must contain.
    const struct {
        QString ruta;
        const char* mensaje;
    } casos[] = {
        {texto, "no es una base de datos del programa"},
        {copia, "está en uso en otro equipo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.ruta));
        // Clearing the recorded messages makes textos() hold only what this case produced.
        guion->mostrados.clear();
        // The next file dialog will answer with this path; cmdSeleccionar then fills the
        // new-location field and cmdAceptar tries it.
        guion->ficherosGuardar = {c.ruta};
        u->cmdSeleccionar_Click();
        u->cmdAceptar_Click();
        ASSERT_EQ(guion->textos().size(), 1);
        EXPECT_TRUE(guion->textos()[0].contains(QString::fromUtf8(c.mensaje))) << qPrintable(guion->textos()[0]);
        // Masking with Exclamation tests only the icon bit, whatever other flags the message box
        // was given.
        EXPECT_EQ(guion->mostrados[0].botones & Mensajes::Exclamation, Mensajes::Exclamation);
        // The settings file still names the original database, so a failed attempt writes nothing.
        EXPECT_EQ(FichIni::LeeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB")), carpeta.RutaBD());
        ASSERT_TRUE(gConexion && gConexion->Abierta());
        // Still on the program's database: the row written before is there.
        EXPECT_TRUE(AccesoBD::HayFilas(QStringLiteral("SELECT * FROM BLOQUEOS WHERE CODEXP='101A'")));
        // The same dialog instance is still loaded, so the user can pick another file.
        EXPECT_EQ(IU::VentanaPorNombre(QStringLiteral("frmUbicarBD")), u);
    }
    // Releases the copy that was held open for the second case.
    ajena->Close();
}

TEST_F(Shell, UbicarBDNegativasYExito)
{
    AbreConexion();
    Principal()->show();
    Principal()->mnuUbicarBD_Click();
    auto* u = qobject_cast<frmUbicarBD*>(IU::VentanaPorNombre(QStringLiteral("frmUbicarBD")));
    ASSERT_NE(u, nullptr);
    // The field that cmdSeleccionar fills and cmdAceptar reads.
    auto* tbbUbicacionNueva = Hijo<QLineEdit>(u, QStringLiteral("tbbUbicacionNueva"));
    EXPECT_EQ(u->windowTitle(), QStringLiteral("Ubicación de la base de datos"));
    EXPECT_EQ(Hijo<QLineEdit>(u, QStringLiteral("tbbUbicacionAct"))->text(), carpeta.RutaBD());
    // The dialog's frame sits at the origin of the main window's area.
    EXPECT_EQ(IU::MarcoDe(u)->pos(), QPoint(0, 0));
    // A snapshot of the settings file, used after the failed attempts to show they left it byte
    // for byte unchanged.
    const QString iniAntes = [&] {
        QFile f(carpeta.RutaIni());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    // The dialog starts in the user's home folder with the database's own file name.
    const QString larga = QStringLiteral("/") + QString(250, QLatin1Char('a'));
    // One slash plus 250 letters gives 251 characters, above the length the dialog accepts.
    ASSERT_EQ(larga.size(), 251);
    guion->ficherosGuardar = {larga};
    u->cmdSeleccionar_Click();
    // The dialog was asked for exactly once; the request records the folder and file name it
    // opened with.
    ASSERT_EQ(guion->peticiones.size(), 1);
    EXPECT_EQ(guion->peticiones[0].carpetaInicial, QDir::homePath());
    EXPECT_EQ(guion->peticiones[0].nombreInicial, QStringLiteral("quelmira.db"));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("La nueva ruta es demasiado larga. Elija otra, por favor.")});
    // Exact equality: an information icon and no other flag.
    EXPECT_EQ(guion->mostrados[0].botones, Mensajes::Information);
    // A rejected path never reaches the field.
    EXPECT_TRUE(tbbUbicacionNueva->text().isEmpty());

    // A cancelled dialog changes nothing.
    guion->mostrados.clear();
    // No scripted answer is left, so the dialog comes back without a path and the field keeps its
    // empty text.
    u->cmdSeleccionar_Click();
    EXPECT_TRUE(tbbUbicacionNueva->text().isEmpty());
    EXPECT_TRUE(guion->mostrados.isEmpty());

    // Accepting without a new path, and with a path where nothing exists.
    u->cmdAceptar_Click();
    const QString inexistente = carpeta.Dir() + QStringLiteral("/otra/quelmira.db");
    guion->ficherosGuardar = {inexistente};
    u->cmdSeleccionar_Click();
    // Any existing or missing path is accepted into the field; it is only checked when Aceptar is
    // pressed.
    EXPECT_EQ(tbbUbicacionNueva->text(), inexistente);
    u->cmdAceptar_Click();
    // One message per Aceptar, in order: first the empty field, then the missing file.
    EXPECT_EQ(guion->textos(), (QStringList{QStringLiteral("No existe ruta para la nueva ubicación de la base de datos"),
                                            QStringLiteral("No existe base de datos en la ruta especificada")}));
    {
        QFile f(carpeta.RutaIni());
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), iniAntes);
    }
    // The connection stays open on the original database after both refusals.
    EXPECT_TRUE(gConexion->Abierta());

    // A path of 250 characters could not be read back from the settings file (249 at most):
    // refused like a longer one.
    guion->mostrados.clear();
    // 250 characters is also refused, and the field keeps the earlier path instead of clearing it.
    guion->ficherosGuardar = {larga.left(250)};
    u->cmdSeleccionar_Click();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("La nueva ruta es demasiado larga. Elija otra, por favor.")});
    EXPECT_EQ(tbbUbicacionNueva->text(), inexistente);

    // A copy of the database elsewhere, 249 characters long, with a read-only settings file.
    QTemporaryDir otra;
    QString dir = otra.path() + QLatin1Char('/');
    // The padding makes the final path exactly 249 characters: e.g. a 15-character temporary path
    // plus '/' is 16, 249 − 16 − 9 leaves 224 letters, and 16 + 224 + 9 for "/nueva.db" gives 249.
    const int relleno = 249 - int(dir.size()) - int(QStringLiteral("/nueva.db").size());
    // The temporary folder's own path must leave room for at least one padding letter.
    ASSERT_GT(relleno, 0);
    dir += QString(relleno, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString nueva = dir + QStringLiteral("/nueva.db");
    ASSERT_EQ(nueva.size(), 249);
    // The copy is taken before the lock row below is written, so only the original holds that row.
    ASSERT_TRUE(QFile::copy(carpeta.RutaBD(), nueva));
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES ('101A', '', '', 'PC1')"));
    // The settings file is made readable by its owner only; the expected outcome still shows the
    // new path read back from it.
    QFile::setPermissions(carpeta.RutaIni(), QFileDevice::ReadOwner);
    guion->mostrados.clear();
    guion->ficherosGuardar = {nueva};
    u->cmdSeleccionar_Click();
    u->cmdAceptar_Click();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("La ubicación de la base de datos se ha realizado satisfactoriamente")});
    EXPECT_EQ(FichIni::LeeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB")), nueva);
    ASSERT_TRUE(gConexion && gConexion->Abierta());
    // The connection is on the copy: the lock row written after copying is not there.
    EXPECT_FALSE(AccesoBD::HayFilas(QStringLiteral("SELECT * FROM BLOQUEOS")));
    // Pending events run so the dialog's close takes effect before it is looked up again.
    Procesa();
    EXPECT_EQ(IU::VentanaPorNombre(QStringLiteral("frmUbicarBD")), nullptr);
}

// --- Installed call ---------------------------------------------------------------------------------

TEST_F(Shell, ConvocatoriaEnCurso)
{
    AbreConexion();
    Principal()->show();
    // FECBOE is stored as year, month, day ('20250301') and must show as day/month/year,
    // "01/03/2025".
    Ejecuta(QStringLiteral("UPDATE CONV SET FECBOE='20250301', NUMANIOSEJEC=3, CENTDIRECTCONV='Centro'"));
    Principal()->mnuConvCurso_Click();
    auto* c = qobject_cast<frmConvCurso*>(IU::VentanaPorNombre(QStringLiteral("frmConvCurso")));
    ASSERT_NE(c, nullptr);
    auto* tbbDescCorta = Hijo<QLineEdit>(c, QStringLiteral("tbbDescCorta"));
    // The code shown is read back from CONV, and the short description is looked up in DESCCONV
    // with that code as parameter.
    const QString cod = AccesoBD::ValorSQL(QStringLiteral("SELECT CODCONV FROM CONV")).aTexto();
    EXPECT_EQ(Hijo<QLineEdit>(c, QStringLiteral("tbbCodConv"))->text(), cod);
    EXPECT_EQ(tbbDescCorta->text(),
              AccesoBD::ValorSQL(QStringLiteral("SELECT DESCCONV FROM DESCCONV WHERE CODCONV=?"), {Variante(cod)}).aTexto());
    // Guards against both sides of the comparison above being empty.
    EXPECT_FALSE(tbbDescCorta->text().isEmpty());
    EXPECT_EQ(Hijo<QPlainTextEdit>(c, QStringLiteral("tbbDescConv"))->toPlainText(), AccesoBD::ValorSQL(QStringLiteral("SELECT DESCCONV FROM CONV")).aTexto());
    EXPECT_EQ(Hijo<QLineEdit>(c, QStringLiteral("tbbFecBOE"))->text(), QStringLiteral("01/03/2025"));
    EXPECT_EQ(Hijo<QLineEdit>(c, QStringLiteral("tbbCentrDirect"))->text(), QStringLiteral("Centro"));
    EXPECT_EQ(Hijo<QLineEdit>(c, QStringLiteral("tbbNumAniosejec"))->text(), QStringLiteral("3"));
    // The frame opens at a fixed position inside the main window.
    EXPECT_EQ(IU::MarcoDe(c)->pos(), QPoint(47, 40));
    c->cmdAceptar_Click();
    // The close is processed as an event before the window leaves the collection.
    Procesa();
    EXPECT_EQ(IU::VentanaPorNombre(QStringLiteral("frmConvCurso")), nullptr);
}

// --- Wait notice --------------------------------------------------------------------------------------

TEST_F(Shell, AvisoDeEsperaTamanosYProgreso)
{
    frmSplash aviso;
    // A progress of -1 hides the bar and gives the short height; 40 shows it and adds 40 pixels,
    // from 53 to 93, at the same width of 416.
    aviso.Prepara(QStringLiteral("Cargando expediente..."), -1);
    EXPECT_EQ(aviso.size(), QSize(416, 53));
    EXPECT_TRUE(Hijo<QProgressBar>(aviso, QStringLiteral("prgProgreso"))->isHidden());
    EXPECT_EQ(Hijo<QLabel>(aviso, QStringLiteral("lblAviso"))->text(), QStringLiteral("Cargando expediente..."));
    aviso.Prepara(QStringLiteral("Generando anexo I..."), 40);
    EXPECT_EQ(aviso.size(), QSize(416, 93));
    EXPECT_FALSE(Hijo<QProgressBar>(aviso, QStringLiteral("prgProgreso"))->isHidden());
    EXPECT_EQ(Hijo<QProgressBar>(aviso, QStringLiteral("prgProgreso"))->value(), 40);
    // The label wraps, so long notices grow downwards instead of widening the window.
    EXPECT_TRUE(Hijo<QLabel>(aviso, QStringLiteral("lblAviso"))->wordWrap());

    // MuestraAviso shows the notice, lets it paint, and leaves none behind.
    IU::MuestraAviso(QStringLiteral("Cargando nuevo programa..."), 10);
    // Any top-level notice still present must be the local one, so MuestraAviso closed its own.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_TRUE(w == &aviso || !qobject_cast<frmSplash*>(w));
}

// --- Window collection ----------------------------------------------------------------------------

TEST_F(Shell, ColeccionDeVentanas)
{
    AbreConexion();
    Principal()->show();
    auto* a = new VentanaConCierre;
    a->setObjectName(QStringLiteral("frmAnx22"));
    auto* b = new QWidget;
    b->setObjectName(QStringLiteral("frmAnx22b"));
    // Loading adds the widgets to the collection without showing them; b gets a child control
    // below to test lookups from controls.
    IU::Carga(a);
    IU::Carga(b);
    auto* control = new QLineEdit(b);

    EXPECT_EQ(IU::VentanaPorNombre(QStringLiteral("frmMain")), Principal());
    EXPECT_EQ(IU::VentanaPorNombre(QStringLiteral("frmAnx22")), a);
    // Name lookup is case-sensitive: the upper-case name finds nothing.
    EXPECT_EQ(IU::VentanaPorNombre(QStringLiteral("FRMANX22")), nullptr);
    EXPECT_EQ(IU::VentanaPorNombre(QStringLiteral("frmAnx23")), nullptr);
    // Lookup by handle matches only loaded windows, so the control gives null, while
    // VentanaDeControl and VentanaContenedora both walk up from it to b.
    EXPECT_EQ(IU::VentanaPorHwnd(b), b);
    EXPECT_EQ(IU::VentanaPorHwnd(control), nullptr);
    EXPECT_EQ(IU::VentanaDeControl(control), b);
    EXPECT_EQ(EscapeShell::VentanaContenedora(control), b);
    // Loaded, not shown.
    EXPECT_FALSE(IU::MarcoDe(a)->isVisible());

    // A window that refuses to close stays loaded; the others go.
    a->permite = false;
    // CierraVentanas asks each loaded window to close; a ignores the request while b accepts it.
    IU::CierraVentanas();
    Procesa();
    // The main window stays first and a stays loaded; b has left the collection.
    EXPECT_EQ(IU::Ventanas(), (QList<QWidget*>{Principal(), a}));
    a->permite = true;
    // Once a accepts, only the main window remains.
    IU::CierraVentanas();
    Procesa();
    EXPECT_EQ(IU::Ventanas(), QList<QWidget*>{Principal()});

    // A child window that closes itself is unloaded; one that hides itself stays loaded.
    auto* c = new QWidget;
    c->setObjectName(QStringLiteral("frmC"));
    // Carga returns the widget it loaded, so it can be passed straight to Muestra.
    IU::Muestra(IU::Carga(c));
    auto* h = new QWidget;
    h->setObjectName(QStringLiteral("frmH"));
    IU::Muestra(IU::Carga(h));
    // Hiding, unlike closing, keeps the window in the collection while its frame becomes
    // invisible.
    h->hide();
    EXPECT_FALSE(IU::MarcoDe(h)->isVisible());
    c->close();
    // Processing events lets c's close remove it from the collection before the lookups.
    Procesa();
    EXPECT_EQ(IU::VentanaPorNombre(QStringLiteral("frmC")), nullptr);
    EXPECT_EQ(IU::VentanaPorNombre(QStringLiteral("frmH")), h);
}

TEST_F(Shell, CargaDeNivelConVentanasRegistradas)
{
    AbreConexion();
    Principal()->show();
    QStringList cargadas;
    // The list for the level without frmAnx32, plus frmAnx32 at the end; the loads below show
    // frmAnx32 is created only when the last argument is false.
    const QStringList todas = IU::VentanasNivelProgr(false) << QStringLiteral("frmAnx32");
    for (const QString& n : todas) {
        // Each registered factory records its name when called, so cargadas shows which windows
        // the load created and in what order.
        RegistroVentanas::Registra(n, [n, &cargadas](QWidget* padre) -> Ventana* {
            cargadas << n;
            auto* w = new Ventana(padre);
            w->setObjectName(n);
            return w;
        });
    }
    const QString tituloAntes = Principal()->windowTitle();
    // Loaded without showing: every window hidden, caption unchanged, the menus by the mode.
    IU::CargaNivelProgr(QStringLiteral("Cargando programa..."), MODO_SOLO_LECTURA, true);
    EXPECT_EQ(cargadas, IU::VentanasNivelProgr(false));
    EXPECT_EQ(DatSolic().ModoEdicion(), MODO_SOLO_LECTURA);
    EXPECT_FALSE(Menu("mnuGuardar")->isEnabled());
    EXPECT_FALSE(Menu("mnuEliminar")->isEnabled());
    EXPECT_EQ(Principal()->windowTitle(), tituloAntes);
    EXPECT_EQ(IU::VentanaPorNombre(QStringLiteral("frmAnx32")), nullptr);
    for (QWidget* w : IU::Ventanas())
        EXPECT_FALSE(w != Principal() && IU::MarcoDe(w)->isVisible()) << qPrintable(w->objectName());
    // Without the special-call marker the frmAnx35 menu item is visible.
    EXPECT_TRUE(Menu("mnuAnx35")->isVisible());

    // Loaded again editable and shown: the former windows are closed first, the first window shows.
    cargadas.clear();
    // Pending events from the first load settle before the second, which first closes the windows
    // it replaces.
    Procesa();
    IU::CargaNivelProgr(QStringLiteral("Cargando programa..."), MODO_EDITABLE, false);
    Procesa();
    EXPECT_EQ(cargadas, todas);
    // Every window of the level plus the main window.
    EXPECT_EQ(IU::Ventanas().size(), todas.size() + 1);
    EXPECT_TRUE(Menu("mnuGuardar")->isEnabled());
    EXPECT_TRUE(Menu("mnuEliminar")->isEnabled());
    // The window loaded last, frmAnx32, is active, and its caption ends the main window's title.
    EXPECT_EQ(IU::VentanaActiva(), IU::VentanaPorNombre(QStringLiteral("frmAnx32")));
    EXPECT_TRUE(Principal()->windowTitle().endsWith(QStringLiteral(") - Anexo III. 2 Denominación / 3 Colectivo / 4.1,4.2,4.3")))
        << qPrintable(Principal()->windowTitle());

    // A special call leaves out frmAnx35 and its menu item.
    QFile marca(Rutas::EnPrograma(QStringLiteral("ES_CONV_ESP")));
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    cargadas.clear();
    IU::CargaNivelProgr(QStringLiteral("Cargando programa..."), MODO_EDITABLE, true);
    // Removed as soon as the load returns, so later tests never see it; the menu state was set
    // during the load.
    QFile::remove(marca.fileName());
    EXPECT_FALSE(cargadas.contains(QStringLiteral("frmAnx35")));
    EXPECT_FALSE(Menu("mnuAnx35")->isVisible());
    // The test factories are dropped and the program's own registrations restored, so other tests
    // create real windows.
    RegistroVentanas::Vacia();
    General::RegistraVentanas();
}

// --- Section layout -------------------------------------------------------------------------------

TEST_F(Shell, ReubicarControles)
{
    QWidget ventana;
    auto* a = new QWidget(&ventana);
    auto* b = new QWidget(&ventana);
    auto* c = new QWidget(&ventana);
    // b at y 200 shows Twips(3000) is 200 pixels here, so a starts at Twips(120) = 8 and is
    // Twips(900) = 60 high.
    a->setGeometry(30, IU::Twips(120), 100, IU::Twips(900));
    b->setGeometry(40, IU::Twips(3000), 100, 50);
    c->setGeometry(50, 400, 100, 20);

    // Normal call: nothing moves, and a single element is no error.
    IU::ReubicarControles({a, b, c});
    // Without the marker the call is a no-op, so b stays at 200.
    EXPECT_EQ(b->y(), 200);
    IU::ReubicarControles({a});

    QFile marca(Rutas::EnPrograma(QStringLiteral("ES_CONV_ESP")));
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    // With the marker each element after the first goes 3 pixels below the one before: a stays at
    // 8, b moves to 8 + 60 + 3 = 71, c to 71 + 50 + 3 = 124; x and heights are kept.
    IU::ReubicarControles({a, b, c});
    EXPECT_EQ(a->pos(), QPoint(30, 8));
    EXPECT_EQ(b->pos(), QPoint(40, 8 + 60 + 3));
    EXPECT_EQ(c->pos(), QPoint(50, 71 + 50 + 3));
    EXPECT_EQ(b->height(), 50);
    try {
        // With the marker, a list of one element is reported as a fatal error instead of being
        // ignored.
        IU::ReubicarControles({a});
        FAIL() << "one element should be reported";
    } catch (const Errores::InformeFatal& e) {
        EXPECT_EQ(e.lineas(), (QStringList{QStringLiteral("[IU.ReubicarControles]"), QStringLiteral("Se han recibido sólo 1 controles.")}));
    }
    // Not reached if an earlier assertion aborts the test, in which case the marker stays behind.
    QFile::remove(marca.fileName());
}

// --- The real message box ------------------------------------------------------------------------

TEST(PresentadorQt, BotonesIconoYBotonPorOmision)
{
    // One case per flag combination: the result codes its buttons must map to, its icon, the
    // default button's code and the escape button's code.
    struct Caso {
        int flags;
        QList<int> resultados;
        QMessageBox::Icon icono;
        int porOmision;
        int escape;   // 0: none
    };
    // YesNo and AbortRetryIgnore have no escape button; OKOnly's escape is its only button, OK.
    const Caso casos[] = {
        {Mensajes::OKOnly, {Mensajes::OK}, QMessageBox::NoIcon, Mensajes::OK, Mensajes::OK},
        {Mensajes::OKCancel | Mensajes::Question, {Mensajes::OK, Mensajes::Cancel}, QMessageBox::Question, Mensajes::OK, Mensajes::Cancel},
        {Mensajes::YesNoCancel | Mensajes::Question | Mensajes::DefaultButton2, {Mensajes::Yes, Mensajes::No, Mensajes::Cancel},
         QMessageBox::Question, Mensajes::No, Mensajes::Cancel},
        {Mensajes::YesNo | Mensajes::Information | Mensajes::DefaultButton2, {Mensajes::Yes, Mensajes::No},
         QMessageBox::Information, Mensajes::No, 0},
        {Mensajes::AbortRetryIgnore | Mensajes::Critical | Mensajes::DefaultButton3,
         {Mensajes::Abort, Mensajes::Retry, Mensajes::Ignore}, QMessageBox::Critical, Mensajes::Ignore, 0},
        {Mensajes::RetryCancel | Mensajes::Exclamation, {Mensajes::Retry, Mensajes::Cancel}, QMessageBox::Warning, Mensajes::Retry,
         Mensajes::Cancel},
        // A default button beyond the set falls back to the first.
        {Mensajes::YesNo | Mensajes::DefaultButton3, {Mensajes::Yes, Mensajes::No}, QMessageBox::NoIcon, Mensajes::Yes, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.flags);
        // The text uses CR LF line ends, which the box must show as single line feeds.
        auto caja = PresentadorQt::CreaCaja(QStringLiteral("Línea 1\r\nLínea 2"), c.flags, QStringLiteral("Título"));
        QList<int> resultados;
        for (QAbstractButton* b : caja->buttons()) {
            // Resultado maps a button of the box back to the result code the caller receives.
            resultados << PresentadorQt::Resultado(b);
            // The captions are Spanish whatever the toolkit's language.
            const QString t = b->text().remove(QLatin1Char('&'));
            EXPECT_TRUE(QStringList({"Aceptar", "Cancelar", "Anular", "Reintentar", "Omitir", "Sí", "No"}).contains(t))
                << qPrintable(t);
        }
        // Both lists are sorted, so the order the toolkit places the buttons in does not matter.
        std::sort(resultados.begin(), resultados.end());
        QList<int> esperados = c.resultados;
        std::sort(esperados.begin(), esperados.end());
        EXPECT_EQ(resultados, esperados);
        // Exclamation maps to the toolkit's Warning icon; no icon flag gives NoIcon.
        EXPECT_EQ(caja->icon(), c.icono);
        EXPECT_EQ(PresentadorQt::Resultado(caja->defaultButton()), c.porOmision);
        if (c.escape)
            EXPECT_EQ(PresentadorQt::Resultado(caja->escapeButton()), c.escape);
        else
            EXPECT_EQ(caja->escapeButton(), nullptr);
        EXPECT_EQ(caja->text(), QStringLiteral("Línea 1\nLínea 2"));
        EXPECT_EQ(caja->windowTitle(), QStringLiteral("Título"));
    }
}

TEST(PresentadorQt, DialogosDeFicheroEnCastellano)
{
    // The request of "Carga de expedientes y programas en entidad ejecutante" (no title, any
    // file, the home folder), and a save request with a title.
    Mensajes::PeticionFichero abrir;
    abrir.carpetaInicial = QDir::homePath();
    abrir.filtro = QStringLiteral("*.*");
    Mensajes::PeticionFichero guardar;
    guardar.titulo = QStringLiteral("Fichero para el Ministerio");
    guardar.carpetaInicial = QDir::tempPath();
    guardar.filtro = QStringLiteral("Ficheros XML|*.xml");
    const struct {
        const Mensajes::PeticionFichero* peticion;
        bool guardar;
        const char* titulo;
        const char* aceptar;
    } casos[] = {
        {&abrir, false, "Abrir", "&Abrir"},
        {&guardar, true, "Fichero para el Ministerio", "&Guardar"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        // The dialog is built but never shown; the unique_ptr deletes it at the end of each case.
        std::unique_ptr<QFileDialog> d = PresentadorQt::CreaDialogoFichero(*c.peticion, c.guardar);
        // Only the non-native dialog exposes the labels and buttons checked below.
        EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.titulo));
        // The save flag alone chooses between the save and open modes.
        EXPECT_EQ(d->acceptMode(), c.guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        EXPECT_EQ(d->labelText(QFileDialog::Accept), QString::fromUtf8(c.aceptar));
        EXPECT_EQ(d->labelText(QFileDialog::LookIn), QStringLiteral("Buscar en:"));
        EXPECT_EQ(d->labelText(QFileDialog::FileName), QStringLiteral("&Nombre de archivo:"));
        EXPECT_EQ(d->labelText(QFileDialog::FileType), QStringLiteral("&Tipo de archivo:"));
        // Absolute paths on both sides so relative or trailing-slash forms compare equal.
        EXPECT_EQ(d->directory().absolutePath(), QDir(c.peticion->carpetaInicial).absolutePath());
        // What the user reads on the buttons.
        QStringList botones;
        // Buttons with empty captions are skipped, leaving only the texts a user reads.
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (!b->text().isEmpty())
                botones << b->text();
        EXPECT_TRUE(botones.contains(QString::fromUtf8(c.aceptar))) << qPrintable(botones.join(u','));
        EXPECT_TRUE(botones.contains(QStringLiteral("Cancelar"))) << qPrintable(botones.join(u','));
        // The save dialog chooses an existing file without asking, as the platform's did.
        EXPECT_EQ(d->testOption(QFileDialog::DontConfirmOverwrite), c.guardar);
    }
}

TEST(PresentadorQt, FiltrosDeFicheros)
{
    // A bare pattern becomes "pattern (pattern)"; description|pattern pairs become "description
    // (pattern)" joined by ";;"; semicolons inside a pattern become spaces; a filter already in Qt
    // form and an empty one are returned unchanged.
    const QPair<QString, QString> casos[] = {
        {QStringLiteral("quelmira.db"), QStringLiteral("quelmira.db (quelmira.db)")},
        {QStringLiteral("*.*"), QStringLiteral("*.* (*.*)")},
        {QStringLiteral("Ficheros XML|*.xml|Todos|*.*"), QStringLiteral("Ficheros XML (*.xml);;Todos (*.*)")},
        {QStringLiteral("Imágenes|*.gif;*.png"), QStringLiteral("Imágenes (*.gif *.png)")},
        {QStringLiteral("Texto (*.txt)"), QStringLiteral("Texto (*.txt)")},
        {QString(), QString()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PresentadorQt::FiltroQt(c.first), c.second) << qPrintable(c.first);
}
