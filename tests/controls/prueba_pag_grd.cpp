// The grid's property pages: lists edited one item per line, the row menu's options, and the
// XML configurations that exclude each other.
#include "controls/ctlGrd.h"
#include "controls/pagGrd.h"
#include "util/Mensajes.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Finds a child of the page by object name; a missing child is reported as a non-fatal failure
// naming the widget, and the null pointer is returned as is.
template <class T> T* hijo(QObject& o, const char* nombre)
{
    T* w = o.findChild<T*>(QString::fromLatin1(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
}
} // namespace

TEST(PaginasGrd, ListasDeComasALineasYDeVuelta)
{
    // A trailing comma yields no empty last line, and the leading space of " FEC" is kept, so
    // "CARGO,NOM, FEC," becomes three lines.
    EXPECT_EQ(pagGrd::ComasALineas(QStringLiteral("CARGO,NOM, FEC,")), QStringLiteral("CARGO\nNOM\n FEC"));
    // Carriage returns, blank lines and lines of only spaces are dropped before joining, so this
    // text joins to "CARGO,NOM,FEC".
    EXPECT_EQ(pagGrd::LineasAComas(QStringLiteral("CARGO\r\nNOM\n\n  \nFEC\n")), QStringLiteral("CARGO,NOM,FEC"));
    EXPECT_EQ(pagGrd::LineasAComas(QString()), QString());
}

TEST(PaginasGrd, ConfiguracionDeColumnasCargaYAplicaLasCincoListas)
{
    ctlGrd g;
    // Carga shows each of the grid's comma lists as one item per line, and AplicaA joins the
    // edited lines back with commas.
    g.setCamposBD(QStringLiteral("CARGO,NOM"));
    g.setTitulos(QStringLiteral("Cargo,Nombre"));
    g.setAnchos(QStringLiteral("2000,2500"));
    g.setFormatos(QStringLiteral("T,T"));
    g.setMaxLengths(QStringLiteral("40,40"));
    pagConfigColumnas p;
    p.Carga(g);
    EXPECT_EQ(hijo<QPlainTextEdit>(p, "txtTitulos")->toPlainText(), QStringLiteral("Cargo\nNombre"));
    // The trailing newline adds no empty format, and "-" is kept as an ordinary maximum-length
    // item.
    hijo<QPlainTextEdit>(p, "txtFormatos")->setPlainText(QStringLiteral("T\nF\n"));
    hijo<QPlainTextEdit>(p, "txtMaxLengths")->setPlainText(QStringLiteral("40\n-"));
    p.AplicaA(&g);
    EXPECT_EQ(g.CamposBD(), QStringLiteral("CARGO,NOM"));
    EXPECT_EQ(g.Formatos(), QStringLiteral("T,F"));
    EXPECT_EQ(g.MaxLengths(), QStringLiteral("40,-"));
    // Cambios has five entries, one per list, including the lists that were not edited.
    EXPECT_EQ(p.Cambios().size(), 5);

    // The two help buttons.
    Mensajes::GuionPrueba guion;
    // While GuionPrueba lives, each shown message is recorded in mostrados in the order it
    // appears.
    hijo<QPushButton>(p, "cmdAyudaFormatos")->click();
    hijo<QPushButton>(p, "cmdAyudaMaxLengths")->click();
    ASSERT_EQ(guion->mostrados.size(), 2);
    EXPECT_TRUE(guion->mostrados.at(0).texto.startsWith(QStringLiteral("Resumen de formatos:")));
    EXPECT_TRUE(guion->mostrados.at(0).texto.contains(QStringLiteral("SUM-x+y+z: suma de columnas x, y, z")));
    EXPECT_TRUE(guion->mostrados.at(1).texto.startsWith(QStringLiteral("Estos valores son los anchos de campos del formulario dinámico.")));
    // The formats help is shown with Information buttons.
    EXPECT_EQ(guion->mostrados.at(0).botones, Mensajes::Information);
}

TEST(PaginasGrd, MenuEmergenteSonTresCasillas)
{
    // Each case gives OpcMenu before loading, the three boxes expected after Carga, and the string
    // AplicaA writes back.
    struct Caso {
        const char* antes;
        bool abrir, nuevo, eliminar;
        const char* despues;
    };
    // Character i of the string sets box i. A short or empty string still comes back as three
    // characters, so "" gives "000" and "01" gives "010".
    const Caso casos[] = {{"111", true, true, true, "111"}, {"100", true, false, false, "100"}, {"", false, false, false, "000"},
                          {"01", false, true, false, "010"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.antes);
        ctlGrd g;
        g.setOpcMenu(QString::fromLatin1(c.antes));
        pagMenuEmerg p;
        p.Carga(g);
        EXPECT_EQ(hijo<QCheckBox>(p, "chkAbrir")->isChecked(), c.abrir);
        EXPECT_EQ(hijo<QCheckBox>(p, "chkNuevo")->isChecked(), c.nuevo);
        EXPECT_EQ(hijo<QCheckBox>(p, "chkEliminar")->isChecked(), c.eliminar);
        p.AplicaA(&g);
        EXPECT_EQ(g.OpcMenu(), QString::fromLatin1(c.despues));
    }
    // With OpcMenu never set, unchecking only Nuevo yields "101", so Abrir and Eliminar load
    // checked.
    ctlGrd g;
    pagMenuEmerg p;
    p.Carga(g);
    hijo<QCheckBox>(p, "chkNuevo")->setChecked(false);
    p.AplicaA(&g);
    EXPECT_EQ(g.OpcMenu(), QStringLiteral("101"));
}

TEST(PaginasGrd, UnGridNoPuedeSerJerarquicoYDeChecks)
{
    struct Caso {
        pagConfigXML::Tipo tipo;
        bool otraLlena;
        const char* texto;
        bool acepta;
        QString aviso;
    };
    // A page accepts its XML unless the other configuration already holds text, and text of only
    // spaces is accepted even then.
    const Caso casos[] = {
        {pagConfigXML::JERARQ, false, "<config/>", true, QString()},
        {pagConfigXML::JERARQ, true, "<config/>", false, QStringLiteral("Este grid no puede ser jerárquico porque ya es Chk.")},
        {pagConfigXML::JERARQ, true, "  ", true, QString()},
        {pagConfigXML::CHK, true, "<config/>", false, QStringLiteral("Este grid no puede ser Chk porque ya es jerárquico.")},
        {pagConfigXML::CHK, false, "<config/>", true, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo == pagConfigXML::JERARQ ? "jerarq " : "chk ") + (c.otraLlena ? "con la otra" : "sola"));
        ctlGrd g;
        // Filling the opposite configuration is what makes the page's own non-empty XML clash with
        // it.
        if (c.otraLlena) {
            if (c.tipo == pagConfigXML::JERARQ)
                g.setConfigChk(QStringLiteral("<config><sql/></config>"));
            else
                g.setConfigJerarq(QStringLiteral("<config><sql/></config>"));
        }
        pagConfigXML p(c.tipo);
        EXPECT_EQ(p.windowTitle(), c.tipo == pagConfigXML::JERARQ ? QStringLiteral("Configuración jerárquica")
                                                                   : QStringLiteral("Configuración de checks"));
        p.Carga(g);
        // The page loads only its own configuration, which is empty here even when the other one
        // is filled.
        EXPECT_EQ(hijo<QPlainTextEdit>(p, "txtConfig")->toPlainText(), QString());
        hijo<QPlainTextEdit>(p, "txtConfig")->setPlainText(QString::fromLatin1(c.texto));
        Mensajes::GuionPrueba guion;
        // On a clash, accept shows one warning and the dialog's result is not Accepted.
        p.accept();
        EXPECT_EQ(p.result() == QDialog::Accepted, c.acepta);
        EXPECT_EQ(guion->textos(), c.aviso.isEmpty() ? QStringList() : QStringList{c.aviso});
        // Cambios holds one entry named after the page's property, whether accept succeeded or
        // refused.
        ASSERT_EQ(p.Cambios().size(), 1);
        EXPECT_EQ(p.Cambios().first().first, c.tipo == pagConfigXML::JERARQ ? QStringLiteral("ConfigJerarq") : QStringLiteral("ConfigChk"));
    }
}
