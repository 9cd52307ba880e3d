/*
 * Builds the budget table from the FILAS and SECCIONES descriptions, then loads, saves, totals and
 * translates it. The constructor creates every caption, numeric field and total, tags each with
 * its designed twips rectangle and column, and sorts them into numericos_, totales_, etiquetas_,
 * tercera_ and irpf_. Later methods walk those lists, except aplicaGeometria, which places every
 * direct child carrying a designed rectangle, and the name lookups. BD2Ctl borrows the caller's
 * cursor, puts this table's year into its SQL, loads each field through the column for the current
 * Tipo, and restores the cursor. Ctl2BD fills an INSERT template in the same field order, and
 * ActCamposCalcCtl recomputes the totals, first summing the sibling tables when this one is the
 * summary.
 */
#include "controls/ctlPresup.h"

#include "binding/CED.h"
#include "binding/CEDFormularios.h"
#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "controls/Campos.h"
#include "controls/clsTxtAmb.h"
#include "controls/ctlTextBoxBloq.h"
#include "controls/ctlTextBoxNum.h"
#include "data/AccesoBD.h"
#include "data/clsCursor.h"
#include "util/Cadenas.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Geometry in twips: the four value columns and the rows of the table.
constexpr int COLS[4] = {2835, 4395, 5760, 7215};
// The designed width of each value column, shared by titles, fields and totals; aplicaGeometria
// may widen it.
constexpr int ANCHO_COL = 1305;
constexpr int ALTO_FILA = 285;
// The designed width of the whole table; aplicaGeometria keeps its right margin (8670 - 7215 -
// 1305 = 150 twips) after the last column.
constexpr int ANCHO = 8670;
// The fixed heights set by aplicaGeometria, with and without the third section.
constexpr int ALTO_CON_TERCERA = 5835;
constexpr int ALTO_SIN_TERCERA = 4395;

// The column titles, in the order of COLS; they also become the "columna" part of each field's
// accessible name.
const char* const CAPTIONS_COLS[4] = {"Cuantía solicitada", "Otras Subv.", "Financ.Propia", "Coste Total"};

// One row of the table: its caption, its top, and per column either a numeric field
// (campoBD not empty) or a total (suma: the operands' names).
struct Celda {
    const char* nombre;
    // The part before the comma is read for TIPO_PROGR and the part after it for TIPO_PROY (see
    // columna); "-" leaves the field unbound for that type.
    const char* campoBD;   // numeric field: "programme column,project column"
    // Comma-separated object names handed to setNomTextBoxsSum; every name refers to a cell that
    // comes earlier in FILAS, row by row and column by column, and ActCamposCalcCtl sets the
    // totals in that same order.
    const char* suma;      // total: the fields it sums
};
struct Fila {
    const char* caption;
    int y;
    bool tercera;          // belongs to the third section
    Celda celdas[4];
};

// Rows in display order. Their numeric cells (21 in all) are appended to numericos_ in this order,
// which Acumula pairs by index and Ctl2BD follows; the other 27 cells become totals.
const Fila FILAS[] = {
    {"Personal:", 540, false,
     {{"tbnPerlKova", "PERLKOVA,PERLKOVA", nullptr},
      {"tbnPerlOtras", "PERLOTRAS,PERLOTRASSUBV", nullptr},
      {"tbnPerlProp", "PERLPROP,PERLPROPIA", nullptr},
      {"tbbTotCostePerl", nullptr, "tbnPerlKova,tbnPerlOtras,tbnPerlProp"}}},
    {"Mantenimiento y Actividades:", 885, false,
     {{"tbnMantKova", "MANTKOVA,MANTKOVA", nullptr},
      {"tbnMantOtras", "MANTOTRAS,MANTOTRASSUBV", nullptr},
      {"tbnMantProp", "MANTPROP,MANTPROPIO", nullptr},
      {"tbbTotCosteMant", nullptr, "tbnMantKova,tbnMantOtras,tbnMantProp"}}},
    {"Dietas y gastos de viaje:", 1230, false,
     {{"tbnDietKOVA", "DIETKOVA,DIETKOVA", nullptr},
      {"tbnDietOtras", "DIETOTRAS,DIETOTRASSUBV", nullptr},
      {"tbnDietProp", "DIETPROP,DIETPROPIA", nullptr},
      {"tbbTotCosteDiet", nullptr, "tbnDietKOVA,tbnDietOtras,tbnDietProp"}}},
    {"Total Gastos Corrientes:", 1575, false,
     {{"tbbTotCorrKOVA", nullptr, "tbnPerlKova,tbnMantKova,tbnDietKOVA"},
      {"tbbTotCorrOtras", nullptr, "tbnPerlOtras,tbnMantOtras,tbnDietOtras"},
      {"tbbTotCorrProp", nullptr, "tbnPerlProp,tbnMantProp,tbnDietProp"},
      {"tbbTotCorrCoste", nullptr, "tbbTotCostePerl,tbbTotCosteMant,tbbTotCosteDiet"}}},
    {"Adquisición de inmuebles:", 2190, false,
     {{"tbnInmKova", "INMKOVA,INMKOVA", nullptr},
      {"tbnInmOtras", "INMOTRAS,INMOTRASSUBV", nullptr},
      {"tbnInmProp", "INMPROP,INMPROPIO", nullptr},
      {"tbbTotCosteInm", nullptr, "tbnInmKova,tbnInmOtras,tbnInmProp"}}},
    {"Obras:", 2535, false,
     {{"tbnObrasKova", "OBRASKOVA,OBRASKOVA", nullptr},
      {"tbnObrasOtras", "OBRASOTRAS,OBRASOTRASSUBV", nullptr},
      {"tbnObrasProp", "OBRASPROP,OBRASPROPIA", nullptr},
      {"tbbTotCosteObras", nullptr, "tbnObrasKova,tbnObrasOtras,tbnObrasProp"}}},
    {"Equipamiento:", 2850, false,
     {{"tbnEquipKOVA", "PROFALKOVA,EQUIPKOVA", nullptr},
      {"tbnEquipOtras", "PROFALOTRAS,EQUIPOTRASSUBV", nullptr},
      {"tbnEquipProp", "PROFALPROP,EQUIPPROPIA", nullptr},
      {"tbbTotCosteEquip", nullptr, "tbnEquipKOVA,tbnEquipOtras,tbnEquipProp"}}},
    {"Total Gastos de inversión:", 3210, false,
     {{"tbbTotInvKOVA", nullptr, "tbnInmKova,tbnObrasKova,tbnEquipKOVA"},
      {"tbbTotInvOtras", nullptr, "tbnInmOtras,tbnObrasOtras,tbnEquipOtras"},
      {"tbbTotInvProp", nullptr, "tbnInmProp,tbnObrasProp,tbnEquipProp"},
      {"tbbTotTotalesInv", nullptr, "tbbTotCosteInm,tbbTotCosteObras,tbbTotCosteEquip"}}},
    {"Total Gastos corrientes y de inversión:", 3660, false,
     {{"tbbTotCorrInvKOVA", nullptr, "tbbTotCorrKOVA,tbbTotInvKOVA"},
      {"tbbTotCorrInvOtras", nullptr, "tbbTotCorrOtras,tbbTotInvOtras"},
      {"tbbTotCorrInvProp", nullptr, "tbbTotCorrProp,tbbTotInvProp"},
      {"tbbTotTotalesCorrInv", nullptr, "tbbTotCorrInvKOVA,tbbTotCorrInvOtras,tbbTotCorrInvProp"}}},
    {"(I.R.P.F.)", 4560, true,
     {{"tbnIRPFKova", "IRPFKOVA,-", nullptr},
      {"tbnIRPFOtras", "IRPFOTRAS,-", nullptr},
      {"tbnIRPFProp", "IRPFPROP,-", nullptr},
      {"tbbTotGastIRPF", nullptr, "tbnIRPFKova,tbnIRPFOtras,tbnIRPFProp"}}},
    {"Total Gastos de gestión y administración:", 4980, true,
     {{"tbbTotGastIRPFKOVA", nullptr, "tbnIRPFKova"},
      {"tbbTotGastIRPFOtras", nullptr, "tbnIRPFOtras"},
      {"tbbTotGastIRPFProp", nullptr, "tbnIRPFProp"},
      {"tbbTotAdmon", nullptr, "tbnIRPFKova,tbnIRPFOtras,tbnIRPFProp"}}},
    {"T O T A L :", 5430, true,
     {{"tbbTotKOVA", nullptr, "tbbTotCorrInvKOVA,tbbTotGastIRPFKOVA"},
      {"tbbTotOtras", nullptr, "tbbTotCorrInvOtras,tbbTotGastIRPFOtras"},
      {"tbbTotProp", nullptr, "tbbTotCorrInvProp,tbbTotGastIRPFProp"},
      {"tbbTotCostTot", nullptr, "tbbTotTotalesCorrInv,tbbTotAdmon"}}},
};

// A bold heading across the whole table; tercera puts it among the widgets hidden with the third
// section.
struct Seccion {
    const char* caption;
    int y;
    bool tercera;
};
const Seccion SECCIONES[] = {
    {".1 GASTOS CORRIENTES", 270, false},
    {".2 GASTOS DE INVERSION", 1920, false},
    {".3 GASTOS DE GESTION Y ADMINISTRACION", 4290, true},
};

// The column name of a field's CampoBD for a budget of type iTipo ("-": none).
QString columna(const QString& sCampoBD, int iTipo)
{
    // Example: "PERLOTRAS,PERLOTRASSUBV" gives "PERLOTRASSUBV" for TIPO_PROY and "PERLOTRAS" for
    // any other type; "IRPFKOVA,-" gives "-" for a project; a value without a comma gives "" for a
    // project.
    const QStringList partes = sCampoBD.split(u',');
    const int i = iTipo == ctlPresup::TIPO_PROY ? 1 : 0;
    return i < partes.size() ? partes.at(i).trimmed() : QString();
}

} // namespace

ctlPresup::ctlPresup(QWidget* parent) : QWidget(parent)
{
    // Each piece keeps its designed place in twips and the column it belongs to (-1 the
    // concepts, -2 a section heading across the table), for aplicaGeometria.
    auto disenio = [](QWidget* w, const QRect& r, int col) {
        w->setProperty("rectTwips", r);
        w->setProperty("colPresup", col);
    };
    // Keeps the untranslated text as base, so that Traduce always translates from the original and
    // not from what is shown; third-section captions also join tercera_ so aplicaTipo can hide
    // them.
    auto ponEtiqueta = [this, disenio](const QString& texto, const QRect& r, int col, bool seccion, bool tercera) {
        auto* l = new QLabel(texto, this);
        disenio(l, r, col);
        if (seccion) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        etiquetas_.append({l, texto, seccion});
        if (tercera)
            tercera_.append(l);
    };
    // The concept column's title, at the top of the concept column (col -1).
    ponEtiqueta(QStringLiteral("CONCEPTOS"), QRect(60, 0, 2700, ALTO_FILA), -1, false, false);
    for (int c = 0; c < 4; ++c)
        ponEtiqueta(QString::fromUtf8(CAPTIONS_COLS[c]), QRect(COLS[c], 0, ANCHO_COL, ALTO_FILA), c, false, false);
    // Section headings use col -2, so aplicaGeometria stretches them across every column.
    for (const Seccion& s : SECCIONES)
        ponEtiqueta(QString::fromUtf8(s.caption), QRect(60, s.y, 7000, ALTO_FILA), -2, true, s.tercera);

    for (const Fila& f : FILAS) {
        ponEtiqueta(QString::fromUtf8(f.caption), QRect(60, f.y, 2700, ALTO_FILA), -1, false, f.tercera);
        for (int c = 0; c < 4; ++c) {
            const Celda& celda = f.celdas[c];
            QWidget* w = nullptr;
            // A bound cell becomes an editable field with two decimals and at most 14 characters;
            // it keeps the whole "programme,project" pair until BD2Ctl or Ctl2BD resolves it for
            // the current Tipo.
            if (celda.campoBD) {
                auto* n = new ctlTextBoxNum(this);
                n->setNumDec(2);
                n->setMaxLength(14);
                n->setCampoBD(QString::fromLatin1(celda.campoBD));
                numericos_.append(n);
                // The IRPF fields are found by their name prefix; these three are the only ones
                // BloqueaIRPF and DesbloqueaIRPF touch.
                if (QString::fromLatin1(celda.nombre).startsWith(QLatin1String("tbnIRPF")))
                    irpf_.append(n);
                w = n;
            } else {
                auto* b = new ctlTextBoxBloq(this);
                b->setNumDec(2);
                b->setNomTextBoxsSum(QString::fromLatin1(celda.suma));
                b->setIntroAvanza(false);
                totales_.append(b);
                w = b;
            }
            // The object name is what Controls, Valor and the totals' operand lists look up.
            w->setObjectName(QString::fromLatin1(celda.nombre));
            disenio(w, QRect(COLS[c], f.y, ANCHO_COL, ALTO_FILA), c);
            // The row and column captions are stored so that nombraCampos can rebuild accessible
            // names whenever the year changes.
            w->setProperty("fila", QString::fromUtf8(f.caption));
            w->setProperty("columna", QString::fromUtf8(CAPTIONS_COLS[c]));
            if (f.tercera)
                tercera_.append(w);
        }
    }
    // Order matters: aplicaTipo sets visibility and geometry, totals are computed from the
    // starting values, and ActContOrig runs last so the computed state is what counts as the
    // original contents.
    nombraCampos();
    aplicaTipo();
    ActCamposCalcCtl();
    ActContOrig();
}

void ctlPresup::setTipo(qint32 eNuevoTipo)
{
    tipo_ = eNuevoTipo;
    aplicaTipo();
}

void ctlPresup::aplicaTipo()
{
    // Example: a project (Tipo 1) always hides the section; a programme hides it only when
    // AmbConv::EsConvEsp() is true.
    terceraVisible_ = tipo_ == TIPO_PROGR && !AmbConv::EsConvEsp();
    for (QWidget* w : tercera_)
        w->setVisible(terceraVisible_);
    // Geometry is reapplied because the fixed height depends on terceraVisible_.
    aplicaGeometria();
}

void ctlPresup::aplicaGeometria()
{
    // The designed places, widened where a caption would not fit in its font: the concept
    // column to its longest caption, the four value columns to their longest title.
    const int margen = 6;
    int anchoConcepto = 0;
    int anchoTitulo = 0;
    for (const Etiqueta& e : etiquetas_) {
        const int col = e.label->property("colPresup").toInt();
        // Measured in pixels with the label's current font and text, plus a 6-pixel margin;
        // headings (col -2) count toward neither width.
        const int ancho = QFontMetrics(e.label->font()).horizontalAdvance(e.label->text()) + margen;
        if (col == -1)
            anchoConcepto = qMax(anchoConcepto, ancho);
        else if (col >= 0)
            anchoTitulo = qMax(anchoTitulo, ancho);
    }
    // Every designed twips value goes through Campos::Twips before it is used in setGeometry.
    const int izquierda = Campos::Twips(60);
    // All four value columns share one width: the designed one, or the widest column title if that
    // is larger.
    const int anchoCol = qMax(Campos::Twips(ANCHO_COL), anchoTitulo);
    int xs[4];
    // The first value column starts at its designed place, or just after the widest concept
    // caption if that reaches further right.
    xs[0] = qMax(Campos::Twips(COLS[0]), izquierda + anchoConcepto);
    // The designed gaps between columns are kept. Example: 4395 - 2835 - 1305 = 255 twips between
    // the first and second columns, added after the first column's possibly widened width.
    for (int c = 1; c < 4; ++c)
        xs[c] = xs[c - 1] + anchoCol + (Campos::Twips(COLS[c]) - Campos::Twips(COLS[c - 1]) - Campos::Twips(ANCHO_COL));
    const int ancho = xs[3] + anchoCol + Campos::Twips(ANCHO - COLS[3] - ANCHO_COL);
    // Only x and width move; each widget's y and height come straight from its designed rectangle,
    // so rows never shift.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant v = w->property("rectTwips");
        if (!v.isValid())
            continue;
        const QRect r = v.toRect();
        const int col = w->property("colPresup").toInt();
        const int y = Campos::Twips(r.y());
        const int alto = Campos::Twips(r.height());
        if (col == -1)
            w->setGeometry(izquierda, y, xs[0] - izquierda, alto);
        else if (col == -2)
            w->setGeometry(izquierda, y, ancho - izquierda, alto);
        else
            w->setGeometry(xs[col], y, anchoCol, alto);
    }
    // Height follows the third section: 5835 twips with it, 4395 without.
    setFixedSize(ancho, Campos::Twips(terceraVisible_ ? ALTO_CON_TERCERA : ALTO_SIN_TERCERA));
}

// The base class is called first; after that, a font change re-measures every caption, because the
// column widths depend on the font.
void ctlPresup::changeEvent(QEvent* ev)
{
    QWidget::changeEvent(ev);
    if (ev->type() == QEvent::FontChange)
        aplicaGeometria();
}

// Only the numeric fields are locked; the totals are left as they are.
void ctlPresup::setLocked(bool b)
{
    locked_ = b;
    for (ctlTextBoxNum* n : numericos_)
        n->setLocked(b);
}

void ctlPresup::setAnioEjec(int iNuevoAnioEjec)
{
    anioEjec_ = iNuevoAnioEjec;
    nombraCampos();
}

void ctlPresup::nombraCampos()
{
    QString sufijo;
    // -1 gives " (Resumen)" and a positive year gives " (Año N)"; 0 and other negative values add
    // no suffix. Example: "Personal: Otras Subv. (Resumen)".
    if (anioEjec_ == -1)
        sufijo = QStringLiteral(" (Resumen)");
    else if (anioEjec_ > 0)
        sufijo = QStringLiteral(" (Año ") + QString::number(anioEjec_) + QStringLiteral(")");
    auto nombre = [&](QWidget* w) {
        return w->property("fila").toString() + QStringLiteral(" ") + w->property("columna").toString() + sufijo;
    };
    for (ctlTextBoxNum* n : numericos_) {
        n->setAccessibleName(nombre(n));
        // The control and its inner box both get the name, so a screen reader reads it whichever
        // of the two it reaches.
        n->Caja()->setAccessibleName(nombre(n));
    }
    for (ctlTextBoxBloq* b : totales_) {
        b->setAccessibleName(nombre(b));
        b->Caja()->setAccessibleName(nombre(b));
    }
}

// --- Loading and storing ---------------------------------------------------------------------

namespace {

// "$ANIOEJEC": the year shown, bound as the text stored in ANIOEJEC.
CED::OtrasVariables variableAnio(int iAnio)
{
    // The resolver answers only "$ANIOEJEC", with the year as text; for any other name it returns
    // nothing.
    return [anio = QString::number(iAnio)](QStringView nombre) -> std::optional<Variante> {
        if (nombre == QLatin1String("$ANIOEJEC"))
            return Variante(anio);
        return std::nullopt;
    };
}

} // namespace

// With no cursor, or for the summary, every field is set to 0 and that state becomes the original
// contents; the summary's values come from ActCamposCalcCtl instead.
void ctlPresup::BD2Ctl(clsCursor* curCtl)
{
    // The summary of a multi-year programme has no row of its own: it is the sum of the years.
    if (anioEjec_ == -1 || !curCtl) {
        Vacia();
        ActContOrig();
        return;
    }
    // The caller's SQL and parameters still hold "$ANIOEJEC", and the next year's table needs them
    // that way, so they are saved here and restored after the load.
    const QString sqlAntes = curCtl->SQL;
    const ListaVariantes parametrosAntes = curCtl->Parametros;
    CED::SentenciaConValores anual = CED::SustituyeVars(curCtl->SQL, curCtl->Parametros, variableAnio(anioEjec_));
    curCtl->SQL = std::move(anual.sql);
    curCtl->Parametros = std::move(anual.valores);
    curCtl->Abrir();
    // Each field is loaded with just the column for this Tipo as its CampoBD, then gets the pair
    // back whether or not it was loaded; fields whose column is "-" are skipped and keep their
    // value.
    for (ctlTextBoxNum* n : numericos_) {
        const QString campoBD = n->CampoBD();
        const QString col = columna(campoBD, tipo_);
        if (col != QLatin1String("-")) {
            n->setCodSQLSel(codSQLSel_);
            n->setCampoBD(col);
            n->BD2Ctl(curCtl);
        }
        n->setCampoBD(campoBD);
    }
    curCtl->Cerrar();
    curCtl->SQL = sqlAntes;
    curCtl->Parametros = parametrosAntes;
    // Totals are recomputed from the loaded values before the original contents are taken.
    ActCamposCalcCtl();
    ActContOrig();
}

int ctlPresup::Ctl2BD()
{
    // The summary and a table without an INSERT code write nothing and report success (0).
    if (anioEjec_ == -1 || codSQLIns_.isEmpty())
        return 0;
    // Only the budgets of the level being saved: a programme's budget window left open under
    // a project must not write its rows again.
    const int est = DatSolic().EstApp();
    // A programme table is written only while the application is at the programme level, and a
    // project table only at the project level.
    if ((est == EST_PROGR && tipo_ != TIPO_PROGR) || (est == EST_PROY && tipo_ != TIPO_PROY))
        return 0;
    CED::PlantillaInsert plantilla(CED::SentPorCodigo(codSQLIns_), variableAnio(anioEjec_));
    for (ctlTextBoxNum* n : numericos_) {
        const QString col = columna(n->CampoBD(), tipo_);
        // Fields unbound for this Tipo ("" or "-") add no column to the INSERT.
        if (col.isEmpty() || col == QLatin1String("-"))
            continue;
        plantilla.Llena(col, Variante(n->ValNum()));
    }
    // 0 when EjecutaSQL returns 0, 1 on any other result.
    return AccesoBD::EjecutaSQL(plantilla.Texto(), plantilla.Valores()) == 0 ? 0 : 1;
}

bool ctlPresup::DatOK()
{
    // Stops at the first numeric field that fails its own check; totals are not checked.
    for (ctlTextBoxNum* n : numericos_)
        if (!n->DatOK())
            return false;
    return true;
}

bool ctlPresup::Cambiado() const
{
    // Only numeric fields count; totals are computed, so they are never compared.
    for (ctlTextBoxNum* n : numericos_)
        if (n->Cambiado())
            return true;
    return false;
}

void ctlPresup::ActContOrig()
{
    for (ctlTextBoxNum* n : numericos_)
        n->ActContOrig();
}

QString ctlPresup::NomCualif() const { return Campos::NomCualif(this); }

// --- Totals ---------------------------------------------------------------------------------

void ctlPresup::ActCamposCalcCtl()
{
    // The summary sums the yearly budgets of its window first, in their order there.
    if (anioEjec_ == -1) {
        // If no enclosing window other than this control is found, the summary keeps its current
        // values. Otherwise it is zeroed and each yearly table in the window is added, in
        // findChildren order; other summaries are skipped.
        if (QWidget* v = Campos::VentanaDe(this); v && v != this) {
            Vacia();
            for (ctlPresup* p : v->findChildren<ctlPresup*>())
                if (p != this && p->AnioEjec() != -1)
                    Acumula(*p);
        }
    }
    // One pass in totales_ order, which follows FILAS, so a total that sums other totals comes
    // after them.
    for (ctlTextBoxBloq* b : totales_)
        b->setText(b->SumTextBoxs());
}

void ctlPresup::Acumula(const ctlPresup& preAnual)
{
    // Fields are paired by position and the loop stops at the shorter list. Example: this PerlKova
    // 100 plus the other's 50 gives 150.
    for (int i = 0; i < numericos_.size() && i < preAnual.numericos_.size(); ++i)
        numericos_[i]->setText(numericos_[i]->ValNum() + preAnual.numericos_[i]->ValNum());
}

void ctlPresup::Vacia()
{
    // Totals are not reset here; ActCamposCalcCtl recomputes them.
    for (ctlTextBoxNum* n : numericos_)
        n->setText(0.0);
}

void ctlPresup::BloqueaIRPF()
{
    for (ctlTextBoxNum* n : irpf_)
        n->setLocked(true);
}

void ctlPresup::DesbloqueaIRPF()
{
    for (ctlTextBoxNum* n : irpf_)
        n->setLocked(false);
}

// --- Captions --------------------------------------------------------------------------------

void ctlPresup::CambiarNumerosLabels(const QString& sNumero)
{
    // The prefix is stored and every caption is translated again from its base text, so a second
    // call replaces the prefix instead of adding to it.
    numero_ = sNumero;
    Traduce();
}

void ctlPresup::Traduce()
{
    for (Etiqueta& e : etiquetas_) {
        // Translated from base each time; only headings get numero_ in front.
        const QString t = AmbConv::TxtAmb(e.base).TxtSalida();
        e.label->setText(e.esSeccion ? numero_ + t : t);
    }
    // Translated captions can be wider, so the columns are measured again.
    aplicaGeometria();
}

QString ctlPresup::CaptionSeccion(int i) const
{
    // Headings are counted in creation order, which is the order of SECCIONES. Example: i = 2
    // gives the investment heading as shown, prefix included; 0 or 4 gives "".
    int n = 0;
    for (const Etiqueta& e : etiquetas_)
        if (e.esSeccion && ++n == i)
            return e.label->text();
    return {};
}

QWidget* ctlPresup::Controls(const QString& sNomCtl) const
{
    return Campos::ControlPorNombre(this, sNomCtl);
}

double ctlPresup::Valor(const QString& sNombre) const
{
    // The unprefixed name is tried as a field ("tbn") and then as a total ("tbb"). Example:
    // "TotKOVA" finds tbbTotKOVA; an unknown name gives 0.
    QWidget* w = Controls(QStringLiteral("tbn") + sNombre);
    if (!w)
        w = Controls(QStringLiteral("tbb") + sNombre);
    if (auto* n = qobject_cast<ctlTextBoxNum*>(w))
        return n->ValNum();
    if (auto* b = qobject_cast<ctlTextBoxBloq*>(w))
        return b->ValNum();
    return 0;
}
