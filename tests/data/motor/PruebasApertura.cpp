// Opening and creating files: the exclusive/shared modes across two processes and within one,
// and the files that cannot be opened.

#include "ComunMotor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace PruebasMotor;

namespace {

// A second process holding the file open (or failing to) in a given mode.
class OtroProceso {
public:
    OtroProceso(const QString& ruta, bool exclusiva, const QStringList& mas = {})
    {
        p_.start(QStringLiteral(AYUDANTE_MOTOR),
                 QStringList{ruta, exclusiva ? QStringLiteral("exclusiva") : QStringLiteral("compartida"), kClave} + mas);
        p_.waitForStarted();
        respuesta_ = Linea();
    }
    // The next line it writes ("" when it ended without one).
    QString Linea()
    {
        while (!p_.canReadLine() && p_.state() == QProcess::Running)
            p_.waitForReadyRead(30000);
        return QString::fromUtf8(p_.readLine()).trimmed();
    }
    ~OtroProceso() { Termina(); }
    bool Abrio() const { return respuesta_ == QLatin1String("ABIERTA"); }
    QString Respuesta() const { return respuesta_; }
    void Termina()
    {
        if (p_.state() == QProcess::NotRunning)
            return;
        p_.closeWriteChannel();
        p_.waitForFinished(30000);
    }

private:
    QProcess p_;
    QString respuesta_;
};

struct CasoModos {
    bool primeroExclusivo;
    bool segundoExclusivo;
    bool segundoAbre;
};

const CasoModos kModos[] = {
    {false, false, true},
    {false, true, false},
    {true, false, false},
    {true, true, false},
};

class Apertura : public ConBaseDatos {
protected:
    void SetUp() override
    {
        ConBaseDatos::SetUp();
        bd_->Execute(QStringLiteral("CREATE TABLE T (A TEXT(10))"));
        bd_.reset();   // the file is closed; each case opens it itself
    }
};

} // namespace

TEST_F(Apertura, ModosEntreDosProcesos)
{
    for (const CasoModos& c : kModos) {
        SCOPED_TRACE(testing::Message() << "primero exclusivo " << c.primeroExclusivo << ", segundo exclusivo "
                                        << c.segundoExclusivo);
        // The other process first, this one second.
        {
            OtroProceso otro(ruta_, c.primeroExclusivo);
            ASSERT_TRUE(otro.Abrio()) << otro.Respuesta().toStdString();
            QString desc;
            const int n = NumeroError([&] { Motor::BaseDatos::Abrir(ruta_, c.segundoExclusivo, kClave); }, &desc);
            EXPECT_EQ(n, c.segundoAbre ? 0 : 3051) << desc.toStdString();
            if (!c.segundoAbre) {
                EXPECT_TRUE(desc.startsWith(QStringLiteral("No se puede abrir el fichero: "))) << desc.toStdString();
            }
        }
        // This process first, the other one second.
        {
            auto bd = Motor::BaseDatos::Abrir(ruta_, c.primeroExclusivo, kClave);
            OtroProceso otro(ruta_, c.segundoExclusivo);
            EXPECT_EQ(otro.Abrio(), c.segundoAbre) << otro.Respuesta().toStdString();
            if (!c.segundoAbre) {
                EXPECT_TRUE(otro.Respuesta().startsWith(QStringLiteral("ERROR 3051 "))) << otro.Respuesta().toStdString();
            }
        }
    }
}

TEST_F(Apertura, ModosDentroDeUnProcesoComoEntreDos)
{
    for (const CasoModos& c : kModos) {
        SCOPED_TRACE(testing::Message() << "primero exclusivo " << c.primeroExclusivo << ", segundo exclusivo "
                                        << c.segundoExclusivo);
        auto primera = Motor::BaseDatos::Abrir(ruta_, c.primeroExclusivo, kClave);
        std::unique_ptr<Motor::BaseDatos> segunda;
        EXPECT_EQ(NumeroError([&] { segunda = Motor::BaseDatos::Abrir(ruta_, c.segundoExclusivo, kClave); }),
                  c.segundoAbre ? 0 : 3051);
        // A failed open leaves the first one's lock as it was: a third open of the first's mode
        // behaves as before.
        if (c.segundoAbre) {
            // Both open: closing one keeps the other's shared lock, so exclusive still fails.
            segunda.reset();
            EXPECT_EQ(NumeroError([&] { Motor::BaseDatos::Abrir(ruta_, true, kClave); }), 3051);
        }
        primera.reset();
        // Once everything is closed, the file opens exclusively again.
        EXPECT_EQ(NumeroError([&] { Motor::BaseDatos::Abrir(ruta_, true, kClave); }), 0);
    }
}

TEST_F(Apertura, MismoProcesoOtraRutaAlMismoFichero)
{
    auto bd = Motor::BaseDatos::Abrir(ruta_, false, kClave);
    const QString otraRuta = dir_.path() + QStringLiteral("/./sub/../prueba.db");
    QDir(dir_.path()).mkdir(QStringLiteral("sub"));
    EXPECT_EQ(NumeroError([&] { Motor::BaseDatos::Abrir(otraRuta, true, kClave); }), 3051);
}

TEST_F(Apertura, FicherosQueNoSeAbren)
{
    const QString texto = dir_.filePath(QStringLiteral("texto.db"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("esto no es una base de datos\n");
    }
    const QString vacio = dir_.filePath(QStringLiteral("vacio.db"));
    {
        QFile f(vacio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Caso {
        const char* nombre;
        QString ruta;
        QString clave;
        int numero;
        QString descripcion;
    };
    const Caso casos[] = {
        {"contraseña errónea", ruta_, QStringLiteral("otra"), 3051, QStringLiteral("No se puede abrir el fichero: contraseña no válida")},
        {"sin contraseña", ruta_, QString(), 3051, QStringLiteral("No se puede abrir el fichero: contraseña no válida")},
        {"fichero de texto", texto, kClave, 3051, QStringLiteral("No se puede abrir el fichero: no es una base de datos")},
        {"fichero vacío", vacio, kClave, 3051, QStringLiteral("No se puede abrir el fichero: no es una base de datos")},
        {"fichero que no existe", dir_.filePath(QStringLiteral("no.db")), kClave, 3024, QString()},
        {"carpeta", dir_.path(), kClave, 3024, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QString desc;
        EXPECT_EQ(NumeroError([&] { Motor::BaseDatos::Abrir(c.ruta, false, c.clave); }, &desc), c.numero);
        if (!c.descripcion.isEmpty()) {
            EXPECT_EQ(desc, c.descripcion);
        }
        // A failed open holds no lock: the database itself still opens exclusively.
        EXPECT_EQ(NumeroError([&] { Motor::BaseDatos::Abrir(ruta_, true, kClave); }), 0);
    }
    // The files that failed are as they were.
    EXPECT_EQ(QFileInfo(vacio).size(), 0);
}

TEST_F(Apertura, ElFicheroEstaCifrado)
{
    QFile f(ruta_);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray todo = f.readAll();
    EXPECT_FALSE(todo.startsWith("SQLite format 3"));
    EXPECT_FALSE(todo.contains("CREATE TABLE"));
}

TEST_F(Apertura, CrearNoPisaUnFicheroExistente)
{
    const qint64 antes = QFileInfo(ruta_).size();
    EXPECT_EQ(NumeroError([&] { Motor::BaseDatos::Crear(ruta_, kClave); }), 3204);
    EXPECT_EQ(QFileInfo(ruta_).size(), antes);
    auto bd = Motor::BaseDatos::Abrir(ruta_, false, kClave);
    EXPECT_TRUE(bd->ExisteTabla(QStringLiteral("t")));
}

TEST_F(Apertura, ObjetoCerrado)
{
    auto bd = Motor::BaseDatos::Abrir(ruta_, false, kClave);
    auto rs = bd->OpenRecordset(QStringLiteral("SELECT * FROM T"));
    bd->Close();
    bd->Close();   // harmless
    EXPECT_NE(NumeroError([&] { bd->Execute(QStringLiteral("DELETE FROM T")); }), 0);
    // A result set outlives its database for reading, but cannot delete through it.
    EXPECT_TRUE(rs->EOF_());
    // Closed, the lock is gone.
    EXPECT_EQ(NumeroError([&] { Motor::BaseDatos::Abrir(ruta_, true, kClave); }), 0);
}

TEST_F(Apertura, UnaTransaccionEsperaALaDeOtroProceso)
{
    auto bd = Motor::BaseDatos::Abrir(ruta_, false, kClave);
    OtroProceso otro(ruta_, false, {QStringLiteral("escribe")});
    ASSERT_TRUE(otro.Abrio()) << otro.Respuesta().toStdString();
    ASSERT_EQ(otro.Linea(), QStringLiteral("ESCRIBIENDO"));
    // The other process holds its write transaction for a while: ours waits for it instead of
    // failing, and both rows end up stored.
    Motor::Workspace::BeginTrans();
    bd->Execute(QStringLiteral("INSERT INTO T VALUES ('este')"));
    Motor::Workspace::CommitTrans();
    EXPECT_EQ(otro.Linea(), QStringLiteral("CONFIRMADA"));
    auto rs = bd->OpenRecordset(QStringLiteral("SELECT A FROM T ORDER BY A"));
    QStringList filas;
    for (; !rs->EOF_(); rs->MoveNext())
        filas.append(rs->Valor(0).aTexto());
    EXPECT_EQ(filas, QStringList({"este", "otro"}));
}
