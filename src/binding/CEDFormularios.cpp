/*
 * Finds the data controls of each window by walking its widget tree, and drives them through the
 * catalogue's statements. BD2Frm opens the window's SELECT cursors, loads each control from the
 * cursor under its code, locks the window in read-only mode, closes the cursors, then recalculates
 * and takes reference contents. InsBD builds the group's INSERT templates, lets grids and budget
 * tables store themselves, fills one $C/$V pair per field or selector, and runs the templates in
 * the order they were last filled. DelBD runs every statement of a group. The open windows come
 * from the function FijaVentanasAbiertas installs in a function-local static, or from the
 * top-level widgets when none is installed; validation, change checks and column captions walk
 * them too.
 */
#include "binding/CEDFormularios.h"

#include "binding/CED.h"
#include "binding/AmbConvTexto.h"
#include "binding/ControlDatos.h"
#include "binding/VentanaDatos.h"
#include "data/AccesoBD.h"
#include "data/ErroresBD.h"
#include "data/clsCursor.h"
#include "data/jet/LexicoJet.h"
#include "util/ErrorEjecucion.h"
#include "util/Errores.h"
#include "util/Fechas.h"
#include "util/Formatos.h"
#include "util/Mensajes.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QRadioButton>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace CED {

namespace {

// Line break inside the message faltaSentencia reports.
const QString CRLF = QStringLiteral("\r\n");

std::function<QList<QWidget*>()>& fuenteVentanas()
{
    // Function-local, so the source exists on first use whatever the static initialisation order;
    // it stays empty until FijaVentanasAbiertas stores one.
    static std::function<QList<QWidget*>()> f;
    return f;
}

// Letters, digits and underscore continue a name, which is how esSelect tells "SELECT" from a
// longer word.
bool esCaracterNombre(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Whether the statement is a SELECT: leading blanks skipped, any case.
bool esSelect(const QString& s)
{
    // Examples: "  select a" gives i=2, mid(2,6) matches and the char at 8 is a blank, so true;
    // "SELECTOR" fails because 'O' continues the name; exactly "SELECT" passes through i+6 ==
    // size.
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    if (s.mid(i, 6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0)
        return false;
    return i + 6 >= s.size() || !esCaracterNombre(s.at(i + 6));
}

// The data controls under w; another window inside it (a child window of the main window)
// is that window's own business.
void recogeControles(QWidget* w, QList<ControlDatos*>& l, const QList<QWidget*>& ventanas)
{
    // Does not descend into a data control, a separate window, a VentanaDatos or any widget in the
    // open-window list, so a nested window's controls are listed only under that window; order
    // follows children().
    for (QObject* o : w->children()) {
        auto* hijo = qobject_cast<QWidget*>(o);
        if (!hijo || hijo->isWindow() || dynamic_cast<VentanaDatos*>(hijo) || ventanas.contains(hijo))
            continue;
        if (auto* c = dynamic_cast<ControlDatos*>(hijo)) {
            l.append(c);
            continue;
        }
        recogeControles(hijo, l, ventanas);
    }
}

// Used only to name the control in error messages; empty when the control is not a widget.
QString nombreControl(const ControlDatos* c)
{
    if (auto* w = dynamic_cast<const QWidget*>(c))
        return w->objectName();
    return QString();
}

bool soloLectura() { return Variables().ModoEdicion() == MODO_SOLO_LECTURA; }

// Locks the plain check boxes and option buttons of a read-only window (the data controls
// lock themselves through setLocked).
void bloqueaBotones(QWidget* w)
{
    for (QObject* o : w->children()) {
        auto* hijo = qobject_cast<QWidget*>(o);
        // Data controls are skipped with their whole subtree; every other child is descended into,
        // whether or not it was disabled.
        if (!hijo || hijo->isWindow() || dynamic_cast<ControlDatos*>(hijo))
            continue;
        if (qobject_cast<QCheckBox*>(hijo) || qobject_cast<QRadioButton*>(hijo))
            hijo->setEnabled(false);
        bloqueaBotones(hijo);
    }
}

bool seGuarda(ClaseControlDatos k)
{
    // Only these two kinds fill insert templates; ActInserts reports any other.
    return k == ClaseControlDatos::Campo || k == ClaseControlDatos::Selector;
}

} // namespace

// --- Open windows ----------------------------------------------------------------------------------

void FijaVentanasAbiertas(std::function<QList<QWidget*>()> f)
{
    // Replaces any source installed before.
    fuenteVentanas() = std::move(f);
    // A value that does not fit its column is told by the label the user reads in them.
    ErroresBD::FijaNombreVisible(&EtiquetaDeColumna);
}

QList<QWidget*> VentanasAbiertas()
{
    // An empty std::function means nothing was installed.
    if (fuenteVentanas())
        return fuenteVentanas()();
    return QApplication::topLevelWidgets();
}

QList<VentanaDatos*> VentanasDatosAbiertas()
{
    QList<VentanaDatos*> l;
    for (QWidget* v : VentanasAbiertas())
        if (auto* d = dynamic_cast<VentanaDatos*>(v))
            l.append(d);
    return l;
}

QList<ControlDatos*> ControlesDe(QWidget* ventana)
{
    QList<ControlDatos*> l;
    // A null window gives an empty list; the open windows are passed so nested windows are left
    // out.
    if (ventana)
        recogeControles(ventana, l, VentanasAbiertas());
    return l;
}

QString NombreVentana(const QWidget* ventana) { return ventana ? ventana->objectName() : QString(); }

// --- Loading -----------------------------------------------------------------------------------------

ConjuntoCursores CargaCursores(QWidget* ventana)
{
    ConjuntoCursores cursores;
    try {
        for (const SentCod& s : SentsDeGrupoAmb(NombreVentana(ventana))) {
            if (!esSelect(s.sent))
                continue;
            // A repeated code is reported through InformaError, the same path used for errors
            // below.
            if (cursores.contiene(s.cod))
                Errores::InformaError({QStringLiteral("[CED.CargaCursores]"),
                                       QStringLiteral("El código de sentencia ") + s.cod + QStringLiteral(" está repetido.")});
            auto c = std::make_shared<clsCursor>();
            SentenciaConValores sv = SustituyeVars(s.sent);
            c->SQL = std::move(sv.sql);
            c->Parametros = std::move(sv.valores);
            // Statements naming $ANIOEJEC stay closed here; the rest are opened at once with their
            // bound parameters.
            if (!c->SQL.contains(QLatin1String("$ANIOEJEC")))
                c->Abrir();
            cursores.agrega(s.cod, c);
        }
    } catch (const ErrorEjecucion& e) {
        // An error stops the loop; the cursors added so far are still returned.
        Errores::InformaError({QStringLiteral("[CED.CargaCursores]"), e.descripcion()});
    }
    return cursores;
}

namespace {

// Gives every text field the width of the column its INSERT stores it into, so that typing
// stops where the column ends. A table or column the database does not describe leaves the
// field as designed.
void limitaCamposTexto(QWidget* ventana)
{
    // Captures the table after INSERT INTO, with an optional opening bracket: "INSERT INTO [Cli_1]
    // (" gives "Cli_1", upper-cased to CLI_1 as the cache key.
    static const QRegularExpression reTabla(QStringLiteral("^\\s*INSERT\\s+INTO\\s+\\[?([A-Za-z0-9_]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Caches widths per table, so each table is asked about once per call.
    QHash<QString, Diccionario<int>> anchos;
    for (ControlDatos* c : ControlesDe(ventana)) {
        auto* campo = dynamic_cast<CampoDatos*>(c);
        if (!campo || c->Clase() != ClaseControlDatos::Campo || campo->TipoDeCampo() != CampoDatos::TipoCampo::Texto
            || c->CodSQLIns().isEmpty() || c->CampoBD().isEmpty())
            continue;
        const QRegularExpressionMatch m = reTabla.match(SentPorCodigo(c->CodSQLIns()));
        if (!m.hasMatch())
            continue;
        const QString tabla = m.captured(1).toUpper();
        if (!anchos.contains(tabla)) {
            try {
                anchos.insert(tabla, AccesoBD::AnchosCampos(tabla));
            } catch (const ErrorEjecucion&) {
                // A failed lookup caches an empty dictionary, so the table is not asked again and
                // its fields keep their designed width.
                anchos.insert(tabla, Diccionario<int>());
            }
        }
        // busca gives null for a column the table does not describe.
        if (const int* ancho = anchos[tabla].busca(c->CampoBD()))
            campo->FijaAnchoColumna(*ancho);
    }
}

} // namespace

void BD2Frm(QWidget* ventana)
{
    limitaCamposTexto(ventana);
    const QString nombre = NombreVentana(ventana);
    // Reports a selector's or budget table's code with no cursor in the window's group.
    auto faltaSentencia = [&nombre](const QString& cod) {
        Errores::InformaError({QStringLiteral("[CED.BD2Frm]"), QStringLiteral("¿Quizá no existe ninguna sentencia de código ")
                                                                   + cod + CRLF + QStringLiteral("y grupo ") + nombre
                                                                   + QStringLiteral("?")});
    };
    // Cursors are loaded once for the whole window and shared by every control whose code names
    // them.
    ConjuntoCursores cursores = CargaCursores(ventana);
    const bool lectura = soloLectura();
    try {
        for (ControlDatos* c : ControlesDe(ventana)) {
            const QString cod = c->CodSQLSel();
            switch (c->Clase()) {
            case ClaseControlDatos::Campo:
                if (!cod.isEmpty()) {
                    std::shared_ptr<clsCursor>* cur = cursores.busca(cod);
                    // A field without a cursor of its code is handed null rather than reported.
                    c->BD2Ctl(cur ? cur->get() : nullptr);
                }
                break;
            case ClaseControlDatos::Selector:
            case ClaseControlDatos::Presupuesto:
                if (!cod.isEmpty()) {
                    std::shared_ptr<clsCursor>* cur = cursores.busca(cod);
                    if (!cur)
                        faltaSentencia(cod);
                    c->BD2Ctl(cur->get());
                }
                break;
            case ClaseControlDatos::Rejilla:
                // A grid loads itself; it receives no cursor.
                c->BD2Ctl(nullptr);
                break;
            default:
                break;
            }
            // The second switch only locks, and only in read-only mode.
            if (!lectura)
                continue;
            switch (c->Clase()) {
            case ClaseControlDatos::Campo:
            case ClaseControlDatos::Selector:
            case ClaseControlDatos::Cabecera:
            case ClaseControlDatos::Presupuesto:
                c->setLocked(true);
                break;
            case ClaseControlDatos::Rejilla:
                // No row dialog; and a check grid's boxes take no ticks.
                if (auto* g = dynamic_cast<RejillaDatos*>(c))
                    g->setMostrarFrmEditFil(false);
                c->setLocked(true);
                break;
            default:
                break;
            }
        }
        if (lectura)
            bloqueaBotones(ventana);
        // Closed only after every control has read, since several controls can look up the same
        // code.
        for (auto& [cod, cur] : cursores)
            cur->Cerrar();
        // Recalculation comes before the reference is taken, so the reference holds the
        // recalculated contents.
        ActCamposCalc(ventana);
        ActContOrig(ventana);
    } catch (const ErrorEjecucion& e) {
        Errores::InformaError({QStringLiteral("[CED.BD2Frm]"), e.descripcion()});
    }
}

// --- Insert templates ----------------------------------------------------------------------------

PlantillaInsert::PlantillaInsert(const QString& sSentencia, const OtrasVariables& otras)
{
    using TraductorJet::TipoToken;
    // The variables bound first: each "?" left is then a filled value of its own.
    const SentenciaConValores sv = SustituyeVars(sSentencia, {}, otras);
    const QString& s = sv.sql;
    qsizetype ini = 0;   // start of the text not yet in a piece
    // Count of catalogue "?" already paired with their values from sv.valores.
    qsizetype ligados = 0;
    // Appends the text from ini up to hasta as a Texto piece; nothing when that span is empty.
    auto texto = [&](qsizetype hasta) {
        if (hasta > ini)
            trozos_.append({Tipo::Texto, s.mid(ini, hasta - ini), false, Variante()});
    };
    // Slots are compared as whole tokens, which keeps a variable such as "$CODEXP" from matching
    // "$C".
    TraductorJet::Explorador e(s);
    for (TraductorJet::Pieza p = e.Siguiente(); p.tipo != TipoToken::Fin; p = e.Siguiente()) {
        const QStringView nombre = QStringView(s).mid(p.inicio, p.fin - p.inicio);
        // A "?" beyond the substituted values stays plain text; each bound one becomes a filled
        // Valor piece, so Valores returns it and Texto keeps it.
        if (p.tipo == TipoToken::Simbolo && nombre == u'?' && ligados < sv.valores.size()) {
            texto(p.inicio);
            trozos_.append({Tipo::Valor, QStringLiteral("?"), true, sv.valores[ligados++]});
        } else if (p.tipo == TipoToken::Variable && (nombre == QLatin1String("$C") || nombre == QLatin1String("$V"))) {
            texto(p.inicio);
            // The second character tells a column slot from a value slot.
            const bool columna = nombre[1] == u'C';
            (columna ? columnas_ : huecosValor_).append(trozos_.size());
            trozos_.append({columna ? Tipo::Columna : Tipo::Valor, nombre.toString(), false, Variante()});
        } else {
            // Other tokens stay in the pending text; ini is not moved.
            continue;
        }
        ini = p.fin;
    }
    texto(s.size());
}

bool PlantillaInsert::TieneHuecos() const { return !columnas_.isEmpty() || !huecosValor_.isEmpty(); }

bool PlantillaInsert::AlgunHuecoLleno() const { return llenos_ > 0; }

bool PlantillaInsert::Llena(const QString& sColumna, const Variante& vValor)
{
    // The k-th call fills the k-th $C and the k-th $V; a template stops at the shorter of the two
    // lists.
    if (llenos_ >= columnas_.size() || llenos_ >= huecosValor_.size())
        return false;
    Trozo& col = trozos_[columnas_[llenos_]];
    Trozo& val = trozos_[huecosValor_[llenos_]];
    col.texto = sColumna;
    col.lleno = true;
    // The value's text becomes a placeholder; the value itself is kept for Valores.
    val.texto = QStringLiteral("?");
    val.lleno = true;
    val.valor = vValor;
    ++llenos_;
    return true;
}

ListaVariantes PlantillaInsert::Valores() const
{
    // In the order of their "?" in the text.
    ListaVariantes r;
    // Walks pieces in text order, so catalogue values and control values interleave as their "?"
    // stand.
    for (const Trozo& t : trozos_)
        if (t.tipo == Tipo::Valor && t.lleno)
            r.append(t.valor);
    return r;
}

QString PlantillaInsert::Texto() const
{
    // Works on a copy, so the template is left as filled. Example with nothing filled: pieces
    // "INSERT INTO T (A, ", $C, ") VALUES (", filled ?, ", ", $V, ")" give "INSERT INTO T (A)
    // VALUES (?)".
    QList<Trozo> t = trozos_;
    static const QRegularExpression comaFinal(QStringLiteral("\\s*,\\s*$"));
    static const QRegularExpression comaInicial(QStringLiteral("^\\s*,\\s*"));
    // Drops each unfilled slot with the comma that separates it from its neighbour: the one
    // before it when there is one, else the one after it. From the end, so that the comma
    // before a dropped slot is still in place for the slot before it.
    for (qsizetype i = t.size() - 1; i >= 0; --i) {
        if (t[i].tipo == Tipo::Texto || t[i].lleno)
            continue;
        t[i].texto.clear();
        bool hecho = false;
        // Looks back only to the nearest non-empty piece; if that is not text ending in a comma,
        // the comma after the slot is taken instead.
        for (qsizetype j = i - 1; j >= 0 && !hecho; --j) {
            if (t[j].texto.isEmpty())
                continue;
            if (t[j].tipo == Tipo::Texto && comaFinal.match(t[j].texto).hasMatch()) {
                t[j].texto.remove(comaFinal);
                hecho = true;
            }
            break;
        }
        for (qsizetype j = i + 1; j < t.size() && !hecho; ++j) {
            if (t[j].texto.isEmpty())
                continue;
            if (t[j].tipo == Tipo::Texto && comaInicial.match(t[j].texto).hasMatch())
                t[j].texto.remove(comaInicial);
            break;
        }
        // A dropped slot turns into empty text, so the searches of earlier slots pass over it.
        t[i].tipo = Tipo::Texto;
    }
    QString r;
    for (const Trozo& x : t)
        r += x.texto;
    return r;
}

qsizetype ListaInserts::indice(const QString& sCod) const
{
    // Linear, case-insensitive search; -1 when the code is absent.
    for (qsizetype i = 0; i < entradas_.size(); ++i)
        if (entradas_[i].cod.compare(sCod, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ListaInserts::Agrega(const QString& sCod, std::shared_ptr<PlantillaInsert> p)
{
    if (indice(sCod) >= 0)
        throw ErrorEjecucion(CodigosError::ClaveDuplicada,
                             QStringLiteral("Esta clave ya está asociada a un elemento de esta colección"));
    // Each entry takes the next order number, so the running order starts as insertion order.
    entradas_.append({sCod, std::move(p), siguiente_++});
}

PlantillaInsert* ListaInserts::Busca(const QString& sCod) const
{
    const qsizetype i = indice(sCod);
    // The pointer is owned by the entry's shared_ptr and lives as long as the entry stays in the
    // list.
    return i < 0 ? nullptr : entradas_[i].plantilla.get();
}

void ListaInserts::Quita(const QString& sCod)
{
    const qsizetype i = indice(sCod);
    if (i >= 0)
        entradas_.removeAt(i);
}

void ListaInserts::AlFinal(const QString& sCod)
{
    const qsizetype i = indice(sCod);
    // A fresh, larger number moves it last. Example: A, B, C added as 0, 1, 2; AlFinal("A") gives
    // A 3, so EnOrden yields B, C, A.
    if (i >= 0)
        entradas_[i].orden = siguiente_++;
}

QList<std::pair<QString, PlantillaInsert*>> ListaInserts::EnOrden() const
{
    QList<const Entrada*> l;
    for (const Entrada& e : entradas_)
        l.append(&e);
    // std::sort is not stable, but every order number comes from siguiente_++ and so is unique.
    std::sort(l.begin(), l.end(), [](const Entrada* a, const Entrada* b) { return a->orden < b->orden; });
    QList<std::pair<QString, PlantillaInsert*>> r;
    for (const Entrada* e : l)
        r.append({e->cod, e->plantilla.get()});
    return r;
}

ListaInserts ListaDeGrupo(const QString& sGrupo)
{
    ListaInserts lista;
    for (const SentCod& s : SentsDeGrupoAmb(sGrupo))
        lista.Agrega(s.cod, std::make_shared<PlantillaInsert>(s.sent));
    return lista;
}

Variante ValorInsert(const CampoDatos& control)
{
    // Any mode other than VALCED_BD binds the control's default text instead of its content.
    const int modo = control.ValCED();
    switch (control.TipoDeCampo()) {
    case CampoDatos::TipoCampo::Texto:
        if (modo != VALCED_BD)
            return Variante(control.ValCEDOmisionTexto());
        // A text field flagged as a date is turned from dd/mm/yyyy to yyyymmdd like a date field.
        return Variante(control.EsFecha() ? Fechas::DMA2AMD(control.Texto()) : control.Texto());
    case CampoDatos::TipoCampo::Fecha:
        if (modo != VALCED_BD)
            return Variante(control.ValCEDOmisionTexto());
        return Variante(Fechas::DMA2AMD(control.Texto()));
    case CampoDatos::TipoCampo::Numero: {
        if (modo != VALCED_BD) {
            // The value's text is in the regional form ("1234,5"): read back by the one reader.
            double d = 0;
            const bool ok = Formatos::LeeNumero(control.ValCEDOmisionTexto(), &d);
            // A default that does not read as a number is bound as its text.
            return ok ? Variante(d) : Variante(control.ValCEDOmisionTexto());
        }
        const double d = control.ValNum();
        // Non-finite values skip the rounding below and are bound unchanged.
        if (!std::isfinite(d))
            return Variante(d);
        // At most 15 significant digits, as the number's text in the statement would carry.
        return Variante(QString::number(d, 'g', 15).toDouble());
    }
    case CampoDatos::TipoCampo::Selector:
        return Variante(control.Cod());
    }
    // Reached only for a field type none of the cases handle.
    Errores::InformaError({QStringLiteral("[CED.ActInserts] Tipo de control no esperado")});
}

void ActInserts(ListaInserts& lista, CampoDatos& control)
{
    const QString cod = control.CodSQLIns();
    PlantillaInsert* p = lista.Busca(cod);
    if (!p)
        Errores::InformaError({QStringLiteral("[CED.ActInserts]"), QStringLiteral("No encuentro el Insert de código ") + cod,
                               QStringLiteral("Control: ") + control.NomCualif()});
    if (!seGuarda(control.Clase()))
        Errores::InformaError({QStringLiteral("[CED.ActInserts] Tipo de control no esperado")});
    if (!p->Llena(control.CampoBD(), ValorInsert(control)))
        Errores::InformaError({QStringLiteral("[CED.ActInserts]"),
                               QStringLiteral("El Insert de código ") + cod + QStringLiteral(" no tiene un par $C/$V libre"),
                               QStringLiteral("Control: ") + control.NomCualif()});
    // Moving it last after filling makes templates run in the order of the last control to fill
    // each.
    lista.AlFinal(cod);
}

int InsBD(const QString& sGrupo)
{
    ListaInserts lista;
    try {
        // On failure the list stays empty and the windows are still walked.
        lista = ListaDeGrupo(sGrupo);
    } catch (const ErrorEjecucion& e) {
        Errores::InformaError({QStringLiteral("Rutina: CED.InsBD"), e.descripcion()});
    }
    for (QWidget* v : VentanasAbiertas()) {
        for (ControlDatos* c : ControlesDe(v)) {
            try {
                switch (c->Clase()) {
                case ClaseControlDatos::Rejilla: {
                    auto* g = dynamic_cast<RejillaDatos*>(c);
                    const QString cod = c->CodSQLIns();
                    if (!cod.isEmpty()) {
                        // A control that returns 1 ends the whole save at once; no template has
                        // run yet.
                        if (c->Ctl2BD() == 1)
                            return 1;
                        if (!lista.Contiene(cod))
                            Errores::InformaError(
                                {QStringLiteral("Rutina: CED.InsBD"), QStringLiteral("Formulario:") + NombreVentana(v),
                                 QStringLiteral("Control:") + nombreControl(c),
                                 QStringLiteral("Causa: no se ha cargado la sentencia ") + cod + QStringLiteral(" en la lista."),
                                 QStringLiteral("Sugerencia: revise lista de sentencias.")});
                        // The grid stored its own rows, so its template is removed and not run
                        // again; Quita ignores an absent code.
                        lista.Quita(cod);
                    } else if (g && (g->EsJerarquico() || g->EsChk())) {
                        if (c->Ctl2BD() == 1)
                            return 1;
                    }
                    break;
                }
                case ClaseControlDatos::Presupuesto: {
                    auto* p = dynamic_cast<PresupuestoDatos*>(c);
                    // A budget table whose AnioEjec is -1 is not stored.
                    if (p && p->AnioEjec() != -1 && c->Ctl2BD() == 1)
                        return 1;
                    break;
                }
                case ClaseControlDatos::Campo:
                case ClaseControlDatos::Selector: {
                    auto* f = dynamic_cast<CampoDatos*>(c);
                    if (!f || c->CodSQLIns().isEmpty())
                        break;
                    // Fields are stored only in modes VALCED_BD and VALCED_OMISION; selectors in
                    // any mode.
                    if (c->Clase() == ClaseControlDatos::Campo && f->ValCED() != VALCED_BD
                        && f->ValCED() != VALCED_OMISION)
                        break;
                    ActInserts(lista, *f);
                    break;
                }
                default:
                    break;
                }
            } catch (const ErrorEjecucion& e) {
                // An error is reported with the window and control, and the walk goes on with the
                // next control.
                Errores::InformaError({QStringLiteral("Rutina: CED.InsBD"), QStringLiteral("Formulario:") + NombreVentana(v),
                                       QStringLiteral("Control:") + nombreControl(c), e.descripcion()});
            }
        }
    }
    try {
        const int est = Variables().EstApp();
        // Each of these application states drops one budget template from the run.
        if (est == EST_PROGR)
            lista.Quita(QStringLiteral("I-PRESUP"));
        if (est == EST_PROY)
            lista.Quita(QStringLiteral("I-A4-PRESUPPROY"));
        for (const auto& [cod, plantilla] : lista.EnOrden()) {
            // A template with slots and none filled has nothing to store.
            if (plantilla->TieneHuecos() && !plantilla->AlgunHuecoLleno())
                continue;
            // The first statement that answers 1 ends the save; the ones already run are left for
            // the caller to roll back.
            if (AccesoBD::EjecutaSQL(plantilla->Texto(), plantilla->Valores()) == 1)
                return 1;
        }
    } catch (const ErrorEjecucion& e) {
        Errores::InformaError({QStringLiteral("Rutina: CED.InsBD"), e.descripcion()});
    }
    return 0;
}

int DelBD(const QString& sGrupo)
{
    // A condition of the machine (full disk, busy, read-only, damaged file) goes to the save that
    // runs this, which tells it: thrown inside its protected zone, answered with 1 outside one.
    // The caller rolls its transaction back and the windows keep what was typed. Faults of the
    // program never come back here.
    for (const QString& s : SentsDeGrupo(sGrupo)) {
        // Each statement is substituted on its own, its values bound as parameters.
        const SentenciaConValores sv = SustituyeVars(s);
        if (AccesoBD::EjecutaSQL(sv.sql, sv.valores) == 1)
            return 1;
    }
    return 0;
}

// --- Names of columns -------------------------------------------------------------------------------

namespace {

// What a screen reader names the control: its caption (the label that is its buddy or its
// accessible name), on the control or on the editor inside it.
QString etiqueta(QWidget* w)
{
    QList<QWidget*> candidatos{w};
    // The control comes first, then every descendant; the first non-empty trimmed accessible name
    // wins.
    candidatos += w->findChildren<QWidget*>();
    for (QWidget* x : candidatos) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(x);
        const QString t = a ? a->text(QAccessible::Name).trimmed() : QString();
        if (!t.isEmpty())
            return t;
    }
    return QString();
}

} // namespace

QString EtiquetaDeColumna(const QString& sTabla, const QString& sColumna)
{
    QString primera;
    for (QWidget* v : VentanasAbiertas()) {
        for (ControlDatos* c : ControlesDe(v)) {
            auto* w = dynamic_cast<QWidget*>(c);
            // Only the column is compared here, case-insensitively; the table decides below
            // between candidates.
            if (!w || c->CampoBD().compare(sColumna, Qt::CaseInsensitive) != 0)
                continue;
            const QString nombre = etiqueta(w);
            if (nombre.isEmpty())
                continue;
            // Of two controls on columns of one name, the one whose insert names the table.
            const QString ins = c->CodSQLIns().isEmpty() ? QString() : SentPorCodigo(c->CodSQLIns());
            // Whole-word, case-insensitive match of the escaped table name, so table CLI does not
            // match an insert into CLIENTES.
            if (QRegularExpression(QStringLiteral("\\b") + QRegularExpression::escape(sTabla) + QStringLiteral("\\b"),
                                   QRegularExpression::CaseInsensitiveOption)
                    .match(ins)
                    .hasMatch())
                return nombre;
            if (primera.isEmpty())
                primera = nombre;
        }
    }
    return primera;
}

// --- Validation and changes --------------------------------------------------------------------------

QString MensajeErrCampo(const QString& sMsjErr, bool bEsCIF)
{
    if (!bEsCIF)
        return sMsjErr;
    const QString crlf = QStringLiteral("\r\n");
    // Example: "NIF no válido" followed by the three formats, each on its own line after a blank
    // line.
    return sMsjErr + crlf + QStringLiteral("Los formatos válidos para un NIF son:") + crlf + crlf
        + QStringLiteral("* Letra + guión + 8 dígitos + guión + letra. Ejemplo: A-01234567-Z.") + crlf
        + QStringLiteral("* Letra + guión + 8 dígitos. Ejemplo: A-01234567.") + crlf
        + QStringLiteral("* 8 dígitos + guión + letra. Ejemplo: 01234567-Z.");
}

QString MensajeError(const ControlDatos& control)
{
    auto* f = dynamic_cast<const CampoDatos*>(&control);
    // Only a CampoDatos can carry the tax-identifier formats.
    return MensajeErrCampo(control.MsjErr(), f && f->EsCIF());
}

bool DatosOK()
{
    for (QWidget* v : VentanasAbiertas()) {
        for (ControlDatos* c : ControlesDe(v)) {
            const ClaseControlDatos k = c->Clase();
            // Grids, budget tables and other kinds are not validated here.
            if (k != ClaseControlDatos::Campo && k != ClaseControlDatos::Selector && k != ClaseControlDatos::Cabecera)
                continue;
            // Stops at the first invalid control, in window order then control order.
            if (!c->DatOK()) {
                AmbConv::MsgBoxAmb(AmbConv::TxtAmb(MensajeError(*c)), Mensajes::Exclamation);
                return false;
            }
        }
    }
    return true;
}

bool HayCambios()
{
    if (soloLectura())
        return false;
    for (QWidget* v : VentanasAbiertas())
        for (ControlDatos* c : ControlesDe(v))
            if (c->Clase() != ClaseControlDatos::Otro && !c->EsCalculado() && c->Cambiado())
                return true;
    return false;
}

bool HayControlCambiado()
{
    // Uses the top-level widgets directly, not the installed source; findChildren also reaches the
    // children of data controls and hidden widgets.
    for (QWidget* v : QApplication::topLevelWidgets()) {
        QList<QWidget*> ctls = v->findChildren<QWidget*>();
        ctls.prepend(v);
        for (QWidget* w : ctls) {
            auto c = dynamic_cast<ControlDatos*>(w);
            if (c && !c->EsCalculado() && c->Cambiado())
                return true;
        }
    }
    return false;
}

void ActContOrig(QWidget* ventana)
{
    for (ControlDatos* c : ControlesDe(ventana))
        if (c->Clase() != ClaseControlDatos::Otro)
            c->ActContOrig();
}

void ActContOrigTodos()
{
    for (QWidget* v : VentanasAbiertas())
        ActContOrig(v);
}

void ActCamposCalc(QWidget* ventana)
{
    // Grid and field totals, differences, then the budget tables: the window's own business.
    if (auto* v = dynamic_cast<VentanaDatos*>(ventana))
        v->ActCamposCalc();
}

} // namespace CED
