// The localisation dialog and the rows it writes: new places with their year rows, changes of
// a later year's row, the duplicate test, the refusals that keep the dialog open.
#include "comun/Hijos.h"
#include "ComprobPrueba.h"

#include "checks/LocalizProgr.h"
#include "checks/frmDatLocalizProgr.h"
#include "controls/ctlCodDesc.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxNum.h"
#include "util/Formatos.h"
#include "util/Mensajes.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace PruebasComprob;
using LocalizProgr::FilasLocaliz;

namespace {

// The rows of a localisation grid as plain texts, with its eight column formats.
class TablaLocaliz : public FilasLocaliz {
public:
    QList<QStringList> filas;
    bool cambiado = false;

    int NumFilas() const override { return int(filas.size()); }
    int NumCols() const override { return int(formatos.size()); }
    QString TextXY(int f, int c) const override { return filas.at(f - 1).at(c - 1); }
    void TextXY(int f, int c, const QString& s) override { filas[f - 1][c - 1] = s; }
    void AddFil() override { filas.append(QStringList(formatos.size(), QString())); }
    void AddFilAlGrupo() override { AddFil(); }
    QString Formato(int c) const override { return formatos.at(c - 1); }
    void MarcaCambiado() override { cambiado = true; }
    QWidget* frmPadre() const override { return nullptr; }

    // A place with one row per amount, the years counting from 2025.
    void Lugar(const QStringList& lugar, const QList<double>& importes)
    {
        for (int i = 0; i < importes.size(); ++i) {
            QStringList f = i == 0 ? lugar : QStringList(6, QString());
            f << QString::number(2025 + i) << Formatos::FormatoImporte(importes[i]);
            filas << f;
        }
    }

private:
    const QStringList formatos = {"C-CCAA", "C-PROV", "C-LOC", "CIF", "T", "N", "T", "D"};
};

const QStringList ALMERIA_ABLA = {"01 - Andalucía", "04 - Almería", "001 - Abla", "G-12345678", "Asociación Sur", "10"};
const QStringList MADRID_AJALVIR = {"13 - Madrid, Comunidad de", "28 - Madrid", "002 - Ajalvir", "G-87654321",
                                    "Asociación Centro", "20"};

class Localizacion : public Contexto {
protected:
    void SetUp() override
    {
        Contexto::SetUp();
        // Programme 001 of the 101 dossier (three execution years from 2025) is open.
        dat().CodExp(EXP_101);
        dat().EstApp(EST_PROGR);
        dat().TipOper(OPER_MODIF);
        dat().CodProgr(QStringLiteral("001"));
        dat().EstPA(1);
    }

    // The dialog over the table, loaded for row iFil (0: a new place).
    std::unique_ptr<frmDatLocalizProgr> Abre(int iFil)
    {
        auto f = std::make_unique<frmDatLocalizProgr>();
        f->NumFilSel(iFil);
        f->grdAsoc(&tabla);
        f->Carga();
        return f;
    }
    // Fills the place, the entity and the figures as a user would pick and type them.
    static void Rellena(frmDatLocalizProgr& f, const QString& ccaa, const QString& prov, const QString& loc,
                        const QString& nif, const QString& ent, const QString& benef, const QString& cuant)
    {
        f.cddCCAA()->Act(ccaa);
        f.cddProv()->Act(prov);
        f.cddLoc()->Act(loc);
        f.tbaNIF()->setText(nif);
        f.tbaEnt()->setText(ent);
        f.tbnNumBenef()->setText(benef);
        f.tbnCuant()->setText(cuant);
    }
    // Presses "Aceptar" on the shown dialog: true when it closed accepted.
    static bool Acepta(frmDatLocalizProgr& f)
    {
        f.show();
        QTest::mouseClick(Hijo<QPushButton>(f, QStringLiteral("cmdAceptar")), Qt::LeftButton);
        return !f.isVisible() && f.result() == QDialog::Accepted;
    }
    QStringList Mostrados()
    {
        QStringList l;
        for (const auto& m : guion->mostrados)
            l << m.texto;
        return l;
    }

    TablaLocaliz tabla;
    Mensajes::GuionPrueba guion;
};

} // namespace

TEST_F(Localizacion, LugarNuevoEmpiezaEnElAnioDeLaConvocatoriaSinPoderCambiarlo)
{
    auto f = Abre(0);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Importe solicitado en una localización territorial del programa"));
    EXPECT_EQ(f->tbnAnio()->Texto(), QStringLiteral("2025"));
    EXPECT_TRUE(f->tbnAnio()->Locked());
    EXPECT_TRUE(f->cddCCAA()->Cod().isEmpty());
    // The community list is the table's, in description order; the province list waits for a
    // community.
    ASSERT_FALSE(f->cddCCAA()->Entradas().isEmpty());
    EXPECT_TRUE(f->cddProv()->Entradas().isEmpty());
    EXPECT_TRUE(Hijo<QPushButton>(f.get(), QStringLiteral("cmdAceptar"))->isDefault());
    EXPECT_FALSE(f->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

TEST_F(Localizacion, ElegirComunidadCargaSusProvinciasYVaciaLasElecciones)
{
    auto f = Abre(0);
    f->cddCCAA()->Act(QStringLiteral("01"));
    QStringList provs;
    for (const auto& e : f->cddProv()->Entradas())
        if (!e.first.isEmpty())
            provs << e.first;
    EXPECT_TRUE(provs.contains(QStringLiteral("04")));
    EXPECT_FALSE(provs.contains(QStringLiteral("28")));
    f->cddProv()->Act(QStringLiteral("04"));
    f->cddLoc()->Act(QStringLiteral("001"));
    EXPECT_EQ(f->cddLoc()->Text(), QStringLiteral("001 - Abla"));

    // Another community empties the province and the locality.
    f->cddCCAA()->Act(QStringLiteral("13"));
    EXPECT_TRUE(f->cddProv()->Cod().isEmpty());
    EXPECT_TRUE(f->cddLoc()->Cod().isEmpty());
    EXPECT_TRUE(f->cddLoc()->Entradas().isEmpty() || f->cddLoc()->Entradas().size() == 1);
    f->cddProv()->Act(QStringLiteral("28"));
    EXPECT_TRUE(f->cddLoc()->Cod().isEmpty());
    f->cddLoc()->Act(QStringLiteral("002"));
    EXPECT_EQ(f->cddLoc()->Text(), QStringLiteral("002 - Ajalvir"));
}

TEST_F(Localizacion, LugarNuevoDeUnProgramaDeTresAniosOcupaTresFilas)
{
    auto f = Abre(0);
    Rellena(*f, "01", "04", "001", "G-12345678", "Asociación Sur", "1234", "1500,5");
    ASSERT_TRUE(Acepta(*f)) << qPrintable(Mostrados().join(QLatin1Char('\n')));
    EXPECT_TRUE(tabla.cambiado);
    ASSERT_EQ(tabla.NumFilas(), 3);
    EXPECT_EQ(tabla.filas[0], (QStringList{"01 - Andalucía", "04 - Almería", "001 - Abla", "G-12345678", "Asociación Sur",
                                           "1.234", "2025", "1.500,50"}));
    EXPECT_EQ(tabla.filas[1], (QStringList{"", "", "", "", "", "0", "2026", "0,00"}));
    EXPECT_EQ(tabla.filas[2], (QStringList{"", "", "", "", "", "0", "2027", "0,00"}));
    EXPECT_TRUE(Mostrados().isEmpty());
}

TEST_F(Localizacion, LugarNuevoDeUnProgramaAnualOcupaUnaFila)
{
    dat().EstPA(0);
    tabla.Lugar(ALMERIA_ABLA, {100});
    auto f = Abre(0);
    Rellena(*f, "13", "28", "002", "G-87654321", "Asociación Centro", "5", "20");
    ASSERT_TRUE(Acepta(*f));
    ASSERT_EQ(tabla.NumFilas(), 2);
    EXPECT_EQ(tabla.filas[1], (QStringList{"13 - Madrid, Comunidad de", "28 - Madrid", "002 - Ajalvir", "G-87654321",
                                           "Asociación Centro", "5", "2025", "20,00"}));
}

TEST_F(Localizacion, AbrirUnaFilaMuestraSuLugarYSuAnio)
{
    tabla.Lugar(ALMERIA_ABLA, {100, 200, 300});
    tabla.Lugar(MADRID_AJALVIR, {400, 500, 600});
    // The second year of the second place: the place comes from the group's first row.
    auto f = Abre(5);
    EXPECT_EQ(f->cddCCAA()->Cod(), QStringLiteral("13"));
    EXPECT_EQ(f->cddProv()->Cod(), QStringLiteral("28"));
    EXPECT_EQ(f->cddLoc()->Text(), QStringLiteral("002 - Ajalvir"));
    EXPECT_EQ(f->tbaNIF()->Texto(), QStringLiteral("G-87654321"));
    EXPECT_EQ(f->tbaEnt()->Texto(), QStringLiteral("Asociación Centro"));
    EXPECT_EQ(f->tbnNumBenef()->ValNum(), 20);
    EXPECT_EQ(f->tbnAnio()->Texto(), QStringLiteral("2026"));
    EXPECT_EQ(f->tbnCuant()->ValNum(), 500);
}

TEST_F(Localizacion, CambiarElSegundoAnioCambiaElLugarEnSuPrimeraFilaYElImporteEnLaSuya)
{
    tabla.Lugar(ALMERIA_ABLA, {100, 200, 300});
    tabla.Lugar(MADRID_AJALVIR, {400, 500, 600});
    auto f = Abre(5);
    // Same place, another entity and locality, and a new amount for 2026.
    f->cddLoc()->Act(QStringLiteral("003"));
    f->tbaEnt()->setText(QStringLiteral("Asociación Norte"));
    f->tbnCuant()->setText(QStringLiteral("555,55"));
    ASSERT_TRUE(Acepta(*f)) << qPrintable(Mostrados().join(QLatin1Char('\n')));
    ASSERT_EQ(tabla.NumFilas(), 6);
    EXPECT_EQ(tabla.filas[3], (QStringList{"13 - Madrid, Comunidad de", "28 - Madrid", "003 - Alameda del Valle",
                                           "G-87654321", "Asociación Norte", "20", "2025", "400,00"}));
    EXPECT_EQ(tabla.filas[4], (QStringList{"", "", "", "", "", "", "2026", "555,55"}));
    EXPECT_EQ(tabla.filas[5][7], QStringLiteral("600,00"));
    // Accepting a row unchanged does not conflict with itself.
    auto g = Abre(5);
    EXPECT_TRUE(Acepta(*g)) << qPrintable(Mostrados().join(QLatin1Char('\n')));
}

TEST_F(Localizacion, LugaresRepetidosSeRechazanSinTocarLaTabla)
{
    struct Caso {
        const char* nombre;
        int fila;               // 0: a new place
        QStringList lugar;      // ccaa, prov, loc, nif typed
    };
    const Caso casos[] = {
        // Same place and year as the first place, only the letters of the NIF differ.
        {"nuevo, distinto en mayusculas", 0, {"01", "04", "001", "g-12345678"}},
        // The second year's row of the second place moved onto the first place: its 2026 row
        // holds no place of its own, the place is on its group's first row.
        {"segundo anio movido a otro lugar", 5, {"01", "04", "001", "G-12345678"}},
        {"tercer anio movido a otro lugar", 6, {"01", "04", "001", "G-12345678"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        tabla.filas.clear();
        tabla.cambiado = false;
        guion->mostrados.clear();
        tabla.Lugar(ALMERIA_ABLA, {100, 200, 300});
        tabla.Lugar(MADRID_AJALVIR, {400, 500, 600});
        const QList<QStringList> antes = tabla.filas;

        auto f = Abre(c.fila);
        Rellena(*f, c.lugar[0], c.lugar[1], c.lugar[2], c.lugar[3], "Otra", "1", "1");
        EXPECT_FALSE(Acepta(*f));
        EXPECT_EQ(Mostrados(), QStringList{QStringLiteral("No se puede añadir la fila (datos duplicados)")});
        EXPECT_EQ(guion->mostrados.value(0).botones, int(Mensajes::Exclamation));
        EXPECT_EQ(tabla.filas, antes);
        EXPECT_FALSE(tabla.cambiado);
        // The input stays for the user to correct.
        EXPECT_EQ(f->tbaEnt()->Texto(), QStringLiteral("Otra"));
    }
}

TEST_F(Localizacion, DatosIncompletosOIncorrectosDejanElDialogoAbierto)
{
    struct Caso {
        const char* nombre;
        QString loc, nif, ent;
        QString mensaje;
        const char* foco;       // the field given the focus, "" for none
    };
    const QString formatos = QStringLiteral("\r\nLos formatos válidos para un NIF son:\r\n\r\n"
                                            "* Letra + guión + 8 dígitos + guión + letra. Ejemplo: A-01234567-Z.\r\n"
                                            "* Letra + guión + 8 dígitos. Ejemplo: A-01234567.\r\n"
                                            "* 8 dígitos + guión + letra. Ejemplo: 01234567-Z.");
    const Caso casos[] = {
        {"sin localidad", "", "G-12345678", "Sur", "Los datos de la localización no son correctos.", ""},
        {"NIF incorrecto", "001", "G1234", "Sur", "El NIF de la entidad es incorrecto." + formatos, "tbaNIF"},
        {"NIF vacio", "001", "", "Sur", "El NIF de la entidad es incorrecto." + formatos, "tbaNIF"},
        {"sin entidad", "001", "G-12345678", "  ", "La entidad es obligatoria", "tbaEnt"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        guion->mostrados.clear();
        auto f = Abre(0);
        Rellena(*f, "01", "04", c.loc, c.nif, c.ent, "1", "1");
        EXPECT_FALSE(Acepta(*f));
        EXPECT_EQ(Mostrados(), QStringList{c.mensaje});
        EXPECT_EQ(guion->mostrados.value(0).botones, int(Mensajes::Exclamation));
        if (*c.foco) {
            // The focus is on the field at fault (its inner box).
            const QWidget* campo = f->findChild<QWidget*>(QString::fromLatin1(c.foco));
            const QWidget* foco = f->focusWidget();
            ASSERT_NE(campo, nullptr);
            EXPECT_TRUE(foco && (foco == campo || campo->isAncestorOf(foco)))
                << qPrintable(foco ? foco->objectName() + QStringLiteral(" in ") + foco->parentWidget()->objectName()
                                   : QStringLiteral("no focus"));
        }
        EXPECT_TRUE(tabla.filas.isEmpty());
        EXPECT_FALSE(tabla.cambiado);
    }
}

TEST_F(Localizacion, CancelarNoTocaLaTabla)
{
    tabla.Lugar(ALMERIA_ABLA, {100, 200, 300});
    const QList<QStringList> antes = tabla.filas;
    auto f = Abre(2);
    f->tbnCuant()->setText(QStringLiteral("999"));
    f->show();
    QTest::mouseClick(Hijo<QPushButton>(f.get(), QStringLiteral("cmdCancelar")), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), int(QDialog::Rejected));
    EXPECT_EQ(tabla.filas, antes);
    EXPECT_FALSE(tabla.cambiado);
}

TEST_F(Localizacion, FilasDeAniosYValoresIniciales)
{
    EXPECT_EQ(LocalizProgr::ValorInicialCelda(QStringLiteral("N")), QStringLiteral("0"));
    EXPECT_EQ(LocalizProgr::ValorInicialCelda(QStringLiteral("D")), QStringLiteral("0,00"));
    EXPECT_EQ(LocalizProgr::ValorInicialCelda(QStringLiteral("SUM-5+6")), QStringLiteral("0,00"));
    for (const char* f : {"T", "CIF", "F", "C-LOC", "X"})
        EXPECT_EQ(LocalizProgr::ValorInicialCelda(QString::fromLatin1(f)), QString()) << f;
    EXPECT_EQ(LocalizProgr::CodigoCelda(QStringLiteral("001 - Abla")), QStringLiteral("001"));
    EXPECT_EQ(LocalizProgr::CodigoCelda(QStringLiteral("28")), QStringLiteral("28"));
    EXPECT_EQ(LocalizProgr::CodigoCelda(QString()), QString());

    // Groups of three rows in a multi-year programme, one row each in a single-year one.
    EXPECT_EQ(LocalizProgr::PrimeraFilaGrupo(1), 1);
    EXPECT_EQ(LocalizProgr::PrimeraFilaGrupo(3), 1);
    EXPECT_EQ(LocalizProgr::PrimeraFilaGrupo(5), 4);
    dat().EstPA(0);
    EXPECT_EQ(LocalizProgr::PrimeraFilaGrupo(5), 5);
}
