// Mass printing: the chosen elements of a dossier generated one after the other into the
// run's common file and laid out once, on the printer chosen or into one PDF file.
#include "documents/Listados.h"

#include "documents/ImpresionListado.h"
#include "documents/LecturaVentanas.h"
#include "documents/clsListExt.h"

#include "checks/Descuadres.h"
#include "context/Consolidacion.h"
#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "util/Mensajes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QtMath>

namespace Listados {

namespace {

void aviso(const QString& sTexto, qint16 iProgreso)
{
    if (ganchos().muestraAviso)
        ganchos().muestraAviso(sTexto, iProgreso);
}

void cargaNivel(int iNivel, const QString& sTexto, qint16 iProgreso)
{
    if (ganchos().cargaNivelSoloLectura)
        ganchos().cargaNivelSoloLectura(iNivel, sTexto, iProgreso);
    else
        aviso(sTexto, iProgreso);
    // The windows of the element before were closed by the loading: they go now, not when
    // the whole printing returns to the event loop (hundreds of windows would stay alive, and
    // every walk over the windows would slow down with them).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The context's programme (and project) for one element, put back as it was on leaving.
class ElementoEnContexto {
public:
    ElementoEnContexto(const clsElemExp& e) : estPA_(DatSolic().EstPA())
    {
        clsDatSolic& oDat = DatSolic();
        oDat.CodProgr(e.CodProgr);
        if (e.TipoElem == clsElemExp::ELEM_PROY)
            oDat.CodProy(e.CodProy);
        // As opening the programme does: 0 single-year, any other stored value multi-year.
        oDat.EstPA(Consolidacion::EstPAProgr(oDat.CodExp(), e.CodProgr));
    }
    ~ElementoEnContexto()
    {
        clsDatSolic& oDat = DatSolic();
        oDat.CodProy(QString());
        oDat.CodProgr(QString());
        oDat.EstPA(estPA_);
    }
    ElementoEnContexto(const ElementoEnContexto&) = delete;
    ElementoEnContexto& operator=(const ElementoEnContexto&) = delete;

private:
    int estPA_;
};

// Generates one document with the page header of its kind.
bool documento(bool (*fGen)(int, bool), int iTipoImpreso, int ePos, bool bDefinitivo)
{
    clsDatSolic& oDat = DatSolic();
    Lectura::CabeceraPagDocumento() = CabeceraImpresion(iTipoImpreso, oDat.CodExp(), oDat.CodProgr(), oDat.CodProy(), !bDefinitivo);
    return fGen(ePos, bDefinitivo);
}

} // namespace

QList<int> PosicionesDocumentos(int iNumDocs)
{
    QList<int> r;
    if (iNumDocs == 1)
        return {clsListExt::POS_SOLO};
    for (int i = 0; i < iNumDocs; ++i)
        r.append(i == 0 ? clsListExt::POS_PRIMERO : i == iNumDocs - 1 ? clsListExt::POS_ULTIMO : clsListExt::POS_INTERMEDIO);
    return r;
}

bool GenListadoMasivo(const QList<clsElemExp>& cElems)
{
    clsDatSolic& oDat = DatSolic();
    bool definitivo = true;
    if (Descuadres::HayDescuadres(oDat.CodExp(), true)) {
        Descuadres::MostrarDescuadres(
            QStringLiteral("Se va a generar el listado masivo en modo borrador porque existen los siguientes descuadres:"));
        definitivo = false;
    }
    BorradorMostrado(!definitivo);
    aviso(QStringLiteral("Generando listado masivo..."), -1);

    // The dossier is two documents (Annexes I and II), each other element one; the first
    // document opens the file, the last closes it, and a page break follows every other.
    int nDocs = 0;
    for (const clsElemExp& e : cElems)
        nDocs += e.TipoElem == clsElemExp::ELEM_EXP ? 2 : 1;
    const QList<int> pos = PosicionesDocumentos(nDocs);
    int d = 0;
    bool ok = true;
    const int n = int(cElems.size());
    for (int k = 1; k <= n && ok; ++k) {
        const clsElemExp& e = cElems.at(k - 1);
        const auto progreso = qint16(qRound(k * 100.0 / n));
        switch (e.TipoElem) {
        case clsElemExp::ELEM_EXP:
            cargaNivel(0, QStringLiteral("Generando anexo I..."), progreso);
            ok = documento(GenAnexoI, 0, pos.at(d++), definitivo);
            if (ok) {
                aviso(QStringLiteral("Generando anexo II..."), progreso);
                ok = documento(GenAnexoII, 1, pos.at(d++), definitivo);
            }
            break;
        case clsElemExp::ELEM_PROGR: {
            ElementoEnContexto enContexto(e);
            cargaNivel(1, QStringLiteral("Generando anexo III del programa ") + oDat.NomProgr() + QStringLiteral("..."), progreso);
            ok = documento(GenAnexoIII, 2, pos.at(d++), definitivo);
            break;
        }
        case clsElemExp::ELEM_PROY: {
            ElementoEnContexto enContexto(e);
            cargaNivel(2, QStringLiteral("Generando anexo IV del proyecto ") + oDat.NomProy() + QStringLiteral("..."), progreso);
            ok = documento(GenAnexoIV, 3, pos.at(d++), definitivo);
            break;
        }
        default: ++d; break;
        }
    }
    Lectura::CabeceraPagDocumento().clear();
    if (ganchos().ocultaAviso)
        ganchos().ocultaAviso();
    return ok;
}

int ImpresionMasiva(const QList<clsElemExp>& cElems, const DestinoImpresion& oDestino)
{
    clsDatSolic& oDat = DatSolic();
    if (cElems.isEmpty())
        return 0;
    oDat.TipoImpreso(4);
    ConfigPagImpresion();
    int paginas = 0;
    if (GenListadoMasivo(cElems)) {
        // The header of the pages before any document's own carries the draft mark too.
        ConfigPagImpresion();
        const QString fichero = clsListExt::RutaComun();
        QString error;
        if (oDestino.impresora) {
            paginas = ImpresionListado::Imprime(fichero, *oDestino.impresora);
            if (paginas == 0)
                AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("No se ha podido imprimir el listado.")), Mensajes::Exclamation);
        } else {
            paginas = ImpresionListado::GuardaPDF(fichero, oDestino.pdf, &error);
            if (paginas == 0)
                AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("No se ha podido guardar el fichero ") + oDestino.pdf
                                                   + QStringLiteral(" (") + error + QStringLiteral(").")),
                                   Mensajes::Exclamation);
        }
    }
    RestaurarConfigPag();
    clsListExt::LiberaComun();
    oDat.Init();
    return paginas;
}

} // namespace Listados
