/*
 * Reads the annex windows and builds, prints and frames single annexes. A generator such as
 * GenAnexoI fetches a window through ventana, copies what its controls show into a clsListExt in
 * page order, and ends with TerminaAnexo, which adds the signature block and writes the file.
 * ImprimirAnexo picks a generator by index, runs it alone after checking the dossier for
 * mismatches, records whether the result is a draft and hands the common file to the shell.
 * ConfigPagImpresion reads that draft flag to write the browser page set-up before printing, and
 * RestaurarConfigPag clears it and writes the standard set-up back. Shell services come through
 * the hooks in ganchos(), and each hook is called here only when it is set.
 */
#include "documents/Listados.h"

#include "documents/clsListExt.h"
#include "documents/LecturaVentanas.h"

#include "annexes/frmAnx1.h"
#include "checks/Descuadres.h"
#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "binding/ControlDatos.h"
#include "controls/ctlFrameAmb.h"
#include "controls/ctlGrd.h"
#include "data/Registry.h"
#include "interchange/clsCodComprobSolic.h"
#include "util/Errores.h"
#include "util/Mensajes.h"

#include <QGroupBox>
#include <QLabel>
#include <QVariant>
#include <QWidget>

using AmbConv::TxtAmb;
using namespace Listados::Lectura;

namespace Listados {

namespace {

// Whether the document last shown for printing is a draft (its pages say so in the header).
bool& borradorMostrado()
{
    // Set by ImprimirAnexo after a successful generation, read by ConfigPagImpresion for the
    // header's draft mark, and cleared by RestaurarConfigPag.
    static bool b = false;
    return b;
}

} // namespace

// One instance for the whole program, filled by the shell. Every use here first tests the
// std::function, so an unset hook is skipped.
Ganchos& ganchos()
{
    static Ganchos g;
    return g;
}

namespace Lectura {

// The literal is read as UTF-8, so accented fixed texts such as " (Borrador)" reach TxtAmb intact.
QString tx(const char* s) { return TxtAmb(QString::fromUtf8(s)).TxtSalida(); }

QString sinMnemonico(const QString& s)
{
    QString r;
    r.reserve(s.size());
    // Example: "&Datos && más" gives "Datos & más". A lone "&" is skipped, a doubled one keeps its
    // second character through ++i, and a trailing "&" is dropped.
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('&')) {
            if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('&'))
                r += s.at(++i);
            continue;
        }
        r += s.at(i);
    }
    return r;
}

QWidget* ventana(const QString& nombre, const char* rutina)
{
    // With no hook set, v stays null and the failure is reported. The routine goes in brackets,
    // e.g. "[Listados.GenAnexoI]", and v is returned as is.
    QWidget* v = ganchos().cargaVentana ? ganchos().cargaVentana(nombre) : nullptr;
    if (!v)
        Errores::InformaError({QStringLiteral("[Listados.") + QString::fromLatin1(rutina) + QLatin1Char(']'),
                               QStringLiteral("No se ha podido cargar la ventana ") + nombre});
    return v;
}

QWidget* control(QWidget* v, const char* nombre)
{
    // findChild searches all descendants by object name, so controls nested in frames or group
    // boxes are found as well.
    QWidget* w = v->findChild<QWidget*>(QString::fromLatin1(nombre));
    if (!w)
        Errores::InformaError({QStringLiteral("[Listados]"),
                               QStringLiteral("No existe el control ") + v->objectName() + QLatin1Char('.') + QString::fromLatin1(nombre)});
    return w;
}

QWidget* elemento(QWidget* v, const char* nombre, int i)
{
    const QString n = QString::fromLatin1(nombre);
    // The indexed name is tried first, e.g. "preProgr_2". When it is absent, the plain name is
    // looked up through control, which reports an error if that is missing too.
    if (QWidget* w = v->findChild<QWidget*>(n + QLatin1Char('_') + QString::number(i)))
        return w;
    return control(v, nombre);
}

QString texto(QWidget* w)
{
    // Data fields come first and give their own Texto. Labels and frames follow, and the dynamic
    // "Text" property is the last resort.
    if (auto* c = dynamic_cast<CampoDatos*>(w))
        return c->Texto();
    // A rich-text label is returned unchanged; only plain captions lose their mnemonic marks.
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->textFormat() == Qt::RichText ? l->text() : sinMnemonico(l->text());
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return sinMnemonico(g->title());
    if (auto* f = qobject_cast<ctlFrameAmb*>(w))
        return sinMnemonico(f->Caption());
    // A widget without a "Text" property gives an invalid QVariant, which converts to an empty
    // string.
    return w->property("Text").toString();
}

QString texto(QWidget* v, const char* nombre) { return texto(control(v, nombre)); }

QString textoElemento(QWidget* v, const char* nombre, int i) { return texto(elemento(v, nombre, i)); }

const ctlGrd& rejilla(QWidget* v, const char* nombre)
{
    // A missing control gets reported by control, and then, because qobject_cast of null is null,
    // again here as not being a grid.
    auto* g = qobject_cast<ctlGrd*>(control(v, nombre));
    if (!g)
        Errores::InformaError({QStringLiteral("[Listados]"), v->objectName() + QLatin1Char('.') + QString::fromLatin1(nombre)
                                                                  + QStringLiteral(" no es una rejilla")});
    return *g;
}

QString& CabeceraPagDocumento()
{
    // ImprimirAnexo clears it, so a single annex carries no page header; it is not empty only
    // while a mass printing sets it.
    static QString s;
    return s;
}

void InsertaTitulo(clsListExt& oList, const char* sTitulo, bool bDefinitivo)
{
    // Both parts go through tx. A draft title reads e.g. "Anexo I - Solicitud de Subvenciones
    // (Borrador)".
    oList.InsertaTit1Centr(tx(sTitulo) + (bDefinitivo ? QString() : tx(" (Borrador)")));
}

bool TerminaAnexo(clsListExt& oList, int ePosAnx)
{
    InsertaBloqueFirma(oList);
    // The break goes only after a document that another will follow in the same file, so the last
    // or only one does not end on a blank page.
    if (ePosAnx == clsListExt::POS_PRIMERO || ePosAnx == clsListExt::POS_INTERMEDIO)
        oList.InsertaSaltoPag();
    // The header is stored before GenFic so that TextoHTML writes it into this document's header
    // block.
    oList.CabeceraPag(CabeceraPagDocumento());
    return oList.GenFic(ePosAnx);
}

} // namespace Lectura

// Adds a blank paragraph, the certification sentence with the signatory's name, the place and date
// line, and a right-aligned signature line whose dots are extended by 50 more.
void InsertaBloqueFirma(clsListExt& oList)
{
    clsDatSolic& oDat = DatSolic();
    oList.InsertaTxt(QString());
    oList.InsertaTxt(tx("Don/Dña ") + oDat.NomFirma()
                     + tx(", representante legal de la entidad solicitante, certifica la veracidad de todos los datos "
                          "obrantes en el presente Anexo."));
    oList.InsertaTxt(oDat.LocFirma() + tx(", a ") + oDat.FecFirma());
    oList.InsertaTxtDcha(tx("Firmado: ................................") + QString(50, QLatin1Char('.')));
}

bool GenAnexoI(int ePosAnx, bool bDefinitivo)
{
    DatSolic().PonTitulo(TxtAmb(QStringLiteral("Impresión de anexo I")));
    // The window is loaded through the shell hook if it is not already, so its fields hold the
    // context's current data.
    QWidget* v = ventana<frmAnx1>("GenAnexoI");
    clsListExt oList;
    // clsListExt::EsNumerico treats any text containing U+00A0 as non-numeric, so phone and fax
    // stay left-aligned as text; Escapa writes the character as "&nbsp;".
    const QChar nbsp(0x00A0);

    oList.InsertaTxt(QString());
    oList.InsertaFilNorm({tx("Registro de presentación: ___________________ Registro de entrada: _____________________")});
    InsertaTitulo(oList, "Anexo I - Solicitud de Subvenciones", bDefinitivo);

    oList.InsertaTit2(texto(v, "fraDatConv"));
    // The widths of each row add up to 100 percent of the page: 80+20, 50+50, 46+17+37 and
    // 5+44+22+16+13.
    oList.InsertaFilResalt({80, 20}, {TxtAmb(QStringLiteral("Centro Directivo")), TxtAmb(QStringLiteral("BOE Fecha"))});
    oList.InsertaFilRecuadr({80, 20}, {texto(v, "tbaCentDirectConv"), texto(v, "tbaFecBOEConv")});
    oList.InsertaFilResalt({100}, {TxtAmb(QStringLiteral("Denominación de la convocatoria"))});
    oList.InsertaFilRecuadr({100}, {texto(v, "tbaDescConv")});

    oList.InsertaTit2(texto(v, "fraDatEnt"));
    oList.InsertaTit3(texto(v, "lblDatEntSolic"));
    struct Par {
        const char* titIzq;
        const char* titDcha;
        const char* izq;
        const char* dcha;
        bool sinNumero; // the values are followed by a no-break space: never aligned as numbers
    };
    const Par pares[] = {
        {"Nombre o razón social", "Siglas", "tbaNomEnt", "tbaSiglas", false},
        {"NIF", "Domicilio", "tbaNIFEnt", "tbaDomEnt", false},
        {"Teléfono", "Fax", "tbaTel", "tbaFaxEnt", true},
        {"Código Postal", "Localidad", "tbaCPEnt", "tbaLocEnt", false},
        {"Provincia", "Ámbito", "tbaProv", "tbaAmb", false},
        {"E-mail", "Web", "tbaEmail", "tbaWeb", false},
    };
    // Each pair gives an emphasised row of two titles over a boxed row with the two values, half
    // the width each.
    for (const Par& p : pares) {
        oList.InsertaFilResalt({50, 50}, {TxtAmb(QString::fromUtf8(p.titIzq)), TxtAmb(QString::fromUtf8(p.titDcha))});
        QString izq = texto(v, p.izq);
        QString dcha = texto(v, p.dcha);
        if (p.sinNumero) {
            izq += nbsp;
            dcha += nbsp;
        }
        oList.InsertaFilRecuadr({50, 50}, {izq, dcha});
    }
    oList.InsertaTit3(texto(v, "lblDatRepres"));
    oList.InsertaFilResalt({46, 17, 37},
                           {TxtAmb(QStringLiteral("Nombre")), TxtAmb(QStringLiteral("D.N.I.")), TxtAmb(QStringLiteral("Cargo"))});
    oList.InsertaFilRecuadr({46, 17, 37}, {texto(v, "tbaNomRepres"), texto(v, "tbaDNIRepres"), texto(v, "tbaCargoRepres")});

    oList.InsertaTit2(texto(v, "fraSubvSolic"));
    const QList<int> anchosProgr{5, 44, 22, 16, 13};
    // false keeps the grid's title row above its data rows.
    oList.InsertaGrd(anchosProgr, rejilla(v, "grdProgr"), false);
    // The total row reuses the grid's widths, so the amount from "tbbProgr" falls under the fourth
    // column (16%); the empty cells are written as "&nbsp;".
    oList.InsertaFilResalt(anchosProgr, {QString(), QString(), TxtAmb(QStringLiteral("Importe total de la subvención solicitada")),
                                         texto(v, "tbbProgr"), QString()});

    oList.InsertaTxt(texto(v, "lblPie"));
    oList.InsertaTxt(texto(v, "LblPie2"));
    oList.InsertaTxt(texto(v, "LblPie3"));

    return TerminaAnexo(oList, ePosAnx);
}

void ImprimirAnexo(int iTipoImpreso)
{
    static const char* const romanos[] = {"I", "II", "III", "IV"};
    using Generador = bool (*)(int, bool);
    static const Generador generadores[] = {GenAnexoI, GenAnexoII, GenAnexoIII, GenAnexoIV};
    // Both arrays are indexed by iTipoImpreso, so any value outside 0 to 3 returns before they are
    // read.
    if (iTipoImpreso < 0 || iTipoImpreso > 3)
        return;
    clsDatSolic& oDat = DatSolic();
    bool definitivo = true;
    // When mismatches exist they are listed to the user first, and the annex is then generated as
    // a draft.
    if (Descuadres::HayDescuadres(oDat.CodExp(), true)) {
        Descuadres::MostrarDescuadres(QStringLiteral("Se va a imprimir el Anexo ") + QLatin1String(romanos[iTipoImpreso])
                                      + QStringLiteral(" en modo borrador porque existen los siguientes descuadres:"));
        definitivo = false;
    }
    // A page header left by an earlier mass printing must not appear on a single annex.
    CabeceraPagDocumento().clear();
    // On failure GenFic has already told the user, and the draft flag, the menus and the document
    // window stay as they were.
    if (!generadores[iTipoImpreso](clsListExt::POS_SOLO, definitivo))
        return;
    // Recorded only after the file is written, so ConfigPagImpresion marks the printed header
    // "(Borrador)" exactly when this annex is a draft.
    borradorMostrado() = !definitivo;
    if (ganchos().ocultaMenus)
        ganchos().ocultaMenus();
    MostrarListado();
}

void ImprimirAnexoI() { ImprimirAnexo(0); }
void ImprimirAnexoII() { ImprimirAnexo(1); }
void ImprimirAnexoIII() { ImprimirAnexo(2); }
void ImprimirAnexoIV() { ImprimirAnexo(3); }

bool BorradorMostrado() { return borradorMostrado(); }
void BorradorMostrado(bool b) { borradorMostrado() = b; }

QString CabeceraImpresion(int iTipoImpreso, const QString& sCodExp, const QString& sCodProgr, const QString& sCodProy, bool bBorrador)
{
    // The two characters that start six from the end of the dossier code: for "X123456", size 7,
    // mid(1, 2) gives "12". Codes shorter than six characters give an empty string.
    const QString yy = sCodExp.size() >= 6 ? sCodExp.mid(sCodExp.size() - 6, 2) : QString();
    const QString exp = QStringLiteral("Exp. _______________/") + yy + (bBorrador ? tx(" (Borrador)") : QString());
    switch (iTipoImpreso) {
    case 0:
    // Types 0 and 1 place the dossier text between two "&b" markers; types 2 and 3 follow it with
    // the programme code, and type 3 also with the project code.
    case 1: return QStringLiteral("&b") + exp + QStringLiteral("&b");
    case 2: return QStringLiteral("&b") + exp + tx("&bProgr. - ") + sCodProgr;
    case 3: return QStringLiteral("&b") + exp + tx("&bProgr. - ") + sCodProgr + QStringLiteral(" Proy. - ") + sCodProy;
    // Type 4 pads the text with 39 spaces before it.
    case 4: return QStringLiteral("&b") + QString(39, QLatin1Char(' ')) + exp + QStringLiteral("&b");
    default: return QString();
    }
}

void ConfigPagImpresion()
{
    clsDatSolic& oDat = DatSolic();
    const int est = oDat.EstApp();
    // Below these levels no element is current, and the registry is left untouched.
    if (est != EST_EXP && est != EST_PROGR && est != EST_PROY)
        return;
    const QString cab = CabeceraImpresion(oDat.TipoImpreso(), oDat.CodExp(), oDat.CodProgr(), oDat.CodProy(), borradorMostrado());
    // The footer has page numbering plus the current verification code.
    const QString pie = QStringLiteral("Página &p de &P&bCódigo de comprobación: ") + oDat.CodComprob().Valor();
    const quint32 raiz = Registry::HKEY_CURRENT_USER;
    // Every value is written as a string (REG_SZ) under the current user's page set-up key, the
    // margins included.
    Registry::EscribeValorReg(raiz, CLAVE_CONFIG_PAG, QStringLiteral("footer"), pie, Registry::REG_SZ);
    Registry::EscribeValorReg(raiz, CLAVE_CONFIG_PAG, QStringLiteral("header"), cab, Registry::REG_SZ);
    Registry::EscribeValorReg(raiz, CLAVE_CONFIG_PAG, QStringLiteral("margin_top"), MARGEN_IMPRESION, Registry::REG_SZ);
    Registry::EscribeValorReg(raiz, CLAVE_CONFIG_PAG, QStringLiteral("margin_bottom"), MARGEN_IMPRESION, Registry::REG_SZ);
}

void RestaurarConfigPag()
{
    // Cleared first, so a later set-up does not mark its header as a draft.
    borradorMostrado() = false;
    const quint32 raiz = Registry::HKEY_CURRENT_USER;
    Registry::EscribeValorReg(raiz, CLAVE_CONFIG_PAG, QStringLiteral("footer"), PIE_ESTANDAR, Registry::REG_SZ);
    Registry::EscribeValorReg(raiz, CLAVE_CONFIG_PAG, QStringLiteral("header"), CABECERA_ESTANDAR, Registry::REG_SZ);
    Registry::EscribeValorReg(raiz, CLAVE_CONFIG_PAG, QStringLiteral("margin_top"), MARGEN_ESTANDAR, Registry::REG_SZ);
    Registry::EscribeValorReg(raiz, CLAVE_CONFIG_PAG, QStringLiteral("margin_bottom"), MARGEN_ESTANDAR, Registry::REG_SZ);
}

void MostrarListado()
{
    // Shows the common file that the generators write when built with clsListExt's default
    // constructor.
    MostrarFichero(clsListExt::RutaComun());
}

void MostrarFichero(const QString& sFichero)
{
    // With no hook set, nothing is shown.
    if (ganchos().muestraFichero)
        ganchos().muestraFichero(sFichero);
}

void ListadoCerrado(const QString& sFichero)
{
    // Only the closing of the common file frees its temporary folder; any other file is ignored.
    clsListExt::LiberaComunSi(sFichero);
}

} // namespace Listados
