// Annexes II, III and IV printed alone through the document window: one distinctive value
// typed into (or, for a window of grids only, put into a grid row of) each of their windows is
// found in the PDF text of its annex, whose pages carry the programme and project codes in
// their header. And the budget tables of a multi-year programme, one per execution year.
#include "comun/Hijos.h"
#include "DocumentosPrueba.h"

#include "annexes/CamposPrueba.h"

#include "checks/Descuadres.h"
#include "checks/frmInfoDescuadres.h"
#include "controls/AmbConv.h"
#include "controls/ctlGrd.h"
#include "controls/ctlPresup.h"
#include "documents/ImpresionListado.h"
#include "documents/Listados.h"
#include "documents/clsListExt.h"
#include "shell/frmList.h"

#include <QPushButton>
#include <QtTest/QTest>

using namespace PruebasDocumentos;

namespace {

// One value per window: typed into a field (sPresup: a field of the budget of that name), or
// into column iCol of a new row of a grid; a field the window shows locked (the entity's data
// at dossier level) gets its value from the database through sql, before the level opens.
struct Caso {
    int anexo;             // 1 Annex II, 2 III, 3 IV
    const char* ventana;
    const char* control;
    const char* valor;
    const char* presup = nullptr;
    int col = 0;           // a grid's column
    const char* sql = nullptr;  // UPDATE with the value and the entity's NIF
};

const QList<Caso> CASOS = {
    {1, "frmAnx22", "tbaFin", "Fines propios Ñandú 22", nullptr, 0, "UPDATE ENT SET FIN=? WHERE NIF=?"},
    {1, "frmAnx233", "grdFed", "Federación Ñ 233", nullptr, 2},
    {1, "frmAnx24", "grdEvaluaCalidad", "Evaluadora Calidad 24", nullptr, 1},
    {1, "frmAnx243", "tbaSitEsp", "Empleo protegido 243"},
    {1, "frmAnx244", "tbnNumVolNorm", "24417"},
    {1, "frmAnx251", "tbnIngrSoc", "25183"},
    {1, "frmAnx26", "tbnIngrPropio", "26947"},
    {1, "frmAnx27", "tbnNumSocAND", "27391"},
    {1, "frmAnx29", "tbaDet", "Acompañamiento hospitalario 29"},
    {2, "frmAnx32", "tbaNecSoc", "Necesidad social 32"},
    {2, "frmAnx34", "tbaSistCalidad", "Calidad certificada 34"},
    {2, "frmAnx35", "grdLocaliz", "Entidad local 35", nullptr, 5},
    {2, "frmAnx36", "tbnPerlKova", "36719", "preProgr_0"},
    {2, "frmAnx371", "grdProfalProgr", "Psicóloga 371", nullptr, 1},
    {2, "frmAnx372", "tbaDescMedTecn", "Furgoneta adaptada 372"},
    {2, "frmAnx373", "tbaProgrSimil", "Programa hermano 373"},
    {2, "frmAnx38", "tbaAYD", "Ayuda municipal 38"},
    {3, "frmAnx42", "tbaDescrCont", "Contenido del proyecto 42"},
    {3, "frmAnx44", "tbaCritSelBenef", "Criterio de selección 44"},
    {3, "frmAnx45", "tbnNumBenef", "4517"},
    {3, "frmAnx46", "tbnMantKova", "46823", "preProy_0"},
    {3, "frmAnx471", "grdDatGlobEquip", "Trabajadora social 471", nullptr, 1},
    {3, "frmAnx472", "tbaMedTecn", "Local cedido 472"},
    {3, "frmAnx48", "tbaOtrasAyd", "Otras ayudas 48"},
};

class AnexosIIaIV : public Documentos {
protected:
    void SetUp() override
    {
        Documentos::SetUp();
        PonProgramas(1);
        Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY) VALUES (?, '001', '001', 'Taller')"), {EXP});
        anterior_ = Descuadres::InstalaPresentacion([](frmInfoDescuadres&) {});
        Principal()->resize(1100, 800);
        principal->show();
        QApplication::setActiveWindow(principal);
        DatSolic().NIFEnt(NIF);
        DatSolic().PedidaFirma(true);
    }
    void TearDown() override
    {
        Descuadres::InstalaPresentacion(anterior_);
        Documentos::TearDown();
        clsListExt::LiberaComun();
    }

    // Fills the case's value into its window; the text the window then shows.
    QString Rellena(const Caso& c)
    {
        QWidget* v = IU::CargaVentana(QString::fromLatin1(c.ventana));
        if (!v)
            return QString();
        QWidget* w = nullptr;
        if (c.presup) {
            auto* pre = v->findChild<ctlPresup*>(QString::fromLatin1(c.presup));
            w = pre ? pre->Controls(QString::fromLatin1(c.control)) : nullptr;
        } else {
            w = v->findChild<QWidget*>(QString::fromLatin1(c.control));
        }
        if (!w)
            return QString();
        const QString valor = QString::fromUtf8(c.valor);
        if (c.sql) {
            auto* campo = dynamic_cast<CampoDatos*>(w);
            return campo && campo->Texto() == valor ? valor : QString();
        }
        if (auto* g = qobject_cast<ctlGrd*>(w)) {
            const int fila = g->NumFilas() + 1;
            g->setRowCount(fila);
            g->TextXY(fila, c.col, valor);
            return valor;
        }
        CamposPrueba::EscribeSobre(w, valor);
        auto* campo = dynamic_cast<CampoDatos*>(w);
        return campo ? campo->Texto() : QString();
    }

    // The annex printed alone through the document window and saved as a PDF; its pages in
    // painting order.
    QStringList Imprime(int iAnexo)
    {
        DatSolic().TipoImpreso(iAnexo);
        Listados::ImprimirAnexo(iAnexo);
        Procesa();
        auto* l = qobject_cast<frmList*>(IU::VentanaPorNombre(QStringLiteral("frmList")));
        if (!l)
            return {};
        const QString pdf = carpeta.Dir() + QStringLiteral("/anexo%1.pdf").arg(iAnexo);
        guion->ficherosGuardar << pdf;
        Raton::Clic(Hijo<QPushButton>(l, QStringLiteral("cmdGuardarPDF")));
        const QStringList paginas = PaginasPDF(pdf, true);
        Raton::Clic(Hijo<QPushButton>(l, QStringLiteral("cmdCerrar")));
        Procesa();
        return paginas;
    }

    Descuadres::PresentaInforme anterior_;
};

} // namespace

TEST_F(AnexosIIaIV, CadaVentanaLlegaASuAnexoConLosCodigosEnLaCabecera)
{
    struct Nivel {
        int anexo;
        const char* titulo;
        const char* cabecera;
    };
    const Nivel niveles[] = {
        {1, "Anexo II", "Exp. _______________/26"},
        {2, "Anexo III", "Progr. - 001"},
        {3, "Anexo IV", "Progr. - 001 Proy. - 001"},
    };
    for (const Nivel& n : niveles) {
        SCOPED_TRACE(n.titulo);
        clsDatSolic& oDat = DatSolic();
        for (const Caso& c : CASOS)
            if (c.anexo == n.anexo && c.sql)
                Ejecuta(QString::fromLatin1(c.sql), {QString::fromUtf8(c.valor), NIF});
        if (n.anexo == 1)
            ASSERT_TRUE(oDat.EditExp(EXP, OPER_MODIF));
        else if (n.anexo == 2)
            ASSERT_TRUE(oDat.EditProgr(QStringLiteral("001")));
        else
            ASSERT_TRUE(oDat.EditProy(QStringLiteral("001")));
        Procesa();
        QStringList esperados;
        for (const Caso& c : CASOS) {
            if (c.anexo != n.anexo)
                continue;
            const QString mostrado = Rellena(c);
            EXPECT_FALSE(mostrado.isEmpty()) << c.ventana << "." << c.control;
            esperados << mostrado;
        }
        const QStringList paginas = Imprime(n.anexo);
        ASSERT_FALSE(paginas.isEmpty());
        const QString todo = Simplifica(paginas.join(QLatin1Char(' ')));
        EXPECT_TRUE(todo.contains(QString::fromLatin1(n.titulo) + QLatin1Char(' ')));
        EXPECT_FALSE(todo.contains(QStringLiteral("Borrador")));
        for (qsizetype i = 0; i < esperados.size(); ++i)
            EXPECT_TRUE(todo.contains(esperados.at(i))) << qPrintable(esperados.at(i));
        for (qsizetype i = 0; i < paginas.size(); ++i)
            EXPECT_TRUE(Simplifica(paginas.at(i)).contains(QString::fromLatin1(n.cabecera))) << i << ": " << qPrintable(Simplifica(paginas.at(i)).left(300));
    }
}

// A multi-year programme of three execution years: three budget tables titled with three
// consecutive years from the call's; a single-year one: one table for the call's year.
TEST_F(AnexosIIaIV, TablasDePresupuestoPorAnioDeEjecucion)
{
    Ejecuta(QStringLiteral("UPDATE EXP SET NUMANIOSEJEC=3 WHERE CODEXP=?"), {EXP});
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA, PRESTOT) VALUES (?, '002', 'Plurianual', 1, 0)"),
            {EXP});
    const QString fra = QStringLiteral(" 6. Presup. total estimado para el programa");
    struct Caso {
        const char* progr;
        QStringList anios;
        const char* clase;
    };
    const Caso casos[] = {
        {"001", {"2026"}, "Programa anual."},
        {"002", {"2026", "2027", "2028"}, "Programa plurianual."},
    };
    ASSERT_TRUE(DatSolic().EditExp(EXP, OPER_MODIF));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.progr);
        ASSERT_TRUE(DatSolic().EditProgr(QString::fromLatin1(c.progr)));
        Procesa();
        ASSERT_TRUE(Listados::GenAnexoIII(clsListExt::POS_SOLO, true));
        const QString html = ImpresionListado::LeeHTML(clsListExt::RutaComun());
        EXPECT_TRUE(html.contains(QString::fromLatin1(c.clase)));
        EXPECT_EQ(html.count(fra), c.anios.size());
        for (const QString& a : c.anios)
            EXPECT_TRUE(html.contains(QStringLiteral("<p class=\"tit2\">") + a + fra)) << qPrintable(a);
        EXPECT_EQ(html.count(QStringLiteral("Cuantía solicitada")), c.anios.size());
        // The management group of a normal call's programme, with its heading as the budget shows it.
        EXPECT_EQ(html.count(QStringLiteral("6.3 GASTOS DE GESTION Y ADMINISTRACION")), c.anios.size());
    }
}

// A special call: Annex II without sections 7 and 9 and with the special volunteering rows;
// Annex III without the management group, the income-tax-scheme subsidy or the localisation,
// and "programa" read "actuación".
TEST_F(AnexosIIaIV, ConvocatoriaEspecial)
{
    const QString exp = QStringLiteral("902G1234567820260217");
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, NUMANIOSEJEC) "
                           "VALUES (?, ?, '902', '20260217', 'Convocatoria especial', 1)"),
            {exp, NIF});
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA, PRESTOT) VALUES (?, '001', 'Respiro', 0, 0)"), {exp});
    ASSERT_TRUE(DatSolic().EditExp(exp, OPER_MODIF));
    Procesa();
    ASSERT_TRUE(AmbConv::EsConvEsp());

    ASSERT_TRUE(Listados::GenAnexoII(clsListExt::POS_SOLO, true));
    QString html = ImpresionListado::LeeHTML(clsListExt::RutaComun());
    EXPECT_TRUE(html.contains(QStringLiteral("Detalle de la actividad: ")));
    EXPECT_TRUE(html.contains(QStringLiteral("Total de voluntarios formados: ")));
    for (const char* ausente : {"Nº soc.", "Nº volunt.", "Nº total de socios/as", "Andalucía"})
        EXPECT_FALSE(html.contains(QString::fromUtf8(ausente))) << ausente;

    ASSERT_TRUE(DatSolic().EditProgr(QStringLiteral("001")));
    Procesa();
    ASSERT_TRUE(Listados::GenAnexoIII(clsListExt::POS_SOLO, true));
    html = ImpresionListado::LeeHTML(clsListExt::RutaComun());
    EXPECT_TRUE(html.contains(QStringLiteral("actuación"))) << qPrintable(html.left(3000));
    EXPECT_FALSE(html.contains(QStringLiteral("Memoria explicativa del programa")));
    for (const char* ausente : {"GASTOS DE GESTION", "Total gastos de gestión", "Fecha finalización del"})
        EXPECT_FALSE(html.contains(QString::fromUtf8(ausente))) << ausente;
    EXPECT_EQ(html.count(QStringLiteral("Cuantía solicitada")), 1);
}
