#pragma once
// Printing a document on this platform: the HTML file is laid out by QTextDocument on the
// pages of a printer or a PDF file, page by page, and each page gets the header and footer of
// the page set-up in force (the browser's set-up key of the settings, which ConfigPagImpresion
// and RestaurarConfigPag of Listados write).
//
// Header and footer use the browser's codes: "&p" page number, "&P" page count, "&w" the
// document's title, "&u" its address, "&d" the date dd/mm/yyyy, "&D" the long date, "&t" the
// time, "&&" an ampersand, and "&b" the separator of the parts: one part is drawn at the left,
// two at the left and the right, three at the left, the centre and the right. The vertical
// margins are those of the set-up (inches), the side margins 0.75 inch.

#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPrinter;
class QSizeF;
class QTextDocument;

namespace ImpresionListado {

// A document of a file of several may name the header of its own pages: a named anchor
// ANCLA_CABECERA + header near its start. Each page then carries the header of the last
// such document begun on or before it; pages before any carry the set-up's header.
inline const QString ANCLA_CABECERA = QStringLiteral("quelmira-cabecera:");

struct ConfigPagina {
    QString cabecera;
    QString pie;
    double margenSup = 0.75;
    double margenInf = 0.75;
};

// The page set-up in force; the standard values where the settings hold none.
ConfigPagina ConfigActual();

// The left, centre and right texts of a header or footer line for page iPag of iNumPags.
QStringList PartesLinea(const QString& sLinea, int iPag, int iNumPags, const QString& sTitulo, const QString& sURL);

// The HTML laid out in doc on pages of a paper of that size (in the document's own units,
// dpiOrigen per inch), leaving room for the header, the footer and the margins of cfg; the
// number of pages.
int ComponePaginas(QTextDocument& doc, const QString& sHtml, const QString& sURL, const QSizeF& papel, const ConfigPagina& cfg);
// The header of each page (0-based) of a laid-out document: the one of its documents' anchors
// in force on the page, else sCabecera.
QStringList CabecerasPaginas(const QTextDocument& doc, int iNumPags, const QString& sCabecera);
// Dots per inch of the units QTextDocument lays out in without a device of its own.
double DpiOrigen();

// Lays the HTML out on the device's pages under cfg; sURL resolves the images and stands for
// "&u". Returns the number of pages painted (0: nothing could be painted).
int Pinta(const QString& sHtml, const QString& sURL, QPagedPaintDevice& disp, const ConfigPagina& cfg);

// The HTML text of a document file (UTF-8); "" when it cannot be read.
QString LeeHTML(const QString& sFichero);

// The file on the printer (already chosen) with the set-up in force; the pages printed.
int Imprime(const QString& sFichero, QPrinter& impresora);

// Asks for the PDF file to write through the save dialog ("Guardar como PDF", sNombreInicial
// in the user's folder), ".pdf" added when missing and an existing file replaced only when
// the user says so; "" when cancelled.
QString PideFicheroPDF(const QString& sNombreInicial);

// The file as a PDF, written whole or not at all; the pages written (0 and sError on failure).
int GuardaPDF(const QString& sFichero, const QString& sPDF, QString* sError = nullptr);

} // namespace ImpresionListado
