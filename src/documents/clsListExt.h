#pragma once
// One printed document, written as an HTML file: an ordered list of elements (titles,
// paragraphs, bullet items, rows of cells, grids, page breaks) put into a fixed skeleton with
// its own style sheet and a header block (the logo, the ministry and the call's managing unit).
//
//   clsListExt oList;
//   oList.InsertaTit1Centr(TxtAmb(QStringLiteral("Anexo I - Solicitud de Subvenciones")).TxtSalida());
//   oList.InsertaFilResalt({50, 50}, {TxtAmb(QStringLiteral("Nombre o razón social")), QStringLiteral("NIF")});
//   oList.InsertaFilRecuadr({50, 50}, {sNom, sNIF});
//   oList.GenFic(clsListExt::POS_SOLO);
//   oList.Mostrar();
//
// Every text handed to the builder is a data text: it is escaped when written, and only then
// does the builder add its markup (a CR LF becomes a new paragraph; a no-break space, which a
// generator may append to keep a value from reading as a number, is written "&nbsp;"). The
// file is UTF-8, CR LF line ends.
//
// Several documents may go into one file (a mass printing): the first with POS_PRIMERO, the
// following ones with POS_INTERMEDIO, the last with POS_ULTIMO, so that the file has one head
// and one tail and a header block per document. By default every document of the run goes to
// the same file, "tmp_subv.htm" in a folder of the temporary folder made for this run and
// readable by this user only (RutaComun); LiberaComun removes it.

#include "documents/clsElemList.h"

#include "binding/clsTxtAmb.h"

#include <QList>
#include <QString>
#include <QStringList>

class ctlGrd;

// A cell value: a plain text or a terminology object, stored as the text for the current call.
class ValorCelda {
public:
    ValorCelda(const QString& s) : texto_(s) {}
    ValorCelda(const char* s) : texto_(QString::fromUtf8(s)) {}
    ValorCelda(const clsTxtAmb& o) : texto_(o.TxtSalida()) {}
    const QString& Texto() const { return texto_; }

private:
    QString texto_;
};
using ListaCeldas = QList<ValorCelda>;

class clsListExt {
public:
    // Where the document stands in its file.
    enum PosAnx : int { POS_SOLO = 0, POS_PRIMERO = 1, POS_INTERMEDIO = 2, POS_ULTIMO = 3 };

    // A document written to the run's common file.
    clsListExt();
    // A document written to a file of the caller's.
    explicit clsListExt(const QString& sFichero);

    void TamTipoBas(int i) { tamTipoBas_ = i; }
    int TamTipoBas() const { return tamTipoBas_; }
    const QString& TxtOpcIni() const { return txtOpcIni_; }
    void TxtOpcIni(const QString& s) { txtOpcIni_ = s; }
    const QString& Titulo() const { return titulo_; }
    void Titulo(const QString& s) { titulo_ = s; }
    const QString& RutaLogo() const { return rutaLogo_; }
    void RutaLogo(const QString& s) { rutaLogo_ = s; }
    QList<clsElemList>& Elementos() { return elementos_; }
    const QList<clsElemList>& Elementos() const { return elementos_; }
    void Elementos(const QList<clsElemList>& c) { elementos_ = c; }
    // The file the document is written to.
    const QString& Fichero() const { return fichero_; }
    // The page header of the document's own pages in a file of several documents (a mass
    // printing), in the page set-up's codes; written as a named anchor (ImpresionListado::
    // ANCLA_CABECERA) that the laying out of the pages reads. Empty: the set-up's header.
    const QString& CabeceraPag() const { return cabeceraPag_; }
    void CabeceraPag(const QString& s) { cabeceraPag_ = s; }

    // Writes the document at its position in the file. A file that cannot be written is told
    // to the user once and answers false; an element of an unknown kind is told and skipped;
    // a boxed or emphasised row whose cells and widths differ in number is a fatal report.
    bool GenFic(int ePosAnx);
    // The document's HTML as GenFic writes it for that position (without the file).
    QString TextoHTML(int ePosAnx) const;
    // Shows the file in the document window.
    void Mostrar() const;
    // Lays the file out on the default printer's pages with the current page set-up.
    bool Imprimir() const;

    void InsertaTit1(const QString& sTxt);
    void InsertaTit1Centr(const QString& sTxt);
    void InsertaTit2(const QString& sTxt);
    void InsertaTit3(const QString& sTxt);
    void InsertaTxt(const QString& sTxt);
    void InsertaTxtDcha(const QString& sTxt);
    void InsertaTxtTopo(const QString& sTxt);
    void InsertaFilNorm(const ListaCeldas& cDatos);
    void InsertaFilRecuadr(const QList<int>& cAnchos, const ListaCeldas& cDatos);
    void InsertaFilResalt(const QList<int>& cAnchos, const ListaCeldas& cDatos);
    // A grid: unless bOmitirCab, its column titles (through the terminology) as one emphasised
    // row; then each of its rows as a boxed row of the texts it shows. cAnchos serves both.
    void InsertaGrd(const QList<int>& cAnchos, const ctlGrd& grdRec, bool bOmitirCab);
    // The same, showing only the description (the part after the first " - ") of the cells of
    // the code-description columns (format "C-...").
    void InsertaGrdSinCod(const QList<int>& cAnchos, const ctlGrd& grdRec, bool bOmitirCab);
    void InsertaSaltoPag();

    // The ministry named in the header for a call code.
    static QString NomMinisterio(const QString& sCodConv);
    // Whether a cell value is written as a number (aligned to the right).
    static bool EsNumerico(const QString& sValor);
    // A data text made safe for the HTML: markup characters escaped, a no-break space as
    // "&nbsp;"; CR LF left as it is.
    static QString Escapa(const QString& sTxt);

    // The run's common file (its folder made on first use) and its removal.
    static QString RutaComun();
    static void LiberaComun();
    // LiberaComun when sFichero is the common file.
    static void LiberaComunSi(const QString& sFichero);

private:
    void inserta(int iTipo, const QStringList& cDatos, const QList<int>& cAnchos = {});
    void insertaGrd(const QList<int>& cAnchos, const ctlGrd& grdRec, bool bOmitirCab, bool bSinCod);

    int tamTipoBas_ = 11;
    QString txtOpcIni_;
    QString titulo_;
    QString rutaLogo_;
    QList<clsElemList> elementos_;
    QString fichero_;
    QString cabeceraPag_;
};
