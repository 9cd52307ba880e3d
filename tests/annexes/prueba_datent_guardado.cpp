// The entity window saved and deleted as a user does it: fields typed, "&Guardar" and
// "Eliminar" from the menu, the program started again and the entity reopened.
#include "comun/Hijos.h"
#include "comun/Selectores.h"
#include "shell/ShellPrueba.h"

#include "annexes/frmDatEnt.h"
#include "binding/CEDFormularios.h"
#include "controls/ctlCodDesc.h"
#include "controls/ctlGrd.h"
#include "controls/frmEditFilGrd.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxFec.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest/QTest>

using namespace PruebasShell;

namespace {

// The identifier has a trailing letter and the name has an apostrophe and non-ASCII letters, so
// typing, storing and reloading all handle them.
const QString NIF = QStringLiteral("A-01234567-Z");
const QString NOMBRE = QStringLiteral("Asociación O'Brien de Ñandúes");

class GuardadoEnt : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        AbreConexion();
        Principal();
        // Made active once here, so the setFocus calls in the helpers take effect at once.
        QApplication::setActiveWindow(principal);
    }
    // Looked up by name on every call, so after a restart the helpers reach the new window, not
    // the deleted one.
    frmDatEnt* Ventana() { return qobject_cast<frmDatEnt*>(IU::VentanaPorNombre(QStringLiteral("frmDatEnt"))); }
    template <class T>
    T* Control(const char* nombre)
    {
        return Ventana()->findChild<T*>(QString::fromLatin1(nombre));
    }
    void Teclea(const char* campo, const QString& texto)
    {
        // An ASSERT failure inside a void helper returns only from the helper; the test goes on
        // and fails on later checks.
        auto* c = Control<ctlTextBoxAlfaNum>(campo);
        ASSERT_NE(c, nullptr) << campo;
        c->setFocus();
        // One key press and release per character, accented letters included.
        for (const QChar ch : texto) {
            // For ASCII the key code is the uppercase character, which matches Qt's Key_A–Key_Z
            // codes; for "ñ" or "à" the key is Key_unknown and only the event text carries the
            // letter.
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
        // Dates are set as text, not typed keystroke by keystroke.
        c->setText(digitos);
    }
    void Codigo(const char* campo, const QString& cod)
    {
        auto* c = Control<ctlCodDesc>(campo);
        ASSERT_NE(c, nullptr) << campo;
        c->setFocus();
        // Codes are typed into the code box, so selectors resolve them as a user's keys would.
        QTest::keyClicks(CodDe(c), cod);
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
        // The province comes before the locality because the locality code "079" exists only in
        // the list the province loads.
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
    // The board member of row iFil (0: a new one) written through the row dialog as a user
    // fills it: cargo, nombre, fecha de nombramiento (digits), modo de elección. True when the
    // dialog accepted the row.
    bool Miembro(int iFil, const QStringList& valores)
    {
        bool aceptado = false;
        QString titulo;
        // The hook replaces the dialog's display; the lambda runs while MenuNuevo or MenuAbrir
        // runs, which is why aceptado and titulo can be read right after. The previous hook is
        // kept and put back at 354.
        const frmEditFilGrd::Presentacion anterior = frmEditFilGrd::InstalaPresentacion([&](frmEditFilGrd& d) {
            titulo = d.windowTitle();
            for (int c = 1; c <= valores.size(); ++c) {
                // Fields 1..n are matched to values by position; a field that is neither a text
                // box nor a date box is left as the dialog set it.
                if (auto* t = qobject_cast<ctlTextBoxAlfaNum*>(d.Campo(c)))
                    t->setText(valores[c - 1]);
                else if (auto* f = qobject_cast<ctlTextBoxFec*>(d.Campo(c)))
                    f->setText(valores[c - 1]);
            }
            aceptado = d.Aceptar();
        });
        ctlGrd* g = Hijo<ctlGrd>(Ventana(), QStringLiteral("grdJunta"));
        // Row 0 with "Nuevo" adds a row; any other number opens that existing 1-based row for
        // editing.
        g->setFilSel(iFil);
        if (iFil == 0)
            g->MenuNuevo();
        else
            g->MenuAbrir();
        frmEditFilGrd::InstalaPresentacion(anterior);
        // If no dialog was shown, titulo stays empty and this check fails even when nothing else
        // does.
        EXPECT_EQ(titulo, QStringLiteral("Miembro de la Junta"));
        return aceptado;
    }
    // The board as the grid shows it, one "a|b|c|d" per row.
    QStringList Junta()
    {
        QStringList l;
        ctlGrd* g = Hijo<ctlGrd>(Ventana(), QStringLiteral("grdJunta"));
        // Grid rows and the four columns are 1-based, giving rows like "Tesorero|Luis Pérez
        // Gil||Junta".
        for (int f = 1; f <= g->NumFilas(); ++f) {
            QStringList fila;
            for (int c = 1; c <= 4; ++c)
                fila << g->TextXY(f, c);
            l << fila.join(QLatin1Char('|'));
        }
        return l;
    }
    static QStringList JuntaGuardada(const QString& nif)
    {
        QStringList l;
        // "&" concatenates in the database's SQL, so each row comes back as one "a|b|c|d" text
        // with dates as stored.
        for (const Variante& v : AccesoBD::ListaSQL(QStringLiteral("SELECT CARGO & '|' & NOM & '|' & FECNOMBRAM & '|' & MODOELEC "
                                                                   "FROM JUNTA WHERE NIFENT=?"),
                                                    {nif}))
            l << v.aTexto();
        return l;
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
    // Taken before saving, so after the restart the reloaded window can be compared field by field
    // against what was typed.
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
    // Dates typed as "15/06/1999" and "01/02/2010" are stored as "19990615" and "20100201".
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT FECCONST & '|' & FECUTIL & '|' & NOM FROM ENT WHERE NIF=?"), {NIF})
                  .aTexto(),
              QStringLiteral("19990615|20100201|") + NOMBRE);

    // "&Guardar" again without changes does nothing; after a change it saves without the
    // duplicate check (the identifier is locked).
    guion->mostrados.clear();
    Menu("mnuGuardar")->trigger();
    EXPECT_TRUE(guion->textos().isEmpty());
    // Teclea does not select the old text first, so "B" appends: "AOB" becomes "AOBB", which the
    // restart check at 430 expects.
    Teclea("tbaSiglas", QStringLiteral("B"));
    Menu("mnuGuardar")->trigger();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se han guardado los datos de la entidad")});
    // A second save of a locked identifier updates the row; a single row means it did not insert
    // another.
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
    // The rejected save left the first row's name untouched.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT NOM FROM ENT WHERE NIF=?"), {NIF}).aTexto(), QStringLiteral("La primera"));

    // A declaration before the constitution.
    auto* util = Control<ctlTextBoxFec>("tbfFecUtil");
    // One day before the constitution date typed earlier (15/06/1999), so the date order rule
    // rejects the save.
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
    // The dossier code is "101" + NIF + "20250301", tying the dossier to the first entity.
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT) VALUES (?, ?)"), {QStringLiteral("101") + NIF + "20250301", NIF});
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Sin expediente')"), {otro});

    DatSolic().EditEnt(NIF);
    guion->mostrados.clear();
    // No answer is scripted, so the refusal must come before any yes/no question is asked.
    Menu("mnuEliminar")->trigger();
    // Refused before any confirmation is asked.
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("No se puede eliminar esta entidad porque tiene expedientes asociados")});

    DatSolic().EditEnt(otro);
    guion->mostrados.clear();
    // The scripted "Yes" answers the one confirmation question.
    guion->respuestas = {Mensajes::Yes};
    Menu("mnuEliminar")->trigger();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("¿Desea eliminar los datos?")});
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM ENT WHERE NIF=?"), {otro}).aLargo(), 0);
    // Deleting the open entity returns the context to its initial state and closes the window.
    EXPECT_EQ(DatSolic().EstApp(), EST_INI);
    EXPECT_EQ(Ventana(), nullptr);
    // The entity's lock went with it.
    EXPECT_EQ(AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM BLOQUEOS")).aLargo(), 0);
}

TEST_F(GuardadoEnt, LaJuntaSeGuardaConLaEntidadYSeReabre)
{
    NuevaEntidad(NIF, NOMBRE);
    ASSERT_TRUE(Miembro(0, {QStringLiteral("Presidenta"), QStringLiteral("María O'Donnell"), QStringLiteral("15/01/2020"),
                            QStringLiteral("Asamblea")}));
    // An optional date left empty.
    ASSERT_TRUE(Miembro(0, {QStringLiteral("Tesorero"), QStringLiteral("Luis Pérez"), QString(), QStringLiteral("Junta")}));
    ASSERT_TRUE(Miembro(0, {QStringLiteral("Vocal"), QStringLiteral("Eva"), QStringLiteral("01/02/2021"), QString()}));
    // An empty row is refused and adds nothing.
    EXPECT_FALSE(Miembro(0, {QString(), QString(), QString(), QString()}));
    EXPECT_EQ(guion->textos().last(), QStringLiteral("Debe introducir algún dato"));
    // The treasurer's name corrected; the member in the last row removed after confirmation.
    ASSERT_TRUE(Miembro(2, {QStringLiteral("Tesorero"), QStringLiteral("Luis Pérez Gil"), QString(), QStringLiteral("Junta")}));
    Hijo<ctlGrd>(Ventana(), QStringLiteral("grdJunta"))->setFilSel(3);
    guion->respuestas = {Mensajes::Yes};
    Hijo<ctlGrd>(Ventana(), QStringLiteral("grdJunta"))->MenuEliminar();
    const QStringList junta = {QStringLiteral("Presidenta|María O'Donnell|15/01/2020|Asamblea"),
                               QStringLiteral("Tesorero|Luis Pérez Gil||Junta")};
    EXPECT_EQ(Junta(), junta);
    // Board changes alone mark the request as changed, so "&Guardar" has something to store.
    EXPECT_TRUE(DatSolic().Cambiado());

    guion->mostrados.clear();
    Menu("mnuGuardar")->trigger();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se han guardado los datos de la entidad")});
    // The grid shows "15/01/2020" and the table stores "20200115"; an empty date stays empty.
    EXPECT_EQ(JuntaGuardada(NIF), QStringList({QStringLiteral("Presidenta|María O'Donnell|20200115|Asamblea"),
                                               QStringLiteral("Tesorero|Luis Pérez Gil||Junta")}));
    EXPECT_FALSE(DatSolic().Cambiado());
    // Saved again after one more member: the board is stored whole, once.
    ASSERT_TRUE(Miembro(0, {QStringLiteral("Secretaria"), QStringLiteral("Ana"), QStringLiteral("03/03/2023"), QStringLiteral("Asamblea")}));
    Menu("mnuGuardar")->trigger();
    // Three rows, not five: the save replaces the entity's board instead of appending to the rows
    // stored before.
    EXPECT_EQ(JuntaGuardada(NIF).size(), 3);

    // The program ends and starts again; the entity is chosen for editing.
    delete principal;
    Procesa();
    clsDatSolic::Reinicia();
    IU::InstalaGanchosContexto();
    AbreConexion();
    Principal();
    DatSolic().EditEnt(NIF);
    ASSERT_NE(Ventana(), nullptr);
    EXPECT_EQ(Junta(), junta + QStringList{QStringLiteral("Secretaria|Ana|03/03/2023|Asamblea")});
    EXPECT_FALSE(DatSolic().Cambiado());

    // Deleting the entity removes its board.
    guion->respuestas = {Mensajes::Yes};
    Menu("mnuEliminar")->trigger();
    EXPECT_TRUE(JuntaGuardada(NIF).isEmpty());
}

TEST_F(GuardadoEnt, LaJuntaDeOtraEntidadNoSeToca)
{
    const QString otro = QStringLiteral("B-76543210");
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, 'Otra')"), {otro});
    // JUNTA is filled by position: entity identifier, post, name, appointment date and election
    // mode.
    Ejecuta(QStringLiteral("INSERT INTO JUNTA VALUES (?, 'Presidente', 'Otro', '20200101', 'Asamblea')"), {otro});
    // The entity gets every mandatory column, so a save from its window passes validation and only
    // the board is under test.
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM, CODTIP, DOM, CODPROV, TEL, CODAMB, CP, DNIREPRES, NOMREPRES, "
                           "CARGOREPRES, FIN, FECCONST, CODAMBTERRIT) VALUES (?, 'Esta', '01', 'Calle', '28', '915550000', "
                           "'01', '28001', '12345678Z', 'Ana', 'Presidenta', 'Fines', '19990615', '02')"),
            {NIF});
    DatSolic().EditEnt(NIF);
    ASSERT_NE(Ventana(), nullptr);
    // The other entity's member is not loaded into this window.
    EXPECT_TRUE(Junta().isEmpty());
    ASSERT_TRUE(Miembro(0, {QStringLiteral("Vocal"), QStringLiteral("Eva"), QString(), QString()}));
    guion->mostrados.clear();
    Menu("mnuGuardar")->trigger();
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Se han guardado los datos de la entidad")});
    EXPECT_EQ(JuntaGuardada(NIF), QStringList{QStringLiteral("Vocal|Eva||")});
    // Replacing this entity's board left the other entity's rows as they were.
    EXPECT_EQ(JuntaGuardada(otro), QStringList{QStringLiteral("Presidente|Otro|20200101|Asamblea")});
}
