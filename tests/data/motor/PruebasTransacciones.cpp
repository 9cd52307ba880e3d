// The workspace's nested transactions over every open database.

#include "ComunMotor.h"

using namespace PruebasMotor;
using Motor::Workspace::BeginTrans;
using Motor::Workspace::CommitTrans;
using Motor::Workspace::Rollback;

namespace {

class Transacciones : public ConBaseDatos {
protected:
    void SetUp() override
    {
        ConBaseDatos::SetUp();
        bd_->Execute(QStringLiteral("CREATE TABLE T (A TEXT(10))"));
    }
    void Inserta(const QString& a) { bd_->Execute(QStringLiteral("INSERT INTO T VALUES ('%1')").arg(a)); }
    QStringList Filas() { return Columna(QStringLiteral("SELECT A FROM T ORDER BY A")); }
};

} // namespace

TEST_F(Transacciones, RollbackDeshaceSoloElNivelInterior)
{
    BeginTrans();
    Inserta("uno");
    BeginTrans();
    Inserta("dos");
    BeginTrans();
    Inserta("tres");
    EXPECT_EQ(Motor::Workspace::Nivel(), 3);
    Rollback();
    EXPECT_EQ(Filas(), QStringList({"dos", "uno"}));
    Rollback();
    EXPECT_EQ(Filas(), QStringList({"uno"}));
    // A new inner level after the rollbacks works like any other.
    BeginTrans();
    Inserta("cuatro");
    CommitTrans();
    CommitTrans();
    EXPECT_EQ(Motor::Workspace::Nivel(), 0);
    Reabre();
    EXPECT_EQ(Filas(), QStringList({"cuatro", "uno"}));
}

TEST_F(Transacciones, ElCommitInteriorNoEsDefinitivoHastaElExterior)
{
    BeginTrans();
    Inserta("uno");
    BeginTrans();
    Inserta("dos");
    CommitTrans();
    Rollback();   // the outer level takes the committed inner one with it
    EXPECT_EQ(Filas(), QStringList());
    Reabre();
    EXPECT_EQ(Filas(), QStringList());
}

TEST_F(Transacciones, CerrarConNivelesAbiertosDeshaceSinConfirmar)
{
    BeginTrans();
    Inserta("uno");
    BeginTrans();
    Inserta("dos");
    bd_->Close();
    // The workspace levels stay for the caller to close; they no longer touch this file.
    EXPECT_EQ(Motor::Workspace::Nivel(), 2);
    CommitTrans();
    CommitTrans();
    Reabre();
    EXPECT_EQ(Filas(), QStringList());
}

TEST_F(Transacciones, CubrenTodasLasBasesAbiertas)
{
    const QString otraRuta = dir_.filePath(QStringLiteral("otra.db"));
    auto otra = Motor::BaseDatos::Crear(otraRuta, kClave);
    otra->Execute(QStringLiteral("CREATE TABLE U (B TEXT(10))"));
    BeginTrans();
    Inserta("uno");
    otra->Execute(QStringLiteral("INSERT INTO U VALUES ('x')"));
    Rollback();
    EXPECT_EQ(Filas(), QStringList());
    auto rs = otra->OpenRecordset(QStringLiteral("SELECT * FROM U"));
    EXPECT_EQ(rs->RecordCount(), 0);

    BeginTrans();
    Inserta("dos");
    otra->Execute(QStringLiteral("INSERT INTO U VALUES ('y')"));
    CommitTrans();
    otra.reset();
    otra = Motor::BaseDatos::Abrir(otraRuta, false, kClave);
    EXPECT_EQ(otra->OpenRecordset(QStringLiteral("SELECT * FROM U"))->RecordCount(), 1);
    EXPECT_EQ(Filas(), QStringList({"dos"}));
}

TEST_F(Transacciones, UnaBaseAbiertaDentroDeUnNivelEntraEnLosSiguientes)
{
    BeginTrans();
    const QString otraRuta = dir_.filePath(QStringLiteral("otra.db"));
    auto otra = Motor::BaseDatos::Crear(otraRuta, kClave);
    otra->Execute(QStringLiteral("CREATE TABLE U (B TEXT(10))"));
    CommitTrans();   // level 1 did not include it, and must not fail on it
    BeginTrans();
    otra->Execute(QStringLiteral("INSERT INTO U VALUES ('x')"));
    Rollback();
    EXPECT_EQ(otra->OpenRecordset(QStringLiteral("SELECT * FROM U"))->RecordCount(), 0);
}

TEST_F(Transacciones, LaDDLTambienSeDeshace)
{
    Inserta("uno");
    BeginTrans();
    bd_->Execute(QStringLiteral("ALTER TABLE T ADD COLUMN B DOUBLE"));
    bd_->Execute(QStringLiteral("CREATE TABLE NUEVA (X TEXT(5))"));
    bd_->Execute(QStringLiteral("ALTER TABLE T DROP COLUMN A"));
    Rollback();
    EXPECT_FALSE(bd_->ExisteTabla(QStringLiteral("NUEVA")));
    const Motor::DefTabla t = bd_->TableDef(QStringLiteral("T"));
    ASSERT_EQ(t.campos.size(), 1);
    EXPECT_EQ(t.campos[0].nombre, QStringLiteral("A"));
    EXPECT_EQ(Filas(), QStringList({"uno"}));
}

TEST_F(Transacciones, SinTransaccionAbierta)
{
    EXPECT_EQ(NumeroError([] { CommitTrans(); }), 3034);
    EXPECT_EQ(NumeroError([] { Rollback(); }), 3034);
    EXPECT_EQ(Motor::Workspace::Nivel(), 0);
}

TEST_F(Transacciones, OtroProcesoNoVeLoQueNoSeHaConfirmado)
{
    // A second connection stands for the other machine: it sees the committed rows only.
    Inserta("visible");
    BeginTrans();
    Inserta("pendiente");
    auto lector = Motor::BaseDatos::Abrir(ruta_, false, kClave);
    // Opened inside the level, the reader has no savepoint of its own to wait on.
    auto rs = lector->OpenRecordset(QStringLiteral("SELECT A FROM T"));
    EXPECT_EQ(rs->RecordCount(), 1);
    CommitTrans();
    EXPECT_EQ(lector->OpenRecordset(QStringLiteral("SELECT A FROM T"))->RecordCount(), 2);
}

TEST_F(Transacciones, DosConexionesAlMismoFicheroEnUnNivel)
{
    // A second connection of this process to the same file (as the column-type lookup of the
    // exchange files opens) takes part in the level without blocking the first one's commit.
    Inserta("antes");
    auto segunda = Motor::BaseDatos::Abrir(ruta_, false, kClave);
    BeginTrans();
    Inserta("dentro");
    EXPECT_EQ(segunda->OpenRecordset(QStringLiteral("SELECT A FROM T"))->RecordCount(), 1);
    CommitTrans();
    EXPECT_EQ(segunda->OpenRecordset(QStringLiteral("SELECT A FROM T"))->RecordCount(), 2);
    BeginTrans();
    Inserta("deshecha");
    Rollback();
    EXPECT_EQ(Filas(), QStringList({"antes", "dentro"}));
}
