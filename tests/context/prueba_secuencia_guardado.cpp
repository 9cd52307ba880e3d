// The save sequences of the dossier and of a programme run headless: the windows are test
// windows that hand the sequence their values (VentanaNivel), every question and message goes
// through the scripted presenter, and what a user would see and what the database keeps are
// checked, including saves that are refused and a question answered No.
#include "../binding/MotorPrueba.h"
#include "ContextoPrueba.h"

#include "data/ErroresBD.h"
#include "util/Mensajes.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QFile>

using PruebasCED::CampoPrueba;
using PruebasCED::EXP;
using PruebasCED::NIF;
using PruebasCED::VentanaMotor;

namespace {

const QString CLAVE_PROGR = QStringLiteral("CODEXP=$CODEXP AND CODPROGR=$CODPROGR");
const QString SOLO_CONSULTA = QStringLiteral("Los datos están abiertos sólo para consulta: no se pueden guardar.");

class SecuenciaGuardado : public PruebasCED::MotorCED {
protected:
    void SetUp() override
    {
        MotorCED::SetUp();
        PruebasContexto::FijaNombreEquipo(QStringLiteral("PC1"));
        Catalogo({
            {QStringLiteral("frmAnx1"), QStringLiteral("S-A1"), QStringLiteral("SELECT * FROM EXP WHERE CODEXP=$CODEXP"), {}},
            // The dossier's row keeps what no open window writes (the audit answer): the save
            // empties and writes the description only. Deleting the dossier takes the row.
            {QStringLiteral("DelExp"), QStringLiteral("D-EXP"), QStringLiteral("UPDATE EXP SET DESCCONV=NULL WHERE CODEXP=$CODEXP"), {}},
            {QStringLiteral("InsExp"), QStringLiteral("I-EXP"), QStringLiteral("UPDATE EXP SET $C=$V WHERE CODEXP=$CODEXP"), {}},
            {QStringLiteral("DelProyExpIR"), QStringLiteral("D-EXP-FILA"), QStringLiteral("DELETE FROM EXP WHERE CODEXP=$CODEXP"), {}},
            {QStringLiteral("frmAnx32"), QStringLiteral("S-A3-PROGR"), QStringLiteral("SELECT * FROM PROGR WHERE ") + CLAVE_PROGR, {}},
            {QStringLiteral("DelProgr"), QStringLiteral("D-PROGR"), QStringLiteral("DELETE FROM PROGR WHERE ") + CLAVE_PROGR, {}},
            {QStringLiteral("InsProgr"), QStringLiteral("I-PROGR"),
             QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, CODESTPA, $C) VALUES ($CODEXP, $CODPROGR, $CODESTPA, $V)"), {}},
        });
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Entidad de prueba')"), {NIF});
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, NUMANIOSEJEC, HAYAUDIT) "
                               "VALUES (?, ?, '101', '20250301', 'Antes', 3, 0)"),
                {EXP, NIF});
    }

    // The dossier level's windows: Annex I with its description field, and the window of
    // section 5.1 that holds the audit check box.
    void VentanasExp(bool bHayAudit)
    {
        ventanas.clear();
        desc = new CampoPrueba(Ventana(QStringLiteral("frmAnx1")), QStringLiteral("tbaDescConv"), CampoDatos::TipoCampo::Texto,
                               QStringLiteral("DESCCONV"), QStringLiteral("S-A1"), QStringLiteral("I-EXP"));
        audit = static_cast<VentanaMotor*>(
            Ventana(QStringLiteral("frmAnx251"), [bHayAudit](DatosNivel& d) { d.hayAudit = bHayAudit; }));
        for (auto& v : ventanas)
            CED::BD2Frm(v.get());
    }

    // The programme's windows: its name, and the budget window handing its yearly amounts.
    void VentanasProgr(QMap<int, DatosNivel::PresupAnio>* presup)
    {
        ventanas.clear();
        nombre = new CampoPrueba(Ventana(QStringLiteral("frmAnx32")), QStringLiteral("tbaNomProgr"), CampoDatos::TipoCampo::Texto,
                                 QStringLiteral("NOMPROGR"), QStringLiteral("S-A3-PROGR"), QStringLiteral("I-PROGR"));
        Ventana(QStringLiteral("frmAnx36"), [presup](DatosNivel& d) { d.presupuestos = *presup; });
        for (auto& v : ventanas)
            CED::BD2Frm(v.get());
    }

    // What the "&Guardar" command does: the level's checks, then the save.
    bool Guardar() { return dat().DatOK() && dat().GuardaBD(); }

    Mensajes::GuionPrueba guion;
    CampoPrueba* desc = nullptr;
    CampoPrueba* nombre = nullptr;
    VentanaMotor* audit = nullptr;
};

TEST_F(SecuenciaGuardado, ExpedienteGuardadoConLoQueDanSusVentanas)
{
    dat().NIFEnt(NIF);
    ASSERT_TRUE(dat().EditExp(EXP, OPER_MODIF));
    VentanasExp(true);
    EXPECT_EQ(desc->texto, QStringLiteral("Antes"));
    desc->texto = QStringLiteral("Después, con ñ");
    EXPECT_TRUE(dat().Cambiado());

    ASSERT_TRUE(Guardar());
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se han guardado los datos del expediente")});
    EXPECT_EQ(guion->mostrados[0].botones, Mensajes::Information);
    EXPECT_EQ(Valor(QStringLiteral("SELECT DESCCONV FROM EXP WHERE CODEXP=?"), {EXP}), QStringLiteral("Después, con ñ"));
    // A Yes/No column stores true as -1.
    EXPECT_EQ(Valor(QStringLiteral("SELECT HAYAUDIT FROM EXP WHERE CODEXP=?"), {EXP}).toInt(), -1);
    // Every open window heard that its level was saved; nothing is left to save.
    EXPECT_EQ(audit->nivelesGuardados, (QList<QPair<int, int>>{{EST_EXP, OPER_MODIF}}));
    EXPECT_FALSE(dat().Cambiado());

    // Without the audit window open, the stored answer stays as it is.
    ventanas.clear();
    desc = new CampoPrueba(Ventana(QStringLiteral("frmAnx1")), QStringLiteral("tbaDescConv"), CampoDatos::TipoCampo::Texto,
                           QStringLiteral("DESCCONV"), QStringLiteral("S-A1"), QStringLiteral("I-EXP"));
    CED::BD2Frm(ventanas.back().get());
    desc->texto = QStringLiteral("Otra vez");
    ASSERT_TRUE(Guardar());
    EXPECT_EQ(Valor(QStringLiteral("SELECT DESCCONV FROM EXP WHERE CODEXP=?"), {EXP}), QStringLiteral("Otra vez"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT HAYAUDIT FROM EXP WHERE CODEXP=?"), {EXP}).toInt(), -1);
}

TEST_F(SecuenciaGuardado, ExpedienteDeOtroEquipoNoSeGuardaYEliminarSePregunta)
{
    // Another machine has the dossier open: it opens read-only and a save is refused.
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS (CODEXP, CODPROGR, CODPROY, NOMMAQUINA) VALUES (?, '', '', 'PC2')"), {EXP});
    dat().NIFEnt(NIF);
    EXPECT_FALSE(dat().EditExp(EXP, OPER_MODIF));
    EXPECT_EQ(dat().ModoEdicion(), MODO_SOLO_LECTURA);
    ASSERT_EQ(guion->mostrados.size(), 1);
    EXPECT_EQ(guion->mostrados[0].texto, QStringLiteral("Este expediente está bloqueado por el equipo PC2.\r\n"
                                                        "Puede acceder a sus datos pero no podrá modificarlos."));
    EXPECT_EQ(guion->mostrados[0].botones, Mensajes::Exclamation);
    VentanasExp(true);
    desc->texto = QStringLiteral("No se guarda");
    guion->mostrados.clear();
    EXPECT_FALSE(dat().GuardaBD());
    EXPECT_EQ(guion->textos(), QStringList{SOLO_CONSULTA});
    EXPECT_EQ(Valor(QStringLiteral("SELECT DESCCONV FROM EXP WHERE CODEXP=?"), {EXP}), QStringLiteral("Antes"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT HAYAUDIT FROM EXP WHERE CODEXP=?"), {EXP}).toInt(), 0);
    EXPECT_TRUE(audit->nivelesGuardados.isEmpty());

    // Released by the other machine: opened again editable. Deleting asks first; No keeps it.
    Ejecuta(QStringLiteral("DELETE FROM BLOQUEOS"));
    ASSERT_TRUE(dat().EditExp(EXP, OPER_MODIF));
    guion->mostrados.clear();
    guion->respuestas = {Mensajes::No};
    EXPECT_FALSE(dat().EliminarBD());
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("¿Desea eliminar los datos?")});
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM EXP WHERE CODEXP=?"), {EXP}), QStringLiteral("1"));
    guion->respuestas = {Mensajes::Yes};
    EXPECT_TRUE(dat().EliminarBD());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM EXP WHERE CODEXP=?"), {EXP}), QStringLiteral("0"));
}

TEST_F(SecuenciaGuardado, ProgramaNuevoRechazadoPorSusGastosYLuegoGuardado)
{
    dat().NIFEnt(NIF);
    ASSERT_TRUE(dat().EditExp(EXP, OPER_MODIF));
    // The dossier runs 3 years: the multi-year question, answered No, makes it single-year.
    guion->respuestas = {Mensajes::No};
    ASSERT_TRUE(dat().NuevoProgr());
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("¿El programa va a ser plurianual?")});
    EXPECT_EQ(dat().EstPA(), 0);
    EXPECT_EQ(dat().EstApp(), EST_PROGR);
    EXPECT_EQ(dat().TipOper(), OPER_ALTA);

    // Management above 9% of the year's requested amount: refused, nothing written. A
    // single-year programme looks at the call's year only.
    QMap<int, DatosNivel::PresupAnio> presup{{2025, {100.0, 9.01}}, {2026, {100.0, 50.0}}};
    VentanasProgr(&presup);
    nombre->texto = QStringLiteral("Programa de montaña");
    guion->mostrados.clear();
    EXPECT_FALSE(Guardar());
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Los gastos de gestión y administración \r\n"
                                                         "superan el 9% del total para el año 2025")});
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PROGR WHERE CODEXP=?"), {EXP}), QStringLiteral("0"));

    // At 9% exactly the save goes through: the programme gets its code and this machine's lock.
    presup[2025].totGastIRPFKOVA = 9.0;
    guion->mostrados.clear();
    ASSERT_TRUE(Guardar());
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se han guardado los datos del programa")});
    EXPECT_EQ(dat().CodProgr(), QStringLiteral("001"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT NOMPROGR FROM PROGR WHERE CODEXP=? AND CODPROGR='001' AND CODESTPA=0"), {EXP}),
              QStringLiteral("Programa de montaña"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT NOMMAQUINA FROM BLOQUEOS WHERE CODEXP=? AND CODPROGR='001'"), {EXP}),
              QStringLiteral("PC1"));
}

TEST_F(SecuenciaGuardado, UnaConfirmacionQueOtroEquipoImpideSeAvisaUnaVezYDevuelveElCodigo)
{
    dat().NIFEnt(NIF);
    ASSERT_TRUE(dat().EditExp(EXP, OPER_MODIF));
    guion->respuestas = {Mensajes::No};
    ASSERT_TRUE(dat().NuevoProgr());
    QMap<int, DatosNivel::PresupAnio> presup;
    VentanasProgr(&presup);
    nombre->texto = QStringLiteral("Programa de montaña");

    // Another machine reading the file: the save's steps run, but its commit cannot finish.
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(carpeta.RutaBD()).constData(), &otra, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    const QByteArray clave = Pruebas::CarpetaPrograma::Clave().toUtf8();
    ASSERT_EQ(sqlite3_key(otra, clave.constData(), int(clave.size())), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otra, "BEGIN; SELECT COUNT(*) FROM PROGR;", nullptr, nullptr, nullptr), SQLITE_OK);
    guion->mostrados.clear();
    EXPECT_FALSE(Guardar());
    sqlite3_exec(otra, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(otra);
    // Told once; nothing written; the new programme keeps its shown code and no lock of its own.
    EXPECT_EQ(guion->textos(), QStringList{ErroresBD::Mensaje(ErroresBD::Condicion::Ocupada)});
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PROGR WHERE CODEXP=?"), {EXP}), QStringLiteral("0"));
    EXPECT_EQ(dat().CodProgr(), QStringLiteral("001"));
    EXPECT_EQ(dat().CodProgrBloq(), QString());
    EXPECT_FALSE(dat().AltaGuardada());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM BLOQUEOS WHERE CODEXP=? AND CODPROGR<>''"), {EXP}), QStringLiteral("0"));

    // With the reader gone the same save goes through.
    guion->mostrados.clear();
    ASSERT_TRUE(Guardar());
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se han guardado los datos del programa")});
    EXPECT_EQ(Valor(QStringLiteral("SELECT NOMPROGR FROM PROGR WHERE CODEXP=? AND CODPROGR='001'"), {EXP}),
              QStringLiteral("Programa de montaña"));
}

// What the file refuses during a save (another machine writing, a file that cannot be written,
// a text longer than its column) is told once, by the save; nothing is written, the window keeps
// what was typed and the level its changes, and the same save goes through once the cause is
// gone. The text that does not fit is met by a statement of the save, the others by its
// transaction.
TEST_F(SecuenciaGuardado, LoQueElFicheroRechazaSeDiceUnaVezYNoSeEscribeNada)
{
    dat().NIFEnt(NIF);
    ASSERT_TRUE(dat().EditExp(EXP, OPER_MODIF));
    VentanasExp(false);
    desc->setAccessibleName(QStringLiteral("Descripción de la convocatoria:"));
    sqlite3* h = gConexion->ConexDB()->Handle();
    sqlite3_busy_timeout(h, 0);   // no wait for the other machine
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(carpeta.RutaBD()).constData(), &otra, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    const QByteArray clave = Pruebas::CarpetaPrograma::Clave().toUtf8();
    ASSERT_EQ(sqlite3_key(otra, clave.constData(), int(clave.size())), SQLITE_OK);

    const struct {
        const char* caso;
        sqlite3* conexion;   // where the obstacle is set up and taken away
        const char* antes;
        const char* despues;
        QString texto;
        QString mensaje;
    } casos[] = {
        {"otro equipo escribiendo", otra, "BEGIN IMMEDIATE", "ROLLBACK", QStringLiteral("Nueva descripción"),
         ErroresBD::Mensaje(ErroresBD::Condicion::Ocupada)},
        {"fichero que no se puede escribir", h, "PRAGMA query_only = 1", "PRAGMA query_only = 0",
         QStringLiteral("Nueva descripción"), ErroresBD::Mensaje(ErroresBD::Condicion::SoloLectura)},
        {"texto más largo que su columna", nullptr, nullptr, nullptr, QString(300, QChar(u'ñ')),
         QStringLiteral("El campo «Descripción de la convocatoria» tiene un texto demasiado largo: admite como máximo 255 "
                        "caracteres.\r\nAcórtelo y vuelva a guardar.\r\nNo se ha guardado ni cambiado nada.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.antes) {
            ASSERT_EQ(sqlite3_exec(c.conexion, c.antes, nullptr, nullptr, nullptr), SQLITE_OK);
        }
        desc->texto = c.texto;
        guion->mostrados.clear();
        EXPECT_FALSE(Guardar());
        if (c.despues) {
            ASSERT_EQ(sqlite3_exec(c.conexion, c.despues, nullptr, nullptr, nullptr), SQLITE_OK);
        }
        EXPECT_EQ(guion->textos(), QStringList{c.mensaje});
        EXPECT_EQ(Valor(QStringLiteral("SELECT DESCCONV FROM EXP WHERE CODEXP=?"), {EXP}), QStringLiteral("Antes"));
        EXPECT_EQ(desc->texto, c.texto);
        EXPECT_TRUE(dat().Cambiado());
    }
    sqlite3_close_v2(otra);

    desc->texto = QStringLiteral("Nueva descripción");
    guion->mostrados.clear();
    ASSERT_TRUE(Guardar());
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se han guardado los datos del expediente")});
    EXPECT_EQ(Valor(QStringLiteral("SELECT DESCCONV FROM EXP WHERE CODEXP=?"), {EXP}), QStringLiteral("Nueva descripción"));
}

// Outside any save or load, the code that runs a statement tells what it meets: this machine's
// locks that cannot be removed from a file that cannot be written are told once and stay; the
// program goes on, and removes them once the file can be written.
TEST_F(SecuenciaGuardado, FueraDeUnGuardadoQuienEjecutaLoDice)
{
    Ejecuta(QStringLiteral("INSERT INTO BLOQUEOS (CODEXP, CODPROGR, CODPROY, NOMMAQUINA) VALUES (?, '', '', 'PC1')"), {EXP});
    sqlite3* h = gConexion->ConexDB()->Handle();
    const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM BLOQUEOS WHERE NOMMAQUINA='PC1'");
    ASSERT_EQ(sqlite3_exec(h, "PRAGMA query_only = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    guion->mostrados.clear();
    EXPECT_TRUE(Informe([&] { dat().EliminaBloqueosMaquina(); }).isEmpty());
    ASSERT_EQ(sqlite3_exec(h, "PRAGMA query_only = 0", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(guion->textos(), QStringList{ErroresBD::Mensaje(ErroresBD::Condicion::SoloLectura)});
    EXPECT_EQ(Valor(cuenta), QStringLiteral("1"));

    guion->mostrados.clear();
    dat().EliminaBloqueosMaquina();
    EXPECT_TRUE(guion->textos().isEmpty());
    EXPECT_EQ(Valor(cuenta), QStringLiteral("0"));
}

} // namespace
