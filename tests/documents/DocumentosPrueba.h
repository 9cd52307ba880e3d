#pragma once
// Fixture of the document tests: the shell's fixture (program folder, database, scripted
// messages) with an entity whose name carries the characters HTML and old code pages get
// wrong, a dossier of call 101 of 2026 and its programmes; and the text of a PDF file, page by
// page, as pdftotext reads it.

#include "shell/ShellPrueba.h"

#include <QProcess>
#include <QStringList>

namespace PruebasDocumentos {

using namespace PruebasShell;

inline const QString NIF = QStringLiteral("G12345678");
inline const QString EXP = QStringLiteral("101G1234567820260217");
inline const QString NOM_ENT = QStringLiteral("Asociación <Vida> & Salud €");

// The text of each page of a PDF file (pdftotext, UTF-8, layout kept; or, bCrudo, in the order
// it was painted: the page header, the body, the footer); empty when the file cannot be read.
inline QStringList PaginasPDF(const QString& sPDF, bool bCrudo = false)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {bCrudo ? QStringLiteral("-raw") : QStringLiteral("-layout"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), sPDF, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

// Runs of blanks made one, so that a laid-out line reads as a sentence.
inline QString Simplifica(const QString& s) { return s.simplified(); }

class Documentos : public Shell {
protected:
    void SetUp() override
    {
        Shell::SetUp();
        AbreConexion();
        Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM, SIGLAS, NOMREPRES, DNIREPRES, CARGOREPRES, TEL, FAX) "
                               "VALUES (?, ?, 'AVS', 'Ana Pérez Núñez', '12345678Z', 'Presidenta', '912345678', '917654321')"),
                {NIF, NOM_ENT});
        Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, CENTDIRECTCONV, NUMANIOSEJEC) "
                               "VALUES (?, ?, '101', '20260217', 'Convocatoria del IRPF 2026', 'Dirección General', 1)"),
                {EXP, NIF});
    }

    // Programmes 001 … n of the dossier, each asking for 1000 × its number.
    void PonProgramas(int n)
    {
        for (int i = 1; i <= n; ++i)
            Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA, PRESTOT) VALUES (?, ?, ?, 0, ?)"),
                    {EXP, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Programa de atención número %1").arg(i),
                     double(1000 * i)});
    }

    // A mismatch of programme 001: an amount requested in its distribution that no budget
    // row carries; Arregla removes it.
    void PonDescuadre()
    {
        Ejecuta(QStringLiteral("INSERT INTO DISTRIB_PA (CODEXP, CODPROGR, CODCA, CODPROV, CODLOC, NIFENT, ANIOEJEC, IMPTSOLIC, "
                               "CODDISTRIB) VALUES (?, '001', '01', '04', '001', ?, '2026', 5, '0001')"),
                {EXP, NIF});
    }
    void ArreglaDescuadre() { Ejecuta(QStringLiteral("DELETE FROM DISTRIB_PA WHERE CODEXP=?"), {EXP}); }
};

} // namespace PruebasDocumentos
