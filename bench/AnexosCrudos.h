/*
 * Writes Annexes II, III and IV, and the budget tables that III and IV share, as markup bytes
 * appended to one caller-owned buffer, reading every value straight from the loaded windows'
 * widgets. A Fijos is built once from the database handle: it passes every fixed text through the
 * terminology, prepares the two per-dossier statements, and caches each grid's translated column
 * titles the first time they are asked for. Each annex function fetches its windows by name
 * through the Listados hook and emits titles, boxed rows and grids in the printed annex's fixed
 * order through thin wrappers over HTMLCrudo. It then ends with the signature block built from the
 * context's data. A missing window, control or budget, or a grid whose column count does not match
 * its widths, stops the program with qFatal instead of writing a partial annex.
 */
#pragma once
// Annexes II (the entity), III (a programme) and IV (a project), and the budget tables III and
// IV share, written by plain code from their loaded windows into one byte buffer: the controls'
// texts read straight from the widgets (a field's text, a label's or frame's caption, a grid's
// cells, a selector's code and description), the fixed texts worked out once beforehand in the
// call's vocabulary (Fijos), the markup by the plain writer HTMLCrudo. The baseline of the mass
// printing: it must give the bytes the generators give, and checks that it does before its runs.
#include "AnexoICrudo.h"
#include "ComunBench.h"
#include "HTMLCrudo.h"

#include "binding/ControlDatos.h"
#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "controls/ctlCodDesc.h"
#include "controls/ctlFrameAmb.h"
#include "controls/ctlGrd.h"
#include "controls/ctlPresup.h"
#include "controls/ctlTextBoxBloq.h"
#include "documents/LecturaVentanas.h"
#include "documents/Listados.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QWidget>

#include <initializer_list>
#include <memory>

namespace AnexosCrudos {

// --- The writer's calls -------------------------------------------------------------------------

using Anchos = std::initializer_list<int>;
using Celdas = std::initializer_list<QStringView>;

// Each wrapper fixes one HTMLCrudo paragraph style or row kind, so the annex bodies below read as
// plain sequences of Tit, Txt, Recuadr and Resalt calls.
inline void Tit1(QByteArray& b, QStringView s) { HTMLCrudo::Parrafo(b, HTMLCrudo::TIT1, s); }
inline void Tit1Centr(QByteArray& b, QStringView s) { HTMLCrudo::Parrafo(b, HTMLCrudo::TIT1_CENTR, s); }
inline void Tit2(QByteArray& b, QStringView s) { HTMLCrudo::Parrafo(b, HTMLCrudo::TIT2, s); }
inline void Tit3(QByteArray& b, QStringView s) { HTMLCrudo::Parrafo(b, HTMLCrudo::TIT3, s); }
inline void Txt(QByteArray& b, QStringView s) { HTMLCrudo::Parrafo(b, HTMLCrudo::TXT, s); }
inline void TxtDcha(QByteArray& b, QStringView s) { HTMLCrudo::Parrafo(b, HTMLCrudo::TXT_DCHA, s); }
// An unboxed row with no widths; the annexes use it with all-empty cells, such as {e, e, e}, as a
// blank spacer between the blocks of Annex II's previous-year budget.
inline void Norm(QByteArray& b, Celdas celdas) { HTMLCrudo::Fila(b, HTMLCrudo::FIL_NORM, {}, celdas); }
// A boxed row: the widths and the cell texts go in the same order, one width per cell, for example
// {75, 25} for a name and its NIF.
inline void Recuadr(QByteArray& b, Anchos anchos, Celdas celdas) { HTMLCrudo::Fila(b, HTMLCrudo::FIL_RECUADR, anchos, celdas); }
// An emphasised row, used for headers, section captions inside tables and total lines.
inline void Resalt(QByteArray& b, Anchos anchos, Celdas celdas) { HTMLCrudo::Fila(b, HTMLCrudo::FIL_RESALT, anchos, celdas); }

// --- The fixed texts ----------------------------------------------------------------------------

// Every fixed text of the three annexes and the signature block: (member, text).
#define ANEXOS_CRUDOS_FIJOS(X)                                                                                 \
    X(borrador, " (Borrador)")                                                                                 \
    X(don, "Don/Dña ")                                                                                         \
    X(certifica, ", representante legal de la entidad solicitante, certifica la veracidad de todos los datos " \
                 "obrantes en el presente Anexo.")                                                             \
    X(a, ", a ")                                                                                               \
    X(firmado, "Firmado: ................................")                                                    \
    X(anexoII, "Anexo II")                                                                                     \
    X(anexoIII, "Anexo III")                                                                                   \
    X(anexoIV, "Anexo IV")                                                                                     \
    X(memEnt, "Memoria explicativa de la Entidad")                                                             \
    X(entSolic, "1. Entidad solicitante")                                                                      \
    X(nombre, "Nombre")                                                                                        \
    X(nif, "NIF")                                                                                              \
    X(total, "Total")                                                                                          \
    X(totales, "Totales")                                                                                      \
    X(numTotal, "Número total: ")                                                                              \
    X(detActiv, "Detalle de la actividad: ")                                                                   \
    X(numCursos, "Número de cursos: ")                                                                         \
    X(volFormados, "Total de voluntarios formados: ")                                                          \
    X(cuantia, "Cuantía")                                                                                      \
    X(totalA, "Total (A)")                                                                                     \
    X(organo, "Órgano concedente")                                                                             \
    X(totalB, "Total (B)")                                                                                     \
    X(procedencia, "Procedencia")                                                                              \
    X(totalC, "Total (C)")                                                                                     \
    X(totalIngrABC, "Total ingresos (A + B + C)")                                                              \
    X(totGastCorr, "Total gastos corrientes")                                                                  \
    X(totGastInv, "Total gastos inversiones")                                                                  \
    X(totGast, "Total gastos")                                                                                 \
    X(totIngr, "Total ingresos")                                                                               \
    X(diferencia, "Diferencia")                                                                                \
    X(si, "Sí")                                                                                                \
    X(no, "No")                                                                                                \
    X(comunidad, "Comunidad")                                                                                  \
    X(numSoc, "Nº soc.")                                                                                       \
    X(totSoc, "Nº total de socios/as o afiliados/as")                                                          \
    X(numVol, "Nº volunt.")                                                                                    \
    X(totVol, "Nº total de voluntarios/as")                                                                    \
    X(numCursosTit, "Número de cursos")                                                                        \
    X(volFormadosTit, "Total de voluntarios/as formados")                                                      \
    X(memProgr, "Memoria explicativa del programa: ")                                                          \
    X(plurianual, "Programa plurianual.")                                                                      \
    X(anual, "Programa anual.")                                                                                \
    X(entidad, "1. Entidad")                                                                                   \
    X(denomProgr2, "2. Denominación del programa")                                                             \
    X(colectivo, "Colectivo de atención")                                                                      \
    X(prioridad, "Prioridad")                                                                                  \
    X(cuantiaSubv, "Cuantía de la subvención")                                                                 \
    X(fecFin, "Fecha finalización del programa")                                                               \
    X(memProy, "Memoria explicativa del Proyecto:")                                                            \
    X(entEjec, "2. Entidad ejecutante")                                                                        \
    X(denomProgr3, "3. Denominación del programa")                                                             \
    X(denomProy4, "4. Denominación del proyecto")                                                              \
    X(ccaa, "Comunidad autónoma")                                                                              \
    X(provincia, "Provincia")                                                                                  \
    X(localidad, "Localidad")                                                                                  \
    X(beneficiarios, "Beneficiarios")                                                                          \
    X(conceptos, "Conceptos")                                                                                  \
    X(solicitada, "Cuantía solicitada")                                                                        \
    X(otrasSubv, "Otras subvenciones")                                                                         \
    X(propia, "Financiación propia")                                                                           \
    X(costeTotal, "Coste total")                                                                               \
    X(gastCorr71, "7.1. GASTOS CORRIENTES")                                                                    \
    X(gastInv72, "7.2. GASTOS DE INVERSIÓN")

// The fixed texts through the terminology, worked out once for the call open, with the call's
// kind, the grids' column titles and the names of the communities.
struct Fijos {
// Each X(member, text) entry of the list becomes one QString member here; the constructor expands
// the same list again to assign each member its translated text. Adding an entry to the list
// therefore gives both the member and its value.
#define ANEXOS_CRUDOS_MIEMBRO(m, s) QString m;
    ANEXOS_CRUDOS_FIJOS(ANEXOS_CRUDOS_MIEMBRO)
#undef ANEXOS_CRUDOS_MIEMBRO
    bool esp = false;
    // The communities of sections 7 and 9 of Annex II, seven rows of three (the last two rows
    // have two): name and suffix of its field.
    QString comunidades[7][3];
    // Laid out like comunidades, row by row. Each suffix is appended to the prefix given to
    // Comunidades, so "tbnNumSoc" + "AND" names the field "tbnNumSocAND". A nullptr marks one of
    // the two empty cells in the last two rows, where no field is read.
    const char* sufijos[7][3] = {{"AND", "CM", "NAV"}, {"ARG", "CAT", "PV"},  {"PA", "CV", "RIO"},  {"BAL", "EXT", "CEU"},
                                 {"CAN", "GAL", "MEL"}, {"CANT", "MAD", nullptr}, {"CL", "MUR", nullptr}};
    // The budget concepts (the first of the management section has none).
    QString personal, mantenimiento, dietas, totCorr, inmuebles, obras, equipamiento, totInv, totCorrInv, totAdmon;

    // The first column of a statement's single row for the dossier codExp ("" when none).
    static QString Valor(const ComunBench::Preparada& p, QStringView codExp) { return AnexoICrudo::ValorUnico(p, codExp); }
    // The year of the call (its date is stored year first).
    int Anio(QStringView codExp) const { return QStringView(Valor(*fecBOE, codExp)).left(4).toInt(); }
    // The execution years of a multi-year programme. A missing row or a non-numeric value gives 0
    // through QString::toInt, and Presupuestos then writes no table for it.
    int NumAniosEjec(QStringView codExp) const { return Valor(*numAnios, codExp).toInt(); }

    // A grid's column titles through the terminology, by window and grid (fixed by the grid's
    // design): worked out the first time, in the check made before the runs.
    QHash<QString, QStringList> titulos;

    // Returns the cached titles for this window and grid, filling the cache on a miss. The
    // reference points into the hash, so callers use it before the next call, because a later
    // insert may move the stored lists.
    const QStringList& Titulos(QWidget* v, const char* nombre, const ctlGrd& g)
    {
        // The key includes the window's name because the same grid name occurs in several windows:
        // grdNumBenef is in both frmAnx34 and frmAnx44, and grdPerlVol in both frmAnx244 and
        // frmAnx471. The key "frmAnx34.grdNumBenef" keeps them apart.
        const QString clave = v->objectName() + QLatin1Char('.') + QLatin1String(nombre);
        auto it = titulos.constFind(clave);
        if (it == titulos.constEnd()) {
            QStringList t;
            // Each design title goes through the same terminology conversion as the fixed texts,
            // so the header cells use the call's vocabulary.
            for (const QString& s : g.ListaTitulos())
                t << AmbConv::TxtAmb(s).TxtSalida();
            // insert returns an iterator to the entry it just stored, so after either branch `it`
            // points at the list for this key.
            it = titulos.insert(clave, t);
        }
        return *it;
    }

    // A dossier's call date and years of execution, read as the context reads them for each
    // budget (the same statements, prepared once).
    std::unique_ptr<ComunBench::Preparada> fecBOE, numAnios;

    // h: the application's database handle.
    explicit Fijos(sqlite3* h)
    {
        using Listados::Lectura::tx;
        // The layer reads a value through a recordset of the statement's single table, which has
        // the rowid after its own columns: the same statement here.
        auto prepara = [h](const char* sql) {
            // Each statement goes through Traducida with one sample argument and ValorDeLaCapa, in
            // the same way as the managing unit's statement in AnexoICrudo::Fijos.
            ComunBench::Traduccion t = ComunBench::Traducida(QString::fromLatin1(sql), {QStringLiteral("x")}, ComunBench::ValorDeLaCapa);
            // Splits at the first " FROM " so the rowid column can be inserted just before it.
            const qsizetype desde = t.sql.indexOf(" FROM ");
            // "SELECT FECBOECONV FROM EXP WHERE CODEXP=?" becomes "SELECT FECBOECONV , _rowid_
            // FROM EXP WHERE CODEXP=?". The value that is read stays in column 0, which is the
            // column ValorUnico returns.
            t.sql = t.sql.left(desde + 1) + ", _rowid_ " + t.sql.mid(desde + 1);
            return std::make_unique<ComunBench::Preparada>(h, t);
        };
        // Read by Anio through Valor: its first four characters are taken as the call year.
        fecBOE = prepara("SELECT FECBOECONV FROM EXP WHERE CODEXP=?");
        // Read by NumAniosEjec for multi-year programmes; prepared once, bound again on every
        // call.
        numAnios = prepara("SELECT numaniosejec FROM exp WHERE codexp=?");
// Expands to one `member = tx(text);` per entry of ANEXOS_CRUDOS_FIJOS, in the list's order.
#define ANEXOS_CRUDOS_VALOR(m, s) m = tx(s);
        ANEXOS_CRUDOS_FIJOS(ANEXOS_CRUDOS_VALOR)
#undef ANEXOS_CRUDOS_VALOR
        esp = AmbConv::EsConvEsp();
        // Laid out exactly like sufijos. The nullptr cells become empty strings, so every row of
        // comunidades still has three names and Comunidades can index all three columns.
        static const char* const nombres[7][3] = {
            {"Andalucía", "Castilla-La Mancha", "Navarra"},
            {"Aragón", "Cataluña", "País Vasco"},
            {"Principado de Asturias", "Comunidad Valenciana", "La Rioja"},
            {"Baleares", "Extremadura", "Ceuta"},
            {"Canarias", "Galicia", "Melilla"},
            {"Cantabria", "Comunidad de Madrid", nullptr},
            {"Castilla y León", "Región de Murcia", nullptr},
        };
        // An empty name is stored for each nullptr, so the last two rows end with an empty pair in
        // the table.
        for (int f = 0; f < 7; ++f)
            for (int c = 0; c < 3; ++c)
                comunidades[f][c] = nombres[f][c] ? tx(nombres[f][c]) : QString();
        // The row titles of the budget tables; the IRPF row of the management section has no title
        // of its own.
        personal = tx("Personal");
        mantenimiento = tx("Mantenimiento y actividades");
        dietas = tx("Dietas y gastos de viaje");
        totCorr = tx("Total gastos corrientes");
        inmuebles = tx("Adquisición de inmuebles");
        obras = tx("Obras");
        equipamiento = tx("Equipamiento");
        totInv = tx("Total gastos inversión");
        totCorrInv = tx("Total gastos corrientes y de inversión");
        totAdmon = tx("Total gastos de gestión y administración");
    }
};

// --- Reading the widgets ------------------------------------------------------------------------

inline QWidget* Control(QWidget* v, const char* nombre)
{
    // findChild searches all descendants by object name, so a control inside a frame or tab is
    // found too. The first match is used.
    QWidget* w = v->findChild<QWidget*>(QLatin1String(nombre));
    if (!w)
        qFatal("no existe el control %s.%s", qPrintable(v->objectName()), nombre);
    return w;
}

// What a control shows.
inline QString Texto(QWidget* w)
{
    // The cases are tried in order and the first match wins. A read-only box is read from its
    // inner plain-text box before the CampoDatos test. Any other widget falls back to its "Text"
    // property, which gives "" when the widget has no such property.
    if (auto* t = qobject_cast<ctlTextBoxBloq*>(w))
        return t->Caja()->toPlainText();
    // The dynamic_cast reaches the CampoDatos base through the widget's class hierarchy, so every
    // data field gives its own Texto.
    if (auto* c = dynamic_cast<CampoDatos*>(w))
        return c->Texto();
    // A rich-text label keeps its markup. A plain one loses its mnemonic, so "&Nombre" gives
    // "Nombre" and "A && B" gives "A & B".
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->textFormat() == Qt::RichText ? l->text() : AnexoICrudo::SinMnemonico(l->text());
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return AnexoICrudo::SinMnemonico(g->title());
    // An ambit frame's caption, with its mnemonic dropped like a group box's title.
    if (auto* f = qobject_cast<ctlFrameAmb*>(w))
        return AnexoICrudo::SinMnemonico(f->Caption());
    return w->property("Text").toString();
}
// Stops the program when the named control is absent, through Control.
inline QString Texto(QWidget* v, const char* nombre) { return Texto(Control(v, nombre)); }
// Element i of a control array ("<name>_<i>"), or the single control of that name.
inline QString TextoElemento(QWidget* v, const char* nombre, int i)
{
    // Control arrays are named "<name>_<i>". TextoElemento(v44, "lblCrit", 2) reads "lblCrit_2"
    // when it exists and otherwise "lblCrit", which must then exist.
    if (QWidget* w = v->findChild<QWidget*>(QLatin1String(nombre) + QLatin1Char('_') + QString::number(i)))
        return Texto(w);
    return Texto(v, nombre);
}
inline const ctlGrd& Rejilla(QWidget* v, const char* nombre)
{
    // The control must exist and also be a ctlGrd. Any other widget of that name stops the program
    // as well.
    auto* g = qobject_cast<ctlGrd*>(Control(v, nombre));
    if (!g)
        qFatal("%s no es una rejilla", nombre);
    return *g;
}
inline QString CodDesc(QWidget* v, const char* nombre)
{
    auto* c = qobject_cast<ctlCodDesc*>(Control(v, nombre));
    // Empty both when the control is not a code-description selector and when it is empty;
    // otherwise its Text.
    return !c || c->Vacio() ? QString() : c->Text();
}
inline QString Descripcion(QWidget* v, const char* nombre)
{
    auto* c = qobject_cast<ctlCodDesc*>(Control(v, nombre));
    // Unlike CodDesc, this does not check Vacio, so it returns whatever description the selector
    // holds.
    return c ? c->Desc() : QString();
}

// --- The pieces the annexes share -----------------------------------------------------------------

// A grid: its column titles as an emphasised row (unless sinCab), then every row boxed; sinCod
// keeps only the description of the code-description columns.
inline void Grd(QByteArray& b, Fijos& f, QWidget* v, const char* nombre, Anchos anchos, bool sinCab = false, bool sinCod = false)
{
    // The widths come as an initializer list and are indexed through a plain pointer: a[0] is the
    // first column's width.
    const ctlGrd& g = Rejilla(v, nombre);
    const int* a = anchos.begin();
    const qsizetype nAnchos = qsizetype(anchos.size());
    // With sinCab, the table's header comes from a row the caller writes, and the title cache is
    // never touched for this grid.
    if (!sinCab) {
        const QStringList& t = f.Titulos(v, nombre, g);
        // The translated titles must match the widths one to one; a mismatch stops the program
        // before any header cell is written.
        if (t.size() != nAnchos)
            qFatal("%s: %lld títulos y %lld anchos", nombre, static_cast<long long>(t.size()), static_cast<long long>(nAnchos));
        HTMLCrudo::AbreFila(b);
        for (qsizetype c = 0; c < t.size(); ++c)
            HTMLCrudo::Celda(b, HTMLCrudo::FIL_RESALT, c == 0, a[c], t.at(c));
        HTMLCrudo::CierraFila(b);
    }
    // One format per column; the column count is always checked against the widths, even when
    // there is no header.
    const QStringList formatos = g.ListaFormatos();
    const int nCols = int(formatos.size());
    if (nCols != nAnchos)
        qFatal("%s: %d columnas y %lld anchos", nombre, nCols, static_cast<long long>(nAnchos));
    // ctlGrd rows and columns start at 1 in TextXY and NumFilas, so widths and formats are read at
    // c - 1. An empty grid writes only the header.
    for (int r = 1; r <= g.NumFilas(); ++r) {
        HTMLCrudo::AbreFila(b);
        for (int c = 1; c <= nCols; ++c) {
            const QString t = g.TextXY(r, c);
            QStringView celda = t;
            // A format that starts with "C-" (in any case) marks a code-description column. With
            // sinCod, "12 - Madrid" is written as "Madrid", and a text without " - " is kept
            // whole.
            if (sinCod && formatos.at(c - 1).startsWith(QLatin1String("C-"), Qt::CaseInsensitive)) {
                const qsizetype i = t.indexOf(QLatin1String(" - "));
                if (i >= 0)
                    celda = celda.mid(i + 3);
            }
            // The cell is written from the view without copying. The view stays valid because t
            // lives until the end of this iteration.
            HTMLCrudo::Celda(b, HTMLCrudo::FIL_RECUADR, c == 1, a[c - 1], celda);
        }
        HTMLCrudo::CierraFila(b);
    }
}

// The ticked rows of a check-list grid, their first columns boxed.
inline void FilasMarcadas(QByteArray& b, const ctlGrd& g, Anchos anchos)
{
    // Only the rows FilasChk lists are written. Each row takes as many columns as there are
    // widths, starting at column 1, so {10, 20, 70} writes columns 1 to 3. There is no header and
    // no column-count check.
    for (int r : g.FilasChk()) {
        HTMLCrudo::AbreFila(b);
        int c = 1;
        for (int a : anchos) {
            // Columns count from 1 here, so c == 1 marks the row's first cell.
            HTMLCrudo::Celda(b, HTMLCrudo::FIL_RECUADR, c == 1, a, g.TextXY(r, c));
            ++c;
        }
        HTMLCrudo::CierraFila(b);
    }
}

// One full-width boxed cell holding a free-text value.
inline void Recuadro(QByteArray& b, QStringView valor) { Recuadr(b, {100}, {valor}); }
// A level-3 heading followed by its value in a full-width box; most free-text sections of the
// annexes use this pair.
inline void Tit3Recuadro(QByteArray& b, QStringView tit, QStringView valor)
{
    Tit3(b, tit);
    Recuadro(b, valor);
}

// The title line of an annex.
inline void Titulo(QByteArray& b, const Fijos& f, const QString& titulo, bool definitivo)
{
    // A draft's title gets the translated " (Borrador)" suffix, for example "Anexo II (Borrador)".
    Tit1Centr(b, definitivo ? titulo : titulo + f.borrador);
}

// The signature block and, when another document follows, the page break.
inline void Termina(QByteArray& b, const Fijos& f, bool saltoPag)
{
    // The signer's name, place and date come from the context's application data.
    clsDatSolic& oDat = DatSolic();
    // An empty paragraph leaves a blank line before the declaration.
    Txt(b, QString());
    // Gives "Don/Dña <signer>, representante legal de la entidad solicitante, certifica …" as one
    // paragraph.
    Txt(b, f.don + oDat.NomFirma() + f.certifica);
    Txt(b, oDat.LocFirma() + f.a + oDat.FecFirma());
    // The signature line is right-aligned: "Firmado: " followed by its own dots and 50 more.
    TxtDcha(b, f.firmado + QString(50, QLatin1Char('.')));
    // The page break is written only when another document follows in the same buffer.
    if (saltoPag)
        HTMLCrudo::Salto(b);
}

// Members or volunteers per community: rows of three pairs, and the total.
inline void Comunidades(QByteArray& b, const Fijos& f, QWidget* v, const char* prefijo, const QString& cabNum, const QString& total,
                        const char* campoTotal)
{
    // Three (community, count) pairs per row, each 26 + 7 wide, 99 in all. The header repeats the
    // same pair three times.
    const auto anchos = {26, 7, 26, 7, 26, 7};
    Resalt(b, anchos, {f.comunidad, cabNum, f.comunidad, cabNum, f.comunidad, cabNum});
    // Builds each field's name from the prefix and the community's suffix; a missing field stops
    // the program through Control.
    auto campo = [&](const char* sufijo) { return Texto(v, (QByteArray(prefijo) + sufijo).constData()); };
    for (int r = 0; r < 7; ++r) {
        const auto& s = f.sufijos[r];
        // The third pair of the last two rows has neither a name nor a field, so both of its cells
        // are written empty.
        Recuadr(b, anchos, {f.comunidades[r][0], campo(s[0]), f.comunidades[r][1], campo(s[1]), f.comunidades[r][2],
                            s[2] ? campo(s[2]) : QString()});
    }
    // The total's title goes in the first cell and the total field's value in the sixth; the cells
    // between them stay empty.
    Resalt(b, anchos, {total, QString(), QString(), QString(), QString(), Texto(v, campoTotal)});
}

// A field or total of a budget by its name without prefix.
inline QString ValorPresup(const ctlPresup& pre, const char* nombre)
{
    // Tries the entry field "tbn<name>" first and then the read-only total "tbb<name>", so callers
    // pass names without a prefix, such as "PerlKova" or "TotCostTot".
    QWidget* w = pre.findChild<QWidget*>(QLatin1String("tbn") + QLatin1String(nombre));
    if (!w)
        w = pre.findChild<QWidget*>(QLatin1String("tbb") + QLatin1String(nombre));
    if (!w)
        qFatal("no existe el campo del presupuesto %s", nombre);
    return Texto(w);
}

// The budget tables of a programme (progr: "preProgr_<i>") or a project ("preProy_<i>"): one, or
// one per execution year of a multi-year programme.
inline void Presupuestos(QByteArray& b, const Fijos& f, QWidget* v, const char* nomPresup, bool progr)
{
    clsDatSolic& oDat = DatSolic();
    // EstPA() == 1 marks a multi-year programme, as in Annex III's "Programa plurianual." line.
    const bool plurianual = oDat.EstPA() == 1;
    const int anio = f.Anio(oDat.CodExp());
    // A multi-year programme gets one table per execution year; everything else gets exactly one.
    const int nTablas = plurianual ? f.NumAniosEjec(oDat.CodExp()) : 1;
    const QString caption = Texto(v, "fraPresups");
    const auto a = {20, 20, 20, 20, 20};
    const QString e;
    // One budget row: its title (nullptr for an untitled row) and its four field names, in the
    // column order of the header written below.
    struct Concepto {
        const QString* texto;
        const char* v[4];
    };
    for (int t = 0; t < nTablas; ++t) {
        // Multi-year budgets are numbered from 1 ("preProgr_1", "preProgr_2", …). A single budget
        // is "<name>_0", or the plain name when there is no "_0".
        const int indice = plurianual ? t + 1 : 0;
        auto* pre = v->findChild<ctlPresup*>(QLatin1String(nomPresup) + QLatin1Char('_') + QString::number(indice));
        if (!pre && indice == 0)
            pre = v->findChild<ctlPresup*>(QLatin1String(nomPresup));
        if (!pre)
            qFatal("no existe el presupuesto %s_%d", nomPresup, indice);
        // Writes n rows. A null title becomes an empty first cell, and each of the other four
        // cells comes from ValorPresup, which stops the program on an unknown field.
        auto filas = [&](const Concepto* c, int n) {
            for (int i = 0; i < n; ++i)
                Recuadr(b, a, {c[i].texto ? *c[i].texto : e, ValorPresup(*pre, c[i].v[0]), ValorPresup(*pre, c[i].v[1]),
                               ValorPresup(*pre, c[i].v[2]), ValorPresup(*pre, c[i].v[3])});
        };
        // Table t is headed by the call year plus t: a call year Y with three execution years
        // gives titles for Y, Y+1 and Y+2.
        Tit2(b, QString::number(anio + t) + QLatin1Char(' ') + caption);
        Resalt(b, a, {f.conceptos, f.solicitada, f.otrasSubv, f.propia, f.costeTotal});
        // An all-empty boxed row follows the header, as the separator before the first section.
        Recuadr(b, a, {e, e, e, e, e});

        // A programme uses its budget control's own section captions; a project uses the fixed
        // "7.1. GASTOS CORRIENTES" and "7.2. GASTOS DE INVERSIÓN".
        Resalt(b, a, {progr ? pre->CaptionSeccion(1) : f.gastCorr71, e, e, e, e});
        const Concepto corrientes[] = {
            {&f.personal, {"PerlKova", "PerlOtras", "PerlProp", "TotCostePerl"}},
            {&f.mantenimiento, {"MantKova", "MantOtras", "MantProp", "TotCosteMant"}},
            {&f.dietas, {"DietKOVA", "DietOtras", "DietProp", "TotCosteDiet"}},
            {&f.totCorr, {"TotCorrKOVA", "TotCorrOtras", "TotCorrProp", "TotCorrCoste"}},
        };
        filas(corrientes, 4);

        Resalt(b, a, {progr ? pre->CaptionSeccion(2) : f.gastInv72, e, e, e, e});
        const Concepto inversion[] = {
            {&f.inmuebles, {"InmKova", "InmOtras", "InmProp", "TotCosteInm"}},
            {&f.obras, {"ObrasKova", "ObrasOtras", "ObrasProp", "TotCosteObras"}},
            {&f.equipamiento, {"EquipKOVA", "EquipOtras", "EquipProp", "TotCosteEquip"}},
            {&f.totInv, {"TotInvKOVA", "TotInvOtras", "TotInvProp", "TotTotalesInv"}},
            {&f.totCorrInv, {"TotCorrInvKOVA", "TotCorrInvOtras", "TotCorrInvProp", "TotTotalesCorrInv"}},
        };
        // Only programmes get the fifth row, the combined current and investment total; projects
        // stop after the investment total.
        filas(inversion, progr ? 5 : 4);

        // The management section, with its untitled IRPF row and its total, appears only in a
        // programme budget outside the special call.
        if (progr && !f.esp) {
            Resalt(b, a, {pre->CaptionSeccion(3), e, e, e, e});
            const Concepto admon[] = {
                {nullptr, {"IRPFKova", "IRPFOtras", "IRPFProp", "TotGastIRPF"}},
                {&f.totAdmon, {"TotGastIRPFKOVA", "TotGastIRPFOtras", "TotGastIRPFProp", "TotAdmon"}},
            };
            filas(admon, 2);
        }
        // The closing row always holds the budget's four grand totals, whatever sections were
        // written above it.
        Resalt(b, a, {f.total, ValorPresup(*pre, "TotKOVA"), ValorPresup(*pre, "TotOtras"), ValorPresup(*pre, "TotProp"),
                      ValorPresup(*pre, "TotCostTot")});
    }
}

// The loaded window of that name, through the hook the generators ask by (loaded now if the
// level did not load it).
inline QWidget* Ventana(const char* nombre)
{
    // Asks the generators' hook for the window. With no hook installed, or no window returned, the
    // program stops.
    QWidget* v = Listados::ganchos().cargaVentana ? Listados::ganchos().cargaVentana(QLatin1String(nombre)) : nullptr;
    if (!v)
        qFatal("sin la ventana %s", nombre);
    return v;
}

// --- The annexes --------------------------------------------------------------------------------

// Annex II's body (after the header block) and its end.
inline void AnexoII(QByteArray& b, Fijos& f, bool definitivo, bool saltoPag)
{
    clsDatSolic& oDat = DatSolic();
    const bool esp = f.esp;
    // Every window is fetched before anything is written, so a missing one stops the program
    // before any byte of this annex is appended.
    QWidget* v22 = Ventana("frmAnx22");
    QWidget* v233 = Ventana("frmAnx233");
    QWidget* v24 = Ventana("frmAnx24");
    QWidget* v243 = Ventana("frmAnx243");
    QWidget* v244 = Ventana("frmAnx244");
    QWidget* v251 = Ventana("frmAnx251");
    QWidget* v26 = Ventana("frmAnx26");
    QWidget* v27 = Ventana("frmAnx27");
    // frmAnx29 (volunteers per community) is loaded only outside the special call; a null v29
    // later skips its section.
    QWidget* v29 = esp ? nullptr : Ventana("frmAnx29");
    const QString e;
    // A one-character string, appended to the counts of the volunteer courses.
    const QString nbsp(QChar(0x00A0));

    Titulo(b, f, f.anexoII, definitivo);
    Tit1(b, f.memEnt);
    Tit2(b, f.entSolic);
    Resalt(b, {75, 25}, {f.nombre, f.nif});
    // The entity's name and NIF come from the context, not from a window.
    Recuadr(b, {75, 25}, {oDat.NomEnt(), oDat.NIFEnt()});

    Tit2(b, Texto(v22, "fraDatJuntaDirect"));
    // The first grid with a header: its translated titles are cached the first time and reused on
    // later runs.
    Grd(b, f, v22, "grdJunta", {33, 33, 17, 17});

    Tit2(b, Texto(v22, "lblFinesEntAmbActuacion"));
    Tit3Recuadro(b, Texto(v22, "fraFinesEnt"), Texto(v22, "tbaFin"));
    Tit3(b, Texto(v22, "fraFedHijas"));
    Grd(b, f, v22, "grdConfedFed", {15, 85});
    Tit3Recuadro(b, Texto(v233, "fraAmbTerrit"), Texto(v233, "tbaAmbTerrit"));
    Tit3(b, Texto(v233, "fraLugaresEnt"));
    // Only the ticked communities of the grid are listed, one full-width boxed cell each.
    FilasMarcadas(b, Rejilla(v233, "grdCCAA"), {100});
    Tit3Recuadro(b, Texto(v233, "fraFecConst"), Texto(v233, "tbaFecConst"));
    Tit3Recuadro(b, Texto(v233, "fraFecDeclaracion"), Texto(v233, "tbaFecUtil"));
    Tit3(b, Texto(v233, "fraFedPadres"));
    // Federations: the code-description columns show only their descriptions.
    Grd(b, f, v233, "grdFed", {15, 35, 10, 25, 15}, false, true);

    Tit2(b, Texto(v24, "lblEstructGest"));
    Tit3(b, Texto(v24, "fraInm"));
    Tit3(b, Texto(v24, "fraInmProp"));
    Grd(b, f, v24, "grdInmProp", {50, 50});
    Resalt(b, {50, 50}, {f.total, Texto(v24, "tbbInmProp")});
    Tit3(b, Texto(v24, "fraInmArrend"));
    Grd(b, f, v24, "grdInmArrend", {50, 50});
    Resalt(b, {50, 50}, {f.total, Texto(v24, "tbbInmArrend")});
    Tit3(b, Texto(v24, "fraSitEval"));
    Grd(b, f, v24, "grdEvaluaCalidad", {100});

    Tit3(b, Texto(v243, "fraPerl"));
    const auto tercios = {33, 33, 33};
    Tit3(b, Texto(v243, "fraPerlFijo"));
    Grd(b, f, v243, "grdPerlFijo", tercios);
    Resalt(b, tercios, {f.total, Texto(v243, "tbbTotPerlFijo"), Texto(v243, "tbbTotHorasPerlFijo")});
    Tit3(b, Texto(v243, "fraPerlEventual"));
    Grd(b, f, v243, "grdPerlEvent", tercios);
    Resalt(b, tercios, {f.total, Texto(v243, "tbbTotPerlEvent"), Texto(v243, "tbbTotHorasPerlEvent")});
    Tit3(b, Texto(v243, "fraPerlOtros"));
    Grd(b, f, v243, "grdPerlOtros", tercios);
    Resalt(b, tercios, {f.total, Texto(v243, "tbbTotPerlOtros"), Texto(v243, "tbbTotHorasPerlOtros")});
    // The label and the frame caption are joined with one space into a single heading.
    Tit3(b, Texto(v243, "lblSitEspFomentoEmpleo") + QLatin1Char(' ') + Texto(v243, "fraSitEspEmpleo"));
    Recuadro(b, Texto(v243, "tbaSitEsp"));

    Tit3(b, Texto(v244, "fraPartSocialVol"));
    // The special call adds the total of members and a heading for volunteers before the volunteer
    // grid.
    if (esp) {
        Tit3(b, Texto(v244, "fraNumSociosESP"));
        Recuadro(b, f.numTotal + Texto(v244, "tbnNumSoc"));
        Tit3(b, Texto(v244, "fraPerlVol"));
    }
    // Reads element 1 of the lblPerVolPerm array, or the single label of that name.
    Tit3(b, Texto(v244, "fraPerlVolPerm") + QLatin1Char(' ') + TextoElemento(v244, "lblPerVolPerm", 1));
    const auto anchosVol = {35, 35, 15, 15};
    Grd(b, f, v244, "grdPerlVol", anchosVol);
    // The total row leaves the second column empty and puts the two totals under the grid's last
    // two columns.
    Resalt(b, anchosVol, {f.total, e, Texto(v244, "tbbTotPerlVol"), Texto(v244, "tbbTotHorasPerlVol")});
    if (esp) {
        Tit3Recuadro(b, Texto(v244, "fraPartictVolESP") + QLatin1Char(' ') + Texto(v244, "lblDocumAcredEsp"),
                     f.numTotal + Texto(v244, "tbnNumVolEsp"));
        Tit3Recuadro(b, Texto(v244, "fraActivESP"), f.detActiv + Texto(v244, "tbaDet"));
        Tit3(b, Texto(v244, "fraFormVolESP"));
        Recuadr(b, {50, 50}, {f.numCursos + Texto(v244, "tbnNumCursVol"), f.volFormados + Texto(v244, "tbnTotVolFormac")});
    } else {
        Tit3Recuadro(b, Texto(v244, "fraParticpVolNORM") + QLatin1Char(' ') + Texto(v244, "lblDocumAcredNorm"),
                     f.numTotal + Texto(v244, "tbnNumVolNorm"));
    }

    {
        QWidget* v = v251;
        // This whole block reuses the three-column widths; the section captions and the "Cuantía"
        // header go into the first and third cells.
        const auto a = tercios;
        Tit2(b, Texto(v, "lblPresupAnioAnt"));
        Tit3(b, Texto(v, "fraIngr"));
        Resalt(b, a, {Texto(v, "lblFinancProp"), e, f.cuantia});
        Recuadr(b, a, {Texto(v, "lblCuotasSoc"), e, Texto(v, "tbnIngrSoc")});
        Recuadr(b, a, {Texto(v, "lblOtrosIngr"), e, Texto(v, "tbnIngrOtros")});
        Resalt(b, a, {f.totalA, e, Texto(v, "tbbTotIngrFinancPropia")});
        // A blank spacer row between the income blocks A, B and C.
        Norm(b, {e, e, e});
        Resalt(b, a, {Texto(v, "fraSubvRecib"), f.organo, f.cuantia});
        // The emphasised row above supplies this grid's header, so sinCab is set. The grid must
        // still have exactly three columns.
        Grd(b, f, v, "grdSubvRecib", a, true);
        Resalt(b, a, {f.totalB, e, Texto(v, "tbbTotSubvRecib")});
        Norm(b, {e, e, e});
        Resalt(b, a, {Texto(v, "fraOtrasFntFinanc"), f.procedencia, f.cuantia});
        Grd(b, f, v, "grdOtrasFnt", a, true);
        Resalt(b, a, {f.totalC, e, Texto(v, "tbbTotOtrasFnt")});
        Norm(b, {e, e, e});
        Resalt(b, a, {f.totalIngrABC, e, Texto(v, "tbbTotIngr")});

        Tit3(b, Texto(v, "fraGastos"));
        Resalt(b, a, {Texto(v, "lblGastosCorrientes"), e, f.cuantia});
        Recuadr(b, a, {Texto(v, "lblPerl"), e, Texto(v, "tbnGastPerl")});
        Recuadr(b, a, {Texto(v, "lblmant"), e, Texto(v, "tbnGastMant")});
        Recuadr(b, a, {Texto(v, "lblActivs"), e, Texto(v, "tbnGastActiv")});
        Recuadr(b, a, {Texto(v, "lblOtrosGastos"), e, Texto(v, "tbnGastOtros")});
        Resalt(b, a, {f.totGastCorr, e, Texto(v, "tbbTotGastCorr")});
        Norm(b, {e, e, e});
        Resalt(b, a, {Texto(v, "fraInvers"), e, f.cuantia});
        // The investment grid has two columns {66, 33}, narrower than the three-column rows around
        // it.
        Grd(b, f, v, "grdInv", {66, 33}, true);
        Resalt(b, a, {f.totGastInv, e, Texto(v, "tbbTotGastInv")});
        Norm(b, {e, e, e});
        Resalt(b, a, {f.totGast, e, Texto(v, "tbbTotGast")});
        Norm(b, {e, e, e});

        Tit3(b, Texto(v, "lblResumAniosAnt"));
        Recuadr(b, a, {f.totIngr, e, Texto(v, "tbbResumTotIngr")});
        Recuadr(b, a, {f.totGast, e, Texto(v, "tbbResumTotGast")});
        Recuadr(b, a, {f.diferencia, e, Texto(v, "tbbResumDif")});
        auto* chk = qobject_cast<QAbstractButton*>(Control(v, "chkHayAudit"));
        // "Sí" when chkHayAudit is a ticked button, and "No" otherwise, including when the control
        // is not a button.
        Tit3(b, Texto(v, "lblHaRealizadoAudit") + (chk && chk->isChecked() ? f.si : f.no));
    }

    {
        QWidget* v = v26;
        // The forecast block has two columns: a concept and its amount.
        const auto a = {50, 50};
        Tit2(b, Texto(v, "lblPrevGastIngr"));
        Resalt(b, a, {Texto(v, "fraIngr"), f.cuantia});
        Recuadr(b, a, {Texto(v, "lblFinancProp"), Texto(v, "tbnIngrPropio")});
        Recuadr(b, a, {Texto(v, "lblSubvs"), Texto(v, "tbnSubv")});
        Recuadr(b, a, {Texto(v, "lblOtrasFnt"), Texto(v, "tbnOtrosIngr")});
        Recuadr(b, a, {f.totIngr, Texto(v, "tbbTotIngr")});
        Resalt(b, a, {Texto(v, "fraGast"), f.cuantia});
        Recuadr(b, a, {Texto(v, "lblCorrientes"), e});
        Recuadr(b, a, {Texto(v, "lblPerl"), Texto(v, "tbnPrevGastPerl")});
        Recuadr(b, a, {Texto(v, "lblmant"), Texto(v, "tbnPrevGastMant")});
        Recuadr(b, a, {Texto(v, "lblActiv"), Texto(v, "tbnPrevGastActiv")});
        Recuadr(b, a, {Texto(v, "lblOtrosGastos"), Texto(v, "tbnPrevOtrosGast")});
        Recuadr(b, a, {f.totGastCorr, Texto(v, "tbbTotGastCorr")});
        Recuadr(b, a, {Texto(v, "fraInvers"), e});
        // The forecast investment grid has two columns and no header of its own, like grdInv
        // above.
        Grd(b, f, v, "grdPrevInv", a, true);
        Recuadr(b, a, {f.totGastInv, Texto(v, "tbbTotGastInv")});
        Recuadr(b, a, {f.totGast, Texto(v, "tbbTotGast")});
        Resalt(b, a, {Texto(v, "lblResumAnioCurso"), e});
        Recuadr(b, a, {f.totIngr, Texto(v, "tbbResumTotIngr")});
        Recuadr(b, a, {f.totGast, Texto(v, "tbbResumTotGast")});
        Recuadr(b, a, {f.diferencia, Texto(v, "tbbResumDif")});
    }

    // The representation by community appears only outside the special call. The specialisation
    // section that follows is written in both cases.
    if (!esp) {
        Tit2(b, Texto(v27, "fraRepresentNORM"));
        Tit3(b, Texto(v27, "lblDescr"));
        Comunidades(b, f, v27, "tbnNumSoc", f.numSoc, f.totSoc, "tbbNumTotSoc");
    }

    Tit2(b, Texto(v27, "fraEspecializacion"));
    Tit3(b, Texto(v27, "fraColect"));
    // Only the ticked groups are listed, showing their first three columns.
    FilasMarcadas(b, Rejilla(v27, "grdColect"), {10, 20, 70});
    Tit3(b, Texto(v27, "fraProgrColect"));
    // Seven columns, with the code-description columns reduced to their descriptions.
    Grd(b, f, v27, "grdProgr", {26, 6, 5, 23, 14, 14, 14}, false, true);

    // Non-null only outside the special call, as set where the windows are fetched.
    if (v29) {
        Tit2(b, Texto(v29, "fraVolNORM"));
        Tit3(b, Texto(v29, "lblDescr"));
        Comunidades(b, f, v29, "tbnNumVol", f.numVol, f.totVol, "tbbNumTotVol");
        Tit3Recuadro(b, Texto(v29, "fraDetActiv"), Texto(v29, "tbaDet"));
        Tit3(b, Texto(v29, "fraCursosVol"));
        Resalt(b, {50, 50}, {f.numCursosTit, f.volFormadosTit});
        // Each count gets a trailing no-break space, as the other numeric values written as plain
        // boxes here do (tbnCostSubcontr, tbnImptIRPF).
        Recuadr(b, {50, 50}, {Texto(v29, "tbnNumCursVol") + nbsp, Texto(v29, "tbnTotVolFormac") + nbsp});
    }

    // Signature block, and a page break when saltoPag asks for one.
    Termina(b, f, saltoPag);
}

// Annex III of the context's programme.
inline void AnexoIII(QByteArray& b, Fijos& f, bool definitivo, bool saltoPag)
{
    clsDatSolic& oDat = DatSolic();
    const bool esp = f.esp;
    QWidget* v32 = Ventana("frmAnx32");
    QWidget* v34 = Ventana("frmAnx34");
    // frmAnx35 (localisation) is loaded only outside the special call.
    QWidget* v35 = esp ? nullptr : Ventana("frmAnx35");
    QWidget* v36 = Ventana("frmAnx36");
    QWidget* v371 = Ventana("frmAnx371");
    QWidget* v372 = Ventana("frmAnx372");
    QWidget* v373 = Ventana("frmAnx373");
    QWidget* v38 = Ventana("frmAnx38");
    const QString e;
    const QChar nbsp(0x00A0);
    const auto tercios = {33, 33, 33};

    Titulo(b, f, f.anexoIII, definitivo);
    // Three no-break spaces separate the title from the programme's code.
    Tit1Centr(b, f.memProgr + QString(3, nbsp) + oDat.CodProgr());
    // The same EstPA() == 1 test that makes Presupuestos write one table per year.
    Tit1Centr(b, oDat.EstPA() == 1 ? f.plurianual : f.anual);
    Tit2(b, f.entidad);
    Resalt(b, {50, 50}, {f.nombre, f.nif});
    Recuadr(b, {50, 50}, {oDat.NomEnt(), oDat.NIFEnt()});
    Tit2(b, f.denomProgr2);
    Recuadro(b, oDat.NomProgr());

    Tit2(b, Texto(v32, "fraColect"));
    Resalt(b, {50, 50}, {f.colectivo, f.prioridad});
    // Both selectors show their full code-description text, or nothing when they are empty.
    Recuadr(b, {50, 50}, {CodDesc(v32, "cddColect"), CodDesc(v32, "cddPrioridad")});
    Tit2(b, Texto(v32, "fraDescrFines"));
    Tit3Recuadro(b, Texto(v32, "fraNecSoc"), Texto(v32, "tbaNecSoc"));
    Tit3Recuadro(b, Texto(v32, "fraCont"), Texto(v32, "tbaDescProgr"));
    Tit3Recuadro(b, Texto(v32, "fraObj"), Texto(v32, "tbaObjProgr"));
    Tit3(b, Texto(v34, "fraActiv"));
    Grd(b, f, v34, "grdActivProgr", {40, 20, 20, 9, 11});

    // The beneficiaries section, with its grid and selection criteria, appears only outside the
    // special call.
    if (!esp) {
        Tit3(b, Texto(v34, "fraBenef"));
        Txt(b, Texto(v34, "lblNumBenef"));
        Grd(b, f, v34, "grdNumBenef", tercios);
        Txt(b, Texto(v34, "lblCritSel"));
        Recuadro(b, Texto(v34, "tbaCritBenef"));
        Txt(b, Texto(v34, "lblCritDeterm"));
        Recuadro(b, Texto(v34, "tbaCritImptBenef"));
    }
    Tit3(b, Texto(v34, "fraIndicPrev"));
    Grd(b, f, v34, "grdObj", tercios);
    Tit3Recuadro(b, Texto(v34, "fraSistCalidad"), Texto(v34, "tbaSistCalidad"));

    // Eight columns, with codes stripped from the code-description columns; the total amount goes
    // in the last cell.
    if (v35) {
        const auto a = {12, 12, 16, 15, 26, 7, 5, 12};
        Tit2(b, Texto(v35, "fraLocaliz"));
        Grd(b, f, v35, "grdLocaliz", a, false, true);
        Resalt(b, a, {f.totales, e, e, e, e, e, e, Texto(v35, "tbbTotCuant")});
    }

    // The programme's budget tables: the control's own section captions, the fifth investment row
    // and, outside the special call, the management section.
    Presupuestos(b, f, v36, "preProgr", true);

    {
        Tit2(b, Texto(v371, "fraGestProgr"));
        Tit3(b, Texto(v371, "fraMediosPers"));
        Txt(b, Texto(v371, "fraDatEquip"));
        // The staff grid has seven columns, with the totals under columns 3 to 7 and the first
        // cell titled "Totales".
        const auto a = {34, 5, 10, 10, 13, 14, 14};
        Grd(b, f, v371, "grdProfalProgr", a);
        Resalt(b, a, {f.totales, e, Texto(v371, "tbbNumTotal"), Texto(v371, "tbbHoras"), Texto(v371, "tbbRetrib"), Texto(v371, "tbbSS"),
                      Texto(v371, "tbbTOTAL")});
        Txt(b, Texto(v371, "fraPersVol"));
        // The volunteer grid has five columns; its total row fills only the number and hours
        // columns.
        const auto c = {40, 5, 10, 35, 10};
        Grd(b, f, v371, "grdVolProgr", c);
        Resalt(b, c, {f.total, e, Texto(v371, "tbbTotNum"), e, Texto(v371, "tbbTotNumHoras")});
    }

    Tit3Recuadro(b, Texto(v372, "fraMediosTecn"), Texto(v372, "tbaDescMedTecn"));
    Tit3Recuadro(b, Texto(v372, "fraSubcontr"), Texto(v372, "tbaDescSubContr"));
    Txt(b, Texto(v372, "lblCosteSubcontr"));
    // The subcontracting cost is written with a trailing no-break space, like the other numeric
    // values in plain boxes.
    Recuadro(b, Texto(v372, "tbnCostSubcontr") + nbsp);

    Tit3(b, Texto(v373, "fraSubvAnt"));
    // The previous IRPF subsidy appears only outside the special call, as one header row and one
    // boxed row of three values.
    if (!esp) {
        Tit3(b, Texto(v373, "fraConvIRPFNORM"));
        Resalt(b, tercios, {f.cuantiaSubv, f.organo, f.fecFin});
        Recuadr(b, tercios, {Texto(v373, "tbnImptIRPF") + nbsp, Texto(v373, "tbaOrg"), Texto(v373, "tbfFecFin")});
    }
    Tit3(b, Texto(v373, "fraOtrasConv"));
    Grd(b, f, v373, "grdSubAntProgrKova", tercios);
    Tit3(b, Texto(v373, "lblSubvAntProgrOtras"));
    Grd(b, f, v373, "grdSubAntProgrOtras", tercios);
    Tit3Recuadro(b, Texto(v373, "fraProgrSimil") + QLatin1Char(' ') + Texto(v373, "lblProgrSimil"), Texto(v373, "tbaProgrSimil"));

    Tit2(b, Texto(v38, "lblAcuerColab"));
    // Element 1 of the lblAcuerdColab array is appended to the frame's caption.
    Tit3Recuadro(b, Texto(v38, "fraAcuerColab") + QLatin1Char(' ') + TextoElemento(v38, "lblAcuerdColab", 1), Texto(v38, "tbaAcuerColab"));
    Tit3Recuadro(b, Texto(v38, "fraAyudas"), Texto(v38, "tbaAYD"));
    // Element 0 of lblGastPrevEjSuc is the one read here, unlike the element-1 labels elsewhere.
    Tit2(b, Texto(v38, "fraGastPrev") + QLatin1Char(' ') + TextoElemento(v38, "lblGastPrevEjSuc", 0));
    Recuadro(b, Texto(v38, "tbaGastPrev"));

    Termina(b, f, saltoPag);
}

// Annex IV of the context's project.
inline void AnexoIV(QByteArray& b, Fijos& f, bool definitivo, bool saltoPag)
{
    clsDatSolic& oDat = DatSolic();
    // Annex IV has no special-call variants, so its seven windows are always fetched.
    QWidget* v42 = Ventana("frmAnx42");
    QWidget* v44 = Ventana("frmAnx44");
    QWidget* v45 = Ventana("frmAnx45");
    QWidget* v46 = Ventana("frmAnx46");
    QWidget* v471 = Ventana("frmAnx471");
    QWidget* v472 = Ventana("frmAnx472");
    QWidget* v48 = Ventana("frmAnx48");
    const QString e;
    const QChar nbsp(0x00A0);
    const auto tercios = {33, 33, 33};

    Titulo(b, f, f.anexoIV, definitivo);
    // The project's title line uses the left-aligned level-1 style, whereas Annex III centres the
    // programme's title.
    Tit1(b, f.memProy + QString(3, nbsp) + oDat.CodProy());
    Tit2(b, f.entSolic);
    Resalt(b, {75, 25}, {f.nombre, f.nif});
    Recuadr(b, {75, 25}, {oDat.NomEnt(), oDat.NIFEnt()});
    Tit2(b, f.entEjec);
    Resalt(b, {75, 25}, {f.nombre, f.nif});
    // The executing entity's name and NIF come from the project window, while the applicant's come
    // from the context.
    Recuadr(b, {75, 25}, {Texto(v42, "tbaNomEntEjec"), Texto(v42, "tbaNIFEntEjec")});
    Tit2(b, f.denomProgr3);
    Recuadro(b, oDat.NomProgr());
    Tit2(b, f.denomProy4);
    Recuadro(b, oDat.NomProy());

    Tit2(b, Texto(v42, "fraDescr"));
    Tit3Recuadro(b, Texto(v42, "fraJustif"), Texto(v42, "tbaNecSoc"));
    Tit3Recuadro(b, Texto(v42, "fraDescrCont"), Texto(v42, "tbaDescrCont"));
    Tit3Recuadro(b, Texto(v42, "fraObj"), Texto(v42, "tbaObj"));
    Tit3(b, Texto(v44, "fraActiv"));
    Grd(b, f, v44, "grdActiv", {40, 18, 20, 9, 13});

    Tit3(b, Texto(v44, "fraBenef"));
    // The beneficiary sub-headings are elements of label arrays: lblBenef_1, then lblCrit_2 and
    // lblCrit_6.
    Resalt(b, {100}, {TextoElemento(v44, "lblBenef", 1)});
    Grd(b, f, v44, "grdNumBenef", tercios);
    Resalt(b, {100}, {TextoElemento(v44, "lblCrit", 2)});
    Recuadro(b, Texto(v44, "tbaCritSelBenef"));
    Resalt(b, {100}, {TextoElemento(v44, "lblCrit", 6)});
    Recuadro(b, Texto(v44, "tbaCritDetAport"));

    Tit2(b, Texto(v45, "fraLocaliz"));
    const auto anchosLoc = {28, 28, 27, 12};
    Resalt(b, anchosLoc, {f.ccaa, f.provincia, f.localidad, f.beneficiarios});
    // Descriptions only, without codes; unlike CodDesc, they are read even from an empty selector.
    Recuadr(b, anchosLoc, {Descripcion(v45, "cddCCAA"), Descripcion(v45, "cddProv"), Descripcion(v45, "cddLoc"), Texto(v45, "tbnNumBenef")});

    // The project's budget tables: the fixed 7.1 and 7.2 captions, four investment rows and no
    // management section.
    Presupuestos(b, f, v46, "preProy", false);

    {
        Tit2(b, Texto(v471, "fraGesttProy"));
        Tit3(b, Texto(v471, "fraMediosPers"));
        Txt(b, Texto(v471, "fraDatGlobales"));
        // Seven staff columns, whose totals fill columns 3 to 7.
        const auto a = {26, 6, 12, 19, 19, 9, 9};
        Grd(b, f, v471, "grdDatGlobEquip", a);
        Resalt(b, a, {f.totales, e, Texto(v471, "tbbTotNum"), Texto(v471, "tbbTotNumHoras"), Texto(v471, "tbbTotRetrib"),
                      Texto(v471, "tbbTotSS"), Texto(v471, "tbbTotGast")});
        Txt(b, Texto(v471, "fraPersVol"));
        // Five volunteer columns; the total row leaves the second and fourth cells empty.
        const auto c = {37, 6, 10, 37, 10};
        Grd(b, f, v471, "grdPerlVol", c);
        Resalt(b, c, {f.totales, e, Texto(v471, "tbbTotNumVol"), e, Texto(v471, "tbbTotNumHorasVol")});
    }

    Tit3Recuadro(b, Texto(v472, "fraMediosTecn"), Texto(v472, "tbaMedTecn"));
    Tit3Recuadro(b, Texto(v472, "fraSubcontr") + QLatin1Char(' ') + Texto(v472, "lblSubcontrPrev"), Texto(v472, "tbaActivSubcontr"));
    Txt(b, Texto(v472, "lblCosteSubcontr"));
    Recuadro(b, Texto(v472, "tbnCostSubcontr") + nbsp);
    Tit3(b, Texto(v472, "lblSubvAnt"));
    // The previous-year subsidies grid must have exactly three columns to match these widths.
    Grd(b, f, v472, "grdSubvAnioAnt", {20, 60, 20});

    Tit2(b, Texto(v48, "lblAyudColab"));
    Tit3Recuadro(b, Texto(v48, "fraColab") + QLatin1Char(' ') + TextoElemento(v48, "lblAcuerdColab", 1), Texto(v48, "tbaAcdoColab"));
    Tit3Recuadro(b, Texto(v48, "fraAyudas"), Texto(v48, "tbaOtrasAyd"));
    Tit2(b, Texto(v48, "fraGastPrev") + QLatin1Char(' ') + TextoElemento(v48, "lblGastPrevEjSuc", 0));
    Recuadro(b, Texto(v48, "tbaGastPrev"));

    // Ends like Annexes II and III: the signature block, then the page break when saltoPag is set.
    Termina(b, f, saltoPag);
}

} // namespace AnexosCrudos
