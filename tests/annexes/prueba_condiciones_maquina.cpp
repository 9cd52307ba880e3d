// Conditions of the machine met by a save, as a user meets them in the entity window: a full
// disk refuses the save with one message, the window keeps what was typed, and the same save
// works once there is room; a damaged file is told as damaged, not as a wrong password.
#include "comun/Selectores.h"
#include "shell/ShellPrueba.h"

#include "annexes/frmDatEnt.h"
#include "binding/CEDFormularios.h"
#include "controls/ctlCodDesc.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxFec.h"
#include "data/ErroresBD.h"
#include "data/FichIni.h"
#include "data/motor/Sentencia.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

using namespace PruebasShell;

namespace {

const QString NIF = QStringLiteral("A-01234567-Z");
const QString NOMBRE = QStringLiteral("Asociación de Vecinos de Peñíscola");

// A file system of 2 MB mounted for the test (as root), unmounted at its end.
class DiscoPequenio {
public:
    DiscoPequenio()
    {
        if (::mount("tmpfs", dir_.path().toLocal8Bit().constData(), "tmpfs", 0, "size=2m") == 0)
            montado_ = true;
        else
            error_ = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~DiscoPequenio()
    {
        if (montado_)
            ::umount2(dir_.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    bool Montado() const { return montado_; }
    QString Error() const { return error_; }
    QString Ruta(const QString& f) const { return dir_.filePath(f); }
    // Fills what room is left with a file of its own.
    void Llena()
    {
        QFile f(Ruta(QStringLiteral("relleno")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray bloque(64 * 1024, 'x');
        while (f.write(bloque) == bloque.size() && f.flush()) {
        }
        // The last partial blocks, down to nothing.
        for (int n = 32 * 1024; n > 0; n /= 2)
            while (f.write(QByteArray(n, 'x')) == n && f.flush()) {
            }
    }
    void Libera() { QFile::remove(Ruta(QStringLiteral("relleno"))); }

private:
    QTemporaryDir dir_;
    bool montado_ = false;
    QString error_;
};

class CondicionesMaquina : public Shell {
protected:
    frmDatEnt* Ventana() { return qobject_cast<frmDatEnt*>(IU::VentanaPorNombre(QStringLiteral("frmDatEnt"))); }
    template <class T>
    T* Control(const char* nombre)
    {
        return Ventana() ? Ventana()->findChild<T*>(QString::fromLatin1(nombre)) : nullptr;
    }
    void Teclea(const char* campo, const QString& texto)
    {
        auto* c = Control<ctlTextBoxAlfaNum>(campo);
        ASSERT_NE(c, nullptr) << campo;
        c->setFocus();
        // One key press and release per character, accented letters included.
        for (const QChar ch : texto) {
            QKeyEvent pulsa(QEvent::KeyPress, ch.unicode() < 128 ? int(ch.toUpper().unicode()) : int(Qt::Key_unknown),
                            Qt::NoModifier, QString(ch));
            QApplication::sendEvent(c->Caja(), &pulsa);
            QKeyEvent suelta(QEvent::KeyRelease, pulsa.key(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(c->Caja(), &suelta);
        }
    }
    void Codigo(const char* campo, const QString& cod)
    {
        auto* c = Control<ctlCodDesc>(campo);
        ASSERT_NE(c, nullptr) << campo;
        c->setFocus();
        QTest::keyClicks(CodDe(c), cod);
    }
    void NuevaEntidad()
    {
        Menu("mnuNuevaEnt")->trigger();
        ASSERT_NE(Ventana(), nullptr);
        Codigo("cddTipEnt", QStringLiteral("01"));
        Teclea("tbaNIF", NIF);
        Teclea("tbaNom", NOMBRE);
        Teclea("tbaSiglas", QStringLiteral("AVP"));
        Teclea("tbaDomicilio", QStringLiteral("Calle Mayor, 1"));
        Codigo("cddProv", QStringLiteral("12"));
        Teclea("tbaTel", QStringLiteral("964000000"));
        Codigo("cddLoc", QStringLiteral("089"));
        Codigo("cddAmb", QStringLiteral("01"));
        Teclea("tbaCP", QStringLiteral("12598"));
        Teclea("tbaDNIRepres", QStringLiteral("12345678Z"));
        Teclea("tbaNomRepres", QStringLiteral("José Núñez"));
        Teclea("tbaCargoRepres", QStringLiteral("Presidente"));
        Teclea("tbaFin", QStringLiteral("Fines de interés general"));
        Control<ctlTextBoxFec>("tbfFecConst")->setText(QStringLiteral("15/06/1999"));
        Control<ctlTextBoxFec>("tbfFecUtil")->setText(QStringLiteral("01/02/2010"));
        Codigo("cddAmbTerrit", QStringLiteral("02"));
    }
    // "&Guardar"; a fatal report fails the test instead of leaving it.
    void Guarda()
    {
        try {
            Menu("mnuGuardar")->trigger();
        } catch (const Errores::FinProceso&) {
            ADD_FAILURE() << "the save ended the program";
        }
    }
};

} // namespace

TEST_F(CondicionesMaquina, DiscoLlenoRechazaElGuardadoUnaVezYLuegoGuarda)
{
    DiscoPequenio disco;
    if (!disco.Montado())
        GTEST_SKIP() << "mounting a 2 MB tmpfs is not permitted here: " << qPrintable(disco.Error());
    // The program's database lives on the small disk.
    const QString ruta = disco.Ruta(QStringLiteral("quelmira.db"));
    ASSERT_TRUE(QFile::copy(carpeta.RutaBD(), ruta));
    FichIni::EscribeValorIni(NombreConexionAplicacion(), QStringLiteral("MDB"), ruta);
    AbreConexion();
    Principal();
    NuevaEntidad();
    disco.Llena();

    guion->mostrados.clear();
    Guarda();
    // One message, the one of a full disk; nothing stored; the window open with what was typed.
    EXPECT_EQ(guion->textos(), QStringList{ErroresBD::Mensaje(ErroresBD::Condicion::DiscoLleno)});
    ASSERT_NE(Ventana(), nullptr);
    EXPECT_EQ(Control<ctlTextBoxAlfaNum>("tbaNom")->Texto(), NOMBRE);
    EXPECT_TRUE(DatSolic().Cambiado());
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ENT WHERE NIF=?"), {NIF}).aLargo(), 0);

    // Room again: the same save goes through, and the file is sound.
    disco.Libera();
    guion->mostrados.clear();
    Guarda();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se han guardado los datos de la entidad")});
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT NOM FROM ENT WHERE NIF=?"), {NIF}).aTexto(), NOMBRE);
    EXPECT_TRUE(Motor::CompruebaIntegridad(gConexion->ConexDB()->Handle(), true));
}

TEST_F(CondicionesMaquina, OtroEquipoGuardandoSinFinNoTerminaElPrograma)
{
    AbreConexion();
    Principal();
    NuevaEntidad();
    // Another machine holds the write lock past the wait.
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(carpeta.RutaBD()).constData(), &otra, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QByteArray clave = Pruebas::CarpetaPrograma::Clave().toUtf8();
    sqlite3_key(otra, clave.constData(), int(clave.size()));
    ASSERT_EQ(sqlite3_exec(otra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    guion->mostrados.clear();
    Guarda();
    EXPECT_EQ(guion->textos(), QStringList{ErroresBD::Mensaje(ErroresBD::Condicion::Ocupada)});
    EXPECT_EQ(Control<ctlTextBoxAlfaNum>("tbaNom")->Texto(), NOMBRE);
    sqlite3_exec(otra, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(otra);

    guion->mostrados.clear();
    Guarda();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se han guardado los datos de la entidad")});
}
