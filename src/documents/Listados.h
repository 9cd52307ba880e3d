#pragma once
// The annex documents and their printing: the generators, which read the annex windows as
// the user sees them and describe the annex to the document builder (clsListExt), the
// signature block they share, the printing of one annex (a draft while the dossier has
// mismatches) and the page set-up written around printing.
//
// What this folder needs of the shell (loading a window by name, hiding the main menus,
// showing a file in the document window) comes through Ganchos, filled by the shell at
// start-up; an empty hook does nothing.

#include "context/clsElemExp.h"

#include <QList>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;
class clsListExt;

namespace Listados {

// The browser page set-up's key and its standard values.
inline const QString CLAVE_CONFIG_PAG = QStringLiteral("Software\\Microsoft\\Internet Explorer\\PageSetup");
inline const QString PIE_ESTANDAR = QStringLiteral("&w&bPágina &p de &P");
inline const QString CABECERA_ESTANDAR = QStringLiteral("&u&b&d");
inline const QString MARGEN_ESTANDAR = QStringLiteral("0.750000");
inline const QString MARGEN_IMPRESION = QStringLiteral("0.800000");

struct Ganchos {
    // The loaded window of that name, loaded with the context's current data when it is not.
    std::function<QWidget*(const QString& sNombre)> cargaVentana;
    std::function<void()> ocultaMenus;
    // Shows a file in the document window.
    std::function<void(const QString& sFichero)> muestraFichero;
    // Loads the windows of a dossier (0), programme (1) or project (2) of the context's
    // selection read-only without showing them, with the wait notice sTexto and its progress.
    std::function<void(int iNivel, const QString& sTexto, qint16 iProgreso)> cargaNivelSoloLectura;
    // The wait notice (through the terminology) with a progress value (-1: none), and its end.
    std::function<void(const QString& sTexto, qint16 iProgreso)> muestraAviso;
    std::function<void()> ocultaAviso;
    // Asks for the signatory's data; fContinua runs once they have been accepted (never when
    // the dialog is cancelled).
    std::function<void(std::function<void()> fContinua)> pideFirma;
};
Ganchos& ganchos();

// Annex I of the context's dossier from its window, alone or at its place in the run's file;
// a draft (" (Borrador)" after the title) unless bDefinitivo. False when the file could not
// be written (the user has been told).
bool GenAnexoI(int ePosAnx, bool bDefinitivo);
// Annexes II (the entity), III (the context's programme) and IV (its project), from their
// windows, with the same arguments and frame as GenAnexoI.
bool GenAnexoII(int ePosAnx, bool bDefinitivo);
bool GenAnexoIII(int ePosAnx, bool bDefinitivo);
bool GenAnexoIV(int ePosAnx, bool bDefinitivo);
// The budget tables of a programme (bProgr, budgets "preProgr_<i>" of frmAnx36) or a project
// ("preProy_<i>" of frmAnx46): one for a single-year programme, one per execution year of a
// multi-year one (the context's EstPA).
void InsertaPresupuestos(clsListExt& oList, QWidget* vPresup, const char* sNomPresup, bool bProgr);
// The signature block shared by the annexes.
void InsertaBloqueFirma(clsListExt& oList);

// Prints one annex (0 Annex I, 1 II, 2 III, 3 IV): checks the dossier, generates the annex
// (a draft on mismatches) and shows it in the document window, which prints it or saves it
// as a PDF file.
void ImprimirAnexo(int iTipoImpreso);
void ImprimirAnexoI();
void ImprimirAnexoII();
void ImprimirAnexoIII();
void ImprimirAnexoIV();

// --- Mass printing -------------------------------------------------------------------------

// Where a mass printing goes: the printer chosen in the print dialog, or a PDF file.
struct DestinoImpresion {
    QPrinter* impresora = nullptr;
    QString pdf;
};
// The file positions (clsListExt::PosAnx) of iNumDocs documents written one after the
// other into one file.
QList<int> PosicionesDocumentos(int iNumDocs);
// Generates the chosen elements into the run's common file, in order (the dossier as
// Annexes I and II, a programme as its Annex III, a project as its Annex IV), each from its
// windows loaded read-only, every document a draft while the dossier has mismatches and
// each with the page header of its own kind. False when the file could not be written.
bool GenListadoMasivo(const QList<clsElemExp>& cElems);
// Prints the chosen elements: the page set-up of a mass printing, GenListadoMasivo, the
// file laid out on the printer or into the PDF file, the standard set-up written back and
// the context reset. The pages printed (0 on failure, told to the user).
int ImpresionMasiva(const QList<clsElemExp>& cElems, const DestinoImpresion& oDestino);

// The page set-up for printing the context's current element (nothing below dossier level)
// and the standard one.
void ConfigPagImpresion();
void RestaurarConfigPag();
// The printed header for a kind of printing and a dossier, programme and project.
QString CabeceraImpresion(int iTipoImpreso, const QString& sCodExp, const QString& sCodProgr, const QString& sCodProy,
                          bool bBorrador = false);

// Shows the run's common file in the document window.
void MostrarListado();
void MostrarFichero(const QString& sFichero);
// The document window showing sFichero has closed: the run's common file goes with it.
void ListadoCerrado(const QString& sFichero);

} // namespace Listados
