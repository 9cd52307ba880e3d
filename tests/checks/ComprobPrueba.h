#pragma once
// Fixture of the checks: the context fixture's database (entity, dossier 101 of 2025 with three
// execution years, special dossier 241 of 2025 with two, programme 001 with project 002 in the
// 101 dossier) and helpers that write the figures the checks compare.

#include "context/ContextoPrueba.h"

#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace PruebasComprob {

using namespace PruebasContexto;

// The programme budget amounts a check reads; every column is written, so that no sum meets a
// Null.
struct Presup {
    double perlkova = 0, perlotras = 0, perlprop = 0, mantkova = 0, dietkova = 0, inmkova = 0, obraskova = 0,
           profalkova = 0, irpfkova = 0;
};

inline void PonPresup(const QString& exp, const QString& progr, const QString& anio, const Presup& p)
{
    Ejecuta(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, PERLKOVA, PERLOTRAS, PERLPROP, MANTKOVA, "
                           "DIETKOVA, INMKOVA, OBRASKOVA, PROFALKOVA, IRPFKOVA) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
            {exp, progr, anio, p.perlkova, p.perlotras, p.perlprop, p.mantkova, p.dietkova, p.inmkova, p.obraskova,
             p.profalkova, p.irpfkova});
}

// One place of the distribution with that amount requested in that year.
inline void PonSolicitado(const QString& exp, const QString& progr, const QString& anio, double impt)
{
    Ejecuta(QStringLiteral("INSERT INTO DISTRIB_PA (CODEXP, CODPROGR, CODCA, CODPROV, CODLOC, NIFENT, ANIOEJEC, "
                           "IMPTSOLIC, CODDISTRIB) VALUES (?, ?, '01', '04', '001', 'G12345678', ?, ?, '0001')"),
            {exp, progr, anio, impt});
}

inline void PonPersonalProgr(const QString& exp, const QString& progr, const QString& anio, double retrib, double ss)
{
    Ejecuta(QStringLiteral("INSERT INTO PROFALPROGR_PA (CODEXP, CODPROGR, CODPROFAL, ANIOEJEC, RETRIB, SS) "
                           "VALUES (?, ?, '0001', ?, ?, ?)"),
            {exp, progr, anio, retrib, ss});
}

inline void PonPresupProy(const QString& exp, const QString& progr, const QString& proy, const QString& anio,
                          double perlkova, double perlotras, double perlpropia)
{
    Ejecuta(QStringLiteral("INSERT INTO PRESUPPROY (CODEXP, CODPROGR, CODPROY, ANIOEJEC, PERLKOVA, PERLOTRASSUBV, "
                           "PERLPROPIA) VALUES (?,?,?,?,?,?,?)"),
            {exp, progr, proy, anio, perlkova, perlotras, perlpropia});
}

inline void PonPersonalProy(const QString& exp, const QString& progr, const QString& proy, const QString& anio,
                            double retrib, double ss)
{
    Ejecuta(QStringLiteral("INSERT INTO PROFALPROY_PA (CODEXP, CODPROGR, CODPROY, CODPROFAL, ANIOEJEC, RETRIB, SS) "
                           "VALUES (?, ?, ?, '0001', ?, ?, ?)"),
            {exp, progr, proy, anio, retrib, ss});
}

inline void PonBenefDistrib(const QString& exp, const QString& progr, double benef)
{
    Ejecuta(QStringLiteral("INSERT INTO DISTRIB (CODEXP, CODPROGR, CODCCAA, CODPROV, CODLOC, NIFENT, DESCENT, BENEF, "
                           "CODDISTRIB) VALUES (?, ?, '01', '04', '001', 'G12345678', 'Entidad', ?, '0001')"),
            {exp, progr, benef});
}

inline void PonBenefAnio(const QString& exp, const QString& progr, const QString& anio, double benef)
{
    Ejecuta(QStringLiteral("INSERT INTO BENEFPROGR_PA (CODEXP, CODPROGR, ANIOEJEC, NUMBENEF) VALUES (?, ?, ?, ?)"),
            {exp, progr, anio, benef});
}

inline void PonProgr(const QString& exp, const QString& progr, int codEstPA)
{
    Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODESTPA) VALUES (?, ?, 'Otro', ?)"),
            {exp, progr, qint32(codEstPA)});
}

// A year in which every section agrees: the budget requests impt, of which pers is personnel
// (all of it requested), the distribution asks for impt and the staff table costs pers.
inline void AnioCuadrado(const QString& exp, const QString& progr, const QString& anio, double impt, double pers)
{
    Presup p;
    p.perlkova = pers;
    p.mantkova = impt - pers;
    PonPresup(exp, progr, anio, p);
    PonSolicitado(exp, progr, anio, impt);
    PonPersonalProgr(exp, progr, anio, pers, 0);
}

} // namespace PruebasComprob
