// A start-up whose database cannot be used (another password, damaged, cut short, missing, in
// a folder that cannot be written) says so without the program's inner words and offers the
// ways out; a user who takes one with the pointer ends at the presentation window.
#include "comun/Hijos.h"
#include "Accesibilidad.h"
#include "ShellPrueba.h"

#include "data/CopiasSeguridad.h"
#include "data/ErroresBD.h"
#include "data/FichIni.h"
#include "shell/frmCopiasSeg.h"
#include "shell/frmPresent.h"
#include "shell/frmSinBD.h"
#include "shell/frmUbicarBD.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <sys/mount.h>

using namespace PruebasShell;
using ErroresBD::Condicion;

namespace {

template <class T> T* Visible()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<T*>(w); v && v->isVisible())
            return v;
    return nullptr;
}

// The push buttons a screen reader finds shown in the window, by name.
void BotonesVisibles(QAccessibleInterface* a, QStringList& l)
{
    if (!a || a->state().invisible)
        return;
    if (a->role() == QAccessible::Button)
        l << a->text(QAccessible::Name);
    for (int i = 0; i < a->childCount(); ++i)
        BotonesVisibles(a->child(i), l);
}
QStringList Botones(QWidget* w)
{
    QStringList l;
    BotonesVisibles(QAccessible::queryAccessibleInterface(w), l);
    return l;
}

// Clicks, with the pointer at its place on the screen, the button a screen reader names so;
// fails when it is not there, not shown, without size or disabled.
void Pulsa(QWidget* ventana, const QString& nombre)
{
    QAccessibleInterface* a = Accesibilidad::Busca(ventana, QAccessible::Button, nombre);
    ASSERT_NE(a, nullptr) << qPrintable(nombre) << " en " << qPrintable(Botones(ventana).join(QStringLiteral(" | ")));
    auto* b = qobject_cast<QWidget*>(a->object());
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << qPrintable(nombre);
    ASSERT_FALSE(b->rect().isEmpty()) << qPrintable(nombre);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    Procesa();
}

void Dania(const QString& ruta)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 n = f.size();
    f.seek(n / 2);
    f.write(QByteArray(8192, 'A'));
}

// Texts of the program's own making that a user must never read.
void SinTextoInterno(const QString& t)
{
    for (const char* interno : {"Error 3", "CONEX", "genérico", "sqlite", "SQLite", "[", "clsConexion", "malformed"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(interno))) << qPrintable(t);
}

// A file system mounted for the test and made read-only.
class CarpetaSoloLectura {
public:
    // conBloqueo: the lock file was left there while the folder could still be written, so
    // that only the database itself cannot be written.
    explicit CarpetaSoloLectura(const QString& bd, bool conBloqueo = false)
    {
        const QByteArray d = dir_.path().toLocal8Bit();
        if (::mount("tmpfs", d.constData(), "tmpfs", 0, "size=4m") != 0) {
            error_ = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        montado_ = true;
        QFile::copy(bd, Ruta());
        if (conBloqueo)
            QFile(Ruta() + QStringLiteral(".lck")).open(QIODevice::WriteOnly);
        if (::mount("tmpfs", d.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=4m") != 0)
            error_ = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~CarpetaSoloLectura()
    {
        if (montado_)
            ::umount2(dir_.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    bool Lista() const { return montado_ && error_.isEmpty(); }
    QString Error() const { return error_; }
    QString Ruta() const { return dir_.filePath(QStringLiteral("quelmira.db")); }

private:
    QTemporaryDir dir_;
    bool montado_ = false;
    QString error_;
};

class ArranqueSinBD : public Shell {
protected:
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmSinBD*>(w) || qobject_cast<frmCopiasSeg*>(w) || qobject_cast<frmUbicarBD*>(w))
                delete w;
        Shell::TearDown();
    }
    void Arranca()
    {
        try {
            General::Main();
        } catch (const Errores::FinProceso&) {
            ADD_FAILURE() << "the start-up ended the program";
        }
        Procesa();
    }
    QString MDB() { return FichIni::LeeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB")); }
};

} // namespace

TEST_F(ArranqueSinBD, CadaBaseInservibleSeDiceClaroYOfreceLasSalidas)
{
    struct Caso {
        const char* nombre;
        std::function<void(Pruebas::CarpetaPrograma&)> prepara;
        Condicion condicion;
        bool conCopia;
    };
    const QList<Caso> casos = {
        {"clave equivocada",
         [](Pruebas::CarpetaPrograma&) { FichIni::EscribeValorIni(NombreConexionAplicacion(), QStringLiteral("PWD"), QStringLiteral("1234")); },
         Condicion::NoEsBD, false},
        {"páginas dañadas", [](Pruebas::CarpetaPrograma& c) { Dania(c.RutaBD()); }, Condicion::Danada, true},
        {"cortada", [](Pruebas::CarpetaPrograma& c) { QFile(c.RutaBD()).resize(QFileInfo(c.RutaBD()).size() / 2 / 1024 * 1024); },
         Condicion::Danada, false},
        {"no existe", [](Pruebas::CarpetaPrograma& c) { QFile::remove(c.RutaBD()); }, Condicion::NoExiste, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A program folder of its own for each case.
        Pruebas::CarpetaPrograma c;
        ASSERT_TRUE(c.Valida());
        FijaRegional(QStringLiteral(","), QStringLiteral("."));
        FijaNombreEquipo(QStringLiteral("PC1"));
        if (caso.conCopia)
            ASSERT_FALSE(CopiasSeguridad::Copia(c.RutaBD(), Pruebas::CarpetaPrograma::Clave()).isEmpty());
        caso.prepara(c);
        guion->mostrados.clear();
        Arranca();

        // No message box, no presentation: the window with the message and the choices.
        EXPECT_TRUE(guion->mostrados.isEmpty());
        EXPECT_EQ(gConexion, nullptr);
        EXPECT_EQ(Visible<frmPresent>(), nullptr);
        frmSinBD* v = Visible<frmSinBD>();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(Hijo<QLabel>(v, QStringLiteral("lblMensaje"))->text(), ErroresBD::Causa(caso.condicion, MDB()));
        SinTextoInterno(Hijo<QLabel>(v, QStringLiteral("lblMensaje"))->text());
        QStringList esperados{QStringLiteral("Ubicar base de datos…")};
        if (caso.conCopia)
            esperados << QStringLiteral("Restaurar una copia…");
        esperados << QStringLiteral("Salir");
        EXPECT_EQ(Botones(v), esperados);
        delete v;
    }
}

// The database is keyed on a thread of its own while the presentation window is filled; the
// program begins that open ahead, before its application exists (AdelantaApertura). When that
// open fails, the user reads the cause once, in one window, whether it was begun ahead or not,
// and when the settings changed after it was begun the cause is the one of the settings Main
// reads; the presentation filled meanwhile is gone, the connection dropped and the file let
// go; the program goes on.
TEST_F(ArranqueSinBD, LaAperturaEnSuHiloFallaSeDiceUnaVezYSueltaElFichero)
{
    enum Adelantada { No, ConLaBaseYaAsi, AntesDelCambio };
    struct Caso {
        const char* nombre;
        std::function<void(Pruebas::CarpetaPrograma&)> prepara;
        Condicion condicion;
        Adelantada adelantada;
    };
    const auto claveEquivocada = [](Pruebas::CarpetaPrograma&) {
        FichIni::EscribeValorIni(NombreConexionAplicacion(), QStringLiteral("PWD"), QStringLiteral("1234"));
    };
    const auto otroFichero = [](Pruebas::CarpetaPrograma& c) {
        FichIni::EscribeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB"), c.RutaBD() + QStringLiteral(".otra"));
    };
    const QList<Caso> casos = {
        {"clave equivocada", claveEquivocada, Condicion::NoEsBD, No},
        {"páginas dañadas", [](Pruebas::CarpetaPrograma& c) { Dania(c.RutaBD()); }, Condicion::Danada, No},
        {"clave equivocada, apertura adelantada", claveEquivocada, Condicion::NoEsBD, ConLaBaseYaAsi},
        {"páginas dañadas, apertura adelantada", [](Pruebas::CarpetaPrograma& c) { Dania(c.RutaBD()); }, Condicion::Danada,
         ConLaBaseYaAsi},
        {"clave cambiada tras adelantar la apertura", claveEquivocada, Condicion::NoEsBD, AntesDelCambio},
        {"fichero cambiado tras adelantar la apertura", otroFichero, Condicion::NoExiste, AntesDelCambio},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Pruebas::CarpetaPrograma c;
        ASSERT_TRUE(c.Valida());
        FijaRegional(QStringLiteral(","), QStringLiteral("."));
        FijaNombreEquipo(QStringLiteral("PC1"));
        if (caso.adelantada == AntesDelCambio)
            General::AdelantaApertura();
        caso.prepara(c);
        if (caso.adelantada == ConLaBaseYaAsi)
            General::AdelantaApertura();
        if (caso.adelantada != No)
            ASSERT_TRUE(gConexion && gConexion->AperturaEnCurso());
        guion->mostrados.clear();
        Arranca();

        EXPECT_TRUE(guion->mostrados.isEmpty()) << qPrintable(guion->textos().join(QStringLiteral(" | ")));
        int ventanasSinBD = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            EXPECT_EQ(qobject_cast<frmPresent*>(w), nullptr) << "a presentation window stays behind";
            if (auto* v = qobject_cast<frmSinBD*>(w)) {
                ++ventanasSinBD;
                EXPECT_TRUE(v->isVisible());
                EXPECT_EQ(Hijo<QLabel>(v, QStringLiteral("lblMensaje"))->text(), ErroresBD::Causa(caso.condicion, MDB()));
            }
        }
        EXPECT_EQ(ventanasSinBD, 1);
        EXPECT_EQ(gConexion, nullptr);
        // Nobody holds the file's lock: another program could open it alone.
        QFile bloqueo(QFileInfo(c.RutaBD()).canonicalFilePath() + QStringLiteral(".lck"));
        ASSERT_TRUE(bloqueo.open(QIODevice::ReadWrite));
        EXPECT_EQ(::flock(bloqueo.handle(), LOCK_EX | LOCK_NB), 0) << std::strerror(errno);
        bloqueo.close();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmSinBD*>(w))
                delete w;
    }
}

TEST_F(ArranqueSinBD, CarpetaDeSoloLectura)
{
    CarpetaSoloLectura ro(carpeta.RutaBD());
    if (!ro.Lista())
        GTEST_SKIP() << "mounting a read-only tmpfs is not permitted here: " << qPrintable(ro.Error());
    FichIni::EscribeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB"), ro.Ruta());
    Arranca();
    frmSinBD* v = Visible<frmSinBD>();
    ASSERT_NE(v, nullptr);
    auto* lblMensaje = Hijo<QLabel>(v, QStringLiteral("lblMensaje"));
    EXPECT_EQ(lblMensaje->text(), ErroresBD::Causa(Condicion::SoloLectura, ro.Ruta()));
    SinTextoInterno(lblMensaje->text());
    EXPECT_EQ(Botones(v), (QStringList{QStringLiteral("Ubicar base de datos…"), QStringLiteral("Salir")}));
    EXPECT_TRUE(guion->mostrados.isEmpty());
}

// A database file that cannot be written opens for reading: the start-up maintenance meets
// the condition at each of its steps and the user reads it once.
TEST_F(ArranqueSinBD, BaseDeSoloLecturaSeDiceUnaVezYSeAbre)
{
    CarpetaSoloLectura ro(carpeta.RutaBD(), true);
    if (!ro.Lista())
        GTEST_SKIP() << "mounting a read-only tmpfs is not permitted here: " << qPrintable(ro.Error());
    FichIni::EscribeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB"), ro.Ruta());
    Arranca();
    EXPECT_EQ(guion->textos().count(ErroresBD::Mensaje(Condicion::SoloLectura)), 1) << qPrintable(guion->textos().join(QStringLiteral(" | ")));
    for (const QString& t : guion->textos())
        SinTextoInterno(t);
    EXPECT_EQ(Visible<frmSinBD>(), nullptr);
    EXPECT_NE(Visible<frmPresent>(), nullptr);
}

TEST_F(ArranqueSinBD, UbicarOtraBaseDeDatosLlegaALaPresentacion)
{
    // A good database elsewhere; the configured one is gone.
    QTemporaryDir otra;
    const QString buena = otra.filePath(QStringLiteral("quelmira.db"));
    ASSERT_TRUE(QFile::copy(carpeta.RutaBD(), buena));
    QFile::remove(carpeta.RutaBD());
    Arranca();
    frmSinBD* v = Visible<frmSinBD>();
    ASSERT_NE(v, nullptr);

    Pulsa(v, QStringLiteral("Ubicar base de datos…"));
    auto* u = Visible<frmUbicarBD>();
    ASSERT_NE(u, nullptr);
    guion->ficherosGuardar << buena;
    Pulsa(u, QStringLiteral("Seleccionar..."));
    EXPECT_EQ(Hijo<QLineEdit>(u, QStringLiteral("tbbUbicacionNueva"))->text(), buena);
    Pulsa(u, QStringLiteral("Aceptar"));
    Procesa();

    EXPECT_EQ(guion->textos().last(), QStringLiteral("La ubicación de la base de datos se ha realizado satisfactoriamente"));
    ASSERT_TRUE(gConexion && gConexion->Abierta());
    EXPECT_EQ(gConexion->ConexDB()->Ruta(), buena);
    EXPECT_EQ(MDB(), buena);
    EXPECT_NE(Visible<frmPresent>(), nullptr);
    EXPECT_EQ(Visible<frmSinBD>(), nullptr);
    // The day's first start took its copy.
    EXPECT_EQ(CopiasSeguridad::Lista(buena).size(), 1);
}

TEST_F(ArranqueSinBD, RestaurarLaCopiaDeUnaBaseDaniadaYSeguir)
{
    const QString copia = CopiasSeguridad::Copia(carpeta.RutaBD(), Pruebas::CarpetaPrograma::Clave());
    ASSERT_FALSE(copia.isEmpty());
    Dania(carpeta.RutaBD());
    Arranca();
    frmSinBD* v = Visible<frmSinBD>();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(Hijo<QLabel>(v, QStringLiteral("lblMensaje"))->text().contains(QFileInfo(copia).fileName()));

    Pulsa(v, QStringLiteral("Restaurar una copia…"));
    auto* w = Visible<frmCopiasSeg>();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Hijo<QListWidget>(w, QStringLiteral("lstCopias"))->count(), 1);
    guion->respuestas << Mensajes::Yes;
    Pulsa(w, QStringLiteral("Restaurar"));
    Procesa();

    ASSERT_GE(guion->mostrados.size(), 2);
    EXPECT_EQ(guion->mostrados[0].botones & 0xF, int(Mensajes::YesNo));
    EXPECT_TRUE(guion->textos().contains(QStringLiteral("Se ha restaurado la copia de seguridad del ")
                                         + CopiasSeguridad::MomentoDe(copia).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                         + QStringLiteral(".")));
    ASSERT_TRUE(gConexion && gConexion->Abierta());
    EXPECT_TRUE(Motor::CompruebaIntegridad(gConexion->ConexDB()->Handle(), true));
    EXPECT_NE(Visible<frmPresent>(), nullptr);
    EXPECT_EQ(Visible<frmSinBD>(), nullptr);
}

TEST_F(ArranqueSinBD, SalirTerminaSinInforme)
{
    QFile::remove(carpeta.RutaBD());
    Arranca();
    frmSinBD* v = Visible<frmSinBD>();
    ASSERT_NE(v, nullptr);
    try {
        v->cmdSalir_Click();
        FAIL() << "Salir should end the process";
    } catch (const Errores::InformeFatal&) {
        FAIL() << "Salir is no failure";
    } catch (const Errores::FinProceso& e) {
        EXPECT_EQ(e.codigo(), 0);
    }
}

// "Herramientas > Copias de seguridad…": a copy taken now, refused while another machine holds a
// lock, then restored: later changes gone, this machine's locks and the marker gone, the state
// before the restore kept as one more copy.
TEST_F(Shell, CopiasDeSeguridadDesdeHerramientas)
{
    AbreConexion();
    Principal()->show();
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES ('G11111111', 'Antes de la copia')"));
    Principal()->mnuCopiasSeg_Click();
    auto* w = qobject_cast<frmCopiasSeg*>(IU::VentanaPorNombre(QStringLiteral("frmCopiasSeg")));
    ASSERT_NE(w, nullptr);
    auto* lstCopias = Hijo<QListWidget>(w, QStringLiteral("lstCopias"));
    EXPECT_EQ(lstCopias->count(), 0);
    EXPECT_FALSE(Hijo<QPushButton>(w, QStringLiteral("cmdRestaurar"))->isEnabled());
    Pulsa(w, QStringLiteral("Hacer una copia ahora"));
    ASSERT_EQ(lstCopias->count(), 1);
    const QString copia = CopiasSeguridad::MasReciente(carpeta.RutaBD());
    EXPECT_EQ(guion->textos().last(), QStringLiteral("Se ha hecho la copia de seguridad ") + copia + QStringLiteral("."));
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES ('G22222222', 'Después de la copia')"));

    // Another machine has a dossier open: nothing is asked, closed or restored.
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES ('101G2', '', '', 'PC2')"));
    guion->mostrados.clear();
    Pulsa(w, QStringLiteral("Restaurar"));
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("No se puede restaurar la copia porque el equipo PC2 tiene datos "
                                                          "abiertos.\r\nCuando los cierre, vuelva a intentarlo.")});
    EXPECT_EQ(IU::VentanaPorNombre(QStringLiteral("frmCopiasSeg")), w);
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ENT WHERE NIF='G22222222'")).aLargo(), 1);

    // Only this machine's lock: the copy comes back.
    Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS"));
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS VALUES ('101G1', '', '', 'PC1')"));
    guion->mostrados.clear();
    guion->respuestas << Mensajes::Yes;
    Pulsa(w, QStringLiteral("Restaurar"));
    EXPECT_EQ(guion->textos().last(), QStringLiteral("Se ha restaurado la copia de seguridad del ")
                                          + CopiasSeguridad::MomentoDe(copia).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                          + QStringLiteral("."));
    ASSERT_TRUE(gConexion && gConexion->Abierta());
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ENT WHERE NIF='G22222222'")).aLargo(), 0);
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ENT WHERE NIF='G11111111'")).aLargo(), 1);
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM BLOQUEOS")).aLargo(), 0);
    EXPECT_TRUE(Motor::CompruebaIntegridad(gConexion->ConexDB()->Handle(), true));
    // The state before the restore is the newest copy now.
    const QStringList copias = CopiasSeguridad::Lista(carpeta.RutaBD());
    ASSERT_EQ(copias.size(), 2);
    EXPECT_EQ(copias[1], copia);
}
