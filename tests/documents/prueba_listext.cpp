// The document builder: the HTML it writes for each kind of element, the escaping of data
// texts, the width check, the positions of a document in a shared file and the run's file.
#include "DocumentosPrueba.h"

#include "documents/clsListExt.h"
#include "controls/ctlGrd.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using namespace PruebasDocumentos;

namespace {

// Fixture for the document builder: each test gets the base Documentos preparation, then the
// dossier EXP of entity NIF opened for modification, so that TextoHTML can build its header.
class Constructor : public Documentos {
protected:
    void SetUp() override
    {
        // The base preparation runs first, before any dossier is opened.
        Documentos::SetUp();
        // The header reads the call of the open dossier.
        Principal();
        DatSolic().NIFEnt(NIF);
        // A fatal assertion in SetUp stops the test before its body runs, so no test works on a
        // dossier that could not be opened.
        ASSERT_TRUE(DatSolic().EditExp(EXP, OPER_MODIF));
    }
    // The lines of the elements alone: what follows the header block's three empty paragraphs,
    // without the tail.
    static QStringList Elementos(const clsListExt& o)
    {
        // POS_SOLO gives one complete page, header and closing tags included.
        QString html = o.TextoHTML(clsListExt::POS_SOLO);
        const QString fin = QStringLiteral("<p>&nbsp;</p>\r\n<p>&nbsp;</p>\r\n<p>&nbsp;</p>\r\n");
        // Keeps what follows the first run of three empty paragraphs, so the header's own lines
        // never reach the comparison.
        html = html.mid(html.indexOf(fin) + fin.size());
        // Drops the closing body and html tags by their length, so the list ends with the last
        // element's line.
        html.chop(QStringLiteral("</body>\r\n</html>\r\n").size());
        // Splitting on CR LF leaves an empty string after the final line break; removing every
        // empty string leaves exactly one entry per written line.
        QStringList l = html.split(QStringLiteral("\r\n"));
        l.removeAll(QString());
        return l;
    }
    // Paths sit in the test's folder; names are given in Latin-1.
    QString Fichero(const char* nombre) { return carpeta.Dir() + QLatin1Char('/') + QString::fromLatin1(nombre); }
};

} // namespace

// Each case inserts into a fresh builder and compares the exact lines of its elements, including
// the indentation of table rows and cells.
TEST_F(Constructor, CadaTipoDeElementoSeEscribeEnUnaLinea)
{
    struct Caso {
        const char* nombre;
        std::function<void(clsListExt&)> inserta;
        QStringList lineas;
    };
    // Cells are indented eight spaces and rows four, as the expected table lines show.
    const QString t = QStringLiteral("        ");
    const QString f = QStringLiteral("    ");
    // Every row, of whatever kind, is written as a one-row table opened with this tag.
    const QString tabla = QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">");
    // Worked examples: three plain cells get 100/3 = 33%; "1.234,50" counts as a number and is
    // right-aligned; a blank "  " becomes &nbsp;. In a boxed row the first number, "007", is
    // left-aligned. A trailing no-break space makes "912345678" plain text.
    const QList<Caso> casos = {
        {"título 1", [](clsListExt& o) { o.InsertaTit1(QStringLiteral("Uno")); }, {QStringLiteral("<p class=\"tit1\">Uno</p>")}},
        {"título centrado", [](clsListExt& o) { o.InsertaTit1Centr(QStringLiteral("Uno")); },
         {QStringLiteral("<p align=\"center\" class=\"tit1\">Uno</p>")}},
        {"títulos 2 y 3",
         [](clsListExt& o) {
             o.InsertaTit2(QStringLiteral("Dos"));
             o.InsertaTit3(QStringLiteral("Tres"));
         },
         {QStringLiteral("<p class=\"tit2\">Dos</p>"), QStringLiteral("<p class=\"tit3\">Tres</p>")}},
        {"párrafo de dos líneas", [](clsListExt& o) { o.InsertaTxt(QStringLiteral("Primera\r\nSegunda")); },
         {QStringLiteral("<p class=\"norm\" align=\"justify\">Primera<p class=\"norm\">Segunda</p>")}},
        {"párrafos vacíos",
         [](clsListExt& o) {
             o.InsertaTxt(QString());
             o.InsertaTxtDcha(QString());
         },
         {QStringLiteral("<p class=\"norm\">&nbsp;</p>"), QStringLiteral("<p class=\"norm\">&nbsp;</p>")}},
        {"a la derecha y viñeta",
         [](clsListExt& o) {
             o.InsertaTxtDcha(QStringLiteral("Firmado"));
             o.InsertaTxtTopo(QStringLiteral("Punto"));
         },
         {QStringLiteral("<p class=\"norm\" align=\"right\">Firmado</p>"), QStringLiteral("<ul><li>Punto</li></ul>")}},
        {"salto de página", [](clsListExt& o) { o.InsertaSaltoPag(); },
         {QStringLiteral("<div style=\"page-break-before:always\"></div>")}},
        {"fila normal de tres: 33% y números a la derecha",
         [](clsListExt& o) { o.InsertaFilNorm({QStringLiteral("Texto"), QStringLiteral("1.234,50"), QStringLiteral("  ")}); },
         {tabla, f + QStringLiteral("<tr>"), t + QStringLiteral("<td class=\"norm\" width=\"33%\">Texto</td>"),
          t + QStringLiteral("<td class=\"norm\" align=\"right\" width=\"33%\">1.234,50</td>"),
          t + QStringLiteral("<td class=\"norm\" width=\"33%\">&nbsp;</td>"), f + QStringLiteral("</tr>"), QStringLiteral("</table>")}},
        {"fila recuadrada: el primer número a la izquierda, los demás a la derecha",
         [](clsListExt& o) { o.InsertaFilRecuadr({10, 60, 30}, {QStringLiteral("007"), QStringLiteral("Línea\r\notra"), QStringLiteral("12")}); },
         {tabla, f + QStringLiteral("<tr>"), t + QStringLiteral("<td class=\"tbl-recuadr\" align=\"left\" width=\"10%\">007</td>"),
          t + QStringLiteral("<td class=\"tbl-recuadr\" width=\"60%\">Línea<p>otra</td>"),
          t + QStringLiteral("<td class=\"tbl-recuadr\" align=\"right\" width=\"30%\">12</td>"), f + QStringLiteral("</tr>"),
          QStringLiteral("</table>")}},
        {"fila resaltada; un número seguido de espacio duro ya no es número",
         [](clsListExt& o) { o.InsertaFilResalt({50, 50}, {QStringLiteral("5"), QStringLiteral("912345678") + QChar(0x00A0)}); },
         {tabla, f + QStringLiteral("<tr>"), t + QStringLiteral("<td class=\"tbl-resalt\" align=\"right\" width=\"50%\">5</td>"),
          t + QStringLiteral("<td class=\"tbl-resalt\" width=\"50%\">912345678&nbsp;</td>"), f + QStringLiteral("</tr>"),
          QStringLiteral("</table>")}},
        {"los textos de datos se escapan antes de poner el marcado",
         [](clsListExt& o) {
             o.InsertaTxt(QStringLiteral("Asociación <Vida> & \"Salud\"\r\n<b>€</b>"));
             o.InsertaFilRecuadr({100}, {QStringLiteral("a<p>b\r\nc")});
         },
         {QStringLiteral("<p class=\"norm\" align=\"justify\">Asociación &lt;Vida&gt; &amp; &quot;Salud&quot;<p class=\"norm\">&lt;b&gt;€&lt;/b&gt;</p>"),
          tabla, f + QStringLiteral("<tr>"), t + QStringLiteral("<td class=\"tbl-recuadr\" width=\"100%\">a&lt;p&gt;b<p>c</td>"),
          f + QStringLiteral("</tr>"), QStringLiteral("</table>")}},
    };
    // Every case reuses the same file name; only the generated text is compared, so nothing is
    // written.
    for (const Caso& c : casos) {
        clsListExt o(Fichero("caso.htm"));
        c.inserta(o);
        // The case name is printed on failure, so a mismatch shows which element kind broke.
        EXPECT_EQ(Elementos(o), c.lineas) << c.nombre;
    }
    // Seven plain cells: 14% each.
    clsListExt o(Fichero("siete.htm"));
    // With seven cells the width is 100/7 = 14.28…, written as 14%.
    o.InsertaFilNorm({"a", "b", "c", "d", "e", "f", "g"});
    // Counts the lines carrying that width, one per cell.
    EXPECT_EQ(Elementos(o).filter(QStringLiteral("width=\"14%\"")).size(), 7);
}

// A row whose widths and data differ in number is accepted when inserted; the mismatch is reported
// only when the file is generated.
TEST_F(Constructor, LaComprobacionDeAnchosSeHaceAlEscribir)
{
    // While this object lives, the fatal report reaches the test as the InformeFatal exception
    // caught below.
    Errores::ModoPrueba modo;
    // Both row kinds that carry widths are checked: boxed and emphasised.
    for (const bool recuadr : {true, false}) {
        clsListExt o(Fichero("anchos.htm"));
        // Adding is accepted; writing stops with the report.
        if (recuadr)
            o.InsertaFilRecuadr({50, 50}, {"a", "b", "c"});
        else
            o.InsertaFilResalt({100}, {"a", "b"});
        try {
            // Reaching the next line means GenFic returned instead of reporting, so the test
            // fails.
            o.GenFic(clsListExt::POS_SOLO);
            ADD_FAILURE() << "sin informe";
        } catch (const Errores::InformeFatal& e) {
            // The report names the routine of the row kind, then the error.
            EXPECT_EQ(e.lineas(), (QStringList{recuadr ? QStringLiteral("Rutina: fGenHTML_FilRecuadr") : QStringLiteral("Rutina: fGenHTML_FilResalt"),
                                               QStringLiteral("Error: no coinciden números de datos y anchos")}));
        }
    }
}

// An element of unknown type is skipped with a message, and the other elements are still written.
TEST_F(Constructor, UnTipoDesconocidoSeAvisaYNoEscribeNada)
{
    clsListExt o(Fichero("tipo.htm"));
    o.InsertaTit1(QStringLiteral("Antes"));
    // Built by hand and appended straight to the list, since no Inserta method creates type 11.
    clsElemList malo;
    malo.Tipo(11);
    malo.Datos() << QStringLiteral("nunca");
    o.Elementos().append(malo);
    // Only the title's line remains; the bad element contributes no line, not even its data.
    EXPECT_EQ(Elementos(o), QStringList{QStringLiteral("<p class=\"tit1\">Antes</p>")});
    // Exactly one message, with this text.
    EXPECT_EQ(guion->textos(), QStringList{QStringLiteral("Error en tipo de oElemList")});
    // Compares the masked bits of the first shown message's buttons value with
    // Mensajes::Exclamation.
    EXPECT_EQ(guion->mostrados.at(0).botones & 0x70, int(Mensajes::Exclamation));
}

// Checks the header table: logo cell, ministry line, unit line, and the optional third line.
TEST_F(Constructor, CabeceraConLogoMinisterioUnidadYTerceraLinea)
{
    // The unit name contains angle brackets, so the check below also proves it is escaped.
    Ejecuta(QStringLiteral("UPDATE DESCCONV SET NOMUNIDAD='Unidad <de> gestión' WHERE CODCONV='101'"));
    clsListExt o(Fichero("cab.htm"));
    o.RutaLogo(QStringLiteral("/carpeta/ico/espania.gif"));
    QString html = o.TextoHTML(clsListExt::POS_SOLO);
    // Without a third line the logo spans two rows.
    EXPECT_TRUE(html.contains(QStringLiteral("        <td rowspan=\"2\"><img src=\"/carpeta/ico/espania.gif\"></td>\r\n")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td class=\"tit2\" align=\"center\">") + clsListExt::NomMinisterio(QStringLiteral("101"))));
    EXPECT_TRUE(html.contains(QStringLiteral("        <td class=\"tit3\" align=\"center\">Unidad &lt;de&gt; gestión</td>\r\n")));
    // The unit line appears only once.
    EXPECT_EQ(html.count(QStringLiteral("<td class=\"tit3\" align=\"center\">")), 1);

    // Setting the opening text adds a third header row, so the logo's rowspan grows to 3.
    o.TxtOpcIni(QStringLiteral("Tercera línea"));
    html = o.TextoHTML(clsListExt::POS_SOLO);
    EXPECT_TRUE(html.contains(QStringLiteral("<td rowspan=\"3\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("    <tr>\r\n        <td class=\"tit3\" align=\"center\">Tercera línea</td>\r\n    </tr>\r\n</table>")));

    // The two ministries, by call code.
    EXPECT_EQ(clsListExt::NomMinisterio(QStringLiteral("905")), clsListExt::NomMinisterio(QStringLiteral("101")));
    // Calls 905 and 101 share one ministry name; 103 has another.
    EXPECT_NE(clsListExt::NomMinisterio(QStringLiteral("103")), clsListExt::NomMinisterio(QStringLiteral("101")));
}

// Three documents written as first, middle and last share one file: one html wrapper, but each
// document keeps its own header.
TEST_F(Constructor, VariosDocumentosEnUnFicheroConUnaCabeceraYUnFinal)
{
    const QString fic = Fichero("masivo.htm");
    // Removed first so that nothing left over from an earlier run reaches the count checks.
    QFile::remove(fic);
    const int posiciones[] = {clsListExt::POS_PRIMERO, clsListExt::POS_INTERMEDIO, clsListExt::POS_ULTIMO};
    for (int i = 0; i < 3; ++i) {
        // A new builder per document, each on the same path; the position alone decides how each
        // appends.
        clsListExt o(fic);
        o.InsertaTit1(QStringLiteral("Documento %1 €").arg(i + 1));
        ASSERT_TRUE(o.GenFic(posiciones[i]));
    }
    QFile f(fic);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString html = QString::fromUtf8(bytes);
    EXPECT_EQ(html.count(QStringLiteral("<html>")), 1);
    EXPECT_EQ(html.count(QStringLiteral("</html>")), 1);
    // Three logos, one for each document's header.
    EXPECT_EQ(html.count(QStringLiteral("<img src=")), 3);
    EXPECT_TRUE(html.startsWith(QStringLiteral("<html>\r\n<head>\r\n")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</body>\r\n</html>\r\n")));
    // Documents appear in the order they were written.
    EXPECT_LT(html.indexOf(QStringLiteral("Documento 1 €")), html.indexOf(QStringLiteral("Documento 3 €")));
    // The page declares UTF-8, and reading it back as UTF-8 keeps the euro sign intact.
    EXPECT_TRUE(html.contains(QStringLiteral("charset=utf-8")));
    // Every line ends in CR LF.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));

    // A document alone replaces the file.
    clsListExt solo(fic);
    solo.InsertaTit1(QStringLiteral("Solo"));
    ASSERT_TRUE(solo.GenFic(clsListExt::POS_SOLO));
    // Reopened so that reading starts at the beginning of the rewritten file.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString otro = QString::fromUtf8(f.readAll());
    // POS_SOLO overwrites the whole file; none of the three earlier documents remain.
    EXPECT_FALSE(otro.contains(QStringLiteral("Documento")));
    EXPECT_EQ(otro.count(QStringLiteral("<html>")), 1);
    EXPECT_EQ(otro.count(QStringLiteral("</html>")), 1);
}

// The target folder does not exist, so the write fails.
TEST_F(Constructor, UnFicheroQueNoSePuedeEscribirSeAvisaUnaVez)
{
    clsListExt o(carpeta.Dir() + QStringLiteral("/no/existe/listado.htm"));
    o.InsertaTit1(QStringLiteral("Nada"));
    // The failure is returned as false, not thrown.
    EXPECT_FALSE(o.GenFic(clsListExt::POS_SOLO));
    // Exactly one message is shown for the failed write.
    ASSERT_EQ(guion->textos().size(), 1);
    EXPECT_TRUE(guion->textos().at(0).startsWith(QStringLiteral("No se ha podido escribir el listado")));
}

TEST_F(Constructor, ElFicheroComunEsPropioDeLaEjecucionYSeBorraAlCerrar)
{
    // The default target is a per-run file named tmp_subv.htm.
    const QString a = clsListExt::RutaComun();
    EXPECT_EQ(QFileInfo(a).fileName(), QStringLiteral("tmp_subv.htm"));
    // Repeated calls return the same path until it is released.
    EXPECT_EQ(clsListExt::RutaComun(), a);
    // A builder made without a path writes to that shared file.
    clsListExt o;
    EXPECT_EQ(o.Fichero(), a);
    o.InsertaTit1(QStringLiteral("Común"));
    ASSERT_TRUE(o.GenFic(clsListExt::POS_SOLO));
    const QFileInfo carpetaComun(QFileInfo(a).absolutePath());
    // The file lives in its own folder, not directly in the system temporary folder.
    EXPECT_NE(carpetaComun.absoluteFilePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    // Nobody but this user reads the file or the folder.
    EXPECT_EQ((carpetaComun.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther)).toInt(), 0);
    // The file itself can be read by no group and no other user.
    EXPECT_EQ((QFileInfo(a).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)).toInt(), 0);

    // Another file closing leaves it; its own closing removes it with its folder.
    clsListExt::LiberaComunSi(Fichero("otro.htm"));
    EXPECT_TRUE(QFileInfo::exists(a));
    // Releasing with its own path deletes the file and its folder.
    clsListExt::LiberaComunSi(a);
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(carpetaComun.absoluteFilePath()));
    // After a release, the next request gives a new path.
    EXPECT_NE(clsListExt::RutaComun(), a);
    // Releases the path just made, so nothing is left behind.
    clsListExt::LiberaComun();
}

// Turns a grid into elements: a title row, then one element per data row; the second variant drops
// the code part of the code-description column.
TEST_F(Constructor, RejillaConYSinCodigos)
{
    ctlGrd g;
    g.setTitulos(QStringLiteral("Nº,Colectivo,Importe"));
    g.setAnchos(QStringLiteral("500,2000,1000"));
    g.setFormatos(QStringLiteral("T,C-COLECT,D"));
    g.setRowCount(2);
    // TextXY takes a row and a column, both counted from 1.
    g.TextXY(1, 1, QStringLiteral("001"));
    g.TextXY(1, 2, QStringLiteral("03 - Mayores - dependientes"));
    g.TextXY(1, 3, QStringLiteral("1.500,00"));
    g.TextXY(2, 1, QStringLiteral("002"));
    g.TextXY(2, 2, QStringLiteral("Sin código"));
    g.TextXY(2, 3, QStringLiteral("0,00"));
    ASSERT_EQ(g.NumCols(), 3);

    clsListExt con(Fichero("grd.htm"));
    // Here the titles become an emphasised row, followed by one boxed row per grid row, each with
    // the given widths.
    con.InsertaGrd({10, 60, 30}, g, false);
    ASSERT_EQ(con.Elementos().size(), 3);
    EXPECT_EQ(con.Elementos().at(0).Tipo(), clsElemList::FIL_RESALT);
    EXPECT_EQ(con.Elementos().at(0).Datos(), (QStringList{"Nº", "Colectivo", "Importe"}));
    EXPECT_EQ(con.Elementos().at(1).Tipo(), clsElemList::FIL_RECUADR);
    EXPECT_EQ(con.Elementos().at(1).Datos(), (QStringList{"001", "03 - Mayores - dependientes", "1.500,00"}));
    EXPECT_EQ(con.Elementos().at(1).Anchos(), (QList<int>{10, 60, 30}));

    clsListExt sin(Fichero("grd2.htm"));
    // With true here, the two elements are just the two rows, with no titles row.
    sin.InsertaGrdSinCod({10, 60, 30}, g, true);
    ASSERT_EQ(sin.Elementos().size(), 2);
    // Only the part after the first " - " of the code-description column.
    EXPECT_EQ(sin.Elementos().at(0).Datos(), (QStringList{"001", "Mayores - dependientes", "1.500,00"}));
    // A cell with no " - " is kept whole.
    EXPECT_EQ(sin.Elementos().at(1).Datos(), (QStringList{"002", "Sin código", "0,00"}));
}

// Parses the generated page with Qt's rich-text engine, to show that the style sheet applies in
// the viewer.
TEST_F(Constructor, ElVisorYLasPaginasAplicanLaHojaDeEstilo)
{
    clsListExt o(Fichero("estilo.htm"));
    o.InsertaTit1Centr(QStringLiteral("Título"));
    o.InsertaTxt(QString());
    o.InsertaFilResalt({100}, {QStringLiteral("Resaltada")});
    o.InsertaFilRecuadr({100}, {QStringLiteral("Recuadrada")});
    QTextDocument doc;
    doc.setHtml(o.TextoHTML(clsListExt::POS_SOLO));
    // Titles bold at their size; an empty paragraph shows no markup.
    QTextBlock titulo;
    // Finds the block whose trimmed text is the centred title.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().trimmed() == QStringLiteral("Título"))
            titulo = b;
    ASSERT_TRUE(titulo.isValid());
    QTextCursor c(titulo);
    // The cursor's character format describes the character before it, so it is moved past the
    // first letter.
    c.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(c.charFormat().fontWeight(), int(QFont::Bold));
    // Titles come out at 15 points.
    EXPECT_DOUBLE_EQ(c.charFormat().font().pointSizeF(), 15.0);
    // An empty paragraph's &nbsp; is read as an entity, not shown as text.
    EXPECT_FALSE(doc.toPlainText().contains(QStringLiteral("&nbsp")));
    // Emphasised cells shaded, boxed cells with borders.
    QList<QTextTableCellFormat> celdas;
    // Each row kind is its own table frame; the format of its first cell is collected.
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            celdas << t->cellAt(0, 0).format().toTableCellFormat();
    ASSERT_EQ(celdas.size(), 3); // the header block and the two rows
    // The emphasised row's cell is shaded.
    EXPECT_EQ(celdas.at(1).background().color(), QColor(QStringLiteral("#e1e1c1")));
    EXPECT_GT(celdas.at(2).bottomBorder(), 0.0);
    EXPECT_GT(celdas.at(2).leftBorder(), 0.0);
    // The boxed row's cell has bottom and left borders, in the same colour as the shading.
    EXPECT_EQ(celdas.at(2).bottomBorderBrush().color(), QColor(QStringLiteral("#e1e1c1")));
}
