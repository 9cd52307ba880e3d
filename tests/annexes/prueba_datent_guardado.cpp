// The entity window saved and deleted as a user does it: fields typed, "&Guardar" and
// "Eliminar" from the menu, the program started again and the entity reopened.
#include "shell/ShellPrueba.h"

#include "annexes/frmDatEnt.h"
#include "binding/CEDFormularios.h"
#include "controls/ctlCodDesc.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxFec.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest/QTest>

using namespace PruebasShell;

namespace {

const QString NIF = QStringLiteral("A-01234567-Z");
const QString NOMBRE = QStringLiteral("Asociación O'Brien de Ñandúes");

class GuardadoEnt : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        AbreConexion();
        Principal();
        QApplication::setActiveWindow(principal);
    }
    frmDatEnt* Ventana() { return qobject_cast<frmDatEnt*>(IU::VentanaPorNombre(QStringLiteral("frmDatEnt"))); }
    template <class T>
    T* Control(const char* nombre)
    {
        return Ventana()->findChild<T*>(QString::fromLatin1(nombre));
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
    void Fecha(const char* campo, const QString& digitos)
    {
        auto* c = Control<ctlTextBoxFec>(campo);
        ASSERT_NE(c, nullptr) << campo;
        c->setText(digitos);
    }
    void Codigo(const char* campo, const QString& cod)
    {
        auto* c = Control<ctlCodDesc>(campo);
        ASSERT_NE(c, nullptr) << campo;
        c->setFocus();
        QTest::keyClicks(c->CajaCod(), cod);
    }
    // "Nueva entidad" and every mandatory field typed.
    void NuevaEntidad(const QString& nif, const QString& nombre)
    {
        Menu("mnuNuevaEnt")->trigger();
        ASSERT_NE(Ventana(), nullptr);
        Codigo("cddTipEnt", QStringLiteral("01"));
        Teclea("tbaNIF", nif);
        Teclea("tbaNom", nombre);
        Teclea("tbaSiglas", QStringLiteral("AOB"));
        Teclea("tbaDomicilio", QStringLiteral("Calle de l'Àngel, 3"));
        Codigo("cddProv", QStringLiteral("28"));
        Teclea("tbaTel", QStringLiteral("915550000"));
        Codigo("cddLoc", QStringLiteral("079"));
        Codigo("cddAmb", QStringLiteral("01"));
        Teclea("tbaCP", QStringLiteral("28001"));
        Teclea("tbaDNIRepres", QStringLiteral("12345678Z"));
        Teclea("tbaNomRepres", QStringLiteral("María José Núñez"));
        Teclea("tbaCargoRepres", QStringLiteral("Presidenta"));
        Teclea("tbaFin", QStringLiteral("Apoyo \"mutuo\"; 100% voluntario"));
        Fecha("tbfFecConst", QStringLiteral("15/06/1999"));
        Fecha("tbfFecUtil", QStringLiteral("01/02/2010"));
        Codigo("cddAmbTerrit", QStringLiteral("02"));
    }
    // What every data control of the window shows.
    QMap<QString, QString> Valores()
    {
        QMap<QString, QString> m;
        for (ControlDatos* c : CED::ControlesDe(Ventana()))
            if (auto* f = dynamic_cast<CampoDatos*>(c))
                m.insert(f->CampoBD(), f->TipoDeCampo() == CampoDatos::TipoCampo::Selector ? f->Cod() : f->Texto());
        return m;
    }
};

} // namespace

TEST_F(GuardadoEnt, AltaGuardadaYReabiertaTrasReiniciar)
{
    NuevaEntidad(NIF, NOMBRE);
    const QMap<QString, QString> escritos = Valores();
    EXPECT_EQ(escritos.value(QStringLiteral("NOM")), NOMBRE);
    EXPECT_EQ(escritos.value(QStringLiteral("FECCONST")), QStringLiteral("15/06/1999"));
    guion->mostrados.clear();
    // The main window holds the entity window but not its controls.
    EXPECT_TRUE(CED::ControlesDe(principal).isEmpty());
    Menu("mnuGuardar")->trigger();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se han guardado los datos de la entidad")});
    EXPECT_TRUE(Control<ctlTextBoxAlfaNum>("tbaNIF")->Locked());
    EXPECT_FALSE(DatSolic().Cambiado());
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT FECCONST & '|' & FECUTIL & '|' & NOM FROM ENT WHERE NIF=?"), {NIF})
                  .aTexto(),
              QStringLiteral("19990615|20100201|") + NOMBRE);

    // "&Guardar" again without changes does nothing; after a change it saves without the
    // duplicate check (the identifier is locked).
    guion->mostrados.clear();
    Menu("mnuGuardar")->trigger();
    EXPECT_TRUE(guion->textos().isEmpty());
    Teclea("tbaSiglas", QStringLiteral("B"));
    Menu("mnuGuardar")->trigger();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se han guardado los datos de la entidad")});
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ENT WHERE NIF=?"), {NIF}).aLargo(), 1);

    // The program ends and starts again; the entity is chosen for editing.
    delete principal;
    Procesa();
    clsDatSolic::Reinicia();
    IU::InstalaGanchosContexto();
    AbreConexion();
    Principal();
    DatSolic().EditEnt(NIF);
    ASSERT_NE(Ventana(), nullptr);
    QMap<QString, QString> esperado = escritos;
    esperado.insert(QStringLiteral("SIGLAS"), QStringLiteral("AOBB"));
    EXPECT_EQ(Valores(), esperado);
    EXPECT_TRUE(Control<ctlTextBoxAlfaNum>("tbaNIF")->Locked());
    EXPECT_FALSE(DatSolic().Cambiado());
}

TEST_F(GuardadoEnt, RechazosDelGuardado)
{
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'La primera')"), {NIF});
    NuevaEntidad(NIF, QStringLiteral("La segunda"));
    guion->mostrados.clear();
    Menu("mnuGuardar")->trigger();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("No se pueden guardar los datos porque ya\r\n"
                                                          "existe una entidad con el NIF ") + NIF});
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT NOM FROM ENT WHERE NIF=?"), {NIF}).aTexto(), QStringLiteral("La primera"));

    // A declaration before the constitution.
    auto* util = Control<ctlTextBoxFec>("tbfFecUtil");
    util->setText(QStringLiteral("14/06/1999"));
    guion->mostrados.clear();
    Menu("mnuGuardar")->trigger();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("La fecha de declaración de utilidad pública debe\r\n"
                                                          "ser igual o posterior a la fecha de constitución")});
}

TEST_F(GuardadoEnt, EliminarUnaEntidad)
{
    const QString otro = QStringLiteral("B-76543210");
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Con expediente')"), {NIF});
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT) VALUES (?, ?)"), {QStringLiteral("101") + NIF + "20250301", NIF});
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Sin expediente')"), {otro});

    DatSolic().EditEnt(NIF);
    guion->mostrados.clear();
    Menu("mnuEliminar")->trigger();
    // Refused before any confirmation is asked.
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("No se puede eliminar esta entidad porque tiene expedientes asociados")});

    DatSolic().EditEnt(otro);
    guion->mostrados.clear();
    guion->respuestas = {Mensajes::Yes};
    Menu("mnuEliminar")->trigger();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("¿Desea eliminar los datos?")});
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ENT WHERE NIF=?"), {otro}).aLargo(), 0);
    EXPECT_EQ(DatSolic().EstApp(), EST_INI);
    EXPECT_EQ(Ventana(), nullptr);
    // The entity's lock went with it.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM BLOQUEOS")).aLargo(), 0);
}
