#pragma once
// The annex documents and their printing: the generators, which read the annex windows as
// the user sees them and describe the annex to the document builder (clsListExt), the
// signature block they share, the printing of one annex (a draft while the dossier has
// mismatches) and the page set-up written around printing.
//
// What this folder needs of the shell (loading a window by name, hiding the main menus,
// showing a file in the document window) comes through Ganchos, filled by the shell at
// start-up; an empty hook does nothing.

#include <QString>

#include <functional>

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
};
Ganchos& ganchos();

// Annex I of the context's dossier from its window, alone or at its place in the run's file;
// a draft (" (Borrador)" after the title) unless bDefinitivo. False when the file could not
// be written (the user has been told).
bool GenAnexoI(int ePosAnx, bool bDefinitivo);
// The signature block shared by the annexes.
void InsertaBloqueFirma(clsListExt& oList);

// Prints one annex (0 Annex I, 1 II, 2 III, 3 IV): checks the dossier, generates the annex
// (a draft on mismatches) and shows it in the document window. Annexes whose generator does
// not exist yet say so.
void ImprimirAnexo(int iTipoImpreso);
void ImprimirAnexoI();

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
