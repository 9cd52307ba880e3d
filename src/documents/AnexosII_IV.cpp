// The generators of Annexes II (the entity), III (a programme) and IV (a project), and the
// budget tables Annexes III and IV share. They read the annex windows as the user sees them
// (captions already in the call's vocabulary) and translate only their own fixed texts.
#include "documents/Listados.h"

#include "documents/LecturaVentanas.h"
#include "documents/clsListExt.h"

#include "annexes/frmAnx22.h"
#include "annexes/frmAnx233.h"
#include "annexes/frmAnx24.h"
#include "annexes/frmAnx243.h"
#include "annexes/frmAnx244.h"
#include "annexes/frmAnx251.h"
#include "annexes/frmAnx26.h"
#include "annexes/frmAnx27.h"
#include "annexes/frmAnx29.h"
#include "annexes/frmAnx32.h"
#include "annexes/frmAnx34.h"
#include "annexes/frmAnx35.h"
#include "annexes/frmAnx36.h"
#include "annexes/frmAnx371.h"
#include "annexes/frmAnx372.h"
#include "annexes/frmAnx373.h"
#include "annexes/frmAnx38.h"
#include "annexes/frmAnx42.h"
#include "annexes/frmAnx44.h"
#include "annexes/frmAnx45.h"
#include "annexes/frmAnx46.h"
#include "annexes/frmAnx471.h"
#include "annexes/frmAnx472.h"
#include "annexes/frmAnx48.h"
#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "binding/ControlDatos.h"
#include "controls/ctlCodDesc.h"
#include "controls/ctlGrd.h"
#include "controls/ctlPresup.h"
#include "util/Errores.h"

#include <QAbstractButton>
#include <QWidget>

using namespace Listados::Lectura;

namespace Listados {

namespace {

// Non-breaking space. It is appended after some single amounts and counts, and three of them
// separate titles from the programme or project code.
const QChar NBSP(0x00A0);

// Empty cell text. It fills the columns a row leaves blank so that each row has exactly as many
// cells as its widths list.
QString vacia() { return QString(); }

// A code-description selector as "code - description", "" when nothing is chosen.
QString codDesc(QWidget* v, const char* nombre)
{
    // Returns "" both when the named control is missing or is not a ctlCodDesc and when nothing is
    // chosen, so the annex prints an empty box instead of failing.
    auto* c = qobject_cast<ctlCodDesc*>(control(v, nombre));
    if (!c || c->Vacio())
        return QString();
    return c->Text();
}

// Returns only the description part, without the code. It gives "" when the control is missing or
// is not a ctlCodDesc.
QString descripcion(QWidget* v, const char* nombre)
{
    auto* c = qobject_cast<ctlCodDesc*>(control(v, nombre));
    return c ? c->Desc() : QString();
}

// A titled boxed value of the whole width.
void recuadro(clsListExt& oList, const QString& sValor) { oList.InsertaFilRecuadr({100}, {sValor}); }

// Third-level title and its boxed value.
void tit3Recuadro(clsListExt& oList, const QString& sTit, const QString& sValor)
{
    // The title goes above the box. The box spans the whole width through recuadro's single column
    // of 100.
    oList.InsertaTit3(sTit);
    recuadro(oList, sValor);
}

// For each ticked row of a check-list grid, its first iCols columns as one boxed row.
void filasMarcadas(clsListExt& oList, const ctlGrd& g, const QList<int>& anchos)
{
    // FilasChk gives the ticked rows, and grid columns are read starting at index 1. For example,
    // with widths {10, 20, 70}, ticked row 3 prints TextXY(3,1), TextXY(3,2) and TextXY(3,3). The
    // number of columns read is the size of anchos.
    for (int f : g.FilasChk()) {
        ListaCeldas fila;
        for (qsizetype c = 0; c < anchos.size(); ++c)
            fila.append(g.TextXY(f, int(c) + 1));
        oList.InsertaFilRecuadr(anchos, fila);
    }
}

// The members per community of sections 7 and 9 of Annex II: six-cell rows of three pairs.
void comunidades(clsListExt& oList, QWidget* v, const char* sPrefijo, const char* sCabNum, const char* sTotal, const char* sCampoTotal)
{
    // Each row holds three name/count pairs; the widths add up to 99.
    const QList<int> anchos{26, 7, 26, 7, 26, 7};
    const QString com = tx("Comunidad");
    const QString num = tx(sCabNum);
    oList.InsertaFilResalt(anchos, {com, num, com, num, com, num});
    struct Fila {
        const char* c1;
        const char* s1;
        const char* c2;
        const char* s2;
        const char* c3;
        const char* s3;
    };
    // Seven rows list 19 names. The last two rows have no third pair: the null pointers mark this,
    // and the loop turns them into empty cells.
    static const Fila filas[] = {
        {"Andalucía", "AND", "Castilla-La Mancha", "CM", "Navarra", "NAV"},
        {"Aragón", "ARG", "Cataluña", "CAT", "País Vasco", "PV"},
        {"Principado de Asturias", "PA", "Comunidad Valenciana", "CV", "La Rioja", "RIO"},
        {"Baleares", "BAL", "Extremadura", "EXT", "Ceuta", "CEU"},
        {"Canarias", "CAN", "Galicia", "GAL", "Melilla", "MEL"},
        {"Cantabria", "CANT", "Comunidad de Madrid", "MAD", nullptr, nullptr},
        {"Castilla y León", "CL", "Región de Murcia", "MUR", nullptr, nullptr},
    };
    // Field names are the prefix plus the row's suffix. For example, prefix "tbnNumSoc" with
    // suffix "AND" reads the field "tbnNumSocAND".
    auto campo = [&](const char* sufijo) {
        return texto(v, (QByteArray(sPrefijo) + sufijo).constData());
    };
    for (const Fila& f : filas) {
        // Names go through tx, so they are translated. Counts are the window texts exactly as they
        // appear.
        oList.InsertaFilRecuadr(anchos, {tx(f.c1), campo(f.s1), tx(f.c2), campo(f.s2), f.c3 ? tx(f.c3) : vacia(),
                                         f.s3 ? campo(f.s3) : vacia()});
    }
    // The total sits in the last cell of a highlighted row, under the third count column, with the
    // four cells in between left blank.
    oList.InsertaFilResalt(anchos, {tx(sTotal), vacia(), vacia(), vacia(), vacia(), texto(v, sCampoTotal)});
}

// The text of a budget field or total by its name without prefix ("PerlKova", "TotKOVA").
QString valorPresup(const ctlPresup& pre, const char* nombre)
{
    // Entry fields are looked up first with the tbn prefix, then read-only fields with tbb. For
    // example, "PerlKova" tries "tbnPerlKova" first, and a total such as "TotKOVA" resolves to
    // "tbbTotKOVA" when no "tbnTotKOVA" exists.
    const QString n = QString::fromLatin1(nombre);
    QWidget* w = pre.Controls(QStringLiteral("tbn") + n);
    if (!w)
        w = pre.Controls(QStringLiteral("tbb") + n);
    // A name found under neither prefix is reported through Errores::InformaError, with the bare
    // name in the message.
    if (!w)
        Errores::InformaError({QStringLiteral("[Listados.InsertaPresupuestos]"),
                               QStringLiteral("No existe el campo del presupuesto ") + n});
    return texto(w);
}

} // namespace

// Writes one budget table per execution year when EstPA is 1, and a single table otherwise. bProgr
// chooses between the programme layout (Annex III) and the project layout (Annex IV). The layouts
// differ in their section headings, the grand-total row of section 2 and the management section.
void InsertaPresupuestos(clsListExt& oList, QWidget* vPresup, const char* sNomPresup, bool bProgr)
{
    clsDatSolic& oDat = DatSolic();
    const bool plurianual = oDat.EstPA() == 1;
    const int anio = oDat.Anio();
    // NumAniosEjec is used only for multi-year requests; any other EstPA value gives exactly one
    // table.
    const int nTablas = plurianual ? oDat.NumAniosEjec() : 1;
    const QString caption = texto(vPresup, "fraPresups");
    const QList<int> anchos{20, 20, 20, 20, 20};
    // The management and administration section appears only in a programme budget outside the
    // special call.
    const bool gestion = bProgr && !AmbConv::EsConvEsp();

    for (int t = 0; t < nTablas; ++t) {
        // Budget controls are found by suffix. Multi-year tables are named sNomPresup_1, _2, and
        // so on; a one-year budget is sNomPresup_0, falling back to the bare name. For example,
        // "preProgr" over three years from anio 2020 reads preProgr_1 to preProgr_3, titled 2020,
        // 2021 and 2022.
        const int indice = plurianual ? t + 1 : 0;
        const QString nombre = QString::fromLatin1(sNomPresup) + QLatin1Char('_') + QString::number(indice);
        auto* pre = vPresup->findChild<ctlPresup*>(nombre);
        if (!pre && indice == 0)
            pre = vPresup->findChild<ctlPresup*>(QString::fromLatin1(sNomPresup));
        if (!pre)
            Errores::InformaError({QStringLiteral("[Listados.InsertaPresupuestos]"),
                                   QStringLiteral("No existe el presupuesto ") + vPresup->objectName() + QLatin1Char('.') + nombre});

        // Each table's title is its year followed by the caption of the window's fraPresups frame.
        oList.InsertaTit2(QString::number(anio + t) + QLatin1Char(' ') + caption);
        oList.InsertaFilResalt(anchos, {tx("Conceptos"), tx("Cuantía solicitada"), tx("Otras subvenciones"), tx("Financiación propia"),
                                        tx("Coste total")});
        // An empty boxed row separates the column header from the first section.
        oList.InsertaFilRecuadr(anchos, {vacia(), vacia(), vacia(), vacia(), vacia()});

        struct Concepto {
            const char* texto;
            const char* v[4];
        };
        // Each concept row prints its translated label, or an empty cell when the label is "". It
        // then prints four values in the header's order: requested amount, other subsidies, own
        // funding and total cost.
        auto filas = [&](const Concepto* c, int n) {
            for (int i = 0; i < n; ++i)
                oList.InsertaFilRecuadr(anchos, {c[i].texto[0] ? tx(c[i].texto) : vacia(), valorPresup(*pre, c[i].v[0]),
                                                 valorPresup(*pre, c[i].v[1]), valorPresup(*pre, c[i].v[2]),
                                                 valorPresup(*pre, c[i].v[3])});
        };

        // A programme takes its section headings from the budget control itself; a project uses
        // fixed translated headings.
        oList.InsertaFilResalt(anchos, {bProgr ? pre->CaptionSeccion(1) : tx("7.1. GASTOS CORRIENTES"), vacia(), vacia(), vacia(), vacia()});
        static const Concepto corrientes[] = {
            {"Personal", {"PerlKova", "PerlOtras", "PerlProp", "TotCostePerl"}},
            {"Mantenimiento y actividades", {"MantKova", "MantOtras", "MantProp", "TotCosteMant"}},
            // The field of the amount requested is named in capitals in the budget control.
            {"Dietas y gastos de viaje", {"DietKOVA", "DietOtras", "DietProp", "TotCosteDiet"}},
            {"Total gastos corrientes", {"TotCorrKOVA", "TotCorrOtras", "TotCorrProp", "TotCorrCoste"}},
        };
        filas(corrientes, 4);

        oList.InsertaFilResalt(anchos, {bProgr ? pre->CaptionSeccion(2) : tx("7.2. GASTOS DE INVERSIÓN"), vacia(), vacia(), vacia(), vacia()});
        static const Concepto inversion[] = {
            {"Adquisición de inmuebles", {"InmKova", "InmOtras", "InmProp", "TotCosteInm"}},
            {"Obras", {"ObrasKova", "ObrasOtras", "ObrasProp", "TotCosteObras"}},
            {"Equipamiento", {"EquipKOVA", "EquipOtras", "EquipProp", "TotCosteEquip"}},
            {"Total gastos inversión", {"TotInvKOVA", "TotInvOtras", "TotInvProp", "TotTotalesInv"}},
            {"Total gastos corrientes y de inversión", {"TotCorrInvKOVA", "TotCorrInvOtras", "TotCorrInvProp", "TotTotalesCorrInv"}},
        };
        // The fifth row, the grand total of current and investment costs, is printed only for a
        // programme.
        filas(inversion, bProgr ? 5 : 4);

        // gestion implies bProgr, so CaptionSeccion(3) is only requested from a programme budget.
        if (gestion) {
            oList.InsertaFilResalt(anchos, {pre->CaptionSeccion(3), vacia(), vacia(), vacia(), vacia()});
            static const Concepto admon[] = {
                {"", {"IRPFKova", "IRPFOtras", "IRPFProp", "TotGastIRPF"}},
                {"Total gastos de gestión y administración", {"TotGastIRPFKOVA", "TotGastIRPFOtras", "TotGastIRPFProp", "TotAdmon"}},
            };
            filas(admon, 2);
        }
        // The closing total row reads the budget's overall fields in every case, whichever
        // sections were printed above it.
        oList.InsertaFilResalt(anchos, {tx("Total"), valorPresup(*pre, "TotKOVA"), valorPresup(*pre, "TotOtras"), valorPresup(*pre, "TotProp"),
                                        valorPresup(*pre, "TotCostTot")});
    }
}

// Fetches nine windows up front, passing the generator's name to each lookup. The Annex 2.9 window
// is fetched only outside the special call, and its null pointer later skips section 12. Output
// follows the annex's section order, and the finished list goes to TerminaAnexo, whose result is
// returned.
bool GenAnexoII(int ePosAnx, bool bDefinitivo)
{
    clsDatSolic& oDat = DatSolic();
    oDat.PonTitulo(AmbConv::TxtAmb(QStringLiteral("Impresión de anexo II")));
    const bool esp = AmbConv::EsConvEsp();
    QWidget* v22 = ventana<frmAnx22>("GenAnexoII");
    QWidget* v233 = ventana<frmAnx233>("GenAnexoII");
    QWidget* v24 = ventana<frmAnx24>("GenAnexoII");
    QWidget* v243 = ventana<frmAnx243>("GenAnexoII");
    QWidget* v244 = ventana<frmAnx244>("GenAnexoII");
    QWidget* v251 = ventana<frmAnx251>("GenAnexoII");
    QWidget* v26 = ventana<frmAnx26>("GenAnexoII");
    QWidget* v27 = ventana<frmAnx27>("GenAnexoII");
    QWidget* v29 = esp ? nullptr : ventana<frmAnx29>("GenAnexoII");
    clsListExt oList;

    // 1, 2: the entity.
    InsertaTitulo(oList, "Anexo II", bDefinitivo);
    oList.InsertaTit1(tx("Memoria explicativa de la Entidad"));
    oList.InsertaTit2(tx("1. Entidad solicitante"));
    oList.InsertaFilResalt({75, 25}, {tx("Nombre"), tx("NIF")});
    oList.InsertaFilRecuadr({75, 25}, {oDat.NomEnt(), oDat.NIFEnt()});

    // 3: the board.
    oList.InsertaTit2(texto(v22, "fraDatJuntaDirect"));
    oList.InsertaGrd({33, 33, 17, 17}, rejilla(v22, "grdJunta"), false);

    // 4: aims, scope, places, dates, federations.
    oList.InsertaTit2(texto(v22, "lblFinesEntAmbActuacion"));
    tit3Recuadro(oList, texto(v22, "fraFinesEnt"), texto(v22, "tbaFin"));
    oList.InsertaTit3(texto(v22, "fraFedHijas"));
    oList.InsertaGrd({15, 85}, rejilla(v22, "grdConfedFed"), false);
    tit3Recuadro(oList, texto(v233, "fraAmbTerrit"), texto(v233, "tbaAmbTerrit"));
    oList.InsertaTit3(texto(v233, "fraLugaresEnt"));
    // The community grid prints only its ticked rows, as a single full-width column.
    filasMarcadas(oList, rejilla(v233, "grdCCAA"), {100});
    tit3Recuadro(oList, texto(v233, "fraFecConst"), texto(v233, "tbaFecConst"));
    tit3Recuadro(oList, texto(v233, "fraFecDeclaracion"), texto(v233, "tbaFecUtil"));
    oList.InsertaTit3(texto(v233, "fraFedPadres"));
    oList.InsertaGrdSinCod({15, 35, 10, 25, 15}, rejilla(v233, "grdFed"), false);

    // 5: premises and quality.
    oList.InsertaTit2(texto(v24, "lblEstructGest"));
    oList.InsertaTit3(texto(v24, "fraInm"));
    oList.InsertaTit3(texto(v24, "fraInmProp"));
    oList.InsertaGrd({50, 50}, rejilla(v24, "grdInmProp"), false);
    // Each premises grid is followed by a total from the window's read-only field, using the same
    // two widths as the grid.
    oList.InsertaFilResalt({50, 50}, {tx("Total"), texto(v24, "tbbInmProp")});
    oList.InsertaTit3(texto(v24, "fraInmArrend"));
    oList.InsertaGrd({50, 50}, rejilla(v24, "grdInmArrend"), false);
    oList.InsertaFilResalt({50, 50}, {tx("Total"), texto(v24, "tbbInmArrend")});
    oList.InsertaTit3(texto(v24, "fraSitEval"));
    oList.InsertaGrd({100}, rejilla(v24, "grdEvaluaCalidad"), false);

    // 6: staff.
    oList.InsertaTit3(texto(v243, "fraPerl"));
    struct Perl {
        const char* fra;
        const char* grd;
        const char* tot;
        const char* horas;
    };
    // The three staff groups share one layout: frame title, three-column grid, then a total row
    // with the count and hours fields.
    static const Perl perl[] = {
        {"fraPerlFijo", "grdPerlFijo", "tbbTotPerlFijo", "tbbTotHorasPerlFijo"},
        {"fraPerlEventual", "grdPerlEvent", "tbbTotPerlEvent", "tbbTotHorasPerlEvent"},
        {"fraPerlOtros", "grdPerlOtros", "tbbTotPerlOtros", "tbbTotHorasPerlOtros"},
    };
    const QList<int> tercios{33, 33, 33};
    for (const Perl& p : perl) {
        oList.InsertaTit3(texto(v243, p.fra));
        oList.InsertaGrd(tercios, rejilla(v243, p.grd), false);
        oList.InsertaFilResalt(tercios, {tx("Total"), texto(v243, p.tot), texto(v243, p.horas)});
    }
    oList.InsertaTit3(texto(v243, "lblSitEspFomentoEmpleo") + QLatin1Char(' ') + texto(v243, "fraSitEspEmpleo"));
    recuadro(oList, texto(v243, "tbaSitEsp"));

    // 7: members and volunteers.
    oList.InsertaTit3(texto(v244, "fraPartSocialVol"));
    // In the special call, the member count and a volunteers heading come before the permanent
    // volunteers grid. The normal call prints members per community later, in section 10.
    if (esp) {
        oList.InsertaTit3(texto(v244, "fraNumSociosESP"));
        recuadro(oList, tx("Número total: ") + texto(v244, "tbnNumSoc"));
        oList.InsertaTit3(texto(v244, "fraPerlVol"));
    }
    oList.InsertaTit3(texto(v244, "fraPerlVolPerm") + QLatin1Char(' ') + textoElemento(v244, "lblPerVolPerm", 1));
    const QList<int> anchosVol{35, 35, 15, 15};
    oList.InsertaGrd(anchosVol, rejilla(v244, "grdPerlVol"), false);
    // Totals go under the third and fourth columns; the second column is left blank.
    oList.InsertaFilResalt(anchosVol, {tx("Total"), vacia(), texto(v244, "tbbTotPerlVol"), texto(v244, "tbbTotHorasPerlVol")});
    // The special and normal calls read different fields for the volunteer count (tbnNumVolEsp
    // versus tbnNumVolNorm). Only the special call prints activity detail and training here; the
    // normal call prints them in section 12.
    if (esp) {
        tit3Recuadro(oList, texto(v244, "fraPartictVolESP") + QLatin1Char(' ') + texto(v244, "lblDocumAcredEsp"),
                     tx("Número total: ") + texto(v244, "tbnNumVolEsp"));
        tit3Recuadro(oList, texto(v244, "fraActivESP"), tx("Detalle de la actividad: ") + texto(v244, "tbaDet"));
        oList.InsertaTit3(texto(v244, "fraFormVolESP"));
        oList.InsertaFilRecuadr({50, 50}, {tx("Número de cursos: ") + texto(v244, "tbnNumCursVol"),
                                           tx("Total de voluntarios formados: ") + texto(v244, "tbnTotVolFormac")});
    } else {
        tit3Recuadro(oList, texto(v244, "fraParticpVolNORM") + QLatin1Char(' ') + texto(v244, "lblDocumAcredNorm"),
                     tx("Número total: ") + texto(v244, "tbnNumVolNorm"));
    }

    // 8: section 5, the previous year's budget.
    {
        QWidget* v = v251;
        // Three columns, with the middle one used only by the headed grids (granting body, origin)
        // and left blank elsewhere.
        const QList<int> a = tercios;
        // A blank row that separates income groups A, B and C from one another and from the
        // totals.
        const ListaCeldas blanca{vacia(), vacia(), vacia()};
        oList.InsertaTit2(texto(v, "lblPresupAnioAnt"));
        oList.InsertaTit3(texto(v, "fraIngr"));
        oList.InsertaFilResalt(a, {texto(v, "lblFinancProp"), vacia(), tx("Cuantía")});
        oList.InsertaFilRecuadr(a, {texto(v, "lblCuotasSoc"), vacia(), texto(v, "tbnIngrSoc")});
        oList.InsertaFilRecuadr(a, {texto(v, "lblOtrosIngr"), vacia(), texto(v, "tbnIngrOtros")});
        oList.InsertaFilResalt(a, {tx("Total (A)"), vacia(), texto(v, "tbbTotIngrFinancPropia")});
        oList.InsertaFilNorm(blanca);
        oList.InsertaFilResalt(a, {texto(v, "fraSubvRecib"), tx("Órgano concedente"), tx("Cuantía")});
        oList.InsertaGrd(a, rejilla(v, "grdSubvRecib"), true);
        oList.InsertaFilResalt(a, {tx("Total (B)"), vacia(), texto(v, "tbbTotSubvRecib")});
        oList.InsertaFilNorm(blanca);
        oList.InsertaFilResalt(a, {texto(v, "fraOtrasFntFinanc"), tx("Procedencia"), tx("Cuantía")});
        oList.InsertaGrd(a, rejilla(v, "grdOtrasFnt"), true);
        oList.InsertaFilResalt(a, {tx("Total (C)"), vacia(), texto(v, "tbbTotOtrasFnt")});
        oList.InsertaFilNorm(blanca);
        // The A + B + C total is read from the window's field, not summed here. Every total in
        // this file is read from a field in the same way.
        oList.InsertaFilResalt(a, {tx("Total ingresos (A + B + C)"), vacia(), texto(v, "tbbTotIngr")});

        oList.InsertaTit3(texto(v, "fraGastos"));
        oList.InsertaFilResalt(a, {texto(v, "lblGastosCorrientes"), vacia(), tx("Cuantía")});
        oList.InsertaFilRecuadr(a, {texto(v, "lblPerl"), vacia(), texto(v, "tbnGastPerl")});
        oList.InsertaFilRecuadr(a, {texto(v, "lblmant"), vacia(), texto(v, "tbnGastMant")});
        oList.InsertaFilRecuadr(a, {texto(v, "lblActivs"), vacia(), texto(v, "tbnGastActiv")});
        oList.InsertaFilRecuadr(a, {texto(v, "lblOtrosGastos"), vacia(), texto(v, "tbnGastOtros")});
        oList.InsertaFilResalt(a, {tx("Total gastos corrientes"), vacia(), texto(v, "tbbTotGastCorr")});
        oList.InsertaFilNorm(blanca);
        oList.InsertaFilResalt(a, {texto(v, "fraInvers"), vacia(), tx("Cuantía")});
        // The investments grid has two columns, 66 and 33, unlike the three-column rows around it.
        oList.InsertaGrd({66, 33}, rejilla(v, "grdInv"), true);
        oList.InsertaFilResalt(a, {tx("Total gastos inversiones"), vacia(), texto(v, "tbbTotGastInv")});
        oList.InsertaFilNorm(blanca);
        oList.InsertaFilResalt(a, {tx("Total gastos"), vacia(), texto(v, "tbbTotGast")});
        oList.InsertaFilNorm(blanca);

        oList.InsertaTit3(texto(v, "lblResumAniosAnt"));
        oList.InsertaFilRecuadr(a, {tx("Total ingresos"), vacia(), texto(v, "tbbResumTotIngr")});
        oList.InsertaFilRecuadr(a, {tx("Total gastos"), vacia(), texto(v, "tbbResumTotGast")});
        oList.InsertaFilRecuadr(a, {tx("Diferencia"), vacia(), texto(v, "tbbResumDif")});
        // The audit line ends in translated Yes or No. A missing control, or one that is not a
        // button, counts as No.
        auto* chk = qobject_cast<QAbstractButton*>(control(v, "chkHayAudit"));
        oList.InsertaTit3(texto(v, "lblHaRealizadoAudit") + (chk && chk->isChecked() ? tx("Sí") : tx("No")));
    }

    // 9: section 6, the current year's forecast.
    {
        QWidget* v = v26;
        // Forecast rows use two columns, label and amount, and the investment forecast grid shares
        // these widths.
        const QList<int> a{50, 50};
        oList.InsertaTit2(texto(v, "lblPrevGastIngr"));
        oList.InsertaFilResalt(a, {texto(v, "fraIngr"), tx("Cuantía")});
        oList.InsertaFilRecuadr(a, {texto(v, "lblFinancProp"), texto(v, "tbnIngrPropio")});
        oList.InsertaFilRecuadr(a, {texto(v, "lblSubvs"), texto(v, "tbnSubv")});
        oList.InsertaFilRecuadr(a, {texto(v, "lblOtrasFnt"), texto(v, "tbnOtrosIngr")});
        oList.InsertaFilRecuadr(a, {tx("Total ingresos"), texto(v, "tbbTotIngr")});
        oList.InsertaFilResalt(a, {texto(v, "fraGast"), tx("Cuantía")});
        // These heading rows have an empty amount cell and introduce the current and investment
        // expenses below them.
        oList.InsertaFilRecuadr(a, {texto(v, "lblCorrientes"), vacia()});
        oList.InsertaFilRecuadr(a, {texto(v, "lblPerl"), texto(v, "tbnPrevGastPerl")});
        oList.InsertaFilRecuadr(a, {texto(v, "lblmant"), texto(v, "tbnPrevGastMant")});
        oList.InsertaFilRecuadr(a, {texto(v, "lblActiv"), texto(v, "tbnPrevGastActiv")});
        oList.InsertaFilRecuadr(a, {texto(v, "lblOtrosGastos"), texto(v, "tbnPrevOtrosGast")});
        oList.InsertaFilRecuadr(a, {tx("Total gastos corrientes"), texto(v, "tbbTotGastCorr")});
        oList.InsertaFilRecuadr(a, {texto(v, "fraInvers"), vacia()});
        oList.InsertaGrd(a, rejilla(v, "grdPrevInv"), true);
        oList.InsertaFilRecuadr(a, {tx("Total gastos inversiones"), texto(v, "tbbTotGastInv")});
        oList.InsertaFilRecuadr(a, {tx("Total gastos"), texto(v, "tbbTotGast")});
        oList.InsertaFilResalt(a, {texto(v, "lblResumAnioCurso"), vacia()});
        oList.InsertaFilRecuadr(a, {tx("Total ingresos"), texto(v, "tbbResumTotIngr")});
        oList.InsertaFilRecuadr(a, {tx("Total gastos"), texto(v, "tbbResumTotGast")});
        oList.InsertaFilRecuadr(a, {tx("Diferencia"), texto(v, "tbbResumDif")});
    }

    // 10: section 7, members per community (normal call).
    if (!esp) {
        // Only the normal call has this section. comunidades builds the field names from tbnNumSoc
        // plus each community suffix.
        oList.InsertaTit2(texto(v27, "fraRepresentNORM"));
        oList.InsertaTit3(texto(v27, "lblDescr"));
        comunidades(oList, v27, "tbnNumSoc", "Nº soc.", "Nº total de socios/as o afiliados/as", "tbbNumTotSoc");
    }

    // 11: section 8, specialisation.
    oList.InsertaTit2(texto(v27, "fraEspecializacion"));
    oList.InsertaTit3(texto(v27, "fraColect"));
    // Ticked groups print grid columns 1 to 3 at widths 10, 20 and 70.
    filasMarcadas(oList, rejilla(v27, "grdColect"), {10, 20, 70});
    oList.InsertaTit3(texto(v27, "fraProgrColect"));
    oList.InsertaGrdSinCod({26, 6, 5, 23, 14, 14, 14}, rejilla(v27, "grdProgr"), false);

    // 12: section 9, volunteers per community (normal call).
    if (v29) {
        // v29 is null exactly in the special call, so this check is the same as testing !esp.
        oList.InsertaTit2(texto(v29, "fraVolNORM"));
        oList.InsertaTit3(texto(v29, "lblDescr"));
        comunidades(oList, v29, "tbnNumVol", "Nº volunt.", "Nº total de voluntarios/as", "tbbNumTotVol");
        tit3Recuadro(oList, texto(v29, "fraDetActiv"), texto(v29, "tbaDet"));
        oList.InsertaTit3(texto(v29, "fraCursosVol"));
        oList.InsertaFilResalt({50, 50}, {tx("Número de cursos"), tx("Total de voluntarios/as formados")});
        // Each of the two counts is followed by a non-breaking space.
        oList.InsertaFilRecuadr({50, 50}, {texto(v29, "tbnNumCursVol") + NBSP, texto(v29, "tbnTotVolFormac") + NBSP});
    }

    return TerminaAnexo(oList, ePosAnx);
}

// Fetches eight windows, leaving out the Annex 3.5 localisation window in the special call, whose
// null pointer skips section 7. The budget uses the programme layout, with headings taken from the
// control and a management section outside the special call.
bool GenAnexoIII(int ePosAnx, bool bDefinitivo)
{
    clsDatSolic& oDat = DatSolic();
    oDat.PonTitulo(AmbConv::TxtAmb(QStringLiteral("Impresión de anexo III")));
    const bool esp = AmbConv::EsConvEsp();
    QWidget* v32 = ventana<frmAnx32>("GenAnexoIII");
    QWidget* v34 = ventana<frmAnx34>("GenAnexoIII");
    QWidget* v35 = esp ? nullptr : ventana<frmAnx35>("GenAnexoIII");
    QWidget* v36 = ventana<frmAnx36>("GenAnexoIII");
    QWidget* v371 = ventana<frmAnx371>("GenAnexoIII");
    QWidget* v372 = ventana<frmAnx372>("GenAnexoIII");
    QWidget* v373 = ventana<frmAnx373>("GenAnexoIII");
    QWidget* v38 = ventana<frmAnx38>("GenAnexoIII");
    clsListExt oList;
    // Three non-breaking spaces separate the title text from the programme code.
    const QString nbsp3 = QString(3, NBSP);
    const QList<int> tercios{33, 33, 33};

    // 1, 2.
    InsertaTitulo(oList, "Anexo III", bDefinitivo);
    oList.InsertaTit1Centr(tx("Memoria explicativa del programa: ") + nbsp3 + oDat.CodProgr());
    // EstPA equal to 1 means a multi-year programme. InsertaPresupuestos uses the same test to
    // print one budget per year.
    oList.InsertaTit1Centr(oDat.EstPA() == 1 ? tx("Programa plurianual.") : tx("Programa anual."));
    oList.InsertaTit2(tx("1. Entidad"));
    oList.InsertaFilResalt({50, 50}, {tx("Nombre"), tx("NIF")});
    oList.InsertaFilRecuadr({50, 50}, {oDat.NomEnt(), oDat.NIFEnt()});
    oList.InsertaTit2(tx("2. Denominación del programa"));
    recuadro(oList, oDat.NomProgr());

    // 3, 4.
    oList.InsertaTit2(texto(v32, "fraColect"));
    oList.InsertaFilResalt({50, 50}, {tx("Colectivo de atención"), tx("Prioridad")});
    // Either cell is empty when its selector has nothing chosen.
    oList.InsertaFilRecuadr({50, 50}, {codDesc(v32, "cddColect"), codDesc(v32, "cddPrioridad")});
    oList.InsertaTit2(texto(v32, "fraDescrFines"));
    tit3Recuadro(oList, texto(v32, "fraNecSoc"), texto(v32, "tbaNecSoc"));
    tit3Recuadro(oList, texto(v32, "fraCont"), texto(v32, "tbaDescProgr"));
    tit3Recuadro(oList, texto(v32, "fraObj"), texto(v32, "tbaObjProgr"));
    oList.InsertaTit3(texto(v34, "fraActiv"));
    oList.InsertaGrd({40, 20, 20, 9, 11}, rejilla(v34, "grdActivProgr"), false);

    // 5, 6.
    if (!esp) {
        // Beneficiary numbers and their selection criteria are printed only in the normal call.
        oList.InsertaTit3(texto(v34, "fraBenef"));
        oList.InsertaTxt(texto(v34, "lblNumBenef"));
        oList.InsertaGrd(tercios, rejilla(v34, "grdNumBenef"), false);
        oList.InsertaTxt(texto(v34, "lblCritSel"));
        recuadro(oList, texto(v34, "tbaCritBenef"));
        oList.InsertaTxt(texto(v34, "lblCritDeterm"));
        recuadro(oList, texto(v34, "tbaCritImptBenef"));
    }
    oList.InsertaTit3(texto(v34, "fraIndicPrev"));
    oList.InsertaGrd(tercios, rejilla(v34, "grdObj"), false);
    tit3Recuadro(oList, texto(v34, "fraSistCalidad"), texto(v34, "tbaSistCalidad"));

    // 7: localisation (normal call).
    if (v35) {
        const QList<int> a{12, 12, 16, 15, 26, 7, 5, 12};
        oList.InsertaTit2(texto(v35, "fraLocaliz"));
        oList.InsertaGrdSinCod(a, rejilla(v35, "grdLocaliz"), false);
        // Only the last of the eight columns gets a total, read from the tbbTotCuant field.
        oList.InsertaFilResalt(a, {tx("Totales"), vacia(), vacia(), vacia(), vacia(), vacia(), vacia(), texto(v35, "tbbTotCuant")});
    }

    // 8.
    InsertaPresupuestos(oList, v36, "preProgr", true);

    // 9: staff and volunteers.
    {
        oList.InsertaTit2(texto(v371, "fraGestProgr"));
        oList.InsertaTit3(texto(v371, "fraMediosPers"));
        oList.InsertaTxt(texto(v371, "fraDatEquip"));
        const QList<int> a{34, 5, 10, 10, 13, 14, 14};
        oList.InsertaGrd(a, rejilla(v371, "grdProfalProgr"), false);
        // Totals sit under grid columns 3 to 7; column 2 has no total.
        oList.InsertaFilResalt(a, {tx("Totales"), vacia(), texto(v371, "tbbNumTotal"), texto(v371, "tbbHoras"), texto(v371, "tbbRetrib"),
                                   texto(v371, "tbbSS"), texto(v371, "tbbTOTAL")});
        oList.InsertaTxt(texto(v371, "fraPersVol"));
        const QList<int> b{40, 5, 10, 35, 10};
        oList.InsertaGrd(b, rejilla(v371, "grdVolProgr"), false);
        oList.InsertaFilResalt(b, {tx("Total"), vacia(), texto(v371, "tbbTotNum"), vacia(), texto(v371, "tbbTotNumHoras")});
    }

    // 10: means and subcontracting.
    tit3Recuadro(oList, texto(v372, "fraMediosTecn"), texto(v372, "tbaDescMedTecn"));
    tit3Recuadro(oList, texto(v372, "fraSubcontr"), texto(v372, "tbaDescSubContr"));
    oList.InsertaTxt(texto(v372, "lblCosteSubcontr"));
    recuadro(oList, texto(v372, "tbnCostSubcontr") + NBSP);

    // 11: previous subsidies.
    oList.InsertaTit3(texto(v373, "fraSubvAnt"));
    // The earlier subsidy from this call is a normal-call block only: amount, granting body and
    // end date.
    if (!esp) {
        oList.InsertaTit3(texto(v373, "fraConvIRPFNORM"));
        oList.InsertaFilResalt(tercios, {tx("Cuantía de la subvención"), tx("Órgano concedente"), tx("Fecha finalización del programa")});
        oList.InsertaFilRecuadr(tercios, {texto(v373, "tbnImptIRPF") + NBSP, texto(v373, "tbaOrg"), texto(v373, "tbfFecFin")});
    }
    oList.InsertaTit3(texto(v373, "fraOtrasConv"));
    oList.InsertaGrd(tercios, rejilla(v373, "grdSubAntProgrKova"), false);
    oList.InsertaTit3(texto(v373, "lblSubvAntProgrOtras"));
    oList.InsertaGrd(tercios, rejilla(v373, "grdSubAntProgrOtras"), false);
    tit3Recuadro(oList, texto(v373, "fraProgrSimil") + QLatin1Char(' ') + texto(v373, "lblProgrSimil"), texto(v373, "tbaProgrSimil"));

    // 12: collaboration and expenses of following years.
    oList.InsertaTit2(texto(v38, "lblAcuerColab"));
    tit3Recuadro(oList, texto(v38, "fraAcuerColab") + QLatin1Char(' ') + textoElemento(v38, "lblAcuerdColab", 1), texto(v38, "tbaAcuerColab"));
    tit3Recuadro(oList, texto(v38, "fraAyudas"), texto(v38, "tbaAYD"));
    oList.InsertaTit2(texto(v38, "fraGastPrev") + QLatin1Char(' ') + textoElemento(v38, "lblGastPrevEjSuc", 0));
    recuadro(oList, texto(v38, "tbaGastPrev"));

    return TerminaAnexo(oList, ePosAnx);
}

// Has no call-dependent sections, so all seven windows are always fetched and every section is
// printed. Before the title, the list gets "Programa " plus the programme code through TxtOpcIni.
// The budget uses the project layout: fixed headings, four investment rows and no management
// section.
bool GenAnexoIV(int ePosAnx, bool bDefinitivo)
{
    clsDatSolic& oDat = DatSolic();
    oDat.PonTitulo(AmbConv::TxtAmb(QStringLiteral("Impresión de anexo IV")));
    QWidget* v42 = ventana<frmAnx42>("GenAnexoIV");
    QWidget* v44 = ventana<frmAnx44>("GenAnexoIV");
    QWidget* v45 = ventana<frmAnx45>("GenAnexoIV");
    QWidget* v46 = ventana<frmAnx46>("GenAnexoIV");
    QWidget* v471 = ventana<frmAnx471>("GenAnexoIV");
    QWidget* v472 = ventana<frmAnx472>("GenAnexoIV");
    QWidget* v48 = ventana<frmAnx48>("GenAnexoIV");
    clsListExt oList;
    oList.TxtOpcIni(QStringLiteral("Programa ") + oDat.CodProgr());
    const QList<int> tercios{33, 33, 33};

    // 1, 2.
    InsertaTitulo(oList, "Anexo IV", bDefinitivo);
    oList.InsertaTit1(tx("Memoria explicativa del Proyecto:") + QString(3, NBSP) + oDat.CodProy());
    oList.InsertaTit2(tx("1. Entidad solicitante"));
    oList.InsertaFilResalt({75, 25}, {tx("Nombre"), tx("NIF")});
    oList.InsertaFilRecuadr({75, 25}, {oDat.NomEnt(), oDat.NIFEnt()});
    oList.InsertaTit2(tx("2. Entidad ejecutante"));
    oList.InsertaFilResalt({75, 25}, {tx("Nombre"), tx("NIF")});
    oList.InsertaFilRecuadr({75, 25}, {texto(v42, "tbaNomEntEjec"), texto(v42, "tbaNIFEntEjec")});
    oList.InsertaTit2(tx("3. Denominación del programa"));
    recuadro(oList, oDat.NomProgr());
    oList.InsertaTit2(tx("4. Denominación del proyecto"));
    recuadro(oList, oDat.NomProy());

    // 3: description.
    oList.InsertaTit2(texto(v42, "fraDescr"));
    tit3Recuadro(oList, texto(v42, "fraJustif"), texto(v42, "tbaNecSoc"));
    tit3Recuadro(oList, texto(v42, "fraDescrCont"), texto(v42, "tbaDescrCont"));
    tit3Recuadro(oList, texto(v42, "fraObj"), texto(v42, "tbaObj"));
    oList.InsertaTit3(texto(v44, "fraActiv"));
    oList.InsertaGrd({40, 18, 20, 9, 13}, rejilla(v44, "grdActiv"), false);

    // 4: beneficiaries.
    oList.InsertaTit3(texto(v44, "fraBenef"));
    // Headings come from individual elements of multi-part labels: element 1 of lblBenef, and
    // elements 2 and 6 of lblCrit.
    oList.InsertaFilResalt({100}, {textoElemento(v44, "lblBenef", 1)});
    oList.InsertaGrd(tercios, rejilla(v44, "grdNumBenef"), false);
    oList.InsertaFilResalt({100}, {textoElemento(v44, "lblCrit", 2)});
    recuadro(oList, texto(v44, "tbaCritSelBenef"));
    oList.InsertaFilResalt({100}, {textoElemento(v44, "lblCrit", 6)});
    recuadro(oList, texto(v44, "tbaCritDetAport"));

    // 5: localisation.
    oList.InsertaTit2(texto(v45, "fraLocaliz"));
    const QList<int> anchosLoc{28, 28, 27, 12};
    oList.InsertaFilResalt(anchosLoc, {tx("Comunidad autónoma"), tx("Provincia"), tx("Localidad"), tx("Beneficiarios")});
    // Localisation prints descriptions only, without codes, for the community, province and
    // locality, followed by the beneficiary count.
    oList.InsertaFilRecuadr(anchosLoc, {descripcion(v45, "cddCCAA"), descripcion(v45, "cddProv"), descripcion(v45, "cddLoc"),
                                        texto(v45, "tbnNumBenef")});

    // 6.
    InsertaPresupuestos(oList, v46, "preProy", false);

    // 7: staff and volunteers.
    {
        oList.InsertaTit2(texto(v471, "fraGesttProy"));
        oList.InsertaTit3(texto(v471, "fraMediosPers"));
        oList.InsertaTxt(texto(v471, "fraDatGlobales"));
        // Seven columns; the totals sit under columns 3 to 7.
        const QList<int> a{26, 6, 12, 19, 19, 9, 9};
        oList.InsertaGrd(a, rejilla(v471, "grdDatGlobEquip"), false);
        oList.InsertaFilResalt(a, {tx("Totales"), vacia(), texto(v471, "tbbTotNum"), texto(v471, "tbbTotNumHoras"),
                                   texto(v471, "tbbTotRetrib"), texto(v471, "tbbTotSS"), texto(v471, "tbbTotGast")});
        oList.InsertaTxt(texto(v471, "fraPersVol"));
        const QList<int> b{37, 6, 10, 37, 10};
        oList.InsertaGrd(b, rejilla(v471, "grdPerlVol"), false);
        oList.InsertaFilResalt(b, {tx("Totales"), vacia(), texto(v471, "tbbTotNumVol"), vacia(), texto(v471, "tbbTotNumHorasVol")});
    }

    // 8: means, subcontracting, previous subsidies.
    tit3Recuadro(oList, texto(v472, "fraMediosTecn"), texto(v472, "tbaMedTecn"));
    tit3Recuadro(oList, texto(v472, "fraSubcontr") + QLatin1Char(' ') + texto(v472, "lblSubcontrPrev"), texto(v472, "tbaActivSubcontr"));
    oList.InsertaTxt(texto(v472, "lblCosteSubcontr"));
    // The subcontracting cost is followed by a non-breaking space, as the other single amounts
    // are.
    recuadro(oList, texto(v472, "tbnCostSubcontr") + NBSP);
    oList.InsertaTit3(texto(v472, "lblSubvAnt"));
    oList.InsertaGrd({20, 60, 20}, rejilla(v472, "grdSubvAnioAnt"), false);

    // 9: collaboration and expenses of following years.
    oList.InsertaTit2(texto(v48, "lblAyudColab"));
    tit3Recuadro(oList, texto(v48, "fraColab") + QLatin1Char(' ') + textoElemento(v48, "lblAcuerdColab", 1), texto(v48, "tbaAcdoColab"));
    tit3Recuadro(oList, texto(v48, "fraAyudas"), texto(v48, "tbaOtrasAyd"));
    oList.InsertaTit2(texto(v48, "fraGastPrev") + QLatin1Char(' ') + textoElemento(v48, "lblGastPrevEjSuc", 0));
    recuadro(oList, texto(v48, "tbaGastPrev"));

    // The returned value is TerminaAnexo's, which also receives the annex position ePosAnx.
    return TerminaAnexo(oList, ePosAnx);
}

} // namespace Listados
