/*
 * Implements the grid data side declared in Grd.h: it splits the design lists, picks and binds the
 * grid's SELECT, turns stored values into cell texts and cell texts back into bound values, and
 * sends saves to the module of the grid's kind. LeeFilas is the loading path: SQLGrd gives the
 * statement, a clsCursor reads it, and DatoMostrado formats each cell. For hierarchical grids it
 * then marks group starts with IniciosGrupo and may blank repeated parent columns; for check grids
 * it asks "sql/select2" once per row. The saving modules rely on SustituyeCeldas and ValorSQLCelda
 * to bind each row's cells.
 */
#include "binding/Grd.h"

#include "binding/CED.h"
#include "binding/GrdChk.h"
#include "binding/GrdJerarq.h"
#include "binding/GrdPlano.h"
#include "data/AccesoBD.h"
#include "data/clsCursor.h"
#include "interchange/DocumentoXML.h"
#include "util/Errores.h"
#include "util/Fechas.h"
#include "util/Formatos.h"

#include <algorithm>

namespace Grd {

namespace {

// The letter that decides how a format shows a value: its first, upper case.
QChar letraFormato(const QString& f) { return f.isEmpty() ? QChar() : f.at(0).toUpper(); }

// Ends every format DatoMostrado cannot show; being noreturn, its callers need no value after the
// call.
[[noreturn]] void formatoNoValido(const QString& f)
{
    Errores::InformaError({QStringLiteral("Error en Grd.DatoMostrado: formato no válido"), QStringLiteral("Formato=") + f});
}

// The statement with "$k" and "$SEQ" (outside quoted text) turned into "?" bound to valor(k)
// and the sequence, and the catalogue's variables bound, in one reading.
template <class F> SentenciaGrd sustituye(const QString& s, F valor, const QString& sSeq)
{
    // The callback gets the name with its leading character, dropped by mid(1): "$12" gives rest
    // "12" and the value of column 12; "SEQ" is bound only when a sequence was given, and nullopt
    // leaves the name to SustituyeVars.
    return CED::SustituyeVars(s, {}, [&](QStringView nombre) -> std::optional<Variante> {
        const QStringView resto = nombre.mid(1);
        if (std::all_of(resto.begin(), resto.end(), [](QChar c) { return c.isDigit(); }))
            return valor(resto.toInt());
        if (!sSeq.isEmpty() && resto == QLatin1String("SEQ"))
            return Variante(sSeq);
        return std::nullopt;
    });
}

// The hierarchical configuration is tried first, so a grid that has both configurations is read as
// hierarchical, as in SQLGrd and Ctl2BD.
QString configDe(const Rejilla& g)
{
    if (g.EsJerarquico())
        return g.ConfigJerarq();
    if (g.EsChk())
        return g.ConfigChk();
    Errores::InformaError({QStringLiteral("No se puede usar configuración XML en este grid.")});
}

} // namespace

// --- Lists ------------------------------------------------------------------------------------

QStringList Elementos(const QString& sLista)
{
    // Blank items are dropped, not kept as empty places, so "T, ,D" has two items and D becomes
    // column 2.
    QStringList r;
    for (const QString& e : sLista.split(QLatin1Char(',')))
        if (!e.trimmed().isEmpty())
            r.append(e);
    return r;
}

// value() gives "" for a column beyond the list and for iCol 0.
QString FormatoCol(const Rejilla& g, int iCol) { return Elementos(g.Formatos()).value(iCol - 1); }

bool EsFormatoSuma(const QString& sFormato) { return sFormato.startsWith(QLatin1String("SUM-"), Qt::CaseInsensitive); }

QList<int> ColumnasSuma(const QString& sFormato)
{
    QList<int> r;
    // mid(4) skips "SUM-"; parts that are not whole numbers above 0 are dropped, so "SUM-1+x+0+3"
    // adds columns 1 and 3.
    for (const QString& c : sFormato.mid(4).split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int k = c.trimmed().toInt(&ok);
        if (ok && k > 0)
            r.append(k);
    }
    return r;
}

// A blank cell reads as 0 and counts as read, so empty cells neither stop a sum nor reach SQL as
// text.
bool LeeNumeroCelda(const QString& sTexto, double* d)
{
    if (sTexto.trimmed().isEmpty()) {
        *d = 0;
        return true;
    }
    return Formatos::LeeNumero(sTexto, d);
}

QString FormatoSuma(double dSuma, bool bConDecimales)
{
    return bConDecimales ? Formatos::FormatoImporte(dSuma) : Formatos::FormatoEntero(dSuma);
}

// --- Statements and configuration -----------------------------------------------------------------

SentenciaGrd SQLGrd(const Rejilla& g, const ListaVariantes& parametros)
{
    // Hierarchical and check grids take their SELECT only from the XML configuration; CodSQLSel
    // and SQL apply to flat grids alone.
    if (g.EsJerarquico())
        return CED::SustituyeVars(DatConfig(g, QStringLiteral("sql/select")), parametros);
    if (g.EsChk())
        return CED::SustituyeVars(DatConfig(g, QStringLiteral("sql/select1")), parametros);
    QString s;
    if (!g.CodSQLSel().isEmpty())
        s = CED::SentPorCodigo(g.CodSQLSel());
    // An empty catalogue answer falls back to the grid's own SQL property.
    if (s.isEmpty())
        s = g.SQL();
    return s.isEmpty() ? SentenciaGrd() : CED::SustituyeVars(s, parametros);
}

QString DatConfig(const Rejilla& g, const QString& sPath)
{
    QString xml = configDe(g);
    // The escape runs before parsing, so a bare "&" in the SQL does not break the XML.
    xml.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    DocumentoXML doc;
    if (!doc.loadXML(xml)) {
        const ErrorParseoXML& e = doc.parseError();
        // The report shows the configuration as written, without the escaping added above.
        Errores::InformaError({QStringLiteral("grd.DatConfig: no se puede cargar configuración."),
                               QStringLiteral("Causa: ") + e.reason, QStringLiteral("XML: ") + configDe(g),
                               QStringLiteral("(Lin,Col)=(") + QString::number(e.line) + QLatin1Char(',')
                                   + QString::number(e.linepos) + QLatin1Char(')')});
    }
    const NodoXML n = doc.selectSingleNode(QStringLiteral("/config/") + sPath);
    if (n.esNulo())
        Errores::InformaError({QStringLiteral("Grd.DatConfig: configuración no encontrada"), QStringLiteral("Path=") + sPath});
    return n.text();
}

// A value that is not a whole number reads as 0 parent columns.
int NumColsPadre(const Rejilla& g) { return DatConfig(g, QStringLiteral("numColsTblPadre")).trimmed().toInt(); }

// With numColsTblPadre 3 the year is column 4.
int ColAnio(const Rejilla& g) { return NumColsPadre(g) + 1; }

// --- Cells ----------------------------------------------------------------------------------------------

QString DatoMostrado(const Variante& v, const QString& f, const QStringList& fila)
{
    // Only the first letter counts: "CIF" and "C-list" show as text, and "S" is accepted only when
    // the whole code is "SUM-...".
    const QChar l = letraFormato(f);
    if (l == QLatin1Char('T') || l == QLatin1Char('C') || l == QLatin1Char('X'))
        return v.aTexto();
    if (l == QLatin1Char('N'))
        return v.esNulo() || v.esEmpty() ? QString() : Formatos::FormatoEntero(v.aDoble());
    if (l == QLatin1Char('D'))
        return v.esNulo() || v.esEmpty() ? QString() : Formatos::FormatoImporte(v.aDoble());
    if (l == QLatin1Char('F')) {
        const QString t = v.aTexto().trimmed();
        return t.isEmpty() ? QString() : Fechas::AMD2DMA(t);
    }
    // While loading, fila holds only the columns before this one, so a SUM column adds earlier
    // columns; a later column reads "" and adds 0.
    if (l == QLatin1Char('S') && EsFormatoSuma(f))
        return SumaCeldas(f, [&fila](int k) { return fila.value(k - 1); });
    formatoNoValido(f);
}

QString DatoMostrado(const Rejilla& g, const Variante& v, const QString& f, int iFil, int /*iCol*/)
{
    // Here the sum reads the grid's row, so any column can be added.
    if (letraFormato(f) != QLatin1Char('S'))
        return DatoMostrado(v, f);
    if (!EsFormatoSuma(f))
        formatoNoValido(f);
    return SumaCeldas(f, [&g, iFil](int k) { return g.TextXY(iFil, k); });
}

QString DatoCtlDin(const Rejilla& g, int iFil, int iCol)
{
    // Parent cells past a group's first row may have been blanked by LeeFilas, so the first row of
    // the group is read.
    if (g.EsJerarquico() && iCol <= NumColsPadre(g))
        return g.TextXY(GrdJerarq::PrimeraFilaGrupo(g, iFil), iCol);
    return g.TextXY(iFil, iCol);
}

Variante ValorSQLCelda(const QString& f, const QString& t)
{
    // Codes are compared whole after upper-casing: "N" and "D" are numbers, while a code such as
    // "NUM" falls through to the text branch.
    const QString fu = f.toUpper();
    if (fu == QLatin1String("N") || fu == QLatin1String("D")) {
        // A blank cell is 0; the cell's Spanish text read by the one number reader.
        double d = 0;
        // A text that does not read as a number is bound as the text itself.
        return LeeNumeroCelda(t, &d) ? Variante(d) : Variante(t);
    }
    if (fu == QLatin1String("F"))
        return Variante(t.trimmed().isEmpty() ? QString() : Fechas::DMA2AMD(t));
    if (fu.startsWith(QLatin1String("C-"))) {
        // The code is the text up to its first blank; an optional list left empty stores "".
        const QString c = t.trimmed();
        // "01 Madrid" stores "01"; a cell with no blank stores all of it.
        const qsizetype b = c.indexOf(QLatin1Char(' '));
        return Variante(b < 0 ? c : c.left(b));
    }
    if (EsFormatoSuma(fu)) {
        double d = 0;
        return LeeNumeroCelda(t, &d) ? Variante(d) : Variante(t);
    }
    // "T", "CIF", "X", "TB" and any other code: the text.
    return Variante(t);
}

SentenciaGrd SustituyeCeldas(const QString& s, const Rejilla& g, int iFil, const QString& sSeq)
{
    const QStringList formatos = Elementos(g.Formatos());
    const bool jerarq = g.EsJerarquico();
    // A flat grid has no parent columns, so every "$k" reads the row itself.
    const int nPadre = jerarq ? NumColsPadre(g) : 0;
    const int primera = jerarq ? GrdJerarq::PrimeraFilaGrupo(g, iFil) : iFil;
    return sustituye(
        s,
        [&](int k) {
            // With nPadre 2 and iFil 5 in a group starting at row 3, "$1" and "$2" read row 3 and
            // "$3" reads row 5.
            const int fila = k <= nPadre ? primera : iFil;
            return ValorSQLCelda(formatos.value(k - 1), g.TextXY(fila, k));
        },
        sSeq);
}

SentenciaGrd SustituyeCeldas(const QString& s, const Rejilla& g, const QStringList& celdas)
{
    const QStringList formatos = Elementos(g.Formatos());
    return sustituye(
        s, [&](int k) { return ValorSQLCelda(formatos.value(k - 1), celdas.value(k - 1)); }, QString());
}

QString ValorInicialCelda(const Rejilla& g, int iCol)
{
    const QString f = FormatoCol(g, iCol).toUpper();
    if (f == QLatin1String("N"))
        return Formatos::FormatoEntero(0);
    // Any code starting with "S" gets the amount form of 0, not only "SUM-" codes.
    if (f == QLatin1String("D") || f.startsWith(QLatin1Char('S')))
        return Formatos::FormatoImporte(0);
    return QString();
}

void RecalculaSumas(Rejilla& g)
{
    const QStringList formatos = Elementos(g.Formatos());
    // Columns go left to right and each result is written before the next column, so a SUM that
    // adds an earlier SUM column sees its new value.
    for (int c = 1; c <= formatos.size(); ++c) {
        if (!EsFormatoSuma(formatos[c - 1]))
            continue;
        for (int r = 1; r <= g.NumFilas(); ++r)
            g.PonTextXY(r, c, SumaCeldas(formatos[c - 1], [&g, r](int k) { return g.TextXY(r, k); }));
    }
}

// --- Loading -------------------------------------------------------------------------------------------

QList<bool> IniciosGrupo(const QList<QStringList>& filas, int nPadre)
{
    QList<bool> r;
    r.reserve(filas.size());
    for (qsizetype i = 0; i < filas.size(); ++i) {
        // The first row always begins a group.
        if (i == 0) {
            r.append(true);
            continue;
        }
        const QStringList& a = filas[i - 1];
        const QStringList& b = filas[i];
        bool nuevo = false;
        // Parent columns are compared as text, so any difference makes a new group.
        for (int c = 0; c < nPadre && !nuevo; ++c)
            nuevo = a.value(c) != b.value(c);
        if (!nuevo) {
            // The same parent's years go up; a year that does not is another parent with the
            // same data.
            double ya = 0, yb = 0;
            // Years 2021 then 2022 under the same parent continue the group; 2022 then 2021, or
            // two equal years, begin a new one. Years that do not read as numbers begin a new
            // group only when equal.
            if (LeeNumeroCelda(a.value(nPadre), &ya) && LeeNumeroCelda(b.value(nPadre), &yb))
                nuevo = yb <= ya;
            else
                nuevo = a.value(nPadre) == b.value(nPadre);
        }
        r.append(nuevo);
    }
    return r;
}

FilasGrd LeeFilas(const Rejilla& g, const ListaVariantes& parametros)
{
    FilasGrd r;
    SentenciaGrd sel = SQLGrd(g, parametros);
    r.sql = sel.sql;
    if (r.sql.isEmpty())
        return r;
    const QStringList campos = Elementos(g.CamposBD());
    const QStringList formatos = Elementos(g.Formatos());
    const QString nom = QStringLiteral("[ctlGrd.BD2Ctl] ") + g.NomCualif();
    const bool chk = g.EsChk();
    const QString select2 = chk ? DatConfig(g, QStringLiteral("sql/select2")) : QString();

    clsCursor c;
    c.SQL = r.sql;
    c.Parametros = std::move(sel.valores);
    c.Abrir();
    const int n = c.NumColumnas();
    // The column count must match CamposBD, else the load is reported.
    if (n != campos.size())
        Errores::InformaError({nom, QStringLiteral("No coincide número de columnas del SELECT con número de campos en ctlGrd.CamposBD"),
                               QStringLiteral("Nº de columnas del SELECT: ") + QString::number(n),
                               QStringLiteral("Nº de campos en CamposBD: ") + QString::number(campos.size())});
    // Widths are checked against the SELECT; the titles count only appears in the message.
    const int anchos = int(Elementos(g.Anchos()).size());
    if (n != anchos)
        Errores::InformaError({nom, QStringLiteral("No coinciden números de elementos de colecciones"),
                               QStringLiteral("Nº de anchos: ") + QString::number(anchos),
                               QStringLiteral("Nº de campos devueltos por el SELECT: ") + QString::number(n) + QStringLiteral("\r\n")
                                   + QStringLiteral("Nº de títulos: ") + QString::number(Elementos(g.Titulos()).size())});
    // The position of each named column in the result, found once.
    QList<int> posiciones;
    // Each CamposBD name is looked up once among the result's columns, ignoring case; -1 marks a
    // name not found, which is then read by name on every row.
    for (const QString& campo : campos) {
        int p = -1;
        for (int i = 0; i < n && p < 0; ++i)
            if (c.NomCampo(i + 1).aTexto().compare(campo.trimmed(), Qt::CaseInsensitive) == 0)
                p = i;
        posiciones.append(p);
    }
    while (!c.EOF_()) {
        QStringList fila;
        fila.reserve(n);
        for (int k = 0; k < n; ++k) {
            const Variante v = posiciones[k] >= 0 ? c.Campo(posiciones[k]) : c.Campo(campos[k]);
            // Passing the row so far lets a SUM column add the columns to its left.
            fila.append(DatoMostrado(v, formatos.value(k), fila));
        }
        r.celdas.append(fila);
        c.MoverSiguiente();
    }
    c.Cerrar();

    if (g.EsJerarquico()) {
        const CED::FuenteVariables& oDat = CED::Variables();
        const int nPadre = NumColsPadre(g);
        // Here every row is its own group and no years are compared.
        if (oDat.EstPA() == 0) {
            r.inicioGrupo = QList<bool>(r.celdas.size(), true);
        } else {
            r.inicioGrupo = IniciosGrupo(r.celdas, nPadre);
            // Read once per load: whether the programme's budget has more than one year.
            const bool variosAnios = AccesoBD::ValorSQL(QStringLiteral("SELECT COUNT(anioejec) FROM presup WHERE codexp=? AND codprogr=?"),
                                                        {Variante(oDat.CodExp()), Variante(oDat.CodProgr())})
                                         .aDoble()
                                     > 1;
            // Blanking is the reason DatoCtlDin and SustituyeCeldas read parent columns from the
            // group's first row.
            if (variosAnios)
                for (qsizetype i = 0; i < r.celdas.size(); ++i)
                    if (!r.inicioGrupo[i])
                        for (int k = 0; k < nPadre && k < r.celdas[i].size(); ++k)
                            r.celdas[i][k].clear();
        }
    }
    if (chk) {
        r.marcadas.reserve(r.celdas.size());
        for (const QStringList& fila : r.celdas) {
            // One query per row: the option is ticked when "sql/select2", bound to the row's
            // cells, returns any row.
            const SentenciaGrd s = SustituyeCeldas(select2, g, fila);
            r.marcadas.append(AccesoBD::HayFilas(s.sql, s.valores));
        }
    }
    return r;
}

// --- Saving ------------------------------------------------------------------------------------------------

int Ctl2BD(const Rejilla& g)
{
    // Same order as configDe: a grid with both configurations saves as hierarchical.
    if (g.EsJerarquico())
        return GrdJerarq::Ctl2BD(g);
    if (g.EsChk())
        return GrdChk::Ctl2BD(g);
    return GrdPlano::Ctl2BD(g);
}

} // namespace Grd
