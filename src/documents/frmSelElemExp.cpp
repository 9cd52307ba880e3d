/*
 * Lets the user choose elements of the current dossier and prints them, or saves them as one PDF,
 * through the mass printing. Carga places the window and loads the element tree from the context's
 * NIF, call code and call date. Both buttons go through imprime, which checks that something is
 * chosen and asks for the signatory's data first when a hook for it is set. It then runs a
 * continuation that asks for the destination, closes the window and queues the printing on the
 * application's event loop.
 */
#include "frmSelElemExp.h"
#include "ui_frmSelElemExp.h"

#include "documents/ImpresionListado.h"
#include "documents/Listados.h"

#include "context/clsDatSolic.h"
#include "controls/AmbConv.h"
#include "controls/ctlElemsExp.h"
#include "util/Mensajes.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinter>
#include <QTimer>

#include <memory>

frmSelElemExp::frmSelElemExp(QWidget* parent) : Ventana(parent), ui(new Ui::frmSelElemExp)
{
    ui->setupUi(this);
    connect(ui->cmdImprimir, &QPushButton::clicked, this, &frmSelElemExp::cmdImprimir_Click);
    connect(ui->cmdGuardarPDF, &QPushButton::clicked, this, &frmSelElemExp::cmdGuardarPDF_Click);
    connect(ui->cmdCancelar, &QPushButton::clicked, this, &frmSelElemExp::cmdCancelar_Click);
}

frmSelElemExp::~frmSelElemExp() = default;

void frmSelElemExp::Carga()
{
    AplicaTerminologia();
    // 500 twips from the top and 1000 from the left (15 twips a pixel).
    const QPoint sitio(qRound(1000 / 15.0), qRound(500 / 15.0));
    // Inside an MDI area the sub-window frame is moved, since moving the form would only shift it
    // within its own frame.
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
        marco->move(sitio);
    else
        move(sitio);
    clsDatSolic& oDat = DatSolic();
    ui->elmExpAct->Cargar(oDat.NIFEnt(), oDat.CodConv(), oDat.FecBOEConv());
}

void frmSelElemExp::cmdImprimir_Click() { imprime(false); }

void frmSelElemExp::cmdGuardarPDF_Click() { imprime(true); }

void frmSelElemExp::cmdCancelar_Click() { close(); }

void frmSelElemExp::imprime(bool bPDF)
{
    const QList<clsElemExp> elems = ui->elmExpAct->ElemsSel();
    if (elems.isEmpty()) {
        AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("Debe seleccionar al menos un elemento del expediente")),
                           Mensajes::Information);
        return;
    }
    // The signatory step may run the continuation after this window has gone, so the window is
    // held weakly and checked before it is used.
    QPointer<frmSelElemExp> yo(this);
    auto sigue = [yo, elems, bPDF] {
        if (!yo)
            return;
        // The destination first, once; then the window goes and the printing runs from the
        // event loop, which loads the annex windows afresh.
        Listados::DestinoImpresion destino;
        // The destination keeps only a raw pointer to the printer, so the queued call also
        // captures this shared pointer to keep the printer alive until the printing has run.
        std::shared_ptr<QPrinter> impresora;
        if (bPDF) {
            destino.pdf = ImpresionListado::PideFicheroPDF(QStringLiteral("Anexos.pdf"));
            // A cancelled file dialog or print dialog ends everything here and leaves the window
            // open.
            if (destino.pdf.isEmpty())
                return;
        } else {
            impresora = std::make_shared<QPrinter>(QPrinter::HighResolution);
            if (!Mensajes::Actual().DialogoImpresion(impresora.get()))
                return;
            destino.impresora = impresora.get();
        }
        yo->close();
        QTimer::singleShot(0, qApp, [elems, destino, impresora, bPDF] {
            const int paginas = Listados::ImpresionMasiva(elems, destino);
            // A confirmation is shown only for the PDF, and only when at least one page was
            // produced.
            if (paginas > 0 && bPDF)
                AmbConv::MsgBoxAmb(AmbConv::TxtAmb(QStringLiteral("Se ha guardado el listado en el fichero ") + destino.pdf
                                                   + QStringLiteral(" (%1 páginas).").arg(paginas)),
                                   Mensajes::Information);
        });
    };
    // The hook gets the continuation to run once the signatory's data is in; without a hook, or
    // once the data has been given, printing goes on at once.
    if (!DatSolic().PedidaFirma() && Listados::ganchos().pideFirma)
        Listados::ganchos().pideFirma(sigue);
    else
        sigue();
}
